// The percentage indicator Г of the average market value: the bulletin's tables and its table 6, the appendix-5
// tables of the methodology, formula 5 over an analogous vehicle, and what the Г dialog computes from them.
#pragma once

#include "case/case_state.h"
#include "text/extended.h"

#include <QString>

#include <array>
#include <optional>

namespace qvx {

// The three ways of the Г dialog. The case keeps the way the last accepted Г came by (0: not by the dialog).
enum PercentageWay : int {
    kWayNone = 0,
    kWayFormula5 = 1,  // formula 5 of section 7.8: Г = Сда * 100 / Цна
    kWayBulletin = 2,  // the bulletin's tables (table 6 for a vehicle under one year)
    kWayAppendix5 = 3, // appendix 5 of the methodology, by category
};

// The vehicle kinds of the category list (aiKategoria).
enum VehicleKind : int {
    kKindPassenger = 0,
    kKindTruck = 1,
    kKindDumpTruck = 2,
    kKindBus = 3,
    kKindSemiTrailer = 4,
    kKindTrailer = 5,
    kKindMotorcycle = 6,
    kKindScooter = 7,
    kKindMoped = 8,
    kKindFarm = 9,
    kKindTractorUnit = 10,
    kKindOwn = 11, // the user's own category name (kat11)
};

// The category list of the Г and Гк dialogs, kinds 0 to 10, Russian or Ukrainian.
QStringList VehicleKindNames(bool ukrainian);

// The typed tables, as the methodology and the bulletin give them (percent).
// The bulletin's passenger cars by age in half-years 0.5 ... 10.
const std::array<double, 20>& PassengerBulletinTable();
// The bulletin's trucks, dump trucks, buses and semi-trailers: [foreign][mass band][years 1..10]; bands up to
// 2800, 4990, 7490, 10990, 15990, 18000 kg and over 18000 kg.
const std::array<std::array<std::array<double, 10>, 7>, 2>& TruckBulletinTable();
// The bulletin's trailers and motorcycles: [foreign][mass band][years 1..10]; bands below 750, 750 to 1900,
// 1901 to 2799, 2800 to 7499, 7500 to 15999 kg and 16000 kg and more.
const std::array<std::array<std::array<double, 10>, 6>, 2>& TrailerBulletinTable();
// Table 6 of the bulletin, months 1..11, rows in the bulletin's order: passenger cars, trucks and dump trucks,
// buses, each domestic then foreign.
enum Table6Row : int {
    kTable6PassengerDomestic = 0,
    kTable6PassengerForeign = 1,
    kTable6TruckDomestic = 2,
    kTable6TruckForeign = 3,
    kTable6BusDomestic = 4,
    kTable6BusForeign = 5,
};
const std::array<std::array<double, 11>, 6>& Table6();

// The 24 category buttons of appendix 5 (rb01 ... rb24), in the order the dialog shows them.
struct Appendix5Button {
    int number;          // NN of rbNN
    const char* russian; // the caption
    const char* ukrainian;
    // Offered for a domestic vehicle (B1-B5, A1-A3), for a foreign one (B6-B9, A4, A5), or for both.
    enum Origin { Domestic, Foreign, Both } origin;
    bool followsGroupOnly; // the motorcycles of 350 cm³: offered whatever the origin
};
const std::array<Appendix5Button, 24>& Appendix5Buttons();
// Appendix 5, the 12-value rows (years 0 ... 11) of B1-B9, A1-A5, in the methodology's order, and the button
// of each row.
const std::array<std::array<double, 12>, 14>& Appendix5LongRows();
const std::array<int, 14>& Appendix5LongRowButtons();
// Appendix 5, the 10-value rows (years 0 ... 9): car trailers (4), truck trailers (10), mopeds, scooters and the
// six motorcycle rows, in the methodology's order, and the button of each row.
const std::array<std::array<double, 10>, 22>& Appendix5ShortRows();
const std::array<int, 22>& Appendix5ShortRowButtons();

// Г by the bulletin's tables (way 2) for whole years y, without table 6 and the floor: kind 0 by age, kinds 1-4
// and 5-6 by gross mass (kg, rounded) and origin, each with the bulletin's extension beyond 10 years. None for
// other kinds and for ages the tables do not reach (0 years: table 6 takes over).
std::optional<Extended> BulletinG(int kind, bool domestic, int grossMass, int years);

// Г by appendix 5 (way 3) for a category button, whole years y, origin and the trailers' mass (kg), without the
// floor. A row's last value serves the year after it (12 years in a 12-value row, 10 in a 10-value row); the
// extension of each row starts the year after that. A trailer mass on a band edge takes the band that ends
// there; 25 t and more the last band. None for an unknown button.
std::optional<Extended> Appendix5G(int button, bool domestic, Extended massKg, int years);

// Table 6 for a new vehicle under one year: the row of the kind (passenger car, truck or dump truck, bus;
// domestic or foreign) at the months part m (1 ... 11; 0 takes month 1); 100 for any other kind.
Extended Table6G(int kind, bool domestic, int monthsPart);
// Whether the 2-point reduction applies: the vehicle's months of use began in the calendar year before the
// conclusion ((month of the conclusion - 1) < m).
bool Table6Reduction(double conclusionDate, int monthsPart);

// Formula 5: Г = Round(Сда * 100 / Цна * 10) / 10 (halves to even), prices in hryvnias. None when Цна is 0.
std::optional<Extended> Formula5G(Extended usedHryvnias, Extended newHryvnias);

// What the Г dialog computes from ("Посчитать (F9)").
struct PercentageInputs {
    int way = kWayBulletin;
    int years = 0;      // whole years of service (aiFullYear)
    int monthsPart = 0; // the months beyond them, 0 ... 11 (aiExplMonths)
    int kind = kKindPassenger;
    bool domestic = true;  // aiOtech = 0
    int grossMass = 0;     // aiVes, kg
    double dopmassa = 0.5; // the appendix-5 trailer mass (load capacity for trailers), tonnes
    int button = 1;        // the checked appendix-5 category button
    double usedPrice = 0;  // Сда as inserted or typed, in its currency
    int usedCurrency = 0;  // 0 hryvnia, 1 US dollar, 2 euro, 3 rouble
    double newPrice = 0;   // Цна
    int newCurrency = 0;
    CurrencyTable rates;
    double conclusionDate = 0; // the date the age counts to (the valuation date), days since 30.12.1899
};

struct PercentageResult {
    std::optional<Extended> g; // none: the dialog's box keeps its value
    QString message;           // a message the dialog shows (with or without a result)
    bool fromTable6 = false;   // table 6 replaced the value (a vehicle of 0 whole years, ways 2 and 3)
    Extended table6 = 0;       // the value of table 6 before the reduction
    bool minus2 = false;       // the 2-point reduction applied
    QString formula5Label;     // way 1: "=" + Сда + "*100/" + Цна + "=" + Г
};

// Computes Г as the dialog does: way 1 by formula 5 (no floor, no table 6; with Цна = 0 the message "Не
// установлено значение Цна" and no value); ways 2 and 3 by their tables, at least 4, and for a vehicle of 0
// whole years table 6 with its 2-point reduction. Way 2 for kinds without a bulletin table gives a message and
// no value. Messages in the run's language.
PercentageResult ComputePercentageIndicator(const PercentageInputs& in);

// Г as the dialog's box (one decimal, 0 to 100) holds it and hands it to the calculation window.
double PercentageBoxValue(Extended g);

} // namespace qvx
