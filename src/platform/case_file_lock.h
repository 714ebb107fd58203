// One writer of a case file at a time: the lock a read-change-write holds on the file, and the check before the
// write that the file is still what was read.
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

namespace qvx {

// An advisory lock (flock) on the case file itself, taken before the file is read and held until the new content is
// in place. The system lets it go when the holder closes it, ends or crashes, so a lock is never left behind. The
// writer replaces the file by a new one (the atomic writer renames it into place): a program that waited for the
// lock of the file that was replaced takes the lock of the new one instead. Programs that do not lock (an older
// program, a file system without locks) are caught by the content check before the write.
class CaseFileLock {
public:
    explicit CaseFileLock(const QString& path);
    ~CaseFileLock();
    CaseFileLock(const CaseFileLock&) = delete;
    CaseFileLock& operator=(const CaseFileLock&) = delete;

    // Takes the lock, waiting at most `wait` while another program holds it. False with *error when that program
    // still holds it then ("Файл заключения изменяется другой программой", naming the file). A file that does not
    // exist (yet) has nothing to lock and is taken at once; so is one that cannot be opened (the read or the write
    // that follows says why) and a file on a file system that does not lock.
    bool lock(QString* error, std::chrono::milliseconds wait = defaultWait());
    // Lets the lock go (the destructor does it too).
    void unlock();
    // Whether the lock is held on the file (false for a missing file or one that cannot be locked).
    bool isLocked() const { return m_fd >= 0; }

    // Notes the bytes the change starts from, as read while the lock is held.
    void noteRead(const QByteArray& bytes);
    // Notes that the change starts from no file at that path.
    void noteMissing();
    // Whether the file is still what was noted: the same bytes, or still no file. False with *error ("… изменен
    // другой программой …") otherwise; without a note, true.
    bool unchanged(QString* error) const;

    // How long a writer waits for another: ten seconds, or the milliseconds QVX_CASE_LOCK_WAIT_MS gives.
    static std::chrono::milliseconds defaultWait();
    // "Файл заключения изменяется другой программой: "path"." in the run's language.
    static QString busyText(const QString& path);

private:
    QString m_path;
    int m_fd = -1;
    enum class Noted { Nothing, Bytes, Missing } m_noted = Noted::Nothing;
    QByteArray m_digest;
};

} // namespace qvx
