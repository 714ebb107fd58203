// Tests of "Сохранить", "Сохранить как…", "Загрузить", "Новое" and "Выход" with case files: the dialogs, the
// questions, the case and the document coming back, the opened file written back in place (and what stops that),
// the title and the status line, the case folder, broken files, and no work lost without a question.
#include "app/forms/main_window.h"
#include "valuation/market_value.h"
#include "app/forms/startup.h"
#include "case/case_extras.h"
#include "case/case_photos.h"
#include "case/forms/case_text_dialog.h"
#include "case/case_file.h"
#include "container/named_streams.h"
#include "document/rtf_reader.h"
#include "platform/program_paths.h"
#include "platform/save_file.h"
#include "reference/run_state.h"
#include "support/controls.h"
#include "support/temporary_documents.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/codepage.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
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
    void saveWritesTheOpenedFile_data();
    void saveWritesTheOpenedFile();
    void saveAsWritesANewFile();
    void saveFallsBackToSaveAs_data();
    void saveFallsBackToSaveAs();
    void fileChangedOnDisk_data();
    void fileChangedOnDisk();
    void saveWaitsForAnotherWriter();
    void titleFollowsTheCase();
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

    // A sample case copied into a folder of the test's, beside another one; its path.
    QString openedCopy(MainWindow& w)
    {
        const QString folder = m_user->filePath(QStringLiteral("Дела"));
        QDir().mkpath(folder);
        for (const char* name : {"market-value.exp", "body-damage.exp"}) {
            const QString copy = QDir(folder).filePath(QString::fromLatin1(name));
            QFile::copy(test::programDir() + QStringLiteral("/ARC/") + QString::fromLatin1(name), copy);
            QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        }
        const QString path = QDir(folder).filePath(QStringLiteral("market-value.exp"));
        if (!w.loadCaseFile(path)) {
            return QString();
        }
        return path;
    }
    // The case file's document as text.
    QString documentText(const QString& path)
    {
        CaseState c;
        ReadCaseResult result;
        QString error;
        if (!ReadCase(path, m_run->Settings.Keys.cases, false, c, &result, &error)) {
            return error;
        }
        QTextDocument document;
        StyleCatalogue catalogue = StyleCatalogue::defaults();
        documentFromRtf(result.document, &document, &catalogue, RtfStyles::Replace, &error);
        return document.toPlainText();
    }
    // Types a word at the end of the document, as the user does.
    void typeWord(MainWindow& w, const QString& word)
    {
        w.editor()->setFocus();
        w.editor()->moveCursor(QTextCursor::End);
        // Key by key with the character's text: QTest::keyClicks takes Latin-1 only.
        for (const QChar ch : word) {
            QTest::sendKeyEvent(QTest::Click, w.editor(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        QCoreApplication::processEvents(); // the modified mark follows
    }

    std::unique_ptr<test::TemporaryDocuments> m_documents;
    std::unique_ptr<QTemporaryDir> m_user;
    QList<ShownMessage> m_shown;
    QList<QMessageBox::StandardButton> m_answers;
    QString m_folder;
    QString m_proposed;
    std::unique_ptr<RunState> m_run;
};

void TestCaseCommands::init()
{
    m_documents = std::make_unique<test::TemporaryDocuments>();
    m_user = std::make_unique<QTemporaryDir>();
    ProgramPaths::setRoots(test::programDir(), m_user->path());
    m_shown.clear();
    answerBoxes({});
    m_run = std::make_unique<RunState>();
    QVERIFY(LoadProgramData(*m_run, nullptr));
    QVERIFY(test::restoreEnvironmentNumbers());
    m_run->Case.replace(CaseState(), QString());
}

void TestCaseCommands::cleanup()
{
    test::ResetTestSeams();
    m_run.reset();
    m_documents.reset();
}

void TestCaseCommands::saveNewLoad()
{
    MainWindow w(*m_run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    m_run->Case.modify([&](CaseState& c) {
        c.ai_AktN = QStringLiteral("12/3,4");
        c.Vehicle.aiMarka = QStringLiteral("ВАЗ 2107");
        c.Question.aiPrice = 3200;
        c.Question.aiVopros = QStringLiteral("Первая строка\nвторая строка");
    });
    const CaseState& c = m_run->Case.state();
    w.editor()->setPlainText(QStringLiteral("Текст заключения эксперта"));
    const QString path = m_user->filePath(QStringLiteral("case.exp"));
    answerFiles(path);
    QVERIFY(!QFileInfo::exists(m_documents->caseFolder()));
    QTest::keyClick(&w, Qt::Key_F2);
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(m_shown.isEmpty());
    // A new case asks for its name, in the case folder of the documents, made at this first save with the sample
    // cases in it.
    QCOMPARE(m_folder, m_documents->caseFolder());
    QCOMPARE(QDir(m_folder).entryList({QStringLiteral("*.exp")}, QDir::Files),
             QDir(test::programDir() + QStringLiteral("/ARC")).entryList({QStringLiteral("*.exp")}, QDir::Files));
    QVERIFY(m_proposed.contains(QStringLiteral("12-3-4_ВАЗ 2107_")));
    QVERIFY(!w.isModified());
    QCOMPARE(w.caseFile(), path);
    QVERIFY(test::control<QLabel>(w, "lblStatus")->text().contains(QDir::toNativeSeparators(path)));

    answerBoxes({QMessageBox::Yes});
    QTest::keyClick(&w, Qt::Key_F4); // nothing changed since the save: only New's own question
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(c.Question.aiPrice, 0.0);
    QVERIFY(w.editor()->toPlainText().isEmpty());

    m_shown.clear();
    QTest::keyClick(&w, Qt::Key_F3);
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(c.Question.aiPrice, 3200.0);
    QCOMPARE(c.Vehicle.aiMarka.str(), QStringLiteral("ВАЗ 2107"));
    QCOMPARE(c.Question.aiVopros, QStringLiteral("Первая строка\nвторая строка"));
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("Текст заключения эксперта"));
    QVERIFY(!c.Pending.Introduction);
    QVERIFY(!c.Pending.VehicleDates);
    QVERIFY(!w.isModified());

    // Ctrl+O opens a case as F3 does.
    answerBoxes({QMessageBox::Yes});
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(c.Question.aiPrice, 0.0);
    m_shown.clear();
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(c.Question.aiPrice, 3200.0);
    QCOMPARE(w.caseFile(), path);
}

void TestCaseCommands::saveWritesTheOpenedFile_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier);
}

// An opened case, a word typed, the key pressed: that file changes, no other, no dialog; the mark clears and the
// status line names the file.
void TestCaseCommands::saveWritesTheOpenedFile()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    MainWindow w(*m_run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QString path = openedCopy(w);
    QVERIFY(!path.isEmpty());
    const QString other = QDir(QFileInfo(path).absolutePath()).filePath(QStringLiteral("body-damage.exp"));
    const QByteArray before = test::readFile(path);
    const QByteArray otherBefore = test::readFile(other);
    bool asked = false;
    FileDialogs::setAnswerer([&](FileDialogs::Mode, const QString&, const QString&, const QString&) {
        asked = true;
        return QString();
    });
    typeWord(w, QStringLiteral("Оформлено"));
    QVERIFY(w.isWindowModified());

    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!asked);
    QVERIFY(m_shown.isEmpty());
    QVERIFY(test::readFile(path) != before);
    QVERIFY(documentText(path).endsWith(QStringLiteral("Оформлено")));
    QCOMPARE(test::readFile(other), otherBefore);
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("body-damage.exp"), QStringLiteral("market-value.exp")}));
    QVERIFY(!w.isModified());
    QVERIFY(!w.isWindowModified());
    QCOMPARE(w.caseFile(), path);
    QVERIFY(test::control<QLabel>(w, "lblStatus")->text().contains(QDir::toNativeSeparators(path)));
}

// "Сохранить как…": a new name proposed in the folder of the case's file; the new file is written, the old one
// stays, and from then on "Сохранить" writes the new one.
void TestCaseCommands::saveAsWritesANewFile()
{
    MainWindow w(*m_run);
    auto* pmSave = test::control<QMenu>(w, "pmSave");
    auto* miSaveAs = test::action(w, "miSaveAs");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(test::action(w, "btnSave")->menu(), pmSave);
    QCOMPARE(pmSave->actions(), (QList<QAction*>{test::action(w, "miSave"), miSaveAs}));
    QCOMPARE(miSaveAs->text(), QStringLiteral("Сохранить как…"));
    const QString path = openedCopy(w);
    QVERIFY(!path.isEmpty());
    const QByteArray before = test::readFile(path);
    const QString folder = QFileInfo(path).absolutePath();
    const QString copy = QDir(folder).filePath(QStringLiteral("повторное.exp"));
    answerFiles(copy);
    typeWord(w, QStringLiteral("Дополнено"));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_folder, folder);
    QCOMPARE(m_proposed, QDir(folder).filePath(ProposedCaseFileName(m_run->Case.state())));
    QVERIFY(documentText(copy).endsWith(QStringLiteral("Дополнено")));
    QCOMPARE(test::readFile(path), before);
    QCOMPARE(w.caseFile(), copy);
    QVERIFY(w.windowTitle().startsWith(QStringLiteral("повторное.exp[*] - ")));
    QVERIFY(!w.isWindowModified());

    // The next F2 writes the new file without a dialog.
    answerFiles(QString());
    m_folder.clear();
    typeWord(w, QStringLiteral(" ещё"));
    QTest::keyClick(&w, Qt::Key_F2);
    QVERIFY(m_folder.isEmpty());
    QVERIFY(documentText(copy).endsWith(QStringLiteral("Дополнено ещё")));
    QCOMPARE(test::readFile(path), before);
    QVERIFY(m_shown.isEmpty());
}

void TestCaseCommands::saveFallsBackToSaveAs_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("says");
    QTest::newRow("vanished") << "vanished"
                              << "не найден: его удалили или переместили";
    QTest::newRow("read-only") << "read-only"
                               << "доступен только для чтения";
}

// A file that is gone or read-only: "Сохранить" says why and asks for a name; the case then belongs to the file
// chosen.
void TestCaseCommands::saveFallsBackToSaveAs()
{
    QFETCH(QString, fault);
    QFETCH(QString, says);
    MainWindow w(*m_run);
    const QString path = openedCopy(w);
    QVERIFY(!path.isEmpty());
    if (fault == QStringLiteral("vanished")) {
        QVERIFY(QFile::remove(path));
    } else {
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    const QByteArray before = fault == QStringLiteral("vanished") ? QByteArray() : test::readFile(path);
    m_run->Case.modify([&](CaseState& c) { c.Question.aiPrice = 4321; });
    const QString elsewhere = m_user->filePath(QStringLiteral("elsewhere.exp"));
    answerFiles(elsewhere);
    QVERIFY(w.saveCase());
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, QMessageBox::Warning);
    QVERIFY2(m_shown[0].text.contains(QDir::toNativeSeparators(path)) && m_shown[0].text.contains(says),
             qPrintable(m_shown[0].text));
    QVERIFY(m_shown[0].text.endsWith(QStringLiteral("Укажите, куда сохранить заключение.")));
    QCOMPARE(m_folder, QFileInfo(path).absolutePath());
    QCOMPARE(w.caseFile(), elsewhere);
    CaseState saved;
    QVERIFY(ReadCase(elsewhere, m_run->Settings.Keys.cases, false, saved, nullptr, nullptr));
    QCOMPARE(saved.Question.aiPrice, 4321.0);
    if (fault == QStringLiteral("vanished")) {
        QVERIFY(!QFileInfo::exists(path));
    } else {
        QCOMPARE(test::readFile(path), before);
    }
}

void TestCaseCommands::fileChangedOnDisk_data()
{
    QTest::addColumn<QString>("change"); // "another case", "touched", "same size and time"
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("written"); // "ours", "theirs and a copy", "theirs"
    QTest::newRow("replace") << "another case" << int(QMessageBox::Save) << "ours";
    QTest::newRow("save as") << "another case" << int(QMessageBox::SaveAll) << "theirs and a copy";
    QTest::newRow("cancel") << "another case" << int(QMessageBox::Cancel) << "theirs";
    QTest::newRow("touched only") << "touched" << -1 << "ours";
    QTest::newRow("same size and time, cancel") << "same size and time" << int(QMessageBox::Cancel) << "theirs";
    QTest::newRow("same size and time, replace") << "same size and time" << int(QMessageBox::Save) << "ours";
}

// Another program wrote the file after it was opened: "Сохранить" asks before replacing it, however alike the new
// file is (one byte changed, its size and time as they were). A file only touched (the same bytes, a new time) is
// written without a question.
void TestCaseCommands::fileChangedOnDisk()
{
    QFETCH(QString, change);
    QFETCH(int, answer);
    QFETCH(QString, written);
    const bool sameBytes = change == QStringLiteral("touched");
    MainWindow w(*m_run);
    const QString path = openedCopy(w);
    QVERIFY(!path.isEmpty());
    const QDateTime openedTime = QFileInfo(path).lastModified();
    const qint64 openedSize = QFileInfo(path).size();
    const QString theirs = test::programDir() + QStringLiteral("/ARC/body-damage.exp");
    QByteArray theirBytes = change == QStringLiteral("another case") ? test::readFile(theirs) : test::readFile(path);
    if (change == QStringLiteral("same size and time")) {
        theirBytes[theirBytes.size() / 2] = theirBytes[theirBytes.size() / 2] ^ 0x20;
    }
    test::writeFile(path, theirBytes);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QDateTime time =
            change == QStringLiteral("same size and time") ? openedTime : QDateTime::currentDateTime().addSecs(120);
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    if (change == QStringLiteral("same size and time")) {
        QCOMPARE(QFileInfo(path).size(), openedSize);
        QCOMPARE(QFileInfo(path).lastModified(), openedTime);
    }
    m_run->Case.modify([&](CaseState& c) { c.Question.aiPrice = 4321; });
    const QString copy = m_user->filePath(QStringLiteral("copy.exp"));
    answerFiles(copy);
    answerBoxes({QMessageBox::StandardButton(answer)});
    const bool saved = w.saveCase();
    QCOMPARE(saved, written != QStringLiteral("theirs"));
    if (sameBytes) {
        QVERIFY(m_shown.isEmpty());
    } else {
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].icon, QMessageBox::Warning);
        QVERIFY2(m_shown[0].text.contains(QStringLiteral("изменен другой программой")), qPrintable(m_shown[0].text));
        QCOMPARE(m_shown[0].buttonTexts,
                 (QStringList{QStringLiteral("Сохранить как…"), QStringLiteral("Заменить"), QStringLiteral("Отмена")}));
    }
    CaseState onDisk;
    if (written == QStringLiteral("ours")) {
        QVERIFY(ReadCase(path, m_run->Settings.Keys.cases, false, onDisk, nullptr, nullptr));
        QCOMPARE(onDisk.Question.aiPrice, 4321.0);
        QVERIFY(!QFileInfo::exists(copy));
    } else {
        QCOMPARE(test::readFile(path), theirBytes);
        QCOMPARE(QFileInfo::exists(copy), written == QStringLiteral("theirs and a copy"));
    }
    // Once written (or left), the next save does not ask again about the same change.
    if (saved && written == QStringLiteral("ours")) {
        m_shown.clear();
        m_run->Case.modify([&](CaseState& c) { c.Question.aiPrice = 4322; });
        QVERIFY(w.saveCase());
        QVERIFY(m_shown.isEmpty());
    }
}

// Another program changes the case file (it holds the file's lock; util-linux's flock(1) here): "Сохранить" waits
// for it a while and then says so, the file untouched; once it is done, the save goes through.
void TestCaseCommands::saveWaitsForAnotherWriter()
{
    const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
    if (flock.isEmpty()) {
        QVX_PEER_MISSING("flock (util-linux) is not installed");
    }
    MainWindow w(*m_run);
    const QString path = openedCopy(w);
    QVERIFY(!path.isEmpty());
    const QByteArray before = test::readFile(path);
    QProcess holder;
    holder.start(flock, {QStringLiteral("-o"), path, QStringLiteral("cat")});
    QTRY_VERIFY(QProcess::execute(flock, {QStringLiteral("-n"), path, QStringLiteral("true")}) == 1);
    qputenv("QVX_CASE_LOCK_WAIT_MS", "200");
    m_run->Case.modify([](CaseState& c) { c.Question.aiPrice = 4321; });
    const bool saved = w.saveCase();
    qunsetenv("QVX_CASE_LOCK_WAIT_MS");
    QVERIFY(!saved);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, QMessageBox::Critical);
    QCOMPARE(
        m_shown[0].text,
        QStringLiteral("Файл заключения изменяется другой программой: \"%1\".").arg(QDir::toNativeSeparators(path)));
    QCOMPARE(test::readFile(path), before);
    QVERIFY(w.isModified());
    holder.kill();
    QVERIFY(holder.waitForFinished());
    m_shown.clear();
    QVERIFY(w.saveCase());
    QVERIFY(m_shown.isEmpty());
    CaseState onDisk;
    QVERIFY(ReadCase(path, m_run->Settings.Keys.cases, false, onDisk, nullptr, nullptr));
    QCOMPARE(onDisk.Question.aiPrice, 4321.0);
}

// The title: the case's file name or "Новое заключение", the modified mark following the document and the case.
void TestCaseCommands::titleFollowsTheCase()
{
    MainWindow w(*m_run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QString caption = QStringLiteral(" - Quorvex - расчет стоимости КТС и УТС (версия 60)");
    QCOMPARE(w.windowTitle(), QStringLiteral("Новое заключение[*]") + caption);
    QVERIFY(!w.isWindowModified());
    typeWord(w, QStringLiteral("слово"));
    QVERIFY(w.isWindowModified());
    // Undone again: nothing is unsaved.
    w.editor()->undo();
    QCoreApplication::processEvents();
    QCOMPARE(w.editor()->toPlainText().contains(QStringLiteral("слово")), false);
    QVERIFY(!w.isWindowModified());

    const QString path = openedCopy(w);
    QVERIFY(!path.isEmpty());
    QCOMPARE(w.windowTitle(), QStringLiteral("market-value.exp[*]") + caption);
    QVERIFY(!w.isWindowModified());
    // A case value changed by a dialog shows when the window is active again.
    m_run->Case.modify([&](CaseState& c) { c.Question.aiPrice += 1; });
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(&w, &activation);
    QVERIFY(w.isWindowModified());

    // New: the one question about the changes, then a new case.
    answerBoxes({QMessageBox::No});
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Сохранить изменения?"));
    QCOMPARE(m_shown[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(w.windowTitle(), QStringLiteral("Новое заключение[*]") + caption);
    QVERIFY(w.caseFile().isEmpty());
}

void TestCaseCommands::overwriteQuestion()
{
    MainWindow w(*m_run);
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
    MainWindow w(*m_run);
    m_run->Case.modify([&](CaseState& c) {
        c.Question.aiPrice = 777;
        c.Options.VatNote = true;
        c.Signers.SecondExpert = 2;
        c.Sources.OdometerReadingText = QStringLiteral("12345");
        c.Sources.PresentOptions = {QStringLiteral("Люк : s (2006)")};
    });
    const CaseState& c = m_run->Case.state();
    w.editor()->setPlainText(QStringLiteral("мой текст"));
    const QString path = m_user->filePath(QStringLiteral("broken.exp"));
    test::writeFile(path, "&*not a case file at all");
    answerFiles(path);
    answerBoxes({QMessageBox::No}); // do not save the changes first
    QVERIFY(!w.loadCase());
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown[1].icon, QMessageBox::Critical);
    QVERIFY(m_shown[1].text.contains(QStringLiteral("не является сохраненным заключением")));
    QCOMPARE(m_run->Case.state().Question.aiPrice, 777.0);
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("мой текст"));
    const QStringList before = CaseExtraLines(c);
    // A bad value in the middle of a real case file: the same.
    m_shown.clear();
    QVERIFY(!w.loadCaseFile(qEnvironmentVariable("QVX_BUILT_TEST_DATA") + QStringLiteral("/cases/v30-bad-value.exp")));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_run->Case.state().Question.aiPrice, 777.0);
    QCOMPARE(CaseExtraLines(c), before);
    // A good one loads with its document, and with it every value of the case: a file without the values of
    // the extra stream leaves none of the previous case's.
    QVERIFY(w.loadCaseFile(qEnvironmentVariable("QVX_BUILT_TEST_DATA") + QStringLiteral("/cases/v30-market.exp")));
    QCOMPARE(m_run->Case.state().Question.aiPrice, 3200.0);
    QVERIFY(w.editor()->toPlainText().contains(QStringLiteral("Demo conclusion text.")));
    // (The registration date's text follows the file's date.)
    CaseState fresh;
    fresh.Sources.RegistrationDocumentDate = QStringLiteral("20.05.2004");
    // A file without a valuation date was valued when its conclusion was drawn up.
    fresh.Sources.ValuationDate = c.ai_Sostav;
    // The case text's ai_Expert is the first signer.
    QCOMPARE(c.ai_Expert, 1);
    fresh.Signers.FirstExpert = 1;
    QCOMPARE(CaseExtraLines(c), CaseExtraLines(fresh));
    QVERIFY(c.Sources.PresentOptions.isEmpty());
}

// A compressed case file whose document is too large once unpacked (past what the reader takes, though the file
// itself is small) loads nothing: not the case values, not the report options, experts and sources of its extra
// stream, which are read before the document; the message names the document and the file.
void TestCaseCommands::failingDocumentLeavesEverything()
{
    MainWindow w(*m_run);
    m_run->Case.modify([&](CaseState& c) { c.Question.aiPrice = 777; });
    const CaseState& c = m_run->Case.state();
    w.editor()->setPlainText(QStringLiteral("мой текст"));
    w.markSaved();
    const QStringList before = CaseTextLines(c, StoredResultsOf(c)) + CaseExtraLines(c);

    CaseState other;
    other.Question.aiPrice = 5000;
    other.Options.VatNote = true;
    other.Signers.SecondExpert = 3;
    other.Sources.PlateKind = 0;
    other.Sources.OdometerReadingText = QStringLiteral("54321");
    QByteArray document = QByteArrayLiteral("{\\rtf1 ");
    document.resize(kMaxRtfSize + 1, ' ');
    NamedStreams file;
    file.Compressed = true;
    file.Encrypted = true;
    file.Sealed = true;
    file.Key = m_run->Settings.Keys.cases;
    file.AddStream(QString::fromLatin1(kStreamCaseText),
                   toCp1251(CaseTextLines(other, StoredResultsOf(other)).join(QStringLiteral("\r\n"))));
    file.AddStream(QString::fromLatin1(kStreamExtra), toCp1251(CaseExtraLines(other).join(QStringLiteral("\r\n"))));
    file.AddStream(QString::fromLatin1(kStreamDocument), document);
    document.clear();
    const QString path = m_user->filePath(QStringLiteral("huge.exp"));
    QVERIFY(file.SaveToFile(path));
    file.ClearStreams();
    QVERIFY(QFileInfo(path).size() < (qint64(16) << 20));

    QVERIFY(!w.loadCaseFile(path));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, QMessageBox::Critical);
    QCOMPARE(m_shown[0].text,
             QStringLiteral("Текст заключения в файле \"%1\" не читается.").arg(QDir::toNativeSeparators(path)));
    QCOMPARE(CaseTextLines(c, StoredResultsOf(c)) + CaseExtraLines(c), before);
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("мой текст"));
    QVERIFY(!w.isModified());
    // Saved now, the case is the one on screen, with its own document.
    const QString saved = m_user->filePath(QStringLiteral("saved.exp"));
    answerFiles(saved);
    QVERIFY(w.saveCaseAs());
    QCOMPARE(documentText(saved), QStringLiteral("мой текст"));
}

// Case files of the system this program replaces keep the editor component's own format in "Rich": the values
// load, the document stays empty, the user is told once, and the file is not touched.
void TestCaseCommands::documentInAnotherFormat()
{
    MainWindow w(*m_run);
    w.editor()->setPlainText(QStringLiteral("мой текст"));
    w.markSaved();
    CaseState other;
    other.ai_AktN = QStringLiteral("7/11");
    other.Question.aiPrice = 4100;
    NamedStreams file;
    file.Encrypted = true;
    file.Key = m_run->Settings.Keys.cases;
    file.AddStream(QString::fromLatin1(kStreamCaseText),
                   toCp1251(CaseTextLines(other, StoredResultsOf(other)).join(QStringLiteral("\r\n"))));
    file.AddStream(QString::fromLatin1(kStreamDocument), QByteArray("-8\x01\x02 RichView document\x00\x05", 24));
    const QString path = m_user->filePath(QStringLiteral("old-system.exp"));
    QVERIFY(file.SaveToFile(path));
    const QByteArray bytes = test::readFile(path);

    QVERIFY(w.loadCaseFile(path));
    QCOMPARE(m_run->Case.state().ai_AktN.str(), QStringLiteral("7/11"));
    QCOMPARE(m_run->Case.state().Question.aiPrice, 4100.0);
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
    NamedStreams saved;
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
    MainWindow w(*m_run);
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
    written.Question.aiPrice = 3200;
    written.Vehicle.aiMarka = QStringLiteral("ВАЗ 2107");
    NamedStreams plain;
    plain.Key = m_run->Settings.Keys.cases;
    QVERIFY(plain.LoadFromBytes(CaseFileBytes(written, StoredResultsOf(written), nullptr, plain.Key)));
    plain.Compressed = false;
    plain.Encrypted = false;
    QByteArray bytes = plain.SaveToBytes();
    const qsizetype at = bytes.indexOf("aiPrice :3200");
    QVERIFY(at > 0);
    bytes[at + 9] = '9';
    const QString path = m_user->filePath(QStringLiteral("damaged.exp"));
    test::writeFile(path, bytes);

    MainWindow w(*m_run);
    m_run->Case.modify([&](CaseState& c) { c.Question.aiPrice = 777; });
    w.markSaved();
    answerBoxes({QMessageBox::No});
    QVERIFY(!w.loadCaseFile(path));
    QCOMPARE(m_shown.size(), 1);
    QVERIFY2(m_shown[0].text.contains(QStringLiteral("поврежден")), qPrintable(m_shown[0].text));
    QCOMPARE(m_run->Case.state().Question.aiPrice, 777.0);

    m_shown.clear();
    answerBoxes({QMessageBox::Yes});
    QVERIFY(w.loadCaseFile(path));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_run->Case.state().Question.aiPrice, 9200.0);
    QCOMPARE(m_run->Case.state().Vehicle.aiMarka.str(), QStringLiteral("ВАЗ 2107"));
    QVERIFY(w.isModified());
    QCOMPARE(test::readFile(path), bytes);

    // One byte of a photograph changed: the salvage leaves the photographs out and says so.
    CasePhoto photo;
    photo.jpeg = QByteArray("\xFF\xD8\xFF\xE0 one photograph ") + QByteArray(100, 'j') + "\xFF\xD9";
    photo.width = 40;
    photo.height = 30;
    photo.caption = QStringLiteral("вид спереди");
    written.Photos = {photo};
    QVERIFY(plain.LoadFromBytes(CaseFileBytes(written, StoredResultsOf(written), nullptr, plain.Key)));
    plain.Compressed = false;
    plain.Encrypted = false;
    bytes = plain.SaveToBytes();
    const qsizetype inPhoto = bytes.indexOf("one photograph");
    QVERIFY(inPhoto > 0);
    bytes[inPhoto] = 'O';
    test::writeFile(path, bytes);
    m_shown.clear();
    answerBoxes({QMessageBox::Yes});
    QVERIFY(w.loadCaseFile(path));
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown[1].icon, QMessageBox::Information);
    QCOMPARE(m_shown[1].text, QStringLiteral("Из поврежденного файла не взяты: фотографии (фототаблица)."));
    QVERIFY(m_run->Case.state().Photos.isEmpty());
    QCOMPARE(m_run->Case.state().Question.aiPrice, 3200.0);
}

void TestCaseCommands::changesAreNotLostWithoutAQuestion()
{
    MainWindow w(*m_run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!w.isModified());
    w.editor()->setPlainText(QStringLiteral("правка"));
    QVERIFY(w.isModified());
    // Exit asks one question, about the changes, as closing the window does; Cancel keeps the window.
    answerBoxes({QMessageBox::Cancel});
    test::action(w, "btnExit")->trigger();
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Сохранить изменения?"));
    QVERIFY(w.isVisible());
    // New asks one question, whether to save the changes: No, and they go.
    m_shown.clear();
    answerBoxes({QMessageBox::No});
    w.newCase();
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Сохранить изменения?"));
    QVERIFY(w.editor()->toPlainText().isEmpty());
    QVERIFY(!w.isModified());
    // A case value changed counts too.
    m_run->Case.modify([&](CaseState& c) { c.Question.aiGk = 3; });
    QVERIFY(w.isModified());
}

void TestCaseCommands::debugView()
{
    m_run->Case.modify([&](CaseState& c) { c.ai_AktN = QStringLiteral("5/10"); });
    CaseTextDialog form;
    form.showCase(CaseTextLines(m_run->Case.state(), StoredResultsOf(m_run->Case.state())));
    QCOMPARE(form.windowTitle(), QStringLiteral("Отладочная информация"));
    const QStringList lines = test::control<QPlainTextEdit>(form, "memCaseText")->toPlainText().split(u'\n');
    QCOMPARE(lines[0], QStringLiteral("aiVERSION :3.0"));
    QCOMPARE(lines[2], QStringLiteral("ai_AktN :5/10"));
    QVERIFY(!QFileInfo::exists(QStringLiteral("deb.stm")));
}

// The sample cases load and rebuild their conclusions in the program; this suite runs under uk_UA.UTF-8 too,
// and no number may come out with a decimal comma.
void TestCaseCommands::sampleCasesBuildTheirConclusions()
{
    MainWindow w(*m_run);
    const QDir arc(test::programDir() + QStringLiteral("/ARC"));
    const QRegularExpression decimalComma(QStringLiteral("\\d,\\d"));
    // Every sample case the reference data packs, not fewer: a loop over none would pass.
    const QStringList names = test::sampleCases();
    QVERIFY(!names.isEmpty());
    QCOMPARE(names.size(), test::packedSampleCaseCount());
    for (const QString& name : names) {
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
