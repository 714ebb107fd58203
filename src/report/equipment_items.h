// The equipment items of the case's lists ("name : value (...)") as the conclusion reads them.
#pragma once

#include <QString>

namespace qvx {

// The text of an equipment item before its first ":", trailing blanks removed.
QString OptionName(const QString& item);
// The stored value of an item: between its first ":" and the following "(", blanks removed; a number, "s",
// "0" or "-".
QString OptionValueText(const QString& item);

} // namespace qvx
