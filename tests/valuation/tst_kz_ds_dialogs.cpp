// Tests of the Кз, Дз, derivation and rates dialogs under the offscreen platform, from the calculation window: the
// buttons that open them, what OK hands over and Cancel keeps, formulas 2 and 3 through to the saved case and the
// conclusion, the Ukrainian captions, and the same inputs through a dialog and through quorvex-cli.
#include "app/startup_data.h"
#include "bulletin/forms/currency_rates_dialog.h"
#include "bulletin/currency_rates.h"
#include "case/case_extras.h"
#include "case/case_file.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "support/controls.h"
#include "support/modal_driving.h"
#include "support/step_run.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/dates.h"
#include "text/float_format.h"
#include "valuation/forms/increase_decrease_dialog.h"
#include "valuation/forms/reduction_coefficient_dialog.h"
#include "valuation/forms/market_value_dialog.h"
#include "valuation/forms/used_price_analog_dialog.h"
#include "valuation/forms/new_price_analog_dialog.h"
#include "valuation/market_value.h"
#include "widgets/message_box.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace qvx;
using test::withDialog;

namespace {

// Flattens what the tests compare before and after a dialog: the case's text lines with its stored
// results, its extra lines, the Дз rows and summary, and the damage list, then the dollar, the
// euro and the derived analog price as formatted text. QStringList equality goes element by
// element, so any changed, added or reordered line makes two snapshots differ.
QStringList snapshot(const CaseState& c)
{
    return CaseTextLines(c, StoredResultsOf(c)) + CaseExtraLines(c) + c.Question.DsLines + c.Question.DsSummary +
           c.Sources.DamageList +
           QStringList{FormatReal(c.CurrencyRates.USD), FormatReal(c.CurrencyRates.EURO),
                       FormatReal(c.Calc.AnalogDerivedPrice)};
}

// Gathers the visible wording of a dialog for the caption check: the window title, each button's
// text and tooltip, each label's text, and each group box's title and tooltip. findChildren
// searches recursively by default, so nested controls count. Line edit contents, list items and
// combo entries are not collected.
QStringList captions(QWidget* w)
{
    QStringList texts{w->windowTitle()};
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        texts << b->text() << b->toolTip();
    }
    for (QLabel* l : w->findChildren<QLabel*>()) {
        texts << l->text();
    }
    for (QGroupBox* g : w->findChildren<QGroupBox*>()) {
        texts << g->title() << g->toolTip();
    }
    return texts;
}

// Reads the "name: value" lines of quorvex-cli output and returns their values in output order. A
// line counts only when it starts with the exact name followed by a colon and a space, so
// "DsLines" never picks up "DsSummary". mid then skips the name and those two characters. Output
// with no such line gives an empty list.
QStringList linesOf(const QString& out, const QString& name)
{
    QStringList found;
    for (const QString& l : out.split(u'\n')) {
        if (l.startsWith(name + QStringLiteral(": "))) {
            found << l.mid(name.size() + 2);
        }
    }
    return found;
}

QString line(const QString& out, const QString& name)
{
    return linesOf(out, name).value(0, QStringLiteral("<none>"));
}

} // namespace

// Each slot builds a MarketValueDialog, or a single dialog, over the fresh case in m_run. It
// drives that dialog with clicks and keys, then checks the case fields and controls it leaves
// behind.
class TestKzDsDialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void reductionByButton();
    void reductionMissingFile();
    void increaseOkAndCancel();
    void keysAndMissingList();
    void ratesAndSv2();
    void ratesFirstWhenNoDollar();
    void formula2ToTheConclusion();
    void formula3AndZeroPrice();
    void ukrainianCaptions();
    void dialogsAndToolAgree();

private:
    // Fills m_run->Case with the used-car inputs that most slots start from.
    void usedCar();
    // Messages answered by the test seam, in the order they were shown. Slots check its size and
    // texts to see which warnings appeared.
    QList<ShownMessage> m_shown;
    // Holds the case, the reference data and the settings handed to every dialog.
    std::unique_ptr<test::StepRun> m_run;
    // Per-slot user data folder, so a rates file written by one slot is gone before the next one
    // starts.
    std::unique_ptr<QTemporaryDir> m_user;
};

void TestKzDsDialogs::init()
{
    m_shown.clear();
    // Every message box is answered with Ok and recorded, so no warning can block a slot in a
    // modal loop.
    test::answerWith(QMessageBox::Ok, &m_shown);
    m_user = std::make_unique<QTemporaryDir>();
    // Program data comes from the test program folder and user data from the new temporary folder.
    // The missing-file slots later repoint only the program root, to an empty folder.
    ProgramPaths::setRoots(test::programDir(), m_user->path());
    // A new StepRun gives each slot an untouched case.
    m_run = std::make_unique<test::StepRun>();
}

void TestKzDsDialogs::cleanup()
{
    // Undoes the seams installed in init, including the message answerer.
    test::ResetTestSeams();
    // The run is released before the temporary folder, which QTemporaryDir deletes with its
    // contents when destroyed.
    m_run.reset();
    m_user.reset();
}

// A used car made in 2000 valued by its new price.
void TestKzDsDialogs::usedCar()
{
    CaseState& c = m_run->Case;
    c.aiFullYear = 11;
    // The whole rates table is replaced here; later slots overwrite only the dollar. The expected
    // hryvnia amounts in formula2ToTheConclusion are its dollar prices times 8.
    c.CurrencyRates = CurrencyTable{8, 0, 0.25, 10};
    c.Vehicle.aiMarka = "ВАЗ-21099";
    c.Vehicle.aiGodVyp = 2000;
    c.Vehicle.aiOtech = 0;
    // Starts on the new-price formula; the formula radio buttons in later slots switch away from
    // it.
    c.Question.aiForm = kFormulaNewPrice;
    c.Vehicle.aiNewPrice = 10000;
    c.Question.aiValuta2 = 1;
    c.Question.aiGodn = 50;
    // This Св2 of 4000 is the amount ratesAndSv2 converts when the dollar changes.
    c.Question.aiSv2 = 4000;
    c.Calc.MileageBoxFilled = true;
}

void TestKzDsDialogs::reductionByButton()
{
    usedCar();
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* btnSetKz = test::control<QPushButton>(w, "btnSetKz");
    auto* edtBazM = test::control<QLineEdit>(w, "edtBazM");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // withDialog takes one action that opens the modal dialog and one handler that runs while it
    // is open. The surrounding QVERIFY requires it to succeed.
    QVERIFY(withDialog<ReductionCoefficientDialog>(
        [&] { QTest::mouseClick(btnSetKz, Qt::LeftButton); },
        [](ReductionCoefficientDialog* d) {
            auto* lbTS = test::control<QListWidget>(d, "lbTS");
            // The reference file yields four sections, and on first opening the entry list starts
            // at its first row.
            QCOMPARE(test::control<QListWidget>(d, "lbRazdel")->count(), 4);
            QCOMPARE(lbTS->currentRow(), 0);
            // Section 1, entry 3 is a ВАЗ-2109 variant with coefficient 1.09. The label shows the
            // base model and coefficient of the chosen entry.
            d->chooseSection(1);
            d->chooseEntry(3);
            QCOMPARE(lbTS->item(3)->text(), QStringLiteral("ВАЗ-2109 с инжекторным д 1.09"));
            QCOMPARE(test::control<QLabel>(d, "lblKpri")->text(), QStringLiteral("Базовая: ВАЗ-2109, коэфф.= 1.09"));
            QTest::mouseClick(test::control<QPushButton>(d, "btnOk"), Qt::LeftButton);
        }));
    // OK writes the coefficient and the base model into the case. It also refreshes the Кз box,
    // the base model box and the formula text in lblSostras, and marks the button with a "done"
    // property.
    QCOMPARE(m_run->Case.Question.aiKpr, 1.09);
    QCOMPARE(test::control<QDoubleSpinBox>(w, "edtKpr")->value(), 1.09);
    QCOMPARE(m_run->Case.Question.aiBaz, QStringLiteral("ВАЗ-2109"));
    QCOMPARE(edtBazM->text(), QStringLiteral("ВАЗ-2109"));
    QVERIFY(test::control<QLabel>(w, "lblSostras")->text().contains(QStringLiteral("x 1.09 x")));
    QVERIFY(btnSetKz->property("done").toBool());

    // The next opening comes back to that entry; an entry above its family's base keeps the base model and the
    // label as they were, and Cancel keeps the case as it was.
    const QStringList before = snapshot(m_run->Case);
    QVERIFY(withDialog<ReductionCoefficientDialog>(
        [&] { QTest::mouseClick(btnSetKz, Qt::LeftButton); },
        [](ReductionCoefficientDialog* d) {
            // The dialog reopens on the section and entry last confirmed, section 1 row 3.
            QCOMPARE(test::control<QListWidget>(d, "lbRazdel")->currentRow(), 1);
            QCOMPARE(test::control<QListWidget>(d, "lbTS")->currentRow(), 3);
            // Section 0's selected entry has coefficient 0.97 but no base of its own. The base
            // model and the label therefore keep ВАЗ-2109 and 1.09.
            d->chooseSection(0);
            QCOMPARE(d->coefficient(), 0.97);
            QCOMPARE(d->baseModel(), QStringLiteral("ВАЗ-2109"));
            QCOMPARE(test::control<QLabel>(d, "lblKpri")->text(), QStringLiteral("Базовая: ВАЗ-2109, коэфф.= 1.09"));
            QTest::keyClick(d, Qt::Key_Escape);
        }));
    QCOMPARE(snapshot(m_run->Case), before);
    // Confirmed, the entry without a base gives its Кз and leaves the case's base model.
    QVERIFY(withDialog<ReductionCoefficientDialog>([&] { QTest::mouseClick(btnSetKz, Qt::LeftButton); },
                                                   [](ReductionCoefficientDialog* d) {
                                                       d->chooseSection(0);
                                                       QTest::mouseClick(test::control<QPushButton>(d, "btnOk"),
                                                                         Qt::LeftButton);
                                                   }));
    // Only the coefficient changes: 0.97 is stored, while the base model stays ВАЗ-2109 in both
    // the case and the window.
    QCOMPARE(m_run->Case.Question.aiKpr, 0.97);
    QCOMPARE(m_run->Case.Question.aiBaz, QStringLiteral("ВАЗ-2109"));
    QCOMPARE(edtBazM->text(), QStringLiteral("ВАЗ-2109"));
    // None of the three openings showed a message.
    QVERIFY(m_shown.isEmpty());
}

void TestKzDsDialogs::reductionMissingFile()
{
    usedCar();
    QTemporaryDir empty;
    // The program root now points at an empty folder, so the coefficient file cannot be found; the
    // user root stays as it was.
    ProgramPaths::setRoots(empty.path(), m_user->path());
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The negated check requires withDialog to report failure. In its place exactly one message
    // naming pr_koeff.txt must have appeared.
    QVERIFY(!withDialog<ReductionCoefficientDialog>(
        [&] { QTest::mouseClick(test::control<QPushButton>(w, "btnSetKz"), Qt::LeftButton); },
        [](ReductionCoefficientDialog* d) { d->reject(); }));
    QCOMPARE(m_shown.size(), 1);
    // QVERIFY2 prints the actual message text if the file name is absent.
    QVERIFY2(m_shown[0].text.contains(QStringLiteral("pr_koeff.txt")), qPrintable(m_shown[0].text));
}

// "Установить" hands over Дз, the damage and the rows; "Выйти" after changes leaves the case as it was, and a
// confirmed Дз reopens as it was set.
void TestKzDsDialogs::increaseOkAndCancel()
{
    usedCar();
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* btnSetDs = test::control<QPushButton>(w, "btnSetDs");
    auto* edtDs = test::control<QLineEdit>(w, "edtDs");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(withDialog<IncreaseDecreaseDialog>(
        [&] { QTest::mouseClick(btnSetDs, Qt::LeftButton); },
        [](IncreaseDecreaseDialog* d) {
            auto* lblTotal = test::control<QLabel>(d, "lblTotal");
            auto* lbCorrozia = test::control<QListWidget>(d, "lbCorrozia");
            QVERIFY(test::control<QGroupBox>(d, "cbUp")->isEnabled());    // 11 years
            QVERIFY(test::control<QCheckBox>(d, "cb8year")->isChecked()); // made before 2004
            QCOMPARE(test::control<QDoubleSpinBox>(d, "sedtDown12")->value(), 10.0);
            QCOMPARE(lblTotal->text(), QStringLiteral("ИТОГО: 0 %"));
            // partsAnswerer replaces the question about which body parts were restored. Its answer
            // "капота" later appears in DamageParts and in the damage list sentence.
            d->partsAnswerer = [](const QStringList&) { return QStringList{QStringLiteral("капота")}; };
            // The choices made here: rbDown11, cbDown22, the value 7.5 in sedtDown11, and
            // corrosion rows 24 and 28.
            test::control<QRadioButton>(d, "rbDown11")->click();
            test::control<QCheckBox>(d, "cbDown22")->click();
            test::control<QDoubleSpinBox>(d, "sedtDown11")->setValue(7.5);
            // Checking any corrosion row also checks cbCorrozia, and sedtCorrozia becomes the
            // average of the checked rows' values.
            lbCorrozia->item(24)->setCheckState(Qt::Checked);
            lbCorrozia->item(28)->setCheckState(Qt::Checked);
            QVERIFY(test::control<QCheckBox>(d, "cbCorrozia")->isChecked());
            QCOMPARE(test::control<QDoubleSpinBox>(d, "sedtCorrozia")->value(), 2.25); // (1.5 + 3) / 2
            QCOMPARE(lblTotal->text(), QStringLiteral("ИТОГО: -13.75 %"));
            QTest::mouseClick(test::control<QPushButton>(d, "btnOk"), Qt::LeftButton);
        }));
    CaseState& c = m_run->Case;
    // OK writes the total into edtDs and aiDs, and the corrosion average into aiDsCorrozia.
    QCOMPARE(edtDs->text(), QStringLiteral("-13.75"));
    QCOMPARE(c.Question.aiDs, -13.75);
    QCOMPARE(c.Question.aiDsCorrozia, 2.25);
    // Checked corrosion rows are stored as a bit mask with one bit per row index, so rows 24 and
    // 28 set bits 24 and 28.
    QCOMPARE(c.Question.dss.aiCbCorrozia, (1 << 24) | (1 << 28));
    // The sedtDown values are stored as one semicolon-terminated text: the 7.5 entered, then the
    // two values of 10.
    QCOMPARE(c.Question.dss.aiSedtDown1, QStringLiteral("7.5;10;10;"));
    QCOMPARE(c.Sources.DamageParts, QStringList{QStringLiteral("капота")});
    // DsSummary rows join their fields with "&&&". The first row is the section heading with empty
    // fields; the second is a checked row with its two numbers.
    QCOMPARE(c.Question.DsSummary.value(0), QStringLiteral("Повреждения обивки салона:&&& &&& "));
    QCOMPARE(c.Question.DsSummary.value(1), QStringLiteral("покрытие пола&&&0.75&&&1.5"));
    QVERIFY(c.Sources.DamageList.contains(QStringLiteral("КТС имеет следы восстановления капота")));
    QVERIFY(btnSetDs->property("done").toBool());
    QVERIFY(m_shown.isEmpty());

    // This snapshot is taken after the confirmed OK, so it is the state the cancelled second
    // opening must keep.
    const QStringList before = snapshot(c);
    QVERIFY(withDialog<IncreaseDecreaseDialog>(
        [&] { QTest::mouseClick(btnSetDs, Qt::LeftButton); },
        [](IncreaseDecreaseDialog* d) {
            auto* lbCorrozia = test::control<QListWidget>(d, "lbCorrozia");
            // Reopening restores the confirmed value, the checked rows and the total.
            QCOMPARE(test::control<QDoubleSpinBox>(d, "sedtDown11")->value(), 7.5);
            QCOMPARE(lbCorrozia->item(28)->checkState(), Qt::Checked);
            QCOMPARE(test::control<QLabel>(d, "lblTotal")->text(), QStringLiteral("ИТОГО: -13.75 %"));
            test::control<QCheckBox>(d, "cbCorrozia")->click(); // unchecks every line
            QCOMPARE(lbCorrozia->item(28)->checkState(), Qt::Unchecked);
            // A further change before leaving, so the exit has two edits to discard.
            test::control<QRadioButton>(d, "rbDown10")->click();
            // btnExit leaves without writing anything. The snapshot and the Дз box must still
            // match what they were before this opening.
            QTest::mouseClick(test::control<QPushButton>(d, "btnExit"), Qt::LeftButton);
        }));
    QCOMPARE(snapshot(c), before);
    QCOMPARE(edtDs->text(), QStringLiteral("-13.75"));
}

// Enter in the Кз and Дз boxes opens their dialogs; without the body-damage list the Дз dialog says so once and
// still counts the factors.
void TestKzDsDialogs::keysAndMissingList()
{
    usedCar();
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* edtKpr = test::control<QDoubleSpinBox>(w, "edtKpr");
    auto* edtDs = test::control<QLineEdit>(w, "edtDs");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Return goes to the focused widget, and each box opens its own dialog on Return.
    edtKpr->setFocus();
    // Rejecting is enough here; the check is only that the dialog opens.
    QVERIFY(withDialog<ReductionCoefficientDialog>([&] { QTest::keyClick(edtKpr, Qt::Key_Return); },
                                                   [](ReductionCoefficientDialog* d) { d->reject(); }));
    edtDs->setFocus();
    QVERIFY(withDialog<IncreaseDecreaseDialog>([&] { QTest::keyClick(edtDs, Qt::Key_Return); },
                                               [](IncreaseDecreaseDialog* d) { d->reject(); }));
    QVERIFY(m_shown.isEmpty());

    QTemporaryDir empty;
    // With an empty program root, the body-damage list file is missing.
    ProgramPaths::setRoots(empty.path(), m_user->path());
    QVERIFY(withDialog<IncreaseDecreaseDialog>(
        [&] { QTest::mouseClick(test::control<QPushButton>(w, "btnSetDs"), Qt::LeftButton); },
        [](IncreaseDecreaseDialog* d) {
            // Lets the dialog's pending events run before the list is checked.
            QApplication::processEvents();
            // The corrosion list stays empty, yet OK still sets a Дз from the chosen factor.
            QCOMPARE(test::control<QListWidget>(d, "lbCorrozia")->count(), 0);
            test::control<QRadioButton>(d, "rbDown11")->click();
            QTest::mouseClick(test::control<QPushButton>(d, "btnOk"), Qt::LeftButton);
        }));
    // Exactly one message, naming Corrozia.dat, appears across opening the dialog and clicking OK.
    QCOMPARE(m_shown.size(), 1);
    QVERIFY2(m_shown[0].text.contains(QStringLiteral("Corrozia.dat")), qPrintable(m_shown[0].text));
    // With no corrosion rows available, only the chosen factor makes up the -10.
    QCOMPARE(m_run->Case.Question.aiDs, -10.0);
}

// "Курсы валют..": Св2 follows the dollar, the fields are checked before anything is written, the file goes to
// the user's data folder.
void TestKzDsDialogs::ratesAndSv2()
{
    usedCar();
    // At a dollar of 40, the Св2 of 4000 stands for 100 dollars.
    m_run->Case.CurrencyRates.USD = 40;
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* btnRates = test::control<QPushButton>(w, "btnRates");
    bool edited = false;
    // Records that the window emitted currencyRatesEdited.
    connect(&w, &MarketValueDialog::currencyRatesEdited, this, [&] { edited = true; });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The path the rates file is written to. Its bytes, or empty if the file is absent, are kept
    // to show that a failed check writes nothing.
    const QString written = ProgramPaths::resolveForWrite(QString::fromLatin1(kValutaFile));
    const QByteArray file = QFileInfo::exists(written) ? test::readFile(written) : QByteArray();
    QVERIFY(withDialog<CurrencyRatesDialog>(
        [&] { QTest::mouseClick(btnRates, Qt::LeftButton); },
        [&](CurrencyRatesDialog* d) {
            auto* edtUSD = test::control<QLineEdit>(d, "edtUSD");
            auto* edtEURO = test::control<QLineEdit>(d, "edtEURO");
            // A failed check must not leave the dialog waiting.
            const std::unique_ptr<CurrencyRatesDialog, void (*)(CurrencyRatesDialog*)> closer(
                d, [](CurrencyRatesDialog* v) {
                    if (v->isVisible()) {
                        v->done(CurrencyRatesDialog::kExit);
                    }
                });
            QCOMPARE(edtUSD->text(), QStringLiteral("40"));
            edtUSD->setText(QStringLiteral("42"));
            // "5x" is not a number, so setRates must show one message, keep the dialog open and
            // leave the file untouched.
            edtEURO->setText(QStringLiteral("5x"));
            d->setRates();
            QCOMPARE(m_shown.size(), 1);
            QCOMPARE(m_shown[0].text, QStringLiteral("Введенное значение не является числом!"));
            QVERIFY(d->isVisible());
            QCOMPARE(QFileInfo::exists(written) ? test::readFile(written) : QByteArray(), file);
            // A comma decimal is accepted: "50,5" is stored as 50.5.
            edtEURO->setText(QStringLiteral("50,5"));
            d->setRates();
        }));
    CaseState& c = m_run->Case;
    QCOMPARE(c.CurrencyRates.USD, 42.0);
    QCOMPARE(c.CurrencyRates.EURO, 50.5);
    QCOMPARE(c.Question.aiSv2, 4200.0); // 4000 грн at 40, back at 42
    QVERIFY(edited);
    QVERIFY(btnRates->property("done").toBool());
    // The rates button's tooltip is refreshed to the summary of the new rates.
    QCOMPARE(btnRates->toolTip(), RatesSummary(c.CurrencyRates));
    CurrencyTable back;
    // The written file loads back with the new euro rate. Its path lies under the per-slot user
    // folder, not the program folder.
    QVERIFY(LoadCurrencyRates(written, back));
    QCOMPARE(back.EURO, 50.5);
    QVERIFY(written.startsWith(m_user->path()));

    // "Выйти": the rates stay, Св2 goes there and back.
    QVERIFY(withDialog<CurrencyRatesDialog>([&] { QTest::mouseClick(btnRates, Qt::LeftButton); },
                                            [](CurrencyRatesDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }));
    // Escape leaves through "Выйти". With the dollar still at 42, Св2 converted out and back stays
    // at 4200.
    QCOMPARE(c.Question.aiSv2, 4200.0);
    QCOMPARE(c.CurrencyRates.USD, 42.0);
}

void TestKzDsDialogs::ratesFirstWhenNoDollar()
{
    usedCar();
    // A zero dollar makes the window show a warning and open the rates dialog by itself once it is
    // shown.
    m_run->Case.CurrencyRates.USD = 0;
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    bool opened = false;
    // The rates dialog comes once the window stands: answered when it shows.
    QTimer poll;
    // The dialog runs modally after show, so the answer has to come from the event loop. Every 10
    // ms the timer looks for an active CurrencyRatesDialog; when it finds one it stops itself,
    // enters a dollar of 8 and sets the rates.
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto* d = qobject_cast<CurrencyRatesDialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            opened = true;
            test::control<QLineEdit>(d, "edtUSD")->setText(QStringLiteral("8"));
            d->setRates();
        }
    });
    // Started before show, so it is already polling when the modal dialog appears.
    poll.start();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // QTRY_VERIFY keeps processing events until the handler has run or its timeout passes.
    QTRY_VERIFY(opened);
    // The zero-dollar warning must be the first recorded message.
    QCOMPARE(m_shown.value(0).text, QStringLiteral("У вас задан курс доллара равным 0 !"));
    QCOMPARE(m_run->Case.CurrencyRates.USD, 8.0);
    // After the zero dollar is replaced by 8, Св2 is expected to be 0, not a conversion of 4000.
    QCOMPARE(m_run->Case.Question.aiSv2, 0.0);
}

// Formula 2 from three bulletin prices: the window, the saved case through quorvex-cli, and the conclusion.
void TestKzDsDialogs::formula2ToTheConclusion()
{
    usedCar();
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(withDialog<UsedPriceAnalogDialog>(
        [&] {
            // Clicking the formula 2 radio button opens the used-price analog dialog.
            QTest::mouseClick(test::control<QRadioButton>(w, QStringLiteral("rbFormula%1").arg(kFormulaAnalogUsed)),
                              Qt::LeftButton);
        },
        [](UsedPriceAnalogDialog* d) {
            // Index 1 of each currency box is the dollar, as the stored cb1Valuta text "долларов
            // США" confirms below.
            const double prices[3] = {3000, 5000, 4000};
            for (int r = 0; r < 3; ++r) {
                test::control<QDoubleSpinBox>(d, QStringLiteral("edt%1Price").arg(r + 1))->setValue(prices[r]);
                test::control<QComboBox>(d, QStringLiteral("cb%1Valuta").arg(r + 1))->setCurrentIndex(1);
            }
            test::control<QLineEdit>(d, "CdA1")->setText(QStringLiteral("ВАЗ-2109 2000 г.в."));
            test::control<QLineEdit>(d, "Cda2")->setText(QStringLiteral("ВАЗ-21099 2001 г.в."));
            test::control<QLineEdit>(d, "Cda3")->setText(QStringLiteral("ВАЗ-2109 2001 г.в."));
            // "Установить" computes first.
            QTest::mouseClick(test::control<QPushButton>(d, "btnOk"), Qt::LeftButton);
        }));
    CaseState& c = m_run->Case;
    QCOMPARE(c.Question.aiForm, int(kFormulaAnalogUsed));
    // Traced: 3000, 5000 and 4000 dollars at 8 become 24000, 40000 and 32000 грн. The first times
    // the second over the third gives 24000 x 40000 / 32000 = 30000.
    QCOMPARE(c.Calc.AnalogDerivedPrice, 30000.0);
    QCOMPARE(c.Sources.UsedPriceDerivation.Label2, QStringLiteral("24000 x 40000 / 32000 = 30000 грн."));
    QCOMPARE(c.Sources.UsedPriceDerivation.cb1Valuta, QStringLiteral("долларов США"));
    // The window's formula text now starts from the derived 30000.
    QVERIFY(test::control<QLabel>(w, "lblSostras")->text().startsWith(QStringLiteral("Сср = Сд x К + М = 30000 x 1")));
    // The window's result text is kept before goToReport; it is later matched against the tool's С
    // line.
    const QString shown = test::control<QLabel>(w, "lblSost")->text();
    w.goToReport();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("formula2.exp"));
    const QString key = QStringLiteral("a test key of the case");
    // The case is saved with a key, and the same key is passed to quorvex-cli so it can read the
    // case back.
    QVERIFY(WriteCase(path, c, StoredResultsOf(c), nullptr, key));
    const test::CliRun value = test::runCli({"case", "value", path, "--key", key});
    QCOMPARE(value.code, 0);
    // The window's result must end with " = ", then the tool's С value, then " грн.", so that
    // window and tool agree on the value.
    QVERIFY2(shown.endsWith(QStringLiteral(" = ") + line(value.out, QStringLiteral("С")) + QStringLiteral(" грн.")),
             qPrintable(shown + u'|' + value.out));
    const QString text = dir.filePath(QStringLiteral("formula2.txt"));
    // The report command writes the conclusion to a text file, which is then read as UTF-8.
    const test::CliRun report = test::runCli({"case", "report", path, "--key", key, "-o", text});
    QCOMPARE(report.code, 0);
    const QString conclusion = QString::fromUtf8(test::readFile(text));
    // The conclusion must contain both the derivation line and the second analog with its price
    // and currency.
    QVERIFY(conclusion.contains(QStringLiteral("Сд=Сда*Сд'/Сда'=24000 x 40000 / 32000 = 30000 грн.")));
    QVERIFY(conclusion.contains(QStringLiteral("ВАЗ-21099 2001 г.в. 5000.00 долларов США")));
}

void TestKzDsDialogs::formula3AndZeroPrice()
{
    usedCar();
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QStringList before = snapshot(m_run->Case);
    // No third price: the message, no result, the dialog stays; "Выйти" goes back to formula 0.
    QVERIFY(withDialog<NewPriceAnalogDialog>(
        [&] {
            QTest::mouseClick(test::control<QRadioButton>(w, QStringLiteral("rbFormula%1").arg(kFormulaAnalogNew)),
                              Qt::LeftButton);
        },
        [this](NewPriceAnalogDialog* d) {
            // "Выбор Цна" opens the new-vehicle list; "Выбор Цна'" has none.
            QVERIFY(test::control<QPushButton>(d, "btnRow1")->isEnabled());
            QVERIFY(!test::control<QPushButton>(d, "btnRow2")->isEnabled());
            test::control<QDoubleSpinBox>(d, "edt1Price")->setValue(100);
            // Only the first price is set, so OK must show the missing-Цна' message, keep the
            // dialog open and compute no result.
            QTest::mouseClick(test::control<QPushButton>(d, "btnOk"), Qt::LeftButton);
            QCOMPARE(m_shown.value(0).text, QStringLiteral("Не установлено значение Цна'"));
            QVERIFY(d->isVisible());
            QVERIFY(test::control<QLabel>(d, "Label2")->text().isEmpty());
            QTest::mouseClick(test::control<QPushButton>(d, "btnExit"), Qt::LeftButton);
        }));
    // "Выйти" moves both the window and the case back to the used-price formula, and no derivation
    // text is stored.
    QVERIFY(test::control<QRadioButton>(w, QStringLiteral("rbFormula%1").arg(kFormulaUsedPrice))->isChecked());
    QCOMPARE(m_run->Case.Question.aiForm, int(kFormulaUsedPrice));
    QVERIFY(m_run->Case.Sources.NewPriceDerivation.Label2.isEmpty());

    QVERIFY(withDialog<NewPriceAnalogDialog>(
        [&] {
            QTest::mouseClick(test::control<QRadioButton>(w, QStringLiteral("rbFormula%1").arg(kFormulaAnalogNew)),
                              Qt::LeftButton);
        },
        [](NewPriceAnalogDialog* d) {
            // Three prices in currency index 0. Taken in formula 2's order, first times second
            // over third, 7 x 1 / 2 gives 3.5.
            test::control<QDoubleSpinBox>(d, "edt1Price")->setValue(7);
            test::control<QDoubleSpinBox>(d, "edt2Price")->setValue(1);
            test::control<QDoubleSpinBox>(d, "edt3Price")->setValue(2);
            for (int r = 0; r < 3; ++r) {
                test::control<QComboBox>(d, QStringLiteral("cb%1Valuta").arg(r + 1))->setCurrentIndex(0);
            }
            // The source text for the third price is saved with the derivation.
            test::control<QLineEdit>(d, "Cda3")->setText(QStringLiteral("каталог производителя"));
            QTest::mouseClick(test::control<QPushButton>(d, "btnOk"), Qt::LeftButton);
        }));
    CaseState& c = m_run->Case;
    QCOMPARE(c.Question.aiForm, int(kFormulaAnalogNew));
    QCOMPARE(c.Calc.AnalogDerivedNewPrice, 4.0); // 3.5 to the even neighbour
    QCOMPARE(c.Sources.NewPriceDerivation.Cda3, QStringLiteral("каталог производителя"));
    // Once the result is set, sedtG1 in the window becomes enabled.
    QVERIFY(test::control<QDoubleSpinBox>(w, "sedtG1")->isEnabled());
    Q_UNUSED(before);
}

void TestKzDsDialogs::ukrainianCaptions()
{
    // Switches messages to Ukrainian for the rest of this slot.
    const test::MessageLanguage ukrainian(true);
    // Uses the demo program with the per-slot user folder. Settings and reference data must then
    // load without error, and the settings must come out Ukrainian.
    test::useDemoProgram(true, m_user->path());
    QString error;
    QVERIFY2(LoadRunSettings(m_run->Settings, &error), qPrintable(error));
    // The check expects LoadReference to return an empty text.
    QVERIFY(LoadReference(*m_run, false).isEmpty());
    QVERIFY(m_run->Settings.Ukr);
    usedCar();
    // Russian captions that must not appear in any of the dialogs. QStringList::contains compares
    // whole strings, so a Russian text inside a longer caption would not match.
    const QStringList russian = {
        QStringLiteral("Коэффициент приведения"),
        QStringLiteral("Разделы коэфф. приведения"),
        QStringLiteral("Установить"),
        QStringLiteral("Выйти"),
        QStringLiteral("Дополнительное увеличение / уменьшение  стоимости ТС (Дз)"),
        QStringLiteral("Факторы, влияющие на процент повышения стоимости ТС "),
        QStringLiteral("Факторы, влияющие на процент понижения стоимости ТС"),
        QStringLiteral("Нет факторов"),
        QStringLiteral("КТС эксплуатировалось в режиме такси"),
        QStringLiteral("ТС имеет повреждения кузова"),
        QStringLiteral("ИТОГО от повреждений:"),
        QStringLiteral("Уменьшать значение Дз вдвое (для автомобилей старше 8 лет)"),
        QStringLiteral("Уменьшать значение Дз вдвое (для грузовых КТС, прицепов, полуприцепов и автобусов)"),
        QStringLiteral("Выбор Сда"),
        QStringLiteral("Выбор Сд'"),
        QStringLiteral("Выбор Сда'"),
        QStringLiteral("Значение Сд"),
        QStringLiteral("Выбор Цна"),
        QStringLiteral("Значение Цн"),
        QStringLiteral("Посчитать"),
        QStringLiteral("Источник информации!"),
        QStringLiteral("Курсы валют"),
        QStringLiteral("Сколько грн. нужно отдать за.."),
        QStringLiteral("1 доллар США"),
        QStringLiteral("1 ЕВРО"),
        QStringLiteral("1 рубль России"),
    };
    // The dialogs are built directly, not opened from the window, and none of them is shown.
    ReductionCoefficientDialog kz(m_run->Case, m_run->Reference, m_run->Settings);
    IncreaseDecreaseDialog ds(m_run->Case, m_run->Reference, m_run->Settings);
    UsedPriceAnalogDialog f2(m_run->Case, m_run->Reference, m_run->Settings);
    NewPriceAnalogDialog f3(m_run->Case, m_run->Reference, m_run->Settings);
    CurrencyRatesDialog rates(m_run->Case, m_run->Reference, m_run->Settings);
    for (QWidget* w : std::initializer_list<QWidget*>{&kz, &ds, &f2, &f3, &rates}) {
        const QStringList shown = captions(w);
        for (const QString& text : russian) {
            // objectName identifies the dialog in the failure text.
            QVERIFY2(!shown.contains(text), qPrintable(w->objectName() + QStringLiteral(": ") + text));
        }
    }
    // Spot checks that the Ukrainian wording has taken the place of the Russian: the total label,
    // a body-damage check box, the first corrosion row and three titles.
    QCOMPARE(test::control<QLabel>(ds, "lblTotal")->text(), QStringLiteral("УСЬОГО: 0 %"));
    QCOMPARE(test::control<QCheckBox>(ds, "cbDown21")->text(),
             QStringLiteral("ТЗ має сліди відновлення 3 і більше деталей кузова"));
    QCOMPARE(test::control<QListWidget>(ds, "lbCorrozia")->item(0)->text(),
             QStringLiteral("Корозійні пошкодження елементів кузова:"));
    QCOMPARE(rates.windowTitle(), QStringLiteral("Курси валют"));
    QCOMPARE(test::control<QLabel>(f3, "lblSource2")->text(), QStringLiteral("Джерело інформації"));
    QCOMPARE(kz.windowTitle(), QStringLiteral("Коефіцієнт приведення"));
}

// The dialogs and quorvex-cli compute by the same routines.
void TestKzDsDialogs::dialogsAndToolAgree()
{
    usedCar();
    // Valued in 2011: the "--year" of the tool.
    m_run->Case.Sources.ValuationDate = DaysFromDate(QDate(2011, 8, 15));
    // This dialog is driven without ever being shown.
    IncreaseDecreaseDialog ds(m_run->Case, m_run->Reference, m_run->Settings);
    auto* lbCorrozia = test::control<QListWidget>(ds, "lbCorrozia");
    // The answer "двери" matches the tool's --part argument.
    ds.partsAnswerer = [](const QStringList&) { return QStringList{QStringLiteral("двери")}; };
    // Each click maps to a tool flag: cbUp3 to --up 3, cbDown21 and cbDown24 to --down2 1,4, and
    // corrosion rows 1 and 13 to --damage 1,13.
    test::control<QCheckBox>(ds, "cbUp3")->click();
    test::control<QCheckBox>(ds, "cbDown21")->click();
    test::control<QCheckBox>(ds, "cbDown24")->click();
    lbCorrozia->item(1)->setCheckState(Qt::Checked);
    lbCorrozia->item(13)->setCheckState(Qt::Checked);
    test::control<QCheckBox>(ds, "LMDCheckBox1")->click();
    // The tool reads the same body-damage file the dialog resolved, with 2011 as the valuation
    // year and 2000 as the year made.
    const test::CliRun t = test::runCli(
        {"coeff", "ds", "--corrozia", ProgramPaths::resolve(QString::fromLatin1(kBodyDamageFile)), "--year", "2011",
         "--year-made", "2000", "--up", "3", "--down2", "1,4", "--damage", "1,13", "--halve-truck", "--part", "двери"});
    QCOMPARE(t.code, 0);
    // The tool prints lines named after the dialog's controls. The total and corrosion texts must
    // equal what the dialog displays.
    QCOMPARE(line(t.out, QStringLiteral("lblTotal")), test::control<QLabel>(ds, "lblTotal")->text());
    QCOMPARE(line(t.out, QStringLiteral("sedtCorrozia")), test::control<QDoubleSpinBox>(ds, "sedtCorrozia")->text());
    const QStringList messages = linesOf(t.out, QStringLiteral("message"));
    // For this input the tool must report no messages.
    QCOMPARE(messages.size(), 0);
    // OK writes DsLines, DsSummary and DamageList into the case; only after that can they be
    // compared with the tool's lines.
    QTest::mouseClick(test::control<QPushButton>(ds, "btnOk"), Qt::LeftButton);
    QCOMPARE(linesOf(t.out, QStringLiteral("DsLines")), m_run->Case.Question.DsLines);
    QCOMPARE(linesOf(t.out, QStringLiteral("DsSummary")), m_run->Case.Question.DsSummary);
    QCOMPARE(linesOf(t.out, QStringLiteral("DamageList")), m_run->Case.Sources.DamageList);

    ReductionCoefficientDialog kz(m_run->Case, m_run->Reference, m_run->Settings);
    auto* lblKpri = test::control<QLabel>(kz, "lblKpri");
    // Dialog indices count from zero, while the tool's "--choose section:entry" counts from one.
    // Section 3, entry 2 is therefore "4:3".
    kz.chooseSection(3);
    kz.chooseEntry(2);
    const test::CliRun k =
        test::runCli({"coeff", "kz", "--file", ProgramPaths::resolve(QString::fromLatin1(kReductionCoefficientFile)),
                      "--choose", "4:3"});
    QCOMPARE(k.code, 0);
    QCOMPARE(line(k.out, QStringLiteral("lblKpri")), lblKpri->text());
    QCOMPARE(line(k.out, QStringLiteral("base")), kz.baseModel());
    // Кз is compared as text through FormatReal, so both sides use the same number format.
    QCOMPARE(line(k.out, QStringLiteral("Кз")), FormatReal(kz.coefficient()));
    // An entry without a base above it keeps the base model and its label, in the dialog and the tool alike.
    kz.chooseSection(1);
    kz.chooseEntry(3);
    kz.chooseSection(0);
    const test::CliRun kept =
        test::runCli({"coeff", "kz", "--file", ProgramPaths::resolve(QString::fromLatin1(kReductionCoefficientFile)),
                      "--choose", "2:4", "--choose", "1:1"});
    QCOMPARE(kept.code, 0);
    // Both must keep ВАЗ-2109 as the base, with the same label and the same Кз.
    QCOMPARE(line(kept.out, QStringLiteral("base")), QStringLiteral("ВАЗ-2109"));
    QCOMPARE(line(kept.out, QStringLiteral("base")), kz.baseModel());
    QCOMPARE(line(kept.out, QStringLiteral("lblKpri")), lblKpri->text());
    QCOMPARE(line(kept.out, QStringLiteral("Кз")), FormatReal(kz.coefficient()));
}

// QTEST_MAIN creates the application and runs every private slot, calling init before each and
// cleanup after each.
QTEST_MAIN(TestKzDsDialogs)
#include "tst_kz_ds_dialogs.moc"
