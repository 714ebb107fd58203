// The percentage indicator Г of the average market value: the bulletin's tables and its table 6, the appendix-5
// tables of the methodology, formula 5 over an analogous vehicle, and what the Г dialog computes from them.
#include "valuation/percentage_indicator.h"

#include "text/dates.h"
#include "valuation/market_value.h"

#include <QCoreApplication>
#include <QDate>

#include <algorithm>

namespace qvx {

namespace {

// The bulletin: passenger cars by age in half-years 0.5 ... 10 (only whole years are looked up).
constexpr std::array<double, 20> kPassenger = {92, 85, 80, 78, 74, 70, 66, 62, 60, 56,
                                               54, 51, 48, 45, 41, 38, 35, 32, 30, 28};

// The bulletin: trucks, dump trucks, buses and semi-trailers by gross mass and years 1 ... 10.
constexpr std::array<std::array<std::array<double, 10>, 7>, 2> kTruck = {{
    {{
        {76, 61, 49, 41, 35, 30, 26, 23, 20, 18}, // domestic, up to 2800 kg
        {70, 55, 46, 39, 32, 28, 24, 22, 19, 17}, // up to 4990 kg
        {67, 53, 44, 36, 30, 26, 23, 20, 17, 16}, // up to 7490 kg
        {58, 44, 38, 29, 25, 21, 19, 17, 16, 15}, // up to 10990 kg
        {54, 40, 34, 27, 23, 19, 17, 16, 15, 14}, // up to 15990 kg
        {51, 38, 30, 25, 21, 18, 16, 14, 13, 11}, // up to 18000 kg
        {50, 36, 29, 24, 20, 17, 15, 13, 11, 10}, // over 18000 kg
    }},
    {{
        {80, 65, 55, 46, 40, 35, 30, 26, 24, 21}, // foreign, up to 2800 kg
        {75, 61, 52, 44, 39, 33, 29, 25, 22, 20}, // up to 4990 kg
        {72, 58, 50, 42, 35, 30, 27, 24, 21, 19}, // up to 7490 kg
        {65, 55, 48, 40, 33, 29, 26, 23, 20, 18}, // up to 10990 kg
        {63, 54, 45, 36, 30, 27, 24, 21, 19, 17}, // up to 15990 kg
        {62, 52, 43, 34, 28, 25, 22, 20, 18, 16}, // up to 18000 kg
        {61, 51, 42, 33, 27, 24, 21, 19, 17, 15}, // over 18000 kg
    }},
}};

// The bulletin: trailers and motorcycles by gross mass and years 1 ... 10 (the bulletin writes tenths).
constexpr std::array<std::array<std::array<double, 10>, 6>, 2> kTrailer = {{
    {{
        {90, 86, 67, 60, 50, 46, 42, 35, 29, 24}, // domestic, below 750 kg
        {86, 81, 66, 59, 50, 45, 40, 33, 28, 23}, // 750 to 1900 kg
        {82, 77, 63, 55, 47, 42, 39, 33, 27, 21}, // 1901 to 2799 kg
        {75, 70, 59, 50, 41, 35, 30, 25, 20, 16}, // 2800 to 7499 kg
        {76, 72, 61, 53, 46, 38, 32, 26, 21, 17}, // 7500 to 15999 kg
        {78, 74, 62, 54, 46, 35, 29, 23, 19, 16}, // 16000 kg and more
    }},
    {{
        {93, 89, 82, 75, 69, 63, 58, 53, 48, 43}, // foreign, below 750 kg
        {92, 88, 80, 72, 65, 58, 52, 46, 40, 35}, // 750 to 1900 kg
        {91, 83, 70, 62, 54, 49, 46, 40, 34, 30}, // 1901 to 2799 kg
        {88, 81, 68, 59, 50, 44, 39, 35, 30, 27}, // 2800 to 7499 kg
        {89, 83, 71, 63, 56, 48, 42, 36, 31, 28}, // 7500 to 15999 kg
        {90, 84, 72, 64, 55, 45, 40, 34, 29, 26}, // 16000 kg and more
    }},
}};

// Table 6 of the bulletin: a new vehicle under one year, months 1 ... 11.
constexpr std::array<std::array<double, 11>, 6> kTable6 = {{
    {100, 100, 100, 100, 99, 99, 98.5, 98.5, 98, 97, 97}, // passenger car, domestic
    {100, 100, 100, 100, 99, 99, 98.5, 98, 97, 96, 96},   // passenger car, foreign
    {100, 100, 99, 99, 98.5, 98.5, 98, 98, 97, 96, 95},   // truck or dump truck, domestic
    {100, 100, 99, 99, 98.5, 98.5, 98, 97, 96, 95, 94},   // truck or dump truck, foreign
    {100, 100, 99, 99, 98.5, 98.5, 98, 97, 96, 95, 94},   // bus, domestic
    {100, 100, 99, 98.5, 98, 97.5, 97, 96, 95, 94, 93},   // bus, foreign
}};

// Appendix 5 of the methodology, the 12-value rows: years 0 ... 11.
constexpr std::array<std::array<double, 12>, 14> kAppendixLong = {{
    {66, 52, 45, 40, 37, 34, 32, 30, 28, 26, 24, 23}, // B1: trucks up to 3.5 t (CIS-made)
    {65, 56, 50, 45, 41, 38, 35, 32, 29, 27, 25, 24}, // B2: trucks 3.5 to 18 t (CIS-made)
    {66, 57, 49, 42, 37, 33, 31, 29, 27, 25, 24, 23}, // B3: trucks over 18 t (CIS-made)
    {62, 53, 46, 40, 36, 33, 31, 28, 26, 24, 22, 20}, // B4: dump trucks (CIS-made)
    {66, 55, 48, 43, 40, 36, 33, 30, 28, 26, 24, 22}, // B5: tractor units (CIS-made)
    {77, 70, 63, 56, 49, 42, 37, 33, 29, 27, 25, 23}, // A1: city and suburban buses up to 10 m (CIS-made)
    {76, 60, 50, 40, 31, 27, 23, 20, 17, 15, 13, 11}, // A2: city and suburban buses over 10 m (CIS-made)
    {75, 60, 50, 43, 37, 31, 26, 21, 16, 12, 11, 10}, // A3: intercity and touring buses (CIS-made)
    {74, 62, 50, 45, 42, 39, 36, 33, 31, 29, 27, 25}, // B6: trucks up to 3.5 t (foreign)
    {76, 68, 60, 53, 49, 45, 43, 40, 38, 36, 35, 34}, // B7: trucks 3.5 to 18 t (foreign)
    {78, 74, 70, 66, 62, 56, 46, 36, 27, 25, 24, 23}, // B8: trucks over 18 t (foreign)
    {79, 75, 71, 67, 63, 51, 44, 40, 36, 32, 28, 24}, // B9: tractor units (foreign)
    {80, 75, 70, 65, 50, 40, 36, 32, 29, 26, 23, 22}, // A4: buses with up to 19 seats (foreign)
    {80, 62, 57, 52, 47, 42, 37, 32, 28, 25, 22, 19}, // A5: intercity and touring buses (foreign)
}};
constexpr std::array<int, 14> kAppendixLongButtons = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20, 19};

// Appendix 5 of the methodology, the 10-value rows: years 0 ... 9.
constexpr std::array<std::array<double, 10>, 22> kAppendixShort = {{
    {90, 86, 67, 60, 50, 46, 42, 35, 29, 24}, // car trailers, domestic, payload below 750 kg
    {86, 81, 66, 59, 50, 45, 40, 33, 28, 23}, // car trailers, domestic, payload above 750 kg
    {93, 89, 82, 75, 69, 63, 58, 53, 48, 43}, // car trailers, foreign, payload up to 750 kg
    {92, 88, 80, 72, 65, 58, 52, 46, 40, 35}, // car trailers, foreign, payload above 750 kg
    {82, 77, 63, 55, 47, 42, 39, 33, 27, 21}, // truck trailers, domestic, below 2800 kg
    {75, 70, 59, 50, 41, 35, 30, 25, 20, 16}, // truck trailers, domestic, 2800 to 5000 kg
    {75, 70, 59, 50, 41, 35, 30, 25, 20, 16}, // truck trailers, domestic, 5000 to 7500 kg
    {76, 72, 61, 53, 46, 38, 32, 26, 21, 17}, // truck trailers, domestic, 7500 to 16000 kg
    {78, 74, 62, 54, 46, 35, 29, 23, 19, 16}, // truck trailers, domestic, 16000 to 25000 kg
    {91, 83, 70, 62, 54, 49, 46, 40, 34, 30}, // truck trailers, foreign, below 2800 kg
    {88, 81, 68, 59, 50, 44, 39, 35, 30, 27}, // truck trailers, foreign, 2800 to 5000 kg
    {88, 81, 68, 59, 50, 44, 39, 35, 30, 27}, // truck trailers, foreign, 5000 to 7500 kg
    {89, 83, 71, 63, 56, 48, 42, 36, 31, 28}, // truck trailers, foreign, 7500 to 16000 kg
    {90, 84, 72, 64, 55, 45, 40, 34, 29, 26}, // truck trailers, foreign, 16000 to 25000 kg
    {81, 65, 52, 42, 34, 27, 22, 18, 14, 11}, // mopeds
    {83, 70, 57, 48, 40, 33, 28, 23, 19, 16}, // motor scooters
    {91, 82, 75, 69, 62, 57, 51, 47, 43, 39}, // motorcycles without sidecar up to 125 cm³
    {89, 80, 72, 65, 59, 52, 47, 42, 38, 34}, // motorcycles without sidecar up to 175 cm³
    {91, 84, 76, 70, 64, 59, 53, 49, 45, 41}, // motorcycles without sidecar up to 350 cm³
    {93, 86, 80, 75, 70, 65, 60, 56, 52, 48}, // motorcycles without sidecar over 350 cm³
    {89, 80, 72, 65, 59, 52, 47, 42, 38, 34}, // motorcycles with sidecar up to 350 cm³
    {91, 84, 76, 70, 64, 59, 53, 49, 45, 41}, // motorcycles with sidecar over 350 cm³
}};
constexpr std::array<int, 22> kAppendixShortButtons = {13, 13, 13, 13, 14, 14, 14, 14, 14, 14, 14,
                                                       14, 14, 14, 15, 16, 17, 18, 21, 22, 23, 24};

constexpr int kCarTrailers = 13;
constexpr int kTruckTrailers = 14;
constexpr int kSidecarOver350 = 24;

using O = Appendix5Button::Origin;
const std::array<Appendix5Button, 24> kButtons = {{
    {1, "B1: Грузовые автомобили до 3,5 тонн", "В1: Вантажні автомобілі до 3,5 т.", O::Domestic, false},
    {2, "В2: Грузовые атомобили от 3,5 до 18 тонн", "В2: Вантажні автомобілі від 3,5 до 18 т.", O::Domestic, false},
    {3, "В3: Грузовые автомобили свыше 18 тонн", "В3: Вантажні автомобілі більше 18 т.", O::Domestic, false},
    {4, "В4: Самосвалы", "В4: Самоскиди", O::Domestic, false},
    {5, "В5: Седельные тягачи", "В5: Седельні тягачі", O::Domestic, false},
    {6, "А1: Автобусы городские и пригородные длиной до 10м.", "А1: Автобуси міськи та приміськи довжиною до 10 м.",
     O::Domestic, false},
    {7, "А2: Автобусы городские и пригородные длиной более 10м.",
     "А2: Автобуси міськи та приміськи довжиною більше 10 м.", O::Domestic, false},
    {8, "А3: Автобусы междугородние, туристические", "А3: Автобуси міжміськи, туристичні", O::Domestic, false},
    {9, "В6: Грузовые автомобили до 3,5 тонн", "В6: Вантажні автомобілі до 3,5 т.", O::Foreign, false},
    {10, "В7: Грузовые атомобили от 3,5 до 18 тонн", "В7: Вантажні автомобілі від 3,5 до 18 т.", O::Foreign, false},
    {11, "В8: Грузовые автомобили свыше 18 тонн", "В8: Вантажні автомобілі більше 18 т.", O::Foreign, false},
    {12, "В9: Седельные тягачи", "В9: Седельні тягачі", O::Foreign, false},
    {20, "А4: Автобусы с количеством мест до 19", "А4: Автобуси з кількістю місць до 19", O::Foreign, false},
    {19, "А5: Автобусы междугородние, туристические", "А5: Автобуси міжміськи, туристичні", O::Foreign, false},
    {13, "Прицепы легковых автомобилей", "Причепи легкових автомобілей", O::Both, false},
    {14, "Прицепы грузовых автомобилей", "Причепи вантажних автомобілей", O::Both, false},
    {15, "Мопеды", "Мопеди", O::Both, false},
    {16, "Мотороллеры", "Моторолери", O::Both, false},
    {17, "Мотоциклы без коляски \r\nдо 125 куб. см", "Мотоцикли без коляски до 125 куб. см", O::Both, false},
    {18, "Мотоциклы без коляски \r\nдо 175 куб. см", "Мотоцикли без коляски до 175 куб. см", O::Both, false},
    {21, "Мотоциклы без коляски\r\nдо 350 куб. см", "Мотоцикли без коляски до 350 куб. см", O::Both, true},
    {22, "Мотоциклы без коляски \r\nболее 350 куб. см", "Мотоцикли без коляски більше 350 куб. см", O::Both, true},
    {23, "Мотоциклы с коляской \r\nдо 350 куб. см", "Мотоцикли з коляскою до 350 куб. см", O::Both, true},
    {24, "Мотоциклы с коляской \r\nболее 350 куб. см", "Мотоцикли з коляскою більше 350 куб. см", O::Both, true},
}};

// The truck table's band of a gross mass: up to 2800, 4990, 7490, 10990, 15990, 18000 kg, over 18000 kg.
int truckBand(int mass)
{
    constexpr int limits[] = {2800, 4990, 7490, 10990, 15990, 18000};
    int band = 0;
    while (band < 6 && mass > limits[band]) {
        ++band;
    }
    return band;
}

// The trailer table's band: below 750, 750 to 1900, above 1900 below 2800, 2800 to 7499, 7500 to 15999,
// 16000 and more.
int trailerBand(int mass)
{
    if (mass < 750) {
        return 0;
    }
    if (mass <= 1900) {
        return 1;
    }
    if (mass < 2800) {
        return 2;
    }
    if (mass < 7500) {
        return 3;
    }
    return mass < 16000 ? 4 : 5;
}

// The truck-trailer band of appendix 5: up to 2800, 5000, 7500, 16000 kg, above 16000 kg (25 t and more too).
int truckTrailerBand(Extended mass)
{
    constexpr Extended limits[] = {2800, 5000, 7500, 16000};
    int band = 0;
    while (band < 4 && mass > limits[band]) {
        ++band;
    }
    return band;
}

} // namespace

QStringList VehicleKindNames(bool ukrainian)
{
    if (ukrainian) {
        return {QStringLiteral("Легковий автомобіль"),
                QStringLiteral("Вантажний автомобіль"),
                QStringLiteral("Самоскид"),
                QStringLiteral("Автобус"),
                QStringLiteral("Напівпричеп"),
                QStringLiteral("Причеп"),
                QStringLiteral("Мотоцикл"),
                QStringLiteral("Моторолер"),
                QStringLiteral("Мопед"),
                QStringLiteral("Сільгосптехніка"),
                QStringLiteral("Сідельний тягач")};
    }
    return {QStringLiteral("Легковой автомобиль"),
            QStringLiteral("Грузовой автомобиль"),
            QStringLiteral("Самосвал"),
            QStringLiteral("Автобус"),
            QStringLiteral("Полуприцеп"),
            QStringLiteral("Прицеп"),
            QStringLiteral("Мотоцикл"),
            QStringLiteral("Мотороллер"),
            QStringLiteral("Мопед"),
            QStringLiteral("Сельхозтехника"),
            QStringLiteral("Седельный тягач")};
}

const std::array<double, 20>& PassengerBulletinTable()
{
    return kPassenger;
}

const std::array<std::array<std::array<double, 10>, 7>, 2>& TruckBulletinTable()
{
    return kTruck;
}

const std::array<std::array<std::array<double, 10>, 6>, 2>& TrailerBulletinTable()
{
    return kTrailer;
}

const std::array<std::array<double, 11>, 6>& Table6()
{
    return kTable6;
}

const std::array<Appendix5Button, 24>& Appendix5Buttons()
{
    return kButtons;
}

const std::array<std::array<double, 12>, 14>& Appendix5LongRows()
{
    return kAppendixLong;
}

const std::array<int, 14>& Appendix5LongRowButtons()
{
    return kAppendixLongButtons;
}

const std::array<std::array<double, 10>, 22>& Appendix5ShortRows()
{
    return kAppendixShort;
}

const std::array<int, 22>& Appendix5ShortRowButtons()
{
    return kAppendixShortButtons;
}

std::optional<Extended> BulletinG(int kind, bool domestic, int grossMass, int years)
{
    const int months = 12 * years;
    const int origin = domestic ? 0 : 1;
    if (kind == kKindPassenger) {
        if (months < 1) {
            return 100;
        }
        if (months <= 120) {
            return kPassenger[months / 6 - 1];
        }
        // Two points less for each year after the tenth.
        const int q = (months - 120) / 12;
        const int r = (months - 120) % 12;
        return kPassenger[19] - 2 * (q + (r > 1 ? 1 : 0));
    }
    if (years < 1) {
        return std::nullopt;
    }
    if (kind >= kKindTruck && kind <= kKindSemiTrailer) {
        const auto& row = kTruck[origin][truckBand(grossMass)];
        if (years <= 10) {
            return row[years - 1];
        }
        return static_cast<Extended>(row[9]) - (months - 120) / 12;
    }
    if (kind == kKindTrailer || kind == kKindMotorcycle) {
        const auto& row = kTrailer[origin][trailerBand(grossMass)];
        if (years <= 10) {
            return row[years - 1];
        }
        // In tenths of a percent, as the bulletin keeps the table: 8 or 10 tenths a year.
        const int perYear = grossMass < 2800 ? 8 : 10;
        return (static_cast<Extended>(row[9]) * 10 - perYear * years) / 10;
    }
    return std::nullopt;
}

std::optional<Extended> Appendix5G(int button, bool domestic, Extended massKg, int years)
{
    for (std::size_t i = 0; i < kAppendixLongButtons.size(); ++i) {
        if (kAppendixLongButtons[i] == button) {
            const auto& row = kAppendixLong[i];
            // One point less a year from the 13th year on; the 12th keeps the last value.
            return years <= 11 ? static_cast<Extended>(row[years]) : static_cast<Extended>(row[11]) - (years - 12);
        }
    }
    int index = -1;
    if (button == kCarTrailers) {
        index = (domestic ? 0 : 2) + (massKg > 750 ? 1 : 0);
    } else if (button == kTruckTrailers) {
        index = (domestic ? 4 : 9) + truckTrailerBand(massKg);
    } else {
        for (std::size_t i = 14; i < kAppendixShortButtons.size(); ++i) {
            if (kAppendixShortButtons[i] == button) {
                index = static_cast<int>(i);
            }
        }
    }
    if (index < 0) {
        return std::nullopt;
    }
    const Extended last = kAppendixShort[index][9];
    if (years <= 9) {
        return kAppendixShort[index][years];
    }
    if (years == 10) {
        return last;
    }
    const Extended y = years;
    if (button == kCarTrailers) {
        return last - y + 10;
    }
    if (button == kTruckTrailers) {
        // 0.8 a year, in tenths so that the result is exact.
        return (last * 10 - 8 * y + 100) / 10;
    }
    if (button == kSidecarOver350) {
        return last - y;
    }
    return last - 2 * y + 10;
}

Extended Table6G(int kind, bool domestic, int monthsPart)
{
    int row = -1;
    if (kind == kKindPassenger) {
        row = domestic ? kTable6PassengerDomestic : kTable6PassengerForeign;
    } else if (kind == kKindTruck || kind == kKindDumpTruck) {
        row = domestic ? kTable6TruckDomestic : kTable6TruckForeign;
    } else if (kind == kKindBus) {
        row = domestic ? kTable6BusDomestic : kTable6BusForeign;
    }
    if (row < 0) {
        return 100;
    }
    // The table starts at the first month; a vehicle under a month takes it too.
    const int m = std::clamp(monthsPart, 1, 11);
    return kTable6[row][m - 1];
}

bool Table6Reduction(double conclusionDate, int monthsPart)
{
    const QDate date = DateFromDays(conclusionDate);
    return date.isValid() && date.month() - 1 < monthsPart;
}

std::optional<Extended> Formula5G(Extended usedHryvnias, Extended newHryvnias)
{
    if (newHryvnias == 0) {
        return std::nullopt;
    }
    const Extended g = roundHalfEven(usedHryvnias * 100 / newHryvnias * 10) / 10;
    if (!std::isfinite(g)) {
        return std::nullopt;
    }
    return g;
}

PercentageResult ComputePercentageIndicator(const PercentageInputs& in)
{
    PercentageResult r;
    if (in.way == kWayFormula5) {
        const Extended used = ToHryvnias(in.usedPrice, in.usedCurrency, in.rates);
        const Extended fresh = ToHryvnias(in.newPrice, in.newCurrency, in.rates);
        r.g = Formula5G(used, fresh);
        if (!r.g) {
            r.message = QCoreApplication::translate("PercentageIndicator", "Не установлено значение Цна");
            return r;
        }
        r.formula5Label =
            QStringLiteral("=") + TextOf(used) + QStringLiteral("*100/") + TextOf(fresh) + u'=' + TextOf(*r.g);
        return r;
    }
    std::optional<Extended> g =
        in.way == kWayAppendix5
            ? Appendix5G(in.button, in.domestic, static_cast<Extended>(in.dopmassa) * 1000, in.years)
            : BulletinG(in.kind, in.domestic, in.grossMass, in.years);
    if (in.years == 0) {
        // A vehicle in its first year of service: table 6 of the bulletin, whatever the tables gave.
        r.fromTable6 = true;
        r.table6 = Table6G(in.kind, in.domestic, in.monthsPart);
        r.minus2 = Table6Reduction(in.conclusionDate, in.monthsPart);
        r.g = r.table6 - (r.minus2 ? 2 : 0);
        return r;
    }
    if (!g) {
        r.message =
            in.way == kWayAppendix5
                ? QCoreApplication::translate("PercentageIndicator", "Не выбрана категория приложения 5 \"Методики\".")
                : QCoreApplication::translate(
                      "PercentageIndicator",
                      "Справочник \"Tarvelin\" не содержит значений Г для указанной категории ТС. "
                      "Воспользуйтесь значениями приложения 5 \"Методики\".");
        return r;
    }
    r.g = std::max<Extended>(*g, 4);
    return r;
}

double PercentageBoxValue(Extended g)
{
    return SpinBoxValue(static_cast<double>(g), 1, 0, 100);
}

} // namespace qvx
