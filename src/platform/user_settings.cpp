// The user's settings kept between runs ("settings.ini" in the user's data folder): the folder of the case files
// last opened or saved, the time of the last save.
#include "platform/user_settings.h"

#include "platform/program_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace qvx {

namespace {

const QString kCaseFolderKey = QStringLiteral("Folders/Cases");
const QString kLastSaveKey = QStringLiteral("Cases/LastSave");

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

namespace qvx {

QDateTime LastCaseSave()
{
    // Kept as UTC ISO text: no locale and no time zone in the file.
    return QDateTime::fromString(userSettings().value(kLastSaveKey).toString(), Qt::ISODate);
}

void RememberCaseSave(const QDateTime& when)
{
    QSettings settings = userSettings();
    settings.setValue(kLastSaveKey, when.toUTC().toString(Qt::ISODate));
}

} // namespace qvx
