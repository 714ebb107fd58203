// The letterhead of the conclusion in "data\data.dat": its stream "Hut" read, and replaced with the rest of the
// file kept.
#pragma once

#include <QByteArray>
#include <QString>

namespace qvx {

// The name of the letterhead's stream.
inline constexpr char kLetterheadStream[] = "Hut";

// Reads the whole container (institution, experts, language, letterhead); false with *error (in the user's
// language) when it cannot be read. *letterhead is empty when the file has no letterhead.
bool ReadLetterheadFile(const QString& path, const QString& key, QByteArray* letterhead, QString* error);

// Writes the container of `readPath` with its letterhead replaced (or added) to `writePath`: every other stream
// stays byte for byte. The new bytes are read back and compared before they replace the file, atomically; false
// with *error when anything fails, the file at `writePath` then as it was.
bool ReplaceLetterhead(const QString& readPath, const QString& writePath, const QString& key,
                       const QByteArray& letterhead, QString* error);

} // namespace qvx
