// Widgets shared by the year and displacement dialogs: the radio group whose action runs only on the user's
// click, the OK / Cancel row and the list of documents a year or displacement may be taken from.
#include "valuation/forms/radio_group.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qvx {

RadioGroup::RadioGroup(const QString& name, const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(name + QString::number(i));
        m_group->addButton(b, i);
        m_buttons.append(b);
        layout->addWidget(b);
    }
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QRadioButton* b = button(index)) {
        b->setChecked(true);
        return;
    }
    // None chosen: an exclusive group keeps its checked button unless exclusivity is lifted for a moment.
    m_group->setExclusive(false);
    for (QRadioButton* b : m_buttons) {
        b->setChecked(false);
    }
    m_group->setExclusive(true);
}

QString RadioGroup::itemText(int index) const
{
    const QRadioButton* b = button(index);
    return b ? b->text() : QString();
}

QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton** ok, QPushButton** cancel)
{
    *ok = new QPushButton(QStringLiteral("OK"), dialog);
    (*ok)->setObjectName(QStringLiteral("btnOk"));
    (*ok)->setDefault(true);
    *cancel = new QPushButton(QCoreApplication::translate("qvx::RadioGroup", "Отмена"), dialog);
    (*cancel)->setObjectName(QStringLiteral("btnCancel"));
    (*cancel)->setAutoDefault(false);
    QObject::connect(*cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(*ok);
    row->addWidget(*cancel);
    return row;
}

QStringList OtherDocumentItems()
{
    return {QStringLiteral("свидетельства о регистрации"),
            QStringLiteral("справки-счета"),
            QStringLiteral("справки СТО"),
            QStringLiteral("постановления следователя"),
            QStringLiteral("определения суда"),
            QStringLiteral("другое")};
}

} // namespace qvx
