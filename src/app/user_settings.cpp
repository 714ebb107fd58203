// The user's settings kept between runs ("settings.ini" in the user's data folder): the folder of the case files
// last opened or saved.
#include "app/user_settings.h"

#include "app/program_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace qvx {

namespace {

const QString kCaseFolderKey = QStringLiteral("Folders/Cases");

QSettings userSettings()
{
    return QSettings(QDir(ProgramPaths::userDataDir()).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
}

} // namespace

QString LastCaseFolder()
{
    const QString folder = userSettings().value(kCaseFolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RememberCaseFolder(const QString& caseFilePath)
{
    QSettings settings = userSettings();
    settings.setValue(kCaseFolderKey, QFileInfo(caseFilePath).absolutePath());
}

} // namespace qvx
