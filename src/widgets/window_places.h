// Every window opens where it last closed on the same screen: its size and position, its splitters and the widths
// of its table columns, kept in the user's settings per screen.
#pragma once

#include <QObject>
#include <QString>

class QScreen;
class QWidget;

namespace qvx {

class WindowPlaces : public QObject {
    Q_OBJECT

public:
    // Watches every named window of the application from now on: each is put back in its place as it shows and
    // its place is saved as it hides. Owned by the application.
    static void watch();

    // A screen's key: its name and its size, so that a place kept on one screen never moves a window onto another.
    static QString screenKey(const QScreen* screen);
    // Puts a window in the place it had on its screen; a place that does not read leaves it centred there, and a
    // screen it never closed on leaves it where it opens.
    static void restore(QWidget* window);
    // Keeps the window's place on its screen (through the settings' one writer: a full disk loses nothing).
    static void save(const QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace qvx
