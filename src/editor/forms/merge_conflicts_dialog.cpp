// The window of a rebuild's conflicts: paragraphs the appraiser edited that the new build changed too.
#include "editor/forms/merge_conflicts_dialog.h"
#include "widgets/function_keys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvx {

// Each conflict gets a default resolution and an unresolved mark. "Применить" stays disabled until
// every conflict's mark is set by a button or an edit.
MergeConflictsDialog::MergeConflictsDialog(const QList<MergeConflict>& conflicts, const QStringList& changedValues,
                                           QWidget* parent)
    : QDialog(parent), m_conflicts(conflicts)
{
    setObjectName(QStringLiteral("frmMergeConflicts"));
    setWindowTitle(tr("Перестроение: исправления эксперта и новый текст"));
    m_resolutions.resize(conflicts.size());
    m_resolved.fill(false, conflicts.size());

    lblChanged = new QLabel(this);
    lblChanged->setObjectName(QStringLiteral("lblChanged"));
    lblChanged->setWordWrap(true);
    // With no changed values a general sentence is shown. Otherwise the values are joined, for
    // example "Изменились данные: Цвет: серый → белый; Год: 2010 → 2011."
    lblChanged->setText(changedValues.isEmpty() ? tr("Эти абзацы исправлены вручную, а новое построение их изменило.")
                                                : tr("Изменились данные: %1.").arg(changedValues.join(u"; ")));
    lbxConflicts = new QListWidget(this);
    lbxConflicts->setObjectName(QStringLiteral("lbxConflicts"));
    lbxConflicts->setMaximumWidth(260);
    edtMine = new QPlainTextEdit(this);
    edtMine->setObjectName(QStringLiteral("edtMine"));
    edtBuilt = new QPlainTextEdit(this);
    edtBuilt->setObjectName(QStringLiteral("edtBuilt"));
    edtBuilt->setReadOnly(true);
    // The expert's paragraph may hold a tab: Ctrl+Tab leaves it; the new text is only read.
    leaveWithCtrlTab(edtMine);
    edtBuilt->setTabChangesFocus(true);
    lbxConflicts->setAccessibleName(tr("Абзацы с расхождениями"));
    edtMine->setAccessibleName(tr("Текст эксперта"));
    edtBuilt->setAccessibleName(tr("Текст нового построения"));
    btnTakeMine = new QPushButton(tr("Оставить текст эксперта"), this);
    btnTakeMine->setObjectName(QStringLiteral("btnTakeMine"));
    btnTakeBuilt = new QPushButton(tr("Взять новый текст"), this);
    btnTakeBuilt->setObjectName(QStringLiteral("btnTakeBuilt"));
    btnOk = new QPushButton(tr("Применить"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(tr("Отмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* sides = new QGridLayout;
    sides->addWidget(new QLabel(tr("Текст эксперта (его можно исправить):"), this), 0, 0);
    sides->addWidget(new QLabel(tr("Новый текст:"), this), 0, 1);
    sides->addWidget(edtMine, 1, 0);
    sides->addWidget(edtBuilt, 1, 1);
    sides->addWidget(btnTakeMine, 2, 0);
    sides->addWidget(btnTakeBuilt, 2, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(lbxConflicts);
    middle->addLayout(sides, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblChanged);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    resize(1000, 560);

    // The items are created empty, and refresh() fills in their text. They must exist before
    // refresh(), which calls item(i) for every conflict.
    for (int i = 0; i < conflicts.size(); ++i) {
        lbxConflicts->addItem(QString());
    }
    // This is connected before setCurrentRow(0), so selecting the first row shows the first
    // conflict. With no conflicts no row is selected, m_current stays -1, and refresh() enables
    // "Применить" because m_resolved holds no false.
    connect(lbxConflicts, &QListWidget::currentRowChanged, this, &MergeConflictsDialog::show);
    connect(btnTakeMine, &QPushButton::clicked, this, [this] { choose(ConflictResolution::Mine); });
    connect(btnTakeBuilt, &QPushButton::clicked, this, [this] { choose(ConflictResolution::Built); });
    connect(edtMine, &QPlainTextEdit::textChanged, this, &MergeConflictsDialog::mineEdited);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    refresh();
    lbxConflicts->setCurrentRow(0);
}

QList<ConflictResolution> MergeConflictsDialog::resolutions() const
{
    return m_resolutions;
}

void MergeConflictsDialog::show(int index)
{
    if (index < 0 || index >= m_conflicts.size()) {
        return;
    }
    m_current = index;
    m_showing = true;
    const ConflictResolution& r = m_resolutions[index];
    // The left box shows an edited text if there is one, otherwise the expert's original,
    // including after "Built" was chosen. m_showing keeps these setPlainText calls from reaching
    // mineEdited() as an edit.
    edtMine->setPlainText(r.choice == ConflictResolution::Edited ? r.text : m_conflicts[index].mine);
    edtBuilt->setPlainText(m_conflicts[index].built);
    m_showing = false;
}

void MergeConflictsDialog::choose(ConflictResolution::Choice choice)
{
    if (m_current < 0) {
        return;
    }
    // A button choice stores no text, so choosing "Mine" after editing drops the edit. show() then
    // puts the original text back in the left box.
    m_resolutions[m_current] = {choice, QString()};
    m_resolved[m_current] = true;
    show(m_current);
    refresh();
    // On to the next conflict without a choice.
    for (int i = 0; i < m_resolved.size(); ++i) {
        if (!m_resolved[i]) {
            lbxConflicts->setCurrentRow(i);
            break;
        }
    }
}

void MergeConflictsDialog::mineEdited()
{
    // This skips text loaded by show() and edits made while no conflict is selected.
    if (m_showing || m_current < 0) {
        return;
    }
    const QString text = edtMine->toPlainText();
    // Typing the text back to exactly the expert's original turns the resolution back into "Mine",
    // so an unchanged edit is not reported as "Edited".
    if (text == m_conflicts[m_current].mine) {
        m_resolutions[m_current] = {ConflictResolution::Mine, QString()};
    } else {
        m_resolutions[m_current] = {ConflictResolution::Edited, text};
    }
    m_resolved[m_current] = true;
    refresh();
}

void MergeConflictsDialog::refresh()
{
    for (int i = 0; i < m_conflicts.size(); ++i) {
        QString state = tr("не решено");
        if (m_resolved[i]) {
            switch (m_resolutions[i].choice) {
            case ConflictResolution::Mine:
                state = tr("текст эксперта");
                break;
            case ConflictResolution::Built:
                state = tr("новый текст");
                break;
            case ConflictResolution::Edited:
                state = tr("исправлено");
                break;
            }
        }
        // The head comes from the expert's paragraph, or from the new text when the expert's is
        // empty. It is cut to 40 characters before whitespace is collapsed, giving for example "3.
        // Цвет кузова серый… (не решено)".
        QString head = m_conflicts[i].mine.isEmpty() ? m_conflicts[i].built : m_conflicts[i].mine;
        head = head.left(40).simplified();
        lbxConflicts->item(i)->setText(QStringLiteral("%1. %2… (%3)").arg(i + 1).arg(head, state));
    }
    // "Применить" is enabled only when no conflict is unresolved.
    btnOk->setEnabled(!m_resolved.contains(false));
}

} // namespace qvx
