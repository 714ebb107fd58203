// The colours of the windows' marks, taken from the desktop's palette so that they read on a light and on a dark
// theme alike: a field's caption while it has the focus, a warning, a note that stands out.
#include "widgets/theme_colours.h"

namespace qvx {

bool IsDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor FocusMarkColour(const QPalette& palette)
{
    const QColor link = palette.color(QPalette::Link);
    // Some dark themes keep the light theme's deep blue for links: it would not read on their ground.
    if (IsDarkPalette(palette) && link.lightnessF() < 0.6) {
        return QColor::fromHslF(link.hslHueF() < 0 ? 0.6 : link.hslHueF(), 1.0, 0.75);
    }
    return link;
}

QColor WarningColour(const QPalette& palette)
{
    return IsDarkPalette(palette) ? QColor(0xFF, 0x8A, 0x80) : QColor(0xB0, 0x00, 0x00);
}

QColor QuietTextColour(const QPalette& palette)
{
    return palette.color(QPalette::PlaceholderText);
}

void UseNoteColours(QPalette& palette)
{
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
}

} // namespace qvx
