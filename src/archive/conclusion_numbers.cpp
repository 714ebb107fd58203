// Conclusion numbers across the archive.
#include "archive/conclusion_numbers.h"

#include <QDate>
#include <QDir>

namespace qvx {

namespace {

// The leading digits of a number ("1131" of "1131/11"); empty when it opens otherwise.
QStringView leadingDigits(QStringView number)
{
    // Only ASCII digits count toward the run, and the returned view points into `number`, so the
    // caller's string must outlive it.
    qsizetype n = 0;
    while (n < number.size() && number[n] >= u'0' && number[n] <= u'9') {
        ++n;
    }
    return number.left(n);
}

} // namespace

QString NextConclusionNumber(const QList<ArchiveEntry>& entries, const QDate& day)
{
    QString highest;
    QDate highestDate;
    qulonglong highestValue = 0;
    for (const ArchiveEntry& e : entries) {
        // Damaged entries and conclusions dated in another year than `day` never take part.
        if (e.damaged || e.concluded.year() != day.year()) {
            continue;
        }
        const QString number = e.number.trimmed();
        const QStringView digits = leadingDigits(number);
        bool ok = false;
        // An empty run fails to convert and leaves `ok` false, so a number that opens with a
        // letter is skipped.
        const qulonglong value = digits.toULongLong(&ok);
        // Eighteen digits at most: the next one must still be a number.
        if (!ok || digits.size() > 18 || (!highest.isEmpty() && value <= highestValue)) {
            continue;
        }
        // Only a strictly larger value replaces the kept one. With "12/03" and "12/04", both worth
        // 12, the one earlier in `entries` stays, together with its own date for the suffix check
        // below.
        highest = number;
        highestDate = e.concluded;
        highestValue = value;
    }
    if (highest.isEmpty()) {
        return {};
    }
    // The width counts leading zeros: "0099" gives width 4 and value 99, which is written back as
    // "0100". The padding never cuts a longer result, so "99" becomes "100".
    const qsizetype width = leadingDigits(highest).size();
    QString rest = highest.mid(width);
    // Takes the last two digits of a month or year: 8 gives "/08", 2011 gives "/11".
    const auto twoDigits = [](int n) { return QStringLiteral("/%1").arg(n % 100, 2, 10, QLatin1Char('0')); };
    // The month is tested before the year. "1131/11" concluded 15.11.2011 and proposed on
    // 14.12.2011 matches as a month and gives "1132/12". A suffix matching neither, such as "-A",
    // is kept as it stands.
    if (rest == twoDigits(highestDate.month())) {
        rest = twoDigits(day.month());
    } else if (rest == twoDigits(highestDate.year())) {
        rest = twoDigits(day.year());
    }
    return QStringLiteral("%1").arg(highestValue + 1, static_cast<int>(width), 10, QLatin1Char('0')) + rest;
}

QStringList FilesNumbered(const QList<ArchiveEntry>& entries, const QString& number, const QString& except)
{
    QStringList files;
    const QString wanted = number.trimmed();
    if (wanted.isEmpty()) {
        return files;
    }
    // `except` is cleaned and given forward slashes; the match against `e.path` below is an exact,
    // case-sensitive string comparison.
    const QString own = QDir::fromNativeSeparators(QDir::cleanPath(except));
    for (const ArchiveEntry& e : entries) {
        // Both sides are trimmed and compared without case, so " 12/a " matches "12/A". Damaged
        // files are never listed.
        if (!e.damaged && e.number.trimmed().compare(wanted, Qt::CaseInsensitive) == 0 && e.path != own) {
            files << e.path;
        }
    }
    return files;
}

} // namespace qvx
