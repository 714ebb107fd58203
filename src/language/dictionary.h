// The phrase dictionary of the report "data\RusUkr.dat": Russian phrase, "==", Ukrainian phrase.
#pragma once

#include <QString>
#include <QStringList>

namespace qvx {

// Reads stream "RusUkr" of the container into lines; false with *error when the file cannot be read.
bool LoadDictionary(const QString& path, const QString& key, QStringList* lines, QString* error = nullptr);

// The program's dictionary "data\RusUkr.dat".
QString ProgramDictionaryPath();

// The phrase to print: in Ukrainian mode the dictionary's wording of the phrase, its leading and trailing blanks
// kept (the first line whose text before "==" equals the phrase without them; an empty wording counts as no
// entry); otherwise, or without an entry, the phrase itself.
QString Translate(const QString& phrase, bool ukr, const QStringList& dictionary);

} // namespace qvx
