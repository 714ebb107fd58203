// The dialog "Введите дату регистрации": the year of manufacture from the registration certificate's date.
#pragma once

#include <QDialog>

class QDateEdit;
class QPushButton;

namespace qvx {

struct VehicleRecord;

// "Введите дату регистрации": OK stores the date into aiYearRegDate and its year into aiGodVyp; the box shows
// aiYearRegDate.
class YearByRegistrationDialog : public QDialog {
    Q_OBJECT

public:
    YearByRegistrationDialog(VehicleRecord& vehicle, QWidget* parent = nullptr);

private:
    QDateEdit* DateReg = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    VehicleRecord& m_vehicle;
};

} // namespace qvx
