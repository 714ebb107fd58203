// Tests of the bulletin browser under the offscreen platform: restoring and storing the selection, the variant
// question, the model-change check, the equipment flag, the details, the close codes, the price sheet, and its lists
// against list widgets.
#include "bulletin/bulletin_groups.h"
#include "bulletin/forms/bulletin_browser.h"
#include "bulletin/forms/bulletin_list_box.h"
#include "bulletin/forms/bulletin_wait.h"
#include "bulletin/forms/price_sheet.h"
#include "calculator/forms/calculator_dialog.h"
#include "language/ui_text_table.h"
#include "platform/container_keys.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "support/controls.h"
#include "support/modal_driving.h"
#include "support/step_run.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QThread>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using namespace qvx;

namespace {

// Remark attached to the first passenger model. The tests expect it as the remark button's
// tooltip, as the remark message text and as the argument of variantsRequested.
const QString kVariants = QStringLiteral("Исполнение Classic приведенные ценовые значения необходимо уменьшить на 4%.");

// A record of the fixture: model name, years list, remark after F15, equipment id, modification list.
QString record(const QString& model, const QString& years, const QString& remark = QString(),
               const QString& complectation = QStringLiteral("0"), const QString& mods = QString(),
               const QString& f15 = QStringLiteral("11"))
{
    // Builds one bulletin record from fifteen bracketed fields: the model name is the first,
    // complectation the fourteenth and f15 the fifteenth. The remark is wrapped in ~(...)~ only
    // when it is not null. The years text goes between the brace block and "&&&". The modification
    // list is bracketed only when non-empty. detailsAndRemark reads the fixed fields back, e.g. "1
    // 595" as "1595 к.см", 102 and 75 as power, 21400 as the new price and f15 as the mileage
    // index.
    return QStringLiteral("(%1)(1)(1 595)(1245)(1825)(15)(1Z3)(102)(75)(4)(L)(П)()(%2)(%3)")
               .arg(model, complectation, f15) +
           (remark.isNull() ? QString() : QStringLiteral("~(") + remark + QStringLiteral(")~")) +
           QStringLiteral("{5W-30}{75W-90}{ATF}{G12}{Skoda Octavia}{1}") + years + QStringLiteral("&&&") +
           (mods.isEmpty() ? QString() : u'(' + mods + u')') + QStringLiteral("!(21400)#(1)");
}

} // namespace

// QtTest suite in which each private slot is one test, run between init and cleanup; a slot ending
// in _data supplies the rows for the slot of the same name.
class TestBullet : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void restoreAndConfirm();
    void selectionOutOfRange();
    void escapeChangesNothing();
    void variantQuestion_data();
    void variantQuestion();
    void variantStaysWithItsModel();
    void modelChangeWithEquipment_data();
    void modelChangeWithEquipment();
    void equipmentFlag();
    void detailsAndRemark();
    void commandsFollowTheirDialogs();
    void newVehiclePrice();
    void priceSheet();
    void ukrainianCaptions();
    void loadProblemsToldOnce();
    void browserWaitsForTheBulletin();
    void bulletinThatFailsWhileTheBrowserWaits();
    void listBoxLooksLikeAListWidget_data();
    void listBoxLooksLikeAListWidget();

private:
    // Messages captured by test::answerWith; the tests read their title, text, icon and buttons.
    QList<ShownMessage> m_shown;
    // Built fresh in init and destroyed in cleanup, so no case or bulletin state passes between
    // tests.
    std::unique_ptr<test::StepRun> m_run;
};

// Gives each test a fresh run whose bulletin holds two passenger makes and one truck make. The
// selection indices start at zero, and case fields are set to values (true, 99) that confirming
// resets, so a test can tell whether confirming or escaping touched them. Every message box is
// answered Ok and recorded in m_shown unless a test installs another answer.
void TestBullet::init()
{
    m_run = std::make_unique<test::StepRun>();
    BulletinGroups& groups = m_run->Reference.Bulletin.groups();
    // First make: the first model has three years, the remark, equipment id 12 and two
    // modifications; the second has two years and no remark; the third has no years. The second
    // make has one model with one year.
    groups.Passenger = {
        PriceGroup{QStringLiteral("Skoda"),
                   record(QStringLiteral("Octavia"), QStringLiteral("(2009)(12000);(2010)(13500);(2011)(15000)"),
                          kVariants, QStringLiteral("12"), QStringLiteral("ABS, AC")),
                   record(QStringLiteral("Fabia"), QStringLiteral("(2005)(12345);(2006)(7000)"), QString()),
                   record(QStringLiteral("Felicia"), QString())},
        PriceGroup{QStringLiteral("Toyota"), record(QStringLiteral("Corolla"), QStringLiteral("(2010)(16000)"))},
    };
    // The only truck record differs from the passenger records in its fifteenth field, 22 instead
    // of 11, besides its name and single year.
    groups.Truck = {
        PriceGroup{QStringLiteral("ГАЗ"), record(QStringLiteral("3302"), QStringLiteral("(2008)(9000)"), QString(),
                                                 QStringLiteral("0"), QString(), QStringLiteral("22"))}};
    // A loaded bulletin with its load already reported, so opening a browser is expected to show
    // no load message; loadProblemsToldOnce replaces this report to see the message.
    groups.Load.Loaded = true;
    groups.Load.Reported = true;
    CaseState& c = m_run->Case;
    // Restored selection: as the tests below show, bi00 is the category, bi01 the make, bi02 the
    // model and bi03 the year row, and bi04 true checks the first price radio button.
    c.bi00 = 0;
    c.bi01 = 0;
    c.bi02 = 0;
    c.bi03 = 0;
    c.bi04 = false;
    // Flags that a confirmed browser clears and that Escape leaves as they are.
    c.Vehicle.aiFromNewList = true;
    c.Vehicle.aiUnderOneYear = true;
    m_run->Case.Calc.MileageBoxFilled = true;
    // 99 is a value no test hands over, so a 0 after confirming shows the browser reset it.
    m_run->Case.Handover.VariantPercent = 99;
    m_run->Case.Handover.ComplectationSumApplies = false;
    m_run->Case.Handover.ComplectationSum = 0;
    m_shown.clear();
    test::answerWith(QMessageBox::Ok, &m_shown);
}

void TestBullet::cleanup()
{
    // The test seams, such as the message answer and the price-sheet output, are reset before the
    // run is destroyed, so no hook that captured one test's locals reaches the next test.
    test::ResetTestSeams();
    m_run.reset();
}

// Restores the second model's second year with the first price column. It then moves one year up,
// switches to the second column and confirms, checking what is stored back into the case.
void TestBullet::restoreAndConfirm()
{
    CaseState& c = m_run->Case;
    c.bi02 = 1;
    c.bi03 = 1;
    c.bi04 = true;
    BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* lbxYear = test::control<BulletinListBox>(w, "lbxYear");
    w.show();
    QCOMPARE(test::control<BulletinListBox>(w, "lbxMarka")->currentRow(), 0);
    // bi02 = 1 selects the second model; the list shows the model name followed by the bracketed
    // seventh record field.
    QCOMPARE(test::control<BulletinListBox>(w, "lbxModel")->currentText(), QStringLiteral("Fabia(1Z3)"));
    QCOMPARE(lbxYear->count(), 2);
    QCOMPARE(lbxYear->currentRow(), 1);
    QVERIFY(test::control<QRadioButton>(w, "rbPr1")->isChecked());
    // The second year row of that model is 2006, priced 7000 in the record.
    QCOMPARE(w.selectedPrice(), QStringLiteral("7000"));

    QTest::keyClick(lbxYear, Qt::Key_Up);
    // The 2005 row shows the record's 12345 rounded to tens, half to even: 1234.5 becomes 1234, so
    // 12340. The second column is 12345 · 0.93 = 11480.85, which rounds to 11480.
    QCOMPARE(w.selectedYearRow(), QStringLiteral("2005  12340    11480"));
    test::control<QRadioButton>(w, "rbpr2")->click();
    QCOMPARE(w.selectedPrice(), QStringLiteral("11480"));
    test::control<QPushButton>(w, "btnOk")->click();

    // Confirming gives result 1 and writes the new selection back: year row 0, and bi04 false for
    // the second column. The model has no remark, so no question is shown and the variant percent
    // becomes 0.
    QCOMPARE(w.result(), 1);
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(c.bi00, 0);
    QCOMPARE(c.bi01, 0);
    QCOMPARE(c.bi02, 1);
    QCOMPARE(c.bi03, 0);
    QVERIFY(!c.bi04);
    QVERIFY(!c.Vehicle.aiFromNewList && !c.Vehicle.aiUnderOneYear);
    QVERIFY(!m_run->Case.Calc.MileageBoxFilled);
    QCOMPARE(m_run->Case.Handover.VariantPercent, 0.0);
    QVERIFY(!m_run->Case.Handover.ComplectationSumApplies);
}

void TestBullet::selectionOutOfRange()
{
    // A selection saved with another bulletin falls back to the first entries.
    CaseState& c = m_run->Case;
    // Each index is out of range in a different way: beyond two categories, beyond two makes,
    // negative, and beyond three year rows.
    c.bi00 = 7;
    c.bi01 = 5;
    c.bi02 = -3;
    c.bi03 = 40;
    BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
    w.show();
    QCOMPARE(test::control<QComboBox>(w, "cmbKategoria")->currentIndex(), 0);
    QCOMPARE(test::control<BulletinListBox>(w, "lbxMarka")->currentRow(), 0);
    QCOMPARE(test::control<BulletinListBox>(w, "lbxModel")->currentRow(), 0);
    QCOMPARE(test::control<BulletinListBox>(w, "lbxYear")->currentRow(), 0);
}

// Escape ends the browser with result 2 after the make was changed; the selection and the flags
// set in init must stay as they were.
void TestBullet::escapeChangesNothing()
{
    CaseState& c = m_run->Case;
    c.bi02 = 1;
    // Starts at 0, so the 15 that every fixture record carries can be seen arriving from browsing
    // alone.
    c.BulletinNormMileage = 0;
    BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
    w.show();
    QTest::keyClick(test::control<BulletinListBox>(w, "lbxMarka"), Qt::Key_Down); // Toyota
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(w.result(), 2);
    QCOMPARE(c.bi01, 0);
    QCOMPARE(c.bi02, 1);
    QVERIFY(c.Vehicle.aiFromNewList);
    QVERIFY(m_run->Case.Calc.MileageBoxFilled);
    QCOMPARE(m_run->Case.Handover.VariantPercent, 99.0);
    // Only what follows the browsing changed.
    QCOMPARE(c.BulletinNormMileage, 15.0);
}

void TestBullet::variantQuestion_data()
{
    // No keeps the standard execution at 0 %; Yes lets the variantsRequested handler hand over -4
    // %.
    QTest::addColumn<bool>("yes");
    QTest::addColumn<double>("percent");
    QTest::newRow("no: the standard execution") << false << 0.0;
    QTest::newRow("yes: the variants dialog") << true << -4.0;
}

// The default selection is the first model, which has the remark, and no variant has been chosen.
// Pressing OK therefore asks once whether to set a non-standard execution, and the answer decides
// whether variantsRequested is emitted.
void TestBullet::variantQuestion()
{
    QFETCH(bool, yes);
    QFETCH(double, percent);
    QString remarkSeen;
    test::answerWith(yes ? QMessageBox::Yes : QMessageBox::No, &m_shown);
    BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
    // The handler runs inside the OK click and hands the percentage straight back, so it is in
    // place before the confirmation stores it.
    connect(&w, &BulletinBrowser::variantsRequested, this, [&](const QString& remark) {
        remarkSeen = remark;
        w.takeVariantPercent(-4.0);
    });
    w.show();
    test::control<QPushButton>(w, "btnOk")->click();
    QCOMPARE(w.result(), 1);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(m_shown[0].text,
             QStringLiteral("У выбранного ТС существует несколько вариантов исполнения.\nВы не выбрали "
                            "ни одного из них.\nЖелаете задать нестандартный вариант исполнения?"));
    // The signal carries the model's remark; with No it is never emitted, so the captured text
    // stays null.
    QCOMPARE(remarkSeen, yes ? kVariants : QString());
    // Either way the stored percentage replaces the 99 set in init.
    QCOMPARE(m_run->Case.Handover.VariantPercent, percent);
}

void TestBullet::variantStaysWithItsModel()
{
    {
        // Asking for variants through btnIspoln before OK means OK asks no question and stores the
        // 3.5 handed back.
        BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
        connect(&w, &BulletinBrowser::variantsRequested, this, [&w] { w.takeVariantPercent(3.5); });
        w.show();
        test::action(w, "btnIspoln")->trigger();
        test::control<QPushButton>(w, "btnOk")->click();
        QVERIFY(m_shown.isEmpty());
        QCOMPARE(m_run->Case.Handover.VariantPercent, 3.5);
    }
    // A percentage chosen for one model does not travel with a change of make.
    BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
    connect(&w, &BulletinBrowser::variantsRequested, this, [&w] { w.takeVariantPercent(3.5); });
    w.show();
    test::action(w, "btnIspoln")->trigger();
    QTest::keyClick(test::control<BulletinListBox>(w, "lbxMarka"), Qt::Key_Down);
    // Changing the make selects that make's only model, which has no remark, so OK asks nothing
    // and stores 0.
    QCOMPARE(w.selectedModel(), QStringLiteral("Corolla(1Z3)"));
    test::control<QPushButton>(w, "btnOk")->click();
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(m_run->Case.Handover.VariantPercent, 0.0);
}

void TestBullet::modelChangeWithEquipment_data()
{
    // filled: the case already lists present options; yes: the answer to every message; row: 1 if
    // the model is expected to move on; clears: how many questions an accepted change costs.
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("clears");
    QTest::newRow("no lists") << false << true << 1 << 0;
    QTest::newRow("lists, yes") << true << true << 1 << 1;
    QTest::newRow("lists, no") << true << false << 0 << 0;
}

// Presses Down twice on the model list, starting at the first model, whose year list has three
// rows.
void TestBullet::modelChangeWithEquipment()
{
    QFETCH(bool, filled);
    QFETCH(bool, yes);
    QFETCH(int, row);
    QFETCH(int, clears);
    CaseState& c = m_run->Case;
    if (filled) {
        // An option line in the case, which an accepted model change empties.
        c.Sources.PresentOptions = {QStringLiteral("Люк : 300 (нов. 900)")};
    }
    test::answerWith(yes ? QMessageBox::Yes : QMessageBox::No, &m_shown);
    BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* lbxModel = test::control<BulletinListBox>(w, "lbxModel");
    w.show();
    QTest::keyClick(lbxModel, Qt::Key_Down);
    QTest::keyClick(lbxModel, Qt::Key_Down);
    // Without options no question is asked. With options and Yes, the first Down asks once and
    // empties the list, so the second asks nothing (1). With No, each Down asks and is refused (0
    // + 2).
    QCOMPARE(m_shown.size(), clears + (yes ? 0 : 2));
    QCOMPARE(c.Sources.PresentOptions.isEmpty(), !filled || clears > 0);
    // Refused twice: the model and its year rows stay; accepted: the model moves on.
    QCOMPARE(lbxModel->currentRow(), row == 0 ? 0 : 2);
    // Row 2 is the third model, which has no years, hence the empty year list.
    QCOMPARE(test::control<BulletinListBox>(w, "lbxYear")->count(), row == 0 ? 3 : 0);
}

void TestBullet::equipmentFlag()
{
    // The correction of the case's options: one option priced at 1 % of the vehicle price, rounded to tens.
    CaseState& c = m_run->Case;
    // The option is priced as 1 % of the vehicle price; the browser recomputes both numbers from
    // the selected row.
    c.Sources.PresentOptions = {QStringLiteral("Фаркоп : 0 (1% от 0)")};
    // Year row 1 of the first model is 2010, priced 13500; bi04 true starts on the first column.
    c.bi03 = 1;
    c.bi04 = true;
    BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* edtAddComplectation = test::control<QLineEdit>(w, "edtAddComplectation");
    auto* cb_Complect = test::control<QCheckBox>(w, "cb_Complect");
    w.show();
    // 13500 · 1 / 100 / 10 = 13.5 rounds to the even 14: 140.
    QCOMPARE(edtAddComplectation->text(), QStringLiteral("140"));
    // While browsing the item is revalued on a copy: the case's list waits for the confirmed price.
    QCOMPARE(c.Sources.PresentOptions[0], QStringLiteral("Фаркоп : 0 (1% от 0)"));
    // Ticked because a correction is present, while the checkbox itself stays hidden.
    QVERIFY(cb_Complect->isChecked());
    QVERIFY(cb_Complect->isHidden());
    test::control<QRadioButton>(w, "rbpr2")->click();
    QCOMPARE(edtAddComplectation->text(), QStringLiteral("130")); // 13500 * 0.93 = 12555 -> 12560
    // 12560 · 1 % = 125.6, and 12.56 tens round to 13, giving 130; the sum reaches the case while
    // browsing.
    QCOMPARE(c.Handover.ComplectationSum, 130);
    QTest::keyClick(test::control<BulletinListBox>(w, "lbxYear"), Qt::Key_Up);
    // Moving up to 2009 in the second column: 12000 · 0.93 = 11160, 1 % is 111.6, and 11.16 tens
    // round to 11, giving 110.
    QCOMPARE(c.Handover.ComplectationSum, 110); // 2009: 11160
    test::control<QPushButton>(w, "btnOk")->click();
    // Only on OK is the option text rewritten with the confirmed amount and base price.
    QCOMPARE(c.Sources.PresentOptions[0], QStringLiteral("Фаркоп :110  (1% от 11160)"));
    // Seen once, the positive correction keeps the flag.
    QVERIFY(c.Handover.ComplectationSumApplies);

    // Without options there is no correction, and the flag is not ticked.
    c.Sources.PresentOptions.clear();
    // Without options this browser computes a zero sum and leaves cb_Complect unticked, so
    // confirming clears the flag that the first browser set.
    BulletinBrowser again(m_run->Case, m_run->Reference, m_run->Settings);
    again.show();
    QCOMPARE(c.Handover.ComplectationSum, 0);
    QVERIFY(!test::control<QCheckBox>(again, "cb_Complect")->isChecked());
    test::control<QPushButton>(again, "btnOk")->click();
    QVERIFY(!c.Handover.ComplectationSumApplies);
}

// Checks the labels derived from the default record (first model, 2009) and the remark button,
// then a model without years, then the truck category.
void TestBullet::detailsAndRemark()
{
    BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* lblTypeDv = test::control<QLabel>(w, "lblTypeDv");
    auto* lblProbeg = test::control<QLabel>(w, "lblProbeg");
    auto* b_Rem = test::control<QPushButton>(w, "b_Rem");
    w.show();
    QCOMPARE(lblTypeDv->text(), QStringLiteral("бензин"));
    QCOMPARE(test::control<QLabel>(w, "lblObDv")->text(), QStringLiteral("1595 к.см"));
    QCOMPARE(test::control<QLabel>(w, "lblDvsHp")->text(), QStringLiteral("102 л.с."));
    QCOMPARE(test::control<QLabel>(w, "lblDvsKw")->text(), QStringLiteral("75 кВт,4 цил.,"));
    QCOMPARE(test::control<QLabel>(w, "lblKuzovCapt")->text(), QStringLiteral("Кузов:"));
    QCOMPARE(test::control<QLabel>(w, "lblKuzov")->text(), QStringLiteral("лифтбек"));
    // 25 / 12 · 15 = 31.25, shown with one decimal as 31.2.
    QCOMPARE(lblProbeg->text(), QStringLiteral("31.2 т. км")); // 2009: 25 months at 15 thousand km
    QCOMPARE(test::control<QLabel>(w, "lblNewPrice")->text(), QStringLiteral("21400"));
    // The mileage index label shows the fifteenth field, 11 in every passenger record.
    QCOMPARE(test::control<QLabel>(w, "lblProbegIndex")->text(), QStringLiteral("11"));
    QVERIFY(b_Rem->isEnabled());
    QCOMPARE(b_Rem->toolTip(), kVariants);
    // Clicking shows the remark in a message box, recorded as the only message so far.
    b_Rem->click();
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].title, QStringLiteral("Примечание"));
    QCOMPARE(m_shown[0].text, kVariants);

    // A model without years clears what needs a year; the browser still confirms, without a row.
    test::control<BulletinListBox>(w, "lbxModel")->setCurrentRow(2);
    QCOMPARE(test::control<BulletinListBox>(w, "lbxYear")->count(), 0);
    QCOMPARE(test::control<QLabel>(w, "lblIdent")->text(), QString());
    QCOMPARE(lblProbeg->text(), QString());
    QCOMPARE(lblTypeDv->text(), QStringLiteral("бензин"));
    // The third model has no remark, so the button is disabled.
    QVERIFY(!b_Rem->isEnabled());
    test::control<QPushButton>(w, "btnOk")->click();
    QCOMPARE(w.result(), 1);
    QCOMPARE(w.selectedYearRow(), QString());
    // The empty year list is stored as row -1.
    QCOMPARE(m_run->Case.bi03, -1);

    // Trucks show the mileage category instead of the body.
    BulletinBrowser truck(m_run->Case, m_run->Reference, m_run->Settings);
    truck.show();
    // Index 1 switches the lists to the truck groups, whose only make becomes current.
    test::control<QComboBox>(truck, "cmbKategoria")->setCurrentIndex(1);
    QCOMPARE(test::control<BulletinListBox>(truck, "lbxMarka")->currentText(), QStringLiteral("ГАЗ"));
    QCOMPARE(test::control<QLabel>(truck, "lblKuzovCapt")->text(), QStringLiteral("Категория по пробегу:"));
    QCOMPARE(test::control<QLabel>(truck, "lblKuzov")->text(), QStringLiteral("B2,B3"));
}

// With no handler connected, the four commands that hand over to other dialogs are disabled. Once
// modificationsRequested and equipmentRequested have handlers, their commands are enabled for a
// model that lists modifications and equipment, and disabled for one that lists neither.
void TestBullet::commandsFollowTheirDialogs()
{
    {
        BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
        w.show();
        for (QAction* a : {test::action(w, "btnNewAuto"), test::action(w, "btnModific"), test::action(w, "btnComplect"),
                           test::action(w, "btnIspoln")}) {
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        }
        // The calculator and the price sheet are the browser's own.
        QVERIFY(test::action(w, "btnPrint")->isEnabled() && test::action(w, "btnKalk")->isEnabled());
    }
    int modifications = 0;
    BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* btnModific = test::action(w, "btnModific");
    auto* btnComplect = test::action(w, "btnComplect");
    // Triggering the command passes the make and model rows, both 0 for the default selection.
    connect(&w, &BulletinBrowser::modificationsRequested, this, [&](int make, int model) {
        QCOMPARE(make, 0);
        QCOMPARE(model, 0);
        ++modifications;
    });
    // An empty handler is enough for btnComplect to be enabled on the first model.
    connect(&w, &BulletinBrowser::equipmentRequested, this, [](const QString&, const QString&, int, int) {});
    w.show();
    QVERIFY(btnModific->isEnabled() && btnComplect->isEnabled());
    btnModific->trigger();
    QCOMPARE(modifications, 1);
    // withDialog presses F12 and reports whether a CalculatorDialog appeared, rejecting it to
    // close it; only plain F12 opens it.
    const auto opensCalculator = [&](Qt::KeyboardModifiers modifiers) {
        return test::withDialog<CalculatorDialog>([&] { QTest::keyClick(&w, Qt::Key_F12, modifiers); },
                                                  [](CalculatorDialog* calculator) { calculator->reject(); });
    };
    QVERIFY(opensCalculator(Qt::NoModifier));
    QVERIFY(!opensCalculator(Qt::ShiftModifier));
    // Fabia lists no modifications and no equipment.
    QTest::keyClick(test::control<BulletinListBox>(w, "lbxModel"), Qt::Key_Down);
    QVERIFY(!btnModific->isEnabled() && !btnComplect->isEnabled());
}

// F10 asks for the new-vehicle list. The handler runs inside the key press, sets the handed-over
// mileage text to "0" and calls takeNewVehiclePrice. After that, the browser has ended with result
// 111 and shows a zero mileage with coefficient 1.
void TestBullet::newVehiclePrice()
{
    // A nonzero mileage, so the reset to 0 is visible.
    m_run->Case.Question.n_probeg = 15000;
    BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
    // The new-vehicle list hands its values over and tells the browser a priced model was chosen.
    connect(&w, &BulletinBrowser::newVehiclesRequested, this, [&] {
        m_run->Case.Handover.NewVehicleMileageText = QStringLiteral("0");
        w.takeNewVehiclePrice();
    });
    w.show();
    QTest::keyClick(&w, Qt::Key_F10);
    QCOMPARE(w.result(), 111);
    QCOMPARE(m_run->Case.Question.n_probeg, 0.0);
    QCOMPARE(test::control<QLabel>(w, "lblNormProbeg")->text(), QStringLiteral("0 т. км"));
    QCOMPARE(test::control<QLabel>(w, "lblProbeg")->text(), QStringLiteral("0 т. км"));
    QCOMPARE(test::control<QLabel>(w, "lblKoef")->text(), QStringLiteral("1"));
}

void TestBullet::priceSheet()
{
    QTemporaryDir dir;
    QString title;
    QString text;
    int inked = 0;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    // Replaces printing with a hook that keeps the job title and plain text, writes a PDF through
    // PrintPriceSheet, and draws the sheet onto an 800 × 400 image to count its non-white pixels.
    setPriceSheetOutput([&](QTextDocument& sheet, const QString& jobTitle, QWidget*) {
        title = jobTitle;
        text = sheet.toPlainText();
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        PrintPriceSheet(sheet, jobTitle, printer);
        QImage page(800, 400, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        sheet.drawContents(&painter);
        painter.end();
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                // Adds 1 for each pixel that is not pure white.
                inked += page.pixel(x, y) != qRgb(255, 255, 255);
            }
        }
    });
    BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
    w.show();
    // F9 asks whether to print the current make; answered No, the hook is never called, so the
    // title stays empty.
    test::answerWith(QMessageBox::No, &m_shown);
    QTest::keyClick(&w, Qt::Key_F9);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Вы хотите распечатать данные по ценам на текущую марку?"));
    QVERIFY(title.isEmpty());

    // The toolbar action asks the same question; answered Yes, it produces the sheet for the first
    // make, titled with the make's name.
    test::answerWith(QMessageBox::Yes, &m_shown);
    test::action(w, "btnPrint")->trigger();
    QCOMPARE(title, QStringLiteral("Skoda"));
    // Split into the sheet's text lines; only the indices compared below are checked.
    const QStringList lines = text.split(u'\n');
    QVERIFY(lines[0].startsWith(QStringLiteral("\tTarvelin. Выпуск №60. ")));
    QCOMPARE(lines[1], QStringLiteral("\tЭлектронная версия."));
    QCOMPARE(lines[3], QStringLiteral("\tSkoda"));
    // The remark right after F15 is no power category: no " Kat.".
    QCOMPARE(lines[5], QStringLiteral("Octavia(1Z3) (102)\tБ\t1 595 см3\t1245"));
    QCOMPARE(lines[7], QStringLiteral("\tЭксп.\t0\t1\t2"));
    // Years run newest first, the reverse of the year list's order.
    QCOMPARE(lines[8], QStringLiteral("\tВып.\t2011\t2010\t2009"));
    QCOMPARE(lines[9], QStringLiteral("\tПроб.\t1.2\t6.2\t11.2"));
    QCOMPARE(lines[10], QStringLiteral("\tПред.\t15000\t13500\t12000"));
    // Sale prices are 0.93 of the offers rounded to tens: 13950, then 12555 to 12560, then 11160.
    QCOMPARE(lines[11], QStringLiteral("\tПрод.\t13950\t12560\t11160"));
    // The file written by PrintPriceSheet starts with the PDF signature, and the drawn sheet inked
    // more than 500 pixels.
    QVERIFY(test::readFile(pdf).startsWith("%PDF"));
    QVERIFY(inked > 500);
}

void TestBullet::ukrainianCaptions()
{
    // Installs the demo program with a temporary user folder and loads its text table. Settings
    // and messages are switched to Ukrainian, and the test checks that the captions, the window
    // title and the power unit come out in Ukrainian.
    QTemporaryDir user;
    test::useDemoProgram(true, user.path());
    // The Ukrainian captions are read from this table, opened with the dictionary key.
    QVERIFY(m_run->Reference.Texts.load(ProgramPaths::resolve(QStringLiteral("data\\02.dat")),
                                        ContainerKeys::key(ContainerKey::Dictionary)));
    m_run->Settings.Ukr = true;
    // Keeps messages in Ukrainian for the rest of the test.
    const test::MessageLanguage ukrainian(true);
    BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Tarvelin. Випуск №60. Вибір цінових даних "));
    QCOMPARE(test::control<QLabel>(w, "lblKategor")->text(), QStringLiteral(" Категорія КТЗ"));
    QCOMPARE(test::control<QComboBox>(w, "cmbKategoria")->itemText(0), QStringLiteral("Легкові ТЗ"));
    QCOMPARE(test::control<QLabel>(w, "lblMarka")->text(), QStringLiteral("Марка КТЗ"));
    QCOMPARE(test::control<QLabel>(w, "lblYear")->text(), QStringLiteral(" Рік"));
    QCOMPARE(test::control<QRadioButton>(w, "rbPr1")->text(), QStringLiteral("Пропозиції"));
    QCOMPARE(test::control<QPushButton>(w, "btnOk")->text(), QStringLiteral("Встановити"));
    QCOMPARE(test::control<QPushButton>(w, "btnExit")->text(), QStringLiteral("Вийти"));
    QCOMPARE(test::action(w, "btnPrint")->text(), QStringLiteral("Друк"));
    QCOMPARE(test::control<QPushButton>(w, "b_Rem")->text(), QStringLiteral("Примітка"));
    QCOMPARE(test::control<QLabel>(w, "lblProbegCapt")->text(), QStringLiteral("Пробіг КТЗ за бюлетенем:"));
    QCOMPARE(test::control<QLabel>(w, "lblDvsHp")->text(), QStringLiteral("102 к.с."));
}

void TestBullet::loadProblemsToldOnce()
{
    // A load report with 4 unreadable records replaces the one set in init; two browsers opened
    // one after the other show its warning only once between them.
    BulletinLoadReport& load = m_run->Reference.Bulletin.groups().Load;
    load = BulletinLoadReport();
    load.Loaded = true;
    load.Unreadable = 4;
    {
        BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
        w.show();
    }
    BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
    w.show();
    // Only one warning across both browsers.
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, QMessageBox::Warning);
    QCOMPARE(m_shown[0].text, QStringLiteral("Записей бюллетеня, которые не удалось прочитать: 4. Они пропущены."));
}

namespace {

// What a browser shows in its three lists.
QStringList listsOf(const BulletinBrowser& w)
{
    // Each list's texts are followed by "|" and its current row, so equal results mean equal
    // contents and equal selections in all three lists.
    QStringList out;
    for (const BulletinListBox* list :
         {test::control<BulletinListBox>(w, "lbxMarka"), test::control<BulletinListBox>(w, "lbxModel"),
          test::control<BulletinListBox>(w, "lbxYear")}) {
        for (int i = 0; i < list->count(); ++i) {
            out << list->text(i);
        }
        out << QStringLiteral("|%1").arg(list->currentRow());
    }
    return out;
}

} // namespace

void TestBullet::browserWaitsForTheBulletin()
{
    // The same selection is shown once from a ready bulletin and once from a bulletin still
    // loading in the background, and the two sets of lists must match.
    m_run->Case.bi02 = 1;
    // A copy, so the worker can return the same groups after loading is restarted.
    const BulletinGroups groups = m_run->Reference.Bulletin.groups();
    QStringList expected;
    {
        BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
        w.show();
        expected = listsOf(w);
    }

    // Start-up's worker is still reading when the browser is opened: it waits, with a progress indicator, and
    // then shows the same lists.
    QSemaphore release;
    // The worker reports 40 % and then blocks until the timer releases it; the second argument is
    // the language flag, as in the next test.
    m_run->Reference.Bulletin.startLoading(
        [&](const std::function<void(int)>& progress) {
            progress(40);
            release.acquire();
            return groups;
        },
        false);
    // Loading is still running, so the browser's constructor has to wait for it.
    QVERIFY(!m_run->Reference.Bulletin.isReady());
    int shownValue = -1;
    // Fires while the constructor waits, which shows that the wait runs the event loop. It finds
    // the visible progress dialog, records its value and unblocks the worker.
    QTimer::singleShot(400, this, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* wait = qobject_cast<QProgressDialog*>(top); wait && wait->isVisible()) {
                QCOMPARE(wait->labelText(), QStringLiteral("Загрузка бюллетеня..."));
                shownValue = wait->value();
            }
        }
        release.release();
    });
    BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
    // Both the progress value and the finished load are in place by the time the constructor
    // returns.
    QCOMPARE(shownValue, 40);
    QVERIFY(m_run->Reference.Bulletin.isReady());
    w.show();
    QCOMPARE(listsOf(w), expected);
    // The copied groups carry the already reported load set in init, so no message is shown.
    QVERIFY(m_shown.isEmpty());
}

void TestBullet::bulletinThatFailsWhileTheBrowserWaits()
{
    // A bulletin whose files are not there: the browser tells the same as for one read at once, once.
    QTemporaryDir empty;
    BulletinFiles files;
    files.usedVehicles = empty.filePath(QStringLiteral("b060a.dat"));
    files.newVehicles = empty.filePath(QStringLiteral("b060b.dat"));
    // Runs once in Russian and once in Ukrainian, each time with freshly cleared messages.
    for (bool ukr : {false, true}) {
        const test::MessageLanguage language(ukr);
        m_shown.clear();
        const QString key = QStringLiteral("any key: the files are not there");
        // The expected warning comes from reading the same missing files directly.
        const QString expected = BulletinLoadMessage(LoadBulletinFiles(files, ukr, key).Load);
        QVERIFY(expected.startsWith(ukr ? QStringLiteral("Бюлетень прочитаний не повністю:")
                                        : QStringLiteral("Бюллетень прочитан не полностью:")));
        m_run->Settings.Ukr = ukr;
        // The worker sleeps 300 ms, so the first browser is opened while loading is still running.
        m_run->Reference.Bulletin.startLoading(
            [&](const std::function<void(int)>& progress) {
                QThread::msleep(300);
                return LoadBulletinFiles(files, ukr, key, progress);
            },
            ukr);
        {
            BulletinBrowser w(m_run->Case, m_run->Reference, m_run->Settings);
            w.show();
            // The failed load leaves no makes to list.
            QCOMPARE(test::control<BulletinListBox>(w, "lbxMarka")->count(), 0);
        }
        BulletinBrowser again(m_run->Case, m_run->Reference, m_run->Settings);
        again.show();
        // One warning across both browsers, with the same text as the direct load.
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].icon, QMessageBox::Warning);
        QCOMPARE(m_shown[0].text, expected);
    }
}

void TestBullet::listBoxLooksLikeAListWidget_data()
{
    // Rows: the texts shown before, the texts that replace them, and the row to select afterwards,
    // -1 for none.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("row");
    QStringList many;
    // 524 entries whose widths vary with i % 40, so row 300 lies beyond the visible part of a
    // 200-pixel-high view.
    for (int i = 0; i < 524; ++i) {
        many << QStringLiteral("Модель %1 (%2)").arg(i).arg(QString(i % 40, u'x'));
    }
    const QStringList few{QStringLiteral("Fabia(1Z3)"), QStringLiteral("Octavia(1Z3)")};
    QTest::newRow("empty") << few << QStringList() << -1;
    QTest::newRow("few, first current") << QStringList() << few << 0;
    QTest::newRow("many after few, scrolled to a row beyond the view") << few << many << 300;
    QTest::newRow("few after many, no current row") << many << few << -1;
    // 80 W characters are wider than the 160-pixel list.
    QTest::newRow("a text wider than the list") << few << QStringList{QString(80, u'W'), QStringLiteral("short")} << 1;
}

// The browser's lists show what a list widget with the same texts shows: the same pixels, scroll bars included,
// after one list has replaced another.
void TestBullet::listBoxLooksLikeAListWidget()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, texts);
    QFETCH(int, row);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* box = new BulletinListBox(&window);
    auto* peer = new QListWidget(&window);
    // Both views get the same size, focus policy and selection mode and sit side by side, so any
    // difference in the grabs comes from the views themselves.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(box), static_cast<QAbstractItemView*>(peer)}) {
        view->setFixedSize(160, 200);
        view->setFocusPolicy(Qt::NoFocus); // neither shows the focused look
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        layout->addWidget(view);
    }
    window.show();
    // Waits until the window is exposed, so the views are laid out before their contents are set.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->setTexts(before);
    peer->addItems(before);
    // Lets the first contents settle, so what follows is one list replacing another.
    QApplication::processEvents();
    QList<int> changes;
    // Changes are counted only from here, so the first fill does not count.
    connect(box, &BulletinListBox::currentRowChanged, this, [&](int r) { changes << r; });
    box->setTexts(texts);
    peer->clear();
    peer->addItems(texts);
    box->setCurrentRow(row);
    peer->setCurrentRow(row);
    QApplication::processEvents();

    QCOMPARE(box->count(), peer->count());
    QCOMPARE(box->currentRow(), peer->currentRow());
    QCOMPARE(box->currentText(), peer->currentItem() ? peer->currentItem()->text() : QString());
    // Replacing the texts and selecting give exactly one change carrying the chosen row, or none
    // when no row is chosen.
    QCOMPARE(changes, row >= 0 ? QList<int>{row} : QList<int>{});
    // The two rendered views must be equal pixel for pixel.
    QCOMPARE(box->grab().toImage(), peer->grab().toImage());
}

// Creates the application object and runs every test slot.
QTEST_MAIN(TestBullet)
#include "tst_bulletin_browser.moc"
