// Tests of the program as a desktop program: the command icons, case files opened from outside (the command
// line, a drop), the folder the case dialogs start in, autosave with recovery after a crash, and "Справка".
#include "app/forms/case_autosave.h"
#include "valuation/market_value.h"
#include "app/forms/case_opening.h"
#include "app/forms/help_window.h"
#include "app/forms/main_window.h"
#include "app/forms/startup.h"
#include "case/case_extras.h"
#include "case/recovery_file.h"
#include "case/case_file.h"
#include "platform/case_folder.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "support/controls.h"
#include "support/demo_cases.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QTextDocument>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>
#include <QWidgetAction>
#include <QtTest>

using namespace qvx;

class TestDesktopIntegration : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyToolbarCommandHasAnIcon();
    void caseFileFromArguments_data();
    void caseFileFromArguments();
    void openFromOutside();
    void brokenFileFromOutside();
    void droppedCaseFileOpens();
    void dialogsStartInTheLastFolder();
    void autosaveAndRecoveryAfterACrash();
    void recoveryDeclinedOrSaved();
    void recoveryWriteFailureToldOnce();
    void recoveryLockFailureToldAtStart();
    void oneProgramKeepsTheRecoveryFile();
    void helpTellsVersionAndDataFolder();

private:
    void answerBoxes(QList<QMessageBox::StandardButton> answers)
    {
        m_answers = answers;
        MessageBoxes::setAnswerer([this](const ShownMessage& m) {
            m_shown << m;
            return m_answers.isEmpty() ? QMessageBox::Ok : m_answers.takeFirst();
        });
    }
    std::unique_ptr<RunState> freshRun();
    static QString sample(const QString& name) { return test::programDir() + QStringLiteral("/ARC/") + name; }
    // A case and a document that differ from a new case's in every part the file holds.
    static void enterWork(MainWindow& w);

    std::unique_ptr<QTemporaryDir> m_user;
    QList<ShownMessage> m_shown;
    QList<QMessageBox::StandardButton> m_answers;
};

void TestDesktopIntegration::init()
{
    m_user = std::make_unique<QTemporaryDir>();
    ProgramPaths::setRoots(test::programDir(), m_user->path());
    m_shown.clear();
    answerBoxes({});
}

void TestDesktopIntegration::cleanup()
{
    test::ResetTestSeams();
}

std::unique_ptr<RunState> TestDesktopIntegration::freshRun()
{
    auto run = std::make_unique<RunState>();
    if (!LoadProgramData(*run, nullptr)) {
        return nullptr;
    }
    run->Case.replace(CaseState(), QString());
    return run;
}

void TestDesktopIntegration::enterWork(MainWindow& w)
{
    w.run().Case.modify([](CaseState& c) {
        c = DemoMarketValueCase().data;
        c.ai_AktN = QStringLiteral("77/2");
        c.Question.aiVopros = QStringLiteral("Какова рыночная стоимость?\nВторая строка вопроса");
        c.Sources.PresentOptions = {QStringLiteral("Люк : s (2006)")};
    });
    w.editor()->setPlainText(QStringLiteral("Набранный текст заключения"));
}

// Each button of both toolbars and each command of their drop-downs shows a theme icon (Breeze when the desktop has no
// theme): no caption made of a symbol the fonts may lack is left to show.
void TestDesktopIntegration::everyToolbarCommandHasAnIcon()
{
    for (const bool ukr : {false, true}) {
        auto run = freshRun();
        QVERIFY(run);
        run->Settings.Ukr = ukr;
        MainWindow w(*run);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList missing;
        for (QToolBar* bar : {test::control<QToolBar>(w, "tbFormat"), test::control<QToolBar>(w, "tbNavigation")}) {
            for (QAction* a : bar->actions()) {
                if (a->isSeparator() || qobject_cast<QWidgetAction*>(a)) {
                    continue;
                }
                // Null also when the theme names a file that cannot be drawn (the SVG icon engine missing).
                if (a->icon().pixmap(22).isNull()) {
                    missing << a->objectName();
                }
                // The commands of its drop-down too.
                const QList<QAction*> items = a->menu() ? a->menu()->actions() : QList<QAction*>();
                for (QAction* item : items) {
                    if (!item->isSeparator() && item->icon().pixmap(16).isNull()) {
                        missing << a->objectName() + QStringLiteral("/") + item->text();
                    }
                }
                QVERIFY2(!a->toolTip().isEmpty(), qPrintable(a->objectName()));
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
        if (const QString shots = qEnvironmentVariable("QVX_SHOT_DIR"); !shots.isEmpty()) {
            w.grab().save(QStringLiteral("%1/main-window-icons-%2.png").arg(shots, ukr ? "uk" : "ru"));
        }
    }
}

void TestDesktopIntegration::caseFileFromArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    const QString abs = QStringLiteral("/home/эксперт/Дела/12-3_ВАЗ 2107.exp");
    QTest::newRow("none") << QStringList{QStringLiteral("quorvex")} << QString();
    QTest::newRow("path") << QStringList{QStringLiteral("quorvex"), abs} << abs;
    QTest::newRow("file URL") << QStringList{QStringLiteral("quorvex"), QUrl::fromLocalFile(abs).toString()} << abs;
    QTest::newRow("option first") << QStringList{QStringLiteral("quorvex"), QStringLiteral("-platform"), abs} << abs;
    QTest::newRow("relative") << QStringList{QStringLiteral("quorvex"), QStringLiteral("a.exp")}
                              << QDir::current().absoluteFilePath(QStringLiteral("a.exp"));
}

void TestDesktopIntegration::caseFileFromArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(CaseFileFromArguments(arguments), expected);
}

// A sample case given from outside shows its values; with unsaved work the question comes first, and Cancel keeps
// the work.
void TestDesktopIntegration::openFromOutside()
{
    auto run = freshRun();
    QVERIFY(run);
    MainWindow w(*run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    enterWork(w);
    answerBoxes({QMessageBox::Cancel});
    QVERIFY(!OpenCaseFromOutside(w, sample(QStringLiteral("new-vehicle.exp"))));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Сохранить изменения?"));
    QCOMPARE(run->Case.state().ai_AktN.str(), QStringLiteral("77/2"));

    answerBoxes({QMessageBox::No});
    m_shown.clear();
    QVERIFY(OpenCaseFromOutside(w, sample(QStringLiteral("market-value.exp"))));
    QCOMPARE(m_shown.size(), 1);
    CaseState expected;
    QString error;
    QVERIFY2(ReadCase(sample(QStringLiteral("market-value.exp")), run->Settings.Keys.cases, false, expected, nullptr,
                      &error),
             qPrintable(error));
    QVERIFY(!expected.Vehicle.aiMarka.str().isEmpty());
    QCOMPARE(run->Case.state().Vehicle.aiMarka.str(), expected.Vehicle.aiMarka.str());
    QCOMPARE(CaseTextLines(run->Case.state(), StoredResultsOf(run->Case.state())),
             CaseTextLines(expected, StoredResultsOf(expected)));
    QVERIFY(!w.editor()->document()->isEmpty());
    QVERIFY(!w.isModified());
}

void TestDesktopIntegration::brokenFileFromOutside()
{
    auto run = freshRun();
    QVERIFY(run);
    MainWindow w(*run);
    const QStringList empty = CaseTextLines(run->Case.state(), StoredResultsOf(run->Case.state()));
    const QString broken = m_user->filePath(QStringLiteral("broken.exp"));
    test::writeFile(broken, "&*not a case file at all");
    for (const QString& path : {broken, m_user->filePath(QStringLiteral("missing.exp"))}) {
        m_shown.clear();
        QVERIFY(!OpenCaseFromOutside(w, path));
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].icon, QMessageBox::Critical);
        QCOMPARE(CaseTextLines(run->Case.state(), StoredResultsOf(run->Case.state())), empty);
    }
}

void TestDesktopIntegration::droppedCaseFileOpens()
{
    auto run = freshRun();
    QVERIFY(run);
    MainWindow w(*run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget* target = w.editor()->viewport();
    const auto dropOnto = [&](const QUrl& url) {
        QMimeData data;
        data.setUrls({url});
        const QPointF at(target->width() / 2, target->height() / 2);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        const bool accepted = enter.isAccepted();
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return accepted;
    };
    // Another file is not taken for a case (the editor deals with it as before: its name goes into the text).
    dropOnto(QUrl::fromLocalFile(m_user->filePath(QStringLiteral("picture.png"))));
    QCoreApplication::processEvents();
    QVERIFY(run->Case.state().Vehicle.aiMarka.str().isEmpty());
    answerBoxes({QMessageBox::No}); // the changed text is not kept
    QVERIFY(dropOnto(QUrl::fromLocalFile(sample(QStringLiteral("market-value.exp")))));
    QTRY_VERIFY(!run->Case.state().Vehicle.aiMarka.str().isEmpty());
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Сохранить изменения?"));
}

void TestDesktopIntegration::dialogsStartInTheLastFolder()
{
    auto run = freshRun();
    QVERIFY(run);
    QStringList folders;
    QString answer;
    FileDialogs::setAnswerer([&](FileDialogs::Mode, const QString&, const QString& folder, const QString&) {
        folders << folder;
        return answer;
    });
    QDir(m_user->path()).mkpath(QStringLiteral("Дела/2026"));
    const QString chosen = m_user->filePath(QStringLiteral("Дела/2026/first.exp"));
    {
        MainWindow w(*run);
        answer = chosen;
        QVERIFY(w.saveCase());
        answer.clear();
        QVERIFY(!w.loadCase());
    }
    // The next run remembers it too.
    MainWindow again(*run);
    answer.clear();
    QVERIFY(!again.loadCase());
    QCOMPARE(folders.size(), 3);
    QCOMPARE(folders[0], CaseFolderPath());
    QCOMPARE(QDir(folders[1]).canonicalPath(), QFileInfo(chosen).canonicalPath());
    QCOMPARE(QDir(folders[2]).canonicalPath(), QFileInfo(chosen).canonicalPath());
}

// Two minutes after a change the whole case goes to the recovery file (never to the user's own file); a run
// that dies leaves it, and the next start offers it back: every value and the document return, unsaved.
void TestDesktopIntegration::autosaveAndRecoveryAfterACrash()
{
    QDateTime now = QDateTime(QDate(2026, 3, 5), QTime(14, 7), Qt::LocalTime);
    const QString recovery = RecoveryFilePath();
    QVERIFY(recovery.startsWith(m_user->path()));
    QStringList values;
    QString documentText;
    QByteArray userFile;
    const QString own = m_user->filePath(QStringLiteral("own.exp"));
    {
        auto run = freshRun();
        QVERIFY(run);
        MainWindow w(*run);
        FileDialogs::setAnswerer(
            [&](FileDialogs::Mode, const QString&, const QString&, const QString&) { return own; });
        QVERIFY(w.saveCase());
        userFile = test::readFile(own);
        auto autosave = std::make_unique<CaseAutosave>(w);
        autosave->setClock([&] { return now; });
        QVERIFY(autosave->start());
        autosave->tick();
        QVERIFY(!QFileInfo::exists(recovery)); // nothing changed

        enterWork(w);
        now = now.addSecs(CaseAutosave::kIntervalSeconds - 1);
        autosave->tick();
        QVERIFY(!QFileInfo::exists(recovery)); // not yet two minutes
        now = now.addSecs(2);
        autosave->tick();
        QVERIFY(QFileInfo::exists(recovery));
        QCOMPARE(test::readFile(own), userFile);
        values =
            CaseTextLines(run->Case.state(), StoredResultsOf(run->Case.state())) + CaseExtraLines(run->Case.state());
        documentText = w.editor()->toPlainText();
        // The process dies here: no clean exit, no discard.
    }
    QVERIFY(QFileInfo::exists(recovery));

    auto run = freshRun();
    QVERIFY(run);
    MainWindow w(*run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    CaseAutosave autosave(w);
    QVERIFY(autosave.start());
    {
        QFile file(recovery);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(now, QFileDevice::FileModificationTime));
    }
    // While the question waits, the timer and the session's end leave the offered file alone.
    autosave.setClock([&] { return now; });
    bool keptWhileAsking = false;
    MessageBoxes::setAnswerer([&](const ShownMessage& m) {
        m_shown << m;
        now = now.addSecs(3 * CaseAutosave::kIntervalSeconds);
        autosave.tick();
        autosave.writeNow();
        autosave.discard();
        keptWhileAsking = QFileInfo::exists(recovery);
        return QMessageBox::Yes;
    });
    QVERIFY(autosave.offerRecovery());
    QVERIFY(keptWhileAsking);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Восстановить несохраненное заключение от 05.03.2026 14:09?"));
    QCOMPARE(m_shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(CaseTextLines(run->Case.state(), StoredResultsOf(run->Case.state())) + CaseExtraLines(run->Case.state()),
             values);
    QCOMPARE(w.editor()->toPlainText(), documentText);
    QVERIFY(w.isModified());
    QVERIFY(QFileInfo::exists(recovery)); // still unsaved
    QCOMPARE(test::readFile(own), userFile);
    // The work belongs to its file again: "Сохранить" writes it without asking for a name.
    QCOMPARE(w.caseFile(), own);
    bool asked = false;
    FileDialogs::setAnswerer([&](FileDialogs::Mode, const QString&, const QString&, const QString&) {
        asked = true;
        return QString();
    });
    QVERIFY(w.saveCase());
    QVERIFY(!asked);
    QVERIFY(test::readFile(own) != userFile);
    QVERIFY(!w.isModified());
    // A clean exit leaves nothing to recover.
    autosave.discard();
    QVERIFY(!QFileInfo::exists(recovery));
    QVERIFY(!QFileInfo::exists(recovery + QStringLiteral(".file")));
}

void TestDesktopIntegration::recoveryDeclinedOrSaved()
{
    const QString recovery = RecoveryFilePath();
    auto run = freshRun();
    QVERIFY(run);
    MainWindow w(*run);
    QDateTime now = QDateTime::currentDateTimeUtc();
    CaseAutosave autosave(w);
    autosave.setClock([&] { return now; });
    QVERIFY(autosave.start());

    enterWork(w);
    autosave.writeNow(); // the session ends
    QVERIFY(QFileInfo::exists(recovery));
    answerBoxes({QMessageBox::No});
    QVERIFY(!autosave.offerRecovery());
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(!QFileInfo::exists(recovery));

    now = now.addSecs(CaseAutosave::kIntervalSeconds);
    autosave.tick();
    QVERIFY(QFileInfo::exists(recovery));
    FileDialogs::setAnswerer([&](FileDialogs::Mode, const QString&, const QString&, const QString&) {
        return m_user->filePath(QStringLiteral("saved.exp"));
    });
    QVERIFY(w.saveCase());
    QVERIFY(!QFileInfo::exists(recovery));
    // Saved work is not written again.
    now = now.addSecs(CaseAutosave::kIntervalSeconds);
    autosave.tick();
    QVERIFY(!QFileInfo::exists(recovery));
    // A recovery file older than the last save (one the save could not remove) holds nothing to offer.
    QVERIFY(QFile::copy(sample(QStringLiteral("market-value.exp")), recovery));
    {
        QFile file(recovery);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60), QFileDevice::FileModificationTime));
    }
    m_shown.clear();
    QVERIFY(!autosave.offerRecovery());
    QVERIFY(m_shown.isEmpty());
    QVERIFY(!QFileInfo::exists(recovery));
}

// A recovery file that cannot be written is told once (not every two minutes) and leaves the user's file alone.
void TestDesktopIntegration::recoveryWriteFailureToldOnce()
{
    auto run = freshRun();
    QVERIFY(run);
    MainWindow w(*run);
    const QString own = m_user->filePath(QStringLiteral("own.exp"));
    FileDialogs::setAnswerer([&](FileDialogs::Mode, const QString&, const QString&, const QString&) { return own; });
    QVERIFY(w.saveCase());
    const QByteArray userFile = test::readFile(own);
    // A folder where the recovery file belongs: no write can put a file there.
    QVERIFY(QDir().mkpath(RecoveryFilePath()));
    QDateTime now = QDateTime::currentDateTimeUtc();
    CaseAutosave autosave(w);
    autosave.setClock([&] { return now; });
    QVERIFY(autosave.start());
    enterWork(w);
    autosave.writeNow();
    for (int i = 0; i < 3; ++i) {
        now = now.addSecs(CaseAutosave::kIntervalSeconds);
        autosave.tick();
    }
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, QMessageBox::Warning);
    QVERIFY2(m_shown[0].text.contains(QStringLiteral("файл восстановления")), qPrintable(m_shown[0].text));
    QCOMPARE(test::readFile(own), userFile);
    QVERIFY(w.isModified());
    // While the changes are unprotected the status bar says so; saved, they need no protection.
    const auto* mark = w.findChild<QLabel*>(QStringLiteral("lblUnprotected"));
    QVERIFY(mark && !mark->isHidden());
    QVERIFY(autosave.unprotected());
    answerBoxes({QMessageBox::Yes}); // overwrite
    QVERIFY(w.saveCase());
    autosave.discard();
    QVERIFY(mark->isHidden());
}

// The recovery file cannot be taken at start (its lock cannot be written): said once, naming the folder, and the
// status bar marks the unsaved case as unprotected.
void TestDesktopIntegration::recoveryLockFailureToldAtStart()
{
    auto run = freshRun();
    QVERIFY(run);
    MainWindow w(*run);
    QVERIFY(QDir().mkpath(RecoveryFilePath() + QStringLiteral(".lock")));
    QDateTime now = QDateTime::currentDateTimeUtc();
    CaseAutosave autosave(w);
    autosave.setClock([&] { return now; });
    QVERIFY(!autosave.start());
    QCOMPARE(m_shown.size(), 1);
    const QString folder = QDir::toNativeSeparators(QFileInfo(RecoveryFilePath()).absolutePath());
    QVERIFY2(m_shown[0].text.contains(folder), qPrintable(m_shown[0].text));
    QVERIFY(!autosave.unprotected());
    enterWork(w);
    for (int i = 0; i < 2; ++i) {
        now = now.addSecs(CaseAutosave::kIntervalSeconds);
        autosave.tick();
    }
    QVERIFY(autosave.unprotected());
    const auto* mark = w.findChild<QLabel*>(QStringLiteral("lblUnprotected"));
    QVERIFY(mark && !mark->isHidden());
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(!QFileInfo::exists(RecoveryFilePath()));
}

void TestDesktopIntegration::oneProgramKeepsTheRecoveryFile()
{
    RecoveryStore first;
    RecoveryStore second;
    QVERIFY(first.claim());
    QVERIFY(!second.claim());
}

// "Справка" opens the user's manual at its contents, without a message; its window tells the version, the bulletin's
// issue and the user's data folder.
void TestDesktopIntegration::helpTellsVersionAndDataFolder()
{
    auto run = freshRun();
    QVERIFY(run);
    MainWindow w(*run);
    test::action(w, "btnHelp")->trigger();
    QVERIFY2(m_shown.isEmpty(), qPrintable(m_shown.value(0).text));
    HelpWindow* help = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* h = qobject_cast<HelpWindow*>(window); h && h->isVisible()) {
            help = h;
        }
    }
    QVERIFY(help);
    QCOMPARE(QFileInfo(help->source().toLocalFile()).fileName(), QStringLiteral("index.md"));
    QVERIFY(!help->browser()->document()->isEmpty());
    const QString text = test::control<QLabel>(help, "lblFacts")->text();
    QVERIFY2(text.contains(QStringLiteral("Версия программы: " QVX_TEST_VERSION)), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Выпуск бюллетеня: 60")));
    QVERIFY(text.contains(QStringLiteral("Данные пользователя: ") + QDir::toNativeSeparators(m_user->path())));
}

QTEST_MAIN(TestDesktopIntegration)
#include "tst_desktop_integration.moc"
