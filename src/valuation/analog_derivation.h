// The derivation of Сд and Цн from the prices of analogs: Сд = Сда x Сд' / Сда', Цн = Цна x Цн' / Цна'.
#pragma once

#include "case/case_state.h"
#include "text/extended.h"

#include <QString>

#include <array>
#include <optional>

namespace qvx {

// One price of the proportion, in its currency (0 hryvnia, 1 US dollar, 2 euro, 3 rouble).
struct AnalogPrice {
    double price = 0;
    int currency = 0;
};

struct AnalogDerivation {
    std::array<double, 3> hryvnias{}; // the three prices converted, each held as a 64-bit real
    std::optional<Extended> result;   // R = Round(p1 x p2 / p3), whole hryvnias, halves to even
    QString label;                    // Label2: "p1 x p2 / p3 = R грн."
    QString message;                  // why there is no result (the third price is 0)
};

// The proportion of the derivation dialog of Сд (`newPrice` false) or Цн (true). A third price of 0 gives no
// result and the message "Не установлено значение Сда'" (Цна'; Ukrainian "Не встановлено значення ...").
AnalogDerivation DeriveAnalogPrice(const std::array<AnalogPrice, 3>& prices, const CurrencyTable& rates, bool newPrice);

} // namespace qvx
