// The history window "История версий": the issued versions of the conclusion (number, date, checksum, experts)
// and the difference between any two of them.
#pragma once

#include "case/issue_history.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace qvx {

class IssueHistoryDialog : public QDialog {
    Q_OBJECT

public:
    // Shows the history; the comparison starts with the last version against the one before it.
    explicit IssueHistoryDialog(const IssueHistory& history, QWidget* parent = nullptr);

    // Compares version `before` with version `after` (by their numbers).
    void compare(int before, int after);

private:
    QTableWidget* tblVersions = nullptr;
    QLabel* lblFrom = nullptr;
    QComboBox* cmbFrom = nullptr;
    QLabel* lblTo = nullptr;
    QComboBox* cmbTo = nullptr;
    QPlainTextEdit* memDifference = nullptr;
    QPushButton* btnClose = nullptr;

    void showDifference();

    IssueHistory m_history;
};

} // namespace qvx
