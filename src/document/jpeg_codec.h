// JPEG through libjpeg itself: a picture decoded scaled down by its DCT with every sign of damage caught, its pixels
// handed to the encoder in the format they have, and a JPEG file's segments that carry no picture left out.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace qvx {

// How a decode ended.
enum class JpegOutcome {
    Decoded,
    Damaged,  // libjpeg stopped, or warned of corrupt data (a file cut short included)
    TooLarge, // libjpeg's own memory would pass the limit (a progressive file holds every coefficient at once)
};

struct JpegPicture {
    JpegOutcome outcome = JpegOutcome::Damaged;
    QImage image; // Format_RGB888, or Format_Grayscale8 for a grey file; null unless Decoded
};

// What a decode of the file needs: the size it decodes to (its own scaled down by n/8, n = 1 ... 8, the smallest
// that still covers `atLeast` in both directions; its own when `atLeast` is not smaller) and the bytes of memory
// it takes (the picture and libjpeg's buffers). An empty size when the header does not read.
struct JpegPlan {
    QSize size;
    qint64 memory = 0;
};
JpegPlan PlanJpegDecode(const QByteArray& bytes, const QSize& atLeast);

// Decodes the file at the plan's size; libjpeg may take at most `memoryLimit` bytes of its own.
JpegPicture DecodeJpeg(const QByteArray& bytes, const QSize& atLeast, qint64 memoryLimit);

// The picture as a baseline JPEG file of `quality` with libjpeg's defaults otherwise (4:2:0, no optimisation), and
// nothing in it but the picture. RGB888, Grayscale8 and RGB32 rows go to the encoder as they are; a picture of
// another format is converted first (see-through parts over white). Empty when the picture is null or memory runs
// out.
QByteArray EncodeJpeg(const QImage& image, int quality);

// The JPEG file with only what its picture needs: no EXIF, XMP, ICC profile, comment or thumbnail, nothing after
// its end (the JFIF and Adobe segments, which tell how its colours are coded, stay). Empty when its segments do
// not read to the end, or its picture is coded other than as 8-bit baseline, extended or progressive Huffman DCT
// (the coding every word processor and PDF reader shows).
QByteArray JpegWithoutMetadata(const QByteArray& bytes);

} // namespace qvx
