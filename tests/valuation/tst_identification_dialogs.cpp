// Tests of the year, displacement, inspection and own-category dialogs through their real controls: the methods
// and their small dialogs, what is kept after OK and Cancel, the inspection's storing rules and first opening,
// the own category's names, and the Ukrainian captions from the translation files and the text table.
#include "app/startup_data.h"
#include "valuation/forms/displacement_by_bore_dialog.h"
#include "valuation/forms/displacement_by_measurement_dialog.h"
#include "valuation/forms/displacement_by_model_dialog.h"
#include "valuation/forms/displacement_document_dialog.h"
#include "valuation/forms/long_date_edit.h"
#include "valuation/forms/year_by_document_dialog.h"
#include "valuation/forms/year_by_program_dialog.h"
#include "valuation/forms/year_by_registration_dialog.h"
#include "valuation/market_value.h"
#include "case/case_file.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "support/controls.h"
#include "support/step_run.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/dates.h"
#include "valuation/forms/radio_group.h"
#include "valuation/forms/own_category_dialog.h"
#include "valuation/forms/displacement_dialog.h"
#include "valuation/forms/inspection_dialog.h"
#include "valuation/forms/manufacture_year_dialog.h"
#include "valuation/identification.h"
#include "widgets/message_box.h"
#include "widgets/integer_spin_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace qvx;

namespace {

// Turns a calendar date into the day count that the case's date fields hold, so tests can compare
// those fields with exact values.
double dateOf(int year, int month, int day)
{
    return DaysFromDate(QDate(year, month, day));
}

// Acts on the next modal dialog of class D as soon as it shows (the caller then opens it with a click).
template <typename D> void whenShown(const std::function<void(D*)>& act)
{
    // Polls every 10 ms rather than waiting for a signal. The sub-dialog runs its own modal loop
    // inside the click that opens it, so the watcher must already be running before that click and
    // acts from inside that nested loop.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        // Only a modal widget of the requested class counts. The main dialogs are opened with
        // show() and are not modal, so with D = QDialog this finds the small dialog that the click
        // opened.
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            timer->stop();
            // The timer stops and frees itself after the first match, so each call handles exactly
            // one dialog; a second dialog needs a second whenShown call.
            timer->deleteLater();
            act(d);
        }
    });
    timer->start();
}

// Types into a box as the user does (Cyrillic goes in as the keyboard's input would) and leaves it with Tab.
void typeInto(QLineEdit* box, const QString& text)
{
    // selectAll followed by insert replaces the whole old text rather than adding to it.
    box->setFocus();
    box->selectAll();
    box->insert(text);
    // Tab moves the focus away, which makes the box's leave and editing-finished handlers store
    // the value, just as a real user leaving the field would.
    QTest::keyClick(box, Qt::Key_Tab);
}

// Shows a non-modal dialog and waits until it is exposed, so that focus checks and clicks act on a
// visible window. A QVERIFY failure here only returns from this helper.
template <typename W> void showAndWait(W& w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// Every text a user reads in a window: captions, items, titles.
QStringList shownTexts(QWidget* w)
{
    // The window title comes first. Each child adds the text of the first type it matches: a
    // label, any button (radio buttons and check boxes included), a group box title, or every
    // combo box item. Line edits are not read, so text typed into a line edit is never collected.
    QStringList texts{w->windowTitle()};
    for (QObject* o : w->findChildren<QObject*>()) {
        if (auto* l = qobject_cast<QLabel*>(o)) {
            texts << l->text();
        } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
            texts << b->text();
        } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
            texts << g->title();
        } else if (auto* c = qobject_cast<QComboBox*>(o)) {
            for (int i = 0; i < c->count(); ++i) {
                texts << c->itemText(i);
            }
        }
    }
    // Empty captions are dropped so that contains() checks and the failure dump list only real
    // text.
    texts.removeAll(QString());
    return texts;
}

} // namespace

// Each slot gets a fresh temporary user folder and a loaded run from init(). Dialogs are built on
// the run's case, reference data and settings, and the test then checks what the dialog wrote back
// into those structures.
class TestIdentificationDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void yearByRegistrationThenCancel();
    void yearSubDialogsCancelled_data();
    void yearSubDialogsCancelled();
    void yearByVin();
    void yearSavedMethodDoesNotRun();
    void yearOtherDocument();
    void yearClamped();

    void displacementByBore();
    void determinationsReachTheConclusion();
    void displacementInputMessage();
    void displacementNotWholeStaysOpen();
    void displacementSubDialogsCancelled_data();
    void displacementSubDialogsCancelled();
    void displacementOtherAndMeasurement();

    void inspectionExitKeepsTexts();
    void inspectionOfANewCase();
    void inspectionUkrainian();

    void ownCategory();

    void ukrainianCaptions_data();
    void ukrainianCaptions();

private:
    // A run of the program folder (Russian) or of its Ukrainian variant, with the reference data read.
    void loadRun(bool ukr);

    // The per-test user folder handed to the demo program. It lives only for one test function.
    std::unique_ptr<QTemporaryDir> m_user;
    // The loaded run: settings, reference data and the case whose vehicle record the dialogs edit.
    // Ukrainian tests replace it by calling loadRun(true) again.
    std::unique_ptr<test::StepRun> m_run;
    // Every message box raised during a test, as recorded by the answer seam. Tests compare its
    // size and first text, and clear it before each checked step.
    QList<ShownMessage> m_shown;
};

void TestIdentificationDialogs::initTestCase()
{
    // Runs once before all tests. Any failure here aborts the whole suite.
    QVERIFY(test::restoreEnvironmentNumbers());
}

void TestIdentificationDialogs::init()
{
    m_shown.clear();
    // Message boxes are answered with OK automatically and recorded in m_shown, so a dialog that
    // reports an error never blocks the test.
    test::answerWith(QMessageBox::Ok, &m_shown);
    // A new folder per test keeps the user files of one test from leaking into the next.
    m_user = std::make_unique<QTemporaryDir>();
    // Every test starts on the Russian run; Ukrainian tests load their own run afterwards.
    loadRun(false);
}

void TestIdentificationDialogs::cleanup()
{
    // Seams are reset first so that no automatic answer or language choice carries over to the
    // next test.
    test::ResetTestSeams();
    // The run is released before the temporary folder it was given is removed.
    m_run.reset();
    m_user.reset();
}

void TestIdentificationDialogs::loadRun(bool ukr)
{
    // Points the program paths at the demo program, or at its Ukrainian variant, with the per-test
    // user folder.
    test::useDemoProgram(ukr, m_user->path());
    m_run = std::make_unique<test::StepRun>();
    QString error;
    QVERIFY2(LoadRunSettings(m_run->Settings, &error), qPrintable(error));
    // Any startup message means the reference data did not load cleanly. The first message's text
    // is printed on failure; value(0) yields an empty message when the list is empty.
    const QList<StartupMessage> messages = LoadReference(*m_run, false);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.value(0).text));
    // Confirms that the language flag came from the loaded variant and not from a leftover
    // setting.
    QCOMPARE(m_run->Settings.Ukr, ukr);
}

// ---- Year ----

void TestIdentificationDialogs::yearByRegistrationThenCancel()
{
    VehicleRecord& v = m_run->Case.Vehicle;
    // Year 1999 with no detail chosen. The registration dialog is expected to open on 1 January of
    // this year.
    v.aiGodVyp = 1999;
    v.aiYearMethod = kYearNoDetail;
    ManufactureYearDialog w(v, m_run->Reference, m_run->Settings);
    auto* rgYear = test::control<RadioGroup>(w, "rgYear");
    showAndWait(w);
    QDate shown;
    // Installed before the radio click, because that click opens the registration dialog modally
    // and does not return until it closes.
    whenShown<YearByRegistrationDialog>([&](YearByRegistrationDialog* d) {
        auto* DateReg = test::control<QDateEdit>(d, "DateReg");
        shown = DateReg->date();
        DateReg->setDate(QDate(2004, 6, 15));
        test::control<QPushButton>(d, "btnOk")->click();
    });
    // Choosing the method opens its small dialog at once; the dialog's OK writes the year 2004 and
    // the registration date straight into the record.
    rgYear->button(kYearByRegistration)->click();
    // The small dialog opened on 1 January of the vehicle's year.
    QCOMPARE(shown, QDate(1999, 1, 1));
    // The year is taken from the registration date's year: 15 June 2004 gives 2004. The spin box
    // follows the record.
    QCOMPARE(v.aiGodVyp, 2004);
    QCOMPARE(v.aiYearRegDate, dateOf(2004, 6, 15));
    QCOMPARE(test::control<IntegerSpinBox>(w, "edtYear")->value(), 2004);
    QCOMPARE(rgYear->itemIndex(), int(kYearByRegistration));
    // Cancel stores nothing of the year dialog itself; what the small dialog stored stays.
    test::control<QPushButton>(w, "btnCancel")->click();
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(v.aiGodVyp, 2004);
    QCOMPARE(v.aiYearMethod, int(kYearNoDetail));
}

void TestIdentificationDialogs::yearSubDialogsCancelled_data()
{
    QTest::addColumn<int>("method");
    // One row per method that opens a small dialog. "other document" uses kYearNoDetail, whose
    // button opens the document dialog.
    QTest::newRow("software product") << int(kYearByProgram);
    QTest::newRow("registration date") << int(kYearByRegistration);
    QTest::newRow("other document") << int(kYearNoDetail);
}

void TestIdentificationDialogs::yearSubDialogsCancelled()
{
    QFETCH(int, method);
    VehicleRecord& v = m_run->Case.Vehicle;
    v.aiGodVyp = 2001;
    // The starting state is a VIN method with a stored basis and basis index. The test checks that
    // cancelling any small dialog leaves the basis and its index untouched.
    v.aiYearMethod = kYearByVin;
    v.aiYearBasis = QStringLiteral("справки СТО");
    v.aiYearBasisIndex = 2;
    ManufactureYearDialog w(v, m_run->Reference, m_run->Settings);
    auto* rgYear = test::control<RadioGroup>(w, "rgYear");
    showAndWait(w);
    bool seen = false;
    // Any modal QDialog is rejected. Checking that it is not w proves that a separate small dialog
    // really opened.
    whenShown<QDialog>([&](QDialog* d) {
        seen = d != &w;
        d->reject();
    });
    rgYear->button(method)->click();
    QVERIFY(seen);
    // After a cancelled sub-dialog the selection falls back to kYearNoDetail rather than to the
    // previous kYearByVin.
    QCOMPARE(rgYear->itemIndex(), int(kYearNoDetail));
    QCOMPARE(v.aiYearBasis, QStringLiteral("справки СТО"));
    QCOMPARE(v.aiYearBasisIndex, 2);
    QCOMPARE(v.aiGodVyp, 2001);
    QCOMPARE(test::control<IntegerSpinBox>(w, "edtYear")->value(), 2001);
    // Even when cancelled, the registration dialog leaves its starting date, 1 January of the
    // current year 2001, in aiYearRegDate.
    if (method == kYearByRegistration) {
        QCOMPARE(v.aiYearRegDate, dateOf(2001, 1, 1));
    }
    // OK then stores the fallen-back method, so the original kYearByVin is replaced by
    // kYearNoDetail.
    test::control<QPushButton>(w, "btnOk")->click();
    QCOMPARE(v.aiYearMethod, int(kYearNoDetail));
}

void TestIdentificationDialogs::yearByVin()
{
    VehicleRecord& v = m_run->Case.Vehicle;
    v.aiGodVyp = 1999;
    // A nine-character VIN is too short to have a tenth character, so choosing the VIN method must
    // fail.
    v.aiVin = QStringLiteral("XTA210990");
    ManufactureYearDialog w(v, m_run->Reference, m_run->Settings);
    auto* edtVin = test::control<QLineEdit>(w, "edtVin");
    auto* rgYear = test::control<RadioGroup>(w, "rgYear");
    auto* edtYear = test::control<IntegerSpinBox>(w, "edtYear");
    showAndWait(w);
    QCOMPARE(edtVin->text(), QStringLiteral("XTA210990"));
    // Nine characters: the message, back to "Конкретнее не надо".
    rgYear->button(kYearByVin)->click();
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Ошибка при обработке Vin-кода."));
    QCOMPARE(rgYear->itemIndex(), int(kYearNoDetail));
    QCOMPARE(v.aiYearBasis, QString());
    QCOMPARE(edtYear->value(), 1999);
    // A typed VIN whose tenth character is upper case.
    typeInto(edtVin, QStringLiteral("WVWZZZ1JZBW000001"));
    rgYear->button(kYearByVin)->click();
    // Still one message: the second attempt succeeds without raising another.
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(rgYear->itemIndex(), int(kYearByVin));
    // The tenth character of WVWZZZ1JZBW000001 is "B"; the dialog sets the year to 2011 and keeps
    // "B" as the year basis.
    QCOMPARE(edtYear->value(), 2011);
    QCOMPARE(v.aiYearBasis, QStringLiteral("B"));
    test::control<QPushButton>(w, "btnOk")->click();
    QCOMPARE(v.aiYearMethod, int(kYearByVin));
    QCOMPARE(v.aiGodVyp, 2011);
    // OK writes the typed VIN back into the record along with the method and the year.
    QCOMPARE(v.aiVin.str(), QStringLiteral("WVWZZZ1JZBW000001"));
}

void TestIdentificationDialogs::yearSavedMethodDoesNotRun()
{
    VehicleRecord& v = m_run->Case.Vehicle;
    v.aiYearMethod = kYearByProgram;
    v.aiYearBasis = QStringLiteral("Audatex");
    int opened = 0;
    // The watcher is installed before the dialog exists, so it would also catch a program dialog
    // opened while the year dialog is being built or shown.
    whenShown<YearByProgramDialog>([&](YearByProgramDialog* d) {
        auto* edtYearProgram = test::control<QLineEdit>(d, "edtYearProgram");
        ++opened;
        QCOMPARE(edtYearProgram->text(), QStringLiteral("Audatex"));
        edtYearProgram->setText(QStringLiteral("Audatex 2011"));
        test::control<QPushButton>(d, "btnOk")->click();
    });
    ManufactureYearDialog w(v, m_run->Reference, m_run->Settings);
    auto* rgYear = test::control<RadioGroup>(w, "rgYear");
    showAndWait(w);
    // Processing events and waiting 50 ms gives the 10 ms watcher several ticks. opened staying 0
    // proves that opening the dialog with a saved method does not run that method.
    QApplication::processEvents();
    QTest::qWait(50);
    QCOMPARE(opened, 0);
    QCOMPARE(rgYear->itemIndex(), int(kYearByProgram));
    // A click on the chosen method runs it.
    rgYear->button(kYearByProgram)->click();
    QCOMPARE(opened, 1);
    QCOMPARE(v.aiYearBasis, QStringLiteral("Audatex 2011"));
    QCOMPARE(rgYear->itemIndex(), int(kYearByProgram));
}

void TestIdentificationDialogs::yearOtherDocument()
{
    VehicleRecord& v = m_run->Case.Vehicle;
    // Starts on the free-text document choice with a typed name in the record.
    v.aiYearBasisIndex = kOtherDocument;
    v.aiYearBasis = QStringLiteral("акта экспертизы");
    {
        YearByDocumentDialog d(v, m_run->Settings);
        auto* rgYearOther = test::control<RadioGroup>(d, "rgYearOther");
        auto* edtObDvOtherParam = test::control<QLineEdit>(d, "edtObDvOtherParam");
        showAndWait(d);
        QCOMPARE(rgYearOther->itemIndex(), int(kOtherDocument));
        // The free-text box is enabled only while the "other" choice is selected.
        QVERIFY(edtObDvOtherParam->isEnabled());
        QCOMPARE(edtObDvOtherParam->text(), QStringLiteral("акта экспертизы"));
        // Choosing document 1 disables the free-text box. On OK the basis becomes that document's
        // fixed wording and the index becomes 1.
        rgYearOther->button(1)->click();
        QVERIFY(!edtObDvOtherParam->isEnabled());
        test::control<QPushButton>(d, "btnOk")->click();
    }
    QCOMPARE(v.aiYearBasis, QStringLiteral("справки-счета"));
    QCOMPARE(v.aiYearBasisIndex, 1);
    {
        YearByDocumentDialog d(v, m_run->Settings);
        auto* edtObDvOtherParam = test::control<QLineEdit>(d, "edtObDvOtherParam");
        showAndWait(d);
        // Back to the "other" choice with a newly typed name. Cancel must then keep the stored
        // index 1; the typed text is not stored.
        test::control<RadioGroup>(d, "rgYearOther")->button(kOtherDocument)->click();
        QVERIFY(edtObDvOtherParam->isEnabled());
        typeInto(edtObDvOtherParam, QStringLiteral("паспорта завода"));
        test::control<QPushButton>(d, "btnCancel")->click();
    }
    QCOMPARE(v.aiYearBasisIndex, 1);
}

void TestIdentificationDialogs::yearClamped()
{
    VehicleRecord& v = m_run->Case.Vehicle;
    // kYearMax and kYearMin are the box's limits. A stored year outside them is shown as the
    // nearest limit.
    v.aiGodVyp = 2300; // beyond the box's range: shown as its end
    ManufactureYearDialog w(v, m_run->Reference, m_run->Settings);
    auto* edtYear = test::control<IntegerSpinBox>(w, "edtYear");
    showAndWait(w);
    QCOMPARE(edtYear->value(), kYearMax);
    edtYear->setFocus();
    edtYear->selectAll();
    // Typed digits go through the spin box's own input; 1500 lies below the range and is stored as
    // kYearMin on OK.
    QTest::keyClicks(edtYear, QStringLiteral("1500"));
    test::control<QPushButton>(w, "btnOk")->click();
    QCOMPARE(v.aiGodVyp, kYearMin);
}

// ---- Displacement ----

void TestIdentificationDialogs::displacementByBore()
{
    VehicleRecord& v = m_run->Case.Vehicle;
    // The current displacement 1600 is passed into the bore dialog's V box as its initial value.
    v.aiV_dv = 1600;
    DisplacementDialog w(v, m_run->Settings);
    auto* edtObDv = test::control<QLineEdit>(w, "edtObDv");
    auto* rgObDv = test::control<RadioGroup>(w, "rgObDv");
    showAndWait(w);
    QCOMPARE(edtObDv->text(), QStringLiteral("1600"));
    QCOMPARE(rgObDv->itemIndex(), int(kDisplacementNoDetail));
    QString initialV;
    // The bore dialog runs modally inside the radio click; all typing and checks happen from the
    // watcher.
    whenShown<DisplacementByBoreDialog>([&](DisplacementByBoreDialog* d) {
        auto* edtV = test::control<QLineEdit>(d, "edtV");
        initialV = edtV->text();
        typeInto(test::control<QLineEdit>(d, "edtD"), QStringLiteral("76"));
        typeInto(test::control<QLineEdit>(d, "edtS"), QStringLiteral("88"));
        typeInto(test::control<QLineEdit>(d, "edtI"), QStringLiteral("4"));
        // Bore 76 mm, stroke 88 mm and 4 cylinders give π/4 × 7.6² × 8.8 × 4 ≈ 1596.9 cm³. The
        // label and the V box show it rounded to 1597.
        test::control<QPushButton>(d, "btnCalc")->click();
        QCOMPARE(test::control<QLabel>(d, "lblVdv")->text(), QStringLiteral("1597(куб. см.)"));
        QCOMPARE(edtV->text(), QStringLiteral("1597"));
        test::control<QPushButton>(d, "btnOk")->click();
    });
    rgObDv->button(kDisplacementByBore)->click();
    QCOMPARE(initialV, QStringLiteral("1600"));
    // OK writes the volume into aiV_dv and fills text slots 0 to 3 with V, bore, stroke and
    // cylinder count, in that order.
    QCOMPARE(v.aiV_dv, 1597);
    QCOMPARE((QStringList{v.aiObDvText[0], v.aiObDvText[1], v.aiObDvText[2], v.aiObDvText[3]}),
             (QStringList{"1597", "76", "88", "4"}));
    QCOMPARE(edtObDv->text(), QStringLiteral("1597"));
    test::control<QPushButton>(w, "btnOk")->click();
    // OK on the main dialog stores the method. No message appeared at any point.
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(v.aiObDvSposob, int(kDisplacementByBore));
    QVERIFY(m_shown.isEmpty());
}

// The year by the VIN and the displacement by bore and stroke, chosen in the real dialogs, saved with the case and
// printed by the tool in the research part of the conclusion.
void TestIdentificationDialogs::determinationsReachTheConclusion()
{
    VehicleRecord& v = m_run->Case.Vehicle;
    // Only the VIN is set. The year dialog's VIN method derives both the year and the "B" basis
    // that the report quotes.
    v.aiVin = QStringLiteral("WVWZZZ1JZBW000001");
    {
        ManufactureYearDialog w(v, m_run->Reference, m_run->Settings);
        showAndWait(w);
        test::control<RadioGroup>(w, "rgYear")->button(kYearByVin)->click();
        test::control<QPushButton>(w, "btnOk")->click();
    }
    {
        DisplacementDialog w(v, m_run->Settings);
        showAndWait(w);
        whenShown<DisplacementByBoreDialog>([](DisplacementByBoreDialog* d) {
            // 81.5 mm bore, 88 mm stroke and 4 cylinders: π/4 × 8.15² × 8.8 × 4 ≈ 1836.4 cm³,
            // stored as 1836.
            typeInto(test::control<QLineEdit>(d, "edtD"), QStringLiteral("81.5"));
            typeInto(test::control<QLineEdit>(d, "edtS"), QStringLiteral("88"));
            typeInto(test::control<QLineEdit>(d, "edtI"), QStringLiteral("4"));
            test::control<QPushButton>(d, "btnCalc")->click();
            test::control<QPushButton>(d, "btnOk")->click();
        });
        test::control<RadioGroup>(w, "rgObDv")->button(kDisplacementByBore)->click();
        test::control<QPushButton>(w, "btnOk")->click();
    }
    // Both dialogs went through without any message, and the calculated volume reached the record.
    QCOMPARE(v.aiV_dv, 1836);
    QVERIFY(m_shown.isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.exp"));
    const QString key = QStringLiteral("a test key of the case");
    // The case is written with its stored results and the key, and then read back by the
    // command-line tool. This ties the dialog output to the printed conclusion.
    QVERIFY(WriteCase(path, m_run->Case, StoredResultsOf(m_run->Case), nullptr, key));
    const QString text = dir.filePath(QStringLiteral("case.txt"));
    // The command-line tool must exit with 0. The conclusion file is read as UTF-8 because it
    // contains Cyrillic text.
    const test::CliRun report = test::runCli({"case", "report", path, "--key", key, "-o", text});
    QCOMPARE(report.code, 0);
    const QString conclusion = QString::fromUtf8(test::readFile(text));
    // On failure the whole conclusion is printed, so a wording difference can be seen.
    QVERIFY2(conclusion.contains(QStringLiteral("Год выпуска установлен по VIN-коду (10-й символ «B»).")),
             qPrintable(conclusion));
    QVERIFY(conclusion.contains(QStringLiteral("Рабочий объем двигателя установлен расчетом по замеренным диаметру "
                                               "цилиндра 81.5 мм, ходу поршня 88 мм и числу цилиндров 4.")));
}

void TestIdentificationDialogs::displacementInputMessage()
{
    VehicleRecord& v = m_run->Case.Vehicle;
    DisplacementByBoreDialog d(v, m_run->Settings);
    auto* edtD = test::control<QLineEdit>(d, "edtD");
    auto* edtS = test::control<QLineEdit>(d, "edtS");
    auto* edtI = test::control<QLineEdit>(d, "edtI");
    auto* btnCalc = test::control<QPushButton>(d, "btnCalc");
    auto* lblVdv = test::control<QLabel>(d, "lblVdv");
    showAndWait(d);
    // Each triple is bore, stroke, cylinders: a malformed decimal, a zero bore, an empty stroke, a
    // negative count and a fractional count. Each must be rejected.
    const QList<QStringList> bad{
        {"76.5.1", "88", "4"}, {"0", "88", "4"}, {"76", "", "4"}, {"76", "88", "-4"}, {"76", "88", "4.5"}};
    for (const QStringList& dsi : bad) {
        // Cleared per triple so that exactly one message per bad input is counted.
        m_shown.clear();
        typeInto(edtD, dsi[0]);
        typeInto(edtS, dsi[1]);
        typeInto(edtI, dsi[2]);
        btnCalc->click();
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].text, QStringLiteral("Ошибка при вводе параметров. Проверьте правильность ввода."));
        // Focus returns to the bore box after the message. The focus change can come after the
        // click returns, hence the retrying check.
        QTRY_VERIFY(edtD->hasFocus());
        QCOMPARE(lblVdv->text(), QStringLiteral("??? (куб. см.)"));
    }
    // Measured bores and strokes have fractions of a millimetre.
    m_shown.clear();
    // The same values as in the conclusion test: a fractional bore is accepted and gives 1836.
    typeInto(edtD, QStringLiteral("81.5"));
    typeInto(edtS, QStringLiteral("88"));
    typeInto(edtI, QStringLiteral("4"));
    btnCalc->click();
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(lblVdv->text(), QStringLiteral("1836(куб. см.)"));
    QCOMPARE(test::control<QLineEdit>(d, "edtV")->text(), QStringLiteral("1836"));
}

void TestIdentificationDialogs::displacementNotWholeStaysOpen()
{
    VehicleRecord& v = m_run->Case.Vehicle;
    v.aiV_dv = 1400;
    v.aiEngineText = QStringLiteral("1.4 / 55 кВт");
    // The model dialog with a displacement that is not a whole number: the message, still open, nothing stored.
    {
        // Prepares the model dialog's fields from the record: the displacement and the engine text
        // appear in boxes 3 and 4.
        PrepareDisplacementModel(v);
        DisplacementByModelDialog d(v, m_run->Settings);
        auto* btnOk = test::control<QPushButton>(d, "btnOk");
        showAndWait(d);
        QCOMPARE(test::control<QLineEdit>(d, "edtObDvText3")->text(), QStringLiteral("1400"));
        QCOMPARE(test::control<QLineEdit>(d, "edtObDvText4")->text(), QStringLiteral("1.4 / 55 кВт"));
        typeInto(test::control<QLineEdit>(d, "edtObDvText1"), QStringLiteral("4, в ряд"));
        // 1398.7 is not a whole number, so OK shows the message, keeps the dialog open and writes
        // nothing, not even the engine layout typed into box 1.
        typeInto(test::control<QLineEdit>(d, "edtObDvText3"), QStringLiteral("1398.7"));
        btnOk->click();
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].text, QStringLiteral("Ошибка при записи объема двигателя"));
        QVERIFY(d.isVisible());
        QCOMPARE(v.aiV_dv, 1400);
        QCOMPARE(v.aiObDvText[0], QString());
        // A whole 1398 is accepted. The dialog closes and stores both the volume and slot 0.
        typeInto(test::control<QLineEdit>(d, "edtObDvText3"), QStringLiteral("1398"));
        btnOk->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(v.aiV_dv, 1398);
        QCOMPARE(v.aiObDvText[0], QStringLiteral("4, в ряд"));
    }
    // The calculation dialog with a V box that does not read.
    {
        m_shown.clear();
        v.aiObDvText[0] = QStringLiteral("???");
        DisplacementByBoreDialog d(v, m_run->Settings);
        showAndWait(d);
        QVERIFY(test::control<QLineEdit>(d, "edtV")->isReadOnly());
        // OK with an unreadable V shows the same message, leaves the dialog open and keeps the
        // volume 1398.
        test::control<QPushButton>(d, "btnOk")->click();
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].text, QStringLiteral("Ошибка при записи объема двигателя"));
        QVERIFY(d.isVisible());
        QCOMPARE(v.aiV_dv, 1398);
        test::control<QPushButton>(d, "btnCancel")->click();
    }
    // The displacement dialog itself: the message, still open, the method stored and the displacement kept.
    {
        m_shown.clear();
        DisplacementDialog w(v, m_run->Settings);
        auto* edtObDv = test::control<QLineEdit>(w, "edtObDv");
        auto* btnOk = test::control<QPushButton>(w, "btnOk");
        showAndWait(w);
        // kDisplacementByVin opens no small dialog; the selection alone changes the method.
        test::control<RadioGroup>(w, "rgObDv")->button(kDisplacementByVin)->click();
        typeInto(edtObDv, QStringLiteral("1.4"));
        // "1.4" is rejected as a volume, but the method chosen before has already been written to
        // the record.
        btnOk->click();
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].text, QStringLiteral("Ошибка при записи объема двигателя"));
        QVERIFY(w.isVisible());
        QCOMPARE(v.aiObDvSposob, int(kDisplacementByVin));
        QCOMPARE(v.aiV_dv, 1398);
        // A whole number closes the dialog and replaces the stored volume.
        typeInto(edtObDv, QStringLiteral("1390"));
        btnOk->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(v.aiV_dv, 1390);
    }
}

void TestIdentificationDialogs::displacementSubDialogsCancelled_data()
{
    QTest::addColumn<int>("method");
    // For every method the selection falls back to kDisplacementNoDetail once its small dialog is
    // cancelled.
    QTest::addColumn<int>("after"); // the method shown afterwards
    QTest::newRow("engine model") << int(kDisplacementByModel) << int(kDisplacementNoDetail);
    QTest::newRow("measurement") << int(kDisplacementByMeasurement) << int(kDisplacementNoDetail);
    QTest::newRow("bore and stroke") << int(kDisplacementByBore) << int(kDisplacementNoDetail);
    QTest::newRow("other document") << int(kDisplacementNoDetail) << int(kDisplacementNoDetail);
}

void TestIdentificationDialogs::displacementSubDialogsCancelled()
{
    QFETCH(int, method);
    QFETCH(int, after);
    VehicleRecord& v = m_run->Case.Vehicle;
    v.aiV_dv = 1600;
    v.aiObDvSposob = kDisplacementByVin;
    // Slot 0 holds "3", a document index. Cancelling the document dialog resets it to "0".
    v.aiObDvText[0] = QStringLiteral("3");
    DisplacementDialog w(v, m_run->Settings);
    auto* rgObDv = test::control<RadioGroup>(w, "rgObDv");
    showAndWait(w);
    QCOMPARE(rgObDv->itemIndex(), int(kDisplacementByVin));
    bool seen = false;
    // The main dialog is shown non-modally, so the only modal QDialog is the one opened by the
    // click.
    whenShown<QDialog>([&](QDialog* d) {
        seen = d != &w;
        d->reject();
    });
    rgObDv->button(method)->click();
    QVERIFY(seen);
    QCOMPARE(rgObDv->itemIndex(), after);
    // A cancelled sub-dialog changes neither the displacement box nor the stored volume.
    QCOMPARE(test::control<QLineEdit>(w, "edtObDv")->text(), QStringLiteral("1600"));
    QCOMPARE(v.aiV_dv, 1600);
    if (method == kDisplacementNoDetail) {
        // The remembered document goes back to the first.
        QCOMPARE(v.aiObDvText[0], QStringLiteral("0"));
    }
    // The main dialog's Cancel restores nothing by itself; the stored method is still
    // kDisplacementByVin because no OK stored the fallback.
    test::control<QPushButton>(w, "btnCancel")->click();
    QCOMPARE(v.aiObDvSposob, int(kDisplacementByVin));
}

void TestIdentificationDialogs::displacementOtherAndMeasurement()
{
    VehicleRecord& v = m_run->Case.Vehicle;
    // Slot 0 holds the selected document's index as text, and slot 6 holds the free-text document
    // name.
    v.aiObDvText[0] = QStringLiteral("3");
    v.aiObDvText[6] = QStringLiteral("постановления следователя");
    {
        DisplacementDocumentDialog d(v, m_run->Settings);
        auto* rgObDvOther = test::control<RadioGroup>(d, "rgObDvOther");
        auto* edtObDvOtherParam = test::control<QLineEdit>(d, "edtObDvOtherParam");
        showAndWait(d);
        // Index 3 is not the free-text choice, so the box is disabled and empty even though slot 6
        // holds text.
        QCOMPARE(rgObDvOther->itemIndex(), 3);
        QVERIFY(!edtObDvOtherParam->isEnabled());
        QCOMPARE(edtObDvOtherParam->text(), QString());
        rgObDvOther->button(kOtherDocument)->click();
        typeInto(edtObDvOtherParam, QStringLiteral("акта осмотра"));
        test::control<QPushButton>(d, "btnOk")->click();
    }
    // OK writes the free-text choice's index into slot 0 and the typed name into slot 6.
    QCOMPARE(v.aiObDvText[0], QStringLiteral("5"));
    QCOMPARE(v.aiObDvText[6], QStringLiteral("акта осмотра"));
    {
        // A text that is not a whole number starts at the first document.
        v.aiObDvText[0] = QStringLiteral("1600");
        DisplacementDocumentDialog d(v, m_run->Settings);
        QCOMPARE(test::control<RadioGroup>(d, "rgObDvOther")->itemIndex(), 0);
        v.aiObDvText[0] = QStringLiteral("x");
        DisplacementDocumentDialog e(v, m_run->Settings);
        QCOMPARE(test::control<RadioGroup>(e, "rgObDvOther")->itemIndex(), 0);
    }
    // The measured medium: "0" oil, anything else air.
    {
        // Slot 6 holds "акта осмотра", not "0", so the medium starts on the second button.
        DisplacementByMeasurementDialog d(v, m_run->Settings);
        auto* rgZamer = test::control<RadioGroup>(d, "rgZamer");
        QCOMPARE(rgZamer->itemIndex(), 1);
        rgZamer->button(0)->click();
        // Choosing the first medium and OK writes "0" into slot 6. The next dialog then starts on
        // the first button.
        test::control<QPushButton>(d, "btnOk")->click();
    }
    QCOMPARE(v.aiObDvText[6], QStringLiteral("0"));
    DisplacementByMeasurementDialog d(v, m_run->Settings);
    QCOMPARE(test::control<RadioGroup>(d, "rgZamer")->itemIndex(), 0);
}

// ---- Inspection ----

void TestIdentificationDialogs::inspectionExitKeepsTexts()
{
    CaseState& c = m_run->Case;
    // The stored date is 10 March 2011, shown in the long form with the month name in Russian.
    c.Question.dateOsmotr = dateOf(2011, 3, 10);
    c.vsutok = QStringLiteral("светлое");
    {
        InspectionDialog d(c, m_run->Reference, m_run->Settings);
        auto* dtOsmotr = test::control<LongDateEdit>(d, "dtOsmotr");
        auto* cbVSutok = test::control<QComboBox>(d, "cbVSutok");
        auto* cbTerrito = test::control<QComboBox>(d, "cbTerrito");
        auto* cbOsvech = test::control<QComboBox>(d, "cbOsvech");
        showAndWait(d);
        QCOMPARE(d.windowTitle(), QStringLiteral("Формулировка факта осмотра ТС"));
        QCOMPARE(dtOsmotr->text(), QStringLiteral("10 марта 2011"));
        QCOMPARE(cbVSutok->currentText(), QStringLiteral("светлое"));
        // The place list offers three choices from the reference data.
        QCOMPARE(cbTerrito->count(), 3);
        // The date box has the focus once the dialog is shown; the retrying check waits for that
        // focus.
        QTRY_VERIFY(dtOsmotr->hasFocus());
        dtOsmotr->setDate(QDate(2011, 4, 2));
        // Index 1 of the daylight list is "темное", which is what the record holds after exit.
        cbVSutok->setCurrentIndex(1);
        typeInto(cbTerrito->lineEdit(), QStringLiteral("у дома владельца"));
        // The place is stored as soon as the list is left, before any closing button.
        QCOMPARE(c.territo.str(), QStringLiteral("у дома владельца")); // leaving the list stored it
        typeInto(test::control<QLineEdit>(d, "edtPrisut"), QStringLiteral("владельца гр. Петрова П.П."));
        // This box writes its flag on click, so osmotr_ins is false while the dialog is still
        // open.
        test::control<QCheckBox>(d, "cbtInsert")->click();
        QCOMPARE(c.osmotr_ins, false);
        test::control<QCheckBox>(d, "cbtInsertSTD")->click();
        cbOsvech->setFocus();
        cbOsvech->lineEdit()->selectAll();
        // Typed without leaving the box, so only the store on closing can save this text.
        cbOsvech->lineEdit()->insert(QStringLiteral("слабом"));
        // "Выйти" rejects the dialog but still stores the texts and the date.
        test::control<QPushButton>(d, "btnExit")->click(); // stores on closing, without leaving the box first
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }
    QCOMPARE(c.Question.dateOsmotr, dateOf(2011, 4, 2));
    QCOMPARE(c.vsutok.str(), QStringLiteral("темное"));
    QCOMPARE(c.Osvech.str(), QStringLiteral("слабом"));
    QCOMPARE(c.territo.str(), QStringLiteral("у дома владельца"));
    QCOMPARE(c.prisut.str(), QStringLiteral("владельца гр. Петрова П.П."));
    QCOMPARE(c.osmotr_ins, false);
    // The standard-wording box was clicked before "Выйти". Its flag is still true after the exit,
    // and the next opening shows the box checked.
    QCOMPARE(c.InsertStandardWording, true); // "Выйти" leaves the standard-wording flag
    {
        InspectionDialog d(c, m_run->Reference, m_run->Settings);
        auto* cbtInsertSTD = test::control<QCheckBox>(d, "cbtInsertSTD");
        showAndWait(d);
        QCOMPARE(test::control<QComboBox>(d, "cbTerrito")->currentText(), QStringLiteral("у дома владельца"));
        QVERIFY(!test::control<QCheckBox>(d, "cbtInsert")->isChecked());
        QVERIFY(cbtInsertSTD->isChecked());
        cbtInsertSTD->click();
        // Escape also rejects without storing the standard-wording flag, so the flag stays true.
        QTest::keyClick(&d, Qt::Key_Escape);
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }
    QCOMPARE(c.InsertStandardWording, true);
    {
        InspectionDialog d(c, m_run->Reference, m_run->Settings);
        showAndWait(d);
        test::control<QCheckBox>(d, "cbtInsertSTD")->click();
        // Only "Установить" accepts and stores the cleared flag.
        test::control<QPushButton>(d, "btnSet")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    QCOMPARE(c.InsertStandardWording, false);
}

void TestIdentificationDialogs::inspectionOfANewCase()
{
    // A new case's inspection is empty: the dialog proposes no value that would go into the conclusion (neither
    // today nor the appendix date nor the sample person), whichever way it is closed.
    CaseState& c = m_run->Case;
    // These values are set before NewCase so the test can prove that they are cleared and not
    // offered again.
    c.Question.dateOsmotr = dateOf(2011, 8, 12);
    c.prisut = QStringLiteral("гр. Петренко А.В.");
    NewCase(c);
    // The appendix date is set after NewCase. It may guide the date box, but it must not be stored
    // as the inspection date on its own.
    c.Question.aiP_Ot = dateOf(2011, 3, 10);
    {
        InspectionDialog d(c, m_run->Reference, m_run->Settings);
        auto* dtOsmotr = test::control<LongDateEdit>(d, "dtOsmotr");
        auto* edtPrisut = test::control<QLineEdit>(d, "edtPrisut");
        showAndWait(d);
        // The date box is empty and shows "не указана". The sample person appears only as a
        // placeholder, never as text.
        QVERIFY(dtOsmotr->isEmpty());
        QCOMPARE(dtOsmotr->text(), QStringLiteral("не указана"));
        QCOMPARE(edtPrisut->text(), QString());
        QCOMPARE(edtPrisut->placeholderText(), QStringLiteral("гр. Иванова И.И."));
        for (const char* name : {"cbVSutok", "cbOsvech", "cbTerrito"}) {
            auto* box = test::control<QComboBox>(d, name);
            QCOMPARE(box->currentText(), QString());
            QVERIFY(box->count() >= 2); // the wording's choices are still offered
        }
        // Even accepting the untouched dialog stores an empty date (0) and an empty person.
        test::control<QPushButton>(d, "btnSet")->click();
    }
    QCOMPARE(c.Question.dateOsmotr, 0.0);
    QCOMPARE(c.prisut.str(), QString());
    {
        // A step from the empty box starts at the appendix date; the date goes into the case once chosen.
        InspectionDialog d(c, m_run->Reference, m_run->Settings);
        auto* dtOsmotr = test::control<LongDateEdit>(d, "dtOsmotr");
        showAndWait(d);
        QTRY_VERIFY(dtOsmotr->hasFocus());
        // The first Up from the empty box lands on the appendix date 10 March 2011; the next Up
        // moves later than it.
        QTest::keyClick(dtOsmotr, Qt::Key_Up);
        QCOMPARE(dtOsmotr->date(), QDate(2011, 3, 10));
        QTest::keyClick(dtOsmotr, Qt::Key_Up);
        QVERIFY(dtOsmotr->date() > QDate(2011, 3, 10));
        dtOsmotr->setDate(QDate(2011, 3, 12));
        // Exit stores the date chosen in the box.
        test::control<QPushButton>(d, "btnExit")->click();
    }
    QCOMPARE(c.Question.dateOsmotr, dateOf(2011, 3, 12));
    // Later openings, and a loaded case, show the stored date.
    AfterCaseLoaded(c);
    InspectionDialog d(c, m_run->Reference, m_run->Settings);
    showAndWait(d);
    QCOMPARE(test::control<LongDateEdit>(d, "dtOsmotr")->date(), QDate(2011, 3, 12));
    QCOMPARE(c.Question.dateOsmotr, dateOf(2011, 3, 12));
}

void TestIdentificationDialogs::inspectionUkrainian()
{
    // Ukrainian messages stay on for this object's scope. The run is reloaded from the Ukrainian
    // variant so that captions and reference lists are Ukrainian.
    const test::MessageLanguage ukrainian(true);
    loadRun(true);
    CaseState& c = m_run->Case;
    c.Question.dateOsmotr = dateOf(2004, 6, 15);
    c.vsutok = QStringLiteral("світлий");
    InspectionDialog d(c, m_run->Reference, m_run->Settings);
    auto* dtOsmotr = test::control<LongDateEdit>(d, "dtOsmotr");
    showAndWait(d);
    QCOMPARE(d.windowTitle(), QStringLiteral("Формулювання факту огляду ТЗ"));
    // The long date form uses the Ukrainian genitive month name.
    QCOMPARE(dtOsmotr->text(), QStringLiteral("15 червня 2004"));
    QCOMPARE(test::control<QLabel>(d, "lblLead")->text(), QStringLiteral("Огляд транспортного засобу проводився"));
    QCOMPARE(test::control<QLabel>(d, "lblPreposition")->text(), QStringLiteral("у"));
    QCOMPARE(test::control<QComboBox>(d, "cbVSutok")->itemText(0), QStringLiteral("світлий"));
    QCOMPARE(test::control<QLabel>(d, "lblPresence")->text(), QStringLiteral("у присутності"));
    QCOMPARE(test::control<QPushButton>(d, "btnExit")->text(), QStringLiteral("Вийти"));
    QCOMPARE(test::control<QCheckBox>(d, "cbtInsertSTD")->text(),
             QStringLiteral("Вставити стандартне формулювання огляду"));
    // A date typed by its sections reads back through the long form.
    dtOsmotr->setFocus();
    // Only the year section is replaced, so the day and month stay 15 June and the stored date
    // becomes 15 June 2005.
    dtOsmotr->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(dtOsmotr, QStringLiteral("2005"));
    test::control<QPushButton>(d, "btnSet")->click();
    QCOMPARE(c.Question.dateOsmotr, dateOf(2005, 6, 15));
}

// ---- Own category ----

void TestIdentificationDialogs::ownCategory()
{
    CaseState& c = m_run->Case;
    {
        // A fresh case offers default nominative and genitive names for the own category.
        OwnCategoryDialog d(c, m_run->Settings);
        auto* LMDEdit1 = test::control<QLineEdit>(d, "LMDEdit1");
        auto* LMDEdit2 = test::control<QLineEdit>(d, "LMDEdit2");
        showAndWait(d);
        QCOMPARE(d.windowTitle(), QStringLiteral("Другая категория ТС"));
        QCOMPARE(LMDEdit1->text(), QStringLiteral("велосипед"));
        QCOMPARE(LMDEdit2->text(), QStringLiteral("велосипеда"));
        QTRY_VERIFY(LMDEdit1->hasFocus());
        // The genitive text typed here is longer than the box allows. The box keeps only
        // kNameLength characters.
        typeInto(LMDEdit1, QStringLiteral("сельскохозяйственный квадроцикл"));
        typeInto(LMDEdit2, QStringLiteral("сельскохозяйственного квадроцикла и прицепа к нему"));
        test::control<QPushButton>(d, "btnSet")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    // In full, up to the box's 33 characters.
    QCOMPARE(c.kat0i.str(), QStringLiteral("сельскохозяйственный квадроцикл"));
    // The kept genitive text is cut right after "квадроцикла": 21 + 1 + 11 = 33 characters, equal
    // to kNameLength.
    QCOMPARE(c.kat0r.str(), QStringLiteral("сельскохозяйственного квадроцикла"));
    QCOMPARE(c.kat0r.str().size(), OwnCategoryDialog::kNameLength);
    {
        // Leaving a box stores it, whatever closes the dialog.
        OwnCategoryDialog d(c, m_run->Settings);
        showAndWait(d);
        // Leaving the box stores the new name, so even a rejecting "Выйти" leaves it in the case.
        typeInto(test::control<QLineEdit>(d, "LMDEdit1"), QStringLiteral("квадроцикл"));
        test::control<QPushButton>(d, "btnExit")->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }
    QCOMPARE(c.kat0i.str(), QStringLiteral("квадроцикл"));

    const test::MessageLanguage ukrainian(true);
    // Reloads the run in Ukrainian; the dialog is built on the new run's case and is not shown,
    // since its captions are set on construction.
    loadRun(true);
    OwnCategoryDialog d(m_run->Case, m_run->Settings);
    QCOMPARE(
        (QStringList{d.windowTitle(), test::control<QLabel>(d, "lblNominative")->text(),
                     test::control<QLabel>(d, "lblGenitive")->text(), test::control<QPushButton>(d, "btnSet")->text(),
                     test::control<QPushButton>(d, "btnExit")->text()}),
        (QStringList{"Інша категорія ТЗ", "Категорія ТЗ в називному відмінку", "Категорія ТЗ в родовому відмінку",
                     "Встановити", "Вийти"}));
}

// ---- Ukrainian captions ----

void TestIdentificationDialogs::ukrainianCaptions_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("title");
    // Besides the title, one caption that must appear among the dialog's visible texts.
    QTest::addColumn<QString>("caption"); // one more caption of the dialog
    QTest::newRow("ManufactureYearDialog") << "ManufactureYearDialog"
                                           << "Визначення року випуску"
                                           << "За описовою частиною VIN-коду (10-та позиція)";
    QTest::newRow("YearByRegistrationDialog") << "YearByRegistrationDialog"
                                              << "Введіть дату реєстрації"
                                              << "Скасувати";
    QTest::newRow("YearByProgramDialog") << "YearByProgramDialog"
                                         << "Введіть назву програмного продукту"
                                         << "Скасувати";
    QTest::newRow("YearByDocumentDialog") << "YearByDocumentDialog"
                                          << "Визначення року випуску на підставі ..."
                                          << "довідки-рахунку";
    QTest::newRow("DisplacementDialog") << "DisplacementDialog"
                                        << "Визначення об'єму двигуна"
                                        << "Яким шляхом визначається об'єм двигуна";
    QTest::newRow("DisplacementByModelDialog") << "DisplacementByModelDialog"
                                               << "Визначення об'єму двигуна на підставі довідкових даних про модель"
                                               << "Робочий об'єм двигуна, куб. см.";
    QTest::newRow("DisplacementByBoreDialog") << "DisplacementByBoreDialog"
                                              << "Визначення об'єму двигуна інструментальним методом"
                                              << "Порахувати";
    QTest::newRow("DisplacementByMeasurementDialog") << "DisplacementByMeasurementDialog"
                                                     << "Визначення об'єму двигуна шляхом вимірювання"
                                                     << "Повітря";
    QTest::newRow("DisplacementDocumentDialog") << "DisplacementDocumentDialog"
                                                << "Визначення об'єму двигуна на підставі ..."
                                                << "ухвали суду";
}

void TestIdentificationDialogs::ukrainianCaptions()
{
    QFETCH(QString, dialog);
    QFETCH(QString, title);
    QFETCH(QString, caption);
    const test::MessageLanguage ukrainian(true);
    loadRun(true);
    VehicleRecord& v = m_run->Case.Vehicle;
    // The user's own texts are never translated.
    v.aiYearBasis = QStringLiteral("Конкретнее не надо");
    v.aiObDvText[6] = QStringLiteral("Другое:");
    const RunSettings& s = m_run->Settings;
    std::unique_ptr<QDialog> d;
    // Each name builds its own dialog on the Ukrainian run without showing it; the last branch
    // covers the document dialog.
    if (dialog == u"ManufactureYearDialog") {
        d = std::make_unique<ManufactureYearDialog>(v, m_run->Reference, s);
    } else if (dialog == u"YearByRegistrationDialog") {
        d = std::make_unique<YearByRegistrationDialog>(v);
    } else if (dialog == u"YearByProgramDialog") {
        d = std::make_unique<YearByProgramDialog>(v);
        // The program name box shows the user's basis exactly as stored, untranslated.
        QCOMPARE(test::control<QLineEdit>(d.get(), "edtYearProgram")->text(), v.aiYearBasis);
    } else if (dialog == u"YearByDocumentDialog") {
        // The "other" choice makes the document dialog copy the basis into its free-text box.
        v.aiYearBasisIndex = kOtherDocument;
        d = std::make_unique<YearByDocumentDialog>(v, s);
        QCOMPARE(test::control<QLineEdit>(d.get(), "edtObDvOtherParam")->text(), v.aiYearBasis);
    } else if (dialog == u"DisplacementDialog") {
        d = std::make_unique<DisplacementDialog>(v, s);
    } else if (dialog == u"DisplacementByModelDialog") {
        d = std::make_unique<DisplacementByModelDialog>(v, s);
        // Box 7 of the model dialog shows slot 6 untranslated.
        QCOMPARE(test::control<QLineEdit>(d.get(), "edtObDvText7")->text(), v.aiObDvText[6]);
    } else if (dialog == u"DisplacementByBoreDialog") {
        d = std::make_unique<DisplacementByBoreDialog>(v, s);
    } else if (dialog == u"DisplacementByMeasurementDialog") {
        d = std::make_unique<DisplacementByMeasurementDialog>(v, s);
    } else {
        d = std::make_unique<DisplacementDocumentDialog>(v, s);
    }
    QCOMPARE(d->windowTitle(), title);
    const QStringList texts = shownTexts(d.get());
    // On failure every collected text is printed, joined with "|".
    QVERIFY2(texts.contains(caption), qPrintable(texts.join(u'|')));
    // Nothing Russian is left: no letter Ukrainian lacks, no Russian word of these dialogs.
    static const QRegularExpression russian(QStringLiteral("[ыэъё]|Отмена|Год |объем|другое|Масла"));
    for (const QString& t : texts) {
        QVERIFY2(!t.contains(russian), qPrintable(t));
    }
}

// Creates the QApplication that the widgets need and runs every private slot, with init and
// cleanup around each one.
QTEST_MAIN(TestIdentificationDialogs)
#include "tst_identification_dialogs.moc"
