// Tests of the desktop program's start as a process: the main window becomes idle with the demo data and no
// message box, the case folder made with the sample cases; a program folder without its keys stops with one
// message naming the settings file, a case file on the command line opens, and unsaved work a crashed run left
// is offered back.
#include "support/temporary_documents.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

class TestStartupGui : public QObject {
    Q_OBJECT

private slots:
    void idleWithoutMessages();
    void missingKeysStop();
    void caseFileOnTheCommandLine_data();
    void caseFileOnTheCommandLine();
    void recoveryOfferedAtStart();
    void recoveryAfterAKilledRun();

private:
    struct Run {
        int code = -1;
        QStringList lines;
    };
    // The program of a folder, started with --quit-when-idle (boxes are printed and answered).
    Run start(const QString& program, const QStringList& arguments = {}, const QString& dataHome = QString());
};

TestStartupGui::Run TestStartupGui::start(const QString& program, const QStringList& arguments, const QString& dataHome)
{
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.isEmpty() ? home.path() : dataHome);
    p.setProcessEnvironment(env);
    p.start(program, QStringList{QStringLiteral("--quit-when-idle")} + arguments);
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
    // The desktop names a documents folder that is not there yet: the start makes the case folder in it, with
    // the sample cases.
    const qvx::test::TemporaryDocuments documents;
    const Run r = start(qvx::test::programDir() + QStringLiteral("/quorvex"));
    QCOMPARE(r.code, 0);
    QVERIFY2(!r.lines.filter(QStringLiteral("main window idle after")).isEmpty(), qPrintable(r.lines.join(u'\n')));
    QCOMPARE(r.lines.filter(QStringLiteral("message:")), QStringList());
    const QStringList samples = qvx::test::sampleCases();
    QVERIFY(!samples.isEmpty());
    QCOMPARE(samples.size(), qvx::test::packedSampleCaseCount());
    QCOMPARE(QDir(documents.caseFolder()).entryList({QStringLiteral("*.exp")}, QDir::Files), samples);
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

void TestStartupGui::caseFileOnTheCommandLine_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("make"); // what the idle program reports of its case
    QTest::addColumn<int>("messages");
    const QString sample = qvx::test::programDir() + QStringLiteral("/ARC/market-value.exp");
    QTest::newRow("sample case") << sample << QStringLiteral("Toyota Camry 2.4") << 0;
    QTest::newRow("as a file URL") << QUrl::fromLocalFile(sample).toString() << QStringLiteral("Toyota Camry 2.4") << 0;
    QTest::newRow("broken file") << qvx::test::testDataDir() + QStringLiteral("/cases/v30-market.txt") << QString()
                                 << 1;
}

void TestStartupGui::caseFileOnTheCommandLine()
{
    QFETCH(QString, argument);
    QFETCH(QString, make);
    QFETCH(int, messages);
    const Run r = start(qvx::test::programDir() + QStringLiteral("/quorvex"), {argument});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.lines.filter(QStringLiteral("message:")).size() == messages, qPrintable(r.lines.join(u'\n')));
    const QStringList cases = r.lines.filter(QStringLiteral("case:"));
    QCOMPARE(cases.size(), 1);
    QVERIFY2(cases[0].startsWith(make.isEmpty() ? QStringLiteral("case:  |") : QStringLiteral("case: ") + make),
             qPrintable(cases[0]));
}

void TestStartupGui::recoveryOfferedAtStart()
{
    // What a run that died left in the user's data folder: a whole case (a sample case serves).
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Quorvex")));
    const QString recovery = home.filePath(QStringLiteral("Quorvex/recovery.exp"));
    QVERIFY(QFile::copy(qvx::test::programDir() + QStringLiteral("/ARC/market-value.exp"), recovery));
    const Run r = start(qvx::test::programDir() + QStringLiteral("/quorvex"), {}, home.path());
    QCOMPARE(r.code, 0);
    const QStringList messages = r.lines.filter(QStringLiteral("message:"));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(QStringLiteral("| Восстановить несохраненное заключение от ")),
             qPrintable(messages[0]));
    // Answered Yes: the case is back; the clean exit then removed the file.
    QVERIFY2(!r.lines.filter(QStringLiteral("case: Toyota Camry 2.4")).isEmpty(), qPrintable(r.lines.join(u'\n')));
    QVERIFY(!QFileInfo::exists(recovery));
}

// A run killed while it kept the recovery file (here: while its recovery question waits) leaves the file and a
// stale lock; the next start takes both over and offers the work back.
void TestStartupGui::recoveryAfterAKilledRun()
{
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Quorvex")));
    const QString recovery = home.filePath(QStringLiteral("Quorvex/recovery.exp"));
    QVERIFY(QFile::copy(qvx::test::programDir() + QStringLiteral("/ARC/market-value.exp"), recovery));
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    first.setProcessEnvironment(env);
    first.start(qvx::test::programDir() + QStringLiteral("/quorvex"), {});
    QVERIFY(first.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(recovery + QStringLiteral(".lock")), 60000);
    first.kill();
    QVERIFY(first.waitForFinished(10000));
    QVERIFY(QFileInfo::exists(recovery));

    const Run r = start(qvx::test::programDir() + QStringLiteral("/quorvex"), {}, home.path());
    QCOMPARE(r.code, 0);
    const QStringList messages = r.lines.filter(QStringLiteral("message:"));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(QStringLiteral("| Восстановить несохраненное заключение от ")),
             qPrintable(messages[0]));
    QVERIFY2(!r.lines.filter(QStringLiteral("case: Toyota Camry 2.4")).isEmpty(), qPrintable(r.lines.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestStartupGui)
#include "tst_startup_gui.moc"
