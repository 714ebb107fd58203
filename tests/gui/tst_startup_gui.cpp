// Tests of the desktop program's start: the window comes up under the offscreen platform.
#include <QProcess>
#include <QtTest>

class TestStartupGui : public QObject {
    Q_OBJECT

private slots:
    void programStartsAndQuits();
};

void TestStartupGui::programStartsAndQuits()
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("QVX_PROGRAM_DIR") + QStringLiteral("/quorvex"), {});
    QVERIFY(p.waitForStarted(10000));
    // Still running after a moment: the window is up and the event loop turns.
    QVERIFY(!p.waitForFinished(1500));
    p.terminate();
    QVERIFY(p.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(TestStartupGui)
#include "tst_startup_gui.moc"
