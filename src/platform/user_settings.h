// The user's settings kept between runs ("settings.ini" in the user's data folder): the folder of the case files
// last opened or saved, the time of the last save.
#pragma once

#include <QDateTime>
#include <QString>

namespace qvx {

// The folder of the case file last opened or saved; empty when there was none or the folder is gone.
QString LastCaseFolder();
// Remembers the folder of a case file just opened or saved.
void RememberCaseFolder(const QString& caseFilePath);

// When a case file was last saved (invalid when never); a recovery file older than that holds nothing unsaved.
QDateTime LastCaseSave();
void RememberCaseSave(const QDateTime& when);

} // namespace qvx
