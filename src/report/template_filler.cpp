// The template report: a user's RTF template whose "<<name>>" markers are filled with the case's values, computed
// texts and five generated tables; everything else in the template stays as the user made it.
#include "bulletin/currency_rates.h"
#include "case/case_state.h"
#include "language/dictionary.h"
#include "platform/input_file.h"
#include "platform/save_file.h"
#include "report/introduction.h"
#include "report/report_builder.h"
#include "report/template_filler.h"
#include "text/number_words.h"
#include "text/text_routines.h"
#include "valuation/market_value.h"
#include "valuation/mileage_correction.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace qvx {

namespace {

const QString kTable = QStringLiteral("TbVin");

// The table markers in the order of the build, with the name each table is inserted under.
struct TableMarker {
    const char* marker;
    const char* tableName;
};
constexpr TableMarker kTableMarkers[] = {
    {"TbVin1", "TbVin"}, {"table2", "TbVin"},          {"tablespez", "TbVin"}, {"table1", "TbVin"},
    {"fullDs", "TbDS"},  {"fullDsCusov", "TbDSCusov"}, {"offers", "TbOffers"},
};

// The text markers in the order they are filled; the equipment block runs between "Cdod" and "fullSv2".
constexpr const char* kTextMarkers[] = {
    "Sostav",      "Postup",     "AktN",           "skuda",      "zayava",
    "Terpila",     "Marka",      "GosNomer",       "Porucheno",  "DateOsmotr",
    "territo",     "vsutok",     "osvech",         "prisut",     "Soglasno",
    "TehPas",      "Color",      "GodVyp",         "VIN",        "shortVIN",
    "NomDv",       "tKuz",       "NomSh",          "NomRa",      "Vladel",
    "AdresVladel", "Probeg",     "Expl",           "damages",    "V_dv",
    "Gk",          "fullPrice",  "BulletinNo",     "Kr",         "fullM",
    "Ds",          "Cdod",       "fullSv2",        "fullSv1",    "Svr",
    "UTS",         "PriceFinal", "WordPriceFinal", "NDS",        "Dolgnost1",
    "Podpis1",     "Dolgnost2",  "Podpis2",        "UTSSo",      "UTSVR",
    "UTSRR",       "UTSDE",      "UTSMa",          "UTSme",      "UTSA",
    "UTSB",        "UTSX",       "UTSVal",         "WordUTSVal",
};

// The loss of commodity value's markers (the names of its case keys): a loss-of-value case fills them, a
// market-value case, which has no such calculation, removes them. A loss-of-value case needs at least the result.
constexpr const char* kLossOfValueMarkers[] = {"UTSSo", "UTSVR", "UTSRR", "UTSDE",  "UTSMa",     "UTSme",
                                               "UTSA",  "UTSB",  "UTSX",  "UTSVal", "WordUTSVal"};
constexpr const char* kLossOfValueResultMarker = "UTSVal";

// Filled while the indicator table is built.
constexpr const char* kIndicatorMarkers[] = {"Nazva", "Ccp", "fullPriceFinal"};
// Taken out by the equipment block.
constexpr const char* kEquipmentMarkers[] = {"ComplectationWithoutPrices", "ComplectationWithPrices"};

// A Дз summary entry "name&&&accepted&&&normative": its name when its accepted part names a damage.
QString damagedPart(const QString& entry)
{
    const QString sep = QStringLiteral("&&&");
    const qsizetype a = entry.indexOf(sep);
    if (a < 0) {
        return {};
    }
    const qsizetype b = entry.indexOf(sep, a + sep.size());
    const QString accepted = b < 0 ? entry.mid(a + sep.size()) : entry.mid(a + sep.size(), b - a - sep.size());
    if (accepted.isEmpty() || accepted == QStringLiteral("0") || accepted == QStringLiteral(" ")) {
        return {};
    }
    return entry.left(a);
}

bool looksLikeRtf(const QByteArray& head)
{
    return head.trimmed().startsWith("{\\rtf");
}

} // namespace

QList<TemplateMarker> TemplateMarkers()
{
    QList<TemplateMarker> markers;
    for (const char* m : kIndicatorMarkers) {
        markers.append({QString::fromLatin1(m), TemplateMarkerKind::Text});
    }
    for (const TableMarker& t : kTableMarkers) {
        markers.append({QString::fromLatin1(t.marker), TemplateMarkerKind::Table});
    }
    for (const char* m : kEquipmentMarkers) {
        markers.append({QString::fromLatin1(m), TemplateMarkerKind::Removed});
    }
    for (const char* m : kTextMarkers) {
        markers.append({QString::fromLatin1(m), TemplateMarkerKind::Text});
    }
    return markers;
}

QString TemplateUnreadableMessage(const QString& path, const QString& why)
{
    const QString name = QFileInfo(path).fileName();
    return QCoreApplication::translate("TemplateReport", "Не удалось прочитать шаблон «%1»: %2").arg(name, why);
}

// Puts the table where the last occurrence of its marker stood. The search starts at the top of the document
// whatever the caret: a repeated marker, or one above the markers filled before it, still gets its table. Without
// the marker the table is dropped.
bool TemplateFiller::placeTable(const char* marker, const char* tableName, DocumentSink::TableId table)
{
    const QString name = QString::fromLatin1(marker);
    m_sink.CaretToStart();
    bool found = false;
    while (m_sink.FindNext(QStringLiteral("<<") + name + QStringLiteral(">>"))) {
        found = true;
    }
    if (found) {
        m_sink.ReplaceMarker(name, QString());
        m_sink.InsertTableAtCaret(QString::fromLatin1(tableName), table);
    }
    return found;
}

QString TemplateFiller::templatePriceText() const
{
    if (m_q.aiValuta == 0) {
        return D2(m_q.aiPrice) + QStringLiteral(" грн.");
    }
    const Extended rate = RateOfCurrency(m_case.CurrencyRates, m_q.aiValuta);
    return D2(m_q.aiPrice) + currencyPhrase(m_q.aiValuta, true) + QStringLiteral(", ") + T("что при курсе НБУ ") +
           QStringLiteral(" 1:") + plain(rate) + QStringLiteral(", ") + T("составляет ") +
           amountText(m_q.aiPrice * rate) + QStringLiteral(" грн; [2].");
}

// The paragraph about the expert or experts, whole: the same text as the conclusion's (each record's first
// paragraph with its years of experience, the second expert joined on), never cut at a line break.
QString TemplateFiller::commissionText() const
{
    return CommissionText(m_in.experts, m_case.Signers);
}

// Step 3: the title by the kind chosen, in three lines.
QString TemplateFiller::templateTitle() const
{
    QString kind;
    QString last = T("ОБ ОЦЕНКЕ ТРАНСПОРТНОГО СРЕДСТВА");
    switch (m_in.titleKind) {
    case kKindExpertConclusion:
        kind = T("ЗАКЛЮЧЕНИЕ ЭКСПЕРТА");
        break;
    case kKindResearchConclusion:
        kind = T("ЗАКЛЮЧЕНИЕ ЭКСПЕРТНОГО АВТОТОВАРОВЕДЧЕСКОГО ИССЛЕДОВАНИЯ");
        last = T("ОБ ОЦЕНКЕ ТРАНСПОРТНОГО СРЕДСТВА ");
        break;
    case kKindValuationReport:
        kind = T("ОТЧЕТ");
        break;
    case kKindValuationAct:
        kind = T("АКТ");
        break;
    case kKindAppendix:
        kind = T("ПРИЛОЖЕНИЕ");
        break;
    default:
        return {};
    }
    return kind + u'\r' + T(" № ") + m_case.ai_AktN.str() + u'\r' + last;
}

// Step 5: the indicator table; fills "Ccp" and "fullPriceFinal" and returns С.
Extended TemplateFiller::indicatorTable(DocumentSink::TableId* table)
{
    const int formula = m_value.in.ssr.formula;
    const bool newPrice = formula == kFormulaNewPrice || formula == kFormulaAnalogNew;
    const int m = newPrice ? 2 : 0;
    const DocumentSink::TableId t = m_sink.CreateTable(17 + m, 4);
    *table = t;
    m_sink.SetTableWidthPercent(t, 100);
    const char* headings[] = {"Показатель", "Условное обозначение", "Значение", "Подтверждающий документ"};
    const int widths[] = {33, 12, 35, 20};
    for (int col = 0; col < 4; ++col) {
        m_sink.CellAdd(t, 0, col, T(headings[col]), ts::FormB, ps::Left);
        m_sink.SetCellWidthPercent(t, 0, col, widths[col]);
    }
    // Column 0 and the symbol of column 1 are fixed texts, looked up; columns 2 and 3 as given.
    auto row = [&](int r, const char* name, const char* symbol, const QString& value, const QString& document,
                   int valueStyle = ts::Normal) {
        m_sink.CellAdd(t, r, 0, T(name), ts::Normal, DocumentSink::Continue);
        m_sink.CellAdd(t, r, 1, symbol[0] ? T(symbol) : QString(), ts::FormB, ps::Left);
        m_sink.CellAdd(t, r, 2, value, valueStyle, DocumentSink::Continue);
        m_sink.CellAdd(t, r, 3, cited(document), ts::Normal, DocumentSink::Continue);
    };

    // Кз, Г and everything else of the market value as the one valuation of the case gives them.
    const MarketValueResult& value = m_value;
    const SsrInputs& in = value.in.ssr;
    const Extended kz = in.kz;
    const Extended g = in.g;
    const char* const firstNames[] = {
        "Средняя по Украине цена продажи идентичного КТС, бывшего в эксплуатации, согласно информации из справочной "
        "литературы, с учетом корректировки по комплектности",
        "Цена нового КТС в Украине согласно информации из справочной литературы",
        "Сд из соотношения Сд=Сда х Сд'/ Сда'",
        "Цн из соотношения Цн=Цна х Цн'/ Цна'",
    };
    // "Cд" with a Latin C; the derived Сд with a Cyrillic one.
    const char* const firstSymbols[] = {"Cд", "Цн", "Сд", "Цн"};
    const int f = std::clamp(formula, 0, 3);
    const QString price = templatePriceText();
    row(1, firstNames[f], firstSymbols[f], price, QString());
    if (newPrice) {
        row(2, "Коэффициент функционального износа КТС", "Kз", TV(D2(kz)), QString());
        row(3, "Показатель рыночной стоимости аналогичного КТС, %", "Г", TV(D2(g)), QString());
    }
    row(m + 2, "Коэффициент рынка региона для данной модели", "K", plain(in.k), T("[1, приложение 4, табл. 4.7]."));
    row(m + 3, "Срок эксплуатации, лет", "Т", plain(RoundTo(m_case.aiFullYear + m_case.aiFullMonth / 12.0, -3)),
        T("Приложение № 1 копия свидетельства о регистрации"));
    const QString probeg = QString::number(m_q.aiProbeg);
    row(m + 4, "Пробег КТС, принятый для расчетов, км", "Пф", probeg, QStringLiteral("Фото № 2"));
    // Y: the years with at most three characters after the point.
    QString years = plain((m_case.aiFullYear * 12.0L + m_case.aiFullMonth) / 12);
    const qsizetype point = years.indexOf(u'.');
    years = point >= 0 ? years.left(point + 4) : years.left(3);
    const Extended normKm = static_cast<Extended>(m_case.BulletinNormMileage) * 1000;
    const QString norm = plain(normKm);
    // The actual annual mileage and its difference from the normative one the table prints, computed from the
    // case as the Гк dialog computes them (whether or not the dialog was opened); without an age there is no
    // yearly mileage, and without a normative mileage no difference.
    const std::optional<AnnualMileage> annual =
        AnnualMileageOf(m_q.aiProbeg, MileageYears(m_case.aiFullYear, m_case.aiFullMonth), normKm,
                        m_v.aiUnderOneYear && m_case.aiFullYear < 1);
    row(m + 5, "Фактический среднегодовой пробег, км", "",
        annual ? QStringLiteral("Пф/Т =") + probeg + u'/' + years + u'=' + annual->annual : QString(), QString());
    row(m + 6, "Нормативный среднегодовой пробег, км", "", norm, QString());
    row(m + 7, "Разница между фактическим и нормативным среднегодовыми пробегами, км", "",
        annual && normKm > 0 ? annual->annual + u'-' + norm + u'=' + annual->deviation : QString(), QString());
    row(m + 8, "Коэффициент корректировки среднерыночной цены по величине пробега, %", "Гк", D2(m_q.aiGk),
        QStringLiteral("[2, табл.5]."), ts::FormIt);
    row(m + 9,
        "Стоимостный эквивалент суммы налогов во время таможенного оформления, в соответствии с действующим "
        "законодательством",
        "М", QString(), QStringLiteral("[1, п.7.5]."));

    // Сср with its numbers; "Сcр" has a Latin second letter.
    const Extended h = newPrice ? in.newPrice : in.usedPrice;
    const Extended ccp = value.ssr;
    QString ccpLine;
    if (newPrice) {
        ccpLine = plain(RoundToKopecks(h)) + QStringLiteral(" x ") + D2(kz) + QStringLiteral("*(") + D2(g) +
                  QStringLiteral("/100)*") + D2(in.k) + QStringLiteral(" + ") + plain(in.m) + QStringLiteral(" = ");
    } else {
        ccpLine = plain(RoundToKopecks(h)) + QStringLiteral(" x ") + plain(in.k) + QStringLiteral(" + ") + plain(in.m) +
                  QStringLiteral(" = ");
    }
    ccpLine += plain(ccp) + QStringLiteral(" грн.");
    m_sink.ReplaceMarker(QStringLiteral("Ccp"), ccpLine);
    row(m + 10, "Среднерыночная цена КТС, грн", "Сcр",
        (newPrice ? QStringLiteral("Сcр=Цн*Кз*(Г/100)*К + М =") : QStringLiteral("Сcр=Сд*К + М=")) + ccpLine,
        QString());

    const QString sv1 = value.in.sv1 != 0 ? D2(value.in.sv1) : QStringLiteral("0");
    row(m + 11, "Величина повышения стоимости КТС в случае обновления его составляющих, грн", "Св1", sv1,
        QStringLiteral("[1, пункт 7.17]"));
    row(m + 12, "Величина корректировки стоимости КТС в зависимости от его комплектности, грн", "Св2",
        T("Согласно п 7.29 Методики, корректировка по комплектности учитывается в значении Сд"),
        QStringLiteral("[1, пункт 7.29]"));
    row(m + 13, "Стоимость восстановительного ремонта с учетом коэффициента физического износа КТС, грн", "СврЗ",
        D2(value.in.svr), QStringLiteral("[1, п.8.2]"));
    row(m + 14, "Утрата товарной стоимости КТС, грн", "ВТВ", D2(value.in.vtv), QString());
    const Extended sdod = value.sdod;
    row(m + 15,
        "Дополнительное увеличение (уменьшение) рыночной стоимости КТС, исходя из его комплектности, "
        "укомплектованности, повреждений, восстановления и обновления составляющих, грн",
        "Сдод",
        QStringLiteral("Сдод=") + sv1 + QStringLiteral("+0-") + D2(value.in.svr) + u'-' + D2(value.in.vtv) + u'=' +
            plain(sdod),
        QString());

    // С and its line; the "х" of the final value line is Cyrillic.
    const Extended c = value.c;
    const Extended gk = value.in.gk;
    const Extended ds = value.in.ds;
    const QString finalLine = D2(ccp) + QStringLiteral(" х (1 ") +
                              (gk >= 0 ? QStringLiteral("+ (") : QStringLiteral("- (")) + D2(std::fabs(gk)) +
                              QStringLiteral("/100)") + (ds >= 0 ? QStringLiteral("+ (") : QStringLiteral("- (")) +
                              D2(std::fabs(ds)) + QStringLiteral("/100))") +
                              (sdod <= -0.0000001L ? QStringLiteral("-") : QStringLiteral("+")) + D2(std::fabs(sdod)) +
                              QStringLiteral(" = ") + D2(c) + QStringLiteral(" грн.");
    m_sink.ReplaceMarker(QStringLiteral("fullPriceFinal"), finalLine);
    // Each term with the sign of its number, as the final value line writes them: "-2350", never "+-2350".
    auto sign = [](Extended x) { return x <= -0.0000001L ? QStringLiteral("-") : QStringLiteral("+"); };
    row(m + 16, "Рыночная стоимость, грн.", "С",
        QStringLiteral("С = Сср(1±(Гк /100)±(Дз/100))±Сдод=") + plain(ccp) + QStringLiteral("*(1") + sign(gk) + u'(' +
            D2(std::fabs(gk)) + QStringLiteral("/100)") + sign(ds) + u'(' + plain(std::fabs(ds)) +
            QStringLiteral("/100))") + sign(sdod) + plain(std::fabs(sdod)) + u'=' + plain(c),
        QString());
    return c;
}

// Step 6: who did the valuation.
DocumentSink::TableId TemplateFiller::performerTable()
{
    const DocumentSink::TableId t = m_sink.CreateTable(3, 2);
    auto cell = [&](int r, int col, const QString& text) {
        m_sink.CellAdd(t, r, col, text, ts::Normal, DocumentSink::Continue);
    };
    cell(0, 0, T("Оценка выполнена"));
    cell(0, 1, ExpertRecord(m_in.experts, m_case.Signers.FirstExpert + 1).ShortName.str());
    cell(1, 0, T("Данные об исполнителе оценки"));
    cell(1, 1, commissionText());
    cell(2, 0, T("Принадлежность к саморегулируемой организации оценщиков"));
    cell(2, 1, QString());
    return t;
}

// Step 7: the vehicle's parameters.
DocumentSink::TableId TemplateFiller::parametersTable()
{
    const DocumentSink::TableId t = m_sink.CreateTable(6, 3);
    m_sink.SetTableWidthPercent(t, 95);
    const char* headings[] = {"Параметр", "Показатель", "Подтверждающий документ"};
    for (int col = 0; col < 3; ++col) {
        m_sink.CellAdd(t, 0, col, T(headings[col]), ts::FormB, ps::Centered);
    }
    auto cell = [&](int r, int col, const QString& text) {
        m_sink.CellAdd(t, r, col, text, ts::Normal, DocumentSink::Continue);
    };
    QString damages;
    for (const QString& entry : m_q.DsSummary) {
        const QString part = damagedPart(entry);
        if (!part.isNull()) {
            damages += part + QStringLiteral(", ");
        }
    }
    damages.chop(2);
    if (!damages.isEmpty()) {
        // Joined to the next sentence as the research part joins them, not glued to it.
        damages = T("КТС имеет повреждения кузова: ") + damages + QStringLiteral("; ");
    }
    cell(1, 0, T("Техническое состояние"));
    cell(1, 1, damages + T("КТC на ходу и его техническое состояние соответствует сроку эксплуатации и пробегу."));
    cell(1, 2, T("Фото № 1. Общий вид КТС"));
    cell(2, 0, T("Комплектность"));
    cell(2, 1, m_equipment.EquipmentListText.isEmpty() ? T("Базовая") : m_equipment.EquipmentListText);
    cell(3, 0, T("Дополнительно установленное оборудование"));
    cell(3, 1, m_equipment.OtherMakerEquipmentText.isEmpty() ? T("Отсутствует") : m_equipment.OtherMakerEquipmentText);
    cell(4, 0, T("Отсутствующие составляющие"));
    cell(4, 1, m_equipment.MissingEquipmentText.isEmpty() ? T("Отсутствуют") : m_equipment.MissingEquipmentText);
    cell(5, 0, T("Показания одометра, км"));
    cell(5, 1, TV(m_src.OdometerReadingText));
    return t;
}

// The value of a text marker of step 10.
QString TemplateFiller::textMarkerValue(const QString& name, bool hasEquipment) const
{
    if (std::optional<QString> value = requestMarkerValue(name)) {
        return *value;
    }
    if (std::optional<QString> value = vehicleMarkerValue(name)) {
        return *value;
    }
    if (std::optional<QString> value = valuationMarkerValue(name, hasEquipment)) {
        return *value;
    }
    if (std::optional<QString> value = lossOfValueMarkerValue(name)) {
        return *value;
    }
    return signerMarkerValue(name);
}

// The loss of commodity value's markers, each from the loss of value of the case (LossOfValueOf): the inputs as
// the calculation window takes them, A and B as ratios and Х in percent as the conclusion prints them, ВТВ in
// figures and in words. Empty in a market-value case; none for another name.
std::optional<QString> TemplateFiller::lossOfValueMarkerValue(const QString& name) const
{
    if (std::find_if(std::begin(kLossOfValueMarkers), std::end(kLossOfValueMarkers),
                     [&](const char* m) { return name == QLatin1String(m); }) == std::end(kLossOfValueMarkers)) {
        return std::nullopt;
    }
    if (m_q.aiN_Vopr == 0) {
        return QString();
    }
    const LossOfValueInputs& in = m_lossInputs;
    if (name == u"UTSSo") {
        return D2(in.c);
    }
    if (name == u"UTSVR") {
        return D2(in.svr);
    }
    if (name == u"UTSRR") {
        return D2(in.sr);
    }
    if (name == u"UTSDE") {
        return D2(in.sdWear);
    }
    if (name == u"UTSMa") {
        return D2(in.sm);
    }
    if (name == u"UTSme") {
        return plain(in.months);
    }
    if (name == u"UTSA") {
        return D2(m_loss.a / 100);
    }
    if (name == u"UTSB") {
        return D2(m_loss.b / 100);
    }
    if (name == u"UTSX") {
        return D2(m_loss.x);
    }
    if (name == u"UTSVal") {
        return D2(m_loss.uts);
    }
    return amountInWordsAfterFigures(m_loss.uts); // "WordUTSVal"
}

QString TemplateLacksLossOfValueMessage(const QString& path, const QStringList& missing)
{
    QStringList markers;
    for (const QString& m : missing) {
        markers << QStringLiteral("<<") + m + QStringLiteral(">>");
    }
    return QCoreApplication::translate("TemplateReport",
                                       "Шаблон «%1» не подходит для утраты товарной стоимости: в нем нет %2. "
                                       "Выберите шаблон расчета ВТВ.")
        .arg(QFileInfo(path).fileName(), markers.join(QStringLiteral(", ")));
}

// The markers of the request, the commission and the inspection; none for another name.
std::optional<QString> TemplateFiller::requestMarkerValue(const QString& name) const
{
    if (name == u"Sostav") {
        return longDate(m_case.ai_Sostav) + T(" г.");
    }
    if (name == u"Postup") {
        return longDate(m_case.ai_Postup) + u' ' + T("г. ");
    }
    if (name == u"AktN") {
        return m_case.ai_AktN.str();
    }
    if (name == u"skuda") {
        return m_in.institutionName;
    }
    if (name == u"zayava") {
        return m_case.ai_Zayava.str();
    }
    if (name == u"Terpila") {
        return m_case.ai_Terpila.str();
    }
    if (name == u"Porucheno") {
        return commissionText();
    }
    if (name == u"DateOsmotr") {
        // An inspection not recorded has no date to print; the build names it as missing.
        return m_q.dateOsmotr > 0 ? u' ' + longDate(m_q.dateOsmotr) + T(" года") : QString();
    }
    if (name == u"territo") {
        return m_case.territo.str();
    }
    if (name == u"vsutok") {
        return m_case.vsutok.str();
    }
    if (name == u"osvech") {
        return m_case.Osvech.str();
    }
    if (name == u"prisut") {
        return m_case.prisut.str();
    }
    if (name == u"damages") {
        return damagesText();
    }
    return std::nullopt;
}

// The inspection findings: the lines the Дз dialog left (damaged body parts, restored parts) joined into one
// sentence, and the standard wording on the technical state when the inspection dialog chose it. Without either
// the marker goes: the lead-in alone would end in nothing.
QString TemplateFiller::damagesText() const
{
    QStringList findings;
    for (const QString& line : m_src.DamageList) {
        if (!line.trimmed().isEmpty()) {
            findings << line.trimmed();
        }
    }
    if (findings.isEmpty() && !m_case.InsertStandardWording) {
        return {};
    }
    QString text = T("На основании внешнего визуального осмотра транспортного средства установлено следующее: ");
    if (!findings.isEmpty()) {
        text += findings.join(QStringLiteral(", ")) + u'.';
    }
    if (m_case.InsertStandardWording) {
        const QString standard =
            T(" Техническое состояние транспортного средства, влияющее на его стоимость, характеризуется "
              "параметрами и факторами, указанными в соответствующих таблицах настоящего исследования.");
        // Right after the lead-in's blank the wording's own leading blank would make two.
        text += findings.isEmpty() ? standard.trimmed() : standard;
    }
    return text;
}

// The markers of the vehicle's record; none for another name.
std::optional<QString> TemplateFiller::vehicleMarkerValue(const QString& name) const
{
    const VehicleRecord& v = m_v;
    auto unlessEmpty = [](const QString& value, const QString& text) { return value.isEmpty() ? QString() : text; };
    if (name == u"Marka") {
        return v.aiMarka.str();
    }
    if (name == u"GosNomer") {
        return v.aiGosNomer.str();
    }
    if (name == u"Soglasno") {
        return (v.aiSvReg != 0 ? T(" Согласно техническому паспорту данного автомобиля")
                               : T(" Согласно свидетельству о регистрации данного автомобиля")) +
               QStringLiteral(" - ");
    }
    if (name == u"TehPas") {
        return v.aiTehPas.str();
    }
    if (name == u"Color") {
        return unlessEmpty(v.aiColor.str(),
                           QStringLiteral(", ") + T("цвет автомобиля") + QStringLiteral(" - ") + v.aiColor.str());
    }
    if (name == u"GodVyp") {
        return QString::number(v.aiGodVyp);
    }
    if (name == u"VIN") {
        if (v.aiVin.str().isEmpty()) {
            return QString();
        }
        return QStringLiteral(", ") + (v.aiKuzov == 1 ? T("номер кузова ") : T("идентификационный номер (VIN) ")) +
               v.aiVin.str();
    }
    if (name == u"shortVIN") {
        return v.aiVin.str();
    }
    if (name == u"NomDv") {
        return unlessEmpty(v.aiNomDv.str(), QStringLiteral(", ") + T("номер двигателя ") + v.aiNomDv.str());
    }
    if (name == u"tKuz") {
        if (m_case.aitKuz.isEmpty()) {
            return QString();
        }
        return QStringLiteral(", ") +
               (v.aiKategoria < 1 || v.aiKategoria > 4 ? T("тип кузова") : T("категория по пробегу ")) +
               QStringLiteral(" - ") + m_case.aitKuz;
    }
    if (name == u"NomSh") {
        return unlessEmpty(v.aiNomSh.str(), QStringLiteral(", ") + T("номер шасси") + u' ' + v.aiNomSh.str());
    }
    if (name == u"NomRa") {
        return unlessEmpty(v.aiNomRa.str(), QStringLiteral(", ") + T("номер рамы") + u' ' + v.aiNomRa.str());
    }
    if (name == u"Vladel") {
        return unlessEmpty(v.aiVladel.str(), QStringLiteral(", ") + T("владелец ") + v.aiVladel.str());
    }
    if (name == u"AdresVladel") {
        return unlessEmpty(v.aiAdresVladel.str(),
                           QStringLiteral(", ") + T("адрес владельца: ") + v.aiAdresVladel.str());
    }
    if (name == u"V_dv") {
        return QString::number(v.aiV_dv);
    }
    return std::nullopt;
}

// The markers of the valuation's numbers; none for another name.
std::optional<QString> TemplateFiller::valuationMarkerValue(const QString& name, bool hasEquipment) const
{
    const Extended finalValue = m_value.c;
    if (name == u"Probeg") {
        return QString::number(m_q.aiProbeg);
    }
    if (name == u"Expl") {
        return plain(m_q.aiExpl);
    }
    if (name == u"Gk") {
        return D2(m_q.aiGk);
    }
    if (name == u"fullPrice") {
        return templatePriceText();
    }
    if (name == u"BulletinNo") {
        return QString::number(m_src.BulletinIssue);
    }
    if (name == u"Kr") {
        return plain(m_value.in.ssr.k);
    }
    if (name == u"fullM") {
        if (m_q.aiMzbu > 0) {
            return QStringLiteral(",") + T("составляет ") + D2(m_q.aiMzbu) + QStringLiteral(" грн.");
        }
        return QStringLiteral(", грн.\r") +
               T("Поскольку используемое в расчетах значение Сд отражает среднюю рыночную цену в Украине с учетом "
                 "налогов и сборов, то величина М в рассматриваемом случае не рассчитывается. [1, п.7.5];");
    }
    if (name == u"Ds") {
        return plain(m_q.aiDs);
    }
    if (name == u"Cdod") {
        return D2(m_value.sdod);
    }
    if (name == u"fullSv2") {
        if (m_q.aiSv2 <= 0.1 && !hasEquipment) {
            return T("Значение ") + T(" принимается равным  нулю.");
        }
        return T("Составляет ") + D2(m_q.aiSv2) + QStringLiteral(" грн.");
    }
    if (name == u"fullSv1") {
        if (m_q.aiSv1 <= 0.1) {
            return T(" Значение ") + T("принимается равным  нулю.");
        }
        return T(" Составляет ") + D2(m_q.aiSv1) + QStringLiteral(" грн.");
    }
    if (name == u"Svr") {
        return D2(m_q.aiSvr);
    }
    if (name == u"UTS") {
        return D2(m_q.aiUTS);
    }
    if (name == u"PriceFinal") {
        return plain(finalValue);
    }
    if (name == u"WordPriceFinal") {
        return amountInWordsAfterFigures(finalValue);
    }
    if (name == u"NDS") {
        if (!m_o.VatNote) {
            return QString();
        }
        return QStringLiteral(" (") + T("в том числе НДС") + QStringLiteral(" - ") + plain(VatIncluded(finalValue)) +
               QStringLiteral(" грн.)");
    }
    return std::nullopt;
}

// The signers' markers: empty for the second signer's when there is none, and for a name no group knows.
QString TemplateFiller::signerMarkerValue(const QString& name) const
{
    if (name == u"Dolgnost1") {
        const QString title = m_case.Signers.FirstTitle.str();
        return title.isEmpty() ? T("Эксперт-оценщик") : title;
    }
    if (name == u"Podpis1") {
        return ExpertRecord(m_in.experts, m_case.Signers.FirstExpert + 1).ShortName.str();
    }
    if (m_case.Signers.SecondExpert == 0) {
        return {}; // "Dolgnost2", "Podpis2" without a second signer
    }
    if (name == u"Dolgnost2") {
        const QString title = m_case.Signers.SecondTitle.str();
        return title.isEmpty() ? T("Эксперт-оценщик") : title;
    }
    if (name == u"Podpis2") {
        return ExpertRecord(m_in.experts, m_case.Signers.SecondExpert).ShortName.str();
    }
    return {};
}

// Steps 1 ... 10 of the template report.
TemplateOutcome TemplateFiller::fill(const QString& path)
{
    TemplateOutcome outcome;
    m_sink.Clear();
    if (!m_sink.LoadTemplate(path)) {
        outcome.error = QCoreApplication::translate("TemplateFiller", "документ не читается");
        return outcome;
    }
    outcome.loaded = true;
    // A loss-of-value case in a template that has no place for its result would be filled with the market value's
    // zeros: it is refused, and the document is not filled.
    if (m_q.aiN_Vopr != 0) {
        m_sink.CaretToStart();
        const QString result = QString::fromLatin1(kLossOfValueResultMarker);
        if (!m_sink.FindNext(QStringLiteral("<<") + result + QStringLiteral(">>"))) {
            outcome.missingMarkers << result;
            outcome.error = TemplateLacksLossOfValueMessage(path, outcome.missingMarkers);
            return outcome;
        }
        m_sink.CaretToStart();
    }
    const auto appendEmpty = [this] { para(QString(), ts::Normal, ps::Left); };

    // 2: the equipment texts for the parameters table; the template's own marker goes.
    equipmentBlock(1, 5);
    const EquipmentTexts withoutPrices = m_equipment;
    m_sink.ReplaceMarker(QString::fromLatin1(kEquipmentMarkers[0]), QString());
    // 3, 4
    m_sink.ReplaceMarker(QStringLiteral("Nazva"), templateTitle());
    placeTable(kTableMarkers[0].marker, kTableMarkers[0].tableName, buildIdentificationTable());
    appendEmpty();
    // 5: the indicator table fills "Ccp" and "fullPriceFinal" and gives С.
    DocumentSink::TableId indicator = 0;
    indicatorTable(&indicator);
    placeTable(kTableMarkers[1].marker, kTableMarkers[1].tableName, indicator);
    appendEmpty();
    // 6, 7
    placeTable(kTableMarkers[2].marker, kTableMarkers[2].tableName, performerTable());
    appendEmpty();
    m_equipment = withoutPrices;
    placeTable(kTableMarkers[3].marker, kTableMarkers[3].tableName, parametersTable());
    appendEmpty();
    // 8, 9: the Дз tables with widths on every heading cell.
    m_dsFactorsTotal = static_cast<Extended>(m_q.aiDs) + m_q.aiDsCorrozia;
    placeTable(kTableMarkers[4].marker, kTableMarkers[4].tableName,
               buildDsTable(50, "Факторы, влияющие на процент изменения стоимости КТС", "Наименование", m_q.DsLines,
                            false, true));
    para(QStringLiteral(" "), ts::Normal, ps::Justify);
    placeTable(kTableMarkers[5].marker, kTableMarkers[5].tableName,
               buildDsTable(60,
                            "Проценты дополнительного уменьшения стоимости транспортных средств, вследствие имеющихся "
                            "коррозионных повреждений, повреждений обивки и нарушения лакокрасочного покрытия",
                            "Название элементов, составных частей кузова КТС", m_q.DsSummary, true, true));
    // The offers' table where the price comes from them; without them the marker goes.
    if (offersPriced()) {
        placeTable(kTableMarkers[6].marker, kTableMarkers[6].tableName, buildOffersTable());
    } else {
        m_sink.ReplaceMarker(QString::fromLatin1(kTableMarkers[6].marker), QString());
    }
    // 10: the text markers, the equipment block with prices between "Cdod" and "fullSv2".
    bool hasEquipment = false;
    for (const char* marker : kTextMarkers) {
        const QString name = QString::fromLatin1(marker);
        if (name == u"fullSv2") {
            hasEquipment = equipmentBlock(2, 5);
            m_sink.ReplaceMarker(QString::fromLatin1(kEquipmentMarkers[1]), QString());
        }
        // "damages" belongs to a market-value case only; otherwise the marker stays.
        if (name == u"damages" && m_q.aiN_Vopr != 0) {
            continue;
        }
        m_sink.ReplaceMarker(name, textMarkerValue(name, hasEquipment));
    }
    outcome.HasEquipment = hasEquipment;
    outcome.equipment = withoutPrices;
    return outcome;
}

TemplateOutcome BuildTemplateReport(DocumentSink& sink, const CaseState& c, const ReportInputs& inputs,
                                    const QString& templatePath)
{
    // A template that does not read leaves the case as it was; the sink's document is the caller's to keep.
    TemplateOutcome outcome;
    QByteArray bytes;
    QString why;
    if (templatePath.isEmpty() || !ReadInputFile(templatePath, InputKind::Document, &bytes, nullptr, &why)) {
        outcome.error = templatePath.isEmpty() ? QCoreApplication::translate("TemplateReport", "файл не выбран") : why;
        outcome.error = TemplateUnreadableMessage(templatePath, outcome.error);
        return outcome;
    }
    if (!looksLikeRtf(bytes.left(64))) {
        outcome.error = TemplateUnreadableMessage(templatePath,
                                                  QCoreApplication::translate("TemplateReport", "это не документ RTF"));
        return outcome;
    }
    TemplateFiller filler(sink, c, inputs);
    outcome = filler.fill(templatePath);
    if (!outcome.loaded) {
        outcome.error = TemplateUnreadableMessage(templatePath, outcome.error);
    }
    return outcome;
}

} // namespace qvx
