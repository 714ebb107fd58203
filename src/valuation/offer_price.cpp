// The price of the vehicle from the offers for sale of its model and year: each offer in hryvnias at the case's
// rates, which of them count, the mean, its spread, the outliers, the bargaining discount and the mileage.
#include "valuation/offer_price.h"

#include "bulletin/currency_rates.h"
#include "text/dates.h"
#include "text/float_format.h"
#include "valuation/market_value.h"

#include <QCoreApplication>
#include <QDate>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qvx {

namespace {

// The median of values (sorted in place); 0 for none.
Extended medianOf(std::vector<Extended>& values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QDate valuationDay(double valuationDate)
{
    const QDate d = valuationDate > 0 ? DateFromDays(valuationDate) : QDate();
    return d.isValid() ? d : QDate::currentDate();
}

} // namespace

QString OfferProblem(const SaleOffer& offer, double valuationDate)
{
    // The valuation day bounds the year check and the latest allowed date; today is used when the
    // case has no valuation date.
    const QDate valued = valuationDay(valuationDate);
    if (!std::isfinite(offer.price) || offer.price <= 0 || offer.price > kPriceBoxMaximum) {
        return QCoreApplication::translate("OfferPrice", "цена должна быть больше 0 и не больше %1")
            .arg(FormatReal(kPriceBoxMaximum));
    }
    if (offer.currency < 0 || offer.currency > 3) {
        return QCoreApplication::translate("OfferPrice", "неизвестная валюта");
    }
    // The upper year bound is one year past the valuation date's year, so a model year sold ahead
    // of the calendar still passes.
    if (offer.year < 1900 || offer.year > valued.year() + 1) {
        return QCoreApplication::translate("OfferPrice", "год выпуска должен быть от 1900 до %1")
            .arg(valued.year() + 1);
    }
    if (!std::isfinite(offer.mileage) || offer.mileage < 0 || offer.mileage > 10000) {
        return QCoreApplication::translate("OfferPrice", "пробег должен быть от 0 до 10000 тыс. км");
    }
    // The day is converted before testing date <= 0, and both must hold for the date to count as
    // given.
    const QDate seen = DateFromDays(offer.date);
    if (!seen.isValid() || offer.date <= 0) {
        return QCoreApplication::translate("OfferPrice", "не указана дата предложения");
    }
    // Today is checked before the valuation date, so a future date gets this message even when the
    // valuation date is later still.
    if (seen > QDate::currentDate()) {
        return QCoreApplication::translate("OfferPrice", "дата предложения %1 еще не наступила")
            .arg(FormatDate(offer.date));
    }
    if (seen > valued) {
        return QCoreApplication::translate("OfferPrice", "дата предложения %1 позже даты оценки %2")
            .arg(FormatDate(offer.date), valued.toString(u"dd.MM.yyyy"));
    }
    return QString();
}

OfferPrice PriceFromOffers(const SaleOffers& offers, const CurrencyTable& rates, int vehicleYear, double valuationDate)
{
    OfferPrice p;
    const QDate valued = valuationDay(valuationDate);
    const QDate oldest = valued.addMonths(-kOfferAgeMonths);
    // The offers of the year that hold, left out or not: the outliers are judged among them all, so that leaving
    // one out does not make another an outlier.
    std::vector<Extended> ofYear;
    for (const SaleOffer& o : offers.items) {
        OfferRow row;
        row.problem = OfferProblem(o, valuationDate);
        // Hryvnias (currency 0) need no rate. Any other currency without a positive rate in the
        // case's table makes the row Invalid, so ToHryvnias is reached only with a usable rate.
        if (row.problem.isEmpty() && o.currency != 0 && RateOfCurrency(rates, o.currency) <= 0) {
            row.problem =
                QCoreApplication::translate("OfferPrice", "нет курса валюты %1").arg(CurrencyCode(o.currency));
        }
        if (!row.problem.isEmpty()) {
            row.status = OfferStatus::Invalid;
        } else {
            // Every later step uses this rounded amount, so the mean is taken over the kopeck
            // amounts the table prints.
            row.hryvnias = RoundToKopecks(ToHryvnias(o.price, o.currency, rates));
            if (o.year != vehicleYear) {
                row.status = OfferStatus::WrongYear;
            } else {
                ofYear.push_back(row.hryvnias);
                // Age is tested before the appraiser's exclusion, so an old, unconfirmed offer
                // shows as TooOld even when it also has a reason. An offer with ageConfirmed set
                // counts however old it is.
                if (DateFromDays(o.date) < oldest && !o.ageConfirmed) {
                    row.status = OfferStatus::TooOld;
                } else if (o.excluded) {
                    row.status = OfferStatus::Excluded;
                }
            }
        }
        p.rows.append(row);
    }
    // medianOf sorts ofYear in place; the rows keep the case's order.
    const Extended median = medianOf(ofYear);
    std::vector<Extended> deviations;
    Extended meanDeviation = 0;
    for (const Extended x : ofYear) {
        deviations.push_back(std::fabs(x - median));
        meanDeviation += std::fabs(x - median);
    }
    // Scaled MAD estimates the standard deviation; where more than half the prices are equal it is 0, and the
    // mean absolute deviation (scaled for normally spread prices) stands in.
    Extended spread = kMadScale * medianOf(deviations);
    // Example: prices 100, 100, 100, 200 have median 100 and deviations 0, 0, 0, 100. Their median
    // is 0, so spread = 1.2533 * 100 / 4 ≈ 31.3. The 200 lies 100 away, more than 3 * 31.3 ≈ 94,
    // and is marked an outlier. With no offers of the year, spread stays 0 and nothing is marked.
    if (spread == 0 && !ofYear.empty()) {
        spread = 1.2533L * meanDeviation / static_cast<Extended>(ofYear.size());
    }
    std::vector<Extended> counted;
    Extended mileageSum = 0;
    for (qsizetype i = 0; i < p.rows.size(); ++i) {
        OfferRow& row = p.rows[i];
        const bool ofTheYear = row.status != OfferStatus::Invalid && row.status != OfferStatus::WrongYear;
        // Only rows of the year are marked, TooOld and Excluded included; Invalid and WrongYear
        // rows stay false. A marked row still counts.
        row.outlier = ofTheYear && spread > 0 && std::fabs(row.hryvnias - median) > kOutlierDeviations * spread;
        if (row.status == OfferStatus::Counted) {
            counted.push_back(row.hryvnias);
            // rows and offers.items share indices because the first loop appends exactly one row
            // per offer.
            mileageSum += offers.items[i].mileage;
        }
    }
    p.count = static_cast<int>(counted.size());
    p.enough = p.count >= kMinimumOffers;
    // Example: a discount of 70 % becomes 50, and a negative one becomes 0.
    p.discount = std::clamp(static_cast<Extended>(offers.discountPercent), Extended(0),
                            static_cast<Extended>(kMaximumOfferDiscount));
    // With no counted offer, the mean, spread, median, minimum, maximum, mileage and price all
    // stay 0.
    if (counted.empty()) {
        return p;
    }
    Extended sum = 0;
    for (const Extended x : counted) {
        sum += x;
    }
    const Extended n = static_cast<Extended>(counted.size());
    p.mean = sum / n;
    Extended squares = 0;
    for (const Extended x : counted) {
        squares += (x - p.mean) * (x - p.mean);
    }
    // This is the sample standard deviation (divided by n - 1) as a percentage of the mean.
    // Counted prices 90, 100 and 110 give mean 100, deviation 10 and cv 10. A single offer gives
    // 0.
    p.cv = counted.size() > 1 && p.mean > 0 ? std::sqrt(squares / (n - 1)) / p.mean * 100 : 0;
    p.median = medianOf(counted);
    // medianOf has just sorted counted in place, so the first and last entries are the smallest
    // and largest. Reading them before that call would give the first and last counted offers in
    // the case's order.
    p.minimum = counted.front();
    p.maximum = counted.back();
    p.mileage = mileageSum / n;
    // Mileage is kept in thousands of km: a mean of 85.5 gives 85500 km.
    p.mileageKm = static_cast<int>(roundHalfEven(p.mileage * 1000));
    if (p.enough) {
        // Example: a mean of 200000 грн with a 5 % discount gives 190000.00. Without enough offers
        // the price stays 0.
        p.price = RoundToKopecks(p.mean * (1 - p.discount / 100));
    }
    return p;
}

OfferPrice OfferPriceOf(const CaseState& c)
{
    return PriceFromOffers(c.Offers, c.CurrencyRates, c.Vehicle.aiGodVyp, c.Sources.ValuationDate);
}

bool TakeOverOfferPrice(CaseState& c, QString* error)
{
    // The price is recomputed from the case's current offers and rates, so the value taken over
    // matches what the window shows for them.
    const OfferPrice p = OfferPriceOf(c);
    if (!p.enough) {
        if (error) {
            *error = QCoreApplication::translate("OfferPrice",
                                                 "Для цены нужно не меньше %1 учтенных предложений, учтено %2.")
                         .arg(kMinimumOffers)
                         .arg(p.count);
        }
        return false;
    }
    // Even with enough offers, a price above the price box's limit is refused before anything in
    // the case changes.
    if (p.price > static_cast<Extended>(kPriceBoxMaximum)) {
        if (error) {
            *error =
                QCoreApplication::translate("OfferPrice", "Цена по предложениям (%1 грн.) больше наибольшей цены %2.")
                    .arg(Fixed2(p.price), FormatReal(kPriceBoxMaximum));
        }
        return false;
    }
    // Every change below comes after both checks have passed, so a false return leaves the case as
    // it was.
    QuestionRecord& v = c.Question;
    v.aiForm = kFormulaUsedPrice;
    v.aiPrice = static_cast<double>(p.price);
    v.aiValuta = 0;
    c.Calc.UsedPrice = v.aiPrice;
    c.Calc.UsedPriceCurrency = 0;
    // The bulletin's price no longer stands for Сд: the calculation window would otherwise put it back.
    c.Vehicle.aiPriceBu = 0;
    // The mean mileage of the counted offers, rounded to km, becomes the question's mileage.
    v.B_Probeg = p.mileageKm;
    c.Offers.priceTaken = true;
    return true;
}

QString OfferStatusText(const SaleOffer& offer, const OfferRow& row)
{
    switch (row.status) {
    case OfferStatus::Counted:
        return row.outlier ? QCoreApplication::translate("OfferPrice", "учтено (выброс)")
                           : QCoreApplication::translate("OfferPrice", "учтено");
    case OfferStatus::Invalid:
        return row.problem;
    case OfferStatus::WrongYear:
        return QCoreApplication::translate("OfferPrice", "другой год выпуска (%1)").arg(offer.year);
    case OfferStatus::TooOld:
        return QCoreApplication::translate("OfferPrice", "старше %1 месяцев, не подтверждено").arg(kOfferAgeMonths);
    case OfferStatus::Excluded:
        return offer.reason.isEmpty() ? QCoreApplication::translate("OfferPrice", "исключено")
                                      : QCoreApplication::translate("OfferPrice", "исключено: %1").arg(offer.reason);
    }
    // This is reached only for a status value outside the enumerators handled above.
    return QString();
}

} // namespace qvx
