// Where the archive's index lives: a SQLite file of the user's (the default) or an institution's PostgreSQL
// database named by a libpq connection URI.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace qvx {

struct ArchiveLocation {
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    QString file; // SQLite
    // PostgreSQL: the host (or the folder of a local socket), the port (-1: libpq's default), the user (empty:
    // libpq's default), the database and the further libpq parameters the program allows (hostaddr, sslmode,
    // sslrootcert, connect_timeout, application_name), each as libpq read it from the URI.
    QString host;
    int port = -1;
    QString user;
    QString database;
    QList<QPair<QString, QString>> parameters;

    // The location as the user gave it, for messages (a file path or the URI).
    QString shown() const;
};

// The libpq parameters an archive's address may give; any other (a password, "options", "service", …) is refused.
QStringList AllowedArchiveParameters();

// The shortest connect_timeout an address may give, in seconds (libpq takes 0 as "wait for ever").
inline constexpr int kMinimumConnectTimeout = 2;

// "archive.sqlite" in the user's data folder; empty with *problem (in the run's language) when the user's folder is
// unknown (HOME not set).
QString DefaultArchiveFile(QString* problem = nullptr);

// A file path, or "postgresql://user@host:port/db" / "postgresql://user@/db?host=/socket/folder" (also
// "postgres://"), read by libpq itself (PQconninfoParse). A URI with a password is refused: the password belongs in
// the user's ~/.pgpass (libpq reads it there), never in a setting or on a command line; so is every parameter
// outside AllowedArchiveParameters(), a value with a control character (a tab or line break encoded as %09 or %0A
// would start another parameter) and a connect_timeout under kMinimumConnectTimeout. Empty with *error (in the run's
// language) when it does not read.
std::optional<ArchiveLocation> ParseArchiveLocation(const QString& uri, QString* error);

} // namespace qvx
