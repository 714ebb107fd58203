// The desktop's shared list of recent files (the freedesktop bookmark file "recently-used.xbel" in the user's data
// folder, read and written through GLib's GBookmarkFile), where the file manager and the desktop's "recent" list
// find the cases the program opened or saved.
#include "platform/desktop_recent.h"

#include "platform/input_file.h"
#include "platform/save_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <glib.h>

#include <memory>

namespace qvx {

namespace {

struct BookmarksFree {
    void operator()(GBookmarkFile* b) const { g_bookmark_file_free(b); }
};
struct CharsFree {
    void operator()(gchar* p) const { g_free(p); }
};

// Takes a GLib error's message and frees it.
QString taken(GError* e)
{
    const QString message = e ? QString::fromUtf8(e->message) : QString();
    if (e) {
        g_error_free(e);
    }
    return message;
}

} // namespace

QString DesktopRecentFilePath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dir.isEmpty()) {
        dir = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return QDir(dir).filePath(QStringLiteral("recently-used.xbel"));
}

bool AddDesktopRecentFile(const QString& path, const QString& mimeType, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    const QString file = DesktopRecentFilePath();
    std::unique_ptr<GBookmarkFile, BookmarksFree> bookmarks(g_bookmark_file_new());
    if (QFileInfo::exists(file)) {
        QByteArray bytes;
        QString reason;
        if (!ReadInputFile(file, InputKind::Table, &bytes, &reason)) {
            return fail(reason);
        }
        GError* e = nullptr;
        if (!bytes.isEmpty() &&
            !g_bookmark_file_load_from_data(bookmarks.get(), bytes.constData(), gsize(bytes.size()), &e)) {
            return fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), taken(e)));
        }
    }
    GError* e = nullptr;
    const QByteArray local = QFileInfo(path).absoluteFilePath().toUtf8();
    std::unique_ptr<gchar, CharsFree> uri(g_filename_to_uri(local.constData(), nullptr, &e));
    if (!uri) {
        return fail(taken(e));
    }
    g_bookmark_file_set_mime_type(bookmarks.get(), uri.get(), mimeType.toUtf8().constData());
    const QByteArray name = QCoreApplication::applicationName().isEmpty()
                                ? QByteArrayLiteral("Quorvex")
                                : QCoreApplication::applicationName().toUtf8();
    const QByteArray program = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    const QByteArray exec = (program.isEmpty() ? QByteArrayLiteral("quorvex") : program) + " %u";
    // Added again, the application's count and time of use go up; the desktop lists the newest first.
    g_bookmark_file_add_application(bookmarks.get(), uri.get(), name.constData(), exec.constData());
    gsize length = 0;
    std::unique_ptr<gchar, CharsFree> data(g_bookmark_file_to_data(bookmarks.get(), &length, &e));
    if (!data) {
        return fail(taken(e));
    }
    QDir().mkpath(QFileInfo(file).absolutePath());
    QString written;
    if (!saveFileAtomically(file, QByteArray(data.get(), qsizetype(length)), &written)) {
        return fail(written);
    }
    return true;
}

} // namespace qvx
