// The dialog "Определение объема двигателя": how the engine displacement was determined (engine model, VIN,
// measurement, bore and stroke, or a document) and the displacement.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qvx {

class RadioGroup;
struct RunSettings;
struct VehicleRecord;

// "Определение объема двигателя": the method (aiObDvSposob) and the displacement (aiV_dv). A click on a method
// runs its small dialog; showing the saved method does not. OK with a displacement that is not a whole number
// shows the message and stays open (the method is stored).
class DisplacementDialog : public QDialog {
    Q_OBJECT

public:
    DisplacementDialog(VehicleRecord& vehicle, const RunSettings& settings, QWidget* parent = nullptr);

private:
    RadioGroup* rgObDv = nullptr;
    QLineEdit* edtObDv = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void chooseMethod(int method);

    VehicleRecord& m_vehicle;
    const RunSettings& m_settings;
};

} // namespace qvx
