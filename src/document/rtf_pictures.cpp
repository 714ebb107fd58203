// Pictures: their words, their hexadecimal or binary data, and the picture run they make (PNG, JPEG, BMP from a DIB).
#include "document/rtf_reader_state.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qvx::rtf {

namespace {

// The BMP file header that a DIB from RTF lacks.
QByteArray bmpFromDib(const QByteArray& dib)
{
    if (dib.size() < 16) {
        return {};
    }
    auto le32 = [&dib](int at) {
        return quint32(quint8(dib[at])) | quint32(quint8(dib[at + 1])) << 8 | quint32(quint8(dib[at + 2])) << 16 |
               quint32(quint8(dib[at + 3])) << 24;
    };
    const quint32 headerSize = le32(0);
    if (headerSize < 12 || headerSize > 1024 || qsizetype(headerSize) > dib.size()) {
        return {};
    }
    quint32 bitCount = 0;
    quint32 colorsUsed = 0;
    quint32 paletteEntrySize = 4;
    if (headerSize == 12) {
        bitCount = quint8(dib[10]) | quint32(quint8(dib[11])) << 8;
        paletteEntrySize = 3;
    } else if (dib.size() >= 36) {
        bitCount = quint8(dib[14]) | quint32(quint8(dib[15])) << 8;
        colorsUsed = le32(32);
    }
    quint32 palette = colorsUsed;
    if (palette == 0 && bitCount > 0 && bitCount <= 8) {
        palette = 1u << bitCount;
    }
    if (palette > 256) {
        return {};
    }
    quint32 masks = 0;
    if (headerSize == 40 && dib.size() >= 20 && le32(16) == 3) {
        masks = 12; // BI_BITFIELDS: three colour masks follow the header
    }
    const quint32 offset = 14 + headerSize + masks + palette * paletteEntrySize;
    const quint32 fileSize = 14 + quint32(dib.size());
    QByteArray out;
    out.reserve(fileSize);
    out.append("BM", 2);
    for (quint32 v : {fileSize, quint32(0), offset}) {
        for (int i = 0; i < 4; ++i) {
            out.append(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    }
    out.append(dib);
    return out;
}

// Whether the bytes are a picture Qt can show, of a sane size. A picture the caller vouches for (a photograph of
// the case, whose stream the case file's integrity check covers) is not decoded for it.
bool usablePicture(const QByteArray& bytes, const char* format, QSize* size, bool vouched = false)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize s = reader.size();
    if (!reader.canRead() || !s.isValid() || s.width() > kMaxPictureSide || s.height() > kMaxPictureSide) {
        return false;
    }
    if (vouched) {
        *size = s;
        return true;
    }
    // A picture that does not decode whole shows as nothing: it is not taken.
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return false;
    }
    *size = image.size();
    return true;
}

} // namespace

void Reader::openPicture(Kw, bool, int)
{
    if (g().dest != Dest::Text) {
        skipGroup();
        closeGroup();
        return;
    }
    flushText();
    g().dest = Dest::Pict;
    m_picture = PictureState();
}

void Reader::pictureWord(Kw kw, int param)
{
    switch (kw) {
    case Kw::PngBlip:
    case Kw::JpegBlip:
    case Kw::DiBitmap:
        m_picture.type = kw;
        m_picture.known = true;
        break;
    case Kw::OtherPicture:
        m_picture.type = kw;
        m_picture.known = false;
        break;
    case Kw::PicW:
        m_picture.picW = param;
        break;
    case Kw::PicH:
        m_picture.picH = param;
        break;
    case Kw::PicWGoal:
        m_picture.goalW = param;
        break;
    case Kw::PicHGoal:
        m_picture.goalH = param;
        break;
    case Kw::PicScaleX:
        m_picture.scaleX = param;
        break;
    case Kw::PicScaleY:
        m_picture.scaleY = param;
        break;
    case Kw::QvxPhoto:
        m_picture.photo = param;
        break;
    default:
        break;
    }
}

// The picture's data in hexadecimal, two digits a byte; anything else between them is not data.
void Reader::pictureByte(unsigned char byte)
{
    int v = -1;
    if (byte >= '0' && byte <= '9') {
        v = byte - '0';
    } else if (byte >= 'a' && byte <= 'f') {
        v = byte - 'a' + 10;
    } else if (byte >= 'A' && byte <= 'F') {
        v = byte - 'A' + 10;
    }
    if (v < 0 || m_picture.bytes.size() >= kMaxPictureBytes) {
        return;
    }
    if (m_picture.nibble < 0) {
        m_picture.nibble = v;
    } else {
        m_picture.bytes.append(static_cast<char>(m_picture.nibble * 16 + v));
        m_picture.nibble = -1;
    }
}

// \binN: N bytes as they are, the picture's data in a picture and stepped over anywhere else; they count as one
// of a \u's alternatives.
void Reader::binaryData(Kw, bool hasParam, int param)
{
    const QByteArrayView bytes = m_tokens.binary(hasParam && param > 0 ? param : 0);
    if (g().dest == Dest::Pict && m_picture.bytes.size() + bytes.size() <= kMaxPictureBytes) {
        m_picture.bytes.append(bytes);
    }
    if (m_skip > 0) {
        --m_skip;
    }
}

void Reader::endPicture()
{
    PictureState pic = std::move(m_picture);
    m_picture = PictureState();
    const bool photo = pic.bytes.isEmpty() && pic.photo >= 0 && m_pictures && pic.photo < m_pictures->size();
    if (photo) {
        pic.bytes = m_pictures->at(pic.photo);
        pic.type = Kw::JpegBlip;
        pic.known = true;
    }
    if (!pic.known || pic.bytes.isEmpty()) {
        return;
    }
    QByteArray bytes = pic.bytes;
    const char* format = pic.type == Kw::PngBlip ? "png" : pic.type == Kw::JpegBlip ? "jpeg" : "bmp";
    if (pic.type == Kw::DiBitmap) {
        bytes = bmpFromDib(bytes);
    }
    QSize natural;
    if (bytes.isEmpty() || !usablePicture(bytes, format, &natural, photo)) {
        return;
    }
    const double sx = std::clamp(pic.scaleX, 1, 1000) / 100.0;
    const double sy = std::clamp(pic.scaleY, 1, 1000) / 100.0;
    double w = pic.goalW > 0 ? pic.goalW / double(kTwipsPerPixel) : natural.width();
    double h = pic.goalH > 0 ? pic.goalH / double(kTwipsPerPixel) : natural.height();
    w = std::clamp(w * sx, 1.0, double(kMaxPictureSide));
    h = std::clamp(h * sy, 1.0, double(kMaxPictureSide));
    RunItem run;
    run.isPicture = true;
    run.picture.bytes = bytes;
    run.picture.size = QSizeF(std::round(w), std::round(h));
    flushText();
    m_paragraph.runs.append(run);
}

} // namespace qvx::rtf
