// What the conclusion writer and the template filler share: the phrase lookup, the number formats, the
// identification, Дз and equipment tables.
#include "report/report_base.h"

#include "bulletin/currency_rates.h"
#include "language/dictionary.h"
#include "report/equipment_items.h"
#include "text/dates.h"
#include "text/float_format.h"
#include "text/number_words.h"
#include "text/text_routines.h"
#include "valuation/market_value.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace qvx {

namespace {

// A Дз row "name&&&accepted&&&normative".
struct DsRow {
    // Each of the three stays empty when the entry has too few "&&&" separators, so a bare name
    // gives a row with no percentages.
    QString name;
    QString accepted;
    QString normative;
};

// Splits on the first two separators only, so anything after a third one stays inside normative.
// For example, "Пробег&&&-2&&&-3" gives name "Пробег", accepted "-2" and normative "-3".
// "Пробег&&&-2" leaves normative empty. The entry holds accepted before normative, while the table
// prints them in the opposite column order.
DsRow splitDsRow(const QString& entry)
{
    const QString sep = QStringLiteral("&&&");
    DsRow row;
    const qsizetype a = entry.indexOf(sep);
    if (a < 0) {
        row.name = entry;
        return row;
    }
    row.name = entry.left(a);
    // The search starts past the first separator so that the same occurrence is not found again.
    const qsizetype b = entry.indexOf(sep, a + sep.size());
    if (b < 0) {
        row.accepted = entry.mid(a + sep.size());
        return row;
    }
    // For "A&&&5&&&7", a = 1 and b = 5, so mid(4, 1) yields "5".
    row.accepted = entry.mid(a + sep.size(), b - a - sep.size());
    row.normative = entry.mid(b + sep.size());
    return row;
}

// An accepted percentage counts as absent only when it is empty, exactly "0" or a single blank.
// "0.0" or "00" still count as values.
bool noValue(const QString& accepted)
{
    return accepted.isEmpty() || accepted == QStringLiteral("0") || accepted == QStringLiteral(" ");
}

// An equipment item's status code: serial, no influence on the value, not provided by the maker, or a price.
enum class Status { Serial, NoInfluence, NotProvided, Priced };

// The comparison is case-insensitive ("S" is Serial). Any other text, a number included, is
// treated as a price.
Status statusOf(const QString& value)
{
    const QString v = value.toLower();
    if (v == QStringLiteral("s")) {
        return Status::Serial;
    }
    if (v == QStringLiteral("0")) {
        return Status::NoInfluence;
    }
    if (v == QStringLiteral("-")) {
        return Status::NotProvided;
    }
    return Status::Priced;
}

} // namespace

// Members are initialised in the header's declaration order, and m_loss is computed from
// m_lossInputs, so m_lossInputs must stay declared before m_loss. The sink, the case and the
// inputs are held by reference and must outlive the object.
ReportBase::ReportBase(DocumentSink& sink, const CaseState& c, const ReportInputs& inputs)
    : m_sink(sink), m_case(c), m_q(c.Question), m_v(c.Vehicle), m_in(inputs), m_o(c.Options), m_src(c.Sources),
      m_value(MarketValueOf(c)), m_lossInputs(LossOfValueInputsOf(c)), m_loss(LossOfValue(m_lossInputs)),
      m_cited(CitedSourcesOf(c))
{}

// The observer receives the untranslated phrase, and only fixed phrases pass through here. Case
// values go through TV, which the observer never sees.
QString ReportBase::T(const char* phrase) const
{
    const QString text = QString::fromUtf8(phrase);
    if (m_in.phraseObserver) {
        m_in.phraseObserver(text);
    }
    return Translate(text, m_in.ukrainian, m_in.dictionary);
}

QString ReportBase::TV(const QString& value) const
{
    return Translate(value, m_in.ukrainian, m_in.dictionary);
}

// NaN and infinities print as "0.00" rather than reaching Fixed2.
QString ReportBase::D2(Extended x)
{
    return std::isfinite(static_cast<double>(x)) ? Fixed2(x) : QStringLiteral("0.00");
}

QString ReportBase::amountText(Extended x)
{
    return TrimZeroCents(D2(x));
}

QString ReportBase::plain(Extended x)
{
    // Non-finite values print as "0" instead of going through TextOf.
    return std::isfinite(static_cast<double>(x)) ? TextOf(x) : QStringLiteral("0");
}

QString ReportBase::cited(const QString& text) const
{
    // Text without any bracket is returned as is, which spares the regular expression for most
    // paragraphs.
    if (!text.contains(u'[')) {
        return text;
    }
    // "[1", "[2" before a comma, a point, a blank or the bracket; "[3]" whole is the methodology's loss of value,
    // "[3, стр. 15]" the handbook's page.
    static const QRegularExpression citation(QStringLiteral("\\[([123])(?=[,. \\]])"));
    QString result;
    qsizetype from = 0;
    for (auto it = citation.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QChar n = m.captured(1).at(0);
        // A number of 0 means no source was chosen, or the list lacks it; the wording's own digit
        // is then kept. "[3." and "[3 " always keep their digit, because only "]" and "," select a
        // source for 3.
        int number = 0;
        if (n == u'1') {
            number = m_cited.methodology;
        } else if (n == u'2') {
            number = m_cited.bulletin;
        } else if (text.mid(m.capturedEnd(), 1) == QStringLiteral("]")) {
            number = m_cited.methodology;
        } else if (text.mid(m.capturedEnd(), 1) == QStringLiteral(",")) {
            number = m_cited.handbook;
        }
        // The text between matches is copied unchanged, and only "[" plus the digit is replaced.
        result +=
            text.mid(from, m.capturedStart() - from) + u'[' + (number > 0 ? QString::number(number) : m.captured(1));
        from = m.capturedEnd();
    }
    return result + text.mid(from);
}

QString ReportBase::amountInWords(Extended x) const
{
    // trimmed() drops the blank that the words may end in, so the caller's spacing stays single.
    return AmountInWords(x, m_in.ukrainian ? Language::Ukrainian : Language::Russian).trimmed();
}

QString ReportBase::amountInWordsAfterFigures(Extended x) const
{
    // The kopecks are the last two characters of D2. For x = 3300.5 that is "50", giving " грн.
    // (три тысячи триста грн. 50 коп.)". A non-finite x gives "00".
    return QStringLiteral(" грн. (") + amountInWords(x) + QStringLiteral(" грн. ") + D2(x).right(2) +
           QStringLiteral(" коп.)");
}

// The year is zero-padded to four digits (year 987 prints "0987"), and the day gets no leading
// zero.
QString ReportBase::longDate(double days) const
{
    const QDate d = DateFromDays(days);
    return QString::number(d.day()) + u' ' +
           MonthGenitive(d.month(), m_in.ukrainian ? Language::Ukrainian : Language::Russian) + u' ' +
           QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
}

// The identification table, labels and values looked up, "Нет данных" for empty values.
DocumentSink::TableId ReportBase::buildIdentificationTable()
{
    // The 18 rows match the 18 entries of rows[] below, so adding a row means raising this count.
    const DocumentSink::TableId t = m_sink.CreateTable(18, 2);
    QString marka = m_v.aiMarka.str();
    // Only one trailing blank is chopped.
    if (marka.endsWith(u' ')) {
        marka.chop(1);
    }
    // aiSvReg == 1 switches both document labels to the technical passport wording.
    const bool passport = m_v.aiSvReg == 1;
    const QString noData = T("Нет данных");
    // Empty values become "Нет данных", and the rest go through the dictionary. The registration
    // document date below bypasses the dictionary and is printed verbatim.
    auto value = [&](const QString& v) { return v.isEmpty() ? noData : TV(v); };
    // The service life is years plus months/12 before rounding, so 5 years 6 months gives 5.5. An
    // inspection date of 0 or less prints "Нет данных".
    const struct {
        QString label;
        QString value;
    } rows[] = {
        {T("Тип КТС"), value(m_case.aitKuz)},
        {T("Марка, модель, модификация КТС"), value(marka)},
        {T("Идентификационный номер (VIN)"), value(m_v.aiVin)},
        {T("Номер двигателя"), value(m_v.aiNomDv)},
        {T("Номер рамы"), value(m_v.aiNomRa)},
        {T("Номер шасси"), value(m_v.aiNomSh)},
        {m_src.PlateKind == 1 ? T("Регистрационный номер") : T("Транзитный номер"), value(m_v.aiGosNomer)},
        {T("Рабочий объем  двигателя, см3"), value(QString::number(m_v.aiV_dv))},
        {T("Год выпуска (в соответствии со свидетельством  о регистрации)"), value(QString::number(m_v.aiGodVyp))},
        {passport ? T("Техпаспорт") : T("Свидетельство о регистрации"), value(m_v.aiTehPas)},
        {passport ? T("Дата выдачи техпаспорта") : T("Дата выдачи свидетельства о регистрации"),
         m_src.RegistrationDocumentDate.isEmpty() ? noData : m_src.RegistrationDocumentDate},
        {T("Принятая дата изготовления КТС"), value(FormatDate(m_q.aiDateMade))},
        {T("Срок эксплуатации (Т), лет"), value(plain(RoundTo(m_case.aiFullYear + m_case.aiFullMonth / 12.0, -3)))},
        {T("Дата оценки"), value(FormatDate(m_src.ValuationDate))},
        {T("Цвет КТС"), value(m_v.aiColor)},
        {T("Владелец"), value(m_v.aiVladel)},
        {T("Адрес владельца:"), value(m_v.aiAdresVladel)},
        {T("Дата осмотра"), m_q.dateOsmotr > 0 ? value(longDate(m_q.dateOsmotr) + T(" года")) : noData},
    };
    for (int r = 0; r < static_cast<int>(std::size(rows)); ++r) {
        m_sink.CellAdd(t, r, 0, rows[r].label, ts::Normal, DocumentSink::Continue);
        m_sink.CellAdd(t, r, 1, rows[r].value, ts::Normal, DocumentSink::Continue);
    }
    return t;
}

// Indexes other than 1–3 give an empty string. The euro phrase adds its blank outside the lookup,
// so the dictionary sees "евро" alone.
QString ReportBase::currencyPhrase(int currency, bool roubleTrailingBlank) const
{
    switch (currency) {
    case 1:
        return T(" долларов США");
    case 2:
        return u' ' + T("евро");
    case 3:
        return roubleTrailingBlank ? T(" российских рублей ") : T(" российских рублей");
    default:
        return {};
    }
}

// The table itself, detached; `templateWidths` gives every cell of the heading row a preferred width.
DocumentSink::TableId ReportBase::buildDsTable(int capacity, const char* header, const char* firstColumn,
                                               const QStringList& entries, bool corrosionTotals, bool templateWidths)
{
    // With WithoutExplanations set, rows whose accepted percentage counts as absent are dropped
    // before the row count is taken.
    QList<DsRow> rows;
    for (const QString& entry : entries) {
        DsRow row = splitDsRow(entry);
        if (!(m_o.WithoutExplanations && noValue(row.accepted))) {
            rows.append(row);
        }
    }
    const int totals = corrosionTotals ? 2 : 1;
    // The count is two heading rows, the data rows and one or two totals rows. For 3 rows with
    // corrosion that is 2 + 3 + 2 = 7. Capacity only sets a minimum: a table created with 10 rows
    // is cut back to 7 by SetRowCount at the end.
    const int used = 2 + static_cast<int>(rows.size()) + totals;
    const DocumentSink::TableId t = m_sink.CreateTable(std::max(capacity, used), 4);
    m_sink.SetTableWidthPercent(t, 95);
    m_sink.MergeCells(t, 0, 0, 4, 1);
    m_sink.CellAdd(t, 0, 0, T(header), ts::FormB, ps::Centered);
    m_sink.CellAdd(t, 1, 0, T(firstColumn), ts::CustomTableStyle, ps::Centered);
    m_sink.CellAdd(t, 1, 1, T("Нормативный процент корректировки стоимости, %"), ts::CustomTableStyle,
                   DocumentSink::Continue);
    m_sink.CellAdd(t, 1, 2, T("Принятый процент корректировки стоимости, %"), ts::CustomTableStyle,
                   DocumentSink::Continue);
    m_sink.CellAdd(t, 1, 3, T("Подтверждающий документ"), ts::CustomTableStyle, DocumentSink::Continue);
    // Only the first and last heading cells depend on templateWidths; the two percentage columns
    // always get 20%.
    if (templateWidths) {
        m_sink.SetCellWidthPercent(t, 1, 0, 35);
        m_sink.SetCellWidthPercent(t, 1, 3, 20);
    }
    m_sink.SetCellWidthPercent(t, 1, 1, 20);
    m_sink.SetCellWidthPercent(t, 1, 2, 20);
    int r = 2;
    auto cell = [&](int col, const QString& text) {
        m_sink.CellAdd(t, r, col, text, ts::CustomTableStyle, DocumentSink::Continue);
    };
    for (const DsRow& row : rows) {
        cell(0, row.name);
        // The normative percentage goes to column 1 and the accepted one to column 2, matching the
        // heading cells above. The document column is left empty.
        cell(1, row.normative);
        cell(2, row.accepted);
        cell(3, QString());
        ++r;
    }
    cell(0, T("Итого:"));
    // The corrosion table totals the negated aiDsCorrozia. The other table prints whatever
    // m_dsFactorsTotal holds at the call, which stays 0 unless something sets it first.
    cell(2, plain(corrosionTotals ? -static_cast<Extended>(m_q.aiDsCorrozia) : m_dsFactorsTotal));
    ++r;
    if (corrosionTotals) {
        cell(0, T("Итого, процент дополнительного увеличения (уменьшения) рыночной стоимости КТС, зависящий от условий "
                  "его обслуживания, хранения, эксплуатации Дз, % :"));
        // The result is not summed here but taken from aiDs. For factors 5, corrosion 2 and aiDs
        // 3, the line reads "5+(-2)=3".
        cell(1, plain(m_dsFactorsTotal) + QStringLiteral("+(-") + plain(m_q.aiDsCorrozia) + QStringLiteral(")=") +
                    plain(m_q.aiDs));
        ++r;
    }
    m_sink.SetRowCount(t, r);
    return t;
}

// A price of the equipment lists (US dollars) in hryvnias, two decimals.
QString ReportBase::equipmentPrice(const QString& value) const
{
    // Text that does not parse counts as 0 and prints "0.00". Otherwise "100" at a dollar rate of
    // 41.5 gives "4150.00".
    long double price = 0;
    if (!ParseReal(value, &price)) {
        price = 0;
    }
    return D2(price * m_case.CurrencyRates.USD);
}

// Mode 1 without prices, 2 with prices; purpose 5 (the template report) only collects the texts and writes
// nothing: a template's paragraphs are its own.
bool ReportBase::equipmentBlock(int mode, int purpose)
{
    // Cleared on each call so that repeated builds do not append to earlier texts.
    m_equipment = {};
    const QStringList& maker = m_src.PresentOptions;
    const QStringList& added = m_src.ModificationOptions;
    const QStringList& other = m_src.OtherMakerOptions;
    const QStringList& missing = m_src.MissingOptions;
    // Missing options alone do not start the block. Past this point the function returns true
    // whenever any of the three lists has items.
    if (maker.isEmpty() && added.isEmpty() && other.isEmpty()) {
        return false;
    }
    // In collect-only mode, write skips the sink, but line still appends to the collected texts.
    const bool collectOnly = purpose == 5;
    auto write = [&](const QString& text, int paraStyle) {
        if (!collectOnly) {
            para(text, ts::Normal, paraStyle);
        }
    };
    write(mode == 1 ? T("Транспортное средство имеет следующую комплектность:")
                    : T("В результате наличия следующих опций:"),
          ps::Justify);
    bool marked = false;
    // Collected lines are concatenated without separators; only the "- " prefix divides them.
    auto line = [&](const QString& text, QString* collected) {
        write(QStringLiteral("- ") + text, ps::LeftIndent);
        *collected += QStringLiteral("- ") + text;
    };
    auto priced = [&](const QString& item) {
        return OptionName(item) + QStringLiteral(" (") + equipmentPrice(OptionValueText(item)) +
               QStringLiteral(" грн.)");
    };
    // Mode 1 lists every maker item with its status wording. Mode 2 lists priced items with their
    // price and serial items with their wording, and omits the other two statuses.
    for (const QString& item : maker) {
        const QString name = OptionName(item);
        const Status status = statusOf(OptionValueText(item));
        if (mode == 1) {
            marked = true;
            switch (status) {
            case Status::Serial:
                line(name + QStringLiteral(" - ") + T("серийная комплектность "), &m_equipment.EquipmentListText);
                break;
            case Status::NoInfluence:
                line(name + QStringLiteral(" - ") + T("не влияет на стоимость"), &m_equipment.EquipmentListText);
                break;
            case Status::NotProvided:
                line(name + QStringLiteral(" - ") + T("не предусмотрено заводом-изготовителем"),
                     &m_equipment.EquipmentListText);
                break;
            case Status::Priced:
                line(name, &m_equipment.EquipmentListText);
                break;
            }
        } else if (status == Status::Priced) {
            marked = true;
            line(priced(item), &m_equipment.EquipmentListText);
        } else if (status == Status::Serial) {
            line(name + QStringLiteral(" - ") + T("серийная комплектность "), &m_equipment.EquipmentListText);
        }
    }
    for (const QString& item : added) {
        marked = true;
        line(mode == 1 ? OptionName(item) : priced(item), &m_equipment.EquipmentListText);
    }
    for (const QString& item : other) {
        marked = true;
        // Other-maker items go to their own text. In mode 2 each gets a trailing blank.
        line(mode == 1 ? OptionName(item) + QStringLiteral("- ") + T("произведено сторонним производителем.")
                       : priced(item) + u' ',
             &m_equipment.OtherMakerEquipmentText);
    }
    // Reached only when nothing was listed: mode 2, no priced maker item, and empty added and
    // other-maker lists. The phrase is then appended to the preceding paragraph.
    if (!marked && !collectOnly) {
        run(T(" оборудования, не влияющего на стоимость"), ts::Normal);
    }
    if (!missing.isEmpty()) {
        write(mode == 1 ? T(" Изготовителем транспортного средства предусмотрено следующее оборудование, "
                            "отсутствующее на рассматриваемом транспортном средстве:")
                        : T(" В результате отсутствия следующих опций:"),
              ps::Justify);
        for (const QString& item : missing) {
            const Status status = statusOf(OptionValueText(item));
            // Missing items that are serial or not provided by the maker are skipped. Items that
            // do not affect the value are still listed.
            if (status == Status::Serial || status == Status::NotProvided) {
                continue;
            }
            line(mode == 1 ? OptionName(item) : priced(item), &m_equipment.MissingEquipmentText);
        }
    }
    return true;
}

} // namespace qvx
