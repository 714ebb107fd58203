// Tests of the calculator window under the offscreen platform: the buttons at the caret, Enter, the refusals,
// the clipboard, the line's limit; and every window that opens it, by its button and by F12.
#include "app/forms/main_window.h"
#include "valuation/forms/vehicle_data_dialog.h"
#include "app/forms/startup.h"
#include "bulletin/forms/bulletin_browser.h"
#include "bulletin/forms/new_vehicles_dialog.h"
#include "calculator/forms/calculator_dialog.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "report/forms/introduction_dialog.h"
#include "report/forms/snippet_notebook_dialog.h"
#include "report/forms/research_part_dialog.h"
#include "support/controls.h"
#include "support/modal_driving.h"
#include "support/step_run.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/dates.h"
#include "valuation/forms/percentage_indicator_dialog.h"
#include "valuation/forms/mileage_correction_dialog.h"
#include "valuation/forms/market_value_dialog.h"
#include "valuation/market_value.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace qvx;
using qvx::test::ModalScript;

namespace {

// Closes the calculator at the end of every script that expects one. An empty line shows that a
// new dialog was built rather than an old one shown again with its text still in it. Escape then
// closes it so the script can move on to its next window. A failed QCOMPARE returns from this
// helper only, so the script stays unfinished and the caller's check fails.
void closeCalculator(QWidget* w)
{
    QCOMPARE(test::control<QLineEdit>(w, "edtLine")->text(), QString()); // a fresh calculator each time
    QTest::keyClick(w, Qt::Key_Escape);
}

void pressF12(QWidget* w)
{
    // Sends F12 to the focused child, where a user's key would arrive, so a shortcut bound on the
    // dialog is reached through that child; a window with no focused child gets the key itself.
    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_F12);
}

} // namespace

// Each slot either drives a CalculatorDialog directly or walks the program's windows through
// ModalScript until a calculator opens; init and cleanup give every slot its own run state,
// message recorder and user folder.
class TestKalkula : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    // Each _data slot feeds the slot of the same name, one row at a time.
    void buttonsInsertAtTheCaret_data();
    void buttonsInsertAtTheCaret();
    void enterCalculatesAndEscCloses();
    void refusalShowsTheMessage_data();
    void refusalShowsTheMessage();
    void clipboard();
    void lineLimitRefusesWhole();
    void ukrainianWindow();
    void openersOfTheMainWindow();
    void openersOfTheCalculationWindow();
    void openerOfTheBulletinBrowser();
    void openersOfTheVehicleWindow();
    void openersOfTheIntroduction();

private:
    // Runs `act` (which opens a calculator from a shown window); true when one came up and was closed.
    bool opensCalculator(const std::function<void()>& act);
    void usedCar();

    // Holds every message box shown during a slot, recorded by the answerer that init installs;
    // refusals are checked by its size, title and text.
    QList<ShownMessage> m_shown;
    // Holds the settings, case and reference data the dialogs are built from; it is replaced for
    // each slot so one slot's changes never reach the next.
    std::unique_ptr<test::StepRun> m_run;
    // Temporary folder that ProgramPaths uses as the user root; it lives until the next init
    // replaces it.
    std::unique_ptr<QTemporaryDir> m_user;
};

void TestKalkula::init()
{
    m_shown.clear();
    // Message boxes are answered with Ok and appended to m_shown, so a dialog's error appears as
    // an entry there and no window waits for a click.
    test::answerWith(QMessageBox::Ok, &m_shown);
    // Every file dialog returns an empty path straight away.
    FileDialogs::setAnswerer(
        [](FileDialogs::Mode, const QString&, const QString&, const QString&) { return QString(); });
    m_run = std::make_unique<test::StepRun>();
    m_user = std::make_unique<QTemporaryDir>();
    // Must come after m_user is made, because its path becomes the user root.
    ProgramPaths::setRoots(test::programDir(), m_user->path());
}

void TestKalkula::cleanup()
{
    // Removes the seams installed in init before the run state is destroyed.
    test::ResetTestSeams();
    m_run.reset();
}

bool TestKalkula::opensCalculator(const std::function<void()>& act)
{
    // A single step: the first CalculatorDialog that comes up is checked and closed by
    // closeCalculator.
    ModalScript script;
    script.then("qvx::CalculatorDialog", closeCalculator);
    act();
    // Lets queued events of `act` run, so an opening that is posted rather than immediate still
    // happens before the script is asked; finished() stays false when no calculator appeared.
    QApplication::processEvents();
    return script.finished();
}

// A used car valued by its new price, as the Г and Гк dialogs need it.
void TestKalkula::usedCar()
{
    // Writes into m_run's case, so it must run before any dialog is built from m_run->Case.
    CaseState& c = m_run->Case;
    c.aiFullYear = 5;
    c.aiFullMonth = 3;
    c.ai_Sostav = DaysFromDate(QDate(2011, 8, 15));
    c.CurrencyRates = CurrencyTable{40, 0, 0.3, 50};
    c.BulletinNormMileage = 18;
    c.Vehicle.aiMarka = "Toyota Camry 2.4";
    c.Vehicle.aiV_dv = 2362;
    c.Vehicle.aiOtech = 1;
    c.Vehicle.aiBulet = true;
    c.Question.aiForm = kFormulaNewPrice;
    c.Vehicle.aiNewPrice = 10000;
    c.Question.aiValuta2 = 1;
    c.Question.aiProbeg = 96500;
    c.Calc.MileageBoxFilled = true;
}

void TestKalkula::buttonsInsertAtTheCaret_data()
{
    // Each row sets the line and the caret, clicks one button and gives the expected line, e.g.
    // "12" with caret 1 and btn7 gives "172", the digit going between the two.
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("after");

    QTest::newRow("digit in the middle") << "12" << 1 << "btn7"
                                         << "172";
    QTest::newRow("zero at the start") << "12" << 0 << "btn0"
                                       << "012";
    QTest::newRow("point") << "12" << 1 << "btnPoint"
                           << "1.2";
    QTest::newRow("plus") << "12" << 1 << "btnPlus"
                          << "1+2";
    QTest::newRow("minus") << "12" << 2 << "btnMinus"
                           << "12-";
    QTest::newRow("times") << "12" << 1 << "btnMultiply"
                           << "1*2";
    QTest::newRow("divide") << "12" << 1 << "btnDivide"
                            << "1/2";
    QTest::newRow("brackets") << "12" << 0 << "btnOpen"
                              << "(12";
    QTest::newRow("closing bracket") << "(12" << 3 << "btnClose"
                                     << "(12)";
    QTest::newRow("power") << "12" << 1 << "btnPower"
                           << "1^2";
    // The e and pi buttons insert decimal digits, not a symbol: "2*" with the caret at 2 becomes
    // "2*2.7182818".
    QTest::newRow("e as digits") << "2*" << 2 << "btnE"
                                 << "2*2.7182818";
    QTest::newRow("pi as digits") << "2*" << 2 << "btnPi"
                                  << "2*3.14159265";
    // Backspace removes the character left of the caret: "123" with caret 2 loses the "2" and
    // becomes "13"; at caret 0 there is nothing to its left and the line stays.
    QTest::newRow("backspace left of the caret") << "123" << 2 << "btnBackspace"
                                                 << "13";
    QTest::newRow("backspace at the start") << "123" << 0 << "btnBackspace"
                                            << "123";
}

void TestKalkula::buttonsInsertAtTheCaret()
{
    QFETCH(QString, line);
    QFETCH(int, caret);
    QFETCH(QString, button);
    QFETCH(QString, after);
    // A fresh dialog for each row, built from the run's settings only.
    CalculatorDialog d(m_run->Settings);
    auto* edtLine = test::control<QLineEdit>(d, "edtLine");
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    edtLine->setText(line);
    // The caret is placed after the text is set, because setText moves it to the end.
    edtLine->setCursorPosition(caret);
    auto* b = d.findChild<QPushButton*>(button);
    QVERIFY(b);
    // Tooltips may hold "\n" (the pi one does) but never a carriage return.
    QVERIFY(!b->toolTip().contains(u'\r'));
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(edtLine->text(), after);
    // The click must hand focus back to the line so typing continues where the button inserted.
    QVERIFY(edtLine->hasFocus());
}

void TestKalkula::enterCalculatesAndEscCloses()
{
    CalculatorDialog d(m_run->Settings);
    auto* btnCalc = test::control<QPushButton>(d, "btnCalc");
    auto* lblResult = test::control<QLabel>(d, "lblResult");
    auto* edtLine = test::control<QLineEdit>(d, "edtLine");
    // Title, button text and tooltips are checked before the dialog is shown; the result label
    // starts as "= " with nothing after it.
    QCOMPARE(d.windowTitle(), QStringLiteral("Калькулятор"));
    QCOMPARE(btnCalc->text(), QStringLiteral("Расчет"));
    QCOMPARE(test::control<QPushButton>(d, "btnPoint")->toolTip(),
             QStringLiteral("Точка, играет важную роль разделителя целой и дробной части чисел."));
    QVERIFY(test::control<QPushButton>(d, "btnPi")
                ->toolTip()
                .startsWith(QStringLiteral("Число 3.14 для тригонометрических функций.\n")));
    QCOMPARE(lblResult->text(), QStringLiteral("= "));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTest::keyClicks(edtLine, QStringLiteral("2+3*4"));
    QTest::keyClick(edtLine, Qt::Key_Return);
    // Return calculates with multiplication before addition: 2+3*4 gives 14.
    QCOMPARE(lblResult->text(), QStringLiteral("= 14"));
    // The typing appends to the line still in the box, giving 2+3*4*sqrt2 = 2 + 12 × 1.41421356…,
    // shown as 18.97056.
    QTest::keyClicks(edtLine, QStringLiteral("*sqrt2"));
    QTest::mouseClick(btnCalc, Qt::LeftButton);
    QCOMPARE(lblResult->text(), QStringLiteral("= 18.97056"));
    edtLine->clear();
    // Enter on an empty line clears the label back to "= " and raises no message, which is why
    // m_shown is still empty.
    QTest::keyClick(edtLine, Qt::Key_Enter);
    QCOMPARE(lblResult->text(), QStringLiteral("= "));
    QVERIFY(m_shown.isEmpty());
    QTest::keyClick(edtLine, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    // Escape closes the dialog as a rejection.
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

void TestKalkula::refusalShowsTheMessage_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    // Each row pairs a refused line with the exact message shown; a leading minus and "1E-3" are
    // refused rather than read as a negative number or an exponent.
    QTest::newRow("division by zero") << "1/0"
                                      << "Деление на ноль.";
    QTest::newRow("leading minus") << "-5"
                                   << "Пропущено число или действие; отрицательное число: NEG(5).";
    QTest::newRow("exponent with a minus") << "1E-3"
                                           << "Непонятно: 1E";
    QTest::newRow("open bracket") << "(2"
                                  << "Скобки не парные.";
    QTest::newRow("logarithm of zero") << "ln0"
                                       << "LN: аргумент вне области определения.";
}

// A refused line never shows "= 0": the label is "= " alone and the message says why.
void TestKalkula::refusalShowsTheMessage()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    CalculatorDialog d(m_run->Settings);
    auto* edtLine = test::control<QLineEdit>(d, "edtLine");
    auto* lblResult = test::control<QLabel>(d, "lblResult");
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // A first valid line leaves "= 7" in the label, so the later check proves that a refusal
    // clears an earlier result instead of keeping it.
    QTest::keyClicks(edtLine, QStringLiteral("7"));
    QTest::keyClick(edtLine, Qt::Key_Return);
    QCOMPARE(lblResult->text(), QStringLiteral("= 7"));
    edtLine->setText(line);
    QTest::keyClick(edtLine, Qt::Key_Return);
    QCOMPARE(lblResult->text(), QStringLiteral("= "));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].title, QStringLiteral("Калькулятор"));
    QCOMPARE(m_shown[0].text, message);
    // The dialog stays open after the message so the line can be corrected.
    QVERIFY(d.isVisible());
}

void TestKalkula::clipboard()
{
    // The process-wide clipboard; each step sets it before reading it back.
    QClipboard* clip = QGuiApplication::clipboard();
    CalculatorDialog d(m_run->Settings);
    auto* btnCopy = test::control<QPushButton>(d, "btnCopy");
    auto* edtLine = test::control<QLineEdit>(d, "edtLine");
    auto* btnPaste = test::control<QPushButton>(d, "btnPaste");
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    clip->setText(QStringLiteral("kept"));
    QTest::mouseClick(btnCopy, Qt::LeftButton);
    // Copy with no result yet leaves the clipboard as it was.
    QCOMPARE(clip->text(), QStringLiteral("kept")); // no result yet
    edtLine->setText(QStringLiteral("2^0.5"));
    QTest::keyClick(edtLine, Qt::Key_Return);
    QTest::mouseClick(btnCopy, Qt::LeftButton);
    // Copy puts only the number on the clipboard, without the label's "= ": 2^0.5 gives 1.41421.
    QCOMPARE(clip->text(), QStringLiteral("1.41421"));

    edtLine->setText(QStringLiteral("2*"));
    // Paste inserts at the caret: "(1+1)" at position 2 of "2*" gives "2*(1+1)".
    edtLine->setCursorPosition(2);
    clip->setText(QStringLiteral("(1+1)"));
    QTest::mouseClick(btnPaste, Qt::LeftButton);
    QCOMPARE(edtLine->text(), QStringLiteral("2*(1+1)"));
    edtLine->setCursorPosition(0);
    // Pasted at the start, the CR LF pair arrives as one space, so "3\r\n+" becomes "3 +" and the
    // line reads 3 + 2*2 = 7.
    clip->setText(QStringLiteral("3\r\n+"));
    QTest::mouseClick(btnPaste, Qt::LeftButton);
    QCOMPARE(edtLine->text(), QStringLiteral("3 +2*(1+1)"));
    QTest::keyClick(edtLine, Qt::Key_Return);
    QCOMPARE(test::control<QLabel>(d, "lblResult")->text(), QStringLiteral("= 7"));
}

// An edit that would make the line longer than 255 characters is refused whole, never cut.
void TestKalkula::lineLimitRefusesWhole()
{
    CalculatorDialog d(m_run->Settings);
    auto* edtLine = test::control<QLineEdit>(d, "edtLine");
    auto* btnPaste = test::control<QPushButton>(d, "btnPaste");
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // '1' plus 126 copies of "+1" is 1 + 252 = 253 characters, two short of the limit.
    const QString full = u'1' + QStringLiteral("+1").repeated(126); // 253 characters
    edtLine->setText(full);
    edtLine->setCursorPosition(full.size());
    // "+1+1" would make 257 characters, so both the button and Ctrl+V leave the line as it was
    // rather than pasting part of it.
    QGuiApplication::clipboard()->setText(QStringLiteral("+1+1"));
    QTest::mouseClick(btnPaste, Qt::LeftButton);
    QCOMPARE(edtLine->text(), full);
    QTest::keyClick(edtLine, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edtLine->text(), full);
    // Pi's digits would add more than two characters, so that insertion is refused too.
    QTest::mouseClick(test::control<QPushButton>(d, "btnPi"), Qt::LeftButton);
    QCOMPARE(edtLine->text(), full);
    // "+1" makes exactly 255, which is allowed; the 5 clicked next would make 256 and is refused.
    QGuiApplication::clipboard()->setText(QStringLiteral("+1"));
    QTest::mouseClick(btnPaste, Qt::LeftButton);
    QCOMPARE(edtLine->text().size(), 255);
    QTest::mouseClick(test::control<QPushButton>(d, "btn5"), Qt::LeftButton);
    QCOMPARE(edtLine->text().size(), 255);
    // The line is 1 followed by 127 copies of "+1", so it sums to 128.
    QTest::keyClick(edtLine, Qt::Key_Return);
    QCOMPARE(test::control<QLabel>(d, "lblResult")->text(), QStringLiteral("= 128"));
}

void TestKalkula::ukrainianWindow()
{
    // The settings flag and the message-language scope are both set before the dialog is built,
    // because its texts are checked straight after construction.
    m_run->Settings.Ukr = true;
    const test::MessageLanguage ukrainian(true);
    CalculatorDialog d(m_run->Settings);
    auto* edtLine = test::control<QLineEdit>(d, "edtLine");
    // The title is the same word in both languages; the calculate button's text differs.
    QCOMPARE(d.windowTitle(), QStringLiteral("Калькулятор"));
    QCOMPARE(test::control<QPushButton>(d, "btnCalc")->text(), QStringLiteral("Розрахунок"));
    for (QPushButton* b : d.findChildren<QPushButton*>()) {
        // Hints of our own: none of the Russian ones is left.
        QVERIFY2(!b->toolTip().contains(QStringLiteral("ы")), qPrintable(b->objectName()));
    }
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    edtLine->setText(QStringLiteral("1/0"));
    QTest::keyClick(edtLine, Qt::Key_Return);
    QCOMPARE(m_shown.size(), 1);
    // The refusal message follows the language as well.
    QCOMPARE(m_shown[0].text, QStringLiteral("Ділення на нуль."));
}

// The format toolbar's "Калькулятор" (also Ctrl+Alt+K and F12), and F12 in the research-part form and in the
// notebook; each opening is a fresh calculator.
void TestKalkula::openersOfTheMainWindow()
{
    // The main window needs the program's data loaded and a whole run state built from m_run.
    QVERIFY(test::LoadProgramData(*m_run));
    const std::unique_ptr<RunState> whole = test::WholeRun(*m_run);
    MainWindow w(*whole);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The toolbar action is found by its object name and triggered directly.
    QVERIFY(opensCalculator([&] { test::action(w, "btCalk")->trigger(); }));
    // The keys are the window's shortcuts: they work in the active window.
    w.activateWindow();
    // After each calculator closes, the main window is made active again and waited for, since its
    // shortcuts only fire in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(opensCalculator([&] { QTest::keyClick(&w, Qt::Key_F12); }));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(opensCalculator([&] { QTest::keyClick(&w, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier); }));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Shift+F12 must not open a calculator: the shortcut is F12 alone.
    QVERIFY(!opensCalculator([&] { QTest::keyClick(&w, Qt::Key_F12, Qt::ShiftModifier); }));

    {
        ModalScript script;
        // F12 inside the research-part form opens a calculator over it; after that closes, the
        // form is rejected to end the walk.
        script.then("qvx::ResearchPartDialog", pressF12)
            .then("qvx::CalculatorDialog", closeCalculator)
            .then("qvx::ResearchPartDialog", [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        test::action(w, "miResearch")->trigger();
        // On failure the message names the window the script was still waiting for.
        QVERIFY2(script.finished(), qPrintable(script.waitingFor()));
    }
    {
        ModalScript script;
        script.then("qvx::SnippetNotebookDialog", pressF12)
            .then("qvx::CalculatorDialog", closeCalculator)
            .then("qvx::SnippetNotebookDialog", [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        // The notebook is opened by its menu action and goes through the same three steps.
        test::action(w, "miNotebook")->trigger();
        QVERIFY2(script.finished(), qPrintable(script.waitingFor()));
    }
}

// "Калькулятор" and F12 of the calculation window, and of the dialogs it opens: Г and Гк (F8, F9), Кз, Дз, rates.
void TestKalkula::openersOfTheCalculationWindow()
{
    usedCar();
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* btnCalc = test::control<QPushButton>(w, "btnCalc");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The button is checked as enabled before the click, so a failure tells a disabled button
    // apart from a missing opening.
    QVERIFY(btnCalc->isEnabled());
    QVERIFY(opensCalculator([&] { QTest::mouseClick(btnCalc, Qt::LeftButton); }));
    QVERIFY(opensCalculator([&] { QTest::keyClick(&w, Qt::Key_F12); }));

    // Shared by the dialogs that have a btnCalk button; a failed QVERIFY returns from this lambda
    // only, leaving the script unfinished.
    const auto clickCalk = [](QWidget* d) {
        auto* b = d->findChild<QPushButton*>(QStringLiteral("btnCalk"));
        QVERIFY(b && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    };
    const auto reject = [](QWidget* d) { qobject_cast<QDialog*>(d)->reject(); };
    {
        ModalScript script;
        // Each sub-dialog gets two openings, button then F12, and ends rejected so control returns
        // to the market-value dialog.
        script.then("qvx::PercentageIndicatorDialog", clickCalk)
            .then("qvx::CalculatorDialog", closeCalculator)
            .then("qvx::PercentageIndicatorDialog", pressF12)
            .then("qvx::CalculatorDialog", closeCalculator)
            .then("qvx::PercentageIndicatorDialog", reject);
        // F8 on the market-value dialog opens the percentage-indicator dialog, and F9 below opens
        // the mileage-correction one.
        QTest::keyClick(&w, Qt::Key_F8);
        QVERIFY2(script.finished(), qPrintable(script.waitingFor()));
    }
    {
        ModalScript script;
        script.then("qvx::MileageCorrectionDialog", clickCalk)
            .then("qvx::CalculatorDialog", closeCalculator)
            .then("qvx::MileageCorrectionDialog", pressF12)
            .then("qvx::CalculatorDialog", closeCalculator)
            .then("qvx::MileageCorrectionDialog", reject);
        QTest::keyClick(&w, Qt::Key_F9);
        QVERIFY2(script.finished(), qPrintable(script.waitingFor()));
    }
    // Кз and Дз by their button and F12, the rates dialog by F12.
    for (const auto& [dialog, button] :
         {std::pair{"qvx::ReductionCoefficientDialog", test::control<QPushButton>(w, "btnSetKz")},
          std::pair{"qvx::IncreaseDecreaseDialog", test::control<QPushButton>(w, "btnSetDs")}}) {
        // The loop runs twice, once for each pair of dialog class name and the button that opens
        // it; the failure message puts the dialog's name before the step it was waiting for.
        ModalScript script;
        script.then(dialog, clickCalk)
            .then("qvx::CalculatorDialog", closeCalculator)
            .then(dialog, pressF12)
            .then("qvx::CalculatorDialog", closeCalculator)
            .then(dialog, reject);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY2(script.finished(), qPrintable(QStringLiteral("%1: %2").arg(dialog, script.waitingFor())));
    }
    {
        ModalScript script;
        // The rates dialog, opened by btnRates, is checked with F12 only.
        script.then("qvx::CurrencyRatesDialog", pressF12)
            .then("qvx::CalculatorDialog", closeCalculator)
            .then("qvx::CurrencyRatesDialog", reject);
        QTest::mouseClick(test::control<QPushButton>(w, "btnRates"), Qt::LeftButton);
        QVERIFY2(script.finished(), qPrintable(script.waitingFor()));
    }
}

// The bulletin browser of the main window: "Калькулятор" and F12, and those of the new-vehicle list it opens.
void TestKalkula::openerOfTheBulletinBrowser()
{
    // One script covers the browser and the list it opens, and ends by rejecting both, the list
    // first.
    ModalScript script;
    script
        .then("qvx::BulletinBrowser",
              [](QWidget* d) {
                  // In the browser the calculator is an action that gets triggered; in the list
                  // below it is a tool button that gets clicked.
                  auto* browser = qobject_cast<BulletinBrowser*>(d);
                  auto* btnKalk = test::action(browser, "btnKalk");
                  QVERIFY(btnKalk->isEnabled());
                  btnKalk->trigger();
              })
        .then("qvx::CalculatorDialog", closeCalculator)
        .then("qvx::BulletinBrowser", [](QWidget* d) { QTest::keyClick(d, Qt::Key_F12); })
        .then("qvx::CalculatorDialog", closeCalculator)
        // The new-vehicle list the browser opens (F10): its button and F12.
        .then("qvx::BulletinBrowser", [](QWidget* d) { QTest::keyClick(d, Qt::Key_F10); })
        .then("qvx::NewVehiclesDialog",
              [](QWidget* d) {
                  auto* list = qobject_cast<NewVehiclesDialog*>(d);
                  auto* btnKalk = test::control<QToolButton>(list, "btnKalk");
                  QVERIFY(btnKalk->isEnabled());
                  btnKalk->click();
              })
        .then("qvx::CalculatorDialog", closeCalculator)
        .then("qvx::NewVehiclesDialog", [](QWidget* d) { QTest::keyClick(d, Qt::Key_F12); })
        .then("qvx::CalculatorDialog", closeCalculator)
        .then("qvx::NewVehiclesDialog", [](QWidget* d) { qobject_cast<QDialog*>(d)->reject(); })
        .then("qvx::BulletinBrowser", [](QWidget* d) { qobject_cast<QDialog*>(d)->reject(); });
    // Opened with no parent window, from the run's case, reference data and settings.
    OpenBulletinBrowser(nullptr, m_run->Case, m_run->Reference, m_run->Settings);
    QVERIFY2(script.finished(), qPrintable(script.waitingFor()));
}

// The vehicle window of the wizard (F5): "Калькулятор (F12)" and F12.
void TestKalkula::openersOfTheVehicleWindow()
{
    // Same set-up as the main-window slot: data loaded and a whole run built.
    QVERIFY(test::LoadProgramData(*m_run));
    const std::unique_ptr<RunState> whole = test::WholeRun(*m_run);
    MainWindow w(*whole);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The vehicle window is reached through the btnMetric action; Escape there moves on, and the
    // parameters dialog that follows is rejected to end the walk.
    ModalScript script;
    script
        .then("qvx::VehicleDataDialog",
              [](QWidget* d) {
                  auto* metric = qobject_cast<VehicleDataDialog*>(d);
                  auto* btnCalc = test::control<QPushButton>(metric, "btnCalc");
                  QVERIFY(btnCalc->isEnabled());
                  QTest::mouseClick(btnCalc, Qt::LeftButton);
              })
        .then("qvx::CalculatorDialog", closeCalculator)
        .then("qvx::VehicleDataDialog", pressF12)
        .then("qvx::CalculatorDialog", closeCalculator)
        .then("qvx::VehicleDataDialog", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); })
        // The walk ends in the report build, whose parameters are not under test here.
        .then("qvx::DocumentParametersDialog", [](QWidget* d) { qobject_cast<QDialog*>(d)->reject(); });
    test::action(w, "btnMetric")->trigger();
    QVERIFY2(script.finished(), qPrintable(script.waitingFor()));
}

// The introduction (F6): "Калькулятор" and F12, and F12 of the question dialog it opens.
void TestKalkula::openersOfTheIntroduction()
{
    // The introduction dialog needs the program data loaded but is built from m_run alone, with no
    // main window.
    QVERIFY(test::LoadProgramData(*m_run));
    IntroductionDialog d(m_run->Case, m_run->Reference, m_run->Settings);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto* calculator = test::control<QPushButton>(d, "btnCalk");
    QVERIFY(calculator->isEnabled());
    // Both openings come from the dialog itself: its btnCalk button and F12.
    QVERIFY(opensCalculator([&] { QTest::mouseClick(calculator, Qt::LeftButton); }));
    QVERIFY(opensCalculator([&] { QTest::keyClick(&d, Qt::Key_F12); }));
    ModalScript script;
    script.then("qvx::QuestionDialog", pressF12)
        .then("qvx::CalculatorDialog", closeCalculator)
        .then("qvx::QuestionDialog", [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    // btnQuest1 opens the question dialog, where only F12 is checked.
    test::control<QPushButton>(d, "btnQuest1")->click();
    QVERIFY2(script.finished(), qPrintable(script.waitingFor()));
}

// QTEST_MAIN builds a QApplication, which the widgets in these slots need.
QTEST_MAIN(TestKalkula)
#include "tst_calculator_dialog.moc"
