// The dialog "Введите дату регистрации": the year of manufacture from the registration certificate's date.
#include "valuation/forms/year_by_registration_dialog.h"

#include "text/dates.h"
#include "valuation/forms/radio_group.h"
#include "valuation/identification.h"
#include "widgets/date_box.h"

#include <QDateEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvx {

// The date box starts from aiYearRegDate, converted from a day count to a date. OK converts the
// chosen date back to days and passes it to ApplyRegistrationDate, which is the dialog's only
// write to the record.
YearByRegistrationDialog::YearByRegistrationDialog(VehicleRecord& vehicle, QWidget* parent)
    : QDialog(parent), m_vehicle(vehicle)
{
    setObjectName(QStringLiteral("fmYearDateReg"));
    setWindowTitle(tr("Введите дату регистрации"));
    DateReg = new DateBox(this);
    DateReg->setObjectName(QStringLiteral("DateReg"));
    DateReg->setCalendarPopup(true);
    DateReg->setAccessibleName(tr("Дата регистрации"));
    DateReg->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateReg->setDate(DateFromDays(m_vehicle.aiYearRegDate));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DateReg);
    layout->addLayout(OkCancelRow(this, &btnOk, &btnCancel));
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // The value is stored as a day count, not as a QDate.
        ApplyRegistrationDate(m_vehicle, DaysFromDate(DateReg->date()));
        accept();
    });
    setMinimumWidth(320);
    // With the focus on the date box, the user can type the date as soon as the dialog opens.
    DateReg->setFocus();
}

} // namespace qvx
