// The wavy underline of the editor's unknown words (red) and of the other language's words (blue): each
// paragraph's words looked up as it is laid out, the words not known yet checked in short slices while the program
// is idle, so typing never waits for a dictionary; a word that needs a dictionary being read waits for it.
#pragma once

#include "document/spell_document.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTimer>

#include <optional>

class QTextEdit;

namespace qvx {

class SpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    // Underlines in the editor's document (follow it with setDocument when the editor gets another one).
    explicit SpellHighlighter(QTextEdit* editor);

    // The checker to ask; null takes every underline away. The checker must outlive its use here.
    void setChecker(SpellChecker* checker);
    SpellChecker* checker() const { return m_checker; }

    // Called before the user's typing goes into the document: the word at the caret is then left alone until the
    // caret leaves it, so a word is not underlined half typed.
    void noteTyping();

    // The checked word at a document position when the checker does not take it (the word under the mouse), with
    // its place in the document and its verdict; nothing while the word waits for a dictionary being read.
    std::optional<UnknownWord> unknownWordAt(int position) const;
    // Whether every word of the document has its verdict (no slice is due).
    bool isIdle() const { return m_pending.isEmpty(); }
    // Looks the document over again (after a word was added to the dictionary or skipped).
    void recheck();

    // The longest a slice of checking runs before the program goes on with the user's input.
    static constexpr int kSliceMs = 8;
    // The underline of an unknown word and of a word of the other language.
    static QColor unknownColour();
    static QColor otherLanguageColour();

signals:
    // A slice found every word waiting; the underlines are up to date.
    void idle();

protected:
    void highlightBlock(const QString& text) override;

private:
    void checkSlice();
    void caretMoved();
    // The bounds of the word at a position of the block's text being typed; false when the caret is in none.
    bool typedWordBounds(const QTextBlock& block, int* start, int* end) const;

    QPointer<QTextEdit> m_editor;
    SpellChecker* m_checker = nullptr;
    QStringList m_pending;
    QSet<QString> m_queued;
    QTimer m_slice;
    QFutureWatcher<void> m_dictionaryWait; // a dictionary being read that the first pending word waits for
    QTextCharFormat m_underline;
    QTextCharFormat m_otherLanguage;
    bool m_typing = false;
    QTextBlock m_typingBlock; // the paragraph of the word being typed, and where in it the word starts
    int m_typingStart = -1;
};

} // namespace qvx
