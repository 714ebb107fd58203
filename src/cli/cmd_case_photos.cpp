// quorvex-cli case photos: the photographs of a case file listed, added and removed, the file written atomically.
#include "app/startup_data.h"
#include "case/case_file.h"
#include "cli/cli_common.h"
#include "document/photo_import.h"
#include "document/rtf_reader.h"
#include "document/rtf_writer.h"
#include "platform/case_file_lock.h"
#include "report/conclusion_values.h"
#include "report/photo_table_follow.h"
#include "report/report_builder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextDocument>

namespace qvx::cli {

namespace {

const QString kPhotosHelp =
    QStringLiteral("Usage: quorvex-cli case photos list FILE.exp\n"
                   "       quorvex-cli case photos add FILE.exp IMAGE... [--caption TEXT]...\n"
                   "       quorvex-cli case photos remove FILE.exp N\n\n"
                   "list    one line per photograph in the order of the photo table:\n"
                   "        number, width x height in pixels, JPEG bytes and caption, separated by tabs\n"
                   "add     takes JPEG, PNG (WebP, TIFF) pictures into the case after its photographs: turned\n"
                   "        upright by their EXIF orientation, scaled to at most 2000 pixels on the long side,\n"
                   "        stored as JPEG without the source's metadata; each --caption (500 characters at\n"
                   "        most) captions one image, in order, and an image without one is captioned by its\n"
                   "        file name. A file that is not a JPEG, PNG, WebP or TIFF picture by its content, is\n"
                   "        larger than 100 megapixels or does not decode completely is refused with its name,\n"
                   "        and the case is left as it was\n"
                   "remove  takes photograph N (from 1) out of the case\n\n"
                   "The case file is written atomically; the conclusion ('case report') ends with the photo table.\n"
                   "add and remove make the photo table of the conclusion stored in the case anew, the rest of\n"
                   "its text as it was (the appraiser's edits kept).\n"
                   "While add and remove change it, the case file is locked: a second program that changes it\n"
                   "waits for the first (ten seconds at most, then it fails), and a file that another program\n"
                   "changed in between is not overwritten.");

// The case, its document and the file's path, read for a change under the file's lock.
struct CaseFile {
    // add and remove keep one CaseFile from the locked read to writeBack; followPhotos rewrites
    // its extra in between.
    explicit CaseFile(const QString& file) : path(file), lock(file) {}
    QString path;
    CaseFileLock lock;
    CaseState data;
    ReadCaseResult extra;
};

// The stored conclusion after the photographs changed: its photo table made anew from them and merged into the
// text, the rest as the appraiser left it. Both texts refer to the photographs by their place in the list, so they
// are written again against the new list; a picture no longer in the list stays in the text, whole. `before`: the
// photographs the texts were written with.
bool followPhotos(CaseFile& file, const CasePhotoList& before, const QString& key, QString* error)
{
    // A case without a stored conclusion, or with one that is not RTF, needs no follow-up. The
    // photographs change and any document goes back exactly as read.
    if (!file.extra.hasDocument || !looksLikeRtf(file.extra.document)) {
        return true;
    }
    // The stored texts are read against the old list and written against the new one. After
    // photograph 2 of three is removed, a reference to the old photograph 3 is written as
    // photograph 2.
    const QList<QByteArray> beforeFiles = PhotoFiles(before);
    const QList<QByteArray> afterFiles = PhotoFiles(file.data.Photos);
    QTextDocument mine;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    // A stored conclusion that does not parse stops the whole change, with the file's path in
    // front of the reason, and nothing is written.
    if (!documentFromRtf(file.extra.document, &mine, &catalogue, RtfStyles::Replace, error, beforeFiles)) {
        *error = QDir::toNativeSeparators(file.path) + QStringLiteral(": ") + *error;
        return false;
    }
    QTextDocument lastBuild;
    StyleCatalogue lastCatalogue = StyleCatalogue::defaults();
    QString why;
    // Without a readable last build there is no base to merge with. why is dropped, and only the
    // stored text is written again against the new list, its photo table left as it was.
    if (file.extra.hasLastBuild && looksLikeRtf(file.extra.lastBuild) &&
        documentFromRtf(file.extra.lastBuild, &lastBuild, &lastCatalogue, RtfStyles::Replace, &why, beforeFiles)) {
        RunState run;
        // Settings and reference data are loaded only on this path, with the case key set before
        // LoadReference. A fatal startup message fails the change; other messages are ignored.
        if (!LoadRunSettings(run.Settings, error)) {
            return false;
        }
        run.Settings.Keys.cases = key;
        for (const StartupMessage& m : LoadReference(run, false)) {
            if (m.kind == StartupMessage::Kind::Fatal) {
                *error = m.text;
                return false;
            }
        }
        // AfterCaseLoaded works on a copy, so the CaseState written back stays the one read and
        // changed.
        CaseState c = file.data;
        AfterCaseLoaded(c);
        QTextDocument builtNow;
        QTextDocument merged;
        const ReportInputs inputs = ProgramReportInputs(run.Reference, run.Settings, c.Question.aiNazvaOtcheta);
        // What the last build was made of goes with it; the photographs' count follows the table.
        const std::optional<QList<ConclusionValue>> builtFrom = BuiltValuesOf(file.extra.lastBuild);
        // When the last build carries no values, the RTF passes through as it is. Otherwise its
        // values are stored with it, their photographs updated to the case only when the table was
        // rebuilt.
        const auto kept = [&](const QByteArray& rtf, bool photosFollowed) {
            return builtFrom ? WithBuiltValues(rtf, photosFollowed ? WithPhotosOf(*builtFrom, c) : *builtFrom) : rtf;
        };
        // If FollowPhotos merges, both the stored text and the last build take the new photo
        // table. Otherwise the last build is only written again against the new list, and the
        // stored text falls through to the line below.
        if (FollowPhotos(lastBuild, mine, c, inputs, &lastCatalogue, &builtNow, &merged).merged) {
            file.extra.document = documentToRtf(merged, catalogue, afterFiles);
            file.extra.lastBuild = kept(documentToRtf(builtNow, lastCatalogue, afterFiles), true);
            return true;
        }
        file.extra.lastBuild = kept(documentToRtf(lastBuild, lastCatalogue, afterFiles), false);
    }
    file.extra.document = documentToRtf(mine, catalogue, afterFiles);
    return true;
}

int writeBack(const CaseFile& file, const QString& key)
{
    QString error;
    // Writes whatever followPhotos left in extra; a document or last build the file never had
    // stays absent.
    if (!writeChangedCase(file.lock, file.path, file.data, file.extra.hasDocument ? &file.extra.document : nullptr, key,
                          &error, file.extra.hasLastBuild ? &file.extra.lastBuild : nullptr)) {
        return failed(error);
    }
    return kOk;
}

int list(const QString& path, const QString& key)
{
    CaseState data;
    QString message;
    // The case is read with readCaseFile and no lock object, since list writes nothing back.
    if (!readCaseFile(path, key, false, data, nullptr, &message)) {
        return failed(message);
    }
    const CasePhotoList& photos = data.Photos;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        // The number is 1-based and the third field is the stored JPEG's byte count, e.g.
        // "1\t2000x1500\t412345\tFront view".
        out(QStringLiteral("%1\t%2x%3\t%4\t%5")
                .arg(i + 1)
                .arg(photos[i].width)
                .arg(photos[i].height)
                .arg(photos[i].jpeg.size())
                .arg(photos[i].caption));
    }
    return kOk;
}

int add(const QString& path, QStringList args, const QString& key)
{
    QStringList captions;
    // Captions are pulled out wherever they stand, in order. i advances only past kept arguments,
    // because remove shifts the next one into place; what remains are the images.
    for (qsizetype i = 0; i < args.size();) {
        if (args[i] == u"--caption") {
            if (i + 1 >= args.size()) {
                return usage(QStringLiteral("case"), QStringLiteral("--caption needs a text"));
            }
            // The limit counts code points of the trimmed text (toUcs4), so a character outside
            // the Basic Multilingual Plane counts once, not as two UTF-16 units. A caption over
            // the limit fails before any image is read.
            const qsizetype length = args[i + 1].trimmed().toUcs4().size();
            if (length > kPhotoCaptionMaxLength) {
                return failed(QCoreApplication::translate("CasePhotosCommand",
                                                          "Подпись фотографии длиннее %1 символов (в ней %2).")
                                  .arg(kPhotoCaptionMaxLength)
                                  .arg(length));
            }
            captions.append(PlainCaption(args[i + 1]));
            args.remove(i, 2);
        } else if (args[i].startsWith(u'-')) {
            return usage(QStringLiteral("case"), QStringLiteral("unknown option '%1'").arg(args[i]));
        } else {
            ++i;
        }
    }
    if (args.isEmpty()) {
        return usage(QStringLiteral("case"), QStringLiteral("expected FILE.exp IMAGE..."));
    }
    // Captions pair with images by position. Fewer captions than images is allowed; the remaining
    // images keep the caption the import gave them.
    if (captions.size() > args.size()) {
        return usage(QStringLiteral("case"), QStringLiteral("more --caption than images"));
    }
    // The pictures are taken before the case is: the case file stays locked only while it is read and written.
    const QList<PhotoImport> imported = ImportPhotoFiles(args);
    // All or nothing: one refused file leaves the case as it was.
    bool refused = false;
    // Every refused file is reported, not only the first, before the command fails with kFailed.
    for (const PhotoImport& p : imported) {
        if (!p.ok) {
            err(QStringLiteral("quorvex-cli: ") + p.error);
            refused = true;
        }
    }
    if (refused) {
        return kFailed;
    }
    CaseFile file(path);
    QString message;
    if (!readCaseForChange(file.path, key, false, &file.lock, file.data, &file.extra, &message)) {
        return failed(message);
    }
    // before is copied ahead of the append, since followPhotos reads the stored texts against the
    // old list.
    const CasePhotoList before = file.data.Photos;
    for (qsizetype i = 0; i < imported.size(); ++i) {
        CasePhoto photo = imported[i].photo;
        if (i < captions.size()) {
            photo.caption = captions[i];
        }
        file.data.Photos.append(photo);
    }
    // A failure here returns before writeBack, so the new photographs are not saved either.
    if (!followPhotos(file, before, key, &message)) {
        return failed(message);
    }
    return writeBack(file, key);
}

int remove(const QString& path, const QString& which, const QString& key)
{
    CaseFile file(path);
    QString message;
    if (!readCaseForChange(file.path, key, false, &file.lock, file.data, &file.extra, &message)) {
        return failed(message);
    }
    // N is checked after the locked read, so the count in the message is the file's own at that
    // moment. "0", "-1" and "x" are refused like a number past the end.
    bool ok = false;
    const int n = which.toInt(&ok);
    if (!ok || n < 1 || n > file.data.Photos.size()) {
        return failed(QCoreApplication::translate("CasePhotosCommand", "%1: нет фотографии %2 (в заключении их %3)")
                          .arg(QDir::toNativeSeparators(file.path), which)
                          .arg(file.data.Photos.size()));
    }
    // The old list is kept for followPhotos before removeAt shifts the later photographs down by
    // one.
    const CasePhotoList before = file.data.Photos;
    file.data.Photos.removeAt(n - 1);
    if (!followPhotos(file, before, key, &message)) {
        return failed(message);
    }
    return writeBack(file, key);
}

} // namespace

int runCasePhotos(QStringList args, const QString& key)
{
    if (args.isEmpty() || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        (args.isEmpty() ? err : out)(kPhotosHelp);
        return args.isEmpty() ? kUsage : kOk;
    }
    const QString sub = args.takeFirst();
    if (sub != u"list" && sub != u"add" && sub != u"remove") {
        return usage(QStringLiteral("case"), QStringLiteral("unknown photos subcommand '%1'").arg(sub));
    }
    if (args.isEmpty() || args[0].startsWith(u'-')) {
        return usage(QStringLiteral("case"), QStringLiteral("expected FILE.exp"));
    }
    // These counts include the path: list takes only it, remove takes it and N. add takes any
    // number of arguments and checks its images itself.
    if ((sub == u"list" && args.size() != 1) || (sub == u"remove" && args.size() != 2)) {
        return usage(QStringLiteral("case"),
                     sub == u"list" ? QStringLiteral("expected FILE.exp") : QStringLiteral("expected FILE.exp N"));
    }
    const QString path = args.takeFirst();
    if (sub == u"list") {
        return list(path, key);
    }
    if (sub == u"add") {
        return add(path, args, key);
    }
    return remove(path, args[0], key);
}

} // namespace qvx::cli
