// The dialog "Расчет Сд": Сд = Сда x Сд' / Сда' from the prices of analogous used vehicles.
#pragma once

#include "valuation/forms/analog_derivation_form.h"

class QLineEdit;

namespace qvx {

struct CaseState;
struct ReferenceData;
struct RunSettings;

class UsedPriceAnalogDialog : public AnalogDerivationForm {
    Q_OBJECT

public:
    // The fields are the case's record of this derivation; the derived price starts as the case's.
    UsedPriceAnalogDialog(CaseState& c, ReferenceData& reference, const RunSettings& settings,
                          QWidget* parent = nullptr);

    // A row button: the bulletin browser (over a copy of the case, which the analog must not change); a used
    // price goes into the row in US dollars with make, model and body as its text, a new-vehicle price with its
    // own currency and the row's text kept. The derived price is the row's price as it stands until the next
    // "Посчитать".
    void chooseRow(int row);

private:
    QLineEdit* CdA1 = nullptr;
    QLineEdit* Cda2 = nullptr;
    QLineEdit* Cda3 = nullptr;
};

} // namespace qvx
