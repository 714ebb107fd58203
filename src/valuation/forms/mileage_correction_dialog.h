// The dialog "Расчет значения Гк": the mileage correction by the methodology's appendix or the bulletin's tables.
#pragma once

#include "valuation/mileage_correction.h"

#include <QDialog>

class QComboBox;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qvx {

struct CaseState;
struct ReferenceData;
struct RunSettings;

class MileageCorrectionDialog : public QDialog {
    Q_OBJECT

public:
    // Reads the case for its start. The normative mileage stays the dialog's own until "Установить", which sets
    // the case's normative annual mileage and the two mileage texts; Cancel changes nothing. The references
    // outlive the dialog.
    MileageCorrectionDialog(CaseState& c, const ReferenceData& reference, const RunSettings& settings,
                            QWidget* parent = nullptr);

    // What the calculation window takes on OK: the service years, the actual mileage (km) and Гк as the boxes
    // hold them.
    double years() const;
    double actualMileage() const;
    double result() const;
    // The normative annual mileage the dialog works with, km.
    double normativeMileage() const { return m_norm; }
    // The inputs of the computation as the controls stand.
    MileageInputs inputs() const;
    // "Посчитать (F9)": computes Гк into its box; false when the computation stopped without a value.
    bool compute(bool showMessages = true);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void accept() override;

private:
    QGroupBox* gbRules = nullptr;
    QRadioButton* rbPolog = nullptr;
    QRadioButton* rbBullet = nullptr;
    QLabel* lblKategoria = nullptr;
    QComboBox* Kategoria = nullptr;
    QCheckBox* cbOtech = nullptr;
    QLabel* lblMarkaMod = nullptr;
    QLineEdit* edtMarkaMod = nullptr;
    QRadioButton* rbBen = nullptr;
    QRadioButton* rbDiesel = nullptr;
    QLineEdit* edtObDv = nullptr;
    QLabel* lblYear = nullptr;
    QDoubleSpinBox* sedtYear = nullptr;
    QLabel* lblMonth = nullptr;
    QDoubleSpinBox* SedtMonth = nullptr;
    QLabel* lblFact = nullptr;
    QDoubleSpinBox* sedtFact = nullptr;
    QLabel* lblNorm = nullptr;
    QLineEdit* NorSSProbeg = nullptr;
    QLabel* lblVes = nullptr;
    QDoubleSpinBox* dopmassa = nullptr;
    QSpinBox* sedtVes = nullptr;
    QLabel* lblBus = nullptr;
    QSpinBox* RxSpinEdit1 = nullptr;
    QLabel* Label3 = nullptr;
    QGroupBox* gbMoto = nullptr;
    QRadioButton* rbKo1 = nullptr;
    QRadioButton* rbKo2 = nullptr;
    QGroupBox* gbPlecho = nullptr;
    QRadioButton* rbPle1 = nullptr;
    QRadioButton* rbPle2 = nullptr;
    QLabel* lblAnnual = nullptr;
    QLineEdit* probegSRyear = nullptr;
    QLabel* lblDeviation = nullptr;
    QLineEdit* SrPereprobeg = nullptr;
    QLabel* lblGk = nullptr;
    QDoubleSpinBox* sedtGk = nullptr;
    QPushButton* btnGk = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnCalk = nullptr;

    void build();
    void bindKeys();
    void applyUkrainianTexts();
    void loadFromCase();
    void kindChanged();
    void busCategoryChanged();
    QString shared(int n, const char* russian) const;
    QString ua(int n, const char* russian) const;

    CaseState& m_case;
    const ReferenceData& m_reference;
    const RunSettings& m_settings;
    bool m_ukr;
    bool m_loading = false;
    double m_norm = 0; // N, km a year
};

} // namespace qvx
