// The issue window "Выдать заключение": what is about to be issued, and for a later version how it stands to the
// one before (a replacement or a supplement).
#pragma once

#include "case/issue_history.h"

#include <QDialog>

class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace qvx {

class IssueDialog : public QDialog {
    Q_OBJECT

public:
    // `summary`: the lines that say what is issued (version, number, experts, file); `previous`, for a later
    // version, the version before it.
    IssueDialog(const QStringList& summary, const IssuedVersion* previous, QWidget* parent = nullptr);

    // The mark the user chose (None for the first version).
    IssueMark mark() const;

private:
    QLabel* lblSummary = nullptr;
    QGroupBox* gbMark = nullptr;
    QRadioButton* rbReplacement = nullptr;
    QRadioButton* rbSupplement = nullptr;
    QDialogButtonBox* btnsIssue = nullptr;
    bool m_later = false;
};

} // namespace qvx
