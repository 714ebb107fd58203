// Tests of the Г and Гк dialogs under the offscreen platform, from the calculation window: the keys and buttons
// that open them, what OK hands over and Cancel keeps, the mileage check, the analog taken from the bulletin
// browser, the Ukrainian captions, and the same inputs through a dialog and through quorvex-cli.
#include "app/startup_data.h"
#include "bulletin/forms/bulletin_browser.h"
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
#include "valuation/forms/percentage_indicator_dialog.h"
#include "valuation/forms/mileage_correction_dialog.h"
#include "valuation/forms/market_value_dialog.h"
#include "valuation/market_value.h"
#include "widgets/message_box.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace qvx;
using test::withDialog;

namespace {

// A bulletin record of the browser's fixture format: one model with its year rows.
QString record(const QString& model, const QString& years)
{
    // Every record shares the same fixed fields. The model goes into the first group, and years is
    // placed as given before the record's closing part.
    return QStringLiteral("(%1)(1)(1 595)(1245)(1825)(15)(1Z3)(102)(75)(4)(L)(П)()(0)(11)").arg(model) +
           QStringLiteral("{5W-30}{75W-90}{ATF}{G12}{Skoda Octavia}{1}") + years + QStringLiteral("&&&!(21400)#(1)");
}

// Everything a case is made of, as its file keeps it.
QStringList snapshot(const CaseState& c)
{
    // The stored text lines and the extra lines come first. The bulletin norm mileage and three
    // vehicle fields are appended, so a comparison also catches changes to those.
    return CaseTextLines(c, StoredResultsOf(c)) + CaseExtraLines(c) +
           QStringList{FormatReal(c.BulletinNormMileage), QString::number(c.Vehicle.aiUnderOneYear),
                       QString::number(c.Vehicle.aiFromNewList), QString::number(c.Vehicle.aiExplMonths)};
}

// Every caption a person reads in a window.
QStringList captions(QWidget* w)
{
    // Collects the window title, each button's text and tool tip, and every label, group title and
    // combo item, so a caption can be searched wherever it is shown.
    QStringList texts{w->windowTitle()};
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        texts << b->text() << b->toolTip();
    }
    for (QLabel* l : w->findChildren<QLabel*>()) {
        texts << l->text();
    }
    for (QGroupBox* g : w->findChildren<QGroupBox*>()) {
        texts << g->title();
    }
    for (QComboBox* c : w->findChildren<QComboBox*>()) {
        for (int i = 0; i < c->count(); ++i) {
            texts << c->itemText(i);
        }
    }
    return texts;
}

QString line(const QString& out, const QString& name)
{
    for (const QString& l : out.split(u'\n')) {
        if (l.startsWith(name + QStringLiteral(": "))) {
            return l.mid(name.size() + 2);
        }
    }
    return QStringLiteral("<none>");
}

} // namespace

// GUI tests of the calculation window and its two coefficient dialogs. Each test builds its case
// with usedCar() or truck() on the run made in init().
class TestCoefficientDialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void percentageByF8();
    void percentageOnlyForFormulasWithG();
    void enterInTheBoxesOpensTheDialogs();
    void cancelChangesNothing();
    void mileageByF9();
    void mileageCheckBeforeTheDialog();
    void firstYearOnlyAtZeroYears();
    void openingShowsNoMessage();
    void analogFromTheBulletinLeavesTheCase();
    void analogNewPriceAndCurrencies();
    void ukrainianCaptions();
    void dialogsAndToolAgree();
    void valuedCaseMatchesTheTool();

private:
    void usedCar();
    void truck();
    // Message boxes recorded by the answer hook set in init(), in the order they were shown.
    QList<ShownMessage> m_shown;
    // A fresh run for each test holds the case, reference and settings that the window and dialogs
    // are given.
    std::unique_ptr<test::StepRun> m_run;
};

// Message boxes are answered with Ok and recorded, and a new StepRun gives each test a case that
// earlier tests have not touched.
void TestCoefficientDialogs::init()
{
    m_shown.clear();
    test::answerWith(QMessageBox::Ok, &m_shown);
    m_run = std::make_unique<test::StepRun>();
}

// The test seams are reset before the run is released.
void TestCoefficientDialogs::cleanup()
{
    test::ResetTestSeams();
    m_run.reset();
}

// A used car valued by its new price: Г by formula 5 from an analog kept with the case.
void TestCoefficientDialogs::usedCar()
{
    CaseState& c = m_run->Case;
    c.aiFullYear = 5;
    c.aiFullMonth = 3;
    c.ai_Sostav = DaysFromDate(QDate(2011, 8, 15));
    // The dollar rate 40 is the one that --usd 40 matches in the tool rows, and 50 is the euro
    // rate used in analogNewPriceAndCurrencies.
    c.CurrencyRates = CurrencyTable{40, 0, 0.3, 50};
    // The norm mileage is kept in thousands: 18 here, and 22 once the appendix gives N 22000 in
    // mileageByF9.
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
    // A used analog of 4000 in currency 1 and a new one of 200000 in currency 0: at the dollar
    // rate 40 these give Г 80 by formula 5.
    c.Sources.Formula5Analog = {QStringLiteral("Toyota Camry 2.4 седан"),   4000,   1,
                                QStringLiteral("Toyota Camry 2.4 (новый)"), 200000, 0};
}

// A domestic truck of 3 t, five years and 135000 km: Гк by the methodology's appendix.
void TestCoefficientDialogs::truck()
{
    CaseState& c = m_run->Case;
    c.aiFullYear = 5;
    c.aiFullMonth = 0;
    c.CurrencyRates = CurrencyTable{40, 0, 0.3, 50};
    // 30 thousand km is the norm the tool receives as --norm 30000 in dialogsAndToolAgree.
    c.BulletinNormMileage = 30;
    c.Vehicle.aiKategoria = 1;
    c.Vehicle.aiOtech = 0;
    // 3000 kg is the mass that the Гк dialog shows as 3 tonnes in its dopmassa box.
    c.Vehicle.aiVes = 3000;
    c.Vehicle.aiMarka = "ГАЗ 3307";
    c.Vehicle.aiV_dv = 4250;
    // Priced by its used price, so the window's Г button stays disabled until
    // valuedCaseMatchesTheTool switches to the new-price formula.
    c.Question.aiForm = kFormulaUsedPrice;
    c.Question.aiPrice = 5000;
    c.Question.aiValuta = 1;
    c.Question.aiProbeg = 135000;
    c.Calc.MileageBoxFilled = true;
}

// F8 opens the Г dialog. OK copies the result into the case, the G box and the value label, and
// marks the button as done.
void TestCoefficientDialogs::percentageByF8()
{
    usedCar();
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* btnSetG = test::control<QPushButton>(w, "btnSetG");
    auto* lblSostras = test::control<QLabel>(w, "lblSostras");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(btnSetG->isEnabled());
    // withDialog takes an action that should open the dialog and a body to run on it, and returns
    // whether the dialog appeared.
    const bool opened = withDialog<PercentageIndicatorDialog>(
        [&] { QTest::keyClick(&w, Qt::Key_F8); },
        [](PercentageIndicatorDialog* d) {
            // Formula 5 for a used car, computed once on opening.
            QVERIFY(test::control<QCheckBox>(d, "cbFormula5")->isChecked());
            QCOMPARE(d->result(), 80.0);
            QCOMPARE(test::control<QLabel>(d, "lblFormula5")->text(), QStringLiteral("=160000*100/200000=80"));
            QTest::mouseClick(test::control<QPushButton>(d, "btnOk"), Qt::LeftButton);
        });
    QVERIFY(opened);
    // 4000 x 40 = 160000 against 200000 gives 80, which is written to the case's Г.
    QCOMPARE(m_run->Case.Question.aiGodn, 80.0);
    QCOMPARE(test::control<QDoubleSpinBox>(w, "sedtG1")->value(), 80.0);
    QVERIFY(lblSostras->text().contains(QStringLiteral("(80.00/100)")));
    QVERIFY(lblSostras->text().endsWith(QStringLiteral(" = 320000 грн."))); // 10000 $ x 40 x 80 %
    // The button's done property is the window's mark that Г was set through the dialog.
    QVERIFY(btnSetG->property("done").toBool());
    QCOMPARE(m_run->Case.Sources.PercentageWay, int(kWayFormula5));
    QCOMPARE(m_run->Case.Sources.Formula5Analog.usedPrice, 4000.0);
    QVERIFY(m_shown.isEmpty());
    // The button opens it too; appendix 5 this time.
    QVERIFY(withDialog<PercentageIndicatorDialog>(
        [&] { QTest::mouseClick(btnSetG, Qt::LeftButton); },
        [](PercentageIndicatorDialog* d) {
            d->setWay(kWayAppendix5);
            d->categoryButton(9)->setChecked(true); // B6, foreign trucks up to 3.5 t
            QVERIFY(d->categoryButton(9)->isEnabled());
            QVERIFY(!d->categoryButton(1)->isEnabled());
            QTest::mouseClick(test::control<QPushButton>(d, "btnOk"), Qt::LeftButton);
        }));
    // Appendix 5 button 9 for a vehicle of 5 years gives 39, and the way and the button number are
    // kept with the case.
    QCOMPARE(m_run->Case.Question.aiGodn, 39.0);
    QCOMPARE(m_run->Case.Sources.PercentageWay, int(kWayAppendix5));
    QCOMPARE(m_run->Case.Calc.PercentageButton, 9);
}

// Under the used-price formula the Г button is disabled and F8 opens no dialog.
void TestCoefficientDialogs::percentageOnlyForFormulasWithG()
{
    usedCar();
    m_run->Case.Question.aiForm = kFormulaUsedPrice;
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* btnSetG = test::control<QPushButton>(w, "btnSetG");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!btnSetG->isEnabled());
    // The body is only a guard here; withDialog must return false because nothing opens.
    QVERIFY(!withDialog<PercentageIndicatorDialog>([&] { QTest::keyClick(&w, Qt::Key_F8); },
                                                   [](PercentageIndicatorDialog* d) { d->reject(); }));
    // Formula 1 enables it.
    QTest::mouseClick(test::control<QRadioButton>(w, QStringLiteral("rbFormula%1").arg(kFormulaNewPrice)),
                      Qt::LeftButton);
    QVERIFY(btnSetG->isEnabled());
}

// Return in the Г box or the Гк box opens the matching dialog, and F9 opens Гк from anywhere.
// Rejecting leaves both buttons without their done mark.
void TestCoefficientDialogs::enterInTheBoxesOpensTheDialogs()
{
    usedCar();
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* sedtG1 = test::control<QDoubleSpinBox>(w, "sedtG1");
    auto* edtGk = test::control<QLineEdit>(w, "edtGk");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    sedtG1->setFocus();
    QVERIFY(withDialog<PercentageIndicatorDialog>([&] { QTest::keyClick(sedtG1, Qt::Key_Return); },
                                                  [](PercentageIndicatorDialog* d) { d->reject(); }));
    edtGk->setFocus();
    QVERIFY(withDialog<MileageCorrectionDialog>([&] { QTest::keyClick(edtGk, Qt::Key_Return); },
                                                [](MileageCorrectionDialog* d) { d->reject(); }));
    // F9 anywhere.
    QVERIFY(withDialog<MileageCorrectionDialog>([&] { QTest::keyClick(&w, Qt::Key_F9); },
                                                [](MileageCorrectionDialog* d) { d->reject(); }));
    QVERIFY(!test::control<QPushButton>(w, "btnSetG")->property("done").toBool());
    QVERIFY(!test::control<QPushButton>(w, "btnSetGk")->property("done").toBool());
}

// Neither dialog changes the case unless "Установить" closes it, whatever was typed or chosen in it.
void TestCoefficientDialogs::cancelChangesNothing()
{
    usedCar();
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The snapshot is taken after the window is shown, so only what the dialogs do is compared.
    const QStringList before = snapshot(m_run->Case);
    QVERIFY(withDialog<PercentageIndicatorDialog>(
        [&] { QTest::keyClick(&w, Qt::Key_F8); },
        [](PercentageIndicatorDialog* d) {
            test::control<QComboBox>(d, "Kategoria")->setCurrentIndex(kKindBus);
            test::control<QCheckBox>(d, "cbOtech")->setChecked(true);
            test::control<QDoubleSpinBox>(d, "edt1Price")->setValue(1234);
            d->setWay(kWayAppendix5);
            // Computing inside the dialog changes its result but not the case, and the exit button
            // follows.
            d->compute();
            QTest::mouseClick(test::control<QPushButton>(d, "btnExit"), Qt::LeftButton);
        }));
    QVERIFY(withDialog<MileageCorrectionDialog>(
        [&] { QTest::keyClick(&w, Qt::Key_F9); },
        [](MileageCorrectionDialog* d) {
            test::control<QLineEdit>(d, "NorSSProbeg")->setText(QStringLiteral("99999"));
            test::control<QRadioButton>(d, "rbPolog")->setChecked(true);
            test::control<QDoubleSpinBox>(d, "sedtFact")->setValue(5000);
            d->compute();
            // Escape closes the dialog the same way as Cancel.
            QTest::keyClick(d, Qt::Key_Escape);
        }));
    QCOMPARE(snapshot(m_run->Case), before);
    // Checked on its own as well, because the mileage dialog is where the norm would be written
    // back.
    QCOMPARE(m_run->Case.BulletinNormMileage, 18.0);
}

// The truck case through F9: the appendix gives N 22000, 27000 km a year and 5000 over, so Гк is
// -1.5. A new mileage then moves the band, and OK writes all of it back.
void TestCoefficientDialogs::mileageByF9()
{
    truck();
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(withDialog<MileageCorrectionDialog>(
        [&] { QTest::keyClick(&w, Qt::Key_F9); },
        [](MileageCorrectionDialog* d) {
            auto* NorSSProbeg = test::control<QLineEdit>(d, "NorSSProbeg");
            auto* sedtFact = test::control<QDoubleSpinBox>(d, "sedtFact");
            // Not from the bulletin: the appendix, which sets N for a 3 t
            // domestic truck.
            QVERIFY(test::control<QRadioButton>(d, "rbPolog")->isChecked());
            QCOMPARE(test::control<QDoubleSpinBox>(d, "dopmassa")->value(), 3.0);
            QCOMPARE(NorSSProbeg->text(), QStringLiteral("22000"));
            QCOMPARE(d->result(), -1.5);
            QCOMPARE(test::control<QLineEdit>(d, "probegSRyear")->text(), QStringLiteral("27000"));
            QCOMPARE(test::control<QLineEdit>(d, "SrPereprobeg")->text(), QStringLiteral("5000"));
            // A mileage whose deviation lies in band 13 (D = -2001); leaving
            // the box computes.
            QApplication::setActiveWindow(d);
            sedtFact->setFocus(Qt::TabFocusReason);
            sedtFact->setValue(99995);
            NorSSProbeg->setFocus(Qt::TabFocusReason);
            // 99995 km over 5 years is 19999 a year, 2001 below N 22000, so Гк becomes 1.
            QCOMPARE(d->result(), 1.0);
            QTest::mouseClick(test::control<QPushButton>(d, "btnOk"), Qt::LeftButton);
        }));
    const CaseState& c = m_run->Case;
    QCOMPARE(test::control<QLineEdit>(w, "edtGk")->text(), QStringLiteral("1"));
    QCOMPARE(c.Question.aiGk, 1.0);
    QCOMPARE(test::control<QLineEdit>(w, "edtProbeg")->text(), QStringLiteral("99995"));
    QCOMPARE(c.Question.aiProbeg, 99995);
    QCOMPARE(c.Question.aiExpl, 5.0);
    // The case keeps N both in thousands (22) and in km (22000), along with the texts of the two
    // computed boxes.
    QCOMPARE(c.BulletinNormMileage, 22.0);
    QCOMPARE(c.Question.n_probeg, 22000.0);
    QCOMPARE(c.Sources.AnnualMileageText, QStringLiteral("19999"));
    QCOMPARE(c.Sources.AnnualDeviationText, QStringLiteral("-2001"));
    QVERIFY(test::control<QLabel>(w, "lblSost")->text().contains(QStringLiteral("(1 + (1.00/100)")));
    QVERIFY(test::control<QPushButton>(w, "btnSetGk")->property("done").toBool());
    QVERIFY(m_shown.isEmpty());
}

// Each pair has one bad value, either a negative mileage or a negative norm. Either one makes F9
// show a message instead of the dialog and resets Гк from -3 to 0.
void TestCoefficientDialogs::mileageCheckBeforeTheDialog()
{
    for (const auto& [mileage, norm] : {std::pair{-5, 18.0}, std::pair{96500, -1.0}}) {
        // Calling init() again gives each pass its own run and an empty message record.
        init();
        usedCar();
        m_run->Case.Question.aiProbeg = mileage;
        m_run->Case.BulletinNormMileage = norm;
        m_run->Case.Question.aiGk = -3;
        MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!withDialog<MileageCorrectionDialog>([&] { QTest::keyClick(&w, Qt::Key_F9); },
                                                     [](MileageCorrectionDialog* d) { d->reject(); }));
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].text, QStringLiteral("Не установлен нормативный или фактический пробег."));
        QCOMPARE(test::control<QLineEdit>(w, "edtGk")->text(), QStringLiteral("0"));
        QCOMPARE(m_run->Case.Question.aiGk, 0.0);
    }
}

// Table 6 and its reduction belong to a vehicle of 0 whole years, not to marks that earlier dates left behind.
void TestCoefficientDialogs::firstYearOnlyAtZeroYears()
{
    // First at 3 years with the first-year marks still set: they must not bring table 6 back.
    usedCar();
    CaseState& c = m_run->Case;
    c.aiFullYear = 3;
    c.Vehicle.aiOtech = 0;
    c.Vehicle.aiUnderOneYear = true;
    c.Vehicle.aiFromNewList = true;
    {
        PercentageIndicatorDialog d(c, m_run->Reference, m_run->Settings);
        d.show();
        QVERIFY(test::control<QCheckBox>(d, "cbFormula5")->isChecked());
        // The month box stays hidden when the whole years are above 0.
        QVERIFY(!test::control<QDoubleSpinBox>(d, "sedtMonth")->isVisible());
        d.setWay(kWayBulletin);
        QVERIFY(d.compute());
        QCOMPARE(d.result(), 70.0); // the bulletin's 3 years
    }
    // Now at zero years and 5.3 months: table 6 is chosen on opening and the month box is shown.
    c.aiFullYear = 0;
    c.aiFullMonth = 5.3;
    // Table 6's place counts to the valuation date, not to the conclusion's (which would give no reduction).
    c.ai_Sostav = DaysFromDate(QDate(2011, 8, 15));
    c.Sources.ValuationDate = DaysFromDate(QDate(2011, 3, 10));
    PercentageIndicatorDialog d(c, m_run->Reference, m_run->Settings);
    auto* CNA = test::control<QLineEdit>(d, "CNA");
    d.show();
    QVERIFY(test::control<QCheckBox>(d, "LMDCheckBox1")->isChecked());
    QVERIFY(test::control<QDoubleSpinBox>(d, "sedtMonth")->isVisible());
    QVERIFY(!test::control<QCheckBox>(d, "cbT19")->isEnabled());
    QVERIFY(!test::control<QGroupBox>(d, "gbMoto")->isEnabled());
    QCOMPARE(d.result(), 97.0); // 99 at 5 months, less 2 for a vehicle of the year before
    // Way 1 is still open, and the analog controls with it; way 2 closes them.
    QVERIFY(!CNA->isEnabled());
    d.setWay(kWayFormula5);
    QVERIFY(CNA->isEnabled() && test::control<QDoubleSpinBox>(d, "edt1Price")->isEnabled());
    d.setWay(kWayBulletin);
    // Accepting stores the way and marks the value as coming from table 6. The 5.3 months are
    // stored as the whole number 5.
    d.accept();
    QCOMPARE(c.Sources.PercentageWay, int(kWayBulletin));
    QVERIFY(c.Sources.PercentageFromTable6);
    QCOMPARE(c.Vehicle.aiExplMonths, 5);
}

// Opening computes once and says nothing, even where the computation has a message to give.
void TestCoefficientDialogs::openingShowsNoMessage()
{
    usedCar();
    CaseState& c = m_run->Case;
    // A new price of 0 makes formula 5 fail, 55 is the Г already in the case, and a trailer has no
    // Гк table.
    c.Sources.Formula5Analog.newPrice = 0;
    c.Question.aiGodn = 55;
    c.Vehicle.aiKategoria = kKindTrailer;
    PercentageIndicatorDialog g(c, m_run->Reference, m_run->Settings);
    // The dialog opens with the case's 55 because its silent computation on opening does not
    // succeed.
    QCOMPARE(g.result(), 55.0);
    MileageCorrectionDialog k(c, m_run->Reference, m_run->Settings);
    QVERIFY(m_shown.isEmpty());
    // Asked for, the same computations speak.
    QVERIFY(!g.compute());
    QCOMPARE(m_shown.value(0).text, QStringLiteral("Не установлено значение Цна"));
    QCOMPARE(g.result(), 55.0);
    // "Установить" without a value keeps the dialog open.
    g.show();
    // Accepting without a valid Г keeps the dialog shown and writes no way to the case.
    g.accept();
    QVERIFY(g.isVisible());
    QCOMPARE(c.Sources.PercentageWay, 0);
    // compute() still returns true for the trailer, and its message is checked by its position in
    // the record.
    QVERIFY(k.compute());
    QCOMPARE(m_shown.value(2).text, QStringLiteral("Расчёта Гк реализован только для автомобилей и автобусов"));
}

// The browser opened for the analog's used price hands back the price and its texts; the case's own bulletin
// selection, normative mileage and marks stay.
void TestCoefficientDialogs::analogFromTheBulletinLeavesTheCase()
{
    usedCar();
    // Two makes with their models. Row 1 below picks the second make, and year row 0 picks its
    // first year row.
    BulletinGroups& groups = m_run->Reference.Bulletin.groups();
    groups.Passenger = {
        PriceGroup{QStringLiteral("Skoda"),
                   record(QStringLiteral("Octavia"), QStringLiteral("(2009)(12000);(2010)(13500)")),
                   record(QStringLiteral("Fabia"), QStringLiteral("(2005)(12345);(2006)(7000)"))},
        PriceGroup{QStringLiteral("Toyota"), record(QStringLiteral("Corolla"), QStringLiteral("(2010)(16000)"))},
    };
    groups.Load.Loaded = true;
    groups.Load.Reported = true;
    CaseState& c = m_run->Case;
    // The case's own bulletin selection. bi01 is checked after accepting to show that the
    // browser's choice left it alone.
    c.bi00 = 0;
    c.bi01 = 0;
    c.bi02 = 0;
    c.bi03 = 1;
    c.bi04 = false;
    c.Vehicle.aiFromNewList = true;
    c.Vehicle.aiUnderOneYear = true;
    const QStringList before = snapshot(c);
    const bool filled = c.Calc.MileageBoxFilled;

    PercentageIndicatorDialog d(c, m_run->Reference, m_run->Settings);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QString price;
    QVERIFY(withDialog<BulletinBrowser>(
        [&] { QTest::mouseClick(test::control<QPushButton>(d, "LMDShapeLabelButton1"), Qt::LeftButton); },
        [&](BulletinBrowser* b) {
            test::control<BulletinListBox>(b, "lbxMarka")->setCurrentRow(1);
            test::control<BulletinListBox>(b, "lbxYear")->setCurrentRow(0);
            test::control<QRadioButton>(b, "rbPr1")->setChecked(true);
            // The price is read before OK, while the browser still shows the choice the dialog
            // takes over.
            price = b->selectedPrice();
            QTest::mouseClick(test::control<QPushButton>(b, "btnOk"), Qt::LeftButton);
        }));
    QVERIFY(!price.isEmpty());
    // The browser's price goes into the used-price box, and the currency list shows currency 1 for
    // it.
    QCOMPARE(test::control<QDoubleSpinBox>(d, "edt1Price")->value(), price.toDouble());
    QCOMPARE(test::control<QComboBox>(d, "cb1Valuta")->currentIndex(), 1);
    QVERIFY(test::control<QLineEdit>(d, "CDA")->text().startsWith(QStringLiteral("Toyota Corolla")));
    // Choosing in the browser leaves the case as it was, including the mileage box mark.
    QCOMPARE(snapshot(c), before);
    QCOMPARE(c.Calc.MileageBoxFilled, filled);
    // The analog goes to the case with "Установить".
    d.accept();
    QCOMPARE(c.Sources.Formula5Analog.usedPrice, price.toDouble());
    QCOMPARE(c.Sources.Formula5Analog.usedCurrency, 1);
    QCOMPARE(c.bi01, 0);
}

// "Вставить  Цна" waits for the new-vehicle list's receiver and reads the chosen price label; the currency lists
// say in which currency each analog price is, and the computation follows what they say.
void TestCoefficientDialogs::analogNewPriceAndCurrencies()
{
    usedCar();
    PercentageIndicatorDialog d(m_run->Case, m_run->Reference, m_run->Settings);
    auto* Bullet = test::control<QPushButton>(d, "Bullet");
    auto* edtNew1Price = test::control<QDoubleSpinBox>(d, "edtNew1Price");
    auto* CNA = test::control<QLineEdit>(d, "CNA");
    d.show();
    // With no receiver connected to newVehiclesRequested, the insert button is disabled.
    QVERIFY(!Bullet->isEnabled());
    QVERIFY(test::control<QPushButton>(d, "btnCalk")->isEnabled()); // the calculator is the dialog's own
    // Once a receiver is connected, the button is enabled on the next show, so the dialog is
    // hidden and shown again.
    d.hide();
    int asked = 0;
    connect(&d, &PercentageIndicatorDialog::newVehiclesRequested, &d, [&] {
        ++asked;
        // The receiver answers at once with a price label and a name, in the place of the
        // new-vehicle list.
        d.takeNewVehicle(QStringLiteral("5000 euro"), QStringLiteral("Toyota Camry 2.4 Elegance"));
    });
    d.show();
    QVERIFY(Bullet->isEnabled());
    QTest::mouseClick(Bullet, Qt::LeftButton);
    QCOMPARE(asked, 1);
    QCOMPARE(edtNew1Price->value(), 5000.0);
    // The currency word in the label sets the new price's currency list to index 2.
    QCOMPARE(test::control<QComboBox>(d, "cb1Valuta2")->currentIndex(), 2);
    QCOMPARE(CNA->text(), QStringLiteral("Toyota Camry 2.4 Elegance"));
    QVERIFY(d.compute());
    QCOMPARE(d.result(), 64.0); // 4000 $ x 40 / (5000 EUR x 50)
    // The used price typed in hryvnias: the list says so, and so the computation takes it.
    test::control<QComboBox>(d, "cb1Valuta")->setCurrentIndex(0);
    test::control<QDoubleSpinBox>(d, "edt1Price")->setValue(50000);
    QVERIFY(d.compute());
    // 50000 hryvnias over 5000 x 50 = 250000 gives 20.
    QCOMPARE(d.result(), 20.0);
    QCOMPARE(test::control<QLabel>(d, "lblFormula5")->text(), QStringLiteral("=50000*100/250000=20"));
    // A label without a price changes nothing.
    d.takeNewVehicle(QStringLiteral("по запросу"), QStringLiteral("Lexus"));
    QCOMPARE(edtNew1Price->value(), 5000.0);
    QCOMPARE(CNA->text(), QStringLiteral("Toyota Camry 2.4 Elegance"));
    // Over the whole test only one message is recorded.
    QCOMPARE(m_shown.size(), 1);
}

void TestCoefficientDialogs::ukrainianCaptions()
{
    // Messages are switched to Ukrainian for as long as this object lives.
    const test::MessageLanguage ukrainian(true);
    QTemporaryDir user;
    // The demo program in a temporary user folder provides the settings that LoadRunSettings
    // reads, with Ukrainian on.
    test::useDemoProgram(true, user.path());
    QString error;
    QVERIFY2(LoadRunSettings(m_run->Settings, &error), qPrintable(error));
    QVERIFY(LoadReference(*m_run, false).isEmpty());
    QVERIFY(m_run->Settings.Ukr);
    usedCar();
    // The captions the methodology's dialogs have in Ukrainian.
    QStringList russian = {
        QStringLiteral("Расчет показателя среднерыночной стоимости Г"),
        QStringLiteral("Категория ТС"),
        QStringLiteral("Отечественное ТС"),
        QStringLiteral("Количество лет эксплуатации"),
        QStringLiteral("Количество месяцев эксплуатации"),
        QStringLiteral("Проводить расчет по формуле 5 раздела 7.8 \"Методики\" для аналогичного КТС"),
        QStringLiteral("Использовать значения приложения 5 \"Методики\""),
        QStringLiteral("Приложение 5 \"Методики\""),
        QStringLiteral("Максимально допустимая полная масса, в тоннах"),
        QStringLiteral("Значение Г"),
        QStringLiteral("Посчитать (F9)"),
        QStringLiteral("Установить"),
        QStringLiteral("Выйти"),
        QStringLiteral("Расчет значения Гк"),
        QStringLiteral("Нормативный (среднегодовой) пробег, км"),
        QStringLiteral("Фактический  среднегодовой пробег"),
        QStringLiteral("Среднегодовой перепробег (недопробег)"),
        QStringLiteral("\"Методики..\""),
    };
    // Kinds whose names the two languages share ("Автобус") aside.
    const QStringList kinds = VehicleKindNames(false);
    // Kinds that have the same name in both languages are left out, because finding them would
    // prove nothing.
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        if (kinds[i] != VehicleKindNames(true)[i]) {
            russian << kinds[i];
        }
    }
    for (const Appendix5Button& b : Appendix5Buttons()) {
        // Button captions hold CRLF line breaks while the widgets show "\n", so the line breaks
        // are made the same before comparing.
        russian << QString::fromUtf8(b.russian).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    PercentageIndicatorDialog g(m_run->Case, m_run->Reference, m_run->Settings);
    MileageCorrectionDialog k(m_run->Case, m_run->Reference, m_run->Settings);
    for (QWidget* w : {static_cast<QWidget*>(&g), static_cast<QWidget*>(&k)}) {
        const QStringList shown = captions(w);
        for (const QString& text : russian) {
            // No Russian caption may appear in any title, button, tool tip, label, group title or
            // combo item.
            QVERIFY2(!shown.contains(text), qPrintable(w->objectName() + QStringLiteral(": ") + text));
        }
        // At least one caption contains the Ukrainian domestic-vehicle text, so the checks cannot
        // pass on a window with no captions.
        QVERIFY(!shown.filter(QStringLiteral("Вітчизняний ТЗ")).isEmpty());
    }
    QCOMPARE(g.windowTitle(), QStringLiteral("Розрахунок показника середньоринкової вартості Г"));
    QCOMPARE(k.windowTitle(), QStringLiteral("Розрахунок значення Гк"));
    QCOMPARE(test::control<QComboBox>(g, "Kategoria")->itemText(0), QStringLiteral("Легковий автомобіль"));
    QCOMPARE(test::control<QPushButton>(g, "btnOk")->text(), QStringLiteral("Встановити"));
    // Messages speak Ukrainian too.
    test::control<QDoubleSpinBox>(g, "edtNew1Price")->setValue(0);
    // A zero new price makes formula 5 fail, and the message comes out in Ukrainian.
    QVERIFY(!g.compute());
    QCOMPARE(m_shown.value(0).text, QStringLiteral("Не встановлено значення Цна"));
}

// The dialogs and quorvex-cli compute by the same routines.
void TestCoefficientDialogs::dialogsAndToolAgree()
{
    // The same inputs go to a dialog and to the tool, and the printed values must equal the
    // dialog's formatted result and the texts of its boxes.
    truck();
    CaseState& c = m_run->Case;
    c.aiFullMonth = 7.5;
    c.Vehicle.aiBulet = true;
    // Bulletin category 27 and the norm of 30 thousand match the --mileage-category and --norm
    // options below.
    c.Vehicle.aiBulletinCategory = 27;
    c.Question.aiProbeg = 212345;
    MileageCorrectionDialog k(c, m_run->Reference, m_run->Settings);
    QVERIFY(k.compute());
    const test::CliRun gk =
        test::runCli({"coeff", "gk", "--rules", "bulletin", "--years", "5", "--months", "7.5", "--mileage", "212345",
                      "--norm", "30000", "--kind", "1", "--mileage-category", "27"});
    QCOMPARE(gk.code, 0);
    QCOMPARE(line(gk.out, QStringLiteral("Гк")), FormatReal(k.result()));
    QCOMPARE(line(gk.out, QStringLiteral("probegSRyear")), test::control<QLineEdit>(k, "probegSRyear")->text());
    QCOMPARE(line(gk.out, QStringLiteral("SrPereprobeg")), test::control<QLineEdit>(k, "SrPereprobeg")->text());

    // usedCar() is laid over the truck case, so only the fields it sets change, and the mass is
    // then set to 2000 kg.
    usedCar();
    c.Vehicle.aiVes = 2000;
    PercentageIndicatorDialog g(c, m_run->Reference, m_run->Settings);
    g.setWay(kWayAppendix5);
    // Button 13 matches --button rb13, dopmassa 0.75 matches --dopmassa 0.75, and the unchecked
    // domestic box matches --origin foreign.
    g.categoryButton(13)->setChecked(true);
    test::control<QDoubleSpinBox>(g, "dopmassa")->setValue(0.75);
    test::control<QCheckBox>(g, "cbOtech")->setChecked(false);
    QVERIFY(g.compute());
    const test::CliRun pct = test::runCli({"coeff", "g", "--way", "appendix5", "--years", "5", "--button", "rb13",
                                           "--dopmassa", "0.75", "--origin", "foreign"});
    QCOMPARE(pct.code, 0);
    // line() matches "Г: " only, never the "Гк" line.
    QCOMPARE(line(pct.out, QStringLiteral("Г")), FormatReal(g.result()));
}

// A case valued through the two dialogs, saved, shows through quorvex-cli the С the window showed.
void TestCoefficientDialogs::valuedCaseMatchesTheTool()
{
    // The truck is switched to the new-price formula at 20000 in currency 1, so that both Г and Гк
    // enter С.
    truck();
    m_run->Case.Question.aiForm = kFormulaNewPrice;
    m_run->Case.Vehicle.aiNewPrice = 20000;
    m_run->Case.Question.aiValuta2 = 1;
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(withDialog<PercentageIndicatorDialog>([&] { QTest::keyClick(&w, Qt::Key_F8); },
                                                  [](PercentageIndicatorDialog* d) {
                                                      d->setWay(kWayAppendix5);
                                                      d->categoryButton(1)->setChecked(true);
                                                      QTest::mouseClick(test::control<QPushButton>(d, "btnOk"),
                                                                        Qt::LeftButton);
                                                  }));
    QVERIFY(withDialog<MileageCorrectionDialog>(
        [&] { QTest::keyClick(&w, Qt::Key_F9); },
        [](MileageCorrectionDialog* d) { QTest::mouseClick(test::control<QPushButton>(d, "btnOk"), Qt::LeftButton); }));
    // Appendix 5 button 1 gives 34 at 5 years, and the mileage dialog's result on opening, -1.5,
    // is accepted unchanged.
    QCOMPARE(m_run->Case.Question.aiGodn, 34.0);
    QCOMPARE(m_run->Case.Question.aiGk, -1.5);
    const QString shown = test::control<QLabel>(w, "lblSost")->text();
    // The window moves to its report before the case is written with its stored results.
    w.goToReport();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("truck.exp"));
    const QString key = QStringLiteral("a test key of the case");
    // The same key writes the file and is passed to the tool to read it.
    QVERIFY(WriteCase(path, m_run->Case, StoredResultsOf(m_run->Case), nullptr, key));
    const test::CliRun value = test::runCli({"case", "value", path, "--key", key});
    QCOMPARE(value.code, 0);
    const QString c = line(value.out, QStringLiteral("С"));
    // The window's С text must end in exactly the figure the tool prints.
    QVERIFY2(shown.endsWith(QStringLiteral(" = ") + c + QStringLiteral(" грн.")), qPrintable(shown + u'|' + c));
    QCOMPARE(c, QStringLiteral("267920.00")); // 20000 $ x 40 x 34 % x (1 - 1.5 %)
}

QTEST_MAIN(TestCoefficientDialogs)
#include "tst_coefficient_dialogs.moc"
