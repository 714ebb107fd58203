// The experts dialog "Выбор экспертов": the first and the second expert who sign the conclusion, their titles
// and a preview of the paragraph about them.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qvx {

struct ExpertSelection;
struct ReferenceData;
struct RunSettings;

class ExpertsDialog : public QDialog {
    Q_OBJECT

public:
    // Edits the selection: the experts at once as the lists change, the titles on "Установить" only.
    ExpertsDialog(ExpertSelection& selection, const ReferenceData& reference, const RunSettings& settings,
                  QWidget* parent = nullptr);

    // "Установить": the titles into the selection, and OK.
    void setTitles();

private:
    QLabel* lblFirst = nullptr;
    QComboBox* cbFirst = nullptr;
    QLabel* lblFirstTitle = nullptr;
    QComboBox* cbFirstTitle = nullptr;
    QLabel* lblSecond = nullptr;
    QComboBox* cbSecond = nullptr;
    QLabel* lblSecondTitle = nullptr;
    QComboBox* cbSecondTitle = nullptr;
    QLabel* lblPreview = nullptr;
    QPlainTextEdit* memPreview = nullptr;
    QPushButton* btnSet = nullptr;
    QPushButton* btnExit = nullptr;

    void listsChanged();

    ExpertSelection& m_selection;
    const ReferenceData& m_reference;
    bool m_ukr;
    bool m_filling = false;
};

} // namespace qvx
