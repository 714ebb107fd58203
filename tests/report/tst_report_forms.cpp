// Tests of the report dialogs on the offscreen platform: the parameters dialog before a build and its "Отмена",
// the rebuild command with a missing letterhead, and the research-part form.
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "report/forms/document_parameters_dialog.h"
#include "report/forms/report_commands.h"
#include "report/forms/research_part_dialog.h"
#include "support/controls.h"
#include "support/recording_sink.h"
#include "support/step_run.h"
#include "support/test_seams.h"
#include "widgets/message_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

using namespace qvx;

// Tests of the report dialogs, run against a bare `test::StepRun` whose case, reference data and
// settings each test edits directly rather than loading program data. `init` points the program
// root at an empty temporary folder, builds a fresh run, and makes every message box answer Ok
// while recording it in `m_shown`. Tests that go through `RebuildReport` queue a zero-delay timer
// before the call; it fires inside the modal parameters dialog's event loop and clicks or keys
// that dialog. A `RecordingSink` then shows what the build wrote.
class TestReportForms : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void parametersDialog();
    void parametersCancelBuildsNothing_data();
    void parametersCancelBuildsNothing();
    void ukrainianCaptions();
    void rebuildWithoutLetterhead();
    void researchForm();

private:
    // Both folders are created once with the test object and live through every test function, so
    // files written into them stay for the tests that run later.
    QTemporaryDir m_program;
    QTemporaryDir m_user;
    QList<ShownMessage> m_shown;
    std::unique_ptr<test::StepRun> m_run;
};

void TestReportForms::init()
{
    // A program folder without "data\data.dat".
    ProgramPaths::setRoots(m_program.path(), m_user.path());
    m_run = std::make_unique<test::StepRun>();
    m_shown.clear();
    // Each message box shown during a test is appended to `m_shown` and answered Ok, so a test can
    // count and read what it was asked.
    test::answerWith(QMessageBox::Ok, &m_shown);
}

void TestReportForms::cleanup()
{
    test::ResetTestSeams();
    // The run is dropped after the seams are reset; the next `init` creates a new one, so no case
    // edits carry over between tests.
    m_run.reset();
}

void TestReportForms::parametersDialog()
{
    ReportOptions& o = m_run->Case.Options;
    o.VatNote = true;
    o.AtOwnersDeath = true;
    m_run->Case.Question.aiNazvaOtcheta = kKindValuationAct;
    // The dialog reads its boxes from the case's options and document kind at construction, which
    // is why the options are set before it is made.
    DocumentParametersDialog dialog(m_run->Case, m_run->Settings);
    // A fixed size: the designed 567 × 553, wider where the captions need it (whether they all show whole is the
    // dialog-sizes test's to judge, in both languages).
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.height(), 553);
    QVERIFY(dialog.width() >= 567);
    // The previous build's options and the case's document kind.
    QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("chbNDS"))->isChecked());
    QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("chbMomentSmerti"))->isChecked());
    QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("chbVvodnaya"))->isChecked());
    QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("rbAkt"))->isChecked());
    // No template chosen before: both template boxes are offered, unticked; the other file's name waits for its box.
    for (const char* name : {"chbUseSelectedTemplate", "chbUseTemplate"}) {
        auto* box = dialog.findChild<QCheckBox*>(QString::fromLatin1(name));
        QVERIFY2(box->isEnabled() && !box->isChecked(), name);
    }
    QVERIFY(!dialog.findChild<QWidget*>(QStringLiteral("edtTemplateName"))->isEnabled());

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // On the button's indicator: the rest of its row is not part of the button.
    auto* rbExpert = dialog.findChild<QRadioButton*>(QStringLiteral("rbZaklExpert"));
    QTest::mouseClick(rbExpert, Qt::LeftButton, {}, QPoint(8, rbExpert->height() / 2));
    // The radio button writes the kind into the case as soon as it is clicked, not on Ok; the
    // cancel test relies on the kind being put back afterwards.
    QCOMPARE(m_run->Case.Question.aiNazvaOtcheta, int(kKindExpertConclusion));
    dialog.findChild<QCheckBox*>(QStringLiteral("chbNDS"))->setChecked(false);
    dialog.findChild<QCheckBox*>(QStringLiteral("chbVvodnaya"))->setChecked(true);
    // Return presses the default button, which accepts the dialog.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // With the third argument true, the dialog's parameters replace the options. `TemplateChoice`
    // becomes -1 because neither template box was ticked.
    AcceptDocumentParameters(o, dialog.parameters(), true);
    QVERIFY(!o.VatNote);
    QVERIFY(o.IntroHeading);
    QVERIFY(o.AtOwnersDeath);
    QVERIFY(o.CriminalWarning);
    QCOMPARE(o.TemplateChoice, -1);

    // Closed without "Ок": only the VAT note is taken.
    AcceptDocumentParameters(o, DocumentParameters{kKindResearchConclusion, true, true, false, false, true}, false);
    // The false call takes only the VAT note: `VatNote` goes from false to true, while
    // `IntroHeading` keeps the true set by the accepted call above.
    QVERIFY(o.VatNote);
    QVERIFY(!o.WithoutExplanations);
    QVERIFY(o.IntroHeading);
    QVERIFY(!o.SecondExpertApproves);
}

void TestReportForms::parametersCancelBuildsNothing_data()
{
    // One row closes the dialog with the "Отмена" button, the other with Escape; both must leave
    // the case untouched.
    QTest::addColumn<bool>("escape");
    QTest::newRow("Отмена") << false;
    QTest::newRow("Esc") << true;
}

// Closed without "Ок", the dialog builds nothing and changes nothing: not the document kind a click chose, not
// the options.
void TestReportForms::parametersCancelBuildsNothing()
{
    QFETCH(bool, escape);
    CaseState& c = m_run->Case;
    c.Question.aiNazvaOtcheta = kKindValuationAct;
    const ReportOptions before = c.Options;
    bool seen = false;
    // A zero-delay timer fires once the event loop runs, which first happens inside the modal
    // parameters dialog that `RebuildReport` opens. That dialog is therefore the active modal
    // widget here.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<DocumentParametersDialog*>(QApplication::activeModalWidget());
        auto* btnCancel = test::control<QPushButton>(d, "btnCancel");
        QVERIFY(d);
        seen = true;
        QCOMPARE(btnCancel->text(), QStringLiteral("Отмена"));
        auto* rbExpert = d->findChild<QRadioButton*>(QStringLiteral("rbZaklExpert"));
        QTest::mouseClick(rbExpert, Qt::LeftButton, {}, QPoint(8, rbExpert->height() / 2));
        QCOMPARE(c.Question.aiNazvaOtcheta, int(kKindExpertConclusion));
        test::control<QCheckBox>(d, "chbNDS")->setChecked(true);
        if (escape) {
            QTest::keyClick(d, Qt::Key_Escape);
        } else {
            QTest::mouseClick(btnCancel, Qt::LeftButton);
        }
    });
    RecordingSink sink;
    QVERIFY(!RebuildReport(nullptr, sink, c, m_run->Reference, m_run->Settings));
    QVERIFY(seen);
    QVERIFY(sink.lines().isEmpty());
    QCOMPARE(c.Question.aiNazvaOtcheta, int(kKindValuationAct));
    QCOMPARE(c.Options.VatNote, before.VatNote);
    QCOMPARE(c.Options.CriminalWarning, before.CriminalWarning);
    // Cancelling asks nothing: no message box is recorded.
    QVERIFY(m_shown.isEmpty());
}

void TestReportForms::ukrainianCaptions()
{
    // The caption file is copied into the program folder's DATA directory, where the dialog looks
    // for it once `Ukr` is set.
    QDir(m_program.path()).mkpath(QStringLiteral("DATA"));
    QFile lng(m_program.filePath(QStringLiteral("DATA/lastQuestion.lng")));
    QVERIFY(lng.open(QIODevice::WriteOnly));
    QFile source(QStringLiteral(QVX_REPORT_TEST_DIR "/data/lastQuestion.lng"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    lng.write(source.readAll());
    lng.close();
    m_run->Settings.Ukr = true;
    DocumentParametersDialog dialog(m_run->Case, m_run->Settings);
    QCOMPARE(dialog.findChild<QRadioButton*>(QStringLiteral("rbOtchet"))->text(), QStringLiteral("Звіт про оцінку"));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btnOk"))->text(), QStringLiteral("Ок"));
    QCOMPARE(dialog.findChild<QCheckBox*>(QStringLiteral("chbPrintWithoutComment"))->text(),
             QStringLiteral("Будувати звіт без розшифровок термінів"));
}

void TestReportForms::rebuildWithoutLetterhead()
{
    // The program folder has no letterhead, so the build warns with "без бланка" yet still returns
    // true and writes the report.
    m_run->Case.Question.aiNazvaOtcheta = kKindValuationReport;
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        // Accepts the parameters dialog that `RebuildReport` opens, with the options as they
        // stand.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    RecordingSink sink;
    QVERIFY(RebuildReport(nullptr, sink, m_run->Case, m_run->Reference, m_run->Settings));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, QMessageBox::Warning);
    QVERIFY(m_shown[0].text.contains(QStringLiteral("без бланка")));
    // The sink's first recorded line is "Clear": the document is emptied before the report
    // headings are written.
    QCOMPARE(sink.lines().value(0), QStringLiteral("Clear"));
    QVERIFY(sink.log().contains(QStringLiteral("\"ОТЧЕТ\"")));
    QVERIFY(sink.log().contains(QStringLiteral("\"ВЫВОД\"")));
}

void TestReportForms::researchForm()
{
    CaseState& c = m_run->Case;
    c.Vehicle.aiMarka = "Toyota Camry";
    // С = Сд · К = 1200 грн.
    c.Question.aiForm = 0;
    // With currency 0, coefficient 1 and every other term zero, the price passes through
    // unchanged. The VAT of 200 shown later is one sixth of 1200.
    c.Question.aiPrice = 1200;
    c.Question.aiValuta = 0;
    c.Question.aiKr = 1;
    c.Question.aiMzbu = 0;
    c.Question.aiGk = 0;
    c.Question.aiDs = 0;
    c.Question.aiSv1 = 0;
    c.Question.aiSvr = 0;
    c.Question.aiUTS = 0;
    c.Options.VatNote = true;
    // `Start::Research` opens the form on the research part, whose text begins with the inspection
    // section.
    ResearchPartDialog form(ResearchPartDialog::Start::Research, c, m_run->Reference, m_run->Settings);
    auto* lblCaption = test::control<QLabel>(form, "lblCaption");
    auto* reScratch = test::control<QTextEdit>(form, "reScratch");
    int inspections = 0;
    connect(&form, &ResearchPartDialog::inspectionRequested, this, [&] { ++inspections; });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // F9 only emits `inspectionRequested` once; it leaves the caption as "Исследовательская
    // часть".
    QTest::keyClick(&form, Qt::Key_F9);
    QCOMPARE(inspections, 1);
    QCOMPARE(lblCaption->text(), QStringLiteral("Исследовательская часть"));
    QVERIFY(reScratch->toPlainText().startsWith(QStringLiteral("Осмотр и идентификация")));
    // `btnNDS` switches the form to the conclusion and prints the amount with its VAT share.
    QTest::mouseClick(test::control<QPushButton>(form, "btnNDS"), Qt::LeftButton);
    QCOMPARE(lblCaption->text(), QStringLiteral("Вывод"));
    QVERIFY(reScratch->toPlainText().contains(QStringLiteral("1200 (одна тысяча двести) грн. 00 коп. "
                                                             "(в том числе НДС - 200 грн.)")));
    // The note was for that text: the case's own option is as the user left it.
    QVERIFY(c.Options.VatNote);
    c.Options.VatNote = false;
    // With the case's option cleared, the conclusions button builds the text without any VAT
    // mention. The note therefore follows the case option, not the earlier `btnNDS` press.
    QTest::mouseClick(test::control<QPushButton>(form, "btnConclusions"), Qt::LeftButton);
    QVERIFY(!reScratch->toPlainText().contains(QStringLiteral("НДС")));
}

QTEST_MAIN(TestReportForms)
#include "tst_report_forms.moc"
