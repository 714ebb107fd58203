// The issue window "Выдать заключение": what is about to be issued, and for a later version how it stands to the
// one before (a replacement or a supplement).
#pragma once

#include "case/issue_history.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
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
    // Whether the PDF is to be signed, with the PKCS#12 file and its password typed for this issue only.
    bool signRequested() const;
    QString keyFile() const;
    QString password() const;

private:
    QLabel* lblSummary = nullptr;
    QGroupBox* gbMark = nullptr;
    QRadioButton* rbReplacement = nullptr;
    QRadioButton* rbSupplement = nullptr;
    QGroupBox* gbSign = nullptr;
    QCheckBox* chbSign = nullptr;
    QLineEdit* edtKeyFile = nullptr;
    QPushButton* btnKeyFile = nullptr;
    QLineEdit* edtPassword = nullptr;
    QDialogButtonBox* btnsIssue = nullptr;
    bool m_later = false;
};

} // namespace qvx
