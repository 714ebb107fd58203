// The recovery file of unsaved work: the whole case as "Сохранить" writes it, kept in the user's data folder
// while the case has changes no case file holds, and offered back at the next start after a crash.
#pragma once

#include "case/case_file.h"
#include "case/case_state.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

class QLockFile;

namespace qvx {

// Where the recovery file lives: "recovery.exp" in the user's data folder (never a file the user chose).
QString RecoveryFilePath();

// "Восстановить несохраненное заключение от dd.mm.yyyy hh:mm?" (in the run's language), `written` in local time.
QString RecoveryQuestion(const QDateTime& written);

class RecoveryStore {
public:
    explicit RecoveryStore(const QString& path = RecoveryFilePath());
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    const QString& path() const { return m_path; }

    // Takes the recovery file for this program: only one running program keeps it (a lock beside it, which a
    // program that died leaves stale). False when another running program holds it or the lock cannot be
    // written; *error (in the run's language) then names the folder and the reason.
    bool claim(QString* error = nullptr);
    bool claimed() const;

    // Whether a recovery file is there, and when it was written.
    bool exists() const;
    QDateTime written() const;

    // Writes the case with its document (a case file under `key`) atomically: the previous recovery file stays
    // whole until the new one is complete, and is replaced only by one that reads back; `lastBuild` is the
    // conclusion as last built (none: not kept). `caseFile` is the case file
    // the work belongs to (none for a case never saved), kept beside it (UTF-8) so that the restored work is tied
    // to that file again. False with *error in the run's language (`ukr`), naming the file and the reason.
    bool write(const CaseState& c, const StoredResults& results, const QByteArray& document, const QString& key,
               bool ukr, QString* error, const QByteArray* lastBuild = nullptr,
               const QString& caseFile = QString()) const;
    // The case file the recovered work belongs to, when it is still there (empty otherwise).
    QString caseFile() const;
    // Deletes the recovery file (nothing when there is none).
    void remove() const;

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace qvx
