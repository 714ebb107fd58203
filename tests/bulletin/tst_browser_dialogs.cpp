// Tests of the dialogs the bulletin browser opens, under the offscreen platform on the demo data: the equipment
// dialog and its lists, the new-vehicle list, the execution variants, the modification view, in both languages,
// and the road of their results through the vehicle window into the case.
#include "valuation/forms/vehicle_data_dialog.h"
#include "app/startup_data.h"
#include "bulletin/bulletin_record.h"
#include "bulletin/equipment.h"
#include "bulletin/forms/equipment_dialog.h"
#include "bulletin/forms/browser_dialogs.h"
#include "bulletin/forms/bulletin_browser.h"
#include "bulletin/forms/modification_options_dialog.h"
#include "bulletin/forms/variants_dialog.h"
#include "bulletin/forms/new_vehicles_dialog.h"
#include "bulletin/forms/present_options_dialog.h"
#include "language/forms/dictionary_editor.h"
#include "platform/container_keys.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "report/equipment_items.h"
#include "support/controls.h"
#include "support/step_run.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/extended.h"
#include "valuation/forms/market_value_dialog.h"
#include "valuation/forms/used_price_analog_dialog.h"
#include "valuation/forms/new_price_analog_dialog.h"
#include "valuation/market_value.h"
#include "valuation/vehicle_data.h"
#include "widgets/message_box.h"
#include "widgets/modal_result.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QFile>
#include <QtTest>

#include <functional>

using namespace qvx;

namespace {

// Runs `act` on the next modal dialog of type T once it is shown (the caller then starts the command that opens
// it). Fails the test when no such dialog comes.
template <typename T> void whenShown(std::function<void(T*)> act, bool* seen = nullptr)
{
    // The try counter lives in a shared pointer so that every copy of the poll function, posted
    // again by the timer, counts against the same total. At 200 tries 10 ms apart, polling lasts
    // about two seconds.
    auto tries = std::make_shared<int>(0);
    // The poll function is kept behind a shared pointer so the lambda can capture that pointer and
    // post itself again from inside its own body.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, tries, poll, seen] {
        // Only a visible modal widget of exactly type T counts. While an outer dialog is still the
        // active modal widget, qobject_cast returns null and polling goes on until the awaited
        // dialog takes over.
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            if (seen) {
                *seen = true;
            }
            // The QPointer becomes null if `act` makes the dialog delete itself, so the check
            // below never touches a destroyed dialog.
            QPointer<QDialog> shown = d;
            act(d);
            // A failed check leaves the dialog open: close it, so that the test goes on to report.
            if (shown && shown->isVisible() && QTest::currentTestFailed()) {
                // done(0) ends the dialog's event loop, so the exec() that opened it returns and
                // the test function can continue to its own checks and report.
                shown->done(0);
            }
            // Found and handled: polling stops, so `act` runs once per whenShown call.
            return;
        }
        // When the dialog has not appeared yet, try again in 10 ms. After the 200th try nothing is
        // posted any more, and a caller that passed `seen` finds it still false.
        if (++*tries < 200) {
            QTimer::singleShot(10, *poll);
        }
    };
    // The first poll is posted with delay 0, so it runs only once the event loop spins. That
    // happens inside the exec() of the command the caller starts next, so whenShown must be called
    // before that command, never after it.
    QTimer::singleShot(0, *poll);
}

// Finds the index of the first item whose text starts with the prefix, or -1 when none does. Tests
// use it to pick an option by its name instead of a fixed position.
int row(const QListWidget* list, const QString& startsWith)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().startsWith(startsWith)) {
            return i;
        }
    }
    return -1;
}

} // namespace

// Before each test, init gives it a fresh temporary user folder and a freshly loaded demo run.
// Every message box is recorded in m_shown and answered from m_answer, so no test blocks on a
// question.
class TestBrowserDialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void equipmentCorrection();
    void equipmentFollowsTheConfirmedYear();
    void leavingKeepsTheLists_data();
    void leavingKeepsTheLists();
    void clearAndView();
    void noEquipmentData();
    void variants();
    void variantQuestionOfConfirm();
    void newVehicleList();
    void newVehicleFromEquipmentDialog();
    void modifications();
    void ukrainianTexts();
    void translationOfNewVehicles();
    void throughTheVehicleWindow();
    void newVehicleForAnAnalog();
    void newVehicleForTheNewPriceDerivation();
    void insertNewPrice();

private:
    // Points the program at the demo data in the given language, with m_user as the user folder.
    // It then replaces m_run with a new run whose settings and reference are loaded from that
    // data.
    void load(bool ukr);
    // The browser on a make and model of the passenger list, its last year row, the given price column.
    std::unique_ptr<BulletinBrowser> browser(int make, int model, bool offers = false);

    // A temporary user folder, recreated for each test, so files a test writes (such as the saved
    // translation table) do not reach the next test.
    std::unique_ptr<QTemporaryDir> m_user;
    // Holds the settings, reference and case that every dialog under test reads and changes.
    std::unique_ptr<test::StepRun> m_run;
    // Every message box the code raised during the current test, in order, with its text and
    // buttons.
    QList<ShownMessage> m_shown;
    // The reply to questions that offer Yes. Ok here means "answer Yes"; tests set No or Yes
    // before the click that asks.
    QMessageBox::StandardButton m_answer = QMessageBox::Ok;
};

void TestBrowserDialogs::init()
{
    m_user = std::make_unique<QTemporaryDir>();
    m_shown.clear();
    m_answer = QMessageBox::Ok;
    // Records each message and replies without showing it. A box offering Yes gets Yes, unless
    // m_answer names another button (for example No). Any other box gets Ok.
    MessageBoxes::setAnswerer([this](const ShownMessage& m) {
        m_shown << m;
        return m.buttons.testFlag(QMessageBox::Yes) ? (m_answer == QMessageBox::Ok ? QMessageBox::Yes : m_answer)
                                                    : QMessageBox::Ok;
    });
    // Each test starts in Russian. Tests of Ukrainian texts call load(true) again, which replaces
    // this run.
    load(false);
}

void TestBrowserDialogs::cleanup()
{
    // The test seams are reset first, then the run is destroyed, and the temporary folder last,
    // with anything written into it.
    test::ResetTestSeams();
    m_run.reset();
    m_user.reset();
}

void TestBrowserDialogs::load(bool ukr)
{
    test::useDemoProgram(ukr, m_user->path());
    m_run = std::make_unique<test::StepRun>();
    QString error;
    // A failed check here returns from load only; the test function itself carries on with the
    // failure recorded.
    QVERIFY2(LoadRunSettings(m_run->Settings, &error), qPrintable(error));
    // Any startup message counts as a failure, and the first message's text goes into the report.
    // value(0) yields an empty message when the list is empty.
    const QList<StartupMessage> messages = LoadReference(*m_run, true);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.value(0).text));
    // Confirms that useDemoProgram actually switched the language the settings were read with.
    QCOMPARE(m_run->Settings.Ukr, ukr);
    m_run->Reference.Bulletin.groups().Load.Reported = true;
}

// Sets the case's bi00 to 0, bi01 and bi02 from the arguments, bi03 always to 1000 and bi04 from
// `offers`, before the browser is built from the case.
std::unique_ptr<BulletinBrowser> TestBrowserDialogs::browser(int make, int model, bool offers)
{
    CaseState& c = m_run->Case;
    c.bi00 = 0;
    c.bi01 = make;
    c.bi02 = model;
    c.bi03 = 1000;
    c.bi04 = offers;
    auto w = std::make_unique<BulletinBrowser>(c, m_run->Reference, m_run->Settings);
    auto* lbxYear = test::control<BulletinListBox>(*w, "lbxYear");
    // Wired the same way the vehicle window's bulletinOpening handler wires it in
    // throughTheVehicleWindow.
    ConnectBrowserDialogs(w.get(), c, m_run->Reference, m_run->Settings);
    w->show();
    // The last year row is chosen after show(). Tests that need another row choose it themselves
    // afterwards.
    lbxYear->setCurrentRow(lbxYear->count() - 1);
    return w;
}

// ВАЗ 2111: a priced option and a percentage added, confirmed; the browser's correction and flag follow, the price
// radio recomputes the sum on a copy, and the confirmed price takes the rewritten items into the case.
void TestBrowserDialogs::equipmentCorrection()
{
    CaseState& c = m_run->Case;
    auto w = browser(0, 1);
    auto* btnComplect = test::action(*w, "btnComplect");
    auto* edtAddComplectation = test::control<QLineEdit>(*w, "edtAddComplectation");
    QVERIFY(btnComplect->isEnabled());
    // The year and price of the chosen row are read before the dialog opens; the expected option
    // values below are derived from them.
    const int year = YearRowYear(w->selectedYearRow()).toInt();
    int price = 0;
    QVERIFY(ReadBulletinWhole(w->selectedPrice(), &price));
    bool seen = false;
    // The `seen` flag shows afterwards that the dialog really opened and `act` ran.
    whenShown<EquipmentDialog>(
        [](EquipmentDialog* d) {
            auto* lbxOptions = test::control<QListWidget>(d, "lbxOptions");
            auto* btnAdd = test::control<QPushButton>(d, "btnAdd");
            QCOMPARE(test::control<QListWidget>(d, "lbxModels")->currentItem()->text(), QStringLiteral("2111"));
            QCOMPARE(test::control<QListWidget>(d, "lbxExplanations")->count(), 2);
            lbxOptions->setCurrentRow(0); // AC for all
            btnAdd->click();
            lbxOptions->setCurrentRow(row(lbxOptions, QStringLiteral("Окраска")));
            QVERIFY(test::control<QListWidget>(d, "lbxPrices")->currentItem());
            btnAdd->click();
            // Adding the same item again does not grow the list: it raises a message, checked
            // after the dialog closes. The options therefore stay at two.
            btnAdd->click(); // the same item a second time
            QCOMPARE(d->options().size(), 2);
            test::control<QPushButton>(d, "btnOk")->click();
        },
        &seen);
    // trigger() returns only once the dialog's btnOk has closed it inside `act`.
    btnComplect->trigger();
    QVERIFY(seen);
    // The duplicate item is the only message of the whole run.
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Эта опция уже есть в списке."));
    QCOMPARE(c.Sources.PresentOptions.size(), 2);
    QVERIFY2(c.Sources.PresentOptions[0].startsWith(QStringLiteral("Кондиционер :")) &&
                 c.Sources.PresentOptions[0].endsWith(QStringLiteral(" (нов. 650)")),
             qPrintable(c.Sources.PresentOptions[0]));
    // Expected sum: the option value of the new price 650 for the row's year, plus 5% of the row
    // price with PresentOptions rounding. The list text instead shows that 5% with PriceList
    // rounding, so the two roundings are checked side by side.
    const int value = OptionValue(QStringLiteral("650"), year);
    const int percent = static_cast<int>(PercentOptionValue(price, 5, PercentRounding::PresentOptions));
    QCOMPARE(c.Sources.PresentOptions[1], QStringLiteral("Окраска эмалью \"металлик\" : %1 (5% от %2)")
                                              .arg(PercentOptionValue(price, 5, PercentRounding::PriceList))
                                              .arg(price));
    QCOMPARE(edtAddComplectation->text(), QString::number(value + percent));
    QCOMPARE(c.Handover.ComplectationSum, value + percent);
    QVERIFY(test::control<QCheckBox>(*w, "cb_Complect")->isChecked());

    // The other price column: the sum follows, the case's items wait for the confirmation.
    const QStringList before = c.Sources.PresentOptions;
    test::control<QRadioButton>(*w, "rbPr1")->click();
    int offers = 0;
    QVERIFY(ReadBulletinWhole(w->selectedPrice(), &offers));
    QVERIFY(offers != price);
    // The percentage item is recounted from the other column's price; the fixed option value stays
    // the same.
    const int offersPercent = static_cast<int>(PercentOptionValue(offers, 5, PercentRounding::PresentOptions));
    QCOMPARE(edtAddComplectation->text(), QString::number(value + offersPercent));
    QCOMPARE(c.Sources.PresentOptions, before);
    test::control<QPushButton>(*w, "btnOk")->click();
    QCOMPARE(w->result(), int(kResultBulletinPrice));
    // Only after the browser's btnOk does the percentage item get rewritten from the confirmed
    // column. The rewritten text uses ":%1  (" spacing, unlike the " : %1 (" text the dialog
    // wrote.
    QCOMPARE(c.Sources.PresentOptions[1],
             QStringLiteral("Окраска эмалью \"металлик\" :%1  (5% от %2)").arg(offersPercent).arg(offers));
    QVERIFY(c.Handover.ComplectationSumApplies);
}

// An option added while one year row was chosen, the price then taken from another: the item shows the value the
// correction counted for the confirmed year, so the conclusion's list and the sum agree.
void TestBrowserDialogs::equipmentFollowsTheConfirmedYear()
{
    CaseState& c = m_run->Case;
    // The preset item carries a stale value of 399 for a new price of 900, so the browser must
    // recount it.
    c.Sources.PresentOptions = {QStringLiteral("Люк :   399 (нов. 900)")};
    auto w = browser(0, 1);
    auto* lbxYear = test::control<BulletinListBox>(*w, "lbxYear");
    QVERIFY(lbxYear->count() > 1);
    // The first row is chosen instead of the last one that browser() picked, so the item must
    // follow the row that is confirmed.
    lbxYear->setCurrentRow(0);
    const int year = YearRowYear(w->selectedYearRow()).toInt();
    const int value = OptionValue(QStringLiteral("900"), year);
    // Guards the test itself: had the recount also given 399, the checks below would prove
    // nothing.
    QVERIFY(value != 399);
    QCOMPARE(test::control<QLineEdit>(*w, "edtAddComplectation")->text(), QString::number(value));
    test::control<QPushButton>(*w, "btnOk")->click();
    QCOMPARE(w->result(), int(kResultBulletinPrice));
    QCOMPARE(c.Handover.ComplectationSum, value);
    QCOMPARE(c.Sources.PresentOptions,
             QStringList{QStringLiteral("Люк :   %1 (нов. 900)").arg(value, 3, 10, QLatin1Char(' '))});
    QCOMPARE(OptionValueText(c.Sources.PresentOptions[0]), QString::number(value));
}

void TestBrowserDialogs::leavingKeepsTheLists_data()
{
    // Way 0 leaves through the btnExit button, way 1 through the Escape key.
    QTest::addColumn<int>("way");
    QTest::newRow("Выйти") << 0;
    QTest::newRow("Esc") << 1;
}

void TestBrowserDialogs::leavingKeepsTheLists()
{
    QFETCH(int, way);
    CaseState& c = m_run->Case;
    c.Sources.PresentOptions = {QStringLiteral("Люк :   399 (нов. 900)")};
    auto w = browser(0, 1);
    // Starts at -1, so a call that never sets it would show up in the comparison.
    int code = -1;
    whenShown<EquipmentDialog>([way](EquipmentDialog* d) {
        test::control<QPushButton>(d, "btnAdd")->click();
        QCOMPARE(d->options().size(), 2);
        if (way == 0) {
            test::control<QPushButton>(d, "btnExit")->click();
        } else {
            QTest::keyClick(d, Qt::Key_Escape);
        }
    });
    // Starts true, so the check after the call proves that OpenEquipmentDialog clears it.
    bool newVehicle = true;
    const EquipmentRequest request{QStringLiteral("ВАЗ"), QStringLiteral("2111"), 5000, 2010, 3};
    // The dialog is opened directly, with the browser as parent, instead of through the browser's
    // btnComplect.
    code = OpenEquipmentDialog(c, m_run->Reference, m_run->Settings, request, w.get(), &newVehicle);
    QCOMPARE(code, int(kResultBulletinNothing));
    QVERIFY(!newVehicle);
    // The item added inside the dialog is dropped; only the preset list remains.
    QCOMPARE(c.Sources.PresentOptions, QStringList{QStringLiteral("Люк :   399 (нов. 900)")});
}

void TestBrowserDialogs::clearAndView()
{
    CaseState& c = m_run->Case;
    c.Sources.PresentOptions = {QStringLiteral("Люк :   399 (нов. 900)"), QStringLiteral("ABS :   - (нов. -)"),
                                QStringLiteral("Кондиционер :   s (нов. s)")};
    const EquipmentRequest request{QStringLiteral("ВАЗ"), QStringLiteral("2111"), 5000, 2010, 3};
    // Built and shown directly, without modal execution. Its btnView opens the view modally, which
    // whenShown waits for.
    EquipmentDialog d(c, m_run->Reference, m_run->Settings, request);
    auto* btnClear = test::control<QPushButton>(d, "btnClear");
    d.show();
    // "Просмотр": the two selected items go, "Изменить цену" stays off.
    whenShown<PresentOptionsDialog>([](PresentOptionsDialog* v) {
        auto* lbxOptions = test::control<QListWidget>(v, "lbxOptions");
        QVERIFY(!test::control<QPushButton>(v, "btnPrice")->isEnabled());
        QCOMPARE(lbxOptions->count(), 3);
        lbxOptions->item(0)->setSelected(true);
        lbxOptions->item(2)->setSelected(true);
        test::control<QPushButton>(v, "btnDelete")->click();
        QCOMPARE(lbxOptions->count(), 1);
        test::control<QPushButton>(v, "btnOk")->click();
    });
    test::control<QPushButton>(d, "btnView")->click();
    QCOMPARE(d.options(), QStringList{QStringLiteral("ABS :   - (нов. -)")});
    // Answered No, Clear asks its question and keeps the list.
    m_answer = QMessageBox::No;
    btnClear->click();
    QCOMPARE(m_shown.last().text, QStringLiteral("Вы уверены, что хотите удалить списки опций?"));
    QCOMPARE(d.options().size(), 1);
    // Answered Yes, Clear empties the dialog's working list.
    m_answer = QMessageBox::Yes;
    btnClear->click();
    QVERIFY(d.options().isEmpty());
    // Nothing reached the case before "Установить".
    QCOMPARE(c.Sources.PresentOptions.size(), 3);
    // Only "Установить" copies the now empty list into the case.
    test::control<QPushButton>(d, "btnOk")->click();
    QVERIFY(c.Sources.PresentOptions.isEmpty());
}

// A make without equipment data, and a make whose lines name no model: the message and code 0.
void TestBrowserDialogs::noEquipmentData()
{
    // Two makes, each expected to give one message and result 0. No parent widget is needed for
    // that path.
    for (const QString& make : {QStringLiteral("Daewoo"), QStringLiteral("Volkswagen")}) {
        // The messages are cleared on each pass, so the size check counts only this make's
        // message.
        m_shown.clear();
        bool newVehicle = true;
        const EquipmentRequest request{make, QStringLiteral("Lanos 1.5"), 5000, 2010, 7};
        QCOMPARE(OpenEquipmentDialog(m_run->Case, m_run->Reference, m_run->Settings, request, nullptr, &newVehicle), 0);
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].text, QStringLiteral("Корректировка стоимости по фактору комплектности отсутствует"));
    }
}

// ЗАЗ Sens lists two variants: the chosen one goes with the price; the next opening selects it again.
void TestBrowserDialogs::variants()
{
    CaseState& c = m_run->Case;
    {
        auto w = browser(1, 0);
        auto* btnIspoln = test::action(*w, "btnIspoln");
        QVERIFY(btnIspoln->isEnabled());
        whenShown<VariantsDialog>([](VariantsDialog* d) {
            auto* grdVariants = test::control<QTableWidget>(d, "grdVariants");
            QCOMPARE(d->windowTitle(), QStringLiteral("Варианты исполнения КТС"));
            QCOMPARE(grdVariants->rowCount(), 3);
            QCOMPARE(grdVariants->item(2, 1)->text(), QStringLiteral("+3.5%"));
            // The dialog size is pinned, and the first column takes the width minus 77.
            QCOMPARE(d->size(), QSize(595, 300));
            QCOMPARE(grdVariants->columnWidth(0), 595 - 77);
            QCOMPARE(grdVariants->currentRow(), 0);
            grdVariants->setCurrentCell(2, 0);
            test::control<QPushButton>(d, "btnOk")->click();
        });
        btnIspoln->trigger();
        // Before the browser's own confirmation, the chosen percent is only pending.
        QCOMPARE(w->pendingVariantPercent(), 3.5);
        test::control<QPushButton>(*w, "btnOk")->click();
        QVERIFY(m_shown.isEmpty()); // chosen: no question
        QCOMPARE(c.Handover.VariantPercent, 3.5);
    }
    auto w = browser(1, 0);
    whenShown<VariantsDialog>([](VariantsDialog* d) {
        QCOMPARE(test::control<QTableWidget>(d, "grdVariants")->currentRow(), 2);
        test::control<QPushButton>(d, "btnExit")->click();
    });
    test::action(*w, "btnIspoln")->trigger();
    QCOMPARE(w->pendingVariantPercent(), 0.0);
    // A model without variants says so.
    auto plain = browser(1, 1);
    test::action(*plain, "btnIspoln")->trigger();
    QCOMPARE(m_shown.last().text, QStringLiteral("У данного КТС не существует альтернативных вариантов исполнения!"));
}

void TestBrowserDialogs::variantQuestionOfConfirm()
{
    CaseState& c = m_run->Case;
    auto w = browser(1, 0);
    // Yes to the question about several variants. The VariantsDialog handler registered below is
    // ready for the dialog that follows the answer.
    m_answer = QMessageBox::Yes;
    whenShown<VariantsDialog>([](VariantsDialog* d) {
        test::control<QTableWidget>(d, "grdVariants")->setCurrentCell(1, 0);
        test::control<QPushButton>(d, "btnOk")->click();
    });
    // The browser is confirmed without a variant chosen first. That raises the question, then the
    // variants dialog, where row 1 gives -5 %.
    test::control<QPushButton>(*w, "btnOk")->click();
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(m_shown[0].text.startsWith(QStringLiteral("У выбранного ТС существует несколько вариантов исполнения.")));
    QCOMPARE(w->result(), int(kResultBulletinPrice));
    QCOMPARE(c.Handover.VariantPercent, -5.0);
}

void TestBrowserDialogs::newVehicleList()
{
    CaseState& c = m_run->Case;
    // Preset so that the checkbox opens checked. Unchecking it writes straight back into the case
    // while the list is still open.
    c.Vehicle.aiUnderOneYear = true;
    auto w = browser(0, 0);
    auto* btnNewAuto = test::action(*w, "btnNewAuto");
    QVERIFY(btnNewAuto->isEnabled());
    whenShown<NewVehiclesDialog>([&c](NewVehiclesDialog* d) {
        auto* lbxMarka = test::control<QListWidget>(d, "lbxMarka");
        auto* chbUnderOneYear = test::control<QCheckBox>(d, "chbUnderOneYear");
        auto* lblSupplier = test::control<QLabel>(d, "lblSupplier");
        auto* lbxModel = test::control<QListWidget>(d, "lbxModel");
        auto* btnOk = test::control<QPushButton>(d, "btnOk");
        QCOMPARE(d->windowTitle(), QStringLiteral("Tarvelin. Выпуск №60. Новые автомобили "));
        QCOMPARE(lbxMarka->count(), 4);
        QCOMPARE(lbxMarka->item(3)->text(), QStringLiteral("Прочие марки"));
        QVERIFY(chbUnderOneYear->isChecked());
        chbUnderOneYear->click();
        QVERIFY(!c.Vehicle.aiUnderOneYear);
        // A caption row: nothing chosen, the window closes with 2 and the browser stays.
        lbxMarka->setCurrentRow(3);
        QCOMPARE(lblSupplier->text(), QStringLiteral("Поставщик информации:"));
        lbxModel->setCurrentRow(1); // Priora, supplier 98
        QCOMPARE(test::control<QLabel>(d, "lblPrice")->text(), QStringLiteral("289000 р.р"));
        QCOMPARE(lblSupplier->text(), QStringLiteral("Поставщик информации: "));
        // Row 3 has a price that is not a number: btnOk keeps the window open and raises a
        // message. That message is checked from m_shown after the dialog closes.
        lbxModel->setCurrentRow(3); // a price that is no number: the window stays open
        btnOk->click();
        QVERIFY(d->isVisible());
        lbxMarka->setCurrentRow(2);
        lbxModel->setCurrentRow(4); // Kodiaq, euro, supplier 1
        QVERIFY(lblSupplier->text().startsWith(QStringLiteral("Поставщик информации: ")));
        QVERIFY(lblSupplier->text().size() > QStringLiteral("Поставщик информации: ").size());
        btnOk->click();
    });
    btnNewAuto->trigger();
    QCOMPARE(m_shown.last().text, QStringLiteral("Цена этой модели не указана числом."));
    QCOMPARE(w->result(), int(kResultBulletinNewPrice));
    QCOMPARE(c.Handover.NewVehicleName, QStringLiteral("Skoda Kodiaq 2.0 TDI 7DSG Style 4x4"));
    QCOMPARE(c.Handover.NewVehiclePriceText, QStringLiteral("32500 euro"));
    // The browser's label reads "1" after a new-vehicle choice.
    QCOMPARE(test::control<QLabel>(*w, "lblKoef")->text(), QStringLiteral("1"));

    // The next opening selects the chosen row; a caption row closes with 2.
    auto again = browser(0, 0);
    whenShown<NewVehiclesDialog>([](NewVehiclesDialog* d) {
        auto* lbxModel = test::control<QListWidget>(d, "lbxModel");
        QCOMPARE(test::control<QListWidget>(d, "lbxMarka")->currentRow(), 2);
        QCOMPARE(lbxModel->currentRow(), 4);
        lbxModel->setCurrentRow(0);
        test::control<QPushButton>(d, "btnOk")->click();
        // Choosing caption row 0 closes the list with the "nothing" result. The browser stays
        // open, and the stored price text is kept.
        QCOMPARE(d->result(), int(kResultBulletinNothing));
    });
    test::action(*again, "btnNewAuto")->trigger();
    QVERIFY(again->isVisible());
    QCOMPARE(c.Handover.NewVehiclePriceText, QStringLiteral("32500 euro"));
}

void TestBrowserDialogs::newVehicleFromEquipmentDialog()
{
    CaseState& c = m_run->Case;
    c.Sources.PresentOptions = {QStringLiteral("Люк :   399 (нов. 900)")};
    auto w = browser(0, 1);
    whenShown<EquipmentDialog>([](EquipmentDialog* d) {
        test::control<QPushButton>(d, "btnAdd")->click();
        // The list's handler is registered inside the equipment dialog's handler, before F10 opens
        // the list from there. Both dialogs are then open at once.
        whenShown<NewVehiclesDialog>([](NewVehiclesDialog* n) {
            // The list opens its calculator itself, wherever it was opened from.
            QVERIFY(test::control<QToolButton>(n, "btnKalk")->isEnabled());
            test::control<QListWidget>(n, "lbxMarka")->setCurrentRow(0);
            test::control<QListWidget>(n, "lbxModel")->setCurrentRow(1);
            test::control<QPushButton>(n, "btnOk")->click();
        });
        // F10 in the equipment dialog opens the new-vehicle list.
        QTest::keyClick(d, Qt::Key_F10);
    });
    test::action(*w, "btnComplect")->trigger();
    // A new vehicle chosen from inside the equipment dialog ends the browser with the new-price
    // result. The item added in the dialog never reaches the case.
    QCOMPARE(w->result(), int(kResultBulletinNewPrice));
    QCOMPARE(c.Handover.NewVehiclePriceText, QStringLiteral("96500 грн"));
    QCOMPARE(c.Sources.PresentOptions, QStringList{QStringLiteral("Люк :   399 (нов. 900)")});
}

void TestBrowserDialogs::modifications()
{
    // Volkswagen Scirocco: the repaired list without its excluded texts.
    auto w = browser(5, 1);
    auto* btnModific = test::action(*w, "btnModific");
    QVERIFY(btnModific->isEnabled());
    whenShown<ModificationOptionsDialog>([](ModificationOptionsDialog* d) {
        auto* grdOptions = test::control<QTableWidget>(d, "grdOptions");
        // Seven rows remain once the excluded texts are dropped.
        QCOMPARE(grdOptions->rowCount(), 7);
        QCOMPARE(grdOptions->item(3, 0)->text(), QStringLiteral("АС"));
        QCOMPARE(grdOptions->item(3, 1)->text(), QStringLiteral("Кондиционер"));
        QCOMPARE(grdOptions->horizontalHeaderItem(1)->text(), QStringLiteral(" Наименование оборудования"));
        test::control<QPushButton>(d, "btnExit")->click();
    });
    btnModific->trigger();
    // Toyota MR2 lists excluded texts only.
    auto mr2 = browser(4, 4);
    QVERIFY(test::action(*mr2, "btnModific")->isEnabled());
    test::action(*mr2, "btnModific")->trigger();
    QCOMPARE(m_shown.last().text, QStringLiteral("Перечень опций модификации не приводится"));
}

void TestBrowserDialogs::ukrainianTexts()
{
    // Message texts are in Ukrainian while this object lives. load(true) then reloads the data in
    // Ukrainian, replacing the run made by init.
    const test::MessageLanguage ukrainian(true);
    load(true);
    CaseState& c = m_run->Case;
    auto w = browser(0, 1);
    whenShown<EquipmentDialog>([](EquipmentDialog* d) {
        auto* btnAdd = test::control<QPushButton>(d, "btnAdd");
        auto* lbxPrices = test::control<QListWidget>(d, "lbxPrices");
        QCOMPARE(d->windowTitle(),
                 QStringLiteral("Tarvelin. Випуск №60. Коригування вартості за комплектністю або модифікацією"));
        QCOMPARE(test::control<QLabel>(d, "lblModels")->text(), QStringLiteral(" Моделі"));
        QCOMPARE(btnAdd->text(), QStringLiteral("Додати"));
        QCOMPARE(test::control<QPushButton>(d, "btnOk")->text(), QStringLiteral("Встановити"));
        QCOMPARE(test::control<QListWidget>(d, "lbxOptions")->item(0)->text(), QStringLiteral("Кондиціонер"));
        QVERIFY2(lbxPrices->item(0)->text().startsWith(QStringLiteral("Всі ")), qPrintable(lbxPrices->item(0)->text()));
        // Two adds of the same row raise the Ukrainian duplicate message. Leaving with btnExit
        // keeps the case empty.
        btnAdd->click();
        btnAdd->click();
        test::control<QPushButton>(d, "btnExit")->click();
    });
    test::action(*w, "btnComplect")->trigger();
    QCOMPARE(m_shown.last().text, QStringLiteral("Ця опція вже є у списку."));
    QVERIFY(c.Sources.PresentOptions.isEmpty());

    // One browser serves both the variants dialog and the new-vehicle list.
    auto sens = browser(1, 0);
    whenShown<VariantsDialog>([](VariantsDialog* d) {
        auto* btnExit = test::control<QPushButton>(d, "btnExit");
        QCOMPARE(d->windowTitle(), QStringLiteral("Варіанти виконання"));
        QCOMPARE(test::control<QPushButton>(d, "btnOk")->text(), QStringLiteral("Встановити"));
        QCOMPARE(btnExit->text(), QStringLiteral("Вийти"));
        btnExit->click();
    });
    test::action(*sens, "btnIspoln")->trigger();

    whenShown<NewVehiclesDialog>([](NewVehiclesDialog* d) {
        QVERIFY2(d->windowTitle().startsWith(QStringLiteral("Tarvelin. Випуск №60. Нові автомобілі")),
                 qPrintable(d->windowTitle()));
        QCOMPARE(test::control<QPushButton>(d, "btnOk")->text(), QStringLiteral("Встановити"));
        QCOMPARE(test::control<QCheckBox>(d, "chbUnderOneYear")->text(),
                 QStringLiteral("Строк експлуатації менше 1 року"));
        // The translation button exists only in the Ukrainian list, as checked by control lookup.
        QVERIFY(test::control<QPushButton>(d, "btnTranslate"));
        QCOMPARE(test::control<QListWidget>(d, "lbxMarka")->item(3)->text(), QStringLiteral("Інші марки"));
        test::control<QPushButton>(d, "btnExit")->click();
    });
    test::action(*sens, "btnNewAuto")->trigger();

    auto vw = browser(5, 1);
    whenShown<ModificationOptionsDialog>([](ModificationOptionsDialog* d) {
        auto* grdOptions = test::control<QTableWidget>(d, "grdOptions");
        auto* btnExit = test::control<QPushButton>(d, "btnExit");
        QVERIFY2(d->windowTitle().endsWith(QStringLiteral(". Опції модифікації")), qPrintable(d->windowTitle()));
        QCOMPARE(grdOptions->horizontalHeaderItem(1)->text(), QStringLiteral(" Найменування обладнання"));
        QCOMPARE(grdOptions->item(3, 1)->text(), QStringLiteral("Кондиціонер"));
        QCOMPARE(btnExit->text(), QStringLiteral("Вийти"));
        btnExit->click();
    });
    test::action(*vw, "btnModific")->trigger();
}

// "Переклад": the user's edit of the translation table is saved to the user's folder and the lists are
// translated again at the same rows.
void TestBrowserDialogs::translationOfNewVehicles()
{
    const test::MessageLanguage ukrainian(true);
    load(true);
    // Built directly and shown without modal execution, so its rows can be set before the editor
    // opens.
    NewVehiclesDialog list(m_run->Case, m_run->Reference, m_run->Settings);
    auto* lbxMarka = test::control<QListWidget>(list, "lbxMarka");
    auto* lbxModel = test::control<QListWidget>(list, "lbxModel");
    list.show();
    // Rows are chosen before the edit, to check that retranslation keeps them.
    lbxMarka->setCurrentRow(3);
    lbxModel->setCurrentRow(2);
    QCOMPARE(lbxMarka->item(3)->text(), QStringLiteral("Інші марки"));
    whenShown<DictionaryEditor>([](DictionaryEditor* v) {
        auto* memVocabulary = test::control<QPlainTextEdit>(v, "memVocabulary");
        QString text = memVocabulary->toPlainText();
        QVERIFY(text.contains(QStringLiteral("Прочие марки=Інші марки")));
        // Only this pair's translation is changed in the editor's text; the rest of the table
        // stays as loaded.
        text.replace(QStringLiteral("Прочие марки=Інші марки"), QStringLiteral("Прочие марки=Решта марок"));
        memVocabulary->setPlainText(text);
        test::control<QPushButton>(v, "btnOk")->click();
    });
    test::control<QPushButton>(list, "btnTranslate")->click();
    // After the editor's btnOk, the lists show the new translation at the same current rows.
    QCOMPARE(lbxMarka->item(3)->text(), QStringLiteral("Решта марок"));
    QCOMPARE(lbxMarka->currentRow(), 3);
    QCOMPARE(lbxModel->currentRow(), 2);
    // The written table resolves into the temporary user folder, not the demo data folder.
    const QString saved = ProgramPaths::resolveForWrite(QStringLiteral("DATA\\NewCars.lng"));
    QVERIFY2(saved.startsWith(m_user->path()), qPrintable(saved));
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(
        QByteArray("=\xd0\xe5\xf8\xf2\xe0 \xec\xe0\xf0\xee\xea"))); // "=Решта марок", Windows-1251
}

// The vehicle window's F10 with the program's dialogs: a used price with its options and a variant, then a new
// vehicle in euro, reach the case.
void TestBrowserDialogs::throughTheVehicleWindow()
{
    CaseState& c = m_run->Case;
    VehicleDataDialog metric(c, m_run->Reference, m_run->Settings);
    auto* btnBullet = test::control<QPushButton>(metric, "btnBullet");
    // Each browser the window creates is wired with the dialogs when bulletinOpening fires, as
    // browser() does in the other tests.
    QObject::connect(&metric, &VehicleDataDialog::bulletinOpening, &metric, [this](BulletinBrowser* b) {
        ConnectBrowserDialogs(b, m_run->Case, m_run->Reference, m_run->Settings);
    });
    metric.show();
    // The case is positioned before the click, since the window's browser is built from these
    // fields.
    c.bi00 = 0;
    c.bi01 = 1; // ЗАЗ Sens: variants and equipment
    c.bi02 = 0;
    c.bi03 = 9; // 2011
    c.bi04 = false;
    int price = 0;
    int year = 0;
    // The whole chain runs inside the browser's modal loop: the price and year are read, then the
    // equipment dialog, then the variants dialog, then the browser's confirmation.
    whenShown<BulletinBrowser>([&price, &year](BulletinBrowser* b) {
        ReadBulletinWhole(b->selectedPrice(), &price);
        year = YearRowYear(b->selectedYearRow()).toInt();
        whenShown<EquipmentDialog>([](EquipmentDialog* d) {
            test::control<QListWidget>(d, "lbxExplanations")->setCurrentRow(0); // SE
            test::control<QListWidget>(d, "lbxOptions")->setCurrentRow(0);      // AC, 4 500 for SE
            test::control<QPushButton>(d, "btnAdd")->click();
            test::control<QPushButton>(d, "btnOk")->click();
        });
        test::action(b, "btnComplect")->trigger();
        whenShown<VariantsDialog>([](VariantsDialog* d) {
            test::control<QTableWidget>(d, "grdVariants")->setCurrentCell(1, 0); // -5 %
            test::control<QPushButton>(d, "btnOk")->click();
        });
        test::action(b, "btnIspoln")->trigger();
        // A variant was chosen, so confirming raises no question.
        test::control<QPushButton>(b, "btnOk")->click();
    });
    btnBullet->click();
    const int options = OptionValue(QStringLiteral("4500"), year);
    QVERIFY(options > 0);
    // Expected price: the row price reduced by 5%, rounded half-even, plus the option value. For
    // example, a price of 10000 gives 9500 before the options are added.
    QCOMPARE(c.Vehicle.aiPriceBu,
             static_cast<int>(roundHalfEven(Extended(price) * (1 + Extended(-5.0) / 100))) + options);
    // The option value converted at the case's USD rate, and rounded half-even to hundredths.
    QCOMPARE(c.Question.aiSv2, double(roundHalfEven(Extended(options) * Extended(c.CurrencyRates.USD) * 100) / 100));
    QVERIFY(c.Vehicle.aiMarka.str().startsWith(QStringLiteral("ЗАЗ Sens")));

    // The second click opens a new browser. There the new-vehicle list replaces the vehicle's name
    // and price, and the case is marked as coming from the new list.
    whenShown<BulletinBrowser>([](BulletinBrowser* b) {
        whenShown<NewVehiclesDialog>([](NewVehiclesDialog* n) {
            test::control<QListWidget>(n, "lbxMarka")->setCurrentRow(2);
            test::control<QListWidget>(n, "lbxModel")->setCurrentRow(4);
            test::control<QPushButton>(n, "btnOk")->click();
        });
        test::action(b, "btnNewAuto")->trigger();
    });
    btnBullet->click();
    QCOMPARE(c.Vehicle.aiMarka.str(), QStringLiteral("Skoda Kodiaq 2.0 TDI 7DSG Style 4x4"));
    // The euro price shows up as currency index 2, the same index the combo boxes show in the
    // other tests.
    QCOMPARE(c.Question.aiValuta, 2);
    QCOMPARE(c.Vehicle.aiPriceBu, 32500);
    QVERIFY(c.Vehicle.aiFromNewList);
}

// The analog derivation's browser has the new-vehicle list too: its price and currency go into the analog's row.
void TestBrowserDialogs::newVehicleForAnAnalog()
{
    UsedPriceAnalogDialog analogs(m_run->Case, m_run->Reference, m_run->Settings);
    analogs.show();
    bool listed = false;
    whenShown<BulletinBrowser>([&listed](BulletinBrowser* b) {
        whenShown<NewVehiclesDialog>(
            [](NewVehiclesDialog* n) {
                test::control<QListWidget>(n, "lbxMarka")->setCurrentRow(2);
                test::control<QListWidget>(n, "lbxModel")->setCurrentRow(4); // Kodiaq, 32500 euro
                test::control<QPushButton>(n, "btnOk")->click();
            },
            &listed);
        test::action(b, "btnNewAuto")->trigger();
        // If the list never opened, the browser is rejected, so the analog dialog's click returns
        // and QVERIFY(listed) reports the failure.
        if (!listed) {
            b->reject();
        }
    });
    // Row 1's button opens the browser, and the chosen price and currency fill row 1's fields.
    test::control<QPushButton>(analogs, "btnRow1")->click();
    QVERIFY(listed);
    QCOMPARE(test::control<QDoubleSpinBox>(analogs, "edt1Price")->value(), 32500.0);
    QCOMPARE(test::control<QComboBox>(analogs, "cb1Valuta")->currentIndex(), 2);
}

// "Выбор Цна" of the Цн derivation, opened from the calculation window: the new-vehicle list fills row 1 and the
// vehicle's own new-vehicle hand-over stays as it was.
void TestBrowserDialogs::newVehicleForTheNewPriceDerivation()
{
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    w.show();
    // The window must be exposed before its radio button is clicked.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The hand-over text is saved so the end of the test can show that the derivation's choice
    // leaves it alone.
    const QString before = m_run->Case.Handover.NewVehiclePriceText;
    bool derivation = false;
    bool listed = false;
    // The derivation dialog opens from the radio click. Its handler then registers the list's
    // handler and opens the list from row 1.
    whenShown<NewPriceAnalogDialog>([&](NewPriceAnalogDialog* d) {
        auto* CdA1 = test::control<QLineEdit>(d, "CdA1");
        derivation = true;
        whenShown<NewVehiclesDialog>(
            [](NewVehiclesDialog* n) {
                test::control<QListWidget>(n, "lbxMarka")->setCurrentRow(2);
                test::control<QListWidget>(n, "lbxModel")->setCurrentRow(4); // Kodiaq, 32500 euro
                test::control<QPushButton>(n, "btnOk")->click();
            },
            &listed);
        QVERIFY(test::control<QPushButton>(d, "btnRow1")->isEnabled());
        test::control<QPushButton>(d, "btnRow1")->click();
        QCOMPARE(test::control<QDoubleSpinBox>(d, "edt1Price")->value(), 32500.0);
        QCOMPARE(test::control<QComboBox>(d, "cb1Valuta")->currentIndex(), 2);
        QVERIFY2(CdA1->text().contains(QStringLiteral("Kodiaq")), qPrintable(CdA1->text()));
        // The derivation is rejected once row 1 has been checked.
        d->reject();
    });
    QVERIFY(test::control<QRadioButton>(w, QStringLiteral("rbFormula%1").arg(kFormulaAnalogNew))->isEnabled());
    test::control<QRadioButton>(w, QStringLiteral("rbFormula%1").arg(kFormulaAnalogNew))->click();
    QVERIFY(derivation);
    QVERIFY(listed);
    QCOMPARE(m_run->Case.Handover.NewVehiclePriceText, before);
}

// "Вставить Цн": the new vehicle's price and currency become Цн, its name the base model; the button shows done.
void TestBrowserDialogs::insertNewPrice()
{
    MarketValueDialog w(m_run->Case, m_run->Reference, m_run->Settings);
    auto* btnInsertNewPrice = test::control<QPushButton>(w, "btnInsertNewPrice");
    auto* edtBazM = test::control<QLineEdit>(w, "edtBazM");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(btnInsertNewPrice->isEnabled());
    bool listed = false;
    whenShown<NewVehiclesDialog>(
        [](NewVehiclesDialog* n) {
            test::control<QListWidget>(n, "lbxMarka")->setCurrentRow(2);
            test::control<QListWidget>(n, "lbxModel")->setCurrentRow(4); // Kodiaq, 32500 euro
            test::control<QPushButton>(n, "btnOk")->click();
        },
        &listed);
    // A real mouse click on the button, not a programmatic click().
    QTest::mouseClick(btnInsertNewPrice, Qt::LeftButton);
    QVERIFY(listed);
    QCOMPARE(test::control<QDoubleSpinBox>(w, "edtNewPrice")->value(), 32500.0);
    QCOMPARE(test::control<QComboBox>(w, "cbValuta2")->currentIndex(), 2);
    QCOMPARE(m_run->Case.Vehicle.aiNewPrice, 32500.0);
    QCOMPARE(m_run->Case.Question.aiValuta2, 2);
    QVERIFY2(edtBazM->text().contains(QStringLiteral("Kodiaq")), qPrintable(edtBazM->text()));
    QCOMPARE(m_run->Case.Question.aiBaz, edtBazM->text());

    // Closed without a choice: nothing changes.
    whenShown<NewVehiclesDialog>([](NewVehiclesDialog* n) { test::control<QPushButton>(n, "btnExit")->click(); });
    // The base model is set by hand both in the field and in the case, so any overwrite would show
    // in the case.
    edtBazM->setText(QStringLiteral("своя"));
    m_run->Case.Question.aiBaz = QStringLiteral("своя");
    QTest::mouseClick(btnInsertNewPrice, Qt::LeftButton);
    // With no choice made, neither the base model nor the new price changes.
    QCOMPARE(m_run->Case.Question.aiBaz, QStringLiteral("своя"));
    QCOMPARE(m_run->Case.Vehicle.aiNewPrice, 32500.0);
}

// Creates the application object and runs every private slot in turn, with init before and cleanup
// after each one.
QTEST_MAIN(TestBrowserDialogs)
#include "tst_browser_dialogs.moc"
