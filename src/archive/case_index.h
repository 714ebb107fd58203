// The case archive's index: one row per case file in a SQLite file (full-text search by FTS5) or in an
// institution's PostgreSQL database (trigram index), kept current from the case files, which stay the truth.
#pragma once

#include "archive/archive_entry.h"
#include "archive/archive_location.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QSqlError;
class QSqlQuery;

namespace qvx {

class OpenMark;
class ServerWatch;
struct PreparedRow;

// What one indexing run did: files read and listed, files unchanged since the last run, rows of files gone,
// damaged files (read now or before), files and folders passed over for want of permission; `problems` says which
// folders and files could not be read, and why.
struct IndexStats {
    int indexed = 0;
    int unchanged = 0;
    int removed = 0;
    int damaged = 0;
    int skipped = 0;
    QStringList problems;
    QStringList damagedNow; // "path: reason" of each damaged file read in this run
};

// What `check` found: whether the index file was damaged and made anew (the damaged one kept as `aside`), whether
// the full-text index was rebuilt, the rows checked and the rows that failed their checksum (read again from their
// case files, or dropped when the file is gone).
struct IndexCheck {
    bool rebuilt = false;
    QString aside;
    QString integrity; // SQLite's own words on the damage
    bool fullTextRebuilt = false;
    int rows = 0;
    int repaired = 0;
};

// A search: words that must all occur in one case (the start of a word of any field), the conclusion dates (either
// may be null) and the kind.
struct ArchiveQuery {
    QString text;
    QDate from;
    QDate to;
    std::optional<ConclusionKind> kind;
};

class CaseIndex {
public:
    // The version of the tables: an index of an older version is made anew from the case files.
    static constexpr int kSchemaVersion = 3;

    // How open treats an index that is not there: make it, or tell that there is none yet (a search).
    enum class Access { Create, Existing };

    CaseIndex();
    ~CaseIndex();
    CaseIndex(const CaseIndex&) = delete;
    CaseIndex& operator=(const CaseIndex&) = delete;

    // Opens the index on a connection of this thread's own, creating the tables or making them anew when their
    // version is older. A file of another program (or anything but a SQLite file of ours) is refused and left as
    // it is; a damaged index file of ours is put aside (notice() names where) and made anew. A file or folder
    // without write access is opened for reading only. SQLite's integrity check runs when a program that wrote to
    // the index ended without closing it (a writer keeps a locked mark file beside the index until it closes it).
    // False with errorString() (in the run's language) when the index cannot be used.
    bool open(const ArchiveLocation& location, Access access = Access::Create);
    bool isOpen() const;
    void close();
    const ArchiveLocation& location() const { return m_location; }
    // Open for reading only: the index cannot be brought up to date.
    bool isReadOnly() const { return m_readOnly; }
    // The index was made anew (damaged, or of an older version) and no indexing run has filled it since: what a
    // search finds is not the archive.
    bool awaitingIndexing() const { return m_awaiting; }
    // The text that says so, naming the index.
    QString awaitingText() const;
    // What the user should be told about the opening (an index put aside and made anew); empty when nothing.
    QString notice() const { return m_notice; }
    QString errorString() const { return m_error; }
    // PostgreSQL: the database and the user as the server names them once connected ("база «…», пользователь
    // «…»"); empty for SQLite.
    QString connectedAs() const { return m_connectedAs; }

    // How a row that fails its checksum is read again from its case file (the case key, the experts); without it
    // such a row is shown as damaged.
    void setReading(std::function<CaseReading()> reading) { m_reading = std::move(reading); }

    // Brings the rows of the case files ("*.exp") under the folders up to date: files whose size or time changed,
    // and rows that fail their checksum, are read; rows of files gone are dropped. A folder or file that cannot be
    // read keeps its rows and is named in the stats. The files are read on a thread of their own while this one
    // writes their rows. `progress` (when given) hears the files done and the files to read, and stops the run by
    // returning false. False with errorString() when the index could not be written.
    bool indexFolders(const QStringList& folders, const CaseReading& reading, IndexStats* stats,
                      const std::function<bool(int done, int total)>& progress = {});
    // Reads one case file into its row (after a save); a file gone drops its row.
    bool updateFile(const QString& path, const CaseReading& reading);
    // Drops the rows of the files under a folder (a folder taken off the archive's list).
    bool removeFolder(const QString& folder);

    // The rows the query finds, newest conclusion first (within a date, the higher number first); damaged files
    // match by their file name, and only while no date or kind is asked for. A row that fails its checksum is read
    // again from its case file. Empty with errorString() when the search fails or its text is longer than
    // kMaxSearchLength.
    std::optional<QList<ArchiveEntry>> search(const ArchiveQuery& query);
    // The number of rows.
    int count();

    // SQLite's integrity check of the whole file (a damaged file is put aside and the index made anew), the
    // full-text index's own check (rebuilt when it fails), and every row's checksum.
    bool check(IndexCheck* report);

    // The longest wait for a PostgreSQL server's answer to one statement, after which the connection is cut and
    // the statement fails with a message (tests make it shorter).
    static void setServerWait(std::chrono::milliseconds wait);

private:
    bool openSqlite(Access access);
    bool connectSqlite(bool readOnly, bool immutable);
    bool openPostgres();
    bool prepareSchema();
    bool createSchema(bool rebuilt);
    bool putAsideAndStartAnew(const QString& why);
    bool exec(const QString& sql);
    bool failed(const QString& what, const QString& detail);
    bool failed(const QString& what, const QSqlError& error);
    QString explained(const QSqlError& error) const;
    bool beginWrite();
    bool commitWrite();
    void rollbackWrite();
    bool writeRows(const QList<PreparedRow>& rows, bool fresh);
    // Drops rows and their full-text entries; rows whose values failed their checksum (`damaged`) have the
    // full-text index made anew from the rows instead.
    bool deleteRows(const QString& where, const QVariantList& keys, bool damaged);
    bool deletePaths(const QStringList& paths, bool damaged = false);
    bool deleteIds(const QList<qint64>& ids);
    bool setState(const QString& state);
    std::optional<QList<ArchiveEntry>> runSearch(const ArchiveQuery& query, QList<ArchiveEntry>* failing);
    ArchiveEntry readAgain(const ArchiveEntry& row) const;
    // After an indexing run that changed many rows.
    void tidyAfterManyChanges();
    bool isPostgres() const { return m_location.kind == ArchiveLocation::Kind::Postgres; }
    QSqlDatabase database() const;

    QString m_connection;
    ArchiveLocation m_location;
    QString m_error;
    QString m_notice;
    QString m_connectedAs;
    bool m_fullText = false; // SQLite's FTS5 table is there
    bool m_readOnly = false;
    bool m_awaiting = false;
    bool m_corrupt = false; // the last SQLite error said the file is damaged
    bool m_marked = false;  // this program's open mark is beside the index
    std::function<CaseReading()> m_reading;
    std::unique_ptr<OpenMark> m_mark;
    std::unique_ptr<ServerWatch> m_watch;
};

} // namespace qvx
