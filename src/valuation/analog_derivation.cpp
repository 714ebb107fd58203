// The derivation of Сд and Цн from the prices of analogs: Сд = Сда x Сд' / Сда', Цн = Цна x Цн' / Цна'.
#include "valuation/analog_derivation.h"

#include "text/float_format.h"
#include "valuation/market_value.h"

#include <QCoreApplication>

#include <cmath>

namespace qvx {

AnalogDerivation DeriveAnalogPrice(const std::array<AnalogPrice, 3>& prices, const CurrencyTable& rates, bool newPrice)
{
    AnalogDerivation d;
    for (std::size_t i = 0; i < prices.size(); ++i) {
        d.hryvnias[i] = static_cast<double>(ToHryvnias(prices[i].price, prices[i].currency, rates));
    }
    const QString third = newPrice ? QStringLiteral("Цна'") : QStringLiteral("Сда'");
    if (d.hryvnias[2] == 0 || !std::isfinite(d.hryvnias[2])) {
        d.message = QCoreApplication::translate("AnalogDerivation", "Не установлено значение ") + third;
        return d;
    }
    const Extended r = roundHalfEven(static_cast<Extended>(d.hryvnias[0]) * d.hryvnias[1] / d.hryvnias[2]);
    d.result = r;
    d.label = FormatReal(d.hryvnias[0]) + QStringLiteral(" x ") + FormatReal(d.hryvnias[1]) + QStringLiteral(" / ") +
              FormatReal(d.hryvnias[2]) + QStringLiteral(" = ") + FormatReal(roundHalfEven(r * 10) / 10) +
              QStringLiteral(" грн.");
    return d;
}

} // namespace qvx
