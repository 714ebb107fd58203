// "Справка" and F1: the user's manual in its one window, opened at the section of the window F1 was pressed in.
#include "app/forms/manual_help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace qvx {

ManualHelp::ManualHelp(bool ukr, QObject* parent) : QObject(parent), m_ukr(ukr) {}

ManualHelp::~ManualHelp()
{
    delete m_window;
}

void ManualHelp::watchKeys()
{
    if (qApp) {
        qApp->installEventFilter(this);
    }
}

HelpWindow* ManualHelp::showFor(const QWidget* window)
{
    return show(ManualSectionOf(window ? window->window()->objectName() : QString()));
}

HelpWindow* ManualHelp::showContents()
{
    return show({QString::fromLatin1(kManualContents), QString()});
}

HelpWindow* ManualHelp::show(const ManualSection& section)
{
    if (!m_window) {
        m_window = new HelpWindow(m_ukr);
    }
    // A modal window blocks every other window but those it opens: over one, the manual is modal as well (closed,
    // it gives the modal window back); otherwise it stays open beside the work.
    const QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality wanted = modal && modal != m_window ? Qt::ApplicationModal : Qt::NonModal;
    if (m_window->windowModality() != wanted) {
        m_window->hide();
        m_window->setWindowModality(wanted);
    }
    // Shown first, so that the page has its width when the chapter's pictures are fitted to it.
    m_window->show();
    m_window->showSection(section);
    m_window->raise();
    m_window->activateWindow();
    return m_window;
}

bool ManualHelp::eventFilter(QObject* watched, QEvent* event)
{
    // The key reaches the widget with the focus (or the window): its window is the one the user asks about.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            showFor(static_cast<QWidget*>(watched));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qvx
