// The formatting toolbar of the program's document editors: the font, the text and paragraph styles, undo, the
// clipboard, find and replace, insertions and spelling, run on the editor it is bound to.
#include "editor/forms/format_toolbar.h"

#include "document/style_catalogue.h"
#include "editor/forms/document_editor.h"
#include "editor/forms/editor_search.h"
#include "editor/forms/editor_spelling.h"
#include "platform/user_settings.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTextDocument>

#include <algorithm>
#include <iterator>
#include <span>

namespace qvx {

namespace {

using Command = FormatToolbar::Command;

// One command of a toolbar: its action's object name, caption and hint, its keys in portable text ("; " between
// two), and whether a separator stands before it. The report toolbar's hints are fixed texts with their Ukrainian
// twins; the letterhead's (and the spelling commands') go through the translation.
struct FormatCommandRow {
    Command command;
    const char* name;
    const char* text;
    const char* hint;
    // When translated is set, this field is not read.
    const char* ukrainianHint; // null: the hint stays as it is, or is translated
    // When set, the caption and hint go through tr() and the language flag is not used; otherwise
    // they are UTF-8 texts chosen by that flag.
    bool translated;
    // Null means the action gets no shortcut.
    const char* keys;
    // When set, a toolbar separator is added before this command's button.
    bool separated;
};

// The sizes the size box offers.
constexpr int kFontSizes[] = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 22, 24, 26, 28, 32, 48, 64, 96};

// Rows are added in this order, which gives the buttons their order on the bar. Each command's
// value also indexes m_actions.
const FormatCommandRow kReportCommands[] = {
    {Command::Bold, "btBold", "Ж", "Жирный (Ctrl-b)", "Жирний (Ctrl-b)", false, "Ctrl+B", false},
    {Command::Italic, "btItal", "К", "Наклонный (Ctrl-k)", "Нахилений (Ctrl-k)", false, "Ctrl+K", false},
    {Command::Underline, "btUnderl", "Ч", "Подчеркнутый (Ctrl-u)", "Підчеркнутий (Ctrl-u)", false, "Ctrl+U", false},
    {Command::Subscript, "btSubs", "x₂", "Нижний индекс (Ctrl+=)", "Нижній індекс (Ctrl+=)", false, "Ctrl+=", false},
    {Command::Superscript, "btSupers", "x²", "Верхний индекс (Ctrl++)", "Верхній індекс (Ctrl++)", false, "Ctrl++",
     false},
    {Command::Left, "btLeft", "⇤", "Выровнять влево (Ctrl-L)", "Вирівняти вліво (Ctrl-L)", false, "Ctrl+L", true},
    {Command::Center, "btCenter", "↔", "Выровнять по середине (Ctrl-E)", "Вирівняти по середині (Ctrl-E)", false,
     "Ctrl+E", false},
    {Command::Right, "btRight", "⇥", "Выровнять вправо (Ctrl-R)", "Вирівняти вправо (Ctrl-R)", false, "Ctrl+R", false},
    {Command::Justify, "btJustify", "☰", "Выровнять по ширине (Ctrl-J)", "Вирівняти по ширині (Ctrl-J)", false,
     "Ctrl+J", false},
    {Command::Undo, "btUndo", "↶", "Отменить (Alt+Backsp)", "Відмінити (Alt+Backsp)", false, "Ctrl+Z", true},
    {Command::Redo, "btRedo", "↷", "Откат (Ctrl+Alt+Z)", "Відкат (Ctrl+Alt+Z)", false, "Ctrl+Alt+Z", false},
    {Command::Cut, "btCut", "✂", "Вырезать (Ctrl+X)", "Вирізати (Ctrl+X)", false, "Ctrl+X", false},
    {Command::Copy, "btCopy", "⎘", "Копировать (Ctrl+C)", "Копіювати (Ctrl+C)", false, "Ctrl+C", false},
    {Command::Paste, "btInsert", "⎀", "Вставить (Ctrl+V)", "Вставити (Ctrl+V)", false, "Ctrl+V", false},
    {Command::Find, "btFind", "🔍", "Искать (F7)", "Шукати (F7)", false, nullptr, true},
    {Command::Replace, "btReplace", "⇄", "Заменить (Ctrl+H)", "Замінити (Ctrl+H)", false, "Ctrl+H", false},
    {Command::Line, "btBreak", "—", "Вставить разделитeль", "Вставити разділювач", false, "Ctrl+Q", false},
    {Command::PageBreak, "btPageBreak", "⤓", "Разрыв страницы (Ctrl+Enter)", "Розрив сторінки (Ctrl+Enter)", false,
     "Ctrl+Return; Ctrl+Enter", false},
    {Command::Preview, "btPreview", "▭", "Предпросмотр перед печатью (Ctrl+F2)",
     "Попередній перегляд перед друком (Ctrl+F2)", false, "Ctrl+F2", false},
    {Command::Picture, "btPicture", "▣", "Вставить картинку из файла (Ctrl+Alt+I)",
     "Вставити малюнок з файлу (Ctrl+Alt+I)", false, "Ctrl+Alt+I", false},
    {Command::File, "btFile", "⎙", "Вставить из файла (Ctrl+Alt+F)", "Вставити з файлу (Ctrl+Alt+F)", false,
     "Ctrl+Alt+F", false},
    {Command::Symbol, "btSymbol", "Ω", "Вставить символ", "Вставити символ (Ctrl+P)", false, "Ctrl+P", false},
    {Command::Table, "btTable", "▦", "Вставить таблицу (очень простую)", "Вставити таблицю (дуже просту)(Ctrl+Alt+T)",
     false, "Ctrl+Alt+T", false},
    {Command::Spelling, "btSpelling", QT_TRANSLATE_NOOP("qvx::FormatToolbar", "Орфография"),
     QT_TRANSLATE_NOOP("qvx::FormatToolbar", "Проверить орфографию (Shift+F7)"), nullptr, true, "Shift+F7", true},
    {Command::SpellUnderline, "btSpellUnderline", QT_TRANSLATE_NOOP("qvx::FormatToolbar", "Подчеркивание ошибок"),
     QT_TRANSLATE_NOOP("qvx::FormatToolbar", "Подчеркивать слова с ошибками"), nullptr, true, nullptr, false},
    // Its Ukrainian caption and hint are the interface text table's, which the main window has.
    {Command::Calculator, "btCalk", "Калькулятор", "Калькулятор", nullptr, false, "Ctrl+Alt+K; F12", false},
};

// This layout has fewer commands than the report layout. The binding code checks every looked-up
// action for null before using it, so the commands left out here are skipped.
const FormatCommandRow kLetterheadCommands[] = {
    {Command::Bold, "btBold", "Ж", QT_TRANSLATE_NOOP("qvx::FormatToolbar", "Жирный (Ctrl-b)"), nullptr, true, "Ctrl+B",
     false},
    {Command::Italic, "btItal", "К", QT_TRANSLATE_NOOP("qvx::FormatToolbar", "Наклонный (Ctrl-k)"), nullptr, true,
     "Ctrl+K", false},
    {Command::Underline, "btUnderl", "Ч", QT_TRANSLATE_NOOP("qvx::FormatToolbar", "Подчеркнутый (Ctrl-u)"), nullptr,
     true, "Ctrl+U", false},
    {Command::Left, "btLeft", "⇤", QT_TRANSLATE_NOOP("qvx::FormatToolbar", "Выровнять влево"), nullptr, true, "Ctrl+L",
     true},
    {Command::Center, "btCenter", "↔", QT_TRANSLATE_NOOP("qvx::FormatToolbar", "Выровнять по середине"), nullptr, true,
     "Ctrl+E", false},
    {Command::Right, "btRight", "⇥", QT_TRANSLATE_NOOP("qvx::FormatToolbar", "Выровнять вправо"), nullptr, true,
     "Ctrl+R", false},
    {Command::Justify, "btJustify", "☰", QT_TRANSLATE_NOOP("qvx::FormatToolbar", "Выровнять по ширине"), nullptr, true,
     "Ctrl+J", false},
    {Command::Undo, "btUndo", "↶", QT_TRANSLATE_NOOP("qvx::FormatToolbar", "Отменить"), nullptr, true, "Ctrl+Z", true},
    {Command::Redo, "btRedo", "↷", QT_TRANSLATE_NOOP("qvx::FormatToolbar", "Откат"), nullptr, true, "Ctrl+Alt+Z",
     false},
    {Command::Table, "btTable", "▦", QT_TRANSLATE_NOOP("qvx::FormatToolbar", "Вставить таблицу"), nullptr, true,
     "Ctrl+Alt+T", true},
    {Command::Picture, "btPicture", "▣", QT_TRANSLATE_NOOP("qvx::FormatToolbar", "Вставить картинку из файла"), nullptr,
     true, "Ctrl+Alt+I", false},
    {Command::Line, "btLine", "—", QT_TRANSLATE_NOOP("qvx::FormatToolbar", "Вставить разделитель"), nullptr, true,
     "Ctrl+Q", false},
};

// The commands whose buttons stay pressed while the caret's style has what they set.
constexpr Command kCheckable[] = {Command::Bold,      Command::Italic,      Command::Underline,
                                  Command::Subscript, Command::Superscript, Command::Left,
                                  Command::Center,    Command::Right,       Command::Justify};

} // namespace

namespace {

// A hint without the key that gives the command: "Отменить (Alt+Backsp)" is read "Отменить".
QString withoutKey(QString hint)
{
    // Only a trailing parenthesis after " (" is cut. "Вставити таблицю (дуже просту)(Ctrl+Alt+T)"
    // has its last " (" before "дуже", so it becomes "Вставити таблицю". "Вставить разделитель"
    // has no " (" and stays whole. Requiring open > 0 keeps a hint that starts with " (" intact.
    if (const qsizetype open = hint.lastIndexOf(u" ("); open > 0 && hint.endsWith(u')')) {
        hint.truncate(open);
    }
    return hint.trimmed();
}

} // namespace

FormatToolbar::FormatToolbar(Layout layout, bool ukrainian, QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("tbFormat"));
    const bool report = layout == Layout::Report;

    m_fontName = new QFontComboBox(this);
    m_fontName->setObjectName(QStringLiteral("cbFontName"));
    m_fontSize = new QComboBox(this);
    m_fontSize->setObjectName(QStringLiteral("cbFontSize"));
    // The report layout uses fixed Russian or Ukrainian texts chosen by the flag. The letterhead
    // layout goes through tr().
    if (report) {
        m_fontName->setToolTip(ukrainian ? QStringLiteral("Назва шрифту") : QStringLiteral("Название шрифта"));
        m_fontName->setSampleTextForSystem(QFontDatabase::Any, QStringLiteral("Abc Абв"));
        m_fontSize->setToolTip(ukrainian ? QStringLiteral("Розмір шрифту (Ctrl+Shift+P)")
                                         : QStringLiteral("Размер шрифта (Ctrl+Shift+P)"));
    } else {
        m_fontName->setToolTip(tr("Название шрифта"));
        m_fontSize->setToolTip(tr("Размер шрифта"));
    }
    m_fontSize->setEditable(true);
    for (int size : kFontSizes) {
        m_fontSize->addItem(QString::number(size));
    }
    // Both boxes stay disabled until bind() attaches an editor.
    m_fontName->setEnabled(false);
    m_fontSize->setEnabled(false);
    addWidget(m_fontName);
    addWidget(m_fontSize);
    // The boxes and their typing lines are announced by their hints, without the key.
    for (QComboBox* box : {static_cast<QComboBox*>(m_fontName), m_fontSize}) {
        box->setAccessibleName(withoutKey(box->toolTip()));
        // lineEdit() exists only for an editable box, hence the check.
        if (box->lineEdit()) {
            box->lineEdit()->setAccessibleName(box->accessibleName());
        }
    }

    // Both tables are walked by the same loop below, so the code does not depend on which layout
    // was chosen.
    const std::span<const FormatCommandRow> commands = report ? std::span<const FormatCommandRow>(kReportCommands)
                                                              : std::span<const FormatCommandRow>(kLetterheadCommands);
    for (const FormatCommandRow& row : commands) {
        if (row.separated) {
            addSeparator();
        }
        QAction* a = addAction(row.translated ? tr(row.text) : QString::fromUtf8(row.text));
        a->setObjectName(QString::fromLatin1(row.name));
        if (row.translated) {
            a->setToolTip(tr(row.hint));
        } else {
            // The Ukrainian hint is used only when the flag is set and the row has one; otherwise
            // the Russian hint is used.
            a->setToolTip(QString::fromUtf8(ukrainian && row.ukrainianHint ? row.ukrainianHint : row.hint));
        }
        if (row.keys) {
            // A "; " between two keys gives two sequences. For example, "Ctrl+Return; Ctrl+Enter"
            // binds page break to both.
            a->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(row.keys), QKeySequence::PortableText));
        }
        // Only commands in kCheckable become checkable here. The underline of unknown words is
        // made checkable later, in bindCommands().
        a->setCheckable(std::find(std::begin(kCheckable), std::end(kCheckable), row.command) != std::end(kCheckable));
        // The commands come with the editor the toolbar is bound to.
        a->setEnabled(false);
        m_actions[size_t(row.command)] = a;
        // A command shown as a sign only is announced by what it does.
        const bool sign = std::none_of(a->text().cbegin(), a->text().cend(), [](QChar c) { return c.isLetter(); });
        // widgetForAction() gives the button shown for the action; only a sign-only button gets
        // its hint, without the key, as its name.
        if (QWidget* shown = widgetForAction(a); shown && sign) {
            shown->setAccessibleName(withoutKey(a->toolTip()));
        }
    }
}

void FormatToolbar::bind(DocumentEditor* editor)
{
    // A toolbar is bound once, to a single editor.
    Q_ASSERT(editor && !m_editor);
    m_editor = editor;
    // The order matters. bindCommands() enables every command, and bindStates() must come after it
    // to disable undo, redo, cut, copy and paste when they are not available.
    bindCommands();
    bindStates();
    bindFontBoxes();
    // The filter catches ShortcutOverride on the editor; see eventFilter().
    editor->installEventFilter(this);
    connect(editor, &DocumentEditor::caretStyleChanged, this, &FormatToolbar::reflectCaret);
    // Shows the caret style right away, before the first caretStyleChanged arrives.
    reflectCaret(editor->caretStyle());
}

void FormatToolbar::bindCommands()
{
    DocumentEditor* e = m_editor.data();
    // For each command present on the bar, this enables it and connects it with the editor as
    // context, so the connection ends when the editor is destroyed. Triggers are skipped while
    // reflectCaret() runs, and after a command runs, focus goes back to the editor.
    const auto command = [this, e](Command c, auto run) {
        QAction* a = action(c);
        if (!a) {
            return;
        }
        a->setEnabled(true);
        connect(a, &QAction::triggered, e, [this, e, run](bool checked) {
            if (!m_reflecting) {
                run(checked);
                e->setFocus();
            }
        });
    };
    command(Command::Bold, [e](bool on) { e->setBold(on); });
    command(Command::Italic, [e](bool on) { e->setItalic(on); });
    command(Command::Underline, [e](bool on) { e->setUnderline(on); });
    // Subscript and superscript are alternative text styles, so choosing one unchecks the other
    // button before the style is applied.
    command(Command::Subscript, [this, e](bool) {
        if (QAction* other = action(Command::Superscript)) {
            other->setChecked(false);
        }
        e->applyTextStyle(ts::Subscript);
    });
    command(Command::Superscript, [this, e](bool) {
        if (QAction* other = action(Command::Subscript)) {
            other->setChecked(false);
        }
        e->applyTextStyle(ts::Superscript);
    });
    command(Command::Left, [e](bool) { e->applyParagraphStyle(ps::Left); });
    command(Command::Center, [e](bool) { e->applyParagraphStyle(ps::Centered); });
    command(Command::Right, [e](bool) { e->applyParagraphStyle(ps::Right); });
    command(Command::Justify, [e](bool) { e->applyParagraphStyle(ps::Justify); });
    command(Command::Undo, [e](bool) { e->undo(); });
    command(Command::Redo, [e](bool) { e->redo(); });
    command(Command::Cut, [e](bool) { e->cut(); });
    command(Command::Copy, [e](bool) { e->copy(); });
    command(Command::Paste, [e](bool) { e->paste(); });
    command(Command::Find, [e](bool) { e->search()->find(); });
    command(Command::Replace, [e](bool) { e->search()->replace(); });
    command(Command::Line, [e](bool) { e->insertHorizontalLine(); });
    command(Command::PageBreak, [e](bool) { e->togglePageBreak(); });
    command(Command::Picture, [e](bool) { e->insertPicture(); });
    command(Command::File, [e](bool) { e->insertFromFile(); });
    command(Command::Symbol, [e](bool) { e->insertSymbol(); });
    command(Command::Table, [e](bool) { e->insertTableCommand(); });
    command(Command::Spelling, [e](bool) { e->spelling()->check(); });
    // The button starts in the state kept in the user settings. Each toggle stores the new state
    // and applies it to the editor.
    if (QAction* underline = action(Command::SpellUnderline)) {
        // The underline of unknown words, on or off as the user left it.
        underline->setCheckable(true);
        underline->setEnabled(true);
        // This setChecked() comes before the toggled connection, so nothing reacts to it; the call
        // at the end of this block applies the starting state.
        underline->setChecked(SpellUnderlineOn());
        connect(underline, &QAction::toggled, e, [e](bool on) {
            RememberSpellUnderline(on);
            e->spelling()->setUnderline(on);
        });
        // Without dictionaries the button stays, its hint says why nothing is underlined.
        const QString hint = underline->toolTip();
        connect(e->spelling(), &EditorSpelling::unavailable, underline, [underline, hint](const QString& message) {
            underline->setToolTip(hint + QLatin1Char('\n') + message);
        });
        e->spelling()->setUnderline(underline->isChecked());
    }
}

void FormatToolbar::bindStates()
{
    DocumentEditor* e = m_editor.data();
    QAction* undo = action(Command::Undo);
    QAction* redo = action(Command::Redo);
    // The history buttons are read again when the editor shows another document. Between those
    // times, undoAvailable and redoAvailable keep them current.
    const auto followHistory = [e, undo, redo] {
        if (undo) {
            undo->setEnabled(e->document()->isUndoAvailable());
        }
        if (redo) {
            redo->setEnabled(e->document()->isRedoAvailable());
        }
    };
    followHistory();
    connect(e, &DocumentEditor::documentShown, this, followHistory);
    if (undo) {
        connect(e, &QTextEdit::undoAvailable, undo, &QAction::setEnabled);
    }
    if (redo) {
        connect(e, &QTextEdit::redoAvailable, redo, &QAction::setEnabled);
    }
    // Cut and Copy start from the current selection and then follow copyAvailable.
    for (QAction* a : {action(Command::Cut), action(Command::Copy)}) {
        if (a) {
            a->setEnabled(e->textCursor().hasSelection());
            connect(e, &QTextEdit::copyAvailable, a, &QAction::setEnabled);
        }
    }
    // Paste starts from canPaste() and then follows pasteAvailable.
    if (QAction* paste = action(Command::Paste)) {
        paste->setEnabled(e->canPaste());
        connect(e, &DocumentEditor::pasteAvailable, paste, &QAction::setEnabled);
    }
}

void FormatToolbar::bindFontBoxes()
{
    DocumentEditor* e = m_editor.data();
    m_fontName->setEnabled(true);
    // NoInsert keeps typed text out of the box's list: a typed font name is only applied, never
    // added as an item.
    m_fontName->setInsertPolicy(QComboBox::NoInsert);
    connect(m_fontName, &QComboBox::textActivated, e, [this, e](const QString& name) {
        if (!m_reflecting) {
            e->setFontName(name);
            e->setFocus();
        }
    });
    m_fontSize->setEnabled(true);
    m_fontSize->setInsertPolicy(QComboBox::NoInsert);
    // The typing rule of the box (digits and control keys) stands for a validator, so that Enter applies whatever
    // the box holds.
    m_fontSize->setValidator(nullptr);
    m_fontSize->lineEdit()->installEventFilter(this);
    // Picking a listed size applies that item's text. A typed size is applied by Enter in
    // eventFilter().
    connect(m_fontSize, &QComboBox::activated, e, [this, e](int index) {
        if (!m_reflecting) {
            e->setFontSizeText(m_fontSize->itemText(index));
            e->setFocus();
        }
    });
    // The shortcut is placed on the box's window, so Ctrl+Shift+P moves there and selects the size
    // text from anywhere in that window.
    auto* focusSize = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), m_fontSize->window());
    focusSize->setObjectName(QStringLiteral("scFontSize"));
    connect(focusSize, &QShortcut::activated, m_fontSize, [box = m_fontSize] {
        box->setFocus();
        box->lineEdit()->selectAll();
    });
}

void FormatToolbar::reflectCaret(const CaretStyle& s)
{
    // While this flag is set, the handlers of the actions and the font-name and size boxes do
    // nothing, so showing the caret style never applies it back to the editor.
    m_reflecting = true;
    // A box the user is typing in is not overwritten.
    if (!m_fontName->hasFocus()) {
        m_fontName->setCurrentFont(QFont(s.fontName));
        // The combo may land on another family, for example when that font is not installed. The
        // edit text then shows the style's own name.
        if (m_fontName->currentText() != s.fontName) {
            m_fontName->setEditText(s.fontName);
        }
    }
    if (!(m_fontSize->lineEdit() && m_fontSize->lineEdit()->hasFocus())) {
        const QString size = QString::number(s.fontSize);
        // Take a size of 13: it is in the list, so the index moves there. A size of 19 is not in
        // the list, so the index stays where it was and only the edit text reads "19".
        const int i = m_fontSize->findText(size);
        if (i >= 0) {
            m_fontSize->setCurrentIndex(i);
        }
        m_fontSize->setEditText(size);
    }
    const std::pair<Command, bool> checks[] = {
        {Command::Bold, s.bold},
        {Command::Italic, s.italic},
        {Command::Underline, s.underline},
        {Command::Subscript, s.textStyle == ts::Subscript},
        {Command::Superscript, s.textStyle == ts::Superscript},
    };
    for (const auto& [command, on] : checks) {
        if (QAction* a = action(command)) {
            a->setChecked(on);
        }
    }
    const std::pair<Command, int> alignments[] = {{Command::Left, ps::Left},
                                                  {Command::Center, ps::Centered},
                                                  {Command::Right, ps::Right},
                                                  {Command::Justify, ps::Justify}};
    // A paragraph style without an alignment button leaves the buttons as they were.
    const bool known = std::any_of(std::begin(alignments), std::end(alignments),
                                   [&](const auto& x) { return x.second == s.paraStyle; });
    // Take a paragraph style with no matching button: known is false and the four buttons keep
    // their earlier state. For Centered, only Center is checked.
    if (known) {
        for (const auto& [command, style] : alignments) {
            if (QAction* a = action(command)) {
                a->setChecked(style == s.paraStyle);
            }
        }
    }
    m_reflecting = false;
}

bool FormatToolbar::isBoundShortcut(const QKeySequence& key) const
{
    // Disabled actions never match, so before bind() no key is claimed. Preview, the underline
    // switch and the calculator are not run through the editor, so their keys are not claimed from
    // it.
    for (int c = 0; c < kCommandCount; ++c) {
        const auto command = Command(c);
        if (command == Command::Preview || command == Command::SpellUnderline || command == Command::Calculator) {
            continue; // not the editor's
        }
        const QAction* a = action(command);
        if (a && a->isEnabled() && a->shortcuts().contains(key)) {
            return true;
        }
    }
    return false;
}

bool FormatToolbar::eventFilter(QObject* watched, QEvent* event)
{
    // Ignoring ShortcutOverride leaves the key to the shortcut system, so the toolbar action
    // fires. Returning true keeps the editor's own handling from seeing the event.
    if (watched == m_editor && event->type() == QEvent::ShortcutOverride) {
        // The toolbar's keys (Ctrl+K for italic among them) go to the toolbar, not to the editor's own bindings.
        auto* key = static_cast<QKeyEvent*>(event);
        if (isBoundShortcut(QKeySequence(key->keyCombination()))) {
            event->ignore();
            return true;
        }
    } else if (m_editor && watched == m_fontSize->lineEdit() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter applies whatever the size box holds, even text that is not in the list, and then
        // returns focus to the editor.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_editor->setFontSizeText(m_fontSize->lineEdit()->text());
            m_editor->setFocus();
            return true;
        }
        // Only digits and control characters can be typed.
        const QString text = key->text();
        // Keys with empty text, such as arrows, and non-printing characters pass through. A
        // printable character that is not a digit is swallowed.
        const bool digit = !text.isEmpty() && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
        if (!text.isEmpty() && text.at(0).isPrint() && !digit) {
            return true;
        }
    }
    // All other events get the toolbar's default handling.
    return QToolBar::eventFilter(watched, event);
}

} // namespace qvx
