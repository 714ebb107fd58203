// Table columns wide enough for their words: what each column of a laid-out table lacks for its widest word and
// what it can spare, and the column widths that keep every word whole.
#include "document/table_widths.h"

#include "document/document_export.h"
#include "document/style_formats.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace qvx {

namespace {

// A word's width gets this much room beside it: rounding in the layout must not break it after all.
constexpr double kWordSlack = 2;

// The characters of a word besides letters: the punctuation words carry in running text.
bool wordCharacter(QChar c)
{
    static const QString punctuation = QStringLiteral("-.,;:!?()«»\"'’");
    return c.isLetter() || punctuation.contains(c);
}

// The widths a block's runs need: the widest word (letters with the punctuation words carry) and the widest run
// of any other characters, each piece measured in the font of its fragment (a run may go over fragments of
// different formats).
struct Runs {
    double word = 0;
    double other = 0;
};

Runs widestRuns(const QTextBlock& block)
{
    Runs widest;
    double run = 0;
    bool wordy = true;
    bool letter = false;
    auto close = [&] {
        double& kind = wordy && letter ? widest.word : widest.other;
        kind = std::max(kind, run);
        run = 0;
        wordy = true;
        letter = false;
    };
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QFontMetricsF metrics(fragment.charFormat().font());
        const QString text = fragment.text();
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && !text[i].isSpace()) {
                wordy = wordy && wordCharacter(text[i]);
                letter = letter || text[i].isLetter();
                continue;
            }
            if (i > start) {
                run += metrics.horizontalAdvance(text.mid(start, i - start));
            }
            if (i < text.size()) {
                close();
            }
            start = i + 1;
        }
    }
    close();
    return widest;
}

// The format a block whose widest word does not fit its lines for the margins of its style (a heading style
// indented on both sides) takes: it gives up as much of them as the word needs, on both sides alike. None when the
// block needs no change.
std::optional<QTextBlockFormat> narrowedMargins(const QTextBlock& block)
{
    const QTextLayout* lines = block.layout();
    if (!lines || lines->lineCount() == 0) {
        return std::nullopt;
    }
    double width = lines->lineAt(0).width();
    for (int i = 1; i < lines->lineCount(); ++i) {
        width = std::min(width, lines->lineAt(i).width());
    }
    QTextBlockFormat format = block.blockFormat();
    const double margins = format.leftMargin() + format.rightMargin();
    const double word = widestRuns(block).word;
    if (word <= 0 || word + kWordSlack <= width || margins <= 0) {
        return std::nullopt;
    }
    const double keep = std::max(0.0, margins - (word + kWordSlack - width)) / margins;
    format.setLeftMargin(format.leftMargin() * keep);
    format.setRightMargin(format.rightMargin() * keep);
    return format;
}

struct Column {
    double pitch = 0;   // from its left edge to the next column's: text, padding and border
    double lacking = 0; // what its widest word lacks in the narrowest line it is laid in
    double spare = -1;  // what it can give up without breaking a word or wrapping a run more than now; -1: unknown
};

// What the lines of a block lack for its widest word, and what they can give up: a run that wraps already (a
// long number, a formula) keeps the width it has, not more.
void measureBlock(const QTextBlock& block, Column* column)
{
    const QTextLayout* lines = block.layout();
    if (!lines || lines->lineCount() == 0) {
        return;
    }
    double width = lines->lineAt(0).width();
    for (int i = 1; i < lines->lineCount(); ++i) {
        width = std::min(width, lines->lineAt(i).width());
    }
    const Runs runs = widestRuns(block);
    const double word = runs.word > 0 ? runs.word + kWordSlack : 0;
    column->lacking = std::max(column->lacking, word - width);
    const double kept = std::max(word, std::min(width, runs.other + kWordSlack));
    const double spare = std::max(0.0, width - kept);
    column->spare = column->spare < 0 ? spare : std::min(column->spare, spare);
}

// The columns of a table as laid out: each one's pitch (from the places of its cells' text and the table's edges)
// and, from its cells of their own (not merged with another), what its words lack and what it can spare. None
// when a column has no such cell to place it by.
std::vector<Column> columnsOf(QTextTable* table, QAbstractTextDocumentLayout* layout)
{
    const int columns = table->columns();
    std::vector<Column> result(static_cast<size_t>(columns));
    std::vector<double> left(static_cast<size_t>(columns), -1);
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c || cell.columnSpan() != 1) {
                continue;
            }
            const QTextBlock first = cell.firstCursorPosition().block();
            const QTextBlock last = cell.lastCursorPosition().block();
            const double at = layout->blockBoundingRect(first).left();
            double& place = left[static_cast<size_t>(c)];
            place = place < 0 ? at : std::min(place, at);
            for (QTextBlock block = first; block.isValid(); block = block.next()) {
                measureBlock(block, &result[static_cast<size_t>(c)]);
                if (block == last) {
                    break;
                }
            }
        }
    }
    if (std::any_of(left.begin(), left.end(), [](double x) { return x < 0; })) {
        return {};
    }
    // Fixed widths are the pitches; otherwise they are taken from the places of the text, the last column
    // reaching the table's right edge with its text as far from its left edge as the first column's from the
    // table's left.
    const QList<QTextLength> constraints = table->format().columnWidthConstraints();
    const bool fixed = constraints.size() == columns &&
                       std::all_of(constraints.begin(), constraints.end(),
                                   [](const QTextLength& l) { return l.type() == QTextLength::FixedLength; });
    const QRectF frame = layout->frameBoundingRect(table);
    for (size_t c = 0; c < left.size(); ++c) {
        if (fixed) {
            result[c].pitch = constraints[static_cast<qsizetype>(c)].rawValue();
        } else if (c + 1 < left.size()) {
            result[c].pitch = left[c + 1] - left[c];
        } else {
            result[c].pitch = frame.right() - left[c] + (left.front() - frame.left());
        }
    }
    return result;
}

// The pitches that give the columns lacking room what their words need, as far as the others can spare it
// without breaking theirs; none (empty) when no word lacks room or no column can spare any.
std::vector<double> fittedPitches(const std::vector<Column>& columns)
{
    double lacking = 0;
    double spare = 0;
    for (const Column& c : columns) {
        if (c.lacking > 0) {
            lacking += c.lacking;
        } else {
            spare += std::max(0.0, c.spare);
        }
    }
    if (lacking <= 0 || spare <= 0) {
        return {};
    }
    const double moved = std::min(lacking, spare);
    std::vector<double> pitches;
    for (const Column& c : columns) {
        pitches.push_back(c.lacking > 0 ? c.pitch + c.lacking * moved / lacking
                                        : c.pitch - std::max(0.0, c.spare) * moved / spare);
    }
    return pitches;
}

// Every table in the frame (the frame itself when it is one), nested ones too, in document order.
std::vector<QTextTable*> tablesIn(QTextFrame* top)
{
    std::vector<QTextTable*> tables;
    std::vector<QTextFrame*> frames{top};
    while (!frames.empty()) {
        QTextFrame* frame = frames.back();
        frames.pop_back();
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            tables.push_back(table);
        }
        const QList<QTextFrame*> children = frame->childFrames();
        frames.insert(frames.end(), children.rbegin(), children.rend());
    }
    return tables;
}

// The blocks of a table's cell, in order (those of tables nested in it included).
template <typename Visit> void forEachCellBlock(const QTextTableCell& cell, Visit visit)
{
    const QTextBlock last = cell.lastCursorPosition().block();
    for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid(); block = block.next()) {
        visit(block);
        if (block == last) {
            break;
        }
    }
}

// The fitting itself, on the document's own layout (laid out here). Each change is a change of the document that Qt
// lays out anew from there to the end: the changes of a round are all measured on one layout and made in one edit,
// laid out once.
bool fitLaidOut(QTextDocument* document, const std::vector<QTextTable*>& tables, ColumnWidths widths)
{
    LaidOutPageCount(document);
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    bool changed = false;
    // First the blocks of the cells whose own margins break a word.
    std::vector<std::pair<int, QTextBlockFormat>> narrowed; // by block position
    for (QTextTable* table : tables) {
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c) {
                    continue;
                }
                forEachCellBlock(cell, [&](const QTextBlock& block) {
                    if (std::optional<QTextBlockFormat> format = narrowedMargins(block)) {
                        narrowed.emplace_back(block.position(), *format);
                    }
                });
            }
        }
    }
    if (!narrowed.empty()) {
        QTextCursor edit(document);
        edit.beginEditBlock();
        for (const auto& [position, format] : narrowed) {
            edit.setPosition(position);
            edit.setBlockFormat(format);
        }
        edit.endEditBlock();
        LaidOutPageCount(document);
        changed = true;
    }
    // Then the columns whose words still lack room take it from those with room to spare.
    std::vector<std::pair<QTextTable*, QTextTableFormat>> fitted;
    for (QTextTable* table : tables) {
        if (table->columns() < 2) {
            continue; // no column to take the room from
        }
        const std::vector<Column> columns = columnsOf(table, layout);
        std::vector<double> pitches = fittedPitches(columns);
        if (pitches.empty() && widths == ColumnWidths::AllFixed) {
            for (const Column& c : columns) {
                pitches.push_back(c.pitch);
            }
        }
        if (pitches.empty()) {
            continue;
        }
        // Fixed widths in the layout's pixels: the table keeps the width it has here.
        QList<QTextLength> constraints;
        for (const double p : pitches) {
            constraints << QTextLength(QTextLength::FixedLength, p);
        }
        QTextTableFormat format = table->format();
        format.setColumnWidthConstraints(constraints);
        format.setProperty(kColumnsFittedProperty, true);
        fitted.emplace_back(table, format);
    }
    if (!fitted.empty()) {
        QTextCursor edit(document);
        edit.beginEditBlock();
        for (const auto& [table, format] : fitted) {
            table->setFormat(format);
        }
        edit.endEditBlock();
        changed = true;
    }
    return changed;
}

// A document of one table of another (the tables nested in it along), set up as the other is (its width, margin
// and fonts) and showing its pictures: the table is laid out there with the same widths and lines as in the whole
// document, without the text around it and without pages (a table across a page end is laid out twice).
class TableCopy : public QTextDocument {
public:
    TableCopy(const QTextDocument& source, const QTextTable* table) : m_source(source)
    {
        setUndoRedoEnabled(false);
        setDefaultFont(source.defaultFont());
        setDefaultTextOption(source.defaultTextOption());
        setUseDesignMetrics(source.useDesignMetrics());
        setIndentWidth(source.indentWidth());
        setDocumentMargin(source.documentMargin());
        rootFrame()->setFrameFormat(source.rootFrame()->frameFormat());
        QTextCursor whole(const_cast<QTextDocument*>(&source));
        whole.setPosition(table->firstPosition() - 1);
        whole.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
        QTextCursor(this).insertFragment(QTextDocumentFragment(whole));
        setPageSize(QSizeF(source.pageSize().width(), -1));
    }

protected:
    QVariant loadResource(int type, const QUrl& name) override { return m_source.resource(type, name); }

private:
    const QTextDocument& m_source;
};

// Whether the copies are the tables, one for one: the same rows, columns and length.
bool sameShape(const std::vector<QTextTable*>& tables, const std::vector<QTextTable*>& copies)
{
    if (tables.size() != copies.size()) {
        return false;
    }
    for (size_t i = 0; i < tables.size(); ++i) {
        const QTextTable* t = tables[i];
        const QTextTable* c = copies[i];
        if (t->rows() != c->rows() || t->columns() != c->columns() ||
            t->lastPosition() - t->firstPosition() != c->lastPosition() - c->firstPosition()) {
            return false;
        }
    }
    return true;
}

// Makes in the table what fitting changed in its copy: the margins of its cells' blocks and its column widths.
void takeOver(QTextTable* table, const QTextTable* copy, QTextCursor* edit)
{
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c) {
                continue;
            }
            QTextBlock fitted = copy->cellAt(r, c).firstCursorPosition().block();
            forEachCellBlock(cell, [&](const QTextBlock& block) {
                const QTextBlockFormat wanted = fitted.blockFormat();
                QTextBlockFormat format = block.blockFormat();
                if (wanted.leftMargin() != format.leftMargin() || wanted.rightMargin() != format.rightMargin()) {
                    format.setLeftMargin(wanted.leftMargin());
                    format.setRightMargin(wanted.rightMargin());
                    edit->setPosition(block.position());
                    edit->setBlockFormat(format);
                }
                fitted = fitted.next();
            });
        }
    }
    if (copy->format().boolProperty(kColumnsFittedProperty)) {
        QTextTableFormat format = table->format();
        format.setColumnWidthConstraints(copy->format().columnWidthConstraints());
        format.setProperty(kColumnsFittedProperty, true);
        table->setFormat(format);
    }
}

} // namespace

bool FitColumnsToWords(QTextDocument* document, ColumnWidths widths)
{
    // Each table is fitted in a document of its own, where a change lays out only that table anew; what fitting
    // changed is then made here in one edit. Tables that stand in a frame other than a table are fitted here.
    struct Copy {
        std::unique_ptr<TableCopy> document;
        std::vector<QTextTable*> tables; // this document's tables, and
        std::vector<QTextTable*> copies; // their copies
    };
    std::vector<Copy> copies;
    for (QTextFrame* frame : document->rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        Copy c;
        c.tables = tablesIn(frame);
        if (c.tables.empty()) {
            continue;
        }
        if (table) {
            c.document = std::make_unique<TableCopy>(*document, table);
            c.copies = tablesIn(c.document->rootFrame());
        }
        if (!sameShape(c.tables, c.copies)) {
            return fitLaidOut(document, tablesIn(document->rootFrame()), widths);
        }
        copies.push_back(std::move(c));
    }
    bool changed = false;
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (Copy& c : copies) {
        if (!fitLaidOut(c.document.get(), c.copies, widths)) {
            continue;
        }
        for (size_t i = 0; i < c.tables.size(); ++i) {
            takeOver(c.tables[i], c.copies[i], &edit);
        }
        changed = true;
    }
    edit.endEditBlock();
    return changed;
}

} // namespace qvx
