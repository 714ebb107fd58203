// The number boxes of the calculation window: decimals, range and step of each, one table for the window that
// shows the values and for the routines that take them from the case as the window would.
#pragma once

namespace qvx {

struct BoxFormat {
    int decimals = 0;
    double minimum = 0;
    double maximum = 0;
    double step = 1;
};

namespace box {
inline constexpr BoxFormat kPrice{2, 0, 9999999, 1};    // Сд and Цн, in their currency (edtPrice, edtNewPrice)
inline constexpr BoxFormat kServiceYears{1, 0, 200, 1}; // service life, years (sedtExpl)
inline constexpr BoxFormat kPercentageIndicator{1, 0, 100, 1};   // Г, % (sedtG1)
inline constexpr BoxFormat kReductionCoefficient{2, 0, 5, 0.01}; // Кз (edtKpr)
inline constexpr BoxFormat kMarketCoefficient{2, 0, 99, 0.03};   // К (sedtK)
inline constexpr BoxFormat kLossAmount{2, 0, 99999999, 100}; // С, Свр, Ср, Сд·(1-Итс/100), См of the loss of value, грн
inline constexpr BoxFormat kLossMonths{0, 0, 999, 1}; // months in service of the loss of value (sedtSrok)
} // namespace box

} // namespace qvx
