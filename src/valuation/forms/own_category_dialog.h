// The dialog "Другая категория ТС": the user's own vehicle category in the nominative and the genitive case.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qvx {

struct CaseState;
struct RunSettings;

// Shows kat0i and kat0r; leaving a box stores it, "Установить" stores both (in full) and closes with OK.
class OwnCategoryDialog : public QDialog {
    Q_OBJECT

public:
    // The boxes take at most this many characters.
    static constexpr int kNameLength = 33;

    OwnCategoryDialog(CaseState& c, const RunSettings& settings, QWidget* parent = nullptr);

private:
    QLabel* lblNominative = nullptr;
    QLineEdit* LMDEdit1 = nullptr;
    QLabel* lblGenitive = nullptr;
    QLineEdit* LMDEdit2 = nullptr;
    QLabel* lblNote = nullptr;
    QPushButton* btnSet = nullptr;
    QPushButton* btnExit = nullptr;

    void store();

    CaseState& m_case;
};

} // namespace qvx
