// The dialog "Определение года выпуска на основании ...": the document the year was taken from.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qvx {

class RadioGroup;
struct RunSettings;
struct VehicleRecord;

// "Определение года выпуска на основании ...": the document the year was taken from (aiYearBasisIndex) and its
// wording (aiYearBasis), typed for "другое".
class YearByDocumentDialog : public QDialog {
    Q_OBJECT

public:
    YearByDocumentDialog(VehicleRecord& vehicle, const RunSettings& settings, QWidget* parent = nullptr);

private:
    RadioGroup* rgYearOther = nullptr;
    QLineEdit* edtObDvOtherParam = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void store();

    VehicleRecord& m_vehicle;
};

} // namespace qvx
