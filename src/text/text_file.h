// Plain text files as "Вставить из файла" reads them: in the encoding chosen, or in the one their bytes show.
#pragma once

#include <QByteArray>
#include <QString>

namespace qvx {

// The encodings of the text filters of "Вставить из файла".
enum class TextFileEncoding {
    Auto,    // Unicode when the file looks like it (a byte-order mark, UTF-16, or UTF-8 beyond ASCII), else ANSI
    Ansi,    // Windows-1251
    Unicode, // UTF-16 after its byte-order mark, or in the byte order its text shows (little-endian by default)
    Oem,     // CP866
};

// The text of a file's bytes in the given encoding.
QString decodeTextFile(const QByteArray& bytes, TextFileEncoding encoding);

} // namespace qvx
