// One truth for every value: the calculation window, the conclusion, the template report and `quorvex-cli case
// value` print the same С for every sample case and for half-kopeck ties under each formula; every sample case
// comes back as it was saved after its step windows were opened and closed; the currency rates stay with their
// case and the user's rates file changes only through the rates dialog.
#include "app/forms/main_window.h"
#include "app/forms/startup.h"
#include "app/startup_data.h"
#include "bulletin/forms/currency_rates_dialog.h"
#include "bulletin/currency_rates.h"
#include "case/case_extras.h"
#include "case/case_file.h"
#include "container/named_streams.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "support/controls.h"
#include "support/modal_driving.h"
#include "support/step_run.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/codepage.h"
#include "text/dates.h"
#include "text/float_format.h"
#include "valuation/forms/market_value_dialog.h"
#include "valuation/market_value.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;
using qvx::test::ModalDriver;

namespace {

// The value of a "name: value" line of the tool's output.
QString lineValue(const QString& out, const QString& name)
{
    for (const QString& line : out.split(u'\n')) {
        if (line.startsWith(name + QStringLiteral(": "))) {
            return line.mid(name.size() + 2);
        }
    }
    return QStringLiteral("<none>");
}

// С of the last formula line "... /100))+0.00 = 210029.14 грн." in a text (the window's label, the conclusion's
// and the template's final lines).
QString formulaValue(const QString& text)
{
    static const QRegularExpression finalLine(QStringLiteral("/100\\)\\)[+-]\\d+\\.\\d\\d = (\\d+\\.\\d\\d) грн\\."));
    QString value = QStringLiteral("<none>");
    for (auto it = finalLine.globalMatch(text); it.hasNext();) {
        value = it.next().captured(1);
    }
    return value;
}

// С of the conclusion's last words "составляет 210029 (...) грн. 14 коп.".
QString wordsValue(const QString& text)
{
    static const QRegularExpression words(QStringLiteral("составляет (\\d+) \\([^)]*\\) грн\\. (\\d\\d) коп\\."));
    QString value = QStringLiteral("<none>");
    for (auto it = words.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        value = m.captured(1) + u'.' + m.captured(2);
    }
    return value;
}

// The value lines of `case show` (the sizes of the other streams follow the document's serialization).
QStringList shownValues(const QString& out)
{
    QStringList values;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(QStringLiteral("stream "))) {
            values << line;
        }
    }
    return values;
}

} // namespace

class TestValuationTruth : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sampleCasesSurviveTheirSteps_data();
    void sampleCasesSurviveTheirSteps();
    void tiesAgreeEverywhere_data();
    void tiesAgreeEverywhere();
    void olderFileKeepsItsNewPrice();
    void ratesStayWithTheirCase();

private:
    // Runs quorvex-cli with the user's data folder of the test.
    test::CliRun cli(const QStringList& args) const { return test::runCli(args, test::cliEnvironment(m_user->path())); }
    // The С that the conclusion (in figures and in words) and the template report print for a case file.
    void checkReports(const QString& path, const QString& c);

    std::unique_ptr<QTemporaryDir> m_user;
    std::unique_ptr<QTemporaryDir> m_work;
    QList<ShownMessage> m_shown;
    std::unique_ptr<test::StepRun> m_run;
};

void TestValuationTruth::init()
{
    m_user = std::make_unique<QTemporaryDir>();
    m_work = std::make_unique<QTemporaryDir>();
    ProgramPaths::setRoots(test::programDir(), m_user->path());
    m_shown.clear();
    // Questions (rebuild the conclusion? save the changes?) are answered No; nothing else may be asked.
    test::answerWith(QMessageBox::No, &m_shown);
    m_run = std::make_unique<test::StepRun>();
    QVERIFY(test::LoadProgramData(*m_run));
    QVERIFY(test::restoreEnvironmentNumbers());
}

void TestValuationTruth::cleanup()
{
    test::ResetTestSeams();
    m_run.reset();
}

void TestValuationTruth::checkReports(const QString& path, const QString& c)
{
    const QString conclusion = m_work->filePath(QStringLiteral("conclusion.txt"));
    const test::CliRun built = cli({"case", "report", path, "-o", conclusion});
    QVERIFY2(built.code == 0, qPrintable(built.err));
    const QString text = QString::fromUtf8(test::readFile(conclusion));
    QCOMPARE(formulaValue(text), c);
    QCOMPARE(wordsValue(text), c);
    const QString filled = m_work->filePath(QStringLiteral("template.txt"));
    const test::CliRun templated =
        cli({"case", "report", path, "-o", filled, "--template", QStringLiteral("Заключение")});
    QVERIFY2(templated.code == 0, qPrintable(templated.err));
    QCOMPARE(formulaValue(QString::fromUtf8(test::readFile(filled))), c);
}

void TestValuationTruth::sampleCasesSurviveTheirSteps_data()
{
    QTest::addColumn<QString>("name");
    // Every sample case the reference data packs, not fewer: a loop over none would pass.
    const QStringList names = test::sampleCases();
    QVERIFY(!names.isEmpty());
    QCOMPARE(names.size(), test::packedSampleCaseCount());
    for (const QString& name : names) {
        QTest::newRow(qPrintable(name)) << name;
    }
}

// Each sample case opened in the main window, F5, F6 and F7 opened and closed without typing, then saved: the file
// holds the values it started with, and the calculation window showed the С that the tool and the reports print.
void TestValuationTruth::sampleCasesSurviveTheirSteps()
{
    QFETCH(QString, name);
    const QString original = test::programDir() + QStringLiteral("/ARC/") + name;
    const QString opened = m_work->filePath(name);
    QVERIFY(QFile::copy(original, opened));
    const QString saved = m_work->filePath(QStringLiteral("saved.exp"));
    FileDialogs::setAnswerer(
        [saved](FileDialogs::Mode, const QString&, const QString&, const QString&) { return saved; });

    const std::unique_ptr<RunState> whole = test::WholeRun(*m_run);

    MainWindow w(*whole);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.loadCaseFile(opened));
    QString windowC;
    QStringList seen;
    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog) {
            return false;
        }
        seen << QString::fromLatin1(modal->metaObject()->className());
        if (auto* calculation = qobject_cast<MarketValueDialog*>(modal);
            calculation && test::control<QGroupBox>(calculation, "gbMarket")->isVisible()) {
            windowC = formulaValue(test::control<QLabel>(calculation, "lblSost")->text());
        }
        // The step windows closed with Esc's result; the parameters of a rebuild too.
        dialog->reject();
        return true;
    });
    // Each key after the window is active again: the step and the rebuild's parameters closed before it.
    for (const Qt::Key key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7}) {
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, key);
    }
    driver.stop();
    for (const char* step : {"qvx::VehicleDataDialog", "qvx::IntroductionDialog", "qvx::MarketValueDialog"}) {
        QVERIFY2(seen.contains(QString::fromLatin1(step)), qPrintable(seen.join(u' ')));
    }
    QVERIFY(w.saveCase());
    // Saved where the test said, or (an opened case saved in place) over the copy opened.
    const QString written = QFileInfo::exists(saved) ? saved : opened;

    // Every value of the case text and of the extra stream as it was.
    CaseState before;
    CaseState after;
    QVERIFY(ReadCase(original, m_run->Settings.Keys.cases, false, before, nullptr, nullptr));
    QVERIFY(ReadCase(written, m_run->Settings.Keys.cases, false, after, nullptr, nullptr));
    QCOMPARE(CaseTextLines(after, StoredResultsOf(after)), CaseTextLines(before, StoredResultsOf(before)));
    QCOMPARE(CaseExtraLines(after), CaseExtraLines(before));
    // And as the tool shows and values it.
    const test::CliRun valueBefore = cli({"case", "value", original});
    const test::CliRun valueAfter = cli({"case", "value", written});
    QCOMPARE(valueBefore.code, 0);
    QCOMPARE(valueAfter.out, valueBefore.out);
    QCOMPARE(shownValues(cli({"case", "show", written}).out), shownValues(cli({"case", "show", original}).out));

    // The window, the tool, the conclusion and the template: one С.
    if (before.Question.aiN_Vopr == 0) {
        const QString c = lineValue(valueBefore.out, QStringLiteral("С"));
        QCOMPARE(windowC, c);
        QCOMPARE(Fixed2(MarketValueOf(before).c), c);
        checkReports(original, c);
    }
    QVERIFY2(m_shown.isEmpty(), qPrintable(m_shown.value(0).text));
}

void TestValuationTruth::tiesAgreeEverywhere_data()
{
    QTest::addColumn<int>("formula");
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("currency");
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("gk");
    QTest::addColumn<double>("ds");
    QTest::addColumn<double>("sv1");
    QTest::addColumn<double>("svr");
    QTest::addColumn<QString>("c");
    // 27670 $ at 7.99 is 221083.30; x 0.95 = 210029.135, up to the even kopeck.
    QTest::newRow("0 in dollars, Дз tie") << 0 << 27670.0 << 1 << 100.0 << 0.0 << -5.0 << 0.0 << 0.0 << "210029.14";
    // 100.30 x 0.95 = 95.285, down to the even kopeck.
    QTest::newRow("0, Гк tie") << 0 << 100.3 << 0 << 100.0 << -5.0 << 0.0 << 0.0 << 0.0 << "95.28";
    // Сдод = -250.005 goes to -250.00.
    QTest::newRow("0, Сдод tie") << 0 << 1000.0 << 0 << 100.0 << 0.0 << 0.0 << 0.0 << 250.005 << "750.00";
    // Сср = 10001 x 50.5 % = 5050.505 -> 5050.50; x 0.99 = 4999.995 -> 5000.00.
    QTest::newRow("1, Сср and Дз ties") << 1 << 10001.0 << 0 << 50.5 << 0.0 << -1.0 << 0.0 << 0.0 << "5000.00";
    // Сдод = 100.015 -> 100.02.
    QTest::newRow("2, Сдод tie") << 2 << 1000.0 << 0 << 100.0 << 0.0 << 0.0 << 100.015 << 0.0 << "1100.02";
    // 5050.50 x 1.01 = 5101.005 -> 5101.00.
    QTest::newRow("3, Гк tie") << 3 << 10001.0 << 0 << 50.5 << 1.0 << 0.0 << 0.0 << 0.0 << "5101.00";
}

// A case of each formula whose С falls on a half kopeck: the window, the tool, the conclusion and the template
// give the same С, the even kopeck.
void TestValuationTruth::tiesAgreeEverywhere()
{
    QFETCH(int, formula);
    QFETCH(double, price);
    QFETCH(int, currency);
    QFETCH(double, g);
    QFETCH(double, gk);
    QFETCH(double, ds);
    QFETCH(double, sv1);
    QFETCH(double, svr);
    QFETCH(QString, c);
    CaseState& k = m_run->Case;
    k.aiFullYear = 5;
    k.Sources.ValuationDate = DaysFromDate(QDate(2011, 8, 15));
    k.CurrencyRates = CurrencyTable{7.99, 4.1, 0.27, 11.25};
    k.Calc.MileageBoxFilled = true;
    k.Vehicle.aiMarka = QStringLiteral("Toyota Camry 2.4");
    QuestionRecord& v = k.Question;
    v.aiForm = formula;
    v.aiPrice = price;
    v.aiValuta = currency;
    v.aiGodn = g;
    v.aiGk = gk;
    v.aiDs = ds;
    v.aiSv1 = sv1;
    v.aiSvr = svr;
    v.aiExpl = 5;
    switch (formula) {
    case kFormulaUsedPrice:
        k.Vehicle.aiPriceBu = static_cast<int>(price);
        break;
    case kFormulaNewPrice:
        k.Vehicle.aiNewPrice = price;
        v.aiValuta2 = currency;
        break;
    case kFormulaAnalogUsed:
        k.Calc.AnalogDerivedPrice = price;
        break;
    default:
        k.Calc.AnalogDerivedNewPrice = price;
        break;
    }

    // The window, then leaving it for the report.
    {
        MarketValueDialog w(k, m_run->Reference, m_run->Settings);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(formulaValue(test::control<QLabel>(w, "lblSost")->text()), c);
        w.goToReport();
    }
    QCOMPARE(Fixed2(MarketValueOf(k).c), c);
    const QString path = m_work->filePath(QStringLiteral("tie.exp"));
    QVERIFY(WriteCase(path, k, StoredResultsOf(k), nullptr, m_run->Settings.Keys.cases));
    QCOMPARE(lineValue(cli({"case", "value", path}).out, QStringLiteral("С")), c);
    checkReports(path, c);
    QVERIFY2(m_shown.isEmpty(), qPrintable(m_shown.value(0).text));
}

// A case file written before Цн was kept: formula 1 takes Цн and its currency from the base price, so the window
// shows the price and leaves it as it was.
void TestValuationTruth::olderFileKeepsItsNewPrice()
{
    CaseState k;
    k.aiFullYear = 1;
    k.CurrencyRates = CurrencyTable{7.99, 4.1, 0.27, 11.25};
    k.Calc.MileageBoxFilled = true;
    k.Question.aiForm = kFormulaNewPrice;
    k.Question.aiPrice = 21900;
    k.Question.aiValuta = 1;
    k.Question.aiGodn = 64;
    k.Question.aiKr = 1;
    // The case text alone, as older files hold it: no extra stream.
    NamedStreams file;
    file.Encrypted = true;
    file.Key = m_run->Settings.Keys.cases;
    file.AddStream(QString::fromLatin1(kStreamCaseText),
                   toCp1251(CaseTextLines(k, StoredResultsOf(k)).join(QStringLiteral("\r\n"))));
    const QString path = m_work->filePath(QStringLiteral("older.exp"));
    test::writeFile(path, file.SaveToBytes());

    CaseState loaded = m_run->Case;
    loaded.Vehicle.aiNewPrice = 5; // another case's Цн must not stay
    QVERIFY(ReadCase(path, file.Key, false, loaded, nullptr, nullptr));
    AfterCaseLoaded(loaded);
    QCOMPARE(loaded.Vehicle.aiNewPrice, 21900.0);
    QCOMPARE(loaded.Question.aiValuta2, 1);
    const QString c = Fixed2(MarketValueOf(loaded).c);
    QCOMPARE(c, QStringLiteral("111987.84")); // 21900 $ x 7.99 x 64 %
    {
        MarketValueDialog w(loaded, m_run->Reference, m_run->Settings);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(test::control<QDoubleSpinBox>(w, "edtNewPrice")->value(), 21900.0);
        QCOMPARE(formulaValue(test::control<QLabel>(w, "lblSost")->text()), c);
        w.reject();
    }
    QCOMPARE(loaded.Question.aiPrice, 21900.0);
    QCOMPARE(Fixed2(MarketValueOf(loaded).c), c);
    QCOMPARE(lineValue(cli({"case", "value", path}).out, QStringLiteral("С")), c);
}

// The user's rates file changes only through the rates dialog: a loaded case's rates stay with that case (also at
// exit), and New starts from the user's rates again.
void TestValuationTruth::ratesStayWithTheirCase()
{
    const QString ratesFile = ProgramPaths::resolveForWrite(QString::fromLatin1(kValutaFile));
    const std::unique_ptr<RunState> whole = test::WholeRun(*m_run);
    MainWindow w(*whole);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const CurrencyTable start = whole->Reference.UserRates;
    QVERIFY(start.USD > 0);

    // "Курсы валют" in the calculation window: the dollar at 9.5.
    ModalDriver driver([&](QWidget* modal) {
        if (auto* rates = qobject_cast<CurrencyRatesDialog*>(modal)) {
            test::control<QLineEdit>(rates, "edtUSD")->setText(QStringLiteral("9.5"));
            rates->setRates();
            return true;
        }
        if (auto* calculation = qobject_cast<MarketValueDialog*>(modal)) {
            test::control<QPushButton>(calculation, "btnRates")->click();
            calculation->reject();
            return true;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
            return true;
        }
        return false;
    });
    QTest::keyClick(&w, Qt::Key_F7);
    driver.stop();
    QCOMPARE(whole->Case.state().CurrencyRates.USD, 9.5);
    QCOMPARE(whole->Reference.UserRates.USD, 9.5);
    QCOMPARE(whole->Reference.UserRates.EURO, start.EURO);
    CurrencyTable onDisk;
    QVERIFY(LoadCurrencyRates(ratesFile, onDisk));
    QCOMPARE(onDisk.USD, 9.5);
    QCOMPARE(onDisk.DM, start.DM);

    // A case with rates of its own: loaded, they are the case's; the user's stay.
    CaseState other;
    other.CurrencyRates = CurrencyTable{8.25, 3.3, 0.31, 12.5};
    const QString path = m_work->filePath(QStringLiteral("rates.exp"));
    QVERIFY(WriteCase(path, other, StoredResultsOf(other), nullptr, m_run->Settings.Keys.cases));
    QVERIFY(w.loadCaseFile(path));
    QCOMPARE(whole->Case.state().CurrencyRates.USD, 8.25);
    QCOMPARE(whole->Case.state().CurrencyRates.DM, 3.3);
    QCOMPARE(whole->Reference.UserRates.USD, 9.5);
    // The exit writes the user's rates, not the case's.
    QVERIFY(SaveRunDataAtExit(*whole, nullptr));
    QVERIFY(LoadCurrencyRates(ratesFile, onDisk));
    QCOMPARE(onDisk.USD, 9.5);
    QCOMPARE(onDisk.DM, start.DM);
    QCOMPARE(onDisk.EURO, start.EURO);

    // New (Yes, and No to saving the loaded case): the user's rates again.
    QList<QMessageBox::StandardButton> answers = {QMessageBox::Yes, QMessageBox::No};
    MessageBoxes::setAnswerer(
        [&answers](const ShownMessage&) { return answers.isEmpty() ? QMessageBox::No : answers.takeFirst(); });
    w.newCase();
    QCOMPARE(whole->Case.state().CurrencyRates.USD, 9.5);
    QCOMPARE(whole->Case.state().CurrencyRates.EURO, start.EURO);
    QCOMPARE(whole->Case.state().CurrencyRates.DM, start.DM);
}

QTEST_MAIN(TestValuationTruth)
#include "tst_valuation_truth.moc"
