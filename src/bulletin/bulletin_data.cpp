// BulletinData: the make, model and year lists of the browser's category and the details of one record.
#include "bulletin/bulletin_data.h"

#include "text/float_format.h"

#include <QCoreApplication>

#include <array>

namespace qvx {

namespace {

// The longest make name the make list shows.
constexpr int kMakeNameLength = 255;
// Trucks show the body line only for the first two makes of their list.
constexpr int kTruckMakesWithBody = 2;
// The price sheet's normative annual mileage, thousand km, and its table.
constexpr int kSheetAnnualMileage = 5;
constexpr int kSheetBlockSize = 10;
constexpr int kSheetBlocks = 3;
constexpr int kSheetMaxAge = 59;

} // namespace

bool RemarkHasVariants(const QString& remark)
{
    return remark.contains(QStringView(kVariantPhrase));
}

BulletinData::BulletinData(const BulletinGroups& groups, bool ukr) : m_groups(&groups), m_ukr(ukr)
{
    setCategory(kCategoryPassenger);
}

void BulletinData::setCategory(int category)
{
    m_category = (category >= kCategoryPassenger && category <= kCategoryBus) ? category : kCategoryPassenger;
}

void BulletinData::FillMarkaList()
{
    MarkaList.clear();
    for (const PriceGroup& group : current()) {
        MarkaList.append(group.isEmpty() ? QString() : group[0].left(kMakeNameLength));
    }
}

void BulletinData::FillModelList(int makeIndex, int shownModelPosition)
{
    LastModelPosition = shownModelPosition;
    ModelList.clear();
    if (makeIndex < 0 || makeIndex >= current().size()) {
        return;
    }
    // The names were made when the bulletin was read: no record is read again here.
    const PriceGroup& group = current()[makeIndex];
    ModelList.reserve(group.size());
    for (qsizetype k = 1; k < group.size(); ++k) {
        ModelList.append(group.modelName(k));
    }
}

QString BulletinData::recordText(int makeIndex, int modelIndex) const
{
    if (makeIndex < 0 || makeIndex >= current().size()) {
        return QString();
    }
    const PriceGroup& group = current()[makeIndex];
    if (modelIndex < 0 || modelIndex + 1 >= group.size()) {
        return QString();
    }
    return group[modelIndex + 1];
}

std::optional<BulletinRecord> BulletinData::record(int makeIndex, int modelIndex) const
{
    const QString text = recordText(makeIndex, modelIndex);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return ParseBulletinRecord(text);
}

bool BulletinData::FillYearList(int makeIndex, int modelIndex)
{
    YearList.clear();
    const auto r = record(makeIndex, modelIndex);
    if (!r) {
        Details = RecordDetails();
        return false;
    }
    for (const YearPrice& pair : r->Years) {
        YearList.append(YearRow(pair, r->PriceClass));
    }
    // A record without years still shows what does not depend on the year, so that the details of the
    // previous model do not stay on the screen.
    ShowRecordDetails(makeIndex, modelIndex, YearList.isEmpty() ? -1 : 0);
    return r->HasModifications;
}

void BulletinData::ShowRecordDetails(int makeIndex, int modelIndex, int yearRow)
{
    const int keptId = Details.ComplectationId;
    Details = RecordDetails();
    const auto found = record(makeIndex, modelIndex);
    if (!found) {
        return;
    }
    const BulletinRecord& r = *found;
    RecordDetails& d = Details;
    d.Shown = true;
    d.HasRemark = r.HasRemark;
    d.Remark = r.Remark;
    d.BulletinReducedNewPrice = r.ReducedNewPrice;
    d.ReducedNewPriceText = QString::number(r.ReducedNewPrice);
    d.Fuel = FuelName(r.F[1]);
    const QString displacement = QString(r.F[2]).remove(u' ');
    if (!displacement.isEmpty()) {
        d.Displacement = displacement + QStringLiteral(" к.см");
    }
    if (r.CurbMass > 0) {
        d.CurbMass = QString::number(r.CurbMass) + QStringLiteral(" кг");
    }
    if (r.GrossMass > 0) {
        d.GrossMass = QString::number(r.GrossMass) + QStringLiteral(" кг");
    }
    d.BulletinNormMileage = static_cast<double>(r.NormMileage);
    d.MileageCode = r.F[14];

    if (yearRow < 0 || yearRow >= YearList.size()) {
        // Without a year the rest stays empty and the equipment list id is the previous one.
        d.ComplectationId = keptId;
        d.BodyCaption = QStringLiteral("Кузов:");
        return;
    }
    d.YearSelected = true;
    d.ComplectationId = r.ComplectationId;
    d.NormMileage = FormatReal(r.NormMileage) + QStringLiteral(" т. км");
    d.IdentifyingPart = r.F[6];
    if (r.HasPowerHp) {
        d.PowerHp = FormatReal(r.PowerHp) + QCoreApplication::translate("BulletinData", " л.с.");
    }
    if (r.HasPowerKw) {
        d.PowerKwCylinders = FormatReal(r.PowerKw) + QStringLiteral(" кВт,") + r.F[9] + QStringLiteral(" цил.,");
    } else {
        d.PowerKwCylinders = r.F[9] + QStringLiteral(" цил.");
    }
    d.Drive = DriveName(r.F[11]);

    int year = 0;
    ReadBulletinWhole(YearRowYear(YearList[yearRow]), &year);
    d.BulletinMileage = FormatReal(BulletinMileage(year, r.NormMileage)) + QStringLiteral(" т. км");

    // The body line: the mileage category for trucks and buses that have one, the body otherwise.
    d.BodyCaption = QStringLiteral("Кузов:");
    if (r.HasMileageCode) {
        const QString category = MileageCategoryName(r.MileageCode);
        if (!category.isEmpty() && m_category != kCategoryPassenger) {
            d.BodyCaption = QCoreApplication::translate("BulletinData", "Категория по пробегу:");
            d.Body = category;
        } else {
            d.Body = BodyTypeName(r.F[10], m_ukr);
        }
    }
    d.BodyLineVisible = m_category != kCategoryTruck || makeIndex < kTruckMakesWithBody;

    d.EngineOil = r.B[0];
    d.ManualGearboxOil = r.B[1];
    d.AutoGearboxOil = r.B[2];
    d.Coolant = r.B[3];
    d.Analog = r.B[4];
    d.WearCoefficient = r.B[5];
}

QList<QList<PriceSheetColumn>> PriceSheetBlocks(const QStringList& yearRows)
{
    // One column per age; a later row of the same age replaces an earlier one.
    std::array<std::optional<PriceSheetColumn>, kSheetMaxAge + 1> byAge;
    for (const QString& row : yearRows) {
        int year = 0;
        int offers = 0;
        if (!ReadBulletinWhole(YearRowYear(row), &year)) {
            continue;
        }
        const int age = kReferenceYear - year;
        if (age < 0 || age > kSheetMaxAge || !ReadBulletinWhole(YearRowOffers(row), &offers) || offers == 0) {
            continue;
        }
        int sales = 0;
        ReadBulletinWhole(YearRowSales(row), &sales);
        PriceSheetColumn c;
        c.Age = age;
        c.Year = year;
        c.Offers = QString::number(offers);
        c.Sales = QString::number(sales);
        byAge[age] = c;
    }
    QList<QList<PriceSheetColumn>> blocks;
    for (auto& column : byAge) {
        if (!column) {
            continue;
        }
        if (blocks.isEmpty() || blocks.last().size() == kSheetBlockSize) {
            if (blocks.size() == kSheetBlocks) {
                break;
            }
            blocks.append(QList<PriceSheetColumn>());
        }
        const Extended a = column->Age;
        const Extended mileage =
            blocks.size() == 1 ? roundHalfEven((12 * a + 3) * kSheetAnnualMileage / 12 * 10) / 10
                               : roundHalfEven((a * kSheetAnnualMileage + kSheetAnnualMileage * 18.0L / 12) * 10) / 10;
        column->Mileage = FormatReal(mileage);
        blocks.last().append(*column);
    }
    return blocks;
}

PriceSheetModel PriceSheetModelLine(const BulletinRecord& r, const QString& modelListText)
{
    PriceSheetModel m;
    QString power = r.F[7];
    // A remark right after F8 marks the power as a category figure.
    if (r.HasRemark && r.RemarkAfter == 8) {
        power += QStringLiteral(" Kat.");
    }
    m.Name = modelListText;
    if (!power.isEmpty()) {
        m.Name += QStringLiteral(" (") + power + u')';
    }
    m.FuelLetter = r.F[1] == QStringLiteral("1") ? QStringLiteral("Б") : QStringLiteral("Д");
    m.Displacement = r.F[2].size() == 3 ? QStringLiteral("  ") + r.F[2] : r.F[2];
    m.CurbMass = r.F[3];
    return m;
}

} // namespace qvx
