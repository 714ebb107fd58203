// The dialog "Коэффициент приведения": Кз and the base model chosen from the sections of "data\pr_koeff.txt".
#pragma once

#include "valuation/reduction_coefficient.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace qvx {

struct CaseState;
struct ReferenceData;
struct RunSettings;

class ReductionCoefficientDialog : public QDialog {
    Q_OBJECT

public:
    // Reads the coefficient file and returns to the section and entry chosen last for this case. The case keeps
    // only that choice; Кз and the base model are the calculation window's to take on OK. The references outlive
    // the dialog.
    ReductionCoefficientDialog(CaseState& c, const ReferenceData& reference, const RunSettings& settings,
                               QWidget* parent = nullptr);

    // False when the file could not be read: the dialog does not open, and loadError() names the file.
    bool isLoaded() const { return m_loaded; }
    QString loadError() const { return m_loadError; }

    // The chosen coefficient (0 before any entry read) and base model: that of the last entry chosen whose section
    // has an entry with the coefficient 1 at or above it; until then the case's.
    double coefficient() const { return m_coefficient; }
    QString baseModel() const { return m_baseModel; }

    // A click on a section (from 0): its entries, the first chosen.
    void chooseSection(int section);
    // A click on an entry (from 0) of the shown section. A coefficient that does not read says so and keeps the
    // previous one; an entry without a base model above it keeps the base model and its label.
    void chooseEntry(int entry);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    QLabel* lblRazdel = nullptr;
    QListWidget* lbRazdel = nullptr;
    QLabel* lblTS = nullptr;
    QLabel* lblKprCaption = nullptr;
    QListWidget* lbTS = nullptr;
    QLabel* lblKpri = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnCalk = nullptr;

    void build();
    void bindKeys();

    CaseState& m_case;
    const RunSettings& m_settings;
    bool m_ukr;
    bool m_loaded = false;
    QString m_loadError;
    ReductionSections m_sections;
    int m_section = -1;
    double m_coefficient = 0;
    QString m_baseModel;
};

} // namespace qvx
