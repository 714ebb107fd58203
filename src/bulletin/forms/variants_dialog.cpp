// The execution variants dialog "Варианты исполнения КТС": the variants a record's remark lists, one to choose.
#include "bulletin/forms/variants_dialog.h"

#include "bulletin/bulletin_data.h"
#include "bulletin/bulletin_reference.h"
#include "widgets/message_box.h"
#include "widgets/modal_result.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qvx {

namespace {

constexpr int kDialogWidth = 595;
constexpr int kNameWidth = 300;
constexpr int kValueWidth = 50;
// The name column takes the dialog's width less this margin (see resizeEvent).
constexpr int kNameMargin = 77;

} // namespace

VariantsDialog::VariantsDialog(const QList<VariantRow>& rows, QString& remembered, const BulletinReference& reference,
                               bool ukr, QWidget* parent)
    : QDialog(parent), m_rows(rows), m_remembered(remembered)
{
    setObjectName(QStringLiteral("form_VariantExecution"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The Ukrainian title is written with a Latin "i", as the program always had it (so is its translation).
    setWindowTitle(tr("Варианты исполнения КТС"));

    grdVariants = new QTableWidget(static_cast<int>(rows.size()), 2, this);
    grdVariants->setObjectName(QStringLiteral("grdVariants"));
    // The arrow keys move between the cells; Tab goes on to the buttons.
    grdVariants->setTabKeyNavigation(false);
    grdVariants->setAccessibleName(tr("Варианты исполнения КТС"));
    grdVariants->horizontalHeader()->hide();
    grdVariants->verticalHeader()->hide();
    grdVariants->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVariants->setSelectionMode(QAbstractItemView::SingleSelection);
    grdVariants->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVariants->setColumnWidth(0, kNameWidth);
    grdVariants->setColumnWidth(1, kValueWidth);
    // Selects the last row whose name equals the remembered one, or the first row when there is no
    // match or nothing is remembered.
    int selected = 0;
    for (int r = 0; r < rows.size(); ++r) {
        grdVariants->setItem(r, 0, new QTableWidgetItem(rows[r].Name));
        grdVariants->setItem(r, 1, new QTableWidgetItem(rows[r].Value));
        if (!remembered.isEmpty() && rows[r].Name == remembered) {
            selected = r;
        }
    }
    grdVariants->setCurrentCell(selected, 0);

    // In Russian mode, the built-in Russian text; in Ukrainian mode, reference text line n with
    // the Russian text passed along.
    const auto line = [&](int n, const char* russian) {
        return ukr ? reference.Texts.line(n, QString::fromUtf8(russian)) : QString::fromUtf8(russian);
    };
    btnOk = new QPushButton(line(146, "Установить"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnExit = new QPushButton(line(147, "Выйти"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    connect(btnOk, &QPushButton::clicked, this, &VariantsDialog::confirm);
    connect(btnExit, &QPushButton::clicked, this, [this] { done(kResultBulletinNothing); });
    // A double-click chooses a row just as "Установить" does.
    connect(grdVariants, &QTableWidget::cellDoubleClicked, this, &VariantsDialog::confirm);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdVariants, 1);
    layout->addLayout(buttons);
    // The height comes from VariantDialogHeight for the row count; the width is fixed at 595.
    resize(kDialogWidth, VariantDialogHeight(static_cast<int>(rows.size())));
}

void VariantsDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The name column fills the width left after the margin, never less than 50: at 595 pixels it
    // is 518.
    grdVariants->setColumnWidth(0, std::max(kValueWidth, width() - kNameMargin));
}

// With no current row the dialog stays open. A chosen row stores its name in the caller's string,
// so the next dialog preselects it, and keeps its percent for percent().
void VariantsDialog::confirm()
{
    const int row = grdVariants->currentRow();
    if (row < 0 || row >= m_rows.size()) {
        return;
    }
    m_remembered = m_rows[row].Name;
    m_percent = m_rows[row].Percent;
    done(kResultBulletinPrice);
}

// Returns nothing when the remark lists no variants (after an information message) or when the
// dialog closes without a choice; otherwise returns the chosen variant's percent.
std::optional<double> ChooseVariant(const QString& remark, QString& remembered, const BulletinReference& reference,
                                    bool ukr, QWidget* parent)
{
    if (!RemarkHasVariants(remark)) {
        MessageBoxes::information(parent, QCoreApplication::translate("qvx::VariantsDialog", "Информация"),
                                  QCoreApplication::translate("qvx::VariantsDialog",
                                                              "У данного КТС не существует альтернативных вариантов "
                                                              "исполнения!"));
        return std::nullopt;
    }
    VariantsDialog dialog(ReadVariantTable(remark), remembered, reference, ukr, parent);
    if (dialog.exec() != kResultBulletinPrice) {
        return std::nullopt;
    }
    return dialog.percent();
}

} // namespace qvx
