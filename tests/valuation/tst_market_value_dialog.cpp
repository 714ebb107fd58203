// Tests of the calculation window on prepared cases: typing into the real boxes, switching formulas, the
// labels, the case fields, the number-field error, the navigation results and the Св1 dialog.
#include "case/case_extras.h"
#include "valuation/market_value.h"
#include "case/case_file.h"
#include "reference/run_state.h"
#include "support/controls.h"
#include "support/step_run.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/dates.h"
#include "valuation/forms/market_value_dialog.h"
#include "valuation/forms/replaced_parts_dialog.h"
#include "valuation/vehicle_data.h"
#include "widgets/message_box.h"
#include "widgets/modal_result.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using namespace qvx;

class TestRaschet : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void usedPriceFormula();
    void numberErrorKeepsValue();
    void additionalAmountAndMarketCoefficient();
    void newPriceFormulaAndLeaving();
    void mileageRules();
    void lossOfValueFace();
    void lossOfValueStartsFromTheBulletinPrice();
    void lossOfValueMonthsFromTheVehicle();
    void bulletinAgeIsTold();
    void reopeningChangesNothing();
    void sv1Dialog();
    void numberBoxesShowThePoint();
    void backToFormulaZeroShowsUsedPrice();
    void customsCommandOnlyTells();
    void currencyNamesAndBaseModel();

private:
    void prepareCase();
    void typeInto(QLineEdit* box, const QString& text, QWidget* next);

    QList<ShownMessage> m_shown;
    std::unique_ptr<test::StepRun> m_run;
};

void TestRaschet::init()
{
    m_shown.clear();
    test::answerWith(QMessageBox::Ok, &m_shown);
    prepareCase();
}

void TestRaschet::cleanup()
{
    test::ResetTestSeams();
}

void TestRaschet::prepareCase()
{
    m_run = std::make_unique<test::StepRun>();
    CaseState& c = m_run->Case;
    c.aiFullYear = 5;
    c.aiFullMonth = 3;
    c.BulletinNormMileage = 18;
    c.CurrencyRates = CurrencyTable{40, 0, 0.3, 50};
    c.Question.aiForm = 0;
    c.Question.aiPrice = 1000;
    c.Question.aiValuta = 1;
    c.Question.aiKr = 1.03;
    c.Vehicle.aiV_dv = 1600;
}

void TestRaschet::typeInto(QLineEdit* box, const QString& text, QWidget* next)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    next->setFocus(); // leaving the box runs its leave handler
    QApplication::processEvents();
}

void TestRaschet::usedPriceFormula()
{
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* lblSostras = test::control<QLabel>(w, "lblSostras");
    auto* lblSost = test::control<QLabel>(w, "lblSost");
    auto* edtGk = test::control<QLineEdit>(w, "edtGk");
    auto* edtDs = test::control<QLineEdit>(w, "edtDs");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Расчеты согласно вопросов"));
    QVERIFY(test::control<QGroupBox>(w, "gbMarket")->isVisible());
    QVERIFY(!test::control<QGroupBox>(w, "gbUts")->isVisible());
    QVERIFY(test::control<QRadioButton>(w, "rbFormula0")->isChecked());
    QVERIFY(!test::control<QDoubleSpinBox>(w, "sedtG1")->isEnabled());
    QCOMPARE(lblSostras->text(), QStringLiteral("Сср = Сд x К + М = 40000 x 1.03 + 0 = 41200 грн."));
    QCOMPARE(lblSost->text(), QStringLiteral("С = Сср (1 ± (Гк/100) ± (Дз/100)) ± Сдод = 41200.00 (1 + (0.00/100)+ "
                                             "(0.00/100))+0.00 = 41200.00 грн."));
    typeInto(edtGk, QStringLiteral("5"), edtDs);
    typeInto(edtDs, QStringLiteral("-3"), edtGk);
    QCOMPARE(m_run->Case.Question.aiGk, 5.0);
    QCOMPARE(m_run->Case.Question.aiDs, -3.0);
    QVERIFY(lblSost->text().endsWith(QStringLiteral("= 41200.00 (1 + (5.00/100)- (3.00/100))+0.00 = 42024.00 грн.")));
    // The currency list: hryvnias.
    test::control<QComboBox>(w, "cbValuta")->setCurrentIndex(0);
    QCOMPARE(lblSostras->text(), QStringLiteral("Сср = Сд x К + М = 1000 x 1.03 + 0 = 1030 грн."));
    QCOMPARE(m_run->Case.Question.aiValuta, 0);
    QVERIFY(m_shown.isEmpty());
}

void TestRaschet::numberErrorKeepsValue()
{
    m_run->Case.Question.aiDs = 2.5;
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* edtDs = test::control<QLineEdit>(w, "edtDs");
    auto* edtGk = test::control<QLineEdit>(w, "edtGk");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    typeInto(edtDs, QStringLiteral("two"), edtGk);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].title, QStringLiteral("Ошибка преобразования"));
    QCOMPARE(m_shown[0].text, QStringLiteral("Введенное значение не является числом!"));
    QCOMPARE(m_shown[0].icon, QMessageBox::Critical);
    QCOMPARE(m_run->Case.Question.aiDs, 2.5);
    QTRY_VERIFY(edtDs->hasFocus());
    // An empty box counts as not a number too.
    m_shown.clear();
    typeInto(test::control<QLineEdit>(w, "edtSvr"), QString(), edtGk);
    QCOMPARE(m_shown.size(), 1);
    // Leaving for the report is refused while a box does not read.
    edtDs->setText(QStringLiteral("x"));
    m_shown.clear();
    w.goToReport();
    QVERIFY(w.isVisible());
    QVERIFY(!m_shown.isEmpty());
}

void TestRaschet::additionalAmountAndMarketCoefficient()
{
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* edtSvr = test::control<QLineEdit>(w, "edtSvr");
    auto* EdtUTS = test::control<QLineEdit>(w, "EdtUTS");
    auto* edtGk = test::control<QLineEdit>(w, "edtGk");
    auto* edtSdop = test::control<QLineEdit>(w, "edtSdop");
    auto* lblSost = test::control<QLabel>(w, "lblSost");
    auto* sedtK = test::control<QDoubleSpinBox>(w, "sedtK");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    typeInto(test::control<QLineEdit>(w, "edtSv1"), QStringLiteral("5000"), edtSvr);
    typeInto(edtSvr, QStringLiteral("1200"), EdtUTS);
    typeInto(EdtUTS, QStringLiteral("300.5"), edtGk);
    QCOMPARE(edtSdop->text(), QStringLiteral("3499.50"));
    QCOMPARE(static_cast<double>(MarketValueOf(m_run->Case).sdod), 3499.5);
    QVERIFY(lblSost->text().endsWith(QStringLiteral("+3499.50 = 44699.50 грн.")));
    // Сдод is the one that follows Св1, Свр and ВТВ: its box takes no typing.
    QVERIFY(edtSdop->isReadOnly());
    typeInto(edtSvr, QStringLiteral("5400"), edtGk);
    QCOMPARE(edtSdop->text(), QStringLiteral("-700.50"));
    QCOMPARE(static_cast<double>(MarketValueOf(m_run->Case).sdod), -700.5);
    QVERIFY(lblSost->text().endsWith(QStringLiteral("-700.50 = 40499.50 грн.")));

    // К snaps to 0.97, 1 or 1.03 while it is typed.
    const struct {
        const char* typed;
        double k;
    } cases[] = {{"1.02", 1.03}, {"0.99", 0.97}, {"11", 1.0}, {"12", 0.97}, {"1", 1.0}};
    for (const auto& c : cases) {
        sedtK->setFocus();
        sedtK->selectAll();
        QTest::keyClicks(sedtK, QString::fromLatin1(c.typed));
        QCOMPARE(sedtK->value(), c.k);
        QCOMPARE(m_run->Case.Question.aiKr, c.k);
    }
    sedtK->setValue(1.0);
    sedtK->stepUp();
    QCOMPARE(sedtK->value(), 1.03);
    sedtK->stepUp();
    QCOMPARE(sedtK->value(), 1.03);
    sedtK->setValue(1.0);
    sedtK->stepDown();
    QCOMPARE(sedtK->value(), 0.97);
}

void TestRaschet::newPriceFormulaAndLeaving()
{
    m_run->Case.Vehicle.aiPriceBu = 9000;
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* sedtG1 = test::control<QDoubleSpinBox>(w, "sedtG1");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(test::control<QDoubleSpinBox>(w, "edtPrice")->value(), 9000.0); // the bulletin price is the base price
    QVERIFY(test::control<QRadioButton>(w, "rbFormula1")->isVisible());
    test::control<QRadioButton>(w, "rbFormula1")->click();
    QVERIFY(test::control<QRadioButton>(w, "rbFormula1")->isChecked());
    QCOMPARE(m_run->Case.Question.aiForm, 1);
    QVERIFY(sedtG1->isEnabled());
    QVERIFY(test::control<QRadioButton>(w, "rbFormula2")->isEnabled()); // through the analog dialogs
    test::control<QComboBox>(w, "cbValuta2")->setCurrentIndex(0);
    test::control<QDoubleSpinBox>(w, "edtNewPrice")->setValue(10000);
    sedtG1->setValue(75);
    test::control<QDoubleSpinBox>(w, "edtKpr")->setValue(1);
    QCOMPARE(test::control<QLabel>(w, "lblSostras")->text(),
             QStringLiteral("Сср = Цн x Кз x (Г/ 100) x К  + М = 10000.00 x 1.00 x (75.00/100) "
                            "x1.03 + 0.00 = 7725 грн."));
    // Spin boxes keep their precision: Г one decimal, half away from zero.
    sedtG1->setValue(75.25);
    QCOMPARE(sedtG1->value(), 75.3);

    QSignalSpy finished(&w, &QDialog::finished);
    QTest::mouseDClick(test::control<QLabel>(w, "lblToReport"), Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toInt(), int(kResultNext));
    const CaseState& c = m_run->Case;
    QCOMPARE(c.Question.aiForm, 1);
    QCOMPARE(c.Question.aiPrice, 10000.0);
    QCOMPARE(c.Question.aiGodn, 75.3);
    QCOMPARE(c.Vehicle.aiNewPrice, 10000.0);
    QCOMPARE(c.Vehicle.aiPriceBu, 9000); // the new price never becomes the bulletin price
    QCOMPARE(c.Question.aiZnach, 0);
    QCOMPARE(c.Question.aiExpl, 5.0);

    // Back to the introduction.
    MarketValueDialog back(m_run->Case, m_run->Reference, m_run->Settings);
    back.show();
    QVERIFY(QTest::qWaitForWindowExposed(&back));
    QSignalSpy backFinished(&back, &QDialog::finished);
    test::control<QPushButton>(back, "btnBack")->click();
    QCOMPARE(backFinished[0][0].toInt(), int(kResultBack));
}

void TestRaschet::mileageRules()
{
    {
        MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
        auto* edtProbeg = test::control<QLineEdit>(w, "edtProbeg");
        auto* Edit3 = test::control<QLineEdit>(w, "Edit3");
        auto* edtGk = test::control<QLineEdit>(w, "edtGk");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // (5 * 12 + 3) / 12 years at 18 thousand km a year.
        QCOMPARE(edtProbeg->text(), QStringLiteral("94500"));
        QCOMPARE(m_run->Case.Question.aiProbeg, 94500);
        QCOMPARE(Edit3->text(), QStringLiteral("94500"));
        // The odometer box copies into the mileage box.
        Edit3->setFocus();
        Edit3->selectAll();
        QTest::keyClicks(Edit3, QStringLiteral("120000"));
        QCOMPARE(edtProbeg->text(), QStringLiteral("120000"));
        QCOMPARE(m_run->Case.Question.aiProbeg, 120000);
        // Cleared by backspace: the message at once, the case keeps its mileage.
        edtProbeg->setFocus();
        edtProbeg->selectAll();
        QTest::keyClick(edtProbeg, Qt::Key_Backspace);
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_run->Case.Question.aiProbeg, 120000);
        edtProbeg->setText(QStringLiteral("120000"));
        // The normative mileage box edits B_Probeg.
        typeInto(test::control<QLineEdit>(w, "edtNormProbeg"), QStringLiteral("90000"), edtGk);
        QCOMPARE(m_run->Case.Question.B_Probeg, 90000.0);
        // The accepted mileage corrected below the reading: the reading stays what the report compares.
        typeInto(edtProbeg, QStringLiteral("100000"), edtGk);
        QCOMPARE(m_run->Case.Question.aiProbeg, 100000);
        QCOMPARE(m_run->Case.Sources.OdometerReadingText, QStringLiteral("120000"));
        w.reject();
        QCOMPARE(m_run->Case.Sources.OdometerReadingText, QStringLiteral("120000"));
    }
    // The next opening shows the reading typed, not the accepted mileage.
    {
        MarketValueDialog again(m_run->Case, m_run->Reference, m_run->Settings);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(test::control<QLineEdit>(again, "Edit3")->text(), QStringLiteral("120000"));
        QCOMPARE(test::control<QLineEdit>(again, "edtProbeg")->text(), QStringLiteral("100000"));
        again.reject();
    }
    // A trailer (kind 5) takes no mileage, on every opening; a new vehicle's odometer box shows that too.
    m_run->Case.Vehicle.aiKategoria = 5;
    m_run->Case.Calc.MileageBoxFilled = false;
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(test::control<QLineEdit>(w, "edtProbeg")->text(), QStringLiteral("0"));
    QCOMPARE(m_run->Case.Question.aiProbeg, 0);
    QCOMPARE(test::control<QLineEdit>(w, "Edit3")->text(), QStringLiteral("0"));
    w.reject();
    QCOMPARE(m_run->Case.Sources.OdometerReadingText, QStringLiteral("0"));
}

void TestRaschet::lossOfValueFace()
{
    m_run->Case.Question.aiN_Vopr = 1;
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* lblXXX = test::control<QLabel>(w, "lblXXX");
    auto* SedtOsta = test::control<QDoubleSpinBox>(w, "SedtOsta");
    auto* lblUTSResult = test::control<QLabel>(w, "lblUTSResult");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(test::control<QGroupBox>(w, "gbUts")->isVisible());
    QVERIFY(!test::control<QGroupBox>(w, "gbMarket")->isVisible());
    QCOMPARE(lblXXX->text(), QStringLiteral("0.000 %"));
    SedtOsta->setValue(100000);
    test::control<QDoubleSpinBox>(w, "sedtVRem")->setValue(25000);
    test::control<QDoubleSpinBox>(w, "sedtRemRa")->setValue(20000);
    test::control<QDoubleSpinBox>(w, "sedtDeta")->setValue(15000);
    test::control<QDoubleSpinBox>(w, "sedtMate")->setValue(5000);
    test::control<QSpinBox>(w, "sedtSrok")->setValue(10);
    QCOMPARE(test::control<QLabel>(w, "lblAAA")->text(), QStringLiteral("0.250"));
    QCOMPARE(test::control<QLabel>(w, "lblBBB")->text(), QStringLiteral("1.000"));
    QCOMPARE(lblXXX->text(), QStringLiteral("4.250 %"));
    QCOMPARE(lblUTSResult->text(),
             QStringLiteral("Таким образом, УТС = (С + Свр)·Х/100 = (100000.00 + 25000.00)·4.25/100 = 5312.50 грн."));
    const QuestionRecord& v = m_run->Case.Question;
    // The window stores the inputs; the loss of value is computed from them wherever it is printed.
    const LossOfValueResult loss = LossOfValueOf(m_run->Case);
    QCOMPARE(static_cast<double>(loss.uts), 5312.5);
    QCOMPARE(static_cast<double>(loss.a), 25.0);
    QCOMPARE(static_cast<double>(loss.x), 4.25);
    QCOMPARE(v.aiUTSme, 10);
    // С of 0: no division, no INF or NAN anywhere.
    SedtOsta->setValue(0);
    QCOMPARE(lblXXX->text(), QStringLiteral("0.000 %"));
    QCOMPARE(static_cast<double>(LossOfValueOf(m_run->Case).uts), 0.0);
    QVERIFY(!lblUTSResult->text().contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    w.reject();
    QCOMPARE(v.aiUTSSo, 0.0);
}

// A new loss-of-value case takes its months from the vehicle's dates as `quorvex-cli vehicle life` counts them and
// says so; a typed value overrides; 0 months from known dates is pointed out.
void TestRaschet::lossOfValueMonthsFromTheVehicle()
{
    CaseState& c = m_run->Case;
    NewCase(c);
    c.Question.aiN_Vopr = 1;
    c.Vehicle.aiGodVyp = 2010;
    c.Sources.ValuationDate = DaysFromDate(QDate(2011, 6, 14));
    QCOMPARE(MonthsInServiceOf(c).source, MonthsSource::None); // no dates before the vehicle window
    RefreshVehicleWindow(c);                                   // its first opening: made on 1 January of the model year
    const test::CliRun life =
        test::runCli({"vehicle", "life", FormatDate(c.Question.aiDateMade), FormatDate(c.Sources.ValuationDate)});
    QCOMPARE(life.code, 0);
    const QStringList lines = life.outLines();
    QCOMPARE(lines.size(), 2);
    const double months = lines[0].section(u':', 1).toDouble() * 12 + lines[1].section(u':', 1).toDouble();
    QCOMPARE(lines[0], QStringLiteral("aiFullYear :1"));
    QCOMPARE(MonthsInServiceOf(c).months, qRound(months));
    QCOMPARE(MonthsInServiceOf(c).months, 17);
    c.Question.aiUTSSo = 100000;
    c.Question.aiUTSVR = 25000;
    c.Question.aiUTSRR = 20000;
    c.Question.aiUTSDE = 15000;
    c.Question.aiUTSMa = 5000;
    QCOMPARE(static_cast<double>(LossOfValueOf(c).x), 4.0); // the row of 13 to 24 months, not that of 0
    {
        MarketValueDialog w(c, m_run->Reference, m_run->Settings);
        auto* sedtSrok = test::control<QSpinBox>(w, "sedtSrok");
        auto* lblSrokSource = test::control<QLabel>(w, "lblSrokSource");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(sedtSrok->value(), 17);
        QCOMPARE(lblSrokSource->text(), QStringLiteral("По датам ТС: с 01.01.2010 по дату оценки 14.06.2011."));
        QCOMPARE(test::control<QLabel>(w, "lblXXX")->text(), QStringLiteral("4.000 %"));
        sedtSrok->setValue(30);
        QCOMPARE(c.Question.aiUTSme, 30);
        QCOMPARE(lblSrokSource->text(), QStringLiteral("Введено вручную; по датам ТС 17 мес."));
        sedtSrok->setValue(17); // the dates' own value: the case follows the dates again
        QCOMPARE(c.Question.aiUTSme, 0);
        w.reject();
    }
    QCOMPARE(MonthsInServiceOf(c).source, MonthsSource::Dates);
    // Valued on the day it was made: 0 months, pointed out.
    c.Sources.ValuationDate = c.Question.aiDateMade;
    MarketValueDialog w(c, m_run->Reference, m_run->Settings);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(test::control<QSpinBox>(w, "sedtSrok")->value(), 0);
    QVERIFY2(test::control<QLabel>(w, "lblSrokSource")
                 ->text()
                 .endsWith(QStringLiteral("0 месяцев: проверьте даты изготовления и оценки.")),
             qPrintable(test::control<QLabel>(w, "lblSrokSource")->text()));
}

// The loss of value's С starts as the bulletin price in dollars at the dollar's rate; a С of the case's own stays.
void TestRaschet::lossOfValueStartsFromTheBulletinPrice()
{
    CaseState& c = m_run->Case;
    c.Question.aiN_Vopr = 1;
    c.Vehicle.aiPriceBu = 9000;
    {
        MarketValueDialog w(c, m_run->Reference, m_run->Settings);
        auto* SedtOsta = test::control<QDoubleSpinBox>(w, "SedtOsta");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(SedtOsta->value(), 360000.0); // 9000 $ at 40
        QCOMPARE(c.Question.aiUTSSo, 360000.0);
        SedtOsta->setValue(350000);
        w.reject();
    }
    MarketValueDialog again(c, m_run->Reference, m_run->Settings);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(test::control<QDoubleSpinBox>(again, "SedtOsta")->value(), 350000.0);
    again.reject();
    QCOMPARE(c.Question.aiUTSSo, 350000.0);
}

// A valuation date more than a year after the bulletin's issue (01.07.2011) is told, naming both dates.
void TestRaschet::bulletinAgeIsTold()
{
    CaseState& c = m_run->Case;
    c.Sources.ValuationDate = DaysFromDate(QDate(2011, 8, 15));
    {
        MarketValueDialog w(c, m_run->Reference, m_run->Settings);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!test::control<QLabel>(w, "lblBulletinAge")->isVisible());
        w.reject();
    }
    c.Sources.ValuationDate = DaysFromDate(QDate(2026, 12, 13));
    MarketValueDialog w(c, m_run->Reference, m_run->Settings);
    auto* lblBulletinAge = test::control<QLabel>(w, "lblBulletinAge");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(lblBulletinAge->isVisible());
    QCOMPARE(lblBulletinAge->text(), QStringLiteral("Дата оценки 13.12.2026 более чем на год позже выпуска бюллетеня "
                                                    "№ 60 (01.07.2011): его цены и пробеги отвечают дате выпуска."));
    w.reject();
}

// Opened and closed without typing, the window leaves every value of the case as it was: a price with kopecks,
// a vehicle under a year valued by its used price, the mileage of a vehicle of its own category.
void TestRaschet::reopeningChangesNothing()
{
    CaseState& c = m_run->Case;
    c.aiFullYear = 0;
    c.aiFullMonth = 4.132;
    c.Calc.MileageBoxFilled = true; // as a loaded case has it
    c.Vehicle.aiKategoria = 11;
    c.Vehicle.aiUnderOneYear = true;
    c.Vehicle.aiPriceBu = 9800;
    c.Question.aiPrice = 9800.5;
    c.Question.aiProbeg = 1200;
    c.Sources.OdometerReadingText = QStringLiteral("1200");
    const QStringList before = CaseTextLines(c, StoredResultsOf(c)) + CaseExtraLines(c);
    for (int i = 0; i < 2; ++i) {
        MarketValueDialog w(c, m_run->Reference, m_run->Settings);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(test::control<QRadioButton>(w, "rbFormula0")->isChecked());
        QCOMPARE(test::control<QDoubleSpinBox>(w, "edtPrice")->value(), 9800.5);
        QCOMPARE(test::control<QLineEdit>(w, "edtProbeg")->text(), QStringLiteral("1200"));
        i == 0 ? w.reject() : w.goToReport();
    }
    // (The vehicle's bulletin price follows the base price: Round(9800.5) is 9800.)
    QCOMPARE(CaseTextLines(c, StoredResultsOf(c)) + CaseExtraLines(c), before);
    // A vehicle under a year without a price of its own is valued from the new price.
    c.Question.aiPrice = 0;
    c.Vehicle.aiPriceBu = 0;
    MarketValueDialog fresh(c, m_run->Reference, m_run->Settings);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    QVERIFY(test::control<QRadioButton>(fresh, "rbFormula1")->isChecked());
    fresh.reject();
}

void TestRaschet::sv1Dialog()
{
    ReplacedPartsDialog d(40);
    QCOMPARE(d.rowCount(), 1);
    for (int i = 0; i < 12; ++i) {
        d.addRow();
    }
    QCOMPARE(d.rowCount(), ReplacedPartsDialog::kMaxRows);
    QVERIFY(!test::control<QPushButton>(d, "btnAddRow")->isEnabled());
    test::control<QLineEdit>(d, "edtPrice1")->setText(QStringLiteral("24691.34"));
    test::control<QLineEdit>(d, "edtUsed1")->setText(QStringLiteral("10000"));
    test::control<QLineEdit>(d, "edtNew1")->setText(QStringLiteral("10000"));
    test::control<QLineEdit>(d, "edtPrice2")->setText(QStringLiteral("1000"));
    test::control<QLineEdit>(d, "edtUsed2")->setText(QStringLiteral("5000"));
    test::control<QLineEdit>(d, "edtNew2")->setText(QStringLiteral("0")); // cannot be divided by
    d.recount();
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Ошибка при вводе данных"));
    // Rows are rounded to kopecks (no five-digit cut, no exponent text); the total is their sum.
    QCOMPARE(test::control<QLabel>(d, "lblResult1")->text(), QStringLiteral("14814.80"));
    QCOMPARE(test::control<QLabel>(d, "lblResult2")->text(), QStringLiteral("?"));
    QCOMPARE(test::control<QLineEdit>(d, "edtSv1")->text(), QStringLiteral("14814.80"));
    QCOMPARE(d.total(), 14814.8);

    // From the calculation window: only under formula 1 with Г above 0.
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    m_shown.clear();
    test::control<QPushButton>(w, "btnSv1")->click();
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Не определен параметр Г. Без него расчет невозможен."));
}

// Under the users' locale (this suite runs a second time under uk_UA.UTF-8) a spin box still shows "." and
// takes a typed "," as the separator.
void TestRaschet::numberBoxesShowThePoint()
{
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* sedtK = test::control<QDoubleSpinBox>(w, "sedtK");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(sedtK->text(), QStringLiteral("1.03"));
    sedtK->setFocus();
    sedtK->selectAll();
    QTest::keyClicks(sedtK, QStringLiteral("0,97"));
    QCOMPARE(sedtK->text(), QStringLiteral("0.97"));
    test::control<QLineEdit>(w, "edtGk")->setFocus();
    QApplication::processEvents();
    QCOMPARE(sedtK->value(), 0.97);
    QCOMPARE(m_run->Case.Question.aiKr, 0.97);
}

// Formula 1 leaves Цн in the case as the base price; going back to formula 0 shows Сд again (the bulletin price,
// in its US dollars), not Цн in Цн's currency.
void TestRaschet::backToFormulaZeroShowsUsedPrice()
{
    CaseState& c = m_run->Case;
    c.Vehicle.aiPriceBu = 9000;
    c.Question.aiForm = 1;
    c.Question.aiPrice = 10000;
    c.Question.aiValuta = 0;
    c.Question.aiValuta2 = 0;
    c.Vehicle.aiNewPrice = 10000;
    MarketValueDialog w(c, m_run->Reference, m_run->Settings);
    auto* edtPrice = test::control<QDoubleSpinBox>(w, "edtPrice");
    auto* cbValuta = test::control<QComboBox>(w, "cbValuta");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(test::control<QRadioButton>(w, "rbFormula1")->isChecked());
    test::control<QRadioButton>(w, "rbFormula0")->click();
    QCOMPARE(edtPrice->value(), 9000.0);
    QCOMPARE(cbValuta->currentIndex(), 1);
    QCOMPARE(c.Question.aiPrice, 9000.0);
    QCOMPARE(test::control<QLabel>(w, "lblSostras")->text(),
             QStringLiteral("Сср = Сд x К + М = 360000 x 1.03 + 0 = 370800 грн."));
    // A Сд typed under formula 0 comes back after a visit to formula 1, in its own currency, in this opening and
    // in a later one.
    edtPrice->setValue(8500);
    cbValuta->setCurrentIndex(0);
    test::control<QRadioButton>(w, "rbFormula1")->click();
    test::control<QRadioButton>(w, "rbFormula0")->click();
    QCOMPARE(edtPrice->value(), 8500.0);
    QCOMPARE(cbValuta->currentIndex(), 0);
    test::control<QRadioButton>(w, "rbFormula1")->click();
    w.goToReport();
    MarketValueDialog later(c, m_run->Reference, m_run->Settings);
    later.show();
    QVERIFY(QTest::qWaitForWindowExposed(&later));
    QVERIFY(test::control<QRadioButton>(later, "rbFormula1")->isChecked());
    test::control<QRadioButton>(later, "rbFormula0")->click();
    QCOMPARE(test::control<QDoubleSpinBox>(later, "edtPrice")->value(), 8500.0);
    QCOMPARE(test::control<QComboBox>(later, "cbValuta")->currentIndex(), 0);
    QCOMPARE(test::control<QLabel>(later, "lblSostras")->text(),
             QStringLiteral("Сср = Сд x К + М = 8500 x 1.03 + 0 = 8755 грн."));
}

// The customs command, by its button, F11 or Enter in the customs field, only tells the user to work the amount out
// by hand: the amount typed stays, in the field and in the case.
void TestRaschet::customsCommandOnlyTells()
{
    for (const bool ukr : {false, true}) {
        const test::MessageLanguage language(ukr);
        m_shown.clear();
        prepareCase();
        m_run->Settings.Ukr = ukr;
        MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
        auto* btnCustoms = test::control<QPushButton>(w, "btnCustoms");
        auto* edtMzbu = test::control<QLineEdit>(w, "edtMzbu");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(btnCustoms->isEnabled());
        QVERIFY(btnCustoms->toolTip().endsWith(QStringLiteral("(F11)")));
        QCOMPARE(btnCustoms->text(),
                 ukr ? QStringLiteral("Розрах. розмитнення") : QStringLiteral("Расчет растаможки.."));
        edtMzbu->setFocus();
        edtMzbu->selectAll();
        QTest::keyClicks(edtMzbu, QStringLiteral("1250"));
        QTest::keyClick(edtMzbu, Qt::Key_Return);
        QTest::keyClick(edtMzbu, Qt::Key_F11);
        btnCustoms->click();
        QCOMPARE(m_shown.size(), 3);
        for (const ShownMessage& m : m_shown) {
            QVERIFY(m.text.startsWith(ukr ? QStringLiteral("У зв'язку з внесенням змін до законодавства")
                                          : QStringLiteral("В связи с внесением изменений в законодательство")));
        }
        QCOMPARE(edtMzbu->text(), QStringLiteral("1250"));
        test::control<QLineEdit>(w, "edtDs")->setFocus(); // leaving the field stores it
        QApplication::processEvents();
        QCOMPARE(m_run->Case.Question.aiMzbu, 1250.0);
    }
}

// Both currency lists in the language of the run; the disabled base-model box shows the start of a long name.
void TestRaschet::currencyNamesAndBaseModel()
{
    for (const bool ukr : {false, true}) {
        const test::MessageLanguage language(ukr);
        prepareCase();
        m_run->Settings.Ukr = ukr;
        m_run->Case.Question.aiBaz = QStringLiteral("Toyota Corolla 1.6 VVT-i Sol");
        MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
        auto* edtBazM = test::control<QLineEdit>(w, "edtBazM");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QStringList names = ukr ? QStringList{QStringLiteral("грн."), QStringLiteral("доларів США"),
                                                    QStringLiteral("Євро"), QStringLiteral("рос.рублів")}
                                      : QStringList{QStringLiteral("грн."), QStringLiteral("долларов США"),
                                                    QStringLiteral("Евро "), QStringLiteral("рос. рублей")};
        for (QComboBox* box : {test::control<QComboBox>(w, "cbValuta"), test::control<QComboBox>(w, "cbValuta2")}) {
            QStringList items;
            for (int i = 0; i < box->count(); ++i) {
                items << box->itemText(i);
            }
            QCOMPARE(items, names);
        }
        QVERIFY(!edtBazM->isEnabled()); // formula 0 takes no base model
        QCOMPARE(edtBazM->text(), QStringLiteral("Toyota Corolla 1.6 VVT-i Sol"));
        edtBazM->setFixedWidth(60);
        edtBazM->grab();
        QCOMPARE(edtBazM->cursorPosition(), 0);
        // The caret at the start is at the box's left edge (within its margins), not scrolled far out of it to the
        // left as when the box shows the tail of the name.
        const QRect caret = edtBazM->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QVERIFY2(caret.left() > -15 && caret.left() < 15, qPrintable(QString::number(caret.left())));
    }
}

QTEST_MAIN(TestRaschet)
#include "tst_market_value_dialog.moc"
