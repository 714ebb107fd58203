// JPEG through libjpeg itself: scaled decoding with damage caught, encoding from the pixels as they are, and the
// segments of a file that carry no picture left out.
#include "document/jpeg_codec.h"

#include <QPainter>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace qvx {

namespace {

// libjpeg's error manager with a way back to the call that began the work. A fatal error jumps back there; warnings
// (corrupt data, a file cut short) are counted by libjpeg in num_warnings; nothing is printed.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf back;
};

void errorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->back, 1);
}

void printNothing(j_common_ptr) {}

void setUpErrors(ErrorManager* errors)
{
    jpeg_std_error(&errors->pub);
    errors->pub.error_exit = errorExit;
    errors->pub.output_message = printNothing;
}

const unsigned char* data(const QByteArray& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

// The smallest n/8 whose picture covers `atLeast` in both directions; 8/8 when none smaller does.
void chooseScale(jpeg_decompress_struct* info, const QSize& atLeast)
{
    info->scale_denom = 8;
    for (unsigned n = 1; n <= 8; ++n) {
        info->scale_num = n;
        jpeg_calc_output_dimensions(info);
        if (n == 8 || (atLeast.isValid() && static_cast<int>(info->output_width) >= atLeast.width() &&
                       static_cast<int>(info->output_height) >= atLeast.height())) {
            return;
        }
    }
}

// Grey files decode grey, CMYK and YCCK ones as CMYK (turned into RGB here), the rest as RGB.
void chooseColours(jpeg_decompress_struct* info)
{
    if (info->jpeg_color_space == JCS_GRAYSCALE) {
        info->out_color_space = JCS_GRAYSCALE;
    } else if (info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK) {
        info->out_color_space = JCS_CMYK;
    } else {
        info->out_color_space = JCS_RGB;
    }
}

// The memory a decode takes besides the picture: the coefficients of every block when the file has several scans
// (a progressive file), and the rows of blocks libjpeg works on.
qint64 workingMemory(const jpeg_decompress_struct* info)
{
    qint64 blocks = 0;
    qint64 rowBlocks = 0;
    for (int c = 0; c < info->num_components; ++c) {
        const jpeg_component_info& comp = info->comp_info[c];
        const qint64 wide =
            (static_cast<qint64>(info->image_width) * comp.h_samp_factor + info->max_h_samp_factor * DCTSIZE - 1) /
            (info->max_h_samp_factor * DCTSIZE);
        const qint64 high =
            (static_cast<qint64>(info->image_height) * comp.v_samp_factor + info->max_v_samp_factor * DCTSIZE - 1) /
            (info->max_v_samp_factor * DCTSIZE);
        blocks += wide * high;
        rowBlocks += wide * comp.v_samp_factor;
    }
    const qint64 coefficients = jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct*>(info))
                                    ? blocks * DCTSIZE2 * static_cast<qint64>(sizeof(JCOEF))
                                    : 0;
    // A row of blocks, decoded and upsampled, a few times over.
    const qint64 rows = rowBlocks * DCTSIZE2 * 4 * 4;
    return coefficients + rows + (1 << 20);
}

int bytesPerPixel(const jpeg_decompress_struct* info)
{
    return info->out_color_space == JCS_GRAYSCALE ? 1 : 3;
}

// CMYK as Adobe's programs write it (inverted) to RGB, as Qt's own reader turns it.
void cmykRowToRgb(const JSAMPLE* in, uchar* out, int width)
{
    for (int x = 0; x < width; ++x, in += 4, out += 3) {
        const int k = in[3];
        out[0] = static_cast<uchar>(k * in[0] / 255);
        out[1] = static_cast<uchar>(k * in[1] / 255);
        out[2] = static_cast<uchar>(k * in[2] / 255);
    }
}

// What a decode leaves for its caller. It lives in the caller's frame: a jump back from libjpeg finds it as it was
// last written.
struct DecodeState {
    QImage image;
    JSAMPLE* cmykRow = nullptr;
    bool tooLarge = false;
};

// The decode proper; false when libjpeg stopped, warned or ran out of memory (state->tooLarge).
bool decodeInto(const QByteArray& bytes, const QSize& atLeast, qint64 memoryLimit, DecodeState* state)
{
    jpeg_decompress_struct info{};
    ErrorManager errors;
    setUpErrors(&errors);
    info.err = &errors.pub;
    if (setjmp(errors.back)) {
        state->tooLarge = errors.pub.msg_code == JERR_NO_BACKING_STORE || errors.pub.msg_code == JERR_OUT_OF_MEMORY;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    if (memoryLimit > 0) {
        info.mem->max_memory_to_use = static_cast<long>(memoryLimit);
    }
    jpeg_mem_src(&info, data(bytes), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    chooseColours(&info);
    chooseScale(&info, atLeast);
    info.dct_method = JDCT_ISLOW;
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    state->image = QImage(width, height, bytesPerPixel(&info) == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    if (info.out_color_space == JCS_CMYK) {
        state->cmykRow = static_cast<JSAMPLE*>(std::malloc(static_cast<size_t>(width) * 4));
    }
    if (state->image.isNull() || (info.out_color_space == JCS_CMYK && !state->cmykRow)) {
        state->tooLarge = true;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW row = state->cmykRow ? state->cmykRow : state->image.scanLine(y);
        // The memory source puts an end where the data runs out, with a warning, so every row comes.
        jpeg_read_scanlines(&info, &row, 1);
        if (state->cmykRow) {
            cmykRowToRgb(state->cmykRow, state->image.scanLine(y), width);
        }
    }
    jpeg_finish_decompress(&info);
    const bool clean = errors.pub.num_warnings == 0;
    jpeg_destroy_decompress(&info);
    return clean;
}

// The encode proper into libjpeg's growing memory buffer, which lives in the caller's frame (freed there).
bool encodeFrom(const QImage& image, int quality, J_COLOR_SPACE space, int components, unsigned char** buffer,
                unsigned long* size)
{
    jpeg_compress_struct info{};
    ErrorManager errors;
    setUpErrors(&errors);
    info.err = &errors.pub;
    if (setjmp(errors.back)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

quint16 bigEndian16(const uchar* p)
{
    return static_cast<quint16>((p[0] << 8) | p[1]);
}

} // namespace

JpegPlan PlanJpegDecode(const QByteArray& bytes, const QSize& atLeast)
{
    jpeg_decompress_struct info{};
    ErrorManager errors;
    setUpErrors(&errors);
    info.err = &errors.pub;
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data(bytes), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    chooseColours(&info);
    chooseScale(&info, atLeast);
    JpegPlan plan;
    plan.size = QSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    const qint64 picture = static_cast<qint64>(info.output_width) * info.output_height * bytesPerPixel(&info);
    plan.memory = picture + workingMemory(&info);
    jpeg_destroy_decompress(&info);
    return plan;
}

JpegPicture DecodeJpeg(const QByteArray& bytes, const QSize& atLeast, qint64 memoryLimit)
{
    JpegPicture out;
    DecodeState state;
    const bool decoded = decodeInto(bytes, atLeast, memoryLimit, &state);
    std::free(state.cmykRow);
    if (decoded) {
        out.outcome = JpegOutcome::Decoded;
        out.image = std::move(state.image);
    } else {
        out.outcome = state.tooLarge ? JpegOutcome::TooLarge : JpegOutcome::Damaged;
    }
    return out;
}

QByteArray EncodeJpeg(const QImage& image, int quality)
{
    if (image.isNull()) {
        return {};
    }
    QImage source = image;
    J_COLOR_SPACE space = JCS_RGB;
    int components = 3;
    switch (source.format()) {
    case QImage::Format_RGB888:
        break;
    case QImage::Format_Grayscale8:
        space = JCS_GRAYSCALE;
        components = 1;
        break;
    case QImage::Format_RGB32:
        // 0xffRRGGBB in memory: B, G, R, X on little-endian machines.
        space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
        components = 4;
        break;
    default:
        if (source.hasAlphaChannel()) {
            QImage flat(source.size(), QImage::Format_RGB32);
            if (flat.isNull()) {
                return {};
            }
            flat.fill(Qt::white);
            QPainter painter(&flat);
            painter.drawImage(0, 0, source);
            painter.end();
            return EncodeJpeg(flat, quality);
        }
        source = source.convertToFormat(source.isGrayscale() ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        if (source.isNull()) {
            return {};
        }
        return EncodeJpeg(source, quality);
    }
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    QByteArray out;
    if (encodeFrom(source, quality, space, components, &buffer, &size)) {
        out = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    }
    std::free(buffer);
    return out;
}

QByteArray JpegWithoutMetadata(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 4 || p[0] != 0xFF || p[1] != 0xD8) {
        return {};
    }
    QByteArray out;
    out.reserve(size);
    out.append("\xFF\xD8", 2);
    qsizetype pos = 2;
    while (pos < size) {
        if (p[pos] != 0xFF) {
            return {};
        }
        while (pos < size && p[pos] == 0xFF) {
            ++pos; // fill bytes
        }
        if (pos >= size) {
            return {};
        }
        const uchar marker = p[pos++];
        if (marker == 0xD9) {
            out.append("\xFF\xD9", 2);
            return out;
        }
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01 || marker == 0x00) {
            return {}; // these stand only inside a scan
        }
        if (size - pos < 2) {
            return {};
        }
        const quint16 length = bigEndian16(p + pos);
        if (length < 2 || size - pos < length) {
            return {};
        }
        const char* segment = bytes.constData() + pos - 2;
        const qsizetype segmentSize = length + 2;
        const qsizetype payload = length - 2;
        const uchar* body = p + pos + 2;
        pos += length;
        if (marker == 0xE0) {
            // JFIF stays (without a thumbnail of its own); JFXX and other APP0 segments are thumbnails and the like.
            if (payload >= 14 && std::memcmp(body, "JFIF\0", 5) == 0) {
                QByteArray jfif(segment, 2 + 2 + 14);
                jfif[2] = 0;
                jfif[3] = 16;
                jfif[4 + 12] = 0; // no thumbnail: width and height 0
                jfif[4 + 13] = 0;
                out.append(jfif);
            }
            continue;
        }
        if (marker == 0xEE) {
            // Adobe: how the colours are coded (RGB, YCbCr, YCCK).
            if (payload >= 5 && std::memcmp(body, "Adobe", 5) == 0) {
                out.append(segment, segmentSize);
            }
            continue;
        }
        if ((marker >= 0xE1 && marker <= 0xEF) || marker == 0xFE) {
            continue; // EXIF, XMP, ICC, IPTC, comments, makers' own
        }
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && (marker > 0xC2 || payload < 1 || body[0] != 8)) {
            return {}; // lossless, arithmetic-coded or 12-bit: not every reader of the exports shows it
        }
        out.append(segment, segmentSize);
        if (marker != 0xDA) {
            continue;
        }
        // The scan's coded data runs to the next marker that is neither a stuffed 0xFF nor a restart.
        const qsizetype start = pos;
        while (pos + 1 < size && !(p[pos] == 0xFF && p[pos + 1] != 0x00 &&
                                   !(p[pos + 1] >= 0xD0 && p[pos + 1] <= 0xD7) && p[pos + 1] != 0xFF)) {
            ++pos;
        }
        if (pos + 1 >= size) {
            return {};
        }
        out.append(bytes.constData() + start, pos - start);
    }
    return {};
}

} // namespace qvx
