// The underlined letters of the buttons: every command of a window can be pressed with Alt and a letter of its
// caption, in Russian and in Ukrainian alike, each letter once in a window.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace qvx {

class ButtonMnemonics : public QObject {
    Q_OBJECT

public:
    // Watches every window of the program's own from now on (a message box or a file dialog is the desktop's):
    // as it shows, and as a part of it comes into view, each of its buttons that has a caption of letters but no
    // underlined letter and no key of its own gets one. Owned by the application.
    static void watch();

    // Gives the buttons of `window` their letters now: the caption's letters as they read, the first letters of
    // its words first; a letter some control of the window already underlines, or an Alt key the window already
    // binds, is not given again. A window whose button changes its caption while it is shown calls it again.
    static void assign(QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;

    // The windows whose letters are to be given once the events now under way are handled.
    QList<QPointer<QWidget>> m_due;
};

} // namespace qvx
