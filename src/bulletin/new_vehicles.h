// The new-vehicle price list: its lines, the information suppliers, and the price text every caller reads.
#pragma once

#include "bulletin/bulletin_groups.h"

#include <QString>
#include <QStringList>

namespace qvx {

// The number of information suppliers the bulletin names (codes 1 ... 97).
inline constexpr int kSupplierCount = 97;

// The supplier of a code as the line writes it: the name for a whole number 1 ... 97, else empty.
QString SupplierName(const QString& code);

// One line of a new-vehicle group (lines 1 onwards), as the list shows it.
struct NewVehicleLine {
    bool Caption = false;     // starts with "~": listed unchanged, no price, cannot be chosen
    QString Model;            // the model list's text: before the first "&" (a caption: the whole line)
    QString PriceLabel;       // "price currency", without surrounding blanks; empty for a caption
    bool HasSupplier = false; // the fields after the first "&" carry "[": price & currency & supplier code & ...
    QString SupplierCode;     // the fourth field as written
    bool Bold = false;        // the first "]" is directly followed by "\"
};
NewVehicleLine ReadNewVehicleLine(const QString& line);

// The make list's text of a group header ("ЗАЗ(15)"): the name before the first "(", or the whole header when it
// has none.
QString NewVehicleMakeName(const QString& header);

// The currencies of the case's price fields.
enum CurrencyIndex : int {
    kCurrencyHryvnia = 0,
    kCurrencyDollar = 1,
    kCurrencyEuro = 2,
    kCurrencyRouble = 3,
};

// A price text of the new-vehicle list ("96500 грн", "10950 euro", "31200 долларов США"): the currency from the
// text in lower case (containing "euro" the euro, else "грн" the hryvnia, else "р.р" the rouble, else the US
// dollar) and the whole number before the first blank. False (the outputs untouched) when no whole number stands
// there.
bool ReadNewVehiclePrice(const QString& text, int* price, int* currency);

// The "Переклад" command of the list: the new-vehicle groups (the one part of the reference data that may
// change) translated again from the file's Russian lines with the translation table at `tablePath`. False
// (nothing changed) when the table cannot be read.
bool RetranslateNewVehicles(BulletinGroups& groups, const QString& tablePath);

} // namespace qvx
