// The dialog "Определение объема двигателя на основании ...": the document the displacement comes from.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qvx {

class RadioGroup;
struct RunSettings;
struct VehicleRecord;

// "Определение объема двигателя на основании ...": the document (aiObDvText1 its index, aiObDvText7 its
// wording, typed for "другое").
class DisplacementDocumentDialog : public QDialog {
    Q_OBJECT

public:
    DisplacementDocumentDialog(VehicleRecord& vehicle, const RunSettings& settings, QWidget* parent = nullptr);

private:
    RadioGroup* rgObDvOther = nullptr;
    QLineEdit* edtObDvOtherParam = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    VehicleRecord& m_vehicle;
};

} // namespace qvx
