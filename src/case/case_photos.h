// The photographs of a case: each an upright JPEG with its caption, in the order of the photo table, and the
// "Photos" stream of the case file that keeps them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace qvx {

// One photograph as the case keeps it.
struct CasePhoto {
    QByteArray jpeg; // the JPEG file, upright (no orientation left to apply)
    QString caption; // plain text on one line, in the program's language
    int width = 0;   // pixels of the upright picture
    int height = 0;

    bool operator==(const CasePhoto&) const = default;
};

using CasePhotoList = QList<CasePhoto>;

// The case file's stream of the photographs; a case without photographs writes none.
inline const char* const kStreamPhotos = "Photos";

// How many photographs the photo table places on a page.
inline constexpr int kPhotosPerPageChoices[] = {1, 2, 4};
inline constexpr int kDefaultPhotosPerPage = 2;
// 1, 2 or 4 as given; anything else is the default.
int ValidPhotosPerPage(int perPage);

// The longest caption, in characters.
inline constexpr int kPhotoCaptionMaxLength = 500;

// The stream's bytes: the line "QVXPHOTOS 1", the line "charset UTF-8", then one line per photograph in order
// "size width height caption" (size in bytes; the caption in UTF-8 with "\" written "\\" and line breaks "\n"), an
// empty line, and the JPEG files one after another.
QByteArray PhotoStreamBytes(const CasePhotoList& photos);
// Reads the stream; false (photos untouched) when its index does not read or does not match its bytes. A stream
// without the charset line (as written before captions were UTF-8) has its captions in Windows-1251.
bool ReadPhotoStream(const QByteArray& stream, CasePhotoList* photos);

// The JPEG files of the photographs, in order.
QList<QByteArray> PhotoFiles(const CasePhotoList& photos);

// A caption as kept: line breaks and tabs become blanks, blanks at the ends are dropped, and it is cut to
// kPhotoCaptionMaxLength characters.
QString PlainCaption(const QString& text);
// The caption proposed for an imported file: its name without the folder and the extension, "_" as blanks.
QString ProposedPhotoCaption(const QString& path);

} // namespace qvx
