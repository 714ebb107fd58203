// The calculation window "Расчеты согласно вопросов": Сср by four formulas, С and Сдод, or the loss of
// commodity value, with every value stored in the case.
#pragma once

#include "valuation/market_value.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qvx {

class SaleOffersDialog;

struct CaseState;
struct ReferenceData;
struct RunSettings;

class MarketValueDialog : public QDialog {
    Q_OBJECT

public:
    // Edits the case; the Ukrainian captions come from the reference data's text table. The references outlive
    // the dialog.
    MarketValueDialog(CaseState& c, ReferenceData& reference, const RunSettings& settings, QWidget* parent = nullptr);

    // Values the market value as the boxes show it (the one valuation of the case, MarketValueOf, once the boxes
    // are stored), and rewrites the two formula labels and the Сдод box.
    void RefreshCalculation();
    // Fills every control from the case and recomputes Сдод and the loss-of-value labels.
    void LoadFromCase();
    // Writes every control's value to the case.
    void StoreToCase();
    // Runs the leave handler of each entry box; false when one of them did not read.
    bool CommitPendingEdits();
    // Сдод = Св1 - (Свр + ВТВ) into its box (read-only: it follows the three), with the refresh.
    void ComputeSdod();
    // The loss-of-value calculation.
    void RefreshLossOfValue();
    // The months' source line under the months box.
    void showMonthsSource();

    // "Расчет Г (F8) ..": the Г dialog; on OK the case's Г is its result and the window reloads.
    void openPercentageDialog();
    // "Расчет Гк (F9) ..": the mileage check, then the Гк dialog; on OK its service years, actual mileage and Гк
    // go through the boxes' own leave handlers.
    void openMileageDialog();

    // "Вставка Кз": the reduction coefficient dialog; on OK Кз (1 for 0) and the base model are the case's.
    void openReductionDialog();
    // "Вставка Дз..": the Дз dialog; on OK its total goes into the Дз box and through the box's leave handler.
    void openIncreaseDialog();
    // "Курсы валют..": Св2 back to dollars, the rates dialog, Св2 in hryvnias at the rate now in force.
    void openRatesDialog();
    // The offers for sale; a price taken over from them becomes Сд of formula 0.
    void openOffersDialog();
    // "Вставить Цн": the new vehicle's price, currency and name from the new-vehicle list.
    void insertNewPrice();

    // Leaving for the report (30) or back to the introduction (20).
    void goToReport();
    void goToIntroduction();

    // Showing chooses the face first, so that the window opens at the size of that face alone.
    void setVisible(bool visible) override;

signals:
    // The offers window is about to open: receivers connect its archive search.
    void offersOpening(SaleOffersDialog* dialog);
    // The rates dialog set the rates (the exit writes the rates file again).
    void currencyRatesEdited();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // The formula choice.
    QGroupBox* GrFormula = nullptr;
    QButtonGroup* formulaButtons = nullptr;
    QRadioButton* rbFormula[4] = {};

    // Market value.
    QGroupBox* gbMarket = nullptr;
    QDoubleSpinBox* edtPrice = nullptr;
    QComboBox* cbValuta = nullptr;
    QDoubleSpinBox* edtNewPrice = nullptr;
    QComboBox* cbValuta2 = nullptr;
    QPushButton* btnInsertNewPrice = nullptr;
    QPushButton* btnOffers = nullptr;
    QDoubleSpinBox* sedtExpl = nullptr;
    QSpinBox* sedtMonths = nullptr;
    QLineEdit* edtProbeg = nullptr;
    QLineEdit* Edit3 = nullptr;
    QCheckBox* cb6znakov = nullptr;
    QLineEdit* edtNormProbeg = nullptr;
    QDoubleSpinBox* sedtG1 = nullptr;
    QPushButton* btnSetG = nullptr;
    QLineEdit* edtGk = nullptr;
    QPushButton* btnSetGk = nullptr;
    QDoubleSpinBox* edtKpr = nullptr;
    QPushButton* btnSetKz = nullptr;
    QLineEdit* edtBazM = nullptr;
    QLineEdit* edtMzbu = nullptr;
    QPushButton* btnCustoms = nullptr;
    QCheckBox* cb10Y = nullptr;
    QLineEdit* edtDs = nullptr;
    QPushButton* btnSetDs = nullptr;
    QLineEdit* edtSv1 = nullptr;
    QPushButton* btnSv1 = nullptr;
    QLineEdit* edtSv2 = nullptr;
    QLineEdit* edtSvr = nullptr;
    QLineEdit* EdtUTS = nullptr;
    QLineEdit* edtSdop = nullptr;
    QDoubleSpinBox* sedtK = nullptr;
    QPushButton* btnRates = nullptr;
    QLabel* lblSostras = nullptr;
    QLabel* lblSost = nullptr;
    QLabel* lblG1 = nullptr;
    QLabel* lblKpr = nullptr;
    QLabel* lblBazM = nullptr;
    QLabel* lblExpl = nullptr;
    QLabel* lblMonths = nullptr;

    // Loss of commodity value.
    QGroupBox* gbUts = nullptr;
    QDoubleSpinBox* SedtOsta = nullptr;
    QSpinBox* sedtSrok = nullptr;
    QLabel* lblSrokSource = nullptr; // where the months come from: the vehicle's dates or typed
    QDoubleSpinBox* sedtVRem = nullptr;
    QDoubleSpinBox* sedtRemRa = nullptr;
    QDoubleSpinBox* sedtDeta = nullptr;
    QDoubleSpinBox* sedtMate = nullptr;
    QLabel* lblAAA = nullptr;
    QLabel* lblBBB = nullptr;
    QLabel* lblXXX = nullptr;
    QLabel* lblUTSResult = nullptr;
    QPlainTextEdit* memRules = nullptr;

    // The warning that the valuation date is more than a year after the bulletin's issue.
    QLabel* lblBulletinAge = nullptr;

    // Navigation.
    QLabel* lblToReport = nullptr;
    QLabel* lblToIntro = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnCalc = nullptr;

    void build();
    // The parts of build(), each creating its controls in their tab order; the connections follow once every
    // list is filled.
    void buildFormulaBox();
    void buildMarketBox();
    void buildLossOfValueBox();
    QHBoxLayout* buildNavigation();
    void connectMarketBox();
    void connectLossOfValueBox();
    void bindKeys();
    void applyUkrainianTexts();
    void activate();
    // The market-value group or the loss-of-value group, as the case's question asks.
    void showFace();
    void formulaChanged(int formula);
    void applyFormulaControls(int formula);
    void marketCoefficientChanged();
    void mileageChanged(QLineEdit* box);
    void showCustomsMessage();
    void calculateSv1();

    // Leave handlers: each reads its box, stores the number in the case and answers whether it read.
    bool leaveNumberBox(QLineEdit* box);
    bool leaveServiceYears();
    void failNumber(QLineEdit* box, QLineEdit* focusTo = nullptr);
    std::optional<double> numberIn(const QLineEdit* box) const;
    // The inputs of the market value as the boxes show them.
    MarketValueInputs shownInputs() const;

    // The Ukrainian text of a caption: line kBaseCalculation + n of the interface text table (Russian without it).
    QString ua(int n, const char* russian) const;

    CaseState& m_case;
    ReferenceData& m_reference;
    const RunSettings& m_settings;
    bool m_ukr;
    bool m_loading = false;
    bool m_inLeave = false;
    bool m_leaving = false;
};

} // namespace qvx
