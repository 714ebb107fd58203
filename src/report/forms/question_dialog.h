// The question dialog "Формулировка вопроса": which question to put (market value or loss of value), the items
// that identify the vehicle in it, and a preview of the question.
#pragma once

#include "report/introduction.h"

#include <QDialog>

#include <array>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qvx {

struct CaseState;
struct ReferenceData;
struct RunSettings;

class QuestionDialog : public QDialog {
    Q_OBJECT

public:
    // Reads the vehicle of the case; the question kind and the items are the dialog's until the caller takes
    // them after OK.
    QuestionDialog(const CaseState& c, const ReferenceData& reference, const RunSettings& settings,
                   QWidget* parent = nullptr);

    // The dialog's state before it is shown: the radio button by the kind (0 the first, 1 the second), the items.
    void setState(int kind, const QuestionItems& items);
    int kind() const;
    QuestionItems items() const { return m_items; }
    QString question() const;

    // Recomputes the preview (after a change of the button or of an item).
    void recompose();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* gbKind = nullptr;
    QRadioButton* rbCost = nullptr;
    QRadioButton* rbUTS = nullptr;
    QLabel* lblPreview = nullptr;
    QPlainTextEdit* memPreview = nullptr;
    QMenu* pmItems = nullptr;
    std::array<QAction*, 10> itemActions{}; // pmGN, pmVIN, pmKuz, pmNDv, pmNSh, pmNRa, pmSvi, pmTPa, pmVla, pmGVy
    QPushButton* btnSet = nullptr;
    QPushButton* btnExit = nullptr;

    void bindKeys();

    const CaseState& m_case;
    const ReferenceData& m_reference;
    const RunSettings& m_settings;
    bool m_ukr;
    QuestionItems m_items{};
};

} // namespace qvx
