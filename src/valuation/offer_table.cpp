// Tables of offers for sale: CSV files read and written, rows pasted from a spreadsheet.
#include "valuation/offer_table.h"

#include "bulletin/currency_rates.h"
#include "platform/input_file.h"
#include "text/dates.h"
#include "text/float_format.h"
#include "text/text_file.h"
#include "valuation/market_value.h"
#include "valuation/offer_price.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>

#include <array>
#include <cmath>
#include <optional>

namespace qvx {

namespace {

// The columns of the table, in the order of the file's header.
enum Column {
    kSource,
    kReference,
    kDate,
    kPrice,
    kCurrency,
    kYear,
    kMileage,
    kModification,
    kGearbox,
    kRegion,
    kNote,
    kReason,
    kColumnCount
};
// The first seven columns, source through mileage, must all be named in a file's header. The
// columns from modification on may be absent.
constexpr int kRequiredColumns = kMileage + 1;

// The names each column is known by (lower case; Russian, Ukrainian, English).
const std::array<QStringList, kColumnCount>& columnNames()
{
    // Each list's first name is the English one, used for headers OfferTableBytes writes and for
    // naming missing columns. Matching compares the lower-cased, trimmed header text (cut as
    // columnOfName does) exactly against these entries.
    static const std::array<QStringList, kColumnCount> names = {
        QStringList{QStringLiteral("source"), QStringLiteral("site"), QStringLiteral("источник"),
                    QStringLiteral("сайт"), QStringLiteral("джерело")},
        QStringList{QStringLiteral("reference"), QStringLiteral("url"), QStringLiteral("link"),
                    QStringLiteral("ссылка"), QStringLiteral("адрес"), QStringLiteral("посилання"),
                    QStringLiteral("адреса")},
        QStringList{QStringLiteral("date"), QStringLiteral("дата")},
        QStringList{QStringLiteral("price"), QStringLiteral("цена"), QStringLiteral("ціна")},
        QStringList{QStringLiteral("currency"), QStringLiteral("валюта")},
        QStringList{QStringLiteral("year"), QStringLiteral("год"), QStringLiteral("год выпуска"), QStringLiteral("рік"),
                    QStringLiteral("рік випуску")},
        QStringList{QStringLiteral("mileage"), QStringLiteral("пробег"), QStringLiteral("пробіг")},
        QStringList{QStringLiteral("modification"), QStringLiteral("engine"), QStringLiteral("модификация"),
                    QStringLiteral("двигатель"), QStringLiteral("модифікація"), QStringLiteral("двигун")},
        QStringList{QStringLiteral("gearbox"), QStringLiteral("transmission"), QStringLiteral("кпп"),
                    QStringLiteral("коробка передач")},
        QStringList{QStringLiteral("region"), QStringLiteral("регион"), QStringLiteral("регіон"),
                    QStringLiteral("область")},
        QStringList{QStringLiteral("note"), QStringLiteral("примечание"), QStringLiteral("примітка")},
        QStringList{QStringLiteral("reason"), QStringLiteral("причина"), QStringLiteral("причина исключения"),
                    QStringLiteral("причина виключення")},
    };
    return names;
}

// The column a header cell names ("Пробег, тыс. км" and "Price (USD)" as well); -1 for none.
int columnOfName(const QString& cell)
{
    QString name = cell.trimmed().toLower();
    // The cell is cut at "(" and then at ",", each only when it is not the first character.
    // Example: "Price (USD)" becomes "price" and "Пробег, тыс. км" becomes "пробег"; a cell
    // beginning with "(" is kept whole.
    for (const QChar stop : {u'(', u','}) {
        const qsizetype at = name.indexOf(stop);
        if (at > 0) {
            name = name.left(at).trimmed();
        }
    }
    // The first column whose list holds the name wins. An unknown name gives -1, and the header
    // cell is then ignored.
    for (int c = 0; c < kColumnCount; ++c) {
        if (columnNames()[c].contains(name)) {
            return c;
        }
    }
    return -1;
}

// One record of the table and the line of the file it starts on.
struct Record {
    QStringList cells;
    int line = 0;
};

// Splits the text into records: cells between `separator`, a cell in double quotes may hold separators, line
// breaks and doubled quotes. False with *error when a cell grows longer than the limit or the records too many.
bool splitRecords(const QString& text, QChar separator, QList<Record>* records, QString* error)
{
    Record record;
    QString cell;
    // quoted is true while inside double quotes. wasQuoted remembers that the current cell was
    // opened by a quote, so its spaces are kept instead of trimmed.
    bool quoted = false;
    bool wasQuoted = false;
    // line counts the file's lines, including line breaks inside quoted cells, so each record
    // keeps the line where it begins for the messages.
    int line = 1;
    record.line = 1;
    const auto endCell = [&] {
        record.cells << (wasQuoted ? cell : cell.trimmed());
        cell.clear();
        wasQuoted = false;
    };
    const auto endRecord = [&]() -> bool {
        endCell();
        // An empty line yields one empty cell and is dropped. A line of separators only, such as
        // ";;", yields empty cells and is kept as a record.
        const bool blank = record.cells.size() == 1 && record.cells[0].isEmpty();
        if (!blank) {
            // The header is a record too.
            if (records->size() > kOfferTableRowLimit) {
                *error = QCoreApplication::translate("OfferTable", "В таблице больше %1 строк предложений.")
                             .arg(kOfferTableRowLimit);
                return false;
            }
            records->append(record);
        }
        record = Record();
        // The next record begins on the line just reached, which already counts the break that
        // ended this one.
        record.line = line;
        return true;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == u'"') {
                // Inside quotes, a doubled quote stands for one quote character. A single quote
                // closes the quoting; any text after it, up to the separator, is still appended to
                // the same cell.
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (ch == u'\n') {
                    ++line;
                }
                cell += ch;
            }
        } else if (ch == u'"' && cell.trimmed().isEmpty()) {
            cell.clear();
            quoted = true;
            wasQuoted = true;
        } else if (ch == separator) {
            endCell();
        } else if (ch == u'\n' || ch == u'\r') {
            // "\r\n", a lone "\r" and a lone "\n" each end one record, so files with any of these
            // line endings are split alike.
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            ++line;
            if (!endRecord()) {
                return false;
            }
        } else {
            cell += ch;
        }
        // The limit is checked after every character, so an oversized cell stops the split at once
        // with the line it reached.
        if (cell.size() > kOfferTableCellLimit) {
            *error = QCoreApplication::translate("OfferTable", "Строка %1: ячейка длиннее %2 символов.")
                         .arg(line)
                         .arg(kOfferTableCellLimit);
            return false;
        }
    }
    // The text's last record needs no final line break; a trailing break only adds a blank record,
    // which is dropped.
    return endRecord();
}

// The currency a cell names: ISO code, sign or one of the program's names (with or without the final point).
int currencyOfCell(const QString& cell)
{
    const QString c = cell.trimmed();
    // CurrencyOfCode is tried first, then the signs, then the program's currency names, then the
    // common words for the hryvnia. The index returned matches the currency numbers OfferProblem
    // accepts (0 to 3); -1 means unknown.
    if (const int code = CurrencyOfCode(c); code >= 0) {
        return code;
    }
    if (c == u"$") {
        return 1;
    }
    if (c == u"€") {
        return 2;
    }
    if (c == u"₴") {
        return 0;
    }
    // The program's names are tried as written and with a trailing point or blank appended, so a
    // cell without the final point still matches.
    for (const QString& name : {c, c + u'.', c + u' '}) {
        if (const int i = CurrencyIndexOfName(name); i >= 0) {
            return i;
        }
    }
    const QString lower = c.toLower();
    if (lower == u"грн" || lower == u"гривна" || lower == u"гривня") {
        return 0;
    }
    return -1;
}

// A number of a cell: blanks (thousands groups) dropped, "." or "," as the decimal separator.
bool numberOfCell(QString cell, double* value)
{
    // Ordinary, no-break and narrow no-break spaces are removed, so "12 500,50" from a spreadsheet
    // reaches ParseDouble as "12500,50".
    cell.remove(u' ');
    cell.remove(QChar(0x00A0));
    cell.remove(QChar(0x202F));
    return ParseDouble(cell, value);
}

// Reads the records after the header into offers; `columns` maps each column to its place in a record (-1
// absent), `names` the header's own names for the messages.
bool readRecords(const QList<Record>& records, const std::array<int, kColumnCount>& columns,
                 const std::array<QString, kColumnCount>& names, double valuationDate, QList<SaleOffer>* offers,
                 QString* error)
{
    // As in the price calculation, a valuation date of 0, a negative one or one that does not
    // convert falls back to today.
    const QDate valued =
        valuationDate > 0 && DateFromDays(valuationDate).isValid() ? DateFromDays(valuationDate) : QDate::currentDate();
    QStringList faults;
    QList<SaleOffer> read;
    // Every record is checked in full and all faults are collected, so one message lists every bad
    // cell instead of only the first.
    for (const Record& r : records) {
        const auto cell = [&](Column c) {
            // A column that is absent, or lies beyond the cells of a short record, reads as empty,
            // which then fails the required checks.
            return columns[c] >= 0 && columns[c] < r.cells.size() ? r.cells[columns[c]] : QString();
        };
        const auto fault = [&](Column c, const QString& what) {
            faults << QCoreApplication::translate("OfferTable", "Строка %1, столбец «%2»: %3")
                          .arg(r.line)
                          .arg(names[c], what);
        };
        SaleOffer o;
        o.source = cell(kSource);
        o.reference = cell(kReference);
        o.modification = cell(kModification);
        o.gearbox = cell(kGearbox);
        o.region = cell(kRegion);
        o.note = cell(kNote);
        o.reason = cell(kReason);
        // A non-empty reason marks the offer as excluded.
        o.excluded = !o.reason.isEmpty();
        const QString date = cell(kDate);
        // The date checks mirror those in OfferProblem, so a table that reads without faults does
        // not raise the same date messages there.
        if (!ParseDate(date, &o.date)) {
            fault(kDate, QCoreApplication::translate("OfferTable", "«%1» не дата (нужно дд.мм.гггг)").arg(date));
        } else if (DateFromDays(o.date) > QDate::currentDate()) {
            fault(kDate, QCoreApplication::translate("OfferTable", "дата %1 еще не наступила").arg(FormatDate(o.date)));
        } else if (DateFromDays(o.date) > valued) {
            fault(kDate, QCoreApplication::translate("OfferTable", "дата %1 позже даты оценки %2")
                             .arg(FormatDate(o.date), valued.toString(u"dd.MM.yyyy")));
        }
        const QString price = cell(kPrice);
        if (!numberOfCell(price, &o.price)) {
            fault(kPrice, QCoreApplication::translate("OfferTable", "«%1» не число").arg(price));
        } else if (o.price <= 0 || o.price > kPriceBoxMaximum) {
            fault(kPrice, QCoreApplication::translate("OfferTable", "цена должна быть больше 0 и не больше %1")
                              .arg(FormatReal(kPriceBoxMaximum)));
        }
        o.currency = currencyOfCell(cell(kCurrency));
        if (o.currency < 0) {
            fault(kCurrency,
                  QCoreApplication::translate("OfferTable", "неизвестная валюта «%1» (UAH, USD, EUR или RUB)")
                      .arg(cell(kCurrency)));
        }
        const QString year = cell(kYear).trimmed();
        bool yearOk = false;
        o.year = year.toInt(&yearOk);
        if (!yearOk || o.year < 1900 || o.year > valued.year() + 1) {
            fault(kYear, QCoreApplication::translate("OfferTable", "«%1» не год выпуска (от 1900 до %2)")
                             .arg(year)
                             .arg(valued.year() + 1));
        }
        const QString mileage = cell(kMileage);
        if (!numberOfCell(mileage, &o.mileage) || o.mileage < 0 || o.mileage > 10000) {
            fault(kMileage,
                  QCoreApplication::translate("OfferTable", "«%1» не пробег в тыс. км (от 0 до 10000)").arg(mileage));
        }
        read << o;
    }
    // Example: 25 faults show the first 20 and then one line counting the other 5. On any fault
    // *offers is left untouched.
    if (!faults.isEmpty()) {
        if (faults.size() > 20) {
            const qsizetype more = faults.size() - 20;
            faults = faults.mid(0, 20);
            faults << QCoreApplication::translate("OfferTable", "… и еще ошибок: %1").arg(more);
        }
        *error = faults.join(u'\n');
        return false;
    }
    *offers = read;
    return true;
}

// The columns a header record names; false with *error naming the missing ones.
bool readHeader(const Record& header, std::array<int, kColumnCount>* columns, std::array<QString, kColumnCount>* names,
                QString* error)
{
    columns->fill(-1);
    for (qsizetype i = 0; i < header.cells.size(); ++i) {
        const int c = columnOfName(header.cells[i]);
        // When two header cells name the same column, the first one is used; names keeps that
        // cell's own text so messages quote the user's header.
        if (c >= 0 && (*columns)[c] < 0) {
            (*columns)[c] = static_cast<int>(i);
            (*names)[c] = header.cells[i].trimmed();
        }
    }
    QStringList missing;
    // Missing columns are named by their English names, in table order.
    for (int c = 0; c < kRequiredColumns; ++c) {
        if ((*columns)[c] < 0) {
            missing << columnNames()[c].first();
        }
    }
    if (!missing.isEmpty()) {
        *error = QCoreApplication::translate("OfferTable",
                                             "В таблице нет столбцов: %1 (первая строка должна называть столбцы).")
                     .arg(missing.join(u", "));
        return false;
    }
    return true;
}

// Whether a record is a header: its cells name at least the required columns' first ones.
bool isHeader(const Record& r)
{
    int named = 0;
    for (const QString& cell : r.cells) {
        named += columnOfName(cell) >= 0 ? 1 : 0;
    }
    // A record counts as a header when at least three of its cells are known column names; a data
    // row with prices and dates normally names none.
    return named >= 3;
}

std::array<QString, kColumnCount> englishNames()
{
    std::array<QString, kColumnCount> names;
    for (int c = 0; c < kColumnCount; ++c) {
        // The first name in each list is the English one.
        names[c] = columnNames()[c].first();
    }
    return names;
}

QString csvCell(const QString& text)
{
    // The cell is quoted when it holds the separator, a quote or a line break, or has leading or
    // trailing blanks that the reader would otherwise trim; quotes inside it are doubled.
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r') &&
        text.trimmed() == text) {
        return text;
    }
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

bool ReadOfferTable(const QByteArray& bytes, double valuationDate, QList<SaleOffer>* offers, QString* error)
{
    QString text = decodeTextFile(bytes, TextFileEncoding::Auto);
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    const QString firstLine = text.left(text.indexOf(u'\n'));
    // ";" is chosen when the first line contains it at least as often as ","; otherwise "," is
    // used. Example: "source;price, USD" has one of each and gives ";". Text without a line break
    // is judged whole.
    const QChar separator = firstLine.count(u';') >= firstLine.count(u',') && firstLine.contains(u';') ? u';' : u',';
    QList<Record> records;
    if (!splitRecords(text, separator, &records, error)) {
        return false;
    }
    if (records.isEmpty()) {
        *error = QCoreApplication::translate("OfferTable", "Таблица пуста.");
        return false;
    }
    std::array<int, kColumnCount> columns{};
    std::array<QString, kColumnCount> names{};
    // The first non-blank record is always taken as the header, and readHeader fails when the
    // required columns are not all named there.
    if (!readHeader(records.takeFirst(), &columns, &names, error)) {
        return false;
    }
    return readRecords(records, columns, names, valuationDate, offers, error);
}

bool ReadOfferTableFile(const QString& path, double valuationDate, QList<SaleOffer>* offers, QString* error)
{
    QByteArray bytes;
    if (!ReadInputFile(path, InputKind::Table, &bytes, error)) {
        return false;
    }
    return ReadOfferTable(bytes, valuationDate, offers, error);
}

QByteArray OfferTableBytes(const QList<SaleOffer>& offers)
{
    // The header uses the English names with ";" between them. Since those names contain neither
    // ";" nor ",", ReadOfferTable picks ";" when reading the file back.
    QStringList lines = {englishNames()[0]};
    for (int c = 1; c < kColumnCount; ++c) {
        lines[0] += u';' + englishNames()[c];
    }
    for (const SaleOffer& o : offers) {
        // Only the free-text cells go through csvCell. Dates, numbers, codes and years are written
        // as formatted and hold no separator; a reason is written only for an excluded offer.
        const QStringList cells = {
            csvCell(o.source),     csvCell(o.reference),     FormatDate(o.date),
            FormatReal(o.price),   CurrencyCode(o.currency), QString::number(o.year),
            FormatReal(o.mileage), csvCell(o.modification),  csvCell(o.gearbox),
            csvCell(o.region),     csvCell(o.note),          csvCell(o.excluded ? o.reason : QString())};
        lines << cells.join(u';');
    }
    // A UTF-8 byte order mark and "\r\n" line endings are written; ReadOfferTable strips the mark
    // and accepts these endings.
    return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

QString OfferCell(const SaleOffer& o, int column)
{
    switch (column) {
    case kSource:
        return o.source;
    case kReference:
        return o.reference;
    case kDate:
        // A date, price or year of 0 shows as an empty cell, so a row being filled in shows blanks
        // instead of zeros; mileage is always shown.
        return o.date > 0 ? FormatDate(o.date) : QString();
    case kPrice:
        return o.price != 0 ? FormatReal(o.price) : QString();
    case kCurrency:
        return CurrencyCode(o.currency);
    case kYear:
        return o.year != 0 ? QString::number(o.year) : QString();
    case kMileage:
        return FormatReal(o.mileage);
    case kModification:
        return o.modification;
    case kGearbox:
        return o.gearbox;
    case kRegion:
        return o.region;
    case kNote:
        return o.note;
    case kReason:
        return o.excluded ? o.reason : QString();
    default:
        return QString();
    }
}

void SetOfferCell(SaleOffer& o, int column, const QString& text)
{
    // simplified() trims the text and collapses inner runs of whitespace to one blank.
    const QString t = text.simplified();
    switch (column) {
    case kSource:
        o.source = t;
        break;
    case kReference:
        o.reference = t;
        break;
    case kDate:
        if (!ParseDate(t, &o.date)) {
            // Unreadable input stores a value that OfferProblem rejects (date 0, price 0, year 0,
            // mileage -1, and currency -1 from currencyOfCell). The row then shows as Invalid
            // instead of keeping the old value.
            o.date = 0;
        }
        break;
    case kPrice:
        if (!numberOfCell(t, &o.price)) {
            o.price = 0;
        }
        break;
    case kCurrency:
        o.currency = currencyOfCell(t);
        break;
    case kYear: {
        bool ok = false;
        o.year = t.toInt(&ok);
        if (!ok) {
            o.year = 0;
        }
        break;
    }
    case kMileage:
        if (!numberOfCell(t, &o.mileage)) {
            o.mileage = -1;
        }
        break;
    case kModification:
        o.modification = t;
        break;
    case kGearbox:
        o.gearbox = t;
        break;
    case kRegion:
        o.region = t;
        break;
    case kNote:
        o.note = t;
        break;
    case kReason:
        o.reason = t;
        // Clearing the reason also brings the offer back into the count.
        o.excluded = !t.isEmpty();
        break;
    default:
        break;
    }
}

bool ReadPastedOffers(const QString& text, double valuationDate, QList<SaleOffer>* offers, QString* error)
{
    QList<Record> records;
    // Pasted spreadsheet rows are separated by tabs.
    if (!splitRecords(text, u'\t', &records, error)) {
        return false;
    }
    std::array<int, kColumnCount> columns{};
    std::array<QString, kColumnCount> names = englishNames();
    // Without a header, the cells are read by position in the table's column order, and messages
    // use the English names.
    for (int c = 0; c < kColumnCount; ++c) {
        columns[c] = c;
    }
    if (!records.isEmpty() && isHeader(records.first()) && !readHeader(records.takeFirst(), &columns, &names, error)) {
        return false;
    }
    QList<SaleOffer> read;
    QList<Record> rows;
    // An address alone is an offer to complete; the other rows are read as a table.
    const auto addressAlone = [](const Record& r) {
        const QString only = r.cells.size() == 1 ? r.cells[0].trimmed() : QString();
        return only.startsWith(u"http://") || only.startsWith(u"https://") || only.startsWith(u"www.");
    };
    // Rows other than lone addresses are read in one call, so any fault rejects the whole paste,
    // as a file would be.
    for (const Record& r : records) {
        if (!addressAlone(r)) {
            rows << r;
        }
    }
    QList<SaleOffer> table;
    if (!rows.isEmpty() && !readRecords(rows, columns, names, valuationDate, &table, error)) {
        return false;
    }
    qsizetype t = 0;
    // The offers are put back together in the pasted order. table holds exactly one offer per
    // non-address row, in the same order, so t indexes it in step; a lone address becomes an offer
    // with only its reference set.
    for (const Record& r : records) {
        if (addressAlone(r)) {
            SaleOffer o;
            o.reference = r.cells[0].trimmed();
            read << o;
        } else {
            read << table[t++];
        }
    }
    *offers = read;
    return true;
}

} // namespace qvx
