// Whole-file writes: a temporary file beside the target, then a rename, so no half-written file remains.
#include "app/save_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace qvx {

bool saveFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error) {
            *error = QStringLiteral("Cannot create folder \"%1\".").arg(info.absolutePath());
        }
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) {
            *error = QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString());
        }
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace qvx
