// The spelling check of a whole document: its unknown words in order, the next one from a place on (the spelling
// dialog's walk), and the list of distinct words with their paragraphs and corrections ("quorvex-cli spell").
#include "document/spell_document.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>

namespace qvx {

QList<UnknownWord> unknownWordsOf(const QTextDocument& document, SpellChecker& checker)
{
    // First every word the dictionaries at hand can judge; a word that waits for a dictionary being read keeps its
    // place and is judged at the end.
    QList<UnknownWord> words;
    QList<qsizetype> waiting;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (const SpellWord& w : checkedWords(b.text())) {
            const std::optional<SpellVerdict> v = checker.verdictNow(w.text);
            if (v == SpellVerdict::Right) {
                continue;
            }
            if (!v) {
                waiting.append(words.size());
            }
            words.append(
                {w.text, v.value_or(SpellVerdict::Unknown), b.blockNumber() + 1, b.position() + w.position, w.length});
        }
    }
    if (waiting.isEmpty()) {
        return words;
    }
    for (qsizetype i : waiting) {
        words[i].verdict = checker.verdict(words[i].word);
    }
    words.removeIf([](const UnknownWord& w) { return w.verdict == SpellVerdict::Right; });
    return words;
}

std::optional<UnknownWord> nextUnknownWord(const QTextDocument& document, SpellChecker& checker, int from)
{
    for (QTextBlock b = document.findBlock(qMax(0, from)); b.isValid(); b = b.next()) {
        for (const SpellWord& w : checkedWords(b.text())) {
            if (b.position() + w.position < from) {
                continue;
            }
            if (const SpellVerdict v = checker.verdict(w.text); v != SpellVerdict::Right) {
                return UnknownWord{w.text, v, b.blockNumber() + 1, b.position() + w.position, w.length};
            }
        }
    }
    return std::nullopt;
}

QList<SpellFinding> spellFindings(const QTextDocument& document, SpellChecker& checker, int suggested, int perWord)
{
    QList<SpellFinding> findings;
    QHash<QString, qsizetype> index;
    for (const UnknownWord& w : unknownWordsOf(document, checker)) {
        auto it = index.constFind(w.word);
        if (it == index.cend()) {
            it = index.insert(w.word, findings.size());
            findings.append({w.word, w.verdict, {}, {}});
        }
        QList<int>& in = findings[*it].paragraphs;
        if (in.isEmpty() || in.last() != w.paragraph) {
            in.append(w.paragraph);
        }
    }
    for (qsizetype i = 0; i < findings.size() && i < suggested; ++i) {
        findings[i].suggestions = checker.suggestions(findings[i].word, perWord);
    }
    return findings;
}

} // namespace qvx
