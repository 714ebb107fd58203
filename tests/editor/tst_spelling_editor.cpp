// Tests of spelling in the editor under the offscreen platform, with the real dictionaries: the underline as the
// user types in both languages, the other language's words underlined in their own colour with their note, the
// menu of an underlined word, the toolbar's switch remembered, the dialog "Проверить орфографию" and Shift+F7 in
// the main window.
#include "app/forms/main_window.h"
#include "app/startup_data.h"
#include "document/document_model.h"
#include "document/spell_document.h"
#include "document/style_formats.h"
#include "editor/forms/document_editor.h"
#include "editor/forms/editor_spelling.h"
#include "editor/forms/format_toolbar.h"
#include "editor/forms/spell_highlighter.h"
#include "editor/forms/spelling_dialog.h"
#include "platform/program_paths.h"
#include "platform/user_settings.h"
#include "reference/run_state.h"
#include "support/controls.h"
#include "support/modal_driving.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

using namespace qvx;

namespace {

// Long enough for the dictionaries to be read on a loaded machine.
constexpr int kLoadTimeoutMs = 60000;

// Replaces the document with one justified paragraph per string, each a single run in textStyle.
// The undo stacks are cleared so a later undo can only take back the slot's own edits. The caret
// goes to the end, after the closing full stop of each text used here, so no word is being typed
// there.
void fill(DocumentEditor& editor, const QStringList& paragraphs, int textStyle = ts::Normal)
{
    DocumentAppender appender(editor.document(), editor.catalogue());
    appender.clear();
    for (const QString& text : paragraphs) {
        ParagraphItem p;
        p.paraStyle = ps::Justify;
        RunItem run;
        run.text = text;
        run.textStyle = textStyle;
        p.runs << run;
        appender.appendParagraph(p);
    }
    editor.document()->clearUndoRedoStacks();
    editor.moveCursor(QTextCursor::End);
}

// The texts the editor shows with the red wavy underline, in the document's order.
QStringList underlined(const DocumentEditor& editor)
{
    QStringList out;
    for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next()) {
        // layout()->formats() are the formats laid over the text rather than those stored in the
        // document, so only the highlighter's underline is found here.
        for (const QTextLayout::FormatRange& r : b.layout()->formats()) {
            if (r.format.underlineStyle() == QTextCharFormat::WaveUnderline) {
                out << b.text().mid(r.start, r.length);
            }
        }
    }
    return out;
}

// The underlined texts with the colour of their underline, as "text:red" or "text:blue" (the other language's).
QStringList underlinedWithColour(const DocumentEditor& editor)
{
    QStringList out;
    for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next()) {
        for (const QTextLayout::FormatRange& r : b.layout()->formats()) {
            if (r.format.underlineStyle() != QTextCharFormat::WaveUnderline) {
                continue;
            }
            const QColor colour = r.format.underlineColor();
            // A colour that is neither of the two gives its name, e.g. "#rrggbb", so a wrong
            // colour shows in the failed comparison.
            const QString name = colour == SpellHighlighter::unknownColour()         ? QStringLiteral("red")
                                 : colour == SpellHighlighter::otherLanguageColour() ? QStringLiteral("blue")
                                                                                     : colour.name();
            out << b.text().mid(r.start, r.length) + u':' + name;
        }
    }
    return out;
}

// Waits for the dictionaries and for every word's verdict.
bool settled(DocumentEditor& editor)
{
    // The first wait polls until checker(false) gives a checker, for up to kLoadTimeoutMs; the
    // second uses qWaitFor's default timeout; && skips it when the first wait fails, and either
    // timeout makes settled return false.
    return QTest::qWaitFor([&] { return editor.spelling()->checker(false) != nullptr; }, kLoadTimeoutMs) &&
           QTest::qWaitFor([&] {
               // Pending layout and the underline's slices run while the test waits.
               return editor.spelling()->highlighter()->isIdle();
           });
}

// Types the text as the keyboard does, a key event with its text for each character (QTest::keyClicks sends
// Latin-1 only).
void type(QWidget* widget, const QString& text)
{
    for (QChar ch : text) {
        // The key code is the upper-case code point, as for Latin letters, while the event's text
        // carries the character itself, which is what the editor inserts; a space gets
        // Qt::Key_Space.
        const int key = ch == u' ' ? int(Qt::Key_Space) : int(ch.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        // sendEvent delivers both events at once, so the text is in the document when type()
        // returns.
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

int positionOf(const DocumentEditor& editor, const QString& text, int from = 0)
{
    // toPlainText joins paragraphs with one '\n', matching one position per block break in the
    // document, so the index can be used as a cursor position; it is -1 when the text is absent.
    return int(editor.document()->toPlainText().indexOf(text, from));
}

QAction* actionNamed(QMenu* menu, const QString& name)
{
    // Returns the first action with that object name, or nullptr, which lets tests prove an item
    // is absent.
    for (QAction* a : menu->actions()) {
        if (a->objectName() == name) {
            return a;
        }
    }
    return nullptr;
}

} // namespace

// Each slot starts from init's default catalogue, a new user folder and answered message and file
// dialogs; most build their own DocumentEditor and wait with settled() before reading the
// underlines.
class TestSpellingEditor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typingUnderlines_data();
    void typingUnderlines();
    void wordMenu();
    void otherLanguage_data();
    void otherLanguage();
    void switchRemembered();
    void spellingDialog();
    void nothingToCorrect();
    void protectedWordStays();
    void missingDictionaries();
    void languageChangedWhileReading();
    void mainWindow();

private:
    // The catalogue each editor is built over; protectedWordStays adds a style to it.
    StyleCatalogue m_catalogue;
    // Messages recorded by the answerer; init clears it, so counts are per slot.
    QList<ShownMessage> m_shown;
    // New for each slot and given to ProgramPaths as the user root.
    std::unique_ptr<QTemporaryDir> m_user;
};

void TestSpellingEditor::init()
{
    m_catalogue = StyleCatalogue::defaults();
    m_shown.clear();
    m_user = std::make_unique<QTemporaryDir>();
    // The program root is the test's program folder; the user root is this slot's new folder.
    ProgramPaths::setRoots(test::programDir(), m_user->path());
    test::answerWith(QMessageBox::Ok, &m_shown);
    // Any file dialog answers an empty path at once.
    FileDialogs::setAnswerer(
        [](FileDialogs::Mode, const QString&, const QString&, const QString&) { return QString(); });
}

void TestSpellingEditor::cleanup()
{
    // Dictionary folders set by missingDictionaries and languageChangedWhileReading go back to an
    // empty list.
    setSpellDictionaryFolders({});
    test::ResetTestSeams();
}

void TestSpellingEditor::typingUnderlines_data()
{
    QTest::addColumn<bool>("ukr");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("after");
    // Each row is a sentence typed in three pieces around one misspelt word, in Russian or
    // Ukrainian according to ukr.
    QTest::newRow("Russian") << false << QStringLiteral("Проверка ") << QStringLiteral("ашибки")
                             << QStringLiteral(" в тексте.");
    QTest::newRow("Ukrainian") << true << QStringLiteral("Перевірка ") << QStringLiteral("помылки")
                               << QStringLiteral(" у тексті.");
}

void TestSpellingEditor::typingUnderlines()
{
    QFETCH(bool, ukr);
    QFETCH(QString, before);
    QFETCH(QString, word);
    QFETCH(QString, after);
    DocumentEditor editor(&m_catalogue);
    editor.setUkrainian(ukr);
    editor.spelling()->setUnderline(true);
    // The editor is shown so the typed key events reach a visible widget, and settled() is awaited
    // so the dictionaries are read before typing starts.
    editor.show();
    QVERIFY(settled(editor));
    type(&editor, before + word);
    QVERIFY(settled(editor));
    // Half typed, the word at the caret is left alone.
    QCOMPARE(underlined(editor), QStringList());
    type(&editor, after);
    QVERIFY(settled(editor));
    // Once the sentence goes on past the word, exactly that word is underlined, and the document
    // holds all the typed text, so type() sent each Cyrillic character.
    QCOMPARE(underlined(editor), QStringList{word});
    QCOMPARE(editor.document()->toPlainText(), before + word + after);
    // Back into the word and out again: it stays underlined while the caret only passes.
    editor.moveCursor(QTextCursor::StartOfBlock);
    QVERIFY(settled(editor));
    QCOMPARE(underlined(editor), QStringList{word});
}

void TestSpellingEditor::wordMenu()
{
    DocumentEditor editor(&m_catalogue);
    // The editor's own menu entries, expected at the end of every word menu.
    QMenu defaults;
    defaults.addAction(QStringLiteral("Исследование"));
    editor.setContextMenu(&defaults);
    fill(editor, {QStringLiteral("Здесь ошыбка и ещё ошыбка."), QStringLiteral("Тут вартысть и шумоизоляцыя.")});
    editor.spelling()->setUnderline(true);
    QVERIFY(settled(editor));
    // Both occurrences of "ошыбка" are underlined, in document order across the two paragraphs.
    QCOMPARE(underlined(editor), (QStringList{QStringLiteral("ошыбка"), QStringLiteral("ошыбка"),
                                              QStringLiteral("вартысть"), QStringLiteral("шумоизоляцыя")}));
    // A correctly spelt word gets no menu: createMenu returns null.
    QVERIFY(!editor.spelling()->createMenu(positionOf(editor, QStringLiteral("Здесь")), &editor));

    // The corrections first (at most eight), then the two commands, then the editor's own entries.
    const int first = positionOf(editor, QStringLiteral("ошыбка"));
    // first + 3 lies inside the word; the menu is owned here.
    std::unique_ptr<QMenu> menu{editor.spelling()->createMenu(first + 3, &editor)};
    QVERIFY(menu);
    const QList<QAction*> items = menu->actions();
    QCOMPARE(items.first()->text(), QStringLiteral("ошибка"));
    QVERIFY(std::count_if(items.begin(), items.end(), [](QAction* a) { return a->objectName() == u"miCorrection"; }) <=
            8);
    QVERIFY(actionNamed(menu.get(), QStringLiteral("miAddToDictionary")));
    QVERIFY(actionNamed(menu.get(), QStringLiteral("miIgnoreAll")));
    QCOMPARE(items.last()->text(), QStringLiteral("Исследование"));
    // The run's style before the correction, read at the document's start.
    const int style = textStyleOf(QTextCursor(editor.document()).charFormat());
    // The first action is the first suggestion, "ошибка"; only the first occurrence is replaced.
    items.first()->trigger();
    QCOMPARE(editor.document()->firstBlock().text(), QStringLiteral("Здесь ошибка и ещё ошыбка."));
    QTextCursor corrected(editor.document());
    corrected.setPosition(first + 2);
    // The replaced word keeps the run's text style.
    QCOMPARE(textStyleOf(corrected.charFormat()), style);
    QVERIFY(settled(editor));
    // The second occurrence is still underlined and now comes first.
    QCOMPARE(underlined(editor).value(0), QStringLiteral("ошыбка"));

    // "Пропустить все" for the run; "Добавить в словарь" into the user's file.
    menu.reset(editor.spelling()->createMenu(positionOf(editor, QStringLiteral("ошыбка")), &editor));
    // positionOf now finds the second occurrence, the only one left.
    actionNamed(menu.get(), QStringLiteral("miIgnoreAll"))->trigger();
    // Ignore All clears that underline at once, with no wait.
    QCOMPARE(underlined(editor), (QStringList{QStringLiteral("вартысть"), QStringLiteral("шумоизоляцыя")}));
    menu.reset(editor.spelling()->createMenu(positionOf(editor, QStringLiteral("шумоизоляцыя")), &editor));
    actionNamed(menu.get(), QStringLiteral("miAddToDictionary"))->trigger();
    QCOMPARE(underlined(editor), QStringList{QStringLiteral("вартысть")});
    // Add to dictionary clears that word's underline and writes the word with a newline, in UTF-8,
    // into the user's file.
    QCOMPARE(test::readFile(userDictionaryPath()), QStringLiteral("шумоизоляцыя\n").toUtf8());
    QVERIFY(m_shown.isEmpty());
}

void TestSpellingEditor::otherLanguage_data()
{
    QTest::addColumn<bool>("ukr");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("note");
    // In each row the first two marked words belong to the other language (blue) and the last one
    // is unknown (red); note is the menu text for the blue ones.
    QTest::newRow("a Russian sentence in a Ukrainian conclusion")
        << true << QStringLiteral("Ринкова вартість автомобіля. Стоимость определена, помылка.")
        << QStringList{QStringLiteral("Стоимость:blue"), QStringLiteral("определена:blue"),
                       QStringLiteral("помылка:red")}
        << QStringLiteral("слово на русском языке");
    QTest::newRow("a Ukrainian sentence in a Russian conclusion")
        << false << QStringLiteral("Рыночная стоимость автомобиля. Вартість визначена, ошыбка.")
        << QStringList{QStringLiteral("Вартість:blue"), QStringLiteral("визначена:blue"), QStringLiteral("ошыбка:red")}
        << QStringLiteral("слово українською");
}

void TestSpellingEditor::otherLanguage()
{
    // The words only the other language knows get their own colour, and their menu says which language they are
    // in and offers to add them; the dialog says it too.
    QFETCH(bool, ukr);
    QFETCH(QString, text);
    QFETCH(QStringList, marked);
    QFETCH(QString, note);
    DocumentEditor editor(&m_catalogue);
    editor.setUkrainian(ukr);
    fill(editor, {text});
    editor.spelling()->setUnderline(true);
    QVERIFY(settled(editor));
    QCOMPARE(underlinedWithColour(editor), marked);

    // section(':', 0, 0) drops the ":blue" suffix, leaving the first other-language word.
    const QString other = marked.first().section(u':', 0, 0);
    std::unique_ptr<QMenu> menu{editor.spelling()->createMenu(positionOf(editor, other) + 1, &editor)};
    QVERIFY(menu);
    QAction* noteItem = actionNamed(menu.get(), QStringLiteral("miOtherLanguage"));
    QVERIFY(noteItem);
    QCOMPARE(noteItem->text(), note);
    // The note is a disabled item at the top of the menu.
    QVERIFY(!noteItem->isEnabled());
    QCOMPARE(menu->actions().first(), noteItem);
    // A slip has no note.
    const QString slip = marked.last().section(u':', 0, 0);
    std::unique_ptr<QMenu> slipMenu{editor.spelling()->createMenu(positionOf(editor, slip) + 1, &editor)};
    QVERIFY(slipMenu);
    QVERIFY(!actionNamed(slipMenu.get(), QStringLiteral("miOtherLanguage")));

    // The first word the dialog stops at is the first blue one, with the OtherLanguage verdict,
    // and its label carries the same note as the menu.
    SpellingDialog dialog(&editor, editor.spelling()->checker(true));
    dialog.show();
    dialog.start();
    QVERIFY(dialog.hasWord());
    QCOMPARE(dialog.current()->word, other);
    QCOMPARE(dialog.current()->verdict, SpellVerdict::OtherLanguage);
    const QString notFound = test::control<QLabel>(dialog, "lblNotFound")->text();
    QVERIFY2(notFound.contains(note), qPrintable(notFound));
    test::control<QPushButton>(dialog, "btnClose")->click();

    // Added to the dictionary, the word is right from then on.
    actionNamed(menu.get(), QStringLiteral("miAddToDictionary"))->trigger();
    QVERIFY(settled(editor));
    // The menu built before the dialog is still used; adding the word drops its blue mark and
    // leaves the other marks as they were.
    QCOMPARE(underlinedWithColour(editor), marked.mid(1));
    QCOMPARE(QString::fromUtf8(test::readFile(userDictionaryPath())), other + u'\n');
}

void TestSpellingEditor::switchRemembered()
{
    QWidget window;
    {
        DocumentEditor editor(&m_catalogue);
        fill(editor, {QStringLiteral("Одна ошыбка.")});
        // The toolbar's parent window outlives this scope, so the toolbar is deleted by hand
        // before the editor it is bound to is destroyed.
        auto* toolbar = new FormatToolbar(FormatToolbar::Layout::Report, false, &window);
        toolbar->bind(&editor);
        QAction* underline = test::action(*toolbar, "btSpellUnderline");
        // On unless the user turned it off.
        QVERIFY(underline->isChecked());
        QVERIFY(settled(editor));
        QCOMPARE(underlined(editor), QStringList{QStringLiteral("ошыбка")});
        // Turning the switch off clears the underline at once and stores the choice, which
        // SpellUnderlineOn() reads back.
        underline->trigger();
        QCOMPARE(underlined(editor), QStringList());
        QVERIFY(!SpellUnderlineOn());
        delete toolbar;
    }
    DocumentEditor editor(&m_catalogue);
    fill(editor, {QStringLiteral("Одна ошыбка.")});
    FormatToolbar toolbar(FormatToolbar::Layout::Report, false, &window);
    toolbar.bind(&editor);
    QAction* off = test::action(toolbar, "btSpellUnderline");
    // A new toolbar and editor start from the stored off state; turning the switch on stores that
    // and brings the underline back once the checker settles.
    QVERIFY(!off->isChecked());
    QVERIFY(!editor.spelling()->underline());
    off->trigger();
    QVERIFY(SpellUnderlineOn());
    QVERIFY(settled(editor));
    QCOMPARE(underlined(editor), QStringList{QStringLiteral("ошыбка")});
}

void TestSpellingEditor::spellingDialog()
{
    DocumentEditor editor(&m_catalogue);
    fill(editor, {QStringLiteral("В тексте ошыбка и вартысть."),
                  QStringLiteral("Снова ошыбка, ещё автомобыля, шумоизоляцыя и грн.")});
    // checker(true) gives a checker right away.
    SpellChecker* checker = editor.spelling()->checker(true);
    QVERIFY(checker);
    SpellingDialog dialog(&editor, checker);
    dialog.show();
    dialog.start();
    // Empty when the dialog has no current word.
    const auto current = [&] { return dialog.current() ? dialog.current()->word : QString(); };
    QCOMPARE(current(), QStringLiteral("ошыбка"));
    // Paragraphs are counted from 1.
    QCOMPARE(dialog.current()->paragraph, 1);
    // The editor selects the current word, and the replacement field starts with the first
    // suggestion.
    QCOMPARE(editor.textCursor().selectedText(), QStringLiteral("ошыбка"));
    QCOMPARE(test::control<QLineEdit>(dialog, "edtReplacement")->text(), QStringLiteral("ошибка"));
    QCOMPARE(test::control<QListWidget>(dialog, "lbxSuggestions")->item(0)->text(), QStringLiteral("ошибка"));

    // "Заменить все": both, as one step of undo.
    test::control<QPushButton>(dialog, "btnReplaceAll")->click();
    // Replace All changed both "ошыбка", so the walk goes to "вартысть" and never stops at the
    // second one.
    QCOMPARE(current(), QStringLiteral("вартысть"));
    // A replacement of one's own.
    test::control<QLineEdit>(dialog, "edtReplacement")->setText(QStringLiteral("стоимость"));
    test::control<QPushButton>(dialog, "btnReplace")->click();
    QCOMPARE(current(), QStringLiteral("автомобыля"));
    // "автомобыля" is in paragraph 2.
    QCOMPARE(dialog.current()->paragraph, 2);
    test::control<QPushButton>(dialog, "btnSkip")->click();
    QCOMPARE(current(), QStringLiteral("шумоизоляцыя"));
    // The added word is written; "грн" is accepted, so the walk ends here: the dialog hides and
    // one message reports the end.
    test::control<QPushButton>(dialog, "btnAdd")->click();
    QCOMPARE(test::readFile(userDictionaryPath()), QStringLiteral("шумоизоляцыя\n").toUtf8());
    QVERIFY(!dialog.hasWord());
    QVERIFY(!dialog.isVisible());
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Проверка орфографии завершена."));
    QCOMPARE(editor.document()->toPlainText(),
             QStringLiteral("В тексте ошибка и стоимость.\nСнова ошибка, ещё автомобыля, шумоизоляцыя и грн."));
    // Two undos restore the original: one for Replace All's two words and one for the single
    // replacement, since adding a word changed no text.
    editor.undo();
    editor.undo();
    QCOMPARE(editor.document()->toPlainText(),
             QStringLiteral("В тексте ошыбка и вартысть.\nСнова ошыбка, ещё автомобыля, шумоизоляцыя и грн."));

    // "Пропустить все": the next walk passes the word everywhere.
    SpellingDialog second(&editor, checker);
    second.show();
    second.start();
    QCOMPARE(second.current()->word, QStringLiteral("ошыбка"));
    // Skip All on the first "ошыбка" makes the walk pass the second one too, so after "вартысть"
    // comes "автомобыля".
    test::control<QPushButton>(second, "btnSkipAll")->click();
    QCOMPARE(second.current()->word, QStringLiteral("вартысть"));
    test::control<QPushButton>(second, "btnSkip")->click();
    QCOMPARE(second.current()->word, QStringLiteral("автомобыля"));
    test::control<QPushButton>(second, "btnClose")->click();
    QVERIFY(!second.isVisible());
}

void TestSpellingEditor::nothingToCorrect()
{
    DocumentEditor editor(&m_catalogue);
    // Latin words, a VIN, a number with a space and a comma, and "грн" all pass; check() reports
    // with a message and leaves no modal widget open.
    fill(editor, {QStringLiteral("Рыночная стоимость автомобиля Toyota Camry, VIN JTNBE40K703012345, 1 234,56 грн.")});
    editor.spelling()->check();
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Слов с ошибками не найдено."));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestSpellingEditor::protectedWordStays()
{
    // A protected run keeps its text: a correction is refused.
    TextStyle locked = m_catalogue.textStyle(ts::Normal);
    // A copy of Normal with kProtectModify is added as a new style, and the index addTextStyle
    // returns is used for the run.
    locked.protection = kProtectModify;
    const int style = m_catalogue.addTextStyle(locked);
    DocumentEditor editor(&m_catalogue);
    fill(editor, {QStringLiteral("Защищённая ошыбка.")}, style);
    editor.spelling()->setUnderline(true);
    QVERIFY(settled(editor));
    std::unique_ptr<QMenu> menu{editor.spelling()->createMenu(positionOf(editor, QStringLiteral("ошыбка")), &editor)};
    QVERIFY(menu);
    // The first menu item is a correction, as wordMenu shows, yet the text stays as it was.
    menu->actions().first()->trigger();
    QCOMPARE(editor.document()->toPlainText(), QStringLiteral("Защищённая ошыбка."));
}

void TestSpellingEditor::missingDictionaries()
{
    QTemporaryDir empty;
    // An empty folder is the only dictionary folder.
    setSpellDictionaryFolders({empty.path()});
    DocumentEditor editor(&m_catalogue);
    fill(editor, {QStringLiteral("Одна ошыбка.")});
    QSignalSpy unavailable(editor.spelling(), &EditorSpelling::unavailable);
    editor.spelling()->setUnderline(true);
    // setUnderline starts the reading, and exactly one unavailable signal arrives, with a text
    // naming hunspell-ru.
    QTRY_COMPARE_WITH_TIMEOUT(unavailable.size(), 1, kLoadTimeoutMs);
    QVERIFY(unavailable[0][0].toString().contains(QStringLiteral("hunspell-ru")));
    QCOMPARE(underlined(editor), QStringList());
    // check() then shows one message that starts with "Проверка орфографии недоступна." and names
    // ru_RU.
    editor.spelling()->check();
    QCOMPARE(m_shown.size(), 1);
    QVERIFY2(m_shown[0].text.startsWith(QStringLiteral("Проверка орфографии недоступна.")) &&
                 m_shown[0].text.contains(QStringLiteral("ru_RU")),
             qPrintable(m_shown[0].text));
}

void TestSpellingEditor::languageChangedWhileReading()
{
    // Dictionaries of their own, not read yet: the editor turns Ukrainian while the Russian one is being read, and
    // ends with a Ukrainian checker, the main thread never waiting for a dictionary.
    QTemporaryDir folder;
    // Links to the system's hunspell files are made in a new folder; QVERIFY fails the slot when a
    // link cannot be made.
    for (const char* file : {"ru_RU.aff", "ru_RU.dic", "uk_UA.aff", "uk_UA.dic"}) {
        QVERIFY(QFile::link(QStringLiteral("/usr/share/hunspell/") + QLatin1String(file),
                            QDir(folder.path()).filePath(QLatin1String(file))));
    }
    setSpellDictionaryFolders({folder.path()});
    DocumentEditor editor(&m_catalogue);
    fill(editor, {QStringLiteral("Ринкова вартысть. Стоимость.")});
    editor.spelling()->setUnderline(true);
    // setUnderline starts reading the Russian dictionary, and setUkrainian comes straight after,
    // while that read is under way.
    editor.setUkrainian(true);
    QVERIFY(settled(editor));
    QVERIFY(editor.spelling()->checker(false)->ukrainian());
    // With the Ukrainian checker, the misspelt word is red and the Russian one is blue.
    QCOMPARE(underlinedWithColour(editor),
             (QStringList{QStringLiteral("вартысть:red"), QStringLiteral("Стоимость:blue")}));
}

void TestSpellingEditor::mainWindow()
{
    // The main window's switch is on, a misspelt word typed into the conclusion is underlined, Shift+F7 opens
    // the dialog on it.
    RunState run;
    QString error;
    // LoadRunSettings fills run.Settings and reports through error; LoadReference's result must be
    // empty.
    QVERIFY2(LoadRunSettings(run.Settings, &error), qPrintable(error));
    QVERIFY(LoadReference(run, false).isEmpty());
    MainWindow window(run);
    window.show();
    // The window must be active for focus and the Shift+F7 shortcut to reach it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(test::action(window, "btSpellUnderline")->isChecked());
    QCOMPARE(test::action(window, "btSpelling")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F7));
    DocumentEditor* editor = window.editor();
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    // The text ends in a space, so the word is not at the caret and can be underlined.
    type(editor, QStringLiteral(" Заключение с ошыбкой. "));
    QVERIFY(settled(*editor));
    QVERIFY(underlined(*editor).contains(QStringLiteral("ошыбкой")));

    QString shownWord;
    test::ModalScript script;
    // When a SpellingDialog opens, the script skips words until it reaches "ошыбкой", since other
    // words may come before it, then records the word and closes the dialog if it is still
    // visible.
    script.then("qvx::SpellingDialog", [&](QWidget* w) {
        auto* dialog = static_cast<SpellingDialog*>(w);
        while (dialog->hasWord() && dialog->current()->word != u"ошыбкой") {
            test::control<QPushButton>(dialog, "btnSkip")->click();
        }
        shownWord = dialog->hasWord() ? dialog->current()->word : QString();
        if (dialog->isVisible()) {
            test::control<QPushButton>(dialog, "btnClose")->click();
        }
    });
    QTest::keyClick(editor, Qt::Key_F7, Qt::ShiftModifier);
    // Waits until the script's step has run.
    QTRY_VERIFY(script.finished());
    QCOMPARE(shownWord, QStringLiteral("ошыбкой"));
}

QTEST_MAIN(TestSpellingEditor)
#include "tst_spelling_editor.moc"
