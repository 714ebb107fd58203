// The methodology's arithmetic of the market value: Сср by four formulas, С, Сдод, К, the loss of commodity
// value (УТС / ВТВ) with its table, the default mileage and the label texts of the calculation window.
#include "valuation/market_value.h"

#include "bulletin/currency_rates.h"
#include "text/dates.h"
#include "text/float_format.h"
#include "valuation/offer_price.h"
#include "valuation/vehicle_data.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace {

// Х in percent: [months band][band of A][band of B], from the methodology's table.
// Months bands: up to 2, 3-6, 7-12, 13-24, 25-36, 37-48, 49-60, 61-72, 73-84.
// Bands of A: < 20, 20-33, 33-45, 45-65, >= 65. Bands of B: >= 130, 100-130, 70-100, 50-70, < 50.
constexpr double kUtsTable[9][5][5] = {
    {{5.5, 5, 4.5, 4.25, 3.75},
     {5.75, 5.25, 4.75, 4.25, 4},
     {6, 5.5, 5, 4.5, 4.25},
     {6.25, 5.75, 5.25, 4.75, 4.5},
     {6.5, 6, 5.5, 5, 4.75}},
    {{5, 4.5, 4, 3.75, 3.25},
     {5.25, 4.75, 4.25, 4, 3.5},
     {5.5, 5, 4.5, 4.25, 3.75},
     {5.75, 5.25, 4.75, 4.5, 4},
     {6, 5.5, 5, 4.75, 4.25}},
    {{4.5, 4, 3.5, 3.25, 3},
     {4.75, 4.25, 4, 3.5, 3.25},
     {5, 4.5, 4.25, 3.75, 3.5},
     {5.25, 4.75, 4.5, 4, 3.75},
     {5.5, 5, 4.75, 4.25, 4}},
    {{4, 3.5, 3.25, 3, 2.75},
     {4.25, 4, 3.5, 3.25, 3},
     {4.5, 4.25, 3.75, 3.5, 3.25},
     {4.75, 4.5, 4, 3.75, 3.5},
     {5, 4.75, 4.25, 4, 3.75}},
    {{3.5, 3.25, 3, 2.75, 2.5},
     {4, 3.5, 3.25, 3, 2.75},
     {4.25, 3.75, 3.5, 3.25, 3},
     {4.5, 4, 3.75, 3.5, 3.25},
     {4.75, 4.25, 4, 3.75, 3.5}},
    {{3.25, 3, 2.75, 2.5, 2},
     {3.5, 3.25, 3, 2.75, 2.25},
     {3.75, 3.5, 3.25, 3, 2.5},
     {4, 3.75, 3.5, 3.25, 2.75},
     {4.25, 4, 3.75, 3.5, 3}},
    {{3, 2.75, 2.5, 2, 1.5},
     {3.25, 3, 2.75, 2.25, 1.75},
     {3.5, 3.25, 3, 2.5, 2},
     {3.75, 3.5, 3.25, 2.75, 2.25},
     {4, 3.75, 3.5, 3, 2.5}},
    {{2.75, 2.5, 2.25, 1.5, 1},
     {3, 2.75, 2.5, 2, 1.5},
     {3.25, 3, 2.75, 2.25, 1.75},
     {3.5, 3.25, 3, 2.5, 2},
     {3.75, 3.5, 3.25, 2.75, 2.25}},
    {{2.5, 2.25, 2, 1, 0.75},
     {2.75, 2.5, 2.25, 1.75, 1.25},
     {3, 2.75, 2.5, 2, 1.5},
     {3.25, 3, 2.75, 2.25, 1.75},
     {3.5, 3.25, 3, 2.5, 2}},
};

QString fixed(Extended x, int decimals)
{
    QString text = FormatFixed(x, decimals);
    // A negative value that prints as zero carries no sign.
    if (text.startsWith(u'-') && text.mid(1).remove(u'0').remove(u'.').isEmpty()) {
        text.remove(0, 1);
    }
    return text;
}

// The test runs on the value converted to double; AverageMarketValue, ValueMarket and LossOfValue
// use it to turn an infinite or NaN outcome into 0 instead of rounding or showing it.
bool finite(Extended x)
{
    return std::isfinite(static_cast<double>(x));
}

} // namespace

// Any number outside the four formulas gives an empty caption.
QString FormulaCaption(int formula)
{
    switch (formula) {
    case kFormulaUsedPrice:
        return QStringLiteral("Сср=Сд x К + М");
    case kFormulaNewPrice:
        return QStringLiteral("Сср = Цн x Кз x (Г/ 100) x К  + М");
    case kFormulaAnalogUsed:
        return QStringLiteral("Сср = ( Сда х Сд' / Сда' ) х К + М");
    case kFormulaAnalogNew:
        return QStringLiteral("Сср = ( Цна х Цн' / Цна' ) x Кз x ( Г/100 ) x К + М");
    default:
        return {};
    }
}

// Index 0 is taken as hryvnias and returned unchanged; any other index multiplies by
// RateOfCurrency for it. MarketValueInputsOf clamps the index to 0 ... 3 before calling.
Extended ToHryvnias(Extended amount, int currency, const CurrencyTable& rates)
{
    return currency == 0 ? amount : amount * static_cast<Extended>(RateOfCurrency(rates, currency));
}

Extended RoundToKopecks(Extended x)
{
    // For an infinite or NaN x the product isn't finite and x comes back unchanged, so callers
    // that need a number check finite themselves.
    const Extended kopecks = x * 100;
    if (!finite(kopecks)) {
        return x;
    }
    // Amounts of a few decimals times rates and percentages land on a half kopeck only a few units of the last
    // place away from it; such a half goes to the even kopeck like an exact one.
    const Extended below = std::floor(kopecks);
    // Example: kopecks of 267.49999999999997 lie within 267.5 × 1e-13 of 267.5, so they count as a
    // half. The tolerance grows with the amount, so large sums keep the same relative margin.
    if (std::fabs(kopecks - below - 0.5L) <= std::fabs(kopecks) * 1e-13L) {
        // fmod on the floor tells odd from even: below = 267 is odd, so the result steps up to 268
        // (2.68). For 266.5 it would stay at 266.
        const Extended even = std::fmod(below, 2) == 0 ? below : below + 1;
        return even / 100;
    }
    // Exact values, and amounts off a half by more than the tolerance, are left to roundHalfEven
    // on the kopecks.
    return roundHalfEven(kopecks) / 100;
}

QString TextOf(Extended x)
{
    return FormatReal(static_cast<double>(x));
}

QString Fixed2(Extended x)
{
    return fixed(x, 2);
}

// Example, formula 1: Цн 500000, Г 80, Кз 1, К 1.03, М 0 give 500000 × 80 × 1 / 100 × 1.03 =
// 412000.00. The analog formulas 2 and 3 share the arithmetic of 0 and 1. No ratio is computed
// here: the price in the inputs is used as given.
Extended AverageMarketValue(const SsrInputs& in)
{
    Extended value = 0;
    if (in.formula == kFormulaNewPrice || in.formula == kFormulaAnalogNew) {
        value = in.newPrice * in.g * in.kz / 100 * in.k + in.m;
    } else {
        value = in.usedPrice * in.k + in.m;
    }
    // A non-finite result, such as an overflowing price, becomes 0 instead of being rounded.
    return finite(value) ? RoundToKopecks(value) : 0;
}

// The used-price branch prints with TextOf and rounds Сд to kopecks first. The new-price branch
// prints every factor with two fixed decimals, Кз before Г, in the caption's order. ssr is printed
// as passed, not recomputed.
QString AverageMarketValueLabel(const SsrInputs& in, Extended ssr)
{
    if (in.formula == kFormulaNewPrice || in.formula == kFormulaAnalogNew) {
        return QStringLiteral("Сср = Цн x Кз x (Г/ 100) x К  + М = ") + Fixed2(in.newPrice) + QStringLiteral(" x ") +
               Fixed2(in.kz) + QStringLiteral(" x (") + Fixed2(in.g) + QStringLiteral("/100) x") + Fixed2(in.k) +
               QStringLiteral(" + ") + Fixed2(in.m) + QStringLiteral(" = ") + TextOf(ssr) + QStringLiteral(" грн.");
    }
    return QStringLiteral("Сср = Сд x К + М = ") + TextOf(RoundToKopecks(in.usedPrice)) + QStringLiteral(" x ") +
           TextOf(in.k) + QStringLiteral(" + ") + TextOf(in.m) + QStringLiteral(" = ") + TextOf(ssr) +
           QStringLiteral(" грн.");
}

QString MarketValueLabel(Extended ssr, Extended gk, Extended ds, Extended sdod, Extended c)
{
    // Each percentage is printed as its magnitude after a sign picked from its own value, so Гк =
    // -3.5 and Дз = 2 read "(1 - (3.50/100)+ (2.00/100))". Zero counts as positive.
    auto s = [](Extended x) { return x >= 0 ? QStringLiteral("+ (") : QStringLiteral("- ("); };
    // Сдод takes a minus only below -0.0000001, so a tiny negative residue still prints as
    // "+0.00".
    const QString t = sdod <= -0.0000001L ? QStringLiteral("-") : QStringLiteral("+");
    return QStringLiteral("С = Сср (1 ± (Гк/100) ± (Дз/100)) ± Сдод = ") + Fixed2(ssr) + QStringLiteral(" (1 ") +
           s(gk) + Fixed2(std::fabs(gk)) + QStringLiteral("/100)") + s(ds) + Fixed2(std::fabs(ds)) +
           QStringLiteral("/100))") + t + Fixed2(std::fabs(sdod)) + QStringLiteral(" = ") + Fixed2(c) +
           QStringLiteral(" грн.");
}

// Example: Св1 = 5000, Свр = 3000 and ВТВ = 1000 give 1000. ValueMarket does the rounding.
Extended AdditionalAmount(Extended sv1, Extended svr, Extended vtv)
{
    return sv1 + 0 - (svr + vtv);
}

// Сср and Сдод are rounded before С is formed, so С comes from exactly the figures the label
// shows. Example: Сср 100000, Гк -3.5, Дз 2, Сдод 1000 give 0.985 × 100000 + 1000 = 99500.00. Each
// non-finite stage collapses to 0.
MarketValueResult ValueMarket(const MarketValueInputs& in)
{
    MarketValueResult r;
    r.in = in;
    r.ssr = AverageMarketValue(in.ssr);
    const Extended sdod = AdditionalAmount(in.sv1, in.svr, in.vtv);
    r.sdod = finite(sdod) ? RoundToKopecks(sdod) : 0;
    const Extended c = (in.gk / 100 + 1 + in.ds / 100) * r.ssr + r.sdod;
    r.c = finite(c) ? RoundToKopecks(c) : 0;
    r.ssrLabel = AverageMarketValueLabel(in.ssr, r.ssr);
    r.cLabel = MarketValueLabel(r.ssr, in.gk, in.ds, r.sdod, r.c);
    return r;
}

// Example of way 2: aiProbeg 120000 and aiAA 0.2 give 100 - 24 = 76. Any aiZnach other than 1 and
// 2 takes aiGodn as stored.
Extended PercentageIndicatorOf(const QuestionRecord& v)
{
    switch (v.aiZnach) {
    case 1:
        return 100 - static_cast<Extended>(v.aiA) * v.aiExpl;
    case 2:
        return 100 - static_cast<Extended>(v.aiProbeg) * v.aiAA / 1000;
    default:
        return v.aiGodn;
    }
}

MarketValueInputs MarketValueInputsOf(const CaseState& c)
{
    const QuestionRecord& v = c.Question;
    MarketValueInputs in;
    SsrInputs& s = in.ssr;
    // An out-of-range aiForm is pulled into 0 ... 3, so 7 becomes formula 3 and -1 formula 0.
    s.formula = std::clamp(v.aiForm, 0, 3);
    const bool typedPrice = s.formula == kFormulaUsedPrice || s.formula == kFormulaNewPrice;
    // Only the typed-price formulas pass the price through the price box's range and decimals; the
    // analog formulas take aiPrice unchanged. The currency index is clamped to the four known ones
    // too.
    const double price = typedPrice ? BoxValue(v.aiPrice, box::kPrice) : v.aiPrice;
    Extended hryvnias = ToHryvnias(price, std::clamp(v.aiValuta, 0, 3), c.CurrencyRates);
    // Сд taken over from the offers is theirs as they stand now (the case text keeps a copy for older readers).
    if (s.formula == kFormulaUsedPrice && c.Offers.priceTaken) {
        // The offer price replaces the converted one only when the offers are enough; otherwise
        // the case's own price stays.
        if (const OfferPrice offers = OfferPriceOf(c); offers.enough) {
            hryvnias = offers.price;
        }
    }
    // The price fills exactly one of the two price fields; the other keeps its default 0.
    if (s.formula == kFormulaNewPrice || s.formula == kFormulaAnalogNew) {
        s.newPrice = hryvnias;
    } else {
        s.usedPrice = hryvnias;
    }
    // Г is first derived by PercentageIndicatorOf and then held to the box's range and decimal,
    // like a typed value.
    s.g = BoxValue(static_cast<double>(PercentageIndicatorOf(v)), box::kPercentageIndicator);
    const double kz = BoxValue(v.aiKpr, box::kReductionCoefficient);
    // A Кз of 0, an empty box, means no reduction and becomes 1, so the new-price formula doesn't
    // collapse to М.
    s.kz = kz == 0 ? 1 : kz;
    s.k = QuantizeMarketCoefficient(v.aiKr);
    s.m = v.aiMzbu;
    in.gk = v.aiGk;
    in.ds = v.aiDs;
    in.sv1 = v.aiSv1;
    in.svr = v.aiSvr;
    in.vtv = v.aiUTS;
    return in;
}

MarketValueResult MarketValueOf(const CaseState& c)
{
    return ValueMarket(MarketValueInputsOf(c));
}

// Traced: 1 stays 1, 11 gives 1, 12 gives 0.97, 10 and 1.05 give 1.03, 0.99 gives 0.97; 1.03 and
// 0.97 pass every test and stay. Values above 10 are tested before the general above-1 case, so
// they go down rather than up.
double QuantizeMarketCoefficient(std::optional<double> value)
{
    if (!value) {
        return 1;
    }
    const double v = *value;
    if (v == 1) {
        return v;
    }
    if (v == 11) {
        return 1;
    }
    if (v > 10) {
        return 0.97;
    }
    if (v > 1 && v != 1.03) {
        return 1.03;
    }
    if (v < 1 && v != 0.97) {
        return 0.97;
    }
    return v;
}

double SpinBoxValue(double value, int decimals, double minimum, double maximum)
{
    // NaN or infinity lands on the range's minimum instead of spreading.
    if (!std::isfinite(value)) {
        return minimum;
    }
    const double clamped = std::min(std::max(value, minimum), maximum);
    Extended scale = 1;
    // The scale is 10 to the power decimals, built by multiplication; zero or negative decimals
    // leave it 1, that is whole units. Example: 12.3456 at two decimals gives 1234.56, rounded to
    // 1235, so 12.35. std::round sends halves away from zero, unlike RoundToKopecks.
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    return static_cast<double>(std::round(static_cast<Extended>(clamped) * scale) / scale);
}

Extended UtsCoefficient(int months, Extended a, Extended b)
{
    // A zero A or B means no loss; more than 84 months is past the table.
    if (months > 84 || a == 0 || b == 0) {
        return 0;
    }
    int row = 0;
    if (months <= 2) {
        row = 0;
    } else if (months <= 6) {
        row = 1;
    } else if (months <= 12) {
        row = 2;
    } else {
        // Integer division. Example: 30 months give 3 + 17 / 12 = 4, the 25-36 band, and 84 give 3
        // + 71 / 12 = 8, the last row. Zero or negative months take row 0 through the first test.
        row = 3 + (months - 13) / 12; // 13-24, 25-36, ... 73-84
    }
    // A band's lower bound belongs to it, so A = 33 is band 2. Example: A = 40 (band 2) and B = 80
    // (band 2) at 30 months give kUtsTable[4][2][2] = 3.5.
    const int bandA = a < 20 ? 0 : a < 33 ? 1 : a < 45 ? 2 : a < 65 ? 3 : 4;
    const int bandB = b >= 130 ? 0 : b >= 100 ? 1 : b >= 70 ? 2 : b >= 50 ? 3 : 4;
    return kUtsTable[row][bandA][bandB];
}

LossOfValueResult LossOfValue(const LossOfValueInputs& in)
{
    LossOfValueResult r;
    // A zero С, or a zero sum of Сд·(1-Итс/100) and См, gives 0 for A or B, which UtsCoefficient
    // turns into Х = 0.
    r.a = in.c != 0 ? in.svr * 100 / in.c : 0;
    const Extended denominator = in.sdWear + in.sm;
    r.b = denominator != 0 ? in.sr / denominator * 100 : 0;
    if (!finite(r.a)) {
        r.a = 0;
    }
    if (!finite(r.b)) {
        r.b = 0;
    }
    // Months are rounded half to even and held to ±100000 before the int conversion, so a huge
    // value stays inside int. Anything over 84 gives Х = 0 anyway.
    const Extended m = roundHalfEven(in.months);
    const int months = m > 100000 ? 100000 : m < -100000 ? -100000 : static_cast<int>(m);
    r.x = UtsCoefficient(months, r.a, r.b);
    // Example: С 200000 and Свр 80000 give A = 40; Ср 20000 over 25000 gives B = 80. At 30 months
    // Х = 3.5 and УТС = 280000 × 3.5 / 100 = 9800.00.
    r.uts = RoundToKopecks((in.c + in.svr) * r.x / 100);
    if (!finite(r.uts)) {
        r.uts = 0;
    }
    return r;
}

std::optional<int> MonthsInServiceByDates(const CaseState& c)
{
    // The dates a new case still waits for are not the vehicle's.
    if (c.Pending.VehicleDates) {
        return std::nullopt;
    }
    // A day count of 0 or less counts as no date. The manufacture date is used when positive, else
    // the registration date.
    const double start = c.Question.aiDateMade > 0 ? c.Question.aiDateMade : c.Question.aiDateReg;
    const QDate from = start > 0 ? DateFromDays(start) : QDate();
    const QDate to = c.Sources.ValuationDate > 0 ? DateFromDays(c.Sources.ValuationDate) : QDate();
    if (!from.isValid() || !to.isValid()) {
        return std::nullopt;
    }
    const ServiceLife life = ServiceLifeBetween(from, to);
    // Example: 2 years and 7 months give 31. The result is capped at the months box's maximum, so
    // it fits the box.
    const Extended months = roundHalfEven(Extended(life.years) * 12 + life.months);
    return static_cast<int>(std::min<Extended>(months, box::kLossMonths.maximum));
}

MonthsInService MonthsInServiceOf(const CaseState& c)
{
    // The typed value passes the box's range and decimals and is then truncated to an int. Only a
    // value above 0 counts as typed, so 0 falls through to the dates.
    const int typed = static_cast<int>(BoxValue(c.Question.aiUTSme, box::kLossMonths));
    if (typed > 0) {
        return {typed, MonthsSource::Typed};
    }
    if (const std::optional<int> byDates = MonthsInServiceByDates(c)) {
        return {*byDates, MonthsSource::Dates};
    }
    // With neither typed months nor dates the result is 0 months of source None.
    return {};
}

LossOfValueInputs LossOfValueInputsOf(const CaseState& c)
{
    const QuestionRecord& v = c.Question;
    LossOfValueInputs in;
    // Each amount is read through the same loss-amount box, so out-of-range stored values are
    // clamped like typed ones.
    in.c = BoxValue(v.aiUTSSo, box::kLossAmount);
    in.svr = BoxValue(v.aiUTSVR, box::kLossAmount);
    in.sr = BoxValue(v.aiUTSRR, box::kLossAmount);
    in.sdWear = BoxValue(v.aiUTSDE, box::kLossAmount);
    in.sm = BoxValue(v.aiUTSMa, box::kLossAmount);
    in.months = MonthsInServiceOf(c).months;
    return in;
}

LossOfValueResult LossOfValueOf(const CaseState& c)
{
    return LossOfValue(LossOfValueInputsOf(c));
}

Extended VatIncluded(Extended amount)
{
    // Example: 1200 including VAT holds 200.00 of it; 100 gives 16.666..., rounded to 16.67.
    return RoundToKopecks(amount / 6);
}

StoredResults StoredResultsOf(const CaseState& c)
{
    // The whole market value is computed only to take its Сдод. All results are narrowed to double
    // for the file.
    const LossOfValueResult loss = LossOfValueOf(c);
    StoredResults r;
    r.sdod = static_cast<double>(MarketValueOf(c).sdod);
    r.utsA = static_cast<double>(loss.a);
    r.utsB = static_cast<double>(loss.b);
    r.utsX = static_cast<double>(loss.x);
    r.uts = static_cast<double>(loss.uts);
    return r;
}

QString LossOfValueLabel(const LossOfValueInputs& in, const LossOfValueResult& r)
{
    // Only the leading words go through translation; the numbers and "грн." are appended as they
    // are.
    const QString head = QCoreApplication::translate("MarketValue", "Таким образом, УТС = (С + Свр)·Х/100 = (");
    return head + Fixed2(in.c) + QStringLiteral(" + ") + Fixed2(in.svr) + QStringLiteral(")·") + Fixed2(r.x) +
           QStringLiteral("/100 = ") + Fixed2(r.uts) + QStringLiteral(" грн.");
}

QString RatioText(Extended percent)
{
    // Example: a percent of 40 reads "0.400", and -0.0001 reads "0.000" with no sign.
    return fixed(percent / 100, 3);
}

int DefaultMileageByBulletin(int fullYears, double fullMonths, double bulletinNormMileageThousands, bool fromNewList)
{
    if (fromNewList) {
        return 0;
    }
    // Example: 5 years, 6 months and a bulletin norm of 15 thousand give (60 + 6) / 12 × 15 × 1000
    // = 82500. Results beyond ±2e9 or not finite give 0, which keeps the int conversion in range.
    const Extended km = (static_cast<Extended>(fullYears) * 12 + fullMonths) / 12 * bulletinNormMileageThousands * 1000;
    if (!finite(km) || std::fabs(km) > 2e9) {
        return 0;
    }
    return static_cast<int>(roundHalfEven(km));
}

int AcceptedMileageOnActivation(int accepted, int kind, bool fromNewList, double normMileage, int displacement,
                                bool diesel, double serviceYears)
{
    // Kinds above 4 get 0 even when a mileage was already accepted, because this test comes before
    // the accepted value is kept.
    if (kind > 4) {
        return 0;
    }
    if (fromNewList || accepted != 0) {
        return accepted;
    }
    Extended km = 0;
    // A bulletin norm above 0.5 is used rounded. Otherwise the displacement's norm times the
    // service years is used: 1800 petrol gives 16000 × 7.5 = 120000. A displacement with no norm
    // gives 0.
    if (normMileage > 0.5) {
        km = roundHalfEven(normMileage);
    } else {
        km = roundHalfEven(static_cast<Extended>(NormAnnualMileageByDisplacement(displacement, diesel)) * serviceYears);
    }
    return finite(km) && std::fabs(km) < 2e9 ? static_cast<int>(km) : 0;
}

bool CustomsFreeMarkAllowed(double serviceYears)
{
    // Strictly above: exactly 10 years doesn't allow the mark.
    return serviceYears > 10;
}

std::optional<Extended> Sv1RowAmount(Extended partPrice, Extended usedPrice, Extended newPrice, Extended g)
{
    // A zero new-part price gives no row instead of dividing by zero.
    if (newPrice == 0) {
        return std::nullopt;
    }
    const Extended gi = usedPrice / newPrice * 100;
    // Example: part 10000, used 6000, new 8000 give Гi = 75; with Г = 60 the amount is 10000 × 15
    // / 100 = 1500.00. A Гi below Г makes the amount negative.
    const Extended amount = partPrice * (gi - g) / 100;
    if (!finite(amount)) {
        return std::nullopt;
    }
    return RoundToKopecks(amount);
}

} // namespace qvx
