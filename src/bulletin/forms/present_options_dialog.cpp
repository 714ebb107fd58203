// The present-options view "Опции модификации": the options the vehicle has, to look through and delete.
#include "bulletin/forms/present_options_dialog.h"
#include "widgets/caption_name.h"
#include "widgets/form_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qvx {

// m_options refers to the caller's list, so deletions change it immediately, whatever button later
// closes the dialog; extraWidth widens the dialog beyond 600 pixels.
PresentOptionsDialog::PresentOptionsDialog(QStringList& options, int extraWidth, QWidget* parent)
    : QDialog(parent), m_options(options)
{
    setObjectName(QStringLiteral("FmShowComplectation"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Опции модификации"));
    lblOptions = new QLabel(tr(" Опциональное оборудование"), this);
    lblOptions->setObjectName(QStringLiteral("lblOptions"));
    lbxOptions = new QListWidget(this);
    lbxOptions->setObjectName(QStringLiteral("lbxOptions"));
    CaptionName::follow(lbxOptions, {lblOptions});
    // Extended selection lets several options be removed with one "Удалить".
    lbxOptions->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbxOptions->setFont(QFont(QStringLiteral("Monospace")));
    btnOk = new QPushButton(QStringLiteral("Ок"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnPrice = new QPushButton(tr("Изменить цену"), this);
    btnPrice->setObjectName(QStringLiteral("btnPrice"));
    btnPrice->setEnabled(false);
    btnDelete = new QPushButton(tr("Удалить"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnDelete, &QPushButton::clicked, this, &PresentOptionsDialog::removeSelected);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnPrice);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    forms::tabOrder({lbxOptions, btnDelete, btnPrice, btnOk});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblOptions);
    layout->addWidget(lbxOptions, 1);
    layout->addLayout(buttons);
    resize(600 + extraWidth, 360);
    fill();
}

// Rebuilds the list from m_options, so list row i is always m_options[i].
void PresentOptionsDialog::fill()
{
    lbxOptions->clear();
    lbxOptions->addItems(m_options);
}

// Rows are removed from the highest down so that earlier removals do not shift the ones still to
// remove: with rows 1 and 3 selected, 3 goes first, then 1. Going upward would remove row 1 and
// then the item that had been at row 4. The selection is lost when the list is refilled.
void PresentOptionsDialog::removeSelected()
{
    QList<int> rows;
    for (const QListWidgetItem* item : lbxOptions->selectedItems()) {
        rows.append(lbxOptions->row(item));
    }
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows) {
        m_options.removeAt(row);
    }
    fill();
}

} // namespace qvx
