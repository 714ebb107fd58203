// The service window "Отладочная информация": the case text as a case file would hold it.
#include "case/forms/case_text_dialog.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qvx {

CaseTextDialog::CaseTextDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSaveLoad"));
    setWindowTitle(QStringLiteral("Отладочная информация"));
    resize(640, 600);
    memCaseText = new QPlainTextEdit(this);
    memCaseText->setObjectName(QStringLiteral("memCaseText"));
    memCaseText->setAccessibleName(tr("Содержимое файла заключения"));
    memCaseText->setReadOnly(true);
    memCaseText->setTabChangesFocus(true);
    memCaseText->setLineWrapMode(QPlainTextEdit::NoWrap);
    memCaseText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memCaseText);
}

void CaseTextDialog::showCase(const QStringList& lines)
{
    // The text is made in memory: nothing is written to the current folder.
    memCaseText->setPlainText(lines.join(u'\n'));
}

} // namespace qvx
