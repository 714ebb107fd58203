// Tables: row and cell definitions, the cells and rows of text, and the table built from them on one grid of
// columns, with merged cells and widths.
#include "document/rtf_reader_state.h"

#include <QTextFrameFormat>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qvx::rtf {

namespace {

// A cell's left and right edges, in twips.
struct CellSpan {
    int left;
    int right;
};

// Each row's cells as spans from its left edge; every edge goes into *edges too.
QList<QList<CellSpan>> cellSpans(const QList<PendingRow>& rows, QList<int>* edges)
{
    QList<QList<CellSpan>> spans;
    for (const PendingRow& row : rows) {
        QList<CellSpan> rowSpans;
        int left = row.def.left;
        for (qsizetype i = 0; i < row.cells.size(); ++i) {
            int right = left + 1440;
            if (i < row.def.cells.size() && row.def.cells[i].hasRight) {
                right = row.def.cells[i].right;
            }
            if (right <= left) {
                right = left + 1;
            }
            rowSpans.append({left, right});
            *edges << left << right;
            left = right;
        }
        spans.append(rowSpans);
    }
    return spans;
}

// The column edges: every cell boundary of every row, near ones taken as one, at most kMaxTableColumns columns.
QList<int> columnEdges(QList<int> edges)
{
    std::sort(edges.begin(), edges.end());
    QList<int> columns;
    for (int e : edges) {
        if (columns.isEmpty() || e - columns.last() > 20) {
            columns.append(e);
        }
    }
    while (columns.size() > kMaxTableColumns + 1) {
        // Too many edges: drop the one closest to its left neighbour.
        qsizetype best = 1;
        for (qsizetype i = 2; i < columns.size(); ++i) {
            if (columns[i] - columns[i - 1] < columns[best] - columns[best - 1]) {
                best = i;
            }
        }
        columns.removeAt(best);
    }
    return columns;
}

// The column edge nearest to x.
int nearestEdge(const QList<int>& columns, int x)
{
    qsizetype best = 0;
    for (qsizetype i = 1; i < columns.size(); ++i) {
        if (std::abs(columns[i] - x) < std::abs(columns[best] - x)) {
            best = i;
        }
    }
    return static_cast<int>(best);
}

// A table laid out on its grid row by row: for each grid position, the top-left cell that covers it (to extend
// merges to the right and downwards).
class TableGrid {
public:
    TableGrid(TableItem table, const QList<int>& columns)
        : m_table(std::move(table)), m_columns(columns), m_cols(m_table.cols),
          m_ownerRow(m_table.rows, QList<int>(m_cols, -1)), m_ownerCol(m_table.rows, QList<int>(m_cols, -1))
    {}

    void placeRow(int r, const PendingRow& row, const QList<CellSpan>& spans);

    // The table without the columns that no cell starts in.
    TableItem withoutSpannedColumns() const;

private:
    bool joinLeft(int r, int anchorCol, int start, int end, const QList<ParagraphItem>& content, bool hasContent);
    bool joinAbove(int r, int start, int end, const QList<ParagraphItem>& content, bool hasContent);
    void placeCell(int r, int start, int end, const CellDef& def, CellSpan span, const QList<ParagraphItem>& content);
    void cover(int r, int from, int to, int anchorRow, int anchorCol);

    TableItem m_table;
    const QList<int>& m_columns;
    int m_cols;
    QList<QList<int>> m_ownerRow;
    QList<QList<int>> m_ownerCol;
};

void TableGrid::placeRow(int r, const PendingRow& row, const QList<CellSpan>& spans)
{
    int next = 0;
    int previousAnchor = -1;
    for (qsizetype i = 0; i < row.cells.size(); ++i) {
        const CellDef def = i < row.def.cells.size() ? row.def.cells[i] : CellDef();
        const int start = std::max(next, nearestEdge(m_columns, spans[i].left));
        const QList<ParagraphItem>& content = row.cells[i];
        const bool hasContent =
            std::any_of(content.begin(), content.end(), [](const ParagraphItem& p) { return !p.runs.isEmpty(); });
        if (start >= m_cols) {
            // No room left in the row: the text goes to the row's last cell.
            if (previousAnchor >= 0 && hasContent) {
                m_table.cell(r, previousAnchor).paragraphs.append(content);
            }
            continue;
        }
        const int end = std::clamp(nearestEdge(m_columns, spans[i].right), start + 1, m_cols);
        const bool joined = (def.hMerge && joinLeft(r, previousAnchor, start, end, content, hasContent)) ||
                            (def.vMerge && joinAbove(r, start, end, content, hasContent));
        if (!joined) {
            placeCell(r, start, end, def, spans[i], content);
            previousAnchor = start;
        }
        next = end;
    }
}

// A cell merged with the one on its left, when that one ends where it starts and spans one row.
bool TableGrid::joinLeft(int r, int anchorCol, int start, int end, const QList<ParagraphItem>& content, bool hasContent)
{
    if (anchorCol < 0) {
        return false;
    }
    CellItem& anchor = m_table.cell(r, anchorCol);
    if (anchor.rowSpan != 1 || anchorCol + anchor.colSpan != start) {
        return false;
    }
    cover(r, start, end, r, anchorCol);
    anchor.colSpan = end - anchorCol;
    if (hasContent) {
        anchor.paragraphs.append(content);
    }
    return true;
}

// A cell merged with the one above, when that one has the same columns and ends on the row before.
bool TableGrid::joinAbove(int r, int start, int end, const QList<ParagraphItem>& content, bool hasContent)
{
    if (r == 0 || m_ownerRow[r - 1][start] < 0) {
        return false;
    }
    const int ar = m_ownerRow[r - 1][start];
    const int ac = m_ownerCol[r - 1][start];
    CellItem& anchor = m_table.cell(ar, ac);
    if (ac != start || ac + anchor.colSpan != end || ar + anchor.rowSpan != r) {
        return false;
    }
    anchor.rowSpan += 1;
    cover(r, start, end, ar, ac);
    if (hasContent) {
        anchor.paragraphs.append(content);
    }
    return true;
}

void TableGrid::placeCell(int r, int start, int end, const CellDef& def, CellSpan span,
                          const QList<ParagraphItem>& content)
{
    CellItem& cell = m_table.cell(r, start);
    if (!content.isEmpty()) {
        cell.paragraphs = content;
    }
    cell.colSpan = end - start;
    cover(r, start + 1, end, r, start);
    m_ownerRow[r][start] = r;
    m_ownerCol[r][start] = start;
    if (def.widthType == 2 && def.width > 0) {
        cell.width = Width{Width::Percent, std::min(100.0, def.width / 50.0)};
    } else if (def.widthType == 3 && def.width > 0) {
        cell.width = Width{Width::Pixels, std::round(def.width / double(kTwipsPerPixel))};
    } else if (def.widthType == 0 && def.hasRight && cell.colSpan == 1) {
        cell.width = Width{Width::Pixels, std::max(1.0, std::round((span.right - span.left) / double(kTwipsPerPixel)))};
    }
}

void TableGrid::cover(int r, int from, int to, int anchorRow, int anchorCol)
{
    for (int c = from; c < to; ++c) {
        m_table.cell(r, c).covered = true;
        m_table.cell(r, c).paragraphs.clear();
        m_ownerRow[r][c] = anchorRow;
        m_ownerCol[r][c] = anchorCol;
    }
}

// A column that no cell starts in (every row spans it from the left) has no edge of its own: it goes, so that the
// table writes and reads back as it is.
TableItem TableGrid::withoutSpannedColumns() const
{
    QList<int> kept;
    for (int c = 0; c < m_cols; ++c) {
        bool starts = c == 0;
        for (int r = 0; r < m_table.rows && !starts; ++r) {
            starts = m_ownerCol[r][c] < 0 || m_ownerCol[r][c] == c;
        }
        if (starts) {
            kept.append(c);
        }
    }
    if (kept.size() == m_cols) {
        return m_table;
    }
    TableItem narrow = TableItem::grid(m_table.rows, static_cast<int>(kept.size()));
    narrow.name = m_table.name;
    narrow.width = m_table.width;
    narrow.borderWidth = m_table.borderWidth;
    narrow.borderColor = m_table.borderColor;
    narrow.borderStyle = m_table.borderStyle;
    narrow.cellPadding = m_table.cellPadding;
    for (int r = 0; r < m_table.rows; ++r) {
        for (qsizetype i = 0; i < kept.size(); ++i) {
            CellItem cell = m_table.cell(r, kept[i]);
            if (!cell.covered) {
                const int end = kept[i] + cell.colSpan;
                cell.colSpan =
                    static_cast<int>(std::count_if(kept.begin() + i, kept.end(), [end](int k) { return k < end; }));
            }
            narrow.cell(r, static_cast<int>(i)) = cell;
        }
    }
    return narrow;
}

} // namespace

void Reader::openTableName(Kw, bool, int)
{
    g().dest = Dest::QvxTableName;
    m_tableName.clear();
}

void Reader::endTableName()
{
    m_rowDef.name = m_tableName;
    m_tableName.clear();
}

void Reader::tableProperty(Kw kw, bool, int param)
{
    switch (kw) {
    case Kw::RowDefaults:
        m_rowDef = RowDef();
        m_cellDef = CellDef();
        m_target = Target::None;
        return;
    case Kw::CellX:
        if (m_rowDef.cells.size() < kMaxTableColumns) {
            m_cellDef.right = param;
            m_cellDef.hasRight = true;
            m_rowDef.cells.append(m_cellDef);
        }
        m_cellDef = CellDef();
        m_target = Target::None;
        return;
    case Kw::CellVMergeFirst:
        m_cellDef.vMergeFirst = true;
        return;
    case Kw::CellVMerge:
        m_cellDef.vMerge = true;
        return;
    case Kw::CellMerge:
        m_cellDef.hMerge = true;
        return;
    case Kw::CellWidth:
        m_cellDef.width = param;
        return;
    case Kw::CellWidthType:
        m_cellDef.widthType = param;
        return;
    case Kw::CellBorderTop:
        m_target = Target::CellTop;
        return;
    case Kw::CellBorderBottom:
        m_target = Target::CellBottom;
        return;
    case Kw::CellBorderLeft:
        m_target = Target::CellLeft;
        return;
    case Kw::CellBorderRight:
        m_target = Target::CellRight;
        return;
    case Kw::RowLeft:
        m_rowDef.left = param;
        return;
    case Kw::RowGap:
        m_rowDef.gap = std::max(0, param);
        return;
    case Kw::RowPadding:
        m_rowDef.padding = std::max(0, param);
        return;
    case Kw::RowWidth:
        m_rowDef.width = param;
        return;
    case Kw::RowWidthType:
        m_rowDef.widthType = param;
        return;
    case Kw::RowBorderTop:
    case Kw::RowBorderBottom:
    case Kw::RowBorderLeft:
    case Kw::RowBorderRight:
    case Kw::RowBorderH:
    case Kw::RowBorderV:
        m_target = Target::Row;
        return;
    default:
        return; // \clmgf: the first cell of a merge needs nothing
    }
}

// \cell and \row end a cell and a row; a nested table's cells read as paragraphs of the cell it is in.
void Reader::tableBreak(Kw kw, bool, int)
{
    switch (kw) {
    case Kw::Cell:
        endCell(true);
        return;
    case Kw::NestCell:
        endParagraph(true);
        return;
    case Kw::Row:
        endRow();
        return;
    default:
        return; // \nestrow
    }
}

void Reader::endCell(bool cellMark)
{
    flushText();
    // The cell mark ends the cell's last paragraph, empty or not; a cell left open keeps what it has.
    if (cellMark || !m_paragraph.runs.isEmpty() || m_cellParagraphs.isEmpty() || m_paragraph.horizontalRule) {
        endParagraph(true);
    }
    if (m_row.cells.size() < kMaxTableColumns) {
        m_row.cells.append(m_cellParagraphs);
    } else {
        m_row.cells.last().append(m_cellParagraphs);
    }
    m_cellParagraphs.clear();
}

void Reader::endRow()
{
    flushText();
    if (!m_paragraph.runs.isEmpty() || !m_cellParagraphs.isEmpty()) {
        endCell(false);
    }
    if (m_row.cells.isEmpty()) {
        return;
    }
    m_row.def = m_rowDef;
    m_pendingCells += std::max(m_row.cells.size(), m_rowDef.cells.size());
    m_rows.append(m_row);
    m_row = PendingRow();
    if (m_rows.size() >= kMaxTableRows || m_pendingCells >= kMaxTableCells) {
        flushTable();
    }
}

void Reader::flushTable()
{
    if (!m_cellParagraphs.isEmpty()) {
        endCell(false);
    }
    if (!m_row.cells.isEmpty()) {
        m_row.def = m_rowDef;
        m_rows.append(m_row);
        m_row = PendingRow();
    }
    if (m_rows.isEmpty()) {
        return;
    }
    TableItem table = buildTable(m_rows);
    table.pageBreakBefore = m_tablePageBreak;
    m_tablePageBreak = false;
    m_rows.clear();
    m_pendingCells = 0;
    m_appender->appendTable(table);
}

TableItem Reader::buildTable(const QList<PendingRow>& rows) const
{
    QList<int> edges;
    const QList<QList<CellSpan>> spans = cellSpans(rows, &edges);
    const QList<int> columns = columnEdges(std::move(edges));
    const int cols = std::max<int>(1, static_cast<int>(columns.size()) - 1);
    TableGrid grid(tableFrame(rows.first().def, static_cast<int>(rows.size()), cols), columns);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        grid.placeRow(static_cast<int>(r), rows[r], spans[r]);
    }
    return grid.withoutSpannedColumns();
}

// The empty grid with what the first row says of the whole table: its name, width, padding and border.
TableItem Reader::tableFrame(const RowDef& first, int rows, int cols) const
{
    TableItem table = TableItem::grid(rows, cols);
    table.name = first.name;
    if (first.widthType == 2 && first.width > 0) {
        table.width = Width{Width::Percent, std::min(100.0, first.width / 50.0)};
    }
    const int padding = first.padding >= 0 ? first.padding : (first.gap >= 0 ? first.gap : 30);
    table.cellPadding = padding / double(kTwipsPerPixel);
    BorderLine border = first.border;
    if (!first.cells.isEmpty() && first.cells.first().top.style != 0) {
        border = first.cells.first().top;
    }
    table.borderWidth = border.style == 0 ? 0 : std::max(1.0, std::round(border.width / double(kTwipsPerPixel)));
    table.borderStyle = border.style == 2 ? QTextFrameFormat::BorderStyle_Double : QTextFrameFormat::BorderStyle_Solid;
    table.borderColor = color(border.color);
    return table;
}

} // namespace qvx::rtf
