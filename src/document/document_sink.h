// The document operations the report builder writes through: paragraphs of styled runs, tables, the letterhead.
#pragma once

#include "document/style_catalogue.h"

#include <QByteArray>
#include <QString>

namespace qvx {

// The report document as the builder sees it. Text styles and paragraph styles are indices of the style
// catalogue (ts::, ps::); a paragraph style `Continue` appends the run to the open paragraph. Rows and columns
// count from 0. Tables are built detached and then inserted; a table that is never inserted is dropped.
// Operations on a table id that CreateTable did not give, or on cells outside the table, do nothing.
class DocumentSink {
public:
    static constexpr int Continue = ps::Continue;
    using TableId = int;

    virtual ~DocumentSink() = default;

    // Empties the document.
    virtual void Clear() = 0;
    // Replaces the document by the stored header document (our RTF); the text and paragraph styles it uses that
    // the catalogue lacks are added to the catalogue. False, with an empty document, when it does not read.
    virtual bool LoadHeader(const QByteArray& stream) = 0;
    // Appends text as a run in textStyle: in a new paragraph of paraStyle, or in the open one for `Continue`.
    // An empty text makes an empty paragraph (or nothing visible); a line break in text starts a new paragraph
    // of the same paragraph style.
    virtual void AddItem(const QString& text, int textStyle, int paraStyle) = 0;

    // Ends the page: the next paragraph or table starts on a new one.
    virtual void AddPageBreak() = 0;
    // Appends a picture (the bytes of a JPEG or PNG file) in a new paragraph of paraStyle, shown at width x height
    // document pixels (1/96 inch).
    virtual void AddPicture(const QByteArray& bytes, double width, double height, int paraStyle) = 0;

    // Makes a detached table; every cell holds one empty paragraph.
    virtual TableId CreateTable(int rows, int cols) = 0;
    // Empties a cell (it keeps one empty paragraph, which the next CellAdd fills).
    virtual void CellClear(TableId table, int row, int col) = 0;
    // Appends to a cell like AddItem.
    virtual void CellAdd(TableId table, int row, int col, const QString& text, int textStyle, int paraStyle) = 0;
    // Appends a picture to a cell like AddPicture.
    virtual void CellAddPicture(TableId table, int row, int col, const QByteArray& bytes, double width, double height,
                                int paraStyle) = 0;
    // Merges the rectangle of cells into its top-left cell (note the order: columns, then rows). A rectangle that
    // leaves the table is cut to it; one that overlaps an earlier merge only partly is refused.
    virtual void MergeCells(TableId table, int topRow, int leftCol, int colSpan, int rowSpan) = 0;
    // Preferred widths: percent of the available width (the whole table, or a cell and so its column)...
    virtual void SetTableWidthPercent(TableId table, int percent) = 0;
    virtual void SetCellWidthPercent(TableId table, int row, int col, int percent) = 0;
    // ... or pixels (1/96 inch).
    virtual void SetCellWidth(TableId table, int row, int col, int pixels) = 0;
    // Cuts the table to its first n rows.
    virtual void SetRowCount(TableId table, int rows) = 0;
    // Draws no lines around or between the cells (a table that only lines texts up, as a signature line does).
    virtual void HideTableBorders(TableId table) = 0;
    // Appends the table under the name at the end of the document. The next AddItem starts a paragraph after it.
    virtual void InsertTable(const QString& name, TableId table) = 0;

    // Replaces every "<<" + name + ">>" (letter case ignored) by text, from the start of the document, in the
    // style of the marker's first character; line breaks in text start new paragraphs. The caret ends after the
    // last replacement, or at the start when there was none.
    virtual void ReplaceMarker(const QString& name, const QString& text) = 0;

    // Writes / reads the style catalogue to / from a section of an INI file. Reading replaces the catalogue;
    // runs and paragraphs keep their index and take the new look, those whose index the new catalogue lacks
    // keep their look under a style found or appended for it.
    virtual bool SaveStyles(const QString& path, const QString& section) = 0;
    virtual bool LoadStyles(const QString& path, const QString& section) = 0;

    // The template report's operations.
    // Replaces the document by an RTF file, adding its styles to the catalogue; a file that does not read
    // leaves the document empty.
    virtual bool LoadTemplate(const QString& path) = 0;
    // Searches forward from the caret, letter case ignored; when found, selects the text and returns true.
    virtual bool FindNext(const QString& text) = 0;
    virtual void CaretToStart() = 0;
    // Inserts the table under the name at the caret (the selection is replaced); the caret ends after it.
    virtual void InsertTableAtCaret(const QString& name, TableId table) = 0;
};

} // namespace qvx
