// A whole-number box that shows no group separators whatever the system's locale.
#include "widgets/integer_spin_box.h"

#include "widgets/program_locale.h"

namespace qvx {

IntegerSpinBox::IntegerSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setLocale(numberLocale());
}

} // namespace qvx
