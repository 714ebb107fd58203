// Windows-1251 and CP866 code pages of our own, and the case-insensitive comparison of Windows-1251 text.
#include "text/codepage.h"

#include <array>

namespace qvx {

namespace {

// Unicode of the bytes 0x80 ... 0xFF of Windows-1251 (0x98 is unassigned).
constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Unicode of the bytes 0x80 ... 0xFF of CP866.
constexpr std::array<char16_t, 128> kCp866High = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
    0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
    0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407,
    0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// Upper case of the bytes 0x80 ... 0xFF of Windows-1251.
constexpr std::array<unsigned char, 128> kCp1251UpperHigh = {
    128, 129, 130, 129, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 128, 145, 146, 147, 148, 149,
    150, 151, 152, 153, 138, 155, 140, 141, 142, 143, 160, 161, 161, 163, 164, 165, 166, 167, 168, 169, 170, 171,
    172, 173, 174, 175, 176, 177, 178, 178, 165, 181, 182, 183, 168, 185, 170, 187, 163, 189, 189, 175, 192, 193,
    194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215,
    216, 217, 218, 219, 220, 221, 222, 223, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205,
    206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223,
};

QString decode(QByteArrayView bytes, const std::array<char16_t, 128>& high)
{
    // Every output position is written by the loop, so Qt::Uninitialized is harmless. Each input
    // byte gives exactly one QChar, so the result has bytes.size() characters. Bytes below 0x80
    // keep their ASCII value, and the rest are looked up at b - 0x80, e.g. byte 0xC1 reads
    // high[0x41].
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        dst[i] = b < 0x80 ? QChar(b) : QChar(high[b - 0x80]);
    }
    return out;
}

// Reverse lookup built once from the forward table.
struct Reverse {
    // This table is indexed by a UTF-16 code unit. The value-initializer leaves every unlisted
    // character at 0, meaning "no byte". That cannot clash with a real entry, because every stored
    // byte is 0x80 or above.
    std::array<unsigned char, 0x10000> bytes{};
    explicit Reverse(const std::array<char16_t, 128>& high)
    {
        for (int i = 0; i < 128; ++i) {
            // Slots holding U+FFFD are skipped, so U+FFFD itself stays unencodable and turns into
            // '?' instead of mapping back to an unassigned byte.
            if (high[i] != 0xFFFD) {
                bytes[high[i]] = static_cast<unsigned char>(0x80 + i);
            }
        }
    }
};

// The text is encoded one UTF-16 code unit at a time, so the output length always equals
// text.size(). A character outside the BMP is two code units and gives two bytes. ASCII passes
// through unchanged, anything else goes through the reverse table, and a 0 there becomes '?'.
QByteArray encode(QStringView text, const Reverse& rev)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out[i] = static_cast<char>(c);
        } else {
            const unsigned char b = rev.bytes[c];
            out[i] = static_cast<char>(b != 0 ? b : '?');
        }
    }
    return out;
}

const Reverse& reverse1251()
{
    // This function-local static builds the 64 KiB table on the first call only. C++ guarantees
    // that initialization runs once even when threads reach it together.
    static const Reverse rev(kCp1251High);
    return rev;
}

const Reverse& reverse866()
{
    // Built lazily and once, like reverse1251, but from the CP866 forward table.
    static const Reverse rev(kCp866High);
    return rev;
}

} // namespace

QString fromCp1251(QByteArrayView bytes)
{
    return decode(bytes, kCp1251High);
}

QByteArray toCp1251(QStringView text)
{
    return encode(text, reverse1251());
}

bool isCp1251Encodable(QStringView text)
{
    // This is the same test that makes encode fall back to '?', so true here means toCp1251 loses
    // nothing. A '?' already in the text counts as encodable, which is why the encoded bytes alone
    // cannot tell.
    const Reverse& rev = reverse1251();
    for (QChar ch : text) {
        if (ch.unicode() >= 0x80 && rev.bytes[ch.unicode()] == 0) {
            return false;
        }
    }
    return true;
}

QString fromCp866(QByteArrayView bytes)
{
    return decode(bytes, kCp866High);
}

QByteArray toCp866(QStringView text)
{
    return encode(text, reverse866());
}

unsigned char upperCp1251(unsigned char byte)
{
    // Only Latin a ... z change below 0x80, moving down by 32 to A ... Z. Bytes from 0x80 up take
    // their upper case from kCp1251UpperHigh.
    if (byte < 0x80) {
        return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 32) : byte;
    }
    return kCp1251UpperHigh[byte - 0x80];
}

int compareTextCp1251(QByteArrayView a, QByteArrayView b)
{
    // Upper-cased byte values are compared position by position, and the difference of the first
    // pair that differs is returned. The order therefore follows the code page's byte values, not
    // any language's alphabet: "abC" against "ABd" gives 'C' - 'D' = -1.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ua = upperCp1251(static_cast<unsigned char>(a[i]));
        const int ub = upperCp1251(static_cast<unsigned char>(b[i]));
        if (ua != ub) {
            return ua - ub;
        }
    }
    // With a common prefix only the lengths decide: "ab" against "AB c" gives -1, and texts
    // differing only in letter case give 0.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace qvx
