// The bulletin's price groups: reading the used-vehicle and new-vehicle files into the four group lists.
#pragma once

#include "language/translation_file.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace qvx {

// Line 0: the make (or group) name as shown; lines 1 ... n-1: the make's records in file order.
using PriceGroup = QStringList;

// The browser's categories, in the order of its category list.
enum BulletinCategory : int {
    kCategoryPassenger = 0,
    kCategoryTruck = 1,
    kCategoryBus = 2,
};

// The program paths and stream names of the two files ("data\b060a.dat" with "b060a", ...).
QString BulletinIssueFile();
QString BulletinIssueStream();
QString NewVehicleFile();
QString NewVehicleStream();
// The translation tables applied in Ukrainian mode.
inline const char* const kOldCarsTable = "DATA\\OldCars.lng";
inline const char* const kNewCarsTable = "DATA\\NewCars.lng";

// The lines of a text stream: Windows-1251, CR LF (or LF) separated; the line end of the last line makes no
// empty line of its own.
QStringList SplitBulletinLines(const QByteArray& bytes);

// What a reading found.
struct UsedVehicleReading {
    QList<PriceGroup> Passenger;
    QList<PriceGroup> Truck;
    QList<PriceGroup> Bus;
    // Records that could not be read and were left out (a record that breaks the syntax, the first line of
    // a record without its second, the records of a header that cannot be read), with the first problems.
    int Unreadable = 0;
    QStringList Problems;
};

struct NewVehicleReading {
    QList<PriceGroup> Groups;
    int Unreadable = 0;
    QStringList Problems;
};

// Reads the used-vehicle file's lines: headers "[" sort digits + make "][" category "]" and records of two
// lines each. Groups of a category other than 1, 2 or 3 are dropped; a file that does not start with a
// header gives no groups. With a loaded translator every line of a group is translated before its records
// are checked. Never fails: what cannot be read is counted and left out.
UsedVehicleReading ReadUsedVehicleGroups(const QStringList& lines, const TLanguageLoader* translator = nullptr);

// Reads the new-vehicle file's lines: headers "[" sort digits + head "]" tail, one record a line.
NewVehicleReading ReadNewVehicleGroups(const QStringList& lines, const TLanguageLoader* translator = nullptr);

// The outcome of loading both files.
struct BulletinLoadReport {
    bool Loaded = false;           // LoadBulletin has run
    QStringList Errors;            // a file that could not be opened or read, one message each
    int Unreadable = 0;            // records left out, both files
    QStringList Problems;          // what was wrong with the first of them
    mutable bool Reported = false; // the browser has told the user (once a run)
};

// The four group lists of the bulletin, in file order, and how the reading went. Filled at start-up and
// never written back.
struct BulletinGroups {
    QList<PriceGroup> Passenger;
    QList<PriceGroup> Truck;
    QList<PriceGroup> Bus;
    // The new-vehicle list's "Переклад" translates these again after the user edited their table, so they may
    // change while the rest of the reference data is read-only; in Ukrainian mode NewVehiclesRussian keeps the
    // file's own lines that the translation starts from.
    mutable QList<PriceGroup> NewVehicles;
    QList<PriceGroup> NewVehiclesRussian;
    BulletinLoadReport Load;

    // The list of a category (0 passenger, 1 trucks, 2 buses; anything else gives the passenger list).
    const QList<PriceGroup>& ofCategory(int category) const;
};

// Reads both files of the program folder under the bulletin key; in Ukrainian mode the groups are translated
// through "DATA\OldCars.lng" and "DATA\NewCars.lng" (trim spaces, partial replace). A file that cannot be
// read leaves its lists empty and is named in the load report's Errors.
BulletinGroups LoadBulletin(bool ukr, const QString& key);

// A message for the user about a load, in the run's language; empty when there is nothing to say.
QString BulletinLoadMessage(const BulletinLoadReport& report, bool ukr);

} // namespace qvx
