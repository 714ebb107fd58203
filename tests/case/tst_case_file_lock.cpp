// Tests of the case file's lock: a second writer waits and then fails, the lock is the one other programs see
// (util-linux's flock as the peer), it follows a file its writer replaced, it goes with a holder that is killed,
// and the check before the write tells a file another program changed, by content.
#include "platform/case_file_lock.h"
#include "platform/save_file.h"
#include "support/test_support.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <future>
#include <sys/wait.h>
#include <unistd.h>

using namespace qvx;
using namespace std::chrono_literals;

namespace {

// Whether another open of the file can take its lock at once.
bool lockedByAnother(const QString& path)
{
    CaseFileLock probe(path);
    return !probe.lock(nullptr, 0ms);
}

} // namespace

class TestCaseFileLock : public QObject {
    Q_OBJECT

private slots:
    void secondWriterWaitsThenFails();
    void otherProgramsSeeTheLock();
    void waiterTakesTheReplacedFile();
    void lockGoesWithAKilledHolder();
    void missingFileHasNothingToLock();
    void unchangedTellsAnotherWriter_data();
    void unchangedTellsAnotherWriter();

private:
    QTemporaryDir m_dir;
};

void TestCaseFileLock::secondWriterWaitsThenFails()
{
    const QString path = m_dir.filePath(QStringLiteral("wait.exp"));
    test::writeFile(path, "case");
    CaseFileLock first(path);
    QVERIFY(first.lock(nullptr));
    QVERIFY(first.isLocked());
    CaseFileLock second(path);
    QString error;
    QVERIFY(!second.lock(&error, 200ms));
    QVERIFY(!second.isLocked());
    QCOMPARE(error, QStringLiteral("Файл заключения изменяется другой программой: \"%1\".").arg(path));
    // The first lets go while the second waits: the second goes on.
    auto waiting = std::async(std::launch::async, [&] { return second.lock(nullptr, 10s); });
    QThread::msleep(100);
    first.unlock();
    QVERIFY(waiting.get());
    QVERIFY(second.isLocked());
    {
        const test::MessageLanguage ukrainian(true);
        CaseFileLock third(path);
        QVERIFY(!third.lock(&error, 0ms));
        QCOMPARE(error, QStringLiteral("Файл висновку змінюється іншою програмою: \"%1\".").arg(path));
    }
}

// The lock is flock's on the file itself: util-linux's flock(1) waits for ours, and ours for its.
void TestCaseFileLock::otherProgramsSeeTheLock()
{
    const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
    if (flock.isEmpty()) {
        QVX_PEER_MISSING("flock (util-linux) is not installed");
    }
    const QString path = m_dir.filePath(QStringLiteral("peer.exp"));
    test::writeFile(path, "case");
    {
        CaseFileLock ours(path);
        QVERIFY(ours.lock(nullptr));
        QCOMPARE(QProcess::execute(flock, {QStringLiteral("-n"), path, QStringLiteral("true")}), 1);
    }
    QCOMPARE(QProcess::execute(flock, {QStringLiteral("-n"), path, QStringLiteral("true")}), 0);
    // flock(1) holds the lock itself (-o: not the command it runs, which ends when its input does).
    QProcess holder;
    holder.start(flock, {QStringLiteral("-o"), path, QStringLiteral("cat")});
    QVERIFY(holder.waitForStarted());
    QTRY_VERIFY(lockedByAnother(path));
    CaseFileLock ours(path);
    QString error;
    QVERIFY(!ours.lock(&error, 100ms));
    QVERIFY(error.startsWith(QStringLiteral("Файл заключения изменяется другой программой")));
    // Killed, the holder leaves no lock behind.
    holder.kill();
    QVERIFY(holder.waitForFinished());
    QVERIFY(ours.lock(&error, 5s));
}

// The writer replaces the file (rename): a writer that waited on the old file takes the lock of the new one, so a
// third writer waits for it.
void TestCaseFileLock::waiterTakesTheReplacedFile()
{
    const QString path = m_dir.filePath(QStringLiteral("replaced.exp"));
    test::writeFile(path, "first content");
    CaseFileLock first(path);
    QVERIFY(first.lock(nullptr));
    CaseFileLock second(path);
    auto waiting = std::async(std::launch::async, [&] { return second.lock(nullptr, 10s); });
    QThread::msleep(100);
    QVERIFY(saveFileAtomically(path, "second content", nullptr));
    first.unlock();
    QVERIFY(waiting.get());
    QVERIFY(lockedByAnother(path));
    second.unlock();
    QVERIFY(!lockedByAnother(path));
}

void TestCaseFileLock::lockGoesWithAKilledHolder()
{
    const QString path = m_dir.filePath(QStringLiteral("killed.exp"));
    test::writeFile(path, "case");
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        CaseFileLock held(path);
        const char ok = held.lock(nullptr, 0ms) ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        for (;;) {
            ::pause();
        }
    }
    ::close(ready[1]);
    char ok = 0;
    QCOMPARE(::read(ready[0], &ok, 1), ssize_t(1));
    ::close(ready[0]);
    QCOMPARE(ok, '1');
    QVERIFY(lockedByAnother(path));
    ::kill(child, SIGKILL);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    CaseFileLock next(path);
    QVERIFY(next.lock(nullptr, 0ms));
}

void TestCaseFileLock::missingFileHasNothingToLock()
{
    const QString path = m_dir.filePath(QStringLiteral("new.exp"));
    CaseFileLock lock(path);
    QString error;
    QVERIFY(lock.lock(&error, 0ms));
    QVERIFY(!lock.isLocked());
    // A path through something that is no folder: the writer that follows says why it cannot write there.
    test::writeFile(m_dir.filePath(QStringLiteral("plain")), "x");
    CaseFileLock wrong(m_dir.filePath(QStringLiteral("plain/x.exp")));
    QVERIFY(wrong.lock(&error, 0ms));
    QVERIFY(!wrong.isLocked());
}

void TestCaseFileLock::unchangedTellsAnotherWriter_data()
{
    QTest::addColumn<QString>("before"); // empty: no file when it was read
    QTest::addColumn<QString>("after");  // empty: no file at the write
    QTest::addColumn<bool>("sameTime");  // the other program set the file's time back to what it was
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("the same bytes, a new time") << "conclusion 1"
                                                << "conclusion 1" << false << true;
    QTest::newRow("other bytes, same size and time") << "conclusion 1"
                                                     << "conclusion 2" << true << false;
    QTest::newRow("other bytes, another size") << "conclusion 1"
                                               << "conclusion 10" << false << false;
    QTest::newRow("removed") << "conclusion 1" << QString() << false << false;
    QTest::newRow("made in between") << QString() << "conclusion 1" << false << false;
    QTest::newRow("still not there") << QString() << QString() << false << true;
}

// The check before the write compares the file's content with what was read: another program's rewrite of the
// same size within the same second (or with its time set back) is told as surely as any other.
void TestCaseFileLock::unchangedTellsAnotherWriter()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, sameTime);
    QFETCH(bool, unchanged);
    const QString path = m_dir.filePath(QStringLiteral("checked.exp"));
    QFile::remove(path);
    CaseFileLock lock(path);
    QVERIFY(lock.lock(nullptr));
    if (before.isEmpty()) {
        lock.noteMissing();
    } else {
        test::writeFile(path, before.toUtf8());
        lock.noteRead(before.toUtf8());
    }
    const QDateTime time =
        before.isEmpty() ? QDateTime::currentDateTime().addSecs(-60) : QFileInfo(path).lastModified();
    if (after.isEmpty()) {
        QFile::remove(path);
    } else {
        test::writeFile(path, after.toUtf8());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(sameTime ? time : time.addSecs(5), QFileDevice::FileModificationTime));
    }
    QString error;
    QCOMPARE(lock.unchanged(&error), unchanged);
    if (!unchanged) {
        QVERIFY2(error.startsWith(QStringLiteral("Файл заключения \"%1\" изменен другой программой").arg(path)),
                 qPrintable(error));
    }
}

QTEST_GUILESS_MAIN(TestCaseFileLock)
#include "tst_case_file_lock.moc"
