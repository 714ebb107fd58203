// A real-number box that shows "." as the decimal separator whatever the system's locale.
#include "widgets/decimal_spin_box.h"

#include "widgets/program_locale.h"

namespace qvx {

DecimalSpinBox::DecimalSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    setLocale(numberLocale());
}

QValidator::State DecimalSpinBox::validate(QString& input, int& pos) const
{
    input.replace(u',', u'.');
    return QDoubleSpinBox::validate(input, pos);
}

double DecimalSpinBox::valueFromText(const QString& text) const
{
    QString t = text;
    t.replace(u',', u'.');
    return QDoubleSpinBox::valueFromText(t);
}

} // namespace qvx
