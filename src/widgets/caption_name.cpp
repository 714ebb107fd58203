// The name a screen reader announces for a box whose caption is not a label beside it: a button that opens a
// helper, the chosen one of a pair of radio buttons, the title of the group it stands in.
#include "widgets/caption_name.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QWidget>

namespace qvx {

namespace {

// A caption as read aloud: without its mnemonic's ampersand, its line breaks and its trailing dots.
QString spoken(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    text.replace(u'\n', u' ');
    text = text.simplified();
    while (text.endsWith(u'.') || text.endsWith(u':')) {
        text.chop(1);
    }
    return text.trimmed();
}

QString captionText(const QWidget* caption)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(caption)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(caption)) {
        return label->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(caption)) {
        return group->title();
    }
    // Any other control: the name it is announced by (its own, or its label's).
    QAccessibleInterface* announced = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(caption));
    return announced ? announced->text(QAccessible::Name) : caption->accessibleName();
}

} // namespace

CaptionName* CaptionName::follow(QWidget* box, const QList<QWidget*>& captions)
{
    return new CaptionName(box, captions);
}

CaptionName::CaptionName(QWidget* box, const QList<QWidget*>& captions) : QObject(box), m_box(box), m_captions(captions)
{
    box->installEventFilter(this);
    for (QWidget* caption : captions) {
        if (auto* button = qobject_cast<QAbstractButton*>(caption)) {
            connect(button, &QAbstractButton::toggled, this, &CaptionName::update);
        }
    }
    update();
}

void CaptionName::nameTypingLine(QComboBox* box)
{
    if (box->lineEdit()) {
        follow(box->lineEdit(), {box});
    }
}

void CaptionName::nameAfterHint(QWidget* button)
{
    QString hint = button->toolTip();
    if (const qsizetype open = hint.lastIndexOf(u" ("); open > 0 && hint.endsWith(u')')) {
        hint.truncate(open);
    }
    button->setAccessibleName(spoken(hint));
}

bool CaptionName::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box && (event->type() == QEvent::Show || event->type() == QEvent::FocusIn)) {
        update();
    }
    return QObject::eventFilter(watched, event);
}

void CaptionName::update()
{
    if (m_captions.isEmpty()) {
        return;
    }
    const QWidget* chosen = m_captions.first();
    for (const QWidget* caption : m_captions) {
        const auto* button = qobject_cast<const QAbstractButton*>(caption);
        if (button && button->isCheckable() && button->isChecked()) {
            chosen = caption;
            break;
        }
    }
    m_box->setAccessibleName(spoken(captionText(chosen)));
}

} // namespace qvx
