// Tests of the introduction step: the dialog "Формулировка вопросов" with its question dialog, literature list and
// entry editor, the experts dialog, the walk from F6 to the conclusion, and the letterhead editor.
#include "app/forms/main_window.h"
#include "app/forms/startup.h"
#include "case/case_file.h"
#include "container/named_streams.h"
#include "editor/forms/document_editor.h"
#include "editor/forms/letterhead_editor.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "report/forms/experts_dialog.h"
#include "report/forms/document_parameters_dialog.h"
#include "report/forms/introduction_dialog.h"
#include "report/forms/literature_item_dialog.h"
#include "report/forms/question_dialog.h"
#include "report/letterhead.h"
#include "report/literature.h"
#include "support/controls.h"
#include "support/modal_driving.h"
#include "support/step_run.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/codepage.h"
#include "text/dates.h"
#include "valuation/forms/market_value_dialog.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"
#include "widgets/modal_result.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace qvx;
using qvx::test::ModalDriver;

namespace {

// Types text through key events instead of setText, so validators, length limits and any filtering
// in the widget's key handling all apply. A QLineEdit is fully selected first so the typed text
// replaces its contents. Other widgets receive the text at their cursor, which is why the question
// test selects the memo itself.
void typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        e->selectAll();
    }
    for (const QChar ch : text) {
        // Key_unknown with the character as the event text makes each event carry text only, one
        // character at a time.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Collects the texts of all rows of a list widget in display order, for comparing the short names
// shown.
QStringList shortNames(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i) {
        names << list->item(i)->text();
    }
    return names;
}

} // namespace

// Drives the introduction dialog and its helper dialogs as real widgets. Every message box and
// file dialog is answered by the seams set in init, so nothing waits for a user.
class TestLitRa : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void proposalsOfANewCase_data();
    void proposalsOfANewCase();
    void editedQuestionSurvivesNextAndBack();
    void contractAndTicksReachTheCaseOnEsc();
    void literatureEdits();
    void loadedListLeavesTheFileAlone();
    void listOfThirtyOneEntries();
    void unwritableListIsTold();
    void ownerOnlyOverTheSample();
    void datesOfTheIntroduction();
    void questionDialog();
    void entryEditor();
    void expertsDialog();
    void wizardReachesTheConclusion();
    void letterheadHeadsTheNextBuild();
    void letterheadFailures();

private:
    // Points the program at the demo data and this test's user folder, in Russian or Ukrainian,
    // then loads it into a fresh StepRun.
    void loadProgram(bool ukr);
    QString userFile(const QString& name) const { return m_user->filePath(name); }

    // Every message shown during a test, in order, recorded by the answerer so that checks can
    // read its title, text and icon.
    QList<ShownMessage> m_shown;
    // The answer given to questions that offer Yes; it is reset to Yes before each test.
    QMessageBox::StandardButton m_answer = QMessageBox::Yes;
    // A fresh temporary user folder for each test, so lists and letterheads written by one test
    // never reach another.
    std::unique_ptr<QTemporaryDir> m_user;
    // The loaded program whose Case, Reference and Settings the dialogs are built on.
    std::unique_ptr<test::StepRun> m_run;
};

void TestLitRa::init()
{
    m_shown.clear();
    m_answer = QMessageBox::Yes;
    // Message boxes never open: each one is recorded and answered at once.
    MessageBoxes::setAnswerer([this](const ShownMessage& m) {
        m_shown << m;
        // Messages without a Yes button get Ok, so plain notices and errors pass while questions
        // receive m_answer.
        return (m.buttons & QMessageBox::Yes) ? m_answer : QMessageBox::Ok;
    });
    // File dialogs are answered with an empty path, as if cancelled.
    FileDialogs::setAnswerer(
        [](FileDialogs::Mode, const QString&, const QString&, const QString&) { return QString(); });
    // A fixed today makes the proposed numbers and dates predictable; it falls in March, hence the
    // proposed "01/03".
    IntroductionDialog::setToday([] { return QDate(2026, 3, 17); });
    // The user folder is created before loadProgram, which hands its path to useDemoProgram.
    m_user = std::make_unique<QTemporaryDir>();
    loadProgram(false);
}

void TestLitRa::cleanup()
{
    // Runs after every test as the counterpart of init, which sets the seams again for the next
    // test.
    test::ResetTestSeams();
}

void TestLitRa::loadProgram(bool ukr)
{
    // The demo program is selected before the StepRun is created, because LoadProgramData loads
    // from it.
    test::useDemoProgram(ukr, m_user->path());
    m_run = std::make_unique<test::StepRun>();
    QVERIFY(test::LoadProgramData(*m_run));
    // Guards that the loaded settings report the language that was asked for.
    QCOMPARE(m_run->Settings.Ukr, ukr);
}

void TestLitRa::proposalsOfANewCase_data()
{
    // For each language: the dialog caption, the bureau line, the sample requester and the first
    // request kind proposed.
    QTest::addColumn<bool>("ukr");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("firma");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("request");
    QTest::newRow("Russian") << false << QStringLiteral("Формулировка вопросов")
                             << QStringLiteral("в Харьковское бюро автотовароведческих экспертиз «Мерида» поступило")
                             << QStringLiteral("гр. Иванова И.И.") << QStringLiteral("заявление");
    QTest::newRow("Ukrainian") << true << QStringLiteral("Формулювання питань")
                               << QStringLiteral("до Харківського бюро автотоварознавчих експертиз «Меріда» надійшла")
                               << QStringLiteral("гр. Іванова І.І.") << QStringLiteral("заява");
}

// A case opened in March proposes "01/03", today's dates, the first request kind and the default selection, and
// again after New (the number of the previous case is not kept).
void TestLitRa::proposalsOfANewCase()
{
    QFETCH(bool, ukr);
    QFETCH(QString, caption);
    QFETCH(QString, firma);
    QFETCH(QString, sample);
    QFETCH(QString, request);
    // MessageLanguage is held for the whole test and built from the same flag as the program.
    const test::MessageLanguage language(ukr);
    loadProgram(ukr);
    CaseState& c = m_run->Case;
    // Two rounds over the same case. The second, after NewCase, must propose the same values even
    // though the first stored "77/1".
    for (int round = 0; round < 2; ++round) {
        IntroductionDialog d(c, m_run->Reference, m_run->Settings);
        auto* edtAktN = test::control<QLineEdit>(d, "edtAktN");
        auto* cbZayava = test::control<QComboBox>(d, "cbZayava");
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.windowTitle(), caption);
        // The dialog opens at a fixed size.
        QCOMPARE(d.size(), QSize(792, 553));
        QCOMPARE(edtAktN->text(), QStringLiteral("01/03"));
        QCOMPARE(test::control<QDateEdit>(d, "dtSostav")->date(), QDate(2026, 3, 17));
        QCOMPARE(test::control<QDateEdit>(d, "dtPostup")->date(), QDate(2026, 3, 17));
        QCOMPARE(cbZayava->currentText(), request);
        // Eight request kinds, with the contract last at index 7, the index the Esc test picks.
        QCOMPARE(cbZayava->count(), 8);
        QCOMPARE(cbZayava->itemText(7), ukr ? QStringLiteral("договір") : QStringLiteral("договор"));
        QCOMPARE(test::control<QLabel>(d, "lblFirma")->text(), firma);
        QCOMPARE(test::control<QLineEdit>(d, "edtGrazh")->text(), sample);
        QCOMPARE(test::control<QListWidget>(d, "LitraListBox")->count(), 12);
        QCOMPARE(c.ai_Litra, 1); // "Savelitra.txt" holds 0
        QVERIFY(!test::control<QCheckBox>(d, "cbSaveLitRa")->isChecked());
        QVERIFY(!c.Options.CriminalWarning);
        // typeInto selects the proposed number first, so "77/1" replaces it.
        typeInto(edtAktN, QStringLiteral("77/1"));
        d.next();
        QCOMPARE(d.result(), int(kResultNext));
        // Next writes the number both as the case number and as the conclusion's number.
        QCOMPARE(c.ai_AktN.str(), QStringLiteral("77/1"));
        QCOMPARE(c.Question.aiK_zakl.str(), QStringLiteral("77/1"));
        // NewCase resets the case before the second round.
        NewCase(c);
    }
}

// The question is composed while nobody edited it; what the user wrote stays through Next and Back.
void TestLitRa::editedQuestionSurvivesNextAndBack()
{
    CaseState& c = m_run->Case;
    c.Vehicle.aiMarka = QStringLiteral("ВАЗ 2107");
    c.Vehicle.aiGosNomer = QStringLiteral("АХ 1234 ВК");
    c.Vehicle.aiVin = QStringLiteral("XTA21070012345678");
    // Items 0 and 1, the plate and the VIN, are ticked, so the composed question names both.
    c.Question.aipm = {true, true, false, false, false, false, false, false, false, false};
    const QString composed = QStringLiteral("Какова рыночная стоимость представленного автомобиля ВАЗ 2107, "
                                            "регистрационный номер АХ 1234 ВК, идентификационный номер (VIN) "
                                            "XTA21070012345678?");
    {
        IntroductionDialog d(c, m_run->Reference, m_run->Settings);
        d.show();
        // Nothing has been typed yet, so the memo holds the composed question.
        QCOMPARE(test::control<QPlainTextEdit>(d, "LMDMemo1")->toPlainText(), composed);
        // The dialog is left by Next and destroyed at the end of the block, so the next block sees
        // only what the case kept.
        d.next();
    }
    // The vehicle changes: a question nobody edited follows it.
    c.Vehicle.aiMarka = QStringLiteral("ВАЗ 2106");
    {
        IntroductionDialog d(c, m_run->Reference, m_run->Settings);
        auto* LMDMemo1 = test::control<QPlainTextEdit>(d, "LMDMemo1");
        d.show();
        // The recomposed question carries the new make, followed by the comma before the plate.
        QVERIFY(LMDMemo1->toPlainText().contains(QStringLiteral("ВАЗ 2106,")));
        // typeInto only selects in a QLineEdit, so the memo is selected here for the typing to
        // replace the composed text.
        LMDMemo1->selectAll();
        typeInto(LMDMemo1, QStringLiteral("Мой вопрос"));
        // Return inserts a line break into the memo instead of pressing a button, which gives the
        // two-line question.
        QTest::keyClick(LMDMemo1, Qt::Key_Return);
        typeInto(LMDMemo1, QStringLiteral("вторая строка?"));
        d.next();
    }
    {
        IntroductionDialog d(c, m_run->Reference, m_run->Settings);
        d.show();
        // The edited question is no longer recomposed from the vehicle data.
        QCOMPARE(test::control<QPlainTextEdit>(d, "LMDMemo1")->toPlainText(),
                 QStringLiteral("Мой вопрос\nвторая строка?"));
        // Back also stores the question, as the check after the block shows.
        d.back();
        QCOMPARE(d.result(), int(kResultBack));
    }
    QCOMPARE(c.Question.aiVopros, QStringLiteral("Мой вопрос\nвторая строка?"));
}

// Esc stores too: the contract mark follows the request kind, and each tick is in the mask at once.
void TestLitRa::contractAndTicksReachTheCaseOnEsc()
{
    CaseState& c = m_run->Case;
    IntroductionDialog d(c, m_run->Reference, m_run->Settings);
    auto* LitraListBox = test::control<QListWidget>(d, "LitraListBox");
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Index 7 is the contract kind.
    test::control<QComboBox>(d, "cbZayava")->setCurrentIndex(7);
    // Ticking entry 7 adds bit 7 to the mask.
    LitraListBox->item(7)->setCheckState(Qt::Checked);
    // Entries 0 ... 4 cannot be unticked.
    QVERIFY(!(LitraListBox->item(2)->flags() & Qt::ItemIsUserCheckable));
    // Esc rejects the dialog, yet the request kind, the contract mark and the mask are already in
    // the case.
    QTest::keyClick(&d, Qt::Key_Escape);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(c.ai_Zayava.str(), QStringLiteral("договор"));
    QVERIFY(c.Sources.IsContract);
    // 159 is bits 0 to 4, which are always ticked, plus 128 for entry 7.
    QCOMPARE(c.ai_Litra, 159);
    // Neither the ticks nor the request kind make the dialog write a literature list into the user
    // folder.
    QVERIFY(!QFile::exists(userFile(QStringLiteral("data/literature.txt"))));
}

// Add to an empty list (nothing selected: appended), change and delete; the list file of the user's folder follows
// each command and nothing else.
void TestLitRa::literatureEdits()
{
    // The header of an empty list is written where the user's list lives, so the dialog starts
    // with no entries.
    const QByteArray header = LiteratureFileBytes(LiteratureList());
    QVERIFY(QDir().mkpath(userFile(QStringLiteral("data"))));
    test::writeFile(userFile(QStringLiteral("data/literature.txt")), header);
    CaseState& c = m_run->Case;
    IntroductionDialog d(c, m_run->Reference, m_run->Settings);
    auto* LitraListBox = test::control<QListWidget>(d, "LitraListBox");
    d.show();
    // The dialog shows zero entries instead of the program's twelve, so it reads the list in the
    // user folder.
    QCOMPARE(LitraListBox->count(), 0);
    QString shortText;
    QString fullText;
    QSize editorSize;
    // Answers each literature entry editor that opens, using the texts set before the command; any
    // other modal is left unhandled.
    ModalDriver driver([&](QWidget* modal) {
        auto* e = qobject_cast<LiteratureItemDialog*>(modal);
        auto* memFull = test::control<QPlainTextEdit>(e, "memFull");
        if (!e) {
            return false;
        }
        // The editor's size is recorded so its fixed dimensions can be checked.
        editorSize = e->size();
        typeInto(test::control<QLineEdit>(e, "edtShort"), shortText);
        memFull->selectAll();
        typeInto(memFull, fullText);
        QTest::keyClick(memFull, Qt::Key_Return); // Enter is OK
        return true;
    });
    // The driver reads shortText and fullText when the editor opens, so they are set before each
    // command.
    shortText = QStringLiteral("Закон");
    fullText = QStringLiteral("Закон Украины «Об оценке»");
    // With nothing selected, the first entry is appended.
    d.addEntry();
    QCOMPARE(editorSize, QSize(522, 217));
    QCOMPARE(shortNames(LitraListBox), QStringList{QStringLiteral("Закон")});
    LiteratureList written = ParseLiteratureFile(test::readFile(userFile(QStringLiteral("data/literature.txt"))));
    // The file pads the short name with blanks to 34 characters.
    QCOMPARE(written.Short, QStringList{QStringLiteral("Закон").leftJustified(34, u' ')});
    QCOMPARE(written.Full, QStringList{fullText});

    shortText = QStringLiteral("Методика");
    fullText = QStringLiteral("Методика товароведческой экспертизы");
    // Selecting row 0 makes the next Add insert in front of it.
    LitraListBox->setCurrentRow(0);
    d.addEntry(); // before the selected entry
    QCOMPARE(shortNames(LitraListBox), (QStringList{QStringLiteral("Методика"), QStringLiteral("Закон")}));

    shortText = QStringLiteral("Закон 2");
    fullText = QStringLiteral("Закон Украины № 2");
    LitraListBox->setCurrentRow(1);
    // Edit replaces the selected entry in place.
    d.editEntry();
    QCOMPARE(shortNames(LitraListBox), (QStringList{QStringLiteral("Методика"), QStringLiteral("Закон 2")}));
    // FullLabel shows the citation of the current entry.
    QCOMPARE(test::control<QLabel>(d, "FullLabel")->text(), QStringLiteral("Закон Украины № 2"));

    // The delete confirmation offers Yes and receives it from the answerer.
    m_answer = QMessageBox::Yes;
    d.deleteEntry();
    QCOMPARE(m_shown.last().title, QStringLiteral("Подтвердите удаление"));
    QCOMPARE(m_shown.last().text, QStringLiteral("Действительно удалить текущий элемент?"));
    QCOMPARE(shortNames(LitraListBox), QStringList{QStringLiteral("Методика")});
    // After the last row is deleted, the selection moves to the remaining row 0.
    QCOMPARE(LitraListBox->currentRow(), 0);
    // The driver is stopped before the checks, so no later modal is answered by it.
    driver.stop();
    written = ParseLiteratureFile(test::readFile(userFile(QStringLiteral("data/literature.txt"))));
    QCOMPARE(written.Full, QStringList{QStringLiteral("Методика товароведческой экспертизы")});
    // The case's citations follow the file after each command.
    QCOMPARE(c.LiteratureFull, written.Full);
}

// A loaded case brings its own list: leaving the dialog writes no list file; "Добавить" writes the list shown.
void TestLitRa::loadedListLeavesTheFileAlone()
{
    CaseState& c = m_run->Case;
    QString error;
    ReadCaseResult extra;
    // A stored case from the program's ARC folder, read with the cases key.
    QVERIFY2(ReadCase(test::programDir() + QStringLiteral("/ARC/market-value.exp"), m_run->Settings.Keys.cases, false,
                      c, &extra, &error),
             qPrintable(error));
    // AfterCaseLoaded runs as it does after a case is opened. The case brings its own literature
    // list, which is kept here for comparison.
    AfterCaseLoaded(c);
    const QStringList loaded = c.LiteratureShort;
    {
        IntroductionDialog d(c, m_run->Reference, m_run->Settings);
        d.show();
        QCOMPARE(shortNames(test::control<QListWidget>(d, "LitraListBox")), loaded);
        // The number shown is the case's own, not a fresh proposal.
        QCOMPARE(test::control<QLineEdit>(d, "edtAktN")->text(), QStringLiteral("01/08"));
        d.next();
    }
    // Leaving with Next wrote no list, so the user's list file still does not exist.
    QVERIFY(!QFile::exists(userFile(QStringLiteral("data/literature.txt"))));
    IntroductionDialog d(c, m_run->Reference, m_run->Settings);
    d.show();
    ModalDriver driver([&](QWidget* modal) {
        auto* e = qobject_cast<LiteratureItemDialog*>(modal);
        if (!e) {
            return false;
        }
        typeInto(test::control<QLineEdit>(e, "edtShort"), QStringLiteral("Новое"));
        // Only the short name is typed; btnSet accepts the editor with an empty citation.
        test::control<QPushButton>(e, "btnSet")->click();
        return true;
    });
    // No row is selected, so the new entry goes to the end.
    test::control<QListWidget>(d, "LitraListBox")->setCurrentRow(-1);
    d.addEntry();
    driver.stop();
    const LiteratureList written = ParseLiteratureFile(test::readFile(userFile(QStringLiteral("data/literature.txt"))));
    // Once a command edits the list, the whole list shown is written: the case's entries plus the
    // new one.
    QCOMPARE(written.Short.size(), loaded.size() + 1);
}

// The mask holds 31 entries: a loaded list of 32 shows its last entry but cannot tick it, and "Добавить" says
// why it adds nothing.
void TestLitRa::listOfThirtyOneEntries()
{
    CaseState& c = m_run->Case;
    // Pending.Introduction is cleared, and the case is given 32 entries of its own, one more than
    // the mask can tick; the dialog shows all of them.
    c.Pending.Introduction = false;
    c.LiteratureShort.clear();
    c.LiteratureFull.clear();
    for (int i = 0; i < 32; ++i) {
        c.LiteratureShort << QStringLiteral("Источник %1").arg(i);
        c.LiteratureFull << QStringLiteral("Полное название %1").arg(i);
    }
    // Only bit 30 is set, the highest entry the mask holds.
    c.ai_Litra = 1 << 30;
    IntroductionDialog d(c, m_run->Reference, m_run->Settings);
    auto* LitraListBox = test::control<QListWidget>(d, "LitraListBox");
    d.show();
    QCOMPARE(LitraListBox->count(), 32);
    // Entry 30 comes out ticked from bit 30.
    QCOMPARE(LitraListBox->item(30)->checkState(), Qt::Checked);
    QVERIFY(LitraListBox->item(30)->flags() & Qt::ItemIsUserCheckable);
    // Entry 31 has no bit in the mask, so its box cannot be used.
    QVERIFY(!(LitraListBox->item(31)->flags() & Qt::ItemIsUserCheckable));
    m_shown.clear();
    // No ModalDriver is running here, so the test also relies on Add opening no editor; only the
    // message appears.
    d.addEntry();
    QCOMPARE(m_shown.size(), 1);
    // The message states the limit of 31 entries.
    QCOMPARE(m_shown[0].text, QStringLiteral("Список литературы вмещает не более 31 элемента."));
    QCOMPARE(LitraListBox->count(), 32);
    // A refused Add leaves the list as it was and writes nothing.
    QVERIFY(!QFile::exists(userFile(QStringLiteral("data/literature.txt"))));
}

// A list that cannot be written (the user's "data" is a file, not a folder): a message; the program's list stays
// as it was.
void TestLitRa::unwritableListIsTold()
{
    // A plain file named data blocks the creation of the user's data folder, so saving the list
    // has to fail.
    test::writeFile(userFile(QStringLiteral("data")), QByteArray("in the way"));
    const QString programList = test::programDir() + QStringLiteral("/data/literature.txt");
    const QByteArray before = test::readFile(programList);
    IntroductionDialog d(m_run->Case, m_run->Reference, m_run->Settings);
    d.show();
    m_answer = QMessageBox::Yes;
    // Row 11 is the last of the twelve entries.
    test::control<QListWidget>(d, "LitraListBox")->setCurrentRow(11);
    d.deleteEntry();
    // The failure is reported as a critical message after the delete has been confirmed.
    QCOMPARE(m_shown.last().icon, QMessageBox::Critical);
    // The program's own list is not written in place of the user's.
    QCOMPARE(test::readFile(programList), before);
    QCOMPARE(test::readFile(userFile(QStringLiteral("data"))), QByteArray("in the way"));
}

// The owner replaces the sample person, never a person typed.
void TestLitRa::ownerOnlyOverTheSample()
{
    CaseState& c = m_run->Case;
    // A case with an owner and no requester typed yet.
    c.Vehicle.aiVladel = QStringLiteral("Петренко П.П.");
    {
        IntroductionDialog d(c, m_run->Reference, m_run->Settings);
        auto* edtGrazh = test::control<QLineEdit>(d, "edtGrazh");
        d.show();
        // The owner takes the place of the sample requester.
        QCOMPARE(edtGrazh->text(), QStringLiteral("Петренко П.П."));
        // typeInto replaces the owner with a typed requester.
        typeInto(edtGrazh, QStringLiteral("Суд Киевского района"));
        d.next();
    }
    c.Vehicle.aiVladel = QStringLiteral("Сидоренко С.С.");
    IntroductionDialog d(c, m_run->Reference, m_run->Settings);
    d.show();
    // The typed requester stays even though the owner changed.
    QCOMPARE(test::control<QLineEdit>(d, "edtGrazh")->text(), QStringLiteral("Суд Киевского района"));
}

// "Дата оценки" is the valuation date: a change counts the service life anew. The first date of drawing up the run
// confirms is also the appendix's date, once.
void TestLitRa::datesOfTheIntroduction()
{
    CaseState& c = m_run->Case;
    // The made date and the valuation date lie six years apart.
    c.Question.aiDateMade = DaysFromDate(QDate(2005, 1, 1));
    c.Sources.ValuationDate = DaysFromDate(QDate(2011, 1, 1));
    c.aiFullYear = 3; // typed in the vehicle window: stays while the date does
    // The appendix date is still to be set; the first drawing-up date confirmed by Next fills it.
    c.Pending.AppendixDate = true;
    {
        IntroductionDialog d(c, m_run->Reference, m_run->Settings);
        d.show();
        // DateTimePicker1 shows the valuation date.
        QCOMPARE(test::control<QDateEdit>(d, "DateTimePicker1")->date(), QDate(2011, 1, 1));
        d.next();
        // Next without touching the date leaves the typed service life in place.
        QCOMPARE(c.aiFullYear, 3);
        // aiP_Ot takes the drawing-up date, which is the fixed today.
        QCOMPARE(c.Question.aiP_Ot, DaysFromDate(QDate(2026, 3, 17)));
    }
    IntroductionDialog d(c, m_run->Reference, m_run->Settings);
    d.show();
    // The new valuation date is half a year later than before.
    test::control<QDateEdit>(d, "DateTimePicker1")->setDate(QDate(2011, 7, 1));
    // The valuation date reaches the case as soon as it is set, before Next.
    QCOMPARE(c.Sources.ValuationDate, DaysFromDate(QDate(2011, 7, 1)));
    // The service life is recounted from the made date, giving six years and six months in place
    // of the typed 3.
    QCOMPARE(c.aiFullYear, 6);
    QCOMPARE(c.aiFullMonth, 6.0);
    // The new drawing-up date is three days after the fixed today.
    test::control<QDateEdit>(d, "dtSostav")->setDate(QDate(2026, 3, 20));
    d.next();
    QCOMPARE(c.ai_Sostav, DaysFromDate(QDate(2026, 3, 20)));
    // aiP_Ot stays at the first confirmed date, because it is filled only once.
    QCOMPARE(c.Question.aiP_Ot, DaysFromDate(QDate(2026, 3, 17)));
}

// The question dialog: its state from the case, the preview follows the checked button and each item; OK gives
// the case the kind, the items and the text.
void TestLitRa::questionDialog()
{
    CaseState& c = m_run->Case;
    c.Vehicle.aiMarka = QStringLiteral("ВАЗ 2107");
    c.Vehicle.aiGosNomer = QStringLiteral("АХ 1234 ВК");
    // aiKuzov 1 shows the identification number as the body number.
    c.Vehicle.aiKuzov = 1;
    c.Vehicle.aiVin = QStringLiteral("JZX100-1");
    c.Vehicle.aiGodVyp = 2004;
    // Only item 0, the plate, is ticked in the case.
    c.Question.aipm = {true, false, false, false, false, false, false, false, false, false};
    // aiN_Vopr 1 opens the question dialog on the loss-of-value question.
    c.Question.aiN_Vopr = 1;
    IntroductionDialog d(c, m_run->Reference, m_run->Settings);
    d.show();
    // Holds what the driver sees inside the modal question dialog, checked after the dialog
    // closes.
    struct Seen {
        bool shown = false;
        QSize size;
        bool lossChecked = false;
        bool plate = false;
        bool body = false;
        QString loss;
        QString cost;
        QString withYear;
    } seen;
    // Reads the question dialog's state, switches to the market-value question, ticks the year and
    // confirms.
    ModalDriver driver([&](QWidget* modal) {
        auto* q = qobject_cast<QuestionDialog*>(modal);
        auto* memPreview = test::control<QPlainTextEdit>(q, "memPreview");
        if (!q) {
            return false;
        }
        seen.shown = true;
        seen.size = q->size();
        // rbUTS is checked because aiN_Vopr was 1.
        seen.lossChecked = test::control<QRadioButton>(q, "rbUTS")->isChecked();
        seen.plate = test::action(q, "pmGN")->isChecked(); // aipm1 of the case
        seen.body = test::action(q, "pmKuz")->isChecked(); // the body number, by the identification kind
        seen.loss = memPreview->toPlainText();
        // Switching the radio button updates the preview at once.
        test::control<QRadioButton>(q, "rbCost")->setChecked(true);
        seen.cost = memPreview->toPlainText();
        // Triggering the year action appends the year after a comma.
        test::action(q, "pmGVy")->trigger();
        seen.withYear = memPreview->toPlainText();
        // btnSet accepts the dialog and hands the kind, the items and the text to the case.
        test::control<QPushButton>(q, "btnSet")->click();
        return true;
    });
    // Opens the question dialog modally; the driver answers it.
    d.formulateQuestion();
    driver.stop();
    QVERIFY(seen.shown);
    QCOMPARE(seen.size, QSize(360, 356));
    QVERIFY(seen.lossChecked && seen.plate && seen.body);
    QVERIFY2(seen.loss.startsWith(QStringLiteral("Какова величина утери")), qPrintable(seen.loss));
    QVERIFY2(seen.cost.startsWith(QStringLiteral("Какова рыночная стоимость")), qPrintable(seen.cost));
    QVERIFY2(seen.withYear.endsWith(QStringLiteral(", год выпуска 2004?")), qPrintable(seen.withYear));
    // The market-value kind is stored as 0.
    QCOMPARE(c.Question.aiN_Vopr, 0);
    // Item 9 comes from the year. Item 2 is set and item 1 clear, as for aiKuzov 1 with the plate
    // ticked.
    QVERIFY(c.Question.aipm[9] && c.Question.aipm[2] && !c.Question.aipm[1]);
    QCOMPARE(test::control<QPlainTextEdit>(d, "LMDMemo1")->toPlainText(),
             QStringLiteral("Какова рыночная стоимость представленного автомобиля ВАЗ 2107, регистрационный номер "
                            "АХ 1234 ВК, номер кузова JZX100-1, год выпуска 2004?"));
    // The test expects btnQuest1 in bold once a question has been set through the dialog.
    QVERIFY(test::control<QPushButton>(d, "btnQuest1")->font().bold());
}

// The entry editor keeps the citation on one line and the short name within 33 characters; Esc cancels.
void TestLitRa::entryEditor()
{
    // Built with an empty initial text.
    LiteratureItemDialog e(QString(), m_run->Reference, m_run->Settings);
    e.show();
    QCOMPARE(e.windowTitle(), QStringLiteral("Корректировка элемента списка литературы"));
    typeInto(test::control<QLineEdit>(e, "edtShort"), QString(40, u'ж'));
    // typeInto sends 40 letters, but the short name keeps only 33.
    QCOMPARE(e.shortName().size(), 33);
    // Both CRLF and a bare LF are removed rather than replaced by blanks, and the hryvnia sign
    // becomes the abbreviation, as TypedForCp1251 does.
    test::control<QPlainTextEdit>(e, "memFull")->insertPlainText(QStringLiteral("первая\r\nвторая\nтретья ₴"));
    QCOMPARE(e.fullText(), QStringLiteral("перваявтораятретья грн"));
    // Esc rejects the editor.
    QTest::keyClick(&e, Qt::Key_Escape);
    QCOMPARE(e.result(), int(QDialog::Rejected));
}

// "Выбор экспертов": the lists stop at the first empty name; the experts take effect at once, the titles only
// by "Установить".
void TestLitRa::expertsDialog()
{
    // A copy of the reference data, so the changes below do not reach m_run.
    ReferenceData reference = m_run->Reference;
    // Clearing entry 3 cuts the lists there. Entry 4 has a name, but it lies past the first empty
    // one and is not listed.
    reference.ExpertTable[3].FullName.clear();
    reference.ExpertTable[4].FullName = QStringLiteral("Не в списке");
    ExpertSelection s;
    {
        ExpertsDialog d(s, reference, m_run->Settings);
        auto* cbSecond = test::control<QComboBox>(d, "cbSecond");
        // The first expert's list holds entries 1 and 2.
        QCOMPARE(test::control<QComboBox>(d, "cbFirst")->count(), 2);
        // The second expert's list holds one item more, and index 2 is stored below as
        // SecondExpert 2.
        QCOMPARE(cbSecond->count(), 3);
        QCOMPARE(test::control<QComboBox>(d, "cbFirstTitle")->currentText(),
                 QStringLiteral("Специалист-автотоваровед"));
        cbSecond->setCurrentIndex(2);
        // The second title is typed here, but the btnExit press below does not store it.
        test::control<QComboBox>(d, "cbSecondTitle")->setEditText(QStringLiteral("Директор"));
        QVERIFY(test::control<QPlainTextEdit>(d, "memPreview")
                    ->toPlainText()
                    .contains(QStringLiteral(" и эксперту-автотовароведу Мельник")));
        // btnExit leaves the dialog: the expert choice is kept, the title is not.
        test::control<QPushButton>(d, "btnExit")->click();
    }
    QCOMPARE(s.SecondExpert, 2);
    QVERIFY(s.SecondTitle.isEmpty());
    {
        ExpertsDialog d(s, reference, m_run->Settings);
        // The dialog reopens on the stored second expert.
        QCOMPARE(test::control<QComboBox>(d, "cbSecond")->currentIndex(), 2);
        test::control<QComboBox>(d, "cbSecondTitle")->setEditText(QStringLiteral("Директор"));
        // btnSet stores the typed title.
        test::control<QPushButton>(d, "btnSet")->click();
    }
    QCOMPARE(s.SecondTitle.str(), QStringLiteral("Директор"));
}

// F6: the introduction (number, request, question, two experts, a ticked entry), on to the calculation, back, then
// Esc: the conclusion holds all of it.
void TestLitRa::wizardReachesTheConclusion()
{
    CaseState& c = m_run->Case;
    c.Vehicle.aiMarka = QStringLiteral("Toyota Camry 2.4");
    c.Vehicle.aiGosNomer = QStringLiteral("АХ 1234 ВЕ");
    c.Vehicle.aiVin = QStringLiteral("JTNBE40K403012345");
    // WholeRun builds the full run state that the main window needs from the loaded program.
    const std::unique_ptr<RunState> whole = test::WholeRun(*m_run);
    MainWindow w(*whole);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QStringList steps;
    // A single driver answers every modal of the walk, including the experts dialog opened from
    // inside the introduction.
    ModalDriver driver([&](QWidget* modal) {
        if (auto* d = qobject_cast<IntroductionDialog*>(modal)) {
            steps << QStringLiteral("intro");
            // The first introduction fills in its fields and goes on. The second, reached by Back
            // from the calculation, is left with Esc.
            if (steps.count(QStringLiteral("intro")) == 1) {
                typeInto(test::control<QLineEdit>(d, "edtAktN"), QStringLiteral("15/03"));
                test::control<QComboBox>(d, "cbZayava")->setCurrentIndex(1);
                typeInto(test::control<QLineEdit>(d, "edtGrazh"), QStringLiteral("гр. Сидоренко С.С."));
                test::control<QListWidget>(d, "LitraListBox")->item(7)->setCheckState(Qt::Checked);
                test::control<QPushButton>(d, "btnSign")->click(); // the experts dialog, driven below
                test::control<QPushButton>(d, "btnNext")->click();
            } else {
                QTest::keyClick(d, Qt::Key_Escape);
            }
            return true;
        }
        if (auto* e = qobject_cast<ExpertsDialog*>(modal)) {
            // Index 2 picks the second expert; both titles are typed and then stored by btnSet.
            test::control<QComboBox>(e, "cbSecond")->setCurrentIndex(2);
            test::control<QComboBox>(e, "cbFirstTitle")->setEditText(QStringLiteral("Эксперт"));
            test::control<QComboBox>(e, "cbSecondTitle")->setEditText(QStringLiteral("Директор"));
            test::control<QPushButton>(e, "btnSet")->click();
            return true;
        }
        if (auto* r = qobject_cast<MarketValueDialog*>(modal)) {
            steps << QStringLiteral("calculation");
            // Back from the calculation returns to the introduction.
            test::control<QPushButton>(r, "btnBack")->click();
            return true;
        }
        if (auto* p = qobject_cast<DocumentParametersDialog*>(modal)) {
            steps << QStringLiteral("parameters");
            // OK on the parameters builds the conclusion.
            test::control<QPushButton>(p, "btnOk")->click();
            return true;
        }
        return false;
    });
    // The window is activated so that the F6 shortcut, bound to the window, fires.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // F6 starts the walk; the modals run inside this call, and the driver is stopped once it
    // returns.
    QTest::keyClick(&w, Qt::Key_F6);
    driver.stop();
    // Next leads to the calculation and Back returns to the introduction. Esc there still goes on
    // to the parameters and the build, not out of the walk.
    QCOMPARE(steps, (QStringList{QStringLiteral("intro"), QStringLiteral("calculation"), QStringLiteral("intro"),
                                 QStringLiteral("parameters")}));
    const QString text = w.editor()->toPlainText();
    // Each piece comes from the first introduction: the number, the request kind at index 1, the
    // requester, the composed question, both experts and the citation of entry 7.
    for (const QString& piece :
         {QStringLiteral("15/03"), QStringLiteral("письмо"), QStringLiteral("гр. Сидоренко С.С."),
          QStringLiteral("Какова рыночная стоимость представленного автомобиля Toyota Camry 2.4"),
          QStringLiteral("Коваленко Игорю Петровичу"), QStringLiteral(" и эксперту-автотовароведу Мельник Ольге"),
          QStringLiteral("Закон Украины «Об оценке имущества")}) {
        QVERIFY2(text.contains(piece), qPrintable(piece));
    }
    // Entries 5, 6 and 11 are not ticked.
    QVERIFY(!text.contains(QStringLiteral("Национальный стандарт № 1 «Общие")));
    QVERIFY(!text.contains(QStringLiteral("Пособие по оценке стоимости")));
    // Both the typed titles and the experts' initials appear in the conclusion.
    QVERIFY(text.contains(QStringLiteral("Эксперт")) && text.contains(QStringLiteral("И.П. Коваленко")));
    QVERIFY(text.contains(QStringLiteral("Директор")) && text.contains(QStringLiteral("О.В. Мельник")));
}

// The letterhead edited and saved heads the next build; the other streams of "data\data.dat" stay byte for byte.
void TestLitRa::letterheadHeadsTheNextBuild()
{
    QByteArray letterhead;
    QString error;
    // The letterhead stream is read from the program's container with the data key.
    QVERIFY(ReadLetterheadFile(test::programDir() + QStringLiteral("/data/data.dat"), m_run->Settings.Keys.data,
                               &letterhead, &error));
    {
        LetterheadEditor d(letterhead, m_run->Settings);
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("Шапка для отчета"));
        // A cursor at the start of the document, so the new text heads the letterhead.
        QTextCursor cursor(test::control<DocumentEditor>(d, "editor")->document());
        cursor.insertText(QStringLiteral("НОВАЯ ШАПКА БЮРО "));
        QVERIFY(d.isChanged());
        // save writes the container and clears the changed state.
        QVERIFY(d.save());
        QVERIFY(!d.isChanged());
    }
    // The saved container is the user's copy; the program's own file serves below as the
    // comparison.
    const QString saved = userFile(QStringLiteral("data/data.dat"));
    QVERIFY(QFile::exists(saved));
    NamedStreams before;
    NamedStreams after;
    // Both containers are opened compressed and encrypted with the same key.
    for (NamedStreams* s : {&before, &after}) {
        s->Compressed = true;
        s->Encrypted = true;
        s->Key = m_run->Settings.Keys.data;
    }
    QVERIFY(before.LoadFromFile(test::programDir() + QStringLiteral("/data/data.dat")));
    QVERIFY(after.LoadFromFile(saved));
    QCOMPARE(after.Names(), before.Names());
    // Both containers have the same stream names, and every stream except the letterhead matches
    // byte for byte.
    for (const QString& name : before.Names()) {
        // Hut is the stream the editor changed.
        if (name != QStringLiteral("Hut")) {
            QVERIFY2(after.GetStream(name) == before.GetStream(name), qPrintable(name));
        }
    }
    // A new main window, built after the save, makes the next build.
    const std::unique_ptr<RunState> whole = test::WholeRun(*m_run);
    MainWindow w(*whole);
    w.show();
    ModalDriver driver([](QWidget* modal) {
        if (auto* p = qobject_cast<DocumentParametersDialog*>(modal)) {
            test::control<QPushButton>(p, "btnOk")->click();
            return true;
        }
        return false;
    });
    // rebuildReport runs the parameters dialog, which the driver answers, and then builds.
    QVERIFY(w.rebuildReport());
    driver.stop();
    QVERIFY(w.editor()->toPlainText().startsWith(QStringLiteral("НОВАЯ ШАПКА БЮРО")));
}

// A failed write keeps the old file; an unreadable "data\data.dat" keeps the editor closed.
void TestLitRa::letterheadFailures()
{
    const QString saved = userFile(QStringLiteral("data/data.dat"));
    QString error;
    // The target is a folder: the write fails, the program's file is untouched.
    QVERIFY(QDir().mkpath(saved));
    // The target is a directory, so the replacement cannot be written and the error text is
    // filled.
    QVERIFY(!ReplaceLetterhead(test::programDir() + QStringLiteral("/data/data.dat"), saved, m_run->Settings.Keys.data,
                               QByteArray("{\\rtf1 x}"), &error));
    QVERIFY(!error.isEmpty());
    // rmdir succeeds only on an empty folder, so this also shows the failed write left nothing
    // inside it.
    QVERIFY(QDir().rmdir(saved));

    // A file in the user folder that is not a container.
    test::writeFile(saved, QByteArray("not a container"));
    const std::unique_ptr<RunState> whole = test::WholeRun(*m_run);
    MainWindow w(*whole);
    w.show();
    bool editorOpened = false;
    // Should the editor open, it is closed at once so the test does not hang, and the flag records
    // that it opened.
    ModalDriver driver([&](QWidget* modal) {
        if (auto* d = qobject_cast<LetterheadEditor*>(modal)) {
            editorOpened = true;
            d->done(0);
            return true;
        }
        return false;
    });
    // btnHeader opens the letterhead editor from the main window.
    test::action(w, "btnHeader")->trigger();
    driver.stop();
    // The unreadable container stops the editor from opening.
    QVERIFY(!editorOpened);
    QVERIFY(!m_shown.isEmpty());
    QCOMPARE(m_shown.last().icon, QMessageBox::Critical);
    // The broken file is not overwritten.
    QCOMPARE(test::readFile(saved), QByteArray("not a container"));
}

// QTEST_MAIN creates a QApplication, which the widgets these tests show need.
QTEST_MAIN(TestLitRa)
#include "tst_introduction_dialog.moc"
