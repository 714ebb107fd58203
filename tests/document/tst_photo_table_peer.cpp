// The photo table at the end of the conclusion judged by poppler-utils and LibreOffice: the pictures embedded once
// each at their stored size, upright, with their captions, one, two or four to a page after the heading, the
// signatures after them; from the library and from quorvex-cli, in PDF/A and in RTF read back by LibreOffice.
#include "document/document_export.h"
#include "document/office_convert.h"
#include "document/page_painter.h"
#include "document/photo_import.h"
#include "document/rtf_writer.h"
#include "document/text_document_sink.h"
#include "report/experts.h"
#include "support/demo_cases.h"
#include "support/pdf_check.h"
#include "support/test_support.h"
#include "text/dates.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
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

// What pdftohtml finds on the pages of a PDF: each page's size, the boxes of its pictures and the font size of each
// piece of text (points).
struct PdfLayout {
    struct Picture {
        int page = 0;
        QRectF box;
    };
    QList<QSizeF> pages;
    QList<Picture> pictures;
    QList<std::pair<QString, int>> texts; // the text, its font size
};

PdfLayout pdfLayout(const QString& pdf, const QString& folder)
{
    PdfLayout out;
    QDir().mkpath(folder);
    QProcess p;
    p.start(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-q"), QStringLiteral("-zoom"),
                                          QStringLiteral("1"), pdf, QDir(folder).filePath(QStringLiteral("out"))});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        return out;
    }
    static const QRegularExpression page(
        QStringLiteral("<page number=\"\\d+\".*height=\"([\\d.]+)\" width=\"([\\d.]+)\""));
    static const QRegularExpression image(
        QStringLiteral("<image top=\"(-?[\\d.]+)\" left=\"(-?[\\d.]+)\" width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
    static const QRegularExpression font(QStringLiteral("<fontspec id=\"(\\d+)\" size=\"(\\d+)\""));
    static const QRegularExpression text(QStringLiteral("<text [^>]*font=\"(\\d+)\">(.*)</text>"));
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QHash<QString, int> sizes;
    for (const QString& line :
         QString::fromUtf8(test::readFile(QDir(folder).filePath(QStringLiteral("out.xml")))).split(u'\n')) {
        if (const auto m = page.match(line); m.hasMatch()) {
            out.pages << QSizeF(m.captured(2).toDouble(), m.captured(1).toDouble());
        } else if (const auto m = image.match(line); m.hasMatch()) {
            out.pictures.append({int(out.pages.size()), QRectF(m.captured(2).toDouble(), m.captured(1).toDouble(),
                                                               m.captured(3).toDouble(), m.captured(4).toDouble())});
        } else if (const auto m = font.match(line); m.hasMatch()) {
            sizes.insert(m.captured(1), m.captured(2).toInt());
        } else if (const auto m = text.match(line); m.hasMatch()) {
            out.texts.append({m.captured(2).remove(tags), sizes.value(m.captured(1))});
        }
    }
    return out;
}

// The lines of pdftotext -layout, blanks run together.
QStringList layoutLines(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    QStringList lines;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        lines << line.simplified();
    }
    return lines;
}

// The words of letters a text holds (three letters or more).
QSet<QString> wordsOf(const QStringList& lines)
{
    static const QRegularExpression word(QStringLiteral("\\p{L}{3,}"));
    QSet<QString> words;
    for (const QString& line : lines) {
        for (auto it = word.globalMatch(line); it.hasNext();) {
            words.insert(it.next().captured());
        }
    }
    return words;
}

} // namespace

class TestPhotoTablePeer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pdfPages_data();
    void pdfPages();
    void commandLineAndLibreOffice();
    void exportsLookLikeThePdf_data();
    void exportsLookLikeThePdf();
    void offersInThePdf();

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

// The exported files printed by LibreOffice look like the program's own PDF: a 16:9 photograph inside the page,
// each signature's name on the line of its position, formula subscripts at their own size (7 pt, as printed, not
// shrunk a second time), table headings broken only between words, the page header from page 2 on.
void TestPhotoTablePeer::exportsLookLikeThePdf_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("ukr");
    for (const char* kind : {"rtf", "docx", "odt"}) {
        for (const bool ukr : {false, true}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(kind), ukr ? u"uk" : u"ru")))
                << QString::fromLatin1(kind) << ukr;
        }
    }
}

void TestPhotoTablePeer::exportsLookLikeThePdf()
{
    QFETCH(QString, kind);
    QFETCH(bool, ukr);
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        QVX_PEER_MISSING("LibreOffice (soffice) is not installed");
    }
    const test::MessageLanguage language(ukr);
    DemoCase demo = ukr ? InUkrainian(DemoMarketValueCase()) : DemoMarketValueCase();
    const PhotoImport wide = ImportPhotoBytes(jpegOf(pattern(1600, 900)), QStringLiteral("Общий_вид.jpg"));
    QVERIFY2(wide.ok, qPrintable(wide.error));
    demo.data.Photos = {wide.photo};
    QTextDocument document;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    TextDocumentSink sink(&document, &catalogue);
    BuildReport(sink, demo.data, DemoInputs(demo, kKindResearchConclusion));

    const QString folder = m_dir.filePath(QStringLiteral("look-%1-%2").arg(kind).arg(ukr));
    QDir().mkpath(folder);
    const QString ours = QDir(folder).filePath(QStringLiteral("ours.pdf"));
    QString error;
    QVERIFY2(exportPdf(document, catalogue, ours, ukr, &error), qPrintable(error));
    QByteArray exported = documentToExportRtf(document, catalogue, ukr);
    if (kind != u"rtf") {
        QByteArray converted;
        QVERIFY2(OfficeConversion::convert(exported, kind == u"docx" ? OfficeFormat::Docx : OfficeFormat::Odt, ukr,
                                           &converted, &error),
                 qPrintable(error));
        exported = converted;
    }
    const QString file = QDir(folder).filePath(QStringLiteral("export.") + kind);
    test::writeFile(file, exported);
    QProcess p;
    p.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(m_profile.path()).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                      QStringLiteral("pdf"), QStringLiteral("--outdir"), folder, file});
    QVERIFY(p.waitForFinished(300000) && p.exitCode() == 0);
    const QString theirs = QDir(folder).filePath(QStringLiteral("export.pdf"));
    QVERIFY(QFileInfo::exists(theirs));

    // Every picture inside its page.
    const PdfLayout printed = pdfLayout(theirs, QDir(folder).filePath(QStringLiteral("html")));
    QVERIFY(!printed.pages.isEmpty());
    QCOMPARE(printed.pictures.size(), 1);
    for (const PdfLayout::Picture& picture : printed.pictures) {
        const QRectF page(QPointF(0, 0), printed.pages.value(picture.page - 1));
        QVERIFY2(page.adjusted(-1, -1, 1, 1).contains(picture.box),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 on a page of %5x%6")
                                .arg(picture.box.left())
                                .arg(picture.box.top())
                                .arg(picture.box.width())
                                .arg(picture.box.height())
                                .arg(page.width())
                                .arg(page.height())));
    }
    // The same font sizes as the program prints, none below 7 pt.
    const PdfLayout ownLayout = pdfLayout(ours, QDir(folder).filePath(QStringLiteral("ours-html")));
    QSet<int> sizes;
    QSet<int> ownSizes;
    for (const auto& [text, size] : printed.texts) {
        sizes.insert(size);
    }
    for (const auto& [text, size] : ownLayout.texts) {
        ownSizes.insert(size);
    }
    QVERIFY2(*std::min_element(sizes.begin(), sizes.end()) >= 7,
             qPrintable(QString::number(*std::min_element(sizes.begin(), sizes.end()))));
    QCOMPARE(sizes, ownSizes);

    // Each signature line as the program prints it: the position and the name on one line.
    const QStringList own = layoutLines(ours);
    const QStringList lines = layoutLines(theirs);
    const ExpertRecords experts = DemoExperts(ukr);
    for (const int expert : {demo.data.Signers.FirstExpert + 1, demo.data.Signers.SecondExpert}) {
        const QString name = ExpertRecord(experts, expert).ShortName.str();
        const auto signature =
            std::find_if(own.begin(), own.end(), [&](const QString& l) { return l.endsWith(name) && l != name; });
        QVERIFY2(signature != own.end(), qPrintable(name));
        QVERIFY2(lines.contains(*signature), qPrintable(*signature));
    }
    // No word broken that the program prints whole (table headings included).
    const QSet<QString> whole = wordsOf(own);
    for (const QString& word : wordsOf(lines)) {
        if (whole.contains(word)) {
            continue;
        }
        for (const QString& w : whole) {
            QVERIFY2(!w.startsWith(word), qPrintable(QStringLiteral("%1 of %2").arg(word, w)));
        }
    }
    // The page header on page 2, above the print area.
    QStringList top;
    for (const test::PdfWord& w : test::pdfWords(theirs)) {
        if (w.page == 2 && w.yMax < 15 * 72 / 25.4 + 1) {
            top << w.text;
        }
    }
    QCOMPARE(top.join(u' '), QStringLiteral("- 2 %1 %2 -").arg(ukr ? u"з" : u"из").arg(printed.pages.size()));
}

// A price from offers as the PDF shows it, in both languages: the sentence, the table of every offer with why it
// counts or not, the line of the mean, and the ads' appendix with the picture and its SHA-256.
void TestPhotoTablePeer::offersInThePdf()
{
    for (const bool ukr : {false, true}) {
        DemoCase demo = ukr ? InUkrainian(DemoMarketValueCase()) : DemoMarketValueCase();
        CaseState& c = demo.data;
        const PhotoImport ad = ImportPhotoBytes(jpegOf(pattern(480, 360)), QStringLiteral("ad.jpg"));
        QVERIFY2(ad.ok, qPrintable(ad.error));
        PriceFromOffersFor(c, 0, ad.photo.jpeg, ad.photo.width, ad.photo.height);

        QTextDocument document;
        StyleCatalogue catalogue = StyleCatalogue::defaults();
        TextDocumentSink sink(&document, &catalogue);
        sink.setUkrainian(ukr);
        ReportInputs inputs = DemoInputs(demo, kKindResearchConclusion);
        if (ukr) {
            // The conclusion's own phrases in Ukrainian, from the packed dictionary as the program reads it.
            inputs.dictionary = test::ukrainianDictionary();
            QVERIFY(!inputs.dictionary.isEmpty());
        }
        BuildReport(sink, c, inputs);
        const QString pdf = m_dir.filePath(QStringLiteral("offers-%1.pdf").arg(ukr));
        QString error;
        QVERIFY2(exportPdf(document, catalogue, pdf, ukr, &error), qPrintable(error));
        const QStringList problems = test::pdfaProblems(pdf, pageCount(pdf));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));

        const QString text = layoutLines(pdf).join(u' ').simplified();
        // (100000 + 109800 + 120000) / 3
        QVERIFY2(text.contains(QStringLiteral("(100000.00 + 109800.00 + 120000.00) / 3 = 109933.33")),
                 qPrintable(text));
        for (int i = 1; i <= 5; ++i) {
            QVERIFY2(text.contains(QStringLiteral("https://example.org/%1").arg(i)), qPrintable(text));
        }
        // The verdicts of the two offers not counted, the reason typed for one (a cell wraps its words).
        const QString joined = QString(text).remove(u' ');
        QVERIFY(joined.count(ukr ? QStringLiteral("невраховано") : QStringLiteral("неучтено")) >= 2);
        QVERIFY(joined.contains(QStringLiteral("послеДТП")));
        QVERIFY(text.contains(ukr ? QStringLiteral("Відомості про аналоги") : QStringLiteral("Сведения об аналогах")));
        QVERIFY(joined.contains(
            QString::fromLatin1(QCryptographicHash::hash(ad.photo.jpeg, QCryptographicHash::Sha256).toHex())));
        QCOMPARE(imageSizes(pdf).count(QSize(480, 360)), 1);
    }
}

QTEST_MAIN(TestPhotoTablePeer)
#include "tst_photo_table_peer.moc"
