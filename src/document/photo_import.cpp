// Pictures taken into the case as photographs: read from JPEG, PNG, WebP or TIFF, turned upright, scaled down and
// stored as JPEG; several files at once on worker threads; turning and thumbnails of stored photographs.
#include "document/photo_import.h"

#include "platform/input_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <vector>

namespace qvx {

namespace {

PhotoImport refused(const QString& error)
{
    PhotoImport r;
    r.error = error;
    return r;
}

// The picture as JPEG of the import's quality; transparent parts over white.
QByteArray encodeJpeg(const QImage& image)
{
    QImage flat = image;
    if (flat.hasAlphaChannel()) {
        flat = QImage(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kPhotoJpegQuality);
    if (!writer.write(flat.convertToFormat(flat.isGrayscale() ? QImage::Format_Grayscale8 : QImage::Format_RGB888))) {
        return QByteArray(); // memory ran out: nothing, which the caller refuses
    }
    return out;
}

} // namespace

PhotoImport ImportPhotoFile(const QString& path)
{
    QByteArray bytes;
    QString error;
    if (!ReadInputFile(path, InputKind::Document, &bytes, &error)) {
        return refused(error);
    }
    return ImportPhotoBytes(bytes, path);
}

PhotoImport ImportPhotoBytes(const QByteArray& bytes, const QString& path)
{
    const QString name = QDir::toNativeSeparators(path);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The declared size is checked below; a picture within it may need more than Qt's default allowance.
    reader.setAllocationLimit(static_cast<int>(kPhotoMaxPixels * 4 / (1024 * 1024)) + 1);
    const QByteArray format = reader.format();
    const QSize declared = reader.size();
    if (format.isEmpty() || !declared.isValid() || declared.isEmpty()) {
        return refused(
            QCoreApplication::translate("PhotoImport", "Файл «%1» не является изображением JPEG, PNG, WebP или TIFF.")
                .arg(name));
    }
    if (static_cast<qint64>(declared.width()) * declared.height() > kPhotoMaxPixels) {
        return refused(QCoreApplication::translate(
                           "PhotoImport",
                           "Изображение «%1» слишком велико: %2 × %3 пикселей (допускается не более 100 мегапикселей).")
                           .arg(name)
                           .arg(declared.width())
                           .arg(declared.height()));
    }
    const bool upright = reader.transformation() == QImageIOHandler::TransformationNone;
    QSize target = declared;
    if (std::max(declared.width(), declared.height()) > kPhotoLongSide) {
        target = declared.scaled(kPhotoLongSide, kPhotoLongSide, Qt::KeepAspectRatio);
        reader.setScaledSize(target);
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return refused(
            QCoreApplication::translate("PhotoImport", "Изображение «%1» повреждено и не читается.").arg(name));
    }
    PhotoImport r;
    r.ok = true;
    r.photo.caption = ProposedPhotoCaption(path);
    r.photo.width = image.width();
    r.photo.height = image.height();
    r.photo.jpeg = format == "jpeg" && upright && target == declared ? bytes : encodeJpeg(image);
    if (r.photo.jpeg.isEmpty()) {
        return refused(
            QCoreApplication::translate("PhotoImport", "Изображение «%1» не удалось сохранить как JPEG.").arg(name));
    }
    return r;
}

QList<PhotoImport> ImportPhotoFiles(const QStringList& paths, const std::function<bool(int done, int total)>& progress)
{
    const int total = static_cast<int>(paths.size());
    std::vector<PhotoImport> results(paths.size());
    std::atomic<bool> cancelled{false};
    QSemaphore finished;
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    for (int i = 0; i < total; ++i) {
        pool.start([&, i] {
            if (cancelled.load()) {
                results[i].cancelled = true;
            } else {
                results[i] = ImportPhotoFile(paths[i]);
            }
            finished.release();
        });
    }
    for (int done = 0; done < total; ++done) {
        while (!finished.tryAcquire(1, 50)) {
            if (progress && !cancelled.load() && !progress(done, total)) {
                cancelled = true;
            }
        }
        if (progress && !cancelled.load() && !progress(done + 1, total)) {
            cancelled = true;
        }
    }
    pool.waitForDone();
    return QList<PhotoImport>(results.begin(), results.end());
}

CasePhoto RotatedPhoto(const CasePhoto& photo, int quarterTurns)
{
    const int turns = ((quarterTurns % 4) + 4) % 4;
    QImage image;
    if (turns == 0 || !image.loadFromData(photo.jpeg, "jpeg")) {
        return photo;
    }
    CasePhoto out = photo;
    image = image.transformed(QTransform().rotate(90.0 * turns));
    out.jpeg = encodeJpeg(image);
    if (out.jpeg.isEmpty()) {
        return photo;
    }
    out.width = image.width();
    out.height = image.height();
    return out;
}

QImage PhotoThumbnail(const CasePhoto& photo, int side)
{
    QBuffer buffer;
    buffer.setData(photo.jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > side) {
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    }
    return reader.read();
}

} // namespace qvx
