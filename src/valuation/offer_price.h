// The price of the vehicle from the offers for sale of its model and year: each offer in hryvnias at the case's
// rates, which of them count, the mean, its spread, the outliers, the bargaining discount and the mileage.
#pragma once

#include "case/case_state.h"
#include "text/extended.h"

#include <QList>
#include <QString>

namespace qvx {

// Fewer counted offers than this give no price.
inline constexpr int kMinimumOffers = 3;
// An offer seen longer than this before the valuation date counts only when the appraiser confirms it, months.
inline constexpr int kOfferAgeMonths = 6;
// The largest bargaining discount, %.
inline constexpr double kMaximumOfferDiscount = 50;
// Outliers lie further from the median than this many scaled median absolute deviations.
inline constexpr Extended kOutlierDeviations = 3;
// The median absolute deviation of normally spread prices times this is their standard deviation.
inline constexpr Extended kMadScale = 1.4826L;

// Why an offer counts or not, in the order the checks are made.
enum class OfferStatus {
    Counted,   // of the vehicle's year, valid, not left out
    Invalid,   // its price, date or currency does not hold (OfferProblem says what)
    WrongYear, // of another year of manufacture
    TooOld,    // seen longer than kOfferAgeMonths before the valuation date and not confirmed
    Excluded,  // left out by the appraiser, with a reason
};

// One offer as the price sees it.
struct OfferRow {
    Extended hryvnias = 0; // the price in hryvnias, rounded to kopecks (0 when it does not convert)
    OfferStatus status = OfferStatus::Counted;
    bool outlier = false; // further from the median than kOutlierDeviations scaled MAD (of the year's offers)
    QString problem;      // for Invalid: what is wrong, in the run's language
};

// The price from the offers.
struct OfferPrice {
    QList<OfferRow> rows;                          // one per offer, in the case's order
    int count = 0;                                 // counted offers
    bool enough = false;                           // at least kMinimumOffers counted: only then is there a price
    Extended minimum = 0, maximum = 0, median = 0; // of the counted prices, грн
    Extended mean = 0;                             // their arithmetic mean, not rounded, грн
    Extended cv = 0;       // coefficient of variation: sample standard deviation / mean * 100, %
    Extended discount = 0; // the bargaining discount applied, %
    Extended price = 0;    // Сд = mean * (1 - discount / 100), rounded once to kopecks, грн
    Extended mileage = 0;  // mean mileage of the counted offers, thousand km, not rounded
    int mileageKm = 0;     // the same in km, rounded half to even
};

// What is wrong with an offer whatever the case: a price that is not above 0 or beyond the price box's range, an
// unknown currency, a year outside 1900 ... the valuation's year + 1, a negative mileage, a date after the
// valuation date; empty when nothing is. In the run's language.
QString OfferProblem(const SaleOffer& offer, double valuationDate);

// The price from the offers at the rates, for a vehicle of `vehicleYear` valued on `valuationDate` (days; 0 means
// today). Each price converts to hryvnias and is rounded to kopecks (the amount the table prints); the mean of the
// counted amounts, less the discount, is rounded once to kopecks, halves to even. Outliers are marked among the
// offers of the year that are valid (left out or not), with a median absolute deviation of 0 replaced by the mean
// absolute deviation times 1.2533; they still count until the appraiser leaves them out.
OfferPrice PriceFromOffers(const SaleOffers& offers, const CurrencyTable& rates, int vehicleYear, double valuationDate);
// The price from the case's offers, at its rates, for its vehicle's year and valuation date.
OfferPrice OfferPriceOf(const CaseState& c);

// Takes the offers' price over into the case as the bulletin's take-over does: formula 0, Сд in hryvnias (also the
// price formula 0 comes back to), the price source's mileage (the normative mileage Гк compares with), the
// offers recorded as the price source. False with *error (the run's language), the case unchanged, when fewer than
// kMinimumOffers count.
bool TakeOverOfferPrice(CaseState& c, QString* error);

// The status of an offer as a short text for the window and the tool, in the run's language ("учтено", "другой
// год выпуска", ...), with the reason of a left-out offer.
QString OfferStatusText(const SaleOffer& offer, const OfferRow& row);

} // namespace qvx
