// The SQLite file of an index on disk: what a file named as the index is before anything opens it, the folder it
// lives in, and the marks a program leaves beside it while it has the index open.
#pragma once

#include <QString>

namespace qvx {

// The application id an index of ours carries in its SQLite header ("QVXA").
inline constexpr qint32 kIndexApplicationId = 0x51565841;

// What is found under the index's name.
enum class IndexFileKind {
    Missing,   // nothing: a new index may be made there
    Empty,     // an empty file: nothing in it to lose
    Ours,      // a SQLite file with our application id
    Unmarked,  // a SQLite file without an application id: an index of an earlier version, a new one being made, or
               // another program's database (the tables tell)
    Foreign,   // anything else: another program's file, or a file of ours whose header was damaged
    Folder,    // a folder
    Special,   // a pipe, a device, a socket
    Unreadable // there, but it cannot be read (*reason says why)
};

// Looks at the file under the path without changing it (its first hundred bytes at most).
IndexFileKind ExamineIndexFile(const QString& path, QString* reason);

// Whether a program has the SQLite file open: it holds a lock on the "dead man switch" byte of the file's shared
// memory ("-shm"), as SQLite's Unix layer keeps it.
bool SqliteFileInUse(const QString& indexFile);

// Makes the folder and its parents; false with *reason (in the run's language) saying why not.
bool MakeIndexFolder(const QString& folder, QString* reason);

// The reason of a system error number, in the run's language.
QString SystemErrorText(int error);

// Marks an index as open by this program for as long as it is: a file "<index>.open-<random>" held under an
// exclusive lock. A mark whose lock nobody holds was left by a program that ended without closing the index.
class OpenMark {
public:
    OpenMark() = default;
    ~OpenMark();
    OpenMark(const OpenMark&) = delete;
    OpenMark& operator=(const OpenMark&) = delete;

    // Takes the marks left by programs that ended without closing the index away; true when there was one.
    static bool clearAbandoned(const QString& indexFile);
    // Makes and locks this program's mark; false when it cannot be made (a folder without write access): the
    // index is then used unmarked.
    bool take(const QString& indexFile);
    // Removes the mark: the index was closed as it should be.
    void release();

private:
    int m_fd = -1;
    QString m_path;
};

} // namespace qvx
