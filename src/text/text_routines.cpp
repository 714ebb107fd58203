// Small text and number routines shared by the dialogs and the report.
#include "text/text_routines.h"

#include "text/extended.h"

#include <cmath>

namespace qvx {

QString TrimZeroCents(const QString& text)
{
    // The text "0.0" gives "0"; a text without a dot comes back unchanged.
    if (text == u"0.0") {
        return QStringLiteral("0");
    }
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0) {
        return text;
    }
    // Counts the characters after the dot. "12." has none and gives "12", "12.0" has one zero and
    // gives "12", and "12.5" keeps its one digit. With two or more digits only the first two are
    // looked at, so "12.05" stays as it is.
    const qsizetype after = text.size() - dot - 1;
    if (after == 0) {
        return text.left(dot);
    }
    if (after == 1) {
        return text[dot + 1] == u'0' ? text.left(dot) : text;
    }
    if (text[dot + 1] == u'0' && text[dot + 2] == u'0') {
        return text.left(dot);
    }
    return text;
}

double RoundTo(double value, int digits)
{
    // The factor is 10^|digits|, built by repeated multiplication in extended precision. A digits
    // value of 0 leaves it at 1, and the value is then simply rounded half to even.
    Extended factor = 1;
    for (int i = 0; i < std::abs(digits); ++i) {
        factor *= 10;
    }
    if (digits < 0) {
        return static_cast<double>(roundHalfEven(static_cast<Extended>(value) * factor) / factor);
    }
    // For positive digits the value is divided, rounded and multiplied back. RoundTo(1234, 2)
    // gives 12.34, then 12, then 1200.
    return static_cast<double>(roundHalfEven(static_cast<Extended>(value) / factor) * factor);
}

QString UnifyDecimal(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        // Both separators are mapped, so "1,5" and "1.5" give the same text.
        if (c == u',' || c == u'.') {
            c = QChar(kDecimalSeparator);
        }
    }
    return out;
}

QString Spaces(int n)
{
    return n > 0 ? QString(n, u' ') : QString();
}

QByteArray DosToWin(QByteArrayView text)
{
    QByteArray out = text.toByteArray();
    for (char& ch : out) {
        const auto b = static_cast<unsigned char>(ch);
        // Byte 252 and two ranges are moved. 128...175 go up by 64 (128 to 192, 175 to 239), and
        // 224...239 go up by 16 (224 to 240). Bytes 176...223 and every byte below 128 are left
        // alone.
        if (b == 252) {
            ch = static_cast<char>(185);
        } else if (b >= 128 && b <= 175) {
            ch = static_cast<char>(b + 64);
        } else if (b >= 224 && b <= 239) {
            ch = static_cast<char>(b + 16);
        }
    }
    return out;
}

QByteArray WinToDos(QByteArrayView text)
{
    QByteArray out = text.toByteArray();
    for (char& ch : out) {
        const auto b = static_cast<unsigned char>(ch);
        // This is the reverse of DosToWin. 185 is tested before the ranges. Bytes 240 and above
        // drop by 16 and 192...239 drop by 64, so 240 gives 224 and 192 gives 128.
        if (b == 185) {
            ch = static_cast<char>(252);
        } else if (b >= 240) {
            ch = static_cast<char>(b - 16);
        } else if (b >= 192 && b <= 239) {
            ch = static_cast<char>(b - 64);
        }
    }
    return out;
}

} // namespace qvx
