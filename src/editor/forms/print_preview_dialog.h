// The print preview "Просмотр перед печатью": the printed pages one under another, zoom and page navigation.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QToolButton;

namespace qvx {

class PagePainter;
class PageView;

class PrintPreviewDialog : public QDialog {
    Q_OBJECT

public:
    // The preview of laid-out pages (at least one), which must outlive the window; texts Russian or Ukrainian.
    PrintPreviewDialog(const PagePainter& pages, bool ukr, QWidget* parent = nullptr);

    enum class ZoomMode { Percent, PageWidth, FullPage };
    ZoomMode zoomMode() const { return m_mode; }
    // The zoom in percent, whole.
    int zoomPercent() const;
    int currentPage() const;
    int pageCount() const;

    // Applies the zoom box's text: "По ширине", "Вся страница", or a percentage from 10 to 500 with or without
    // "%"; anything else is refused with "Требуется значение в интервале [10;500]" and the zoom stays.
    void applyZoomText();

    // Page navigation as the buttons and keys do it.
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();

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
};

} // namespace qvx
