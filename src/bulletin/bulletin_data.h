// BulletinData: the make, model and year lists of the browser's category and the details of one record.
#pragma once

#include "bulletin/bulletin_groups.h"
#include "bulletin/bulletin_record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qvx {

// The display texts of one record, with the three values that leave the browser.
struct RecordDetails {
    bool Shown = false;        // a record was read
    bool YearSelected = false; // the year-dependent details are filled
    QString Fuel;              // "бензин", "дизель" or empty
    QString Displacement;      // F3 without spaces + " к.см", or empty
    QString CurbMass;          // F4 + " кг" when above 0
    QString GrossMass;         // F5 + " кг" when above 0
    QString NormMileage;       // F6 + " т. км"
    QString IdentifyingPart;   // F7
    QString PowerHp;           // F8 + " л.с." (" к.с."), or empty
    QString PowerKwCylinders;  // F9 + " кВт," + F10 + " цил.,", or F10 + " цил."
    QString Drive;
    QString BodyCaption; // "Кузов:" or the mileage-category caption
    QString Body;        // the body name or the mileage category
    bool BodyLineVisible = true;
    QString MileageCode;      // F15 as written
    QString BulletinMileage;  // the mileage of the selected year + " т. км"
    QString EngineOil;        // B1
    QString ManualGearboxOil; // B2
    QString AutoGearboxOil;   // B3
    QString Coolant;          // B4
    QString Analog;           // B5
    QString WearCoefficient;  // B6
    QString ReducedNewPriceText;
    bool HasRemark = false;
    QString Remark;
    double BulletinNormMileage = 0; // F6, thousand km a year
    int BulletinReducedNewPrice = 0;
    int ComplectationId = 0;
};

// The remark phrase that marks a model with execution variants.
inline constexpr const char16_t* kVariantPhrase = u"приведенные ценовые значения необходимо";
bool RemarkHasVariants(const QString& remark);

// Derives the browser's lists from the group list of its category: makes, the models of one make, the year
// rows of one record, and the details of one record. All selection is by position.
class BulletinData {
public:
    // The groups outlive the object.
    BulletinData(const BulletinGroups& groups, bool ukr);

    QStringList MarkaList;
    QStringList ModelList;
    QStringList YearList;
    RecordDetails Details;
    // The model position the browser showed when its model list was last refilled.
    int LastModelPosition = -1;

    // The category shown (0 passenger, 1 trucks, 2 buses); the lists follow it.
    void setCategory(int category);
    int category() const { return m_category; }

    // Line 0 of every group, cut to 255 characters.
    void FillMarkaList();
    // The display name of every record of the make; remembers the position the browser shows now.
    void FillModelList(int makeIndex, int shownModelPosition);
    // The year rows of the record, then its details for row 0 (or for no row when there are none). True
    // when the record lists modifications.
    bool FillYearList(int makeIndex, int modelIndex);
    // Reads the record into Details; yearRow -1 (or out of range) leaves the year-dependent details empty.
    // Details.BulletinNormMileage is the value the case's normative annual mileage takes.
    void ShowRecordDetails(int makeIndex, int modelIndex, int yearRow);

    // The record at a position of the category's list, read; nothing when there is none or it does not read.
    std::optional<BulletinRecord> record(int makeIndex, int modelIndex) const;
    // The record's text as the file has it; empty when there is none.
    QString recordText(int makeIndex, int modelIndex) const;

private:
    const QList<PriceGroup>& current() const { return m_groups->ofCategory(m_category); }

    const BulletinGroups* m_groups;
    int m_category = kCategoryPassenger;
    bool m_ukr = false;
};

// One column of the printed price sheet.
struct PriceSheetColumn {
    int Age = 0;
    int Year = 0;
    QString Mileage; // thousand km at 5 thousand km a year
    QString Offers;
    QString Sales;
};

// The price sheet's table from the year rows: the ages 0 ... 59 (counted to 2011) with an offers price,
// in ascending order, in blocks of ten; at most three blocks. The mileage of the first block is
// Round((12a + 3) * 5 / 12 * 10) / 10, of the later blocks Round((5a + 5 * 18 / 12) * 10) / 10.
QList<QList<PriceSheetColumn>> PriceSheetBlocks(const QStringList& yearRows);

// The model line of the price sheet.
struct PriceSheetModel {
    QString Name;         // the model's list text, with " (" F8 [" Kat."] ")" when F8 is given
    QString FuelLetter;   // "Б" for petrol, "Д" otherwise
    QString Displacement; // F3, two spaces in front of a three-character value
    QString CurbMass;     // F4 as written
};
PriceSheetModel PriceSheetModelLine(const BulletinRecord& record, const QString& modelListText);

} // namespace qvx
