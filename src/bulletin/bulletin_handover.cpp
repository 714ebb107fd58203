// Values the bulletin dialogs hand over to the vehicle dialog and the calculation, and the links to the
// equipment lists; program-wide, not saved with the case.
#include "bulletin/bulletin_handover.h"

namespace qvx {

double VariantPercent = 0;
bool ComplectationSumApplies = false;
int ComplectationSum = 0;
QString NewVehicleName;
QString NewVehiclePriceText;
QString NewVehicleMileageText = QStringLiteral("0");

EquipmentLinks& Equipment()
{
    static EquipmentLinks links;
    return links;
}

int EquipmentCorrection(int year, int vehiclePrice)
{
    return Equipment().sum ? Equipment().sum(year, vehiclePrice) : 0;
}

bool EquipmentListsFilled()
{
    return Equipment().listsFilled && Equipment().listsFilled();
}

void ClearEquipmentLists()
{
    if (Equipment().clearLists) {
        Equipment().clearLists();
    }
}

} // namespace qvx
