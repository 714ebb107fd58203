// The row-and-proportion form that "Расчет Сд" and "Расчет Цн" share: three analog prices and their proportion.
#pragma once

#include "case/report_sources.h"
#include "valuation/analog_derivation.h"

#include <QDialog>

#include <array>

class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qvx {

struct CaseState;
struct ReferenceData;
struct RunSettings;

// Three analog prices, each with its currency and a text (a name or a source), and their proportion. The fields
// come from the case's derivation record and go back there, with the derived price, on "Установить"; "Выйти"
// leaves the case as it was.
class AnalogDerivationForm : public QDialog {
    Q_OBJECT

public:
    // "Посчитать": the proportion into Label2 and sedCD; false, with the message, when the third price is 0.
    bool calculate(bool showMessages = true);
    // The derived price as it stands (the chosen price in hryvnias after a row button, R after "Посчитать").
    double derivedPrice() const { return m_derived; }

protected:
    AnalogDerivationForm(CaseState& c, ReferenceData& reference, const RunSettings& settings, bool newPrice,
                         QWidget* parent);
    // Builds the controls; `textNames` are the object names of the rows' text boxes.
    void build(const std::array<const char*, 3>& buttons, const std::array<const char*, 3>& textNames,
               const QString& proportion, const QString& resultCaption);
    void loadFields();
    void storeFields();
    // A price taken from a list into row r: `priceText` a whole number (the bulletin's) or a listed price
    // "price currency" (currency < 0). A price that is not a whole number is said, and the row stays.
    bool takePrice(int row, const QString& priceText, int currency);
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    DerivationTexts& record();

    QGridLayout* m_rows = nullptr; // the rows, each under a caption line of its own

    CaseState& m_case;
    ReferenceData& m_reference;
    const RunSettings& m_settings;
    const bool m_ukr;
    const bool m_newPrice;
    double m_derived = 0;

    // The row's controls (0 ... 2): button, text box, price box, currency list.
    QPushButton* rowButton[3] = {};
    QLineEdit* rowText[3] = {};
    QDoubleSpinBox* rowPrice[3] = {};
    QComboBox* rowValuta[3] = {};
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblCD = nullptr;
    QDoubleSpinBox* sedCD = nullptr;
    QPushButton* btnCalc = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;
};

} // namespace qvx
