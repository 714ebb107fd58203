// The conclusion writer's structure of the conclusion: letterhead, title, introduction, research introduction,
// conclusions and signatures (the valuation narrative, the research blocks and the photo table are in the other
// conclusion_*.cpp files).
#include "report/conclusion_writer.h"

#include "report/report_builder.h"

#include "container/named_streams.h"
#include "language/dictionary.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "report/introduction.h"
#include "text/dates.h"
#include "text/float_format.h"
#include "text/number_words.h"
#include "text/text_routines.h"
#include "valuation/market_value.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <iterator>

namespace qvx {

namespace {

// The fixed texts of the research introduction: term, definition, and how the definition ends.
enum class TermEnd { Cite, CiteNoBlank, None, Dash, DashCite };
// term and definition are written through T() at build time; end picks where the dash goes and
// which citation, if any, follows the definition in termsAndPrinciples.
struct Term {
    const char* term;
    const char* definition;
    TermEnd end;
};

// Printed in this order. The sentence on actual value follows index 0 only, so moving the first
// entry moves that sentence with it.
const Term kTerms[] = {
    {"рыночная стоимость КТС (его составляющих)",
     "стоимость, за которую возможно отчуждение КТС (его составляющих) на рынке подобных КТС (составляющих) на дату "
     "оценки, в соответствии с договором, заключенным между покупателем и продавцом, после проведения "
     "соответствующего маркетинга при условии, что любая из сторон действовала со знанием дела, осознано и без "
     "принуждения",
     TermEnd::Cite},
    {"колесное транспортное средство",
     "транспортное средство, предназначенное для движения безрельсовыми дорогами, которое используется для "
     "перевозки людей и (или) грузов, а так же перевозки и привода во время движения или на месте установленного "
     "на нем оборудования или механизмов для выполнения специальных рабочих функций, допущенный к участию в "
     "дорожном движении. Термин \"колесное транспортное средство\" распространяется так же на машины, двигатели "
     "которых питаются постоянным электрическим током через контактную сеть (троллейбусы). [1, п.1.6]",
     TermEnd::None},
    {"колесное транспортное средство новое",
     "КТС, которое ни разу не было зарегистрировано с целью получения разрешения на его эксплуатацию в "
     "уполномоченных государственных органах (в частности, в стране - экспортере транспортного средства)",
     TermEnd::CiteNoBlank},
    {"колесное транспортное средство, бывшее в использовании",
     "КТС, на которое уполномоченными государственными органами (в частности, в стране - экспортере КТС) были "
     "выданы или имеются регистрационные документы, которые дают  право на его эксплуатацию",
     TermEnd::Cite},
    {"колесное транспортное средство идентичное",
     "КТС, основные признаки и параметры  которого (изготовитель, страна происхождения, тип, модель, конструкция "
     "привода тяговых колес, тип и рабочий объем двигателя, тип коробки передач и других составляющих силовой "
     "передачи, габаритные размеры, год изготовления, технические характеристики) соответствуют признакам "
     "конкретного КТС. Расхождения могут иметь место в части комплектности и укомплектованности КТС, величины "
     "пробега и технического  состояния.",
     TermEnd::Cite},
    {"колесное транспортное средство аналогичное",
     "КТС, основные признаки которого (тип, конструкция привода тяговых колес, тип и рабочий объем двигателя, тип "
     "коробки передач и других составляющих силовой передачи, габаритные размеры, период выпуска, комплектность и "
     "т.п.) похожи с соответствующими признаками оцениваемого КТС.",
     TermEnd::Cite},
    {"идентификационный номер VIN (Vehicle Identification Number)",
     "структурное объединение буквенно-цифровых обозначений, которое предоставляется производителем КТС с целью "
     "его идентификации.",
     TermEnd::Dash},
    {"срок эксплуатации", "период времени от даты выпуска транспортного средства до даты проведения оценки.",
     TermEnd::Dash},
    {"базовая комплектность КТС",
     "комплектность КТС серийного изготовления без дополнительного оборудования и конструкционных составляющих "
     "частей специального (дополнительного) назначения.",
     TermEnd::Dash},
    {"укомплектованность", "наличие всех составных частей КТС, предусмотренных изготовителем", TermEnd::DashCite},
};

// Each text becomes its own justified paragraph under the bases heading, in this order.
const char* const kBases[] = {
    "Базой оценки в настоящем исследовании является рыночная стоимость колесного транспортного средства.",
    "Оценка колесных транспортных средств, в соответствии с Методикой товароведческой экспертизы и оценки колесных "
    "транспортных средств (далее Методика), производится с использованием сравнительного или комбинированного "
    "(сравнительного и затратного) методических подходов.",
    "При этом затратный подход, как обособленный способ определения стоимости колесного транспортного средства, не "
    "используется [1.п.3.8].",
    "Затратный подход применяется в комбинации со сравнительным подходом при оценке поврежденных, "
    "разукомплектованных КТС",
    "Доходный подход при расчете рыночной стоимости КТС, в соответствии с указанной методикой не используется "
    "[1.п.3.13].",
    "Применяемый при определении рыночной стоимости КТС сравнительный подход основывается  на анализе цен их "
    "покупки или продажи.  Количество сделок по продаже КТС достаточно велико, информация о предложениях к продаже "
    "и покупке колесных транспортных средств является открытой и доступной. В совокупности, указанные "
    "обстоятельства  позволяют получить достоверные значения о стоимости КТС, основанные на методах математической "
    "статистики и приведенные в предусмотренных Методикой справочниках. Последующая   корректировка стоимости "
    "исследуемого транспортного средства, учитывает возможные отличия, между параметрами оцениваемого КТС и "
    "справочными данными, полученными методами математического анализа.",
};

// Each text becomes its own justified paragraph under the principles heading, in this order.
const char* const kPrinciples[] = {
    "Принцип полезности (применительно к объекту оценки - транспортному средству) предусматривает то "
    "обстоятельство, что КТС имеет стоимость только в случае, если оно полезно  потенциальному покупателю или  "
    "потребителю. Под полезностью КТС следует понимать его способность отвечать потребностям покупателя или  "
    "потребителя в течение определенного времени.",
    "Принцип замещения (применительно к объекту оценки - транспортному средству) предусматривает учет поведения "
    "покупателей на рынке, заключающегося в том, что на приобретение транспортного средства не платится сумма "
    "большая, чем минимальная цена такого же транспортного средства, продаваемого на рынке.",
    "Принцип спроса и предложения (применительно к объекту оценки - транспортному средству) отражает соотношение "
    "между предложением и спросом на подобное транспортное средство. В соответствии с этим принципом во время "
    "проведения оценки учитываются рыночные колебания цен на подобные КТС и другие факторы, которые могут привести "
    "к смене соотношений  спроса и предложения на подобное КТС.",
};

} // namespace
QString ConclusionWriter::categoryGenitive() const
{
    return m_in.categories.genitiveOf(m_v.aiKategoria, m_case.kat0r);
}

QString ConclusionWriter::numberPhrase() const
{
    // Carries its own leading and trailing space, so callers put it straight between the comma and
    // the plate. PlateKind 1 gives the registration wording; any other value gives the transit
    // wording.
    return u' ' + (m_src.PlateKind == 1 ? T("регистрационный номер ") : T("транзитный номер "));
}

// Steps 1 ... 19 of the build.
ReportOutcome ConclusionWriter::build()
{
    // letterheadMissing is set only for non-appendix kinds; equipment is copied from m_equipment
    // after every block has run.
    ReportOutcome outcome;
    // Cleared first, so a second build into the same sink starts a fresh document instead of
    // appending.
    m_sink.Clear();
    const int kind = m_q.aiNazvaOtcheta;
    // The appendix kind replaces letterhead, title and request paragraph with a three-line heading
    // naming the conclusion it belongs to. It also drops the commission text, the research heading
    // and the conclusions.
    const bool appendix = kind == kKindAppendix;
    if (appendix) {
        para(T("Приложение № ") + QString::number(m_q.aiN_prilo), ts::Heading, ps::Centered);
        para(T("к заключению № ") + m_q.aiK_zakl.str(), ts::Heading, ps::Centered);
        para(T("от ") + FormatDate(m_q.aiP_Ot), ts::Heading, ps::Centered);
        para(QStringLiteral(" "), ts::Heading, ps::Centered);
    } else {
        // True when there is no letterhead, it is empty, or the sink could not load it.
        outcome.letterheadMissing = !letterhead();
        title();
        if (m_o.IntroHeading) {
            para(T("ВВОДНАЯ ЧАСТЬ"), ts::Heading, ps::Centered);
            para(QStringLiteral(" "), ts::Heading, ps::Centered);
        }
        // The drawing-up date line depends on the report kind of the question, while title() uses
        // m_in.titleKind, so the two can differ.
        if (kind == kKindResearchConclusion || kind == kKindValuationReport) {
            justify(T("Составлено") + u' ' + longDate(m_case.ai_Sostav) + T(" г."));
            justify(QStringLiteral(" "));
        }
        requestParagraph();
    }
    question(appendix);
    literature();
    if (!appendix) {
        para(T("ИССЛЕДОВАНИЕ"), ts::Heading, ps::Centered);
    }
    // Question 0 prints the research introduction and the market value. Question 1 prints only the
    // loss-of-value narrative. Any other value leaves the research section with its heading and no
    // body.
    if (m_q.aiN_Vopr == 0) {
        researchIntroduction();
        marketValueNarrative();
    } else if (m_q.aiN_Vopr == 1) {
        lossOfValueNarrative();
    }
    if (!appendix) {
        justify(QStringLiteral(" "));
        para(T("ВЫВОД"), ts::Heading, ps::Centered);
        conclusions();
    }
    // These three run for every kind, appendix included.
    signatures();
    photoTable();
    offersAppendix();
    outcome.equipment = m_equipment;
    return outcome;
}

// Step 3: the letterhead between saving and restoring the catalogue, which the header document may extend.
bool ConclusionWriter::letterhead()
{
    // Returns before touching the styles, so no save or restore happens without a letterhead.
    if (!m_in.letterhead || m_in.letterhead->isEmpty()) {
        return false;
    }
    const QString section = QStringLiteral("Main");
    // The styles are saved before the header document is loaded and reloaded after it, whether or
    // not the load succeeded. This way the rest of the conclusion uses the saved catalogue, not
    // whatever the header changed.
    m_sink.SaveStyles(m_in.stylesPath, section);
    const bool loaded = m_sink.LoadHeader(*m_in.letterhead);
    if (loaded) {
        // The empty paragraph after the header is written only when it loaded.
        justify(QString());
    }
    m_sink.LoadStyles(m_in.stylesPath, section);
    return loaded;
}

// Step 4: the title by the radio button selected in the parameters dialog.
void ConclusionWriter::title()
{
    auto heading = [this](const QString& text) { para(text, ts::Heading, ps::Centered); };
    const QString number = m_case.ai_AktN.str();
    // Any other title kind prints no title lines, but the blank spacer below is still written.
    switch (m_in.titleKind) {
    case kKindExpertConclusion:
        heading(T("ЗАКЛЮЧЕНИЕ ЭКСПЕРТА") + u' ');
        heading(QStringLiteral("№ ") + number);
        heading(T("ОБ ОЦЕНКЕ ТРАНСПОРТНОГО СРЕДСТВА"));
        break;
    case kKindResearchConclusion:
        heading(T("ЗАКЛЮЧЕНИЕ ЭКСПЕРТНОГО АВТОТОВАРОВЕДЧЕСКОГО ИССЛЕДОВАНИЯ"));
        heading(T(" № ") + number);
        heading(T("ОБ ОЦЕНКЕ ТРАНСПОРТНОГО СРЕДСТВА "));
        // Only the research conclusion carries its date, right-aligned under the title.
        para(T(" от") + u' ' + longDate(m_case.ai_Sostav) + T(" г."), ts::Heading, ps::Right);
        break;
    case kKindValuationReport:
    case kKindValuationAct:
        heading(m_in.titleKind == kKindValuationReport ? T("ОТЧЕТ") : T("АКТ"));
        heading(T(" № ") + number);
        heading(T("ОБ ОЦЕНКЕ ТРАНСПОРТНОГО СРЕДСТВА"));
        break;
    default:
        break;
    }
    heading(QStringLiteral(" "));
}

// Step 6: how the request came in.
void ConclusionWriter::requestParagraph()
{
    const QString institution = m_in.institutionName;
    const QString zayava = m_case.ai_Zayava.str();
    const QString marka = m_v.aiMarka.str();
    // A request that is not a contract gets an arrival sentence, built in Ukrainian or Russian. A
    // contract gets the contract sentence below.
    if (!m_src.IsContract) {
        QString arrival;
        if (m_in.ukrainian) {
            // The verb form follows the request word by exact match. "лист" and "напрямок" take
            // "надійшов"; any other word, including an empty one, takes "надійшла".
            const QString verb = (zayava == QStringLiteral("лист") || zayava == QStringLiteral("напрямок"))
                                     ? QStringLiteral("надійшов ")
                                     : QStringLiteral("надійшла ");
            arrival =
                institution.endsWith(u' ') ? institution + verb : QStringLiteral(" в ") + institution + u' ' + verb;
        } else {
            arrival =
                institution.endsWith(u' ') ? institution + T("поступило ") : T("в ") + institution + T(" поступило ");
        }
        // The purpose depends only on whether the question's report kind is the valuation report.
        const QString purpose = m_q.aiNazvaOtcheta == kKindValuationReport
                                    ? T("для проведения экспертной оценки")
                                    : T("для проведения автотовароведческого исследования");
        justify(longDate(m_case.ai_Postup) + u' ' + T("г. ") + arrival + zayava + u' ' + m_case.ai_Terpila.str() +
                u' ' + purpose + T(" транспортного средства марки ") + marka + QStringLiteral(", ") +
                TV(numberPhrase()) + m_v.aiGosNomer.str() + u'.');
        return;
    }
    // For a contract, a leading "до" (any case), or else a single leading "в", is removed from the
    // institution, so the name follows "между" without it. Example: "до Центру" becomes " Центру".
    QString organisation = institution;
    if (organisation.left(2).toLower() == QStringLiteral("до")) {
        organisation.remove(0, 2);
    } else if (organisation.left(1).toLower() == QStringLiteral("в")) {
        organisation.remove(0, 1);
    }
    justify(T("На основании договора на проведение независимой оценки № ") + m_case.ai_AktN.str() + T(" от ") +
            longDate(m_case.ai_Postup) + u' ' + QStringLiteral(" г. ") + QStringLiteral(", ") +
            T("заключенного между ") + organisation + T(" и ") + m_case.ai_Terpila.str() +
            T(" проведена оценка транспортного средства марки ") + marka + u',' + TV(numberPhrase()) +
            m_v.aiGosNomer.str() + u'.');
}

// Step 7: the question, the commission text and the warning.
void ConclusionWriter::question(bool appendix)
{
    justify(T("На исследование поставлен вопрос:"));
    justify(QStringLiteral("1. ") + m_q.aiVopros);
    if (!appendix) {
        // The commission text goes only into a full conclusion, in the pro styles rather than
        // justify().
        para(CommissionText(m_in.experts, m_case.Signers), ts::NormalPro, ps::ProJust);
    }
    if (m_o.CriminalWarning) {
        justify(T("Об уголовной ответственности по ст. 384, 385 УК Украины эксперт предупрежден:"));
    }
    // The empty paragraph separates the question block from the literature heading.
    justify(QString());
}

// Step 8: the ticked literature entries, numbered as written.
void ConclusionWriter::literature()
{
    para(T("Используемые нормативные и справочные источники информации:"), ts::Normal, ps::Centered);
    // Numbers run from 1 over the listed entries only, so they stay consecutive whatever is
    // ticked. Ticked indices 0 and 3 print as "1." and "2.".
    int number = 0;
    for (const int i : ListedLiterature(m_case)) {
        // The list's own text: no citation to renumber in it.
        m_sink.AddItem(QString::number(++number) + QStringLiteral(". ") + m_case.LiteratureFull[i], ts::Normal,
                       ps::Justify);
    }
    justify(QStringLiteral(" "));
}

// Steps 11 ... 15: purpose, terms, inspection, identification, condition.
void ConclusionWriter::researchIntroduction()
{
    // ", " before either number: the body number is not glued to the model.
    const QString idPhrase =
        QStringLiteral(", ") + (m_v.aiKuzov == 1 ? T("номер кузова ") : T("идентификационный номер (VIN) "));
    justify(T("Целью настоящего исследования является определение рыночной стоимости колёсного транспортного "
              "средства (КТС) ") +
            m_v.aiMarka.str() + TV(idPhrase) + m_v.aiVin.str() + u'.');
    // Without explanations, the terms, the displacement and date notes and the condition block are
    // left out. The inspection, equipment, identification table and determinations are always
    // written.
    if (!m_o.WithoutExplanations) {
        termsAndPrinciples();
    }
    inspectionBlock();
    equipmentBlock(1, 0);
    if (!m_o.WithoutExplanations) {
        displacementNote();
        manufactureDateNote();
    }
    justify(T("В результате осмотра КТС, анализа данных, содержащихся в его идентификационном номере и "
              "регистрационных документах, установлено следующее:"));
    identificationTable();
    // The empty left-aligned paragraph ends the table before the marker below is replaced.
    para(QString(), ts::Normal, ps::Left);
    // After the table is inserted under "TbVin1", any marker text of that name left in the
    // document is replaced with nothing.
    m_sink.ReplaceMarker(QStringLiteral("TbVin1"), QString());
    determinations();
    if (!m_o.WithoutExplanations) {
        conditionBlock();
    }
}

// Step 12: the terms, the bases and the principles of valuation.
void ConclusionWriter::termsAndPrinciples()
{
    justify(T("Используемые в настоящем исследовании термины имеют следующее значение") + u':');
    for (size_t i = 0; i < std::size(kTerms); ++i) {
        const Term& t = kTerms[i];
        // For Cite, CiteNoBlank and None, the bold term stands alone and the definition run starts
        // with " - ". Cite adds " [1, п.1.6];", CiteNoBlank adds the same without the leading
        // space, and None adds nothing because its definition ends in its own citation.
        switch (t.end) {
        case TermEnd::Cite:
        case TermEnd::CiteNoBlank:
        case TermEnd::None:
            para(T(t.term), ts::NormalBold2, ps::Justify);
            run(QStringLiteral(" - ") + T(t.definition) +
                    (t.end == TermEnd::Cite          ? QStringLiteral(" [1, п.1.6];")
                     : t.end == TermEnd::CiteNoBlank ? QStringLiteral("[1, п.1.6];")
                                                     : QString()),
                ts::Normal);
            break;
        case TermEnd::Dash:
        case TermEnd::DashCite:
            // For Dash and DashCite, the dash is part of the bold term. Only DashCite appends
            // ";[1, п.1.6]." to the definition.
            para(T(t.term) + QStringLiteral(" - "), ts::NormalBold2, ps::Justify);
            run(T(t.definition) + (t.end == TermEnd::DashCite ? QStringLiteral(";[1, п.1.6].") : QString()),
                ts::Normal);
            break;
        }
        // Printed once, straight after the definition of market value.
        if (i == 0) {
            justify(T("Используемое в судебной практике понятие действительной стоимости, по своей сути и численному "
                      "значению равнозначно понятию рыночной стоимости"));
        }
    }
    justify(T("Смысловое значение других, используемых в исследовании понятий приведено в Методике "
              "товароведческой экспертизы и оценки колесных транспортных средств (далее - Методике)."));
    para(T("Базы оценки, используемые при определении стоимости КТС."), ts::Heading, ps::Centered);
    for (const char* text : kBases) {
        justify(T(text));
    }
    para(T("Принципы оценки, используемые при определении стоимости КТС"), ts::Heading, ps::Centered);
    for (const char* text : kPrinciples) {
        justify(T(text));
    }
}

// Step 14: the identification table "TbVin1".
void ConclusionWriter::identificationTable()
{
    // The table is inserted under the name "TbVin1", which researchIntroduction then clears as a
    // marker.
    m_sink.InsertTable(QStringLiteral("TbVin1"), buildIdentificationTable());
}

// Step 18: one or two signature lines, each a row of two cells without lines, the position on the left and the
// name on the right: the name stays whole on the line of its position wherever the conclusion is opened.
void ConclusionWriter::signatures()
{
    // The counter names the tables "TbSign1", "TbSign2" within one call, so the two lines do not
    // share a name.
    int row = 0;
    auto line = [this, &row](const QString& position, const QString& name) {
        const DocumentSink::TableId t = m_sink.CreateTable(1, 2);
        m_sink.HideTableBorders(t);
        m_sink.CellAdd(t, 0, 0, position, ts::Normal, ps::Left);
        m_sink.CellAdd(t, 0, 1, name, ts::Normal, ps::Right);
        // The widths are fixed at 65 and 35 percent, so the name cell never takes space from the
        // position.
        m_sink.SetCellWidthPercent(t, 0, 0, 65);
        m_sink.SetCellWidthPercent(t, 0, 1, 35);
        m_sink.InsertTable(QStringLiteral("TbSign%1").arg(++row), t);
    };
    justify(QStringLiteral(" "));
    QString first = m_case.Signers.FirstTitle.str();
    // An empty first title falls back by report kind: "Эксперт" for the valuation report,
    // "Эксперт-автотоваровед" for any other kind.
    if (first.isEmpty()) {
        first = m_q.aiNazvaOtcheta == kKindValuationReport ? T("Эксперт") : T("Эксперт-автотоваровед");
    }
    // The first signer's index is raised by one before lookup, while the second's is used as it
    // is. A SecondExpert of 0 means there is no second line.
    line(first, ExpertRecord(m_in.experts, m_case.Signers.FirstExpert + 1).ShortName);
    if (m_case.Signers.SecondExpert == 0) {
        return;
    }
    QString second = m_case.Signers.SecondTitle.str();
    if (m_o.SecondExpertApproves) {
        // The approval prefix is added before the empty check. With the option on and an empty
        // title, the line reads "Подпись эксперта утверждаю, " rather than "Эксперт".
        second = T("Подпись эксперта утверждаю") + QStringLiteral(", ") + second.toLower();
    }
    if (second.isEmpty()) {
        second = T("Эксперт");
    }
    // A blank paragraph keeps the two signature tables apart.
    justify(QStringLiteral(" "));
    line(second, ExpertRecord(m_in.experts, m_case.Signers.SecondExpert).ShortName);
}

} // namespace qvx
