// A PostgreSQL server of the test's own: a cluster made by initdb in a temporary folder, started by pg_ctl on a
// local socket only, stopped and removed at the end. As root the server runs as "nobody".
#pragma once

#include "archive/archive_location.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace qvx::test {

class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Makes the cluster and starts the server; false with errorString() when Debian's postgresql is missing or
    // the server does not start.
    bool start();
    bool isRunning() const { return m_running; }
    QString errorString() const { return m_error; }

    // The database "postgres" on the server's socket, as a connection URI and as a location.
    QString uri() const;
    ArchiveLocation location() const;
    // The socket folder (a URI to it with no server behind shows the "server down" path).
    QString socketDir() const;

private:
    bool run(const QStringList& command, QString* output = nullptr);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_bin;
    QString m_user;
    bool m_asNobody = false;
    bool m_running = false;
    QString m_error;
};

} // namespace qvx::test
