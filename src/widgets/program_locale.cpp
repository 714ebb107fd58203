// The locales of the program's widgets.
#include "widgets/program_locale.h"

#include <clocale>

namespace qvx {

QLocale numberLocale()
{
    QLocale c = QLocale::c();
    // Numbers print without group separators, and typed text that contains one is rejected rather
    // than read.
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
    // Only the numeric category is reset, so C library number formatting keeps "." whatever locale
    // Qt took from the environment.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(programLocale(ukrainian));
}

} // namespace qvx
