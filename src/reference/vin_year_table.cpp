// The VIN year table "data\VINyear.txt": the tenth character of a VIN and the model year it stands for.
#include "reference/vin_year_table.h"

#include "platform/input_file.h"
#include "text/codepage.h"

#include <QFile>
#include <QStringList>

namespace qvx {

// Reads a Windows-1251 table of "key=value" lines into an ordered list of pairs. value searches
// that list without regard to case and takes the first match. lookupVin turns a VIN's tenth
// character into a year through value. load empties the table before it reads, so a file that
// cannot be read leaves it empty; loadText alone replaces the entries from bytes.
bool VinYearTable::load(const QString& path)
{
    m_entries.clear();
    QByteArray bytes;
    if (!ReadInputFile(path, InputKind::Table, &bytes, nullptr)) {
        return false;
    }
    loadText(bytes);
    return true;
}

void VinYearTable::loadText(const QByteArray& bytes)
{
    m_entries.clear();
    QString text = fromCp1251(bytes);
    // Dropping every CR lets CR LF lines split on LF alone.
    text.replace(u'\r', QString());
    for (const QString& line : text.split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        // Lines without '=' are skipped, blank ones included. Only the first '=' splits, so
        // "a=b=c" gives key "a" and value "b=c". Neither side is trimmed.
        if (eq < 0) {
            continue;
        }
        m_entries.append({line.left(eq), line.mid(eq + 1)});
    }
}

std::optional<QString> VinYearTable::value(const QString& key) const
{
    for (const auto& [name, text] : m_entries) {
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            return text;
        }
    }
    return std::nullopt;
}

VinYearTable::Lookup VinYearTable::lookupVin(const QString& vin) const
{
    Lookup result;
    if (vin.size() < 10) {
        result.failure = Failure::TooShort;
        return result;
    }
    // Index 9 is the tenth character, kept as typed for the caller; only the lookup uses lower
    // case.
    result.character = vin.mid(9, 1);
    const std::optional<QString> text = value(result.character.toLower());
    if (!text) {
        result.failure = Failure::NoEntry;
        return result;
    }
    // A whole number in decimal digits with an optional sign; blanks around it are allowed.
    const QString digits = text->trimmed();
    // The scan allows a sign only in front and only with a digit after it: " 2010 " passes, while
    // "+", "20 10" and "2010a" fail.
    bool ok = !digits.isEmpty();
    for (qsizetype i = 0; ok && i < digits.size(); ++i) {
        const QChar ch = digits[i];
        ok = (ch >= u'0' && ch <= u'9') || (i == 0 && (ch == u'-' || ch == u'+') && digits.size() > 1);
    }
    // toInt still fails on a valid digit string too large for int, such as "99999999999", which
    // then ends as NotANumber.
    const int year = ok ? digits.toInt(&ok) : 0;
    if (!ok) {
        result.failure = Failure::NotANumber;
        return result;
    }
    result.year = year;
    return result;
}

} // namespace qvx
