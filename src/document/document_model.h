// Paragraphs, runs, pictures and tables as plain values, and their writing at the end of a QTextDocument.
#pragma once

#include "document/style_catalogue.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QTextFrameFormat>

class QTextCursor;
class QTextDocument;
class QTextTable;

namespace qvx {

// A picture: its file bytes (PNG, JPEG, BMP, ...) and the size it is shown at, in pixels (empty: its own).
struct PictureItem {
    QByteArray bytes;
    QSizeF size;
};

// A run: text in a text style, or a picture.
struct RunItem {
    QString text;
    int textStyle = 0;
    bool isPicture = false;
    PictureItem picture;
};

struct ParagraphItem {
    int paraStyle = 0;
    int markStyle = -1; // text style of the paragraph mark (what an empty paragraph shows); -1: its last run's
    bool pageBreakBefore = false;
    bool horizontalRule = false;
    bool fresh = false; // a cell's initial paragraph that nothing has been written to
    QList<RunItem> runs;

    bool isEmpty() const { return runs.isEmpty(); }
};

// A preferred width: none, percent of the available width, or pixels.
struct Width {
    enum Kind { Auto, Percent, Pixels };
    Kind kind = Auto;
    double value = 0;

    bool operator==(const Width&) const = default;
};

struct CellItem {
    QList<ParagraphItem> paragraphs;
    int rowSpan = 1;
    int colSpan = 1;
    bool covered = false; // part of a merged rectangle whose top-left cell is elsewhere
    Width width;
};

struct TableItem {
    QString name;
    int rows = 0;
    int cols = 0;
    QList<CellItem> cells; // row by row
    Width width;
    double borderWidth = 1; // pixels; 0: no borders
    Rgb borderColor = kBlack;
    QTextFrameFormat::BorderStyle borderStyle = QTextFrameFormat::BorderStyle_Solid;
    double cellPadding = 2; // pixels
    bool pageBreakBefore = false;

    // rows x cols cells, each with one fresh paragraph.
    static TableItem grid(int rows, int cols);
    bool contains(int row, int col) const { return row >= 0 && col >= 0 && row < rows && col < cols; }
    CellItem& cell(int row, int col) { return cells[row * cols + col]; }
    const CellItem& cell(int row, int col) const { return cells[row * cols + col]; }
    // The cell at (row, col) covers or owns: its top-left cell.
    std::pair<int, int> owner(int row, int col) const;
    // Merges the rectangle into its top-left cell (contents appended to it); false when it is refused.
    bool merge(int topRow, int leftCol, int rowSpan, int colSpan);
    // Keeps the first n rows (adds fresh rows when n is larger).
    void setRowCount(int n);
};

// Writes items at the end of a document with the formats of the catalogue. A document's last block that nothing
// has been written to (after clear(), after a table) is a placeholder: the next paragraph fills it instead of
// starting a new one.
class DocumentAppender {
public:
    DocumentAppender(QTextDocument* document, const StyleCatalogue* catalogue);

    // Empties the document; its one block becomes the placeholder.
    void clear();
    // Whether the last block is an unwritten placeholder.
    bool atPlaceholder() const;
    // Makes the last block a placeholder (with paragraph style 0).
    void markPlaceholder();
    // Cuts the document from the top-level block at `position` to its end: what is appended next follows what
    // stands before that block.
    void cutFrom(int position);
    void appendParagraph(const ParagraphItem& paragraph);
    // Appends a run to the last paragraph (a placeholder becomes a paragraph of style 0).
    void appendRun(const RunItem& run);
    void appendTable(const TableItem& table);

    // Inserts a table at the cursor (splitting its block); the cursor ends in the block after the table.
    static QTextTable* insertTable(QTextCursor& cursor, const TableItem& table, const StyleCatalogue& catalogue);
    // Inserts runs at the cursor.
    static void insertRun(QTextCursor& cursor, const RunItem& run, const StyleCatalogue& catalogue);

private:
    QTextDocument* m_document;
    const StyleCatalogue* m_catalogue;
};

// The pictures the source document shows, as resources of the target (before its content is inserted there).
void CopyPictureResources(const QTextDocument& from, QTextDocument* to);

// Replaces the target's content by the source's as one edit of the target (one undo step), pictures brought
// along.
void ReplaceDocumentContent(QTextDocument* target, const QTextDocument& source);

// The resource name of a picture in a document (from its bytes, so equal pictures share one resource).
QString pictureResourceName(const QByteArray& bytes);

} // namespace qvx
