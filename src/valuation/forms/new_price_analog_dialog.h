// The dialog "Расчет Цн": Цн = Цна x Цн' / Цна' from the price of an analogous new vehicle.
#pragma once

#include "valuation/forms/analog_derivation_form.h"

namespace qvx {

class NewPriceAnalogDialog : public AnalogDerivationForm {
    Q_OBJECT

public:
    // The fields are the case's record of this derivation.
    NewPriceAnalogDialog(CaseState& c, ReferenceData& reference, const RunSettings& settings,
                         QWidget* parent = nullptr);

    // What the receiver of newVehiclesRequested calls back with: the chosen new vehicle's price label ("price
    // currency") and name, for row 1.
    void takeNewVehicle(const QString& priceText, const QString& name);

signals:
    // "Выбор Цна": the new-vehicle list; the button stays disabled while no receiver is connected.
    void newVehiclesRequested();

private:
    // Row 1 names the analog; rows 2 and 3 give the source of their price (note the crossing: row 2's source is
    // Cda3, row 3's is Cda2, as the conclusion reads them).
    QLineEdit* CdA1 = nullptr;
    QLineEdit* Cda2 = nullptr;
    QLineEdit* Cda3 = nullptr;
    QLabel* lblSource2 = nullptr;
    QLabel* lblSource3 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace qvx
