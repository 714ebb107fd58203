// Working values of the calculation window that live with the case; the derived prices, Сд and the coefficient
// dialogs' choices are saved.
#pragma once

namespace qvx {

struct CalculationState {
    double AnalogDerivedPrice = 0;    // Сд derived from an analog, грн (formula 2); saved
    double AnalogDerivedNewPrice = 0; // Цн derived from an analog, грн (formula 3); saved
    // Сд as formula 0 last showed it, and its currency index: the other formulas keep their own base price in
    // aiPrice, and Сд comes back from here when the user returns to formula 0 (0: not known yet). Saved.
    double UsedPrice = 0;
    int UsedPriceCurrency = 1;
    // The Г and Гк dialogs' choices, so that they reopen as they were left. Saved.
    int PercentageButton = 1;        // the appendix-5 category (button rbNN)
    double PercentageDopmassa = 0.5; // the appendix-5 trailers' mass, t
    double MileageDopmassa = 0;      // the appendix trucks' gross mass, t (0: the vehicle's)
    int MileageBusCategory = 1;      // A1 ... A5
    bool MileageBoxFilled = false;   // the default mileage has been offered for this vehicle
    // The Дз dialog's boxes that the "dss." settings do not hold: cbCorrozia (1 checked, 0 not, -1 not known: an
    // older file, checked when a line is) and the halving for trucks LMDCheckBox1. Saved.
    int DsCorroziaChecked = -1;
    bool DsHalveTruck = false;
    // The halving for vehicles older than 8 years cb8year: 1 checked, 0 not, -1 not known (a new case or an older
    // file: checked when the vehicle is that old). Saved.
    int DsHalveOld = -1;
    // The section and entry of the Кз list chosen last, for the list's next opening.
    int ReductionSection = 0;
    int ReductionEntry = 0;
    bool operator==(const CalculationState&) const = default;
};

} // namespace qvx
