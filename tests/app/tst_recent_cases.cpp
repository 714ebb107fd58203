// "Последние заключения" of the "Загрузить" button: the cases opened or saved last, the newest first, ten at most,
// a missing file greyed, a click opens, "Очистить список" empties it; each case opened also reaches the desktop's
// list of recent files.
#include "app/forms/main_window.h"
#include "app/forms/startup.h"
#include "platform/desktop_recent.h"
#include "platform/program_paths.h"
#include "platform/user_settings.h"
#include "reference/run_state.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace qvx;

class TestRecentCases : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listOpensGreysAndClears();

private:
    std::unique_ptr<QTemporaryDir> m_user;
};

void TestRecentCases::init()
{
    m_user = std::make_unique<QTemporaryDir>();
    ProgramPaths::setRoots(test::programDir(), m_user->path());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_user->filePath(QStringLiteral("xdg"))));
    MessageBoxes::setAnswerer([](const ShownMessage&) { return QMessageBox::No; });
    FileDialogs::setAnswerer(
        [](FileDialogs::Mode, const QString&, const QString&, const QString&) { return QString(); });
}

void TestRecentCases::cleanup()
{
    test::ResetTestSeams();
}

void TestRecentCases::listOpensGreysAndClears()
{
    // Nine cases that are gone (one on a drive that is not mounted), then three that are there, the newest last.
    QDir().mkpath(m_user->filePath(QStringLiteral("cases")));
    for (int i = 1; i <= 8; ++i) {
        RememberRecentCase(m_user->filePath(QStringLiteral("gone/%1.exp").arg(i)));
    }
    RememberRecentCase(QStringLiteral("/media/expert/USB-DISK/Висновок 7.exp"));
    QStringList present;
    for (const QString& name :
         {QStringLiteral("market-value.exp"), QStringLiteral("new-vehicle.exp"), QStringLiteral("loss-of-value.exp")}) {
        const QString path = m_user->filePath(QStringLiteral("cases/") + name);
        QVERIFY(QFile::copy(test::programDir() + QStringLiteral("/ARC/") + name, path));
        RememberRecentCase(path);
        present.prepend(path);
    }
    // The same case again moves to the head without a second entry.
    RememberRecentCase(present[1]);
    present.move(1, 0);
    QCOMPARE(RecentCases().size(), kRecentCaseCount);
    QCOMPARE(RecentCases().mid(0, 3), present);

    auto run = std::make_unique<RunState>();
    QVERIFY(LoadProgramData(*run, nullptr));
    MainWindow w(*run);
    w.show();
    auto* recent = w.findChild<QMenu*>(QStringLiteral("pmRecent"));
    QVERIFY(recent);
    emit recent->aboutToShow();
    QList<QAction*> items = recent->actions();
    QCOMPARE(items.size(), kRecentCaseCount);
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items[i]->data().toString(), RecentCases()[i]);
    }
    // The files that are gone turn grey once the look at the disk answers; those there stay.
    QTRY_VERIFY(!items[3]->isEnabled() && !items.last()->isEnabled());
    for (int i = 0; i < 3; ++i) {
        QVERIFY(items[i]->isEnabled());
    }
    QVERIFY(items[0]->text().startsWith(QStringLiteral("&1 ")));

    // A click opens the case; it is the newest of the list and of the desktop's list.
    items[2]->trigger();
    QCOMPARE(w.run().Case.fileName(), present[2]);
    QCOMPARE(RecentCases().first(), present[2]);
    QVERIFY(test::readFile(DesktopRecentFilePath()).contains(QUrl::fromLocalFile(present[2]).toEncoded()));

    auto* clear = w.findChild<QAction*>(QStringLiteral("miClearRecent"));
    QVERIFY(clear);
    clear->trigger();
    QVERIFY(RecentCases().isEmpty());
    emit recent->aboutToShow();
    QCOMPARE(recent->actions().size(), 1);
    QVERIFY(!recent->actions().first()->isEnabled());
}

QTEST_MAIN(TestRecentCases)
#include "tst_recent_cases.moc"
