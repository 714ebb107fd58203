// The dialog "Дополнительное увеличение / уменьшение  стоимости ТС (Дз)": Дз from its four groups of factors.
#pragma once

#include "valuation/increase_decrease.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace qvx {

struct CaseState;
struct ReferenceData;
struct RunSettings;

// Дз from its four groups of factors. The dialog works on the settings of the case and gives them back, with Дз,
// the body-damage percentage and the report's rows, only on "Установить"; "Выйти" and Esc leave the case as it
// was.
class IncreaseDecreaseDialog : public QDialog {
    Q_OBJECT

public:
    // Reads the body-damage list of the program folder (a missing list is said once, and the dialog opens
    // without it) and sets the controls from the case as activation does, the vehicle's age counted to the
    // case's valuation date.
    IncreaseDecreaseDialog(CaseState& c, const ReferenceData& reference, const RunSettings& settings,
                           QWidget* parent = nullptr);

    // The state of the controls and Дз as it stands.
    const DsState& state() const { return m_state; }
    Extended total() const { return m_total; }
    // The parts dialog before it is shown (tests answer it): given, it is called instead of showing
    // PartsListDialog and returns the new parts list.
    std::function<QStringList(const QStringList&)> partsAnswerer;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QGroupBox* cbUp = nullptr;
    QCheckBox* cbUpItem[5] = {};
    QDoubleSpinBox* sedtUp[5] = {};
    QGroupBox* gbDown = nullptr;
    QGroupBox* cbDown1 = nullptr;
    QButtonGroup* down1Buttons = nullptr;
    QRadioButton* rbDown1[4] = {};
    QDoubleSpinBox* sedtDown10 = nullptr;
    QDoubleSpinBox* sedtDown1[3] = {};
    QGroupBox* cbDown2 = nullptr;
    QCheckBox* cbDown2Item[4] = {};
    QDoubleSpinBox* sedtDown2[4] = {};
    QCheckBox* cbCorrozia = nullptr;
    QListWidget* lbCorrozia = nullptr;
    QLabel* lblCorroziaTotal = nullptr;
    QDoubleSpinBox* sedtCorrozia = nullptr;
    QCheckBox* cb8year = nullptr;
    QCheckBox* LMDCheckBox1 = nullptr;
    QLabel* lblTotal = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnCalk = nullptr;

    void build();
    // The parts of build(), one per group box or panel, each creating its controls in their tab order.
    void buildUpBox();
    void buildDownBox();
    void buildDown1Box();
    void buildDown2Box();
    QVBoxLayout* buildDamagePanel();
    QHBoxLayout* buildButtonRow();
    void bindKeys();
    void fillList();
    // The controls from m_state, with their change events held.
    void showState();
    // ComputeDsTotal and the total label; the warning beyond ±30 % on a user's change.
    void recompute(bool messages = true);
    void damageChanged(bool capped);
    void lineChanged(QListWidgetItem* item);
    void down2Changed();
    void confirm();

    CaseState& m_case;
    const RunSettings& m_settings;
    bool m_ukr;
    QStringList m_dictionary;
    DsReference m_reference;
    QString m_missing;
    DsState m_state;
    Extended m_total = 0;
    QStringList m_parts;
    bool m_showing = false;
};

} // namespace qvx
