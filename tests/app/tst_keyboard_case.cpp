// A whole market-value case from the keyboard alone, in the program's window over the demo program: New, the
// vehicle taken from the bulletin with its inspection, the introduction with its question, the coefficients, the
// calculation window, the conclusion built, the case saved and the conclusion exported to PDF; every window opened,
// filled and left with keys, as a user without a mouse works. The С of the saved case is the tool's.
#include "app/forms/main_window.h"
#include "app/forms/startup.h"
#include "bulletin/forms/bulletin_browser.h"
#include "case/case_state.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "support/controls.h"
#include "support/modal_driving.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/float_format.h"
#include "valuation/market_value.h"
#include "widgets/button_mnemonics.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <memory>

using namespace qvx;

namespace {

// As the desktop's window manager does when a dialog over a window closes, the window under it is the active one
// again (the offscreen platform leaves that to the test): the keys go to it.
bool activate(QWidget* window)
{
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
    }
    return QTest::qWaitForWindowActive(window);
}

// Where the keys of a window go: the control with the focus in it, else the window itself.
QWidget* keyTarget(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == window ? focus : window;
}

// Presses a key in a window and lets what it starts run (a dialog it opens is driven meanwhile).
void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    activate(window);
    QTest::keyClick(keyTarget(window), key, modifiers);
    QApplication::processEvents();
}

// Types a text key by key where the focus is, Cyrillic letters included.
void type(QWidget* window, const QString& text)
{
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Click, keyTarget(window), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Alt and a letter, Cyrillic as well: the key with the letter it types.
void pressLetter(QWidget* target, QKeyCombination key)
{
    const QString text(QChar(static_cast<char16_t>(key.key())).toLower());
    QTest::sendKeyEvent(QTest::Click, target, static_cast<Qt::Key>(key.key()), text, key.keyboardModifiers());
}

// Presses a button as the user does without a mouse: Alt and the letter its caption underlines. A button pressed
// from the keyboard acts a moment later, as it is drawn pressed: the wait lets it act (and the dialog it opens run).
bool pressButton(QWidget* window, const char* name)
{
    auto* button = test::control<QAbstractButton>(window, name);
    if (!button) {
        return false;
    }
    const QKeySequence letter = QKeySequence::mnemonic(button->text());
    if (letter.isEmpty()) {
        qWarning("%s \"%s\" underlines no letter", name, qPrintable(button->text()));
        return false;
    }
    if (!activate(window)) {
        return false;
    }
    pressLetter(keyTarget(window), letter[0]);
    QTest::qWait(300);
    return true;
}

// Presses Tab until the focus is in `target`; false when it never comes there.
bool tabTo(QWidget* window, QWidget* target)
{
    for (int i = 0; i < 60 && QApplication::focusWidget() != target; ++i) {
        press(window, Qt::Key_Tab);
    }
    return QApplication::focusWidget() == target;
}

// The value of a line "name: value" of the tool's output.
QString lineValue(const QString& out, const QString& name)
{
    for (const QString& line : out.split(u'\n')) {
        if (line.startsWith(name + QStringLiteral(": "))) {
            return line.mid(name.size() + 2).trimmed();
        }
    }
    return {};
}

// Closes the modal windows left open once the test has failed (or a window it waits for never comes), so that a
// failure ends the test instead of leaving it waiting for a key.
class FailureCloser {
public:
    FailureCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (!QTest::currentTestFailed() && !m_given) {
                return;
            }
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                // The window the work stopped in, and where its focus was.
                QWidget* focus = QApplication::focusWidget();
                qWarning("closing %s, the focus in %s", d->metaObject()->className(),
                         focus ? qPrintable(focus->objectName()) : "nothing");
                d->reject();
            }
        });
        m_timer.start(200);
        // Far longer than the work takes.
        QTimer::singleShot(std::chrono::minutes(3), &m_timer, [this] { m_given = true; });
    }
    bool gaveUp() const { return m_given; }

private:
    QTimer m_timer;
    bool m_given = false;
};

} // namespace

class TestKeyboardCase : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wholeCaseFromTheKeyboard();

private:
    std::unique_ptr<QTemporaryDir> m_user;
    QList<ShownMessage> m_shown;
};

void TestKeyboardCase::initTestCase()
{
    // As the program starts: the buttons underline their letters.
    ButtonMnemonics::watch();
}

void TestKeyboardCase::init()
{
    m_user = std::make_unique<QTemporaryDir>();
    m_shown.clear();
}

void TestKeyboardCase::cleanup()
{
    test::ResetTestSeams();
    m_user.reset();
}

void TestKeyboardCase::wholeCaseFromTheKeyboard()
{
    test::useDemoProgram(false, m_user->path());
    RunState run;
    QVERIFY(LoadProgramData(run, nullptr));
    QVERIFY(test::restoreEnvironmentNumbers());
    // The message boxes: New is wanted, a bulletin record without a variant of its own is taken as it is, the
    // rest is acknowledged.
    MessageBoxes::setAnswerer([this](const ShownMessage& m) {
        m_shown << m;
        if (m.buttons.testFlag(QMessageBox::Yes)) {
            return m.text.contains(QStringLiteral("вариантов исполнения")) ? QMessageBox::No : QMessageBox::Yes;
        }
        return QMessageBox::Ok;
    });
    // The desktop's file dialogs: the case and the PDF where the test keeps them.
    QTemporaryDir files;
    const QString casePath = files.filePath(QStringLiteral("keyboard.exp"));
    const QString pdfPath = files.filePath(QStringLiteral("keyboard.pdf"));
    FileDialogs::setAnswerer([&](FileDialogs::Mode mode, const QString& caption, const QString&, const QString&) {
        if (mode != FileDialogs::Mode::Save) {
            return QString();
        }
        return caption.contains(QStringLiteral("PDF")) ? pdfPath : casePath;
    });

    MainWindow w(run);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // Each window as it comes up, in the order the work opens them; a window opened from another is driven while
    // the other waits for it.
    QString vehicle;
    test::ModalScript script;
    script
        .then("qvx::VehicleDataDialog",
              [&](QWidget* m) {
                  QVERIFY(QTest::qWaitForWindowActive(m));
                  press(m, Qt::Key_F10); // the bulletin browser
                  vehicle = test::control<QLineEdit>(m, "edtMarka")->text();
                  QVERIFY(pressButton(m, "btnOsmotr"));
                  press(m, Qt::Key_Return, Qt::ControlModifier); // on to the introduction
              })
        .then("qvx::BulletinBrowser",
              [&](QWidget* b) {
                  QVERIFY(QTest::qWaitForWindowActive(b));
                  // A make, its model and a year, each a few rows down its list.
                  QCOMPARE(QApplication::focusWidget(), test::control<QWidget>(b, "lbxMarka"));
                  press(b, Qt::Key_Down);
                  press(b, Qt::Key_Down);
                  QVERIFY(tabTo(b, test::control<QWidget>(b, "lbxModel")));
                  press(b, Qt::Key_Down);
                  QVERIFY(tabTo(b, test::control<QWidget>(b, "lbxYear")));
                  press(b, Qt::Key_Down);
                  press(b, Qt::Key_Return);
              })
        .then("qvx::InspectionDialog",
              [&](QWidget* o) {
                  QVERIFY(QTest::qWaitForWindowActive(o));
                  // The date box starts empty: a step up gives the proposed day.
                  press(o, Qt::Key_Up);
                  QVERIFY(tabTo(o, test::control<QWidget>(o, "edtPrisut")));
                  type(o, QStringLiteral("гр. Петренко П.П."));
                  press(o, Qt::Key_Return);
              })
        .then("qvx::IntroductionDialog",
              [&](QWidget* i) {
                  QVERIFY(QTest::qWaitForWindowActive(i));
                  // A new case: the focus is in the conclusion's number.
                  QCOMPARE(QApplication::focusWidget(), test::control<QWidget>(i, "edtAktN"));
                  press(i, Qt::Key_A, Qt::ControlModifier);
                  type(i, QStringLiteral("17/3"));
                  QVERIFY(pressButton(i, "btnQuest1"));
                  press(i, Qt::Key_Return, Qt::ControlModifier); // on to the calculation
              })
        .then("qvx::QuestionDialog",
              [&](QWidget* q) {
                  QVERIFY(QTest::qWaitForWindowActive(q));
                  press(q, Qt::Key_Return);
              })
        .then("qvx::MarketValueDialog",
              [&](QWidget* c) {
                  QVERIFY(QTest::qWaitForWindowActive(c));
                  // The bulletin's price is Сд: Гк and Дз correct it.
                  press(c, Qt::Key_F9); // Гк
                  QVERIFY(pressButton(c, "btnSetDs"));
                  press(c, Qt::Key_Return, Qt::ControlModifier); // to the conclusion
              })
        .then("qvx::MileageCorrectionDialog",
              [&](QWidget* gk) {
                  QVERIFY(QTest::qWaitForWindowActive(gk));
                  press(gk, Qt::Key_Return, Qt::ControlModifier);
              })
        .then("qvx::IncreaseDecreaseDialog",
              [&](QWidget* ds) {
                  QVERIFY(QTest::qWaitForWindowActive(ds));
                  press(ds, Qt::Key_Return);
              })
        .then("qvx::DocumentParametersDialog", [&](QWidget* p) {
            QVERIFY(QTest::qWaitForWindowActive(p));
            press(p, Qt::Key_Return);
        });

    const FailureCloser closer;
    press(&w, Qt::Key_F4); // New
    press(&w, Qt::Key_F5); // the vehicle, then the introduction, the calculation and the conclusion
    QVERIFY(!closer.gaveUp());
    QVERIFY2(script.finished(), qPrintable(QStringLiteral("the work stopped before ") + script.waitingFor()));

    const CaseState& c = run.Case.state();
    QVERIFY(!vehicle.isEmpty());
    QCOMPARE(c.Vehicle.aiMarka.str(), vehicle);
    QVERIFY(c.Vehicle.aiBulet);
    QVERIFY(c.Vehicle.aiPriceBu > 0);
    QCOMPARE(c.ai_AktN.str(), QStringLiteral("17/3"));
    QCOMPARE(c.prisut.str(), QStringLiteral("гр. Петренко П.П."));
    QVERIFY(c.Question.dateOsmotr > 0);
    const QString conclusion = w.editor()->toPlainText();
    QVERIFY2(conclusion.contains(vehicle), qPrintable(conclusion.left(400)));
    // Nothing on the way went wrong.
    for (const ShownMessage& m : std::as_const(m_shown)) {
        QVERIFY2(m.icon != QMessageBox::Critical && m.icon != QMessageBox::Warning, qPrintable(m.text));
    }

    // F2: a new case asks for its file.
    press(&w, Qt::Key_F2);
    QTRY_VERIFY(QFileInfo::exists(casePath));

    // The export button's drop-down, opened with its letter; its last item saves a PDF.
    QAction* exportAction = test::action(w, "btnExport");
    QVERIFY(exportAction);
    const QKeySequence exportLetter = QKeySequence::mnemonic(exportAction->iconText());
    QVERIFY2(!exportLetter.isEmpty(), qPrintable(exportAction->iconText()));
    bool menuSeen = false;
    QTimer menuDriver;
    connect(&menuDriver, &QTimer::timeout, this, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menuDriver.stop();
            menuSeen = true;
            for (int i = 0; i < menu->actions().size(); ++i) {
                QTest::keyClick(menu, Qt::Key_Down);
            }
            QVERIFY(menu->activeAction() == test::action(w, "miExportPdf"));
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    menuDriver.start(20);
    pressLetter(keyTarget(&w), exportLetter[0]);
    QTRY_VERIFY(menuSeen);
    QTRY_VERIFY(QFileInfo::exists(pdfPath));
    QVERIFY(QFileInfo(pdfPath).size() > 0);

    // The С of the case in the window is the tool's for the saved file.
    const test::CliRun value =
        test::runCli({QStringLiteral("case"), QStringLiteral("value"), casePath}, test::cliEnvironment(m_user->path()));
    QCOMPARE(value.code, 0);
    const QString toolC = lineValue(value.out, QStringLiteral("С"));
    QVERIFY2(!toolC.isEmpty(), qPrintable(value.out + value.err));
    QCOMPARE(toolC, Fixed2(MarketValueOf(c).c));
    QVERIFY(MarketValueOf(c).c > 0);
}

QTEST_MAIN(TestKeyboardCase)
#include "tst_keyboard_case.moc"
