// Named controls for the dialogs that build their widgets in code: object names as the forms give them.
#pragma once

#include "widgets/decimal_spin_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <initializer_list>

namespace qvx::forms {

inline QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// A line edit with its object name.
inline QLineEdit* namedEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// The caption of a box: a label whose mnemonic focuses the box.
inline QLabel* captionFor(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

// A push button that Enter in the dialog's boxes does not press.
inline QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// A number box that reads what is typed at once.
inline QDoubleSpinBox* spin(QWidget* parent, const char* name, int decimals, double minimum, double maximum,
                            double step)
{
    auto* box = new DecimalSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(decimals);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setKeyboardTracking(true);
    return box;
}

// The Tab order of controls that the window reads in this order, each after the one before it (where the order
// they were made in differs).
inline void tabOrder(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* w : controls) {
        if (previous) {
            QWidget::setTabOrder(previous, w);
        }
        previous = w;
    }
}

} // namespace qvx::forms
