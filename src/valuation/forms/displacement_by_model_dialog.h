// The dialog "Определение объема двигателя на основании справочных данных о модели": the engine model's data.
#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;

namespace qvx {

struct RunSettings;
struct VehicleRecord;

// "Определение объема двигателя на основании справочных данных о модели": the seven working texts
// aiObDvText1 ... 7; OK stores them and the displacement of the third box, and stays open with a message when
// that box is not a whole number.
class DisplacementByModelDialog : public QDialog {
    Q_OBJECT

public:
    DisplacementByModelDialog(VehicleRecord& vehicle, const RunSettings& settings, QWidget* parent = nullptr);

private:
    std::array<QLineEdit*, 7> edtObDvText{}; // edtObDvText1 ... edtObDvText7
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    VehicleRecord& m_vehicle;
    bool m_ukr;
};

} // namespace qvx
