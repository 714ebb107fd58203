// Pictures taken into the case as photographs: read from JPEG, PNG, WebP or TIFF, turned upright, scaled down and
// stored as JPEG; several files at once on worker threads; turning and thumbnails of stored photographs.
#pragma once

#include "case/case_photos.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qvx {

// The longest side of a stored photograph, pixels; larger pictures are scaled down to it.
inline constexpr int kPhotoLongSide = 2000;
// The largest picture read at all, by the size its file declares (pixels).
inline constexpr qint64 kPhotoMaxPixels = 100'000'000;
// The JPEG quality of a photograph the import encodes.
inline constexpr int kPhotoJpegQuality = 85;
// The memory the import of one file may take (its bytes, the decoder, the pictures), and all the workers of
// ImportPhotoFiles together.
inline constexpr qint64 kPhotoMemoryPerFile = qint64(300) << 20;
inline constexpr qint64 kPhotoMemoryAllWorkers = qint64(600) << 20;

// What the import of one file gave: the photograph (captioned by the file's name), or why the file was refused.
struct PhotoImport {
    bool ok = false;
    bool cancelled = false; // not read: the import was cancelled before it came to the file
    CasePhoto photo;
    QString error; // a sentence naming the file, in the run's language
};

// Reads a picture file: refused, with a sentence naming it, when it is not a regular readable file of a picture's
// size, is not a JPEG, PNG, WebP or TIFF file by its content (the name does not count: SVG and everything else is
// refused), declares more than kPhotoMaxPixels (checked before the picture is decoded), would need more than
// kPhotoMemoryPerFile to read, or does not decode completely (a file cut short, a decoder's warning of damage). The
// picture is decoded scaled down where the format allows (JPEG by its DCT), turned upright by its EXIF orientation
// and scaled so that its long side is at most kPhotoLongSide. What is stored is always a JPEG file the program
// wrote, without the source's metadata (EXIF with the camera, the place and the time, XMP, comments): a JPEG that
// is upright and small enough keeps its coded picture, any other picture is encoded as JPEG of kPhotoJpegQuality.
PhotoImport ImportPhotoFile(const QString& path);
// The same for a file's bytes already read; `path` names it in the message and proposes the caption.
PhotoImport ImportPhotoBytes(const QByteArray& bytes, const QString& path);

// Imports the files on worker threads (as many as the machine has cores, together within kPhotoMemoryAllWorkers: a
// file waits until the others leave it the memory it needs), results in the order of `paths`.
// `progress`, when given, is called on the calling thread with the number of files done and the total, while the
// workers run; when it returns false the import is cancelled: files not yet begun are left (cancelled), those
// under way are finished.
// `workers` other than 0 sets how many work at once.
QList<PhotoImport> ImportPhotoFiles(const QStringList& paths,
                                    const std::function<bool(int done, int total)>& progress = {}, int workers = 0);

// The photograph turned by quarter turns clockwise (negative: counter-clockwise), stored again as JPEG; the
// photograph as it was when its JPEG does not read.
CasePhoto RotatedPhoto(const CasePhoto& photo, int quarterTurns);

// The photograph scaled to fit a square of `side` pixels (a null image when its JPEG does not read).
QImage PhotoThumbnail(const CasePhoto& photo, int side);

} // namespace qvx
