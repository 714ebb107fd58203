// Dates as the program keeps them: reals counting days since 30.12.1899, written "dd.mm.yyyy".
#pragma once

#include <QDate>
#include <QString>

namespace qvx {

// The calendar date of a day count (the whole part; a fraction is the time of day).
QDate DateFromDays(double days);
// The day count of a calendar date; 0 for an invalid date.
double DaysFromDate(const QDate& date);
// "dd.mm.yyyy" of a day count.
QString FormatDate(double days);
// Reads "d.m.yyyy" / "dd.mm.yyyy" into a day count; false for anything that is not a real date.
bool ParseDate(const QString& text, double* days);

} // namespace qvx
