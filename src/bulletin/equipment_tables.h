// The equipment vocabulary: option codes and their descriptions, the texts that are no options, the Cyrillic
// look-alikes of Latin letters, and the repairs of the modification lists' free text.
#pragma once

#include <array>

namespace qvx {

struct OptionCode {
    const char16_t* code;
    const char16_t* description;
};

struct TextFix {
    const char16_t* pattern;
    const char16_t* replacement;
};

inline constexpr int kOptionCodeCount = 176;
inline constexpr int kOptionExclusionCount = 44;
inline constexpr int kModificationFixCount = 209;

// The Cyrillic capitals that look like Latin letters (or a digit) and what a code lookup reads them as: Ё as E,
// З as the digit 3.
inline constexpr char16_t kLookAlikeCyrillic[] = u"АВЕЁЗКМНОРСТУХ";
inline constexpr char16_t kLookAlikeLatin[] = u"ABEE3KMHOPCTYX";

extern const std::array<OptionCode, kOptionCodeCount> OptionCodeTable;
extern const std::array<const char16_t*, kOptionExclusionCount> OptionExclusionList;
extern const std::array<TextFix, kModificationFixCount> ModificationFixTable;

} // namespace qvx
