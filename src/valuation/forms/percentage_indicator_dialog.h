// The dialog "Расчет показателя среднерыночной стоимости Г": Г by formula 5 over an analogous vehicle, by the
// bulletin's tables (table 6 in the first year) or by appendix 5 of the methodology.
#pragma once

#include "valuation/percentage_indicator.h"

#include <QDialog>
#include <QMetaMethod>

#include <map>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qvx {

struct CaseState;
struct ReferenceData;
struct RunSettings;

class PercentageIndicatorDialog : public QDialog {
    Q_OBJECT

public:
    // Reads the case for its start; writes the vehicle's kind, origin and first-year marks, the analog record
    // and the way Г came by only when "Установить" closes it (Г itself is the calculation window's to take).
    // The references outlive the dialog.
    PercentageIndicatorDialog(CaseState& c, ReferenceData& reference, const RunSettings& settings,
                              QWidget* parent = nullptr);

    // Г as the box holds it: what the calculation window takes on OK.
    double result() const;
    // The way that is checked (kWayFormula5, kWayBulletin, kWayAppendix5).
    int way() const;
    // Checks a way as a click would.
    void setWay(int way);
    // The appendix-5 category button rbNN.
    QRadioButton* categoryButton(int number) const;
    // The inputs of the computation as the controls stand.
    PercentageInputs inputs() const;
    // "Посчитать (F9)": computes Г into the box; false when the way gives no value (its message was shown).
    bool compute(bool showMessages = true);

    // What the receiver of newVehiclesRequested calls back with: the chosen new vehicle's price label
    // ("price currency") and model name, for Цна.
    void takeNewVehicle(const QString& priceText, const QString& model);
    // "Вставить  Сда": the bulletin browser over a copy of the case, so that browsing for the analog leaves the
    // case's own bulletin selection, normative mileage and marks as they are.
    void insertUsedPrice();

signals:
    // "Вставить  Цна": the new-vehicle list; the button stays disabled while no receiver is connected.
    void newVehiclesRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    void accept() override;

private:
    QLabel* lblKategoria = nullptr;
    QComboBox* Kategoria = nullptr;
    QCheckBox* cbOtech = nullptr;
    QLabel* lblYear = nullptr;
    QDoubleSpinBox* sedtYear = nullptr;
    QLabel* lblMonth = nullptr;
    QDoubleSpinBox* sedtMonth = nullptr;
    QLabel* lblVes = nullptr;
    QSpinBox* sedtVes = nullptr;

    QCheckBox* cbFormula5 = nullptr;
    QCheckBox* LMDCheckBox1 = nullptr;
    QCheckBox* cbT19 = nullptr;
    QButtonGroup* ways = nullptr;

    QPushButton* Bullet = nullptr;
    QPushButton* LMDShapeLabelButton1 = nullptr;
    QLineEdit* CNA = nullptr;
    QLineEdit* CDA = nullptr;
    QLabel* lblNew1Price = nullptr;
    QLabel* lbl1Price = nullptr;
    QDoubleSpinBox* edtNew1Price = nullptr;
    QDoubleSpinBox* edt1Price = nullptr;
    QComboBox* cb1Valuta2 = nullptr;
    QComboBox* cb1Valuta = nullptr;
    QLabel* lblFormula5 = nullptr;

    QGroupBox* gbMoto = nullptr;
    QLabel* lblDopmassa = nullptr;
    QLabel* lblDopmassaNote = nullptr;
    QDoubleSpinBox* dopmassa = nullptr;

    QLabel* lblG = nullptr;
    QDoubleSpinBox* sedtG = nullptr;
    QPushButton* btnGk = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnCalk = nullptr;

    void build();
    // The parts of build(), one per group box or row, each creating its controls in their tab order; then the
    // handlers.
    QHBoxLayout* buildVehicleRow();
    void buildWays();
    QGridLayout* buildAnalogGrid();
    void buildAppendix5Box();
    QHBoxLayout* buildCommandRow();
    void connectControls();
    void bindKeys();
    void applyUkrainianTexts();
    void loadFromCase();
    void storeToCase();
    void updateWayControls();
    void updateCategoryButtons();
    void kindChanged();
    void takeUsedPrice(const QString& priceText, int currency, const QString& description);
    QString shared(int n, const char* russian) const;
    QString ua(int n, const char* russian) const;

    template <typename Signal> bool receives(Signal signal) const
    {
        return isSignalConnected(QMetaMethod::fromSignal(signal));
    }

    CaseState& m_case;
    ReferenceData& m_reference;
    const RunSettings& m_settings;
    bool m_ukr;
    bool m_loading = false;
    // The first year of a vehicle valued by its new price: way 3 and the categories stay off.
    bool m_firstYearLock = false;
    int m_kind = 0; // the kind, also beyond the list (the user's own category)
    std::map<int, QRadioButton*> m_buttons;
    PercentageResult m_last;
    bool m_computed = false;
};

} // namespace qvx
