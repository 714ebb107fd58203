// The bulletin browser "Tarvelin. Выпуск №60. Выбор ценовых данных": category, make, model, year and price.
#pragma once

#include "bulletin/bulletin_data.h"
#include "bulletin/forms/bulletin_list_box.h"

#include <QDialog>
#include <QMetaMethod>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolBar;

namespace qvx {

struct CaseState;
struct BulletinReference;
struct RunSettings;

class BulletinBrowser : public QDialog {
    Q_OBJECT

public:
    // Edits the case's bulletin selection, normative mileage, hand-over values and equipment lists; reads the
    // bulletin of the reference data. The references outlive the dialog.
    BulletinBrowser(CaseState& c, const BulletinReference& reference, const RunSettings& settings,
                    QWidget* parent = nullptr);
    ~BulletinBrowser() override;

    // Rebuilds the make list.
    void FillMarka();
    // Selects make 0 when none is selected, rebuilds the model list and selects model 0.
    void FillModel();
    // The model-change check: false when the user kept the previous model.
    bool changemodel();
    // Recomputes the equipment correction for the selected year row and price column.
    void UpdateComplectation();

    // What the caller reads after the dialog closed.
    BulletinData& data() { return *m_data; }
    QString selectedYearRow() const;
    bool offersChosen() const;
    // The chosen column of the selected row: the offers or the sales price, US dollars; empty without a row.
    QString selectedPrice() const;
    QString selectedMake() const;
    QString selectedModel() const;
    int categoryIndex() const;
    double pendingVariantPercent() const { return m_pendingPercent; }
    bool variantChosen() const { return m_variantChosen; }

    // What the receivers of the request signals call back with.
    // The new-vehicle list closed with a priced model (its values are in the case's hand-over values): the
    // browser closes with 111.
    void takeNewVehiclePrice();
    // The execution-variants dialog chose a percentage.
    void takeVariantPercent(double percent);
    // The equipment dialog was confirmed, or the modification view closed: the correction again.
    void equipmentChanged();

signals:
    // The dialogs of other steps the browser opens; a command stays disabled while no receiver is connected
    // when the dialog is shown (the main window connects the ones the program has).
    void newVehiclesRequested();
    void modificationsRequested(int makeIndex, int modelIndex);
    void equipmentRequested(const QString& make, const QString& model, int price, int year);
    void variantsRequested(const QString& remark);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void reject() override;

private:
    // Controls.
    QToolBar* tbBullet = nullptr;
    QAction* btnNewAuto = nullptr;
    QAction* btnModific = nullptr;
    QAction* btnComplect = nullptr;
    QAction* btnIspoln = nullptr;
    QAction* btnPrint = nullptr;
    QAction* btnKalk = nullptr;
    QLabel* lblKategor = nullptr;
    QComboBox* cmbKategoria = nullptr;
    QLabel* lblMarka = nullptr;
    BulletinListBox* lbxMarka = nullptr;
    QLabel* lblModel = nullptr;
    BulletinListBox* lbxModel = nullptr;
    QLabel* lblYear = nullptr;
    QLabel* lblPred = nullptr;
    QLabel* lblProd = nullptr;
    BulletinListBox* lbxYear = nullptr;
    QGroupBox* rgts = nullptr;
    QRadioButton* rbPr1 = nullptr;
    QRadioButton* rbpr2 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* b_Rem = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblProbegIndex = nullptr;
    QLabel* lblAddComplectation = nullptr;
    QLineEdit* edtAddComplectation = nullptr;
    QCheckBox* cb_Complect = nullptr;

    // Detail captions and values.
    QLabel* lblTypeDvCapt = nullptr;
    QLabel* lblTypeDv = nullptr;
    QLabel* lblObDvCapt = nullptr;
    QLabel* lblObDv = nullptr;
    QLabel* lblDvsCapt = nullptr;
    QLabel* lblDvsHp = nullptr;
    QLabel* lblDvsKw = nullptr;
    QLabel* lblPrivodCapt = nullptr;
    QLabel* lblPrivod = nullptr;
    QLabel* lblKuzovCapt = nullptr;
    QLabel* lblKuzov = nullptr;
    QLabel* lblMassaCapt = nullptr;
    QLabel* lblMassa = nullptr;
    QLabel* lblFullMassaCapt = nullptr;
    QLabel* lblFullMassa = nullptr;
    QLabel* lblAnalogCapt = nullptr;
    QLabel* lblAnalog = nullptr;
    QLabel* lblKoefCapt = nullptr;
    QLabel* lblKoef = nullptr;
    QLabel* lblNewPriceCapt = nullptr;
    QLabel* lblNewPrice = nullptr;
    QLabel* lblIdentCapt = nullptr;
    QLabel* lblIdent = nullptr;
    QLabel* lblProbegCapt = nullptr;
    QLabel* lblProbeg = nullptr;
    QLabel* lblNormProbegCapt = nullptr;
    QLabel* lblNormProbeg = nullptr;
    QLabel* lblOilEngineCapt = nullptr;
    QLabel* lblOilEngine = nullptr;
    QLabel* lblOilMechCapt = nullptr;
    QLabel* lblOilMech = nullptr;
    QLabel* lblOilAutoCapt = nullptr;
    QLabel* lblOilAuto = nullptr;
    QLabel* lblCoolantCapt = nullptr;
    QLabel* lblCoolant = nullptr;

    void buildControls();
    // The parts of buildControls(), each creating its controls in their tab order and returning its layout.
    void buildToolbar();
    QHBoxLayout* buildLists();
    QHBoxLayout* buildPriceKindRow();
    QWidget* buildDetails();
    void connectLists();
    // The controls' makers: a control under the dialog (an action on the toolbar) named as its member.
    QLabel* label(QLabel*& member, const char* name, const QString& text);
    BulletinListBox* list(BulletinListBox*& member, const char* name);
    QAction* action(QAction*& member, const char* name, const QString& caption, const QString& hint);
    QPushButton* button(QPushButton*& member, const char* name, const QString& caption);
    void bindKeys();
    void applyUkrainianTexts();
    void activate();
    void reportLoadProblems();

    void categoryChanged();
    void makeChanged();
    void modelChanged();
    void yearChanged();
    void fillYearList();
    void showDetails();
    void showYearRows();
    void recordChanged();
    void refreshEquipmentFlag();
    void selectRow(BulletinListBox* list, int row);

    void confirm();
    void newVehicles();
    void modifications();
    void complectation();
    void variants();
    void showRemark();
    void printSheet();
    void calculator();

    int makeIndex() const;
    int modelIndex() const;
    int yearIndex() const;

    // Whether a receiver is connected to the request signal.
    template <typename Signal> bool receives(Signal signal) const
    {
        return isSignalConnected(QMetaMethod::fromSignal(signal));
    }

    CaseState& m_case;
    const BulletinReference& m_reference;
    const RunSettings& m_settings;
    bool m_ukr;
    std::unique_ptr<BulletinData> m_data;
    QTimer* m_blink = nullptr;
    bool m_activated = false;
    bool m_updating = false;
    bool m_hasModifications = false;
    // The present options as the last recomputation revalued them (percentage items for the shown price).
    QStringList m_revaluedOptions;
    double m_pendingPercent = 0;
    bool m_variantChosen = true;
};

// The main window's "Бюллетень": the browser for looking only; nothing is taken into the case (it works on a copy).
void OpenBulletinBrowser(QWidget* parent, const CaseState& c, BulletinReference& reference,
                         const RunSettings& settings);

} // namespace qvx
