// The formatting toolbar of the program's document editors: the font, the text and paragraph styles, undo, the
// clipboard, find and replace, insertions and spelling, run on the editor it is bound to.
#pragma once

#include <QPointer>
#include <QToolBar>

#include <array>

class QAction;
class QComboBox;
class QFontComboBox;

namespace qvx {

class DocumentEditor;
struct CaretStyle;

class FormatToolbar : public QToolBar {
    Q_OBJECT

public:
    // The commands of the toolbars, by what they do; the object names of their actions follow the windows of the
    // system this program replaces (btBold, btItal, …).
    enum class Command {
        Bold,
        Italic,
        Underline,
        Subscript,
        Superscript,
        Left,
        Center,
        Right,
        Justify,
        Undo,
        Redo,
        Cut,
        Copy,
        Paste,
        Find,
        Replace,
        Line, // the horizontal line ("разделитель")
        PageBreak,
        Preview,
        Picture,
        File,
        Symbol,
        Table,
        Spelling,
        SpellUnderline,
        Calculator,
    };
    static constexpr int kCommandCount = int(Command::Calculator) + 1;

    // Which commands a toolbar carries.
    enum class Layout {
        // The report's, in the main window: every command. Preview and Calculator are the window's to connect.
        Report,
        // The letterhead's: the font, bold, italic, underline, the alignments, undo, redo, table, picture, line.
        Letterhead,
    };

    // The toolbar with its controls, disabled until it is bound. A Ukrainian report toolbar has Ukrainian hints.
    FormatToolbar(Layout layout, bool ukrainian, QWidget* parent = nullptr);

    // Binds the toolbar to its editor (once): the commands run on the editor, their check and enabled states
    // follow its caret, selection, clipboard and undo history, and those updates never run a command. The
    // toolbar's keys win over the editor's own bindings.
    void bind(DocumentEditor* editor);

    // The action of a command; null when the layout has none.
    QAction* action(Command command) const { return m_actions[size_t(command)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The editor's commands on the toolbar's actions.
    void bindCommands();
    // The enabled states that follow the editor.
    void bindStates();
    // The font boxes: a chosen font or size applies to the editor; Ctrl+Shift+P goes to the size box.
    void bindFontBoxes();
    // The check states and the font boxes show the styles at the caret.
    void reflectCaret(const CaretStyle& style);
    // Whether a key is the shortcut of one of the enabled commands bound to the editor.
    bool isBoundShortcut(const QKeySequence& key) const;

    QPointer<DocumentEditor> m_editor;
    QFontComboBox* m_fontName = nullptr;
    QComboBox* m_fontSize = nullptr;
    std::array<QAction*, kCommandCount> m_actions{};
    bool m_reflecting = false;
};

} // namespace qvx
