// The dialog "Определение объема двигателя инструментальным методом": V from the bore, the stroke and the cylinders.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qvx {

struct RunSettings;
struct VehicleRecord;

// "Определение объема двигателя инструментальным методом": V = Round(π·d²·S·i / 4000) from the bore, the stroke
// and the cylinders (aiObDvText2 ... 4); OK stores them with V (aiObDvText1, aiV_dv).
class DisplacementByBoreDialog : public QDialog {
    Q_OBJECT

public:
    DisplacementByBoreDialog(VehicleRecord& vehicle, const RunSettings& settings, QWidget* parent = nullptr);

    // "Посчитать": V into its box and lblVdv; false, with the message and the focus in the bore box, when d, S or
    // i is not a whole number above 0.
    bool calculate();

private:
    QLabel* lblVdv = nullptr;
    QLineEdit* edtV = nullptr;
    QLineEdit* edtD = nullptr;
    QLineEdit* edtS = nullptr;
    QLineEdit* edtI = nullptr;
    QPushButton* btnCalc = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    VehicleRecord& m_vehicle;
    bool m_ukr;
};

} // namespace qvx
