// The dialog "Определение объема двигателя путем замера": the medium measured, oil or air.
#pragma once

#include <QDialog>

class QPushButton;

namespace qvx {

class RadioGroup;
struct RunSettings;
struct VehicleRecord;

// "Определение объема двигателя путем замера": the medium, oil or air (aiObDvText7 "0" or "1").
class DisplacementByMeasurementDialog : public QDialog {
    Q_OBJECT

public:
    DisplacementByMeasurementDialog(VehicleRecord& vehicle, const RunSettings& settings, QWidget* parent = nullptr);

private:
    RadioGroup* rgZamer = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    VehicleRecord& m_vehicle;
};

} // namespace qvx
