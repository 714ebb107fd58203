// Tests of the page painter: pages, the page header and its place, paragraph borders, margin lines, empty documents,
// table columns wide enough for their words.
#include "doc_test_support.h"
#include "document/document_export.h"
#include "document/page_painter.h"
#include "document/rtf_reader.h"
#include "document/rtf_writer.h"
#include "document/style_formats.h"
#include "document/table_widths.h"
#include "document/text_document_sink.h"
#include "support/test_support.h"

#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QtTest>

#include <cmath>

using namespace qvx;

namespace {

constexpr double kMm = 25.4;

// The fixture: three pages with a framed paragraph across the first page end, two framed ones in a row, a double
// frame, a paragraph with lines above and below only (from RTF), a PNG with alpha, a table across a page.
void loadFixture(QTextDocument* doc, StyleCatalogue* catalogue)
{
    const QByteArray rtf = test::readFile(QDir(test::testDataDir()).filePath(QStringLiteral("print/borders.rtf")));
    QVERIFY(documentFromRtf(rtf, doc, catalogue, RtfStyles::Merge));
}

// Page n at dpi; with `top`, only the paper above the print area (the header's place).
QImage render(const PagePainter& pages, int page, double dpi, PageDecor decor = PageDecor::Print, bool top = false)
{
    const QRectF paper = pages.paperRect(dpi);
    const double height = top ? pages.printArea(dpi).top() + 2 : paper.height();
    QImage image(QSize(int(std::ceil(paper.width())), int(std::ceil(height))), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    pages.paintPage(&p, page, dpi, decor);
    return image;
}

bool dark(QRgb c, int limit = 160)
{
    return qGray(c) < limit;
}

// The bounding box of the ink inside a region.
QRect inkBox(const QImage& image, const QRect& region, int limit = 160)
{
    QRect box;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (dark(image.pixel(x, y), limit)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// The region above the print area (the top margin) of a page at dpi.
QRect topMargin(const PagePainter& pages, double dpi)
{
    return QRect(0, 0, int(pages.paperRect(dpi).width()), int(std::floor(pages.printArea(dpi).top())));
}

// Whether a line of the block starts inside a word (a letter before and after the break).
bool wordBroken(const QTextBlock& block)
{
    const QString text = block.text();
    const QTextLayout* layout = block.layout();
    for (int i = 1; i < layout->lineCount(); ++i) {
        const int start = layout->lineAt(i).textStart();
        if (start > 0 && start < text.size() && text[start - 1].isLetter() && text[start].isLetter()) {
            return true;
        }
    }
    return false;
}

} // namespace

class TestPagePainter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pagesAndHeaders();
    void headerPlace_data();
    void headerPlace();
    void headerFollowsNormal();
    void borderBoxes();
    void bordersInk();
    void marginLinesOnlyInPreview();
    void emptyDocuments_data();
    void emptyDocuments();
    void alphaPicturesOnWhite();
    void widePictureInItsParagraph();
    void columnsKeepWordsWhole_data();
    void columnsKeepWordsWhole();

private:
    QTextDocument m_fixture;
    StyleCatalogue m_catalogue = StyleCatalogue::defaults();
};

void TestPagePainter::initTestCase()
{
    loadFixture(&m_fixture, &m_catalogue);
}

void TestPagePainter::pagesAndHeaders()
{
    // One page: no header.
    QTextDocument one;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    TextDocumentSink sink(&one, &catalogue);
    sink.AddItem(QStringLiteral("Одна страница."), ts::Normal, ps::Justify);
    const PagePainter single(one, catalogue, false);
    QCOMPARE(single.pageCount(), 1);
    QVERIFY(inkBox(render(single, 1, 96), topMargin(single, 96)).isEmpty());
    QVERIFY(single.headerRect(1, 96).isEmpty());

    const PagePainter russian(m_fixture, m_catalogue, false);
    const PagePainter ukrainian(m_fixture, m_catalogue, true);
    QCOMPARE(russian.pageCount(), 3);
    QCOMPARE(ukrainian.pageCount(), 3);
    QVERIFY(inkBox(render(russian, 1, 96), topMargin(russian, 96)).isEmpty());
    for (int page : {2, 3}) {
        QVERIFY2(!inkBox(render(russian, page, 96), topMargin(russian, 96)).isEmpty(), "a header from page 2");
    }
    struct Row {
        int page;
        bool ukr;
        const char* text;
    };
    for (const Row& row : {Row{2, false, "- 2 из 3 -"}, Row{3, false, "- 3 из 3 -"}, Row{2, true, "- 2 з 3 -"},
                           Row{3, true, "- 3 з 3 -"}}) {
        const test::MessageLanguage language(row.ukr);
        QCOMPARE(pageHeaderText(row.page, 3), QString::fromUtf8(row.text));
    }
    // The Ukrainian text is narrower by the letter it lacks.
    const int russianWidth = russian.headerRect(2, 300).width();
    const test::MessageLanguage language(true);
    QVERIFY(ukrainian.headerRect(2, 300).width() < russianWidth);
}

void TestPagePainter::headerPlace_data()
{
    QTest::addColumn<double>("dpi");
    QTest::newRow("96 dpi") << 96.0;
    QTest::newRow("300 dpi") << 300.0;
    QTest::newRow("1200 dpi") << 1200.0;
}

void TestPagePainter::headerPlace()
{
    QFETCH(double, dpi);
    const PagePainter pages(m_fixture, m_catalogue, false);
    const QImage image = render(pages, 2, dpi, PageDecor::Print, true);
    const QRect ink = inkBox(image, topMargin(pages, dpi), 200);
    QVERIFY(!ink.isEmpty());
    const QRectF area = pages.printArea(dpi);
    // Centred over the print area within a dot (the ink of "- 2 из 3 -" is as wide as its advance, both ends being
    // the same glyph).
    const double inkCentre = ink.left() + ink.width() / 2.0;
    QVERIFY2(std::abs(inkCentre - area.center().x()) <= 1.5,
             qPrintable(QStringLiteral("ink centre %1, area centre %2").arg(inkCentre).arg(area.center().x())));
    // Its box ends 10 dots of 600 dpi (0.42 mm) above the print area: the ink, which stands on the baseline, ends
    // the font's descent higher.
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(11 * dpi / 96);
    const QImage reference(1, 1, QImage::Format_RGB32);
    const double descent = QFontMetricsF(font, &reference).descent();
    const double expectedBaseline = area.top() - 0.42 / kMm * dpi - descent;
    const double inkBottom = ink.bottom() + 1;
    QVERIFY2(std::abs(inkBottom - expectedBaseline) <= std::max(1.0, dpi / 300),
             qPrintable(QStringLiteral("ink bottom %1, expected %2").arg(inkBottom).arg(expectedBaseline)));
    QCOMPARE(pages.headerRect(2, dpi).bottom(), area.top() - 10.0 / 600 * dpi);
}

void TestPagePainter::headerFollowsNormal()
{
    StyleCatalogue larger = m_catalogue;
    TextStyle normal = larger.textStyle(ts::Normal);
    normal.size = 22;
    larger.setTextStyle(ts::Normal, normal);
    const PagePainter small(m_fixture, m_catalogue, false);
    const PagePainter big(m_fixture, larger, false);
    const QRect a = inkBox(render(small, 2, 300, PageDecor::Print, true), topMargin(small, 300));
    const QRect b = inkBox(render(big, 2, 300, PageDecor::Print, true), topMargin(big, 300));
    const double ratio = double(b.width()) / a.width();
    QVERIFY2(ratio > 1.8 && ratio < 2.2, qPrintable(QString::number(ratio)));
    // Still 0.42 mm above the print area.
    QCOMPARE(big.headerRect(2, 300).bottom(), big.printArea(300).top() - 5);
}

void TestPagePainter::borderBoxes()
{
    const PagePainter pages(m_fixture, m_catalogue, false);
    struct Box {
        int page;
        unsigned sides;
        BorderStyle style;
        double width;
        Rgb color;
    };
    QList<Box> boxes;
    for (int page = 1; page <= pages.pageCount(); ++page) {
        for (const PagePainter::BorderBox& b : pages.borderBoxes(page)) {
            boxes.append({b.page, b.sides, b.style, b.width, b.color});
            QVERIFY(b.box.width() > 100 && b.box.height() > 10);
        }
    }
    const unsigned all = kBorderAllSides;
    const unsigned sides = kBorderLeft | kBorderRight;
    const QList<std::tuple<int, unsigned, BorderStyle, double, Rgb>> expected = {
        // The framed paragraph across the page end: open at the cut on both pages.
        {1, sides | kBorderTop, BorderStyle::Single, 1, kBlack},
        {2, sides | kBorderBottom, BorderStyle::Single, 1, kBlack},
        // Two framed paragraphs in a row: one box.
        {2, all, BorderStyle::Single, 1, kBlack},
        {2, all, BorderStyle::Double, 1, kBlack},
        // From RTF: lines above and below only, 2 pixels, in the colour of the file.
        {2, kBorderTop | kBorderBottom, BorderStyle::Single, 2, rgb(0, 0, 160)},
    };
    QCOMPARE(boxes.size(), expected.size());
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const auto& [page, s, style, width, color] = expected[i];
        QCOMPARE(boxes[i].page, page);
        QCOMPARE(boxes[i].sides, s);
        QCOMPARE(boxes[i].style, style);
        QCOMPARE(boxes[i].width, width);
        QCOMPARE(boxes[i].color, color);
    }
}

void TestPagePainter::bordersInk()
{
    const double dpi = 300;
    const double k = dpi / 96;
    const PagePainter pages(m_fixture, m_catalogue, false);
    const QRectF area = pages.printArea(dpi);
    for (int page = 1; page <= pages.pageCount(); ++page) {
        const QImage image = render(pages, page, dpi);
        for (const PagePainter::BorderBox& b : pages.borderBoxes(page)) {
            const QRectF box(area.left() + b.box.left() * k, area.top() + b.box.top() * k, b.box.width() * k,
                             b.box.height() * k);
            const int midY = int(box.center().y());
            const int midX = int(box.center().x());
            // Across the left side, from the margin to the text: the lines of the style and nothing else.
            int runs = 0;
            bool inRun = false;
            for (int x = int(area.left()) + 2; x < int(box.left()) + 1; ++x) {
                const bool d = dark(image.pixel(x, midY), 200);
                runs += d && !inRun;
                inRun = d;
            }
            const int sideRuns = (b.sides & kBorderLeft) ? (b.style == BorderStyle::Double ? 2 : 1) : 0;
            QCOMPARE(runs, sideRuns);
            // Across the top, as far as the style's lines reach: a line where the page has one, white where the box
            // was cut.
            runs = 0;
            inRun = false;
            const double reach = (b.style == BorderStyle::Double ? 3 : 1) * b.width + 0.5;
            for (int y = int(box.top() - reach * k); y < int(box.top()) + 1; ++y) {
                const bool d = dark(image.pixel(midX, y), 200);
                runs += d && !inRun;
                inRun = d;
            }
            QCOMPARE(runs, (b.sides & kBorderTop) ? (b.style == BorderStyle::Double ? 2 : 1) : 0);
        }
    }
    // Plain paragraphs have no lines at their sides: the margin column of page 1 left of the text, down to the
    // framed paragraph, holds no ink.
    const QImage first = render(pages, 1, dpi);
    const PagePainter::BorderBox framed = pages.borderBoxes(1).first();
    const int framedTop = int(area.top() + framed.box.top() * k);
    QVERIFY(
        inkBox(first, QRect(int(area.left()) - 20, int(area.top()), 18, framedTop - int(area.top()) - 20)).isEmpty());
}

void TestPagePainter::marginLinesOnlyInPreview()
{
    const PagePainter pages(m_fixture, m_catalogue, false);
    const double dpi = 96;
    const QRectF area = pages.printArea(dpi);
    // A column of the left margin line, below the text's last line of page 3 and above the bottom margin.
    const int x = int(std::floor(area.left()));
    auto dotsOnLine = [&](const QImage& image) {
        int dots = 0;
        for (int y = 2; y < int(area.top()) - 2; ++y) {
            dots += qGray(image.pixel(x, y)) < 250;
        }
        return dots;
    };
    QCOMPARE(dotsOnLine(render(pages, 1, dpi, PageDecor::Print)), 0);
    QVERIFY(dotsOnLine(render(pages, 1, dpi, PageDecor::Preview)) > 10);
}

void TestPagePainter::emptyDocuments_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("pages");
    QTest::newRow("nothing") << QString() << 0;
    QTest::newRow("empty paragraphs") << QStringLiteral("empty") << 0;
    QTest::newRow("blanks") << QStringLiteral("blanks") << 0;
    QTest::newRow("a page break alone") << QStringLiteral("break") << 0;
    QTest::newRow("a picture alone") << QStringLiteral("picture") << 1;
    QTest::newRow("an empty table") << QStringLiteral("table") << 1;
    QTest::newRow("a rule") << QStringLiteral("rule") << 1;
    QTest::newRow("text after a page break") << QStringLiteral("break text") << 2;
}

void TestPagePainter::emptyDocuments()
{
    QFETCH(QString, content);
    QTextDocument doc;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    TextDocumentSink sink(&doc, &catalogue);
    sink.Clear();
    if (content == u"empty" || content == u"break") {
        for (int i = 0; i < 3; ++i) {
            sink.AddItem(QString(), ts::Normal, ps::Justify);
        }
    } else if (content == u"blanks") {
        sink.AddItem(QStringLiteral("   "), ts::Normal, ps::Justify);
        sink.AddItem(QStringLiteral("\t "), ts::Normal, ps::Justify);
    } else if (content == u"table") {
        const auto t = sink.CreateTable(2, 2);
        sink.InsertTable(QStringLiteral("Tb"), t);
    }
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    if (content.startsWith(u"break")) {
        QTextBlockFormat f = cursor.blockFormat();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(f);
        if (content.endsWith(u"text")) {
            cursor.insertText(QStringLiteral("Текст на второй странице."));
        }
    } else if (content == u"picture") {
        const QByteArray png = test::pictureBytes("PNG", 40, 30);
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), QImage::fromData(png));
        QTextImageFormat image;
        image.setName(QStringLiteral("pic"));
        cursor.insertImage(image);
    } else if (content == u"rule") {
        QTextBlockFormat f = cursor.blockFormat();
        f.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
        cursor.setBlockFormat(f);
    }
    QVERIFY(isHorizontalRule(cursor.blockFormat()) == (content == u"rule"));
    const PagePainter pages(doc, catalogue, false);
    QTEST(pages.pageCount(), "pages");
    QCOMPARE(documentHasPrintableContent(doc), pages.pageCount() > 0);
}

void TestPagePainter::alphaPicturesOnWhite()
{
    // The fixture's picture is a red disc on a transparent ground: on the page the ground is white, not black.
    const PagePainter pages(m_fixture, m_catalogue, false);
    for (int page = 1; page <= pages.pageCount(); ++page) {
        const QImage image = render(pages, page, 96);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                if (qRed(c) > 150 && qGreen(c) < 80 && qBlue(c) < 80) {
                    // The top of the disc: the picture's transparent ground above it is white.
                    QCOMPARE(qGray(image.pixel(x, y - 17)), 255);
                    return;
                }
            }
        }
    }
    QFAIL("the picture is not on any page");
}

// A picture as wide as the page's text in a paragraph indented on both sides: printed within the paragraph (its right
// edge, a blue band, inside the print area), and exported no wider than the paragraph's text; the document itself
// keeps the size it was given.
void TestPagePainter::widePictureInItsParagraph()
{
    QImage picture(1600, 900, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = picture.width() * 9 / 10; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(0, 0, 255));
        }
    }
    QTextDocument doc;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    const double indent = 50 * kPixelsPerPoint;
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("wide.png")), picture);
    QTextCursor cursor(&doc);
    QTextBlockFormat indented;
    indented.setLeftMargin(indent);
    indented.setRightMargin(indent);
    indented.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(indented);
    QTextImageFormat image;
    image.setName(QStringLiteral("wide.png"));
    image.setWidth(kPrintAreaWidthPx);
    image.setHeight(kPrintAreaWidthPx * 9 / 16);
    cursor.insertImage(image);

    const PagePainter pages(doc, catalogue, false);
    const QImage page = render(pages, 1, 96);
    const QRectF area = pages.printArea(96);
    int blueRight = -1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y);
            if (qBlue(c) > 200 && qRed(c) < 60) {
                blueRight = std::max(blueRight, x);
            }
        }
    }
    QVERIFY2(blueRight > 0 && blueRight <= area.right() - indent + 2,
             qPrintable(QStringLiteral("blue up to %1, the paragraph's text ends at %2")
                            .arg(blueRight)
                            .arg(area.right() - indent)));

    static const QRegularExpression goal(QStringLiteral("\\\\picwgoal(\\d+)"));
    const auto goalOf = [](const QByteArray& rtf) { return goal.match(QString::fromLatin1(rtf)).captured(1).toInt(); };
    const int room = kRtfTextWidthTwips - 2 * int(std::lround(indent * 15));
    const int exported = goalOf(documentToExportRtf(doc, catalogue, false));
    QVERIFY2(exported > room - 20 && exported <= room, qPrintable(QString::number(exported)));
    QCOMPARE(goalOf(documentToRtf(doc, catalogue)), int(std::lround(kPrintAreaWidthPx * 15)));
}

// A table row of fixed column widths laid out on a page: a column too narrow for a word of its cell takes the room
// from a column that has it, the table keeping its width; numbers and formulas may wrap anywhere.
void TestPagePainter::columnsKeepWordsWhole_data()
{
    QTest::addColumn<QList<double>>("widths");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<double>("margins"); // of the first cell's paragraph, each side
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("where"); // "" at the top, "frame" in a frame of its own, "cell" in another table's cell
    QTest::newRow("a heading word in a narrow column")
        << QList<double>{50, 300} << QStringList{"Подтверждающий документ", "x"} << 0.0 << true << true << QString();
    QTest::newRow("in a frame") << QList<double>{50, 300} << QStringList{"Подтверждающий документ", "x"} << 0.0 << true
                                << true << QStringLiteral("frame");
    QTest::newRow("nested in a cell") << QList<double>{50, 300} << QStringList{"Подтверждающий документ", "x"} << 0.0
                                      << true << true << QStringLiteral("cell");
    QTest::newRow("three columns, the room from two")
        << QList<double>{150, 45, 150} << QStringList{"Значение", "Условное обозначение", "Показатель"} << 0.0 << true
        << true << QString();
    QTest::newRow("a heading style's margins give way")
        << QList<double>{150, 150} << QStringList{"Подтверждающий документ", "Показатель"} << 50.0 << true << true
        << QString();
    QTest::newRow("every word fits") << QList<double>{200, 200} << QStringList{"Показатель", "Значение"} << 0.0 << false
                                     << true << QString();
    QTest::newRow("a computation wraps anywhere")
        << QList<double>{50, 300} << QStringList{"96500/5.621=17170", "x"} << 0.0 << false << true << QString();
    QTest::newRow("no column has room") << QList<double>{50, 60} << QStringList{"Подтверждающий", "Подтверждающий"}
                                        << 0.0 << false << false << QString();
}

void TestPagePainter::columnsKeepWordsWhole()
{
    QFETCH(QList<double>, widths);
    QFETCH(QStringList, cells);
    QFETCH(double, margins);
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setPageSize(QSizeF(700, 1000));
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    QList<QTextLength> constraints;
    for (const double w : widths) {
        constraints << QTextLength(QTextLength::FixedLength, w);
    }
    format.setColumnWidthConstraints(constraints);
    QFETCH(QString, where);
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Перед таблицей"));
    if (where == u"frame") {
        QTextFrameFormat frame;
        frame.setPadding(6);
        cursor.insertFrame(frame);
    } else if (where == u"cell") {
        QTextTableFormat outer;
        outer.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 500)});
        cursor = cursor.insertTable(1, 1, outer)->cellAt(0, 0).firstCursorPosition();
    }
    QTextTable* table = cursor.insertTable(1, int(widths.size()), format);
    for (int c = 0; c < cells.size(); ++c) {
        table->cellAt(0, c).firstCursorPosition().insertText(cells[c]);
    }
    QTextBlockFormat heading;
    heading.setLeftMargin(margins);
    heading.setRightMargin(margins);
    heading.setAlignment(Qt::AlignHCenter);
    table->cellAt(0, 0).firstCursorPosition().setBlockFormat(heading);
    LaidOutPageCount(&doc);
    const double width = doc.documentLayout()->frameBoundingRect(table).width();

    QTEST(FitColumnsToWords(&doc), "changed");
    LaidOutPageCount(&doc);
    QCOMPARE(std::round(doc.documentLayout()->frameBoundingRect(table).width()), std::round(width));
    bool broken = false;
    for (int c = 0; c < cells.size(); ++c) {
        broken = broken || wordBroken(table->cellAt(0, c).firstCursorPosition().block());
    }
    QTEST(!broken, "whole");
}

QTEST_MAIN(TestPagePainter)
#include "tst_page_painter.moc"
