// Pictures taken into the case as photographs: read from JPEG, PNG, WebP or TIFF, turned upright, scaled down and
// stored as JPEG; several files at once on worker threads; turning and thumbnails of stored photographs.
#include "document/photo_import.h"

#include "document/jpeg_codec.h"
#include "platform/input_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <climits>
#include <vector>

namespace qvx {

namespace {

PhotoImport refused(const QString& error)
{
    PhotoImport r;
    r.error = error;
    return r;
}

QString notAPicture(const QString& name)
{
    return QCoreApplication::translate("PhotoImport", "Файл «%1» не является изображением JPEG, PNG, WebP или TIFF.")
        .arg(name);
}

QString damaged(const QString& name)
{
    return QCoreApplication::translate("PhotoImport", "Изображение «%1» повреждено и не читается.").arg(name);
}

// A JPEG file is read scaled down as it is decoded unless it is progressive (which holds every coefficient at
// once); pictures of the other formats are read whole first.
QString tooMuchMemory(const QString& name, const QByteArray& format, const QSize& size, qint64 memory)
{
    constexpr qint64 kMegabyte = 1 << 20;
    const QString text =
        format == "jpeg"
            ? QCoreApplication::translate("PhotoImport", "Изображение «%1» (%2 × %3 пикселей) заняло бы при чтении %4 "
                                                         "МБ памяти, больше допустимых %5 МБ: уменьшите его.")
            : QCoreApplication::translate("PhotoImport",
                                          "Изображение «%1» (%2 × %3 пикселей) заняло бы при чтении %4 МБ памяти, "
                                          "больше допустимых %5 МБ: сохраните его в формате JPEG или уменьшите.");
    return text.arg(name)
        .arg(size.width())
        .arg(size.height())
        .arg((memory + kMegabyte - 1) / kMegabyte)
        .arg(kPhotoMemoryPerFile / kMegabyte);
}

// The formats a photograph may come in, told by the file's first bytes.
const char* formatByContent(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF")) {
        return "jpeg";
    }
    if (bytes.startsWith("\x89PNG\r\n\x1A\n")) {
        return "png";
    }
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP") {
        return "webp";
    }
    if (bytes.startsWith(QByteArrayView("II*\0", 4)) || bytes.startsWith(QByteArrayView("MM\0*", 4))) {
        return "tiff";
    }
    return nullptr;
}

// What reading a picture takes, found from its header before anything is decoded.
struct Plan {
    QString refusal;   // empty when it can be read
    QByteArray format; // jpeg, png, webp or tiff
    QSize declared;    // as stored
    QSize target;      // as stored, scaled to kPhotoLongSide
    QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone;
    qint64 memory = 0; // the file's bytes, the decoder and the pictures made on the way
};

qint64 pixels(const QSize& size)
{
    return static_cast<qint64>(size.width()) * size.height();
}

Plan planFor(const QByteArray& bytes, const QString& name)
{
    Plan plan;
    const char* format = formatByContent(bytes);
    if (!format) {
        plan.refusal = notAPicture(name);
        return plan;
    }
    plan.format = format;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, plan.format);
    plan.declared = reader.size();
    if (!plan.declared.isValid() || plan.declared.isEmpty()) {
        plan.refusal = damaged(name);
        return plan;
    }
    if (pixels(plan.declared) > kPhotoMaxPixels) {
        plan.refusal = QCoreApplication::translate(
                           "PhotoImport",
                           "Изображение «%1» слишком велико: %2 × %3 пикселей (допускается не более 100 мегапикселей).")
                           .arg(name)
                           .arg(plan.declared.width())
                           .arg(plan.declared.height());
        return plan;
    }
    plan.turn = reader.transformation();
    plan.target = plan.declared;
    if (std::max(plan.declared.width(), plan.declared.height()) > kPhotoLongSide) {
        plan.target = plan.declared.scaled(kPhotoLongSide, kPhotoLongSide, Qt::KeepAspectRatio);
    }
    // Whatever the decoder makes, the picture then passes through a few copies of the stored size: scaled, turned,
    // laid over white (4 bytes a pixel each), and its JPEG.
    const qint64 after = pixels(plan.target) * 4 * 3;
    qint64 decoder = 0;
    if (plan.format == "jpeg") {
        const JpegPlan jpeg = PlanJpegDecode(bytes, plan.target);
        if (jpeg.size.isEmpty()) {
            plan.refusal = damaged(name);
            return plan;
        }
        decoder = jpeg.memory;
    } else {
        // Qt's readers make the whole picture in the format they name (a reader asked for a smaller size scales
        // what it made), and scaling smoothly takes 4 bytes a pixel whatever the format.
        const QImage::Format made = reader.imageFormat();
        const qint64 depth = made == QImage::Format_Invalid ? 8 : QImage::toPixelFormat(made).bitsPerPixel() / 8;
        decoder = pixels(plan.declared) * std::max<qint64>(depth, 4);
    }
    plan.memory = bytes.size() + decoder + after;
    if (plan.memory > kPhotoMemoryPerFile) {
        plan.refusal = tooMuchMemory(name, plan.format, plan.declared, plan.memory);
    }
    return plan;
}

// The picture upright: the EXIF orientation applied as Qt's readers apply it.
QImage turned(QImage image, QImageIOHandler::Transformations turn)
{
    if (turn == QImageIOHandler::TransformationNone) {
        return image;
    }
    if (turn == QImageIOHandler::TransformationRotate270) {
        return image.transformed(QTransform().rotate(270));
    }
    if (turn & (QImageIOHandler::TransformationMirror | QImageIOHandler::TransformationFlip)) {
        image =
            image.mirrored(turn & QImageIOHandler::TransformationMirror, turn & QImageIOHandler::TransformationFlip);
    }
    if (turn & QImageIOHandler::TransformationRotate90) {
        image = image.transformed(QTransform().rotate(90));
    }
    return image;
}

PhotoImport importPlanned(const QByteArray& bytes, const QString& path, const Plan& plan)
{
    const QString name = QDir::toNativeSeparators(path);
    if (!plan.refusal.isEmpty()) {
        return refused(plan.refusal);
    }
    QImage image;
    QByteArray jpeg;
    if (plan.format == "jpeg") {
        const JpegPicture picture = DecodeJpeg(bytes, plan.target, kPhotoMemoryPerFile - bytes.size());
        if (picture.outcome == JpegOutcome::TooLarge) {
            return refused(
                tooMuchMemory(name, plan.format, plan.declared, std::max(plan.memory, kPhotoMemoryPerFile + 1)));
        }
        if (picture.outcome != JpegOutcome::Decoded) {
            return refused(damaged(name));
        }
        image = picture.image;
        if (image.size() != plan.target) {
            image = image.scaled(plan.target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        if (plan.turn == QImageIOHandler::TransformationNone && plan.target == plan.declared) {
            // Upright and small enough: the coded picture as it came, without what else the file carried.
            jpeg = JpegWithoutMetadata(bytes);
        }
        image = turned(std::move(image), plan.turn);
    } else {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, plan.format);
        reader.setAutoTransform(true);
        reader.setAllocationLimit(static_cast<int>(kPhotoMemoryPerFile >> 20));
        if (plan.target != plan.declared) {
            reader.setScaledSize(plan.target);
        }
        if (!reader.read(&image) || image.isNull()) {
            return refused(damaged(name));
        }
    }
    if (image.isNull()) {
        return refused(damaged(name));
    }
    if (jpeg.isEmpty()) {
        jpeg = EncodeJpeg(image, kPhotoJpegQuality);
    }
    if (jpeg.isEmpty()) {
        return refused(
            QCoreApplication::translate("PhotoImport", "Изображение «%1» не удалось сохранить как JPEG.").arg(name));
    }
    PhotoImport r;
    r.ok = true;
    r.photo.caption = ProposedPhotoCaption(path);
    r.photo.width = image.width();
    r.photo.height = image.height();
    r.photo.jpeg = std::move(jpeg);
    return r;
}

// The memory the workers of one import share, counted in KiB (a semaphore counts in int).
class MemoryBudget {
public:
    explicit MemoryBudget(qint64 bytes) : m_total(units(bytes)), m_free(m_total) {}
    static int units(qint64 bytes) { return static_cast<int>(std::min<qint64>((bytes + 1023) / 1024, INT_MAX)); }
    int total() const { return m_total; }
    void take(int n) { m_free.acquire(std::min(n, m_total)); }
    bool tryTake(int n) { return m_free.tryAcquire(std::min(n, m_total)); }
    void give(int n) { m_free.release(std::min(n, m_total)); }

private:
    int m_total;
    QSemaphore m_free;
};

// One file of several: read and decoded with the memory it needs taken from the budget. The file is read holding
// its size; when its plan needs more and the rest is not free at once, everything is given back and the whole
// waited for (so that no two workers hold part each and wait for each other), and the file is read again.
PhotoImport importWithin(const QString& path, MemoryBudget* budget)
{
    int held = MemoryBudget::units(QFileInfo(path).size());
    budget->take(held);
    PhotoImport result;
    for (int attempt = 0;; ++attempt) {
        QByteArray bytes;
        QString error;
        if (!ReadInputFile(path, InputKind::Document, &bytes, &error)) {
            result = refused(error);
            break;
        }
        const Plan plan = planFor(bytes, QDir::toNativeSeparators(path));
        const int need = MemoryBudget::units(plan.memory);
        if (!plan.refusal.isEmpty() || need <= held || attempt > 2) {
            result = importPlanned(bytes, path, plan);
            break;
        }
        if (budget->tryTake(need - held)) {
            held = need;
            result = importPlanned(bytes, path, plan);
            break;
        }
        bytes.clear();
        budget->give(held);
        budget->take(need);
        held = need;
    }
    budget->give(held);
    return result;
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
    return importPlanned(bytes, path, planFor(bytes, QDir::toNativeSeparators(path)));
}

QList<PhotoImport> ImportPhotoFiles(const QStringList& paths, const std::function<bool(int done, int total)>& progress,
                                    int workers)
{
    const int total = static_cast<int>(paths.size());
    std::vector<PhotoImport> results(paths.size());
    std::atomic<bool> cancelled{false};
    QSemaphore finished;
    MemoryBudget budget(kPhotoMemoryAllWorkers);
    QThreadPool pool;
    pool.setMaxThreadCount(workers > 0 ? workers : std::max(1, QThread::idealThreadCount()));
    for (int i = 0; i < total; ++i) {
        pool.start([&, i] {
            if (cancelled.load()) {
                results[i].cancelled = true;
            } else {
                results[i] = importWithin(paths[i], &budget);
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
    if (turns == 0) {
        return photo;
    }
    const JpegPicture picture = DecodeJpeg(photo.jpeg, QSize(), kPhotoMemoryPerFile);
    if (picture.outcome != JpegOutcome::Decoded) {
        return photo;
    }
    const QImage image = picture.image.transformed(QTransform().rotate(90.0 * turns));
    CasePhoto out = photo;
    out.jpeg = EncodeJpeg(image, kPhotoJpegQuality);
    if (out.jpeg.isEmpty()) {
        return photo;
    }
    out.width = image.width();
    out.height = image.height();
    return out;
}

QImage PhotoThumbnail(const CasePhoto& photo, int side)
{
    const JpegPlan whole = PlanJpegDecode(photo.jpeg, QSize());
    if (whole.size.isEmpty()) {
        return {};
    }
    const QSize fit = std::max(whole.size.width(), whole.size.height()) > side
                          ? whole.size.scaled(side, side, Qt::KeepAspectRatio)
                          : whole.size;
    const JpegPicture picture = DecodeJpeg(photo.jpeg, fit, kPhotoMemoryPerFile);
    if (picture.outcome != JpegOutcome::Decoded) {
        return {};
    }
    return picture.image.size() == fit ? picture.image
                                       : picture.image.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace qvx
