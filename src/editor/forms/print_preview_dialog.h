// The print preview "Просмотр перед печатью": the printed pages one under another, zoom and page navigation.
#pragma once

#include <QAbstractScrollArea>
#include <QDialog>
#include <QHash>
#include <QImage>

class QComboBox;
class QLabel;
class QToolButton;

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

class PrintPreviewDialog : public QDialog {
    Q_OBJECT

public:
    // The preview of laid-out pages (at least one), which must outlive the window; texts Russian or Ukrainian.
    PrintPreviewDialog(const PagePainter& pages, bool ukr, QWidget* parent = nullptr);

    enum class ZoomMode { Percent, PageWidth, FullPage };
    ZoomMode zoomMode() const { return m_mode; }
    // The zoom in percent, whole.
    int zoomPercent() const;
    int currentPage() const { return m_view->currentPage(); }
    int pageCount() const;

    // Applies the zoom box's text: "По ширине", "Вся страница", or a percentage from 10 to 500 with or without
    // "%"; anything else is refused with "Требуется значение в интервале [10;500]" and the zoom stays.
    void applyZoomText();

    // Page navigation as the buttons and keys do it.
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();

    PageView* view() const { return m_view; }

    QToolButton* btnPageWidth = nullptr;
    QToolButton* btnFullPage = nullptr;
    QComboBox* cmbZoom = nullptr;
    QToolButton* btnFirst = nullptr;
    QToolButton* btnPrior = nullptr;
    QLabel* lblPage = nullptr;
    QToolButton* btnNext = nullptr;
    QToolButton* btnLast = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnSavePdf = nullptr;
    QToolButton* btnClose = nullptr;

signals:
    // "Печать…" and "Сохранить как PDF…": the commands of the main window, run on the document being previewed.
    void printRequested();
    void savePdfRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMode(ZoomMode mode);
    void setPercent(double percent);
    void refreshZoom();
    void refreshPage();

    const PagePainter& m_pages;
    bool m_ukr;
    PageView* m_view = nullptr;
    ZoomMode m_mode = ZoomMode::Percent;
};

} // namespace qvx
