// The dialog "Вставка таблицы": how many columns and rows the inserted table gets.
#include "editor/forms/insert_table_dialog.h"

#include "widgets/integer_spin_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace qvx {

// The dialog opens at 3 columns by 2 rows, and a caller reads columns() and rows() after exec()
// accepts. The spin boxes' lower bound of 1 means a table with no cells can never be asked for.
InsertTableDialog::InsertTableDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmInsertTable"));
    setWindowTitle(tr("Вставка таблицы"));

    lblCols = new QLabel(tr("Количество столбцов"), this);
    lblCols->setObjectName(QStringLiteral("lblCols"));
    sedtCols = new IntegerSpinBox(this);
    sedtCols->setObjectName(QStringLiteral("sedtCols"));
    sedtCols->setRange(1, 15);
    sedtCols->setValue(3);
    lblCols->setBuddy(sedtCols);
    lblRows = new QLabel(tr("Количество строк"), this);
    lblRows->setObjectName(QStringLiteral("lblRows"));
    sedtRows = new IntegerSpinBox(this);
    sedtRows->setObjectName(QStringLiteral("sedtRows"));
    sedtRows->setRange(1, 20);
    sedtRows->setValue(2);
    lblRows->setBuddy(sedtRows);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // OK is the default button, so an Enter that no child widget takes accepts the dialog with the
    // values shown. "Выход" rejects it, and the values are then meant to be ignored.
    btnOk->setDefault(true);
    btnExit = new QPushButton(tr("Выход"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // The grid gives the labels column 0 and the spin boxes column 1.
    auto* grid = new QGridLayout(this);
    grid->addWidget(lblCols, 0, 0);
    grid->addWidget(sedtCols, 0, 1);
    grid->addWidget(lblRows, 1, 0);
    grid->addWidget(sedtRows, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnExit);
    // The button row spans both grid columns, and its leading stretch pushes OK and "Выход" to the
    // right edge.
    grid->addLayout(buttons, 2, 0, 1, 2);
}

int InsertTableDialog::columns() const
{
    // The value is always within the 1 to 15 range set in the constructor.
    return sedtCols->value();
}

int InsertTableDialog::rows() const
{
    // The value is always within 1 to 20.
    return sedtRows->value();
}

} // namespace qvx
