// Reals as the program writes them: general format, up to 15 significant digits, "." as the separator. Every
// routine here is independent of the C library's locale: the users' systems run uk_UA.UTF-8 or ru_RU.UTF-8.
#pragma once

#include <QString>

namespace qvx {

// General format: the shortest of up to 15 significant digits without trailing zeros; fixed notation while
// the value has at most 15 digits before the point and is not below 0.0001 in magnitude, otherwise
// exponent notation ("1E15", "1.5E-7"). Zero is "0"; not-a-number and infinities are "NAN", "INF", "-INF".
QString FormatReal(long double value);

// Fixed notation with `decimals` digits after the point, the exact binary value rounded as printf's "%.*Lf"
// rounds it in the C locale; "-" is kept on a negative value that prints as zero.
// Not-a-number and infinities as FormatReal.
QString FormatFixed(long double value, int decimals);

// Reads a real written with "." (or ",") as the separator and an optional exponent; surrounding blanks are
// allowed. Returns false for anything else (an empty text, letters, two separators, "INF").
bool ParseReal(const QString& text, long double* value);
// Whether a real converts to an int without loss of its whole part: finite and within the int's range.
bool FitsInt(long double value);

// ParseReal for a value kept as a 64-bit real: false, too, for a number beyond the range of a double.
bool ParseDouble(const QString& text, double* value);

} // namespace qvx
