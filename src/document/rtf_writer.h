// Writing a QTextDocument with catalogue styles as RTF: the program's document format for files and streams.
#pragma once

#include "document/style_catalogue.h"

#include <QByteArray>
#include <QList>

class QTextDocument;

namespace qvx {

// The document as RTF of our dialect: Windows-1251 text (\'xx, \uN for what the code page lacks) in fonts with
// the Cyrillic character set, the catalogue as the RTF style sheet (paragraph style i is \s(i+1), text style j is
// \cs(P+1+j) with P paragraph styles) and, complete, as our own destination {\*\qvxstyles ...} in the INI layout of
// the style table; every paragraph and run also carries its formatting directly, so other word processors show it
// as we do. Tables carry their borders, merges (wide cells and \clvmgf/\clvmrg) and preferred widths
// (\trwWidth, \clwWidth), their name in {\*\qvxtblname ...}; pictures are PNG or JPEG (other formats become PNG);
// a horizontal rule is a paragraph with a bottom border marked {\*\qvxhr}. A4 with the program's print margins.
// The output is plain ASCII and depends only on the document and the catalogue.
QByteArray documentToRtf(const QTextDocument& document, const StyleCatalogue& catalogue);
// The document as the case file keeps it beside its photographs: a picture whose bytes are one of
// picturesByReference is written without its data, as "\qvxphoto N" in an empty picture, which documentFromRtf
// given the same list reads back (other readers show nothing there).
QByteArray documentToRtf(const QTextDocument& document, const StyleCatalogue& catalogue,
                         const QList<QByteArray>& picturesByReference);

// The document as exported for other word processors, so that they print it as we do: documentToRtf with the page
// header of printing as fields ("- PAGE из NUMPAGES -", Ukrainian "з" with `ukr`) on every page but the first; the
// columns of its tables fitted to their words on the page as printing fits them (table_widths.h), each cell as wide
// as its columns and a paragraph that gave up margins for a word with its own; a picture never wider than its
// paragraph's text (indents counted) or its cell; character styles that raise or lower their text defined without
// the shift, which each run carries itself (other word processors would shrink such text a second time). Our
// reader skips the header.
QByteArray documentToExportRtf(const QTextDocument& document, const StyleCatalogue& catalogue, bool ukr);

// The width of the text on the page, in twips (A4 less the margins of 14 and 10 mm): what percentages of the
// available width mean in the RTF.
inline constexpr int kRtfTextWidthTwips = 10545;

} // namespace qvx
