// The dialog "Введите название программного продукта": the software product the year was taken from.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qvx {

struct VehicleRecord;

// "Введите название программного продукта": the box shows aiYearBasis, OK stores it back.
class YearByProgramDialog : public QDialog {
    Q_OBJECT

public:
    YearByProgramDialog(VehicleRecord& vehicle, QWidget* parent = nullptr);

private:
    QLineEdit* edtYearProgram = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    VehicleRecord& m_vehicle;
};

} // namespace qvx
