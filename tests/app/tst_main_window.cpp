// Tests of start-up and the main window under the offscreen platform: captions, New, Exit, Ukrainian mode,
// damaged reference data, translation of a real dialog.
#include "app/forms/main_window.h"
#include "app/forms/startup.h"
#include "language/dictionary.h"
#include "language/forms/dictionary_editor.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "support/controls.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/codepage.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QTranslator>
#include <QtTest>

using namespace qvx;

// Each slot starts from what init sets up: a new RunState, a new temporary user folder, the test
// program folder as the program root, every message box answered Ok and recorded, and file dialogs
// that return no path. cleanup undoes the answerers so that none of them reaches the next slot.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void russianWindow();
    void newCaseYesAndNo();
    void exitAsksFirst();
    void toolbarMenu();
    void damagedReferenceData();
    void ukrainianWindow();
    void vocabularyDialog();
    void qtTextsInTheProgramsLanguage();

private:
    // The message boxes of the slot, in the order shown. The tests clear it before the step whose
    // messages they count, because they compare exact sizes and indexes.
    QList<ShownMessage> m_shown;
    // Replaced in each init, which deletes the previous folder with its files.
    std::unique_ptr<QTemporaryDir> m_user;
    // Replaced in init and dropped in cleanup, so no slot sees the case or settings another one
    // left.
    std::unique_ptr<RunState> m_run;
};

void TestMainWindow::init()
{
    m_shown.clear();
    m_run = std::make_unique<RunState>();
    m_user = std::make_unique<QTemporaryDir>();
    // The roots are set before any loading, since the program's data is read from them.
    // damagedReferenceData and vocabularyDialog point them elsewhere afterwards, and
    // ukrainianWindow goes through useDemoProgram.
    ProgramPaths::setRoots(test::programDir(), m_user->path());
    // Ok stays the answer until a slot sets another one. The New and Exit slots change it before
    // each key or trigger.
    test::answerWith(QMessageBox::Ok, &m_shown);
    // No file dialog ever opens in a test.
    FileDialogs::setAnswerer(
        [](FileDialogs::Mode, const QString&, const QString&, const QString&) { return QString(); });
}

void TestMainWindow::cleanup()
{
    // The answerers are reset before the run state is dropped, so a box set to No or Cancel in one
    // slot never answers in the next.
    test::ResetTestSeams();
    m_run.reset();
}

void TestMainWindow::russianWindow()
{
    // With the test program's complete data, loading shows no message, which the next line checks.
    QVERIFY(LoadProgramData(*m_run, nullptr));
    QVERIFY(m_shown.isEmpty());
    QVERIFY(!m_run->Settings.Ukr);
    // A value read from row 2 of the expert table shows that the table's contents were read, not
    // only its size.
    QCOMPARE(m_run->Reference.ExpertTable[2].ShortName.str(), QStringLiteral("О.В. Мельник"));
    // A rate left at zero would fail here, since the case's currency rates come from the loaded
    // data.
    QVERIFY(m_run->Case.state().CurrencyRates.USD > 7);
    MainWindow w(*m_run);
    auto* btnNew = test::action(w, "btnNew");
    auto* btnExit = test::action(w, "btnExit");
    // The case's name (a new case has none yet), the modified mark's place, the program's caption.
    QCOMPARE(w.windowTitle(), QStringLiteral("Новое заключение[*] - Quorvex - расчет стоимости КТС и УТС (версия 60)"));
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Quorvex-60"));
    QCOMPARE(btnNew->text(), QStringLiteral("Новое"));
    QCOMPARE(btnNew->toolTip(), QStringLiteral("Начать работу с новым заключением\n(F4)"));
    QCOMPARE(btnExit->toolTip(), QStringLiteral("Выход из программы"));
    QCOMPARE(test::action(w, "btBold")->toolTip(), QStringLiteral("Жирный (Ctrl-b)"));
    // The shortcut is compared as a key sequence, so its platform text does not matter. The bold
    // button's key appears only in its tooltip text.
    QCOMPARE(test::action(w, "btTable")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T));
    QCOMPARE(test::control<QToolBar>(w, "tbFormat")->windowTitle(), QStringLiteral("Форматирование текста"));
    QCOMPARE(test::control<QToolBar>(w, "tbNavigation")->windowTitle(), QStringLiteral("Навигация по программе"));
    // Commands of later steps are there but not pretending to work.
    QVERIFY(btnNew->isEnabled() && btnExit->isEnabled());
    QVERIFY(test::action(w, "btnSave")->isEnabled() && test::action(w, "btnLoad")->isEnabled() &&
            test::action(w, "btnRaschet")->isEnabled());
    QVERIFY(test::action(w, "btnMetric")->isEnabled() && test::action(w, "btnVvod")->isEnabled() &&
            test::action(w, "btnHeader")->isEnabled());
    QVERIFY(test::action(w, "btBold")->isEnabled()); // the text commands work on the editor
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The width is exact and is read after the window is exposed, when the layout has sized the
    // editor. Any change to the window's layout or default size moves it.
    QCOMPARE(w.editor()->width(), 726);
    QCOMPARE(m_run->Case.state().vsutok.str(), QString()); // the inspection is recorded for each case
}

void TestMainWindow::newCaseYesAndNo()
{
    QVERIFY(LoadProgramData(*m_run, nullptr));
    MainWindow w(*m_run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A reference to the live state: each check below sees the case as the last F4 left it,
    // without reading it again.
    const CaseState& c = m_run->Case.state();
    // Nothing unsaved: New's own question; No leaves everything.
    const QString welcome = w.editor()->toPlainText();
    test::answerWith(QMessageBox::No, &m_shown);
    // The key goes to the window itself, so it reaches New through its F4 shortcut.
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].title, QStringLiteral("Вопрос"));
    QCOMPARE(m_shown[0].text, QStringLiteral("ХОТИТЕ НАЧАТЬ РАБОТАТЬ С НОВЫМ ТРАНСПОРТНЫМ СРЕДСТВОМ?"));
    QCOMPARE(m_shown[0].icon, QMessageBox::Information);
    QCOMPARE(m_shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(w.editor()->toPlainText(), welcome);

    // Three fields in different parts of the case are edited, so New's reset is checked in each
    // part.
    m_run->Case.modify([](CaseState& edited) {
        edited.Question.aiPrice = 5000;
        edited.Vehicle.aiGosNomer = QStringLiteral("АХ 1234 ВК");
        edited.ai_Terpila = QStringLiteral("Киевский районный суд");
    });
    // The editor text changes too, so the case has unsaved work for the next F4.
    w.editor()->setPlainText(QStringLiteral("текст заключения"));

    // With changes New asks one question, whether to save them; Cancel keeps the case, No starts a new one.
    m_shown.clear();
    test::answerWith(QMessageBox::Cancel, &m_shown);
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Сохранить изменения?"));
    QCOMPARE(m_shown[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // After Cancel the edited price is still there.
    QCOMPARE(c.Question.aiPrice, 5000.0);
    m_shown.clear();
    test::answerWith(QMessageBox::No, &m_shown);
    // After No only the save question was shown: New asks nothing more and starts the case at
    // once, so the price is back to 0 and both tags are back to 1.
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(c.Question.aiPrice, 0.0);
    QCOMPARE(c.Vehicle.aiGosNomer.str(), QString());
    QCOMPARE(c.ai_Terpila.str(), QString());
    QCOMPARE(c.Question.aiTag, 1);
    QCOMPARE(c.Vehicle.aiTag, 1);
    // The new case's page stays empty until the window is activated again.
    QVERIFY(w.editor()->toPlainText().isEmpty());

    // The next activation shows the welcome page: no work of the user's, so leaving asks nothing but the exit.
    w.hide();
    // Hiding and showing gives the window a new activation.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!w.editor()->toPlainText().isEmpty());
    // The welcome page is not the user's work, so Exit finds nothing to save and shows only its
    // own question.
    QVERIFY(!w.isModified());
    m_shown.clear();
    test::answerWith(QMessageBox::Ok, &m_shown);
    test::action(w, "btnExit")->trigger();
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Вы действительно хотите закрыть программу ?"));
    // Ok answers Exit's question, and the window hides.
    QVERIFY(!w.isVisible());
}

void TestMainWindow::exitAsksFirst()
{
    QVERIFY(LoadProgramData(*m_run, nullptr));
    MainWindow w(*m_run);
    auto* btnExit = test::action(w, "btnExit");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Cancel comes first, so the window must stay. The second trigger, with Ok, hides it; its
    // message is not counted.
    test::answerWith(QMessageBox::Cancel, &m_shown);
    btnExit->trigger();
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Вы действительно хотите закрыть программу ?"));
    QVERIFY(w.isVisible());
    test::answerWith(QMessageBox::Ok, &m_shown);
    btnExit->trigger();
    QVERIFY(!w.isVisible());
}

void TestMainWindow::toolbarMenu()
{
    QVERIFY(LoadProgramData(*m_run, nullptr));
    MainWindow w(*m_run);
    auto* miTextTools = test::action(w, "miTextTools");
    auto* miProgramTools = test::action(w, "miProgramTools");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(miTextTools->text(), QStringLiteral("Работа с текстом"));
    QCOMPARE(miProgramTools->text(), QStringLiteral("Работа с программой"));
    // Each trigger flips its toolbar: off, then on again. Visibility means something only with the
    // window shown, so the checks come after show.
    miTextTools->trigger();
    QVERIFY(!test::control<QToolBar>(w, "tbFormat")->isVisible());
    miTextTools->trigger();
    QVERIFY(test::control<QToolBar>(w, "tbFormat")->isVisible());
    miProgramTools->trigger();
    QVERIFY(!test::control<QToolBar>(w, "tbNavigation")->isVisible());
}

void TestMainWindow::damagedReferenceData()
{
    // An empty program folder with only its data folder, so loading fails in stages as files are
    // added.
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("data"));
    ProgramPaths::setRoots(program.path(), m_user->path());

    // Without the keys nothing can be read: one message names the settings file.
    QVERIFY(!LoadProgramData(*m_run, nullptr));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, QMessageBox::Critical);
    QVERIFY2(m_shown[0].text.contains(QDir::toNativeSeparators(program.filePath(QStringLiteral("data/keys.ini")))),
             qPrintable(m_shown[0].text));
    m_shown.clear();
    // Only keys.ini is supplied, so the next load fails on the missing main data file.
    QFile::copy(test::programDir() + QStringLiteral("/data/keys.ini"),
                program.filePath(QStringLiteral("data/keys.ini")));

    // Missing: the program cannot work.
    QVERIFY(!LoadProgramData(*m_run, nullptr));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Проверьте наличие файла DATA.DAT"));
    QCOMPARE(m_shown[0].title, QStringLiteral("Ошибка при инициализации начальных значений..."));

    // Corrupt: one message, then Russian with the defaults; the other missing files are reported too.
    m_shown.clear();
    test::writeFile(program.filePath(QStringLiteral("data/Data.DAT")), "&*broken"); // any letter case

    // A corrupt data file still lets loading succeed, in Russian and with the defaults.
    QVERIFY(LoadProgramData(*m_run, nullptr));
    QVERIFY(!m_run->Settings.Ukr);
    // Four messages in a fixed order: the corrupt data file, VINyear.txt, valuta.txt and
    // literature.txt.
    QCOMPARE(m_shown.size(), 4);
    QVERIFY(m_shown[0].text.contains(QStringLiteral("поврежден")));
    QVERIFY(m_shown[1].text.contains(QStringLiteral("VINyear.txt")));
    QCOMPARE(m_shown[2].title, QStringLiteral("Возникла проблема..."));
    // These messages name their file with a backslash on every platform, whereas the keys.ini
    // message above uses native separators.
    QVERIFY(m_shown[2].text.startsWith(QStringLiteral("Почему-то нельзя найти файл \"data\\valuta.txt\"")));
    // The literature list of the introduction: the program's title, the error icon, the list starts empty.
    QCOMPARE(m_shown[3].title, QStringLiteral("Quorvex"));
    QCOMPARE(m_shown[3].icon, QMessageBox::Critical);
    // The two sentences are joined by a carriage return alone.
    QCOMPARE(m_shown[3].text, QStringLiteral("Файл \"data\\literature.txt\" не найден.\rБудете создавать список "
                                             "литературы самостоятельно."));
    QVERIFY(m_run->Case.state().LiteratureShort.isEmpty());
}

void TestMainWindow::ukrainianWindow()
{
    // Held as a local, so it lasts for the whole slot and ends with it.
    const test::MessageLanguage ukrainian(true);
    test::useDemoProgram(true, m_user->path());
    QVERIFY(LoadProgramData(*m_run, nullptr));
    QVERIFY(m_run->Settings.Ukr);
    QCOMPARE(m_run->Case.state().ai_Terpila.str(), QStringLiteral("гр. Іванова І.І."));
    // The translation goes through the dictionary loaded with the reference data.
    QCOMPARE(Translate(QStringLiteral("Рыночная стоимость"), true, m_run->Reference.Dictionary),
             QStringLiteral("Ринкова вартість"));
    MainWindow w(*m_run);
    auto* btnRaschet = test::action(w, "btnRaschet");
    QCOMPARE(w.windowTitle(),
             QStringLiteral("Новий висновок[*] - Quorvex - розрахунок вартості КТЗ та ВТВ (версія 60)"));
    QCOMPARE(test::action(w, "btnNew")->text(), QStringLiteral("Нове"));
    QCOMPARE(btnRaschet->text(), QStringLiteral("Розрах."));
    QCOMPARE(btnRaschet->toolTip(), QStringLiteral("Виконання розрахунків згідно з поставленими питаннями (F7)"));
    QCOMPARE(test::action(w, "btnBullet")->toolTip(), QStringLiteral("Дані \"Tarvelin\""));
    QCOMPARE(test::action(w, "btnOptions")->text(), QStringLiteral("Опції"));
    QCOMPARE(test::action(w, "btnHelp")->text(), QStringLiteral("Довідка"));
    QCOMPARE(test::action(w, "btBold")->toolTip(), QStringLiteral("Жирний (Ctrl-b)"));
    QCOMPARE(test::action(w, "btTable")->toolTip(), QStringLiteral("Вставити таблицю (дуже просту)(Ctrl+Alt+T)"));
    QCOMPARE(test::control<QMenu>(w, "pmPrint")->actions()[0]->text(), QStringLiteral("Друк"));
    // The button that the navigation toolbar made for btnMetric carries a 7-point font in
    // Ukrainian mode.
    QCOMPARE(
        test::control<QToolBar>(w, "tbNavigation")->widgetForAction(test::action(w, "btnMetric"))->font().pointSize(),
        7);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const CaseState& c = m_run->Case.state();
    // The run's first case records its inspection itself: nothing is proposed as its wording.
    QCOMPARE((QStringList{c.vsutok.str(), c.Osvech.str(), c.territo.str(), c.prisut.str()}),
             (QStringList{QString(), QString(), QString(), QString()}));
    QCOMPARE(c.kat0r.str(), QStringLiteral("автомобіля"));
    // The welcome page of the Ukrainian data.
    QVERIFY2(w.editor()->toPlainText().startsWith(QStringLiteral("Ласкаво просимо до Quorvex!")),
             qPrintable(w.editor()->toPlainText().left(80)));

    // New in Ukrainian mode: the question in Ukrainian, the Ukrainian kind of request.
    test::answerWith(QMessageBox::Yes, &m_shown);
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(m_shown.last().title, QStringLiteral("Запитання"));
    QCOMPARE(m_shown.last().text, QStringLiteral("БАЖАЄТЕ ПОЧАТИ РОБОТУ З НОВИМ ТРАНСПОРТНИМ ЗАСОБОМ?"));
    // After Yes, the new case takes the Ukrainian word for its kind of request.
    QCOMPARE(c.ai_Zayava.str(), QStringLiteral("заява"));
}

void TestMainWindow::vocabularyDialog()
{
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("DATA"));
    // The folder is upper-case DATA and the file is NewCars.lng, while the dialog is given
    // data\newcars.lng: the file is found whatever the letter case and separator. The files are
    // cp1251 with CRLF line ends.
    test::writeFile(program.filePath(QStringLiteral("DATA/NewCars.lng")), toCp1251(u"легковой=легковий\r\n"));
    // Vocabulary.lng supplies the dialog's own caption and its Cancel in Ukrainian.
    test::writeFile(program.filePath(QStringLiteral("DATA/Vocabulary.lng")),
                    toCp1251(u"Словарь для перевода на украинский язык=Словник для перекладу українською\r\n"
                             u"Отмена=Скасувати\r\n"));
    ProgramPaths::setRoots(program.path(), m_user->path());
    // Ukrainian mode is set on the settings directly; nothing else is loaded.
    m_run->Settings.Ukr = true;
    DictionaryEditor dialog(QStringLiteral("data\\newcars.lng"), m_run->Settings);
    auto* btnCancel = test::control<QPushButton>(dialog, "btnCancel");
    auto* memVocabulary = test::control<QPlainTextEdit>(dialog, "memVocabulary");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Словник для перекладу українською"));
    QCOMPARE(btnCancel->text(), QStringLiteral("Скасувати"));
    QCOMPARE(btnCancel->objectName(), QStringLiteral("btnCancel")); // names are never translated
    // The editor shows the file's CRLF lines with plain line feeds.
    QCOMPARE(memVocabulary->toPlainText(), QStringLiteral("легковой=легковий\n"));

    memVocabulary->setPlainText(QStringLiteral("легковой=легковий\nгрузовой=вантажний\n"));
    QTest::mouseClick(test::control<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Saving writes cp1251 and CRLF back, to a path in the user folder.
    QCOMPARE(test::readFile(dialog.savePath()), toCp1251(u"легковой=легковий\r\nгрузовой=вантажний\r\n"));
    QVERIFY(dialog.savePath().startsWith(m_user->path())); // the shipped file stays as it was
    QCOMPARE(test::readFile(program.filePath(QStringLiteral("DATA/NewCars.lng"))), toCp1251(u"легковой=легковий\r\n"));
}

// The buttons of message boxes and file dialogs are Qt's own texts: they come in the program's language.
void TestMainWindow::qtTextsInTheProgramsLanguage()
{
    // One translator is loaded twice; the second load, for Ukrainian, replaces the Russian texts.
    QTranslator translator;
    QVERIFY(LoadQtTexts(translator, false));
    QCOMPARE(translator.translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    QVERIFY(LoadQtTexts(translator, true));
    QCOMPARE(translator.translate("QPlatformTheme", "Cancel"), QStringLiteral("Скасувати"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
