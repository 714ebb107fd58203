// The SQLite file of an index on disk: what a file named as the index is before anything opens it, the folder it
// lives in, and the marks a program leaves beside it while it has the index open.
#include "archive/index_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvx {

namespace {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

QString SystemErrorText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("IndexFile", "нет прав доступа");
    case EROFS:
        return QCoreApplication::translate("IndexFile", "диск доступен только для чтения");
    case ENOSPC:
    case EDQUOT:
        return QCoreApplication::translate("IndexFile", "недостаточно места на диске");
    case ENOTDIR:
        return QCoreApplication::translate("IndexFile", "на пути к ней стоит файл, а не папка");
    case ENOENT:
        return QCoreApplication::translate("IndexFile", "папка или файл не найдены");
    case ENAMETOOLONG:
        return QCoreApplication::translate("IndexFile", "слишком длинное имя");
    case EIO:
        return QCoreApplication::translate("IndexFile", "ошибка чтения или записи диска");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

IndexFileKind ExamineIndexFile(const QString& path, QString* reason)
{
    struct stat st {};
    if (::stat(encoded(path).constData(), &st) != 0) {
        if (errno == ENOENT) {
            return IndexFileKind::Missing;
        }
        *reason = SystemErrorText(errno);
        return IndexFileKind::Unreadable;
    }
    if (S_ISDIR(st.st_mode)) {
        return IndexFileKind::Folder;
    }
    if (!S_ISREG(st.st_mode)) {
        return IndexFileKind::Special;
    }
    if (st.st_size == 0) {
        return IndexFileKind::Empty;
    }
    // No blocking open: the file was a regular one a moment ago, but need not be now.
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *reason = SystemErrorText(errno);
        return IndexFileKind::Unreadable;
    }
    unsigned char header[100] = {};
    struct stat opened {};
    const ssize_t got =
        ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) ? ::pread(fd, header, sizeof header, 0) : ssize_t(-1);
    const int readError = errno;
    ::close(fd);
    if (got < 0) {
        *reason = SystemErrorText(readError);
        return IndexFileKind::Unreadable;
    }
    static const char kMagic[] = "SQLite format 3";
    if (got < ssize_t(sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        return IndexFileKind::Foreign;
    }
    // The application id: a big-endian word at offset 68 of the header.
    const qint32 id = qint32((quint32(header[68]) << 24) | (quint32(header[69]) << 16) | (quint32(header[70]) << 8) |
                             quint32(header[71]));
    if (id == kIndexApplicationId) {
        return IndexFileKind::Ours;
    }
    return id == 0 ? IndexFileKind::Unmarked : IndexFileKind::Foreign;
}

bool SqliteFileInUse(const QString& indexFile)
{
    const int fd = ::open(encoded(indexFile + QStringLiteral("-shm")).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // SQLite's Unix layer: the locks of the shared memory begin at byte 120, eight of them, then this one.
    constexpr off_t kDeadManSwitch = 128;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kDeadManSwitch;
    probe.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

bool MakeIndexFolder(const QString& folder, QString* reason)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += u'/' + part;
        struct stat st {};
        if (::stat(encoded(current).constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                *reason = SystemErrorText(ENOTDIR);
                return false;
            }
            continue;
        }
        if (::mkdir(encoded(current).constData(), 0755) != 0 && errno != EEXIST) {
            *reason = SystemErrorText(errno);
            return false;
        }
    }
    return true;
}

OpenMark::~OpenMark()
{
    release();
}

bool OpenMark::clearAbandoned(const QString& indexFile)
{
    const QFileInfo index(indexFile);
    const QDir folder = index.absoluteDir();
    bool abandoned = false;
    const QStringList marks = folder.entryList(
        {index.fileName() + QStringLiteral(".open-*"), index.fileName() + QStringLiteral(".opening-*")},
        QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : marks) {
        const QString path = folder.filePath(name);
        const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            continue;
        }
        // A mark whose lock is free belongs to no running program.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (::unlink(encoded(path).constData()) == 0 && name.contains(QStringLiteral(".open-"))) {
                abandoned = true;
            }
        }
        ::close(fd);
    }
    return abandoned;
}

bool OpenMark::take(const QString& indexFile)
{
    release();
    const QString suffix = QString::number(QRandomGenerator::system()->generate64(), 36);
    // Made and locked under another name first, so that nobody takes it for a mark left behind before it is held.
    const QString opening = indexFile + QStringLiteral(".opening-") + suffix;
    const QString mark = indexFile + QStringLiteral(".open-") + suffix;
    const int fd =
        ::open(encoded(opening).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(encoded(opening).constData(), encoded(mark).constData()) != 0) {
        ::unlink(encoded(opening).constData());
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = mark;
    return true;
}

void OpenMark::release()
{
    if (m_fd >= 0) {
        ::unlink(encoded(m_path).constData());
        ::close(m_fd);
        m_fd = -1;
        m_path.clear();
    }
}

} // namespace qvx
