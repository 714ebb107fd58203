// Tests of "Сохранить", "Загрузить", "Новое" and "Выход" with case files: the dialogs, the questions, the case
// and the document coming back, broken files, and no work lost without a question.
#include "app/forms/main_window.h"
#include "app/forms/startup.h"
#include "case/case_extras.h"
#include "case/forms/saveload.h"
#include "case/saveload.h"
#include "container/named_streams.h"
#include "document/rtf_reader.h"
#include "platform/program_paths.h"
#include "platform/save_file.h"
#include "reference/run_state.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/codepage.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <cerrno>

using namespace qvx;

class TestCaseCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void saveNewLoad();
    void overwriteQuestion();
    void brokenFileLeavesEverything();
    void failingDocumentLeavesEverything();
    void documentInAnotherFormat();
    void failedSaveSaysSo();
    void damagedFileIsNeverOpenedSilently();
    void changesAreNotLostWithoutAQuestion();
    void debugView();
    void sampleCasesBuildTheirConclusions();

private:
    void answerBoxes(QList<QMessageBox::StandardButton> answers)
    {
        m_answers = answers;
        MessageBoxes::setAnswerer([this](const ShownMessage& m) {
            m_shown << m;
            return m_answers.isEmpty() ? QMessageBox::Ok : m_answers.takeFirst();
        });
    }
    void answerFiles(const QString& path)
    {
        FileDialogs::setAnswerer(
            [this, path](FileDialogs::Mode, const QString&, const QString& folder, const QString& proposed) {
                m_folder = folder;
                m_proposed = proposed;
                return path;
            });
    }

    std::unique_ptr<QTemporaryDir> m_user;
    QList<ShownMessage> m_shown;
    QList<QMessageBox::StandardButton> m_answers;
    QString m_folder;
    QString m_proposed;
    std::unique_ptr<RunState> m_run;
};

void TestCaseCommands::init()
{
    m_user = std::make_unique<QTemporaryDir>();
    ProgramPaths::setRoots(test::programDir(), m_user->path());
    m_shown.clear();
    answerBoxes({});
    m_run = std::make_unique<RunState>();
    QVERIFY(LoadProgramData(*m_run, nullptr));
    QVERIFY(test::restoreEnvironmentNumbers());
    m_run->Case = CaseState();
}

void TestCaseCommands::cleanup()
{
    test::ResetTestSeams();
    m_run.reset();
}

void TestCaseCommands::saveNewLoad()
{
    TfrmMain w(*m_run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    CaseState& c = m_run->Case;
    c.ai_AktN = QStringLiteral("12/3,4");
    c.TrSredstvo.aiMarka = QStringLiteral("ВАЗ 2107");
    c.Vopros.aiPrice = 3200;
    c.Vopros.aiVopros = QStringLiteral("Первая строка\nвторая строка");
    w.editor()->setPlainText(QStringLiteral("Текст заключения эксперта"));
    const QString path = m_user->filePath(QStringLiteral("case.exp"));
    answerFiles(path);
    QTest::keyClick(&w, Qt::Key_F2);
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(m_shown.isEmpty());
    QVERIFY(m_folder.endsWith(QStringLiteral("/ARC")));
    QVERIFY(m_folder.startsWith(m_user->path())); // the user's folder, with the sample cases copied in
    QVERIFY(m_proposed.contains(QStringLiteral("12-3-4_ВАЗ 2107_")));
    QVERIFY(!w.isModified());

    answerBoxes({QMessageBox::Yes});
    QTest::keyClick(&w, Qt::Key_F4); // nothing changed since the save: only New's own question
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(c.Vopros.aiPrice, 0.0);
    QVERIFY(w.editor()->toPlainText().isEmpty());

    m_shown.clear();
    QTest::keyClick(&w, Qt::Key_F3);
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(c.Vopros.aiPrice, 3200.0);
    QCOMPARE(c.TrSredstvo.aiMarka.str(), QStringLiteral("ВАЗ 2107"));
    QCOMPARE(c.Vopros.aiVopros, QStringLiteral("Первая строка\nвторая строка"));
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("Текст заключения эксперта"));
    QVERIFY(!c.Flags.AktNDefault);
    QVERIFY(c.Flags.MetricRefresh);
    QVERIFY(!w.isModified());
}

void TestCaseCommands::overwriteQuestion()
{
    TfrmMain w(*m_run);
    const QString path = m_user->filePath(QStringLiteral("old.exp"));
    test::writeFile(path, "old file");
    answerFiles(path);
    answerBoxes({QMessageBox::Cancel});
    QVERIFY(!w.saveCase());
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Файл с ТАКИМ именем уже существует.\nПЕРЕЗАПИСАТЬ?"));
    QCOMPARE(m_shown[0].title, QStringLiteral("Возникла проблема..."));
    QCOMPARE(m_shown[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(test::readFile(path), QByteArray("old file"));
    answerBoxes({QMessageBox::Yes});
    QVERIFY(w.saveCase());
    QCOMPARE(test::readFile(path).left(2), QByteArray("&*"));
}

void TestCaseCommands::brokenFileLeavesEverything()
{
    TfrmMain w(*m_run);
    CaseState& c = m_run->Case;
    c.Vopros.aiPrice = 777;
    c.Options.VatNote = true;
    c.Signers.SecondExpert = 2;
    c.Sources.OdometerReadingText = QStringLiteral("12345");
    c.Sources.PresentOptions = {QStringLiteral("Люк : s (2006)")};
    w.editor()->setPlainText(QStringLiteral("мой текст"));
    const QString path = m_user->filePath(QStringLiteral("broken.exp"));
    test::writeFile(path, "&*not a case file at all");
    answerFiles(path);
    answerBoxes({QMessageBox::No}); // do not save the changes first
    QVERIFY(!w.loadCase());
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown[1].icon, QMessageBox::Critical);
    QVERIFY(m_shown[1].text.contains(QStringLiteral("не является сохраненным заключением")));
    QCOMPARE(m_run->Case.Vopros.aiPrice, 777.0);
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("мой текст"));
    const QStringList before = CaseExtraLines(c);
    // A bad value in the middle of a real case file: the same.
    m_shown.clear();
    QVERIFY(!w.loadCaseFile(qEnvironmentVariable("QVX_BUILT_TEST_DATA") + QStringLiteral("/cases/v30-bad-value.exp")));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_run->Case.Vopros.aiPrice, 777.0);
    QCOMPARE(CaseExtraLines(c), before);
    // A good one loads with its document, and with it every value of the case: a file without the values of
    // the extra stream leaves none of the previous case's.
    QVERIFY(w.loadCaseFile(qEnvironmentVariable("QVX_BUILT_TEST_DATA") + QStringLiteral("/cases/v30-market.exp")));
    QCOMPARE(m_run->Case.Vopros.aiPrice, 3200.0);
    QVERIFY(w.editor()->toPlainText().contains(QStringLiteral("Demo conclusion text.")));
    // (The registration date's text follows the file's date.)
    CaseState fresh;
    fresh.Sources.RegistrationDocumentDate = QStringLiteral("20.05.2004");
    // The case text's ai_Expert is the first signer.
    QCOMPARE(c.ai_Expert, 1);
    fresh.Signers.FirstExpert = 1;
    QCOMPARE(CaseExtraLines(c), CaseExtraLines(fresh));
    QVERIFY(c.Sources.PresentOptions.isEmpty());
}

// A file whose document cannot be read (larger than a case file may be) loads nothing: not the case values, not
// the report options, experts and sources of its extra stream, which are read before the document.
void TestCaseCommands::failingDocumentLeavesEverything()
{
    TfrmMain w(*m_run);
    CaseState& c = m_run->Case;
    c.Vopros.aiPrice = 777;
    w.editor()->setPlainText(QStringLiteral("мой текст"));
    w.markSaved();
    const QStringList before = CaseTextLines(c) + CaseExtraLines(c);

    CaseState other;
    other.Vopros.aiPrice = 5000;
    other.Options.VatNote = true;
    other.Signers.SecondExpert = 3;
    other.Sources.PlateKind = 0;
    other.Sources.OdometerReadingText = QStringLiteral("54321");
    QByteArray document = QByteArrayLiteral("{\\rtf1 ");
    document.resize(kMaxRtfSize + 1, ' ');
    TNamedStreams file;
    file.Compressed = false; // stored as it is: no time spent packing a quarter of a gigabyte
    file.AddStream(QString::fromLatin1(kStreamCaseText), toCp1251(CaseTextLines(other).join(QStringLiteral("\r\n"))));
    file.AddStream(QString::fromLatin1(kStreamExtra), toCp1251(CaseExtraLines(other).join(QStringLiteral("\r\n"))));
    file.AddStream(QString::fromLatin1(kStreamDocument), document);
    document.clear();
    const QString path = m_user->filePath(QStringLiteral("huge.exp"));
    QVERIFY(file.SaveToFile(path));
    file.ClearStreams();

    QVERIFY(!w.loadCaseFile(path));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, QMessageBox::Critical);
    // A case file of that size is refused before it is read, with the limit named.
    QVERIFY2(m_shown[0].text.contains(QStringLiteral("64 МБ")), qPrintable(m_shown[0].text));
    QCOMPARE(CaseTextLines(c) + CaseExtraLines(c), before);
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("мой текст"));
    QVERIFY(!w.isModified());
}

// Case files of the system this program replaces keep the editor component's own format in "Rich": the values
// load, the document stays empty, the user is told once, and the file is not touched.
void TestCaseCommands::documentInAnotherFormat()
{
    TfrmMain w(*m_run);
    w.editor()->setPlainText(QStringLiteral("мой текст"));
    w.markSaved();
    CaseState other;
    other.ai_AktN = QStringLiteral("7/11");
    other.Vopros.aiPrice = 4100;
    TNamedStreams file;
    file.Encrypted = true;
    file.Key = m_run->Settings.Keys.cases;
    file.AddStream(QString::fromLatin1(kStreamCaseText), toCp1251(CaseTextLines(other).join(QStringLiteral("\r\n"))));
    file.AddStream(QString::fromLatin1(kStreamDocument), QByteArray("-8\x01\x02 RichView document\x00\x05", 24));
    const QString path = m_user->filePath(QStringLiteral("old-system.exp"));
    QVERIFY(file.SaveToFile(path));
    const QByteArray bytes = test::readFile(path);

    QVERIFY(w.loadCaseFile(path));
    QCOMPARE(m_run->Case.ai_AktN.str(), QStringLiteral("7/11"));
    QCOMPARE(m_run->Case.Vopros.aiPrice, 4100.0);
    QVERIFY(w.editor()->document()->isEmpty());
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Текст заключения в этом файле записан в другом формате и не загружен; "
                                             "постройте заключение заново."));
    QCOMPARE(test::readFile(path), bytes);
    QVERIFY(!w.isModified());
    // Saved again while the editor is empty, the file keeps the document the other program wrote.
    answerFiles(path);
    answerBoxes({QMessageBox::Yes});
    QVERIFY(w.saveCase());
    TNamedStreams saved;
    saved.Key = m_run->Settings.Keys.cases;
    QVERIFY(saved.LoadFromFile(path));
    QCOMPARE(saved.GetStream(QString::fromLatin1(kStreamDocument)),
             file.GetStream(QString::fromLatin1(kStreamDocument)));
    m_shown.clear();
    // The next activation does not put the welcome page in its place.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.editor()->document()->isEmpty());

    // In Ukrainian the same, in Ukrainian.
    m_shown.clear();
    m_run->Settings.Ukr = true;
    const test::MessageLanguage ukrainian(true);
    QVERIFY(w.loadCaseFile(path));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Текст висновку в цьому файлі записаний в іншому форматі і не "
                                             "завантажений; побудуйте висновок заново."));
}

void TestCaseCommands::failedSaveSaysSo()
{
    TfrmMain w(*m_run);
    test::writeFile(m_user->filePath(QStringLiteral("plain")), "a file, not a folder");
    answerFiles(m_user->filePath(QStringLiteral("plain/case.exp")));
    QVERIFY(!w.saveCase());
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(m_shown[0].text.startsWith(QStringLiteral("Не удалось сохранить заключение")));
    QCOMPARE(test::readFile(m_user->filePath(QStringLiteral("plain"))), QByteArray("a file, not a folder"));

    // A disk that fills up under the save of a case saved before: the file and the reason told, the file saved
    // before whole, the case still counted as changed.
    const QString path = m_user->filePath(QStringLiteral("case.exp"));
    answerFiles(path);
    QVERIFY(w.saveCase());
    const QByteArray saved = test::readFile(path);
    w.editor()->setPlainText(QStringLiteral("правка"));
    QVERIFY(w.isModified());
    setSaveFaults([](SaveStep step, const QString&) { return step == SaveStep::Write ? ENOSPC : 0; });
    m_shown.clear();
    answerBoxes({QMessageBox::Yes}); // overwrite
    QVERIFY(!w.saveCase());
    QVERIFY(!m_shown.isEmpty());
    QVERIFY2(m_shown.last().text.contains(QDir::toNativeSeparators(path)), qPrintable(m_shown.last().text));
    QVERIFY2(m_shown.last().text.contains(QStringLiteral("Недостаточно места на диске.")),
             qPrintable(m_shown.last().text));
    QVERIFY(w.isModified());
    QCOMPARE(test::readFile(path), saved);
}

// A case file changed after it was written: the window says so and, asked, opens what still reads as a new case
// that is not saved; declined, nothing changes.
void TestCaseCommands::damagedFileIsNeverOpenedSilently()
{
    CaseState written;
    written.Vopros.aiPrice = 3200;
    written.TrSredstvo.aiMarka = QStringLiteral("ВАЗ 2107");
    TNamedStreams plain;
    plain.Key = m_run->Settings.Keys.cases;
    QVERIFY(plain.LoadFromBytes(CaseFileBytes(written, nullptr, plain.Key)));
    plain.Compressed = false;
    plain.Encrypted = false;
    QByteArray bytes = plain.SaveToBytes();
    const qsizetype at = bytes.indexOf("aiPrice :3200");
    QVERIFY(at > 0);
    bytes[at + 9] = '9';
    const QString path = m_user->filePath(QStringLiteral("damaged.exp"));
    test::writeFile(path, bytes);

    TfrmMain w(*m_run);
    m_run->Case.Vopros.aiPrice = 777;
    w.markSaved();
    answerBoxes({QMessageBox::No});
    QVERIFY(!w.loadCaseFile(path));
    QCOMPARE(m_shown.size(), 1);
    QVERIFY2(m_shown[0].text.contains(QStringLiteral("поврежден")), qPrintable(m_shown[0].text));
    QCOMPARE(m_run->Case.Vopros.aiPrice, 777.0);

    m_shown.clear();
    answerBoxes({QMessageBox::Yes});
    QVERIFY(w.loadCaseFile(path));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_run->Case.Vopros.aiPrice, 9200.0);
    QCOMPARE(m_run->Case.TrSredstvo.aiMarka.str(), QStringLiteral("ВАЗ 2107"));
    QVERIFY(w.isModified());
    QCOMPARE(test::readFile(path), bytes);
}

void TestCaseCommands::changesAreNotLostWithoutAQuestion()
{
    TfrmMain w(*m_run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!w.isModified());
    w.editor()->setPlainText(QStringLiteral("правка"));
    QVERIFY(w.isModified());
    // Exit: the confirmation, then the question about the changes; Cancel keeps the window.
    answerBoxes({QMessageBox::Ok, QMessageBox::Cancel});
    w.btnExit->trigger();
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown[1].text, QStringLiteral("Сохранить изменения?"));
    QVERIFY(w.isVisible());
    // New: Yes to New, No to saving: the changes go.
    m_shown.clear();
    answerBoxes({QMessageBox::Yes, QMessageBox::No});
    w.newCase();
    QCOMPARE(m_shown.size(), 2);
    QVERIFY(w.editor()->toPlainText().isEmpty());
    QVERIFY(!w.isModified());
    // A case value changed counts too.
    m_run->Case.Vopros.aiGk = 3;
    QVERIFY(w.isModified());
}

void TestCaseCommands::debugView()
{
    m_run->Case.ai_AktN = QStringLiteral("5/10");
    TfrmSaveLoad form;
    form.showCase(m_run->Case);
    QCOMPARE(form.windowTitle(), QStringLiteral("Отладочная информация"));
    const QStringList lines = form.memCaseText->toPlainText().split(u'\n');
    QCOMPARE(lines[0], QStringLiteral("aiVERSION :3.0"));
    QCOMPARE(lines[2], QStringLiteral("ai_AktN :5/10"));
    QVERIFY(!QFileInfo::exists(QStringLiteral("deb.stm")));
}

// The sample cases load and rebuild their conclusions in the program; this suite runs under uk_UA.UTF-8 too,
// and no number may come out with a decimal comma.
void TestCaseCommands::sampleCasesBuildTheirConclusions()
{
    TfrmMain w(*m_run);
    const QDir arc(test::programDir() + QStringLiteral("/ARC"));
    const QRegularExpression decimalComma(QStringLiteral("\\d,\\d"));
    for (const QString& name : arc.entryList({QStringLiteral("*.exp")}, QDir::Files)) {
        QVERIFY2(w.loadCaseFile(arc.filePath(name)), qPrintable(name));
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
            }
        });
        QVERIFY(w.rebuildReport());
        const QString text = w.editor()->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("ВЫВОД")), qPrintable(name));
        const QRegularExpressionMatch comma = decimalComma.match(text);
        QVERIFY2(!comma.hasMatch(), qPrintable(name + QStringLiteral(": ") + text.mid(comma.capturedStart() - 40, 80)));
    }
    QVERIFY(m_shown.isEmpty());
}

QTEST_MAIN(TestCaseCommands)
#include "tst_case_commands.moc"
