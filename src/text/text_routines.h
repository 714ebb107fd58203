// Small text and number routines shared by the dialogs and the report.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qvx {

// The decimal separator the program keeps.
inline constexpr char16_t kDecimalSeparator = u'.';

// A number printed with two decimals without a fractional part that is all zeros: "12.00" -> "12",
// "12.50" -> "12.50", "0.0" -> "0", "12." -> "12".
QString TrimZeroCents(const QString& text);

// value / 10^digits rounded to the nearest whole number (ties to the even one), times 10^digits.
// For negative digits the scaling is a multiplication by 10^-digits, which is exact in extended precision,
// so a value that is exactly a tie rounds to the even neighbour and a decimal tie that is not exactly
// representable rounds by its stored value (RoundTo(2.675, -2) is 2.67, RoundTo(0.375, -2) is 0.38).
double RoundTo(double value, int digits);

// Every "," and "." replaced by the decimal separator.
QString UnifyDecimal(const QString& text);

// n spaces; empty for n <= 0.
QString Spaces(int n);

// Cyrillic text between the DOS code page 866 and Windows-1251 (Russian letters and "№" only;
// "Ё", "ё", "Є", "І", "Ї", "Ґ" and every other byte stay as they are).
QByteArray DosToWin(QByteArrayView text);
QByteArray WinToDos(QByteArrayView text);

} // namespace qvx
