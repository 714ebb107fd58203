// How old the bulletin's prices are at a valuation date: its issue date and the warning when it is more than a
// year older.
#pragma once

#include <QDate>
#include <QString>

namespace qvx {

// The issue date of the bulletin the program carries.
QDate BulletinIssueDate();

// The warning the vehicle window and the calculation window show when the valuation date (days since 30.12.1899)
// is more than a year after the bulletin's issue date, naming both dates (the language of the run); empty
// otherwise, and for a date that does not read.
QString BulletinAgeWarning(double valuationDate);

} // namespace qvx
