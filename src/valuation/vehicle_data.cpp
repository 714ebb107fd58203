// The vehicle window's routines: the service life between two dates, the origin of a make, the fields a
// category uses, and the take-over of a bulletin choice into the case.
#include "valuation/vehicle_data.h"

#include "bulletin/bulletin_data.h"
#include "bulletin/bulletin_record.h"
#include "bulletin/new_vehicles.h"
#include "case/bulletin_handover.h"
#include "case/case_state.h"
#include "text/dates.h"
#include "text/extended.h"
#include "text/float_format.h"
#include "valuation/market_value.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace {

// Rounded to 3 decimals, halves to even.
double roundTo3(Extended x)
{
    // Scales by 1000, rounds half to even and scales back, so 2.4375 gives 2437.5, which rounds to
    // the even 2438, and the result is 2.438.
    return static_cast<double>(roundHalfEven(x * 1000) / 1000);
}

bool cyrillicLetter(QChar c)
{
    // Lowering the case first lets a capital letter match its small form. ё, є, і, ї and ґ lie
    // outside the а..я code range, so each is listed on its own.
    const char16_t u = c.toLower().unicode();
    return (u >= u'а' && u <= u'я') || u == u'ё' || u == u'є' || u == u'і' || u == u'ї' || u == u'ґ';
}

// The text up to its first blank.
QString firstWord(const QString& text)
{
    // Trimming first keeps a leading blank from giving an empty word. Only a space ends the word,
    // so "1595 к.см" gives "1595".
    const QString t = text.trimmed();
    const qsizetype space = t.indexOf(u' ');
    return space < 0 ? t : t.left(space);
}

// A number of a detail field: empty reads as `empty`; anything else must be a number ("," or ".").
bool detailNumber(const QString& text, Extended empty, Extended* value)
{
    // Text that is empty or only blanks gives the caller's default without parsing: 0 for the
    // mileages and 1 for the wear coefficient. Anything else is left to ParseReal, whose false
    // becomes the caller's error.
    if (text.trimmed().isEmpty()) {
        *value = empty;
        return true;
    }
    return ParseReal(text, value);
}

QString flagText(bool on)
{
    // Flags go into the taken values as the digits "1" and "0".
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

ServiceLife ServiceLifeBetween(const QDate& a, const QDate& b)
{
    ServiceLife life;
    // If either date is invalid, the result is zero years and zero months.
    if (!a.isValid() || !b.isValid()) {
        return life;
    }
    // Ordering the two dates first makes the result the same whichever argument is the earlier
    // one.
    const QDate from = std::min(a, b);
    const QDate to = std::max(a, b);
    int years = to.year() - from.year();
    int months = to.month() - from.month();
    int days = to.day() - from.day();
    // Borrows the length of the earlier date's month. From 31 Jan 2020 to 15 Mar 2021 the raw
    // difference is 1 year, 2 months, -16 days. That becomes 1 month and -16+31 = 15 days, and 15
    // / 365 × 12 = 0.493, so the months are 1.493.
    if (days < 0) {
        --months;
        days += from.daysInMonth();
    }
    // Borrows a year. From 10 Nov 2019 to 20 Feb 2021 the raw difference is 2 years and -9 months,
    // which becomes 1 year and 3 months; with 10 days that is 3.329 months.
    if (months < 0) {
        --years;
        months += 12;
    }
    life.years = years;
    life.months = roundTo3(Extended(months) + Extended(days) / 365 * 12);
    return life;
}

void StoreServiceLife(CaseState& c, double years, double months)
{
    // Whole-year inputs pass through unchanged. The under-one-year flag is taken from the rounded
    // value, so 0.4 years counts as under one year and 0.6 years does not.
    c.aiFullYear = static_cast<int>(roundHalfEven(Extended(years)));
    c.aiFullMonth = roundTo3(months);
    c.Vehicle.aiUnderOneYear = c.aiFullYear == 0;
}

void RefreshVehicleWindow(CaseState& c)
{
    // The flag is cleared before the dates are set. A second call then leaves the dates and
    // service life as they are until the flag is raised again.
    if (!c.Pending.VehicleDates) {
        return;
    }
    c.Pending.VehicleDates = false;
    // Both question dates take the same day count, that of 1 January of the year of manufacture.
    // The service life is then measured from that day to the valuation date.
    const double first = DaysFromDate(QDate(c.Vehicle.aiGodVyp, 1, 1));
    c.Question.aiDateReg = first;
    c.Question.aiDateMade = first;
    c.Sources.RegistrationDocumentDate = FormatDate(first);
    const ServiceLife life = ServiceLifeBetween(DateFromDays(first), DateFromDays(c.Sources.ValuationDate));
    StoreServiceLife(c, life.years, life.months);
}

ServiceLife ServiceLifeAfterTakeOver(const CaseState& c, const QDate& made, const QDate& valued)
{
    ServiceLife life = ServiceLifeBetween(made, valued);
    // Any service life under a full year for a vehicle from the new-vehicle list becomes exactly 1
    // month, whatever the days. Made on 1 Jan and valued on 10 Jan gives 0.296, which becomes 1.
    if (c.Vehicle.aiFromNewList && life.years == 0) {
        life.months = 1;
    }
    return life;
}

int OriginOfMake(const QString& make)
{
    // Leading digits are skipped only within the first ten characters. The character right after
    // them in the full make is tested, so "ВАЗ" gives 0 and "Opel" gives 1.
    const QString head = make.left(10);
    qsizetype i = 0;
    while (i < head.size() && head[i].isDigit()) {
        ++i;
    }
    if (i >= make.size()) {
        return 0;
    }
    return cyrillicLetter(make[i]) ? 0 : 1;
}

CategoryFields FieldsOfCategory(int category)
{
    // The braces fill the fields in declaration order: gross mass, load capacity, wheelbase. The
    // default case covers 0, 6 to 9 and any unknown value.
    switch (category) {
    case 1:  // lorry
    case 2:  // dump truck
    case 3:  // bus
    case 10: // tractor unit
        return {true, false, true};
    case 4: // semi-trailer
    case 5: // trailer
        return {false, true, false};
    case 11: // the user's own
        return {true, true, true};
    default: // passenger car, two-wheelers, agricultural machinery
        return {};
    }
}

int CategoryFromBulletin(int browserCategory, bool bodyLineShown, int code)
{
    // The browser's categories in the window's list: passenger cars, lorries, buses.
    int category = browserCategory == 2 ? 3 : browserCategory;
    // The checks run in sequence, so the later ones override the range. Code 25 is first set to 1
    // (lorry) and then to 2 (dump truck); code 26 ends as 10. Codes outside all of them keep the
    // browser category.
    if (bodyLineShown) {
        if (code >= 11 && code <= 18) {
            category = 3;
        }
        if (code >= 21 && code <= 31) {
            category = 1;
        }
        if (code == 25) {
            category = 2;
        }
        if (code == 26) {
            category = 10;
        }
        return category;
    }
    // The trailers, two-wheelers and tractors among the trucks, each to its entry of the list.
    switch (code) {
    case 20:
    case 21:
        return 5; // trailer
    case 25:
        return 6; // motorcycle
    case 26:
        return 7; // motor scooter
    case 27:
        return 8; // moped
    case 30:
        return 10; // tractor unit
    case 14:
        return 3; // bus
    default:
        return category;
    }
}

BulletinHandOver HandOverOfBrowser(int closeCode, const BulletinData& data, int makeIndex, int modelIndex,
                                   const QString& yearRow, bool offers, const BulletinHandover& handover)
{
    BulletinHandOver h;
    h.closeCode = closeCode;
    h.category = data.category();
    // QList::value gives an empty string for an index out of range, so no selection gives an empty
    // make or model.
    h.make = data.MarkaList.value(makeIndex);
    h.model = data.ModelList.value(modelIndex);
    h.yearRow = yearRow;
    h.offers = offers;
    const RecordDetails& d = data.Details;
    h.bodyLineShown = d.BodyLineVisible;
    h.mileageCode = d.MileageCode;
    h.fuel = d.Fuel;
    h.displacement = d.Displacement;
    h.engineHp = d.PowerHp;
    // The second engine line is handed over only when a year row is selected.
    h.engineKwCylinders = d.YearSelected ? d.PowerKwCylinders : QString();
    h.body = d.Body;
    h.normMileage = d.NormMileage;
    h.bulletinMileage = d.BulletinMileage;
    h.analog = d.Analog;
    h.wearCoefficient = d.WearCoefficient;
    h.variantPercent = handover.VariantPercent;
    h.complectationSum = handover.ComplectationSum;
    h.complectationSumApplies = handover.ComplectationSumApplies;
    h.newVehicleName = handover.NewVehicleName;
    h.newVehiclePriceText = handover.NewVehiclePriceText;
    return h;
}

bool TakeOverBulletinChoice(const BulletinHandOver& h, double usd, int currentYear, CaseState& c,
                            QList<TakenValue>* taken, QString* error)
{
    // Other close codes report success with the case, *taken and *error all untouched.
    if (h.closeCode != 1 && h.closeCode != 111) {
        return true;
    }
    // All changes go to a copy that is assigned to c only at the end. Every fail return therefore
    // leaves the case and *taken as they were.
    CaseState next = c;
    QuestionRecord& q = next.Question;
    VehicleRecord& t = next.Vehicle;
    QList<TakenValue> values;
    const auto put = [&](const char* key, const QString& text) { values.append({QString::fromLatin1(key), text}); };
    const auto fail = [&](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };

    if (h.closeCode == 1) {
        t.aiBulet = true;
        q.aiForm = 0;
        q.aiValuta = 1;
        q.aiValuta2 = 1;
        put("aiBulet", flagText(t.aiBulet));
        put("aiForm", QString::number(q.aiForm));
        put("aiValuta", QString::number(q.aiValuta));
        put("aiValuta2", QString::number(q.aiValuta2));
        bool codeRead = false;
        // An empty or unreadable code gives 0. No range in CategoryFromBulletin matches 0, so the
        // browser's own category is kept.
        const int code = h.mileageCode.trimmed().toInt(&codeRead);
        t.aiBulletinCategory = codeRead ? code : 0;
        t.aiKategoria = CategoryFromBulletin(h.category, h.bodyLineShown, t.aiBulletinCategory);
        put("aiBulletinCategory", QString::number(t.aiBulletinCategory));
        put("aiKategoria", QString::number(t.aiKategoria));
        // Only the exact text "бензин" gives 0; "дизель", an empty field or any other text gives
        // 1.
        t.aiDvigok = h.fuel == u"бензин" ? 0 : 1;
        put("aiDvigok", QString::number(t.aiDvigok));
        QString displacement = firstWord(h.displacement);
        displacement.remove(u' ');
        int volume = 0;
        // An empty displacement keeps the volume at 0 instead of failing.
        if (!displacement.isEmpty() && !ReadBulletinWhole(displacement, &volume)) {
            return fail(
                QCoreApplication::translate("VehicleData", "Объем двигателя из бюллетеня не является числом: \"%1\".")
                    .arg(h.displacement));
        }
        t.aiV_dv = volume;
        put("aiV_dv", QString::number(t.aiV_dv));
        int year = 0;
        if (!ReadBulletinWhole(firstWord(h.yearRow), &year)) {
            return fail(QCoreApplication::translate("VehicleData", "В бюллетене не выбран год выпуска."));
        }
        t.aiGodVyp = year;
        t.aiYearRegDate = DaysFromDate(QDate(year, 1, 1));
        put("aiGodVyp", QString::number(t.aiGodVyp));
        put("aiYearRegDate", FormatDate(t.aiYearRegDate));
        int price = 0;
        // The price comes from the offers or the sales column of the chosen year row.
        const QString priceText = h.offers ? YearRowOffers(h.yearRow) : YearRowSales(h.yearRow);
        if (!ReadBulletinWhole(priceText, &price)) {
            return fail(QCoreApplication::translate("VehicleData", "В выбранной строке бюллетеня нет цены."));
        }
        // The variant percentage is applied and rounded before the equipment sum is added. 10000
        // at 2.5 % gives 10250, and a correction of -300 then gives 9950. The range check below
        // runs only when a correction applies; otherwise only the int check at the next step
        // guards the cast.
        Extended priced = roundHalfEven(Extended(price) * (1 + Extended(h.variantPercent) / 100));
        if (h.complectationSumApplies && h.complectationSum != 0) {
            priced += h.complectationSum;
            // No vehicle is worth nothing or less, and the calculation window's price box holds the price.
            if (priced <= 0 || priced > Extended(kPriceBoxMaximum)) {
                return fail(QCoreApplication::translate("VehicleData",
                                                        "Поправка на комплектность (%1 долл.) дает цену КТС по "
                                                        "бюллетеню %2 долл.: цена должна быть от 1 до %3 долл.")
                                .arg(h.complectationSum)
                                .arg(FormatReal(priced), FormatReal(kPriceBoxMaximum)));
            }
        }
        if (!FitsInt(priced)) {
            return fail(QCoreApplication::translate("VehicleData", "Цена с поправками (%1) не помещается в поле "
                                                                   "цены КТС по бюллетеню (aiPriceBu).")
                            .arg(FormatReal(priced)));
        }
        t.aiPriceBu = static_cast<int>(priced);
        put("aiPriceBu", QString::number(t.aiPriceBu));
        // The correction is converted at `usd` and rounded to cents, whether or not it applies to
        // the price: 300 × 27.5 gives 8250.00.
        q.aiSv2 = static_cast<double>(roundHalfEven(Extended(h.complectationSum) * Extended(usd) * 100) / 100);
        put("aiSv2", FormatReal(q.aiSv2));
        // The appended blank separates make and model. Unlike OriginOfMake, leading digits are
        // stripped across the whole make. Origin is decided before the Ford and group rules change
        // the text, and a cleared make leaves aiMarka as the model alone; "Opel" with "Astra"
        // gives "Opel Astra" and origin 1.
        QString make = h.make + u' ';
        qsizetype digits = 0;
        while (digits < make.size() && make[digits].isDigit()) {
            ++digits;
        }
        make.remove(0, digits);
        t.aiOtech = make.isEmpty() || cyrillicLetter(make[0]) ? 0 : 1;
        if (make.contains(QStringLiteral("Ford"))) {
            make = QStringLiteral("Ford ");
        }
        for (const char* group : {"Грузо", "Автоб", "АЗЛК", "ИЖ"}) {
            if (make.contains(QString::fromUtf8(group))) {
                make.clear();
            }
        }
        t.aiMarka = make + h.model;
        put("aiOtech", QString::number(t.aiOtech));
        put("aiMarka", t.aiMarka.str());
    } else {
        t.aiBulet = true;
        t.aiMarka = h.newVehicleName;
        t.aiGodVyp = currentYear;
        t.aiYearRegDate = DaysFromDate(QDate(currentYear, 1, 1));
        t.aiFromNewList = true;
        int price = 0;
        int currency = kCurrencyDollar;
        // The currency starts as dollars and is then replaced by whatever ReadNewVehiclePrice
        // gives. Both currency fields follow it, and the price fills both the bulletin and the new
        // price.
        if (!ReadNewVehiclePrice(h.newVehiclePriceText, &price, &currency)) {
            return fail(QCoreApplication::translate("VehicleData", "Цена нового КТС не является числом: \"%1\".")
                            .arg(h.newVehiclePriceText));
        }
        q.aiValuta = currency;
        q.aiValuta2 = q.aiValuta;
        t.aiPriceBu = price;
        t.aiNewPrice = price;
        t.aiOtech = OriginOfMake(h.newVehicleName);
        put("aiBulet", flagText(t.aiBulet));
        put("aiMarka", t.aiMarka.str());
        put("aiGodVyp", QString::number(t.aiGodVyp));
        put("aiYearRegDate", FormatDate(t.aiYearRegDate));
        put("aiFromNewList", flagText(t.aiFromNewList));
        put("aiValuta", QString::number(q.aiValuta));
        put("aiValuta2", QString::number(q.aiValuta2));
        put("aiPriceBu", QString::number(t.aiPriceBu));
        put("aiNewPrice", FormatReal(t.aiNewPrice));
        put("aiOtech", QString::number(t.aiOtech));
        // A new vehicle has no mileage, no equipment correction and no analog: the details the browser still
        // shows belong to the used record it happened to show.
        t.aiEngineText.clear();
        next.aitKuz.clear();
        q.aiSv2 = 0;
        q.n_probeg = 0;
        q.B_Probeg = 0;
        q.aiProbeg = 0;
        next.BulletinNormMileage = 0;
        q.aiBaz = QString();
        q.aiKpr = 1;
        put("aiSv2", FormatReal(q.aiSv2));
        put("aiEngineText", t.aiEngineText);
        put("aitKuz", next.aitKuz);
        put("n_probeg", FormatReal(q.n_probeg));
        put("B_Probeg", FormatReal(q.B_Probeg));
        put("aiProbeg", QString::number(q.aiProbeg));
        put("aiBaz", q.aiBaz.str());
        put("aiKpr", FormatReal(q.aiKpr));
        // This branch commits and returns here, so the detail parsing below runs only for close
        // code 1.
        c = next;
        if (taken) {
            *taken = values;
        }
        return true;
    }

    // The details the browser showed.
    const QString hp = h.engineHp.trimmed();
    const QString kw = h.engineKwCylinders.trimmed();
    // Both engine lines are joined with "/", or the one non-empty line is used alone: "90" and
    // "66/4" give "90/66/4".
    t.aiEngineText = !hp.isEmpty() && !kw.isEmpty() ? hp + u'/' + kw : hp + kw;
    put("aiEngineText", t.aiEngineText);
    next.aitKuz = QString(h.body).remove(u' ');
    put("aitKuz", next.aitKuz);
    Extended norm = 0;
    // Mileages are in thousands of km, so the first word of "20 т. км" gives 20000 and an empty
    // field gives 0.
    if (!detailNumber(firstWord(h.normMileage), 0, &norm)) {
        return fail(
            QCoreApplication::translate("VehicleData", "Нормативный пробег из бюллетеня не является числом: \"%1\".")
                .arg(h.normMileage));
    }
    q.n_probeg = static_cast<double>(norm * 1000);
    put("n_probeg", FormatReal(q.n_probeg));
    Extended mileage = 0;
    if (!detailNumber(firstWord(h.bulletinMileage), 0, &mileage)) {
        return fail(QCoreApplication::translate("VehicleData", "Пробег по бюллетеню не является числом: \"%1\".")
                        .arg(h.bulletinMileage));
    }
    // "41.7 т. км" gives 41700. The int check comes before the rounded cast into aiProbeg.
    q.B_Probeg = static_cast<double>(mileage * 1000);
    if (!FitsInt(roundHalfEven(Extended(q.B_Probeg)))) {
        return fail(QCoreApplication::translate("VehicleData",
                                                "Пробег по бюллетеню (%1) не помещается в поле пробега (aiProbeg).")
                        .arg(FormatReal(q.B_Probeg)));
    }
    q.aiProbeg = static_cast<int>(roundHalfEven(Extended(q.B_Probeg)));
    put("B_Probeg", FormatReal(q.B_Probeg));
    put("aiProbeg", QString::number(q.aiProbeg));
    q.aiBaz = h.analog;
    put("aiBaz", q.aiBaz.str());
    Extended coefficient = 1;
    // The whole coefficient text is parsed, not just its first word, and an empty field reads as
    // 1.
    if (!detailNumber(h.wearCoefficient, 1, &coefficient)) {
        return fail(QCoreApplication::translate(
                        "VehicleData", "Коэффициент функционального износа из бюллетеня не является числом: \"%1\".")
                        .arg(h.wearCoefficient));
    }
    q.aiKpr = static_cast<double>(coefficient);
    put("aiKpr", FormatReal(q.aiKpr));

    c = next;
    if (taken) {
        *taken = values;
    }
    return true;
}

} // namespace qvx
