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

#include <functional>
#include <optional>

class QSqlQuery;

namespace qvx {

// What one indexing run did: files read and listed, files unchanged since the last run, rows of files gone,
// damaged files (read now or before); `problems` says which folders could not be read, and why.
struct IndexStats {
    int indexed = 0;
    int unchanged = 0;
    int removed = 0;
    int damaged = 0;
    QStringList problems;
    QStringList damagedNow; // "path: reason" of each damaged file read in this run
};

// A search: words that must all occur in one case (a few letters of any field), the conclusion dates (either may
// be null) and the kind.
struct ArchiveQuery {
    QString text;
    QDate from;
    QDate to;
    std::optional<ConclusionKind> kind;
};

class CaseIndex {
public:
    // The version of the tables: an index of another version is rebuilt from the case files.
    static constexpr int kSchemaVersion = 1;

    CaseIndex();
    ~CaseIndex();
    CaseIndex(const CaseIndex&) = delete;
    CaseIndex& operator=(const CaseIndex&) = delete;

    // Opens the index on a connection of this thread's own, creating the tables or rebuilding them when their
    // version differs. A SQLite file that is not a database or is corrupt is put aside (notice() names where) and
    // made anew. False with errorString() (in the run's language) when the index cannot be used.
    bool open(const ArchiveLocation& location);
    bool isOpen() const;
    void close();
    const ArchiveLocation& location() const { return m_location; }
    // What the user should be told about the opening (an index put aside and rebuilt); empty when nothing.
    QString notice() const { return m_notice; }
    QString errorString() const { return m_error; }

    // Brings the rows of the case files ("*.exp") under the folders up to date: files whose size or time changed
    // are read, rows of files gone are dropped. A folder that cannot be read keeps its rows. `progress` (when given)
    // hears the files done and the files to read, and stops the run by returning false. False with errorString()
    // when the index could not be written.
    bool indexFolders(const QStringList& folders, const CaseReading& reading, IndexStats* stats,
                      const std::function<bool(int done, int total)>& progress = {});
    // Reads one case file into its row (after a save); a file gone drops its row.
    bool updateFile(const QString& path, const CaseReading& reading);
    // Drops the rows of the files under a folder (a folder taken off the archive's list).
    bool removeFolder(const QString& folder);

    // The rows the query finds, newest conclusion first; damaged files match by their file name, and only while
    // no date or kind is asked for.
    std::optional<QList<ArchiveEntry>> search(const ArchiveQuery& query);
    // The number of rows.
    int count();

private:
    bool openSqlite();
    bool openPostgres();
    bool prepareSchema();
    bool createSchema();
    bool dropSchema();
    bool exec(const QString& sql);
    bool failed(const QString& what, const QString& detail);
    // Runs the statement once for each of count bindings, in one transaction: all or nothing.
    bool execEach(const QString& sql, qsizetype count, const std::function<void(QSqlQuery&, qsizetype)>& bind);
    bool writeEntries(const QList<ArchiveEntry>& entries);
    bool deletePaths(const QStringList& paths);
    // After an indexing run that changed many rows.
    void tidyAfterManyChanges();
    bool isPostgres() const { return m_location.kind == ArchiveLocation::Kind::Postgres; }

    QString m_connection;
    ArchiveLocation m_location;
    QString m_error;
    QString m_notice;
    bool m_fullText = false; // SQLite's FTS5 table is there
};

} // namespace qvx
