// The dialog "Определение объема двигателя" with its four small dialogs: how the engine displacement was
// determined (engine model, VIN, measurement, bore and stroke, or a document).
#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qvx {

class RadioGroup;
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
