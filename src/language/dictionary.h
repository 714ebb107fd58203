// The phrase dictionary of the report "data\RusUkr.dat": Russian phrase, "==", Ukrainian phrase.
#pragma once

#include <QString>
#include <QStringList>

namespace qvx {

// Reads stream "RusUkr" of the container into lines; false with *error when the file cannot be read.
bool LoadDictionary(const QString& path, const QString& key, QStringList* lines, QString* error = nullptr);

// The program's dictionary "data\RusUkr.dat" and its reading under the dictionary key.
QString ProgramDictionaryPath();
bool LoadProgramDictionary(QStringList* lines);

} // namespace qvx
