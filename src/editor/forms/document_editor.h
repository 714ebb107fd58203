// The report editor: the document in catalogue styles, its protected text, the clipboard and the text commands.
#pragma once

#include "document/style_catalogue.h"
#include "editor/forms/caret_style.h"

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>
#include <memory>

class QMimeData;
class QTextBlock;
class QTextDocument;

namespace qvx {

class EditorSearch;
class EditorSpelling;

// How "Вставить из файла" reads a file: the five filters of its dialog, in their order.
enum class InsertFileKind { Rtf, TextAuto, TextAnsi, TextUnicode, TextOem };

class DocumentEditor : public QTextEdit {
    Q_OBJECT

public:
    // The editor works with the program's catalogue, which must outlive it.
    explicit DocumentEditor(StyleCatalogue* catalogue, QWidget* parent = nullptr);
    ~DocumentEditor() override;

    StyleCatalogue* catalogue() const { return m_catalogue; }

    // The language of the editor's messages and file dialogs: Russian unless set to Ukrainian (the run's
    // language, set by the main window).
    void setUkrainian(bool ukr);
    bool ukrainian() const { return m_ukr; }

    // Shows another document, with the editor's settings (margins, unlimited undo, the Normal font).
    void setDocument(QTextDocument* document);
    // Empties the document; typing goes on in Normal / Left.
    void clear();
    // Gives every run and paragraph the look of its style after the catalogue changed in place or was replaced
    // (previous: the catalogue the document was written with, for indices the new one lacks). Not undoable: the
    // undo history is dropped.
    void applyCatalogue(const StyleCatalogue* previous = nullptr);

    // The styles at the caret.
    CaretStyle caretStyle() const;

    // The last font name and size chosen in the formatting toolbar's boxes (at first Normal's).
    QString lastFontName() const { return m_lastFontName; }
    int lastFontSize() const { return m_lastFontSize; }

    // Protection: whether the cursor's selection can be replaced by something inserted at its place, and whether
    // the text between two positions can be removed.
    bool canInsertAt(const QTextCursor& cursor) const;
    bool canRemove(int from, int to) const;
    // Whether the clipboard holds something that can be pasted.
    bool canPaste() const;

    // Replaces the cursor's selection by text in the style of its first character (typing's style where that
    // is a picture or has no style), without the protection check: the caller made it with canInsertAt().
    void replaceSelection(QTextCursor& cursor, const QString& replacement);
    // Replaces the text between two positions as a correction of a word (in the word's own style); false, with a
    // beep, when protection forbids it.
    bool replaceWord(int position, int length, const QString& replacement);

    // Find and replace in the editor's document ("Найти", "Заменить").
    EditorSearch* search() const { return m_search; }

    // Inserts at the caret; false (nothing inserted) when protection forbids it or the content cannot be read.
    bool insertTable(int rows, int cols);
    bool insertPictureFile(const QString& path);
    bool insertFile(const QString& path, InsertFileKind kind);
    bool insertSymbolText(const QString& text);

    // The menu of a right click in the text (the main window's "Исследование", "Вывод", "Наборы заготовок").
    void setContextMenu(QMenu* menu) { m_contextMenu = menu; }

    // The spelling of the document: the underline of unknown words, their menu, "Проверить орфографию".
    EditorSpelling* spelling() const { return m_spelling; }
    // The entries of the editor's right-click menu that are not about spelling, added to a menu.
    void addStandardMenuItems(QMenu* menu);
    // The title of the editor's error boxes, as the main window's.
    QString problemTitle() const;

public slots:
    // Text commands of the toolbar, on the selection or, without one, on the style typing goes on with.
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setFontName(const QString& fontName);
    void setFontSize(int size);
    // The size box's text: a whole number, else 10.
    void setFontSizeText(const QString& text);
    // A text style of the catalogue as it is (subscript 7, superscript 8).
    void applyTextStyle(int textStyle);
    // A paragraph style for every paragraph of the selection (alignments: 0, 2, 3, 4).
    void applyParagraphStyle(int paraStyle);

    void cut();
    void paste();
    void insertHorizontalLine();
    void togglePageBreak();

    // The commands with their dialogs.
    void insertTableCommand();
    void insertPicture();
    void insertFromFile();
    void insertSymbol();

signals:
    // The text style, the paragraph style or the font at the caret changed.
    void caretStyleChanged(const qvx::CaretStyle& style);
    // Whether the clipboard content can be pasted.
    void pasteAvailable(bool available);
    // The editor shows another document, or emptied its own: the undo history is another.
    void documentShown();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void adoptDocument();
    void convertSelection(const std::function<int(StyleCatalogue&, int)>& mapping);
    // Tells the styles at the caret when they changed (always: also when they did not).
    void emitCaretStyle(bool always = false);
    void refreshPaste();
    // The format typing at the cursor gets when the text before it is protected or carries no style.
    bool typingFormat(const QTextCursor& cursor, QTextCharFormat* format) const;
    // Inserts text at the cursor (its selection replaced) with the typing format, after the protection check.
    bool insertTextGuarded(QTextCursor& cursor, const QString& text);
    bool insertRtfAt(const QByteArray& rtf, QTextCursor& cursor, QString* error = nullptr);
    bool insertImageAt(const QByteArray& bytes, QTextCursor& cursor);
    bool removeRange(int from, int to) const;
    bool handleDeleteKey(QKeyEvent* event);
    bool enterInReadOnlyParagraph(QTextCursor& cursor);
    unsigned protectionOf(const QTextCharFormat& format) const;
    bool paragraphReadOnly(const QTextBlock& block) const;
    QTextCharFormat formatOfCharAt(int position) const;

    StyleCatalogue* m_catalogue;
    bool m_ukr = false;
    QString m_lastFontName;
    int m_lastFontSize = 10;
    QPointer<QTextDocument> m_adopted;
    CaretStyle m_lastCaret;
    bool m_caretKnown = false;
    QPointer<QMenu> m_contextMenu;
    EditorSearch* m_search = nullptr;
    EditorSpelling* m_spelling = nullptr;
};

// Loads the styles of "Data\default.ini" (section "Main") into the catalogue and shows "DATA\invitation.rtf" in the
// editor (for a Ukrainian editor its twin "DATA\uinvitation.rtf" when there is one): the main window's first
// activation. False when either could not be read (what could be read stays); *error (when given) then says why,
// in the editor's language.
bool LoadWelcomeDocument(DocumentEditor* editor, StyleCatalogue& catalogue, QString* error = nullptr);

} // namespace qvx
