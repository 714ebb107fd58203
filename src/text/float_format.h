// Reals as the program writes them: general format, up to 15 significant digits, "." as the separator.
#pragma once

#include <QString>

namespace qvx {

// General format: the shortest of up to 15 significant digits without trailing zeros; fixed notation while
// the value has at most 15 digits before the point and is not below 0.0001 in magnitude, otherwise
// exponent notation ("1E15", "1.5E-7"). Zero is "0"; not-a-number and infinities are "NAN", "INF", "-INF".
QString FormatReal(long double value);

// Reads a real written with "." (or ",") as the separator and an optional exponent; surrounding blanks are
// allowed. Returns false for anything else (an empty text, letters, two separators, "INF").
bool ParseReal(const QString& text, long double* value);

} // namespace qvx
