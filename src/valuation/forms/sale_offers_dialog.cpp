// The window "Предложения о продаже": the offers for sale of the vehicle's model and year, the price from them shown
// live, and its take-over into the case.
#include "valuation/forms/sale_offers_dialog.h"

#include "platform/input_file.h"
#include "platform/save_file.h"
#include "text/float_format.h"
#include "valuation/market_value.h"
#include "valuation/offer_price.h"
#include "valuation/offer_table.h"
#include "widgets/theme_colours.h"
#include "widgets/file_dialog.h"
#include "widgets/form_widgets.h"
#include "widgets/function_keys.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qvx {

namespace {

// The window's columns: the table's twelve, then the price in hryvnias and the status (shown only).
constexpr int kHryvniasColumn = kOfferColumns;
// The hryvnias and status columns come after the offer's own fields. cellEdited ignores both,
// since they are not part of an offer.
constexpr int kStatusColumn = kOfferColumns + 1;

} // namespace

// m_offers starts from the case's offers and takes all of the window's edits. The case receives
// them only through takePrice or keepOffers; Cancel leaves the case as it was.
SaleOffersDialog::SaleOffersDialog(CaseState& c, QWidget* parent) : QDialog(parent), m_case(c), m_offers(c.Offers)
{
    setObjectName(QStringLiteral("frmOffers"));
    setWindowTitle(tr("Предложения о продаже"));
    // The controls must exist first, because showOffers fills tblOffers and lblStatistics.
    buildControls();
    showOffers();
    // Ctrl+V in the table pastes rows as the button does.
    bindKey(this, QKeyCombination(Qt::ControlModifier, Qt::Key_V), [this] { paste(); });
}

void SaleOffersDialog::buildControls()
{
    using namespace forms;
    // There are kOfferColumns offer fields plus the two shown-only columns.
    tblOffers = new QTableWidget(0, kOfferColumns + 2, this);
    tblOffers->setAccessibleName(tr("Предложения о продаже"));
    tblOffers->setObjectName(QStringLiteral("tblOffers"));
    tblOffers->setHorizontalHeaderLabels({tr("Источник"), tr("Ссылка"), tr("Дата"), tr("Цена"), tr("Валюта"), tr("Год"),
                                          tr("Пробег, тыс. км"), tr("Модификация"), tr("КПП"), tr("Регион"),
                                          tr("Примечание"), tr("Исключено (причина)"), tr("Цена, грн"), tr("Учтено")});
    tblOffers->horizontalHeader()->setStretchLastSection(true);
    // cellChanged also fires when code calls setItem or setText; m_showing keeps those calls from
    // reaching the offers.
    connect(tblOffers, &QTableWidget::cellChanged, this, &SaleOffersDialog::cellEdited);
    // The arrow keys move between the cells; Tab goes on to the buttons.
    tblOffers->setTabKeyNavigation(false);

    sedtDiscount = spin(this, "sedtDiscount", 1, 0, kMaximumOfferDiscount, 0.5);
    sedtDiscount->setValue(m_offers.discountPercent);
    // Each change to the discount goes into the offers and recomputes the price at once.
    connect(sedtDiscount, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        m_offers.discountPercent = v;
        showStatistics();
    });
    lblStatistics = label(this, "lblStatistics", QString());
    lblStatistics->setWordWrap(true);

    btnAdd = button(this, "btnAdd", tr("Добавить"));
    btnRemove = button(this, "btnRemove", tr("Удалить"));
    btnConfirm = button(this, "btnConfirm", tr("Учесть старое"));
    btnConfirm->setToolTip(tr("Учитывать выбранное предложение, хотя оно старше шести месяцев до даты оценки"));
    btnPicture = button(this, "btnPicture", tr("Снимок..."));
    btnPicture->setToolTip(tr("Снимок объявления выбранного предложения для приложения к заключению"));
    btnPaste = button(this, "btnPaste", tr("Вставить"));
    btnImport = button(this, "btnImport", tr("Из CSV..."));
    btnExport = button(this, "btnExport", tr("В CSV..."));
    btnArchive = button(this, "btnArchive", tr("Из архива..."));
    btnTake = button(this, "btnTake", tr("Принять цену"));
    btnOk = button(this, "btnOk", tr("OK"));
    btnCancel = button(this, "btnCancel", tr("Отмена"));
    connect(btnAdd, &QPushButton::clicked, this, &SaleOffersDialog::addOffer);
    connect(btnRemove, &QPushButton::clicked, this, &SaleOffersDialog::removeOffer);
    connect(btnConfirm, &QPushButton::clicked, this, &SaleOffersDialog::confirmAge);
    connect(btnPicture, &QPushButton::clicked, this, &SaleOffersDialog::takePicture);
    connect(btnPaste, &QPushButton::clicked, this, &SaleOffersDialog::paste);
    connect(btnImport, &QPushButton::clicked, this, &SaleOffersDialog::importTable);
    connect(btnExport, &QPushButton::clicked, this, &SaleOffersDialog::exportTable);
    connect(btnArchive, &QPushButton::clicked, this, &SaleOffersDialog::fromArchive);
    connect(btnTake, &QPushButton::clicked, this, &SaleOffersDialog::takePrice);
    connect(btnOk, &QPushButton::clicked, this, &SaleOffersDialog::keepOffers);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* edits = new QHBoxLayout;
    for (QPushButton* b : {btnAdd, btnRemove, btnConfirm, btnPicture, btnPaste, btnImport, btnExport, btnArchive}) {
        edits->addWidget(b);
    }
    edits->addStretch(1);
    edits->addWidget(captionFor(this, tr("Скидка на торг, %:"), sedtDiscount));
    edits->addWidget(sedtDiscount);
    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    for (QPushButton* b : {btnTake, btnOk, btnCancel}) {
        closing->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(edits);
    layout->addWidget(tblOffers, 1);
    layout->addWidget(lblStatistics);
    layout->addLayout(closing);
    resize(1200, 560);
    // As the window reads: the row of commands, the table, the closing buttons; the table is filled first, and
    // Enter edits its cells: Ctrl+Enter keeps the offers.
    forms::tabOrder({btnAdd, btnRemove, btnConfirm, btnPicture, btnPaste, btnImport, btnExport, btnArchive,
                     sedtDiscount, tblOffers, btnTake, btnOk, btnCancel});
    tblOffers->setFocus();
    bindAcceptKey(this, btnOk);
}

void SaleOffersDialog::showOffers()
{
    // While the flag is set, the cellChanged signals emitted by setItem do nothing. Without it,
    // filling the table would write every cell back into its offer.
    m_showing = true;
    // The whole table is rebuilt from the items, so rows stay aligned with m_offers.items after
    // any addition or removal.
    tblOffers->setRowCount(static_cast<int>(m_offers.items.size()));
    for (int r = 0; r < m_offers.items.size(); ++r) {
        for (int c = 0; c < kOfferColumns; ++c) {
            tblOffers->setItem(r, c, new QTableWidgetItem(OfferCell(m_offers.items[r], c)));
        }
        for (const int c : {kHryvniasColumn, kStatusColumn}) {
            auto* item = new QTableWidgetItem;
            // These two cells cannot be edited; showStatistics fills them.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            tblOffers->setItem(r, c, item);
        }
    }
    m_showing = false;
    showStatistics();
}

void SaleOffersDialog::showStatistics()
{
    // OfferPriceOf takes a whole case. It is given a local copy carrying the window's offers, so
    // computing the price changes nothing in the case.
    CaseState probe = m_case;
    probe.Offers = m_offers;
    const OfferPrice p = OfferPriceOf(probe);
    m_showing = true;
    // The loop is bounded by both the result's rows and the table's rows.
    for (int r = 0; r < p.rows.size() && r < tblOffers->rowCount(); ++r) {
        const OfferRow& row = p.rows[r];
        const bool counted = row.status == OfferStatus::Counted;
        tblOffers->item(r, kHryvniasColumn)
            ->setText(row.status == OfferStatus::Invalid ? QString() : Fixed2(row.hryvnias));
        tblOffers->item(r, kStatusColumn)
            ->setText(OfferStatusText(m_offers.items[r], row) +
                      (m_offers.items[r].picture.isEmpty() ? QString() : QStringLiteral("; ") + tr("есть снимок")));
        // Offers that do not count are greyed; outliers stand out until left out.
        const QColor colour = !counted ? QuietTextColour(palette()) : row.outlier ? WarningColour(palette()) : QColor();
        for (int c = 0; c < tblOffers->columnCount(); ++c) {
            if (QTableWidgetItem* item = tblOffers->item(r, c)) {
                item->setForeground(colour.isValid() ? QBrush(colour) : QBrush());
            }
        }
    }
    m_showing = false;
    QString text = tr("Учтено предложений: %1.").arg(p.count);
    if (p.count > 0) {
        text += u' ' + tr("Минимум %1, максимум %2, медиана %3 грн; коэффициент вариации %4 %; средний пробег %5 "
                          "тыс. км.")
                           .arg(Fixed2(p.minimum), Fixed2(p.maximum), Fixed2(p.median), FormatFixed(p.cv, 1),
                                FormatFixed(p.mileage, 1));
    }
    // Below kMinimumOffers counted offers no price is shown, and "Принять цену" stays disabled.
    text += u'\n' +
            (p.enough ? tr("Сд = %1 грн.").arg(Fixed2(p.price))
                      : tr("Учтено меньше %1 предложений: цена по предложениям не определяется.").arg(kMinimumOffers));
    lblStatistics->setText(text);
    btnTake->setEnabled(p.enough);
}

void SaleOffersDialog::cellEdited(int row, int column)
{
    // The check skips changes made by code, rows outside the offers and the two shown-only
    // columns.
    if (m_showing || row < 0 || row >= m_offers.items.size() || column >= kOfferColumns) {
        return;
    }
    // SetOfferCell stores the edited text into that field of the offer, and the statistics follow.
    SetOfferCell(m_offers.items[row], column, tblOffers->item(row, column)->text());
    showStatistics();
}

void SaleOffersDialog::addOffer()
{
    SaleOffer o;
    // The new offer's date is the valuation date when one is set (above 0), otherwise today; its
    // year is the vehicle's year.
    o.date = m_case.Sources.ValuationDate > 0 ? m_case.Sources.ValuationDate : Today();
    o.year = m_case.Vehicle.aiGodVyp;
    appendOffers({o});
    // If appendOffers refuses at the row limit, this selects the last existing row instead.
    tblOffers->setCurrentCell(tblOffers->rowCount() - 1, 0);
}

void SaleOffersDialog::removeOffer()
{
    const int row = tblOffers->currentRow();
    if (row < 0 || row >= m_offers.items.size()) {
        return;
    }
    // Removing an offer shifts the later rows, so the table is rebuilt from the items.
    m_offers.items.removeAt(row);
    showOffers();
}

void SaleOffersDialog::confirmAge()
{
    const int row = tblOffers->currentRow();
    if (row < 0 || row >= m_offers.items.size()) {
        return;
    }
    // The offer is marked to count even though it is older than the valuation date allows.
    m_offers.items[row].ageConfirmed = true;
    showStatistics();
}

void SaleOffersDialog::takePicture()
{
    const int row = tblOffers->currentRow();
    if (row < 0 || row >= m_offers.items.size()) {
        return;
    }
    CasePhoto picture;
    // A receiver connected directly fills the photo before emit returns. An empty JPEG, whether
    // nothing is connected or nothing was chosen, leaves the offer as it is.
    emit pictureRequested(&picture);
    if (picture.jpeg.isEmpty()) {
        return;
    }
    SaleOffer& o = m_offers.items[row];
    o.picture = picture.jpeg;
    o.pictureWidth = picture.width;
    o.pictureHeight = picture.height;
    showStatistics();
}

bool SaleOffersDialog::appendOffers(const QList<SaleOffer>& offers)
{
    // The limit applies to the whole batch: either every offer is added or none is. For example,
    // at one row below the limit a paste of two rows adds nothing and shows the message.
    if (m_offers.items.size() + offers.size() > kOfferTableRowLimit) {
        MessageBoxes::error(this, windowTitle(),
                            tr("В заключении может быть не больше %1 предложений.").arg(kOfferTableRowLimit));
        return false;
    }
    m_offers.items += offers;
    showOffers();
    return true;
}

bool SaleOffersDialog::pasteText(const QString& text)
{
    QList<SaleOffer> offers;
    QString error;
    // The valuation date is passed along with the pasted text.
    if (!ReadPastedOffers(text, m_case.Sources.ValuationDate, &offers, &error)) {
        MessageBoxes::error(this, windowTitle(), error);
        return false;
    }
    return appendOffers(offers);
}

void SaleOffersDialog::paste()
{
    // Failures are reported inside pasteText, so its result is not needed here.
    pasteText(QApplication::clipboard()->text());
}

void SaleOffersDialog::importTable()
{
    const QString path =
        FileDialogs::openFile(this, tr("Предложения из таблицы"), QString(), tr("Таблицы CSV (*.csv);;Все файлы (*)"));
    if (path.isEmpty()) {
        return;
    }
    QList<SaleOffer> offers;
    QString error;
    if (!ReadOfferTableFile(path, m_case.Sources.ValuationDate, &offers, &error)) {
        MessageBoxes::error(this, windowTitle(), error);
        return;
    }
    appendOffers(offers);
}

void SaleOffersDialog::exportTable()
{
    const QString path = FileDialogs::saveFile(this, tr("Предложения в таблицу"), QString(), tr("Таблицы CSV (*.csv)"),
                                               tr("предложения"), QStringLiteral("csv"));
    if (path.isEmpty()) {
        return;
    }
    QString error;
    // Only the offers' items go to the file; the discount does not.
    if (!saveFileAtomically(path, OfferTableBytes(m_offers.items), &error)) {
        MessageBoxes::error(this, windowTitle(), error);
    }
}

void SaleOffersDialog::takePrice()
{
    // The take-over works on a copy of the case. If it fails, the message is shown and both the
    // case and the window stay as they are.
    CaseState edited = m_case;
    edited.Offers = m_offers;
    QString error;
    if (!TakeOverOfferPrice(edited, &error)) {
        MessageBoxes::error(this, windowTitle(), error);
        return;
    }
    // m_taken records that the window closed by taking the price.
    m_case = edited;
    m_taken = true;
    accept();
}

void SaleOffersDialog::keepOffers()
{
    // A price taken earlier follows the offers as they are now, or is given up when too few of them count.
    CaseState edited = m_case;
    edited.Offers = m_offers;
    // A price taken earlier is taken over again from the current offers. No error text is
    // requested, since no message is shown; a failure only clears priceTaken.
    if (edited.Offers.priceTaken && !TakeOverOfferPrice(edited, nullptr)) {
        edited.Offers.priceTaken = false;
    }
    m_case = edited;
    accept();
}

void SaleOffersDialog::fromArchive()
{
    QList<SaleOffer> chosen;
    // As with pictureRequested, a receiver fills the list during emit. An empty list adds nothing.
    emit archiveRequested(&chosen);
    if (!chosen.isEmpty()) {
        appendOffers(chosen);
    }
}

} // namespace qvx
