// Fuzz target: a picture file taken as a photograph, and the case file's photo stream. What the import keeps must hold
// its promises: a JPEG file the program wrote, of the size it states, no larger than the long side allows, without
// metadata segments; a refusal names the file. The segments left out of a JPEG stay out when done again, and a photo
// stream that reads is written back to the same photographs.
#include "case/case_photos.h"
#include "document/jpeg_codec.h"
#include "document/photo_import.h"

#include <QByteArray>
#include <QGuiApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_photo_import: %s\n", what);
        std::abort();
    }
}

// Whether a JPEG file holds an APPn segment other than JFIF (APP0) and Adobe (APP14), or a comment.
bool hasMetadata(const QByteArray& jpeg)
{
    const auto* p = reinterpret_cast<const uchar*>(jpeg.constData());
    qsizetype pos = 2;
    while (pos + 4 <= jpeg.size() && p[pos] == 0xFF) {
        const uchar marker = p[pos + 1];
        if (marker == 0xDA || marker == 0xD9) {
            return false;
        }
        if ((marker >= 0xE1 && marker <= 0xED) || marker == 0xEF || marker == 0xFE) {
            return true;
        }
        pos += 2 + ((p[pos + 2] << 8) | p[pos + 3]);
    }
    return false;
}

void photo(const QByteArray& bytes)
{
    const QString path = QStringLiteral("/fuzz/picture.jpg");
    const qvx::PhotoImport r = qvx::ImportPhotoBytes(bytes, path);
    if (!r.ok) {
        check(r.error.contains(path), "a refusal does not name the file");
        check(r.photo.jpeg.isEmpty(), "a refused file left a photograph");
        return;
    }
    check(r.photo.jpeg.startsWith("\xFF\xD8\xFF"), "the stored photograph is not JPEG");
    check(std::max(r.photo.width, r.photo.height) <= qvx::kPhotoLongSide, "the photograph is larger than allowed");
    const qvx::JpegPlan stored = qvx::PlanJpegDecode(r.photo.jpeg, QSize());
    check(stored.size == QSize(r.photo.width, r.photo.height), "the stored JPEG is not of the size stated");
    check(!hasMetadata(r.photo.jpeg), "the stored JPEG keeps metadata");
    check(qvx::DecodeJpeg(r.photo.jpeg, QSize(), qvx::kPhotoMemoryPerFile).outcome == qvx::JpegOutcome::Decoded,
          "the stored JPEG does not decode cleanly");
}

void segments(const QByteArray& bytes)
{
    const QByteArray stripped = qvx::JpegWithoutMetadata(bytes);
    if (!stripped.isEmpty()) {
        check(!hasMetadata(stripped), "metadata left in");
        check(qvx::JpegWithoutMetadata(stripped) == stripped, "leaving out again changes the file");
    }
}

void stream(const QByteArray& bytes)
{
    qvx::CasePhotoList photos;
    if (!qvx::ReadPhotoStream(bytes, &photos)) {
        check(photos.isEmpty(), "a stream that does not read changed the photographs");
        return;
    }
    qvx::CasePhotoList again;
    check(qvx::ReadPhotoStream(qvx::PhotoStreamBytes(photos), &again), "a written stream does not read");
    check(again == photos, "a stream written back reads differently");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    photo(bytes);
    segments(bytes);
    stream(bytes);
    return 0;
}
