// Table columns wide enough for their words: what each column of a laid-out table lacks for its widest word and
// what it can spare, and the column widths that keep every word whole.
#include "document/table_widths.h"

#include "document/document_export.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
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

// A block whose widest word does not fit its lines for the margins of its style (a heading style indented on
// both sides) gives up as much of them as the word needs, on both sides alike. Whether it changed.
bool narrowMargins(const QTextBlock& block)
{
    const QTextLayout* lines = block.layout();
    if (!lines || lines->lineCount() == 0) {
        return false;
    }
    double width = lines->lineAt(0).width();
    for (int i = 1; i < lines->lineCount(); ++i) {
        width = std::min(width, lines->lineAt(i).width());
    }
    QTextBlockFormat format = block.blockFormat();
    const double margins = format.leftMargin() + format.rightMargin();
    const double word = widestRuns(block).word;
    if (word <= 0 || word + kWordSlack <= width || margins <= 0) {
        return false;
    }
    const double keep = std::max(0.0, margins - (word + kWordSlack - width)) / margins;
    format.setLeftMargin(format.leftMargin() * keep);
    format.setRightMargin(format.rightMargin() * keep);
    QTextCursor(block).setBlockFormat(format);
    return true;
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

} // namespace

bool FitColumnsToWords(QTextDocument* document)
{
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    // Every table, nested ones too, in document order.
    std::vector<QTextTable*> tables;
    std::vector<QTextFrame*> frames{document->rootFrame()};
    while (!frames.empty()) {
        QTextFrame* frame = frames.back();
        frames.pop_back();
        const QList<QTextFrame*> children = frame->childFrames();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (auto* table = qobject_cast<QTextTable*>(*it)) {
                tables.push_back(table);
            }
            frames.push_back(*it);
        }
    }
    bool changed = false;
    // First the blocks of the cells whose own margins break a word.
    for (QTextTable* table : tables) {
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c) {
                    continue;
                }
                const QTextBlock last = cell.lastCursorPosition().block();
                for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid(); block = block.next()) {
                    changed = narrowMargins(block) || changed;
                    if (block == last) {
                        break;
                    }
                }
            }
        }
    }
    if (changed) {
        LaidOutPageCount(document);
    }
    // Then the columns whose words still lack room take it from those with room to spare.
    for (QTextTable* table : tables) {
        if (table->columns() < 2) {
            continue; // no column to take the room from
        }
        const std::vector<double> pitches = fittedPitches(columnsOf(table, layout));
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
        table->setFormat(format);
        changed = true;
    }
    return changed;
}

} // namespace qvx
