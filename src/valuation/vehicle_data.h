// The vehicle window's routines: the service life between two dates, the origin of a make, the fields a
// category uses, and the take-over of a bulletin choice into the case.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace qvx {

class BulletinData;
struct BulletinHandover;
struct CaseState;

// The service life from the earlier to the later of two dates: whole years and the months beyond them, the days
// left over counted as D / 365 × 12 months, rounded to 3 decimals (halves to even). The calendar difference
// borrows a month when the later day is smaller (adding the length of the earlier date's month) and a year when
// the later month is smaller.
struct ServiceLife {
    int years = 0;
    double months = 0;
};
ServiceLife ServiceLifeBetween(const QDate& a, const QDate& b);

// Stores a service life as the vehicle window shows it: the full years rounded to a whole number, the months to 3
// decimals; the vehicle counts as under one year exactly when it has no full year.
void StoreServiceLife(CaseState& c, double years, double months);

// The opening of the vehicle window: a case whose dates are not given yet (Pending.VehicleDates, then cleared)
// gets the registration-document and manufacture dates of 1 January of its year, the registration date's text
// and the service life from manufacture to valuation date. A case with its dates keeps them and its service life.
void RefreshVehicleWindow(CaseState& c);

// The service life after a bulletin choice, from the date of manufacture to the valuation date, with the
// new-vehicle rule: a vehicle of the new-vehicle list under a full year counts one month.
ServiceLife ServiceLifeAfterTakeOver(const CaseState& c, const QDate& made, const QDate& valued);

// 1 (made outside the CIS) when the make, its leading digits (of the first ten characters) skipped, starts with
// a character that is not a Cyrillic letter; 0 when it starts with one, or nothing is left.
int OriginOfMake(const QString& make);

// The fields of the vehicle window a category uses, by the window's list (0 passenger car ... 10 tractor unit,
// 11 the user's own): gross mass and wheelbase for lorries, dump trucks, buses and tractor units; load capacity for
// semi-trailers and trailers; none for passenger cars, two-wheelers and agricultural machinery; all for the own.
struct CategoryFields {
    bool grossMass = false;
    bool loadCapacity = false;
    bool wheelbase = false;
};
CategoryFields FieldsOfCategory(int category);

// The window's category of a bulletin record: by its mileage-category code where the browser shows the
// body/category line (passenger cars, buses, the first two truck makes), by the trailer, two-wheeler and
// tractor codes otherwise, else the browser's category (0 passenger car, 1 lorry, 2 bus), all as entries of the
// window's list.
int CategoryFromBulletin(int browserCategory, bool bodyLineShown, int code);

// What the bulletin browser hands over when it closes, as its fields show it.
struct BulletinHandOver {
    int closeCode = 2;         // 1 a price chosen, 111 a new vehicle chosen, anything else nothing
    int category = 0;          // the browser's category index
    bool bodyLineShown = true; // the body / category line was shown
    QString make;              // the make list's text
    QString model;             // the model list's text
    QString yearRow;           // the selected year row
    bool offers = false;       // the offers column was chosen (else the sales column)
    QString mileageCode;       // F15 as shown
    QString fuel;              // "бензин", "дизель" or empty
    QString displacement;      // "1595 к.см" or empty
    QString engineHp;          // the first engine line
    QString engineKwCylinders; // the second engine line
    QString body;              // the body (or category) text
    QString normMileage;       // "20 т. км"
    QString bulletinMileage;   // "41.7 т. км"
    QString analog;            // the analog's name
    QString wearCoefficient;   // the functional-wear coefficient, or empty
    double variantPercent = 0; // the execution variant's percentage
    int complectationSum = 0;  // the equipment correction, whole dollars
    bool complectationSumApplies = false;
    QString newVehicleName;      // close code 111: make and model
    QString newVehiclePriceText; // close code 111: "price currency"
};

// The hand-over as the browser's state gives it: the texts of the chosen make, model and year row of its lists,
// the details it shows for them (data.Details), the price column, and the variant percentage and equipment
// correction the browser left in the case's hand-over values; for 111 the new vehicle chosen there.
BulletinHandOver HandOverOfBrowser(int closeCode, const BulletinData& data, int makeIndex, int modelIndex,
                                   const QString& yearRow, bool offers, const BulletinHandover& handover);

// One case value the take-over set, as the case file writes it.
struct TakenValue {
    QString key;
    QString text;
};

// Takes a bulletin choice into the case: the price, the make and model, the year, the engine and the category
// with the details the browser showed (close code 1), or the new vehicle (111) with what belongs to a new
// vehicle only: its origin by the make, no mileage and no normative mileage, Кз 1, no base model, body, engine
// text or equipment correction (the browser's details are those of the used record it last showed). `usd` rates
// the equipment correction, `currentYear` is a new vehicle's year (the valuation's). All or nothing: a detail
// that is not a number (an empty mileage reads as 0, an empty coefficient as 1) gives *error naming the field, in
// Russian or Ukrainian, and the case is left as it was. Any other close code takes nothing. The values set, in
// the order set, go to *taken.
bool TakeOverBulletinChoice(const BulletinHandOver& h, double usd, int currentYear, CaseState& c,
                            QList<TakenValue>* taken, QString* error);

} // namespace qvx
