// The document sink over a QTextDocument and its style catalogue.
#include "document/text_document_sink.h"

#include "document/rtf_reader.h"
#include "document/style_formats.h"
#include "document/style_ini.h"
#include "platform/input_file.h"
#include "platform/save_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <utility>

namespace qvx {

namespace {

// Appends one text (possibly with line breaks) to the paragraphs of a cell.
void addToCell(CellItem& cell, const QString& text, int textStyle, int paraStyle)
{
    // The text is split at its line breaks and each piece becomes a run of textStyle. Only the
    // first piece may join a paragraph that is already there; each later piece opens a paragraph
    // of its own.
    const QStringList pieces = paragraphTexts(text);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        RunItem run;
        run.text = pieces[i];
        run.textStyle = textStyle;
        // A piece starts a paragraph when it is not the first, or when a paragraph style is given
        // instead of Continue. For "a\nb" with Continue, "a" joins the cell's last paragraph and
        // "b" starts a new one.
        const bool startsParagraph = i > 0 || paraStyle != DocumentSink::Continue;
        if (i == 0 && cell.paragraphs.size() == 1 && cell.paragraphs.first().fresh) {
            // The cell's initial paragraph takes the first text, in the paragraph style asked for.
            ParagraphItem& p = cell.paragraphs.first();
            p.fresh = false;
            p.markStyle = -1;
            if (paraStyle != DocumentSink::Continue) {
                p.paraStyle = paraStyle;
            }
            p.runs.append(run);
            continue;
        }
        // A Continue text going into a cell that has no paragraph still gets one, in style 0.
        if (startsParagraph || cell.paragraphs.isEmpty()) {
            ParagraphItem p;
            // A later piece takes the style of the paragraph just before it. A first piece falls
            // back to style 0 only when Continue meets an empty cell. With paraStyle 3 and "x\ny",
            // both paragraphs get style 3.
            p.paraStyle =
                i > 0 ? cell.paragraphs.last().paraStyle : (paraStyle == DocumentSink::Continue ? 0 : paraStyle);
            cell.paragraphs.append(p);
        }
        cell.paragraphs.last().runs.append(run);
    }
}

// A run that carries the picture's bytes and its size, as given by the caller, in place of text.
RunItem pictureRun(const QByteArray& bytes, double width, double height)
{
    RunItem run;
    run.isPicture = true;
    run.picture.bytes = bytes;
    run.picture.size = QSizeF(width, height);
    return run;
}

// The builder's tables without a preferred width take the whole available width, as their long texts would make
// them anyway; narrower columns would break words that cannot wrap.
void fullWidthUnlessSet(TableItem& table)
{
    // A Percent width set by SetTableWidthPercent stays as it is.
    if (table.width.kind == Width::Auto) {
        table.width = Width{Width::Percent, 100};
    }
}

} // namespace

QStringList paragraphTexts(const QString& text)
{
    // The regex is compiled once for all calls. CR LF comes first in the alternation, so the pair
    // is one break rather than two with an empty piece between. An empty text still yields one
    // empty piece, so callers always get at least one paragraph.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n|\u2029"));
    return text.split(breaks);
}

// The appender and the caret both work on the same document, and the caret starts at its
// beginning.
TextDocumentSink::TextDocumentSink(QTextDocument* document, StyleCatalogue* catalogue)
    : m_document(document), m_catalogue(catalogue), m_appender(document, catalogue), m_caret(document)
{}

const TableItem* TextDocumentSink::table(TableId id) const
{
    // std::map nodes do not move, so the pointer stays valid until InsertTable or
    // InsertTableAtCaret erases the entry.
    const auto it = m_tables.find(id);
    return it == m_tables.end() ? nullptr : &it->second;
}

TableItem* TextDocumentSink::findTable(TableId id)
{
    const auto it = m_tables.find(id);
    return it == m_tables.end() ? nullptr : &it->second;
}

CellItem* TextDocumentSink::findCell(TableId id, int row, int col)
{
    TableItem* t = findTable(id);
    // An unknown table, a row or column out of range, or a cell covered by a merge gives null.
    // Every cell command then does nothing.
    if (!t || !t->contains(row, col) || t->cell(row, col).covered) {
        return nullptr;
    }
    return &t->cell(row, col);
}

void TextDocumentSink::Clear()
{
    // m_nextTable is not reset, so ids handed out before Clear never match a table made after it.
    m_appender.clear();
    m_tables.clear();
    m_caret = QTextCursor(m_document);
    m_pageBreak = false;
}

bool TextDocumentSink::loadRtf(const QByteArray& rtf)
{
    // Detached tables are dropped whether or not the RTF loads. On failure, documentFromRtf has
    // filled m_error, and the appender and caret are reset to the document's start.
    m_tables.clear();
    if (!documentFromRtf(rtf, m_document, m_catalogue, RtfStyles::Merge, &m_error)) {
        m_appender.clear();
        m_caret = QTextCursor(m_document);
        return false;
    }
    m_caret = QTextCursor(m_document);
    return true;
}

bool TextDocumentSink::LoadHeader(const QByteArray& stream)
{
    return loadRtf(stream);
}

void TextDocumentSink::AddItem(const QString& text, int textStyle, int paraStyle)
{
    const QStringList pieces = paragraphTexts(text);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        RunItem run;
        run.text = pieces[i];
        run.textStyle = textStyle;
        // A first piece with Continue joins the paragraph the appender left open.
        if (i == 0 && paraStyle == Continue) {
            m_appender.appendRun(run);
            continue;
        }
        ParagraphItem p;
        if (i > 0) {
            // A later piece takes the paragraph style of the document's last block, which is the
            // paragraph this call just appended. AddItem("x\ny", 2, 5) gives two paragraphs of
            // style 5.
            p.paraStyle = paraStyleOf(m_document->lastBlock().blockFormat());
        } else {
            p.paraStyle = paraStyle;
            // std::exchange takes the pending break and clears it, so it applies to one paragraph
            // only.
            p.pageBreakBefore = std::exchange(m_pageBreak, false);
        }
        p.markStyle = textStyle;
        p.runs.append(run);
        m_appender.appendParagraph(p);
    }
}

void TextDocumentSink::AddPageBreak()
{
    // Only a flag is set. The break lands on the next paragraph of AddItem, the next AddPicture or
    // the next InsertTable, and two calls in a row still make one break.
    m_pageBreak = true;
}

void TextDocumentSink::AddPicture(const QByteArray& bytes, double width, double height, int paraStyle)
{
    ParagraphItem p;
    // A picture always gets a paragraph of its own, so Continue maps to style 0.
    p.paraStyle = paraStyle == Continue ? 0 : paraStyle;
    p.pageBreakBefore = std::exchange(m_pageBreak, false);
    p.runs.append(pictureRun(bytes, width, height));
    m_appender.appendParagraph(p);
}

void TextDocumentSink::CellAddPicture(TableId table, int row, int col, const QByteArray& bytes, double width,
                                      double height, int paraStyle)
{
    CellItem* cell = findCell(table, row, col);
    if (!cell) {
        return;
    }
    // The picture goes where text would: into the cell's fresh paragraph, the open one, or a new one.
    const RunItem run = pictureRun(bytes, width, height);
    if (cell->paragraphs.size() == 1 && cell->paragraphs.first().fresh) {
        ParagraphItem& p = cell->paragraphs.first();
        p.fresh = false;
        if (paraStyle != Continue) {
            p.paraStyle = paraStyle;
        }
        p.runs.append(run);
    } else if (paraStyle == Continue && !cell->paragraphs.isEmpty()) {
        cell->paragraphs.last().runs.append(run);
    } else {
        ParagraphItem p;
        p.paraStyle = paraStyle == Continue ? 0 : paraStyle;
        p.runs.append(run);
        cell->paragraphs.append(p);
    }
}

DocumentSink::TableId TextDocumentSink::CreateTable(int rows, int cols)
{
    // Ids start at 1 and grow. The table stays detached in m_tables until one of the insert calls
    // moves it into the document.
    const TableId id = m_nextTable++;
    m_tables.emplace(id, TableItem::grid(rows, cols));
    return id;
}

void TextDocumentSink::CellClear(TableId table, int row, int col)
{
    if (CellItem* cell = findCell(table, row, col)) {
        // The cell gets the paragraphs a new 1×1 grid cell starts with, so the next CellAdd fills
        // that fresh paragraph again.
        cell->paragraphs = TableItem::grid(1, 1).cells.first().paragraphs;
    }
}

void TextDocumentSink::CellAdd(TableId table, int row, int col, const QString& text, int textStyle, int paraStyle)
{
    if (CellItem* cell = findCell(table, row, col)) {
        addToCell(*cell, text, textStyle, paraStyle);
    }
}

void TextDocumentSink::MergeCells(TableId table, int topRow, int leftCol, int colSpan, int rowSpan)
{
    if (TableItem* t = findTable(table)) {
        // The sink's arguments come colSpan before rowSpan, while merge takes rowSpan first.
        t->merge(topRow, leftCol, rowSpan, colSpan);
    }
}

void TextDocumentSink::SetTableWidthPercent(TableId table, int percent)
{
    if (TableItem* t = findTable(table)) {
        // The percent is capped at 100, so 150 becomes 100. Zero or less resets to a default
        // Width().
        t->width = percent > 0 ? Width{Width::Percent, static_cast<double>(qMin(percent, 100))} : Width();
    }
}

void TextDocumentSink::SetCellWidthPercent(TableId table, int row, int col, int percent)
{
    if (CellItem* cell = findCell(table, row, col)) {
        cell->width = percent > 0 ? Width{Width::Percent, static_cast<double>(qMin(percent, 100))} : Width();
    }
}

void TextDocumentSink::SetCellWidth(TableId table, int row, int col, int pixels)
{
    if (CellItem* cell = findCell(table, row, col)) {
        // A width of zero or less resets the cell to a default Width().
        cell->width = pixels > 0 ? Width{Width::Pixels, static_cast<double>(pixels)} : Width();
    }
}

void TextDocumentSink::SetRowCount(TableId table, int rows)
{
    if (TableItem* t = findTable(table)) {
        t->setRowCount(rows);
    }
}

void TextDocumentSink::HideTableBorders(TableId table)
{
    if (TableItem* t = findTable(table)) {
        t->borderWidth = 0;
    }
}

void TextDocumentSink::InsertTable(const QString& name, TableId table)
{
    const auto it = m_tables.find(table);
    if (it == m_tables.end()) {
        return;
    }
    // The entry is moved out and erased, so the id is spent. A second InsertTable with the same id
    // does nothing.
    TableItem t = std::move(it->second);
    m_tables.erase(it);
    t.name = name;
    fullWidthUnlessSet(t);
    // A break already set on the table stays. Otherwise the pending break is consumed here.
    t.pageBreakBefore = t.pageBreakBefore || std::exchange(m_pageBreak, false);
    m_appender.appendTable(t);
}

void TextDocumentSink::ReplaceMarker(const QString& name, const QString& text)
{
    const QString marker = QStringLiteral("<<") + name + QStringLiteral(">>");
    const QStringList pieces = paragraphTexts(text);
    QTextCursor last;
    int from = 0;
    QTextCursor edit(m_document);
    // All replacements form one edit block, so one undo reverts them all.
    edit.beginEditBlock();
    for (;;) {
        // Each search starts where the last replacement ended. A replacement that itself contains
        // the marker is therefore not found again, and the loop ends.
        QTextCursor found = m_document->find(marker, from);
        if (found.isNull()) {
            break;
        }
        // The replacement takes the style of the marker's first character.
        QTextCursor probe(m_document);
        // A cursor's charFormat is that of the character before its position, so +1 reads the
        // marker's first character.
        probe.setPosition(found.selectionStart() + 1);
        const QTextCharFormat format = probe.charFormat();
        const QTextBlockFormat blockFormat = found.blockFormat();
        found.removeSelectedText();
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0) {
                // Each later piece becomes a paragraph with the marker paragraph's block format
                // and the marker's character format.
                found.insertBlock(blockFormat, format);
            }
            found.insertText(pieces[i], format);
        }
        from = found.position();
        last = found;
    }
    edit.endEditBlock();
    // The caret ends after the last replacement, or at the document's start when no marker was
    // found.
    m_caret = last.isNull() ? QTextCursor(m_document) : last;
}

bool TextDocumentSink::SaveStyles(const QString& path, const QString& section)
{
    return saveStyleTable(*m_catalogue, path, section, &m_error);
}

bool TextDocumentSink::LoadStyles(const QString& path, const QString& section)
{
    // The catalogue as it was is kept so that restyleDocument can map old styles to new ones. When
    // loading fails, the document is not restyled.
    const StyleCatalogue previous = *m_catalogue;
    if (!loadStyleTable(m_catalogue, path, section, &m_error)) {
        return false;
    }
    restyleDocument(m_document, m_catalogue, &previous);
    return true;
}

bool TextDocumentSink::LoadTemplate(const QString& path)
{
    QByteArray bytes;
    if (!ReadInputFile(path, InputKind::Document, &bytes, &m_error)) {
        // A template that cannot be read clears the whole sink, not only the document.
        Clear();
        return false;
    }
    return loadRtf(bytes);
}

bool TextDocumentSink::FindNext(const QString& text)
{
    if (text.isEmpty()) {
        return false;
    }
    // A forward search from a cursor with a selection begins after that selection. Repeated calls
    // therefore step through successive occurrences, and the caret stays put when nothing more is
    // found.
    const QTextCursor found = m_document->find(text, m_caret);
    if (found.isNull()) {
        return false;
    }
    m_caret = found;
    return true;
}

void TextDocumentSink::CaretToStart()
{
    m_caret = QTextCursor(m_document);
}

void TextDocumentSink::InsertTableAtCaret(const QString& name, TableId table)
{
    const auto it = m_tables.find(table);
    if (it == m_tables.end()) {
        return;
    }
    TableItem t = std::move(it->second);
    m_tables.erase(it);
    t.name = name;
    fullWidthUnlessSet(t);
    // A table with no rows or columns is dropped, since it was already erased, and nothing is
    // inserted.
    if (t.rows <= 0 || t.cols <= 0) {
        return;
    }
    QTextCursor c = m_caret;
    // Text the caret selects, such as a FindNext match, is replaced by the table.
    c.removeSelectedText();
    // Our documents hold no table inside a table: a caret in a cell puts the table after the outermost one.
    QTextTable* outer = nullptr;
    for (QTextTable* in = c.currentTable(); in;
         in = in->parentFrame() ? qobject_cast<QTextTable*>(in->parentFrame()) : nullptr) {
        outer = in;
    }
    if (outer) {
        // lastPosition()+1 is the first position after the table.
        c.setPosition(outer->lastPosition() + 1);
    }
    DocumentAppender::insertTable(c, t, *m_catalogue);
    m_caret = c;
}

} // namespace qvx
