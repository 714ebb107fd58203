// The mileage correction Гк: the methodology's appendix (normative mileages, bands, table), the bulletin's four
// row functions with their tables, the normative annual mileage by displacement, and what the Гк dialog computes.
#pragma once

#include "text/extended.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qvx {

// The normative annual mileage of a passenger car by engine displacement (cm³), km per year: petrol below
// 1000, 1300, 1600, 1900, 2200, 2500 cm³ 9000 ... 21000; diesel below 1600, 1900, 2300, 2500 cm³ 14000 ...
// 21000; 0 from 2500 cm³ on for both fuels.
int NormAnnualMileageByDisplacement(int displacement, bool diesel);

// The typed tables.
// The appendix: Гк (%) by row and band 1 ... 22 (bands 1-11 over-mileage, 12-22 under-mileage).
enum AppendixGkRow : int {
    kAppendixTruckDomesticLight = 0, // truck, domestic, up to 3500 kg
    kAppendixTruckDomesticMedium,    // 3500 to 18000 kg
    kAppendixTruckDomesticHeavy,     // over 18000 kg
    kAppendixTruckForeignLight,
    kAppendixTruckForeignMedium,
    kAppendixTruckForeignHeavy,
    kAppendixDumpTruckDomestic,
    kAppendixBusA1,
    kAppendixBusA2,
    kAppendixBusA3,
    kAppendixBusA4,
    kAppendixBusA5,
    kAppendixTractorDomestic,
    kAppendixTractorForeign,
};
const std::array<std::array<double, 22>, 14>& AppendixGkTable();
// The bulletin's passenger-car tables (%), over-mileage and under-mileage, [row][column] (the under-mileage
// tables lack the new vehicle's row, which only over-mileage reaches).
const std::array<std::array<double, 25>, 10>& ForeignPassengerOverTable();
const std::array<std::array<double, 25>, 9>& ForeignPassengerUnderTable();
const std::array<std::array<double, 29>, 5>& DomesticPassengerOverTable();
const std::array<std::array<double, 29>, 4>& DomesticPassengerUnderTable();
// The bulletin's truck and bus tables: for each row the over-mileage thresholds (thousand km a year) and
// values (%), then the under-mileage thresholds and values.
struct DeviationRow {
    std::array<double, 15> overThresholds;
    std::array<double, 15> overValues;
    std::array<double, 15> underThresholds;
    std::array<double, 15> underValues;
};
const std::array<DeviationRow, 11>& TruckGkTable();
const std::array<DeviationRow, 8>& BusGkTable();

// The band of the appendix for a deviation D (km a year, whole): 1 ... 11 over-mileage, 12 ... 22 under-mileage,
// 0 for D = 0.
int AppendixBand(Extended deviation);
// The appendix's normative annual mileage (km) and table row for a kind, origin, mass (kg) and bus category
// (1 ... 5); none for a kind the appendix has no table for.
struct AppendixRow {
    double norm = 0;
    int row = 0;
};
std::optional<AppendixRow> AppendixRowFor(int kind, bool domestic, Extended massKg, int busCategory);

// One lookup of the bulletin's row functions.
struct GkLookup {
    Extended gk = 0;
    int row = 0;    // 1-based; 0 when no row was needed (no deviation)
    int column = 0; // the passenger tables' column, 1-based
    int k = 0;      // the truck and bus tables' entry, 1-based
};

// The passenger cars of the bulletin: u the under-one-year flag, F the actual mileage, Nage the normative
// mileage for the age, Y the age in years (the months' share of a year for u), N the normative annual mileage.
GkLookup ForeignPassengerGk(bool u, Extended f, Extended nage, Extended y, Extended n);
GkLookup DomesticPassengerGk(bool u, Extended f, Extended nage, Extended y, Extended n);
// The trucks and the buses of the bulletin by mileage category c; none for a category the tables do not list.
// A deviation below the row's first threshold takes the row's first value.
std::optional<GkLookup> TruckGk(int c, Extended f, Extended nage, Extended y);
std::optional<GkLookup> BusGk(int c, Extended f, Extended nage, Extended y);

// The bus category texts of the Гк dialog (1 ... 5), lines separated by "\r".
QString BusCategoryText(int category);

// The two table sets of the Гк dialog.
enum MileageRules : int {
    kRulesAppendix = 0, // "Методики.."
    kRulesBulletin = 1, // "Tarvelin.."
};

// What the Гк dialog computes from.
struct MileageInputs {
    int rules = kRulesBulletin;
    double years = 0;        // the whole years (aiFullYear)
    double months = 0;       // the months beyond them, 0 ... 11, with a fraction (aiFullMonth)
    double actual = 0;       // F, the actual mileage, km
    double norm = 0;         // N, the normative annual mileage, km (the appendix rules set their own)
    int kind = 0;            // aiKategoria
    bool domestic = true;    // aiOtech = 0
    double dopmassa = 0.5;   // the gross mass for the appendix's trucks, tonnes
    int busCategory = 1;     // A1 ... A5
    int mileageCategory = 0; // the bulletin's mileage category code of the model
    bool underOneYear = false;
    QString model;                                  // the make and model; empty: no calculation
    QString displacementText = QStringLiteral("0"); // the displacement box
};

struct MileageResult {
    std::optional<Extended> gk; // none: the dialog's box keeps its value
    Extended norm = 0;          // N after the rules (km a year)
    Extended years = 0;         // Y, rounded to three decimals
    // The texts of "Фактический  среднегодовой пробег" and "Среднегодовой перепробег (недопробег)"; unset
    // when they were not computed.
    std::optional<QString> annualMileage;
    std::optional<QString> annualDeviation;
    QString message;
    bool errorBox = false; // the message is the calculation error with its own caption and icon
    bool focusDisplacement = false;
    bool focusNorm = false; // the normative mileage is missing
    int band = 0;           // the appendix's band
    GkLookup lookup;        // the bulletin's row and column or entry
};

// The caption of the calculation error box ("Ошибка вычисления").
QString MileageErrorCaption();

// Computes Гк as the dialog does. Y = Round((years * 12 + months) / 12 * 1000) / 1000; with Y = 0 there is no
// yearly mileage: Гк 0 and "Не установлен нормативный или фактический пробег.". A vehicle past its first year
// without a normative mileage (N of 0 with the bulletin's tables) gets no Гк and a message naming the normative
// mileage. Messages in the run's language.
MileageResult ComputeMileageCorrection(const MileageInputs& in);

// The service life Y in years as the Гк dialog divides by: Round((years * 12 + months) / 12 * 1000) / 1000.
Extended MileageYears(Extended years, Extended months);

// The actual annual mileage (F / Y, or F itself for a vehicle in its first year) and its deviation from the
// normative annual mileage N, each rounded to whole km (halves to even) and written as the Гк dialog shows them
// ("Фактический  среднегодовой пробег", "Среднегодовой перепробег (недопробег)"). None without an age (Y = 0).
struct AnnualMileage {
    QString annual;
    QString deviation;
};
std::optional<AnnualMileage> AnnualMileageOf(Extended f, Extended y, Extended n, bool underOneYear);

// Гк as the dialog's box (two decimals) holds it and hands it to the calculation window.
double MileageBoxValue(Extended gk);

} // namespace qvx
