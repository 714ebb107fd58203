// Table columns wide enough for their words: a document's tables given column widths under which no
// word of their cells (a heading such as "Подтверждающий документ") is broken inside, as far as the table's width
// allows.
#pragma once

class QTextDocument;

namespace qvx {

// Makes room, in the document as it would be laid out now (its page size or text width set), for every word of a table
// cell that would not fit on a line: first a paragraph whose style's margins narrow it (a heading indented on
// both sides) gives up as much of them as the word needs; then a column still too narrow takes the width from the
// columns that have more than their words need. A word here is a run of letters with the punctuation words carry
// ("обозначение", "(VIN)", "т.д."); runs holding digits or the signs of formulas ("Сср=Сд*К", "96500/5.621") may still
// wrap anywhere. The columns keep their order and the table its width; the new widths are fixed, in the layout's
// pixels, and the table marked with kColumnsFittedProperty, so the document is meant for the page size it has (the
// painter's copy, the copy an export is written from). A table of one column, or with a
// column that lies only under merged cells, stays as it is. Returns whether a table or paragraph was changed (the
// document is then laid out anew). When the words of a table need more than its width, the columns with room keep just
// what their words need and the others share the rest in proportion to what each lacks. Each table is measured and
// fitted in a document of its own (its width, margin and fonts, without pages) and what changed is made in the
// document in one edit: the document itself need not be laid out before, and is laid out anew only once after,
// however many tables it holds.
// With AllFixed, every table whose columns each have a cell of their own is given fixed widths, those the layout
// gives it when no word needs more: a copy written for other word processors keeps the printed columns.
enum class ColumnWidths { WhereWordsNeed, AllFixed };
bool FitColumnsToWords(QTextDocument* document, ColumnWidths widths = ColumnWidths::WhereWordsNeed);

} // namespace qvx
