// Tests of the snippet notebook: its file read and written as a table of cases (no file, LF, CR LF, the code
// page, an unreadable file, a folder that cannot be written), and the window from its three places in both
// languages, with F12 and the edits kept per language.
#include "app/forms/main_window.h"
#include "app/forms/startup.h"
#include "calculator/forms/calculator_dialog.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "report/forms/snippet_notebook_dialog.h"
#include "report/forms/research_part_dialog.h"
#include "report/snippet_notebook.h"
#include "support/controls.h"
#include "support/modal_driving.h"
#include "support/step_run.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/codepage.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace qvx;
using qvx::test::ModalScript;

namespace {

// Encodes text in the notebook file's code page, so rows can state their expected bytes as
// readable Cyrillic instead of byte values.
QByteArray cp1251(const QString& text)
{
    return toCp1251(text);
}

// Types the text key by key, Cyrillic letters included.
void type(QWidget* w, const QString& text)
{
    // Each character goes as its own click with Qt::Key_unknown and the character as the event
    // text, so letters with no key code on the test keyboard still reach the editor as typed text.
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

} // namespace

// Each slot runs between init and cleanup with fresh temporary program and user folders, so no
// file, answer or recorded message carries over from one case to the next.
class TestNotebook : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void reading_data();
    void reading();
    void unreadableFile();
    void writing_data();
    void writing();
    void writeRefused();
    void unchangedMemoLeavesTheFile();
    void editsKeptPerLanguage_data();
    void editsKeptPerLanguage();
    void threeEntryPoints_data();
    void threeEntryPoints();
    void f12SavesFirstAndKeepsTheCaret();
    void failedWriteAsksBeforeClosing();
    void unreadableFileGivesReadOnlyMemo();

private:
    QString programFile(bool ukr) const
    {
        return m_program->filePath(ukr ? "data/unotebook.txt" : "data/notebook.txt");
    }
    QString userFile(bool ukr) const { return m_user->filePath(ukr ? "data/unotebook.txt" : "data/notebook.txt"); }

    // Every message box raised by the code under test, in the order shown, recorded by the
    // answerer set in init.
    QList<ShownMessage> m_shown;
    // The button the answerer gives back when the box offers it; tests change it just before the
    // step that asks.
    QMessageBox::StandardButton m_answer = QMessageBox::Ok;
    // Program and user roots handed to ProgramPaths; each QTemporaryDir removes its folder when
    // init replaces it or the test object is destroyed.
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_user;
    // Settings and data of one run; its Settings.Ukr chooses which language's notebook a dialog
    // opens.
    std::unique_ptr<test::StepRun> m_run;
};

void TestNotebook::init()
{
    m_shown.clear();
    m_answer = QMessageBox::Ok;
    // A box that does not offer m_answer gets Ok; e.g. with m_answer set to No, a failure report
    // offering only Ok is answered Ok and the following question is answered No.
    MessageBoxes::setAnswerer([this](const ShownMessage& m) {
        m_shown << m;
        return m.buttons.testFlag(m_answer) ? m_answer : QMessageBox::Ok;
    });
    // Any file dialog is answered with an empty path.
    FileDialogs::setAnswerer(
        [](FileDialogs::Mode, const QString&, const QString&, const QString&) { return QString(); });
    m_program = std::make_unique<QTemporaryDir>();
    m_user = std::make_unique<QTemporaryDir>();
    // Only the program root gets a data folder; the user root starts without one, so a write has
    // to create it and a test can put a plain file in its place.
    QDir(m_program->path()).mkpath(QStringLiteral("data"));
    // Both roots point at the temporary folders, so reads and writes stay inside this test.
    ProgramPaths::setRoots(m_program->path(), m_user->path());
    m_run = std::make_unique<test::StepRun>();
}

void TestNotebook::cleanup()
{
    // The seams are put back before the run is released.
    test::ResetTestSeams();
    m_run.reset();
}

void TestNotebook::reading_data()
{
    QTest::addColumn<QByteArray>("bytes"); // nothing: no file
    // With inUserFolder the bytes go to the user's copy while the program copy keeps "shipped", so
    // the row shows which copy is read.
    QTest::addColumn<bool>("inUserFolder");
    QTest::addColumn<QString>("memo");

    QTest::newRow("no file") << QByteArray() << false << "";
    QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << false << "one\ntwo";
    QTest::newRow("LF") << QByteArray("one\ntwo\n") << false << "one\ntwo";
    QTest::newRow("no last line end") << QByteArray("one\r\ntwo") << false << "one\ntwo";
    QTest::newRow("empty lines kept") << QByteArray("one\r\n\r\n\r\ntwo\r\n\r\n") << false << "one\n\n\ntwo\n";
    QTest::newRow("Windows-1251") << cp1251(QStringLiteral("«№ 5» і ї є ґ Ґ\r\n")) << false
                                  << QStringLiteral("«№ 5» і ї є ґ Ґ");
    QTest::newRow("the user's copy wins") << QByteArray("mine\r\n") << true << "mine";
}

void TestNotebook::reading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, inUserFolder);
    QFETCH(QString, memo);
    // The program copy always starts as "shipped"; the no-file row removes it, which is why empty
    // bytes mean Missing rather than an empty file.
    test::writeFile(programFile(false), "shipped\r\n");
    if (bytes.isEmpty()) {
        QFile::remove(programFile(false));
    } else if (inUserFolder) {
        QDir(m_user->path()).mkpath(QStringLiteral("data"));
        test::writeFile(userFile(false), bytes);
    } else {
        test::writeFile(programFile(false), bytes);
    }
    // CR LF and LF both read as \n and only the last line end is dropped:
    // "one\r\n\r\n\r\ntwo\r\n\r\n" reads as "one\n\n\ntwo\n".
    const NotebookFile f = ReadNotebook(false);
    QCOMPARE(f.state, bytes.isEmpty() ? NotebookFile::State::Missing : NotebookFile::State::Read);
    QCOMPARE(f.text, memo);
    // The other language's file is another file.
    QCOMPARE(ReadNotebook(true).state, NotebookFile::State::Missing);
}

void TestNotebook::unreadableFile()
{
    QDir(m_program->path()).mkpath(QStringLiteral("data/notebook.txt")); // a folder where the file should be
    const NotebookFile f = ReadNotebook(false);
    QCOMPARE(f.state, NotebookFile::State::Unreadable);
    // The error names the file, so a message built from it points the user at the path.
    QVERIFY(f.error.contains(QStringLiteral("notebook.txt")));
}

void TestNotebook::writing_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QByteArray>("bytes");
    // An empty memo writes a zero-byte file; otherwise every line, the last one included, ends in
    // CR LF.
    QTest::newRow("empty memo, empty file") << "" << QByteArray();
    QTest::newRow("each line ends in CR LF") << "one\n\ntwo" << QByteArray("one\r\n\r\ntwo\r\n");
    QTest::newRow("quotes and number sign") << QStringLiteral("«№»") << QByteArray("\xAB\xB9\xBB\r\n");
    // The hryvnia sign has no place in the code page, so it is written as "грн" instead of
    // refusing the write.
    QTest::newRow("hryvnia sign as its abbreviation")
        << QStringLiteral("100 ₴") << cp1251(QStringLiteral("100 грн\r\n"));
}

void TestNotebook::writing()
{
    QFETCH(QString, memo);
    QFETCH(QByteArray, bytes);
    QString error;
    // The second argument picks the Ukrainian file, which goes only to the user folder; the
    // program copy and the Russian file stay absent.
    QVERIFY2(WriteNotebook(memo, true, &error), qPrintable(error));
    QCOMPARE(test::readFile(userFile(true)), bytes);
    QVERIFY(!QFile::exists(programFile(true))); // the program folder is never written
    QVERIFY(!QFile::exists(userFile(false)));
    // Reading back gives the abbreviation, not the sign; replace changes memo in place, which is
    // its last use.
    QCOMPARE(ReadNotebook(true).text, memo.replace(QChar(0x20B4), QStringLiteral("грн")));
}

void TestNotebook::writeRefused()
{
    test::writeFile(programFile(false), "old\r\n");
    QString error;
    // Characters with no code-page byte refuse the whole write, and the error quotes them together
    // with the spaces between them dropped: "ok ✓ ☺" gives «✓☺».
    QVERIFY(!WriteNotebook(QStringLiteral("ok ✓ ☺"), false, &error));
    QVERIFY2(error.contains(QStringLiteral("«✓☺»")), qPrintable(error));
    // A folder that cannot take the file: the old text stays.
    QVERIFY(!WriteNotebook(QStringLiteral("ok ✓"), true, &error));
    // A plain file named data in the user root stops the folder being created, so writing "new"
    // fails with an error and the program copy still reads as "old".
    test::writeFile(m_user->filePath(QStringLiteral("data")), "a file where the folder should be");
    QVERIFY(!WriteNotebook(QStringLiteral("new"), false, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(ReadNotebook(false).text, QStringLiteral("old"));
}

// Opening and closing the window without an edit writes nothing: the file keeps its time and stays the program
// folder's.
void TestNotebook::unchangedMemoLeavesTheFile()
{
    test::writeFile(programFile(false), "one\ntwo\n");
    const QDateTime before = QFileInfo(programFile(false)).lastModified();
    {
        // The dialog reads the file of the language in m_run->Settings when it is constructed; the
        // text is checked after it is shown.
        SnippetNotebookDialog d(m_run->Settings);
        auto* mZag = test::control<QPlainTextEdit>(d, "mZag");
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(mZag->toPlainText(), QStringLiteral("one\ntwo"));
        // Escape closes the window; with no edit it neither writes nor asks, which the unchanged
        // time and the empty m_shown confirm.
        QTest::keyClick(mZag, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    }
    QVERIFY(!QFile::exists(userFile(false)));
    QCOMPARE(QFileInfo(programFile(false)).lastModified(), before);
    QVERIFY(m_shown.isEmpty());
}

void TestNotebook::editsKeptPerLanguage_data()
{
    QTest::addColumn<bool>("ukr");
    QTest::newRow("Russian") << false;
    QTest::newRow("Ukrainian") << true;
}

// An edit reaches the language's own file in the user's folder and is there at the next opening (as after a
// restart); the other language's notebook never sees it.
void TestNotebook::editsKeptPerLanguage()
{
    QFETCH(bool, ukr);
    const test::MessageLanguage language(ukr);
    // Each language's program copy holds different text, so the memo shows which file was opened.
    test::writeFile(programFile(false), cp1251(QStringLiteral("русская строка\r\n")));
    test::writeFile(programFile(true), cp1251(QStringLiteral("український рядок\r\n")));
    m_run->Settings.Ukr = ukr;
    {
        SnippetNotebookDialog d(m_run->Settings);
        auto* btnCancel = test::control<QPushButton>(d, "btnCancel");
        auto* mZag = test::control<QPlainTextEdit>(d, "mZag");
        QCOMPARE(d.windowTitle(), ukr ? QStringLiteral("«Записна книжка» для заготівок")
                                      : QStringLiteral("«Записная книжка» для заготовок"));
        QCOMPARE(btnCancel->text(), ukr ? QStringLiteral("Вихід") : QStringLiteral("Выйти"));
        QCOMPARE(d.size(), QSize(688, 446));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(mZag->toPlainText(), ukr ? QStringLiteral("український рядок") : QStringLiteral("русская строка"));
        mZag->moveCursor(QTextCursor::End);
        // Return then typing adds a new line; closing with the Cancel button still writes the
        // edited memo.
        QTest::keyClick(mZag, Qt::Key_Return);
        type(mZag, QStringLiteral("№ 7 ї"));
        QTest::mouseClick(btnCancel, Qt::LeftButton);
        QVERIFY(!d.isVisible());
    }
    // The file holds the program copy's line plus the typed one, each ending in CR LF, in the code
    // page, in the user folder of this language only.
    QCOMPARE(test::readFile(userFile(ukr)), cp1251(ukr ? QStringLiteral("український рядок\r\n№ 7 ї\r\n")
                                                       : QStringLiteral("русская строка\r\n№ 7 ї\r\n")));
    QVERIFY(!QFile::exists(userFile(!ukr)));
    // A new dialog reads the user's copy, which wins over the program copy, so the typed line is
    // there.
    SnippetNotebookDialog again(m_run->Settings);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QVERIFY(test::control<QPlainTextEdit>(again, "mZag")->toPlainText().endsWith(QStringLiteral("\n№ 7 ї")));
}

void TestNotebook::threeEntryPoints_data()
{
    QTest::addColumn<bool>("ukr");
    QTest::addColumn<QString>("place");
    // Two languages by four places give eight rows; the research form's button and F10 count as
    // one place reached two ways.
    for (const bool ukr : {false, true}) {
        for (const char* place : {"menu", "context menu", "research form button", "research form F10"}) {
            QTest::addRow("%s, %s", ukr ? "Ukrainian" : "Russian", place) << ukr << QString::fromLatin1(place);
        }
    }
}

// "Наборы заготовок" of "По умолч." (the same menu is the editor's own), and the research-part form's button
// and F10: each opens the notebook of the program's language.
void TestNotebook::threeEntryPoints()
{
    QFETCH(bool, ukr);
    QFETCH(QString, place);
    const test::MessageLanguage language(ukr);
    // Loads the demo program of this language with the user folder as its user root; its notebook
    // text is what the last checks look for.
    test::useDemoProgram(ukr, m_user->path());
    QVERIFY(test::LoadProgramData(*m_run));
    QCOMPARE(m_run->Settings.Ukr, ukr);
    const std::unique_ptr<RunState> whole = test::WholeRun(*m_run);
    MainWindow w(*whole);
    auto* miNotebook = test::action(w, "miNotebook");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(miNotebook->text(), ukr ? QStringLiteral("Заготівки") : QStringLiteral("Наборы заготовок"));

    QString shown;
    // Records the memo text and rejects, handing control back to whatever opened the notebook.
    const auto readAndClose = [&](QWidget* d) {
        auto* notebook = qobject_cast<SnippetNotebookDialog*>(d);
        shown = test::control<QPlainTextEdit>(notebook, "mZag")->toPlainText();
        notebook->reject();
    };
    // Script steps are matched by class name in the order given; finished() is true once every
    // step has run.
    ModalScript script;
    if (place.startsWith(u"research")) {
        // The research form opens from miResearch, opens the notebook by F10 or its button, and is
        // closed after the notebook, so three steps are needed.
        script.then("qvx::ResearchPartDialog", [&](QWidget* d) {
            auto* form = qobject_cast<ResearchPartDialog*>(d);
            if (place.endsWith(u"F10")) {
                QTest::keyClick(form, Qt::Key_F10);
            } else {
                QTest::mouseClick(test::control<QPushButton>(form, "btnNotebook"), Qt::LeftButton);
            }
        });
        script.then("qvx::SnippetNotebookDialog", readAndClose);
        script.then("qvx::ResearchPartDialog", [](QWidget* d) { qobject_cast<QDialog*>(d)->reject(); });
        test::action(w, "miResearch")->trigger();
    } else {
        script.then("qvx::SnippetNotebookDialog", readAndClose);
        if (place == u"menu") {
            miNotebook->trigger();
        } else {
            auto* editor = w.findChild<QWidget*>(QStringLiteral("reEditor"));
            QVERIFY(editor);
            // The menu is found through the action's associated objects, the same menu the editor
            // shows as its context menu.
            QMenu* menu = miNotebook->associatedObjects().isEmpty()
                              ? nullptr
                              : qobject_cast<QMenu*>(miNotebook->associatedObjects().first());
            QVERIFY(menu);
            // Queued before the event is sent, this runs once the menu's own loop is running: it
            // selects miNotebook and presses Return.
            QTimer::singleShot(0, menu, [menu, &w] {
                menu->setActiveAction(test::action(w, "miNotebook"));
                QTest::keyClick(menu, Qt::Key_Return);
            });
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10), editor->mapToGlobal(QPoint(10, 10)));
            QApplication::sendEvent(editor, &event);
            // The notebook opens from inside the menu's loop, so the test waits until the script
            // has run.
            QTRY_VERIFY(script.finished());
        }
    }
    // waitingFor names the dialog the script still expects, giving the reason on failure.
    QVERIFY2(script.finished(), qPrintable(script.waitingFor()));
    QVERIFY(
        shown.startsWith(ukr ? QStringLiteral("Автомобіль представлено") : QStringLiteral("Автомобиль представлен")));
    QVERIFY(shown.contains(QStringLiteral("\n\n"))); // the empty line
}

// F12 writes the memo before the calculator opens; when it closes the memo is the same, caret and all.
void TestNotebook::f12SavesFirstAndKeepsTheCaret()
{
    // The memo opens as "first\nsecond"; typing at the end makes "first\nsecond line", and the
    // caret is then set to 3, inside "first".
    test::writeFile(programFile(false), "first\r\nsecond\r\n");
    SnippetNotebookDialog d(m_run->Settings);
    auto* mZag = test::control<QPlainTextEdit>(d, "mZag");
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    mZag->moveCursor(QTextCursor::End);
    QTest::keyClicks(mZag, QStringLiteral(" line"));
    QTextCursor caret = mZag->textCursor();
    caret.setPosition(3);
    mZag->setTextCursor(caret);
    QByteArray onDisk;
    ModalScript script;
    // Reading the file while the calculator is showing proves the memo was written before it
    // opened.
    script.then("qvx::CalculatorDialog", [&](QWidget* k) {
        onDisk = test::readFile(userFile(false));
        qobject_cast<QDialog*>(k)->reject();
    });
    QTest::keyClick(mZag, Qt::Key_F12);
    QVERIFY(script.finished());
    QCOMPARE(onDisk, QByteArray("first\r\nsecond line\r\n"));
    QCOMPARE(mZag->toPlainText(), QStringLiteral("first\nsecond line"));
    // After the calculator closes, the text and the caret position 3 are both unchanged.
    QCOMPARE(mZag->textCursor().position(), 3);
    QVERIFY(m_shown.isEmpty());
}

// A write that fails is told, and closing asks first: "No" keeps the window and the edit.
void TestNotebook::failedWriteAsksBeforeClosing()
{
    test::writeFile(programFile(false), "old\r\n");
    // A plain file in place of the user's data folder makes every write fail.
    test::writeFile(m_user->filePath(QStringLiteral("data")), "a file where the folder should be");
    SnippetNotebookDialog d(m_run->Settings);
    auto* mZag = test::control<QPlainTextEdit>(d, "mZag");
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    mZag->moveCursor(QTextCursor::End);
    QTest::keyClicks(mZag, QStringLiteral(" new"));
    // No answers the close question; the failure report offers only Ok and is answered Ok.
    m_answer = QMessageBox::No;
    QTest::keyClick(mZag, Qt::Key_Escape);
    QVERIFY(d.isVisible());
    // At least two boxes: the failure report and then the question, which must come last.
    QVERIFY(m_shown.size() >= 2);
    QCOMPARE(m_shown.last().text, QStringLiteral("Закрыть без сохранения?"));
    QCOMPARE(mZag->toPlainText(), QStringLiteral("old new"));
    // Yes lets the Cancel button close without saving; the program copy still holds "old".
    m_answer = QMessageBox::Yes;
    QTest::mouseClick(test::control<QPushButton>(d, "btnCancel"), Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(test::readFile(programFile(false)), QByteArray("old\r\n"));
}

void TestNotebook::unreadableFileGivesReadOnlyMemo()
{
    // A folder where the file should be makes the read Unreadable.
    QDir(m_program->path()).mkpath(QStringLiteral("data/notebook.txt"));
    SnippetNotebookDialog d(m_run->Settings);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Opening shows exactly one message naming the file and leaves the memo read-only; closing
    // adds no further message.
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(m_shown[0].text.contains(QStringLiteral("notebook.txt")));
    QVERIFY(test::control<QPlainTextEdit>(d, "mZag")->isReadOnly());
    d.reject();
    QCOMPARE(m_shown.size(), 1);
}

QTEST_MAIN(TestNotebook)
#include "tst_notebook.moc"
