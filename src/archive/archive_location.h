// Where the archive's index lives: a SQLite file of the user's (the default) or an institution's PostgreSQL
// database named by a libpq connection URI.
#pragma once

#include <QString>

#include <optional>

namespace qvx {

struct ArchiveLocation {
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    QString file; // SQLite
    // PostgreSQL: the host (or the folder of a local socket), the port (-1: libpq's default), the user (empty:
    // libpq's default), the database and further libpq options ("sslmode=require").
    QString host;
    int port = -1;
    QString user;
    QString database;
    QString options;

    // The location as the user gave it, for messages (a file path or the URI).
    QString shown() const;
};

// "archive.sqlite" in the user's data folder.
QString DefaultArchiveFile();

// A file path, or "postgresql://user@host:port/db" / "postgresql://user@/db?host=/socket/folder" (also
// "postgres://"). A URI with a password is refused: the password belongs in the user's ~/.pgpass (libpq reads it
// there), never in a setting or on a command line. Empty with *error (in the run's language) when it does not read.
std::optional<ArchiveLocation> ParseArchiveLocation(const QString& uri, QString* error);

} // namespace qvx
