// What "Справка" tells about this copy of the program: its version, the bulletin issue it carries and the folder
// the user's data lives in.
#pragma once

#include <QString>

namespace qvx {

// The program's version ("0.1.0").
QString ProgramVersion();
// "Версия программы: …", "Выпуск бюллетеня: …", "Данные пользователя: …" (in the run's language), one a line.
QString ProgramFactsText();

} // namespace qvx
