// The style catalogue on a QTextDocument: formats of catalogue styles, the index each run and paragraph carries.
#pragma once

#include "document/style_catalogue.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <functional>

class QTextCursor;
class QTextDocument;

namespace qvx {

// Custom format properties of our documents.
inline constexpr int kTextStyleProperty = QTextFormat::UserProperty + 0x5100;   // char format: text style index
inline constexpr int kParaStyleProperty = QTextFormat::UserProperty + 0x5101;   // block format: paragraph style
inline constexpr int kPlaceholderProperty = QTextFormat::UserProperty + 0x5102; // block format: not yet written
inline constexpr int kTableNameProperty = QTextFormat::UserProperty + 0x5110;   // table format: the table's name
inline constexpr int kCellWidthProperty = QTextFormat::UserProperty + 0x5111;   // cell format: QTextLength
// table format: its column widths were fitted to its words (table_widths.h), fixed in pixels of the page's layout
inline constexpr int kColumnsFittedProperty = QTextFormat::UserProperty + 0x5112;
inline constexpr int kLandscapeProperty = QTextFormat::UserProperty + 0x5120; // root frame: A4 turned

// Document units are pixels of 1/96 inch; the catalogue counts in points.
inline constexpr double kPixelsPerPoint = 96.0 / 72.0;

// The complete character format of a text style, with its index.
QTextCharFormat charFormat(const StyleCatalogue& catalogue, int textStyle);
// The block format of a paragraph style, with its index; the page break and horizontal rule of base are kept.
QTextBlockFormat blockFormat(const StyleCatalogue& catalogue, int paraStyle,
                             const QTextBlockFormat& base = QTextBlockFormat());

// The index a format carries; -1 when it carries none.
int textStyleOf(const QTextCharFormat& format);
int paraStyleOf(const QTextBlockFormat& format);

// The look of a format as a style (for runs and paragraphs that carry no index).
TextStyle textStyleFromFormat(const QTextCharFormat& format);
ParaStyle paraStyleFromFormat(const QTextBlockFormat& format);

// Gives every run and paragraph the format of its index in catalogue. Runs or paragraphs whose index the
// catalogue lacks, or that carry none, get a style found or appended for the look they had: from previous (the
// catalogue they were written with) when it has their index, else from their format.
void restyleDocument(QTextDocument* document, StyleCatalogue* catalogue, const StyleCatalogue* previous = nullptr);

// Sets the character format of the cursor's block (what its paragraph mark and an empty paragraph show). The first
// block of a table cell carries the cell's own format (its spans, its width): that is kept.
void setBlockTextFormat(QTextCursor& cursor, const QTextCharFormat& format);

// A formatting command on the cursor's selection: every run in it takes the text style that mapping gives for its
// own (applyBold and its kin); runs in a style that forbids restyling stay. Without a selection the format for
// typing at the caret changes.
void convertTextStyles(QTextCursor* cursor, StyleCatalogue* catalogue,
                       const std::function<int(StyleCatalogue&, int)>& mapping);
// Every paragraph the cursor touches takes the paragraph style, except those whose style forbids it; page breaks
// and horizontal rules stay.
void applyParaStyle(QTextCursor* cursor, const StyleCatalogue& catalogue, int paraStyle);

// Whether a block is a horizontal rule.
bool isHorizontalRule(const QTextBlockFormat& format);

// Measures texts in the catalogue's text styles, in document pixels (1/96 inch): each style's font on a device of
// 96 dots per inch, whatever the screen.
std::function<double(const QString& text, int textStyle)> TextMeasurer(const StyleCatalogue& catalogue);

} // namespace qvx
