// The experts who sign the conclusion: the selection of one or two experts, their titles and the paragraph
// about them in the introduction.
#pragma once

#include "app/reference_data.h"
#include "case/bounded_text.h"

#include <QString>

#include <array>

namespace qvx {

// Part of the case (its extra stream keeps it); FirstExpert also reaches the case text as ai_Expert.
struct ExpertSelection {
    int FirstExpert = 0;  // 0-based position in the expert list: record FirstExpert + 1
    int SecondExpert = 0; // 0: none; else the 1-based record of the second expert
    Text<30> FirstTitle;  // printed before the first signature
    Text<30> SecondTitle; // printed before the second signature
};

// The record of a 1-based number; an empty record beyond the table.
const TExpert& ExpertRecord(const ExpertRecords& table, int record);

// The paragraph about the expert or experts for the introduction: the first expert's paragraph without its
// trailing line breaks, blanks and other characters that are neither printable ASCII nor Cyrillic letters
// (А ... я and Ё ё Є є І і Ї ї Ґ ґ); with a second, different expert it loses its final " ", "!", "." and ";" and
// is joined by " и " (" та ") to the second paragraph from after the word "поручено" ("доручено") and the
// character following it, or from its first capital Cyrillic letter (А ... Я, Ё, Є, І, Ї, Ґ).
QString ExpertsParagraph(const ExpertRecords& table, const ExpertSelection& selection, bool ukrainian);

} // namespace qvx
