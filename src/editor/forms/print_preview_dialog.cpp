// The print preview "Просмотр перед печатью": the printed pages one under another, zoom and page navigation.
#include "editor/forms/print_preview_dialog.h"

#include "document/page_painter.h"
#include "editor/forms/page_view.h"
#include "widgets/message_box.h"
#include "widgets/caption_name.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace {

// These are the zoom bounds in percent. They limit both the fitted zooms and typed values, and
// they match the range named in the error message.
constexpr int kMinPercent = 10;
constexpr int kMaxPercent = 500;

} // namespace

// The PageView made below keeps a reference to pages, so pages must outlive this dialog.
PrintPreviewDialog::PrintPreviewDialog(const PagePainter& pages, bool ukr, QWidget* parent)
    : QDialog(parent), m_pages(pages), m_ukr(ukr)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(tr("Просмотр перед печатью"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // The helper builds a tool button that shows text only when text is given; the button then
    // shows text alone if the theme has no such icon.
    auto button = [this](const char* name, const char* icon, const QString& hint, const QString& text = QString()) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        // A button that shows an icon only is announced by what it does.
        b->setAccessibleName(hint);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::TabFocus);
        const QIcon themed = QIcon::fromTheme(QString::fromLatin1(icon));
        if (!text.isEmpty()) {
            b->setText(text);
            b->setToolButtonStyle(themed.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
        }
        b->setIcon(themed);
        return b;
    };
    btnPageWidth = button("btnPageWidth", "zoom-fit-width", tr("По ширине страницы (Ctrl+1)"));
    btnFullPage = button("btnFullPage", "zoom-fit-best", tr("Страница полностью (Ctrl+2)"));
    btnPageWidth->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    btnFullPage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    // Without a themed icon, the fit buttons show glyphs, so they are not blank.
    if (btnPageWidth->icon().isNull()) {
        btnPageWidth->setText(QStringLiteral("↔"));
        btnFullPage->setText(QStringLiteral("▯"));
    }
    cmbZoom = new QComboBox(this);
    cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
    cmbZoom->setEditable(true);
    CaptionName::nameTypingLine(cmbZoom);
    // Typed zoom values are applied but never added as new list entries.
    cmbZoom->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is what Enter applies: no completion of "10" into "100%".
    cmbZoom->setCompleter(nullptr);
    // The two fitted entries are recognised in applyZoomText by their translated text, not by
    // their index.
    cmbZoom->addItems({QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("100%"), QStringLiteral("75%"),
                       QStringLiteral("50%"), QStringLiteral("25%"), QStringLiteral("10%"), tr("По ширине"),
                       tr("Вся страница")});
    cmbZoom->setMinimumContentsLength(12);
    // The filter is installed on both the box and its line edit, because focus and key events can
    // arrive on either; eventFilter handles both.
    cmbZoom->lineEdit()->installEventFilter(this);
    cmbZoom->installEventFilter(this);
    btnFirst = button("btnFirst", "go-first", tr("Первая (Ctrl-PgUp)"));
    btnPrior = button("btnPrior", "go-previous", tr("Предыдущая (PgUp)"));
    lblPage = new QLabel(this);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setAlignment(Qt::AlignCenter);
    // The label is wide enough for a four-digit "page of count", so its width does not jump while
    // paging.
    lblPage->setMinimumWidth(lblPage->fontMetrics().horizontalAdvance(QStringLiteral("0000 из 0000")));
    btnNext = button("btnNext", "go-next", tr("Следующая (PgDn)"));
    btnLast = button("btnLast", "go-last", tr("Последняя (Ctrl-PgDn)"));
    if (btnFirst->icon().isNull()) {
        btnFirst->setText(QStringLiteral("|◀"));
        btnPrior->setText(QStringLiteral("◀"));
        btnNext->setText(QStringLiteral("▶"));
        btnLast->setText(QStringLiteral("▶|"));
    }
    btnPrint = button("btnPrint", "document-print", tr("Печать документа"), tr("Печать…"));
    btnSavePdf = button("btnSavePdf", "document-save-as", tr("Сохранить как PDF/A"), tr("Сохранить как PDF…"));
    btnClose = button("btnClose", "window-close", tr("Закрыть окно (Esc)"), tr("Закрыть"));

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    bar->setSpacing(4);
    for (QWidget* w : std::initializer_list<QWidget*>{btnPageWidth, btnFullPage, cmbZoom, btnFirst, btnPrior, lblPage,
                                                      btnNext, btnLast}) {
        bar->addWidget(w);
    }
    bar->addStretch(1);
    bar->addWidget(btnPrint);
    bar->addWidget(btnSavePdf);
    bar->addSpacing(12);
    bar->addWidget(btnClose);

    m_view = new PageView(pages, this);
    m_view->setAccessibleName(tr("Страницы"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);

    connect(btnPageWidth, &QToolButton::clicked, this, [this] { setMode(ZoomMode::PageWidth); });
    connect(btnFullPage, &QToolButton::clicked, this, [this] { setMode(ZoomMode::FullPage); });
    // Choosing an item puts its text in the box, and applyZoomText then reads that text.
    connect(cmbZoom, &QComboBox::activated, this, [this] { applyZoomText(); });
    connect(btnFirst, &QToolButton::clicked, this, &PrintPreviewDialog::firstPage);
    connect(btnPrior, &QToolButton::clicked, this, &PrintPreviewDialog::priorPage);
    connect(btnNext, &QToolButton::clicked, this, &PrintPreviewDialog::nextPage);
    connect(btnLast, &QToolButton::clicked, this, &PrintPreviewDialog::lastPage);
    connect(btnPrint, &QToolButton::clicked, this, &PrintPreviewDialog::printRequested);
    connect(btnSavePdf, &QToolButton::clicked, this, &PrintPreviewDialog::savePdfRequested);
    connect(btnClose, &QToolButton::clicked, this, &QDialog::reject);
    // Scrolling changes the current page inside the view, so the label and the buttons follow that
    // signal.
    connect(m_view, &PageView::currentPageChanged, this, &PrintPreviewDialog::refreshPage);
    // On a resize only the fitted modes are recomputed for the new size; a percent zoom stays as
    // it is.
    connect(m_view, &PageView::resized, this, [this] {
        if (m_mode != ZoomMode::Percent) {
            setMode(m_mode);
        }
    });

    // Page keys anywhere in the window, without modifiers but Ctrl for the ends; Esc closes (QDialog's own).
    const std::pair<QKeySequence, void (PrintPreviewDialog::*)()> keys[] = {
        {QKeySequence(Qt::Key_PageDown), &PrintPreviewDialog::nextPage},
        {QKeySequence(Qt::Key_PageUp), &PrintPreviewDialog::priorPage},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), &PrintPreviewDialog::lastPage},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), &PrintPreviewDialog::firstPage},
    };
    for (const auto& [key, slot] : keys) {
        auto* shortcut = new QShortcut(key, this);
        // WindowShortcut makes the page keys work wherever the focus is in this window, including
        // in the zoom box.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    }

    // Without a parent, the primary screen is used; without any screen, the dialog keeps its size.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        resize(screen->availableGeometry().size());
    }
    setWindowState(Qt::WindowMaximized);
    m_view->setFocus();
    // The box and the label show the starting zoom and page before the first paint.
    refreshZoom();
    refreshPage();
}

int PrintPreviewDialog::currentPage() const
{
    return m_view->currentPage();
}

int PrintPreviewDialog::pageCount() const
{
    return m_pages.pageCount();
}

int PrintPreviewDialog::zoomPercent() const
{
    // The zoom is rounded to the nearest percent: 0.754 shows as 75.
    return int(std::lround(m_view->zoom() * 100));
}

// Percent mode keeps the current zoom and only clamps it. A fitted zoom of 0.05 on a small view
// becomes 0.10.
void PrintPreviewDialog::setMode(ZoomMode mode)
{
    m_mode = mode;
    double zoom = m_view->zoom();
    if (mode == ZoomMode::PageWidth) {
        zoom = m_view->pageWidthZoom();
    } else if (mode == ZoomMode::FullPage) {
        zoom = m_view->fullPageZoom();
    }
    zoom = std::clamp(zoom, kMinPercent / 100.0, kMaxPercent / 100.0);
    m_view->setZoom(zoom);
    refreshZoom();
}

void PrintPreviewDialog::setPercent(double percent)
{
    m_mode = ZoomMode::Percent;
    // No clamp here: applyZoomText checks the range before calling this.
    m_view->setZoom(percent / 100.0);
    refreshZoom();
}

void PrintPreviewDialog::refreshZoom()
{
    // The box shows the zoom that results, also in the fitted modes.
    cmbZoom->setEditText(QString::number(zoomPercent()) + u'%');
}

void PrintPreviewDialog::applyZoomText()
{
    // Typed or chosen text matching a fitted entry switches to that mode.
    QString text = cmbZoom->currentText().trimmed();
    if (text == tr("По ширине")) {
        setMode(ZoomMode::PageWidth);
        return;
    }
    if (text == tr("Вся страница")) {
        setMode(ZoomMode::FullPage);
        return;
    }
    // A trailing percent sign is optional: "150%" and "150" both give 150.
    if (text.endsWith(u'%')) {
        text.chop(1);
    }
    bool ok = false;
    int value = text.toInt(&ok);
    // Text that is not a number, such as "abc" or an empty box, becomes 0 and falls into the range
    // error below.
    if (!ok) {
        value = 0;
    }
    if (value < kMinPercent || value > kMaxPercent) {
        // The box shows the zoom again first: the focus the message takes away must not apply the text twice.
        refreshZoom();
        MessageBoxes::error(this, QStringLiteral("Масштаб"), tr("Требуется значение в интервале [10;500]"));
        return;
    }
    // For example, "75%" gives 75, which is a zoom of 0.75 in percent mode.
    setPercent(value);
}

bool PrintPreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The box holds the focus for its line edit: leaving it is seen on either.
    if ((watched == cmbZoom || watched == cmbZoom->lineEdit()) && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        applyZoomText();
    } else if ((watched == cmbZoom || watched == cmbZoom->lineEdit()) && event->type() == QEvent::KeyPress) {
        // The keyboard's keys reach the box itself (its line edit's focus proxy), which hands them to the line
        // edit directly; Enter is taken here, before either.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            applyZoomText();
            return true; // Enter in the box is consumed: no button of the window runs
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PrintPreviewDialog::firstPage()
{
    // The label is refreshed here as well as by the view's signal, so it is right even when the
    // page did not change.
    m_view->showPage(1);
    refreshPage();
}

void PrintPreviewDialog::priorPage()
{
    m_view->showPage(m_view->currentPage() - 1);
    refreshPage();
}

void PrintPreviewDialog::nextPage()
{
    m_view->showPage(m_view->currentPage() + 1);
    refreshPage();
}

void PrintPreviewDialog::lastPage()
{
    // The last page is the painter's page count.
    m_view->showPage(m_pages.pageCount());
    refreshPage();
}

void PrintPreviewDialog::refreshPage()
{
    const int page = m_view->currentPage();
    // The label reads the same in both languages.
    lblPage->setText(tr("%1 из %2").arg(page).arg(m_pages.pageCount()));
    // On page 1, First and Prior are disabled; on the last page, Next and Last are; with a single
    // page all four are disabled.
    btnFirst->setEnabled(page > 1);
    btnPrior->setEnabled(page > 1);
    btnNext->setEnabled(page < m_pages.pageCount());
    btnLast->setEnabled(page < m_pages.pageCount());
}

} // namespace qvx
