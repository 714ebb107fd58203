// Tests of the vehicle window on the offscreen platform, with the program folder's demo data: typing into the
// real fields, the bulletin's take-over, the own category in both languages, the displacement field, the dates
// and the service life, and F5 in the main window through to the conclusion.
#include "app/forms/main_window.h"
#include "valuation/market_value.h"
#include "valuation/forms/vehicle_data_dialog.h"
#include "app/forms/startup.h"
#include "bulletin/forms/browser_dialogs.h"
#include "bulletin/forms/bulletin_browser.h"
#include "bulletin/forms/new_vehicles_dialog.h"
#include "calculator/forms/calculator_dialog.h"
#include "case/case_file.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "report/forms/document_parameters_dialog.h"
#include "report/forms/introduction_dialog.h"
#include "report/forms/research_part_dialog.h"
#include "support/controls.h"
#include "support/modal_driving.h"
#include "support/step_run.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/dates.h"
#include "valuation/forms/own_category_dialog.h"
#include "valuation/forms/inspection_dialog.h"
#include "valuation/forms/sale_offers_dialog.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"
#include "widgets/modal_result.h"
#include "widgets/theme_colours.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <functional>

using namespace qvx;
using qvx::test::ModalDriver;

namespace {

void typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        e->selectAll();
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(box)) {
        s->selectAll();
    }
    // Key by key, as typed: Cyrillic letters included.
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

} // namespace

class TestMetric : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typedFieldsReachTheConclusion();
    void takesADemoRecord();
    void browserClosedTakesNothing();
    void newVehicleAfterAUsedRecord();
    void bulletinAgeIsTold();
    void enablingFollowsTheList_data();
    void enablingFollowsTheList();
    void ownCategory_data();
    void ownCategory();
    void calculatorKeyLetsShiftThrough();
    void displacementMustBeANumber();
    void datesAndServiceLife();
    void originFollowsTheMakeOnly();
    void inspectionFromResearchForm();
    void offersFromTheMainWindow();

private:
    // Loads the program folder (Russian, or the Ukrainian variant) into a fresh run.
    void loadProgram(bool ukr);

    QList<ShownMessage> m_shown;
    std::unique_ptr<QTemporaryDir> m_user;
    std::unique_ptr<test::StepRun> m_run;
};

void TestMetric::init()
{
    m_shown.clear();
    test::answerWith(QMessageBox::Ok, &m_shown);
    FileDialogs::setAnswerer(
        [](FileDialogs::Mode, const QString&, const QString&, const QString&) { return QString(); });
    m_user = std::make_unique<QTemporaryDir>();
    loadProgram(false);
}

void TestMetric::cleanup()
{
    test::ResetTestSeams();
}

void TestMetric::loadProgram(bool ukr)
{
    test::useDemoProgram(ukr, m_user->path());
    m_run = std::make_unique<test::StepRun>();
    QVERIFY(test::LoadProgramData(*m_run));
    QVERIFY(test::restoreEnvironmentNumbers());
    QCOMPARE(m_run->Settings.Ukr, ukr);
    NewCase(m_run->Case);
}

// F5 in the main window: fields typed, an own category, the inspection's persons, Next; the introduction closed
// ends the walk with the conclusion, which holds what was typed.
void TestMetric::typedFieldsReachTheConclusion()
{
    CaseState& c = m_run->Case;
    c.Question.aiVopros = QStringLiteral("Какова рыночная стоимость транспортного средства?");
    const std::unique_ptr<RunState> whole = test::WholeRun(*m_run);
    MainWindow w(*whole);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(test::action(w, "btnMetric")->isEnabled());

    bool metricSeen = false;
    bool parametersSeen = false;
    bool introductionSeen = false;
    int categories = 0;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* m = qobject_cast<VehicleDataDialog*>(modal)) {
            auto* cmbKategoria = test::control<QComboBox>(m, "cmbKategoria");
            auto* sedGodVyp = test::control<QSpinBox>(m, "sedGodVyp");
            metricSeen = true;
            categories = cmbKategoria->count();
            cmbKategoria->setCurrentIndex(1);
            typeInto(test::control<QLineEdit>(m, "edtMarka"), QStringLiteral("Квадроцикл CF Moto X8"));
            test::control<QRadioButton>(m, "rbTranzit")->click();
            typeInto(test::control<QLineEdit>(m, "edtGosNomer"), QStringLiteral("Т 1234 АА"));
            typeInto(sedGodVyp, QStringLiteral("2008"));
            QTest::keyClick(sedGodVyp, Qt::Key_Return);
            test::control<QRadioButton>(m, "rbNomKuzov")->click();
            typeInto(test::control<QLineEdit>(m, "edtVin"), QStringLiteral("LCELV0Z0980001234"));
            typeInto(test::control<QLineEdit>(m, "edtNomDv"), QStringLiteral("191MR-0012345"));
            typeInto(test::control<QLineEdit>(m, "edtVladel"), QStringLiteral("Петренко Петр Петрович"));
            typeInto(test::control<QLineEdit>(m, "edtAdres"), QStringLiteral("г. Полтава, ул. Садовая, 3"));
            test::control<QRadioButton>(m, "rbTehPas")->click();
            typeInto(test::control<QLineEdit>(m, "edtTehPas"), QStringLiteral("ВАА 987654"));
            test::control<QPushButton>(m, "btnOther")->click(); // the own category, answered below
            test::control<QPushButton>(m, "btnOsmotr")->click();
            test::control<QPushButton>(m, "btnNext")->click();
            return true;
        }
        if (auto* k = qobject_cast<OwnCategoryDialog*>(modal)) {
            typeInto(test::control<QLineEdit>(k, "LMDEdit1"), QStringLiteral("квадроцикл"));
            typeInto(test::control<QLineEdit>(k, "LMDEdit2"), QStringLiteral("квадроцикла"));
            test::control<QPushButton>(k, "btnSet")->click();
            return true;
        }
        if (auto* o = qobject_cast<InspectionDialog*>(modal)) {
            // A new case's inspection is recorded here: its date and who was present.
            test::control<QDateEdit>(o, "dtOsmotr")->setDate(QDate(2020, 5, 14));
            typeInto(test::control<QLineEdit>(o, "edtPrisut"), QStringLiteral("гр. Петренко П.П."));
            test::control<QPushButton>(o, "btnSet")->click();
            return true;
        }
        if (auto* intro = qobject_cast<IntroductionDialog*>(modal)) {
            introductionSeen = true;
            test::control<QPushButton>(intro, "btnExit")->click();
            return true;
        }
        if (auto* p = qobject_cast<DocumentParametersDialog*>(modal)) {
            parametersSeen = true;
            test::control<QPushButton>(p, "btnOk")->click();
            return true;
        }
        return false;
    });
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F5);
    driver.stop();

    QVERIFY(metricSeen);
    QVERIFY(introductionSeen);
    QCOMPARE(categories, 12);
    QVERIFY(parametersSeen);
    const VehicleRecord& t = whole->Case.state().Vehicle;
    QCOMPARE(t.aiKategoria, 11);
    QCOMPARE(whole->Case.state().kat0i.str(), QStringLiteral("квадроцикл"));
    QCOMPARE(whole->Case.state().kat11.str(), QStringLiteral("квадроцикл"));
    QCOMPARE(t.aiMarka.str(), QStringLiteral("Квадроцикл CF Moto X8"));
    QCOMPARE(whole->Case.state().Sources.PlateKind, 0);
    QCOMPARE(t.aiGosNomer.str(), QStringLiteral("Т 1234 АА"));
    QCOMPARE(t.aiGodVyp, 2008);
    QCOMPARE(t.aiKuzov, 1);
    QCOMPARE(t.aiVin.str(), QStringLiteral("LCELV0Z0980001234"));
    QCOMPARE(t.aiSvReg, 1);
    QCOMPARE(t.aiTehPas.str(), QStringLiteral("ВАА 987654"));
    QCOMPARE(whole->Case.state().Question.aiDateMade, DaysFromDate(QDate(2008, 1, 1)));
    QCOMPARE(whole->Case.state().Sources.RegistrationDocumentDate, QStringLiteral("01.01.2008"));
    QCOMPARE(whole->Case.state().prisut.str(), QStringLiteral("гр. Петренко П.П."));
    QVERIFY(whole->Case.state().aiFullYear >= 18);
    QVERIFY(!t.aiUnderOneYear);

    const QString text = w.editor()->toPlainText();
    // The identification table, the inspection sentence and the conclusions.
    for (const QString& piece :
         {QStringLiteral("Транзитный номер"), QStringLiteral("Т 1234 АА"), QStringLiteral("LCELV0Z0980001234"),
          QStringLiteral("ВАА 987654"), QStringLiteral("Петренко Петр Петрович"), QStringLiteral("01.01.2008"),
          QStringLiteral("гр. Петренко П.П."), QStringLiteral("квадроцикла Квадроцикл CF Moto X8")}) {
        QVERIFY2(text.contains(piece), qPrintable(piece));
    }
}

// F10: a demo record of the bulletin, a dump truck of the second truck make (its code 25), taken with its sales
// price; the dates move to its year and the service life is counted to the valuation date.
void TestMetric::takesADemoRecord()
{
    CaseState& c = m_run->Case;
    c.Sources.ValuationDate = DaysFromDate(QDate(2011, 8, 15));
    VehicleDataDialog m(c, m_run->Reference, m_run->Settings);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QString price;
    ModalDriver driver([&](QWidget* modal) {
        auto* b = qobject_cast<BulletinBrowser*>(modal);
        auto* lbxYear = test::control<BulletinListBox>(b, "lbxYear");
        if (!b) {
            return false;
        }
        test::control<QComboBox>(b, "cmbKategoria")->setCurrentIndex(1);
        test::control<BulletinListBox>(b, "lbxMarka")
            ->setCurrentRow(b->data().MarkaList.indexOf(QStringLiteral("КамАЗ")));
        test::control<BulletinListBox>(b, "lbxModel")->setCurrentRow(2);
        for (int i = 0; i < lbxYear->count(); ++i) {
            if (lbxYear->text(i).startsWith(QStringLiteral("2005"))) {
                lbxYear->setCurrentRow(i);
            }
        }
        test::control<QRadioButton>(b, "rbpr2")->setChecked(true);
        price = b->selectedPrice();
        test::control<QPushButton>(b, "btnOk")->click();
        return true;
    });
    QTest::keyClick(&m, Qt::Key_F10);
    driver.stop();

    const VehicleRecord& t = c.Vehicle;
    QVERIFY(!price.isEmpty());
    QCOMPARE(t.aiPriceBu, price.toInt());
    QCOMPARE(t.aiBulletinCategory, 25);
    QCOMPARE(t.aiKategoria, 2);
    QCOMPARE(test::control<QComboBox>(m, "cmbKategoria")->currentIndex(), 2);
    QCOMPARE(t.aiMarka.str(), QStringLiteral("КамАЗ 55111 самосвал(55111)"));
    QCOMPARE(test::control<QLineEdit>(m, "edtMarka")->text(), t.aiMarka.str());
    QCOMPARE(t.aiGodVyp, 2005);
    QCOMPARE(test::control<QSpinBox>(m, "sedGodVyp")->value(), 2005);
    QCOMPARE(test::control<QDateEdit>(m, "dtpDateMade")->date(), QDate(2005, 1, 1));
    QCOMPARE(test::control<QDateEdit>(m, "dtpDateReg")->date(), QDate(2005, 1, 1));
    // 01.01.2005 to 15.08.2011: 6 years, 7 months and 14 days.
    QCOMPARE(test::control<QSpinBox>(m, "sedFullYear")->value(), 6);
    QCOMPARE(test::control<QDoubleSpinBox>(m, "sedFullMonth")->value(), 7.460);
    QCOMPARE(c.aiFullYear, 6);
    QCOMPARE(c.aiFullMonth, 7.46);
    QCOMPARE(c.Question.aiExpl, 6.0);
    QVERIFY(test::control<QSpinBox>(m, "sedVes")->isEnabled() && !test::control<QSpinBox>(m, "sedGruz")->isEnabled() &&
            test::control<QRadioButton>(m, "rbLong")->isEnabled());
    QVERIFY(test::control<QPushButton>(m, "btnBullet")->text().startsWith(QStringLiteral("✓")));
    QCOMPARE(c.Question.aiForm, 0);
    QVERIFY(m_shown.isEmpty());
}

void TestMetric::browserClosedTakesNothing()
{
    CaseState& c = m_run->Case;
    VehicleDataDialog m(c, m_run->Reference, m_run->Settings);
    auto* edtMarka = test::control<QLineEdit>(m, "edtMarka");
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    typeInto(edtMarka, QStringLiteral("Ручной ввод"));
    m.storeAll();
    const QStringList before = CaseTextLines(c, StoredResultsOf(c));
    ModalDriver driver([&](QWidget* modal) {
        auto* b = qobject_cast<BulletinBrowser*>(modal);
        if (!b) {
            return false;
        }
        test::control<QComboBox>(b, "cmbKategoria")
            ->setCurrentIndex(1); // a record is shown, then left without a choice
        test::control<QPushButton>(b, "btnExit")->click();
        return true;
    });
    test::control<QPushButton>(m, "btnBullet")->click();
    driver.stop();
    QCOMPARE(CaseTextLines(c, StoredResultsOf(c)), before);
    QCOMPARE(edtMarka->text(), QStringLiteral("Ручной ввод"));
}

// "Новые КТС" in the browser after a used record was shown: the new vehicle takes nothing of that record (its
// mileages, Кз, analog, body and engine), its origin comes from its make, its year is the valuation's.
void TestMetric::newVehicleAfterAUsedRecord()
{
    CaseState& c = m_run->Case;
    c.Sources.ValuationDate = DaysFromDate(QDate(2011, 8, 15));
    c.Question.aiSv2 = 1200; // an equipment correction of a record taken before
    VehicleDataDialog m(c, m_run->Reference, m_run->Settings);
    // The browser's own dialogs ("Новые КТС" among them), as the main window connects them.
    connect(&m, &VehicleDataDialog::bulletinOpening, &m,
            [this](BulletinBrowser* b) { ConnectBrowserDialogs(b, m_run->Case, m_run->Reference, m_run->Settings); });
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    RecordDetails used;
    bool listSeen = false;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* list = qobject_cast<NewVehiclesDialog*>(modal)) {
            listSeen = true;
            test::control<QListWidget>(list, "lbxMarka")->setCurrentRow(2);
            test::control<QListWidget>(list, "lbxModel")->setCurrentRow(4); // Skoda Kodiaq, 32500 euro
            test::control<QPushButton>(list, "btnOk")->click();
            return true;
        }
        auto* b = qobject_cast<BulletinBrowser*>(modal);
        auto* lbxYear = test::control<BulletinListBox>(b, "lbxYear");
        auto* btnNewAuto = test::action(b, "btnNewAuto");
        if (!b) {
            return false;
        }
        // A domestic used record first: ВАЗ, its first model, its last year.
        test::control<QComboBox>(b, "cmbKategoria")->setCurrentIndex(0);
        test::control<BulletinListBox>(b, "lbxMarka")->setCurrentRow(0);
        test::control<BulletinListBox>(b, "lbxModel")->setCurrentRow(0);
        lbxYear->setCurrentRow(lbxYear->count() - 1);
        used = b->data().Details;
        if (!btnNewAuto->isEnabled()) {
            b->reject(); // no list of new vehicles to pick from: fails below
            return true;
        }
        btnNewAuto->trigger();
        return true;
    });
    QTest::keyClick(&m, Qt::Key_F10);
    driver.stop();
    QVERIFY(listSeen);
    // The browser did show the used record's details.
    QVERIFY(!used.NormMileage.isEmpty() && !used.NormMileage.startsWith(u'0'));
    QVERIFY(!used.Analog.isEmpty());

    const VehicleRecord& t = c.Vehicle;
    const QuestionRecord& v = c.Question;
    QVERIFY(t.aiFromNewList);
    QCOMPARE(t.aiMarka.str(), QStringLiteral("Skoda Kodiaq 2.0 TDI 7DSG Style 4x4"));
    QCOMPARE(t.aiOtech, 1);
    QVERIFY(test::control<QRadioButton>(m, "rbZarub")->isChecked());
    QCOMPARE(t.aiGodVyp, 2011);
    QCOMPARE(t.aiNewPrice, 32500.0);
    QCOMPARE(v.aiValuta, 2);
    QCOMPARE(v.n_probeg, 0.0);
    QCOMPARE(v.B_Probeg, 0.0);
    QCOMPARE(v.aiProbeg, 0);
    QCOMPARE(c.BulletinNormMileage, 0.0);
    QCOMPARE(v.aiKpr, 1.0);
    QCOMPARE(v.aiBaz.str(), QString());
    QCOMPARE(c.aitKuz, QString());
    QCOMPARE(t.aiEngineText, QString());
    QCOMPARE(v.aiSv2, 0.0);
    QVERIFY(m_shown.isEmpty());
}

// A valuation date more than a year after the bulletin's issue is told under the fields, naming both dates.
void TestMetric::bulletinAgeIsTold()
{
    CaseState& c = m_run->Case;
    c.Sources.ValuationDate = DaysFromDate(QDate(2012, 7, 1));
    VehicleDataDialog m(c, m_run->Reference, m_run->Settings);
    auto* lblBulletinAge = test::control<QLabel>(m, "lblBulletinAge");
    auto* dtpDateOcen = test::control<QDateEdit>(m, "dtpDateOcen");
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QVERIFY(!lblBulletinAge->isVisible());
    // The warning has its place kept: the fields and the buttons stay where they are when it comes and goes.
    auto* btnNext = test::control<QPushButton>(m, "btnNext");
    auto* edtVin = test::control<QLineEdit>(m, "edtVin");
    const QPoint next = btnNext->mapTo(&m, QPoint());
    const QPoint vin = edtVin->mapTo(&m, QPoint());
    dtpDateOcen->setDate(QDate(2012, 7, 2));
    QVERIFY(lblBulletinAge->isVisible());
    QVERIFY(lblBulletinAge->text().contains(QStringLiteral("02.07.2012")));
    QVERIFY(lblBulletinAge->text().contains(QStringLiteral("01.07.2011")));
    QApplication::processEvents();
    QCOMPARE(btnNext->mapTo(&m, QPoint()), next);
    QCOMPARE(edtVin->mapTo(&m, QPoint()), vin);
    dtpDateOcen->setDate(QDate(2011, 8, 15));
    QVERIFY(!lblBulletinAge->isVisible());
    QApplication::processEvents();
    QCOMPARE(btnNext->mapTo(&m, QPoint()), next);
}

void TestMetric::enablingFollowsTheList_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("grossMass");
    QTest::addColumn<bool>("loadCapacity");
    QTest::addColumn<bool>("wheelbase");
    QTest::newRow("passenger car") << 0 << false << false << false;
    QTest::newRow("lorry") << 1 << true << false << true;
    QTest::newRow("dump truck") << 2 << true << false << true;
    QTest::newRow("bus") << 3 << true << false << true;
    QTest::newRow("semi-trailer") << 4 << false << true << false;
    QTest::newRow("trailer") << 5 << false << true << false;
    QTest::newRow("motorcycle") << 6 << false << false << false;
    QTest::newRow("agricultural") << 9 << false << false << false;
    QTest::newRow("tractor unit") << 10 << true << false << true;
}

void TestMetric::enablingFollowsTheList()
{
    QFETCH(int, category);
    QFETCH(bool, grossMass);
    QFETCH(bool, loadCapacity);
    QFETCH(bool, wheelbase);
    VehicleDataDialog m(m_run->Case, m_run->Reference, m_run->Settings);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    test::control<QComboBox>(m, "cmbKategoria")->setCurrentIndex(category);
    QCOMPARE(test::control<QSpinBox>(m, "sedVes")->isEnabled(), grossMass);
    QCOMPARE(test::control<QSpinBox>(m, "sedGruz")->isEnabled(), loadCapacity);
    QCOMPARE(test::control<QRadioButton>(m, "rbShort")->isEnabled(), wheelbase);
    QCOMPARE(m_run->Case.Vehicle.aiKategoria, category);
}

void TestMetric::ownCategory_data()
{
    QTest::addColumn<bool>("ukr");
    QTest::newRow("Russian") << false;
    QTest::newRow("Ukrainian") << true;
}

// "Другая": entry 11 of the list takes the own name, every mass field opens, the button turns red; a case loaded
// with its own category shows its name there again.
void TestMetric::ownCategory()
{
    QFETCH(bool, ukr);
    const test::MessageLanguage language(ukr);
    loadProgram(ukr);
    CaseState& c = m_run->Case;
    {
        VehicleDataDialog m(c, m_run->Reference, m_run->Settings);
        auto* cmbKategoria = test::control<QComboBox>(m, "cmbKategoria");
        auto* cmbColor = test::control<QComboBox>(m, "cmbColor");
        auto* btnOther = test::control<QPushButton>(m, "btnOther");
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        QCOMPARE(m.windowTitle(), ukr ? QStringLiteral("Метричні дані транспортного засобу")
                                      : QStringLiteral("Метрические данные транспортного средства"));
        QCOMPARE(cmbKategoria->itemText(1),
                 ukr ? QStringLiteral("Вантажний автомобіль") : QStringLiteral("Грузовой автомобиль"));
        QCOMPARE(cmbColor->count(), ukr ? 20 : 21);
        QCOMPARE(cmbColor->itemText(19), ukr ? QStringLiteral("чорний") : QStringLiteral("фиолетовый"));
        QCOMPARE(btnOther->text(), ukr ? QStringLiteral("Інша (F11)") : QStringLiteral("Другая (F11)"));
        ModalDriver driver([&](QWidget* modal) {
            auto* k = qobject_cast<OwnCategoryDialog*>(modal);
            if (!k) {
                return false;
            }
            typeInto(test::control<QLineEdit>(k, "LMDEdit1"), QStringLiteral("квадроцикл повнопривідний"));
            typeInto(test::control<QLineEdit>(k, "LMDEdit2"), QStringLiteral("квадроцикла повнопривідного"));
            test::control<QPushButton>(k, "btnSet")->click();
            return true;
        });
        QTest::keyClick(&m, Qt::Key_F11);
        driver.stop();
        QCOMPARE(cmbKategoria->currentIndex(), 11);
        QCOMPARE(cmbKategoria->itemText(11), QStringLiteral("квадроцикл повнопривідний"));
        QCOMPARE(c.Vehicle.aiKategoria, 11);
        QCOMPARE(c.kat11.str(), QStringLiteral("квадроцикл повнопривідний"));
        QCOMPARE(c.kat0r.str(), QStringLiteral("квадроцикла повнопривідного")); // in full, not cut to 14
        QVERIFY(test::control<QSpinBox>(m, "sedVes")->isEnabled() &&
                test::control<QSpinBox>(m, "sedGruz")->isEnabled() &&
                test::control<QRadioButton>(m, "rbLong")->isEnabled());
        QCOMPARE(btnOther->palette().color(QPalette::ButtonText), WarningColour(m.palette()));
    }
    // A loaded case of the own category: the file's kat11 may be anything, the list shows kat0i.
    c.kat0i = QStringLiteral("снегоход");
    c.kat11 = QString();
    AfterCaseLoaded(c);
    VehicleDataDialog again(c, m_run->Reference, m_run->Settings);
    auto* cmbKategoria = test::control<QComboBox>(again, "cmbKategoria");
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(cmbKategoria->currentIndex(), 11);
    QCOMPARE(cmbKategoria->currentText(), QStringLiteral("снегоход"));
}

// This window's function keys act with Shift held as without (the other windows' do not); Ctrl or Alt make other
// keys.
void TestMetric::calculatorKeyLetsShiftThrough()
{
    VehicleDataDialog m(m_run->Case, m_run->Reference, m_run->Settings);
    m.show();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    QVERIFY(test::control<QPushButton>(m, "btnCalc")->isEnabled());
    const auto opensCalculator = [&](Qt::KeyboardModifiers modifiers) {
        return test::withDialog<CalculatorDialog>([&] { QTest::keyClick(&m, Qt::Key_F12, modifiers); },
                                                  [](CalculatorDialog* calculator) { calculator->reject(); });
    };
    QVERIFY(opensCalculator(Qt::NoModifier));
    QVERIFY(opensCalculator(Qt::ShiftModifier));
    QVERIFY(!opensCalculator(Qt::ControlModifier));
    QVERIFY(!opensCalculator(Qt::AltModifier));
}

void TestMetric::displacementMustBeANumber()
{
    CaseState& c = m_run->Case;
    c.Vehicle.aiV_dv = 1600;
    VehicleDataDialog m(c, m_run->Reference, m_run->Settings);
    auto* edtObDv = test::control<QLineEdit>(m, "edtObDv");
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    typeInto(edtObDv, QStringLiteral("16o0"));
    test::control<QLineEdit>(m, "edtVin")->setFocus();
    QApplication::processEvents();
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Это не число!"));
    QTRY_VERIFY(edtObDv->hasFocus());
    QCOMPARE(c.Vehicle.aiV_dv, 1600);
    // Next does not leave with it either.
    test::control<QPushButton>(m, "btnNext")->click();
    QVERIFY(m.isVisible());
    QCOMPARE(m_shown.size(), 2);

    typeInto(edtObDv, QStringLiteral("1598"));
    QTest::keyClick(edtObDv, Qt::Key_Return);
    QCOMPARE(c.Vehicle.aiV_dv, 1598);
    QCOMPARE(test::control<QPushButton>(m, "btnObDv")->palette().color(QPalette::ButtonText),
             FocusMarkColour(m.palette()));
    QCOMPARE(m_shown.size(), 2);
}

// A loaded case keeps its service life until a date or the year changes; the year moves both dates; a valuation
// date before manufacture is told with both dates, the values kept; the first year sets the under-one-year mark
// and a later correction clears it.
void TestMetric::datesAndServiceLife()
{
    CaseState& c = m_run->Case;
    c.Vehicle.aiGodVyp = 2004;
    c.Question.aiDateReg = DaysFromDate(QDate(2004, 5, 20));
    c.Question.aiDateMade = DaysFromDate(QDate(2004, 3, 1));
    c.Sources.ValuationDate = DaysFromDate(QDate(2010, 6, 1));
    c.aiFullYear = 7; // as a file may hold it, not as the dates give it
    c.aiFullMonth = 2.5;
    c.Pending.VehicleDates = false;
    AfterCaseLoaded(c);
    QCOMPARE(c.Sources.RegistrationDocumentDate, QStringLiteral("20.05.2004"));

    VehicleDataDialog m(c, m_run->Reference, m_run->Settings);
    auto* dtpDateReg = test::control<QDateEdit>(m, "dtpDateReg");
    auto* dtpDateMade = test::control<QDateEdit>(m, "dtpDateMade");
    auto* dtpDateOcen = test::control<QDateEdit>(m, "dtpDateOcen");
    auto* sedFullYear = test::control<QSpinBox>(m, "sedFullYear");
    auto* sedFullMonth = test::control<QDoubleSpinBox>(m, "sedFullMonth");
    auto* sedGodVyp = test::control<QSpinBox>(m, "sedGodVyp");
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QCOMPARE(dtpDateReg->date(), QDate(2004, 5, 20));
    QCOMPARE(dtpDateMade->date(), QDate(2004, 3, 1));
    QCOMPARE(dtpDateOcen->date(), QDate(2010, 6, 1));
    QCOMPARE(sedFullYear->value(), 7);
    QCOMPARE(sedFullMonth->value(), 2.5);

    // The valuation date moves: 01.03.2004 to 16.06.2010 is 6 years, 3 months and 15 days.
    dtpDateOcen->setDate(QDate(2010, 6, 16));
    QCOMPARE(sedFullYear->value(), 6);
    QCOMPARE(sedFullMonth->value(), 3.493);
    QCOMPARE(c.Sources.ValuationDate, DaysFromDate(QDate(2010, 6, 16)));
    QCOMPARE(c.aiFullMonth, 3.493);

    // The year: both dates to 1 January of it, the service life again.
    sedGodVyp->setValue(2010);
    QCOMPARE(dtpDateReg->date(), QDate(2010, 1, 1));
    QCOMPARE(dtpDateMade->date(), QDate(2010, 1, 1));
    QCOMPARE(c.aiFullYear, 0);
    QCOMPARE(c.aiFullMonth, 5.493);
    QVERIFY(c.Vehicle.aiUnderOneYear);

    // A valuation date before manufacture: a warning naming both dates; the values stand as computed.
    dtpDateOcen->setFocus();
    dtpDateOcen->setDate(QDate(2009, 12, 1));
    test::control<QLineEdit>(m, "edtVin")->setFocus();
    QApplication::processEvents();
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(m_shown[0].text.contains(QStringLiteral("01.12.2009")));
    QVERIFY(m_shown[0].text.contains(QStringLiteral("01.01.2010")));
    QCOMPARE(sedFullMonth->value(), 1.0);

    // Back to an older year: the mark goes.
    sedGodVyp->setValue(2003);
    QCOMPARE(c.aiFullYear, 6);
    QVERIFY(!c.Vehicle.aiUnderOneYear);
    // A service life past a hundred years is asked about; No keeps the window open on it.
    sedFullYear->setValue(150);
    m_shown.clear();
    test::answerWith(QMessageBox::No, &m_shown);
    test::control<QPushButton>(m, "btnNext")->click();
    QCOMPARE(m_shown.size(), 1);
    QVERIFY2(m_shown[0].text.contains(QStringLiteral("150")), qPrintable(m_shown[0].text));
    QCOMPARE(m.result(), 0);
    QVERIFY(sedFullYear->hasFocus());
    sedFullYear->setValue(6);
    test::control<QPushButton>(m, "btnNext")->click();
    QCOMPARE(m.result(), int(kResultNext));
    QCOMPARE(c.Sources.RegistrationDocumentDate, QStringLiteral("01.01.2003"));
}

// The origin is taken from the make when the make is typed; the user's own choice then stays, also when the
// window opens again.
void TestMetric::originFollowsTheMakeOnly()
{
    CaseState& c = m_run->Case;
    {
        VehicleDataDialog m(c, m_run->Reference, m_run->Settings);
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        typeInto(test::control<QLineEdit>(m, "edtMarka"), QStringLiteral("Daewoo Lanos"));
        QVERIFY(test::control<QRadioButton>(m, "rbZarub")->isChecked());
        test::control<QRadioButton>(m, "rbOtech")->click(); // assembled in Zaporizhzhia
        typeInto(test::control<QLineEdit>(m, "edtVin"), QStringLiteral("Y6DTF69YD0012345"));
        test::control<QPushButton>(m, "btnClose")->click();
    }
    QCOMPARE(c.Vehicle.aiOtech, 0);
    QCOMPARE(c.Vehicle.aiVin.str(), QStringLiteral("Y6DTF69YD0012345"));
    VehicleDataDialog again(c, m_run->Reference, m_run->Settings);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QVERIFY(test::control<QRadioButton>(again, "rbOtech")->isChecked());
    test::control<QPushButton>(again, "btnNext")->click();
    QCOMPARE(c.Vehicle.aiOtech, 0);
}

// F9 of the research form opens the inspection dialog; after "Установить" the research text is made again
// with the new sentence while the sentence is to be inserted.
void TestMetric::inspectionFromResearchForm()
{
    CaseState& c = m_run->Case;
    c.osmotr_ins = true;
    const std::unique_ptr<RunState> whole = test::WholeRun(*m_run);
    MainWindow w(*whole);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    bool inspectionSeen = false;
    QString research;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* o = qobject_cast<InspectionDialog*>(modal)) {
            inspectionSeen = true;
            test::control<QDateEdit>(o, "dtOsmotr")->setDate(QDate(2020, 5, 14));
            typeInto(test::control<QLineEdit>(o, "edtPrisut"), QStringLiteral("гр. Сидоренко С.С."));
            test::control<QPushButton>(o, "btnSet")->click();
            return true;
        }
        if (auto* v = qobject_cast<ResearchPartDialog*>(modal)) {
            if (!inspectionSeen) {
                QTest::keyClick(v, Qt::Key_F9);
                return false; // seen again once the inspection dialog is closed
            }
            research = test::control<QTextEdit>(v, "reScratch")->toPlainText();
            v->reject();
            return true;
        }
        return false;
    });
    test::action(w, "miResearch")->trigger();
    driver.stop();
    QVERIFY(inspectionSeen);
    QCOMPARE(whole->Case.state().prisut.str(), QStringLiteral("гр. Сидоренко С.С."));
    QVERIFY2(research.contains(QStringLiteral("в присутствии гр. Сидоренко С.С.")), qPrintable(research.left(400)));
}

// Ctrl+F10 in the vehicle window that F5 opens: three offers of the vehicle's year pasted, the price taken over; the
// case of the main window is priced from them and its conclusion says so.
void TestMetric::offersFromTheMainWindow()
{
    CaseState& c = m_run->Case;
    c.Question.aiVopros = QStringLiteral("Какова рыночная стоимость транспортного средства?");
    c.Vehicle.aiMarka = QStringLiteral("Toyota Camry");
    c.Vehicle.aiGodVyp = 2016;
    c.Sources.ValuationDate = DaysFromDate(QDate(2024, 6, 15));
    const std::unique_ptr<RunState> whole = test::WholeRun(*m_run);
    MainWindow w(*whole);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    bool offersSeen = false;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* m = qobject_cast<VehicleDataDialog*>(modal)) {
            if (offersSeen) {
                test::control<QPushButton>(m, "btnNext")->click();
                return true;
            }
            QTest::keyClick(m, Qt::Key_F10, Qt::ControlModifier);
            return false; // seen again once the offers are taken
        }
        if (auto* o = qobject_cast<SaleOffersDialog*>(modal)) {
            offersSeen = true;
            o->pasteText(QStringLiteral("olx\thttps://o/1\t01.06.2024\t100000\tUAH\t2016\t120\n"
                                        "olx\thttps://o/2\t02.06.2024\t110000\tUAH\t2016\t110\n"
                                        "olx\thttps://o/3\t03.06.2024\t120000\tUAH\t2016\t100\n"));
            test::control<QPushButton>(o, "btnTake")->click();
            return true;
        }
        if (auto* i = qobject_cast<InspectionDialog*>(modal)) {
            test::control<QDateEdit>(i, "dtOsmotr")->setDate(QDate(2024, 6, 14));
            test::control<QPushButton>(i, "btnSet")->click();
            return true;
        }
        if (auto* intro = qobject_cast<IntroductionDialog*>(modal)) {
            test::control<QPushButton>(intro, "btnExit")->click();
            return true;
        }
        if (auto* p = qobject_cast<DocumentParametersDialog*>(modal)) {
            test::control<QPushButton>(p, "btnOk")->click();
            return true;
        }
        return false;
    });
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F5);
    driver.stop();

    QVERIFY(offersSeen);
    const CaseState& now = whole->Case.state();
    QCOMPARE(now.Offers.items.size(), 3);
    QVERIFY(now.Offers.priceTaken);
    QCOMPARE(now.Question.aiForm, 0);
    QCOMPARE(now.Question.aiPrice, 110000.0);
    QCOMPARE(now.Question.B_Probeg, 110000.0);
    const QString text = w.editor()->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("(100000.00 + 110000.00 + 120000.00) / 3 = 110000.00")), qPrintable(text));
}

QTEST_MAIN(TestMetric)
#include "tst_vehicle_data_dialog.moc"
