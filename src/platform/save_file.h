// Whole-file writes: a temporary file beside the target, then a rename, so no half-written file remains; and
// the reasons a file operation fails, told in the user's language.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace qvx {

// Writes bytes to path atomically, creating missing parent folders. On failure the old file (if any) is
// untouched and *error (when given) says why, in Russian or, with `ukr`, in Ukrainian.
bool saveFileAtomically(const QString& path, const QByteArray& bytes, bool ukr, QString* error);

// Why a file could not be read or written, as a sentence for the user (in the run's language).
QString FileErrorText(QFileDevice::FileError error, bool ukr);
// "Не удается прочитать файл \"path\". <why>" / "Не вдається прочитати файл ..." for a file that did not open
// or read.
QString CannotReadFileText(const QString& path, QFileDevice::FileError error, bool ukr);

} // namespace qvx
