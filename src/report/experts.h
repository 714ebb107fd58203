// The experts who sign the conclusion: the selection of one or two experts, their titles and the paragraph
// about them in the introduction.
#pragma once

#include "case/expert_selection.h"
#include "reference/reference_data.h"

#include <QString>

namespace qvx {

// The record of a 1-based number; an empty record beyond the table.
const Expert& ExpertRecord(const ExpertRecords& table, int record);

// The paragraph about the expert or experts for the introduction: the first expert's paragraph without its
// trailing line breaks, blanks and other characters that are neither printable ASCII nor Cyrillic letters
// (А ... я and Ё ё Є є І і Ї ї Ґ ґ); with a second, different expert it loses its final " ", "!", "." and ";" and
// is joined by " и " (" та ") to the second paragraph from after the word "поручено" ("доручено") and the
// character following it, or from its first capital Cyrillic letter (А ... Я, Ё, Є, І, Ї, Ґ).
QString ExpertsParagraph(const ExpertRecords& table, const ExpertSelection& selection);

} // namespace qvx
