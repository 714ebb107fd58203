// Values the bulletin dialogs hand over to the vehicle dialog and the calculation; they live with the case
// (New and Load reset them) but are not saved with it.
#pragma once

#include <QString>

namespace qvx {

struct BulletinHandover {
    // The variant percentage confirmed with the bulletin price (percent; 0 for the standard execution).
    double VariantPercent = 0;
    // The equipment correction is to be added to the bulletin price.
    bool ComplectationSumApplies = false;
    // The equipment correction of the chosen model, year and price column (whole currency units).
    int ComplectationSum = 0;
    // The new vehicle chosen in the new-vehicle list: make and model, price label ("price currency") and the
    // normative annual mileage in thousand km (always "0").
    QString NewVehicleName;
    QString NewVehiclePriceText;
    QString NewVehicleMileageText = QStringLiteral("0");
    // The make and model rows last confirmed in the new-vehicle list, selected again at its next opening.
    int NewVehicleMake = 0;
    int NewVehicleModel = 0;
    // The name of the execution variant last chosen, selected again at the variants dialog's next opening.
    QString LastVariant;

    // The values a new or loaded case starts with: all afresh except what the lists remember for the run.
    BulletinHandover afresh() const
    {
        BulletinHandover h;
        h.NewVehicleMake = NewVehicleMake;
        h.NewVehicleModel = NewVehicleModel;
        h.LastVariant = LastVariant;
        return h;
    }
    bool operator==(const BulletinHandover&) const = default;
};

} // namespace qvx
