// Fuzz target: equipment files, modification lists, remarks and new-vehicle lines of arbitrary bytes must read
// without a crash or a hang, and what the lists show must keep its shape.
#include "bulletin/bulletin_groups.h"
#include "bulletin/equipment.h"
#include "bulletin/new_vehicles.h"
#include "bulletin/variants.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void equipmentLine(const QString& line, const qvx::EquipmentContext& ctx)
{
    const QStringList explanations = qvx::ExplanationRows(line);
    const QList<qvx::OptionRow> options = qvx::OptionRows(line);
    QStringList codes{QString()};
    for (const QString& row : explanations) {
        codes << qvx::ExplanationCode(row);
    }
    for (const qvx::OptionRow& option : options) {
        for (const QString& code : codes) {
            const qvx::PriceList prices = qvx::PriceRows(line, option.Section, code, ctx);
            check(prices.Selected >= -1 && prices.Selected < prices.Rows.size());
            for (const QString& row : prices.Rows) {
                QString item = qvx::PresentOptionItem(option.Text, row);
                if (!item.isEmpty()) {
                    qvx::OptionCurrentValue(item, ctx.Year, ctx.VehiclePrice);
                    qvx::OptionCurrentValue(item, ctx.Year, 0);
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = qvx::SplitBulletinLines(bytes);
    const QString text = lines.join(QString());

    // The equipment file: its groups, normalised as the dialog normalises them, every line's lists.
    QList<qvx::EquipmentGroup> groups = qvx::ReadEquipmentGroups(lines);
    qvx::BulletinGroups bulletin;
    bulletin.Passenger = {qvx::PriceGroup{QStringLiteral("M"), text}};
    const qvx::ModelNameIndex names(bulletin);
    qvx::EquipmentContext ctx;
    ctx.BulletinModel = qvx::BulletinModelName(lines.value(0));
    ctx.Year = 2000 + static_cast<int>(size % 14);
    ctx.VehiclePrice = static_cast<int>(size * 37);
    ctx.Models = &names;
    for (qvx::EquipmentGroup& group : groups) {
        check(!group.isEmpty());
        qvx::NormaliseEquipmentGroup(group);
        check(!group.isEmpty());
        const QList<qvx::EquipmentModel> models = qvx::EquipmentModels(group);
        const int row = qvx::EquipmentModelRow(group, models, 1);
        check(row >= 0 && (models.isEmpty() || row < models.size()));
        for (const qvx::EquipmentModel& model : models) {
            equipmentLine(group[model.Line], ctx);
        }
    }
    equipmentLine(text, ctx);

    // Present options as a case file could hold them.
    QStringList present = lines;
    qvx::ComplectationSum(present, ctx.Year, ctx.VehiclePrice);

    // The modification list of a record, and the option vocabulary.
    for (const qvx::ModificationRow& row : qvx::ModificationRows(text)) {
        check(!row.Code.isEmpty());
    }
    qvx::FlattenParentheses(text);
    qvx::DescribeOption(text);

    // A remark's execution variants: the standard row first, every row with a percentage.
    const QList<qvx::VariantRow> variants = qvx::ReadVariantTable(text);
    check(!variants.isEmpty() && variants[0].Percent == 0);
    for (const qvx::VariantRow& v : variants) {
        check(v.Value.endsWith(u'%'));
    }

    // New-vehicle lines and their price texts.
    for (const QString& line : lines) {
        const qvx::NewVehicleLine r = qvx::ReadNewVehicleLine(line);
        check(!r.Caption || r.PriceLabel.isEmpty());
        int price = 0;
        int currency = -1;
        if (qvx::ReadNewVehiclePrice(r.PriceLabel, &price, &currency)) {
            check(price >= 0 && currency >= 0 && currency <= 3);
        }
        qvx::SupplierName(r.SupplierCode);
    }
    return 0;
}
