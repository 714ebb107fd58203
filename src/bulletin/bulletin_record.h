// One used-vehicle record of the Tarvelin bulletin: its syntax, its code tables and the year rows it yields.
#pragma once

#include "text/extended.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace qvx {

// The date against which the bulletin mileage of a model year is counted: July 2011.
inline constexpr int kReferenceYear = 2011;
inline constexpr int kReferenceMonth = 7;

// The widest offers price a record may carry: the year row keeps the offers price in columns 7 ... 14, so its
// rounded figure must leave column 15 blank.
inline constexpr int kMaxOffersPrice = 9999999;

// One pair of the years list: the model year and the bulletin's offers price (US dollars).
struct YearPrice {
    QString YearText; // four digits as written
    int Year = 0;
    QString PriceText; // as written
    int OffersPrice = 0;
    QChar Separator; // the character before the pair; none for the first pair
};

// A record read into its segments. The texts are as written; the numbers are the converted fields.
struct BulletinRecord {
    std::array<QString, 15> F; // F1 ... F15
    std::array<QString, 6> B;  // B1 ... B6
    bool HasRemark = false;    // the record carries a "~(" ... ")~" segment (perhaps empty)
    QString Remark;
    // The segment the remark follows: 7 ... 15 for F7 ... F15, 16 ... 20 for B1 ... B5.
    int RemarkAfter = 0;
    QList<YearPrice> Years;
    bool HasModifications = false;
    QString Modifications; // the list between the parentheses after "&&&"
    QString ReducedNewPriceText;
    int ReducedNewPrice = 0; // 0 for "-"
    int PriceClass = 1;      // 1, 2 or 3

    // Converted fields.
    int CurbMass = 0;            // F4, kg; 0 when empty
    int GrossMass = 0;           // F5, kg; 0 when empty
    Extended NormMileage = 0;    // F6, thousand km a year
    bool HasPowerHp = false;     // F8 given
    Extended PowerHp = 0;        // F8, hp
    bool HasPowerKw = false;     // F9 given
    Extended PowerKw = 0;        // F9, kW
    int ComplectationId = 0;     // F14; 0 = no equipment list
    bool HasMileageCode = false; // F15 is a whole number
    int MileageCode = 0;         // F15
};

// Reads one record (the two physical lines joined). Every segment must stand where the syntax puts it, every
// number must read as one; otherwise nothing is returned and *error says what is wrong. Linear in the length.
std::optional<BulletinRecord> ParseBulletinRecord(QStringView record, QString* error = nullptr);

// Writes a record back in the bulletin's syntax (the remark where it was read, the separators as read).
QString ComposeBulletinRecord(const BulletinRecord& record);

// The model's name in the model list: F1 without its prefix up to "=", with "(" F7 ")" when F7 is not empty.
QString ModelDisplayName(const BulletinRecord& record);

// Sales price factor of a price class (0.93, 0.945, 0.96), in extended precision; 0 outside 1 ... 3.
Extended SalesFactor(int priceClass);

// The row of one pair as the browser lists it: the year in columns 1-6, the offers price rounded to tens from
// column 7, the sales price (offers price times the class's factor, rounded, then rounded to tens) from
// column 16. Rounding is half to even in extended precision.
QString YearRow(const YearPrice& pair, int priceClass);
// The parts of a year row: the first four characters; column 7 up to the first space; column 16 on.
QString YearRowYear(const QString& row);
QString YearRowOffers(const QString& row);
QString YearRowSales(const QString& row);

// Months of use of a model year counted to the reference date: 2 for 2011, (2011 - year) * 12 + 1 before.
// A model year after the reference year counts like the reference year.
int BulletinMonths(int year);
// The bulletin mileage of a model year, thousand km: Round(months * norm / 12 * 10) / 10.
Extended BulletinMileage(int year, Extended normMileage);

// The body name of an F11 code (Latin letters upper-cased), Russian or Ukrainian; empty when unknown.
QString BodyTypeName(const QString& code, bool ukr);
// The methodology's mileage category of an F15 code ("A1,A2" ... "B11"); empty when unknown.
QString MileageCategoryName(int code);
// The drive of an F12 code: rear, front or full; empty otherwise.
QString DriveName(const QString& code);
// The fuel of an F2 code: "бензин" for "1", "дизель" for "2", empty otherwise.
QString FuelName(const QString& code);

// A decimal field as the bulletin writes it: digits, optionally a point and one digit. False otherwise.
bool ReadBulletinDecimal(QStringView text, Extended* value);
// A whole number of digits only (no sign, no blanks) that fits an int. False otherwise.
bool ReadBulletinWhole(QStringView text, int* value);

} // namespace qvx
