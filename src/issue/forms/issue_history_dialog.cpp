// The history window "История версий": the issued versions of the conclusion (number, date, checksum, experts)
// and the difference between any two of them.
#include "issue/forms/issue_history_dialog.h"

#include "issue/version_compare.h"
#include "text/dates.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qvx {

// The history is copied into m_history, because showDifference() later indexes its versions by the
// combos' positions.
IssueHistoryDialog::IssueHistoryDialog(const IssueHistory& history, QWidget* parent)
    : QDialog(parent), m_history(history)
{
    setObjectName(QStringLiteral("frmIssueHistory"));
    setWindowTitle(tr("История версий заключения"));
    // One row per version, in the history's order; the five columns follow the header labels
    // below.
    tblVersions = new QTableWidget(static_cast<int>(history.versions.size()), 5, this);
    tblVersions->setAccessibleName(tr("Выданные версии"));
    tblVersions->setObjectName(QStringLiteral("tblVersions"));
    // The arrow keys move between the cells; Tab goes on to the buttons.
    tblVersions->setTabKeyNavigation(false);
    tblVersions->setHorizontalHeaderLabels(
        {tr("Версия"), tr("Номер"), tr("Выдано"), tr("Контрольная сумма (SHA-256)"), tr("Эксперты")});
    tblVersions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblVersions->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblVersions->verticalHeader()->hide();
    lblFrom = new QLabel(tr("Сравнить версию"), this);
    cmbFrom = new QComboBox(this);
    cmbFrom->setObjectName(QStringLiteral("cmbFrom"));
    lblTo = new QLabel(tr("с версией"), this);
    cmbTo = new QComboBox(this);
    cmbTo->setObjectName(QStringLiteral("cmbTo"));
    // The rows and both combos are filled in the same order, so a combo index is also an index
    // into m_history.versions. Each combo item's data is its version number, which compare() looks
    // up with findData.
    for (int row = 0; row < history.versions.size(); ++row) {
        const IssuedVersion& v = history.versions[row];
        const QStringList cells = {QString::number(v.version), v.conclusionNumber,
                                   v.issuedAt.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                                   v.valuesSha256, v.experts.join(QStringLiteral("; "))};
        for (int column = 0; column < cells.size(); ++column) {
            tblVersions->setItem(row, column, new QTableWidgetItem(cells[column]));
        }
        cmbFrom->addItem(QString::number(v.version), v.version);
        cmbTo->addItem(QString::number(v.version), v.version);
    }
    tblVersions->resizeColumnsToContents();
    memDifference = new QPlainTextEdit(this);
    memDifference->setAccessibleName(tr("Различия версий"));
    memDifference->setObjectName(QStringLiteral("memDifference"));
    memDifference->setReadOnly(true);
    memDifference->setTabChangesFocus(true);
    btnClose = new QPushButton(tr("Закрыть"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* choice = new QHBoxLayout;
    choice->addWidget(lblFrom);
    choice->addWidget(cmbFrom);
    choice->addWidget(lblTo);
    choice->addWidget(cmbTo);
    choice->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tblVersions, 1);
    layout->addLayout(choice);
    layout->addWidget(memDifference, 2);
    layout->addWidget(btnClose, 0, Qt::AlignRight);
    resize(900, 600);

    const int count = static_cast<int>(history.versions.size());
    // Example: with versions 1, 2 and 3 the window opens comparing 2 with 3. With one version,
    // both combos show it. With none, both indices stay -1 and the text stays empty.
    cmbFrom->setCurrentIndex(std::max(0, count - 2));
    cmbTo->setCurrentIndex(std::max(0, count - 1));
    // Connected only after the initial indices are set, so filling and positioning the combos
    // trigger no comparison; the explicit call below makes the first one.
    connect(cmbFrom, &QComboBox::currentIndexChanged, this, &IssueHistoryDialog::showDifference);
    connect(cmbTo, &QComboBox::currentIndexChanged, this, &IssueHistoryDialog::showDifference);
    showDifference();
}

void IssueHistoryDialog::compare(int before, int after)
{
    // A version number that is not in the history makes findData return -1. That clears the
    // selection and, through showDifference(), the difference text.
    cmbFrom->setCurrentIndex(cmbFrom->findData(before));
    cmbTo->setCurrentIndex(cmbTo->findData(after));
    showDifference();
}

void IssueHistoryDialog::showDifference()
{
    // Both indices are rows of m_history.versions (see the constructor); -1 means nothing is
    // selected.
    const int from = cmbFrom->currentIndex();
    const int to = cmbTo->currentIndex();
    if (from < 0 || to < 0) {
        memDifference->clear();
        return;
    }
    // The "from" choice is always passed first, even when it is the later version.
    memDifference->setPlainText(VersionDifferenceText(m_history.versions[from], m_history.versions[to]));
}

} // namespace qvx
