// The window "Из архива" of the offers window: the offers for sale that earlier cases of the archive collected for
// the same make, model and year within a number of days, to take into this case.
#include "archive/forms/archive_offers_dialog.h"

#include "text/dates.h"
#include "text/float_format.h"
#include "widgets/form_widgets.h"
#include "widgets/function_keys.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qvx {

// `m_search` must be set before the first `find()` at the end of the constructor, which calls it.
ArchiveOffersDialog::ArchiveOffersDialog(const QString& vehicle, int year, Search search, QWidget* parent)
    : QDialog(parent), m_search(std::move(search))
{
    using namespace forms;
    setObjectName(QStringLiteral("frmOffersArchive"));
    setWindowTitle(tr("Предложения из архива: %1, %2 г.").arg(vehicle).arg(year));
    sedtDays = new QSpinBox(this);
    sedtDays->setObjectName(QStringLiteral("sedtDays"));
    // The box allows between 1 and 3650 days; the first search uses the default of 90.
    sedtDays->setRange(1, 3650);
    sedtDays->setValue(90);
    btnFind = button(this, "btnFind", tr("Найти"));
    // The table's eight columns match the eight labels below and the eight cells that `find` fills
    // for each row.
    tblFound = new QTableWidget(0, 8, this);
    tblFound->setAccessibleName(tr("Предложения из архива"));
    tblFound->setObjectName(QStringLiteral("tblFound"));
    // The arrow keys move between the cells; Tab goes on to the buttons.
    tblFound->setTabKeyNavigation(false);
    tblFound->setHorizontalHeaderLabels({tr("Дата"), tr("Источник"), tr("Ссылка"), tr("Цена"), tr("Валюта"),
                                         tr("Пробег, тыс. км"), tr("Заключение"), tr("Марка, модель")});
    tblFound->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblFound->horizontalHeader()->setStretchLastSection(true);
    lblFound = label(this, "lblFound", QString());
    btnTake = button(this, "btnTake", tr("Взять отмеченные"));
    btnCancel = button(this, "btnCancel", tr("Отмена"));
    // Enter in the days finds; Ctrl+Enter takes the offers checked.
    btnFind->setDefault(true);
    bindAcceptKey(this, btnTake);
    connect(btnFind, &QPushButton::clicked, this, &ArchiveOffersDialog::find);
    connect(btnTake, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(captionFor(this, tr("Увиденные за последние дни:"), sedtDays));
    top->addWidget(sedtDays);
    top->addWidget(btnFind);
    top->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblFound, 1);
    bottom->addWidget(btnTake);
    bottom->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tblFound, 1);
    layout->addLayout(bottom);
    resize(1000, 500);
    // The first search runs at once, so the window opens already filled with the last 90 days.
    find();
}

void ArchiveOffersDialog::find()
{
    QString error;
    // On failure the optional is empty and `error` holds the message; `value_or` then leaves an
    // empty list, which empties the table.
    const std::optional<QList<ArchivedOffer>> found = m_search(sedtDays->value(), &error);
    m_found = found.value_or(QList<ArchivedOffer>());
    // `setRowCount` drops rows beyond the new count, and `setItem` replaces the item of each cell
    // that remains, so nothing from an earlier search survives.
    tblFound->setRowCount(static_cast<int>(m_found.size()));
    for (int r = 0; r < m_found.size(); ++r) {
        const ArchivedOffer& a = m_found[r];
        const QStringList cells = {FormatDate(a.offer.date),
                                   a.offer.source,
                                   a.offer.reference,
                                   FormatReal(a.offer.price),
                                   CurrencyCode(a.offer.currency),
                                   FormatReal(a.offer.mileage),
                                   a.number,
                                   a.vehicle};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Only the date cell is checkable, and every row starts unchecked; `chosen` reads its
            // check state in column 0.
            if (c == 0) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
            tblFound->setItem(r, c, item);
        }
    }
    // The label shows the count found, or the failure message when the search itself failed.
    lblFound->setText(found ? tr("Найдено предложений: %1.").arg(m_found.size()) : error);
    // With nothing found, the take button is disabled.
    btnTake->setEnabled(!m_found.isEmpty());
}

QList<SaleOffer> ArchiveOffersDialog::chosen() const
{
    QList<SaleOffer> offers;
    // Row r of the table was filled from `m_found[r]` and the table is never sorted, so the same
    // index reads both the check box and the offer.
    for (int r = 0; r < m_found.size(); ++r) {
        if (tblFound->item(r, 0)->checkState() == Qt::Checked) {
            // The copy keeps every field of the archived offer, its date included.
            SaleOffer o = m_found[r].offer;
            // Records the source conclusion in the note: an empty note becomes "из заключения
            // 12/05", and a note "торг" becomes "торг; из заключения 12/05".
            o.note = o.note.isEmpty() ? tr("из заключения %1").arg(m_found[r].number)
                                      : o.note + QStringLiteral("; ") + tr("из заключения %1").arg(m_found[r].number);
            offers << o;
        }
    }
    return offers;
}

} // namespace qvx
