// Paragraphs, runs, pictures and tables as plain values, and their writing at the end of a QTextDocument.
#include "document/document_model.h"

#include "document/style_formats.h"

#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

namespace qvx {

namespace {

// A placeholder paragraph: merge() skips paragraphs flagged fresh when it gathers the text of
// covered cells, and drops an anchor's lone fresh paragraph once real text arrives.
ParagraphItem freshParagraph()
{
    ParagraphItem p;
    p.markStyle = 0;
    p.fresh = true;
    return p;
}

// Each new cell starts with one fresh paragraph, so writeParagraphs always has a paragraph for the
// cell's first block, and merge() can tell an untouched cell from a written one.
CellItem freshCell()
{
    CellItem c;
    c.paragraphs.append(freshParagraph());
    return c;
}

// Auto yields a default QTextLength; insertTable only applies a width when the kind is not Auto.
QTextLength textLength(const Width& w)
{
    switch (w.kind) {
    case Width::Percent:
        return QTextLength(QTextLength::PercentageLength, w.value);
    case Width::Pixels:
        return QTextLength(QTextLength::FixedLength, w.value);
    case Width::Auto:
        break;
    }
    return QTextLength();
}

// A negative markStyle means the paragraph mark follows the last text run, e.g. runs [text style
// 3, picture] give 3; a paragraph with no text run falls back to style 0.
int markStyleOf(const ParagraphItem& p)
{
    if (p.markStyle >= 0) {
        return p.markStyle;
    }
    for (qsizetype i = p.runs.size() - 1; i >= 0; --i) {
        if (!p.runs[i].isPicture) {
            return p.runs[i].textStyle;
        }
    }
    return 0;
}

// Page break and horizontal rule go into the base format, and the paragraph style from the
// catalogue is applied over it.
QTextBlockFormat paragraphFormat(const ParagraphItem& p, const StyleCatalogue& catalogue)
{
    QTextBlockFormat base;
    if (p.pageBreakBefore) {
        base.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    }
    if (p.horizontalRule) {
        base.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                         QTextLength(QTextLength::PercentageLength, 100));
    }
    return blockFormat(catalogue, p.paraStyle, base);
}

// Writes the paragraphs into the cursor's block and the blocks it starts after it.
void writeParagraphs(QTextCursor& cursor, const QList<ParagraphItem>& paragraphs, const StyleCatalogue& catalogue)
{
    // The first paragraph fills the block the cursor already stands in (a placeholder or a new
    // cell's block); each later one starts a block of its own. The mark style is set as the
    // block's char format, so an empty paragraph still keeps its style.
    bool first = true;
    for (const ParagraphItem& p : paragraphs) {
        const QTextBlockFormat bf = paragraphFormat(p, catalogue);
        const QTextCharFormat cf = charFormat(catalogue, markStyleOf(p));
        if (first) {
            cursor.setBlockFormat(bf);
            setBlockTextFormat(cursor, cf);
            first = false;
        } else {
            cursor.insertBlock(bf, cf);
        }
        for (const RunItem& run : p.runs) {
            DocumentAppender::insertRun(cursor, run, catalogue);
        }
    }
}

} // namespace

// Each picture resource is added to `to` under the name `from` uses, so pictures in fragments
// copied from `from` resolve in `to`.
void CopyPictureResources(const QTextDocument& from, QTextDocument* to)
{
    // Every block in document order, the cells of tables included.
    for (QTextBlock block = from.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) {
                const QUrl name(f.toImageFormat().name());
                to->addResource(QTextDocument::ImageResource, name, from.resource(QTextDocument::ImageResource, name));
            }
        }
    }
}

// The resources are copied before the fragment is inserted so its pictures find them. The whole
// replacement happens inside one edit block.
void ReplaceDocumentContent(QTextDocument* target, const QTextDocument& source)
{
    CopyPictureResources(source, target);
    QTextCursor cursor(target);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // The first paragraph keeps its own formats: the block the fragment lands in takes them first.
    const QTextBlock first = source.firstBlock();
    cursor.setBlockFormat(first.blockFormat());
    cursor.setBlockCharFormat(first.charFormat());
    cursor.insertFragment(QTextDocumentFragment(&source));
    cursor.endEditBlock();
}

// The name comes from the SHA-1 of the bytes, so identical pictures share one resource and
// different pictures get different names.
QString pictureResourceName(const QByteArray& bytes)
{
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
    return QStringLiteral("qvx-picture:") + QString::fromLatin1(hash);
}

// Negative sizes clamp to zero, giving an empty table; every cell starts fresh.
TableItem TableItem::grid(int rows, int cols)
{
    TableItem t;
    t.rows = qMax(0, rows);
    t.cols = qMax(0, cols);
    t.cells.fill(freshCell(), static_cast<qsizetype>(t.rows) * t.cols);
    return t;
}

// A covered cell's owner is found by scanning up and left for an uncovered cell whose span reaches
// it. Example: anchor (0,0) spanning 2×2 and a query at (1,1): (1,1), (1,0) and (0,1) are covered,
// and (0,0) has 0+2>1 in both directions, so it is returned. If no owner is found, the cell itself
// is returned.
std::pair<int, int> TableItem::owner(int row, int col) const
{
    if (!cell(row, col).covered) {
        return {row, col};
    }
    for (int r = row; r >= 0; --r) {
        for (int c = col; c >= 0; --c) {
            const CellItem& a = cell(r, c);
            if (!a.covered && r + a.rowSpan > row && c + a.colSpan > col) {
                return {r, c};
            }
        }
    }
    return {row, col};
}

bool TableItem::merge(int topRow, int leftCol, int rowSpan, int colSpan)
{
    if (!contains(topRow, leftCol) || rowSpan < 1 || colSpan < 1) {
        return false;
    }
    // Spans reaching past the table's edge are shortened to fit rather than refused.
    rowSpan = qMin(rowSpan, rows - topRow);
    colSpan = qMin(colSpan, cols - leftCol);
    const int bottom = topRow + rowSpan;
    const int right = leftCol + colSpan;
    for (int r = topRow; r < bottom; ++r) {
        for (int c = leftCol; c < right; ++c) {
            const auto [orow, ocol] = owner(r, c);
            const CellItem& o = cell(orow, ocol);
            // A span that sticks out of the rectangle would only partly overlap the new one, so
            // nothing is changed. Example: an existing 1×2 span at (0,1) and a merge of (0,0) over
            // 1×2: the owner of (0,1) has 1+2 > right 2, so the call fails.
            if (orow < topRow || ocol < leftCol || orow + o.rowSpan > bottom || ocol + o.colSpan > right) {
                return false;
            }
        }
    }
    CellItem& anchor = cell(topRow, leftCol);
    for (int r = topRow; r < bottom; ++r) {
        for (int c = leftCol; c < right; ++c) {
            if (r == topRow && c == leftCol) {
                continue;
            }
            CellItem& other = cell(r, c);
            if (!other.covered) {
                for (const ParagraphItem& p : other.paragraphs) {
                    if (p.fresh) {
                        continue;
                    }
                    // The anchor's placeholder gives way to the first real paragraph moved in.
                    // After that the anchor holds more than one paragraph, so this clears nothing
                    // again.
                    if (anchor.paragraphs.size() == 1 && anchor.paragraphs.first().fresh) {
                        anchor.paragraphs.clear();
                    }
                    anchor.paragraphs.append(p);
                }
            }
            // The covered cell is emptied; its text now lives in the anchor.
            other = CellItem();
            other.covered = true;
        }
    }
    anchor.rowSpan = rowSpan;
    anchor.colSpan = colSpan;
    return true;
}

void TableItem::setRowCount(int n)
{
    if (n < 0 || n == rows) {
        return;
    }
    // When shrinking, spans that would reach past the new last row are cut first. Example: rows 4
    // to 2, an anchor at row 1 with rowSpan 3 gets rowSpan 1; then resize drops the cells beyond n
    // rows.
    if (n < rows) {
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < cols; ++c) {
                CellItem& a = cell(r, c);
                if (!a.covered && r + a.rowSpan > n) {
                    a.rowSpan = n - r;
                }
            }
        }
        cells.resize(static_cast<qsizetype>(n) * cols);
    } else {
        for (qsizetype i = static_cast<qsizetype>(rows) * cols; i < static_cast<qsizetype>(n) * cols; ++i) {
            cells.append(freshCell());
        }
    }
    rows = n;
}

DocumentAppender::DocumentAppender(QTextDocument* document, const StyleCatalogue* catalogue)
    : m_document(document), m_catalogue(catalogue)
{}

void DocumentAppender::clear()
{
    // After clearing, the document's single block is marked as the placeholder for the next
    // append.
    m_document->clear();
    markPlaceholder();
}

// The placeholder property marks the last block as unwritten, so the next paragraph or table fills
// it instead of starting after it.
void DocumentAppender::markPlaceholder()
{
    QTextCursor c(m_document);
    c.movePosition(QTextCursor::End);
    QTextBlockFormat f = blockFormat(*m_catalogue, 0);
    f.setProperty(kPlaceholderProperty, true);
    c.setBlockFormat(f);
    c.setBlockCharFormat(charFormat(*m_catalogue, 0));
}

void DocumentAppender::cutFrom(int position)
{
    const QTextBlock block = m_document->findBlock(position);
    if (!block.isValid()) {
        return;
    }
    QTextCursor c(m_document);
    // After a paragraph its separator goes too; after a table the block that must follow it stays, emptied.
    const QTextBlock previous = block.previous();
    // A block whose previous block lies in a table must keep its own block, because Qt needs a
    // block after a table.
    const bool afterParagraph = previous.isValid() && !QTextCursor(previous).currentTable();
    c.setPosition(afterParagraph ? block.position() - 1 : block.position());
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    // If what remains ends in an empty block, that block is marked so the next append reuses it.
    if (m_document->lastBlock().length() <= 1) {
        markPlaceholder();
    }
}

bool DocumentAppender::atPlaceholder() const
{
    // An empty document's one block counts as unwritten too.
    const QTextBlock last = m_document->lastBlock();
    // A length of 1 means the block holds only its separator.
    return last.length() <= 1 &&
           (last.blockFormat().hasProperty(kPlaceholderProperty) || m_document->characterCount() <= 1);
}

void DocumentAppender::appendParagraph(const ParagraphItem& paragraph)
{
    QTextCursor c(m_document);
    c.movePosition(QTextCursor::End);
    // A written last block is kept, and the paragraph goes into a new block after it.
    if (!atPlaceholder()) {
        c.insertBlock();
    }
    writeParagraphs(c, {paragraph}, *m_catalogue);
}

void DocumentAppender::appendRun(const RunItem& run)
{
    QTextCursor c(m_document);
    c.movePosition(QTextCursor::End);
    // On the placeholder, the run resets the block to style 0 and, for text, takes its own style
    // as the block's char format.
    if (atPlaceholder()) {
        c.setBlockFormat(blockFormat(*m_catalogue, 0));
        if (!run.isPicture) {
            c.setBlockCharFormat(charFormat(*m_catalogue, run.textStyle));
        }
    }
    insertRun(c, run, *m_catalogue);
}

void DocumentAppender::appendTable(const TableItem& table)
{
    if (table.rows <= 0 || table.cols <= 0) {
        return;
    }
    if (atPlaceholder()) {
        // The table takes the placeholder's place unless the placeholder opens the document or follows a table.
        const QTextBlock last = m_document->lastBlock();
        const QTextBlock prev = last.previous();
        // The positions meet only when no frame mark lies between the two blocks; deleting the
        // separator then puts the table right after the preceding paragraph.
        if (prev.isValid() && prev.position() + prev.length() == last.position() && !QTextCursor(prev).currentTable()) {
            QTextCursor d(m_document);
            d.setPosition(last.position());
            d.deletePreviousChar();
        }
    }
    QTextCursor c(m_document);
    c.movePosition(QTextCursor::End);
    insertTable(c, table, *m_catalogue);
    // The empty block Qt leaves after the table becomes the placeholder.
    markPlaceholder();
}

QTextTable* DocumentAppender::insertTable(QTextCursor& cursor, const TableItem& table, const StyleCatalogue& catalogue)
{
    if (table.rows <= 0 || table.cols <= 0) {
        return nullptr;
    }
    // Borders are collapsed and cell spacing is zero. With a border width of 0, the border style
    // is forced to none.
    QTextTableFormat tf;
    tf.setBorder(table.borderWidth);
    tf.setBorderBrush(QColor::fromRgb(table.borderColor));
    tf.setBorderStyle(table.borderWidth > 0 ? table.borderStyle : QTextFrameFormat::BorderStyle_None);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(table.cellPadding);
    if (table.width.kind != Width::Auto) {
        tf.setWidth(textLength(table.width));
    }
    if (table.pageBreakBefore) {
        tf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    }
    if (!table.name.isEmpty()) {
        tf.setProperty(kTableNameProperty, table.name);
    }
    QList<QTextLength> columns(table.cols);
    bool anyColumn = false;
    // Column widths come only from uncovered single-column cells with a width set; when several
    // rows set one column, the lowest row's width wins.
    for (int r = 0; r < table.rows; ++r) {
        for (int c = 0; c < table.cols; ++c) {
            const CellItem& cell = table.cell(r, c);
            if (!cell.covered && cell.colSpan == 1 && cell.width.kind != Width::Auto) {
                columns[c] = textLength(cell.width);
                anyColumn = true;
            }
        }
    }
    if (anyColumn) {
        tf.setColumnWidthConstraints(columns);
    }

    QTextTable* t = cursor.insertTable(table.rows, table.cols, tf);
    // Cells are merged before any text is written, so each span holds only its anchor's
    // paragraphs; covered cells are skipped below.
    for (int r = 0; r < table.rows; ++r) {
        for (int c = 0; c < table.cols; ++c) {
            const CellItem& cell = table.cell(r, c);
            if (!cell.covered && (cell.rowSpan > 1 || cell.colSpan > 1)) {
                t->mergeCells(r, c, cell.rowSpan, cell.colSpan);
            }
        }
    }
    for (int r = 0; r < table.rows; ++r) {
        for (int c = 0; c < table.cols; ++c) {
            const CellItem& cell = table.cell(r, c);
            if (cell.covered) {
                continue;
            }
            QTextTableCell qc = t->cellAt(r, c);
            QTextCursor cc = qc.firstCursorPosition();
            // A cell with no paragraphs still gets one fresh paragraph, so it keeps the default
            // formats.
            writeParagraphs(cc, cell.paragraphs.isEmpty() ? QList<ParagraphItem>{freshParagraph()} : cell.paragraphs,
                            catalogue);
            if (cell.width.kind != Width::Auto) {
                // The cell width is stored as a custom property on the cell's format, beside the
                // table's column constraints.
                QTextCharFormat f = qc.format();
                f.setProperty(kCellWidthProperty, textLength(cell.width));
                qc.setFormat(f);
            }
        }
    }
    // The cursor moves past the table frame's closing mark into the block that follows the table.
    cursor.setPosition(t->lastPosition() + 1);
    return t;
}

void DocumentAppender::insertRun(QTextCursor& cursor, const RunItem& run, const StyleCatalogue& catalogue)
{
    // An empty text run writes nothing, and neither does a picture with no bytes.
    if (!run.isPicture) {
        if (!run.text.isEmpty()) {
            cursor.insertText(run.text, charFormat(catalogue, run.textStyle));
        }
        return;
    }
    if (run.picture.bytes.isEmpty()) {
        return;
    }
    const QString name = pictureResourceName(run.picture.bytes);
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), run.picture.bytes);
    QTextImageFormat f;
    f.setName(name);
    // The size is set only when both dimensions are positive; otherwise the picture shows at its
    // natural size.
    if (run.picture.size.width() > 0 && run.picture.size.height() > 0) {
        f.setWidth(run.picture.size.width());
        f.setHeight(run.picture.size.height());
    }
    cursor.insertImage(f);
}

} // namespace qvx
