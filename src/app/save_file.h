// Whole-file writes: a temporary file beside the target, then a rename, so no half-written file remains.
#pragma once

#include <QByteArray>
#include <QString>

namespace qvx {

// Writes bytes to path atomically, creating missing parent folders. On failure the old file (if any) is
// untouched and *error (when given) says why.
bool saveFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace qvx
