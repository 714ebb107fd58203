// Camera-like photographs for the photo benchmarks: 4000x3000 JPEG files of gradients with noise, written once into
// a folder and kept for later runs.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringList>

namespace qvx::bench {

inline constexpr int kPhotoWidth = 4000;
inline constexpr int kPhotoHeight = 3000;

// A gradient of its own per photograph with noise, so that JPEG has work to do.
inline QImage syntheticPhoto(int n)
{
    QImage image(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    quint32 seed = 2654435761u * static_cast<quint32>(n + 1);
    for (int y = 0; y < kPhotoHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kPhotoWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>(seed >> 28) - 8;
            const int r = (x * 255 / kPhotoWidth + n * 17 + noise) & 0xFF;
            const int g = (y * 255 / kPhotoHeight + noise) & 0xFF;
            const int b = ((x + y) * 127 / (kPhotoWidth + kPhotoHeight) + n * 5 + noise) & 0xFF;
            line[x] = qRgb(r, g, b);
        }
    }
    return image;
}

// The folder of the photographs: QVX_BENCH_PHOTOS, or /tmp/quorvex-bench-photos.
inline QString photoFolder()
{
    return qEnvironmentVariableIsSet("QVX_BENCH_PHOTOS") ? qEnvironmentVariable("QVX_BENCH_PHOTOS")
                                                         : QStringLiteral("/tmp/quorvex-bench-photos");
}

// The first `count` photographs as JPEG files (quality 92) in `folder`, written when missing.
inline QStringList photoFiles(const QString& folder, int count)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int n = 0; n < count; ++n) {
        const QString path = QDir(folder).filePath(QStringLiteral("photo_%1.jpg").arg(n + 1, 2, 10, QChar(u'0')));
        if (!QFileInfo::exists(path)) {
            syntheticPhoto(n).save(path, "JPEG", 92);
        }
        paths << path;
    }
    return paths;
}

} // namespace qvx::bench
