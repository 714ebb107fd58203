// Program paths: the methodology's file names ("data\data.dat", "DATA\invitation.rtf") resolved against the
// program's folder, case-insensitively, and the user's data folder for the files the program writes.
#include "platform/program_paths.h"

#include "platform/input_file.h"
#include "platform/save_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace qvx {

namespace {

// Program folder set by setRoots; empty means programDir falls back to the binary's folder.
QString& programRoot()
{
    static QString root;
    return root;
}

// User data folder set by setRoots; empty means userDataDir derives it from the standard
// locations.
QString& userRoot()
{
    static QString root;
    return root;
}

} // namespace

QString ProgramPaths::programDir()
{
    if (!programRoot().isEmpty()) {
        return programRoot();
    }
    // applicationDirPath needs a running application; without one the current folder stands in.
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath();
    }
    return QDir::currentPath();
}

QString ProgramPaths::userDataDir()
{
    if (!userRoot().isEmpty()) {
        return userRoot();
    }
    // For example, a GenericDataLocation of ~/.local/share gives ~/.local/share/Quorvex.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dir.isEmpty()) {
        dir = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return dir + QStringLiteral("/Quorvex");
}

void ProgramPaths::setRoots(const QString& programDir, const QString& userDataDir)
{
    programRoot() = programDir;
    userRoot() = userDataDir;
}

QString ProgramPaths::resolveUnder(const QString& root, const QString& programPath)
{
    QString normalized = programPath;
    normalized.replace(u'\\', u'/');
    const QStringList parts = normalized.split(u'/', Qt::SkipEmptyParts);
    QString current = QDir::cleanPath(root);
    bool exists = true;
    for (const QString& part : parts) {
        // Skipping these keeps every result under root, whatever the path holds.
        if (part == u"." || part == u"..") {
            continue;
        }
        QString chosen = part;
        // Example: root /opt/q, path "DATA\Invitation.rtf"; the folder holds "data", giving
        // /opt/q/data, then "invitation.rtf" is matched. Once one part is not found, exists stays
        // false and the later parts are appended as written, without listing a folder that is not
        // there.
        if (exists) {
            const QDir dir(current);
            // An exact name wins; the folder is listed only when it is absent.
            if (!QFileInfo::exists(dir.filePath(part))) {
                const QStringList entries =
                    dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
                QString match;
                // Entries come sorted by name, so among names differing only in case the first in
                // that order is taken.
                for (const QString& entry : entries) {
                    if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                        match = entry;
                        break;
                    }
                }
                if (match.isEmpty()) {
                    exists = false;
                } else {
                    chosen = match;
                }
            }
        }
        current += u'/' + chosen;
    }
    return current;
}

QString ProgramPaths::resolve(const QString& programPath)
{
    return resolveUnder(programDir(), programPath);
}

QString ProgramPaths::resolveForRead(const QString& programPath)
{
    const QString user = resolveUnder(userDataDir(), programPath);
    // isFile, so a folder standing at the user's path is passed over for the program folder's
    // file.
    if (QFileInfo(user).isFile()) {
        return user;
    }
    return resolve(programPath);
}

QString ProgramPaths::resolveForWrite(const QString& programPath)
{
    const QString user = resolveUnder(userDataDir(), programPath);
    // Any entry at the user's path, even a folder, prevents the copy; the user path is returned
    // whether or not the copy succeeded.
    if (!QFileInfo::exists(user)) {
        const QString shipped = resolve(programPath);
        QByteArray bytes;
        // Copied whole or not at all: a copy cut short by a full disk would hide the program folder's file.
        if (QFileInfo(shipped).isFile() && ReadInputFile(shipped, InputKind::Bulletin, &bytes, nullptr) &&
            saveFileAtomically(user, bytes, nullptr)) {
            // The shipped file may be read-only, and the copy must take the program's later
            // writes.
            QFile(user).setPermissions(QFile(user).permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
        }
    }
    return user;
}

} // namespace qvx
