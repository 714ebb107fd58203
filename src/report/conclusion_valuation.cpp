// The valuation narrative of the conclusion: how the market value С was obtained, with the methodology's formulas
// written out with the case's numbers, the first-year and Дз tables, Сдод and the final value; and the narrative
// of the loss of commodity value (ВТВ).
#include "bulletin/currency_rates.h"
#include "report/conclusion_writer.h"
#include "valuation/market_value.h"
#include "valuation/percentage_indicator.h"

#include <cmath>

namespace qvx {

namespace {

// The rows of the table "TbG" in the conclusion's order (far abroad, then CIS, for passenger cars, buses and
// trucks), as rows of the bulletin's table 6.
constexpr int kFirstYearTable6Rows[6] = {kTable6PassengerForeign, kTable6PassengerDomestic, kTable6BusForeign,
                                         kTable6BusDomestic,      kTable6TruckForeign,      kTable6TruckDomestic};

// These labels correspond index by index to kFirstYearTable6Rows. firstYearTable reads both with
// the same r, so a row moved in one must move in the other.
const char* const kFirstYearRows[6] = {
    "Легковые КТС производства стран дальнего зарубежья", "Легковые КТС производства стран СНГ",
    "Автобусы производства стран дальнего зарубежья",     "Автобусы производства стран СНГ",
    "Грузовые КТС производства стран дальнего зарубежья", "Грузовые КТС производства стран СНГ",
};

} // namespace

// The bulletin issue and K of the Сср inputs, as a continuation of the K legend. Used by formula 0
// and by the Кз, K and М paragraphs.
QString ConclusionWriter::regionCoefficientText() const
{
    return T("коэффициент рынка региона (см. \"Tarvelin №") + QString::number(m_src.BulletinIssue) + u' ' +
           T("\") для данной модели, составляющий") + u' ' + plain(m_value.in.ssr.k) + QStringLiteral("; [2].");
}

// С = Сср (1 ± Гк/100 ± Дз/100) ± Сдод as symbols.
void ConclusionWriter::generalFormula()
{
    // Opens a new centered paragraph and builds the formula from alternating FormB and SubB runs.
    // Callers may append runs to the same paragraph, as the final line does.
    para(QStringLiteral("С = С"), ts::FormB, ps::Centered);
    run(QStringLiteral("СР"), ts::SubB);
    run(QStringLiteral("(1±(Г"), ts::FormB);
    run(QStringLiteral("к "), ts::SubB);
    run(QStringLiteral("/100)±(Д"), ts::FormB);
    run(QStringLiteral("з"), ts::SubB);
    run(QStringLiteral("/100))±С"), ts::FormB);
    run(QStringLiteral("дод"), ts::SubB);
}

void ConclusionWriter::marketValueNarrative()
{
    // m_ccp is set before any formula section runs, because usedPriceFormula, newPriceFormula and
    // the final line all print it.
    m_ccp = m_value.ssr;
    para(T("Определение рыночной стоимости колесного транспортного средства."), ts::Heading, ps::Centered);
    // The explanatory paragraphs are dropped when the options ask for no explanations. The formula
    // and its terms are always written.
    if (!m_o.WithoutExplanations) {
        justify(T("Определение рыночной стоимости КТС проведено с учетом установленных выше его идентификационных "
                  "данных и технического состояния."));
        justify(T("Рыночная стоимость КТС учитывает его комплектность, укомплектованность и фактическое техническое "
                  "состояние, срок эксплуатации, величину пробега, условия, в которых оно эксплуатировалось "
                  "(хранилось), особенности конъюнктуры рынка региона."));
        justify(T("В соответствии с принципами изменения стоимости, а также спроса и предложения, её значение есть "
                  "изменяющаяся во времени величина, которая зависит от колебаний рыночных цен на КТС и его "
                  "составляющие."));
        justify(T("При определении рыночной стоимости КТС учитываются требования п.7.2 Методики в части "
                  "необходимости использования ценовых данных, изложенных в отечественной справочной литературе "
                  "(\"Tarvelin\"), и проведении расчетов на основании цен на идентичные транспортные средства."));
        justify(T("Стоимость КТС, которая приведена в иностранной валюте, определяется в гривнах в соответствии с "
                  "официальным курсом НБУ на дату оценки."));
    }
    justify(T("Общая формула для корректирования рыночной стоимости С колесного транспортного средства:"));
    generalFormula();
    justify(T("где: "));

    para(QStringLiteral("Г"), ts::FormB, ps::Justify);
    run(QStringLiteral("K"), ts::SubB);
    // This legend prints the question's aiGk, while the final line uses m_value.in.gk.
    run(QStringLiteral(" – ") +
            T("процент корректировки среднерыночной стоимости по пробегу (получено с помощью табличных значений), "
              "составляет ") +
            D2(m_q.aiGk) + QStringLiteral("%; [2, таб.5]. "),
        ts::Normal);
    run(T("Значение "), ts::Normal);
    run(QStringLiteral("Г"), ts::FormB);
    run(QStringLiteral("K"), ts::SubB);
    run(T(" принимается на основании разницы между фактическим среднегодовым и нормативным пробегами в "
          "соответствии с рекомендациями, приведенных в справочнике, являющимся источником ценовой информации об "
          "автомобиле;[1, п.7.9]."),
        ts::Normal);

    para(QStringLiteral("Д"), ts::FormB, ps::Justify);
    run(QStringLiteral("З"), ts::SubB);
    run(QStringLiteral(" - ") +
            T("процент дополнительного увеличения (уменьшение) рыночной стоимости КТС, в зависимости от условий его "
              "обслуживания, хранения, эксплуатации и т.п., %.  [1, приложение 4, таблицы 4.1, 4.2]"),
        ts::Normal);

    para(QStringLiteral("С"), ts::FormB, ps::Justify);
    run(QStringLiteral("ДОД"), ts::SubB);
    run(QStringLiteral(" - ") +
            T("дополнительное увеличение (уменьшение) рыночной стоимости КТС, исходя из его комплектности, "
              "укомплектованности, повреждений, восстановления и обновления составляющих, грн") +
            QStringLiteral(";  [1, п.7.25];"),
        ts::Normal);

    // Formulas 0, 1 and 2 write their Сср section here. Formula 3 is written after the
    // marked-vehicle note, and any other formula writes no section.
    switch (m_value.in.ssr.formula) {
    case kFormulaUsedPrice:
        formula0Section(m_value.in.ssr.usedPrice);
        break;
    case kFormulaNewPrice:
        formula1Section();
        break;
    case kFormulaAnalogUsed:
        formula2Section();
        break;
    default:
        break;
    }
    // The customs note depends only on aiMarked, whatever the formula.
    if (m_q.aiMarked) {
        justify(T("Согласно пункта 3.2 [3, стр. 15]: \"Для тех КТС, зарегистрированных в Украине, но со сроком "
                  "эксплуатации не допускающим в данный момент ввоз КТС таможенными правилами (но не ") +
                T("более 8 лет), размер М принимается равным сбору за КТС, ввозимые с ограниченным сроком по "
                  "таможенному разрешению на ввоз\". Из чего логически следует, что в данном случае, при ") +
                T("сроке эксплуатации КТС более 8 лет, учитывать условный эквивалент таможенных сборов не следует. "));
    }
    if (m_value.in.ssr.formula == kFormulaAnalogNew) {
        formula3Section();
    }
    // An empty paragraph separates the formula section from the Дз tables, which are followed by
    // Сдод.
    justify(QString());
    dsTables();
    sdodSection();

    justify(T("Таким образом, исходя из вышесказанного, рыночная стоимость исследуемого транспортного средства "
              "составляет:"));
    para(QStringLiteral(" "), ts::Normalplus, ps::Justify);
    // The final line uses the computed inputs and c. Each sign comes from the value, and its
    // magnitude is printed through fabs, so a gk of -3.5 prints "- (" followed by 3.5 as D2 writes
    // it.
    const Extended gk = m_value.in.gk;
    const Extended ds = m_value.in.ds;
    // Сдод prints '-' only below -0.0000001, so a negligible negative such as -1e-9 prints '+'
    // with its near-zero magnitude.
    const Extended sdop = m_value.sdod;
    const Extended c = m_value.c;
    generalFormula();
    run(QStringLiteral(" = ") + D2(m_ccp) + QStringLiteral(" х (1 ") +
            (gk >= 0 ? QStringLiteral("+ (") : QStringLiteral("- (")) + D2(std::fabs(gk)) + QStringLiteral("/100)") +
            (ds >= 0 ? QStringLiteral("+ (") : QStringLiteral("- (")) + D2(std::fabs(ds)) + QStringLiteral("/100))") +
            (sdop <= -0.0000001L ? QStringLiteral("-") : QStringLiteral("+")) + D2(std::fabs(sdop)) +
            QStringLiteral(" = ") + D2(c) + QStringLiteral(" грн."),
        ts::NormalBold2);
}

// Сср = Сд · К + М with the numbers (formulas 0 and 2).
void ConclusionWriter::usedPriceFormula(Extended usedPrice)
{
    // Shared by formulas 0 and 2. Сд is printed through RoundToKopecks, and K and М come from the
    // Сср inputs. The result shown is m_ccp, not a product of the printed terms.
    const SsrInputs& in = m_value.in.ssr;
    para(QStringLiteral("С"), ts::FormB, ps::Centered);
    run(QStringLiteral("СР"), ts::SubB);
    run(QStringLiteral(" = С"), ts::FormB);
    run(QStringLiteral("д"), ts::SubB);
    run(QStringLiteral(" · К + М = "), ts::FormB);
    run(plain(RoundToKopecks(usedPrice)) + QStringLiteral(" x ") + plain(in.k) + QStringLiteral(" + ") + plain(in.m) +
            QStringLiteral(" = ") + plain(m_ccp) + QStringLiteral(" грн."),
        ts::Normal);
}

// Сд as the bulletin gives it (formula 0).
void ConclusionWriter::bulletinPriceParagraph()
{
    justify(QString());
    run(QStringLiteral("C"), ts::FormB);
    run(QStringLiteral("д"), ts::SubB);
    run(QStringLiteral(" – ") +
            T("средняя по Украине цена продажи подержанного транспортного средства в соответствии с годом его "
              "выпуска, пробегом и комплектностью согласно справочной  литературы, составляющая "),
        ts::Normal);
    // aiPriceBu is printed with QString::number, not with the amount formatting used for the
    // converted price.
    run(QString::number(m_v.aiPriceBu), ts::Normal);
    // Currency 0 means hryvnias. Any other code takes its rate from the case's currency rates and
    // shows aiPriceBu times that rate.
    if (m_q.aiValuta == 0) {
        run(QStringLiteral(" грн."), ts::Normal);
    } else {
        const Extended rate = RateOfCurrency(m_case.CurrencyRates, m_q.aiValuta);
        run(currencyPhrase(m_q.aiValuta, true) + QStringLiteral(", ") + T("что при курсе НБУ ") +
                QStringLiteral(" 1:") + plain(rate) + QStringLiteral(", ") + T("составляет "),
            ts::Normal);
        run(amountText(m_v.aiPriceBu * rate), ts::Normal);
        run(QStringLiteral(" грн; [2]."), ts::Normal);
    }
}

// Formula 0: the bulletin price of the identical used vehicle, or the mean of the offers for sale.
void ConclusionWriter::formula0Section(Extended usedPrice)
{
    para(QStringLiteral("С"), ts::FormB, ps::Justify);
    run(QStringLiteral("СР"), ts::SubB);
    run(QStringLiteral(" - ") +
            T("средняя рыночная цена КТС, грн; [1, п. 7.4] Данная величина рассчитывается по следующей формуле:"),
        ts::Normal);
    usedPriceFormula(usedPrice);
    justify(T("где:"));

    // With offers priced, the offers' mean replaces the bulletin price paragraph, and the same
    // test below suppresses the equipment correction.
    if (offersPriced()) {
        offersSection();
    } else {
        bulletinPriceParagraph();
    }

    // The equipment block is written whichever source Сд has. Its result only chooses between the
    // paragraphs below.
    const bool hasEquipment = equipmentBlock(2, 0);
    if (offersPriced()) {
        // The offers priced vehicles as they were equipped: the bulletin's equipment correction is not theirs.
    } else if (m_q.aiSv2 <= 0.1 && !hasEquipment) {
        // At or below 0.1 hryvnia and without equipment, the correction counts as none. An aiSv2
        // of 0.05 gives the no-correction explanation, or nothing when explanations are off.
        if (!m_o.WithoutExplanations) {
            justify(T("В результате осмотра КТС не установлено, а эксперту в качестве исходных данных не задано, что "
                      "на исследуемом транспортном средстве устанавливалось дополнительное оборудование, или "
                      "отсутствует предусмотренное изготовителем оборудование, оказывающие влияние на корректировку "
                      "стоимости транспортного средства."));
        }
    } else {
        para(T("корректировка КТС по комплектности составляет:") + u' ' + D2(m_q.aiSv2) + QStringLiteral(" грн."),
             ts::Normal, ps::Left);
        // The value shown as the corrected Сд is the usedPrice passed in.
        para(T("Сд с учетом корректировки по комплектности КТС составляет") + u' ' + amountText(usedPrice) +
                 QStringLiteral(" грн."),
             ts::Normal, ps::Left);
    }

    para(QStringLiteral("K"), ts::FormB, ps::Justify);
    run(QStringLiteral(" - ") + regionCoefficientText(), ts::Normal);

    para(QStringLiteral("М"), ts::FormB, ps::Justify);
    run(QStringLiteral(" – ") +
            T("стоимостный эквивалент суммы налогов во время таможенного оформления, в соответствии с действующим "
              "законодательством") +
            u' ',
        ts::Normal);
    // М is stated only when positive. Otherwise the sentence closes without an amount and a new
    // paragraph explains why М is not counted.
    if (m_q.aiMzbu > 0) {
        run(T(",составляет ") + amountText(m_q.aiMzbu) + QStringLiteral(" грн."), ts::Normal);
    } else {
        run(QStringLiteral(", грн."), ts::Normal);
        justify(T("Поскольку используемое в расчетах значение Сд отражает среднюю рыночную цену в Украине с учетом "
                  "налогов и сборов, то величина М в рассматриваемом случае не рассчитывается. [1, п.7.5];"));
    }
}

// Сср = Цн · Кз · (Г/100) · К + М with the numbers (formulas 1 and 3).
void ConclusionWriter::newPriceFormula()
{
    // Shared by formulas 1 and 3. The inputs are printed with D2 and the result with plain from
    // m_ccp, which is not recomputed from the shown terms.
    const SsrInputs& in = m_value.in.ssr;
    para(QStringLiteral("С"), ts::FormB, ps::Centered);
    run(QStringLiteral("СР"), ts::SubB);
    run(QStringLiteral(" = Ц"), ts::FormB);
    run(QStringLiteral("H"), ts::SubB);
    run(QStringLiteral("·К"), ts::FormB);
    run(QStringLiteral("З"), ts::SubB);
    run(QStringLiteral("·(Г/100)·К+М"), ts::FormB);
    run(QStringLiteral(" = ") + D2(in.newPrice) + QStringLiteral(" x ") + D2(in.kz) + QStringLiteral(" x ") +
            QStringLiteral("(") + D2(in.g) + QStringLiteral("/100) x") + D2(in.k) + QStringLiteral(" + ") + D2(in.m) +
            QStringLiteral(" = ") + plain(m_ccp) + QStringLiteral(" грн."),
        ts::Normal);
}

// Formula 1: the price of the new vehicle.
void ConclusionWriter::formula1Section()
{
    // Unlike formula 0, the symbols here use the Normal and Subscript styles.
    para(QStringLiteral("С"), ts::Normal, ps::Justify);
    run(QStringLiteral("СР"), ts::Subscript);
    run(QStringLiteral(" - ") + T("средняя рыночная цена КТС, грн; [1, п. 7.4]."), ts::Normal);
    justify(T("Поскольку в справочной литературе отсутствует значение средней рыночной цены идентичного КТС, то в "
              "соответствии с п.7.6 Методики, рыночная стоимость исследуемого транспортного средства определяется на "
              "основании анализа цен на аналогичные КТС по следующей формуле:"));
    newPriceFormula();

    para(T("где: Ц"), ts::Normal, ps::Justify);
    run(QStringLiteral("H"), ts::Subscript);
    run(QStringLiteral(" – ") + T("средняя цена нового транспортного средства, составляющая "), ts::Normal);
    run(amountText(m_q.aiPrice), ts::Normal);
    if (m_q.aiValuta == 0) {
        run(QStringLiteral(" грн."), ts::Normal);
    } else {
        // For a foreign price, the hryvnia figure shown is the Сср inputs' new price, not aiPrice
        // times the rate fetched here.
        const Extended rate = RateOfCurrency(m_case.CurrencyRates, m_q.aiValuta);
        run(currencyPhrase(m_q.aiValuta, false) + QStringLiteral(", ") + T("что при курсе НБУ") +
                QStringLiteral(" 1:") + plain(rate) + QStringLiteral(", ") + T("составляет "),
            ts::Normal);
        run(amountText(m_value.in.ssr.newPrice), ts::Normal);
        run(QStringLiteral(" грн."), ts::Normal);
    }
    // Formula 1 closes with Кз, K and М, then the Г paragraphs with the formula 1 lead.
    kzKmParagraphs();
    gParagraphs(false);
}

// The Кз, К and М paragraphs of formulas 1 and 3.
void ConclusionWriter::kzKmParagraphs()
{
    para(QStringLiteral("К"), ts::Normal, ps::Justify);
    run(QStringLiteral("з"), ts::Subscript);
    run(QStringLiteral(" – ") +
            T("коэффициент функционального износа. Характеризует степень понижения цены уровня функциональных "
              "характеристик оцениваемого колесного транспортного средства и представляет собой отношение цены КТС, "
              "снятого с производства, к цене КТС с базовой комплектностью, которое выпускается тем же "
              "производителем на дату выполнения оценки."),
        ts::Normal);
    run(T(" Значения "), ts::Normal);
    run(QStringLiteral("Кз"), ts::NormalBold2);
    run(T(" принимаются  из таблицы приложения № 3 к Методике или из справочника \"Tarvelin\" В рассматриваемом "
          "случае значение Кз  составляет "),
        ts::Normal);
    // Кз comes from the Сср inputs, printed with amountText and closed by a semicolon.
    run(amountText(m_value.in.ssr.kz) + u';', ts::Normal);

    // K is a single justified paragraph carrying the shared region text.
    justify(QStringLiteral("K - ") + regionCoefficientText());

    para(QStringLiteral("М"), ts::Normal, ps::Justify);
    run(QStringLiteral(" – ") +
            T("стоимостный эквивалент суммы налогов во время таможенного оформления, в соответствии с действующим "
              "законодательством") +
            u' ',
        ts::Normal);
    // Same rule as formula 0, but without the ", грн." closing. The explanation names Цн instead
    // of Сд.
    if (m_q.aiMzbu > 0) {
        run(T(",составляет ") + amountText(m_q.aiMzbu) + QStringLiteral(" грн."), ts::Normal);
    } else {
        justify(T("Поскольку используемое в расчетах значение Цн отражает рыночную цену нового КТС в Украине с учетом "
                  "налогов и сборов, то величина М в рассматриваемом случае не рассчитывается. [1, п.7.5]"));
    }
}

// The conversion of an analog price into hryvnias, continuing the paragraph.
void ConclusionWriter::conversionTail(Extended price, int currency)
{
    // Continues the current paragraph. A hryvnia price gets only the unit; others get the rate and
    // the converted amount. A price of 1000 at a rate of 40 shows 40000 as amountText writes it.
    if (currency == 0) {
        run(QStringLiteral(" грн."), ts::Normal);
        return;
    }
    const Extended rate = RateOfCurrency(m_case.CurrencyRates, currency);
    run(currencyPhrase(currency, true) + QStringLiteral(", ") + T("что при курсе НБУ ") + QStringLiteral(" 1:") +
            plain(rate) + QStringLiteral(", ") + T("составляет ") + amountText(price * rate) + QStringLiteral(" грн."),
        ts::Normal);
}

// The Г paragraphs: the first-year table for a new vehicle under a year, otherwise Г from the analog of formula 5.
void ConclusionWriter::gParagraphs(bool formula3)
{
    const QString gIntro = T("процентный показатель рыночной стоимости КТС, %. Величина Г является изменяемой в "
                             "зависимости от срока эксплуатации, расчетной процентной составляющей стоимости. ");
    // Г of table 6 is told with the table. Where the Г dialog gave Г, its way decides (the marks of a new vehicle
    // may be left from earlier dates); a Г typed in by hand goes by the marks.
    const bool firstYear =
        m_src.PercentageWay != kWayNone ? m_src.PercentageFromTable6 : m_v.aiUnderOneYear && m_v.aiFromNewList;
    // In the first year, the intro, table 6 and its four notes are written. Otherwise Г is derived
    // from the formula 5 analog's used and new prices, each converted by conversionTail.
    if (firstYear) {
        justify(QStringLiteral("Г – ") + gIntro);
        justify(T("Для КТС сроком эксплуатации до 1 года значение Г принимается из нижеследующей таблицы, в "
                  "зависимости от количества месяцев эксплуатации [2, таб.6]:"));
        justify(QStringLiteral(" "));
        firstYearTable();
        para(T("Примечание"), ts::Normalplus, ps::Justify);
        for (const char* note : {
                 "1. В расчётах рекомендуется учитывать полное (целое) количество месяцев с момента начала "
                 "эксплуатации.",
                 "2. В случае, если срок эксплуатации в месяцах начинается в предыдущем календарном году, то процент "
                 "корректировки от срока эксплуатации необходимо дополнительно уменьшить на 2%.",
                 "3. Указанные значения процентного показателя рыночной стоимости КТС сроком эксплуатации до 1 года "
                 "используются в формуле 4 пункта 7.6 Методики.",
                 "4. Указанная корректировка в зависимости от количества месяцев эксплуатации применяется только для "
                 "КТС со сроком эксплуатации до 1 года и не может применяться для КТС с большим сроком эксплуатации.",
             }) {
            // Each note is its own paragraph in the Normalplus style.
            para(T(note), ts::Normalplus, ps::Justify);
        }
        justify(QStringLiteral(" "));
    } else {
        const Formula5AnalogRecord& a = m_src.Formula5Analog;
        justify(QStringLiteral("Г – ") + gIntro +
                T("Значение Г определяется из нижеприведенного соотношения, а если это не представляется возможным "
                  "из-за отсутствия объективных данных, то из таблиц приложения № 1 к Методике: "));
        para(QStringLiteral("Г=С"), ts::FormB, ps::Centered);
        run(QStringLiteral("ДА"), ts::SubB);
        run(QStringLiteral("*100/Ц"), ts::FormB);
        run(QStringLiteral("НА"), ts::SubB);
        // The two branches look up different translation keys. Formula 3's branch adds the
        // trailing blank outside the translation.
        const QString usedLead =
            formula3
                ? T("где: Сда - цена аналогичного КТС, с таким же, как и у исследуемого сроком эксплуатации:") + u' '
                : T("где: Сда - цена аналогичного КТС, с таким же, как и у исследуемого сроком эксплуатации: ");
        // The analog's description and price open a paragraph that conversionTail then continues.
        justify(usedLead + a.usedDescription + u' ' + plain(a.usedPrice));
        conversionTail(a.usedPrice, a.usedCurrency);
        justify(QStringLiteral("Цна - ") +
                T("цена нового, аналогичного КТС в Украине или в ведущих странах-экспортерах по информации из "
                  "справочной литературы: ") +
                a.newModel + u' ' + plain(a.newPrice));
        conversionTail(a.newPrice, a.newCurrency);
        // This empty paragraph receives the closing Г run. In the first-year branch, that run
        // continues the blank paragraph after the notes instead.
        justify(QString());
    }
    // The Г stated is the Сср inputs' g, whichever branch explained it.
    run(T("В рассматриваемом случае величина Г определяется равной ") + amountText(m_value.in.ssr.g) +
            QStringLiteral("%;"),
        ts::Normal);
}

// The table "TbG" of Г in the first year of service.
void ConclusionWriter::firstYearTable()
{
    // Eight rows by twelve columns: two heading rows carrying the kind heading, the months heading
    // and months 1 to 11, then one row per vehicle kind. The table spans 95 percent of the width.
    const DocumentSink::TableId t = m_sink.CreateTable(8, 12);
    m_sink.SetTableWidthPercent(t, 95);
    m_sink.MergeCells(t, 0, 0, 1, 2);
    m_sink.MergeCells(t, 0, 1, 11, 1);
    auto cell = [&](int r, int c, const QString& text, int textStyle, int paraStyle) {
        m_sink.CellClear(t, r, c);
        m_sink.CellAdd(t, r, c, text, textStyle, paraStyle);
    };
    cell(0, 0, T("Вид КТС"), ts::FormB, ps::TableCenter);
    cell(0, 1, T("Количество месяцев"), ts::FormB, ps::TableCenter);
    for (int m = 1; m <= 11; ++m) {
        cell(1, m, QString::number(m), ts::CustomTableStyle, ps::TableCenter);
        // Month columns get a fixed width of 35 in the sink's units.
        m_sink.SetCellWidth(t, 1, m, 35);
    }
    for (int r = 0; r < 6; ++r) {
        cell(r + 2, 0, T(kFirstYearRows[r]), ts::CustomTableStyle, DocumentSink::Continue);
        for (int m = 1; m <= 11; ++m) {
            // Month m sits in column m and reads entry m-1 of its table 6 row, so months 1 to 11
            // map to entries 0 to 10.
            cell(r + 2, m, plain(Table6()[kFirstYearTable6Rows[r]][m - 1]), ts::CustomTableStyle, ps::TableCenter);
        }
    }
    m_sink.InsertTable(QStringLiteral("TbG"), t);
}

// Formula 2: Сд derived from analog prices.
void ConclusionWriter::formula2Section()
{
    // Formula 2 prints the derivation texts as typed. Only the Сср line is built from computed
    // values.
    const DerivationTexts& d = m_src.UsedPriceDerivation;
    para(QStringLiteral("Сср"), ts::FormB, ps::Justify);
    run(QStringLiteral(" - ") + T("среднерыночная стоимость КТС."), ts::Normal);
    justify(T("Поскольку в справочной литературе отсутствует значение средней рыночной цены идентичного, бывшего в "
              "эксплуатации КТС, и отсутствует цена нового исследуемого КТС, то в соответствии с п.7.13 Методики, "
              "значение Сд определяется из отношения:"));
    justify(QString());
    // The relation's symbols are followed by the derivation's own label text.
    para(TV(QStringLiteral("Сд=Сда*Сд'/Сда'=") + d.Label2), ts::FormB, ps::Justify);
    para(QString(), ts::Normal, ps::Left);
    justify(T("Где: "));
    justify(T("Сд'") + T(": справочная цена КТС той же самой модификации, что и оцениваемое, с годом изготовления "
                         "максимально приближенным к году изготовления оцениваемого КТС:"));
    // Each reference price is printed as its description, price text and currency text from the
    // derivation record.
    justify(d.Cda2 + u' ' + d.edt2Price + u' ' + d.cb2Valuta);
    justify(T("Сда': ") + T("справочная цена аналогичного КТС, соответствующего года изготовления:"));
    justify(d.Cda3 + u' ' + d.edt3Price + u' ' + d.cb3Valuta);
    justify(T("Сда: справочная цена аналогичного КТС, того же самого года изготовления, что и оцениваемое КТС:"));
    justify(d.CdA1 + u' ' + d.edt1Price + u' ' + d.cb1Valuta);
    justify(T("Дальнейшее исследование проведено с использованием следующей формулы:"));
    // Сср is then written from the computed used price, as in formula 0.
    usedPriceFormula(m_value.in.ssr.usedPrice);
    justify(T("где: "));
    // The same region text as regionCoefficientText, built here inline.
    justify(T("К – коэффициент рынка региона (см. \"Tarvelin №") + QString::number(m_src.BulletinIssue) + u' ' +
            T("\") для данной модели, составляющий") + u' ' + plain(m_value.in.ssr.k) + QStringLiteral("; [2]."));
    // М's legend opens a paragraph that the run continues. A positive aiMzbu appends the amount;
    // otherwise a separate paragraph explains why М is not counted.
    justify(QStringLiteral("М"));
    run(QStringLiteral(" – ") +
            T("стоимостный эквивалент суммы налогов во время таможенного оформления, в соответствии с действующим "
              "законодательством") +
            QStringLiteral(", грн;  "),
        ts::Normal);
    if (m_q.aiMzbu > 0) {
        run(amountText(m_q.aiMzbu) + QStringLiteral(" грн."), ts::Normal);
    } else {
        justify(T("Поскольку используемое в расчетах значение Сд отражает среднюю рыночную цену в Украине с учетом "
                  "налогов и сборов, то величина М в рассматриваемом случае не рассчитывается. [1, п.7.5];"));
    }
}

// Formula 3: Цн derived from analog prices.
void ConclusionWriter::formula3Section()
{
    // Formula 3 prints the new-price derivation texts as typed, then Цн's Сср formula with
    // numbers, then the shared Кз, K, М and Г paragraphs.
    const DerivationTexts& d = m_src.NewPriceDerivation;
    para(QStringLiteral("Сср"), ts::FormB, ps::Justify);
    run(QStringLiteral(" - ") + T("средняя рыночная цена КТС, грн; [1, п. 7.4]."), ts::Normal);
    justify(T("Поскольку в справочной литературе отсутствует значение средней рыночной цены идентичного, бывшего в "
              "эксплуатации КТС, и отсутствует цена нового исследуемого КТС, то в соответствии с п.7.13 Методики, "
              "значение Цн определяется из отношения:"));
    para(QString(), ts::FormB, ps::Justify);
    para(TV(QStringLiteral("Цн=Цна*Цн'/Цна'=") + d.Label2), ts::FormB, ps::Justify);
    justify(T("Где: "));
    justify(T("Цн'") + QStringLiteral(": ") +
            T("цена нового оцениваемого КТС, в стране приобретения, либо в ведущей стране-экспортере:"));
    // Price, currency and source for each reference price are taken from the derivation fields in
    // the combination written here.
    justify(d.edt2Price + u' ' + d.cb2Valuta + QStringLiteral("   ") + T("Источник информации:") +
            QStringLiteral("  ") + d.Cda3);
    justify(T("Цна':") + u' ' +
            T("цена нового аналогичного КТС, подобранного в соответствии с подпунктами 7.12.1, 7.12.2 пункта 7.12 "
              "Методики, в стране приобретения, либо в ведущей стране-экспортере:"));
    justify(d.edt3Price + u' ' + d.cb3Valuta + QStringLiteral("   ") + T("Источник информации:") +
            QStringLiteral("  ") + d.Cda2);
    justify(T("Цна: цена в Украине аналогичного нового  КТС:"));
    justify(d.CdA1 + u' ' + d.edt1Price + u' ' + d.cb1Valuta);
    justify(T("Дальнейшее исследование проведено с использованием следующей формулы:"));
    newPriceFormula();
    justify(T("Где: "));
    kzKmParagraphs();
    // The formula 3 lead goes to the Г paragraphs so the used analog's introduction uses its own
    // wording.
    gParagraphs(true);
}

// The two Дз tables and their notes.
void ConclusionWriter::dsTables()
{
    // The two Дз values are summed in Extended and kept in m_dsFactorsTotal. An aiDs of 3 with a
    // corrosion value of 2 gives 5.
    m_dsFactorsTotal = static_cast<Extended>(m_q.aiDs) + m_q.aiDsCorrozia;
    justify(T("Значения процентного показателя Дз принимаются путем сопоставления фактических данных об условиях "
              "эксплуатации, обслуживания, хранения, и т.п. за транспортным средством с данными соответствующих "
              "таблиц Методики [1, приложение 4, табл.4.1, 4.2]. Указанный сопоставительный анализ приведен в "
              "следующих таблицах:"));
    // The first table lists DsLines with capacity 50. The second lists DsSummary with capacity 60
    // and corrosion totals.
    dsTable(QStringLiteral("TbDS"), 50, "Факторы, влияющие на процент изменения стоимости КТС", "Наименование",
            m_q.DsLines, false);
    justify(QStringLiteral(" "));
    dsTable(QStringLiteral("TbDSCusov"), 60,
            "Проценты дополнительного уменьшения стоимости транспортных средств, вследствие имеющихся коррозионных "
            "повреждений, повреждений обивки и нарушения лакокрасочного покрытия",
            "Название элементов, составных частей кузова КТС", m_q.DsSummary, true);
    // The three notes are written only with explanations.
    if (!m_o.WithoutExplanations) {
        para(T("Примечание"), ts::Normalplus, ps::Justify);
        for (const char* note : {
                 "1. В случае капитального ремонта кузова или его замены при условиях, указанных в пункте 3 таблицы, "
                 "уменьшение стоимости при наличии следов восстановительного ремонта, согласно с требованиями пункта "
                 "6, не производятся",
                 "2. При наличии нескольких факторов эксплуатации КТС, которые влияют на уменьшение его стоимости, и "
                 "которые определены в пункте 4 таблицы, в расчете стоимости КТС используется наибольшее из этих "
                 "значений",
                 "3. Снижение рыночной стоимости сельскохозяйственной, лесохозяйственной, строительной и "
                 "специализированной техники, тракторов и комбайнов, в случае применения их за дорогами общего "
                 "пользования; окраски в цвета, которые не пользуются спросом; наличие следов восстановительного "
                 "ремонта кузова - не производятся",
             }) {
            para(T(note), ts::Normalplus, ps::Justify);
        }
    }
}

// One Дз table: the header over four columns, the column headings, a row per entry, the total row(s).
void ConclusionWriter::dsTable(const QString& name, int capacity, const char* header, const char* firstColumn,
                               const QStringList& entries, bool corrosionTotals)
{
    // Builds and inserts under the given name in one step. The builder's last argument is false
    // here.
    m_sink.InsertTable(name, buildDsTable(capacity, header, firstColumn, entries, corrosionTotals, false));
}

// Сдод = Св1 + Св2 − Свр − ВТВ and its terms.
void ConclusionWriter::sdodSection()
{
    // Сдод is written as its formula, then the computed total, then one legend per term.
    justify(T("Дополнительное повышение (снижение) стоимости КТС, исходя из его комплектности, укомплектованности, "
              "повреждений, восстановления и обновления составных") +
            QStringLiteral(" - "));
    run(QStringLiteral("С"), ts::FormB);
    run(QStringLiteral("ДОД"), ts::SubB);
    run(QStringLiteral(", ") + T("рассчитывается в денежном эквиваленте по следующей формуле:"), ts::Normal);

    para(QStringLiteral("С"), ts::FormB, ps::Centered);
    run(QStringLiteral("ДОД"), ts::SubB);
    run(QStringLiteral(" = С"), ts::FormB);
    run(QStringLiteral("В1"), ts::SubB);
    run(QStringLiteral("+С"), ts::FormB);
    run(QStringLiteral("В2"), ts::SubB);
    run(QStringLiteral("-С"), ts::FormB);
    run(QStringLiteral("ВРЗ"), ts::SubB);
    run(QStringLiteral("-ВТВ = "), ts::FormB);
    // The total is printed from m_value.sdod, not summed from the terms described below.
    run(amountText(m_value.sdod) + QStringLiteral(" грн.,"), ts::Normal);
    justify(T("где: "));

    para(QStringLiteral("С"), ts::FormB, ps::Justify);
    run(QStringLiteral("B1"), ts::SubB);
    run(QStringLiteral(" – ") + T("величина увеличения стоимости КТС в случае обновления его составных, грн; [1, "
                                  "п.7.26]."),
        ts::Normal);
    // At or below 0.1 hryvnia, Св1 is stated as zero. With explanations off, only the short
    // wording remains.
    if (m_q.aiSv1 <= 0.1) {
        run(m_o.WithoutExplanations
                ? T(" Значение")
                : T(" В результате осмотра КТС не установлено, а эксперту в качестве исходных данных не задано, что на "
                    "исследуемом транспортном средстве производилась замена составных частей, оказывающая влияние на "
                    "корректировку его стоимости. Учитывая изложенное, значение"),
            ts::Normal);
        run(QStringLiteral(" С"), ts::FormB);
        run(QStringLiteral("B1 "), ts::SubB);
        run(T("принимается равным  нулю."), ts::Normal);
    } else {
        // Above the threshold, the question's aiSv1 is printed with D2.
        run(T("Составляет ") + D2(m_q.aiSv1) + QStringLiteral(" грн."), ts::Normal);
    }

    para(QStringLiteral("С"), ts::FormB, ps::Justify);
    run(QStringLiteral("B2"), ts::SubB);
    run(QStringLiteral(" – ") + T("величина корректировки стоимости КТС в зависимости от его комплектности") +
            QStringLiteral(". "),
        ts::Normal);
    // Св2 gets no amount of its own, since the text counts it within Сд.
    run(T("Корректировка по комплектности учитывается в значении Сд [1, п 7.29]"), ts::Normal);

    para(QStringLiteral("С"), ts::FormB, ps::Justify);
    run(QStringLiteral("BPЗ"), ts::SubB);
    // Свр is printed from the question's aiSvr.
    run(QStringLiteral(" – ") +
            T("стоимость восстановительного ремонта с учетом физического износа КТС, грн.; [1, п.8.2] - составляет ") +
            amountText(m_q.aiSvr) + QStringLiteral(" грн."),
        ts::Normal);
    if (!m_o.WithoutExplanations) {
        justify(T("Стоимость восстановительного ремонта"));
        run(QStringLiteral(" С"), ts::FormB);
        run(QStringLiteral("ВРЗ"), ts::SubB);
        run(QStringLiteral(" - ") +
                T("денежные затраты, которые необходимы для восстановления поврежденного, разукомплектованного КТС с "
                  "учетом износа его составляющих, до его технического состояния на момент повреждения."),
            ts::Normal);
    }

    para(QStringLiteral("ВТВ"), ts::FormB, ps::Justify);
    // ВТВ is printed from the question's aiUTS.
    run(QStringLiteral(" - ") + T("утрата товарной стоимости КТС, составляет ") + amountText(m_q.aiUTS) +
            QStringLiteral(" грн."),
        ts::Normal);
    if (!m_o.WithoutExplanations) {
        justify(T("Величина утраты товарной стоимости характеризует физический износ, который возникает в случае "
                  "повреждения КТС и соответствующего ремонта, вследствие преждевременного ухудшения товарного "
                  "(внешнего) вида, a также вследствие снижения прочности или долговечности отдельных элементов, "
                  "составных частей, защитных свойств покрытий или посредством использования для ремонта запасных "
                  "частей, которые побывали в эксплуатации или в ремонте."));
    }
}

// The loss of commodity value: ВТВ = (С + Свр) · Х / 100 with the ratios A and B.
void ConclusionWriter::lossOfValueNarrative()
{
    // The loss narrative reuses the inspection block, then states the service months, the formula,
    // and the ratios A and B from the loss inputs.
    inspectionBlock();
    justify(T("Техническое состояние транспортного средства на момент исследования определяется согласно [3] "
              "следующими параметрами: ") +
            T("Т – срок эксплуатации составляет ") + plain(m_lossInputs.months) + T(" мес."));
    justify(T("Утрата товарной стоимости (ВТВ) представляет собой условную величину снижения действительной стоимости "
              "восстановленного после повреждения транспортного средства (при выполнении требований по качеству "
              "ремонта), в сравнении с аналогичным неповрежденным транспортным средством."));
    justify(T("Расчет ВТВ производится по следующей формуле:"));
    para(QStringLiteral("ВТВ = (C"), ts::FormB, ps::Centered);
    run(QStringLiteral(" + С"), ts::FormB);
    run(QStringLiteral("ВР"), ts::SubB);
    run(QStringLiteral(")·"), ts::FormB);
    run(QStringLiteral("Х/100,"), ts::FormB);

    justify(T("где: С"));
    run(QStringLiteral(" – ") + T("Рыночная стоимость транспортного средства;"), ts::Normal);
    justify(QStringLiteral("С"));
    run(QStringLiteral("BР"), ts::Subscript);
    run(QStringLiteral(" – ") + T("стоимость восстановительного ремонта;"), ts::Normal);
    justify(QStringLiteral("Х – ") +
            T("коэффициент ВТВ, который определяется согласно приложению 2 [3] по соотношениям «А» и «В»."));

    // С and Свр come from the loss inputs, not from the market value calculation.
    const Extended so = m_lossInputs.c;
    const Extended vr = m_lossInputs.svr;
    justify(T("Соотношение А – процентное отношение стоимости восстановительного ремонта к остаточной стоимости КТС, "
              "которое определяется по формуле:"));
    para(QStringLiteral("А = (C"), ts::Normal, ps::Centered);
    run(QStringLiteral("ВР"), ts::Subscript);
    run(QStringLiteral(" / С"), ts::Normal);
    run(QStringLiteral(") = ("), ts::Normal);
    run(D2(vr), ts::Normal);
    run(QStringLiteral(" / "), ts::Normal);
    run(D2(so), ts::Normal);
    run(QStringLiteral(") = "), ts::Normal);
    // A is stored as a percentage and shown divided by 100, so an a of 25 prints as 0.25 in D2's
    // format.
    run(D2(m_loss.a / 100), ts::NormalBold2);
    run(QStringLiteral(";"), ts::Normal);

    justify(T("Соотношение B – процентное отношение стоимости ремонтных работ к суммарной стоимости замененных "
              "деталей, с учетом их эксплуатационного износа, и материалов, определяется по формуле:"));
    para(QStringLiteral("B = C"), ts::Normal, ps::Centered);
    run(QStringLiteral("Р"), ts::Subscript);
    run(QStringLiteral(" / (С"), ts::Normal);
    run(QStringLiteral("Д'"), ts::Subscript);
    run(QStringLiteral(" + С"), ts::Normal);
    run(QStringLiteral("M"), ts::Subscript);
    run(QStringLiteral(") = "), ts::Normal);
    run(D2(m_lossInputs.sr), ts::Normal);
    run(QStringLiteral(" / ("), ts::Normal);
    run(D2(m_lossInputs.sdWear), ts::Normal);
    run(QStringLiteral(" + "), ts::Normal);
    run(D2(m_lossInputs.sm), ts::Normal);
    run(QStringLiteral(") = "), ts::Normal);
    // B follows the same rule: a b of 150 prints as 1.5 in D2's format.
    run(D2(m_loss.b / 100), ts::NormalBold2);
    run(QStringLiteral(";"), ts::Normal);

    // Х is printed as stored, with a percent sign.
    justify(T("Исходя из значений коэффициентов «А» и «В» значение коэффициента ВТВ принимается равным ") + u' ' +
            D2(m_loss.x) + QStringLiteral("%."));
    justify(T("Таким образом, значение утери товарной стоимости транспортного средства составляет:"));
    para(QStringLiteral("ВТВ = (C"), ts::NormalBold2, ps::Centered);
    run(QStringLiteral(" + С"), ts::NormalBold2);
    run(QStringLiteral("ВР"), ts::SubB);
    run(QStringLiteral(")·"), ts::NormalBold2);
    run(QStringLiteral("Х/100 = ("), ts::NormalBold2);
    run(D2(so), ts::NormalBold2);
    run(QStringLiteral(" + "), ts::NormalBold2);
    run(D2(vr), ts::NormalBold2);
    run(QStringLiteral(")·"), ts::NormalBold2);
    run(D2(m_loss.x), ts::NormalBold2);
    run(QStringLiteral("/100 ="), ts::NormalBold2);
    // The line shows (С + Свр)·Х/100 with the loss inputs, then prints m_loss.uts as computed. The
    // product is not taken here.
    run(D2(m_loss.uts) + QStringLiteral(" грн."), ts::NormalBold2);
}

} // namespace qvx
