// The reduction coefficient Кз: the sections of "data\pr_koeff.txt", their entries as the list shows them, and
// the coefficient and base model of a chosen entry.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace qvx {

// The coefficient file as the program finds it (CP866 text).
inline const char* const kReductionCoefficientFile = "data\\pr_koeff.txt";

// One section of the file: its title and its entry lines ("name~coefficient") as read.
struct ReductionSection {
    QString title;
    QStringList entries;
};
using ReductionSections = QList<ReductionSection>;

// Reads the file's bytes: at most 255 characters of each line, code page 866. Lines before the first "[" header
// are passed over; a header's title runs to its first "]"; every other line loses what follows its first ";"
// and then its first "//" and its surrounding blanks, and when something is left it is an entry of the section.
// A section without entries (a header as the last line among them) is not listed.
ReductionSections ReadReductionSections(const QByteArray& fileBytes);

// Reads the file; false with *error naming it (in the run's language) when it cannot be read.
bool LoadReductionSections(const QString& path, ReductionSections* sections, QString* error);

// An entry as the list shows it: the name before the first "~" cut to 24 characters and padded to 25, then the
// text after the "~" (the coefficient starts at the 26th character).
QString ReductionEntryLine(const QString& entry);

// What choosing an entry of a section gives.
struct ReductionChoice {
    bool read = false;      // the entry's coefficient reads as a number
    double coefficient = 0; // Кз, when read
    bool baseFound = false; // an entry at or above it in its section has the coefficient 1
    // Only when the base is found (otherwise the chooser keeps the base model and the label it had): the first 24
    // characters of that entry's line, trailing blanks removed, and "Базовая: " + base model + ", коэфф.= " + Кз.
    QString baseModel;
    QString label;
    QString message; // why the coefficient does not read (Russian, or Ukrainian)
};

// Chooses entry `entry` (from 0) of the section. The coefficient is read from the shown line from its 26th
// character; the base model is searched from the entry upwards within the section only.
ReductionChoice ChooseReductionEntry(const ReductionSection& section, int entry);

} // namespace qvx
