// The case's photographs: import (EXIF orientation, scaling, refusals before decoding), several files on worker
// threads with cancel, turning, the "Photos" stream of the case file, and "quorvex-cli case photos".
#include "case/case_file.h"
#include "valuation/market_value.h"
#include "container/named_streams.h"
#include "document/photo_import.h"
#include "document/rtf_reader.h"
#include "document/rtf_writer.h"
#include "document/text_document_sink.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtEndian>
#include <QtTest>

using namespace qvx;

namespace {

// The same key is given to WriteCase, ReadCase, NamedStreams and the tool's --key, so every case
// file written here can be opened by the others.
const QString kKey = QStringLiteral("photo-test-key");

// The upright picture every orientation must give back: red at the top left, green at the top right, blue below.
QImage uprightPattern()
{
    // The pattern is 64 x 32 with 14 x 14 corner squares, so checkUpright's samples at (4,4),
    // (59,4) and (32,27) land inside red, green and blue.
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x) {
            image.setPixel(x, y, qRgb(255, 0, 0));
            image.setPixel(63 - x, y, qRgb(0, 255, 0));
        }
    }
    return image;
}

// The pixels a camera stores for the upright picture when it tags them with the EXIF orientation.
QImage storedFor(const QImage& upright, int orientation)
{
    // For orientations 5 and 7 the stored picture has width and height swapped, which is why t is
    // h x w.
    const int w = upright.width();
    const int h = upright.height();
    QImage t(h, w, QImage::Format_RGB32);
    switch (orientation) {
    // Tag 2 is a left-right mirror, tag 3 is both mirrors (a half turn), and tag 4 is a top-bottom
    // mirror.
    case 2:
        return upright.mirrored(true, false);
    case 3:
        return upright.mirrored(true, true);
    case 4:
        return upright.mirrored(false, true);
    case 5: // transpose
        for (int y = 0; y < w; ++y) {
            for (int x = 0; x < h; ++x) {
                // Stored pixel (x,y) takes upright pixel (y,x), so a 64 x 32 picture is stored as
                // 32 x 64.
                t.setPixel(x, y, upright.pixel(y, x));
            }
        }
        return t;
    case 6: // shown turned clockwise: stored turned counter-clockwise
        return upright.transformed(QTransform().rotate(270));
    case 7: // transverse
        for (int y = 0; y < w; ++y) {
            for (int x = 0; x < h; ++x) {
                // This is the transpose through the other diagonal: stored (0,0) takes the upright
                // bottom-right pixel (63,31).
                t.setPixel(x, y, upright.pixel(w - 1 - y, h - 1 - x));
            }
        }
        return t;
    case 8:
        // Tag 8 is shown turned counter-clockwise, so it is stored turned clockwise.
        return upright.transformed(QTransform().rotate(90));
    default:
        // Tag 1, and any value outside 2 to 8, stores the picture as it is.
        return upright;
    }
}

QByteArray encode(const QImage& image, const char* format, int quality = 95)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // The quality setting only has an effect on the lossy formats. PNG rows ignore it.
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// The JPEG with an APP1 segment holding only the orientation tag, written by hand after the SOI marker.
QByteArray withOrientation(const QByteArray& jpeg, int orientation)
{
    QByteArray tiff = QByteArrayLiteral("MM\x00\x2A\x00\x00\x00\x08"); // big-endian, first IFD at 8
    tiff += QByteArrayLiteral("\x00\x01");                             // one entry
    tiff += QByteArrayLiteral("\x01\x12\x00\x03\x00\x00\x00\x01");     // Orientation, SHORT, count 1
    tiff += char(0);
    tiff += char(orientation);
    tiff += QByteArrayLiteral("\x00\x00");         // padding of the value
    tiff += QByteArrayLiteral("\x00\x00\x00\x00"); // no next IFD
    const QByteArray payload = QByteArrayLiteral("Exif\x00\x00") + tiff;
    QByteArray segment = QByteArrayLiteral("\xFF\xE1");
    // The segment length counts its own two bytes and the payload, but not the marker. The TIFF
    // part is 26 bytes, so the payload is 32 bytes and the length is 34, written as 0x00 0x22.
    segment += char((payload.size() + 2) >> 8);
    segment += char((payload.size() + 2) & 0xFF);
    segment += payload;
    // The APP1 segment goes right after the first two bytes, the SOI marker, ahead of every
    // segment the writer produced.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char ch : data) {
        crc ^= static_cast<quint8>(ch);
        for (int k = 0; k < 8; ++k) {
            // The mask 0u - (crc & 1) is all ones only when the low bit is set. This XORs in the
            // polynomial without a branch, giving the CRC-32 that PNG requires over each chunk's
            // type and data.
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
        }
    }
    return ~crc;
}

// A PNG whose header declares width x height (8-bit RGB), with a token of image data and its end.
QByteArray pngHeaderDeclaring(quint32 width, quint32 height)
{
    const auto chunk = [](const QByteArray& type, const QByteArray& data) {
        QByteArray out(4, 0);
        // The length field counts only the data, not the type or the CRC.
        qToBigEndian<quint32>(static_cast<quint32>(data.size()), out.data());
        QByteArray body = type + data;
        QByteArray crc(4, 0);
        qToBigEndian<quint32>(crc32(body), crc.data());
        return out + body + crc;
    };
    QByteArray ihdr(13, 0);
    qToBigEndian<quint32>(width, ihdr.data());
    qToBigEndian<quint32>(height, ihdr.data() + 4);
    // Bytes 8 and 9 are bit depth and colour type. Compression, filter and interlace stay 0.
    ihdr[8] = 8;
    ihdr[9] = 2;
    // The image data is a token, so whatever a reader can learn about the picture comes from the
    // header's declared width and height.
    return QByteArrayLiteral("\x89PNG\r\n\x1A\n") + chunk("IHDR", ihdr) +
           chunk("IDAT", QByteArrayLiteral("\x78\x9C\x63\x00\x00\x00\x01\x00\x01")) + chunk("IEND", QByteArray());
}

bool near(QRgb a, QRgb b)
{
    // A tolerance of 60 per channel lets JPEG loss and scaling blur the colours without failing
    // the check.
    return std::abs(qRed(a) - qRed(b)) < 60 && std::abs(qGreen(a) - qGreen(b)) < 60 &&
           std::abs(qBlue(a) - qBlue(b)) < 60;
}

// Red at the top left, green at the top right, blue at the bottom middle of a picture of any size.
void checkUpright(const QImage& image)
{
    QVERIFY(!image.isNull());
    // The width must stay greater than the height, so a picture still lying on its side fails
    // here, before any pixel is sampled.
    QVERIFY2(image.width() > image.height(),
             qPrintable(QStringLiteral("%1x%2").arg(image.width()).arg(image.height())));
    const int w = image.width();
    const int h = image.height();
    QVERIFY(near(image.pixel(w / 16, h / 8), qRgb(255, 0, 0)));
    QVERIFY(near(image.pixel(w - 1 - w / 16, h / 8), qRgb(0, 255, 0)));
    QVERIFY(near(image.pixel(w / 2, h - 1 - h / 8), qRgb(0, 0, 255)));
}

CasePhoto photoOf(const QImage& image, const QString& caption)
{
    CasePhoto p;
    // Quality 85 is used, and the recorded size is the image's, so the photo looks like one the
    // importer produced.
    p.jpeg = encode(image, "jpeg", 85);
    p.width = image.width();
    p.height = image.height();
    p.caption = caption;
    return p;
}

} // namespace

class TestPhotos : public QObject {
    Q_OBJECT

private slots:
    void orientation_data();
    void orientation();
    void storedForm_data();
    void storedForm();
    void refused_data();
    void refused();
    void severalOnWorkers();
    void turning();
    void caseFileKeepsPhotos();
    void documentKeepsPhotosByReference();
    void caseLargerThanADocumentOpens();
    void streamThatDoesNotRead_data();
    void streamThatDoesNotRead();
    void commandLine();

private:
    QTemporaryDir m_dir;
};

void TestPhotos::orientation_data()
{
    QTest::addColumn<int>("tag");
    for (int tag = 1; tag <= 8; ++tag) {
        QTest::addRow("orientation %d", tag) << tag;
    }
}

void TestPhotos::orientation()
{
    QFETCH(int, tag);
    // The stored pixels are turned the way a camera would turn them and then tagged, so only
    // correct handling of the tag gives the upright pattern back.
    const QByteArray file = withOrientation(encode(storedFor(uprightPattern(), tag), "jpeg"), tag);
    const PhotoImport r = ImportPhotoBytes(file, QStringLiteral("/photos/IMG_0001.jpg"));
    QVERIFY2(r.ok, qPrintable(r.error));
    // The upright size is expected for every tag, including 5 to 8, where the stored pixels were
    // 32 x 64.
    QCOMPARE(r.photo.width, 64);
    QCOMPARE(r.photo.height, 32);
    // The caption comes from the file name: the path "IMG_0001.jpg" gives "IMG 0001", and
    // "vin_plate.jpg" below gives "vin plate".
    QCOMPARE(r.photo.caption, QStringLiteral("IMG 0001"));
    // The stored JPEG is upright for any reader, one that ignores EXIF too.
    QImage stored;
    QVERIFY(stored.loadFromData(r.photo.jpeg, "jpeg"));
    QCOMPARE(stored.size(), QSize(64, 32));
    checkUpright(stored);
    checkUpright(PhotoThumbnail(r.photo, 48));
    // Only a picture that needs nothing is kept as it came.
    QCOMPARE(r.photo.jpeg == file, tag == 1);
}

void TestPhotos::storedForm_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("keptAsIs");
    QImage big(4000, 1000, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    QImage tall(900, 2400, QImage::Format_ARGB32);
    tall.fill(QColor(10, 200, 30, 128));
    QTest::newRow("small upright JPEG") << encode(uprightPattern(), "jpeg") << QSize(64, 32) << true;
    // Both sizes shrink to a long side of 2000: 4000 x 1000 becomes 2000 x 500, and 900 x 2400
    // becomes 750 x 2000 (900 × 2000 / 2400).
    QTest::newRow("large JPEG scaled") << encode(big, "jpeg") << QSize(2000, 500) << false;
    QTest::newRow("PNG with alpha, tall") << encode(tall, "png") << QSize(750, 2000) << false;
    // Even a small PNG is stored as a new JPEG. Only a small upright JPEG keeps its bytes.
    QTest::newRow("small PNG") << encode(uprightPattern(), "png") << QSize(64, 32) << false;
    // Debian's Qt image plugins (installed with the program) read these two.
    QTest::newRow("WebP") << encode(uprightPattern(), "webp") << QSize(64, 32) << false;
    QTest::newRow("TIFF") << encode(big, "tiff") << QSize(2000, 500) << false;
}

void TestPhotos::storedForm()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    QFETCH(bool, keptAsIs);
    // Every row is named "x.png" whatever its content, so the format has to be found from the
    // bytes, not the name.
    const PhotoImport r = ImportPhotoBytes(file, QStringLiteral("x.png"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(QSize(r.photo.width, r.photo.height), size);
    QCOMPARE(r.photo.jpeg == file, keptAsIs);
    // The result must start with the JPEG SOI marker, whatever format came in.
    QCOMPARE(r.photo.jpeg.left(2), QByteArray("\xFF\xD8"));
    QByteArray stored = r.photo.jpeg;
    QBuffer buffer(&stored);
    QImageReader reader(&buffer);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), size);
}

void TestPhotos::refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("says");
    const QByteArray jpeg = encode(uprightPattern(), "jpeg");
    // The first 20 bytes are kept, so the file still starts as a JPEG and the damage shows only
    // once decoding goes further.
    QByteArray scrambled = jpeg.left(20) + test::randomBytes(jpeg.size() - 20, 29);
    QTest::newRow("damaged JPEG") << QStringLiteral("damaged.jpg") << scrambled << QString();
    QTest::newRow("JPEG cut in its header") << QStringLiteral("cut.jpg") << jpeg.left(120) << QString();
    QTest::newRow("text named .jpg") << QStringLiteral("notes.jpg")
                                     << QByteArray("Осмотр автомобиля, 12.05.2026\r\n").repeated(20) << QString();
    QTest::newRow("PNG declaring 30000 x 30000")
        << QStringLiteral("huge.png") << pngHeaderDeclaring(30000, 30000) << QStringLiteral("30000 × 30000");
}

void TestPhotos::refused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(QString, says);
    const QString path = m_dir.filePath(name);
    // Each case is written to disk, so ImportPhotoFile and the command line see the same file.
    test::writeFile(path, file);
    const PhotoImport r = ImportPhotoFile(path);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QDir::toNativeSeparators(path)), qPrintable(r.error));
    // An empty expectation always matches, so those rows only check that the error names the path.
    QVERIFY2(r.error.contains(says), qPrintable(r.error));
    QVERIFY(r.photo.jpeg.isEmpty());

    // Through the command line, the case file keeps every byte.
    CaseState c;
    c.Photos.append(photoOf(uprightPattern(), QStringLiteral("Общий вид")));
    const QString casePath = m_dir.filePath(QStringLiteral("refused.exp"));
    QVERIFY(WriteCase(casePath, c, StoredResultsOf(c), nullptr, kKey, false));
    const QByteArray before = test::readFile(casePath);
    const QString good = m_dir.filePath(QStringLiteral("good.jpg"));
    test::writeFile(good, encode(uprightPattern(), "jpeg"));
    // The good file comes first, so the tool has already imported one photo when the bad one
    // fails.
    const test::CliRun run = test::runCli({QStringLiteral("case"), QStringLiteral("photos"), QStringLiteral("add"),
                                           casePath, good, path, QStringLiteral("--key"), kKey});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QDir::toNativeSeparators(path)), qPrintable(run.err));
    // The case file is unchanged byte for byte, so the good photo is not written either: one
    // refusal stops the whole add.
    QCOMPARE(test::readFile(casePath), before);
}

void TestPhotos::severalOnWorkers()
{
    QStringList paths;
    for (int i = 0; i < 6; ++i) {
        const QString path = m_dir.filePath(QStringLiteral("many_%1.png").arg(i));
        // Widths from 300 to 350 tell the six results apart in the checks that follow.
        QImage image(300 + 10 * i, 200, QImage::Format_RGB32);
        image.fill(QColor(40 * i, 0, 0));
        test::writeFile(path, encode(image, "png"));
        paths << path;
    }
    QList<int> seen;
    const QList<PhotoImport> all = ImportPhotoFiles(paths, [&](int done, int total) {
        seen << done;
        // Returning true keeps the import going. The callback also checks that it is told the full
        // count of six.
        return total == 6;
    });
    QCOMPARE(all.size(), 6);
    for (int i = 0; i < 6; ++i) {
        QVERIFY2(all[i].ok, qPrintable(all[i].error));
        QCOMPARE(all[i].photo.width, 300 + 10 * i); // in the order given, whichever worker finished first
        QCOMPARE(all[i].photo.caption, QStringLiteral("many %1").arg(i));
    }
    QVERIFY(!seen.isEmpty());
    // The last report must say all six are done.
    QCOMPARE(seen.last(), 6);

    // Cancelled at the first report: what was begun is finished, the rest is left, nothing is refused.
    const QList<PhotoImport> some = ImportPhotoFiles(paths + paths + paths, [](int, int) { return false; });
    QCOMPARE(some.size(), 18);
    int cancelled = 0;
    for (const PhotoImport& p : some) {
        // Each result is exactly one of ok or cancelled, never both and never neither.
        QVERIFY(p.ok != p.cancelled);
        cancelled += p.cancelled ? 1 : 0;
    }
    QVERIFY2(cancelled > 0, "nothing was cancelled");
}

void TestPhotos::turning()
{
    const CasePhoto photo = photoOf(uprightPattern(), QStringLiteral("VIN"));
    // A turn of 1 is a quarter turn clockwise, so width and height swap: 64 x 32 becomes 32 x 64.
    const CasePhoto right = RotatedPhoto(photo, 1);
    QCOMPARE(QSize(right.width, right.height), QSize(32, 64));
    QCOMPARE(right.caption, photo.caption);
    QImage image;
    QVERIFY(image.loadFromData(right.jpeg, "jpeg"));
    QCOMPARE(image.size(), QSize(32, 64));
    // Red was at the top left: a quarter turn clockwise brings it to the top right.
    QVERIFY(near(image.pixel(28, 4), qRgb(255, 0, 0)));
    // Turning by -1 must undo the turn, up to the loss of one more JPEG encoding.
    const CasePhoto back = RotatedPhoto(right, -1);
    QVERIFY(image.loadFromData(back.jpeg, "jpeg"));
    checkUpright(image);
}

void TestPhotos::caseFileKeepsPhotos()
{
    CaseState c;
    c.ai_AktN = QStringLiteral("17/2026");
    c.Photos = {photoOf(uprightPattern(), QStringLiteral("Общий вид спереди")),
                photoOf(storedFor(uprightPattern(), 6), QStringLiteral("Табличка VIN \\ \"заводская\"")),
                photoOf(uprightPattern().mirrored(), QString())};
    c.Options.PhotosPerPage = 4;
    const QString path = m_dir.filePath(QStringLiteral("photos.exp"));
    QVERIFY(WriteCase(path, c, StoredResultsOf(c), nullptr, kKey, false));

    CaseState read;
    // A photo already held by read must be replaced, not added to, so exactly three come back.
    read.Photos.append(photoOf(uprightPattern(), QStringLiteral("from the case before")));
    QString error;
    QVERIFY2(ReadCase(path, kKey, false, read, nullptr, &error), qPrintable(error));
    QCOMPARE(read.Photos.size(), 3);
    QVERIFY(read.Photos == c.Photos);
    QCOMPARE(read.Options.PhotosPerPage, 4);

    // A case without photographs writes no stream (its file is what it always was) and reads back with none.
    CaseState none;
    none.ai_AktN = QStringLiteral("18/2026");
    const QString plain = m_dir.filePath(QStringLiteral("plain.exp"));
    QVERIFY(WriteCase(plain, none, StoredResultsOf(none), nullptr, kKey, false));
    NamedStreams streams;
    streams.Key = kKey;
    QVERIFY(streams.LoadFromFile(plain));
    QVERIFY(!streams.HasStream(QString::fromLatin1(kStreamPhotos)));
    QVERIFY(!streams.GetStream(QStringLiteral("Extra")).contains("PhotosPerPage"));
    // read still holds the three photos and the 4 per page from before, so reading a case without
    // the stream must clear both, not leave them.
    QVERIFY2(ReadCase(plain, kKey, false, read, nullptr, &error), qPrintable(error));
    QVERIFY(read.Photos.isEmpty());
    QCOMPARE(read.Options.PhotosPerPage, kDefaultPhotosPerPage);

    // New forgets them.
    NewCase(c);
    QVERIFY(c.Photos.isEmpty());
}

void TestPhotos::documentKeepsPhotosByReference()
{
    const CasePhotoList photos = {photoOf(uprightPattern(), QStringLiteral("1")),
                                  photoOf(uprightPattern().mirrored(), QStringLiteral("2"))};
    const QByteArray other = encode(uprightPattern().scaled(40, 30), "png");
    QTextDocument document;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    {
        TextDocumentSink sink(&document, &catalogue);
        // The second photo comes first and a plain PNG sits between the two photos, so each
        // reference has to carry its own index in the list.
        sink.AddPicture(photos[1].jpeg, 200, 150, 0);
        sink.AddPicture(other, 40, 30, 0);
        sink.AddPicture(photos[0].jpeg, 200, 150, 0);
    }
    const QByteArray whole = documentToRtf(document, catalogue);
    // Given the case's JPEGs, a picture whose bytes match one of them is written as a reference by
    // index instead of its data.
    const QByteArray byReference = documentToRtf(document, catalogue, PhotoFiles(photos));
    // The photographs leave their data to the case's stream; the other picture keeps its own.
    QVERIFY(byReference.contains("\\qvxphoto1}") && byReference.contains("\\qvxphoto0}"));
    QCOMPARE(byReference.count("\\pngblip"), 1);
    // RTF picture data is written as hex, two characters a byte. Leaving out both photos must
    // therefore save at least twice their total size, less 1000 characters of slack for the
    // references.
    QVERIFY(byReference.size() < whole.size() - 2 * (photos[0].jpeg.size() + photos[1].jpeg.size()) + 1000);

    // Read with the case's photographs it is the document it was.
    QTextDocument read;
    StyleCatalogue readCatalogue = catalogue;
    QVERIFY(
        documentFromRtf(byReference, &read, &readCatalogue, RtfStyles::Replace, false, nullptr, PhotoFiles(photos)));
    // Resolved against the same list, the photos come back with their bytes, so the full RTF
    // matches what the original document gave.
    QCOMPARE(documentToRtf(read, readCatalogue), whole);
    // Without them those pictures are left out, and the rest reads.
    QVERIFY(documentFromRtf(byReference, &read, &readCatalogue, RtfStyles::Replace, false, nullptr));
    const QByteArray without = documentToRtf(read, readCatalogue);
    // Only the plain PNG's \pict remains once the references cannot be resolved.
    QCOMPARE(without.count("\\pict"), 1);
    QCOMPARE(without.count("\\pngblip"), 1);
}

void TestPhotos::caseLargerThanADocumentOpens()
{
    // Photographs past the 64 MB of an RTF document or a picture: the case that carries them opens again.
    CaseState c;
    // 66 MiB is split into three pieces of 22 MiB. The pieces are never decoded, so random bytes
    // can stand in for JPEG data.
    QByteArray noise(std::size_t(66) << 20, Qt::Uninitialized);
    // The range is filled as 32-bit words. 66 << 20 bytes divides by 4 exactly.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    for (int i = 0; i < 3; ++i) {
        CasePhoto p = photoOf(uprightPattern(), QString::number(i));
        p.jpeg = noise.mid(i * (noise.size() / 3), noise.size() / 3);
        c.Photos.append(p);
    }
    const QString path = m_dir.filePath(QStringLiteral("large.exp"));
    QString error;
    QVERIFY2(WriteCase(path, c, StoredResultsOf(c), nullptr, kKey, false, &error), qPrintable(error));
    // The written file must really pass 64 MiB, so the read below crosses that size.
    QVERIFY(QFileInfo(path).size() > (qint64(64) << 20));
    CaseState read;
    QVERIFY2(ReadCase(path, kKey, false, read, nullptr, &error), qPrintable(error));
    QVERIFY(read.Photos == c.Photos);
}

void TestPhotos::streamThatDoesNotRead_data()
{
    QTest::addColumn<QByteArray>("stream");
    const QByteArray good = PhotoStreamBytes({photoOf(uprightPattern(), QStringLiteral("a"))});
    // Each row spoils one part of a valid one-photo stream: a byte less at the end, a byte more,
    // the header line removed, or the first character of the first index line replaced.
    QTest::newRow("bytes missing") << good.left(good.size() - 1);
    QTest::newRow("bytes over") << good + 'x';
    QTest::newRow("no header") << good.mid(good.indexOf('\n') + 1);
    QTest::newRow("size not a number") << QByteArray(good).replace(good.indexOf('\n') + 1, 1, "x");
    // The hand-written rows start from "QVXPHOTOS 1", then give index lines with four fields, the
    // second of which is the width, ended by an empty line. Each row breaks one rule of that
    // layout.
    QTest::newRow("zero width") << QByteArray("QVXPHOTOS 1\n0 0 10 a\n\n");
    QTest::newRow("bad escape") << QByteArray("QVXPHOTOS 1\n0 10 10 a\\q\n\n");
    QTest::newRow("no end of index") << QByteArray("QVXPHOTOS 1\n0 10 10 a\n");
}

void TestPhotos::streamThatDoesNotRead()
{
    QFETCH(QByteArray, stream);
    CasePhotoList photos = {photoOf(uprightPattern(), QStringLiteral("kept"))};
    const CasePhotoList before = photos;
    QVERIFY(!ReadPhotoStream(stream, &photos));
    // A failed read leaves the list exactly as it was. Nothing is partly replaced.
    QVERIFY(photos == before);
}

void TestPhotos::commandLine()
{
    CaseState c;
    const QString casePath = m_dir.filePath(QStringLiteral("cli.exp"));
    QVERIFY(WriteCase(casePath, c, StoredResultsOf(c), nullptr, kKey, false));
    const QString first = m_dir.filePath(QStringLiteral("Общий_вид.jpg"));
    const QString second = m_dir.filePath(QStringLiteral("odometer.png"));
    const QString third = m_dir.filePath(QStringLiteral("vin_plate.jpg"));
    // The first file is stored turned and tagged 8, so the list must still report it as 64x32.
    test::writeFile(first, withOrientation(encode(storedFor(uprightPattern(), 8), "jpeg"), 8));
    test::writeFile(second, encode(uprightPattern(), "png"));
    test::writeFile(third, encode(uprightPattern(), "jpeg"));
    const auto cli = [&](QStringList args) {
        return test::runCli(QStringList{QStringLiteral("case"), QStringLiteral("photos")} + args +
                            QStringList{QStringLiteral("--key"), kKey});
    };
    // Three files are given two captions. These go to the first two files in order, and the third
    // falls back to its file name.
    test::CliRun r = cli({QStringLiteral("add"), casePath, first, second, third, QStringLiteral("--caption"),
                          QStringLiteral("Вид спереди"), QStringLiteral("--caption"), QStringLiteral("Пробег")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    r = cli({QStringLiteral("list"), casePath});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.outLines().size(), 3);
    // A list line starts with the photo's number counted from 1, then its size, with tabs between
    // fields, and ends with the caption.
    QVERIFY2(r.outLines()[0].startsWith(QStringLiteral("1\t64x32\t")), qPrintable(r.outLines()[0]));
    QVERIFY(r.outLines()[0].endsWith(QStringLiteral("\tВид спереди")));
    QVERIFY(r.outLines()[1].endsWith(QStringLiteral("\tПробег")));
    QVERIFY(r.outLines()[2].endsWith(QStringLiteral("\tvin plate")));

    // Only three photos exist, so removing number 4 is a runtime failure (1).
    QCOMPARE(cli({QStringLiteral("remove"), casePath, QStringLiteral("4")}).code, 1);
    // More captions than files is a usage error (2).
    QCOMPARE(cli({QStringLiteral("add"), casePath, first, QStringLiteral("--caption"), QStringLiteral("a"),
                  QStringLiteral("--caption"), QStringLiteral("b")})
                 .code,
             2);
    // A built conclusion showing the three, kept with the case as the program keeps it.
    CaseState withPhotos;
    QString error;
    QVERIFY2(ReadCase(casePath, kKey, false, withPhotos, nullptr, &error), qPrintable(error));
    const QList<QByteArray> shown = PhotoFiles(withPhotos.Photos);
    QTextDocument built;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    {
        TextDocumentSink sink(&built, &catalogue);
        for (const QByteArray& jpeg : shown) {
            sink.AddPicture(jpeg, 64, 32, 0);
        }
    }
    // Passing the JPEGs stores the three pictures as references to the case's photos, the way the
    // conclusion is kept with the case.
    const QByteArray stored = documentToRtf(built, catalogue, shown);
    QVERIFY(WriteCase(casePath, withPhotos, StoredResultsOf(withPhotos), &stored, kKey, false));

    r = cli({QStringLiteral("remove"), casePath, QStringLiteral("1")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    CaseState read;
    ReadCaseResult result;
    QVERIFY2(ReadCase(casePath, kKey, false, read, &result, &error), qPrintable(error));
    // Removing photo 1 leaves the other two in their order.
    QCOMPARE(read.Photos.size(), 2);
    QCOMPARE(read.Photos[0].caption, QStringLiteral("Пробег"));
    QCOMPARE(read.Photos[1].caption, QStringLiteral("vin plate"));
    // The conclusion still shows the three pictures it showed, in their order.
    QVERIFY(result.hasDocument);
    QTextDocument reread;
    // Only two photos are left to resolve references, yet three pictures must come back. The
    // removed photo's picture must therefore be held in the stored document itself, and the two
    // remaining references must point to their new positions.
    QVERIFY(documentFromRtf(result.document, &reread, &catalogue, RtfStyles::Replace, false, nullptr,
                            PhotoFiles(read.Photos)));
    QList<QByteArray> pictures;
    for (QTextBlock b = reread.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                // The image format's name is the resource URL under which the picture's bytes are
                // stored in the document.
                const QUrl name(it.fragment().charFormat().toImageFormat().name());
                pictures << reread.resource(QTextDocument::ImageResource, name).toByteArray();
            }
        }
    }
    // The pictures are compared byte for byte with the three JPEGs that were shown, in their
    // order.
    QCOMPARE(pictures, shown);
}

QTEST_MAIN(TestPhotos)
#include "tst_photos.moc"
