// Whole-file writes: a temporary file beside the target, written, flushed and synced, then renamed into place and
// the folder synced, so no half-written file ever takes a good one's place; and the reasons a file operation
// fails, told in the user's language.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>

namespace qvx {

// Writes bytes to path atomically, creating missing parent folders. Every step is checked: the whole content
// written, the flush, the file's fsync before the rename, the rename, the folder's fsync after it. On failure
// before the rename the old file (if any) is untouched and the temporary file is gone; *error (when given) says
// which file and why ("Недостаточно места на диске." and so on, never an empty reason), in the run's language.
bool saveFileAtomically(const QString& path, const QByteArray& bytes, QString* error);

// The steps of a whole-file write, where a test may make it fail.
enum class SaveStep { Open, Write, Flush, Sync, Commit, SyncFolder };

// Fault injection for the tests of every writer: asked before each step of each write with the target's path; a
// non-zero errno makes that step fail as the system would with that error (a failing write puts half of the bytes
// down first, as a file system that fills up does). Null (the default) injects nothing.
using SaveFaults = std::function<int(SaveStep step, const QString& path)>;
void setSaveFaults(SaveFaults faults);

// Why a file could not be read or written, as a sentence for the user (in the run's language).
QString FileErrorText(QFileDevice::FileError error);
// The same for a system error number (errno), never empty: a number the program has no sentence for falls back to
// the sentence of `fallback`, else to a general one.
QString SystemErrorText(int errnum, QFileDevice::FileError fallback = QFileDevice::UnspecifiedError);
// "Не удается прочитать файл \"path\". <why>" / "Не вдається прочитати файл ..." for a file that did not open
// or read.
QString CannotReadFileText(const QString& path, QFileDevice::FileError error);

} // namespace qvx
