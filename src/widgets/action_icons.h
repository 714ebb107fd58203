// Icons of the toolbar buttons and menu commands: freedesktop icon names, with the Breeze theme as the fallback.
#pragma once

#include <QString>

class QAction;
class QWidget;

namespace qvx {

// Makes the theme icons available under any desktop: the desktop's own theme when it has one, else Breeze
// (Debian's breeze-icon-theme); a name the desktop's theme lacks is taken from Breeze as well.
void InstallIconTheme();

// The freedesktop icon name of a command, by its object name ("btBold") or, for menu items without one, by
// their Russian caption ("Печать"); empty for a command without an icon.
QString ActionIconName(const QString& objectName, const QString& caption = QString());

// Gives every action of `owner` (its toolbars' buttons and menus' items, found by object name or caption) its
// theme icon. The captions stay: they are the tooltips and the menus' texts.
void ApplyActionIcons(QWidget* owner);

} // namespace qvx
