// The VIN year table "data\VINyear.txt": the tenth character of a VIN and the model year it stands for.
#include "app/vin_year_table.h"

#include "text/codepage.h"

#include <QFile>
#include <QStringList>

namespace qvx {

bool VinYearTable::load(const QString& path)
{
    // Clearing before the open means a file that cannot be read leaves the table empty, so
    // isEmpty() reports it.
    m_entries.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    loadText(file.readAll());
    return true;
}

void VinYearTable::loadText(const QByteArray& bytes)
{
    m_entries.clear();
    QString text = fromCp1251(bytes);
    // Dropping carriage returns lets Windows line ends split on "\n" alone.
    text.replace(u'\r', QString());
    for (const QString& line : text.split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            continue;
        }
        bool ok = false;
        const int year = line.mid(eq + 1).trimmed().toInt(&ok);
        // The key is the raw text before the first "=", untrimmed. A year that is not a number is
        // stored as 0, so "A=" makes yearOfVin give 0 for "A" rather than none.
        m_entries.append({line.left(eq), ok ? year : 0});
    }
}

std::optional<int> VinYearTable::yearOfVin(const QString& vin) const
{
    if (vin.size() < 10) {
        return std::nullopt;
    }
    const QString key = vin.mid(9, 1).toLower();
    // With duplicate keys the first line read wins.
    for (const auto& [name, year] : m_entries) {
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            return year;
        }
    }
    return std::nullopt;
}

} // namespace qvx
