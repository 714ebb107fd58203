// A PostgreSQL server of the test's own: a cluster made by initdb in a temporary folder, started by pg_ctl on a
// local socket only, stopped and removed at the end. As root the server runs as "nobody".
#include "pg_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace qvx::test {

namespace {

// Debian's server programs: /usr/lib/postgresql/<version>/bin, the newest version first.
QString serverBin()
{
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        const QString bin = root.filePath(v + QStringLiteral("/bin"));
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable()) {
            return bin;
        }
    }
    return QString();
}

} // namespace

PostgresServer::PostgresServer() = default;

PostgresServer::~PostgresServer()
{
    if (m_running) {
        run({m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")),
             QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    }
}

bool PostgresServer::run(const QStringList& command, QString* output)
{
    QStringList full = command;
    if (m_asNobody) {
        // The server refuses to run as root.
        QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"));
        if (runuser.isEmpty()) {
            runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"),
                                                     {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        }
        full = QStringList{runuser, QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")} + command;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(m_dir->path());
    p.start(full.first(), full.mid(1));
    if (!p.waitForStarted() || !p.waitForFinished(120000)) {
        m_error = QStringLiteral("%1 did not run: %2").arg(full.join(u' '), p.errorString());
        return false;
    }
    const QString said = QString::fromLocal8Bit(p.readAll());
    if (output) {
        *output = said;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = QStringLiteral("%1 failed: %2").arg(QFileInfo(command.first()).fileName(), said.trimmed());
        return false;
    }
    return true;
}

bool PostgresServer::start()
{
    m_bin = serverBin();
    if (m_bin.isEmpty()) {
        m_error = QStringLiteral("PostgreSQL's initdb is not installed (Debian's postgresql)");
        return false;
    }
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString data = m_dir->filePath(QStringLiteral("data"));
    const QString socket = socketDir();
    QDir().mkpath(data);
    QDir().mkpath(socket);
    m_asNobody = ::geteuid() == 0;
    if (m_asNobody) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) {
            m_error = QStringLiteral("no user 'nobody' to run the server as");
            return false;
        }
        QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                 QFileDevice::ReadOther | QFileDevice::ExeOther);
        for (const QString& folder : {data, socket}) {
            if (::chown(QFile::encodeName(folder).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
                m_error = QStringLiteral("cannot give %1 to 'nobody'").arg(folder);
                return false;
            }
        }
        m_user = QStringLiteral("nobody");
    } else {
        const passwd* me = ::getpwuid(::geteuid());
        m_user = me ? QString::fromLocal8Bit(me->pw_name) : QString();
    }
    if (!run({m_bin + QStringLiteral("/initdb"), QStringLiteral("-D"), data, QStringLiteral("-A"),
              QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              // A UTF-8 character type, as an institution's server has: the trigram index then knows Cyrillic
              // letters (under the plain C locale it cannot tell them apart and every search reads every row).
              QStringLiteral("--locale=C.UTF-8"), QStringLiteral("-U"), m_user})) {
        return false;
    }
    // No TCP at all: the socket in the test's folder is the only way in.
    const QString options = QStringLiteral("-c listen_addresses='' -k %1 -c fsync=off").arg(socket);
    if (!run({m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), data, QStringLiteral("-o"), options,
              QStringLiteral("-l"), QDir(socket).filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
              QStringLiteral("start")})) {
        QFile log(QDir(socket).filePath(QStringLiteral("server.log")));
        if (log.open(QIODevice::ReadOnly)) {
            m_error += u'\n' + QString::fromLocal8Bit(log.readAll());
        }
        return false;
    }
    m_running = true;
    return true;
}

QString PostgresServer::socketDir() const
{
    return m_dir ? m_dir->filePath(QStringLiteral("socket")) : QString();
}

QString PostgresServer::uri() const
{
    return QStringLiteral("postgresql://%1@/postgres?host=%2").arg(m_user, socketDir());
}

ArchiveLocation PostgresServer::location() const
{
    ArchiveLocation l;
    l.kind = ArchiveLocation::Kind::Postgres;
    l.host = socketDir();
    l.user = m_user;
    l.database = QStringLiteral("postgres");
    return l;
}

} // namespace qvx::test
