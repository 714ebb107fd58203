// The pages of the print preview: a column of painted pages at a zoom, scrolled page by page.
#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>

namespace qvx {

class PagePainter;

// The pages of a page painter in a column on a grey ground, each at the zoom (1: the paper's real size), painted
// when they come into view, with the print margins dotted.
class PageView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit PageView(const PagePainter& pages, QWidget* parent = nullptr);

    // Zoom as a factor of the real size.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // The zoom that fits the page's width, or the whole page, into the view.
    double pageWidthZoom() const;
    double fullPageZoom() const;

    int currentPage() const { return m_current; }
    // Scrolls page n's top to the top of the view; it becomes the current page.
    void showPage(int page);

    // Page n as the view shows it at the current zoom (for tests and for painting).
    QImage pageImage(int page) const;
    // Where page n lies in the viewport.
    QRect pageRect(int page) const;

signals:
    // The current page changed, by scrolling or by showPage.
    void currentPageChanged(int page);
    // The view's size changed (fitted zooms follow it).
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSizeF pageSize() const; // at the zoom, in viewport pixels
    int contentHeight() const;
    int pageTop(int page) const;
    void updateScrollBars();
    int pageAtTop() const;

    const PagePainter& m_pages;
    double m_zoom = 1;
    int m_current = 1;
    bool m_showing = false;
    mutable QHash<int, QImage> m_cache;
};

} // namespace qvx
