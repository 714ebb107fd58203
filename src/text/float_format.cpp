// Reals as the program writes them: general format, up to 15 significant digits, "." as the separator.
#include "text/float_format.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qvx {

QString FormatReal(long double value)
{
    // NaN, infinities and zero are handled first because the digit parsing below assumes to_chars
    // printed a finite, non-zero value in the form d.dddde±x.
    if (std::isnan(value)) {
        return QStringLiteral("NAN");
    }
    if (std::isinf(value)) {
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    }
    if (value == 0) {
        return QStringLiteral("0");
    }
    char buf[64];
    // d.dddddddddddddde±x: 15 significant digits
    const auto printedEnd = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14).ptr;
    const QString printed = QString::fromLatin1(buf, printedEnd - buf);
    const bool negative = printed.startsWith(u'-');
    const qsizetype ePos = printed.indexOf(u'e');
    // The digits and exponent are read back from the already rounded text, so a carry is seen. For
    // example, 999999999999999.9 prints as 1.00000000000000e+15 and takes the exponent form
    // "1E15".
    QString digits = printed.mid(negative ? 1 : 0, ePos - (negative ? 1 : 0));
    digits.remove(u'.');
    const int exponent = printed.mid(ePos + 1).toInt();
    // At least one digit always stays.
    while (digits.size() > 1 && digits.endsWith(u'0')) {
        digits.chop(1);
    }
    QString out = negative ? QStringLiteral("-") : QString();
    // Example: 123.45 prints as 1.23450000000000e+02, giving digits "12345", exponent 2 and
    // pointAfter 3, hence "123.45".
    const int pointAfter = exponent + 1; // digits before the point
    // pointAfter < -3 means the exponent is below -4, i.e. the magnitude is under 0.0001. So
    // 0.0001 (exponent -4) prints "0.0001", while 1.5e-7 prints "1.5E-7". QString::number writes
    // no "+" on a positive exponent.
    if (pointAfter > 15 || pointAfter < -3) {
        out += digits[0];
        if (digits.size() > 1) {
            out += u'.' + digits.mid(1);
        }
        out += u'E' + QString::number(exponent);
        return out;
    }
    if (pointAfter <= 0) {
        // Leading zeros: 0.0025 has exponent -3, so pointAfter is -2, and "0." + "00" + "25" gives
        // "0.0025".
        out += QStringLiteral("0.") + QString(-pointAfter, u'0') + digits;
    } else if (digits.size() <= pointAfter) {
        // Whole numbers with fewer significant digits than places get zeros appended, so 1200 has
        // digits "12" and gives "1200".
        out += digits + QString(pointAfter - digits.size(), u'0');
    } else {
        out += digits.left(pointAfter) + u'.' + digits.mid(pointAfter);
    }
    return out;
}

QString FormatFixed(long double value, int decimals)
{
    if (std::isnan(value) || std::isinf(value)) {
        return FormatReal(value);
    }
    char buf[5000]; // the largest long double has 4933 digits before the point
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals).ptr;
    return QString::fromLatin1(buf, end - buf);
}

bool ParseReal(const QString& text, long double* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return false;
    }
    qsizetype i = 0;
    // The grammar is checked by hand first, because from_chars would also accept "inf" and "nan"
    // and knows no "," separator.
    if (t[i] == u'+' || t[i] == u'-') {
        ++i;
    }
    int mantissaDigits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // QChar::isDigit is also true for digits of other scripts. The < 128 test keeps only ASCII
        // 0 ... 9, which also makes the toLatin1 below lossless.
        if (c.isDigit() && c.unicode() < 128) {
            ++mantissaDigits;
        } else if ((c == u'.' || c == u',') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) {
        return false;
    }
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
            ++i;
        }
        int expDigits = 0;
        for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
            ++expDigits;
        }
        // An "e" must be followed by at least one digit, so "1e" and "1e+" are rejected.
        if (expDigits == 0) {
            return false;
        }
    }
    if (i != t.size()) {
        return false;
    }
    QByteArray ascii = t.toLatin1();
    ascii.replace(',', '.');
    // from_chars takes no "+" sign of its own.
    const char* first = ascii.constData();
    const char* const last = first + ascii.size();
    if (*first == '+') {
        ++first;
    }
    long double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range) {
        // Too small to represent reads as zero, as strtold gives; too large is no number.
        const bool tiny = ascii.contains("e-") || ascii.contains("E-");
        if (!tiny) {
            return false;
        }
        v = 0;
    } else if (ec != std::errc() || end != last || std::isinf(v) || std::isnan(v)) {
        return false;
    }
    if (value) {
        *value = v;
    }
    return true;
}

bool FitsInt(long double value)
{
    // The upper bound excludes INT_MAX + 1 itself, so 2147483647.9 fits (its whole part is
    // INT_MAX) and 2147483648 does not.
    return std::isfinite(value) && value >= static_cast<long double>(std::numeric_limits<int>::min()) &&
           value < static_cast<long double>(std::numeric_limits<int>::max()) + 1;
}

bool ParseDouble(const QString& text, double* value)
{
    long double v = 0;
    // A long double reaches far beyond a double, so "1e400" parses as finite above. It is refused
    // here instead of being turned into infinity by the cast.
    if (!ParseReal(text, &v) || std::fabs(v) > static_cast<long double>(std::numeric_limits<double>::max())) {
        return false;
    }
    if (value) {
        *value = static_cast<double>(v);
    }
    return true;
}

} // namespace qvx
