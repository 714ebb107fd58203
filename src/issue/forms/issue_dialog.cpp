// The issue window "Выдать заключение": what is about to be issued, and for a later version how it stands to the
// one before (a replacement or a supplement).
#include "issue/forms/issue_dialog.h"

#include "text/dates.h"
#include "widgets/file_dialog.h"

#include <QCheckBox>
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

IssueDialog::IssueDialog(const QStringList& summary, const IssuedVersion* previous, QWidget* parent)
    : QDialog(parent), m_later(previous != nullptr)
{
    setObjectName(QStringLiteral("frmIssue"));
    setWindowTitle(tr("Выдать заключение"));
    lblSummary = new QLabel(summary.join(u'\n'), this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    lblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    gbMark = new QGroupBox(tr("Отметка на первой странице"), this);
    gbMark->setObjectName(QStringLiteral("gbMark"));
    rbReplacement = new QRadioButton(gbMark);
    rbReplacement->setObjectName(QStringLiteral("rbReplacement"));
    rbSupplement = new QRadioButton(gbMark);
    rbSupplement->setObjectName(QStringLiteral("rbSupplement"));
    if (previous) {
        rbReplacement->setText(tr("Взамен версии %1").arg(previous->version));
        rbSupplement->setText(tr("Дополнение к заключению № %1 от %2")
                                  .arg(previous->conclusionNumber, FormatDate(previous->conclusionDate)));
    }
    rbReplacement->setChecked(true);
    auto* markLayout = new QVBoxLayout(gbMark);
    markLayout->addWidget(rbReplacement);
    markLayout->addWidget(rbSupplement);
    gbMark->setVisible(m_later);
    gbSign = new QGroupBox(tr("Подпись эксперта"), this);
    gbSign->setObjectName(QStringLiteral("gbSign"));
    chbSign = new QCheckBox(tr("Подписать сертификатом эксперта (файл ключа PKCS#12)"), gbSign);
    chbSign->setObjectName(QStringLiteral("chbSign"));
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
    auto* signLayout = new QFormLayout(gbSign);
    signLayout->addRow(chbSign);
    signLayout->addRow(tr("Файл ключа:"), keyRow);
    signLayout->addRow(tr("Пароль:"), edtPassword);
    const auto follow = [this] {
        edtKeyFile->setEnabled(chbSign->isChecked());
        btnKeyFile->setEnabled(chbSign->isChecked());
        edtPassword->setEnabled(chbSign->isChecked());
    };
    connect(chbSign, &QCheckBox::toggled, this, follow);
    follow();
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
    if (!m_later) {
        return IssueMark::None;
    }
    return rbSupplement->isChecked() ? IssueMark::Supplement : IssueMark::Replacement;
}

bool IssueDialog::signRequested() const
{
    return chbSign->isChecked();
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
