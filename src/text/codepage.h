// Windows-1251 and CP866 code pages of our own, and the case-insensitive comparison of Windows-1251 text.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace qvx {

// Windows-1251 bytes to Unicode. Every byte maps (the one unassigned byte 0x98 becomes U+FFFD).
QString fromCp1251(QByteArrayView bytes);
// Unicode to Windows-1251; characters the code page lacks become '?'.
QByteArray toCp1251(QStringView text);
// True when every character of text has a Windows-1251 byte.
bool isCp1251Encodable(QStringView text);

// CP866 (DOS Cyrillic) bytes to Unicode and back; characters the code page lacks become '?'.
QString fromCp866(QByteArrayView bytes);
QByteArray toCp866(QStringView text);

// Upper case of one Windows-1251 byte (Latin and Cyrillic letters, Ё, Є, І, Ї, Ґ, Ў, Ј, Ѕ and the rest).
unsigned char upperCp1251(unsigned char byte);
// Compares two Windows-1251 texts ignoring letter case: <0, 0 or >0.
int compareTextCp1251(QByteArrayView a, QByteArrayView b);

} // namespace qvx
