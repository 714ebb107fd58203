// The phrase dictionary of the report "data\RusUkr.dat": Russian phrase, "==", Ukrainian phrase.
#pragma once

#include <QString>
#include <QStringList>

namespace qvx {

// Reads stream "RusUkr" of the container into lines; false with *error when the file cannot be read.
bool LoadDictionary(const QString& path, const QString& key, QStringList* lines, QString* error = nullptr);

} // namespace qvx
