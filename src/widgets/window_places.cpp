// Every window opens where it last closed on the same screen: its size and position, its splitters and the widths
// of its table columns, kept in the user's settings per screen.
#include "widgets/window_places.h"

#include "platform/user_settings.h"

#include <QApplication>
#include <QDataStream>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QMap>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

namespace qvx {

namespace {

// The packing of a place: a mark, its layout, the window's geometry, then its parts by name.
constexpr quint32 kMark = 0x51565750; // "QVWP"
constexpr quint16 kLayout = 1;
const char* const kPlacedProperty = "qvxPlaced";

// The parts of a window that keep a state of their own, each by a name that says what it is.
QMap<QString, QWidget*> partsOf(const QWidget* window)
{
    QMap<QString, QWidget*> parts;
    for (QSplitter* s : window->findChildren<QSplitter*>()) {
        if (!s->objectName().isEmpty() && s->window() == window) {
            parts.insert(QStringLiteral("splitter:") + s->objectName(), s);
        }
    }
    for (QTableView* t : window->findChildren<QTableView*>()) {
        if (!t->objectName().isEmpty() && t->window() == window) {
            parts.insert(QStringLiteral("columns:") + t->objectName(), t->horizontalHeader());
        }
    }
    for (QTreeView* t : window->findChildren<QTreeView*>()) {
        if (!t->objectName().isEmpty() && t->window() == window) {
            parts.insert(QStringLiteral("columns:") + t->objectName(), t->header());
        }
    }
    return parts;
}

// Whether a window is one of the program's own that keep a place: named, a window or a dialog, no message box, file
// dialog, menu or tooltip.
bool keepsPlace(const QWidget* w)
{
    if (!w->isWindow() || w->objectName().isEmpty() || qobject_cast<const QMessageBox*>(w) ||
        qobject_cast<const QFileDialog*>(w)) {
        return false;
    }
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

QScreen* screenOf(const QWidget* window)
{
    QScreen* screen = window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

void centre(QWidget* window, const QScreen* screen)
{
    if (!screen) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size().boundedTo(area.size());
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

} // namespace

void WindowPlaces::watch()
{
    qApp->installEventFilter(new WindowPlaces(qApp));
}

QString WindowPlaces::screenKey(const QScreen* screen)
{
    if (!screen) {
        return QStringLiteral("none");
    }
    return QStringLiteral("%1-%2x%3").arg(screen->name()).arg(screen->size().width()).arg(screen->size().height());
}

void WindowPlaces::restore(QWidget* window)
{
    const QScreen* screen = screenOf(window);
    const QByteArray place = WindowPlace(window->objectName(), screenKey(screen));
    if (place.isEmpty()) {
        return;
    }
    QDataStream in(place);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 mark = 0;
    quint16 layout = 0;
    QByteArray geometry;
    QMap<QString, QByteArray> states;
    in >> mark >> layout >> geometry >> states;
    if (in.status() != QDataStream::Ok || mark != kMark || layout != kLayout || !window->restoreGeometry(geometry)) {
        centre(window, screen);
        return;
    }
    // restoreGeometry keeps a window on the screens there are; a place from a screen of the same name and size that
    // now stands elsewhere is put in the middle of it.
    if (!screen->availableGeometry().intersects(window->frameGeometry())) {
        centre(window, screen);
    }
    const QMap<QString, QWidget*> parts = partsOf(window);
    for (auto s = states.cbegin(); s != states.cend(); ++s) {
        QWidget* part = parts.value(s.key());
        if (auto* splitter = qobject_cast<QSplitter*>(part)) {
            splitter->restoreState(s.value());
        } else if (auto* header = qobject_cast<QHeaderView*>(part)) {
            header->restoreState(s.value());
        }
    }
}

void WindowPlaces::save(const QWidget* window)
{
    QMap<QString, QByteArray> states;
    const QMap<QString, QWidget*> parts = partsOf(window);
    for (auto p = parts.cbegin(); p != parts.cend(); ++p) {
        if (auto* splitter = qobject_cast<QSplitter*>(p.value())) {
            states.insert(p.key(), splitter->saveState());
        } else if (auto* header = qobject_cast<QHeaderView*>(p.value())) {
            states.insert(p.key(), header->saveState());
        }
    }
    QByteArray place;
    QDataStream out(&place, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMark << kLayout << window->saveGeometry() << states;
    RememberWindowPlace(window->objectName(), screenKey(screenOf(window)), place);
}

bool WindowPlaces::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && keepsPlace(w)) {
            if (event->type() == QEvent::Show && !w->property(kPlacedProperty).toBool()) {
                // Once per window: a window shown again after hiding stays where the user left it.
                w->setProperty(kPlacedProperty, true);
                restore(w);
            } else if (event->type() == QEvent::Hide && w->property(kPlacedProperty).toBool()) {
                save(w);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qvx
