// Values the bulletin dialogs hand over to the vehicle dialog and the calculation, and the links to the
// equipment lists; program-wide, not saved with the case.
#pragma once

#include <QString>

#include <functional>

namespace qvx {

// The variant percentage confirmed with the bulletin price (percent; 0 for the standard execution).
extern double VariantPercent;
// The equipment correction is to be added to the bulletin price.
extern bool ComplectationSumApplies;
// The equipment correction of the chosen model, year and price column (whole currency units).
extern int ComplectationSum;

// The new vehicle chosen in the new-vehicle list: make and model, price label ("price currency") and the
// normative annual mileage in thousand km (always "0").
extern QString NewVehicleName;
extern QString NewVehiclePriceText;
extern QString NewVehicleMileageText;

// The case's equipment lists as the browser needs them; unset links mean lists that are always empty.
struct EquipmentLinks {
    std::function<bool()> listsFilled;                  // any equipment list of the case holds an item
    std::function<void()> clearLists;                   // empties the case's equipment lists
    std::function<int(int year, int vehiclePrice)> sum; // the correction of the present options
};
EquipmentLinks& Equipment();

// The equipment correction for a model year and vehicle price (0 without equipment data).
int EquipmentCorrection(int year, int vehiclePrice);
bool EquipmentListsFilled();
void ClearEquipmentLists();

} // namespace qvx
