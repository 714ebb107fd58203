// Number boxes that show and accept "." as the decimal separator whatever the system's locale, and the locale
// the program's other widgets (date pickers, calendars) take from the program's language.
#include "widgets/number_box.h"

#include <clocale>

namespace qvx {

QLocale numberLocale()
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return c;
}

QLocale programLocale(bool ukrainian)
{
    QLocale locale(ukrainian ? QLocale::Ukrainian : QLocale::Russian, QLocale::Ukraine);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

void applyProgramLocale(bool ukrainian)
{
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(programLocale(ukrainian));
}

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

IntegerSpinBox::IntegerSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setLocale(numberLocale());
}

} // namespace qvx
