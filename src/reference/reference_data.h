// The reference data read at start-up: the institution and its experts from "data\data.dat", the phrase
// dictionary, the Ukrainian interface text table, the VIN year table and the bulletin.
#pragma once

#include "bulletin/bulletin_reference.h"
#include "case/bounded_text.h"
#include "language/category_names.h"
#include "reference/vin_year_table.h"

#include <QString>
#include <QStringList>

#include <array>

namespace qvx {

struct Expert {
    Text<60> FullName;  // shown in the expert lists
    QString Paragraph;  // about the expert, for the introduction of the conclusion (lines ending CR LF)
    Text<30> ShortName; // under the signature
};

// Records 1 ... 20 (record 0 stays empty); a record with an empty FullName ends the list shown.
using ExpertRecords = std::array<Expert, 21>;

// Read once at start-up; read-only afterwards, except through the dialog that edits a part of it, which writes
// its file and then updates the part. The bulletin, the equipment and the text table are the part the bulletin's
// windows are given (BulletinReference).
struct ReferenceData : BulletinReference {
    // The name of the expert institution, as used after "в … поступило" / "до … надійшла".
    Text<99> InstitutionName;
    ExpertRecords ExpertTable{};
    // The report's Russian-to-Ukrainian phrase dictionary ("data\RusUkr.dat"), read in Ukrainian mode.
    QStringList Dictionary;
    // The category names of the vehicle window's list and the report: Russian, or from the text table.
    CategoryNames Categories;
    VinYearTable VinYears;
    // Set when the user changed the currency rates in this run: only then is the rates file written at exit.
    bool CurrencyRatesEdited = false;
};

enum class ReferenceLoad {
    Ok,
    Missing, // the file is not there: the program cannot work
    Corrupt, // the file cannot be read: the defaults stay (Russian, no institution, no experts)
};

// Reads the container under the key into the institution name, the expert table and *ukr. A missing or empty
// text stream reads as empty text; the language byte is read on its own (a missing "Ukr" means Russian).
ReferenceLoad LoadReferenceData(const QString& path, const QString& key, ReferenceData& into, bool* ukr);

// The expert list as shown: FullName of records 1, 2, ... up to the first empty one.
QStringList ExpertNames(const ExpertRecords& table);

} // namespace qvx
