// The user's case folder: "Quorvex" in the desktop's documents folder (XDG_DOCUMENTS_DIR), where the case files
// are saved by default, created with the sample cases of the program folder.
#include "platform/case_folder.h"

#include "platform/program_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace qvx {

QString CaseFolderPath()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) {
        documents = QDir::homePath();
    }
    return QDir(documents).filePath(QStringLiteral("Quorvex"));
}

QString PrepareCaseFolder()
{
    const QString folder = CaseFolderPath();
    if (QFileInfo(folder).isDir()) {
        return folder;
    }
    if (!QDir().mkpath(folder)) {
        return QString();
    }
    const QDir shipped(ProgramPaths::resolve(QStringLiteral("ARC")));
    const QDir target(folder);
    for (const QString& name : shipped.entryList({QStringLiteral("*.exp")}, QDir::Files)) {
        const QString copy = target.filePath(name);
        // A sample that cannot be copied leaves the folder usable; the others still come.
        if (QFile::copy(shipped.filePath(name), copy)) {
            QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
        }
    }
    return folder;
}

} // namespace qvx
