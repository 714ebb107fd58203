// The function keys of a window: a key (F1–F12, Esc) bound to what it does there, one call for each.
#include "widgets/function_keys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QList>
#include <QShortcut>
#include <QWidget>

namespace qvx {

namespace {

// The window's shortcut, which takes its keys as well where they reach the window as key presses: sent to the
// window itself while another one is active (the shortcut map serves the active window alone), or passed on by
// a control that claimed the key first and then left it. Those presses are the ones a dialog's keyPressEvent saw.
class WindowKey : public QShortcut {
public:
    explicit WindowKey(QWidget* window) : QShortcut(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && isEnabled()) {
            auto* press = static_cast<QKeyEvent*>(event);
            if (keys().contains(QKeySequence(press->keyCombination()))) {
                press->accept();
                emit activated();
                return true;
            }
        }
        return QShortcut::eventFilter(watched, event);
    }
};

// Ctrl+Tab out of an editor that types Tab: the window moves the focus as Tab moves it elsewhere.
class CtrlTabLeaves : public QObject {
public:
    explicit CtrlTabLeaves(QWidget* editor) : QObject(editor) { editor->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        auto* press = static_cast<QKeyEvent*>(event);
        const bool forward = press->key() == Qt::Key_Tab;
        if ((!forward && press->key() != Qt::Key_Backtab) || !press->modifiers().testFlag(Qt::ControlModifier)) {
            return false;
        }
        QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                      forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::sendEvent(static_cast<QWidget*>(watched)->window(), &tab);
        return true;
    }
};

} // namespace

QShortcut* bindKey(QWidget* window, QKeyCombination key, std::function<void()> action)
{
    return bindKey(window, key, Qt::NoModifier, std::move(action));
}

QShortcut* bindKey(QWidget* window, QKeyCombination key, Qt::KeyboardModifiers alsoWith, std::function<void()> action)
{
    // The key with every set of the modifiers it lets through, the bare key first.
    QList<Qt::KeyboardModifiers> held{key.keyboardModifiers()};
    for (const Qt::KeyboardModifier m : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
        if (alsoWith.testFlag(m) && !key.keyboardModifiers().testFlag(m)) {
            const qsizetype n = held.size();
            for (qsizetype i = 0; i < n; ++i) {
                held.append(held[i] | m);
            }
        }
    }
    QList<QKeySequence> keys;
    for (const Qt::KeyboardModifiers modifiers : held) {
        keys.append(QKeySequence(QKeyCombination(modifiers, key.key())));
    }
    auto* shortcut = new WindowKey(window);
    shortcut->setKeys(keys);
    // The window's keys wherever the focus is in it; not those of the windows behind it.
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, std::move(action));
    return shortcut;
}

void leaveWithCtrlTab(QWidget* editor)
{
    new CtrlTabLeaves(editor);
}

void bindAcceptKey(QWidget* window, QAbstractButton* button)
{
    const auto press = [button] {
        if (button->isVisible() && button->isEnabled()) {
            button->click();
        }
    };
    bindKey(window, QKeyCombination(Qt::ControlModifier, Qt::Key_Return), press);
    bindKey(window, QKeyCombination(Qt::ControlModifier, Qt::Key_Enter), Qt::KeypadModifier, press);
}

} // namespace qvx
