// The archive window ("Архив заключений"): the case files found as the user types, by any part of the number,
// owner, vehicle, VIN or plate, within a date range and of a kind; the indexing's progress; opening a case.
#include "archive/forms/archive_window.h"

#include "archive/archive_text.h"
#include "archive/forms/archive_model.h"
#include "widgets/date_box.h"
#include "widgets/form_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace qvx {

namespace {

// Sorts conclusion numbers by their numeric parts ("9/05" before "10/05"), the rest by the model's sort role.
class ArchiveSortProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // Only the number column gets a comparison of its own. Every other column goes to the base
    // comparison on the sort role set below, so dates compare as dates, amounts as numbers and
    // texts in lower case.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        if (left.column() == ArchiveModel::Number) {
            // A negative result is read as "left sorts first".
            return CompareConclusionNumbers(left.data(ArchiveModel::SortRole).toString(),
                                            right.data(ArchiveModel::SortRole).toString()) < 0;
        }
        return QSortFilterProxyModel::lessThan(left, right);
    }
};

} // namespace

ArchiveWindow::ArchiveWindow(const ArchiveLocation& location, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmArchive"));
    setWindowTitle(tr("Архив заключений"));

    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->setPlaceholderText(tr("Номер, владелец, заказчик, марка, VIN, гос. номер…"));
    edtSearch->setClearButtonEnabled(true);
    edtSearch->setAccessibleName(tr("Поиск"));
    // The typed search text is capped at `kMaxSearchLength` characters.
    edtSearch->setMaxLength(int(kMaxSearchLength));
    chbFrom = new QCheckBox(tr("с"), this);
    chbFrom->setObjectName(QStringLiteral("chbFrom"));
    // The range starts at 1 January of the current year and ends today. Both dates are disabled
    // until their check boxes are ticked, and `search` uses a date only while its box is ticked.
    edtFrom = new DateBox(QDate(QDate::currentDate().year(), 1, 1), this);
    edtFrom->setObjectName(QStringLiteral("edtFrom"));
    chbTo = new QCheckBox(tr("по"), this);
    chbTo->setObjectName(QStringLiteral("chbTo"));
    edtTo = new DateBox(QDate::currentDate(), this);
    edtTo->setObjectName(QStringLiteral("edtTo"));
    edtFrom->setAccessibleName(tr("Дата с"));
    edtTo->setAccessibleName(tr("Дата по"));
    for (QDateEdit* edit : {edtFrom, edtTo}) {
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit->setCalendarPopup(true);
        edit->setEnabled(false);
    }
    cmbKind = new QComboBox(this);
    cmbKind->setObjectName(QStringLiteral("cmbKind"));
    // `search` maps the item positions: 0 sets no kind, 1 is market value, 2 is loss of value.
    cmbKind->addItems({tr("Все заключения"), tr("Рыночная стоимость"), tr("Утрата товарной стоимости")});

    m_model = new ArchiveModel(this);
    m_proxy = new ArchiveSortProxy(this);
    m_proxy->setSourceModel(m_model);
    // Tells the base `lessThan` to compare the model's sort role instead of the displayed text.
    m_proxy->setSortRole(ArchiveModel::SortRole);
    tblCases = new QTableView(this);
    tblCases->setObjectName(QStringLiteral("tblCases"));
    // The arrow keys move between the cells; Tab goes on to the buttons.
    tblCases->setTabKeyNavigation(false);
    tblCases->setAccessibleName(tr("Заключения"));
    tblCases->setModel(m_proxy);
    tblCases->setSortingEnabled(true);
    tblCases->sortByColumn(-1, Qt::AscendingOrder); // the index's order: newest first
    tblCases->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblCases->setSelectionMode(QAbstractItemView::SingleSelection);
    tblCases->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblCases->setContextMenuPolicy(Qt::CustomContextMenu);
    tblCases->verticalHeader()->hide();
    tblCases->horizontalHeader()->setStretchLastSection(true);
    // Room for a full name, a make and model, a VIN and its heading; the file takes what is left.
    const std::pair<int, int> widths[] = {{ArchiveModel::Number, 80}, {ArchiveModel::Date, 90},
                                          {ArchiveModel::Owner, 210}, {ArchiveModel::Vehicle, 190},
                                          {ArchiveModel::Vin, 170},   {ArchiveModel::Plate, 110},
                                          {ArchiveModel::Value, 110}};
    for (const auto& [column, width] : widths) {
        tblCases->horizontalHeader()->resizeSection(column, width);
    }
    // Both widgets pass their keys through `eventFilter` below, which handles Enter and the up and
    // down arrows.
    tblCases->installEventFilter(this);
    edtSearch->installEventFilter(this);

    pbIndexing = new QProgressBar(this);
    pbIndexing->setObjectName(QStringLiteral("pbIndexing"));
    // `%v` and `%m` are filled by the bar with its value and its maximum, giving "5 из 40".
    pbIndexing->setFormat(tr("Обновление архива: %v из %m"));
    // The bar stays hidden until `showProgress` reports work that is not yet finished.
    pbIndexing->hide();
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);

    btnOpen = new QPushButton(tr("Открыть"), this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnFolders = new QPushButton(tr("Папки архива…"), this);
    btnFolders->setObjectName(QStringLiteral("btnFolders"));
    btnDatabase = new QPushButton(tr("Где хранится архив…"), this);
    btnDatabase->setObjectName(QStringLiteral("btnDatabase"));
    btnReindex = new QPushButton(tr("Обновить архив"), this);
    btnReindex->setObjectName(QStringLiteral("btnReindex"));
    btnRegister = new QPushButton(tr("Журнал регистрации…"), this);
    btnRegister->setObjectName(QStringLiteral("btnRegister"));
    btnClose = new QPushButton(tr("Закрыть"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(tr("Дата заключения:"), this));
    filters->addWidget(chbFrom);
    filters->addWidget(edtFrom);
    filters->addWidget(chbTo);
    filters->addWidget(edtTo);
    filters->addSpacing(12);
    filters->addWidget(cmbKind);
    filters->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOpen);
    buttons->addWidget(btnRegister);
    buttons->addStretch();
    buttons->addWidget(btnFolders);
    buttons->addWidget(btnDatabase);
    buttons->addWidget(btnReindex);
    buttons->addWidget(btnClose);
    forms::tabOrder({btnOpen, btnRegister, btnFolders, btnDatabase, btnReindex, btnClose});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edtSearch);
    layout->addLayout(filters);
    layout->addWidget(tblCases, 1);
    layout->addWidget(pbIndexing);
    layout->addWidget(lblStatus);
    layout->addLayout(buttons);
    resize(1100, 560);

    // The search follows the typing once it pauses for a moment.
    m_typing = new QTimer(this);
    m_typing->setSingleShot(true);
    // Each `textChanged` restarts the single-shot timer, so typing "Иван" quickly runs one search,
    // 150 ms after the last key.
    m_typing->setInterval(150);
    connect(m_typing, &QTimer::timeout, this, &ArchiveWindow::search);
    connect(edtSearch, &QLineEdit::textChanged, m_typing, qOverload<>(&QTimer::start));
    for (QCheckBox* box : {chbFrom, chbTo}) {
        // Each toggle brings both date boxes in line with their check boxes, then searches at once
        // without waiting on the timer.
        connect(box, &QCheckBox::toggled, this, [this] {
            edtFrom->setEnabled(chbFrom->isChecked());
            edtTo->setEnabled(chbTo->isChecked());
            search();
        });
    }
    // A date changed while its box is unticked still searches, but the query ignores that date.
    connect(edtFrom, &QDateEdit::dateChanged, this, &ArchiveWindow::search);
    connect(edtTo, &QDateEdit::dateChanged, this, &ArchiveWindow::search);
    connect(cmbKind, &QComboBox::currentIndexChanged, this, &ArchiveWindow::search);
    connect(tblCases, &QTableView::doubleClicked, this, &ArchiveWindow::openCurrent);
    connect(tblCases, &QTableView::customContextMenuRequested, this, &ArchiveWindow::showContextMenu);
    connect(btnOpen, &QPushButton::clicked, this, &ArchiveWindow::openCurrent);
    connect(btnFolders, &QPushButton::clicked, this, &ArchiveWindow::foldersRequested);
    connect(btnDatabase, &QPushButton::clicked, this, &ArchiveWindow::databaseRequested);
    connect(btnReindex, &QPushButton::clicked, this, &ArchiveWindow::reindexRequested);
    auto* registerMenu = new QMenu(btnRegister);
    actRegisterPreview = registerMenu->addAction(tr("Просмотр…"));
    actRegisterPrint = registerMenu->addAction(tr("Печать…"));
    actRegisterFile = registerMenu->addAction(tr("Сохранить в файл…"));
    actRegisterPreview->setObjectName(QStringLiteral("actRegisterPreview"));
    actRegisterPrint->setObjectName(QStringLiteral("actRegisterPrint"));
    actRegisterFile->setObjectName(QStringLiteral("actRegisterFile"));
    btnRegister->setMenu(registerMenu);
    const std::pair<QAction*, RegisterOutput> outputs[] = {{actRegisterPreview, RegisterOutput::Preview},
                                                           {actRegisterPrint, RegisterOutput::Print},
                                                           {actRegisterFile, RegisterOutput::File}};
    for (const auto& [action, output] : outputs) {
        // The rows are gathered when the action fires, so the register gets exactly what the table
        // shows at that moment, in its current order.
        connect(action, &QAction::triggered, this, [this, output] { emit registerRequested(shownEntries(), output); });
    }
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    // Called last because it runs `search`, which needs every widget and the model to exist
    // already.
    setLocation(location);
}

ArchiveWindow::~ArchiveWindow() = default;

void ArchiveWindow::setLocation(const ArchiveLocation& location)
{
    // `m_opened` gates every later search. For the status line, an opening error takes precedence
    // over a notice, and a notice over the waiting message.
    m_opened = m_index.open(location);
    if (!m_opened) {
        showStatus(m_index.errorString());
    } else if (!m_index.notice().isEmpty()) {
        showStatus(m_index.notice());
    } else if (m_index.awaitingIndexing()) {
        showStatus(m_index.awaitingText());
    }
    // With a closed index, this search just empties the table.
    search();
}

void ArchiveWindow::refresh()
{
    search();
}

void ArchiveWindow::search()
{
    if (!m_opened) {
        // An index that did not open shows no rows; the status line keeps the error `setLocation`
        // put there.
        m_model->setEntries({});
        return;
    }
    ArchiveQuery query;
    query.text = edtSearch->text();
    if (chbFrom->isChecked()) {
        query.from = edtFrom->date();
    }
    if (chbTo->isChecked()) {
        query.to = edtTo->date();
    }
    if (cmbKind->currentIndex() == 1) {
        query.kind = ConclusionKind::MarketValue;
    } else if (cmbKind->currentIndex() == 2) {
        query.kind = ConclusionKind::LossOfValue;
    }
    // The path is read before `setEntries` resets the model, which loses the current row.
    const QString current = currentEntry() ? currentEntry()->path : QString();
    const std::optional<QList<ArchiveEntry>> rows = m_index.search(query);
    if (!rows) {
        showStatus(m_index.errorString());
        m_model->setEntries({});
        return;
    }
    // After the reset, the proxy sorts the new rows again by the column currently chosen.
    m_model->setEntries(*rows);
    // The case chosen before stays chosen; else the first row.
    int row = 0;
    // Walks the rows in display order and maps each one back to the model to compare paths.
    // Without a match, row 0 is used.
    for (int i = 0; i < m_proxy->rowCount(); ++i) {
        if (m_model->entries()[m_proxy->mapToSource(m_proxy->index(i, 0)).row()].path == current) {
            row = i;
            break;
        }
    }
    // An empty result leaves no current row.
    if (m_proxy->rowCount() > 0) {
        tblCases->setCurrentIndex(m_proxy->index(row, 0));
    }
    // While indexing runs, the bar is visible and the status line keeps its message; otherwise the
    // line shows the count of rows found.
    if (pbIndexing->isHidden()) {
        lblStatus->setText(tr("Найдено заключений: %1").arg(rows->size()));
    }
}

void ArchiveWindow::showProgress(int done, int total)
{
    // The bar shows only for unfinished work: 12 of 40 shows it, while 40 of 40, or a total of 0,
    // hides it.
    pbIndexing->setVisible(total > 0 && done < total);
    pbIndexing->setMaximum(total);
    pbIndexing->setValue(done);
}

void ArchiveWindow::showStatus(const QString& text)
{
    lblStatus->setText(text);
}

QList<ArchiveEntry> ArchiveWindow::shownEntries() const
{
    QList<ArchiveEntry> shown;
    // The proxy's order is the table's order, so the list matches what the user sees.
    for (int i = 0; i < m_proxy->rowCount(); ++i) {
        shown.append(m_model->entries()[m_proxy->mapToSource(m_proxy->index(i, 0)).row()]);
    }
    return shown;
}

const ArchiveEntry* ArchiveWindow::currentEntry() const
{
    // With no current row, the mapped index is invalid and the result is null. Otherwise the
    // pointer points into the model's list and holds only until the next `setEntries`.
    const QModelIndex index = m_proxy->mapToSource(tblCases->currentIndex());
    return index.isValid() ? &m_model->entries()[index.row()] : nullptr;
}

void ArchiveWindow::focusSearch()
{
    edtSearch->setFocus();
    edtSearch->selectAll();
}

QPoint ArchiveWindow::foldersMenuPosition() const
{
    // The global point just under the bottom-left corner of the button, where a menu opened from
    // it belongs.
    return btnFolders->mapToGlobal(QPoint(0, btnFolders->height()));
}

void ArchiveWindow::openCurrent()
{
    const ArchiveEntry* entry = currentEntry();
    // A damaged file is never offered for opening; nothing is emitted for it.
    if (entry && !entry->damaged) {
        emit openRequested(entry->path);
    }
}

bool ArchiveWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // In either widget, Enter opens the current case and is consumed. In the search box, a
        // search still waiting on the timer runs first, so the case opened belongs to the text as
        // typed.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == edtSearch && m_typing->isActive()) {
                m_typing->stop();
                search();
            }
            openCurrent();
            return true;
        }
        // Up and down in the search box move through the rows.
        if (watched == edtSearch && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            // With no current row, the row reads -1: Down then goes to row 0, while Up gives -2
            // and is refused.
            const int row = tblCases->currentIndex().row() + (key->key() == Qt::Key_Down ? 1 : -1);
            if (row >= 0 && row < m_proxy->rowCount()) {
                tblCases->setCurrentIndex(m_proxy->index(row, 0));
            }
            // The arrows are consumed even at the ends of the table, so they never move the caret
            // in the search box.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ArchiveWindow::showContextMenu(const QPoint& pos)
{
    // The entry is read before the menu runs, and the actions act on that same entry.
    const ArchiveEntry* entry = currentEntry();
    QMenu menu(this);
    QAction* open = menu.addAction(tr("Открыть"));
    // A damaged file cannot be opened, but its folder can, since its path is still known.
    open->setEnabled(entry && !entry->damaged);
    QAction* folder = menu.addAction(tr("Открыть папку"));
    folder->setEnabled(entry != nullptr);
    QAction* reindex = menu.addAction(tr("Переиндексировать"));
    // A menu closed without a choice returns null, which matches none of the branches below.
    QAction* chosen = menu.exec(tblCases->viewport()->mapToGlobal(pos));
    if (chosen == open) {
        openCurrent();
    } else if (chosen == folder && entry) {
        // Opens the folder holding the file with the desktop's default handler.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(entry->path).absolutePath()));
    } else if (chosen == reindex) {
        emit reindexRequested();
    }
}

} // namespace qvx
