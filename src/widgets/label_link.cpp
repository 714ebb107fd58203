// A label tied to its input box: blue while the box has the focus or the mouse is over the label, and a click
// on the label moves the focus to the box.
#include "widgets/label_link.h"
#include "widgets/theme_colours.h"

#include <QEvent>
#include <QLabel>

namespace qvx {

LabelLink::LabelLink(QLabel* label, QWidget* box) : QObject(label), m_label(label), m_box(box)
{
    label->installEventFilter(this);
    box->installEventFilter(this);
    label->setBuddy(box);
}

LabelLink* LabelLink::link(QLabel* label, QWidget* box)
{
    return new LabelLink(label, box);
}

void LabelLink::paint(bool highlighted)
{
    QPalette pal = m_label->palette();
    const QPalette window = m_label->window()->palette();
    pal.setColor(QPalette::WindowText, highlighted ? FocusMarkColour(window) : window.color(QPalette::WindowText));
    m_label->setPalette(pal);
}

bool LabelLink::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label) {
        switch (event->type()) {
        case QEvent::Enter:
            paint(true);
            break;
        case QEvent::Leave:
            paint(m_box->hasFocus());
            break;
        case QEvent::MouseButtonPress:
            if (m_box->isEnabled()) {
                m_box->setFocus(Qt::MouseFocusReason);
            }
            break;
        default:
            break;
        }
    } else if (watched == m_box) {
        if (event->type() == QEvent::FocusIn) {
            paint(true);
        } else if (event->type() == QEvent::FocusOut) {
            paint(false);
        }
    }
    return false;
}

} // namespace qvx
