// Helpers of the document tests: a readable outline of a document, and small fixtures.
#include "doc_test_support.h"

#include "document/document_model.h"
#include "document/style_formats.h"
#include "document/text_document_sink.h"

#include <QBuffer>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace qvx::test {

namespace {

QString width(const QTextLength& l)
{
    // Variable lengths, and any other kind, give an empty string, and callers then leave the width
    // out.
    switch (l.type()) {
    case QTextLength::PercentageLength:
        return QStringLiteral("%1%").arg(l.rawValue());
    case QTextLength::FixedLength:
        return QStringLiteral("%1px").arg(l.rawValue());
    default:
        return QString();
    }
}

QString paragraph(const QTextBlock& block)
{
    const QTextBlockFormat bf = block.blockFormat();
    QString line = QStringLiteral("P %1").arg(paraStyleOf(bf));
    // A page break before the paragraph is shown as " page". A horizontal rule is shown as " hr".
    if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
        line += QStringLiteral(" page");
    }
    if (isHorizontalRule(bf)) {
        line += QStringLiteral(" hr");
    }
    // A block of length 1 holds only its separator. An empty paragraph has no fragments, so its
    // character style is shown as "mark" instead.
    if (block.length() <= 1) {
        return line + QStringLiteral(" | mark %1").arg(textStyleOf(block.charFormat()));
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.charFormat().isImageFormat()) {
            const QTextImageFormat img = f.charFormat().toImageFormat();
            line += QStringLiteral(" | pic %1x%2").arg(img.width()).arg(img.height());
        } else {
            QString text = f.text();
            // Line separators become a literal \n, so each paragraph stays on one line of the
            // outline.
            text.replace(QChar::LineSeparator, QStringLiteral("\\n"));
            line += QStringLiteral(" | %1 \"%2\"").arg(textStyleOf(f.charFormat())).arg(text);
        }
    }
    return line;
}

void frame(const QTextFrame* f, bool root, const QString& indent, QStringList* out)
{
    QList<QTextFrame::iterator> items;
    // The iterators are collected first, so each item's position is known and the first and last
    // items of the root frame can be recognised.
    for (auto it = f->begin(); !it.atEnd(); ++it) {
        items.append(it);
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (const QTextFrame* child = items[i].currentFrame()) {
            auto table = qobject_cast<const QTextTable*>(child);
            if (!table) {
                // A frame that is not a table is flattened into its parent at the same indent.
                frame(child, false, indent, out);
                continue;
            }
            const QTextTableFormat tf = table->format();
            QString head = QStringLiteral("%1T \"%2\" %3x%4")
                               .arg(indent, tf.property(kTableNameProperty).toString())
                               .arg(table->rows())
                               .arg(table->columns());
            if (!width(tf.width()).isEmpty()) {
                head += QStringLiteral(" w=") + width(tf.width());
            }
            head += QStringLiteral(" border=%1").arg(tf.border());
            if (tf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
                head += QStringLiteral(" page");
            }
            out->append(head);
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    // cellAt on a position covered by a span returns the spanning cell, whose
                    // origin differs. Such positions are skipped, so each merged cell is listed
                    // once, at its top-left corner.
                    if (cell.row() != r || cell.column() != c) {
                        continue;
                    }
                    QString line = QStringLiteral("%1  C %2,%3").arg(indent).arg(r).arg(c);
                    if (cell.rowSpan() > 1 || cell.columnSpan() > 1) {
                        line += QStringLiteral(" span %1x%2").arg(cell.rowSpan()).arg(cell.columnSpan());
                    }
                    const QVariant w = cell.format().property(kCellWidthProperty);
                    if (w.isValid()) {
                        line += QStringLiteral(" w=") + width(w.value<QTextLength>());
                    }
                    out->append(line);
                    for (auto it = cell.begin(); !it.atEnd(); ++it) {
                        if (it.currentFrame()) {
                            // Cell content is indented four spaces past the "  C" line. Tables
                            // nested in a cell go one level deeper in the same way.
                            frame(it.currentFrame(), false, indent + QStringLiteral("    "), out);
                        } else {
                            out->append(indent + QStringLiteral("    ") + paragraph(it.currentBlock()));
                        }
                    }
                }
            }
            continue;
        }
        const QTextBlock block = items[i].currentBlock();
        const bool placeholder = block.length() <= 1 && block.blockFormat().hasProperty(kPlaceholderProperty);
        // Empty placeholder paragraphs are left out only when they are the very first or very last
        // item of the root frame. Anywhere else they are listed like other paragraphs.
        if (root && placeholder && (i == 0 || i + 1 == items.size())) {
            continue;
        }
        out->append(indent + paragraph(block));
    }
}

} // namespace

// Everything the document model holds, built the way the report builder and the editor build it.
void buildRichDocument(QTextDocument* doc, StyleCatalogue* catalogue)
{
    TextDocumentSink sink(doc, catalogue);
    // The sink is cleared first, so the document holds only what is built here, even when doc
    // already had content.
    sink.Clear();
    sink.AddItem(QStringLiteral("ЗАКЛЮЧЕНИЕ ЭКСПЕРТНОГО АВТОТОВАРОВЕДЧЕСКОГО ИССЛЕДОВАНИЯ"), ts::Heading, ps::Centered);
    sink.AddItem(QStringLiteral("Сср = 1 234,50 грн.; Ц"), ts::Normal, ps::Justify);
    // Continue adds a run to the current paragraph instead of starting a new one. The runs from
    // here through the Courier run form one paragraph with mixed styles.
    sink.AddItem(QStringLiteral("н"), ts::Subscript, DocumentSink::Continue);
    sink.AddItem(QStringLiteral(" × К"), ts::FormB, DocumentSink::Continue);
    sink.AddItem(QStringLiteral("2"), ts::SuperBi, DocumentSink::Continue);
    // Braces, a backslash and a tab are characters that RTF writing must escape or turn into
    // control words.
    sink.AddItem(QStringLiteral(" {скобки} \\ слеш\tтаб"), ts::Courier, DocumentSink::Continue);
    // applyBold gives the index of a style in the catalogue, which the paragraph then uses as its
    // text style.
    const int bold = applyBold(*catalogue, ts::Normal, true);
    sink.AddItem(QStringLiteral("новый стиль"), bold, ps::Framed);
    sink.AddItem(QStringLiteral("защищено"), ts::NormalPro, ps::ProJust);
    sink.AddItem(QString(), ts::CustomTableStyle, ps::DFramed);
    const auto t = sink.CreateTable(3, 3);
    sink.SetTableWidthPercent(t, 95);
    sink.MergeCells(t, 0, 0, 1, 2);
    sink.MergeCells(t, 0, 1, 2, 1);
    sink.CellAdd(t, 0, 0, QStringLiteral("Вид"), ts::FormB, ps::TableCenter);
    sink.CellAdd(t, 0, 1, QStringLiteral("Месяцы"), ts::FormB, ps::TableCenter);
    sink.CellAdd(t, 1, 1, QStringLiteral("1"), ts::CustomTableStyle, ps::TableCenter);
    sink.CellAdd(t, 1, 2, QStringLiteral("2"), ts::CustomTableStyle, ps::TableCenter);
    // A second CellAdd to the same cell adds a second paragraph to it.
    sink.CellAdd(t, 1, 2, QStringLiteral("второй абзац"), ts::Normal, ps::Left);
    sink.SetCellWidth(t, 1, 1, 35);
    // One cell gets a fixed width and another a percentage width, which outline prints with "px"
    // and "%" suffixes.
    sink.SetCellWidthPercent(t, 2, 2, 30);
    sink.CellAdd(t, 2, 0, QStringLiteral("Легковые"), ts::CustomTableStyle, DocumentSink::Continue);
    sink.InsertTable(QStringLiteral("TbG"), t);

    DocumentAppender appender(doc, catalogue);
    ParagraphItem pictures;
    pictures.paraStyle = ps::Centered;
    for (const char* format : {"PNG", "JPEG"}) {
        RunItem run;
        run.isPicture = true;
        // The pictures are 40 x 30 pixels but are shown at 80 x 60, so the outline's "pic" size
        // differs from the pixel size.
        run.picture.bytes = test::pictureBytes(format, 40, 30);
        run.picture.size = QSizeF(80, 60);
        pictures.runs.append(run);
    }
    pictures.runs.append(RunItem{QStringLiteral(" подпись"), ts::Normal, false, {}});
    appender.appendParagraph(pictures);
    ParagraphItem rule;
    rule.horizontalRule = true;
    appender.appendParagraph(rule);
    ParagraphItem newPage;
    newPage.pageBreakBefore = true;
    newPage.paraStyle = ps::Left;
    newPage.runs.append(RunItem{QStringLiteral("с новой страницы"), ts::Normal, false, {}});
    appender.appendParagraph(newPage);
    // The document ends with a table, after which Qt always keeps a block of its own. At the root,
    // outline leaves that block out when it is an empty placeholder.
    const auto last = sink.CreateTable(1, 2);
    sink.CellAdd(last, 0, 0, QStringLiteral("последняя таблица"), ts::Normal, DocumentSink::Continue);
    sink.InsertTable(QStringLiteral("Last"), last);
}

QStringList outline(const QTextDocument& document)
{
    QStringList out;
    // Only the root frame gets root set to true, which is what allows leading and trailing
    // placeholders to be dropped.
    frame(document.rootFrame(), true, QString(), &out);
    return out;
}

QString refdataDocumentDir()
{
    // Both directories are fixed when the tests are built, through compile definitions.
    return QStringLiteral(QVX_REFDATA_DOCUMENT_DIR);
}

QString docTestDataDir()
{
    return QStringLiteral(QVX_DOC_TEST_DATA_DIR);
}

QByteArray pictureBytes(const char* format, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height / 2, QColor(200, 30, 30));
    // Writing the right and bottom parts as width - width/2 and height - height/2 covers odd
    // sizes. With a width of 41, the left part is 20 pixels and the right part 21.
    p.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, QColor(30, 30, 200));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // format names the Qt image writer. When the save fails, the returned bytes stay empty.
    image.save(&buffer, format);
    return bytes;
}

} // namespace qvx::test
