// The spelling check of a whole document: its unknown words in order, the next one from a place on (the spelling
// dialog's walk), and the list of distinct words with their paragraphs and corrections ("quorvex-cli spell").
#pragma once

#include "document/spell_checker.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QTextDocument;

namespace qvx {

// A word of a document the check does not take: the word, its verdict (Unknown or OtherLanguage), its paragraph
// (counted from 1 in the document's order, each paragraph of a table cell counted too), and its place in the
// document.
struct UnknownWord {
    QString word;
    SpellVerdict verdict = SpellVerdict::Unknown;
    int paragraph = 0;
    int position = 0;
    int length = 0;
};

// The words of the document that are not right, in the document's order. When words need the other language's
// dictionary and it is not read yet, the rest of the document is checked while it is read on another thread.
QList<UnknownWord> unknownWordsOf(const QTextDocument& document, SpellChecker& checker);
// The first word that is not right and starts at or after the document position `from`.
std::optional<UnknownWord> nextUnknownWord(const QTextDocument& document, SpellChecker& checker, int from);

// A distinct word of a document that is not right: every paragraph it stands in (ascending) and its corrections.
struct SpellFinding {
    QString word;
    SpellVerdict verdict = SpellVerdict::Unknown;
    QList<int> paragraphs;
    QStringList suggestions;
};

// How many of a document's distinct unknown words get corrections: asking for them takes Hunspell milliseconds a
// word, so a document of nothing but unknown words would take hours.
inline constexpr int kSuggestedWords = 1000;

// The distinct words of the document that are not right, in the order they first appear; the first `suggested` of
// them with up to `perWord` corrections, the rest with none.
QList<SpellFinding> spellFindings(const QTextDocument& document, SpellChecker& checker, int suggested = kSuggestedWords,
                                  int perWord = 1);

} // namespace qvx
