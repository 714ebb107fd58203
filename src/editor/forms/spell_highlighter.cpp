// The wavy underline of the editor's unknown words (red) and of the other language's words (blue): each
// paragraph's words looked up as it is laid out, the words not known yet checked in short slices while the program
// is idle, so typing never waits for a dictionary; a word that needs a dictionary being read waits for it.
#include "editor/forms/spell_highlighter.h"

#include <QElapsedTimer>
#include <QTextDocument>
#include <QTextEdit>

namespace qvx {

namespace {

// What the underline remembers of a paragraph: whether words of it still wait for their verdict.
class SpellBlockState : public QTextBlockUserData {
public:
    bool waiting = false;
};

bool waitingBlock(const QTextBlock& block)
{
    const auto* state = static_cast<const SpellBlockState*>(block.userData());
    return state && state->waiting;
}

} // namespace

SpellHighlighter::SpellHighlighter(QTextEdit* editor)
    : QSyntaxHighlighter(static_cast<QObject*>(editor)), m_editor(editor)
{
    m_underline.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    m_underline.setUnderlineColor(unknownColour());
    m_otherLanguage.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    m_otherLanguage.setUnderlineColor(otherLanguageColour());
    m_slice.setSingleShot(true);
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, &SpellHighlighter::checkSlice);
    connect(&m_dictionaryWait, &QFutureWatcherBase::finished, this, &SpellHighlighter::checkSlice);
    connect(editor, &QTextEdit::cursorPositionChanged, this, &SpellHighlighter::caretMoved);
}

QColor SpellHighlighter::unknownColour()
{
    return QColor(Qt::red);
}

QColor SpellHighlighter::otherLanguageColour()
{
    return QColor(0x1E, 0x5A, 0xDC);
}

void SpellHighlighter::setChecker(SpellChecker* checker)
{
    m_checker = checker;
    m_pending.clear();
    m_queued.clear();
    m_slice.stop();
    if (document()) {
        rehighlight();
    }
}

void SpellHighlighter::recheck()
{
    if (m_checker && document()) {
        rehighlight();
    }
}

void SpellHighlighter::noteTyping()
{
    m_typing = true;
}

bool SpellHighlighter::typedWordBounds(const QTextBlock& block, int* start, int* end) const
{
    if (!m_editor) {
        return false;
    }
    const QTextCursor caret = m_editor->textCursor();
    if (caret.block() != block) {
        return false;
    }
    const int at = caret.positionInBlock();
    for (const SpellWord& w : checkedWords(block.text())) {
        if (w.position < at && at <= w.position + w.length) {
            *start = w.position;
            *end = w.position + w.length;
            return true;
        }
    }
    return false;
}

void SpellHighlighter::highlightBlock(const QString& text)
{
    auto* state = static_cast<SpellBlockState*>(currentBlockUserData());
    if (!m_checker) {
        if (state) {
            state->waiting = false;
        }
        return;
    }
    int typedStart = -1;
    int typedEnd = -1;
    if (m_typing && typedWordBounds(currentBlock(), &typedStart, &typedEnd)) {
        m_typingBlock = currentBlock();
        m_typingStart = typedStart;
    }
    bool waiting = false;
    for (const SpellWord& w : checkedWords(text)) {
        if (w.position == typedStart && w.position + w.length == typedEnd) {
            continue;
        }
        const std::optional<SpellVerdict> verdict = m_checker->knownVerdict(w.text);
        if (!verdict) {
            if (!m_queued.contains(w.text)) {
                m_queued.insert(w.text);
                m_pending.append(w.text);
            }
            waiting = true;
        } else if (*verdict == SpellVerdict::Unknown) {
            setFormat(w.position, w.length, m_underline);
        } else if (*verdict == SpellVerdict::OtherLanguage) {
            setFormat(w.position, w.length, m_otherLanguage);
        }
    }
    if (waiting && !state) {
        state = new SpellBlockState;
        setCurrentBlockUserData(state);
    }
    if (state) {
        state->waiting = waiting;
    }
    if (!m_pending.isEmpty() && !m_slice.isActive() && m_dictionaryWait.isFinished()) {
        m_slice.start();
    }
}

void SpellHighlighter::checkSlice()
{
    if (!m_checker || !document()) {
        m_pending.clear();
        m_queued.clear();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    bool wrong = false;
    bool waitsForDictionary = false;
    while (!m_pending.isEmpty() && clock.elapsed() < kSliceMs) {
        QFuture<void> needs;
        const std::optional<SpellVerdict> verdict = m_checker->verdictNow(m_pending.first(), &needs);
        if (!verdict) {
            // A dictionary is being read on another thread for this word: the slices go on when it is there.
            m_dictionaryWait.setFuture(needs);
            waitsForDictionary = true;
            break;
        }
        m_queued.remove(m_pending.takeFirst());
        wrong = *verdict != SpellVerdict::Right || wrong;
    }
    // The paragraphs that waited for a word found wrong get their underline now.
    if (wrong) {
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
            if (waitingBlock(b)) {
                rehighlightBlock(b);
            }
        }
    }
    if (waitsForDictionary) {
        return;
    }
    if (!m_pending.isEmpty()) {
        m_slice.start();
    } else {
        emit idle();
    }
}

void SpellHighlighter::caretMoved()
{
    if (!m_typing || !m_editor) {
        return;
    }
    // Still in the word being typed: it stays as it is.
    int start = 0;
    int end = 0;
    const QTextBlock caretBlock = m_editor->textCursor().block();
    if (caretBlock == m_typingBlock && typedWordBounds(caretBlock, &start, &end) && start == m_typingStart) {
        return;
    }
    m_typing = false;
    const QTextBlock left = m_typingBlock;
    m_typingBlock = QTextBlock();
    if (left.isValid() && left.document() == document()) {
        rehighlightBlock(left);
    }
}

std::optional<UnknownWord> SpellHighlighter::unknownWordAt(int position) const
{
    if (!m_checker || !document()) {
        return std::nullopt;
    }
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid()) {
        return std::nullopt;
    }
    const int at = position - block.position();
    for (const SpellWord& w : checkedWords(block.text())) {
        if (w.position <= at && at <= w.position + w.length) {
            // A word still waiting for a dictionary being read has no menu yet, as it has no underline.
            const std::optional<SpellVerdict> verdict = m_checker->verdictNow(w.text);
            if (!verdict || *verdict == SpellVerdict::Right) {
                return std::nullopt;
            }
            return UnknownWord{w.text, *verdict, block.blockNumber() + 1, block.position() + w.position, w.length};
        }
    }
    return std::nullopt;
}

} // namespace qvx
