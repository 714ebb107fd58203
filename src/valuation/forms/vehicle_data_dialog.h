// The vehicle window "Метрические данные транспортного средства": the first step of the work, where the vehicle
// record of the case is filled by hand or from the bulletin.
#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qvx {

class SaleOffersDialog;

struct CaseState;
struct ReferenceData;
struct RunSettings;
class BulletinBrowser;

class VehicleDataDialog : public QDialog {
    Q_OBJECT

public:
    // The service life, in full years, past which "Далее" asks whether it is meant.
    static constexpr int kLikelyServiceYears = 100;

    // Edits the vehicle record, the dates and the service life of the case. The references outlive the
    // dialog, which is created for one use; it ends with 30 (on to the introduction) or 0 (closed).
    VehicleDataDialog(CaseState& c, const ReferenceData& reference, const RunSettings& settings,
                      QWidget* parent = nullptr);
    // The fields go with the window: nothing is stored while they are destroyed.
    ~VehicleDataDialog() override { m_showing = true; }

    // Stores every field into the case (as on Enter).
    void storeAll();
    // "Перейти к формулировкам вопросов": stores everything and closes with 30.
    void next();
    // F10: the bulletin browser and the take-over of its choice.
    void takeFromBulletin();
    void openOffers();
    // F11: the own category.
    void ownCategory();

signals:
    // The offers window is about to open: receivers connect its archive search.
    void offersOpening(SaleOffersDialog* dialog);
    // The bulletin browser is about to open: receivers connect the dialogs of other steps it offers.
    void bulletinOpening(BulletinBrowser* browser);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Controls.
    QLabel* lblKategor = nullptr;
    QComboBox* cmbKategoria = nullptr;
    QPushButton* btnOther = nullptr;
    QLabel* lblMarka = nullptr;
    QLineEdit* edtMarka = nullptr;
    QPushButton* btnBullet = nullptr;
    QPushButton* btnOffers = nullptr;
    QLabel* lblDvigok = nullptr;
    QRadioButton* rbBenzin = nullptr;
    QRadioButton* rbDiesel = nullptr;
    QPushButton* btnObDv = nullptr;
    QLineEdit* edtObDv = nullptr;
    QLabel* lblKuzov = nullptr;
    QComboBox* cmbKuzov = nullptr;
    QLabel* lblVes = nullptr;
    QLabel* lblVesNote = nullptr;
    QSpinBox* sedVes = nullptr;
    QLabel* lblGruz = nullptr;
    QLabel* lblGruzNote = nullptr;
    QSpinBox* sedGruz = nullptr;
    QRadioButton* rbOtech = nullptr;
    QRadioButton* rbZarub = nullptr;
    QLabel* lblColor = nullptr;
    QComboBox* cmbColor = nullptr;
    QRadioButton* rbRegNomer = nullptr;
    QRadioButton* rbTranzit = nullptr;
    QLineEdit* edtGosNomer = nullptr;
    QPushButton* btnYear = nullptr;
    QLabel* lblYearNote = nullptr;
    QSpinBox* sedGodVyp = nullptr;
    QRadioButton* rbVin = nullptr;
    QRadioButton* rbNomKuzov = nullptr;
    QLineEdit* edtVin = nullptr;
    QLabel* lblPlecho = nullptr;
    QRadioButton* rbShort = nullptr;
    QRadioButton* rbLong = nullptr;
    QLabel* lblNomDv = nullptr;
    QLineEdit* edtNomDv = nullptr;
    QLabel* lblNomSh = nullptr;
    QLineEdit* edtNomSh = nullptr;
    QLabel* lblNomRa = nullptr;
    QLineEdit* edtNomRa = nullptr;
    QRadioButton* rbSvReg = nullptr;
    QRadioButton* rbTehPas = nullptr;
    QLineEdit* edtTehPas = nullptr;
    QLabel* lblVladel = nullptr;
    QLineEdit* edtVladel = nullptr;
    QLabel* lblAdres = nullptr;
    QLineEdit* edtAdres = nullptr;
    QLabel* lblDateReg = nullptr;
    QDateEdit* dtpDateReg = nullptr;
    QLabel* lblDateMade = nullptr;
    QDateEdit* dtpDateMade = nullptr;
    QLabel* lblDateOcen = nullptr;
    QDateEdit* dtpDateOcen = nullptr;
    QLabel* lblFullYear = nullptr;
    QSpinBox* sedFullYear = nullptr;
    QLabel* lblFullMonth = nullptr;
    QDoubleSpinBox* sedFullMonth = nullptr;
    QPushButton* btnOsmotr = nullptr;
    QPushButton* btnCalc = nullptr;
    QPushButton* btnNext = nullptr;
    // The warning that the valuation date is more than a year after the bulletin's issue.
    QLabel* lblBulletinAge = nullptr;
    QPushButton* btnClose = nullptr;

    void build();
    // The parts of build(): the two columns and the button row, each creating its controls in their tab order
    // and returning its layout; then the captions' links and the fields' handlers.
    QGridLayout* buildLeftColumn();
    QGridLayout* buildRightColumn();
    QHBoxLayout* buildButtonRow();
    void linkCaptions();
    void connectFields();
    void bindKeys();
    void applyUkrainianTexts();
    void showRecord(bool yearChangeApplies);
    void enableByCategory();
    void showBulletinMark();
    // The bulletin's age at the valuation date shown: its warning, or nothing.
    void showBulletinAge();
    void showOwnCategory();
    // Leaving the displacement field: false (with the message, the focus kept) when it is not a whole number.
    bool storeDisplacement(bool tell);
    void makeEdited();
    void yearChanged();
    void datesChanged();
    void warnOnDateOrder();
    void showServiceLife(int years, double months);
    void displacementDialog();
    void yearDialog();
    void inspection();
    QString ua(int n, const QString& russian) const;

    CaseState& m_case;
    const ReferenceData& m_reference;
    const RunSettings& m_settings;
    bool m_ukr;
    bool m_showing = false;
};

} // namespace qvx
