// What "Справка" tells about this copy of the program: its version, the bulletin issue it carries and the folder
// the user's data lives in.
#include "app/forms/about_program.h"

#include "platform/program_info.h"
#include "platform/program_paths.h"

#include <QCoreApplication>
#include <QDir>

namespace qvx {

QString ProgramVersion()
{
    return QStringLiteral(QVX_VERSION);
}

QString ProgramFactsText()
{
    const QString folder = QDir::toNativeSeparators(ProgramPaths::userDataDir());
    return QCoreApplication::translate("AboutProgram",
                                       "Версия программы: %1\nВыпуск бюллетеня: %2\nДанные пользователя: %3")
        .arg(ProgramVersion())
        .arg(kBulletinIssue)
        .arg(folder);
}

} // namespace qvx
