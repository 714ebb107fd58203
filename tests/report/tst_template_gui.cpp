// Tests of the template controls of "Параметры документа" under the offscreen platform (file dialog and message
// boxes answered in advance): the boxes and the list, "Ок" with a template, the choice remembered by file name,
// and the template filled into the main window's editor, then a plain build again.
#include "app/forms/main_window.h"
#include "app/forms/startup.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "report/forms/document_parameters_dialog.h"
#include "support/controls.h"
#include "support/step_run.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/dates.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <memory>

using namespace qvx;

// Each slot builds its own DocumentParametersDialog, or a MainWindow, over m_run's case and
// settings. The seams set in init answer every message box and file dialog at once, so nothing
// waits for a user under the offscreen platform.
class TestTemplateGui : public QObject {
    Q_OBJECT

private slots:
    // Runs before every slot, so each test starts with empty records and a fresh user root. Files
    // written by one test are never seen by the next.
    void init();
    void cleanup();
    void selectedTemplateBox();
    void otherTemplateBox();
    void okWaitsForAFile();
    void missingTypedPathKeepsTheDialog();
    void choiceRememberedByName();
    void otherTemplateAsksAtOnce();
    void templateIntoTheEditorThenPlainBuild();

private:
    // Each message box shown, as test::answerWith records it; missingTypedPathKeepsTheDialog reads
    // the text of the one entry it expects.
    QList<ShownMessage> m_shown;
    QStringList m_fileDialogs; // the folders the file dialogs opened in
    // The path the file dialog answerer returns; left empty, the dialog code treats the answer as
    // a cancel (otherTemplateBox, otherTemplateAsksAtOnce).
    QString m_fileAnswer;
    // Held by pointer so that init replaces the directory and the old one is deleted with its
    // files.
    std::unique_ptr<QTemporaryDir> m_user;
    std::unique_ptr<test::StepRun> m_run;
};

void TestTemplateGui::init()
{
    m_shown.clear();
    m_fileDialogs.clear();
    m_fileAnswer.clear();
    // Every message box is answered with Ok and recorded into m_shown, so a box the code raises
    // never blocks the test.
    test::answerWith(QMessageBox::Ok, &m_shown);
    // The lambda captures this; it stays installed until test::ResetTestSeams in cleanup.
    FileDialogs::setAnswerer([this](FileDialogs::Mode, const QString&, const QString& folder, const QString&) {
        m_fileDialogs << folder;
        return m_fileAnswer;
    });
    m_user = std::make_unique<QTemporaryDir>();
    // Template lists are read from the program root's and the user root's "Templates" folders (see
    // TestTemplateReport::templateList), so this pair decides which entries the dialog shows.
    ProgramPaths::setRoots(test::programDir(), m_user->path());
    m_run = std::make_unique<test::StepRun>();
}

void TestTemplateGui::cleanup()
{
    // The seams go first: the file dialog answerer still refers to this object's fields.
    test::ResetTestSeams();
    m_run.reset();
}

// The test program's "Templates" folder holds three files; the list shows them by name, with the
// two conclusion templates first. Ticking chbUseSelectedTemplate selects row 0 and disables the
// other-template controls and the boxes beside it; unticking enables them again.
void TestTemplateGui::selectedTemplateBox()
{
    DocumentParametersDialog d(m_run->Case, m_run->Settings);
    auto* lbxTemplates = test::control<QListWidget>(d, "lbxTemplates");
    auto* chbVvodnaya = test::control<QCheckBox>(d, "chbVvodnaya");
    auto* chbUseSelectedTemplate = test::control<QCheckBox>(d, "chbUseSelectedTemplate");
    auto* chbUseTemplate = test::control<QCheckBox>(d, "chbUseTemplate");
    d.show();
    QCOMPARE(lbxTemplates->count(), 3);
    QCOMPARE(lbxTemplates->item(0)->text(), QStringLiteral("Заключение.rtf"));
    QCOMPARE(lbxTemplates->item(1)->text(), QStringLiteral("Заключение_ВТВ.rtf"));
    QVERIFY(chbVvodnaya->isEnabled());
    chbUseSelectedTemplate->setChecked(true);
    QCOMPARE(lbxTemplates->currentRow(), 0);
    for (QWidget* w : std::initializer_list<QWidget*>{chbVvodnaya, test::control<QCheckBox>(d, "chbMomentSmerti"),
                                                      test::control<QCheckBox>(d, "chbUtvergden"),
                                                      test::control<QLineEdit>(d, "edtTemplateName"), chbUseTemplate}) {
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    }
    chbUseSelectedTemplate->setChecked(false);
    QVERIFY(chbVvodnaya->isEnabled() && chbUseTemplate->isEnabled());
    // A click on an entry ticks the box; a double click accepts with that entry.
    QListWidgetItem* second = lbxTemplates->item(1);
    // A list widget's items are painted in its viewport, so the click goes there, at the centre of
    // the second entry's rectangle.
    QTest::mouseClick(lbxTemplates->viewport(), Qt::LeftButton, {}, lbxTemplates->visualItemRect(second).center());
    QVERIFY(chbUseSelectedTemplate->isChecked());
    // The signal is emitted directly: the dialog's slot sees the same double click on entry 1
    // without a second mouse event.
    emit lbxTemplates->itemDoubleClicked(lbxTemplates->item(1));
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // The choice is the row plus one: row 1 gives 2, and row 0 gives 1 in
    // templateIntoTheEditorThenPlainBuild.
    QCOMPARE(d.parameters().templateChoice, 2);
    QCOMPARE(QFileInfo(d.parameters().templatePath).fileName(), QStringLiteral("Заключение_ВТВ.rtf"));
}

// chbUseTemplate asks for a file as soon as it is ticked. An empty answer unticks it, and a file
// turns the dialog into the other-template mode.
void TestTemplateGui::otherTemplateBox()
{
    DocumentParametersDialog d(m_run->Case, m_run->Settings);
    auto* chbUseTemplate = test::control<QCheckBox>(d, "chbUseTemplate");
    auto* lbxTemplates = test::control<QListWidget>(d, "lbxTemplates");
    auto* edtTemplateName = test::control<QLineEdit>(d, "edtTemplateName");
    d.show();
    m_fileAnswer.clear();
    chbUseTemplate->setChecked(true); // the file dialog, cancelled
    QCOMPARE(m_fileDialogs.size(), 1);
    // The dialog opens in a folder whose path ends in "Templates".
    QVERIFY(m_fileDialogs[0].endsWith(QStringLiteral("Templates")));
    QVERIFY(!chbUseTemplate->isChecked());
    QVERIFY(lbxTemplates->isEnabled());

    const QString other = m_user->filePath(QStringLiteral("мой.rtf"));
    // The file has to exist: "Ок" refuses a path with no file behind it
    // (missingTypedPathKeepsTheDialog).
    test::writeFile(other, "{\\rtf1 <<Marka>>}");
    m_fileAnswer = other;
    chbUseTemplate->setChecked(true);
    QCOMPARE(edtTemplateName->text(), other);
    QVERIFY(edtTemplateName->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{
             test::control<QCheckBox>(d, "chbVvodnaya"), test::control<QCheckBox>(d, "chbMomentSmerti"),
             test::control<QCheckBox>(d, "chbUtvergden"), test::control<QCheckBox>(d, "chbUseSelectedTemplate"),
             lbxTemplates}) {
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    }
    test::control<QCheckBox>(d, "chbPrintWithoutComment")->setChecked(true);
    // Return goes to the dialog's default button, so this accepts the same way a click on "Ок"
    // would.
    QTest::keyClick(&d, Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    const DocumentParameters p = d.parameters();
    // Choice 0 stands for a template taken from a file outside the list.
    QCOMPARE(p.templateChoice, 0);
    QCOMPARE(p.templatePath, other);
    ReportOptions o;
    o.IntroHeading = true;
    // AcceptDocumentParameters copies the dialog's parameters into the report options; the
    // trailing true is passed as it stands.
    AcceptDocumentParameters(o, p, true);
    QCOMPARE(o.TemplateChoice, 0);
    QVERIFY(o.WithoutExplanations);
    QVERIFY(o.IntroHeading); // kept: the template has no use for it
}

// With a template box ticked and no file for it, "Ок" waits.
void TestTemplateGui::okWaitsForAFile()
{
    // The program root becomes an empty directory, and the user root has no "Templates" folder, so
    // the list has no entries. With the list box ticked, "Ок" is disabled, and Return leaves the
    // dialog open.
    QTemporaryDir empty;
    ProgramPaths::setRoots(empty.path(), m_user->path());
    DocumentParametersDialog d(m_run->Case, m_run->Settings);
    auto* btnOk = test::control<QPushButton>(d, "btnOk");
    auto* chbUseSelectedTemplate = test::control<QCheckBox>(d, "chbUseSelectedTemplate");
    d.show();
    QVERIFY(btnOk->isEnabled());
    chbUseSelectedTemplate->setChecked(true);
    QCOMPARE(test::control<QListWidget>(d, "lbxTemplates")->count(), 0);
    QVERIFY(!btnOk->isEnabled());
    QTest::keyClick(&d, Qt::Key_Return);
    QVERIFY(d.isVisible());
    chbUseSelectedTemplate->setChecked(false);
    QVERIFY(btnOk->isEnabled());
}

// The answer names a file that was never written, so "Ок" shows one message with that path and
// keeps the dialog open.
void TestTemplateGui::missingTypedPathKeepsTheDialog()
{
    DocumentParametersDialog d(m_run->Case, m_run->Settings);
    d.show();
    m_fileAnswer = m_user->filePath(QStringLiteral("gone.rtf"));
    test::control<QCheckBox>(d, "chbUseTemplate")->setChecked(true);
    QTest::mouseClick(test::control<QPushButton>(d, "btnOk"), Qt::LeftButton);
    QVERIFY(d.isVisible());
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Файл шаблона не найден: ") + m_fileAnswer);
}

// A file added to the folder moves the entries; the dialog still selects the file chosen last time.
void TestTemplateGui::choiceRememberedByName()
{
    // The stored choice 2 and the stored path point at different entries, and the test expects
    // Справка.rtf to be selected from the path's file name. With Акт.rtf added, the list holds 3
    // program entries plus 1 user entry, which makes 4.
    m_run->Case.Options.TemplateChoice = 2;
    m_run->Case.Options.TemplatePath = QDir(test::programDir()).filePath(QStringLiteral("Templates/Справка.rtf"));
    QDir(m_user->path()).mkpath(QStringLiteral("Templates"));
    test::writeFile(m_user->filePath(QStringLiteral("Templates/Акт.rtf")), "{\\rtf1 a}");
    DocumentParametersDialog d(m_run->Case, m_run->Settings);
    auto* chbUseSelectedTemplate = test::control<QCheckBox>(d, "chbUseSelectedTemplate");
    auto* lbxTemplates = test::control<QListWidget>(d, "lbxTemplates");
    d.show();
    QVERIFY(chbUseSelectedTemplate->isChecked());
    QCOMPARE(lbxTemplates->count(), 4);
    QCOMPARE(lbxTemplates->currentItem()->text(), QStringLiteral("Справка.rtf"));
    // Ticking again reads the folder again.
    test::writeFile(m_user->filePath(QStringLiteral("Templates/Бланк.rtf")), "{\\rtf1 b}");
    chbUseSelectedTemplate->setChecked(false);
    chbUseSelectedTemplate->setChecked(true);
    QCOMPARE(lbxTemplates->count(), 5);
    QCOMPARE(lbxTemplates->currentItem()->text(), QStringLiteral("Справка.rtf"));
}

// A stored choice of 0 makes the dialog ask for the file as soon as it is shown. QTRY_COMPARE
// spins the event loop until the file dialog has been asked for.
void TestTemplateGui::otherTemplateAsksAtOnce()
{
    m_run->Case.Options.TemplateChoice = 0;
    m_run->Case.Options.TemplatePath = QStringLiteral("/old/path.rtf");
    DocumentParametersDialog d(m_run->Case, m_run->Settings);
    d.show();
    QTRY_COMPARE(m_fileDialogs.size(), 1);
    QVERIFY(!test::control<QCheckBox>(d, "chbUseTemplate")->isChecked()); // cancelled
}

// "Перестроить" with a template fills it into the editor as one edit; Ctrl+Z brings the previous document back;
// "Ок" without a template builds the conclusion again.
void TestTemplateGui::templateIntoTheEditorThenPlainBuild()
{
    // The case is filled so that the plain build later needs no message box; the final check that
    // m_shown is empty relies on this.
    QVERIFY(test::LoadProgramData(*m_run));
    m_run->Case.Vehicle.aiMarka = QStringLiteral("Toyota Camry 2.4");
    // The introduction filled: the plain build asks nothing about it.
    m_run->Case.ai_AktN = QStringLiteral("12/3");
    m_run->Case.Question.aiVopros = QStringLiteral("Какова рыночная стоимость автомобиля?");
    m_run->Case.ai_Litra = 3; // the methodology and the bulletin the conclusion cites
    m_run->Case.Question.dateOsmotr = DaysFromDate(QDate(2020, 5, 14)); // and the inspection recorded
    const std::unique_ptr<RunState> whole = test::WholeRun(*m_run);
    MainWindow w(*whole);
    auto* btnRebuild = test::action(w, "btnRebuild");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.editor()->setPlainText(QStringLiteral("before"));
    // The dialog runs modally inside the action's trigger(), so the answer is queued first. The 50
    // ms timer fires in the dialog's own event loop, and activeModalWidget is the dialog at that
    // moment. Any other modal widget is left alone.
    const auto answer = [](const std::function<void(DocumentParametersDialog*)>& act) {
        QTimer::singleShot(50, [act] {
            if (auto* d = qobject_cast<DocumentParametersDialog*>(QApplication::activeModalWidget())) {
                act(d);
            }
        });
    };
    answer([](DocumentParametersDialog* d) {
        test::control<QCheckBox>(d, "chbUseSelectedTemplate")->setChecked(true);
        test::control<QListWidget>(d, "lbxTemplates")->setCurrentRow(0);
        test::control<QPushButton>(d, "btnOk")->click();
    });
    // trigger() returns only after the dialog has closed and the build has written into the
    // editor.
    btnRebuild->trigger();
    const QString filled = w.editor()->toPlainText();
    QVERIFY2(filled.contains(QStringLiteral("МЕРИДА")), qPrintable(filled.left(300)));
    QVERIFY(filled.contains(QStringLiteral("Toyota Camry 2.4")));
    QVERIFY(!filled.contains(QStringLiteral("<<")));
    // Row 0 of the list is stored as choice 1.
    QCOMPARE(whole->Case.state().Options.TemplateChoice, 1);
    // A single undo brings back "before", so the whole template went into the editor as one edit.
    w.editor()->undo();
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("before"));

    answer([](DocumentParametersDialog* d) {
        auto* chbUseSelectedTemplate = test::control<QCheckBox>(d, "chbUseSelectedTemplate");
        // The dialog opens with the list box still ticked from the first build.
        QVERIFY(chbUseSelectedTemplate->isChecked());
        chbUseSelectedTemplate->setChecked(false);
        test::control<QPushButton>(d, "btnOk")->click();
    });
    // After the first build the parameters dialog comes when asked for.
    test::action(w, "miParameters")->trigger();
    // The choice -1 stands for no template; the plain build's text then holds "ИССЛЕДОВАНИЕ".
    QCOMPARE(whole->Case.state().Options.TemplateChoice, -1);
    QVERIFY(w.editor()->toPlainText().contains(QStringLiteral("ИССЛЕДОВАНИЕ")));
    QVERIFY(m_shown.isEmpty());
}

QTEST_MAIN(TestTemplateGui)
#include "tst_template_gui.moc"
