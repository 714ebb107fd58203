// The editor's spelling: the dictionary of its language read in the background, the underline of unknown words,
// the menu of an underlined word and "Проверить орфографию".
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <memory>

class QMenu;
class QWidget;

namespace qvx {

class DocumentEditor;
class SpellChecker;
class SpellHighlighter;

class EditorSpelling : public QObject {
    Q_OBJECT

public:
    // The spelling of an editor, owned by it; the underline starts off.
    explicit EditorSpelling(DocumentEditor* editor);
    ~EditorSpelling() override;

    // The underline of unknown words as the user types, in the editor's language; turning it on starts reading
    // that language's dictionary in the background (the other's is read when a word needs it).
    void setUnderline(bool on);
    bool underline() const { return m_underline; }
    // The checker once the dictionary of the editor's language is read; with `wait` it is read now when it is not
    // yet. Null when it cannot be read (error() says why).
    SpellChecker* checker(bool wait);
    QString error() const { return m_error; }
    SpellHighlighter* highlighter() const { return m_highlighter; }
    // The menu of an underlined word at a document position: for a word of the other language its note first,
    // then up to eight corrections, "Добавить в словарь", "Пропустить все", then the editor's own entries; null
    // when no underlined word is there.
    QMenu* createMenu(int position, QWidget* parent);
    // "Проверить орфографию": the dialog that walks through the unknown words of the document.
    void check();

    // The editor's language changed: a checker there is replaced by one of the new language.
    void languageChanged();

signals:
    // The dictionary was read (the checker is there) or could not be (the message says why).
    void ready();
    void unavailable(const QString& message);

private:
    void startLoad();
    void loaded();
    // Makes the checker once the dictionary of the editor's language is read, or says why it cannot be.
    void takeDictionary();

    DocumentEditor* m_editor;
    // The dictionary being read, the checker, the underline.
    QFutureWatcher<void>* m_load = nullptr;
    std::unique_ptr<SpellChecker> m_checker;
    QString m_error;
    SpellHighlighter* m_highlighter = nullptr;
    bool m_underline = false;
};

} // namespace qvx
