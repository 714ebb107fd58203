// The photo table at the end of the conclusion judged by poppler-utils and LibreOffice: the pictures embedded once
// each at their stored size, upright, with their captions, one, two or four to a page after the heading, the
// signatures after them; from the library and from quorvex-cli, in PDF/A and in RTF read back by LibreOffice.
#include "document/document_export.h"
#include "document/page_painter.h"
#include "document/photo_import.h"
#include "document/text_document_sink.h"
#include "report/experts.h"
#include "support/demo_cases.h"
#include "support/pdf_check.h"
#include "support/test_support.h"
#include "text/dates.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <QtEndian>
#include <QtTest>

using namespace qvx;

namespace {

QByteArray jpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

// Red in the top left quarter, green in the top right one, blue below: which way up a picture is.
QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height / 2; ++y) {
        for (int x = 0; x < width / 2; ++x) {
            image.setPixel(x, y, qRgb(255, 0, 0));
            image.setPixel(width - 1 - x, y, qRgb(0, 255, 0));
        }
    }
    return image;
}

// The upright pattern as a camera held on its side stores it: turned counter-clockwise, tagged "turn clockwise"
// (EXIF orientation 6), the APP1 segment written by hand.
QByteArray sidewaysJpeg(int width, int height)
{
    const QByteArray stored = jpegOf(pattern(width, height).transformed(QTransform().rotate(270)));
    const QByteArray payload = QByteArrayLiteral("Exif\x00\x00MM\x00\x2A\x00\x00\x00\x08\x00\x01"
                                                 "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                                                 "\x00\x00\x00\x00");
    QByteArray length(2, 0);
    qToBigEndian<quint16>(static_cast<quint16>(payload.size() + 2), length.data());
    return stored.left(2) + QByteArrayLiteral("\xFF\xE1") + length + payload + stored.mid(2);
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 60 && std::abs(qGreen(a) - qGreen(b)) < 60 &&
           std::abs(qBlue(a) - qBlue(b)) < 60;
}

// The sizes of the pictures pdfimages lists (its width and height columns).
QList<QSize> imageSizes(const QString& pdf)
{
    QList<QSize> sizes;
    for (const QString& row : test::pdfImageRows(pdf)) {
        const QStringList f = row.simplified().split(u' ');
        if (f.size() > 4) {
            sizes << QSize(f[3].toInt(), f[4].toInt());
        }
    }
    return sizes;
}

int pageCount(const QString& pdf)
{
    int pages = 0;
    while (!test::pdfPageText(pdf, pages + 1).trimmed().isEmpty()) {
        ++pages;
    }
    return pages;
}

// The page of the first word of the text in the PDF (0 when it is not there).
int pageOf(const QString& pdf, const QString& word, const QString& next)
{
    const QList<test::PdfWord> words = test::pdfWords(pdf);
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (words[i].text == word && words[i + 1].text == next) {
            return words[i].page;
        }
    }
    return 0;
}

} // namespace

class TestPhotoTablePeer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pdfPages_data();
    void pdfPages();
    void commandLineAndLibreOffice();

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_profile;
    CasePhotoList m_photos;
};

void TestPhotoTablePeer::initTestCase()
{
    if (!test::missingPdfTool().isEmpty()) {
        QVX_PEER_MISSING("poppler-utils and qpdf are not installed");
    }
    // Five photographs of distinct sizes, the first taken sideways.
    const PhotoImport sideways = ImportPhotoBytes(sidewaysJpeg(640, 320), QStringLiteral("Общий_вид.jpg"));
    QVERIFY2(sideways.ok, qPrintable(sideways.error));
    m_photos << sideways.photo;
    const QSize sizes[] = {{500, 300}, {300, 500}, {480, 360}, {360, 480}};
    for (const QSize& s : sizes) {
        const PhotoImport p = ImportPhotoBytes(jpegOf(pattern(s.width(), s.height())),
                                               QStringLiteral("снимок_%1x%2.jpg").arg(s.width()).arg(s.height()));
        QVERIFY2(p.ok, qPrintable(p.error));
        m_photos << p.photo;
    }
    m_photos[1].caption = QStringLiteral("Табличка с VIN");
}

void TestPhotoTablePeer::pdfPages_data()
{
    QTest::addColumn<int>("perPage");
    QTest::addColumn<bool>("ukr");
    QTest::newRow("two a page") << 2 << false;
    QTest::newRow("one a page, Ukrainian") << 1 << true;
    QTest::newRow("four a page") << 4 << false;
}

void TestPhotoTablePeer::pdfPages()
{
    QFETCH(int, perPage);
    QFETCH(bool, ukr);
    DemoCase demo = ukr ? InUkrainian(DemoMarketValueCase()) : DemoMarketValueCase();
    demo.data.Photos = m_photos;
    demo.data.Options.PhotosPerPage = perPage;
    QTextDocument document;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    TextDocumentSink sink(&document, &catalogue);
    BuildReport(sink, demo.data, DemoInputs(demo, kKindResearchConclusion));
    const QString pdf = m_dir.filePath(QStringLiteral("table-%1-%2.pdf").arg(perPage).arg(ukr));
    QString error;
    QVERIFY2(exportPdf(document, catalogue, pdf, ukr, &error), qPrintable(error));
    const int pages = pageCount(pdf);
    const QStringList problems = test::pdfaProblems(pdf, pages);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));

    // Each photograph once, at the size it is stored.
    const QList<QSize> embedded = imageSizes(pdf);
    for (const CasePhoto& p : m_photos) {
        QCOMPARE(embedded.count(QSize(p.width, p.height)), 1);
    }

    // The heading opens a page of its own; the photographs follow perPage to a page, each numbered and captioned.
    const QString number = demo.data.ai_AktN.str();
    const QString heading = (ukr ? QStringLiteral("Фототаблиця до висновку № %1 від %2")
                                 : QStringLiteral("Фототаблица к заключению № %1 от %2"))
                                .arg(number, FormatDate(demo.data.ai_Sostav));
    const int first = pageOf(pdf, heading.section(u' ', 0, 0), heading.section(u' ', 1, 1));
    QVERIFY(first > 1);
    // Below the page header, the heading comes first.
    const QString captions =
        test::pdfPageText(pdf, first).simplified().remove(QRegularExpression(QStringLiteral("^- \\d+ \\S+ \\d+ - ")));
    QVERIFY2(captions.startsWith(heading), qPrintable(captions));
    QVERIFY2(captions.contains(QStringLiteral("Фото 1. Общий вид")), qPrintable(captions));
    for (int i = 0; i < m_photos.size(); ++i) {
        QCOMPARE(pageOf(pdf, QStringLiteral("Фото"), QString::number(i + 1) + u'.'), first + i / perPage);
    }
    const QString last = test::pdfPageText(pdf, pages).simplified();
    QVERIFY2(test::pdfPageText(pdf, first + (m_photos.size() - 1) / perPage).contains(QStringLiteral("Фото 5. снимок")),
             qPrintable(last));
    // The signatures close the table as they close the conclusion.
    const QString signer = ExpertRecord(DemoExperts(ukr), demo.data.Signers.FirstExpert + 1).ShortName.str();
    QVERIFY2(last.contains(signer), qPrintable(last));

    // The photograph taken sideways is upright in the PDF.
    QProcess images;
    const QString prefix = m_dir.filePath(QStringLiteral("img-%1-%2").arg(perPage).arg(ukr));
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), QStringLiteral("-f"), QString::number(first),
                                               QStringLiteral("-l"), QString::number(first), pdf, prefix});
    QVERIFY(images.waitForFinished(60000) && images.exitCode() == 0);
    bool found = false;
    const QFileInfo prefixInfo(prefix);
    for (const QFileInfo& f : QDir(prefixInfo.absolutePath()).entryInfoList({prefixInfo.fileName() + u'*'})) {
        const QImage image(f.absoluteFilePath());
        if (image.size() != QSize(640, 320)) {
            continue;
        }
        found = true;
        QVERIFY(near(image.pixel(80, 40), qRgb(255, 0, 0)));
        QVERIFY(near(image.pixel(560, 40), qRgb(0, 255, 0)));
        QVERIFY(near(image.pixel(320, 280), qRgb(0, 0, 255)));
    }
    QVERIFY(found);
}

void TestPhotoTablePeer::commandLineAndLibreOffice()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        QVX_PEER_MISSING("LibreOffice (soffice) is not installed");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const QString exp = m_dir.filePath(QStringLiteral("market-value.exp"));
    QVERIFY(QFile::copy(test::programDir() + QStringLiteral("/ARC/market-value.exp"), exp));
    QFile::setPermissions(exp, QFile::ReadOwner | QFile::WriteOwner);
    const QString side = m_dir.filePath(QStringLiteral("side.jpg"));
    const QString vin = m_dir.filePath(QStringLiteral("vin.png"));
    test::writeFile(side, sidewaysJpeg(640, 320));
    QImage plate = pattern(300, 500);
    plate.save(vin, "PNG");
    test::CliRun r = test::runCli({QStringLiteral("case"), QStringLiteral("photos"), QStringLiteral("add"), exp, side,
                                   vin, QStringLiteral("--caption"), QStringLiteral("Общий вид слева")},
                                  env);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QString pdf = m_dir.filePath(QStringLiteral("cli.pdf"));
    const QString rtf = m_dir.filePath(QStringLiteral("cli.rtf"));
    for (const QString& out : {pdf, rtf}) {
        r = test::runCli({QStringLiteral("case"), QStringLiteral("report"), exp, QStringLiteral("-o"), out}, env);
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }
    QCOMPARE(imageSizes(pdf).count(QSize(640, 320)), 1);
    QCOMPARE(imageSizes(pdf).count(QSize(300, 500)), 1);
    const QString text = test::pdfPageText(pdf, pageCount(pdf) - 1) + test::pdfPageText(pdf, pageCount(pdf));
    QVERIFY2(text.contains(QStringLiteral("Фото 1. Общий вид слева")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Фото 2. vin")), qPrintable(text));

    // Our RTF holds the pictures as JPEG, and LibreOffice reads them back.
    const QByteArray rtfBytes = test::readFile(rtf);
    QCOMPARE(rtfBytes.count("\\jpegblip"), 2);
    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    p.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(m_profile.path()).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                      QStringLiteral("pdf"), QStringLiteral("--outdir"), m_dir.filePath(QStringLiteral("lo")), rtf});
    QVERIFY(p.waitForFinished(300000));
    QCOMPARE(p.exitCode(), 0);
    const QString theirs = m_dir.filePath(QStringLiteral("lo/cli.pdf"));
    QVERIFY(QFileInfo::exists(theirs));
    QCOMPARE(imageSizes(theirs).count(QSize(640, 320)), 1);
    QCOMPARE(imageSizes(theirs).count(QSize(300, 500)), 1);
    QString all;
    for (int page = 1; page <= pageCount(theirs); ++page) {
        all += test::pdfPageText(theirs, page);
    }
    QVERIFY2(all.simplified().contains(QStringLiteral("Фото 1. Общий вид слева")), qPrintable(all));
}

QTEST_MAIN(TestPhotoTablePeer)
#include "tst_photo_table_peer.moc"
