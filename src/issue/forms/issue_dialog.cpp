// The issue window "Выдать заключение": what is about to be issued, and for a later version how it stands to the
// one before (a replacement or a supplement).
#include "issue/forms/issue_dialog.h"

#include "issue/document_signer.h"
#include "text/dates.h"
#include "widgets/caption_name.h"
#include "widgets/file_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qvx {

// Builds every widget and wires the enabling rules. `previous` is read only here, for the two mark
// texts; only whether it was null is kept (m_later), so the pointer need not outlive the
// constructor.
IssueDialog::IssueDialog(const QStringList& summary, const IssuedVersion* previous, const QString& tokenModule,
                         QWidget* parent)
    : QDialog(parent), m_tokenModule(tokenModule), m_later(previous != nullptr)
{
    setObjectName(QStringLiteral("frmIssue"));
    setWindowTitle(tr("Выдать заключение"));
    // Each summary line becomes one line of the label, and the text can be selected with the
    // mouse.
    lblSummary = new QLabel(summary.join(u'\n'), this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    lblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    gbMark = new QGroupBox(tr("Отметка на первой странице"), this);
    gbMark->setObjectName(QStringLiteral("gbMark"));
    // Both mark buttons share one group box as parent, and both key source buttons share another,
    // so Qt's auto-exclusive radio buttons let only one of each pair be checked.
    rbReplacement = new QRadioButton(gbMark);
    rbReplacement->setObjectName(QStringLiteral("rbReplacement"));
    rbSupplement = new QRadioButton(gbMark);
    rbSupplement->setObjectName(QStringLiteral("rbSupplement"));
    if (previous) {
        rbReplacement->setText(tr("Взамен версии %1").arg(previous->version));
        rbSupplement->setText(tr("Дополнение к заключению № %1 от %2")
                                  .arg(previous->conclusionNumber, FormatDate(previous->conclusionDate)));
    }
    // Replacement is the default mark. For a first version the box is hidden, and mark() ignores
    // the buttons altogether.
    rbReplacement->setChecked(true);
    auto* markLayout = new QVBoxLayout(gbMark);
    markLayout->addWidget(rbReplacement);
    markLayout->addWidget(rbSupplement);
    gbMark->setVisible(m_later);
    gbSign = new QGroupBox(tr("Подпись эксперта"), this);
    gbSign->setObjectName(QStringLiteral("gbSign"));
    chbSign = new QCheckBox(tr("Подписать сертификатом эксперта"), gbSign);
    chbSign->setObjectName(QStringLiteral("chbSign"));
    rbKeyFile = new QRadioButton(tr("Файл ключа PKCS#12"), gbSign);
    rbKeyFile->setObjectName(QStringLiteral("rbKeyFile"));
    rbKeyFile->setChecked(true);
    rbToken = new QRadioButton(tr("Токен PKCS#11"), gbSign);
    rbToken->setObjectName(QStringLiteral("rbToken"));
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(rbKeyFile);
    sourceRow->addWidget(rbToken);
    sourceRow->addStretch(1);
    edtKeyFile = new QLineEdit(gbSign);
    edtKeyFile->setObjectName(QStringLiteral("edtKeyFile"));
    btnKeyFile = new QPushButton(tr("Обзор…"), gbSign);
    btnKeyFile->setObjectName(QStringLiteral("btnKeyFile"));
    edtPassword = new QLineEdit(gbSign);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(edtKeyFile, 1);
    keyRow->addWidget(btnKeyFile);
    lblTokenState = new QLabel(gbSign);
    lblTokenState->setObjectName(QStringLiteral("lblTokenState"));
    lblTokenState->setWordWrap(true);
    // This text stays until findTokenKeys() first runs, which replaces it with the module and any
    // reason the keys could not be read.
    lblTokenState->setText(m_tokenModule.isEmpty() ? tr("Модуль токена не задан: укажите его в окне \"Опции\".")
                                                   : tr("Модуль: %1").arg(QDir::toNativeSeparators(m_tokenModule)));
    cmbKeyLabel = new QComboBox(gbSign);
    cmbKeyLabel->setObjectName(QStringLiteral("cmbKeyLabel"));
    // The combo is editable so a label can be typed when the token lists nothing. NoInsert keeps
    // typed text out of the item list, and keyLabel() reads it through currentText().
    cmbKeyLabel->setEditable(true);
    cmbKeyLabel->setInsertPolicy(QComboBox::NoInsert);
    CaptionName::nameTypingLine(cmbKeyLabel);
    btnFindKeys = new QPushButton(tr("Найти ключи"), gbSign);
    btnFindKeys->setObjectName(QStringLiteral("btnFindKeys"));
    // Not auto-default, so taking focus does not make this the button that Enter activates.
    btnFindKeys->setAutoDefault(false);
    auto* labelRow = new QHBoxLayout;
    labelRow->addWidget(cmbKeyLabel, 1);
    labelRow->addWidget(btnFindKeys);
    edtPin = new QLineEdit(gbSign);
    edtPin->setObjectName(QStringLiteral("edtPin"));
    edtPin->setEchoMode(QLineEdit::Password);
    auto* signLayout = new QFormLayout(gbSign);
    signLayout->addRow(chbSign);
    signLayout->addRow(sourceRow);
    signLayout->addRow(tr("Файл ключа:"), keyRow);
    signLayout->addRow(tr("Пароль:"), edtPassword);
    signLayout->addRow(lblTokenState);
    signLayout->addRow(tr("Ключ на токене:"), labelRow);
    signLayout->addRow(tr("PIN-код:"), edtPin);
    // Recomputes the enabling from the check box and the source. With signing off, every control
    // below the check box is off. With it on, either the file row and password or the label row
    // and PIN are on. Find keys is on only when a module is set.
    const auto follow = [this] {
        const bool sign = chbSign->isChecked();
        const bool token = rbToken->isChecked();
        rbKeyFile->setEnabled(sign);
        rbToken->setEnabled(sign);
        for (QWidget* w : std::initializer_list<QWidget*>{edtKeyFile, btnKeyFile, edtPassword}) {
            w->setEnabled(sign && !token);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{cmbKeyLabel, edtPin}) {
            w->setEnabled(sign && token);
        }
        btnFindKeys->setEnabled(sign && token && !m_tokenModule.isEmpty());
        // The token's keys are read the first time it is chosen.
        if (sign && token && !m_tokenRead && !m_tokenModule.isEmpty()) {
            // m_tokenRead is set by findTokenKeys() itself, so switching the source back and forth
            // reads the token only once; the button reads it again on demand.
            findTokenKeys();
        }
    };
    // rbToken's toggled signal also fires when it is unchecked, so choosing the key file reruns
    // follow as well; rbKeyFile needs no connection of its own.
    connect(chbSign, &QCheckBox::toggled, this, follow);
    connect(rbToken, &QRadioButton::toggled, this, follow);
    connect(btnFindKeys, &QPushButton::clicked, this, &IssueDialog::findTokenKeys);
    // Run once by hand for the initial state. The check box starts unchecked, so everything below
    // it starts disabled and no token is read at construction.
    follow();
    // The file dialog opens in the folder of the file already named. An empty path means it was
    // cancelled, and the field keeps what it had.
    connect(btnKeyFile, &QPushButton::clicked, this, [this] {
        const QString path =
            FileDialogs::openFile(this, tr("Файл ключа эксперта"), QFileInfo(edtKeyFile->text()).absolutePath(),
                                  tr("Ключи PKCS#12 (*.p12 *.pfx)"));
        if (!path.isEmpty()) {
            edtKeyFile->setText(path);
        }
    });
    btnsIssue = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btnsIssue->setObjectName(QStringLiteral("btnsIssue"));
    btnsIssue->button(QDialogButtonBox::Ok)->setText(tr("Выдать"));
    btnsIssue->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
    // Ok only closes with accept(); nothing is checked here, and the caller reads the choices
    // afterwards through the accessors.
    connect(btnsIssue, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(btnsIssue, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    layout->addWidget(gbMark);
    layout->addWidget(gbSign);
    layout->addWidget(btnsIssue);
    setMinimumWidth(480);
}

IssueMark IssueDialog::mark() const
{
    // Only a later version has a mark. For the first version None is returned, whatever the hidden
    // buttons hold.
    if (!m_later) {
        return IssueMark::None;
    }
    return rbSupplement->isChecked() ? IssueMark::Supplement : IssueMark::Replacement;
}

bool IssueDialog::signRequested() const
{
    return chbSign->isChecked();
}

IssueDialog::KeySource IssueDialog::keySource() const
{
    return rbToken->isChecked() ? KeySource::Token : KeySource::File;
}

QString IssueDialog::keyLabel() const
{
    // Trimmed, so spaces around a typed or listed label do not count. pin() and password() return
    // the text exactly as typed.
    return cmbKeyLabel->currentText().trimmed();
}

QString IssueDialog::pin() const
{
    return edtPin->text();
}

// Runs from follow() or from the button. The typed label survives the refresh, and an empty or
// failing list leaves the state label saying why.
void IssueDialog::findTokenKeys()
{
    // Set first, so this call counts as the read even when it fails; follow() then no longer reads
    // the token on its own.
    m_tokenRead = true;
    // Saved before clear(), which also empties the editable combo's text.
    const QString typed = cmbKeyLabel->currentText();
    QString why;
    const QList<TokenCertificate> found = ListTokenCertificates(m_tokenModule, &why);
    cmbKeyLabel->clear();
    for (const TokenCertificate& c : found) {
        cmbKeyLabel->addItem(c.label);
        // Each label's tooltip holds its certificate subject.
        cmbKeyLabel->setItemData(cmbKeyLabel->count() - 1, c.subject, Qt::ToolTipRole);
    }
    // Example: typing "exp1" when "exp1" and "exp2" are found reselects "exp1". Typing "x" when it
    // is found nowhere keeps "x" in the edit. Typing nothing when keys are found leaves the first
    // label current, which the combo selects when items are added to it while it is empty.
    const int again = cmbKeyLabel->findText(typed);
    if (again >= 0) {
        cmbKeyLabel->setCurrentIndex(again);
    } else if (!typed.isEmpty() || found.isEmpty()) {
        cmbKeyLabel->setEditText(typed);
    }
    const QString module = tr("Модуль: %1").arg(QDir::toNativeSeparators(m_tokenModule));
    // The reason reported by ListTokenCertificates takes precedence over the note that the token
    // holds no certificates.
    if (!why.isEmpty()) {
        lblTokenState->setText(module + u'\n' + why);
    } else if (found.isEmpty()) {
        lblTokenState->setText(module + u'\n' + tr("На токене нет сертификатов: введите метку ключа."));
    } else {
        lblTokenState->setText(module);
    }
}

QString IssueDialog::keyFile() const
{
    return edtKeyFile->text().trimmed();
}

QString IssueDialog::password() const
{
    return edtPassword->text();
}

} // namespace qvx
