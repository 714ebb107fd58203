// The pages of the print preview: a column of painted pages at a zoom, scrolled page by page.
#include "editor/forms/page_view.h"

#include "document/page_painter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace {

// The grey between the pages and around them, in viewport pixels.
constexpr int kGap = 12;
// Pages kept painted: the ones in view and a few around them.
constexpr int kCachedPages = 8;

} // namespace

// The viewport is filled with a mid grey behind the pages. StrongFocus lets the view take keys by
// both Tab and click.
PageView::PageView(const PagePainter& pages, QWidget* parent) : QAbstractScrollArea(parent), m_pages(pages)
{
    setObjectName(QStringLiteral("pvPages"));
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Dark, QColor(128, 128, 128));
    viewport()->setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);
    // Always there, so that fitting the page's width does not make it come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // These ranges come from the zoom the view starts with, before any resize.
    updateScrollBars();
}

QSizeF PageView::pageSize() const
{
    // 100 %: the paper's real size, at the resolution the screen's points are drawn with.
    const QRectF paper = m_pages.paperRectPoints();
    // k turns points into screen pixels at the zoom. An A4 page 595 pt wide at 96 dpi and zoom 1
    // gives 595 × 96 / 72 ≈ 793 px.
    const double k = m_zoom * logicalDpiX() / 72.0;
    return QSizeF(paper.width() * k, paper.height() * k);
}

int PageView::contentHeight() const
{
    const int pages = std::max(1, m_pages.pageCount());
    // There is a gap above every page and one below the last, and at least one page is counted.
    // Three pages 1123 px tall give 12 + 3 × 1135 = 3417 px.
    return kGap + pages * (int(std::ceil(pageSize().height())) + kGap);
}

int PageView::pageTop(int page) const
{
    // Pages are numbered from 1, so page 1 starts one gap down and each later page starts one page
    // height plus one gap lower.
    return kGap + (page - 1) * (int(std::ceil(pageSize().height())) + kGap);
}

QRect PageView::pageRect(int page) const
{
    const QSizeF size = pageSize();
    const int width = int(std::ceil(size.width()));
    const int contentWidth = width + 2 * kGap;
    int x = kGap - horizontalScrollBar()->value();
    // A page narrower than the viewport, gaps included, is centred, and the horizontal scroll
    // value is ignored.
    if (contentWidth < viewport()->width()) {
        x = (viewport()->width() - width) / 2;
    }
    return QRect(x, pageTop(page) - verticalScrollBar()->value(), width, int(std::ceil(size.height())));
}

double PageView::pageWidthZoom() const
{
    const double paper = m_pages.paperRectPoints().width() * logicalDpiX() / 72.0;
    // The usable width is the viewport minus both side gaps, divided by the page's width at 100 %.
    // The floor of 1 keeps the zoom positive in a tiny viewport. An 817 px viewport with a 793 px
    // page gives (817 − 24) / 793 ≈ 1.0.
    return std::max(1.0, double(viewport()->width() - 2 * kGap)) / paper;
}

double PageView::fullPageZoom() const
{
    const QRectF paper = m_pages.paperRectPoints();
    const double k = logicalDpiX() / 72.0;
    const double byWidth = std::max(1.0, double(viewport()->width() - 2 * kGap)) / (paper.width() * k);
    const double byHeight = std::max(1.0, double(viewport()->height() - 2 * kGap)) / (paper.height() * k);
    // The smaller of the two factors makes the whole page fit both ways.
    return std::min(byWidth, byHeight);
}

void PageView::setZoom(double zoom)
{
    if (qFuzzyCompare(zoom, m_zoom)) {
        return;
    }
    // The current page is taken before rescaling and shown again afterwards, so the same page
    // stays at the top. The cache is cleared because its images were painted at the old size.
    const int page = m_current;
    m_zoom = zoom;
    m_cache.clear();
    updateScrollBars();
    showPage(page);
    viewport()->update();
}

void PageView::updateScrollBars()
{
    const QSizeF size = pageSize();
    const int contentWidth = int(std::ceil(size.width())) + 2 * kGap;
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
}

int PageView::pageAtTop() const
{
    const int top = verticalScrollBar()->value() + kGap;
    const int step = int(std::ceil(pageSize().height())) + kGap;
    // The page index is 1 + (scroll + 6) / step, so the next page becomes current half a gap
    // before showPage would put it on top. With a step of 1135, a scroll of 1129 gives page 2.
    return std::clamp(1 + (top - kGap + kGap / 2) / std::max(1, step), 1, std::max(1, m_pages.pageCount()));
}

void PageView::showPage(int page)
{
    page = std::clamp(page, 1, std::max(1, m_pages.pageCount()));
    m_showing = true;
    // The scroll puts the gap above the page at the viewport's top. m_showing stops
    // scrollContentsBy from recomputing the page, so the page asked for stays current even when
    // the last pages cannot scroll up to the top.
    verticalScrollBar()->setValue(pageTop(page) - kGap);
    m_showing = false;
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged(page);
    }
    viewport()->update();
}

void PageView::scrollContentsBy(int, int)
{
    // The whole viewport is repainted because pageRect derives every position from the current
    // scroll values.
    viewport()->update();
    if (!m_showing) {
        const int page = pageAtTop();
        if (page != m_current) {
            m_current = page;
            emit currentPageChanged(page);
        }
    }
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The ranges are brought up to date before resized() is emitted, so a receiver already sees
    // the new viewport size.
    updateScrollBars();
    emit resized();
}

void PageView::keyPressEvent(QKeyEvent* event)
{
    // The page keys belong to the window's navigation; with other modifiers they do nothing.
    if (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp) {
        // Ignored keys go on to the parent widget, whatever modifiers were held.
        event->ignore();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

QImage PageView::pageImage(int page) const
{
    const auto it = m_cache.constFind(page);
    if (it != m_cache.constEnd()) {
        return *it;
    }
    // The image is sized in device pixels, and it is painted with the zoomed screen dpi multiplied
    // by the same pixel ratio, so its content matches its size.
    const double ratio = devicePixelRatioF();
    const QSizeF size = pageSize();
    QImage image(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        m_pages.paintPage(&p, page, m_zoom * logicalDpiX() * ratio, PageDecor::Preview);
    }
    if (m_cache.size() >= kCachedPages) {
        // Forget the page farthest from this one.
        int farthest = m_cache.constBegin().key();
        for (auto c = m_cache.constBegin(); c != m_cache.constEnd(); ++c) {
            if (std::abs(c.key() - page) > std::abs(farthest - page)) {
                farthest = c.key();
            }
        }
        m_cache.remove(farthest);
    }
    m_cache.insert(page, image);
    return image;
}

void PageView::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    const QRect visible = event->rect();
    // Pages run from top to bottom, so the loop stops at the first page below the exposed area. A
    // page is skipped only when it and its 3 px shadow lie wholly above that area.
    for (int page = 1; page <= m_pages.pageCount(); ++page) {
        const QRect r = pageRect(page);
        if (r.top() > visible.bottom()) {
            break;
        }
        if (r.bottom() + 3 < visible.top()) {
            continue;
        }
        // The dark shadow is offset by 3 px and drawn first, so the page image covers all of it
        // except a strip on the right and bottom.
        p.fillRect(r.translated(3, 3), QColor(64, 64, 64));
        p.drawImage(r, pageImage(page));
    }
}

} // namespace qvx
