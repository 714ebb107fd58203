// The dialog "Определение года выпуска" with its three small dialogs: how the year of manufacture was determined
// (from the VIN, a software product, the registration certificate's date or another document).
#pragma once

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace qvx {

class IntegerSpinBox;
class RadioGroup;
struct ReferenceData;
struct RunSettings;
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
