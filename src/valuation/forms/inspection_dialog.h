// The dialog "Формулировка факта осмотра ТС": the inspection sentence of the report (date, time of day,
// lighting, place, persons present) and whether the report inserts it and the standard wording.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qvx {

class LongDateEdit;
struct CaseState;
struct ReferenceData;
struct RunSettings;

// Stores into the case: leaving a box stores its value, closing in any way stores the date, the four texts and
// the inspection-sentence flag again; "Установить" also stores the standard-wording flag, which changes on no
// other path. An inspection not recorded yet shows an empty date and empty texts (the wording's lists and the
// sample person only offer themselves) and stays so until the user chooses.
class InspectionDialog : public QDialog {
    Q_OBJECT

public:
    InspectionDialog(CaseState& c, const ReferenceData& reference, const RunSettings& settings,
                     QWidget* parent = nullptr);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* lblLead = nullptr;
    LongDateEdit* dtOsmotr = nullptr;
    QLabel* lblPreposition = nullptr;
    QComboBox* cbVSutok = nullptr;
    QLabel* lblTimeOfDay = nullptr;
    QComboBox* cbOsvech = nullptr;
    QLabel* lblLighting = nullptr;
    QComboBox* cbTerrito = nullptr;
    QLabel* lblPresence = nullptr;
    QLineEdit* edtPrisut = nullptr;
    QCheckBox* cbtInsert = nullptr;
    QCheckBox* cbtInsertSTD = nullptr;
    QPushButton* btnSet = nullptr;
    QPushButton* btnExit = nullptr;

    void storeDate();
    void storeTexts();
    void storeInsert();

    CaseState& m_case;
    bool m_activated = false;
};

} // namespace qvx
