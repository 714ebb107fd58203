// The dialog "Увеличение стоимости ТС при замене его деталей, узлов, агрегатов на новые": Св1 from up to nine
// replaced parts.
#include "valuation/forms/replaced_parts_dialog.h"

#include "text/float_format.h"
#include "valuation/market_value.h"
#include "widgets/message_box.h"
#include "widgets/form_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvx {

// Г is kept in m_g for every row's amount. The header, the read-only total, the column captions
// and the buttons are built before the first row, because addRow places its boxes in m_grid and
// links their tab order to edtSv1 and btnAddRow.
ReplacedPartsDialog::ReplacedPartsDialog(double g, QWidget* parent) : QDialog(parent), m_g(g)
{
    setObjectName(QStringLiteral("fmVvodCB1"));
    setWindowTitle(tr("Увеличение стоимости ТС при замене его деталей, узлов, агрегатов на новые"));

    auto* header = new QVBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Гi = Цпод / Цнов"), this));
    header->addWidget(new QLabel(QStringLiteral("Св1 = Σ Цi · (Гi − Г) / 100"), this));
    lblG = new QLabel(QStringLiteral("Г = %1 %").arg(FormatReal(g)), this);
    lblG->setObjectName(QStringLiteral("lblG"));
    header->addWidget(lblG);
    auto* totalRow = new QHBoxLayout;
    auto* sv1Caption = new QLabel(QStringLiteral("Св1 ="), this);
    totalRow->addWidget(sv1Caption);
    // Only recount writes this box. It also stands before the first row in the tab order that
    // addRow sets.
    edtSv1 = new QLineEdit(this);
    sv1Caption->setBuddy(edtSv1);
    edtSv1->setObjectName(QStringLiteral("edtSv1"));
    edtSv1->setReadOnly(true);
    totalRow->addWidget(edtSv1);
    totalRow->addWidget(new QLabel(QStringLiteral("грн."), this));
    header->addLayout(totalRow);

    m_grid = new QGridLayout;
    m_grid->addWidget(new QLabel(QStringLiteral("Цi"), this), 0, 1);
    m_grid->addWidget(new QLabel(QStringLiteral("Цпод"), this), 0, 2);
    m_grid->addWidget(new QLabel(QStringLiteral("Цнов"), this), 0, 3);

    btnAddRow = new QPushButton(tr("Добавить строчку"), this);
    btnAddRow->setObjectName(QStringLiteral("btnAddRow"));
    btnRecount = new QPushButton(tr("Пересчитать"), this);
    btnRecount->setObjectName(QStringLiteral("btnRecount"));
    btnSet = new QPushButton(tr("Установить"), this);
    btnSet->setObjectName(QStringLiteral("btnSet"));
    btnExit = new QPushButton(tr("Выйти"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    // No button takes Enter just because it has focus; Enter goes only to btnSet, the default.
    for (QPushButton* b : {btnAddRow, btnRecount, btnSet, btnExit}) {
        b->setAutoDefault(false);
    }
    // Enter counts the rows and sets Св1.
    btnSet->setDefault(true);
    connect(btnAddRow, &QPushButton::clicked, this, &ReplacedPartsDialog::addRow);
    connect(btnRecount, &QPushButton::clicked, this, &ReplacedPartsDialog::recount);
    // The recount runs first, so total() holds what the rows show at closing even when
    // "Пересчитать" was never pressed.
    connect(btnSet, &QPushButton::clicked, this, [this] {
        recount();
        accept();
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAddRow);
    buttons->addWidget(btnRecount);
    buttons->addStretch(1);
    buttons->addWidget(btnSet);
    buttons->addWidget(btnExit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(m_grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
    addRow();
    // The constructor always adds one row, so m_rows is not empty here.
    m_rows.first().edtPrice->setFocus();
}

void ReplacedPartsDialog::addRow()
{
    // With nine rows nothing more is added; the button is also disabled once the ninth row exists.
    if (rowCount() >= kMaxRows) {
        return;
    }
    // Row numbers start at 1 because grid row 0 holds the captions. For example, the third row
    // gets n = 3, boxes "edtPrice3" to "edtNew3", and grid row 3.
    const int n = rowCount() + 1;
    Row r;
    r.number = new QLabel(QStringLiteral("%1 =").arg(n), this);
    auto box = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    r.edtPrice = box(QStringLiteral("edtPrice%1").arg(n));
    r.edtUsed = box(QStringLiteral("edtUsed%1").arg(n));
    r.edtNew = box(QStringLiteral("edtNew%1").arg(n));
    r.edtPrice->setAccessibleName(tr("Цi, строка %1").arg(n));
    r.edtUsed->setAccessibleName(tr("Цпод, строка %1").arg(n));
    r.edtNew->setAccessibleName(tr("Цнов, строка %1").arg(n));
    // "?" marks a row with no result yet; the total in recount skips it.
    r.lblResult = new QLabel(QStringLiteral("?"), this);
    r.lblResult->setObjectName(QStringLiteral("lblResult%1").arg(n));
    m_grid->addWidget(r.number, n, 0);
    m_grid->addWidget(r.edtPrice, n, 1);
    m_grid->addWidget(r.edtUsed, n, 2);
    m_grid->addWidget(r.edtNew, n, 3);
    m_grid->addWidget(r.lblResult, n, 4);
    // Tab goes along the row and on to the next one, before the buttons under them.
    forms::tabOrder({m_rows.isEmpty() ? static_cast<QWidget*>(edtSv1) : m_rows.last().edtNew, r.edtPrice, r.edtUsed,
                     r.edtNew, btnAddRow});
    // The row is appended only after the tab order is set, because that order used m_rows.last()
    // as the previous row.
    m_rows.append(r);
    btnAddRow->setEnabled(rowCount() < kMaxRows);
}

void ReplacedPartsDialog::recount()
{
    // ParseReal reads the box's text into a long double and reports whether the text parsed.
    auto read = [](const QLineEdit* e, long double* v) { return ParseReal(e->text(), v); };
    for (Row& r : m_rows) {
        long double price = 0;
        long double used = 0;
        long double fresh = 0;
        std::optional<Extended> amount;
        // Text that does not parse and an empty result from Sv1RowAmount lead to the same error.
        if (read(r.edtPrice, &price) && read(r.edtUsed, &used) && read(r.edtNew, &fresh)) {
            amount = Sv1RowAmount(price, used, fresh, m_g);
        }
        if (!amount) {
            MessageBoxes::error(this, windowTitle(), tr("Ошибка при вводе данных"));
            // The first bad row shows a single message. That row and every row after it keep the
            // result they showed before, "?" or an earlier value.
            break;
        }
        // Each row shows its amount with two decimals.
        r.lblResult->setText(Fixed2(*amount));
    }
    // The total is the sum of the rounded rows that have a result.
    Extended total = 0;
    for (const Row& r : m_rows) {
        long double v = 0;
        // The total adds up the shown texts, so it matches the rounded rows. For example, "10.50"
        // and "3.25" give 13.75. Rows still at "?" add nothing.
        if (r.lblResult->text() != u"?" && ParseReal(r.lblResult->text(), &v)) {
            total += v;
        }
    }
    // total() returns this amount rounded to kopecks, as a double.
    m_total = static_cast<double>(RoundToKopecks(total));
    edtSv1->setText(Fixed2(m_total));
}

} // namespace qvx
