// The dialog "Определение года выпуска": how the year of manufacture was determined (from the VIN, a software
// product, the registration certificate's date or another document), the year and the VIN.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qvx {

class IntegerSpinBox;
class RadioGroup;
struct ReferenceData;
struct RunSettings;
struct VehicleRecord;

// "Определение года выпуска": the method (aiYearMethod), the year (aiGodVyp) and the VIN (aiVin). A click on a
// method runs its action (the VIN's year, or one of the small dialogs, which store on their own OK); showing the
// saved method does not. Cancel stores nothing of this dialog itself.
class ManufactureYearDialog : public QDialog {
    Q_OBJECT

public:
    ManufactureYearDialog(VehicleRecord& vehicle, const ReferenceData& reference, const RunSettings& settings,
                          QWidget* parent = nullptr);

private:
    RadioGroup* rgYear = nullptr;
    IntegerSpinBox* edtYear = nullptr;
    QLineEdit* edtVin = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void chooseMethod(int method);
    void store();

    VehicleRecord& m_vehicle;
    const ReferenceData& m_reference;
    const RunSettings& m_settings;
};

} // namespace qvx
