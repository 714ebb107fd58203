// Tests of the document sinks: the QTextDocument sink's operations, the letterhead, and the recording sink's log.
#include "doc_test_support.h"
#include "document/document_export.h"
#include "document/document_model.h"
#include "document/rtf_reader.h"
#include "document/rtf_writer.h"
#include "document/style_formats.h"
#include "document/style_ini.h"
#include "document/text_document_sink.h"
#include "platform/program_paths.h"
#include "support/recording_sink.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/codepage.h"

#include <QDir>
#include <QFont>
#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

using namespace qvx;

namespace {

// Path of a named file in the source tree's refdata/document folder.
QString hutPath(const char* name)
{
    return QDir(test::refdataDocumentDir()).filePath(QString::fromLatin1(name));
}

// Looks only at the root frame's direct children, so a table inside a cell is never returned; null
// when the document has no table.
QTextTable* firstTable(QTextDocument& doc)
{
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto t = qobject_cast<QTextTable*>(it.currentFrame())) {
            return t;
        }
    }
    return nullptr;
}

// The spans of a table as "r,c:RxC" for each top-left cell.
QString spans(QTextTable* t)
{
    // Visits every grid position; for a position covered by a merge, cellAt returns the spanning
    // cell, whose row and column differ, so each cell is listed once. For a 2x1 merge at 0,0 in
    // three rows, position 1,0 is skipped and "0,0:2x1" appears alone. Spans print row span first.
    QStringList out;
    for (int r = 0; r < t->rows(); ++r) {
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (cell.row() == r && cell.column() == c) {
                out << QStringLiteral("%1,%2:%3x%4").arg(r).arg(c).arg(cell.rowSpan()).arg(cell.columnSpan());
            }
        }
    }
    return out.join(u' ');
}

// Fields follow MergeCells' argument order, with column span before row span, the reverse of the
// "RxC" that spans prints.
struct Merge {
    int top, left, colSpan, rowSpan;
};

} // namespace

// Lets QList<Merge> be a column of mergeRules' data table.
Q_DECLARE_METATYPE(QList<Merge>)

class TestDocumentSink : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void paragraphsAndRuns();
    void formatsFollowTheCatalogue();
    void tableAfterParagraph();
    void tableMergesAndWidths();
    void mergeRules_data();
    void mergeRules();
    void cellContent();
    void setRowCount();
    void tableOperationsOnUnknownIds();
    void replaceMarker_data();
    void replaceMarker();
    void replaceMarkerAcrossRunsAndCells();
    void letterhead_data();
    void letterhead();
    void badLetterhead();
    void loadStylesRestylesTheDocument();
    void templateOperations();
    void formattingCommands();
    void paragraphStyleCommand();
    void recordingSink();
    void replaceContentIsOneUndoStep();
    void pagesAsQtLaysThemOut();

private:
    // The document and catalogue are shared by every slot and reset by init before each one.
    QTextDocument m_doc;
    StyleCatalogue m_catalogue;
};

// Runs before each slot and each data row: default styles, empty document.
void TestDocumentSink::init()
{
    m_catalogue = StyleCatalogue::defaults();
    m_doc.clear();
}

// Resets the test seams after each slot, so what one slot sets there cannot reach the next.
void TestDocumentSink::cleanup()
{
    test::ResetTestSeams();
}

void TestDocumentSink::paragraphsAndRuns()
{
    TextDocumentSink sink(&m_doc, &m_catalogue);
    // Clear on an already empty document must leave it usable, as the next AddItem shows.
    sink.Clear();
    // Continue with no paragraph yet starts the first one, in paragraph style 0.
    sink.AddItem(QStringLiteral("после очистки"), ts::Normal, DocumentSink::Continue);
    sink.AddItem(QStringLiteral("ЗАКЛЮЧЕНИЕ"), ts::Heading, ps::Centered);
    sink.AddItem(QStringLiteral(" № 12/5"), ts::Normal, DocumentSink::Continue);
    // Empty text with Continue adds nothing: no run appears in the outline.
    sink.AddItem(QString(), ts::Normal, DocumentSink::Continue);
    // Empty text with a paragraph style opens an empty paragraph that shows only its mark, here in
    // text style 23.
    sink.AddItem(QString(), ts::CustomTableStyle, ps::Justify);
    // Both "\r\n" and "\n" break the text, giving three paragraphs that all keep paragraph style 3
    // and text style 20.
    sink.AddItem(QStringLiteral("первая\r\nвторая\nтретья"), ts::NormalBold2, ps::Right);
    // Continue appends to the last of those paragraphs, and the tab stays in the run.
    sink.AddItem(QStringLiteral("\tтаб"), ts::Normal, DocumentSink::Continue);
    const QStringList expected = {
        QStringLiteral("P 0 | 0 \"после очистки\""),
        QStringLiteral("P 2 | 1 \"ЗАКЛЮЧЕНИЕ\" | 0 \" № 12/5\""),
        QStringLiteral("P 4 | mark 23"),
        QStringLiteral("P 3 | 20 \"первая\""),
        QStringLiteral("P 3 | 20 \"вторая\""),
        QStringLiteral("P 3 | 20 \"третья\" | 0 \"\tтаб\""),
    };
    QCOMPARE(test::outline(m_doc), expected);
    // AddItem with the catalogue's own styles adds no text style: the count stays at the 25
    // defaults.
    QCOMPARE(m_catalogue.textStyleCount(), 25);

    sink.Clear();
    // Clear empties the document, and the next item starts a new first paragraph.
    QVERIFY(test::outline(m_doc).isEmpty());
    sink.AddItem(QStringLiteral("снова"), ts::Normal, ps::Left);
    QCOMPARE(test::outline(m_doc), QStringList{QStringLiteral("P 0 | 0 \"снова\"")});
}

void TestDocumentSink::formatsFollowTheCatalogue()
{
    TextDocumentSink sink(&m_doc, &m_catalogue);
    sink.Clear();
    sink.AddItem(QStringLiteral("x"), ts::FormB, ps::Centered);
    sink.AddItem(QStringLiteral("y"), ts::SubBi, DocumentSink::Continue);
    sink.AddItem(QStringLiteral("z"), ts::Courier, DocumentSink::Continue);
    const QTextBlock block = m_doc.firstBlock();
    const QTextBlockFormat bf = block.blockFormat();
    QCOMPARE(bf.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Margins come from the paragraph style in points, converted to document pixels with
    // kPixelsPerPoint.
    QCOMPARE(bf.leftMargin(), 50 * kPixelsPerPoint);
    QCOMPARE(bf.rightMargin(), 50 * kPixelsPerPoint);
    QTextCursor c(&m_doc);
    // A cursor's char format is that of the character before it, so positions 1, 2 and 3 read the
    // runs "x", "y" and "z".
    c.setPosition(1);
    const QTextCharFormat formB = c.charFormat();
    QCOMPARE(formB.fontFamilies().toStringList(), QStringList{QStringLiteral("Times New Roman")});
    QCOMPARE(formB.fontPointSize(), 12.0);
    QCOMPARE(formB.fontWeight(), int(QFont::Bold));
    QCOMPARE(formB.fontStretch(), 110);
    c.setPosition(2);
    const QTextCharFormat subBi = c.charFormat();
    QCOMPARE(subBi.fontPointSize(), 7.0);
    QVERIFY(subBi.fontItalic());
    // The subscript style lowers the text by 30 percent of its height.
    QCOMPARE(subBi.baselineOffset(), -30.0);
    c.setPosition(3);
    QCOMPARE(c.charFormat().foreground().color(), QColor(0, 0, 128));
    QCOMPARE(c.charFormat().fontFamilies().toStringList(), QStringList{QStringLiteral("Courier New")});
}

void TestDocumentSink::tableAfterParagraph()
{
    TextDocumentSink sink(&m_doc, &m_catalogue);
    sink.Clear();
    sink.AddItem(QStringLiteral("установлено следующее:"), ts::Normal, ps::Justify);
    const auto t = sink.CreateTable(2, 2);
    sink.CellAdd(t, 0, 0, QStringLiteral("Тип КТС"), ts::Normal, DocumentSink::Continue);
    sink.CellAdd(t, 0, 1, QStringLiteral("легковой"), ts::Normal, DocumentSink::Continue);
    sink.CellAdd(t, 1, 0, QStringLiteral("Марка"), ts::Normal, DocumentSink::Continue);
    sink.InsertTable(QStringLiteral("TbVin1"), t);
    // Empty text with a paragraph style after a table makes an empty paragraph that follows the
    // table.
    sink.AddItem(QString(), ts::Normal, ps::Left);
    sink.AddItem(QStringLiteral("дальше"), ts::Normal, ps::Justify);
    const QStringList expected = {
        QStringLiteral("P 4 | 0 \"установлено следующее:\""),
        QStringLiteral("T \"TbVin1\" 2x2 w=100% border=1"),
        QStringLiteral("  C 0,0"),
        QStringLiteral("    P 0 | 0 \"Тип КТС\""),
        QStringLiteral("  C 0,1"),
        QStringLiteral("    P 0 | 0 \"легковой\""),
        QStringLiteral("  C 1,0"),
        QStringLiteral("    P 0 | 0 \"Марка\""),
        QStringLiteral("  C 1,1"),
        QStringLiteral("    P 0 | mark 0"),
        QStringLiteral("P 0 | mark 0"),
        QStringLiteral("P 4 | 0 \"дальше\""),
    };
    QCOMPARE(test::outline(m_doc), expected);
    // No stray block: the paragraph, the table, the two paragraphs after it.
    QCOMPARE(m_doc.blockCount(), 1 + 4 + 2);
    // A table first in the document.
    sink.Clear();
    // After Clear, a table inserted as the very first thing in the document.
    const auto u = sink.CreateTable(1, 1);
    sink.InsertTable(QStringLiteral("first"), u);
    QCOMPARE(test::outline(m_doc).first(), QStringLiteral("T \"first\" 1x1 w=100% border=1"));
    // Once a table is inserted, its id no longer names a table in the sink.
    QCOMPARE(sink.table(u), nullptr); // inserted tables leave the sink
}

void TestDocumentSink::tableMergesAndWidths()
{
    TextDocumentSink sink(&m_doc, &m_catalogue);
    sink.Clear();
    const auto t = sink.CreateTable(3, 4);
    sink.SetTableWidthPercent(t, 95);
    // Top 0, left 0, one column, two rows: the outline shows "0,0:2x1". The next call merges three
    // columns of row 0 from column 1, shown as "0,1:1x3".
    sink.MergeCells(t, 0, 0, 1, 2);
    sink.MergeCells(t, 0, 1, 3, 1);
    sink.CellAdd(t, 0, 0, QStringLiteral("Вид КТС"), ts::FormB, ps::TableCenter);
    sink.CellAdd(t, 0, 1, QStringLiteral("Количество месяцев"), ts::FormB, ps::TableCenter);
    for (int c = 1; c < 4; ++c) {
        sink.CellAdd(t, 1, c, QString::number(c), ts::CustomTableStyle, ps::TableCenter);
        // A width in pixels set on a cell becomes a fixed constraint on its whole column.
        sink.SetCellWidth(t, 1, c, 35);
    }
    // A percentage on cell 2,0 gives column 0 a percentage constraint of 40.
    sink.SetCellWidthPercent(t, 2, 0, 40);
    sink.CellAdd(t, 2, 0, QStringLiteral("Легковые"), ts::CustomTableStyle, DocumentSink::Continue);
    sink.InsertTable(QStringLiteral("TbG"), t);

    QTextTable* table = firstTable(m_doc);
    QVERIFY(table);
    QCOMPARE(spans(table), QStringLiteral("0,0:2x1 0,1:1x3 1,1:1x1 1,2:1x1 1,3:1x1 2,0:1x1 2,1:1x1 2,2:1x1 2,3:1x1"));
    const QTextTableFormat tf = table->format();
    QCOMPARE(tf.width(), QTextLength(QTextLength::PercentageLength, 95));
    QCOMPARE(tf.border(), 1.0);
    QCOMPARE(tf.borderBrush().color(), QColor(Qt::black));
    const QList<QTextLength> columns = {
        QTextLength(QTextLength::PercentageLength, 40), QTextLength(QTextLength::FixedLength, 35),
        QTextLength(QTextLength::FixedLength, 35), QTextLength(QTextLength::FixedLength, 35)};
    // One constraint per column, taken from the widths set on the cells.
    QCOMPARE(tf.columnWidthConstraints(), columns);
    const QStringList lines = test::outline(m_doc);
    QVERIFY(lines.contains(QStringLiteral("  C 0,0 span 2x1")));
    QVERIFY(lines.contains(QStringLiteral("    P 13 | 12 \"Вид КТС\"")));
    QVERIFY(lines.contains(QStringLiteral("  C 1,2 w=35px")));
    QVERIFY(lines.contains(QStringLiteral("  C 2,0 w=40%")));
}

// Every row merges cells in a 2x3 table; spans gives the cells that result, rows first.
void TestDocumentSink::mergeRules_data()
{
    QTest::addColumn<QList<Merge>>("merges");
    QTest::addColumn<QString>("spans");

    // Three columns and one row from 0,0; the rest of the table stays single cells.
    QTest::newRow("columns before rows") << QList<Merge>{{0, 0, 3, 1}} << "0,0:1x3 1,0:1x1 1,1:1x1 1,2:1x1";
    // Five by five from 1,1 is cut to what the table has: one row and two columns.
    QTest::newRow("cut to the table") << QList<Merge>{{1, 1, 5, 5}} << "0,0:1x1 0,1:1x1 0,2:1x1 1,0:1x1 1,1:1x2";
    // A second merge that contains the first one replaces it: one cell of 2x3.
    QTest::newRow("a merge inside a larger one") << QList<Merge>{{0, 0, 2, 1}, {0, 0, 3, 2}} << "0,0:2x3";
    // The second merge crosses the first one's edge, so it is refused and the first 2x2 stays.
    QTest::newRow("partial overlap refused") << QList<Merge>{{0, 0, 2, 2}, {1, 1, 2, 1}} << "0,0:2x2 0,2:1x1 1,2:1x1";
    // Row 2 and column 3 are outside the table, a zero column span is empty, a negative top is
    // outside: all four are refused.
    QTest::newRow("outside or empty refused") << QList<Merge>{{2, 0, 1, 1}, {0, 3, 1, 1}, {0, 0, 0, 2}, {-1, 0, 2, 2}}
                                              << "0,0:1x1 0,1:1x1 0,2:1x1 1,0:1x1 1,1:1x1 1,2:1x1";
}

void TestDocumentSink::mergeRules()
{
    QFETCH(QList<Merge>, merges);
    TextDocumentSink sink(&m_doc, &m_catalogue);
    sink.Clear();
    const auto t = sink.CreateTable(2, 3);
    for (const Merge& m : merges) {
        sink.MergeCells(t, m.top, m.left, m.colSpan, m.rowSpan);
    }
    sink.InsertTable(QStringLiteral("m"), t);
    QTEST(spans(firstTable(m_doc)), "spans");
}

void TestDocumentSink::cellContent()
{
    TextDocumentSink sink(&m_doc, &m_catalogue);
    sink.Clear();
    const auto t = sink.CreateTable(1, 4);
    // A real paragraph style fills the cell's first paragraph, the next one starts another.
    sink.CellAdd(t, 0, 0, QStringLiteral("а"), ts::FormB, ps::Left);
    // A later real paragraph style starts another paragraph in the cell, and Continue then appends
    // to it.
    sink.CellAdd(t, 0, 0, QStringLiteral("б"), ts::Normal, ps::Centered);
    sink.CellAdd(t, 0, 0, QStringLiteral("в"), ts::Normal, DocumentSink::Continue);
    // Cleared, a cell starts again.
    sink.CellAdd(t, 0, 1, QStringLiteral("старое"), ts::Normal, DocumentSink::Continue);
    // After CellClear, the next text fills the cell's first paragraph again, in the new style.
    sink.CellClear(t, 0, 1);
    sink.CellAdd(t, 0, 1, QStringLiteral("новое"), ts::Normal, ps::TableCenter);
    // Text of a cell that a merge swallows goes to the top-left cell.
    sink.CellAdd(t, 0, 3, QStringLiteral("справа"), ts::Normal, DocumentSink::Continue);
    // Columns 2 and 3 are merged, so the text already in 0,3 moves to the top-left cell 0,2.
    sink.MergeCells(t, 0, 2, 2, 1);
    // Once covered, 0,3 takes no text, and "потеряно" never appears.
    sink.CellAdd(t, 0, 3, QStringLiteral("потеряно"), ts::Normal, DocumentSink::Continue); // covered: ignored
    sink.InsertTable(QStringLiteral("c"), t);
    const QStringList expected = {
        QStringLiteral("T \"c\" 1x4 w=100% border=1"),
        QStringLiteral("  C 0,0"),
        QStringLiteral("    P 0 | 12 \"а\""),
        QStringLiteral("    P 2 | 0 \"бв\""),
        QStringLiteral("  C 0,1"),
        QStringLiteral("    P 13 | 0 \"новое\""),
        QStringLiteral("  C 0,2 span 1x2"),
        QStringLiteral("    P 0 | 0 \"справа\""),
    };
    QCOMPARE(test::outline(m_doc), expected);
}

void TestDocumentSink::setRowCount()
{
    TextDocumentSink sink(&m_doc, &m_catalogue);
    sink.Clear();
    const auto t = sink.CreateTable(50, 2);
    // A ten-row merge from row 1; cut to three rows, it keeps only rows 1 and 2 and shows as
    // "1,0:2x1".
    sink.MergeCells(t, 1, 0, 1, 10);
    sink.CellAdd(t, 2, 1, QStringLiteral("строка 2"), ts::Normal, DocumentSink::Continue);
    // Text already in row 2 survives the cut.
    sink.SetRowCount(t, 3);
    QCOMPARE(sink.table(t)->rows, 3);
    // A negative row count is ignored: still three rows.
    sink.SetRowCount(t, -1);
    QCOMPARE(sink.table(t)->rows, 3);
    sink.InsertTable(QStringLiteral("r"), t);
    QTextTable* table = firstTable(m_doc);
    QCOMPARE(table->rows(), 3);
    QCOMPARE(spans(table), QStringLiteral("0,0:1x1 0,1:1x1 1,0:2x1 1,1:1x1 2,1:1x1"));
    QVERIFY(test::outline(m_doc).contains(QStringLiteral("    P 0 | 0 \"строка 2\"")));

    // A table cut to no rows is not inserted.
    const auto empty = sink.CreateTable(5, 2);
    // Zero rows is taken, and InsertTable then inserts nothing.
    sink.SetRowCount(empty, 0);
    sink.InsertTable(QStringLiteral("none"), empty);
    QCOMPARE(test::outline(m_doc).count(QStringLiteral("T \"none\"")), 0);
}

void TestDocumentSink::tableOperationsOnUnknownIds()
{
    TextDocumentSink sink(&m_doc, &m_catalogue);
    sink.Clear();
    const auto t = sink.CreateTable(1, 1);
    // An id past the ones given out, and a negative one: every table operation on them must do
    // nothing.
    for (DocumentSink::TableId id : {t + 100, -1}) {
        sink.CellAdd(id, 0, 0, QStringLiteral("x"), 0, 0);
        sink.CellClear(id, 0, 0);
        sink.MergeCells(id, 0, 0, 1, 1);
        sink.SetTableWidthPercent(id, 50);
        sink.SetCellWidthPercent(id, 0, 0, 50);
        sink.SetCellWidth(id, 0, 0, 50);
        sink.SetRowCount(id, 0);
        sink.InsertTable(QStringLiteral("x"), id);
        sink.InsertTableAtCaret(QStringLiteral("x"), id);
    }
    // Row 5 of a one-row table and column -1 are out of range and are ignored.
    sink.CellAdd(t, 5, 0, QStringLiteral("x"), 0, 0);
    sink.SetCellWidth(t, 0, -1, 50);
    sink.InsertTable(QStringLiteral("t"), t);
    // The same id inserted twice: the first insertion has taken the table out of the sink, so the
    // second does nothing.
    sink.InsertTable(QStringLiteral("again"), t);
    QCOMPARE(test::outline(m_doc), (QStringList{QStringLiteral("T \"t\" 1x1 w=100% border=1"),
                                                QStringLiteral("  C 0,0"), QStringLiteral("    P 0 | mark 0")}));
}

void TestDocumentSink::replaceMarker_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // Markers match the name in any letter case; "<<Cc p>>", with a space inside, is not a match.
    QTest::newRow("every occurrence, letter case ignored")
        << "Ccp"
        << "1234.50"
        << QStringList{QStringLiteral("P 4 | 0 \"Сср = 1234.50 грн., 1234.50\""),
                       QStringLiteral("P 4 | 0 \"ещё 1234.50 и <<Cc p>>\"")};
    // Only the marker goes; the spaces around it stay, leaving two spaces together.
    QTest::newRow("empty text removes the marker")
        << "CCP"
        << ""
        << QStringList{QStringLiteral("P 4 | 0 \"Сср =  грн., \""), QStringLiteral("P 4 | 0 \"ещё  и <<Cc p>>\"")};
    // Each "\r" in the text ends a paragraph, and the new paragraphs keep the style of the one
    // they split.
    QTest::newRow("line breaks start paragraphs")
        << "ccp"
        << "одна\rдве"
        << QStringList{QStringLiteral("P 4 | 0 \"Сср = одна\""), QStringLiteral("P 4 | 0 \"две грн., одна\""),
                       QStringLiteral("P 4 | 0 \"две\""), QStringLiteral("P 4 | 0 \"ещё одна\""),
                       QStringLiteral("P 4 | 0 \"две и <<Cc p>>\"")};
    // Searching goes on after each inserted text, so a text that holds the marker is neither
    // replaced again nor looped on.
    QTest::newRow("a text holding the marker is not searched again")
        << "Ccp"
        << "<<Ccp>>!"
        << QStringList{QStringLiteral("P 4 | 0 \"Сср = <<Ccp>>! грн., <<Ccp>>!\""),
                       QStringLiteral("P 4 | 0 \"ещё <<Ccp>>! и <<Cc p>>\"")};
    QTest::newRow("no marker") << "absent"
                               << "x"
                               << QStringList{QStringLiteral("P 4 | 0 \"Сср = <<Ccp>> грн., <<CCP>>\""),
                                              QStringLiteral("P 4 | 0 \"ещё <<ccp>> и <<Cc p>>\"")};
}

void TestDocumentSink::replaceMarker()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    TextDocumentSink sink(&m_doc, &m_catalogue);
    sink.Clear();
    sink.AddItem(QStringLiteral("Сср = <<Ccp>> грн., <<CCP>>"), ts::Normal, ps::Justify);
    sink.AddItem(QStringLiteral("ещё <<ccp>> и <<Cc p>>"), ts::Normal, ps::Justify);
    // Replaces every match in the document with the text.
    sink.ReplaceMarker(name, text);
    QTEST(test::outline(m_doc), "expected");
}

void TestDocumentSink::replaceMarkerAcrossRunsAndCells()
{
    TextDocumentSink sink(&m_doc, &m_catalogue);
    sink.Clear();
    // The marker is split over two runs of different text styles; the replacement takes the style
    // of the run where the marker begins, 20.
    sink.AddItem(QStringLiteral("итого <<full"), ts::NormalBold2, ps::Justify);
    sink.AddItem(QStringLiteral("PriceFinal>> грн."), ts::Normal, DocumentSink::Continue);
    const auto t = sink.CreateTable(1, 2);
    // Cell paragraphs are searched as well as top-level ones.
    sink.CellAdd(t, 0, 1, QStringLiteral("[<<fullPriceFinal>>]"), ts::CustomTableStyle, DocumentSink::Continue);
    sink.InsertTable(QStringLiteral("T"), t);
    sink.AddItem(QStringLiteral("конец"), ts::Normal, ps::Left);
    sink.ReplaceMarker(QStringLiteral("fullPriceFinal"), QStringLiteral("5 000"));
    const QStringList expected = {
        QStringLiteral("P 4 | 20 \"итого 5 000\" | 0 \" грн.\""),
        QStringLiteral("T \"T\" 1x2 w=100% border=1"),
        QStringLiteral("  C 0,0"),
        QStringLiteral("    P 0 | mark 0"),
        QStringLiteral("  C 0,1"),
        QStringLiteral("    P 0 | 23 \"[5 000]\""),
        QStringLiteral("P 0 | 0 \"конец\""),
    };
    QCOMPARE(test::outline(m_doc), expected);
    // The caret stands after the last replacement.
    QCOMPARE(sink.caret().block().text(), QStringLiteral("[5 000]"));
    // The caret stands after "[5 000", 1 plus 5 characters: position 6.
    QCOMPARE(sink.caret().positionInBlock(), 6);
}

void TestDocumentSink::letterhead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("institution");
    QTest::addColumn<QString>("licence");
    QTest::newRow("Russian") << hutPath("hut.rtf") << "Харьковское бюро автотовароведческих экспертиз «Мерида»"
                             << "Свидетельство Министерства юстиции Украины";
    QTest::newRow("Ukrainian") << hutPath("hut-ukr.rtf") << "Харківське бюро автотоварознавчих експертиз «Меріда»"
                               << "Свідоцтво Міністерства юстиції України";
}

// Loads a letterhead the way the report builder does and checks its look, its table and that its
// added styles survive a later style load.
void TestDocumentSink::letterhead()
{
    QFETCH(QString, file);
    QFETCH(QString, institution);
    QFETCH(QString, licence);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Data/Current.ini"));
    TextDocumentSink sink(&m_doc, &m_catalogue);

    // The builder's letterhead step: save the styles, load the header, an empty paragraph, load the styles back.
    sink.Clear();
    // The catalogue is saved to the "Main" section before the header appends its own styles, so
    // the defaults can be loaded back afterwards.
    QVERIFY(sink.SaveStyles(ini, QStringLiteral("Main")));
    QVERIFY2(sink.LoadHeader(test::readFile(file)), qPrintable(sink.errorString()));
    // 25 defaults plus the letterhead's two styles, at indices 25 and 26.
    QCOMPARE(m_catalogue.textStyleCount(), 27); // the letterhead's title and small print
    const TextStyle& title = m_catalogue.textStyle(25);
    QCOMPARE(title.fontName, QStringLiteral("Arial"));
    QCOMPARE(title.size, 14);
    QVERIFY(title.bold);
    const QStringList header = test::outline(m_doc);
    QCOMPARE(header.first(), QStringLiteral("P 2 | 25 \"%1\"").arg(institution));
    // "hr" marks a paragraph holding a horizontal rule.
    QVERIFY(header.contains(QStringLiteral("P 2 hr | mark 26")));
    QCOMPARE(header.filter(QStringLiteral("T \"Hut\" 2x2 w=100%")).size(), 1);
    QCOMPARE(header.filter(QStringLiteral("span 1x2")).size(), 1);
    QCOMPARE(header.filter(licence).size(), 1);

    sink.AddItem(QString(), ts::Normal, ps::Justify);
    // Loading the saved styles brings back the 25 defaults, and the letterhead's two are added
    // again at the same indices with the same look.
    QVERIFY(sink.LoadStyles(ini, QStringLiteral("Main")));
    QCOMPARE(m_catalogue.textStyleCount(), 27); // the letterhead keeps its look under styles appended again
    QCOMPARE(m_catalogue.textStyle(25), title);
    QCOMPARE(test::outline(m_doc), header + QStringList{QStringLiteral("P 4 | mark 0")});
    // The first 25 styles are the defaults again, unchanged by the letterhead.
    QVERIFY(StyleCatalogue::defaults().textStyles() == m_catalogue.textStyles().mid(0, 25));
}

void TestDocumentSink::badLetterhead()
{
    TextDocumentSink sink(&m_doc, &m_catalogue);
    sink.AddItem(QStringLiteral("old"), ts::Normal, ps::Left);
    // The bytes begin like a ZIP archive, not RTF, so loading fails and leaves an error message.
    QVERIFY(!sink.LoadHeader(QByteArray("PK\x03\x04 not a document")));
    QVERIFY(!sink.errorString().isEmpty());
    // Even a failed header load leaves the document empty, with "old" gone and the catalogue at
    // its defaults.
    QVERIFY(test::outline(m_doc).isEmpty());
    QVERIFY(m_catalogue == StyleCatalogue::defaults());
    QVERIFY(!sink.LoadStyles(QStringLiteral("/nonexistent/Current.ini"), QStringLiteral("Main")));
    // A missing style file fails, and the message names the file.
    QVERIFY(sink.errorString().contains(QStringLiteral("Current.ini")));
}

void TestDocumentSink::loadStylesRestylesTheDocument()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("fonts.ini"));
    StyleCatalogue bigger = StyleCatalogue::defaults();
    TextStyle normal = bigger.textStyle(ts::Normal);
    normal.size = 14;
    normal.fontName = QStringLiteral("Arial");
    bigger.setTextStyle(ts::Normal, normal);
    // The style file has Normal in Arial at 14 points; saveStyleTable is given nullptr for its
    // last argument.
    QVERIFY(saveStyleTable(bigger, ini, QStringLiteral("Main"), nullptr));

    TextDocumentSink sink(&m_doc, &m_catalogue);
    sink.Clear();
    sink.AddItem(QStringLiteral("текст"), ts::Normal, ps::Justify);
    sink.AddItem(QString(), ts::Normal, ps::Justify);
    // Loading styles restyles text already in the document, not only text added later.
    QVERIFY(sink.LoadStyles(ini, QStringLiteral("Main")));
    QVERIFY(m_catalogue == bigger);
    QTextCursor c(&m_doc);
    c.setPosition(1);
    QCOMPARE(c.charFormat().fontPointSize(), 14.0);
    QCOMPARE(c.charFormat().fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    // The empty last paragraph's mark follows the new size too.
    QCOMPARE(m_doc.lastBlock().charFormat().fontPointSize(), 14.0);
}

void TestDocumentSink::templateOperations()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("template.rtf"));
    // The template has a centred 13-point bold marker paragraph, a left 11-point paragraph with a
    // lower-case table marker between text, and a paragraph holding the table marker in upper case
    // (RTF \fs counts half points).
    test::writeFile(path, "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Times New Roman;}}"
                          "\\pard\\qc\\b\\fs26 <<Nazva>>\\par\\pard\\ql\\b0\\fs22 \\'d2\\'e0\\'e1\\'eb\\'e8\\'f6\\'e0: "
                          "<<table2>> \\'ea\\'ee\\'ed\\'e5\\'f6\\par\\pard <<TABLE2>>\\par}");
    TextDocumentSink sink(&m_doc, &m_catalogue);
    QVERIFY(sink.LoadTemplate(path));
    // TNR 13 bold is Heading, TNR 11 Normal, a centred paragraph TableCenter; a plain left one is new.
    QCOMPARE(m_catalogue.textStyleCount(), 25);
    QCOMPARE(m_catalogue.paraStyleCount(), 15);
    // "\r" splits the title into two paragraphs, both keeping the marker paragraph's styles 13 and
    // 1.
    sink.ReplaceMarker(QStringLiteral("nazva"), QStringLiteral("ЗАКЛЮЧЕНИЕ\rЭКСПЕРТА"));

    // The table marker: counted from the caret, removed, the table placed at the last hit.
    int hits = 0;
    // Each FindNext moves on from the previous hit; letter case is ignored, so both the lower-case
    // and the upper-case marker count.
    while (sink.FindNext(QStringLiteral("<<table2>>"))) {
        ++hits;
    }
    QCOMPARE(hits, 2);
    // Removing the markers leaves the caret after the last one, in the now empty last paragraph.
    sink.ReplaceMarker(QStringLiteral("table2"), QString());
    const auto t = sink.CreateTable(1, 1);
    sink.CellAdd(t, 0, 0, QStringLiteral("ячейка"), ts::Normal, DocumentSink::Continue);
    // The table goes in at the caret, after the emptied paragraph.
    sink.InsertTableAtCaret(QStringLiteral("TbVin"), t);
    const QStringList expected = {
        QStringLiteral("P 13 | 1 \"ЗАКЛЮЧЕНИЕ\""),         QStringLiteral("P 13 | 1 \"ЭКСПЕРТА\""),
        QStringLiteral("P 14 | 0 \"Таблица:  конец\""),    QStringLiteral("P 14 | mark 0"),
        QStringLiteral("T \"TbVin\" 1x1 w=100% border=1"), QStringLiteral("  C 0,0"),
        QStringLiteral("    P 0 | 0 \"ячейка\""),
    };
    QCOMPARE(test::outline(m_doc).mid(0, 7), expected);
    // From the start, a search ignoring case selects the text as the document has it.
    sink.CaretToStart();
    QVERIFY(sink.FindNext(QStringLiteral("КОНЕЦ")));
    QCOMPARE(sink.caret().selectedText(), QStringLiteral("конец"));

    // A failed template load leaves the document empty.
    QVERIFY(!sink.LoadTemplate(dir.filePath(QStringLiteral("missing.rtf"))));
    QVERIFY(test::outline(m_doc).isEmpty());
}

void TestDocumentSink::formattingCommands()
{
    TextDocumentSink sink(&m_doc, &m_catalogue);
    sink.Clear();
    sink.AddItem(QStringLiteral("один два"), ts::Normal, ps::Justify);
    sink.AddItem(QStringLiteral(" три"), ts::Heading, DocumentSink::Continue);
    sink.AddItem(QStringLiteral(" защита"), ts::NormalPro, DocumentSink::Continue);
    sink.AddItem(QStringLiteral("четыре"), ts::Normal, ps::Justify);
    // applyBold returns the index of the bold form of a style, which convertTextStyles applies to
    // each run it covers.
    auto bold = [](StyleCatalogue& c, int style) { return applyBold(c, style, true); };

    // Bold over "два три защ": Normal gets a new bold style, Heading stays, the protected run is not restyled.
    QTextCursor c(&m_doc);
    // "один " is 5 characters, so 5 to 17 covers "два", " три" and " защ", the start of the
    // protected run.
    c.setPosition(5);
    c.setPosition(17, QTextCursor::KeepAnchor);
    convertTextStyles(&c, &m_catalogue, bold);
    // One new style, the bold form of Normal, at index 25: 26 styles.
    QCOMPARE(m_catalogue.textStyleCount(), 26);
    QCOMPARE(test::outline(m_doc).first(),
             QStringLiteral("P 4 | 0 \"один \" | 25 \"два\" | 1 \" три\" | 15 \" защита\""));
    // Bold on another Normal run reuses the new style.
    c.setPosition(m_doc.lastBlock().position());
    c.setPosition(m_doc.lastBlock().position() + 3, QTextCursor::KeepAnchor);
    convertTextStyles(&c, &m_catalogue, bold);
    // The bold Normal made before is reused, so no style is added.
    QCOMPARE(m_catalogue.textStyleCount(), 26);
    QCOMPARE(test::outline(m_doc).last(), QStringLiteral("P 4 | 25 \"чет\" | 0 \"ыре\""));
    // Without a selection the caret types in the new style.
    c.clearSelection();
    c.setPosition(m_doc.lastBlock().position() + 5);
    // With no selection, only the caret's format changes: the typed "!" takes a new 14-point
    // style, the 27th.
    convertTextStyles(&c, &m_catalogue, [](StyleCatalogue& cat, int style) { return applyFontSize(cat, style, 14); });
    c.insertText(QStringLiteral("!"));
    QCOMPARE(m_catalogue.textStyle(textStyleOf(c.charFormat())).size, 14);
    QCOMPARE(m_catalogue.textStyleCount(), 27);
}

void TestDocumentSink::paragraphStyleCommand()
{
    TextDocumentSink sink(&m_doc, &m_catalogue);
    sink.Clear();
    sink.AddItem(QStringLiteral("первый"), ts::Normal, ps::Left);
    sink.AddItem(QStringLiteral("защищённый"), ts::NormalPro, ps::ProJust);
    // An empty paragraph appended through DocumentAppender, which the outline shows with a page
    // break.
    DocumentAppender(&m_doc, &m_catalogue).appendParagraph(ParagraphItem{ps::Left, -1, true, false, false, {}});
    QTextCursor c(&m_doc);
    // Everything from the start to the end is selected.
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    // Paragraph style 2 is applied to the first paragraph and to the one with the page break; the
    // protected paragraph keeps style 12, and the page break stays.
    applyParaStyle(&c, m_catalogue, ps::Centered);
    QCOMPARE(test::outline(m_doc),
             (QStringList{QStringLiteral("P 2 | 0 \"первый\""), QStringLiteral("P 12 | 15 \"защищённый\""),
                          QStringLiteral("P 2 page | mark 0")}));
    QCOMPARE(m_doc.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

void TestDocumentSink::recordingSink()
{
    // With these roots set, paths under them are logged as "<program>" and "<user>", while
    // "/elsewhere" is logged as given.
    ProgramPaths::setRoots(QStringLiteral("/opt/quorvex"), QStringLiteral("/home/u/.local/share/Quorvex"));
    RecordingSink sink;
    sink.Clear();
    sink.SaveStyles(QStringLiteral("/home/u/.local/share/Quorvex/Data/Current.ini"), QStringLiteral("Main"));
    // A header is logged by its size, seven bytes here, and a hash, not by its text.
    sink.LoadHeader("{\\rtf1}");
    // Quotes, backslashes, line ends, tabs and control characters are logged escaped, so each call
    // stays on one line.
    sink.AddItem(QStringLiteral("Сказал \"да\"\\нет\r\n\t\x01"), ts::Heading, ps::Centered);
    // A Continue paragraph style is logged as "C".
    sink.AddItem(QString(), ts::Normal, DocumentSink::Continue);
    const auto t = sink.CreateTable(18, 2);
    sink.CellAdd(t, 0, 1, QStringLiteral("x"), ts::Normal, DocumentSink::Continue);
    sink.CellClear(t, 0, 1);
    sink.MergeCells(t, 0, 0, 1, 2);
    sink.SetTableWidthPercent(t, 95);
    sink.SetCellWidthPercent(t, 1, 1, 20);
    sink.SetCellWidth(t, 1, 0, 35);
    sink.SetRowCount(t, 3);
    sink.InsertTable(QStringLiteral("TbVin1"), t);
    sink.ReplaceMarker(QStringLiteral("TbVin1"), QString());
    sink.LoadStyles(QStringLiteral("/opt/quorvex/data/Default.ini"), QStringLiteral("Main"));
    // Each FindNext takes the next given result; once the list is used up, it returns false.
    sink.setFindResults({true});
    sink.FindNext(QStringLiteral("<<table2>>"));
    sink.FindNext(QStringLiteral("<<table2>>"));
    sink.CaretToStart();
    // The inner CreateTable is logged first, and table ids count on from #1 to #2.
    sink.InsertTableAtCaret(QStringLiteral("TbVin"), sink.CreateTable(1, 1));
    sink.LoadTemplate(QStringLiteral("/elsewhere/t.rtf"));
    const QString expected = QStringLiteral("Clear\n"
                                            "SaveStyles \"<user>/Data/Current.ini\" \"Main\"\n"
                                            "LoadHeader 7 bytes sha1 2201589aa3ed\n"
                                            "AddItem \"Сказал \\\"да\\\"\\\\нет\\r\\n\\t\\x01\" 1 2\n"
                                            "AddItem \"\" 0 C\n"
                                            "CreateTable 18 2 -> #1\n"
                                            "CellAdd #1 0 1 \"x\" 0 C\n"
                                            "CellClear #1 0 1\n"
                                            "MergeCells #1 0 0 1 2\n"
                                            "SetTableWidthPercent #1 95\n"
                                            "SetCellWidthPercent #1 1 1 20\n"
                                            "SetCellWidth #1 1 0 35\n"
                                            "SetRowCount #1 3\n"
                                            "InsertTable \"TbVin1\" #1\n"
                                            "ReplaceMarker \"TbVin1\" \"\"\n"
                                            "LoadStyles \"<program>/data/Default.ini\" \"Main\"\n"
                                            "FindNext \"<<table2>>\" -> true\n"
                                            "FindNext \"<<table2>>\" -> false\n"
                                            "CaretToStart\n"
                                            "CreateTable 1 1 -> #2\n"
                                            "InsertTableAtCaret \"TbVin\" #2\n"
                                            "LoadTemplate \"/elsewhere/t.rtf\"\n");
    QCOMPARE(sink.log(), expected);
}

// Putting a built document in place of the editor's: the same paragraphs, styles, tables and pictures, and one
// undo step back to what was there.
void TestDocumentSink::replaceContentIsOneUndoStep()
{
    QTextDocument built;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    test::buildRichDocument(&built, &catalogue);

    QTextDocument editor;
    QTextCursor typing(&editor);
    // Two paragraphs typed into the editor, kept as the outline to go back to.
    typing.insertText(QStringLiteral("рука эксперта"));
    typing.insertBlock();
    typing.insertText(QStringLiteral("вторая строка"));
    const QStringList before = test::outline(editor);

    // Replaces the editor's content with the built document's as one undo step, so a single undo
    // brings back the typed text and a redo the built one.
    ReplaceDocumentContent(&editor, built);
    QCOMPARE(test::outline(editor), test::outline(built));
    editor.undo();
    QCOMPARE(test::outline(editor), before);
    editor.redo();
    QCOMPARE(test::outline(editor), test::outline(built));
}

namespace {

// Every page of a laid-out document, painted as printing paints it.
QList<QImage> pageImages(QTextDocument& doc)
{
    // Each image is one page: painting is shifted up by i page heights and clipped to page i's
    // rectangle.
    const QSizeF page = doc.pageSize();
    QList<QImage> pages;
    for (int i = 0; i < doc.pageCount(); ++i) {
        QImage image(page.toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(0, -i * page.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(QPointF(0, i * page.height()), page);
        doc.documentLayout()->draw(&painter, context);
        pages.append(image);
    }
    return pages;
}

} // namespace

// The layout for printing reaches Qt's own layout of the pages by another way: every page the same, pixel for
// pixel, for a long document whose tables (with collapsed borders and merged cells) cross pages.
void TestDocumentSink::pagesAsQtLaysThemOut()
{
    QTextDocument built;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    {
        TextDocumentSink sink(&built, &catalogue);
        sink.Clear();
        // A fixed seed, so each run lays out the same text.
        quint32 seed = 7;
        for (int s = 0; s < 12; ++s) {
            sink.AddItem(QStringLiteral("РАЗДЕЛ %1").arg(s + 1), ts::Heading, ps::Centered);
            for (int p = 0; p < 3; ++p) {
                sink.AddItem(
                    fromCp1251(test::cp1251Text(700, seed++)).replace(QStringLiteral("\r\n"), QStringLiteral(" ")),
                    ts::Normal, ps::Justify);
            }
            // Sections 4, 8 and 12 get 40-row tables, long enough to cross a page; the others 8
            // rows.
            const int rows = s % 4 == 3 ? 40 : 8;
            const auto t = sink.CreateTable(rows, 4);
            sink.SetTableWidthPercent(t, 95);
            // A header row merged over all four columns.
            sink.MergeCells(t, 0, 0, 4, 1);
            sink.CellAdd(t, 0, 0, QStringLiteral("Факторы"), ts::FormB, ps::Centered);
            for (int r = 1; r < rows; ++r) {
                sink.CellAdd(t, r, 0, fromCp1251(test::cp1251Text(90, seed++)), ts::CustomTableStyle,
                             DocumentSink::Continue);
                for (int c = 1; c < 4; ++c) {
                    sink.CellAdd(t, r, c, QString::number(r * 1.5 + c, 'f', 2), ts::CustomTableStyle, ps::TableCenter);
                }
            }
            sink.InsertTable(QStringLiteral("Tb%1").arg(s), t);
        }
    }
    // Both documents are read from the same RTF, so any difference comes from the layouts alone.
    const QByteArray rtf = documentToRtf(built, catalogue);
    const QRectF area = documentPageLayout().paintRect(QPageLayout::Point);
    // The printable area in points, converted to the document's pixels.
    const QSizeF page(area.width() * kPixelsPerPoint, area.height() * kPixelsPerPoint);

    QTextDocument qt;
    QTextDocument ours;
    for (QTextDocument* doc : {&qt, &ours}) {
        StyleCatalogue c = StyleCatalogue::defaults();
        QVERIFY(documentFromRtf(rtf, doc, &c, RtfStyles::Replace));
    }
    // Qt's own pagination of the same document: no margin and the same page size.
    qt.setDocumentMargin(0);
    qt.setPageSize(page);
    const int pages = LayOutOnPages(&ours, page);
    QCOMPARE(pages, qt.pageCount());
    // At least eight pages, so tables cross page boundaries.
    QVERIFY(pages >= 8);
    const QList<QImage> expected = pageImages(qt);
    const QList<QImage> actual = pageImages(ours);
    for (int i = 0; i < pages; ++i) {
        // Pages are compared pixel for pixel, and the first one that differs is named.
        QVERIFY2(actual[i] == expected[i], qPrintable(QStringLiteral("page %1 differs").arg(i + 1)));
    }
}

// A QGuiApplication is needed for fonts and for painting pages into images, so QTEST_GUILESS_MAIN
// would not do here.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    TestDocumentSink test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_document_sink.moc"
