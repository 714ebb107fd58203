// Whole-file writes: a temporary file beside the target, then a rename, so no half-written file remains; and
// the reasons a file operation fails, told in the user's language.
#include "platform/save_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace qvx {

QString FileErrorText(QFileDevice::FileError error, bool /*ukr*/)
{
    switch (error) {
    case QFileDevice::NoError:
        return {};
    case QFileDevice::PermissionsError:
        return QCoreApplication::translate("SaveFile", "Нет прав доступа к файлу.");
    case QFileDevice::ResourceError:
        return QCoreApplication::translate("SaveFile", "Недостаточно места на диске.");
    case QFileDevice::OpenError:
        return QCoreApplication::translate("SaveFile", "Файл не удается открыть: его нет или к нему нет доступа.");
    case QFileDevice::ReadError:
        return QCoreApplication::translate("SaveFile", "Ошибка чтения.");
    case QFileDevice::WriteError:
        return QCoreApplication::translate("SaveFile", "Ошибка записи.");
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
    case QFileDevice::RemoveError:
        return QCoreApplication::translate("SaveFile", "Файл не удается заменить.");
    default:
        return QCoreApplication::translate("SaveFile", "Ошибка файловой системы.");
    }
}

QString CannotReadFileText(const QString& path, QFileDevice::FileError error, bool ukr)
{
    return QCoreApplication::translate("SaveFile", "Не удается прочитать файл \"%1\". %2")
        .arg(QDir::toNativeSeparators(path), FileErrorText(error, ukr));
}

bool saveFileAtomically(const QString& path, const QByteArray& bytes, bool ukr, QString* error)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error) {
            *error = QCoreApplication::translate("SaveFile", "Не удается создать папку \"%1\".")
                         .arg(QDir::toNativeSeparators(info.absolutePath()));
        }
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) {
            *error = QCoreApplication::translate("SaveFile", "Не удается записать файл \"%1\". %2")
                         .arg(QDir::toNativeSeparators(path), FileErrorText(file.error(), ukr));
        }
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace qvx
