// Working values of the calculation that live for the run but are not saved with the case.
#include "valuation/calculation_state.h"

namespace qvx {

CalculationState& Calculation()
{
    static CalculationState state;
    return state;
}

} // namespace qvx
