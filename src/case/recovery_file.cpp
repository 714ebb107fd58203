// The recovery file of unsaved work: the whole case as "Сохранить" writes it, kept in the user's data folder
// while the case has changes no case file holds, and offered back at the next start after a crash.
#include "case/recovery_file.h"

#include "case/case_file.h"
#include "platform/program_paths.h"
#include "platform/save_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>

namespace qvx {

QString RecoveryFilePath()
{
    return QDir(ProgramPaths::userDataDir()).filePath(QStringLiteral("recovery.exp"));
}

QString RecoveryQuestion(const QDateTime& written)
{
    const QString when = written.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    return QCoreApplication::translate("RecoveryFile", "Восстановить несохраненное заключение от %1?").arg(when);
}

RecoveryStore::RecoveryStore(const QString& path) : m_path(path) {}

RecoveryStore::~RecoveryStore() = default;

bool RecoveryStore::claim(QString* error)
{
    if (claimed()) {
        return true;
    }
    const QString folder = QDir::toNativeSeparators(QFileInfo(m_path).absolutePath());
    const auto fail = [&](const QString& why) {
        if (error) {
            *error = QCoreApplication::translate("RecoveryStore",
                                                 "Файл восстановления в папке \"%1\" недоступен: %2\nНесохраненная "
                                                 "работа не защищена от сбоя: сохраняйте заключение сами.")
                         .arg(folder, why);
        }
        return false;
    };
    errno = 0;
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        return fail(SystemErrorText(errno, QFileDevice::WriteError));
    }
    auto lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
    // A lock is stale only when its program is gone, however long that program has been running.
    lock->setStaleLockTime(0);
    errno = 0;
    if (!lock->tryLock(0)) {
        const int why = errno;
        switch (lock->error()) {
        case QLockFile::LockFailedError:
            return fail(QCoreApplication::translate("RecoveryStore", "его занимает другая запущенная программа."));
        case QLockFile::PermissionError:
            return fail(SystemErrorText(EACCES));
        default:
            return fail(SystemErrorText(why, QFileDevice::WriteError));
        }
    }
    m_lock = std::move(lock);
    return true;
}

bool RecoveryStore::claimed() const
{
    return m_lock && m_lock->isLocked();
}

bool RecoveryStore::exists() const
{
    return QFileInfo(m_path).isFile();
}

QDateTime RecoveryStore::written() const
{
    return QFileInfo(m_path).lastModified();
}

namespace {

// The name of the case file the work belongs to, beside the recovery file.
QString originPath(const QString& recoveryPath)
{
    return recoveryPath + QStringLiteral(".file");
}

} // namespace

bool RecoveryStore::write(const CaseState& c, const StoredResults& results, const QByteArray& document,
                          const QString& key, bool ukr, QString* error, const QByteArray* lastBuild,
                          const QString& caseFile) const
{
    QString why;
    const QByteArray bytes = CaseFileBytes(c, results, &document, key, lastBuild);
    // What replaces the file must give the case back: a file that does not read would be no better than none.
    CaseState check;
    if (!ReadCaseBytes(bytes, key, ukr, check, nullptr, &why)) {
        why = QCoreApplication::translate("RecoveryStore", "Записанное заключение не читается обратно.");
    } else {
        // The name of the work's file goes first and comes back last: whatever fails between, a recovery file is
        // never tied to the file of other work (untied, it is saved under a name the user gives).
        QFile::remove(originPath(m_path));
        if (saveFileAtomically(m_path, bytes, &why)) {
            QString ignored;
            if (!caseFile.isEmpty()) {
                saveFileAtomically(originPath(m_path), caseFile.toUtf8(), &ignored);
            }
            return true;
        }
    }
    if (error) {
        *error = QCoreApplication::translate(
                     "RecoveryStore", "Не удалось записать файл восстановления \"%1\".\n%2\nНесохраненная работа "
                                      "не защищена от сбоя: сохраните заключение.")
                     .arg(QDir::toNativeSeparators(m_path), why);
    }
    return false;
}

QString RecoveryStore::caseFile() const
{
    QFile file(originPath(m_path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024) {
        return QString();
    }
    const QString path = QString::fromUtf8(file.readAll());
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

void RecoveryStore::remove() const
{
    QFile::remove(m_path);
    QFile::remove(originPath(m_path));
}

} // namespace qvx
