// One program per user: a case given to a second start reaches the running program, which answers at once; a
// running program that hangs, none running, or a socket left by one that ended never keep a start waiting long.
#include "app/forms/single_instance.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace qvx;

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void init();
    void caseReachesTheRunningProgram();
    void hangingProgramIsNotWaitedFor();
    void noProgramRunning();
    void socketOfAProgramThatEndedIsTakenOver();

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
};

void TestSingleInstance::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    QCOMPARE(SingleInstance::socketPath(), m_runtime->filePath(QStringLiteral("quorvex.socket")));
}

void TestSingleInstance::caseReachesTheRunningProgram()
{
    SingleInstance running;
    QStringList opened;
    QVERIFY(running.listen([&opened](const QString& path) { opened << path; }));
    // A second program of the same user cannot listen too.
    SingleInstance second;
    QVERIFY(!second.listen([](const QString&) {}));

    const QString path = QStringLiteral("/home/expert/Документи/Висновок 12.exp");
    std::atomic<int> handed{-1};
    std::thread start([&] { handed = SingleInstance::handOver(path) ? 1 : 0; });
    QTRY_VERIFY(handed != -1);
    start.join();
    QCOMPARE(handed.load(), 1);
    QTRY_COMPARE(opened, QStringList{path});
}

void TestSingleInstance::hangingProgramIsNotWaitedFor()
{
    // A program that took the socket and never reads from it.
    QLocalServer hanging;
    QVERIFY(hanging.listen(SingleInstance::socketPath()));
    QElapsedTimer waited;
    waited.start();
    bool handed = true;
    std::thread start([&] { handed = SingleInstance::handOver(QStringLiteral("/tmp/a.exp")); });
    start.join();
    QVERIFY(!handed);
    QVERIFY2(waited.elapsed() < 3 * SingleInstance::kAnswerWaitMs, qPrintable(QString::number(waited.elapsed())));
}

void TestSingleInstance::noProgramRunning()
{
    QVERIFY(!SingleInstance::handOver(QStringLiteral("/tmp/a.exp")));
}

void TestSingleInstance::socketOfAProgramThatEndedIsTakenOver()
{
    // A program that ended without removing its socket: the file stays, nobody listens on it.
    const QByteArray path = QFile::encodeName(SingleInstance::socketPath());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(size_t(path.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFile::exists(SingleInstance::socketPath()));

    QVERIFY(!SingleInstance::handOver(QStringLiteral("/tmp/b.exp")));
    SingleInstance running;
    QStringList opened;
    QVERIFY(running.listen([&opened](const QString& p) { opened << p; }));
    std::atomic<int> handed{-1};
    std::thread start([&] { handed = SingleInstance::handOver(QStringLiteral("/tmp/b.exp")) ? 1 : 0; });
    QTRY_VERIFY(handed != -1);
    start.join();
    QCOMPARE(handed.load(), 1);
    QTRY_COMPARE(opened, QStringList{QStringLiteral("/tmp/b.exp")});
}

QTEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
