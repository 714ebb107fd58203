// Tests of the desktop program's start as a process: the main window becomes idle with the demo data and no
// message box, and a program folder without its keys stops with one message naming the settings file.
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestStartupGui : public QObject {
    Q_OBJECT

private slots:
    void idleWithoutMessages();
    void missingKeysStop();

private:
    struct Run {
        int code = -1;
        QStringList lines;
    };
    // The program of a folder, started with the quit-when-idle switch (boxes are printed and answered).
    Run start(const QString& program);
};

TestStartupGui::Run TestStartupGui::start(const QString& program)
{
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QVX_QUIT_WHEN_IDLE"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    p.setProcessEnvironment(env);
    p.start(program, {});
    Run r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        return r;
    }
    r.code = p.exitCode();
    r.lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return r;
}

void TestStartupGui::idleWithoutMessages()
{
    const Run r = start(qvx::test::programDir() + QStringLiteral("/quorvex"));
    QCOMPARE(r.code, 0);
    QVERIFY2(!r.lines.filter(QStringLiteral("main window idle after")).isEmpty(), qPrintable(r.lines.join(u'\n')));
    QCOMPARE(r.lines.filter(QStringLiteral("message:")), QStringList());
}

void TestStartupGui::missingKeysStop()
{
    // A program folder of its own: the binary and the data, without data/keys.ini.
    QTemporaryDir folder;
    const QDir from(qvx::test::programDir() + QStringLiteral("/data"));
    QDir(folder.path()).mkpath(QStringLiteral("data"));
    for (const QString& name : from.entryList(QDir::Files)) {
        if (name != QStringLiteral("keys.ini")) {
            QVERIFY(QFile::copy(from.filePath(name), folder.filePath(QStringLiteral("data/") + name)));
        }
    }
    const QString program = folder.filePath(QStringLiteral("quorvex"));
    QVERIFY(QFile::copy(qvx::test::programDir() + QStringLiteral("/quorvex"), program));
    const Run r = start(program);
    QCOMPARE(r.code, 1);
    const QStringList messages = r.lines.filter(QStringLiteral("message:"));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(QDir::toNativeSeparators(folder.filePath(QStringLiteral("data/keys.ini")))),
             qPrintable(messages[0]));
    QVERIFY(r.lines.filter(QStringLiteral("main window idle after")).isEmpty());
}

QTEST_GUILESS_MAIN(TestStartupGui)
#include "tst_startup_gui.moc"
