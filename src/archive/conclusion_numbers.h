// Conclusion numbers across the archive: the next one of the year, and the cases that already carry a number.
#pragma once

#include "archive/archive_entry.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qvx {

// The number proposed for a conclusion written on `day`: the highest of the conclusions dated in that year (by the
// number its leading digits write), plus one, written as that number is: its digits' width kept ("09" → "10",
// "99" → "100") and what follows them as it stands, except a "/MM" that is the month of that conclusion's date,
// which becomes the month of `day`, and a "/YY" that is its year, which becomes the year of `day` ("04/08" of
// 15.08.2011 → "05/12" on 14.12.2011, "1131/11" → "1132/11"). Empty when no conclusion of the year has a number
// that opens with digits.
QString NextConclusionNumber(const QList<ArchiveEntry>& entries, const QDate& day);

// The case files among `entries` whose conclusion has `number` (blanks around it and letter case aside), `except`
// (the case's own file) left out; none for an empty number.
QStringList FilesNumbered(const QList<ArchiveEntry>& entries, const QString& number, const QString& except);

} // namespace qvx
