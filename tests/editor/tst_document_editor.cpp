// Tests of the document editor under the offscreen platform: the style mapping through the toolbar, the size box,
// protected text, find and replace, tables, pictures, inserted files, symbols, the clipboard, the welcome document.
#include "document/document_model.h"
#include "document/rtf_writer.h"
#include "document/style_formats.h"
#include "document/style_ini.h"
#include "editor/forms/document_editor.h"
#include "editor/forms/editor_search.h"
#include "editor/forms/find_dialog.h"
#include "editor/forms/format_toolbar.h"
#include "editor/forms/replace_dialog.h"
#include "editor/forms/insert_table_dialog.h"
#include "editor/forms/letterhead_editor.h"
#include "editor/forms/symbol_dialog.h"
#include "platform/program_paths.h"
#include "platform/run_settings.h"
#include "support/controls.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/codepage.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextTable>
#include <QtTest>

using namespace qvx;

namespace {

// A formatting toolbar's controls by their object names.
struct Toolbar {
    // Not owned by this struct. The toolbar is a child of the window it was created in.
    FormatToolbar* bar;
    // Looks up a toolbar action by its object name, such as "btBold" or "btUndo".
    QAction* operator[](const char* name) const { return test::action(*bar, name); }
    // The editable size box. Its line edit takes typed sizes, as in fontSizeBox.
    QComboBox* fontSize() const { return test::control<QComboBox>(bar, "cbFontSize"); }
    QFontComboBox* fontName() const { return test::control<QFontComboBox>(bar, "cbFontName"); }
};

// One run of text in one text style, used to spell out a paragraph in a test.
struct Run {
    const char* text;
    int style;
};

// Builds a paragraph of the given paragraph style from runs kept in order. The texts are UTF-8
// literals, so Cyrillic source text arrives intact.
ParagraphItem paragraph(int paraStyle, std::initializer_list<Run> runs)
{
    ParagraphItem p;
    p.paraStyle = paraStyle;
    for (const Run& r : runs) {
        RunItem item;
        item.text = QString::fromUtf8(r.text);
        item.textStyle = r.style;
        p.runs << item;
    }
    return p;
}

// Replaces the editor's content with the given paragraphs, then clears the undo history and puts
// the caret at the start. Tests therefore begin with no history, and positions count from the
// first paragraph given.
void fill(DocumentEditor& editor, std::initializer_list<ParagraphItem> paragraphs)
{
    DocumentAppender appender(editor.document(), editor.catalogue());
    appender.clear();
    for (const ParagraphItem& p : paragraphs) {
        appender.appendParagraph(p);
    }
    // Without this the filling itself could be undone. undoRedoActions expects Undo to be
    // disabled, and caretIsReflected expects no undo steps, right after fill.
    editor.document()->clearUndoRedoStacks();
    editor.moveCursor(QTextCursor::Start);
}

// The text style of the character at position.
int styleAt(const DocumentEditor& editor, int position)
{
    QTextCursor c(editor.document());
    // A cursor's charFormat is that of the character before it, so position + 1 reads the
    // character at position. For example, position 0 reads the first character.
    c.setPosition(position + 1);
    return textStyleOf(c.charFormat());
}

// Sets the anchor at from and the position at to, and makes this the editor's own cursor. Toolbar
// commands and key events then act on that selection.
void select(DocumentEditor& editor, int from, int to)
{
    QTextCursor c(editor.document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    editor.setTextCursor(c);
}

// An empty selection, so commands act at the caret and the controls reflect the style there.
void caretAt(DocumentEditor& editor, int position)
{
    select(editor, position, position);
}

} // namespace

// Each test starts from the 25 default text styles and 14 paragraph styles (set by init). Message
// boxes are answered with Ok and recorded, and file dialogs answer with an empty path unless the
// test sets its own answerer.
class TestDocumentEditor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void boldAppendsThenReuses();
    void boldOnHeadingKeepsStyle();
    void caretIsReflected();
    void toolbarKeysWin();
    void letterheadToolbar();
    void subscriptAndAlignment();
    void fontSizeBox_data();
    void fontSizeBox();
    void fontNameBox();
    void protectedText_data();
    void protectedText();
    void protectedTextKeepsItsStyle();
    void enterAfterReadOnlyParagraph();
    void replaceAll_data();
    void replaceAll();
    void findAndReplaceMessages();
    void replaceDialog();
    void insertTableDialog();
    void insertTable();
    void insertPicture_data();
    void insertPicture();
    void insertFiles();
    void symbols();
    void pageBreakAndLine();
    void copyPasteKeepsStyles();
    void undoRedoActions();
    void welcomeDocument();
    void ukrainianWelcomeDocument();
    void ukrainianMessages();

private:
    // Creates a report toolbar bound to the editor, parented to window or to m_toolbarWindow.
    Toolbar bindToolbar(DocumentEditor& editor, QWidget* window = nullptr);

    // Shared by every editor in a test. Commands append styles to it, so init resets it to the
    // defaults before each test.
    StyleCatalogue m_catalogue;
    // The message boxes shown during the test, in order, with title, text and icon. Tests compare
    // against these instead of seeing dialogs.
    QList<ShownMessage> m_shown;
    // Holds the pictures and files that the insertion tests write. It is one folder for the whole
    // run, so each test names its files apart.
    QTemporaryDir m_dir;
    // Parent of toolbars bound without a window of their own. Deleting it in cleanup deletes them
    // too.
    QWidget* m_toolbarWindow = nullptr;
};

void TestDocumentEditor::init()
{
    m_catalogue = StyleCatalogue::defaults();
    m_shown.clear();
    // Every message box returns Ok at once and is appended to m_shown, so a failure path never
    // blocks the run.
    test::answerWith(QMessageBox::Ok, &m_shown);
    // An empty answer stands for a cancelled dialog. Tests that insert a picture or a file install
    // an answerer that returns their path.
    FileDialogs::setAnswerer(
        [](FileDialogs::Mode, const QString&, const QString&, const QString&) { return QString(); });
    m_toolbarWindow = new QWidget;
}

void TestDocumentEditor::cleanup()
{
    // Deletes the toolbars bound to it during the test together with the window.
    delete m_toolbarWindow;
    m_toolbarWindow = nullptr;
    test::ResetTestSeams();
}

Toolbar TestDocumentEditor::bindToolbar(DocumentEditor& editor, QWidget* window)
{
    // The main window's toolbar, in a window of its own unless one is given.
    auto* toolbar = new FormatToolbar(FormatToolbar::Layout::Report, false, window ? window : m_toolbarWindow);
    // Connects the toolbar's actions and boxes to the editor, so that triggering them restyles the
    // editor's selection.
    toolbar->bind(&editor);
    return Toolbar{toolbar};
}

// The first bold on Normal text appends a bold copy of Normal. A later bold on other Normal text
// reuses it, and bold off returns to Normal itself.
void TestDocumentEditor::boldAppendsThenReuses()
{
    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::Justify, {{"первый ", ts::Normal}, {"второй", ts::Normal}}),
                  paragraph(ps::Justify, {{"третий", ts::Normal}})});
    const Toolbar a = bindToolbar(editor);
    QVERIFY(a["btBold"]->isEnabled());
    // Before any command the catalogue holds only the 25 default text styles.
    QCOMPARE(m_catalogue.textStyleCount(), 25);

    // Selects the six letters of "первый". The space at 6 stays outside the selection and remains
    // Normal.
    select(editor, 0, 6);
    a["btBold"]->trigger();
    QCOMPARE(m_catalogue.textStyleCount(), 26);
    QCOMPARE(styleAt(editor, 0), 25);
    QVERIFY(m_catalogue.textStyle(25).bold);
    QCOMPARE(m_catalogue.textStyle(25).size, 11);
    QCOMPARE(m_catalogue.textStyle(25).fontName, QStringLiteral("Times New Roman"));
    // Position 7 is the first letter of "второй", outside the selection, so it keeps Normal.
    QCOMPARE(styleAt(editor, 7), ts::Normal);
    QVERIFY(a["btBold"]->isChecked());

    // A second bold on another Normal run finds the style appended.
    const int third = editor.document()->findBlockByNumber(1).position();
    select(editor, third, third + 6);
    // The button follows the selection. Normal is not bold, so moving the selection unchecks it.
    QVERIFY(!a["btBold"]->isChecked());
    a["btBold"]->trigger();
    QCOMPARE(m_catalogue.textStyleCount(), 26);
    QCOMPARE(styleAt(editor, third), 25);

    // Bold off goes back to Normal itself.
    a["btBold"]->trigger();
    QCOMPARE(styleAt(editor, third), ts::Normal);
    QCOMPARE(m_catalogue.textStyleCount(), 26);
}

// Bold on text that is already bold keeps its style and adds none.
void TestDocumentEditor::boldOnHeadingKeepsStyle()
{
    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::Centered, {{"ЗАГОЛОВОК", ts::Heading}})});
    const Toolbar a = bindToolbar(editor);
    select(editor, 0, 9);
    // Forcing the button unchecked makes the trigger check it, which requests bold on. Heading is
    // already bold, so the mapping returns Heading.
    a["btBold"]->setChecked(false);
    a["btBold"]->trigger();
    QVERIFY(a["btBold"]->isChecked());
    QCOMPARE(styleAt(editor, 0), ts::Heading);
    QCOMPARE(m_catalogue.textStyleCount(), 25);
}

// Moving the caret updates the buttons, boxes and caretStyle to the style under it.
void TestDocumentEditor::caretIsReflected()
{
    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::Centered, {{"Заголовок", ts::Heading}}),
                  paragraph(ps::Justify, {{"текст ", ts::Normal}, {"Courier", ts::Courier}}),
                  paragraph(ps::Framed, {{"в рамке", ts::Normal}})});
    const Toolbar a = bindToolbar(editor);
    QSignalSpy spy(&editor, &DocumentEditor::caretStyleChanged);

    // Inside the centred bold heading. The size box shows Heading's 13.
    caretAt(editor, 3);
    QVERIFY(a["btBold"]->isChecked());
    QVERIFY(a["btCenter"]->isChecked());
    QVERIFY(!a["btJustify"]->isChecked());
    QCOMPARE(a.fontSize()->currentText(), QStringLiteral("13"));

    const int second = editor.document()->findBlockByNumber(1).position();
    // "текст " is six characters, so second + 9 falls after the third letter of "Courier", inside
    // the Courier run.
    caretAt(editor, second + 9);
    QCOMPARE(editor.caretStyle().textStyle, ts::Courier);
    QCOMPARE(editor.caretStyle().paraStyle, ps::Justify);
    QCOMPARE(editor.caretStyle().fontName, QStringLiteral("Courier New"));
    QVERIFY(!a["btBold"]->isChecked());
    QVERIFY(a["btJustify"]->isChecked());
    QVERIFY(!a["btCenter"]->isChecked());
    QCOMPARE(a.fontName()->currentText(), QStringLiteral("Courier New"));
    QCOMPARE(a.fontSize()->currentText(), QStringLiteral("11"));

    // A paragraph style without an alignment button leaves the buttons as they were.
    const int third = editor.document()->findBlockByNumber(2).position();
    // Framed has no alignment button, so the buttons keep the state left by the previous
    // paragraph: Justify stays checked.
    caretAt(editor, third + 2);
    QCOMPARE(editor.caretStyle().paraStyle, ps::Framed);
    QVERIFY(a["btJustify"]->isChecked());
    QVERIFY(!spy.isEmpty());
    // The last emission carries the same CaretStyle that the editor reports.
    QCOMPARE(spy.last().at(0).value<CaretStyle>(), editor.caretStyle());

    // Reflecting never converts anything.
    QCOMPARE(m_catalogue.textStyleCount(), 25);
    QVERIFY(!editor.document()->isUndoAvailable());
}

void TestDocumentEditor::toolbarKeysWin()
{
    // Ctrl+K is italic, not the platform's "delete to the end of the line".
    QWidget window;
    auto* editor = new DocumentEditor(&m_catalogue, &window);
    fill(*editor, {paragraph(ps::Justify, {{"наклонно", ts::Normal}})});
    const Toolbar a = bindToolbar(*editor, &window);
    // Adding the actions to the window makes their shortcuts active there. The window must also be
    // active for key events to reach them.
    window.addActions({a["btItal"], a["btBold"]});
    window.show();
    QApplication::setActiveWindow(&window);
    editor->setFocus();
    select(*editor, 0, 4);
    // The text is unchanged, so nothing was deleted, and the selected letters became italic.
    QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), QStringLiteral("наклонно"));
    QVERIFY(m_catalogue.textStyle(styleAt(*editor, 0)).italic);
    QVERIFY(a["btItal"]->isChecked());
    // Position 5 lies outside the four selected letters and stays Normal.
    QCOMPARE(styleAt(*editor, 5), ts::Normal);
}

// The letterhead editor has the same toolbar with fewer commands, bound to its own editor.
void TestDocumentEditor::letterheadToolbar()
{
    // Loads the letterhead editor with empty content and checks its toolbar: the exact commands in
    // order, their keys, and a line inserted through it.
    const RunSettings settings;
    LetterheadEditor window(QByteArray(), settings);
    auto* toolbar = test::control<FormatToolbar>(window, "tbFormat");
    QStringList names;
    for (QAction* a : toolbar->actions()) {
        if (!a->isSeparator() && !a->objectName().isEmpty()) {
            names << a->objectName();
            // Undo and redo wait for a history.
            const bool history = a->objectName() == u"btUndo" || a->objectName() == u"btRedo";
            // Every named action is enabled except undo and redo, which are disabled while there
            // is no history.
            QVERIFY2(a->isEnabled() != history, qPrintable(a->objectName()));
        }
    }
    // The comparison checks both the set of commands and their order on the toolbar.
    QCOMPARE(names, (QStringList{"btBold", "btItal", "btUnderl", "btLeft", "btCenter", "btRight", "btJustify", "btUndo",
                                 "btRedo", "btTable", "btPicture", "btLine"}));
    QCOMPARE(test::action(window, "btBold")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    // The signs have the report editor's keys.
    QCOMPARE(test::action(window, "btLeft")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    QVERIFY(test::control<QComboBox>(toolbar, "cbFontSize")->isEnabled());

    auto* editor = test::control<DocumentEditor>(window, "editor");
    editor->moveCursor(QTextCursor::End);
    // The line is inserted at the end. Any block in the document may be the rule, so all blocks
    // are scanned for one.
    test::action(window, "btLine")->trigger();
    bool rule = false;
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) {
        rule = rule || isHorizontalRule(b.blockFormat());
    }
    QVERIFY(rule);
    // Inserting the line is undoable, so Undo becomes enabled.
    QVERIFY(test::action(window, "btUndo")->isEnabled());
}

// Superscript and subscript replace each other, and alignment buttons set the paragraph style
// except in protected paragraphs.
void TestDocumentEditor::subscriptAndAlignment()
{
    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::Justify, {{"x2 y", ts::Normal}}), paragraph(ps::ProJust, {{"защищен", ts::Normal}})});
    const Toolbar a = bindToolbar(editor);

    // Selects the "2" of "x2 y".
    select(editor, 1, 2);
    a["btSupers"]->trigger();
    QCOMPARE(styleAt(editor, 1), ts::Superscript);
    QVERIFY(a["btSupers"]->isChecked());
    // Subscript replaces superscript. Only one of the two buttons is checked.
    a["btSubs"]->trigger();
    QCOMPARE(styleAt(editor, 1), ts::Subscript);
    QVERIFY(a["btSubs"]->isChecked());
    QVERIFY(!a["btSupers"]->isChecked());
    // A second click applies the style again rather than taking it away.
    a["btSubs"]->trigger();
    QCOMPARE(styleAt(editor, 1), ts::Subscript);
    QVERIFY(a["btSubs"]->isChecked());

    // Alignments are paragraph styles; a protected paragraph keeps its own.
    editor.selectAll();
    // The selection spans both paragraphs. The first becomes Right, while the second, a ProJust
    // paragraph, keeps its style.
    a["btRight"]->trigger();
    QCOMPARE(paraStyleOf(editor.document()->firstBlock().blockFormat()), ps::Right);
    QCOMPARE(paraStyleOf(editor.document()->lastBlock().blockFormat()), ps::ProJust);
    caretAt(editor, 0);
    QVERIFY(a["btRight"]->isChecked());
    // Clicking the pressed button keeps it pressed.
    a["btRight"]->trigger();
    QVERIFY(a["btRight"]->isChecked());
    // Another alignment replaces Right and unchecks its button.
    a["btCenter"]->trigger();
    QCOMPARE(paraStyleOf(editor.document()->firstBlock().blockFormat()), ps::Centered);
    QVERIFY(a["btCenter"]->isChecked());
    QVERIFY(!a["btRight"]->isChecked());
}

// typed is what the keys enter, shown is the box text afterwards, and size is the point size
// applied. Non-digits are refused as typed: "1a6" shows "16" and applies 16. Letters, an empty box
// and 0 all apply 10 in these rows.
void TestDocumentEditor::fontSizeBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("size");
    QTest::newRow("letters") << "abc"
                             << "" << 10;
    QTest::newRow("number") << "14"
                            << "14" << 14;
    QTest::newRow("letters dropped") << "1a6"
                                     << "16" << 16;
    QTest::newRow("empty") << ""
                           << "" << 10;
    QTest::newRow("zero") << "0"
                          << "0" << 10;
}

void TestDocumentEditor::fontSizeBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, size);
    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::Justify, {{"слово", ts::Normal}})});
    const Toolbar a = bindToolbar(editor);
    select(editor, 0, 5);
    QLineEdit* box = a.fontSize()->lineEdit();
    // The number of offered sizes before typing. It is compared at the end to show that a typed
    // size is not added to the list.
    const int offered = a.fontSize()->count();
    box->clear();
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), shown);
    // Return applies the box's text to the selected word.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(m_catalogue.textStyle(styleAt(editor, 0)).size, size);
    // The editor also remembers the last size applied.
    QCOMPARE(editor.lastFontSize(), size);
    QCOMPARE(a.fontSize()->count(), offered); // what is typed is not added to the list
}

void TestDocumentEditor::fontNameBox()
{
    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::Justify, {{"слово", ts::Normal}})});
    const Toolbar a = bindToolbar(editor);
    select(editor, 0, 5);
    QVERIFY(a.fontName()->count() > 0);
    const QString family = a.fontName()->itemText(0);
    // Emitting textActivated stands in for the user picking a family from the list. The first
    // family in the list is used.
    emit a.fontName()->textActivated(family);
    QCOMPARE(m_catalogue.textStyle(styleAt(editor, 0)).fontName, family);
    QCOMPARE(editor.lastFontName(), family);
    // Only the family changes. The size stays Normal's 11.
    QCOMPARE(m_catalogue.textStyle(styleAt(editor, 0)).size, 11);
}

void TestDocumentEditor::protectedText_data()
{
    // "abc PROT xyz" (PROT in NormalPro), then "Fixed" in a read-only paragraph (13..18), then "free" (19..23).
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("changes");
    // In "abc PROT xyz", PROT spans positions 4 to 8. Typing at 4 or 8 is at its edge and allowed,
    // while typing at 6 is inside and refused.
    QTest::newRow("type inside") << "type" << 6 << 6 << false;
    QTest::newRow("type before") << "type" << 4 << 4 << true;
    QTest::newRow("type after") << "type" << 8 << 8 << true;
    // Backspace at 8 would remove T, the last protected character. Delete at 4 would remove P, the
    // first one.
    QTest::newRow("backspace its last") << "backspace" << 8 << 8 << false;
    QTest::newRow("backspace before it") << "backspace" << 4 << 4 << true;
    QTest::newRow("delete its first") << "delete" << 4 << 4 << false;
    QTest::newRow("delete after it") << "delete" << 8 << 8 << true;
    // The selection 2..6 reaches into PROT, so deleting it is refused as a whole.
    QTest::newRow("delete a selection into it") << "delete" << 2 << 6 << false;
    QTest::newRow("type over a selection into it") << "type" << 6 << 10 << false;
    QTest::newRow("enter inside") << "enter" << 6 << 6 << false;
    QTest::newRow("enter after") << "enter" << 8 << 8 << true;
    QTest::newRow("paste inside") << "paste" << 5 << 5 << false;
    QTest::newRow("paste outside") << "paste" << 10 << 10 << true;
    QTest::newRow("cut into it") << "cut" << 3 << 5 << false;
    QTest::newRow("cut outside") << "cut" << 9 << 11 << true;
    QTest::newRow("type in read-only paragraph") << "type" << 15 << 15 << false;
    // Delete at 12, the end of the first paragraph, would join the read-only paragraph onto it.
    QTest::newRow("join to read-only paragraph") << "delete" << 12 << 12 << false;
    QTest::newRow("join read-only paragraph") << "backspace" << 13 << 13 << false;
    // Backspace at 19, the start of "free", would join it onto the read-only "Fixed".
    QTest::newRow("join after read-only paragraph") << "backspace" << 19 << 19 << false;
    QTest::newRow("type in free paragraph") << "type" << 21 << 21 << true;
    // Insertions made by program calls rather than keys are refused inside protected text too.
    QTest::newRow("symbol inside") << "symbol" << 6 << 6 << false;
    QTest::newRow("table inside") << "table" << 6 << 6 << false;
    QTest::newRow("line inside") << "line" << 6 << 6 << false;
}

void TestDocumentEditor::protectedText()
{
    QFETCH(QString, action);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, changes);
    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::Justify, {{"abc ", ts::Normal}, {"PROT", ts::NormalPro}, {" xyz", ts::Normal}}),
                  paragraph(ps::ProJust, {{"Fixed", ts::Normal}}), paragraph(ps::Justify, {{"free", ts::Normal}})});
    // Confirms the layout the data assumes: 12 characters plus a break, then 5 plus a break, so
    // "free" starts at 19.
    QCOMPARE(editor.document()->findBlockByNumber(2).position(), 19);
    const QString before = editor.toPlainText();
    select(editor, from, to);
    if (action == QLatin1String("type")) {
        QTest::keyClick(&editor, Qt::Key_Q);
    } else if (action == QLatin1String("backspace")) {
        QTest::keyClick(&editor, Qt::Key_Backspace);
    } else if (action == QLatin1String("delete")) {
        QTest::keyClick(&editor, Qt::Key_Delete);
    } else if (action == QLatin1String("enter")) {
        QTest::keyClick(&editor, Qt::Key_Return);
    } else if (action == QLatin1String("paste")) {
        // A plain "Q" on the clipboard, so a successful paste always changes the text.
        QGuiApplication::clipboard()->setText(QStringLiteral("Q"));
        QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    } else if (action == QLatin1String("cut")) {
        QTest::keyClick(&editor, Qt::Key_X, Qt::ControlModifier);
    } else if (action == QLatin1String("symbol")) {
        editor.insertSymbolText(QStringLiteral("№"));
    } else if (action == QLatin1String("table")) {
        editor.insertTable(2, 2);
    } else if (action == QLatin1String("line")) {
        editor.insertHorizontalLine();
    }
    // changes means the plain text differs from the text before the action.
    QCOMPARE(editor.toPlainText() != before, changes);
    // Whatever the action, the protected word survives.
    QVERIFY(editor.toPlainText().contains(QStringLiteral("PROT")));
}

void TestDocumentEditor::protectedTextKeepsItsStyle()
{
    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::Justify, {{"abc ", ts::Normal}, {"PROT", ts::NormalPro}, {" xyz", ts::Normal}}),
                  paragraph(ps::ProJust, {{"Fixed", ts::Normal}})});
    // Typing right after protected text does not extend it.
    caretAt(editor, 8);
    // Typing at 8, right after the protected run, puts q at 8 in Normal. T at 7 stays NormalPro.
    QTest::keyClick(&editor, Qt::Key_Q);
    QCOMPARE(editor.document()->firstBlock().text(), QStringLiteral("abc PROTq xyz"));
    QCOMPARE(styleAt(editor, 7), ts::NormalPro);
    QCOMPARE(styleAt(editor, 8), ts::Normal);

    // Restyling passes over protected text and read-only paragraphs.
    editor.selectAll();
    // Bold over everything changes the Normal runs to the appended bold style 25. The protected
    // run and the read-only paragraph keep their styles.
    editor.setBold(true);
    QCOMPARE(styleAt(editor, 0), 25);
    QCOMPARE(styleAt(editor, 5), ts::NormalPro);
    // Position 10 is the x of "xyz", after "abc PROTq ".
    QCOMPARE(styleAt(editor, 10), 25);
    QCOMPARE(styleAt(editor, editor.document()->lastBlock().position()), ts::Normal);
    // Applying a style directly also passes over the protected run.
    editor.applyTextStyle(ts::Subscript);
    QCOMPARE(styleAt(editor, 5), ts::NormalPro);
    caretAt(editor, 6);
    editor.setItalic(true);
    // With the caret inside PROT, italic is refused, so the typing format stays NormalPro.
    QCOMPARE(textStyleOf(editor.currentCharFormat()), ts::NormalPro);
}

// Enter at the end of a read-only paragraph opens a free Left paragraph after it. At its start,
// Enter opens one before it.
void TestDocumentEditor::enterAfterReadOnlyParagraph()
{
    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::ProJust, {{"Fixed", ts::Normal}})});
    caretAt(editor, 5);
    // The new paragraph takes Left rather than ProJust, so text can be typed into it.
    QTest::keyClick(&editor, Qt::Key_Return);
    QCOMPARE(editor.document()->blockCount(), 2);
    QCOMPARE(paraStyleOf(editor.document()->lastBlock().blockFormat()), ps::Left);
    QTest::keyClicks(&editor, QStringLiteral("ok"));
    QCOMPARE(editor.document()->lastBlock().text(), QStringLiteral("ok"));
    QCOMPARE(editor.document()->firstBlock().text(), QStringLiteral("Fixed"));

    // At its start an empty free paragraph goes before it.
    caretAt(editor, 0);
    QTest::keyClick(&editor, Qt::Key_Return);
    QCOMPARE(editor.document()->blockCount(), 3);
    QCOMPARE(editor.document()->firstBlock().text(), QString());
    QCOMPARE(paraStyleOf(editor.document()->firstBlock().blockFormat()), ps::Left);
    QCOMPARE(paraStyleOf(editor.document()->findBlockByNumber(1).blockFormat()), ps::ProJust);
}

void TestDocumentEditor::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("result");
    // The second paragraph is a protected "один", so it stays in every row. Counts cover only the
    // first paragraph: three matches ignoring case, one with case matched.
    QTest::newRow("nothing") << "zzz" << false << 0 << "один Один два ОДИН|один";
    QTest::newRow("any case") << "один" << false << 3 << "1 1 два 1|один";
    QTest::newRow("case") << "Один" << true << 1 << "один 1 два ОДИН|один";
}

void TestDocumentEditor::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(bool, matchCase);
    QFETCH(int, count);
    QFETCH(QString, result);
    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::Justify, {{"один Один два ОДИН", ts::Normal}}),
                  paragraph(ps::Justify, {{"один", ts::NormalPro}})});
    FindOptions options;
    options.matchCase = matchCase;
    // replaceAll returns the number of replacements made.
    QCOMPARE(editor.search()->replaceAll(text, QStringLiteral("1"), options), count);
    QCOMPARE(editor.toPlainText().replace(QLatin1Char('\n'), QLatin1Char('|')), result);
    // One message box reports the count, also when nothing was found.
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].title, QStringLiteral("Замена"));
    QCOMPARE(m_shown[0].text, QStringLiteral("Произведено %1 замен").arg(count));
    // One step of undo takes every replacement back.
    if (count > 0) {
        editor.undo();
        QCOMPARE(editor.document()->firstBlock().text(), QStringLiteral("один Один два ОДИН"));
    }
}

void TestDocumentEditor::findAndReplaceMessages()
{
    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::Justify, {{"раз два раз", ts::Normal}})});
    // A missing string gives a warning box and false.
    QVERIFY(!editor.search()->findNext(QStringLiteral("три"), FindOptions()));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Не могу найти!"));
    QCOMPARE(m_shown[0].title, QStringLiteral("Поиск закончен"));
    QCOMPARE(m_shown[0].icon, QMessageBox::Warning);

    QVERIFY(editor.search()->findNext(QStringLiteral("раз"), FindOptions()));
    QCOMPARE(editor.textCursor().selectionStart(), 0);
    // Replace: the selection goes, the next occurrence is selected; then there is none.
    QVERIFY(editor.search()->replaceNext(QStringLiteral("раз"), QStringLiteral("1"), FindOptions()));
    QCOMPARE(editor.toPlainText(), QStringLiteral("1 два раз"));
    QCOMPARE(editor.textCursor().selectedText(), QStringLiteral("раз"));
    // Replaces the current selection, finds no further occurrence, and returns false even though
    // it replaced. The text reads "1 два 1", and the "not found" message follows.
    QVERIFY(!editor.search()->replaceNext(QStringLiteral("раз"), QStringLiteral("1"), FindOptions()));
    QCOMPARE(editor.toPlainText(), QStringLiteral("1 два 1"));
    QCOMPARE(m_shown.last().text, QStringLiteral("Строка не найдена"));
    QCOMPARE(m_shown.last().title, QStringLiteral("Поиск и замена"));

    // Backwards from the end.
    editor.moveCursor(QTextCursor::End);
    FindOptions up;
    up.backward = true;
    QVERIFY(editor.search()->findNext(QStringLiteral("1"), up));
    // Searching backward from the end finds the last "1", at 6 in "1 два 1".
    QCOMPARE(editor.textCursor().selectionStart(), 6);
}

void TestDocumentEditor::replaceDialog()
{
    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::Justify, {{"one two", ts::Normal}}), paragraph(ps::Justify, {{"three", ts::Normal}})});
    // Prefilled with the selection up to its first line break.
    select(editor, 4, 13);
    editor.search()->replace();
    auto* dialog = editor.findChild<ReplaceDialog*>(QStringLiteral("fmReplace"));
    QVERIFY(dialog);
    auto* findText = test::control<QLineEdit>(dialog, "edtFindText");
    QCOMPARE(findText->text(), QStringLiteral("two"));
    // U+2029 is the paragraph separator that QTextCursor::selectedText puts between paragraphs.
    QCOMPARE(firstLineOfSelection(QStringLiteral("a\u2029b")), QStringLiteral("a"));

    findText->clear();
    QTest::keyClicks(findText, QStringLiteral("none"));
    // With "none", Replace all reports 0 and Find next reports the string not found.
    QTest::mouseClick(test::control<QPushButton>(dialog, "btnReplaceAll"), Qt::LeftButton);
    QCOMPARE(m_shown.last().text, QStringLiteral("Произведено 0 замен"));
    QTest::mouseClick(test::control<QPushButton>(dialog, "btnFindNext"), Qt::LeftButton);
    QCOMPARE(m_shown.last().text, QStringLiteral("Строка не найдена"));

    findText->clear();
    QTest::keyClicks(findText, QStringLiteral("three"));
    QTest::keyClicks(test::control<QLineEdit>(dialog, "edtReplaceText"), QStringLiteral("3"));
    // The caret goes back to the start so the replacement is made from there.
    editor.moveCursor(QTextCursor::Start);
    QTest::mouseClick(test::control<QPushButton>(dialog, "btnReplaceAll"), Qt::LeftButton);
    QCOMPARE(m_shown.last().text, QStringLiteral("Произведено 1 замен"));
    QCOMPARE(editor.document()->lastBlock().text(), QStringLiteral("3"));
    dialog->close();

    editor.search()->find();
    auto* find = editor.findChild<FindDialog*>(QStringLiteral("fmFind"));
    QVERIFY(find);
    test::control<QLineEdit>(find, "edtFindText")->setText(QStringLiteral("two"));
    editor.moveCursor(QTextCursor::Start);
    QTest::mouseClick(test::control<QPushButton>(find, "btnFindNext"), Qt::LeftButton);
    QCOMPARE(editor.textCursor().selectedText(), QStringLiteral("two"));
    find->close();
}

// Checks the dialog's defaults, ranges and texts, then typing past the maximum and closing with
// Exit.
void TestDocumentEditor::insertTableDialog()
{
    InsertTableDialog dialog;
    auto* cols = test::control<QSpinBox>(dialog, "sedtCols");
    auto* rows = test::control<QSpinBox>(dialog, "sedtRows");
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Вставка таблицы"));
    QCOMPARE(cols->value(), 3);
    QCOMPARE(rows->value(), 2);
    QCOMPARE(cols->minimum(), 1);
    QCOMPARE(cols->maximum(), 15);
    QCOMPARE(rows->minimum(), 1);
    QCOMPARE(rows->maximum(), 20);
    QCOMPARE(test::control<QLabel>(dialog, "lblCols")->text(), QStringLiteral("Количество столбцов"));
    QCOMPARE(test::control<QLabel>(dialog, "lblRows")->text(), QStringLiteral("Количество строк"));
    QCOMPARE(test::control<QPushButton>(dialog, "btnOk")->text(), QStringLiteral("OK"));
    QCOMPARE(test::control<QPushButton>(dialog, "btnExit")->text(), QStringLiteral("Выход"));
    cols->selectAll();
    // The column maximum is 15. The 4 is taken, and the 0 that would make 40 is refused, so
    // columns() is 4.
    QTest::keyClicks(cols, QStringLiteral("40"));
    QCOMPARE(dialog.columns(), 4);
    QTest::mouseClick(test::control<QPushButton>(dialog, "btnExit"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestDocumentEditor::insertTable()
{
    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::Justify, {{"до после", ts::Normal}})});
    // Caret at 3, after "до ". The table splits the paragraph into "до " and "после".
    caretAt(editor, 3);
    QVERIFY(editor.insertTable(2, 3));
    QTextTable* table = editor.textCursor().currentTable();
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 3);
    const QTextTableFormat f = table->format();
    QCOMPARE(f.border(), 2.0);
    QCOMPARE(f.borderStyle(), QTextFrameFormat::BorderStyle_Outset);
    QCOMPARE(f.cellSpacing(), 0.0);
    QCOMPARE(f.cellPadding(), 3.0);
    QCOMPARE(f.width(), QTextLength(QTextLength::PercentageLength, 100));
    QCOMPARE(f.background().color(), QColor(Qt::white));
    const QTextTableCellFormat cell = table->cellAt(1, 2).format().toTableCellFormat();
    QCOMPARE(cell.leftBorderStyle(), QTextFrameFormat::BorderStyle_Inset);
    QCOMPARE(cell.leftBorder(), 2.0);
    QCOMPARE(editor.document()->firstBlock().text(), QStringLiteral("до "));
    QCOMPARE(editor.document()->lastBlock().text(), QStringLiteral("после"));
    // A table with zero rows is refused.
    QVERIFY(!editor.insertTable(0, 3));
}

void TestDocumentEditor::insertPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // An empty message means the picture is inserted without any box. Otherwise the box text is
    // expected, with %1 standing for the file's path.
    QTest::newRow("png") << "pic.png"
                         << "";
    QTest::newRow("jpeg") << "pic.JPEG"
                          << "";
    QTest::newRow("bitmap") << "pic.bmp"
                            << "";
    QTest::newRow("icon") << "pic.ico"
                          << "";
    QTest::newRow("metafile") << "pic.wmf"
                              << "Формат \".wmf\" не поддерживается";
    QTest::newRow("enhanced metafile") << "pic.EMF"
                                       << "Формат \".EMF\" не поддерживается";
    QTest::newRow("gif") << "pic.gif"
                         << "Формат \".gif\" не поддерживается";
    QTest::newRow("no extension") << "pic"
                                  << "Формат \"\" не поддерживается";
    QTest::newRow("broken jpeg") << "broken.jpg"
                                 << "Не удается прочитать рисунок из файла \"%1\".";
}

void TestDocumentEditor::insertPicture()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(name);
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    // A file of plain text with a picture's extension, so reading the picture fails.
    if (name.startsWith(QLatin1String("broken"))) {
        test::writeFile(path, "not a picture");
    } else {
        const QByteArray format = QFileInfo(name).suffix().toLower().toLatin1();
        // Extensions that Qt can write keep their format. The others get a PNG under the
        // unsupported name, so their refusal comes from the extension, not from the contents.
        const bool own = format == "png" || format == "jpeg" || format == "jpg" || format == "bmp" || format == "ico";
        QVERIFY(image.save(path, own ? format.constData() : "png"));
    }
    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::Justify, {{"текст", ts::Normal}})});
    caretAt(editor, 2);
    // Returns the path only for the Open dialog titled for pictures. Any other dialog gets an
    // empty answer.
    FileDialogs::setAnswerer([&](FileDialogs::Mode mode, const QString& caption, const QString&, const QString&) {
        return mode == FileDialogs::Mode::Open && caption == QStringLiteral("Вставка рисунка") ? path : QString();
    });
    editor.insertPicture();
    const QString text = editor.toPlainText();
    if (message.isEmpty()) {
        QVERIFY(m_shown.isEmpty());
        // The picture becomes a single object-replacement character at the caret, between "те" and
        // "кст".
        QCOMPARE(text, QStringLiteral("те") + QChar(QChar::ObjectReplacementCharacter) + QStringLiteral("кст"));
        QTextCursor c(editor.document());
        c.setPosition(3);
        QVERIFY(c.charFormat().isImageFormat());
        // The image format names a resource that the document holds, so the picture itself was
        // loaded, not just referenced.
        QVERIFY(editor.document()
                    ->resource(QTextDocument::ImageResource, QUrl(c.charFormat().toImageFormat().name()))
                    .isValid());
    } else {
        QCOMPARE(m_shown.size(), 1);
        // The expected text has %1 replaced by the path, which is how the message quotes the file.
        QCOMPARE(m_shown[0].text, QString(message).replace(QStringLiteral("%1"), path));
        QCOMPARE(m_shown[0].title, QStringLiteral("Возникла проблема..."));
        QCOMPARE(m_shown[0].icon, QMessageBox::Critical);
        QCOMPARE(text, QStringLiteral("текст"));
    }
}

void TestDocumentEditor::insertFiles()
{
    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::Justify, {{"[]", ts::Normal}})});

    // Text: each line a paragraph, in the style at the caret.
    const QString textPath = m_dir.filePath(QStringLiteral("lines.txt"));
    // Two lines in the codepage with CR LF. The CR LF becomes a paragraph break on insertion.
    test::writeFile(textPath, toCp1251(QStringLiteral("один\r\nдва")));
    caretAt(editor, 1);
    QVERIFY(editor.insertFile(textPath, InsertFileKind::TextAnsi));
    // Inserted at 1, between the brackets. The text takes Normal, the style at the caret.
    QCOMPARE(editor.toPlainText(), QStringLiteral("[один\nдва]"));
    QCOMPARE(styleAt(editor, 2), ts::Normal);

    // RTF brings its styles along.
    StyleCatalogue other = StyleCatalogue::defaults();
    TextStyle big = other.textStyle(ts::Normal);
    big.fontName = QStringLiteral("Arial");
    big.size = 20;
    // A 20-point Arial Normal, appended to a separate catalogue. The RTF written from it must
    // bring this style into the editor's catalogue.
    const int bigIndex = other.addTextStyle(big);
    QTextDocument source;
    DocumentAppender appender(&source, &other);
    appender.clear();
    ParagraphItem p = paragraph(ps::Justify, {{"крупно", ts::Normal}});
    p.runs[0].textStyle = bigIndex;
    appender.appendParagraph(p);
    const QString rtfPath = m_dir.filePath(QStringLiteral("part.rtf"));
    test::writeFile(rtfPath, documentToRtf(source, other));
    editor.moveCursor(QTextCursor::End);
    FileDialogs::setAnswerer([&](FileDialogs::Mode, const QString& caption, const QString&, const QString&) {
        return caption == QStringLiteral("Вставка из файла") ? rtfPath : QString();
    });
    editor.insertFromFile();
    QVERIFY(m_shown.isEmpty());
    QVERIFY(editor.toPlainText().contains(QStringLiteral("крупно")));
    // The inserted RTF added exactly one style, the Arial 20 one, as the 26th.
    QCOMPARE(m_catalogue.textStyleCount(), 26);
    const int at = editor.toPlainText().indexOf(QStringLiteral("крупно"));
    QCOMPARE(m_catalogue.textStyle(styleAt(editor, at)).size, 20);

    // Failures.
    QVERIFY(!editor.insertFile(m_dir.filePath(QStringLiteral("missing.txt")), InsertFileKind::TextAuto));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Не удается прочитать файл \"%1\". Такого файла или папки нет.")
                                  .arg(m_dir.filePath(QStringLiteral("missing.txt"))));
    QCOMPARE(m_shown[0].title, QStringLiteral("Возникла проблема..."));
    // A text file inserted as RTF is refused with its own message.
    QVERIFY(!editor.insertFile(textPath, InsertFileKind::Rtf));
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown[1].text,
             QStringLiteral("Файл \"%1\" не удается вставить. Документ не в формате RTF.").arg(textPath));
}

void TestDocumentEditor::symbols()
{
    const QString all = printableCp1251Symbols();
    // The printable characters of the codepage: 222 of them, including the listed punctuation and
    // Cyrillic.
    QCOMPARE(all.size(), 222);
    for (const QString& s :
         {QStringLiteral("№"), QStringLiteral("«"), QStringLiteral("»"), QStringLiteral("°"), QStringLiteral("±"),
          QStringLiteral("–"), QStringLiteral("—"), QStringLiteral("€"), QStringLiteral("Ё"), QStringLiteral("я")}) {
        QVERIFY2(all.contains(s), qPrintable(s));
    }
    QVERIFY(!all.contains(QChar(0xfffd)));
    QVERIFY(!all.contains(QChar(0x7f)));
    // The offered list starts with the codepage set and extends it with characters such as ² and
    // ³.
    QVERIFY(offeredSymbols().startsWith(all));
    QVERIFY(offeredSymbols().contains(QStringLiteral("²")));
    QVERIFY(offeredSymbols().contains(QStringLiteral("³")));

    SymbolDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Вставить символ"));
    // Insert stays disabled until a symbol is selected.
    QVERIFY(!test::control<QPushButton>(dialog, "btnInsert")->isEnabled());
    QVERIFY(dialog.selectSymbol(QStringLiteral("№")));
    QCOMPARE(dialog.symbol(), QStringLiteral("№"));
    QVERIFY(test::control<QPushButton>(dialog, "btnInsert")->isEnabled());
    QVERIFY(dialog.selectSymbol(QStringLiteral("³")));
    QCOMPARE(test::control<QLabel>(dialog, "lblCode")->text(), QStringLiteral("U+00B3"));
    QVERIFY(dialog.selectSymbol(QStringLiteral("№")));
    // The code label shows the Unicode code point. For a character of the codepage it adds the
    // byte in parentheses, which ³ lacks.
    QCOMPARE(test::control<QLabel>(dialog, "lblCode")->text(), QStringLiteral("U+2116  (0xB9)"));
    // Two characters, or one that is not offered, are refused.
    QVERIFY(!dialog.selectSymbol(QStringLiteral("ж№")));
    QVERIFY(!dialog.selectSymbol(QStringLiteral("\u4e2d")));

    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::Justify, {{"дело ", ts::Normal}})});
    editor.moveCursor(QTextCursor::End);
    QVERIFY(editor.insertSymbolText(dialog.symbol()));
    QCOMPARE(editor.toPlainText(), QStringLiteral("дело №"));
}

void TestDocumentEditor::pageBreakAndLine()
{
    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::Justify, {{"первый", ts::Normal}}),
                  paragraph(ps::Justify, {{"второй ", ts::Normal}, {"хвост", ts::Courier}})});
    const QTextBlock second = editor.document()->findBlockByNumber(1);
    auto breaks = [](const QTextBlock& b) {
        return bool(b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    };
    // second.position() + 3 lies inside the first run "второй ". The break goes before the
    // paragraph without splitting it, and a second toggle removes it.
    caretAt(editor, second.position() + 3);
    editor.togglePageBreak();
    QVERIFY(breaks(editor.document()->findBlockByNumber(1)));
    QCOMPARE(editor.document()->blockCount(), 2);
    editor.togglePageBreak();
    QVERIFY(!breaks(editor.document()->findBlockByNumber(1)));

    // In a later run the break starts a new paragraph with that run.
    caretAt(editor, second.position() + 10);
    editor.togglePageBreak();
    QCOMPARE(editor.document()->blockCount(), 3);
    QCOMPARE(editor.document()->lastBlock().text(), QStringLiteral("хвост"));
    QVERIFY(breaks(editor.document()->lastBlock()));
    QVERIFY(!breaks(editor.document()->findBlockByNumber(1)));

    // The horizontal line is a paragraph of its own.
    caretAt(editor, 3);
    // Inserted at 3 in "первый", the line splits the paragraph into "пер", an empty rule paragraph
    // and "вый". Four blocks become five.
    editor.insertHorizontalLine();
    QCOMPARE(editor.document()->blockCount(), 5);
    QCOMPARE(editor.document()->firstBlock().text(), QStringLiteral("пер"));
    const QTextBlock rule = editor.document()->findBlockByNumber(1);
    QVERIFY(isHorizontalRule(rule.blockFormat()));
    QCOMPARE(rule.text(), QString());
    QCOMPARE(editor.document()->findBlockByNumber(2).text(), QStringLiteral("вый"));
    QVERIFY(!isHorizontalRule(editor.document()->findBlockByNumber(2).blockFormat()));
    // The caret ends in "вый", after the rule.
    QCOMPARE(editor.textCursor().block().blockNumber(), 2);
    // The breaks show as dashed lines when the editor paints.
    editor.resize(400, 300);
    QVERIFY(!editor.grab().isNull());
}

void TestDocumentEditor::copyPasteKeepsStyles()
{
    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::Justify, {{"жирное слово", ts::Normal}})});
    const Toolbar a = bindToolbar(editor);
    select(editor, 0, 6);
    QVERIFY(a["btCopy"]->isEnabled());
    // Bold on the selected word appends style 25.
    editor.setBold(true);
    QCOMPARE(m_catalogue.textStyleCount(), 26);
    a["btCopy"]->trigger();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // The clipboard carries RTF alongside the plain text.
    QVERIFY(mime->hasFormat(QStringLiteral("text/rtf")));
    QCOMPARE(mime->text(), QStringLiteral("жирное"));
    QVERIFY(a["btInsert"]->isEnabled());
    editor.moveCursor(QTextCursor::End);
    // With no selection, Copy is disabled.
    QVERIFY(!a["btCopy"]->isEnabled());
    a["btInsert"]->trigger();
    // Pasted at the end, the text keeps style 25. The same look already exists, so no style is
    // added.
    QCOMPARE(editor.toPlainText(), QStringLiteral("жирное словожирное"));
    QCOMPARE(styleAt(editor, 12), 25);
    QCOMPARE(m_catalogue.textStyleCount(), 26);

    // Plain text from elsewhere goes in the style at the caret.
    QGuiApplication::clipboard()->setText(QStringLiteral("\tа\r\nб"));
    // Pasted at 7, after "жирное ". The CR LF splits the paragraph, so the first block ends with
    // "\tа".
    caretAt(editor, 7);
    editor.paste();
    QCOMPARE(editor.document()->firstBlock().text(), QStringLiteral("жирное \tа"));
    // The pasted "а" at 8 takes Normal, the style of the space before the caret.
    QCOMPARE(styleAt(editor, 8), ts::Normal);
}

void TestDocumentEditor::undoRedoActions()
{
    DocumentEditor editor(&m_catalogue);
    fill(editor, {paragraph(ps::Justify, {{"текст", ts::Normal}})});
    const Toolbar a = bindToolbar(editor);
    QVERIFY(!a["btUndo"]->isEnabled());
    QVERIFY(!a["btRedo"]->isEnabled());
    QVERIFY(a["btFind"]->isEnabled());
    QVERIFY(a.fontSize()->isEnabled());
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, QStringLiteral("!"));
    // Typing one character enables Undo. Undo then enables Redo.
    QVERIFY(a["btUndo"]->isEnabled());
    a["btUndo"]->trigger();
    QCOMPARE(editor.toPlainText(), QStringLiteral("текст"));
    QVERIFY(a["btRedo"]->isEnabled());
    a["btRedo"]->trigger();
    QCOMPARE(editor.toPlainText(), QStringLiteral("текст!"));

    // A document given later gets the editor's settings.
    auto* other = new QTextDocument(&editor);
    // A document set later gets the editor's 5-point margin and an empty history.
    editor.setDocument(other);
    QVERIFY(!a["btUndo"]->isEnabled());
    QCOMPARE(other->documentMargin(), 5 * kPixelsPerPoint);
    QTest::keyClicks(&editor, QStringLiteral("x"));
    // Typing into the new document, and again after clear, gives Normal text in a Left paragraph.
    QCOMPARE(styleAt(editor, 0), ts::Normal);
    editor.clear();
    QTest::keyClicks(&editor, QStringLiteral("y"));
    QCOMPARE(styleAt(editor, 0), ts::Normal);
    QCOMPARE(paraStyleOf(editor.document()->firstBlock().blockFormat()), ps::Left);
}

void TestDocumentEditor::welcomeDocument()
{
    QTemporaryDir program;
    QTemporaryDir user;
    ProgramPaths::setRoots(program.path(), user.path());
    DocumentEditor editor(&m_catalogue);
    // With empty program and user folders there is nothing to load, so the result is false.
    QVERIFY(!LoadWelcomeDocument(&editor, m_catalogue));

    StyleCatalogue configured = StyleCatalogue::defaults();
    TextStyle normal = configured.textStyle(ts::Normal);
    // A Default.ini with a 12-point Normal shows that the welcome load reads the style table from
    // the data folder into the catalogue.
    normal.size = 12;
    configured.setTextStyle(ts::Normal, normal);
    QDir(program.path()).mkpath(QStringLiteral("data"));
    test::writeFile(program.filePath(QStringLiteral("data/Default.ini")), styleTableIni(configured));
    const QString invitation = test::testDataDir() + QStringLiteral("/../../refdata/document/invitation.rtf");
    QVERIFY(QFileInfo::exists(invitation));
    QVERIFY(QFile::copy(invitation, program.filePath(QStringLiteral("data/invitation.rtf"))));

    QVERIFY(LoadWelcomeDocument(&editor, m_catalogue));
    // The catalogue given to the load now holds the table from Default.ini.
    QCOMPARE(m_catalogue.textStyle(ts::Normal).size, 12);
    QVERIFY(editor.toPlainText().startsWith(QStringLiteral("Добро пожаловать в Quorvex!")));
    for (const char* step : {"(F4)", "(F5)", "(F6)", "(F7)", "(F2)", "(F3)", "«Перестроить»"}) {
        QVERIFY2(editor.toPlainText().contains(QString::fromUtf8(step)), step);
    }
    // The welcome page opens on its heading, with the caret at the start, no undo history and the
    // 5-point margin.
    QCOMPARE(styleAt(editor, 0), ts::Heading);
    QCOMPARE(editor.textCursor().position(), 0);
    QVERIFY(!editor.document()->isUndoAvailable());
    QCOMPARE(editor.document()->documentMargin(), 5 * kPixelsPerPoint);
}

// A Ukrainian run shows the Ukrainian twin of the welcome page, "uinvitation.rtf", when the data carries it.
void TestDocumentEditor::ukrainianWelcomeDocument()
{
    QTemporaryDir program;
    QTemporaryDir user;
    ProgramPaths::setRoots(program.path(), user.path());
    QDir(program.path()).mkpath(QStringLiteral("data"));
    const QString sources = test::testDataDir() + QStringLiteral("/../../refdata/document/");
    QVERIFY(QFile::copy(sources + QStringLiteral("invitation.rtf"),
                        program.filePath(QStringLiteral("data/invitation.rtf"))));
    DocumentEditor ukrainian(&m_catalogue);
    ukrainian.setUkrainian(true);
    DocumentEditor russian(&m_catalogue);
    // Without the twin the page there is shows (the styles file is missing, which the result says).
    LoadWelcomeDocument(&ukrainian, m_catalogue);
    QVERIFY(ukrainian.toPlainText().startsWith(QStringLiteral("Добро пожаловать в Quorvex!")));

    QVERIFY(QFile::copy(sources + QStringLiteral("uinvitation.rtf"),
                        program.filePath(QStringLiteral("data/uinvitation.rtf"))));
    // With the Ukrainian page present, the Ukrainian editor shows it. The Russian editor still
    // gets the Russian page.
    LoadWelcomeDocument(&ukrainian, m_catalogue);
    const QString text = ukrainian.toPlainText();
    QVERIFY(text.startsWith(QStringLiteral("Ласкаво просимо до Quorvex!")));
    for (const char* step : {"«Нове» (F4)", "«Метрики» (F5)", "«Вступна» (F6)", "(F7)", "«Зберегти» (F2)", "(F3)",
                             "«Перебудув.»", "- 2 з 7 -"}) {
        QVERIFY2(text.contains(QString::fromUtf8(step)), step);
    }
    QCOMPARE(styleAt(ukrainian, 0), ts::Heading);
    LoadWelcomeDocument(&russian, m_catalogue);
    QVERIFY(russian.toPlainText().startsWith(QStringLiteral("Добро пожаловать в Quorvex!")));
}

void TestDocumentEditor::ukrainianMessages()
{
    // Switches the messages to Ukrainian for the scope of this test.
    const test::MessageLanguage ukrainian(true);
    DocumentEditor editor(&m_catalogue);
    editor.setUkrainian(true);
    fill(editor, {paragraph(ps::Justify, {{"раз", ts::Normal}})});
    QStringList captions;
    FileDialogs::setAnswerer([&](FileDialogs::Mode, const QString& caption, const QString&, const QString&) {
        captions << caption;
        return QString();
    });
    editor.insertPicture();
    editor.insertFromFile();
    // Both file dialogs are cancelled, so only their Ukrainian captions are recorded.
    QCOMPARE(captions, (QStringList{QStringLiteral("Вставка малюнка"), QStringLiteral("Вставка з файлу")}));

    const QString missing = m_dir.filePath(QStringLiteral("missing.txt"));
    const QString plain = m_dir.filePath(QStringLiteral("plain.png"));
    test::writeFile(plain, "plain text");
    // Each call below fails once and shows one box, in the order of expected.
    editor.search()->findNext(QStringLiteral("три"), FindOptions());
    editor.search()->replaceNext(QStringLiteral("три"), QStringLiteral("3"), FindOptions());
    editor.search()->replaceAll(QStringLiteral("три"), QStringLiteral("3"), FindOptions());
    editor.insertFile(missing, InsertFileKind::TextAuto);
    editor.insertFile(plain, InsertFileKind::Rtf);
    editor.insertPictureFile(m_dir.filePath(QStringLiteral("pic.gif")));
    editor.insertPictureFile(plain);
    const QString problem = QStringLiteral("Виникла проблема...");
    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral("Пошук закінчено"), QStringLiteral("Не можу знайти!")},
        {QStringLiteral("Пошук і заміна"), QStringLiteral("Рядок не знайдено")},
        {QStringLiteral("Заміна"), QStringLiteral("Виконано замін: 0")},
        {problem, QStringLiteral("Не вдається прочитати файл \"%1\". Такого файлу або папки немає.").arg(missing)},
        {problem, QStringLiteral("Файл \"%1\" не вдається вставити. Документ не у форматі RTF.").arg(plain)},
        {problem, QStringLiteral("Формат \".gif\" не підтримується")},
        {problem, QStringLiteral("Не вдається прочитати малюнок з файлу \"%1\".").arg(plain)},
    };
    QCOMPARE(m_shown.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(m_shown[i].title, expected[i].first);
        QCOMPARE(m_shown[i].text, expected[i].second);
    }

    // The welcome document's files are missing: both are named, in Ukrainian.
    QTemporaryDir program;
    QTemporaryDir user;
    ProgramPaths::setRoots(program.path(), user.path());
    QString error;
    // Neither welcome file exists in the empty folders. The error names both, each with the
    // Ukrainian "cannot read" sentence.
    QVERIFY(!LoadWelcomeDocument(&editor, m_catalogue, &error));
    QCOMPARE(error.count(QStringLiteral("Не вдається прочитати файл")), 2);
}

// QTEST_MAIN starts a full application, which the editors and dialogs need.
QTEST_MAIN(TestDocumentEditor)
#include "tst_document_editor.moc"
