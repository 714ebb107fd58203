// The case's photographs: import (EXIF orientation, scaling, refusals before decoding), several files on worker
// threads with cancel, turning, the "Photos" stream of the case file, and "quorvex-cli case photos".
#include "case/case_file.h"
#include "valuation/market_value.h"
#include "container/named_streams.h"
#include "document/jpeg_codec.h"
#include "document/photo_import.h"
#include "document/rtf_reader.h"
#include "document/rtf_writer.h"
#include "document/text_document_sink.h"
#include "support/test_support.h"
#include "text/codepage.h"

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

#include <cstring>
#include <vector>

#include <zlib.h>

using namespace qvx;

namespace {

const QString kKey = QStringLiteral("photo-test-key");

// The upright picture every orientation must give back: red at the top left, green at the top right, blue below.
QImage uprightPattern()
{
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
    const int w = upright.width();
    const int h = upright.height();
    QImage t(h, w, QImage::Format_RGB32);
    switch (orientation) {
    case 2:
        return upright.mirrored(true, false);
    case 3:
        return upright.mirrored(true, true);
    case 4:
        return upright.mirrored(false, true);
    case 5: // transpose
        for (int y = 0; y < w; ++y) {
            for (int x = 0; x < h; ++x) {
                t.setPixel(x, y, upright.pixel(y, x));
            }
        }
        return t;
    case 6: // shown turned clockwise: stored turned counter-clockwise
        return upright.transformed(QTransform().rotate(270));
    case 7: // transverse
        for (int y = 0; y < w; ++y) {
            for (int x = 0; x < h; ++x) {
                t.setPixel(x, y, upright.pixel(w - 1 - y, h - 1 - x));
            }
        }
        return t;
    case 8:
        return upright.transformed(QTransform().rotate(90));
    default:
        return upright;
    }
}

QByteArray encode(const QImage& image, const char* format, int quality = 95)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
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
    segment += char((payload.size() + 2) >> 8);
    segment += char((payload.size() + 2) & 0xFF);
    segment += payload;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

quint32 crc32(const QByteArray& data)
{
    return quint32(::crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
}

// A PNG whose header declares width x height (8-bit RGB), with a token of image data and its end.
QByteArray pngHeaderDeclaring(quint32 width, quint32 height)
{
    const auto chunk = [](const QByteArray& type, const QByteArray& data) {
        QByteArray out(4, 0);
        qToBigEndian<quint32>(static_cast<quint32>(data.size()), out.data());
        QByteArray body = type + data;
        QByteArray crc(4, 0);
        qToBigEndian<quint32>(crc32(body), crc.data());
        return out + body + crc;
    };
    QByteArray ihdr(13, 0);
    qToBigEndian<quint32>(width, ihdr.data());
    qToBigEndian<quint32>(height, ihdr.data() + 4);
    ihdr[8] = 8;
    ihdr[9] = 2;
    return QByteArrayLiteral("\x89PNG\r\n\x1A\n") + chunk("IHDR", ihdr) +
           chunk("IDAT", QByteArrayLiteral("\x78\x9C\x63\x00\x00\x00\x01\x00\x01")) + chunk("IEND", QByteArray());
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 60 && std::abs(qGreen(a) - qGreen(b)) < 60 &&
           std::abs(qBlue(a) - qBlue(b)) < 60;
}

// Red at the top left, green at the top right, blue at the bottom middle of a picture of any size.
void checkUpright(const QImage& image)
{
    QVERIFY(!image.isNull());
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
    p.jpeg = encode(image, "jpeg", 85);
    p.width = image.width();
    p.height = image.height();
    p.caption = caption;
    return p;
}

// Whether a JPEG file carries a segment of the kind: APPn (0xE0 + n) or a comment (0xFE), before its picture.
bool hasSegment(const QByteArray& jpeg, uchar marker)
{
    qsizetype pos = 2;
    while (pos + 4 <= jpeg.size() && uchar(jpeg[pos]) == 0xFF) {
        const uchar m = uchar(jpeg[pos + 1]);
        if (m == marker) {
            return true;
        }
        if (m == 0xDA) {
            return false;
        }
        pos += 2 + ((uchar(jpeg[pos + 2]) << 8) | uchar(jpeg[pos + 3]));
    }
    return false;
}

QByteArray segment(uchar marker, const QByteArray& payload)
{
    QByteArray s = QByteArrayLiteral("\xFF") + char(marker);
    s += char((payload.size() + 2) >> 8);
    s += char((payload.size() + 2) & 0xFF);
    return s + payload;
}

// What a camera puts into its file besides the picture: EXIF with the maker and a GPS position, an ICC profile and
// a comment.
QByteArray withCameraMetadata(const QByteArray& jpeg)
{
    const QByteArray exif = QByteArrayLiteral("Exif\x00\x00MM\x00\x2A\x00\x00\x00\x08\x00\x00") +
                            QByteArray("CameraMakerX GPS 50.4501N 30.5234E 2026:05:12 10:31:07");
    return jpeg.left(2) + segment(0xE1, exif) + segment(0xE2, QByteArray("ICC_PROFILE\0\x01\x01profile bytes")) +
           segment(0xFE, QByteArray("owner's secret note")) + jpeg.mid(2);
}

// A PNG of one colour, its rows deflated as they are made (no picture of that size is ever held).
QByteArray bigPng(int width, int height, int bitDepth, int colourType, double dataKept = 1.0)
{
    const int channels = colourType == 2 ? 3 : colourType == 6 ? 4 : 1;
    const qsizetype rowBytes = 1 + qsizetype(width) * channels * bitDepth / 8;
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray idat;
    std::vector<uchar> row(static_cast<size_t>(rowBytes), 0);
    std::vector<uchar> chunk(1 << 16);
    for (int y = 0; y <= height; ++y) {
        z.next_in = row.data();
        z.avail_in = y < height ? uInt(rowBytes) : 0;
        do {
            z.next_out = chunk.data();
            z.avail_out = uInt(chunk.size());
            deflate(&z, y < height ? Z_NO_FLUSH : Z_FINISH);
            idat.append(reinterpret_cast<const char*>(chunk.data()), qsizetype(chunk.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    const auto pngChunk = [](const QByteArray& type, const QByteArray& data) {
        QByteArray out(4, 0);
        qToBigEndian<quint32>(quint32(data.size()), out.data());
        const QByteArray body = type + data;
        QByteArray crc(4, 0);
        qToBigEndian<quint32>(crc32(body), crc.data());
        return out + body + crc;
    };
    QByteArray ihdr(13, 0);
    qToBigEndian<quint32>(quint32(width), ihdr.data());
    qToBigEndian<quint32>(quint32(height), ihdr.data() + 4);
    ihdr[8] = char(bitDepth);
    ihdr[9] = char(colourType);
    return QByteArrayLiteral("\x89PNG\r\n\x1A\n") + pngChunk("IHDR", ihdr) +
           pngChunk("IDAT", idat.left(qsizetype(idat.size() * dataKept))) + pngChunk("IEND", QByteArray());
}

// A TIFF of RGB pixels of one colour in one strip, deflated as it is made.
QByteArray bigTiff(int width, int height)
{
    const qsizetype rowBytes = qsizetype(width) * 3;
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray strip;
    std::vector<uchar> row(static_cast<size_t>(rowBytes), 0);
    std::vector<uchar> chunk(1 << 16);
    for (int y = 0; y <= height; ++y) {
        z.next_in = row.data();
        z.avail_in = y < height ? uInt(rowBytes) : 0;
        do {
            z.next_out = chunk.data();
            z.avail_out = uInt(chunk.size());
            deflate(&z, y < height ? Z_NO_FLUSH : Z_FINISH);
            strip.append(reinterpret_cast<const char*>(chunk.data()), qsizetype(chunk.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    // Little-endian: the header, the strip, the bits per sample, then the directory.
    QByteArray out("II\x2A\x00", 4);
    const auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    const auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    const quint32 stripAt = 8;
    const quint32 bitsAt = stripAt + quint32(strip.size());
    const quint32 directoryAt = bitsAt + 6;
    u32(directoryAt);
    out += strip;
    u16(8);
    u16(8);
    u16(8);
    const auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
        u16(tag);
        u16(type);
        u32(count);
        u32(value);
    };
    u16(9);
    entry(256, 4, 1, quint32(width));
    entry(257, 4, 1, quint32(height));
    entry(258, 3, 3, bitsAt);
    entry(259, 3, 1, 8); // deflate
    entry(262, 3, 1, 2); // RGB
    entry(273, 4, 1, stripAt);
    entry(277, 3, 1, 3);
    entry(278, 4, 1, quint32(height));
    entry(279, 4, 1, quint32(strip.size()));
    u32(0);
    return out;
}

// The process's resident memory now and its peak since the peak was last reset, in bytes (Linux).
qint64 statusValue(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').first().toLongLong() * 1024;
        }
    }
    return -1;
}

void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    QVERIFY(clear.open(QIODevice::WriteOnly));
    clear.write("5");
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
    void metadataLeftOut();
    void boundedMemory_data();
    void boundedMemory();
    void sixAtOnceWithinTheirMemory();
    void captionsInUtf8AndBounded();
    void photosStoredUncompressed();
    void severalOnWorkers();
    void turning();
    void caseFileKeepsPhotos();
    void documentKeepsPhotosByReference();
    void caseLargerThanADocumentOpens();
    void streamThatDoesNotRead_data();
    void streamThatDoesNotRead();
    void commandLine();
    void commandLineFollowsTheConclusion();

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
    const QByteArray file = withOrientation(encode(storedFor(uprightPattern(), tag), "jpeg"), tag);
    const PhotoImport r = ImportPhotoBytes(file, QStringLiteral("/photos/IMG_0001.jpg"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.photo.width, 64);
    QCOMPARE(r.photo.height, 32);
    QCOMPARE(r.photo.caption, QStringLiteral("IMG 0001"));
    // The stored JPEG is upright for any reader, one that ignores EXIF too.
    QImage stored;
    QVERIFY(stored.loadFromData(r.photo.jpeg, "jpeg"));
    QCOMPARE(stored.size(), QSize(64, 32));
    checkUpright(stored);
    checkUpright(PhotoThumbnail(r.photo, 48));
    // Only a picture that needs nothing keeps its coded picture, and even that without the EXIF segment.
    QVERIFY(!hasSegment(r.photo.jpeg, 0xE1));
    QCOMPARE(r.photo.jpeg == JpegWithoutMetadata(file), tag == 1);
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
    QTest::newRow("large JPEG scaled") << encode(big, "jpeg") << QSize(2000, 500) << false;
    QTest::newRow("PNG with alpha, tall") << encode(tall, "png") << QSize(750, 2000) << false;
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
    const PhotoImport r = ImportPhotoBytes(file, QStringLiteral("x.png"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(QSize(r.photo.width, r.photo.height), size);
    QCOMPARE(r.photo.jpeg == file, keptAsIs);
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
    QByteArray scrambled = jpeg.left(20) + test::randomBytes(jpeg.size() - 20, 29);
    QTest::newRow("damaged JPEG") << QStringLiteral("damaged.jpg") << scrambled << QString();
    QTest::newRow("JPEG cut in its header") << QStringLiteral("cut.jpg") << jpeg.left(120) << QString();
    QTest::newRow("text named .jpg") << QStringLiteral("notes.jpg")
                                     << QByteArray("Осмотр автомобиля, 12.05.2026\r\n").repeated(20) << QString();
    QTest::newRow("PNG declaring 30000 x 30000")
        << QStringLiteral("huge.png") << pngHeaderDeclaring(30000, 30000) << QStringLiteral("30000 × 30000");
    // A file cut short: libjpeg fills the rest with grey and only warns.
    QImage noise(256, 192, QImage::Format_RGB32);
    const QByteArray random = test::randomBytes(256 * 192 * 4, 5);
    std::memcpy(noise.bits(), random.constData(), size_t(random.size()));
    const QByteArray whole = encode(noise, "jpeg");
    QTest::newRow("JPEG cut short") << QStringLiteral("cut-short.jpg") << whole.left(whole.size() * 6 / 10)
                                    << QStringLiteral("повреждено");
    QTest::newRow("damaged inside its data")
        << QStringLiteral("flipped.jpg") << QByteArray(whole).replace(whole.size() / 2, 64, QByteArray(64, char(0xFF)))
        << QStringLiteral("повреждено");
    // Other formats cut short, and a PNG whose data fails its checksum.
    for (const char* format : {"png", "tiff", "webp"}) {
        const QByteArray file = encode(noise, format);
        QTest::newRow(qPrintable(QStringLiteral("%1 cut short").arg(QLatin1String(format))))
            << QStringLiteral("cut-short.%1").arg(QLatin1String(format)) << file.left(file.size() * 6 / 10)
            << QStringLiteral("повреждено");
    }
    QTest::newRow("PNG with its data cut short, chunks whole")
        << QStringLiteral("short-data.png") << bigPng(640, 480, 8, 2, 0.5) << QStringLiteral("повреждено");
    QByteArray flippedTiff = bigTiff(64, 48);
    flippedTiff[12] = char(flippedTiff[12] ^ 0x5A);
    QTest::newRow("TIFF damaged inside its data")
        << QStringLiteral("flipped.tif") << flippedTiff << QStringLiteral("повреждено");
    QByteArray flippedPng = encode(noise, "png");
    flippedPng[flippedPng.size() / 2] = char(flippedPng[flippedPng.size() / 2] ^ 0x10);
    QTest::newRow("PNG damaged inside its data")
        << QStringLiteral("flipped.png") << flippedPng << QStringLiteral("повреждено");
    // Pictures of other formats, whatever they are named.
    const QString notOurs = QStringLiteral("не является изображением JPEG, PNG, WebP или TIFF");
    QTest::newRow("SVG named .jpg") << QStringLiteral("drawing.jpg")
                                    << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='64' height='32'>"
                                                  "<rect width='64' height='32' fill='red'/></svg>")
                                    << notOurs;
    QTest::newRow("SVG showing a local picture")
        << QStringLiteral("link.png")
        << QByteArray("<?xml version='1.0'?><svg xmlns='http://www.w3.org/2000/svg' "
                      "xmlns:xlink='http://www.w3.org/1999/xlink' width='64' height='32'>"
                      "<image xlink:href='file:///etc/hostname' width='64' height='32'/></svg>")
        << notOurs;
    QTest::newRow("BMP named .jpg") << QStringLiteral("paint.jpg") << encode(uprightPattern(), "bmp") << notOurs;
}

void TestPhotos::refused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(QString, says);
    const QString path = m_dir.filePath(name);
    test::writeFile(path, file);
    const PhotoImport r = ImportPhotoFile(path);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QDir::toNativeSeparators(path)), qPrintable(r.error));
    QVERIFY2(r.error.contains(says), qPrintable(r.error));
    QVERIFY(r.photo.jpeg.isEmpty());

    // Through the command line, the case file keeps every byte.
    CaseState c;
    c.Photos.append(photoOf(uprightPattern(), QStringLiteral("Общий вид")));
    const QString casePath = m_dir.filePath(QStringLiteral("refused.exp"));
    QVERIFY(WriteCase(casePath, c, StoredResultsOf(c), nullptr, kKey));
    const QByteArray before = test::readFile(casePath);
    const QString good = m_dir.filePath(QStringLiteral("good.jpg"));
    test::writeFile(good, encode(uprightPattern(), "jpeg"));
    const test::CliRun run = test::runCli({QStringLiteral("case"), QStringLiteral("photos"), QStringLiteral("add"),
                                           casePath, good, path, QStringLiteral("--key"), kKey});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QDir::toNativeSeparators(path)), qPrintable(run.err));
    QCOMPARE(test::readFile(casePath), before);
}

void TestPhotos::metadataLeftOut()
{
    // A small upright photograph straight from a camera: its coded picture is kept, nothing else of the file.
    const QByteArray plain = encode(uprightPattern(), "jpeg", 90);
    const QByteArray camera = withCameraMetadata(plain);
    const PhotoImport r = ImportPhotoBytes(camera, QStringLiteral("IMG_0002.jpg"));
    QVERIFY2(r.ok, qPrintable(r.error));
    for (const uchar marker : {uchar(0xE1), uchar(0xE2), uchar(0xFE)}) {
        QVERIFY2(!hasSegment(r.photo.jpeg, marker), qPrintable(QString::number(marker, 16)));
    }
    QVERIFY(!r.photo.jpeg.contains("CameraMakerX") && !r.photo.jpeg.contains("secret"));
    QImage stored;
    QImage source;
    QVERIFY(stored.loadFromData(r.photo.jpeg, "jpeg") && source.loadFromData(plain, "jpeg"));
    QCOMPARE(stored, source);
    // The same in a large photograph, which is encoded anew.
    QImage big(2600, 1300, QImage::Format_RGB32);
    big.fill(QColor(90, 120, 30));
    const PhotoImport scaled = ImportPhotoBytes(withCameraMetadata(encode(big, "jpeg")), QStringLiteral("big.jpg"));
    QVERIFY2(scaled.ok, qPrintable(scaled.error));
    QCOMPARE(QSize(scaled.photo.width, scaled.photo.height), QSize(2000, 1000));
    QVERIFY(!scaled.photo.jpeg.contains("CameraMakerX") && !hasSegment(scaled.photo.jpeg, 0xE1));
}

// Pictures that would take hundreds of megabytes to decode whole, each read (decoded scaled where its format allows)
// or refused with the true reason, the memory the import takes measured: under 300 MB for any one file.
void TestPhotos::boundedMemory_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size");
    QImage grey(10000, 10000, QImage::Format_Grayscale8);
    grey.fill(128);
    QTest::newRow("JPEG of 100 megapixels") << EncodeJpeg(grey, 85) << QSize(10000, 10000);
    QTest::newRow("PNG of 100 megapixels, 97 KB") << bigPng(10000, 10000, 8, 0) << QSize(10000, 10000);
    QTest::newRow("16-bit PNG of 100 megapixels") << bigPng(10000, 10000, 16, 2) << QSize(10000, 10000);
    QTest::newRow("TIFF of 10 000 x 10 000") << bigTiff(10000, 10000) << QSize(10000, 10000);
    QTest::newRow("16-bit PNG, small") << bigPng(640, 480, 16, 6) << QSize(640, 480);
}

void TestPhotos::boundedMemory()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    QVERIFY(file.size() < 3 << 20);
    resetPeakMemory();
    const qint64 before = statusValue("VmRSS:");
    const PhotoImport r = ImportPhotoBytes(file, QStringLiteral("/photos/large.png"));
    const qint64 peak = statusValue("VmHWM:");
    QVERIFY(before > 0 && peak > 0);
    QVERIFY2(peak - before < kPhotoMemoryPerFile, qPrintable(QStringLiteral("%1 MB").arg((peak - before) >> 20)));
    if (r.ok) {
        QCOMPARE(QSize(r.photo.width, r.photo.height), size.scaled(2000, 2000, Qt::KeepAspectRatio).boundedTo(size));
    } else {
        // Never "damaged" for a picture that is whole: what it would take is said.
        QVERIFY2(!r.error.contains(QStringLiteral("повреждено")), qPrintable(r.error));
        QVERIFY2(r.error.contains(QStringLiteral("памяти")), qPrintable(r.error));
    }
}

void TestPhotos::sixAtOnceWithinTheirMemory()
{
    // Six large pictures on six workers: together under 600 MB, each read or refused as alone.
    QStringList paths;
    for (int i = 0; i < 6; ++i) {
        const QString path = m_dir.filePath(QStringLiteral("large-%1.bin").arg(i));
        test::writeFile(path, i % 2 == 0 ? bigPng(10000, 10000, 8, 0) : bigTiff(10000, 10000));
        paths << path;
    }
    resetPeakMemory();
    const qint64 before = statusValue("VmRSS:");
    const QList<PhotoImport> all = ImportPhotoFiles(paths, {}, 6);
    const qint64 peak = statusValue("VmHWM:");
    QVERIFY2(peak - before < kPhotoMemoryAllWorkers, qPrintable(QStringLiteral("%1 MB").arg((peak - before) >> 20)));
    QCOMPARE(all.size(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(all[i].ok, ImportPhotoFile(paths[i]).ok);
    }
}

void TestPhotos::captionsInUtf8AndBounded()
{
    // Letters Windows-1251 lacks: the Ukrainian apostrophe, a Georgian letter, an emoji.
    const QString caption = QStringLiteral("Пʼятно на капоті ’ ა 🚗");
    CaseState c;
    c.Photos = {photoOf(uprightPattern(), caption)};
    const QString path = m_dir.filePath(QStringLiteral("utf8.exp"));
    QVERIFY(WriteCase(path, c, StoredResultsOf(c), nullptr, kKey));
    CaseState read;
    QString error;
    QVERIFY2(ReadCase(path, kKey, false, read, nullptr, &error), qPrintable(error));
    QCOMPARE(read.Photos.size(), 1);
    QCOMPARE(read.Photos[0].caption, caption);

    // A stream as written before, its captions in Windows-1251, reads as it always did.
    const QByteArray jpeg = c.Photos[0].jpeg;
    const QByteArray older = "QVXPHOTOS 1\n" + QByteArray::number(jpeg.size()) + " 64 32 " +
                             toCp1251(QStringLiteral("Общий вид \\\\ слева")) + "\n\n" + jpeg;
    CasePhotoList photos;
    QVERIFY(ReadPhotoStream(older, &photos));
    QCOMPARE(photos.size(), 1);
    QCOMPARE(photos[0].caption, QStringLiteral("Общий вид \\ слева"));
    // Bytes that are not UTF-8 under the UTF-8 key do not read.
    const QByteArray broken =
        "QVXPHOTOS 1\ncharset UTF-8\n" + QByteArray::number(jpeg.size()) + " 64 32 \xC0\xC1\n\n" + jpeg;
    QVERIFY(!ReadPhotoStream(broken, &photos));

    // 500 characters at most: longer text is cut where it is typed, and the tool refuses it.
    const QString longest(kPhotoCaptionMaxLength, QChar(u'я'));
    QCOMPARE(PlainCaption(longest + QStringLiteral("ю")), longest);
    QCOMPARE(PlainCaption(QString(kPhotoCaptionMaxLength - 1, u'a') + QStringLiteral("🚗🚗")).size(),
             kPhotoCaptionMaxLength + 1); // a character of two UTF-16 units is one character
    const QString picture = m_dir.filePath(QStringLiteral("caption.jpg"));
    test::writeFile(picture, encode(uprightPattern(), "jpeg"));
    const auto add = [&](const QString& text) {
        return test::runCli({QStringLiteral("case"), QStringLiteral("photos"), QStringLiteral("add"), path, picture,
                             QStringLiteral("--caption"), text, QStringLiteral("--key"), kKey});
    };
    const QByteArray before = test::readFile(path);
    const test::CliRun tooLong = add(longest + QStringLiteral("ю"));
    QCOMPARE(tooLong.code, 1);
    QVERIFY2(tooLong.err.contains(QStringLiteral("500")), qPrintable(tooLong.err));
    QCOMPARE(test::readFile(path), before);
    const test::CliRun fits = add(longest);
    QVERIFY2(fits.code == 0, qPrintable(fits.err));
    QVERIFY2(ReadCase(path, kKey, false, read, nullptr, &error), qPrintable(error));
    QCOMPARE(read.Photos.last().caption, longest);
}

void TestPhotos::photosStoredUncompressed()
{
    CaseState c;
    c.ai_AktN = QStringLiteral("21/2026");
    c.Photos = {photoOf(uprightPattern(), QStringLiteral("a")),
                photoOf(uprightPattern().mirrored(), QStringLiteral("b"))};
    const QByteArray file = CaseFileBytes(c, StoredResultsOf(c), nullptr, kKey);
    // The container's stored layout: a blank for "not compressed", "*" for enciphered; the JPEG data lies in the
    // enciphered body as it is, so the file is no smaller than the photographs.
    QCOMPARE(file.left(2), QByteArray(" *"));
    QVERIFY(file.size() > c.Photos[0].jpeg.size() + c.Photos[1].jpeg.size());
    // A case without photographs is compressed as ever.
    CaseState none = c;
    none.Photos.clear();
    QCOMPARE(CaseFileBytes(none, StoredResultsOf(none), nullptr, kKey).left(2), QByteArray("&*"));

    // A case with photographs written compressed (as before) opens, and so does the stored one.
    NamedStreams streams;
    streams.Key = kKey;
    QVERIFY(streams.LoadFromBytes(file));
    streams.Compressed = true;
    const QString compressed = m_dir.filePath(QStringLiteral("compressed.exp"));
    const QString stored = m_dir.filePath(QStringLiteral("stored.exp"));
    test::writeFile(compressed, streams.SaveToBytes());
    test::writeFile(stored, file);
    QCOMPARE(test::readFile(compressed).left(2), QByteArray("&*"));
    for (const QString& path : {compressed, stored}) {
        CaseState read;
        QString error;
        QVERIFY2(ReadCase(path, kKey, false, read, nullptr, &error), qPrintable(error));
        QVERIFY(read.Photos == c.Photos);
        QCOMPARE(read.ai_AktN.str(), QStringLiteral("21/2026"));
    }
}

void TestPhotos::severalOnWorkers()
{
    QStringList paths;
    for (int i = 0; i < 6; ++i) {
        const QString path = m_dir.filePath(QStringLiteral("many_%1.png").arg(i));
        QImage image(300 + 10 * i, 200, QImage::Format_RGB32);
        image.fill(QColor(40 * i, 0, 0));
        test::writeFile(path, encode(image, "png"));
        paths << path;
    }
    QList<int> seen;
    const QList<PhotoImport> all = ImportPhotoFiles(paths, [&](int done, int total) {
        seen << done;
        return total == 6;
    });
    QCOMPARE(all.size(), 6);
    for (int i = 0; i < 6; ++i) {
        QVERIFY2(all[i].ok, qPrintable(all[i].error));
        QCOMPARE(all[i].photo.width, 300 + 10 * i); // in the order given, whichever worker finished first
        QCOMPARE(all[i].photo.caption, QStringLiteral("many %1").arg(i));
    }
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.last(), 6);

    // Cancelled at the first report: what was begun is finished, the rest is left, nothing is refused. One
    // worker and many files, so that the worker cannot have finished them all before the first report however
    // busy the machine is.
    QStringList many;
    for (int i = 0; i < 30; ++i) {
        many += paths;
    }
    const QList<PhotoImport> some = ImportPhotoFiles(
        many, [](int, int) { return false; }, 1);
    QCOMPARE(some.size(), 180);
    int cancelled = 0;
    for (const PhotoImport& p : some) {
        QVERIFY(p.ok != p.cancelled);
        cancelled += p.cancelled ? 1 : 0;
    }
    QVERIFY2(cancelled > 0, "nothing was cancelled");
}

void TestPhotos::turning()
{
    const CasePhoto photo = photoOf(uprightPattern(), QStringLiteral("VIN"));
    const CasePhoto right = RotatedPhoto(photo, 1);
    QCOMPARE(QSize(right.width, right.height), QSize(32, 64));
    QCOMPARE(right.caption, photo.caption);
    QImage image;
    QVERIFY(image.loadFromData(right.jpeg, "jpeg"));
    QCOMPARE(image.size(), QSize(32, 64));
    // Red was at the top left: a quarter turn clockwise brings it to the top right.
    QVERIFY(near(image.pixel(28, 4), qRgb(255, 0, 0)));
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
    QVERIFY(WriteCase(path, c, StoredResultsOf(c), nullptr, kKey));

    CaseState read;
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
    QVERIFY(WriteCase(plain, none, StoredResultsOf(none), nullptr, kKey));
    NamedStreams streams;
    streams.Key = kKey;
    QVERIFY(streams.LoadFromFile(plain));
    QVERIFY(!streams.HasStream(QString::fromLatin1(kStreamPhotos)));
    QVERIFY(!streams.GetStream(QStringLiteral("Extra")).contains("PhotosPerPage"));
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
        sink.AddPicture(photos[1].jpeg, 200, 150, 0);
        sink.AddPicture(other, 40, 30, 0);
        sink.AddPicture(photos[0].jpeg, 200, 150, 0);
    }
    const QByteArray whole = documentToRtf(document, catalogue);
    const QByteArray byReference = documentToRtf(document, catalogue, PhotoFiles(photos));
    // The photographs leave their data to the case's stream; the other picture keeps its own.
    QVERIFY(byReference.contains("\\qvxphoto1}") && byReference.contains("\\qvxphoto0}"));
    QCOMPARE(byReference.count("\\pngblip"), 1);
    QVERIFY(byReference.size() < whole.size() - 2 * (photos[0].jpeg.size() + photos[1].jpeg.size()) + 1000);

    // Read with the case's photographs it is the document it was.
    QTextDocument read;
    StyleCatalogue readCatalogue = catalogue;
    QVERIFY(documentFromRtf(byReference, &read, &readCatalogue, RtfStyles::Replace, nullptr, PhotoFiles(photos)));
    QCOMPARE(documentToRtf(read, readCatalogue), whole);
    // Without them those pictures are left out, and the rest reads.
    QVERIFY(documentFromRtf(byReference, &read, &readCatalogue, RtfStyles::Replace, nullptr));
    const QByteArray without = documentToRtf(read, readCatalogue);
    QCOMPARE(without.count("\\pict"), 1);
    QCOMPARE(without.count("\\pngblip"), 1);
}

void TestPhotos::caseLargerThanADocumentOpens()
{
    // Photographs past the 64 MB of an RTF document or a picture: the case that carries them opens again.
    CaseState c;
    QByteArray noise(std::size_t(66) << 20, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    for (int i = 0; i < 3; ++i) {
        CasePhoto p = photoOf(uprightPattern(), QString::number(i));
        p.jpeg = noise.mid(i * (noise.size() / 3), noise.size() / 3);
        c.Photos.append(p);
    }
    const QString path = m_dir.filePath(QStringLiteral("large.exp"));
    QString error;
    QVERIFY2(WriteCase(path, c, StoredResultsOf(c), nullptr, kKey, &error), qPrintable(error));
    QVERIFY(QFileInfo(path).size() > (qint64(64) << 20));
    CaseState read;
    QVERIFY2(ReadCase(path, kKey, false, read, nullptr, &error), qPrintable(error));
    QVERIFY(read.Photos == c.Photos);
}

void TestPhotos::streamThatDoesNotRead_data()
{
    QTest::addColumn<QByteArray>("stream");
    const QByteArray good = PhotoStreamBytes({photoOf(uprightPattern(), QStringLiteral("a"))});
    QTest::newRow("bytes missing") << good.left(good.size() - 1);
    QTest::newRow("bytes over") << good + 'x';
    QTest::newRow("no header") << good.mid(good.indexOf('\n') + 1);
    QTest::newRow("size not a number") << QByteArray(good).replace(good.indexOf('\n') + 1, 1, "x");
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
    QVERIFY(photos == before);
}

void TestPhotos::commandLine()
{
    CaseState c;
    const QString casePath = m_dir.filePath(QStringLiteral("cli.exp"));
    QVERIFY(WriteCase(casePath, c, StoredResultsOf(c), nullptr, kKey));
    const QString first = m_dir.filePath(QStringLiteral("Общий_вид.jpg"));
    const QString second = m_dir.filePath(QStringLiteral("odometer.png"));
    const QString third = m_dir.filePath(QStringLiteral("vin_plate.jpg"));
    test::writeFile(first, withOrientation(encode(storedFor(uprightPattern(), 8), "jpeg"), 8));
    test::writeFile(second, encode(uprightPattern(), "png"));
    test::writeFile(third, encode(uprightPattern(), "jpeg"));
    const auto cli = [&](QStringList args) {
        return test::runCli(QStringList{QStringLiteral("case"), QStringLiteral("photos")} + args +
                            QStringList{QStringLiteral("--key"), kKey});
    };
    test::CliRun r = cli({QStringLiteral("add"), casePath, first, second, third, QStringLiteral("--caption"),
                          QStringLiteral("Вид спереди"), QStringLiteral("--caption"), QStringLiteral("Пробег")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    r = cli({QStringLiteral("list"), casePath});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.outLines().size(), 3);
    QVERIFY2(r.outLines()[0].startsWith(QStringLiteral("1\t64x32\t")), qPrintable(r.outLines()[0]));
    QVERIFY(r.outLines()[0].endsWith(QStringLiteral("\tВид спереди")));
    QVERIFY(r.outLines()[1].endsWith(QStringLiteral("\tПробег")));
    QVERIFY(r.outLines()[2].endsWith(QStringLiteral("\tvin plate")));

    QCOMPARE(cli({QStringLiteral("remove"), casePath, QStringLiteral("4")}).code, 1);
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
    const QByteArray stored = documentToRtf(built, catalogue, shown);
    QVERIFY(WriteCase(casePath, withPhotos, StoredResultsOf(withPhotos), &stored, kKey));

    r = cli({QStringLiteral("remove"), casePath, QStringLiteral("1")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    CaseState read;
    ReadCaseResult result;
    QVERIFY2(ReadCase(casePath, kKey, false, read, &result, &error), qPrintable(error));
    QCOMPARE(read.Photos.size(), 2);
    QCOMPARE(read.Photos[0].caption, QStringLiteral("Пробег"));
    QCOMPARE(read.Photos[1].caption, QStringLiteral("vin plate"));
    // The conclusion still shows the three pictures it showed, in their order.
    QVERIFY(result.hasDocument);
    QTextDocument reread;
    QVERIFY(
        documentFromRtf(result.document, &reread, &catalogue, RtfStyles::Replace, nullptr, PhotoFiles(read.Photos)));
    QList<QByteArray> pictures;
    for (QTextBlock b = reread.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                const QUrl name(it.fragment().charFormat().toImageFormat().name());
                pictures << reread.resource(QTextDocument::ImageResource, name).toByteArray();
            }
        }
    }
    QCOMPARE(pictures, shown);
}

// case photos add and remove on a case whose conclusion the appraiser edited: the stored conclusion and its last
// build get the photo table made anew, the edit stays, and a rebuild afterwards finds nothing to update.
void TestPhotos::commandLineFollowsTheConclusion()
{
    const QString streams = m_dir.filePath(QStringLiteral("follow"));
    QCOMPARE(
        test::runCli({QStringLiteral("unpack"), test::programDir() + QStringLiteral("/ARC/market-value.exp"), streams})
            .code,
        0);
    const QByteArray built = test::readFile(streams + QStringLiteral("/Rich"));
    const QByteArray colour = "\\'f1\\'e5\\'f0\\'e5\\'e1\\'f0\\'e8\\'f1\\'f2\\'fb\\'e9"; // "серебристый" as written
    QCOMPARE(built.count(colour), 1);
    const QByteArray edited = QByteArray(built).replace(colour, colour + " HANDEDIT");
    test::writeFile(streams + QStringLiteral("/Rich"), edited);
    test::writeFile(streams + QStringLiteral("/RichBuilt"), built);
    const QString casePath = m_dir.filePath(QStringLiteral("follow.exp"));
    QCOMPARE(
        test::runCli({QStringLiteral("pack"), streams, casePath, QStringLiteral("--key-of"), QStringLiteral("case")})
            .code,
        0);
    const QString first = m_dir.filePath(QStringLiteral("front.jpg"));
    const QString second = m_dir.filePath(QStringLiteral("rear.png"));
    test::writeFile(first, encode(uprightPattern(), "jpeg"));
    test::writeFile(second, encode(uprightPattern().mirrored(), "png"));

    // The stored conclusion and its last build as the case file keeps them now.
    const QString written = m_dir.filePath(QStringLiteral("follow-written"));
    const auto stored = [&] {
        QDir(written).removeRecursively();
        return std::pair{test::runCli({QStringLiteral("unpack"), casePath, written}).code == 0
                             ? test::readFile(written + QStringLiteral("/Rich"))
                             : QByteArray(),
                         test::readFile(written + QStringLiteral("/RichBuilt"))};
    };
    const auto texts = [&] {
        const auto plain = [](const QByteArray& rtf) {
            QTextDocument document;
            StyleCatalogue catalogue = StyleCatalogue::defaults();
            documentFromRtf(rtf, &document, &catalogue, RtfStyles::Replace, nullptr);
            return document.toPlainText();
        };
        const auto [document, lastBuild] = stored();
        return std::pair{plain(document), plain(lastBuild)};
    };
    const auto photos = [&](const QStringList& args) {
        return test::runCli(QStringList{QStringLiteral("case"), QStringLiteral("photos")} + args);
    };
    test::CliRun r = photos(
        {QStringLiteral("add"), casePath, first, second, QStringLiteral("--caption"), QStringLiteral("Вид спереди")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    auto [mine, last] = texts();
    for (const QString& text : {mine, last}) {
        QVERIFY(text.contains(QStringLiteral("Фототаблица к заключению № ")));
        QVERIFY(text.contains(QStringLiteral("Фото 1. Вид спереди")));
        QVERIFY(text.contains(QStringLiteral("Фото 2. rear")));
    }
    QVERIFY(mine.contains(QStringLiteral("серебристый HANDEDIT")));
    QVERIFY(!last.contains(QStringLiteral("HANDEDIT")));

    QCOMPARE(photos({QStringLiteral("remove"), casePath, QStringLiteral("1")}).code, 0);
    std::tie(mine, last) = texts();
    QVERIFY(mine.contains(QStringLiteral("Фото 1. rear")) && !mine.contains(QStringLiteral("Вид спереди")));
    QVERIFY(last.contains(QStringLiteral("Фото 1. rear")) && !last.contains(QStringLiteral("Вид спереди")));
    QVERIFY(mine.contains(QStringLiteral("серебристый HANDEDIT")));

    // The last photograph out: both texts are again what they were, byte for byte.
    QCOMPARE(photos({QStringLiteral("remove"), casePath, QStringLiteral("1")}).code, 0);
    const auto [document, lastBuild] = stored();
    QCOMPARE(document, edited);
    QCOMPARE(lastBuild, built);
    r = test::runCli({QStringLiteral("case"), QStringLiteral("rebuild"), QStringLiteral("--dry-run"), casePath});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains(QStringLiteral("updated: 0")) && r.out.contains(QStringLiteral("kept as edited: 1")),
             qPrintable(r.out));
}

QTEST_MAIN(TestPhotos)
#include "tst_photos.moc"
