// The experts who sign the conclusion, as the case keeps them: one or two records of the expert list and the
// titles printed before their signatures.
#pragma once

#include "case/bounded_text.h"

namespace qvx {

// Part of the case (its extra stream keeps it); FirstExpert also reaches the case text as ai_Expert.
struct ExpertSelection {
    int FirstExpert = 0;  // 0-based position in the expert list: record FirstExpert + 1
    int SecondExpert = 0; // 0: none; else the 1-based record of the second expert
    Text<30> FirstTitle;  // printed before the first signature
    Text<30> SecondTitle; // printed before the second signature
    bool operator==(const ExpertSelection&) const = default;
};

} // namespace qvx
