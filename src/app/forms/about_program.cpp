// What "Справка" tells about this copy of the program: its version, the bulletin issue it carries and the folder
// the user's data lives in.
#include "app/forms/about_program.h"

#include "platform/program_info.h"
#include "platform/program_paths.h"

#include <QDir>

namespace qvx {

QString ProgramVersion()
{
    return QStringLiteral(QVX_VERSION);
}

QString ProgramFactsText(bool ukr)
{
    const QString folder = QDir::toNativeSeparators(ProgramPaths::userDataDir());
    return ukr ? QStringLiteral("Версія програми: %1\nВипуск бюлетеня: %2\nДані користувача: %3")
                     .arg(ProgramVersion())
                     .arg(kBulletinIssue)
                     .arg(folder)
               : QStringLiteral("Версия программы: %1\nВыпуск бюллетеня: %2\nДанные пользователя: %3")
                     .arg(ProgramVersion())
                     .arg(kBulletinIssue)
                     .arg(folder);
}

} // namespace qvx
