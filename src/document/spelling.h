// Spelling of the conclusion: the words of a paragraph that are checked, the word lists beside the dictionaries
// (the program's own and the user's), where the dictionaries are looked for, and the language of a text.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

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

// A word as the dictionaries are asked it: composed, without soft hyphens and stress marks, with "'" for the
// typographic apostrophes and "-" for the non-breaking hyphen.
QString normalizedSpellWord(QStringView word);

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

// The words of a word list's text (UTF-8, a byte order mark allowed, one word a line, blanks around it left out,
// "#" starting a comment line), as normalizedSpellWord gives them.
QSet<QString> parseWordList(const QByteArray& text);
// Reads a word list file through the checked input path (a regular file of a text table's size, never a pipe or a
// device). A missing file is an empty list; any other failure is false with *error naming the file and the reason.
bool readWordList(const QString& path, QSet<QString>* words, QString* error);

// The language of a text by its own letters: Ukrainian when "і ї є ґ" outnumber "ы э ъ ё", else Russian.
bool looksUkrainian(QStringView text);

} // namespace qvx
