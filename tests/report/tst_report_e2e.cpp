// End to end in the running main window: a case typed in the calculation window, "К построению отчета",
// the parameters dialog accepted, and the conclusion in the editor with the amount in figures and words and the
// odometer sentence; "Перестроить" after a hand edit, undone with one Ctrl+Z; the walk F5 → F6 → F7 and back to
// F7 that keeps a hand edit unless the user agrees to a rebuild; a build without the introduction.
#include "valuation/forms/vehicle_data_dialog.h"
#include "app/forms/main_window.h"
#include "case/case_file.h"
#include "valuation/market_value.h"
#include "app/forms/startup.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "report/forms/introduction_dialog.h"
#include "report/forms/document_parameters_dialog.h"
#include "editor/forms/document_output.h"
#include "editor/forms/merge_conflicts_dialog.h"
#include "report/introduction.h"
#include "support/controls.h"
#include "support/modal_driving.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/dates.h"
#include "valuation/forms/market_value_dialog.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTextBlock>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace qvx;

class TestReportEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void calculationToConclusion();
    void handEditsSurviveTheSteps();
    void buildWithoutTheIntroduction();
    void buildNamesTheMissingInspection();
    void caseWithoutAConclusionSaysSo();
    void staleTextStaysStaleWhenReopened();

private:
    std::unique_ptr<QTemporaryDir> m_user;
    std::unique_ptr<RunState> m_run;
    QList<ShownMessage> m_shown;
};

void TestReportEndToEnd::init()
{
    m_user = std::make_unique<QTemporaryDir>();
    ProgramPaths::setRoots(test::programDir(), m_user->path());
    FileDialogs::setAnswerer(
        [](FileDialogs::Mode, const QString&, const QString&, const QString&) { return QString(); });
    m_shown.clear();
    m_run = std::make_unique<RunState>();
    QVERIFY(LoadProgramData(*m_run, nullptr));
    QVERIFY(test::restoreEnvironmentNumbers());
}

void TestReportEndToEnd::cleanup()
{
    test::ResetTestSeams();
    m_run.reset();
}

void TestReportEndToEnd::calculationToConclusion()
{
    QTemporaryDir user;
    ProgramPaths::setRoots(test::programDir(), user.path());
    test::answerWith(QMessageBox::Ok);
    FileDialogs::setAnswerer(
        [](FileDialogs::Mode, const QString&, const QString&, const QString&) { return QString(); });
    RunState run;
    QVERIFY(LoadProgramData(run, nullptr));
    QVERIFY(test::restoreEnvironmentNumbers());
    run.Case.modify([&](CaseState& c) {
        c.aiFullYear = 5;
        c.BulletinNormMileage = 18;
        c.CurrencyRates.USD = 8;
        c.Vehicle.aiMarka = QStringLiteral("Toyota Camry 2.4");
        c.Vehicle.aiGosNomer = QStringLiteral("АХ 1234 ВЕ");
        c.Question.aiVopros = QStringLiteral("Какова рыночная стоимость автомобиля?");
    });
    const CaseState& c = run.Case.state();

    MainWindow w(run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    bool calculationSeen = false;
    bool parametersSeen = false;
    // Drives the modal windows as a user would: type into the calculation window, leave for the report,
    // then accept the parameters dialog.
    std::function<void()> drive = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* calc = qobject_cast<MarketValueDialog*>(modal)) {
            auto* Edit3 = test::control<QLineEdit>(calc, "Edit3");
            calculationSeen = true;
            test::control<QComboBox>(calc, "cbValuta")->setCurrentIndex(1);
            test::control<QDoubleSpinBox>(calc, "edtPrice")->setValue(12000);
            test::control<QDoubleSpinBox>(calc, "sedtK")->setValue(1.03);
            test::control<QLineEdit>(calc, "edtGk")->setText(QStringLiteral("-5"));
            // The odometer reading, typed: the accepted mileage follows it.
            Edit3->setFocus();
            Edit3->selectAll();
            QTest::keyClicks(Edit3, QStringLiteral("96500"));
            calc->goToReport();
        } else if (auto* params = qobject_cast<DocumentParametersDialog*>(modal)) {
            parametersSeen = true;
            test::control<QPushButton>(params, "btnOk")->click();
            return;
        }
        QTimer::singleShot(20, drive);
    };
    QTimer::singleShot(50, drive);
    w.calculations();

    QVERIFY(calculationSeen);
    QVERIFY(parametersSeen);
    // Сср = 12000 * 8 * 1.03 = 98880; С = (1 - 0.05) * 98880 = 93936.
    QCOMPARE(static_cast<double>(MarketValueOf(c).c), 93936.0);
    const QString text = w.editor()->toPlainText();
    QVERIFY(text.contains(QStringLiteral("Toyota Camry 2.4")));
    QVERIFY2(text.contains(QStringLiteral("93936 (девяносто три тысячи девятьсот тридцать шесть) грн. 00 коп.")),
             qPrintable(text.right(600)));
    // The reading equals the accepted mileage: the odometer is believed.
    QCOMPARE(c.Question.aiProbeg, 96500);
    QCOMPARE(c.Sources.OdometerReadingText, QStringLiteral("96500"));
    QVERIFY2(text.contains(QStringLiteral("Его показания не вызывают сомнения с точки зрения их достоверности")),
             qPrintable(text));

    // A hand edit, then "Перестроить": the parameters are those kept with the case, and the edit stays.
    QTextCursor cursor(w.editor()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("Правка эксперта."));
    const QString edited = w.editor()->toPlainText();
    parametersSeen = false;
    test::action(w, "btnRebuild")->trigger();
    QVERIFY(!parametersSeen);
    QCOMPARE(w.editor()->toPlainText(), edited);
    // The parameters dialog when asked for, from the rebuild's drop-down.
    QTimer::singleShot(50, drive);
    test::action(w, "miParameters")->trigger();
    QVERIFY(parametersSeen);
    QCOMPARE(w.editor()->toPlainText(), edited);
}

// F5 → F6 → F7 → close builds the conclusion; a hand edit then stays through every later close of a step window.
// When a value the conclusion prints changed, the question's first answer merges the new build with the edits (one
// undo step, no parameters dialog); a paragraph both edited and changed comes up in the conflicts' window, and
// closing it leaves the document as it was.
void TestReportEndToEnd::handEditsSurviveTheSteps()
{
    m_run->Case.modify([&](CaseState& c) {
        c.ai_AktN = QStringLiteral("12/3");
        c.Vehicle.aiMarka = QStringLiteral("Toyota Camry 2.4");
        c.Question.aiVopros = QStringLiteral("Какова рыночная стоимость автомобиля?");
        c.ai_Litra = 3; // the methodology and the bulletin the conclusion cites
        c.CurrencyRates.USD = 8;
        c.Question.dateOsmotr = DaysFromDate(QDate(2020, 5, 14));
    });
    MainWindow w(*m_run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // What each window does when it comes up in this walk.
    int parametersSeen = 0;
    int conflictsSeen = 0;
    bool takeBuilt = false;      // in the conflicts' window: the new text, or close it
    bool okBeforeChoice = false; // "Применить" was enabled before a conflict had its choice
    QStringList changedValues;
    double typedPrice = 0; // 0: the calculation window is left as it is
    QMessageBox::StandardButton rebuildAnswer = QMessageBox::Cancel;
    MessageBoxes::setAnswerer([&](const ShownMessage& m) {
        m_shown << m;
        return m.text.startsWith(QStringLiteral("Данные изменились.")) ? rebuildAnswer : QMessageBox::Ok;
    });
    test::ModalDriver driver([&](QWidget* modal) {
        if (auto* metric = qobject_cast<VehicleDataDialog*>(modal)) {
            test::control<QPushButton>(metric, "btnNext")->click();
            return true;
        }
        if (auto* intro = qobject_cast<IntroductionDialog*>(modal)) {
            test::control<QPushButton>(intro, "btnNext")->click();
            return true;
        }
        if (auto* calc = qobject_cast<MarketValueDialog*>(modal)) {
            if (typedPrice > 0) {
                test::control<QDoubleSpinBox>(calc, "edtPrice")->setValue(typedPrice);
            }
            test::control<QPushButton>(calc, "btnClose")->click();
            return true;
        }
        if (auto* params = qobject_cast<DocumentParametersDialog*>(modal)) {
            ++parametersSeen;
            test::control<QPushButton>(params, "btnOk")->click();
            return true;
        }
        if (auto* conflicts = qobject_cast<MergeConflictsDialog*>(modal)) {
            ++conflictsSeen;
            changedValues << test::control<QLabel>(conflicts, "lblChanged")->text();
            auto* ok = test::control<QPushButton>(conflicts, "btnOk");
            okBeforeChoice = okBeforeChoice || ok->isEnabled();
            if (takeBuilt) {
                test::control<QPushButton>(conflicts, "btnTakeBuilt")->click();
                ok->click();
            } else {
                conflicts->reject();
            }
            return true;
        }
        return false;
    });

    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(parametersSeen, 1);
    QVERIFY(m_shown.isEmpty());
    const QString built = w.editor()->toPlainText();
    QVERIFY(built.contains(QStringLiteral("ВЫВОД")));

    // The expert's own word at the end of the conclusion.
    w.editor()->setFocus();
    w.editor()->moveCursor(QTextCursor::End);
    for (const QChar ch : QStringLiteral("Оформлено")) {
        QTest::sendKeyEvent(QTest::Click, w.editor(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    const QString edited = w.editor()->toPlainText();
    QVERIFY(edited.endsWith(QStringLiteral("Оформлено")));

    // F7 as the user presses it: the window is the active one again after the step windows closed.
    const auto pressF7 = [&w] {
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F7);
    };

    // F7 opened only to look: nothing is built, nothing asked.
    pressF7();
    QCOMPARE(parametersSeen, 1);
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(w.editor()->toPlainText(), edited);

    // A price changed: the question, whose first answer (Enter) keeps the edits; "Не сейчас" leaves the text.
    typedPrice = 9000;
    pressF7();
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(m_shown[0].text.contains(QStringLiteral("будут сохранены")));
    QCOMPARE(m_shown[0].buttonTexts,
             (QStringList{QStringLiteral("Обновить, сохранив исправления"), QStringLiteral("Не сейчас")}));
    QCOMPARE(w.editor()->toPlainText(), edited);
    // The text is now older than its values: the bar above the editor names them, and printing asks first.
    auto* pnlStale = test::control<QFrame>(&w, "pnlStale");
    QVERIFY(pnlStale->isVisible());
    QCOMPARE(test::control<QLabel>(&w, "lblStale")->text(),
             QStringLiteral("Текст заключения не соответствует данным: изменено: Цена, Рыночная стоимость."));
    // The paragraphs that print the old figures are banded; the appraiser's own words are not.
    const QList<QTextEdit::ExtraSelection> marks = w.editor()->extraSelections();
    QVERIFY(!marks.isEmpty());
    for (const QTextEdit::ExtraSelection& mark : marks) {
        QVERIFY(!mark.cursor.block().text().contains(QStringLiteral("Оформлено")));
    }
    m_shown.clear();
    w.output()->exportDocument(DocumentOutput::ExportKind::Rtf);
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(m_shown[0].text.contains(QStringLiteral("изменено: Цена, Рыночная стоимость")));
    m_shown.clear();

    // Updated: the new figures come in, the edit stays, no parameters dialog, and one Ctrl+Z undoes the update.
    typedPrice = 9500;
    rebuildAnswer = QMessageBox::Apply;
    pressF7();
    QCOMPARE(parametersSeen, 1);
    QCOMPARE(conflictsSeen, 0);
    const QString merged = w.editor()->toPlainText();
    QVERIFY(merged.endsWith(QStringLiteral("Оформлено")));
    QVERIFY(!pnlStale->isVisible());
    QVERIFY(w.editor()->extraSelections().isEmpty());
    QVERIFY(merged != edited);
    w.editor()->setFocus();
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.editor()->toPlainText(), edited);
    w.editor()->redo();
    QCOMPARE(w.editor()->toPlainText(), merged);

    // The expert rewords the conclusions' paragraph that prints the value, and the value changes again.
    QTextDocument* document = w.editor()->document();
    QTextBlock valueParagraph;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (b.text().contains(QStringLiteral("на дату оценки составляет"))) {
            valueParagraph = b;
        }
    }
    QVERIFY(valueParagraph.isValid());
    QTextCursor cursor(valueParagraph);
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral(" (по данным осмотра)"));
    const QString reworded = w.editor()->toPlainText();
    typedPrice = 10000;
    pressF7();
    QCOMPARE(conflictsSeen, 1);
    QVERIFY2(changedValues.value(0).contains(QStringLiteral("Цена: 9500 → 10000")), qPrintable(changedValues.value(0)));
    // Closed without a choice: the document as it was.
    QCOMPARE(w.editor()->toPlainText(), reworded);
    // "Перестроить", the new text chosen: the paragraph is the build's, the other edit stays.
    takeBuilt = true;
    test::action(w, "btnRebuild")->trigger();
    QCOMPARE(conflictsSeen, 2);
    const QString resolved = w.editor()->toPlainText();
    QVERIFY(!resolved.contains(QStringLiteral("(по данным осмотра)")));
    QVERIFY(resolved.endsWith(QStringLiteral("Оформлено")));
    QCOMPARE(parametersSeen, 1);
    QVERIFY(!okBeforeChoice);
    driver.stop();
}

// A build without the number, the question and the literature names them and offers the introduction: Cancel
// builds nothing, "Открыть вводную (F6)" opens it (whose defaults fill the gaps) and then builds, "Построить так"
// builds with what is missing.
void TestReportEndToEnd::buildWithoutTheIntroduction()
{
    m_run->Case.modify([&](CaseState& c) {
        c.ai_AktN = QString();
        c.Question.aiVopros.clear();
        c.ai_Litra = 0;
        c.Question.dateOsmotr = DaysFromDate(QDate(2020, 5, 14));
    });
    const CaseState& c = m_run->Case.state();
    MainWindow w(*m_run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QString before = w.editor()->toPlainText();
    QList<QMessageBox::StandardButton> answers{QMessageBox::Cancel};
    MessageBoxes::setAnswerer([&](const ShownMessage& m) {
        m_shown << m;
        return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
    });
    QStringList windows;
    test::ModalDriver driver([&](QWidget* modal) {
        if (auto* intro = qobject_cast<IntroductionDialog*>(modal)) {
            windows << QStringLiteral("intro");
            QTest::keyClick(intro, Qt::Key_Escape);
            return true;
        }
        if (auto* params = qobject_cast<DocumentParametersDialog*>(modal)) {
            windows << QStringLiteral("parameters");
            test::control<QPushButton>(params, "btnOk")->click();
            return true;
        }
        return false;
    });
    QVERIFY(!w.rebuildReport());
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, QMessageBox::Warning);
    QCOMPARE(m_shown[0].text, QStringLiteral("Во вводной части не заполнено: номер заключения, вопрос, список "
                                             "литературы. В заключении эти места останутся пустыми."));
    QCOMPARE(m_shown[0].buttonTexts, (QStringList{QStringLiteral("Открыть вводную (F6)"),
                                                  QStringLiteral("Построить так"), QStringLiteral("Отмена")}));
    QVERIFY(windows.isEmpty());
    QCOMPARE(w.editor()->toPlainText(), before);

    // Open: the introduction, closed as it came up, proposes a number, the question and the literature; the build
    // then asks nothing more.
    m_shown.clear();
    answers = {QMessageBox::Open};
    QVERIFY(w.rebuildReport());
    QCOMPARE(windows, (QStringList{QStringLiteral("intro"), QStringLiteral("parameters")}));
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(!MissingIntroduction(c).any());
    QVERIFY(w.editor()->toPlainText().contains(QStringLiteral("ВЫВОД")));

    // With the introduction filled (only the literature still missing) it names just that.
    m_shown.clear();
    windows.clear();
    m_run->Case.modify([](CaseState& edited) {
        edited.ai_AktN = QStringLiteral("5/10");
        edited.Question.aiVopros = QStringLiteral("Какова рыночная стоимость?");
        edited.ai_Litra = 0;
    });
    answers = {QMessageBox::Cancel};
    QVERIFY(!w.rebuildReport());
    QCOMPARE(m_shown.size(), 1);
    QVERIFY2(m_shown[0].text.startsWith(QStringLiteral("Во вводной части не заполнено: список литературы.")),
             qPrintable(m_shown[0].text));
    // "Построить так": built without it.
    m_shown.clear();
    answers = {QMessageBox::Ignore};
    QVERIFY(w.rebuildReport());
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(w.editor()->toPlainText().contains(QStringLiteral("ВЫВОД")));
    // The methodology alone listed: the bulletin the conclusion cites is named as missing.
    m_run->Case.modify([](CaseState& edited) { edited.ai_Litra = 1; });
    m_shown.clear();
    answers = {QMessageBox::Cancel};
    QVERIFY(!w.rebuildReport());
    QCOMPARE(m_shown.size(), 1);
    QVERIFY2(m_shown[0].text.startsWith(
                 QStringLiteral("Во вводной части не заполнено: бюллетень «Tarvelin» в списке литературы.")),
             qPrintable(m_shown[0].text));
    m_run->Case.modify([](CaseState& edited) { edited.ai_Litra = 3; });
    m_shown.clear();
    QVERIFY(w.rebuildReport());
    QVERIFY(m_shown.isEmpty());
    driver.stop();
}

// A new case's inspection is not recorded: the build names its date as missing; "Построить так" builds a conclusion
// that states no inspection.
void TestReportEndToEnd::buildNamesTheMissingInspection()
{
    m_run->Case.modify([&](CaseState& c) {
        c.ai_AktN = QStringLiteral("5/10");
        c.Question.aiVopros = QStringLiteral("Какова рыночная стоимость?");
        c.ai_Litra = 3; // the methodology and the bulletin the conclusion cites
    });
    QVERIFY(InspectionDateMissing(m_run->Case.state()));
    MainWindow w(*m_run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QList<QMessageBox::StandardButton> answers{QMessageBox::Cancel};
    MessageBoxes::setAnswerer([&](const ShownMessage& m) {
        m_shown << m;
        return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
    });
    test::ModalDriver driver([&](QWidget* modal) {
        if (auto* params = qobject_cast<DocumentParametersDialog*>(modal)) {
            test::control<QPushButton>(params, "btnOk")->click();
            return true;
        }
        return false;
    });
    QVERIFY(!w.rebuildReport());
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text,
             QStringLiteral("Не указана дата осмотра ТС: формулировка об осмотре в заключение не войдёт."));
    QCOMPARE(m_shown[0].buttonTexts, (QStringList{QStringLiteral("Указать осмотр"), QStringLiteral("Построить так"),
                                                  QStringLiteral("Отмена")}));
    m_shown.clear();
    answers = {QMessageBox::Ignore};
    QVERIFY(w.rebuildReport());
    QCOMPARE(m_shown.size(), 1);
    const QString built = w.editor()->toPlainText();
    QVERIFY(built.contains(QStringLiteral("ВЫВОД")));
    QVERIFY(!built.contains(QStringLiteral("Осмотр проводился")));
}

// A case without a conclusion says so over the empty page, with the button that builds it; the status bar names
// the case just opened.
void TestReportEndToEnd::caseWithoutAConclusionSaysSo()
{
    m_run->Case.modify([&](CaseState& c) {
        c.ai_AktN = QStringLiteral("7/1");
        c.Question.aiVopros = QStringLiteral("Какова рыночная стоимость автомобиля?");
        c.ai_Litra = 3;
        c.Question.dateOsmotr = DaysFromDate(QDate(2020, 5, 14));
    });
    const QString path = m_user->filePath(QStringLiteral("no-conclusion.exp"));
    QVERIFY(WriteCase(path, m_run->Case.state(), StoredResultsOf(m_run->Case.state()), nullptr,
                      m_run->Settings.Keys.cases));
    MainWindow w(*m_run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* notice = test::control<QFrame>(&w, "pnlNoConclusion");
    QVERIFY(notice->isVisible());

    test::ModalDriver driver([&](QWidget* modal) {
        if (auto* params = qobject_cast<DocumentParametersDialog*>(modal)) {
            test::control<QPushButton>(params, "btnOk")->click();
            return true;
        }
        return false;
    });
    test::control<QPushButton>(&w, "btnBuildConclusion")->click();
    QVERIFY(w.editor()->toPlainText().contains(QStringLiteral("ВЫВОД")));
    QVERIFY(!notice->isVisible());

    QVERIFY(w.loadCaseFile(path));
    QVERIFY(w.editor()->document()->isEmpty());
    QVERIFY(notice->isVisible());
    QVERIFY(test::control<QLabel>(&w, "lblStatus")->text().contains(QStringLiteral("no-conclusion.exp")));
    driver.stop();
}

// A text saved while older than its values is still marked so when the case is opened again; one saved up to
// date is not.
void TestReportEndToEnd::staleTextStaysStaleWhenReopened()
{
    m_run->Case.modify([&](CaseState& c) {
        c.ai_AktN = QStringLiteral("8/1");
        c.Vehicle.aiColor = QStringLiteral("серый");
        c.Question.aiVopros = QStringLiteral("Какова рыночная стоимость автомобиля?");
        c.ai_Litra = 3;
        c.Question.dateOsmotr = DaysFromDate(QDate(2020, 5, 14));
    });
    const QString path = m_user->filePath(QStringLiteral("stale.exp"));
    FileDialogs::setAnswerer(
        [&path](FileDialogs::Mode, const QString&, const QString&, const QString&) { return path; });
    test::ModalDriver driver([&](QWidget* modal) {
        if (auto* params = qobject_cast<DocumentParametersDialog*>(modal)) {
            test::control<QPushButton>(params, "btnOk")->click();
            return true;
        }
        return false;
    });
    const auto reopened = [&path](bool* stale, QString* said) {
        RunState other;
        QVERIFY(LoadProgramData(other, nullptr));
        MainWindow w(other);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.loadCaseFile(path));
        *stale = test::control<QFrame>(&w, "pnlStale")->isVisible();
        *said = test::control<QLabel>(&w, "lblStale")->text();
    };
    MainWindow w(*m_run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.rebuildReport());
    QVERIFY(w.saveCaseAs());
    bool stale = true;
    QString said;
    reopened(&stale, &said);
    QVERIFY(!stale);

    m_run->Case.modify([](CaseState& c) { c.Vehicle.aiColor = QStringLiteral("белый"); });
    w.activateWindow();
    QApplication::processEvents();
    QVERIFY(test::control<QFrame>(&w, "pnlStale")->isVisible());
    const QString before = test::control<QLabel>(&w, "lblStale")->text();
    QVERIFY2(before.contains(QStringLiteral("Цвет")), qPrintable(before));
    QVERIFY(w.saveCase());
    reopened(&stale, &said);
    QVERIFY(stale);
    QCOMPARE(said, before);
    driver.stop();
}

QTEST_MAIN(TestReportEndToEnd)
#include "tst_report_e2e.moc"
