// The methodology's arithmetic of the market value: Сср by four formulas, С, Сдод, К, the loss of commodity
// value (УТС / ВТВ) with its table, the default mileage and the label texts of the calculation window.
#pragma once

#include "case/case_file.h"
#include "case/case_state.h"
#include "text/extended.h"
#include "valuation/box_formats.h"
#include "valuation/mileage_correction.h"

#include <QString>

#include <optional>

namespace qvx {

// Formulas of the average market value Сср (the case's aiForm).
enum SsrFormula : int {
    kFormulaUsedPrice = 0,  // Сср = Сд x К + М
    kFormulaNewPrice = 1,   // Сср = Цн x Кз x (Г/100) x К + М
    kFormulaAnalogUsed = 2, // Сд derived from an analog
    kFormulaAnalogNew = 3,  // Цн derived from an analog
};

// The largest price the price boxes take (Сд, Цн), in their currency.
inline constexpr double kPriceBoxMaximum = box::kPrice.maximum;

// The captions of the four formulas, as the formula choice lists them.
QString FormulaCaption(int formula);

// An amount in the currency index (0 hryvnias, 1 US dollars, 2 euros, 3 roubles) in hryvnias.
Extended ToHryvnias(Extended amount, int currency, const CurrencyTable& rates);

// Round to kopecks: Round(x * 100) / 100, halves to even. A half kopeck of the decimal amount counts as a half
// whatever the last bits of the binary arithmetic made of it (a relative 1e-13 either side).
Extended RoundToKopecks(Extended x);

// T(x): the shortest decimal text (up to 15 significant digits); F(x): fixed, two decimals.
QString TextOf(Extended x);
QString Fixed2(Extended x);

// The inputs of Сср, already in hryvnias.
struct SsrInputs {
    int formula = kFormulaUsedPrice;
    Extended usedPrice = 0; // Сд (formulas 0 and 2)
    Extended newPrice = 0;  // Цн (formulas 1 and 3)
    Extended g = 100;       // Г, %
    Extended kz = 1;        // Кз
    Extended k = 1;         // К
    Extended m = 0;         // М, грн
};

// Сср rounded to kopecks: (Сд * К + М) for formulas 0 and 2, (Цн * Г * Кз / 100 * К + М) for 1 and 3,
// evaluated in that order.
Extended AverageMarketValue(const SsrInputs& in);
// The text of the Сср label with the numbers filled in.
QString AverageMarketValueLabel(const SsrInputs& in, Extended ssr);

// "С = Сср (1 ± (Гк/100) ± (Дз/100)) ± Сдод = ..." with the numbers filled in.
QString MarketValueLabel(Extended ssr, Extended gk, Extended ds, Extended sdod, Extended c);

// Сдод = Св1 + 0 - (Свр + ВТВ), not rounded.
Extended AdditionalAmount(Extended sv1, Extended svr, Extended vtv);

// Everything the market value is computed from, money in hryvnias.
struct MarketValueInputs {
    SsrInputs ssr;    // the formula, its base price and Г, Кз, К, М
    Extended gk = 0;  // Гк, %
    Extended ds = 0;  // Дз, %
    Extended sv1 = 0; // Св1
    Extended svr = 0; // Свр
    Extended vtv = 0; // ВТВ
};

// The market value and its parts, each rounded once to kopecks: Сср by its formula, Сдод = Св1 - (Свр + ВТВ),
// С = (Гк/100 + 1 + Дз/100) * Сср + Сдод from the rounded Сср and Сдод. The calculation window, the conclusion,
// the template report and the command-line tool print these.
struct MarketValueResult {
    MarketValueInputs in;
    Extended ssr = 0;
    Extended sdod = 0;
    Extended c = 0;
    QString ssrLabel; // "Сср = ... грн." as the calculation window shows it
    QString cLabel;   // "С = Сср (1 ± (Гк/100) ± (Дз/100)) ± Сдод = ... грн."
};
MarketValueResult ValueMarket(const MarketValueInputs& in);

// Г as the case gives it: aiGodn, or for a case that keeps the older way of showing it (aiZnach) 100 - aiA *
// aiExpl (1) or 100 - aiProbeg * aiAA / 1000 (2).
Extended PercentageIndicatorOf(const QuestionRecord& v);

// The inputs of the market value as the case holds them, each as the calculation window's box takes it: the base
// price of the formula (aiPrice in aiValuta; two decimals for formulas 0 and 1), Г (one decimal, 0 ... 100), Кз
// (two decimals, 0 ... 5, 1 for 0), К snapped to 0.97, 1 or 1.03, М, Гк, Дз, Св1, Свр and ВТВ.
MarketValueInputs MarketValueInputsOf(const CaseState& c);
// The market value of the case.
MarketValueResult MarketValueOf(const CaseState& c);

// The regional market coefficient К snapped to 0.97, 1 or 1.03 as the box's value changes; an empty box
// gives 1.
double QuantizeMarketCoefficient(std::optional<double> value);

// A value as a spin box of that many decimals and that range holds it: clamped, then rounded half away
// from zero to its decimals.
double SpinBoxValue(double value, int decimals, double minimum, double maximum);
inline double BoxValue(double value, const BoxFormat& format)
{
    return SpinBoxValue(value, format.decimals, format.minimum, format.maximum);
}

// The loss of commodity value.
struct LossOfValueInputs {
    Extended c = 0;      // С, грн
    Extended svr = 0;    // Свр, cost of restoration repair
    Extended sr = 0;     // Ср, cost of repair work
    Extended sdWear = 0; // Сд·(1-Итс/100), replaced parts less wear
    Extended sm = 0;     // См, new materials
    Extended months = 0; // months in service
};

struct LossOfValueResult {
    Extended a = 0;   // A = Свр * 100 / С, %
    Extended b = 0;   // B = Ср / (Сд·(1-Итс/100) + См) * 100, %
    Extended x = 0;   // Х, % (the methodology's table)
    Extended uts = 0; // УТС = (С + Свр) * Х / 100, rounded to kopecks
};

// Х of the methodology's table by months in service (rounded) and the bands of A and B; 0 beyond 84
// months, or when A or B is 0.
Extended UtsCoefficient(int months, Extended a, Extended b);
// A and B (0 where their divisor is 0), Х and УТС.
LossOfValueResult LossOfValue(const LossOfValueInputs& in);
// The months in service of the loss of value and where they come from: typed in the calculation window (aiUTSme,
// 0 when none was typed), or from the vehicle's dates: from the date of manufacture (the registration date when
// there is none) to the valuation date, counted as the service life is (ServiceLifeBetween: whole years and the
// months beyond them) and rounded to whole months, halves to even. Without a typed value or dates (a new case
// before the vehicle window) the months are 0 of no source.
enum class MonthsSource { None, Dates, Typed };
struct MonthsInService {
    int months = 0;
    MonthsSource source = MonthsSource::None;
};
std::optional<int> MonthsInServiceByDates(const CaseState& c);
MonthsInService MonthsInServiceOf(const CaseState& c);

// The inputs of the loss of value as the case holds them, each as the calculation window's box takes it; the
// months by MonthsInServiceOf.
LossOfValueInputs LossOfValueInputsOf(const CaseState& c);
// The loss of commodity value of the case: what the calculation window, the conclusion, the template report, the
// command-line tool and the archive print.
LossOfValueResult LossOfValueOf(const CaseState& c);

// The VAT an amount includes (20 % on top of the net amount: amount / 6), rounded to kopecks.
Extended VatIncluded(Extended amount);

// The results the case file keeps beside their inputs, as the valuation computes them now.
StoredResults StoredResultsOf(const CaseState& c);
// "Таким образом, УТС = (С + Свр)·Х/100 = (...)" (Ukrainian: "Таким чином, ВТВ = ...").
QString LossOfValueLabel(const LossOfValueInputs& in, const LossOfValueResult& r);
// A or B as the window shows it: the ratio (value / 100) with three decimals.
QString RatioText(Extended percent);

// The default accepted mileage offered while the mileage box is not yet filled: the bulletin's annual
// normative mileage over the service life, or 0 for a vehicle of the new-vehicle list.
int DefaultMileageByBulletin(int fullYears, double fullMonths, double bulletinNormMileageThousands, bool fromNewList);

// The accepted mileage after the window's activation rules: 0 for vehicle kinds above 4; otherwise, when it is
// still 0 and the vehicle is not from the new-vehicle list, Round(B_Probeg) when that is above 0.5, else the
// displacement's annual mileage times the service years.
int AcceptedMileageOnActivation(int accepted, int kind, bool fromNewList, double normMileage, int displacement,
                                bool diesel, double serviceYears);

// Whether the report may note that М is 0 because of the vehicle's age (service years above 10).
bool CustomsFreeMarkAllowed(double serviceYears);

// One row of the Св1 dialog: Гi = Цпод / Цнов * 100 and the amount Цi * (Гi - Г) / 100, rounded to kopecks.
// None when Цнов is 0.
std::optional<Extended> Sv1RowAmount(Extended partPrice, Extended usedPrice, Extended newPrice, Extended g);

} // namespace qvx
