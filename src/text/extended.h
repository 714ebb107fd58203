// Extended (80-bit) arithmetic of the methodology and its rounding: Round is half to even.
#pragma once

#include <cfenv>
#include <cmath>

namespace qvx {

using Extended = long double;

// Nearest whole number, halves to the even neighbour (the rounding of every Round in the methodology).
inline Extended roundHalfEven(Extended x)
{
    // nearbyintl follows the current rounding mode; the program never leaves round-to-nearest.
    return std::nearbyintl(x);
}

} // namespace qvx
