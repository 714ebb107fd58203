// Our PDF judged by poppler-utils and qpdf: PDF/A-1b, the page header in its place, the pictures, the words of table
// headings whole; from the library and from both commands of quorvex-cli that write PDF.
#include "doc_test_support.h"
#include "document/document_export.h"
#include "document/page_painter.h"
#include "document/rtf_reader.h"
#include "support/pdf_check.h"
#include "support/test_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using namespace qvx;

namespace {

constexpr double kPointsPerMm = 72 / 25.4;

// The tool's environment: it chooses its platform itself and needs no display.
QProcessEnvironment toolEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

} // namespace

class TestPdfPeer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pdfFromTheLibrary();
    void pdfFromConvert_data();
    void pdfFromConvert();
    void pdfFromCaseReport();
    void tableRowsKeptWhole_data();
    void tableRowsKeptWhole();

private:
    // The PDF/A checks, the header of every page after the first in its place, and the page count.
    void checkPdf(const QString& path, int pages);

    QTemporaryDir m_dir;
    QString m_fixture;
};

void TestPdfPeer::initTestCase()
{
    const QString missing = test::missingPdfTool();
    if (!missing.isEmpty()) {
        QVX_PEER_MISSING("poppler-utils and qpdf are not installed");
    }
    m_fixture = QDir(test::testDataDir()).filePath(QStringLiteral("print/borders.rtf"));
}

void TestPdfPeer::checkPdf(const QString& path, int pages)
{
    const QStringList problems = test::pdfaProblems(path, pages);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    // The header: in the top margin of pages 2 ... N, none on page 1; centred over the print area, its box ending
    // 0.42 mm above it.
    const double areaTop = 15 * kPointsPerMm;
    const double areaCentre = (14 + (210 - 10)) / 2.0 * kPointsPerMm;
    QList<QStringList> headers(pages + 1);
    QList<std::pair<double, double>> spans(pages + 1, {1e9, -1e9});
    QList<double> bottoms(pages + 1, 0);
    const double areaBottom = (297 - 18) * kPointsPerMm;
    for (const test::PdfWord& w : test::pdfWords(path)) {
        // Nothing of a page's text lies hidden below its print area (nor above, but for the header).
        QVERIFY2(w.yMin < areaBottom, qPrintable(w.text));
        if (w.yMax <= areaTop && w.page <= pages) {
            headers[w.page] << w.text;
            spans[w.page] = {std::min(spans[w.page].first, w.xMin), std::max(spans[w.page].second, w.xMax)};
            bottoms[w.page] = std::max(bottoms[w.page], w.yMax);
        }
    }
    QVERIFY2(headers[1].isEmpty(), qPrintable(headers[1].join(u' ')));
    for (int page = 2; page <= pages; ++page) {
        QCOMPARE(headers[page].join(u' '), pageHeaderText(page, pages));
        const double centre = (spans[page].first + spans[page].second) / 2;
        QVERIFY2(std::abs(centre - areaCentre) < 1.0, qPrintable(QString::number(centre)));
        QVERIFY2(std::abs(bottoms[page] - (areaTop - 0.42 * kPointsPerMm)) < 1.0,
                 qPrintable(QString::number(bottoms[page])));
    }
}

void TestPdfPeer::pdfFromTheLibrary()
{
    QTextDocument doc;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    QVERIFY(documentFromRtf(test::readFile(m_fixture), &doc, &catalogue, RtfStyles::Merge));
    const QString path = m_dir.filePath(QStringLiteral("library.pdf"));
    QString error;
    QVERIFY2(exportPdf(doc, catalogue, path, false, &error), qPrintable(error));
    checkPdf(path, 3);
    // The PNG with alpha: one picture, without a soft mask.
    const QStringList images = test::pdfImageRows(path);
    QCOMPARE(images.size(), 1);
    QVERIFY2(images[0].contains(QRegularExpression(QStringLiteral("^\\s*2\\s+0\\s+image\\s+96\\s+96\\s+rgb"))),
             qPrintable(images[0]));

    // An existing file stays as it was when the PDF cannot be written there.
    const QString blocked = m_dir.filePath(QStringLiteral("blocked"));
    QDir().mkpath(blocked + QStringLiteral("/x.pdf"));
    QVERIFY(!exportPdf(doc, catalogue, blocked + QStringLiteral("/x.pdf"), false, &error));
    QVERIFY(QFileInfo(blocked + QStringLiteral("/x.pdf")).isDir());

    // A document without pages still gives a PDF: one blank page.
    QTextDocument empty;
    const QString blank = m_dir.filePath(QStringLiteral("blank.pdf"));
    QVERIFY(exportPdf(empty, catalogue, blank, false, &error));
    QStringList problems = test::pdfaProblems(blank, 1);
    problems.removeAll(QStringLiteral("no fonts"));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

void TestPdfPeer::pdfFromConvert_data()
{
    QTest::addColumn<QStringList>("language");
    QTest::addColumn<bool>("ukr");
    QTest::newRow("Russian by default") << QStringList() << false;
    QTest::newRow("--lang uk") << QStringList{QStringLiteral("--lang"), QStringLiteral("uk")} << true;
}

void TestPdfPeer::pdfFromConvert()
{
    QFETCH(QStringList, language);
    QFETCH(bool, ukr);
    const QString path = m_dir.filePath(QStringLiteral("convert-%1.pdf").arg(ukr ? u"uk" : u"ru"));
    const test::CliRun r =
        test::runCli(QStringList{QStringLiteral("convert"), m_fixture, path} + language, toolEnvironment());
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const test::MessageLanguage expected(ukr);
    checkPdf(path, 3);
    QCOMPARE(test::pdfImageRows(path).size(), 1);
}

void TestPdfPeer::pdfFromCaseReport()
{
    const QString path = m_dir.filePath(QStringLiteral("report.pdf"));
    const test::CliRun r =
        test::runCli({QStringLiteral("case"), QStringLiteral("report"),
                      test::programDir() + QStringLiteral("/ARC/market-value.exp"), QStringLiteral("-o"), path},
                     toolEnvironment());
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The conclusion of the sample case fills several pages.
    const QString info = test::pdfPageText(path, 1);
    QVERIFY(info.contains(QStringLiteral("Харьковское бюро")));
    int pages = 0;
    while (!test::pdfPageText(path, pages + 1).trimmed().isEmpty()) {
        ++pages;
    }
    QVERIFY(pages >= 3);
    checkPdf(path, pages);
    // The heading of the tables' last column keeps its word whole: never "Подтвержд" on one line, "ающий" below.
    const QString heading = QStringLiteral("Подтверждающий");
    int whole = 0;
    for (const test::PdfWord& w : test::pdfWords(path)) {
        whole += w.text == heading ? 1 : 0;
        QVERIFY2(w.text == heading || w.text.size() < 4 || !heading.startsWith(w.text), qPrintable(w.text));
    }
    QVERIFY(whole > 0);
}

void TestPdfPeer::tableRowsKeptWhole_data()
{
    QTest::addColumn<int>("paragraphs"); // before the table: where on the page its rows fall
    for (const int n : {34, 36, 38, 40}) {
        QTest::addRow("%d paragraphs before", n) << n;
    }
}

// A table row of four lines never runs over the end of a page: it starts the next one, whole. A row taller than a
// page runs over, all of it printed. Nothing after a moved row is lost.
void TestPdfPeer::tableRowsKeptWhole()
{
    QFETCH(int, paragraphs);
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs24\n";
    for (int i = 0; i < paragraphs; ++i) {
        rtf += "\\pard Filler paragraph " + QByteArray::number(i) + ".\\par\n";
    }
    const auto row = [](const QByteArray& name, int lines) {
        QByteArray r = "\\trowd\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\cellx3000\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\cellx9000"
                       "\\pard\\intbl ";
        for (int line = 0; line < lines; ++line) {
            r += (line > 0 ? "\\line " : "") + name + "x" + QByteArray::number(line);
        }
        return r + "\\cell\\pard\\intbl " + name + "y\\cell\\row\n";
    };
    for (int r = 0; r < 12; ++r) {
        rtf += row("Row" + QByteArray::number(r), 4);
    }
    rtf += row("Tall", 70);
    // The text after a table whose rows were moved is all there, and so are the rows of a second table.
    for (int i = 0; i < 40; ++i) {
        rtf += "\\pard After" + QByteArray::number(i) + " paragraph.\\par\n";
    }
    for (int r = 12; r < 24; ++r) {
        rtf += row("Row" + QByteArray::number(r), 4);
    }
    rtf += "\\pard End.\\par}";
    const QString in = m_dir.filePath(QStringLiteral("rows-%1.rtf").arg(paragraphs));
    const QString out = m_dir.filePath(QStringLiteral("rows-%1.pdf").arg(paragraphs));
    test::writeFile(in, rtf);
    const test::CliRun r = test::runCli({QStringLiteral("convert"), in, out}, toolEnvironment());
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QMap<QString, QSet<int>> pagesOfRow;
    int tallLines = 0;
    QSet<QString> after;
    bool ended = false;
    for (const test::PdfWord& w : test::pdfWords(out)) {
        if (w.text.startsWith(QStringLiteral("Row"))) {
            pagesOfRow[w.text.left(w.text.indexOf(u'x') >= 0 ? w.text.indexOf(u'x') : w.text.indexOf(u'y'))] << w.page;
        } else if (w.text.startsWith(QStringLiteral("Tallx"))) {
            ++tallLines;
        } else if (w.text.startsWith(QStringLiteral("After"))) {
            after << w.text;
        } else if (w.text == u"End.") {
            ended = true;
        }
    }
    QCOMPARE(after.size(), 40);
    QVERIFY(ended);
    QCOMPARE(pagesOfRow.size(), 24);
    for (auto it = pagesOfRow.cbegin(); it != pagesOfRow.cend(); ++it) {
        QVERIFY2(it.value().size() == 1, qPrintable(it.key() + QStringLiteral(" is split across pages")));
    }
    QCOMPARE(tallLines, 70);
}

QTEST_MAIN(TestPdfPeer)
#include "tst_pdf_peer.moc"
