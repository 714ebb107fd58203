// One program per user: a case file given to a second start (opened from the file manager, dropped on the
// launcher) opens in the program already running, handed over on a local socket of the user's own.
#include "app/forms/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

namespace qvx {

namespace {

// What a start sends: the case file's path in UTF-8 and a line end; what the running program answers.
constexpr qsizetype kLongestPath = 64 * 1024;
const QByteArray kTaken = QByteArrayLiteral("taken\n");

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists()) {
        return QDir(runtime).filePath(QStringLiteral("quorvex.socket"));
    }
    return QDir(QDir::tempPath()).filePath(QStringLiteral("quorvex-%1.socket").arg(::getuid()));
}

bool SingleInstance::handOver(const QString& path, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(int(deadline.remainingTime()))) {
        return false;
    }
    socket.write(path.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) {
        return false;
    }
    QByteArray answer;
    while (!answer.endsWith('\n') && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime()))) {
            break;
        }
        answer += socket.readAll();
    }
    return answer == kTaken;
}

bool SingleInstance::listen(std::function<void(const QString&)> open)
{
    m_open = std::move(open);
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    // Someone answering on the socket is a program that runs: it keeps it (listening with the user's access rights
    // would put a new socket over its one).
    QLocalSocket probe;
    probe.connectToServer(socketPath());
    if (probe.waitForConnected(200)) {
        return false;
    }
    // A socket nobody answers on was left by a program that ended without removing it.
    QLocalServer::removeServer(socketPath());
    return m_server->listen(socketPath());
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A start that connects and says nothing is dropped after a while.
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket = QPointer<QLocalSocket>(socket)] {
            if (!socket || !socket->canReadLine()) {
                if (socket && socket->bytesAvailable() > kLongestPath) {
                    socket->abort();
                }
                return;
            }
            const QString path = QString::fromUtf8(socket->readLine()).trimmed();
            socket->write(kTaken);
            socket->flush();
            socket->disconnectFromServer();
            if (!path.isEmpty() && m_open) {
                // The case opens once the sender has its answer: its questions never keep the other start waiting.
                QTimer::singleShot(0, this, [this, path] { m_open(path); });
            }
        });
    }
}

} // namespace qvx
