// The locales of the program's widgets: numbers with "." as the decimal separator whatever the system's locale,
// and dates and calendars in the program's language.
#pragma once

#include <QLocale>

namespace qvx {

// The locale of every number box: "." as the separator, no group separators.
QLocale numberLocale();

// The program's language as a locale (Russian or Ukrainian, as used in Ukraine), numbers aside: month and day
// names of date pickers come from it, not from the system.
QLocale programLocale(bool ukrainian);

// Sets what the process needs once the application object exists: the C library's numeric locale back to "C"
// (Qt sets it from the environment) and the program's locale as the widgets' default.
void applyProgramLocale(bool ukrainian);

} // namespace qvx
