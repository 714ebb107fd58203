// The issue window "Выдать заключение": what is about to be issued, and for a later version how it stands to the
// one before (a replacement or a supplement).
#pragma once

#include "case/issue_history.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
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
    // Where the expert's key is.
    enum class KeySource { File, Token };

    // `summary`: the lines that say what is issued (version, number, experts, file); `previous`, for a later
    // version, the version before it; `tokenModule`, the PKCS#11 module of the options (empty: none set).
    IssueDialog(const QStringList& summary, const IssuedVersion* previous, const QString& tokenModule = QString(),
                QWidget* parent = nullptr);

    // The mark the user chose (None for the first version).
    IssueMark mark() const;
    // Whether the PDF is to be signed: with the PKCS#12 file and its password, or with the token's key of the label
    // chosen and its PIN, typed for this issue only.
    bool signRequested() const;
    KeySource keySource() const;
    QString keyFile() const;
    QString password() const;
    QString keyLabel() const;
    QString pin() const;

    // Lists the certificates on the token of the options' module into the key list (their labels); what keeps
    // them from being read is said beside it.
    void findTokenKeys();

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
    QRadioButton* rbKeyFile = nullptr;
    QRadioButton* rbToken = nullptr;
    QLabel* lblTokenState = nullptr;
    QComboBox* cmbKeyLabel = nullptr;
    QPushButton* btnFindKeys = nullptr;
    QLineEdit* edtPin = nullptr;
    QDialogButtonBox* btnsIssue = nullptr;
    QString m_tokenModule;
    bool m_later = false;
    bool m_tokenRead = false;
};

} // namespace qvx
