// Reading RTF into a QTextDocument with catalogue styles: our own documents and what word processors write.
#pragma once

#include "document/style_catalogue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace qvx {

// How reading treats the style catalogue.
enum class RtfStyles {
    // Every style the document uses is found in the catalogue (its own index first, then any equal style) or
    // appended to it: the letterhead, templates, inserted files.
    Merge,
    // A document that carries our style table brings its catalogue along: the catalogue becomes the document's
    // own, so every index reads back unchanged (the case file's document). Other RTF reads as with Merge.
    Replace,
};

// Replaces the document's content by the RTF. Paragraphs, runs, fonts, sizes, bold, italic, underline,
// strike-out, colours, sub- and superscript, horizontal scale, alignment, indents, spacing, borders, page
// breaks, tables with merged cells and widths, and PNG, JPEG and BMP pictures are read; what the model cannot hold
// is skipped. Broken RTF (unbalanced braces, truncated escapes, absurd numbers) reads as far as it makes sense.
// False when the bytes are not RTF at all, too large, or nest groups deeper than the reader follows (200, which
// no word processor writes; their text would be lost); the document is then left as it was and *error (when
// given) says why, with the line for the nesting.
bool documentFromRtf(QByteArrayView rtf, QTextDocument* document, StyleCatalogue* catalogue, RtfStyles styles);
// pictures: the JPEG files a picture written by reference stands for (the case's photographs, see documentToRtf).
bool documentFromRtf(QByteArrayView rtf, QTextDocument* document, StyleCatalogue* catalogue, RtfStyles styles,
                     QString* error, const QList<QByteArray>& pictures = {});

// Inserts the RTF at the cursor (replacing its selection), its styles merged into the catalogue and its pictures
// brought along: pasting, inserting a file. False, with nothing inserted, when the bytes are not RTF (*error as
// for documentFromRtf).
bool insertRtf(QByteArrayView rtf, QTextCursor* cursor, StyleCatalogue* catalogue);
bool insertRtf(QByteArrayView rtf, QTextCursor* cursor, StyleCatalogue* catalogue, QString* error);

// Whether the bytes begin like RTF ("{\rtf", after blanks).
bool looksLikeRtf(QByteArrayView bytes);

// The largest RTF that is read.
inline constexpr qsizetype kMaxRtfSize = qsizetype(256) << 20;

} // namespace qvx
