// The literature of the conclusion: the list files "literature.txt" / "uliterature.txt" (short name in
// characters 1 to 34, the citation from 35), the bit mask of the ticked entries and the default selection
// "DATA\Savelitra.txt".
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace qvx {

struct CaseState;

// The list as two parallel lists: what the check list shows and what the conclusion prints.
struct LiteratureList {
    QStringList Short;
    QStringList Full;
};

// The mask holds entries 0 ... 30; entries 0 ... 4 are always ticked.
inline constexpr int kLiteratureMaskEntries = 31;
inline constexpr int kLiteratureAlwaysTicked = 5;
// The width of the short name in the file, blanks included; the editor allows one character less.
inline constexpr int kLiteratureShortWidth = 34;
inline constexpr int kLiteratureShortTyped = 33;

// The file of the run's language in the program's notation: "data\literature.txt" or "data\uliterature.txt".
QString LiteratureFileName(bool ukr);
// The default selection file, "DATA\Savelitra.txt".
QString DefaultSelectionFileName();

// The list of a file's bytes (Windows-1251): the two header lines are skipped; of each further line
// characters 1 to 34 are the short name, trailing blanks kept, and from 35 the citation (empty for a shorter
// line). Line ends CR LF, LF or CR; a final line end adds no entry.
LiteratureList ParseLiteratureFile(const QByteArray& bytes);
// The file's bytes: both header lines, then one line per entry, its short name padded with blanks or cut to 34
// characters; Windows-1251, CR LF after every line.
QByteArray LiteratureFileBytes(const LiteratureList& list);

enum class LiteratureRead { Ok, Missing, Unreadable };
// Reads a list file; a missing or unreadable file leaves the list empty.
LiteratureRead ReadLiteratureFile(const QString& path, LiteratureList* list);
// Writes a list file atomically; false with *error (in the user's language) when it cannot.
bool WriteLiteratureFile(const QString& path, const LiteratureList& list, QString* error);

// The start-up message for a missing list file: Файл "data\NAME" не найден.\rБудете создавать ... .
QString LiteratureMissingMessage(bool ukr);
// Its caption: the program's title.
QString LiteratureMessageTitle();

// The ticks a mask gives a list of `count` entries: entries 0 ... 4 always, 5 ... 30 by their bit, later
// entries never (the mask cannot hold them).
QList<bool> TicksOfMask(int mask, int count);
// The mask of the ticks: 2 to the power i summed over the ticked entries i = 0 ... 30.
int MaskOfTicks(const QList<bool>& ticks);

// The default selection as the file gives it: the integer of its first line; a missing file or a first
// line that is not an integer is 0.
int ReadDefaultSelection(const QString& path);
// Writes the default selection (a decimal integer and CR LF) atomically.
bool WriteDefaultSelection(const QString& path, int value, QString* error);

// The selection a new case starts with: the saved value with the "По умолчанию" box ticked when it is above 0,
// else 1 (entry 0) with the box unticked.
struct DefaultSelection {
    int mask = 1;
    bool boxTicked = false;
};
DefaultSelection SelectionOfSaved(int saved);

// The entries of the case's literature list the conclusion lists, in order (their positions in the list): those
// ticked in ai_Litra (entries 0 ... 30), entries 2 ... 6 left out without explanations. The conclusion numbers
// them from 1.
QList<int> ListedLiterature(const CaseState& c);

// The sources the conclusion cites by number, found in the listed literature by their titles: the methodology
// (a title with "Методик") and the bulletin ("Tarvelin"). Each is its number in the conclusion's list, 0 when the
// list lacks it.
struct CitedSources {
    int methodology = 0;
    int bulletin = 0;
    // The appraiser's handbook, quoted by page in the customs note.
    int handbook = 0;
};
CitedSources CitedSourcesOf(const CaseState& c);

} // namespace qvx
