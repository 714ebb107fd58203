// The research-part blocks of the conclusion: inspection and identification, equipment, how the year and the
// displacement were determined, the displacement and manufacture-date notes, the odometer and condition table
// with the limits of validity, and the conclusions.
#include "bulletin/currency_rates.h"
#include "report/equipment_items.h"
#include "report/conclusion_writer.h"
#include "text/dates.h"
#include "text/float_format.h"
#include "text/number_words.h"
#include "text/text_routines.h"
#include "valuation/identification.h"
#include "valuation/market_value.h"

#include <QCoreApplication>

namespace qvx {

namespace {

// Whether an accepted Дз percentage names a damage.
bool hasValue(const QString& accepted)
{
    // Only the exact strings empty, "0" and a single blank mean no damage. "5" counts as damage.
    return !accepted.isEmpty() && accepted != QStringLiteral("0") && accepted != QStringLiteral(" ");
}

} // namespace

// Writes the heading, then the inspection's purpose, plus the inspection sentence when an
// inspection was recorded. Three identification runs continue the last of those paragraphs, and a
// closing paragraph matches the VIN to the make. lossOfValueNarrative also begins with this block.
void ConclusionWriter::inspectionBlock()
{
    para(T("Осмотр и идентификация колесного транспортного средства."), ts::Heading, ps::Centered);
    // The identification sentences below continue the paragraph before them: a blank keeps them off its last
    // word ("гр. Петренко П.П. В общем случае").
    const QString purpose = T("Технический осмотр транспортного средства является начальным этапом исследования, "
                              "позволяющий с помощью органолептических методов определить идентификационные данные "
                              "КТС, его комплектность, укомплектованность, техническое состояние и другие "
                              "показатели, необходимые для расчета.");
    // An inspection without its date was not recorded (a new case's): the conclusion states none, and the build
    // names the date as missing (InspectionDateMissing).
    if (m_case.osmotr_ins && m_q.dateOsmotr > 0) {
        // With an inspection, the purpose stands as its own paragraph and the inspection sentence
        // becomes the paragraph the runs continue.
        justify(purpose);
        // The trimmed copies only decide which words are written. When all three are present, the
        // untrimmed values are printed as typed.
        const QString timeOfDay = m_case.vsutok.str().trimmed();
        const QString lighting = m_case.Osvech.str().trimmed();
        const QString place = m_case.territo.str().trimmed();
        QString text = T("Осмотр проводился") + u' ' + longDate(m_q.dateOsmotr) + T(" года");
        if (!timeOfDay.isEmpty() && !lighting.isEmpty() && !place.isEmpty()) {
            text += T(" в ") + m_case.vsutok.str() + T(" время суток при ") + m_case.Osvech.str() + T(" освещении ") +
                    m_case.territo.str();
        } else {
            // A wording left empty goes with its own words: no "в  время суток".
            if (!timeOfDay.isEmpty()) {
                text += T(" в ") + timeOfDay + u' ' + T("время суток");
            }
            if (!lighting.isEmpty()) {
                text += u' ' + T("при") + u' ' + lighting + u' ' + T("освещении");
            }
            if (!place.isEmpty()) {
                text += u' ' + place;
            }
        }
        // With nobody present the sentence ends here. Otherwise the names are appended, and the
        // check below adds the period unless they already end with one.
        text += m_case.prisut.isEmpty() ? QStringLiteral(".") : T(" в присутствии ") + m_case.prisut.str();
        if (!text.endsWith(u'.')) {
            text += u'.';
        }
        // Both branches end with a blank so that the first run below does not touch the last word.
        justify(text + u' ');
    } else {
        justify(purpose + u' ');
    }
    run(T("В общем случае идентификация КТС - это определение соответствия характеристик, признаков конкретного "
          "колесного транспортного средства (тип, модель, версия, год изготовления, рабочий объем двигателя, "
          "комплектность, полная масса, и т.д.) данным изготовителя. "),
        ts::Normal);
    run(T("При осмотре установлено визуальное соответствие идентификационного номера (VIN) и номера двигателя "
          "данным, указанным в регистрационных документах. "),
        ts::Normal);
    run(T("При идентификации КТС устанавливались его марка, модель, модификация, объем двигателя, дата изготовления "
          "КТС, его комплектность."),
        ts::Normal);
    // A new paragraph, which closes the block with the VIN and the make.
    justify(T("Идентификационному номеру ") + m_v.aiVin.str() + QStringLiteral(", ") +
            T("с учетом модели двигателя, данным, содержащимся в регистрационных документах, соответствует КТС") +
            QStringLiteral(" - ") + m_v.aiMarka.str());
}

void ConclusionWriter::displacementNote()
{
    // The whole note is explanatory, so it follows the explanations option.
    if (m_o.WithoutExplanations) {
        return;
    }
    for (const char* text : {
             "Рабочий объем двигателя - сумма рабочих объемов цилиндров двигателя с кривошипно-шатунным механизмом, "
             "которые вытесняются поршнями во время их перемещения от крайнего верхнего до крайнего нижнего "
             "положения.",
             "Рабочий объем двигателя может быть установлен одним из следующих способов:",
             "- По модели двигателя, на основании справочных данных или данных изготовителя двигателя;",
             "- По условному обозначению в идентификационном номере автомобиля;",
             "- Расчетным путем, по установленным величинам диаметра цилиндра, рабочего хода поршня и количеству "
             "цилиндров;",
             "- Путем непосредственного замера вытесняемой рабочей жидкости или воздуха;",
             "Объем двигателя определялся по результатам проведенного анализа данных о модели двигателя, данных "
             "содержащихся в идентификационном номере КТС и данных свидетельства о регистрации.",
         }) {
        // Each text is its own justified paragraph, in the order listed.
        justify(T(text));
    }
}

// How the year of manufacture was determined, one sentence; empty when the case does not say.
QString ConclusionWriter::yearSentence() const
{
    // The VIN and no-detail ways return nothing without a basis. The program way falls back to a
    // sentence without a name. The registration way ignores the basis and always prints
    // aiYearRegDate through FormatDate.
    const QString basis = m_v.aiYearBasis.trimmed();
    switch (m_v.aiYearMethod) {
    case kYearByVin:
        if (basis.isEmpty()) {
            return {};
        }
        // Translated in the ReportBuilder context, with %1 replaced by the trimmed basis.
        return QCoreApplication::translate("ReportBuilder", "Год выпуска установлен по VIN-коду (10-й символ «%1»).")
            .arg(basis);
    case kYearByProgram:
        if (basis.isEmpty()) {
            return QCoreApplication::translate("ReportBuilder",
                                               "Год выпуска установлен по данным программного продукта.");
        }
        return QCoreApplication::translate("ReportBuilder",
                                           "Год выпуска установлен по данным программного продукта «%1».")
            .arg(basis);
    case kYearByRegistration:
        return QCoreApplication::translate(
                   "ReportBuilder",
                   "Год выпуска установлен по данным свидетельства о регистрации (дата регистрации %1).")
            .arg(FormatDate(m_v.aiYearRegDate));
    case kYearNoDetail:
        if (basis.isEmpty()) {
            return {};
        }
        return QCoreApplication::translate("ReportBuilder", "Год выпуска установлен на основании данных %1.")
            .arg(basis);
    default:
        return {};
    }
}

// How the displacement was determined, one sentence; empty when the case does not say.
QString ConclusionWriter::displacementSentence() const
{
    // The method's texts are read by fixed index: 1 to 3 hold bore, stroke and cylinder count, and
    // 6 holds the measured medium or the named document.
    const auto& texts = m_v.aiObDvText;
    switch (m_v.aiObDvSposob) {
    case kDisplacementByModel:
        return QCoreApplication::translate(
            "ReportBuilder", "Рабочий объем двигателя установлен по модели двигателя согласно справочной литературе.");
    case kDisplacementByVin:
        return QCoreApplication::translate("ReportBuilder", "Рабочий объем двигателя установлен по VIN-коду.");
    case kDisplacementByMeasurement:
        // Only the exact text "0" selects oil. Anything else, including empty, gives air.
        return texts[6] == u"0"
                   ? QCoreApplication::translate("ReportBuilder",
                                                 "Рабочий объем двигателя установлен путем непосредственного замера "
                                                 "объема вытесняемого масла.")
                   : QCoreApplication::translate("ReportBuilder",
                                                 "Рабочий объем двигателя установлен путем непосредственного замера "
                                                 "объема вытесняемого воздуха.");
    case kDisplacementByBore: {
        // The measured numbers as the conclusion writes numbers, whatever separator was typed.
        long double bore = 0;
        long double stroke = 0;
        // If any of the three fails to parse, the sentence names the method without numbers rather
        // than printing what was typed.
        const std::optional<int> cylinders = ParseWholeNumber(texts[3]);
        if (!ParseReal(texts[1], &bore) || !ParseReal(texts[2], &stroke) || !cylinders) {
            return QCoreApplication::translate("ReportBuilder",
                                               "Рабочий объем двигателя установлен расчетом по замеренным диаметру "
                                               "цилиндра, ходу поршня и числу цилиндров.");
        }
        // The cylinder count is printed as the parsed whole number.
        return QCoreApplication::translate("ReportBuilder",
                                           "Рабочий объем двигателя установлен расчетом по замеренным диаметру "
                                           "цилиндра %1 мм, ходу поршня %2 мм и числу цилиндров %3.")
            .arg(FormatReal(bore), FormatReal(stroke), QString::number(*cylinders));
    }
    case kDisplacementNoDetail: {
        // Empty after trimming means the case does not say, and no sentence results.
        const QString document = texts[6].trimmed();
        if (document.isEmpty()) {
            return {};
        }
        return QCoreApplication::translate("ReportBuilder",
                                           "Рабочий объем двигателя установлен на основании данных %1.")
            .arg(document);
    }
    default:
        return {};
    }
}

// The two sentences on how the year and the displacement were determined, each a paragraph when the case says.
void ConclusionWriter::determinations()
{
    // Year first, then displacement. An empty sentence adds no paragraph, so with both empty
    // nothing is written.
    for (const QString& sentence : {yearSentence(), displacementSentence()}) {
        if (!sentence.isEmpty()) {
            justify(sentence);
        }
    }
}

// Fixed text in six paragraphs. The fifth joins two translated sentences with a blank and closes
// with a period.
void ConclusionWriter::manufactureDateNote()
{
    justify(T("За год изготовления КТС принимается календарная дата его изготовления (день, месяц, год). Календарная "
              "дата изготовления в общем случае может быть определена на основании данных изготовителя по "
              "опознавательной части VIN (последние восемь символов)."));
    justify(T("Если календарную дату изготовления определить не представляется возможным, то за основу принимается "
              "модельный год изготовления, определенный по его идентификационному номеру с учетом календарной даты "
              "первой регистрации КТС (день, месяц, год)."));
    justify(T("Дата первой регистрации эксплуатируемого КТС, определяется по дате выдачи свидетельства о регистрации "
              "(технического паспорта)."));
    justify(T("В случае отсутствия данных о календарной дате первой регистрации, или возникновения сомнений в ее "
              "достоверности, когда установленный модельный год изготовления КТС совпадает с годом начала его "
              "эксплуатации, для целей оценки за дату изготовления принимается 1 января установленного модельного "
              "года."));
    justify(T("Если установленный модельный год изготовления не совпадает с годом начала эксплуатации КТС, а "
              "превышает его, что определяется из регистрационных документов, для целей оценки за дату изготовления "
              "принимается 1 июля данного в регистрационных документах года.") +
            u' ' +
            T("Если указанное превышение составляет более 1 года, то за дату изготовления принимается 1 января "
              "модельного года") +
            u'.');
    justify(T("Дата изготовления КТС принята с учетом анализа его идентификационного номера и регистрационных "
              "документов."));
}

void ConclusionWriter::conditionBlock()
{
    justify(T("Показания одометра подлежат корректировке, в случае если его счетчик имеет пятизначное значение, и "
              "при этом расчетный пробег, определяемый шестизначным значением, отличается от принятого более чем на "
              "50 тыс. км. В случае, если одометр технически не исправный, или установлен факт его замены или "
              "вмешательства в его показания, то для расчетов принимается нормативный пробег."));
    // The odometer sentence appears only with a positive accepted mileage. The reading is called
    // trustworthy only when the trimmed text parses as a whole number equal to aiProbeg. "123456"
    // against 123456 passes; "123 456" fails toInt and is called doubtful.
    if (m_q.aiProbeg > 0) {
        bool isNumber = false;
        const int reading = m_src.OdometerReadingText.trimmed().toInt(&isNumber);
        justify((m_q.aiSixDigitOdometer
                     ? T("При осмотре КТС установлено, что одометр имеет шестизначный счетчик. Его показания")
                     : T("При осмотре КТС установлено, что одометр имеет пятизначный счетчик. Его показания")) +
                (isNumber && reading == m_q.aiProbeg
                     ? T(" не вызывают сомнения с точки зрения их достоверности и определяют величину фактического "
                         "пробега - Пф.")
                     : T(" вызывают сомнения с точки зрения их достоверности. Для расчетов принимается "
                         "среднестатистическое значение пробега - Пф.")));
    }
    justify(T("На основании внешнего визуального осмотра транспортного средства также установлены следующие факторы, "
              "используемые в расчете стоимости и сведенные в нижеприведенную таблицу:"));

    // Six rows by three columns: the headings, then the five parameters in the order of labels and
    // values.
    const DocumentSink::TableId t = m_sink.CreateTable(6, 3);
    m_sink.CellAdd(t, 0, 0, T("Параметр"), ts::FormB, ps::Centered);
    m_sink.CellAdd(t, 0, 1, T("Показатель"), ts::FormB, ps::Centered);
    m_sink.CellAdd(t, 0, 2, T("Подтверждающий документ"), ts::FormB, ps::Centered);
    const char* const labels[] = {"Техническое состояние", "Комплектность", "Дополнительно установленное оборудование",
                                  "Отсутствующие составляющие", "Показания одометра, км"};
    for (int r = 1; r <= 5; ++r) {
        m_sink.CellAdd(t, r, 0, T(labels[r - 1]), ts::Normal, DocumentSink::Continue);
    }
    QStringList damaged;
    // Each entry is split on "&&&": the first part is the element's name and the second its
    // accepted percentage. "X&&&5" lists X; "X&&&0", or an entry with no separator, does not.
    for (const QString& entry : m_q.DsSummary) {
        const QStringList parts = entry.split(QStringLiteral("&&&"));
        if (parts.size() > 1 && hasValue(parts[1])) {
            damaged << parts[0];
        }
    }
    QString condition;
    // Damage, when present, precedes the fixed condition sentence. Names are joined by commas and
    // the list ends with a semicolon.
    if (!damaged.isEmpty()) {
        condition = T("КТС имеет повреждения кузова: ") + damaged.join(QStringLiteral(", ")) + QStringLiteral("; ");
    }
    condition += T("КТС на ходу и его техническое состояние соответствует сроку эксплуатации и пробегу.");
    // An empty equipment text is replaced by its row's default word.
    const QString values[] = {
        condition,
        m_equipment.EquipmentListText.isEmpty() ? T("Базовая") : m_equipment.EquipmentListText,
        m_equipment.OtherMakerEquipmentText.isEmpty() ? T("Отсутствует") : m_equipment.OtherMakerEquipmentText,
        m_equipment.MissingEquipmentText.isEmpty() ? T("Отсутствуют") : m_equipment.MissingEquipmentText,
        TV(m_src.OdometerReadingText),
    };
    for (int r = 1; r <= 5; ++r) {
        m_sink.CellAdd(t, r, 1, values[r - 1], ts::Normal, DocumentSink::Continue);
    }
    // Only the technical condition row gets a confirming document.
    m_sink.CellAdd(t, 1, 2, T("Фото №1. Общий вид КТС"), ts::Normal, DocumentSink::Continue);
    m_sink.InsertTable(QStringLiteral("TbVin"), t);

    // The limits of validity always follow the table, each text as its own justified paragraph.
    para(T("Ограничения достоверности исследования."), ts::Heading, ps::Centered);
    for (const char* text : {
             "Выводы настоящего исследования достоверны при соблюдении следующих условий:",
             "1. Идентификационный номер автомобиля и номер двигателя, содержащие информацию, необходимую для "
             "идентификации КТС, а также данные, содержащиеся в свидетельстве о регистрации автомобиля, являются "
             "достоверными  (определение подлинности номеров и технических документов является прерогативой "
             "криминалистической экспертизы, и не является компетенцией специалиста в области оценки КТС).",
             "2. Показания одометра транспортного средства соответствуют действительному его пробегу  и не "
             "подвергались воздействию с целью его искажения.",
             "3. Данные, предоставленные эксперту в части условий эксплуатации транспортного средства, наличия или "
             "отсутствия у него аварийных и других повреждений до даты оценки, и других данных, используемых в "
             "расчетах, являются достоверными.",
             "Проверка соответствия перечисленных условий действительности выходит за пределы компетенции специалиста "
             "в области оценки. Оценка действий лиц, предоставляющих недостоверные исходные данные, использование "
             "которых привело к необъективным выводам о стоимости КТС, является прерогативой суда и следственных "
             "органов.",
         }) {
        justify(T(text));
    }
}

// The identification phrase of the conclusions from the ticked items of the question.
QString ConclusionWriter::identificationPhrase() const
{
    // pm holds the ticks of the question's items, read by fixed index 0 to 9. A ticked plate makes
    // the phrase start with a comma so it reads on after the make. PlateKind 1 means a
    // registration plate; any other value a transit one.
    const auto& pm = m_q.aipm;
    QString p;
    if (pm[0]) {
        const QString kind = m_src.PlateKind == 1 ? T("регистрационный номер ") : T("транзитный номер ");
        p = QStringLiteral(", ") + TV(u' ' + kind) + m_v.aiGosNomer.str();
        // An empty or single-blank plate leaves an underline to be filled in.
        if (m_v.aiGosNomer.isEmpty() || m_v.aiGosNomer == QStringLiteral(" ")) {
            p += QStringLiteral("_______________");
        }
    }
    // Past the plate (whose blank the user fills in by hand), an item without a value is left out with its
    // label, as in the question.
    auto item = [&p](bool ticked, const QString& label, const QString& value) {
        // The separating comma is added only after earlier text, and an item with a blank value is
        // skipped entirely.
        if (ticked && !value.trimmed().isEmpty()) {
            p += (p.isEmpty() ? QString() : QStringLiteral(", ")) + label + value;
        }
    };
    item(pm[1], T("идентификационный номер (VIN) "), m_v.aiVin.str());
    item(pm[2], T("номер кузова "), m_v.aiVin.str());
    item(pm[3], T("номер двигателя "), m_v.aiNomDv.str());
    item(pm[4], T("номер шасси "), m_v.aiNomSh.str());
    item(pm[5], T("номер рамы "), m_v.aiNomRa.str());
    item(pm[6], T("свидетельство о регистрации "), m_v.aiTehPas.str());
    item(pm[7], T("технический паспорт "), m_v.aiTehPas.str());
    // The owner is added only when a name is present, always after a comma.
    if (pm[8] && !m_v.aiVladel.str().trimmed().isEmpty()) {
        p += QStringLiteral(", ") + T("владелец ") + m_v.aiVladel.str();
    }
    if (pm[9]) {
        // When ticked, the year is printed as the stored number, whatever it is.
        p += QStringLiteral(", ") + T("год выпуска ") + QString::number(m_v.aiGodVyp);
    }
    return p;
}

// The answer: the market value or the loss of commodity value in figures and in words.
void ConclusionWriter::conclusions()
{
    // Question 0 writes the market value and question 1 the loss of commodity value. Any other
    // value writes nothing.
    const QString p = identificationPhrase();
    // Splits D2's text at its first '.' into hryvnias and kopecks, so it relies on D2 writing a
    // point. "12345.67" gives "12345" and "67".
    auto wholeAndKopecks = [](Extended x, QString* whole, QString* kopecks) {
        const QString d = D2(x);
        const qsizetype point = d.indexOf(u'.');
        *whole = d.left(point);
        *kopecks = d.mid(point + 1);
    };
    QString whole;
    QString kopecks;
    if (m_q.aiN_Vopr == 0) {
        const Extended c = m_value.c;
        wholeAndKopecks(c, &whole, &kopecks);
        justify(T("Рыночная стоимость ") + categoryGenitive() + u' ' + m_v.aiMarka.str() + p +
                (m_o.AtOwnersDeath ? T(" на момент смерти владельца") : T(" на дату оценки")) + T(" составляет "));
        // Only the whole hryvnias take the FormBIt style. The amount in words and the kopecks
        // follow in normal text.
        run(whole, ts::FormBIt);
        QString tail =
            QStringLiteral(" (") + amountInWords(c) + QStringLiteral(") грн. ") + kopecks + QStringLiteral(" коп.");
        // The VAT part of c is added only when the report options ask for it.
        if (m_o.VatNote) {
            tail += QStringLiteral(" (") + T("в том числе НДС") + QStringLiteral(" - ") + plain(VatIncluded(c)) +
                    QStringLiteral(" грн.)");
        }
        run(tail, ts::Normal);
    } else if (m_q.aiN_Vopr == 1) {
        const Extended value = m_loss.uts;
        wholeAndKopecks(value, &whole, &kopecks);
        justify(T("Величина утери товарной стоимости (ВТВ) "));
        // For the loss, everything after the heading goes into one normal run, the amount
        // included.
        run(categoryGenitive() + u' ' + m_v.aiMarka.str() + p + T(" на момент исследования составляет ") + whole +
                QStringLiteral(" (") + amountInWords(value) + QStringLiteral(") грн. ") + kopecks +
                QStringLiteral(" коп."),
            ts::Normal);
    }
}

} // namespace qvx
