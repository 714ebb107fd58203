// Whole-file writes: a temporary file beside the target, then a rename, so no half-written file remains; and
// the reasons a file operation fails, told in the user's language.
#include "platform/save_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace qvx {

QString FileErrorText(QFileDevice::FileError error, bool ukr)
{
    switch (error) {
    case QFileDevice::NoError:
        return {};
    case QFileDevice::PermissionsError:
        return ukr ? QStringLiteral("Немає прав доступу до файлу.") : QStringLiteral("Нет прав доступа к файлу.");
    case QFileDevice::ResourceError:
        return ukr ? QStringLiteral("Недостатньо місця на диску.") : QStringLiteral("Недостаточно места на диске.");
    case QFileDevice::OpenError:
        return ukr ? QStringLiteral("Файл не вдається відкрити: його немає або до нього немає доступу.")
                   : QStringLiteral("Файл не удается открыть: его нет или к нему нет доступа.");
    case QFileDevice::ReadError:
        return ukr ? QStringLiteral("Помилка читання.") : QStringLiteral("Ошибка чтения.");
    case QFileDevice::WriteError:
        return ukr ? QStringLiteral("Помилка запису.") : QStringLiteral("Ошибка записи.");
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
    case QFileDevice::RemoveError:
        return ukr ? QStringLiteral("Файл не вдається замінити.") : QStringLiteral("Файл не удается заменить.");
    default:
        return ukr ? QStringLiteral("Помилка файлової системи.") : QStringLiteral("Ошибка файловой системы.");
    }
}

QString CannotReadFileText(const QString& path, QFileDevice::FileError error, bool ukr)
{
    return (ukr ? QStringLiteral("Не вдається прочитати файл \"%1\". %2")
                : QStringLiteral("Не удается прочитать файл \"%1\". %2"))
        .arg(QDir::toNativeSeparators(path), FileErrorText(error, ukr));
}

bool saveFileAtomically(const QString& path, const QByteArray& bytes, bool ukr, QString* error)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error) {
            *error = (ukr ? QStringLiteral("Не вдається створити папку \"%1\".")
                          : QStringLiteral("Не удается создать папку \"%1\"."))
                         .arg(QDir::toNativeSeparators(info.absolutePath()));
        }
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) {
            *error = (ukr ? QStringLiteral("Не вдається записати файл \"%1\". %2")
                          : QStringLiteral("Не удается записать файл \"%1\". %2"))
                         .arg(QDir::toNativeSeparators(path), FileErrorText(file.error(), ukr));
        }
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace qvx
