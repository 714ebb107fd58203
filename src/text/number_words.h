// Amounts in words and the names of the months in the genitive case, Russian and Ukrainian.
#pragma once

#include <QString>

namespace qvx {

enum class Language { Russian, Ukrainian };

// The whole hryvnias of value in words ("сто пять", "две тысячи "). Empty below 1. Below a million the
// text is exactly the methodology's (a trailing blank stays where the lower digits are zero); millions and
// milliards get their own words (миллион / миллиона / миллионов, мільйон / мільйони / мільйонів).
QString AmountInWords(long double value, Language language);

// The month 1 ... 12 in the genitive case ("января", "січня"); empty for any other number.
QString MonthGenitive(int month, Language language);

} // namespace qvx
