// The colours of the windows' marks, taken from the desktop's palette so that they read on a light and on a dark
// theme alike: a field's caption while it has the focus, a warning, a note that stands out.
#pragma once

#include <QColor>
#include <QPalette>

namespace qvx {

// Whether the palette's window colour is dark (a dark desktop theme).
bool IsDarkPalette(const QPalette& palette);
// The mark of the caption whose field has the focus: the theme's link colour.
QColor FocusMarkColour(const QPalette& palette);
// A warning's text (a value out of its range, a bulletin too old, a choice of the user's own): red, light on a dark
// theme, deep on a light one.
QColor WarningColour(const QPalette& palette);
// Text that stands back (a file that does not read): the theme's placeholder colour.
QColor QuietTextColour(const QPalette& palette);
// A note that stands out of its window (the bar that says the conclusion is older than its values): the theme's
// tooltip pair, its ground and its text.
void UseNoteColours(QPalette& palette);

} // namespace qvx
