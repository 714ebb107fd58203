// The spelling checker of a conclusion in its language: the dictionary of that language, the program's word list
// and the user's dictionary say which words are right; the other language's dictionary tells its words apart.
#pragma once

#include "document/spelling.h"

#include <QFuture>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qvx {

class SpellDictionaries;

// What the check says of a word.
enum class SpellVerdict {
    Right,         // the conclusion's language knows it, or a word list holds it, or the user skipped it
    OtherLanguage, // only the other language's dictionary knows it
    Unknown,       // no dictionary and no list knows it
};

// The checker of one language of the conclusion. Only the dictionary of the conclusion's language is needed to
// start; the other language's is read when a word that language might know comes up. Not for use from two threads
// at once.
class SpellChecker {
public:
    // Reads the dictionary of the conclusion's language (when the process has not read it yet), the program's word
    // list and the user's dictionary. Null when the dictionary is missing or unreadable, or a word list cannot be
    // read: *error then says which, in the run's language.
    static std::unique_ptr<SpellChecker> open(bool ukr, QString* error);
    // A checker over the dictionaries (the conclusion's language's need not be read yet: until it is, no word has a
    // verdict), reading the two word lists; a list that cannot be read counts as empty and listError() says why.
    SpellChecker(SpellDictionaries& dictionaries, bool ukr);
    ~SpellChecker();

    bool ukrainian() const { return m_ukr; }
    // Why a word list could not be read (empty when both were read or are not there).
    QString listError() const { return m_listError; }

    // The verdict on a word (as checkedWords gives it), reading the other language's dictionary first when the
    // word needs it. Verdicts are remembered.
    SpellVerdict verdict(const QString& word);
    bool accepts(const QString& word) { return verdict(word) == SpellVerdict::Right; }
    // The verdict when it is known without reading a dictionary; else nothing, with *needs (when given) set to the
    // future of the dictionary that is being read for it. A dictionary not read yet is started on a thread of its
    // own; a word the conclusion's language rejects waits for the other language's.
    std::optional<SpellVerdict> verdictNow(const QString& word, QFuture<void>* needs = nullptr);
    // The verdict when it is already known (remembered, or told by the word lists), else nothing. Never asks a
    // dictionary.
    std::optional<SpellVerdict> knownVerdict(const QString& word) const;

    // Up to `max` corrections, the conclusion's language's; the other language's only for a word with letters that
    // only that language writes, when the conclusion's language has none. Remembered per word.
    QStringList suggestions(const QString& word, int max = 8);
    // Adds the word to the user's dictionary file; false (the word still counts as right for the run) with *error
    // when the file cannot be written.
    bool addToDictionary(const QString& word, QString* error);
    // "Пропустить все": the word counts as right until the program ends.
    void ignoreAll(const QString& word);

    // The note an underlined word of the other language gets, in that language's own words: "слово на русском
    // языке" in a Ukrainian conclusion, "слово українською" in a Russian one.
    QString otherLanguageNote() const;

    // The checked words of a paragraph's text that are not right, with their verdicts (read through verdict()).
    QList<SpellWord> unknownWords(QStringView paragraph);

private:
    bool ownListsAccept(const QString& word) const;

    SpellDictionaries& m_dictionaries;
    bool m_ukr;
    QSet<QString> m_programWords;
    QSet<QString> m_userWords;
    QString m_listError;
    QSet<QString> m_ignored;
    QHash<QString, SpellVerdict> m_verdicts;
    QHash<QString, QStringList> m_suggestions;
};

} // namespace qvx
