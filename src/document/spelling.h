// Spelling of the conclusion: the words of a paragraph that are checked, the checker over Debian's Hunspell
// dictionaries of Russian and Ukrainian with the program's word list and the user's own dictionary.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>

class QTextDocument;

namespace qvx {

// A word of a paragraph: where it stands in the paragraph's text (UTF-16 units) and the word as the dictionaries
// are asked it (soft hyphens and stress marks left out, typographic apostrophes as "'").
struct SpellWord {
    int position = 0;
    int length = 0;
    QString text;

    bool operator==(const SpellWord&) const = default;
};

// The words of a paragraph's text that are checked. A word is a run of letters and digits, with a hyphen or an
// apostrophe between two of them ("из-за", "п'ять"). Not checked: anything with a digit (numbers, amounts, dates,
// VINs, plates, "1-го"), single letters (initials, "г."), words without a Cyrillic letter (Latin names and
// models), abbreviations (all capitals, or a capital after the first letter of a part: "УТС", "КамАЗ").
QList<SpellWord> checkedWords(QStringView paragraph);

// The folders the Hunspell dictionaries "ru_RU" and "uk_UA" (.aff and .dic) are looked for in, in order: Debian's
// /usr/share/hunspell (packages hunspell-ru and hunspell-uk). Tests point them elsewhere; an empty list restores it.
QStringList spellDictionaryFolders();
void setSpellDictionaryFolders(const QStringList& folders);

// The user's dictionary: a UTF-8 text file with one word a line, "personal_dictionary.txt" in the user's data
// folder.
QString userDictionaryPath();
// The program's word list: words of the program's own texts that the dictionaries lack, as the user's dictionary
// (UTF-8, one word a line; "#" starts a comment line), "data\spelling.txt" in the program folder.
inline constexpr const char* kProgramWordList = "data\\spelling.txt";

class SpellDictionaries;

// The checker of one language of the conclusion. A word is right when the dictionary of that language accepts
// it, or the other language's (conclusions quote titles in the other language), or the program's word list or
// the user's dictionary holds it, or the user told to skip it for the run. Not for use from two threads at once.
class SpellChecker {
public:
    // Reads the dictionaries (about a second the first time; later checkers of the process share them), the
    // program's word list and the user's dictionary. Null when a dictionary is missing or unreadable: *error then
    // says which, in the run's language.
    static std::unique_ptr<SpellChecker> open(bool ukr, QString* error);
    // A checker over dictionaries already read (SpellDictionaries::load), reading the two word lists.
    SpellChecker(std::shared_ptr<const SpellDictionaries> dictionaries, bool ukr);
    ~SpellChecker();

    bool ukrainian() const { return m_ukr; }

    // Whether the word (as checkedWords gives it) is right. Verdicts of the dictionaries are remembered.
    bool accepts(const QString& word);
    // The verdict when it is known without asking the dictionaries, else nothing.
    std::optional<bool> knownVerdict(const QString& word) const;
    // Up to `max` corrections: the conclusion's language first, then the other's. Remembered per word.
    QStringList suggestions(const QString& word, int max = 8);
    // Adds the word to the user's dictionary file; false (the word still counts as right for the run) with *error
    // when the file cannot be written.
    bool addToDictionary(const QString& word, QString* error);
    // "Пропустить все": the word counts as right until the program ends.
    void ignoreAll(const QString& word);

    // The checked words of a paragraph's text that are not right.
    QList<SpellWord> unknownWords(QStringView paragraph);

private:
    bool ownListsAccept(const QString& word) const;

    std::shared_ptr<const SpellDictionaries> m_dictionaries;
    bool m_ukr;
    QSet<QString> m_programWords;
    QSet<QString> m_userWords;
    QSet<QString> m_ignored;
    QHash<QString, bool> m_verdicts;
    QHash<QString, QStringList> m_suggestions;
};

// The Hunspell dictionaries of both languages, read once per process and shared by every checker (reading them
// takes about a second and 60 MB).
class SpellDictionaries {
public:
    // The dictionaries of the folders of spellDictionaryFolders(), read on the first call (callers wait for a
    // read in progress; safe from any thread). Null with *error when one is missing or unreadable.
    static std::shared_ptr<const SpellDictionaries> load(QString* error);
    ~SpellDictionaries();
    SpellDictionaries(const SpellDictionaries&) = delete;
    SpellDictionaries& operator=(const SpellDictionaries&) = delete;

    // Whether the dictionary of the language accepts the word.
    bool spell(bool ukr, const QString& word) const;
    // The language's corrections of the word, best first.
    QStringList suggest(bool ukr, const QString& word) const;

private:
    struct Handles;
    explicit SpellDictionaries(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> m_handles;
};

// An unknown word of a document: the word, its paragraph (counted from 1 in the document's order, each
// paragraph of a table cell counted too), and its place in the document.
struct UnknownWord {
    QString word;
    int paragraph = 0;
    int position = 0;
    int length = 0;
};

// The unknown words of the document, in the document's order.
QList<UnknownWord> unknownWordsOf(const QTextDocument& document, SpellChecker& checker);
// The first unknown word that starts at or after the document position `from`.
std::optional<UnknownWord> nextUnknownWord(const QTextDocument& document, SpellChecker& checker, int from);

// The language of a text by its own letters: Ukrainian when "і ї є ґ" outnumber "ы э ъ ё", else Russian.
bool looksUkrainian(QStringView text);

} // namespace qvx
