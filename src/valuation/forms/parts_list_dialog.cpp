// The dialog "Укажите наименование деталей" of the Дз dialog: the names of the restored body parts.
#include "valuation/forms/parts_list_dialog.h"
#include "widgets/function_keys.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvx {

PartsListDialog::PartsListDialog(const QStringList& parts, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmDetali"));
    setWindowTitle(tr("Укажите наименование деталей"));
    memDetali = new QPlainTextEdit(this);
    memDetali->setObjectName(QStringLiteral("memDetali"));
    memDetali->setAccessibleName(tr("Наименования деталей"));
    // A name a line: Tab goes on to the buttons.
    memDetali->setTabChangesFocus(true);
    memDetali->setPlainText(parts.join(u'\n'));
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(tr("Отмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memDetali, 1);
    layout->addLayout(buttons);
    resize(420, 300);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter starts a new line of the list: Ctrl+Enter accepts it.
    bindAcceptKey(this, btnOk);
}

QStringList PartsListDialog::parts() const
{
    QStringList lines = memDetali->toPlainText().split(u'\n');
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    return lines;
}

void PartsListDialog::done(int result)
{
    if (result != QDialog::Accepted) {
        memDetali->clear();
    }
    QDialog::done(result);
}

} // namespace qvx
