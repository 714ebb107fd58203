// End to end in the running main window: a case typed in the calculation window, "К построению отчета",
// the parameters dialog accepted, and the conclusion in the editor with the amount in figures and words and the
// odometer sentence; "Перестроить" after a hand edit, undone with one Ctrl+Z.
#include "app/forms/main_window.h"
#include "app/forms/startup.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "report/forms/lastQuestion.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "valuation/forms/raschet.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QComboBox>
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
    void cleanup();
    void calculationToConclusion();
};

void TestReportEndToEnd::cleanup()
{
    test::ResetTestSeams();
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
    CaseState& c = run.Case;
    c.aiFullYear = 5;
    c.BulletinNormMileage = 18;
    c.CurrencyRates.USD = 8;
    c.TrSredstvo.aiMarka = QStringLiteral("Toyota Camry 2.4");
    c.TrSredstvo.aiGosNomer = QStringLiteral("АХ 1234 ВЕ");
    c.Vopros.aiVopros = QStringLiteral("Какова рыночная стоимость автомобиля?");

    TfrmMain w(run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    bool calculationSeen = false;
    bool parametersSeen = false;
    // Drives the modal windows as a user would: type into the calculation window, leave for the report,
    // then accept the parameters dialog.
    std::function<void()> drive = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* calc = qobject_cast<TfrmRaschet*>(modal)) {
            calculationSeen = true;
            calc->cbValuta->setCurrentIndex(1);
            calc->edtPrice->setValue(12000);
            calc->sedtK->setValue(1.03);
            calc->edtGk->setText(QStringLiteral("-5"));
            // The odometer reading, typed: the accepted mileage follows it.
            calc->Edit3->setFocus();
            calc->Edit3->selectAll();
            QTest::keyClicks(calc->Edit3, QStringLiteral("96500"));
            calc->goToReport();
        } else if (auto* params = qobject_cast<TfrmLastQuestion*>(modal)) {
            parametersSeen = true;
            params->btnOk->click();
            return;
        }
        QTimer::singleShot(20, drive);
    };
    QTimer::singleShot(50, drive);
    w.calculations();

    QVERIFY(calculationSeen);
    QVERIFY(parametersSeen);
    // Сср = 12000 * 8 * 1.03 = 98880; С = (1 - 0.05) * 98880 = 93936.
    QCOMPARE(c.TrSredstvo.aiFinalValue, 93936.0);
    const QString text = w.editor()->toPlainText();
    QVERIFY(text.contains(QStringLiteral("Toyota Camry 2.4")));
    QVERIFY2(text.contains(QStringLiteral("93936 (девяносто три тысячи девятьсот тридцать шесть) грн. 00 коп.")),
             qPrintable(text.right(600)));
    // The reading equals the accepted mileage: the odometer is believed.
    QCOMPARE(c.Vopros.aiProbeg, 96500);
    QCOMPARE(c.Sources.OdometerReadingText, QStringLiteral("96500"));
    QVERIFY2(text.contains(QStringLiteral("Его показания не вызывают сомнения с точки зрения их достоверности")),
             qPrintable(text));

    // A hand edit, then "Перестроить": the edit goes, and one Ctrl+Z brings it back with the whole document.
    QTextCursor cursor(w.editor()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("Правка эксперта."));
    const QString edited = w.editor()->toPlainText();
    parametersSeen = false;
    QTimer::singleShot(50, drive);
    w.btnRebuild->trigger();
    QVERIFY(parametersSeen);
    const QString rebuilt = w.editor()->toPlainText();
    QVERIFY(!rebuilt.contains(QStringLiteral("Правка эксперта.")));
    QCOMPARE(rebuilt, text);
    w.editor()->setFocus();
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.editor()->toPlainText(), edited);
    w.editor()->redo();
    QCOMPARE(w.editor()->toPlainText(), rebuilt);
}

QTEST_MAIN(TestReportEndToEnd)
#include "tst_report_e2e.moc"
