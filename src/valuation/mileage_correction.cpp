// The mileage correction Гк: the methodology's appendix (normative mileages, bands, table), the bulletin's four
// row functions with their tables, the normative annual mileage by displacement, and what the Гк dialog computes.
#include "valuation/mileage_correction.h"

#include "text/float_format.h"
#include "valuation/market_value.h"
#include "valuation/percentage_indicator.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace {

// The appendix of the methodology: Гк (%) by row and band 1 ... 22.
constexpr std::array<std::array<double, 22>, 14> kAppendix = {{
    {0, -1.5, -3.5, -5.5, -6.5, -7,  -7.5, -8,  -8.5, -9,  -9.5,
     0, 1,    2,    3.5,  5,    5.5, 6,    6.5, 7,    7.5, 8}, // truck, domestic, up to 3500 kg
    {0, -1.5, -2.5, -4,  -5, -6, -7,  -8, -9,  -9.5, -10,
     0, 0.5,  1,    2.5, 4,  5,  6.5, 7,  7.5, 8,    8.5}, // truck, domestic, 3500 to 18000 kg
    {0, -1, -2, -3, -4.5, -6.5, -7.5, -8.5, -9.5, -10, -10.5,
     0, 0,  1,  2,  3.5,  5,    6.5,  7.5,  8,    8.5, 9}, // truck, domestic, over 18000 kg
    {0, -1,  -3,  -5, -6,  -6.5, -7,  -7.5, -8,  -8.5, -9,
     0, 0.5, 1.5, 3,  4.5, 5,    5.5, 6,    6.5, 7,    7.5}, // truck, foreign, up to 3500 kg
    {0, -1,  -2, -3.5, -4.5, -5.5, -6.5, -7.5, -8.5, -9,  -9.5,
     0, 0.5, 1,  2,    3.5,  4.5,  6,    6.5,  7,    7.5, 8}, // truck, foreign, 3500 to 18000 kg
    {0, -0.5, -1.5, -2.5, -4, -6,  -7, -8, -9,  -9.5, -10,
     0, 0,    1,    1.5,  3,  4.5, 6,  7,  7.5, 8,    8.5}, // truck, foreign, over 18000 kg
    {-0.5, -1.5, -3.5, -5, -6.5, -7.5, -8, -8.5, -9, -9.5, -10,
     0,    1,    2,    3,  4.5,  5,    6,  6.5,  7,  7.5,  8}, // dump truck, domestic
    {0, -0.5, -1, -2.5, -4, -6, -7, -8, -8.5, -9, -9.5, 0, 0, 0.5, 1.5, 3, 5, 6, 6.5, 7, 7.5, 8},            // bus A1
    {0, -1.5, -3, -4.5, -5.5, -6.5, -7.5, -8.5, -9.5, -10, -10.5, 0, 1, 2, 4, 5, 6, 7, 8, 8.5, 9, 9.5},      // bus A2
    {0, 0, -1, -2.5, -4.5, -5.5, -6.5, -7.5, -8, -8.5, -9, 0, 0, 0.5, 1.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8, 8.5}, // bus A3
    {0, -0.5, -1, -2, -3.5, -5.5, -6.5, -7.5, -8, -8.5, -9, 0, 0, 0.5, 1, 2.5, 4.5, 5.5, 6, 6.5, 7, 7.5},    // bus A4
    {0, 0, -0.5, -2, -4, -5, -6, -7, -7.5, -8, -8.5, 0, 0, 0.5, 1.5, 3.5, 4.5, 5, 6, 7, 7.5, 8},             // bus A5
    {0, -0.5, -1,  -2,  -3.5, -5, -7, -8, -9, -10, -10.5,
     0, 0,    0.5, 1.5, 3,    4,  5,  6,  8,  9,   9.5},                                     // tractor unit, domestic
    {0, 0, -0.5, -1.5, -3, -4, -5, -6, -8, -9, -9.5, 0, 0, 0.5, 1.5, 3, 4, 5, 6, 8, 9, 9.5}, // tractor unit, foreign
}};

// The bulletin: foreign passenger cars, over-mileage, rows 1 ... 10, columns 1 ... 25.
constexpr std::array<std::array<double, 25>, 10> kForeignOver = {{
    {0.8, 2, 3.4, 4.8, 6.2, 7.6, 7.8, 7.8, 7.9, 7.9, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},     // row 1
    {0, 1.6, 2.6, 3.7, 4.8, 5.9, 7, 7.2, 7.4, 7.6, 7.7, 7.8, 7.9, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8}, // row 2
    {0,   0.6, 1.2, 1.8, 2.4, 3.1, 3.8, 4.5, 5.2, 5.9, 6.6, 7.3, 7.5,
     7.6, 7.6, 7.7, 7.7, 7.8, 7.8, 7.9, 7.9, 8,   8,   8,   8}, // row 3
    {1.2, 3,  4.6, 6.1, 7.6, 9.1, 9.3, 9.5, 9.7, 9.9, 10, 10, 10,
     10,  10, 10,  10,  10,  10,  10,  10,  10,  10,  10, 10}, // row 4
    {0,  1.9, 3.4, 4.8, 6.1, 7.3, 8.6, 9,  9.2, 9.4, 9.6, 9.8, 10,
     10, 10,  10,  10,  10,  10,  10,  10, 10,  10,  10,  10}, // row 5
    {0,   1,   2.2, 3.2, 4.3, 5.2, 6.1, 7,  7.9, 8.5, 8.8, 9, 9.2,
     9.4, 9.6, 9.8, 9.9, 10,  10,  10,  10, 10,  10,  10,  10}, // row 6
    {0,   0.8, 1.6, 2.2, 2.8, 3.4, 4,   4.7, 5.4, 6.1, 6.8, 7.5, 8.3,
     8.8, 8.7, 8.9, 9.1, 9.3, 9.4, 9.5, 9.6, 9.7, 9.8, 9.9, 10},                                   // row 7
    {1, 2.9, 4.6, 6.1, 7.6, 8, 8.2, 8.4, 8.6, 8.8, 8.9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, // row 8
    {0, 2, 3.5, 4.9, 6.2, 7.5, 8, 8.2, 8.4, 8.6, 8.8, 8.9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, // row 9
    {2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4},                   // row 10
}};
// Under-mileage, rows 1 ... 9.
constexpr std::array<std::array<double, 25>, 9> kForeignUnder = {{
    {0, 0.8, 0.8, 0.8, 2.1, 2.1, 3.3, 4.4, 5, 5.5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},   // row 1
    {0, 0, 1, 1.1, 1.1, 1.9, 1.9, 2.8, 3.7, 4.6, 5.5, 5.8, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, // row 2
    {0,   0,   0,   0.3, 0.3, 0.3, 0.8, 0.8, 1.3, 1.9, 2.5, 3.1, 3.6,
     4.2, 4.8, 5.5, 6.1, 6.7, 7.3, 7.9, 8.2, 8.2, 8.2, 8.2, 8.2}, // row 3
    {1,   2.5, 3.9, 5.3, 6.6, 8,   9.2, 9.3, 9.3, 9.4, 9.4, 9.5, 9.5,
     9.5, 9.5, 9.5, 9.5, 9.5, 9.5, 9.5, 9.5, 9.5, 9.5, 9.5, 9.5}, // row 4
    {0,   1.7, 3.1, 4.2, 5.3, 6.4, 7.5, 8.7, 8.8, 8.9, 9,   9.1, 9.1,
     9.1, 9.1, 9.1, 9.1, 9.1, 9.1, 9.1, 9.1, 9.1, 9.1, 9.1, 9.1},                                              // row 5
    {0, 0.9, 2.1, 3, 3.7, 4.4, 5.2, 5.9, 6.7, 7.5, 8.3, 8.6, 8.7, 8.8, 8.8, 8.9, 8.9, 9, 9, 9, 9, 9, 9, 9, 9}, // row 6
    {0,   0.7, 1.4, 2.1, 2.6, 3.1, 3.6, 4,   4.5, 5,   5.4, 5.9, 6.4,
     6.8, 7.3, 7.7, 8.2, 8.4, 8.5, 8.6, 8.7, 8.8, 8.9, 8.9, 9},                                        // row 7
    {1, 2.3, 3.5, 4.8, 6, 7.2, 7.3, 7.4, 7.5, 7.6, 7.7, 7.8, 7.9, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8}, // row 8
    {0,   1.1, 1.9, 2.7, 3.6, 4.4, 5.2, 6, 6.8, 7.5, 7.6, 7.6, 7.7,
     7.7, 7.8, 7.8, 7.8, 7.9, 7.9, 7.9, 8, 8,   8,   8,   8}, // row 9
}};

// The bulletin: domestic passenger cars, over-mileage, rows 1 ... 5, columns 1 ... 29.
constexpr std::array<std::array<double, 29>, 5> kDomesticOver = {{
    {0,  0,  2.1, 2.1, 4.2, 6.3, 8.4, 9.4, 9.7, 9.9, 10, 10, 10, 10, 10,
     10, 10, 10,  10,  10,  10,  10,  10,  10,  10,  10, 10, 10, 10}, // row 1
    {0,   1.3, 1.3, 2.7, 4.2, 5.7, 7.3, 9,   9.1, 9.2, 9.3, 9.3, 9.3, 9.3, 9.3,
     9.3, 9.3, 9.3, 9.3, 9.3, 9.3, 9.3, 9.3, 9.3, 9.3, 9.3, 9.3, 9.3, 9.3}, // row 2
    {0,   0, 0,   1.8, 2.2, 2.7, 3.2, 3.7, 4.2, 4.7, 5.2, 5.7, 6.2, 6.7, 7.2,
     7.6, 8, 8.4, 8.8, 9,   9.2, 9.3, 9.4, 9.5, 9.6, 9.7, 9.8, 9.9, 10}, // row 3
    {0,   1.3, 2.7, 2.7, 4.1, 4.1, 5.4, 5.4, 6.8, 8.1, 9.4, 9.7, 9.7, 9.8, 9.8,
     9.9, 9.9, 9.9, 9.9, 9.9, 9.9, 9.9, 9.9, 9.9, 9.9, 9.9, 9.9, 9.9, 9.9},                  // row 4
    {3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, // row 5
}};
// Under-mileage, rows 1 ... 4.
constexpr std::array<std::array<double, 29>, 4> kDomesticUnder = {{
    {0,   0,   0,   2.1, 4.1, 4.1, 5.8, 5.8, 6.2, 6.2, 6.2, 6.2, 6.2, 6.2, 6.2,
     6.2, 6.2, 6.2, 6.2, 6.2, 6.2, 6.2, 6.2, 6.2, 6.2, 6.2, 6.2, 6.2, 6.2}, // row 1
    {0,   1.2, 2.4, 3.4, 4.4, 5.3, 6.2, 7.6, 8.2, 8.8, 9.2, 9.2, 9.2, 9.2, 9.2,
     9.2, 9.2, 9.2, 9.2, 9.2, 9.2, 9.2, 9.2, 9.2, 9.2, 9.2, 9.2, 9.2, 9.2}, // row 2
    {0,   0,   0,   0,   0,   1.2, 2,   2.8, 3.5, 3.9, 4.2, 4.5, 4.9, 5.2, 5.5,
     5.8, 6.1, 6.1, 6.2, 6.2, 6.2, 6.2, 6.2, 6.2, 6.2, 6.2, 6.2, 6.2, 6.2}, // row 3
    {0,   2.6, 3.8, 5,   6,   7,   8,   8.8, 9.5, 9.6, 9.6, 9.6, 9.6, 9.6, 9.6,
     9.6, 9.6, 9.6, 9.6, 9.6, 9.6, 9.6, 9.6, 9.6, 9.6, 9.6, 9.6, 9.6, 9.6}, // row 4
}};

// The bulletin: trucks, rows 1 ... 11.
constexpr std::array<DeviationRow, 11> kTrucks = {{
    {
        // row 1
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 14, 17, 20, 23, 26}},                  // over, thresholds
        {{0, 2, 3.3, 4.6, 6, 7.3, 8.6, 9, 9.4, 9.7, 10, 10.3, 10.6, 10.8, 11}}, // over, values
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 14, 17, 20, 23}},                   // under, thresholds
        {{0, 0, 1.9, 3.2, 4.5, 5.7, 6.9, 8, 8.5, 8.6, 8.7, 8.8, 8.9, 9, 9.1}},  // under, values
    },
    {
        // row 2
        {{0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}},                        // over, thresholds
        {{0, 0, 0, 0, 0, 0, 3.2, 5.5, 8, 9.8, 9.9, 9.9, 10, 10, 10.1}},          // over, values
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18}},                    // under, thresholds
        {{0, 0, 2.9, 4.6, 6.1, 7.5, 7.8, 7.9, 8, 8.1, 8.2, 8.3, 8.4, 8.5, 8.6}}, // under, values
    },
    {
        // row 3
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 14, 16, 18, 20}},                             // over, thresholds
        {{0, 0, 2.1, 3.5, 4.9, 6.2, 7.6, 8.9, 10.2, 10.3, 10.4, 10.5, 10.6, 10.7, 10.8}}, // over, values
        {{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16}},                              // under, thresholds
        {{0, 0, 0, 2.1, 3.5, 4.8, 6.1, 7.4, 8.7, 9, 9.2, 9.3, 9.4, 9.5, 9.6}},            // under, values
    },
    {
        // row 4
        {{0, 0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 14, 17, 20, 25}},                         // over, thresholds
        {{0, 0, 0, 1.3, 2.2, 3.2, 4.5, 5.4, 6.6, 8.7, 10.3, 10.4, 10.6, 10.8, 10.9}}, // over, values
        {{0, 0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 14, 17, 20, 25}},                         // under, thresholds
        {{0, 0, 0, 1.3, 2.2, 3.1, 4, 4.9, 5.7, 7, 8.8, 9.2, 9.4, 9.6, 9.7}},          // under, values
    },
    {
        // row 5
        {{0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 14, 17}},                   // over, thresholds
        {{0, 0, 0, 0, 1, 2.9, 4.9, 6.7, 8.5, 9.2, 9.6, 9.8, 10, 10.1, 10.2}}, // over, values
        {{0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 14, 17}},                   // under, thresholds
        {{0, 0, 0, 0, 0.9, 2.6, 4.3, 5.1, 7.3, 8.7, 8.8, 8.9, 9, 9, 9.1}},    // under, values
    },
    {
        // row 6
        {{0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 15}},                      // over, thresholds
        {{0, 0, 0, 0, 0, 2.2, 3.7, 5.2, 6.7, 8.3, 9.8, 10.2, 10.5, 10.8, 11.1}}, // over, values
        {{0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 15, 20}},                     // under, thresholds
        {{0, 0, 0, 0, 2.1, 3.4, 4.7, 6, 7.2, 8.3, 9, 9.2, 9.4, 9.6, 9.8}},       // under, values
    },
    {
        // row 7
        {{0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 15, 20}},                     // over, thresholds
        {{0, 0, 0, 0, 1.6, 4, 5.6, 7.2, 8.7, 10.2, 12.4, 12.6, 12.8, 13, 13.1}}, // over, values
        {{0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 15, 18}},                     // under, thresholds
        {{0, 0, 0, 0, 1.6, 3.9, 5.4, 6.9, 8.2, 9.9, 9.9, 9.9, 10, 10, 10.1}},    // under, values
    },
    {
        // row 8
        {{0, 0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 15, 17, 20}},                       // over, thresholds
        {{0, 0, 0, 1.5, 3.2, 4.4, 5.7, 6.9, 9.1, 9.8, 10, 10.1, 10.2, 10.3, 10.4}}, // over, values
        {{0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 15, 18}},                        // under, thresholds
        {{0, 0, 0, 0, 1.4, 3.1, 4.4, 5.6, 6.7, 8.1, 9.4, 9.5, 9.6, 9.7, 9.8}},      // under, values
    },
    {
        // row 9
        {{0, 0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 17, 21, 25}},                        // over, thresholds
        {{0, 0, 0.7, 2.2, 3.6, 5, 6.4, 7.8, 9.2, 9.6, 9.9, 10.2, 10.4, 10.6, 10.8}}, // over, values
        {{0, 0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 17, 21, 25}},                        // under, thresholds
        {{0, 0, 0.7, 2.2, 3.6, 5, 6.4, 7.8, 9.2, 9.3, 9.4, 9.5, 9.6, 9.7, 9.8}},     // under, values
    },
    {
        // row 10
        {{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 15, 18, 21}},                     // over, thresholds
        {{0, 0, 0, 1.9, 3.2, 4.4, 5.7, 6.9, 8.2, 9.3, 9.6, 9.8, 10, 10.2, 10.3}}, // over, values
        {{0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 15, 18}},                      // under, thresholds
        {{0, 0, 0, 0, 1.9, 3.2, 4.4, 5.5, 6.7, 7.8, 8.8, 8.8, 8.9, 8.9, 9}},      // under, values
    },
    {
        // row 11
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 17, 20, 23}},                      // over, thresholds
        {{0, 0, 1.5, 2.5, 3.5, 4.5, 5.4, 6.3, 7.3, 8.6, 8.9, 9.2, 9.5, 9.8, 10.1}}, // over, values
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 17, 20, 23}},                      // under, thresholds
        {{0, 0, 1.5, 2.5, 3.4, 4.4, 5.3, 6.2, 7.1, 8.4, 8.6, 8.8, 9, 9.1, 9.2}},    // under, values
    },
}};

// The bulletin: buses, rows 1 ... 8.
constexpr std::array<DeviationRow, 8> kBuses = {{
    {
        // row 1
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 17, 20, 22}},                         // over, thresholds
        {{0, 1.6, 2.6, 3.7, 4.6, 5.6, 6.5, 7.5, 8.4, 9.2, 9.5, 9.7, 9.9, 10.1, 10.2}}, // over, values
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 17, 20}},                          // under, thresholds
        {{0, 0, 1.6, 2.6, 3.7, 4.7, 5.7, 6.7, 7.7, 8.1, 8.4, 8.6, 8.8, 8.9, 9}},       // under, values
    },
    {
        // row 2
        {{0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},                          // over, thresholds
        {{0, 0, 0, 0, 0, 2, 3.1, 5.2, 7.5, 9.8, 10.1, 10.4, 10.6, 10.8, 10.9}},    // over, values
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 17, 20}},                      // under, thresholds
        {{0, 1, 2.9, 4.7, 6.4, 8.1, 8.2, 8.3, 8.4, 8.4, 8.5, 8.5, 8.6, 8.6, 8.7}}, // under, values
    },
    {
        // row 3
        {{0, 0, 0, 0, 0, 3, 6, 9, 12, 15, 20, 25, 30, 35, 40}},               // over, thresholds
        {{0, 0, 0, 0, 0, 0.8, 2.3, 5.4, 7.6, 8.4, 9, 9.6, 10.1, 10.5, 10.8}}, // over, values
        {{0, 0, 0, 0, 0, 3, 6, 9, 12, 15, 20, 25, 30, 35, 40}},               // under, thresholds
        {{0, 0, 0, 0, 0, 0.6, 1.9, 3.2, 4.4, 5.3, 6, 6.8, 7.5, 8, 8.4}},      // under, values
    },
    {
        // row 4
        {{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 16, 20, 25}},                      // over, thresholds
        {{0, 0, 0.6, 1.9, 3.2, 4.7, 6.2, 7.4, 8.5, 8.8, 9.1, 9.3, 9.5, 9.7, 9.8}}, // over, values
        {{0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 16, 20}},                       // under, thresholds
        {{0, 0, 0, 0.6, 1.8, 2.8, 3.8, 4.7, 5.5, 6.3, 7, 8.1, 8.3, 8.4, 8.6}},     // under, values
    },
    {
        // row 5
        {{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16}},                       // over, thresholds
        {{0, 0, 0.8, 2.4, 4.1, 5.8, 7.6, 8, 8.3, 8.6, 8.9, 9.1, 9.3, 9.5, 9.6}},   // over, values
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 18}},                      // under, thresholds
        {{0, 0.8, 2.3, 3.7, 5.1, 6.5, 7.7, 8, 8.2, 8.4, 8.5, 8.6, 8.7, 8.7, 8.8}}, // under, values
    },
    {
        // row 6
        {{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16}},                           // over, thresholds
        {{0, 0, 0.8, 2.3, 3.8, 5.3, 6.8, 8.3, 9.7, 10, 10.3, 10.3, 10.4, 10.4, 10.5}}, // over, values
        {{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 16}},                           // under, thresholds
        {{0, 0, 0.8, 2.3, 3.8, 5.2, 6.6, 7.9, 8.2, 8.4, 8.6, 8.7, 8.8, 8.9, 9}},       // under, values
    },
    {
        // row 7
        {{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16}},                       // over, thresholds
        {{0, 0, 0, 1.8, 3, 4.1, 5.2, 6.3, 7.4, 8.4, 9.4, 10.3, 10.6, 10.8, 10.9}}, // over, values
        {{0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}},                        // under, thresholds
        {{0, 0, 0, 0, 1.8, 3, 4.2, 5.4, 6.6, 7.7, 7.9, 8.1, 8.3, 8.5, 8.7}},       // under, values
    },
    {
        // row 8
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20}},                   // over, thresholds
        {{0, 1, 1.7, 2.5, 3.2, 4, 4.8, 5.6, 6.4, 7.3, 8.2, 9.2, 9.6, 10, 10.3}}, // over, values
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 16, 20, 25, 30}},                   // under, thresholds
        {{0, 0, 0, 1.6, 2.2, 2.8, 3.3, 3.9, 4.4, 5.1, 6.1, 7.2, 8.6, 8.7, 8.8}}, // under, values
    },
}};
// The bound below which a deviation counts as none. The passenger lookups compare it with a
// deviation in km, the truck and bus lookups with one in thousand km a year. In both cases a value
// within it returns an empty lookup before any row is chosen.
constexpr Extended kNoDeviation = 0.000000001L;

// The entry of a truck or bus row for a deviation a (thousand km a year): the walk down the thresholds from the
// last, then one entry on; below the first threshold the first entry.
GkLookup deviationLookup(const DeviationRow& row, int rowNumber, Extended a)
{
    GkLookup r;
    r.row = rowNumber;
    const bool over = a > 0;
    const auto& t = over ? row.overThresholds : row.underThresholds;
    const auto& v = over ? row.overValues : row.underValues;
    const Extended size = std::fabs(a);
    // Example on truck row 1, over: a = 4.5 walks down from k = 15 while 4.5 is below the
    // threshold and stops at k = 4, threshold 4. The step on gives k = 5 and the value 6, so Гк =
    // -6. A size at or past the last threshold keeps k = 15 with no step on.
    int k = 15;
    while (size < t[k - 1] && k > 1) {
        --k;
    }
    // Only a row whose first threshold is above 0 can send a small size here; rows that start at 0
    // never take this branch.
    if (size < t[0]) {
        k = 1;
    } else if (k != 15) {
        ++k;
    }
    r.k = k;
    // Over-mileage lowers the value, so over entries are negated and under entries are used as
    // positive.
    r.gk = over ? -static_cast<Extended>(v[k - 1]) : static_cast<Extended>(v[k - 1]);
    r.gk += 0; // no "-0" in a box or a text
    return r;
}

} // namespace

// The bounds are half-open: 1600 petrol falls under 16000 and 1599 under 14000. Petrol and diesel
// from 2500 up get 0, no norm, and diesel below 1600 starts at 14000.
int NormAnnualMileageByDisplacement(int v, bool diesel)
{
    if (diesel) {
        return v < 1600 ? 14000 : v < 1900 ? 16000 : v < 2300 ? 18000 : v < 2500 ? 21000 : 0;
    }
    return v < 1000   ? 9000
           : v < 1300 ? 12000
           : v < 1600 ? 14000
           : v < 1900 ? 16000
           : v < 2200 ? 18000
           : v < 2500 ? 21000
                      : 0;
}

// Read-only access to the same tables the lookups index, so a table view shows exactly the values
// in use.
const std::array<std::array<double, 22>, 14>& AppendixGkTable()
{
    return kAppendix;
}

const std::array<std::array<double, 25>, 10>& ForeignPassengerOverTable()
{
    return kForeignOver;
}

const std::array<std::array<double, 25>, 9>& ForeignPassengerUnderTable()
{
    return kForeignUnder;
}

const std::array<std::array<double, 29>, 5>& DomesticPassengerOverTable()
{
    return kDomesticOver;
}

const std::array<std::array<double, 29>, 4>& DomesticPassengerUnderTable()
{
    return kDomesticUnder;
}

const std::array<DeviationRow, 11>& TruckGkTable()
{
    return kTrucks;
}

const std::array<DeviationRow, 8>& BusGkTable()
{
    return kBuses;
}

// Example: +9000 passes the ends 2000, 5000 and 8000 and stops at 10000, band 4; -9000 is band 15.
// +25000 passes every end, band 11, and -25000 is band 22. An end belongs to its band, so 2000 is
// band 1.
int AppendixBand(Extended deviation)
{
    // A zero deviation gives band 0, which ComputeMileageCorrection reads as Гк = 0 without
    // indexing the table.
    if (deviation == 0) {
        return 0;
    }
    // The upper ends of bands 1 ... 10 (and, negated, 12 ... 21); beyond the last, band 11 or 22.
    constexpr Extended ends[] = {2000, 5000, 8000, 10000, 12000, 14000, 16000, 18000, 20000, 22000};
    const Extended size = std::fabs(deviation);
    int band = 1;
    for (const Extended end : ends) {
        if (size <= end) {
            break;
        }
        ++band;
    }
    return deviation > 0 ? band : band + 11;
}

// The mass is in kg; the caller multiplies dopmassa by 1000. The truck rows add the mass band to
// kAppendixTruckDomesticLight or kAppendixTruckForeignLight, so those rows follow in that order. A
// dump truck has a row only when domestic, and any other unlisted kind returns none, which the
// caller reports.
std::optional<AppendixRow> AppendixRowFor(int kind, bool domestic, Extended massKg, int busCategory)
{
    switch (kind) {
    case kKindTruck: {
        const int band = massKg <= 3500 ? 0 : massKg <= 18000 ? 1 : 2;
        constexpr double domesticNorms[] = {22000, 33000, 37000};
        constexpr double foreignNorms[] = {27000, 35000, 61000};
        return domestic ? AppendixRow{domesticNorms[band], kAppendixTruckDomesticLight + band}
                        : AppendixRow{foreignNorms[band], kAppendixTruckForeignLight + band};
    }
    case kKindDumpTruck:
        if (!domestic) {
            return std::nullopt;
        }
        return AppendixRow{32000, kAppendixDumpTruckDomestic};
    case kKindBus: {
        constexpr double norms[] = {35000, 57000, 65000, 37000, 75000};
        // A bus category outside 1 ... 5 is clamped, so 0 takes A1's norm and row and 9 takes
        // A5's.
        const int category = std::clamp(busCategory, 1, 5);
        return AppendixRow{norms[category - 1], kAppendixBusA1 + category - 1};
    }
    case kKindTractorUnit:
        return domestic ? AppendixRow{55000, kAppendixTractorDomestic} : AppendixRow{84000, kAppendixTractorForeign};
    default:
        return std::nullopt;
    }
}

// u marks a vehicle under a year, whose actual mileage is compared with the annual norm directly
// (d = f - n); otherwise the yearly average f / y is compared. A zero age returns the default
// lookup before any division.
GkLookup ForeignPassengerGk(bool u, Extended f, Extended nage, Extended y, Extended n)
{
    GkLookup r;
    if (y == 0) {
        return r;
    }
    const Extended d = u ? f - n : f / y - n;
    if (std::fabs(d) <= kNoDeviation) {
        return r;
    }
    // First-year over-mileage has its own row 10. Otherwise the age picks the group and the norm
    // picks the row; in the middle group a nage / y below 14000 takes row 4 before the norm is
    // looked at.
    if (u && d > 0) {
        r.row = 10;
    } else if (y < 6) {
        r.row = n < 15000 ? 1 : n < 21000 ? 2 : 3;
    } else if (y < 16) {
        r.row = nage / y < 14000 ? 4 : n < 18000 ? 5 : n < 22000 ? 6 : 7;
    } else {
        r.row = n < 14000 ? 8 : 9;
    }
    r.column = 25;
    // Column i covers |d| below 500 × (i + 2): |d| = 2300 misses 1500 and 2000 and stops at column
    // 3. Any |d| of 13000 or more ends in column 25.
    for (int i = 1; i <= 25; ++i) {
        if (std::fabs(d) < 500 * (i + 2)) {
            r.column = i;
            break;
        }
    }
    // The sign of d picks the table: over-mileage reads the over table negated, under-mileage the
    // under table as it is. Row 10 is reached only with d > 0, so the nine-row under table is
    // never indexed past its end.
    r.gk = d > 0 ? -static_cast<Extended>(kForeignOver[r.row - 1][r.column - 1])
                 : static_cast<Extended>(kForeignUnder[r.row - 1][r.column - 1]);
    r.gk += 0; // no "-0" in a box or a text
    return r;
}

GkLookup DomesticPassengerGk(bool u, Extended f, Extended nage, Extended y, Extended n)
{
    (void)nage; // the domestic rows go by the annual mileage alone
    GkLookup r;
    if (y == 0) {
        return r;
    }
    const Extended d = u ? f - n : f / y - n;
    if (std::fabs(d) <= kNoDeviation) {
        return r;
    }
    // Row 5 is first-year over-mileage. Otherwise the norm splits at 11000 and the age splits at
    // 13 years for the low-norm rows and at 8 years for the high-norm rows.
    if (u && d > 0) {
        r.row = 5;
    } else if (n < 11000) {
        r.row = y < 13 ? 1 : 2;
    } else {
        r.row = y < 8 ? 3 : 4;
    }
    r.column = 29;
    // Columns here step one earlier than the foreign ones: column i covers |d| below 500 × (i +
    // 1). So 2300 is column 4, below 2500, and any |d| of 14500 or more ends in column 29.
    for (int i = 1; i <= 29; ++i) {
        if (std::fabs(d) < 500 * (i + 1)) {
            r.column = i;
            break;
        }
    }
    r.gk = d > 0 ? -static_cast<Extended>(kDomesticOver[r.row - 1][r.column - 1])
                 : static_cast<Extended>(kDomesticUnder[r.row - 1][r.column - 1]);
    r.gk += 0; // no "-0" in a box or a text
    return r;
}

// a is the yearly deviation in thousand km from the norm over the age: f = 300000, nage = 200000
// and y = 5 give a = 20, over. A zero age or no deviation returns an empty lookup before the
// category is checked, so an unknown category is reported only when there is something to look up.
std::optional<GkLookup> TruckGk(int c, Extended f, Extended nage, Extended y)
{
    if (y == 0) {
        return GkLookup{};
    }
    const Extended a = (f - nage) / y / 1000;
    if (std::fabs(a) <= kNoDeviation) {
        return GkLookup{};
    }
    int row = 0;
    switch (c) {
    case 21:
        row = 1;
        break;
    case 22:
        // Some categories split at 12 years of age: y ≥ 12 takes the first of their two rows.
        row = y >= 12 ? 2 : 3;
        break;
    case 24:
        row = 4;
        break;
    case 25:
        row = 5;
        break;
    case 26:
        row = 6;
        break;
    case 27:
        row = y >= 12 ? 7 : 8;
        break;
    case 29:
        row = y >= 12 ? 9 : 10;
        break;
    case 31:
        row = 11;
        break;
    default:
        // None marks an unknown category, which the caller tells apart from the empty lookup of no
        // deviation.
        return std::nullopt;
    }
    return deviationLookup(kTrucks[row - 1], row, a);
}

// The deviation and the early empty returns are the same as in TruckGk. Categories 11 and 12 split
// by age at 12 years; 15 to 17 split into three rows at 12 and 7 years.
std::optional<GkLookup> BusGk(int c, Extended f, Extended nage, Extended y)
{
    if (y == 0) {
        return GkLookup{};
    }
    const Extended a = (f - nage) / y / 1000;
    if (std::fabs(a) <= kNoDeviation) {
        return GkLookup{};
    }
    int row = 0;
    switch (c) {
    case 11:
    case 12:
        row = y >= 12 ? 1 : 2;
        break;
    case 13:
        row = 3;
        break;
    case 14:
        row = 4;
        break;
    case 15:
    case 16:
    case 17:
        row = y >= 12 ? 5 : y >= 7 ? 6 : 7;
        break;
    case 18:
        row = 8;
        break;
    default:
        return std::nullopt;
    }
    return deviationLookup(kBuses[row - 1], row, a);
}

QString BusCategoryText(int category)
{
    static const char* const texts[] = {
        "А1: Автобусы производства стран СНГ\rдлинной до 10 м. включительно,\rпредназначенные для перевозки "
        "пассажиров\rв пределах города  либо пригородные;",
        "А2: Автобусы производства стран СНГ\rдлинной более 10 м. включительно,\rпредназначенные для перевозки "
        "пассажиров\rв пределах города  либо пригородные;",
        "А3: Автобусы производства стран СНГ\rпредназначенные для междугородней\rперевозки пассажиров, "
        "туристические;",
        "А4: Автобусы иностранного производства\rс количеством мест для сидения до 19\rс местом водителя "
        "включительно;",
        "А5: Автобусы иностранного производства\rпредназначенные для междугородней\rперевозки пассажиров, "
        "туристические;",
    };
    // Out-of-range categories are clamped to A1 or A5. The texts separate their lines with \r.
    return QString::fromUtf8(texts[std::clamp(category, 1, 5) - 1]);
}

QString MileageErrorCaption()
{
    return QCoreApplication::translate("MileageCorrection", "Ошибка вычисления");
}

Extended MileageYears(Extended years, Extended months)
{
    // Years and months become years rounded to thousandths, halves to even: 5 years 7 months give
    // 67 / 12 × 1000 = 5583.33, rounded to 5583, so 5.583.
    return roundHalfEven((years * 12 + months) / 12 * 1000) / 1000;
}

// Under a year the actual mileage is itself the year's and nothing is divided; otherwise a zero y
// gives none and the texts stay unset. Example: f 90000 over y 5.583 with n 15000 gives 16120.36,
// read as "16120", and the deviation "1120".
std::optional<AnnualMileage> AnnualMileageOf(Extended f, Extended y, Extended n, bool underOneYear)
{
    if (y == 0 && !underOneYear) {
        return std::nullopt;
    }
    const Extended annual = underOneYear ? f : f / y;
    // (+ 0: a deviation that rounds to nothing reads "0", not "-0".)
    return AnnualMileage{FormatReal(static_cast<double>(roundHalfEven(annual) + 0)),
                         FormatReal(static_cast<double>(roundHalfEven(annual - n) + 0))};
}

// The checks run in a fixed order and each returns early with a message: a missing model (also
// errorBox), a displacement text that is not a whole number, a zero age, a missing norm past the
// first year, and an unknown truck or bus category (errorBox). r.norm starts as the given norm;
// under appendix rules the appendix's norm replaces it.
MileageResult ComputeMileageCorrection(const MileageInputs& in)
{
    MileageResult r;
    r.norm = in.norm;
    const Extended wholeYears = in.years;
    const Extended months = in.months;
    r.years = MileageYears(wholeYears, months);
    const Extended y = r.years;
    const Extended f = in.actual;

    if (in.model.trimmed().isEmpty()) {
        r.errorBox = true;
        r.message = QCoreApplication::translate(
            "MileageCorrection", "Невозможно рассчитывать данные по пробегу автомобиля, если неизвестна его марка");
        r.gk = 0;
        return r;
    }
    bool whole = false;
    // Only whether the text parses as an integer matters here; the number itself is not used.
    in.displacementText.trimmed().toInt(&whole);
    if (!whole) {
        r.message = QCoreApplication::translate("MileageCorrection", "В поле объема двигателя введено не число");
        r.focusDisplacement = true;
        return r;
    }

    std::optional<AppendixRow> appendix;
    if (in.rules == kRulesAppendix) {
        appendix = AppendixRowFor(in.kind, in.domestic, static_cast<Extended>(in.dopmassa) * 1000, in.busCategory);
        // The appendix norm replaces the given one before the age check, so even the zero-age
        // result reports it.
        if (appendix) {
            r.norm = appendix->norm;
        }
    }
    const Extended n = r.norm;
    // y is the rounded age, so 0 years and 0 months stop here. A vehicle under a year with some
    // months has y above 0.
    if (y == 0) {
        // No yearly mileage without an age: nothing to divide by.
        r.message =
            QCoreApplication::translate("MileageCorrection", "Не установлен нормативный или фактический пробег.");
        r.gk = 0;
        return r;
    }

    if (in.rules == kRulesAppendix) {
        if (!appendix) {
            // The two messages differ in the misspelt word, as the program has always shown them.
            r.message = in.kind == kKindDumpTruck
                            ? QCoreApplication::translate(
                                  "MileageCorrection",
                                  "Приложение Методики не содержит таблиц корректирровки Гк по указанной категории. "
                                  "Воспользуйтесь данными \"Tarvelin\"")
                            : QCoreApplication::translate(
                                  "MileageCorrection",
                                  "Приложение Методики не содержит таблиц корректирорвки Гк по указанной категории. "
                                  "Воспользуйтесь данными \"Tarvelin\"");
            r.gk = 0;
        } else {
            // The yearly deviation is rounded to whole km before banding. Example: f 150000 over y
            // 5 with a norm of 22000 gives 8000, band 3, so the Гк is the third entry of the
            // category's row.
            const Extended d = roundHalfEven(f / y - n);
            r.band = AppendixBand(d);
            // Bands are 1-based, and the row index comes straight from AppendixRowFor.
            r.gk = r.band == 0 ? 0 : static_cast<Extended>(kAppendix[appendix->row][r.band - 1]);
        }
    } else {
        const bool tabled = in.kind == kKindPassenger || in.kind == kKindTruck || in.kind == kKindDumpTruck ||
                            in.kind == kKindTractorUnit || in.kind == kKindBus || in.kind == kKindSemiTrailer;
        // Past its first year a vehicle is compared with its normative mileage; without one every kilometre would
        // count as over-mileage.
        if (tabled && !in.underOneYear && wholeYears >= 1 && !(n > 0)) {
            r.message = QCoreApplication::translate("MileageCorrection",
                                                    "Не задан нормативный (среднегодовой) пробег КТС. Без него Гк "
                                                    "для КТС старше одного года не определяется.");
            r.focusNorm = true;
            return r;
        }
        // nage is the unrounded age (whole years plus months / 12) times the norm, while y is
        // rounded to thousandths. Example: 5 years 6 months with a norm of 20000 give 110000. The
        // truck and bus lookups take their deviation from nage.
        const Extended nage = (wholeYears * 12 + months) / 12 * n;
        if (in.kind == kKindPassenger) {
            // A vehicle under a year counts its months as the share of a year.
            const Extended yu = roundHalfEven(months / 12 * 1000) / 1000;
            // For a vehicle under a year the passenger lookups get months / 12, rounded to
            // thousandths, as the age. With 0 months that is 0, and the lookup returns empty with
            // Гк 0.
            const Extended age = in.underOneYear ? yu : y;
            r.lookup = in.domestic ? DomesticPassengerGk(in.underOneYear, f, nage, age, n)
                                   : ForeignPassengerGk(in.underOneYear, f, nage, age, n);
            r.gk = r.lookup.gk;
        } else if (in.kind == kKindTruck || in.kind == kKindDumpTruck || in.kind == kKindTractorUnit ||
                   in.kind == kKindBus || in.kind == kKindSemiTrailer) {
            // Semi-trailers are looked up in the bus rows by the bus categories.
            const bool bus = in.kind == kKindBus || in.kind == kKindSemiTrailer;
            const std::optional<GkLookup> found =
                bus ? BusGk(in.mileageCategory, f, nage, y) : TruckGk(in.mileageCategory, f, nage, y);
            // An unknown category returns before the annual mileage texts are filled.
            if (!found) {
                r.errorBox = true;
                r.message = QCoreApplication::translate("MileageCorrection", "неизвестная категория пробега:") +
                            QString::number(in.mileageCategory);
                return r;
            }
            r.lookup = *found;
            r.gk = r.lookup.gk;
        } else {
            // Kinds outside the tabled ones get Гк 0 with a message, but the annual texts below
            // are still filled.
            r.message = QCoreApplication::translate("MileageCorrection",
                                                    "Расчёта Гк реализован только для автомобилей и автобусов");
            r.gk = 0;
        }
    }
    // Every path that didn't return early reaches this, including the appendix without a row. The
    // texts stay empty only when AnnualMileageOf gives none.
    if (const std::optional<AnnualMileage> annual = AnnualMileageOf(f, y, n, in.underOneYear)) {
        r.annualMileage = annual->annual;
        r.annualDeviation = annual->deviation;
    }
    return r;
}

double MileageBoxValue(Extended gk)
{
    // The box holds Гк in -100 ... 100 with two decimals; anything beyond is clamped, and the
    // value is rounded half away from zero.
    return SpinBoxValue(static_cast<double>(gk), 2, -100, 100);
}

} // namespace qvx
