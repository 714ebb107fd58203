// Plain text files as "Вставить из файла" reads them: in the encoding chosen, or in the one their bytes show.
#include "text/text_file.h"

#include "text/codepage.h"

#include <QStringDecoder>

#include <initializer_list>

namespace qvx {

namespace {

bool startsWith(const QByteArray& bytes, std::initializer_list<unsigned char> prefix)
{
    if (bytes.size() < qsizetype(prefix.size())) {
        return false;
    }
    qsizetype i = 0;
    for (unsigned char b : prefix) {
        if (static_cast<unsigned char>(bytes[i++]) != b) {
            return false;
        }
    }
    return true;
}

// Text with a byte-order mark; false without one.
bool decodeWithBom(const QByteArray& bytes, QString* text)
{
    if (startsWith(bytes, {0xef, 0xbb, 0xbf})) {
        *text = QString::fromUtf8(bytes.mid(3));
        return true;
    }
    if (startsWith(bytes, {0xff, 0xfe})) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        *text = d(bytes.mid(2));
        return true;
    }
    if (startsWith(bytes, {0xfe, 0xff})) {
        QStringDecoder d(QStringDecoder::Utf16BE);
        *text = d(bytes.mid(2));
        return true;
    }
    return false;
}

// UTF-16 without a mark: the high bytes of Latin and Cyrillic text are mostly zeros or 0x04. 0: not UTF-16,
// 1: little-endian, 2: big-endian.
int utf16Order(const QByteArray& bytes)
{
    const qsizetype n = qMin<qsizetype>(bytes.size() & ~qsizetype(1), 8192);
    if (n < 2) {
        return 0;
    }
    qsizetype highOdd = 0;
    qsizetype highEven = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        const auto even = static_cast<unsigned char>(bytes[i]);
        const auto odd = static_cast<unsigned char>(bytes[i + 1]);
        highOdd += (odd == 0 || odd == 4) && even != 0;
        highEven += (even == 0 || even == 4) && odd != 0;
    }
    const qsizetype pairs = n / 2;
    if (highOdd * 10 >= pairs * 7) {
        return 1;
    }
    if (highEven * 10 >= pairs * 7) {
        return 2;
    }
    return 0;
}

bool isUtf8WithLetters(const QByteArray& bytes, QString* text)
{
    bool high = false;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            high = true;
            break;
        }
    }
    if (!high) {
        return false;
    }
    QStringDecoder d(QStringDecoder::Utf8);
    QString s = d(bytes);
    if (d.hasError()) {
        return false;
    }
    *text = s;
    return true;
}

} // namespace

QString decodeTextFile(const QByteArray& bytes, TextFileEncoding encoding)
{
    QString text;
    switch (encoding) {
    case TextFileEncoding::Ansi:
        return fromCp1251(bytes);
    case TextFileEncoding::Oem:
        return fromCp866(bytes);
    case TextFileEncoding::Unicode:
        if (decodeWithBom(bytes, &text)) {
            return text;
        }
        if (utf16Order(bytes) == 2) {
            return QStringDecoder(QStringDecoder::Utf16BE)(bytes);
        }
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes);
    case TextFileEncoding::Auto:
        break;
    }
    // Unicode when the file looks like it (a byte-order mark, UTF-16, or UTF-8 beyond ASCII), else Windows-1251.
    if (decodeWithBom(bytes, &text)) {
        return text;
    }
    switch (utf16Order(bytes)) {
    case 1:
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes);
    case 2:
        return QStringDecoder(QStringDecoder::Utf16BE)(bytes);
    default:
        break;
    }
    if (isUtf8WithLetters(bytes, &text)) {
        return text;
    }
    return fromCp1251(bytes);
}

} // namespace qvx
