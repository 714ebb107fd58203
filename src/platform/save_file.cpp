// Whole-file writes: a temporary file beside the target, written, flushed and synced, then renamed into place and
// the folder synced, so no half-written file ever takes a good one's place; and the reasons a file operation
// fails, told in the user's language.
#include "platform/save_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace qvx {

namespace {

SaveFaults& faults()
{
    static SaveFaults f;
    return f;
}

int injected(SaveStep step, const QString& path)
{
    return faults() ? faults()(step, path) : 0;
}

// Writes all of bytes to the descriptor; 0 or the errno of the write that failed.
int writeAll(int fd, const char* data, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, static_cast<size_t>(size - done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (n == 0) {
            return EIO;
        }
        done += n;
    }
    return 0;
}

// Makes the rename itself durable. A folder that cannot be opened or a file system that cannot sync folders
// (EINVAL) leaves nothing to do; any other failure is the system's word that the change may not be on the disk.
int syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        error = errno;
    }
    ::close(fd);
    return error;
}

} // namespace

void setSaveFaults(SaveFaults f)
{
    faults() = std::move(f);
}

QString FileErrorText(QFileDevice::FileError error)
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

QString SystemErrorText(int errnum, QFileDevice::FileError fallback)
{
    switch (errnum) {
    case ENOSPC:
    case EDQUOT:
        return FileErrorText(QFileDevice::ResourceError);
    case EACCES:
    case EPERM:
        return FileErrorText(QFileDevice::PermissionsError);
    case EROFS:
        return QCoreApplication::translate("SaveFile", "Диск доступен только для чтения.");
    case ENOENT:
        return QCoreApplication::translate("SaveFile", "Такого файла или папки нет.");
    case ENOTDIR:
        return QCoreApplication::translate("SaveFile", "Часть пути не является папкой.");
    case EISDIR:
        return QCoreApplication::translate("SaveFile", "Это папка, а не файл.");
    case EIO:
        return QCoreApplication::translate("SaveFile", "Ошибка ввода-вывода диска.");
    case EFBIG:
        return QCoreApplication::translate("SaveFile", "Файл слишком велик для этого диска.");
    case ENAMETOOLONG:
        return QCoreApplication::translate("SaveFile", "Слишком длинное имя файла.");
    case EMFILE:
    case ENFILE:
        return QCoreApplication::translate("SaveFile", "Открыто слишком много файлов.");
    case ENOMEM:
        return QCoreApplication::translate("SaveFile", "Недостаточно памяти.");
    default:
        break;
    }
    const QString text = FileErrorText(fallback);
    if (!text.isEmpty()) {
        return text;
    }
    return FileErrorText(QFileDevice::UnspecifiedError);
}

QString CannotReadFileText(const QString& path, QFileDevice::FileError error)
{
    const QString why = FileErrorText(error);
    return QCoreApplication::translate("SaveFile", "Не удается прочитать файл \"%1\". %2")
        .arg(QDir::toNativeSeparators(path), why.isEmpty() ? FileErrorText(QFileDevice::ReadError) : why);
}

bool saveFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo info(path);
    const auto fail = [&](int errnum, QFileDevice::FileError fallback) {
        if (error) {
            *error = QCoreApplication::translate("SaveFile", "Не удается записать файл \"%1\". %2")
                         .arg(QDir::toNativeSeparators(path), SystemErrorText(errnum, fallback));
        }
        return false;
    };
    if (!QDir().mkpath(info.absolutePath())) {
        const int why = errno;
        if (error) {
            *error =
                QCoreApplication::translate("SaveFile", "Не удается создать папку \"%1\". %2")
                    .arg(QDir::toNativeSeparators(info.absolutePath()), SystemErrorText(why, QFileDevice::WriteError));
        }
        return false;
    }
    // The temporary file goes with `file` on every return before the commit (QSaveFile removes it).
    QSaveFile file(path);
    if (const int fault = injected(SaveStep::Open, path)) {
        return fail(fault, QFileDevice::OpenError);
    }
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(errno, file.error() == QFileDevice::NoError ? QFileDevice::OpenError : file.error());
    }
    // Written past Qt's buffer straight to the descriptor: every write's own error is seen, not only the last
    // flush's.
    const int fd = file.handle();
    const int writeFault = injected(SaveStep::Write, path);
    int why = writeAll(fd, bytes.constData(), writeFault != 0 ? bytes.size() / 2 : bytes.size());
    if (why == 0 && writeFault != 0) {
        why = writeFault;
    }
    if (why != 0) {
        return fail(why, QFileDevice::WriteError);
    }
    if (const int fault = injected(SaveStep::Flush, path)) {
        return fail(fault, QFileDevice::WriteError);
    }
    if (!file.flush()) {
        return fail(0, file.error());
    }
    if (const int fault = injected(SaveStep::Sync, path)) {
        return fail(fault, QFileDevice::WriteError);
    }
    // A file system that delays allocation says only here that the disk is full.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        return fail(errno, QFileDevice::WriteError);
    }
    if (const int fault = injected(SaveStep::Commit, path)) {
        file.cancelWriting();
        file.commit();
        return fail(fault, QFileDevice::RenameError);
    }
    errno = 0;
    if (!file.commit()) {
        return fail(errno, file.error() == QFileDevice::NoError ? QFileDevice::RenameError : file.error());
    }
    int folderError = injected(SaveStep::SyncFolder, path);
    if (folderError == 0) {
        folderError = syncFolder(info.absolutePath());
    }
    if (folderError != 0) {
        // The new file is in place, but the system could not promise it survives a power loss.
        return fail(folderError, QFileDevice::WriteError);
    }
    return true;
}

} // namespace qvx
