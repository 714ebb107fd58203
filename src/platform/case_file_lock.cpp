// One writer of a case file at a time: the lock a read-change-write holds on the file, and the check before the
// write that the file is still what was read.
#include "platform/case_file_lock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace qvx {

namespace {

constexpr std::chrono::milliseconds kPoll{20};
constexpr int kMaxReplacements = 1000;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// What is at the path now: no file, or the digest of a regular file's bytes. False when it cannot be told (not a
// regular file, unreadable): that is not the file that was read either.
enum class OnDisk { Missing, Regular, Unknown };

OnDisk digestOf(const QString& path, QByteArray* digest)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? OnDisk::Missing : OnDisk::Unknown;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return OnDisk::Unknown;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), static_cast<size_t>(chunk.size()));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return OnDisk::Unknown;
        }
        if (n == 0) {
            break;
        }
        hash.addData(QByteArrayView(chunk.constData(), n));
    }
    *digest = hash.result();
    return OnDisk::Regular;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

CaseFileLock::CaseFileLock(const QString& path) : m_path(path) {}

CaseFileLock::~CaseFileLock()
{
    unlock();
}

std::chrono::milliseconds CaseFileLock::defaultWait()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("QVX_CASE_LOCK_WAIT_MS", &ok);
    return std::chrono::milliseconds(ok && ms >= 0 ? ms : 10000);
}

QString CaseFileLock::busyText(const QString& path)
{
    return QCoreApplication::translate("CaseFileLock", "Файл заключения изменяется другой программой: \"%1\".")
        .arg(QDir::toNativeSeparators(path));
}

bool CaseFileLock::lock(QString* error, std::chrono::milliseconds wait)
{
    unlock();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    int replacements = 0;
    for (;;) {
        // Read access is enough for the lock; not blocking: a pipe in the file's place is not waited on.
        const int fd = ::open(encoded(m_path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            // Nothing there to change under the writer (the content check tells a newcomer), or nothing this user
            // may read: the reading or the writing that follows says why.
            return true;
        }
        struct stat held = {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            // Not a file the writer could change: its reader refuses it.
            ::close(fd);
            return true;
        }
        bool replaced = false;
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                // The file may have been replaced by its writer while this one waited: the lock of the file that
                // went away is no lock on the file that is there now.
                struct stat now = {};
                if (::stat(encoded(m_path).constData(), &now) == 0 && sameFile(now, held)) {
                    m_fd = fd;
                    return true;
                }
                replaced = true;
                break;
            }
            if (errno == EINTR) {
                continue;
            }
            if (errno != EWOULDBLOCK) {
                // A file system without locks: the content check before the write is what is left.
                ::close(fd);
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                ::close(fd);
                if (error) {
                    *error = busyText(m_path);
                }
                return false;
            }
            std::this_thread::sleep_for(kPoll);
        }
        ::close(fd);
        // A file replaced again and again under the waiting writer: never an endless loop.
        if (replaced && ++replacements > kMaxReplacements) {
            if (error) {
                *error = busyText(m_path);
            }
            return false;
        }
    }
}

void CaseFileLock::unlock()
{
    if (m_fd >= 0) {
        ::close(m_fd); // lets the lock go
        m_fd = -1;
    }
}

void CaseFileLock::noteRead(const QByteArray& bytes)
{
    m_noted = Noted::Bytes;
    m_digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

void CaseFileLock::noteMissing()
{
    m_noted = Noted::Missing;
    m_digest.clear();
}

bool CaseFileLock::unchanged(QString* error) const
{
    if (m_noted == Noted::Nothing) {
        return true;
    }
    QByteArray digest;
    const OnDisk now = digestOf(m_path, &digest);
    const bool same = m_noted == Noted::Missing ? now == OnDisk::Missing : now == OnDisk::Regular && digest == m_digest;
    if (!same && error) {
        *error = QCoreApplication::translate("CaseFileLock",
                                             "Файл заключения \"%1\" изменен другой программой после того, как был "
                                             "прочитан: изменения не записаны, чтобы не потерять сделанное ею.")
                     .arg(QDir::toNativeSeparators(m_path));
    }
    return same;
}

} // namespace qvx
