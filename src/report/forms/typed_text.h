// What the boxes of the introduction keep of a typed text: the case file's Windows-1251 only.
#pragma once

#include <QString>

namespace qvx {

// Typed text with what Windows-1251 cannot hold mapped or taken out; a beep for what was taken out.
QString keptOfTyped(const QString& text);

} // namespace qvx
