// The dialog "Введите название программного продукта": the software product the year was taken from.
#include "valuation/forms/year_by_program_dialog.h"

#include "valuation/forms/radio_group.h"
#include "valuation/identification.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvx {

// The box starts with the record's aiYearBasis, and only OK writes its text back, so Cancel leaves
// the old wording in place.
YearByProgramDialog::YearByProgramDialog(VehicleRecord& vehicle, QWidget* parent) : QDialog(parent), m_vehicle(vehicle)
{
    setObjectName(QStringLiteral("fmYearProgram"));
    setWindowTitle(tr("Введите название программного продукта"));
    edtYearProgram = new QLineEdit(m_vehicle.aiYearBasis, this);
    edtYearProgram->setObjectName(QStringLiteral("edtYearProgram"));
    edtYearProgram->setAccessibleName(tr("Название программного продукта"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edtYearProgram);
    layout->addLayout(OkCancelRow(this, &btnOk, &btnCancel));
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // Stored as typed, with no trimming or check, so an empty box clears aiYearBasis.
        m_vehicle.aiYearBasis = edtYearProgram->text();
        accept();
    });
    setMinimumWidth(420);
}

} // namespace qvx
