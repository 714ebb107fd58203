// The function keys of a window: a key (F1–F12, Esc) bound to what it does there, one call for each.
#pragma once

#include <QKeyCombination>
#include <Qt>

#include <functional>

class QAbstractButton;
class QShortcut;
class QWidget;

namespace qvx {

// Binds `key` to `action` in `window` (a dialog): the key acts while the window is the active one, wherever
// the focus is in it, before its controls see the key; only a control busy with the key itself (an open
// editor's Esc, an open list) keeps it. A press of the key that reaches the window itself acts too (one sent
// to it while another window is active, one a control passed on). A modifier held with the key makes another
// key, which this binding leaves alone. Owned by `window`.
QShortcut* bindKey(QWidget* window, QKeyCombination key, std::function<void()> action);

// The same, and the key acts the same with any of the modifiers `alsoWith` held.
QShortcut* bindKey(QWidget* window, QKeyCombination key, Qt::KeyboardModifiers alsoWith, std::function<void()> action);

// Ctrl+Tab and Ctrl+Shift+Tab move the focus on from `editor`, a multi-line editor that keeps Tab for its text.
void leaveWithCtrlTab(QWidget* editor);

// Ctrl+Enter (either Enter key) in `window` presses `button`: the accepting key of a window whose Enter has a meaning
// of its own in its fields (it moves on, or takes what was typed). A button hidden or disabled is not pressed.
void bindAcceptKey(QWidget* window, QAbstractButton* button);

} // namespace qvx
