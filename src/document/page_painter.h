// The printed pages of a document: one layout on the paper, page n painted at any resolution with the page header
// and the borders of the paragraph styles; the one source of pages for the printer, the preview and PDF.
#pragma once

#include "document/page_geometry.h"
#include "document/style_catalogue.h"

#include <QList>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QFont;
class QPaintDevice;
class QPainter;
class QTextDocument;

namespace qvx {

// The gap between the page header and the print area: 10 dots of a 600-dpi printer, on every device.
inline constexpr double kHeaderGapInches = 10.0 / 600.0;

// Whether a document has anything to print: text other than blanks, a table, a picture or a rule. Empty
// paragraphs and page breaks alone make no page.
bool documentHasPrintableContent(const QTextDocument& document);

// "- n из N -" (Russian) or "- n з N -" (Ukrainian), in the run's language.
QString pageHeaderText(int page, int pageCount);

// The print area of the document's paper (A4 unless given, turned when the document asks for landscape) less the
// program's margins, in document pixels: the width and height its pages are laid out at.
QSizeF PrintAreaSize(const QTextDocument& document, const QPageSize& paper = QPageSize(QPageSize::A4));

// The border of one bordered paragraph, or of consecutive paragraphs of one style in one frame (the body or a
// table cell), which share it as word processors show them.
struct ParagraphBorder {
    int page = 0;       // from 1; 0 when the document is not cut into pages
    QRectF box;         // document pixels (from the page's print area on pages): the text plus the style's offset;
                        // the lines lie outside it
    unsigned sides = 0; // BorderSide bits drawn (a box cut by a page end lacks that side)
    BorderStyle style = BorderStyle::Single;
    double width = 1; // document pixels
    Rgb color = kBlack;
};

// The paragraph borders of a laid-out document. With pageHeight (document pixels) and pageCount, the document's
// layout is on pages: boxes are cut at the page ends, each on its page; else they are whole, page 0.
QList<ParagraphBorder> paragraphBorders(const QTextDocument& document, const StyleCatalogue& catalogue,
                                        double pageHeight = 0, int pageCount = 0);
// Draws the lines of the borders, the painter in document pixels: a double border as two lines of the width one
// width apart.
void paintParagraphBorders(QPainter* painter, const QList<ParagraphBorder>& borders);

// How a page is painted: as printed, or for the preview with the print margins drawn as dotted lines.
enum class PageDecor { Print, Preview };

class PagePainter {
public:
    // Lays a copy of the document out on the paper less the program's margins (A4 unless given; turned when the
    // document asks for landscape). The document and the catalogue are read here only: later changes to them do
    // not reach the pages.
    PagePainter(const QTextDocument& document, const StyleCatalogue& catalogue, bool ukr,
                const QPageSize& paper = QPageSize(QPageSize::A4));
    ~PagePainter();
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    // Pages of the document; 0 when it has nothing to print.
    int pageCount() const { return m_pageCount; }
    const QPageSize& paper() const { return m_paper; }
    // The paper and the print area in points (1/72 inch), from the paper's top-left corner.
    QRectF paperRectPoints() const;
    QRectF printAreaPoints() const;
    // The same in the dots of a device of `dpi` dots per inch.
    QRectF paperRect(double dpi) const;
    QRectF printArea(double dpi) const;

    // Paints page n (1 ... pageCount()) with the painter's origin at the paper's top-left corner and `dpi` device
    // units per inch: the content on the print area, the header above it from page 2 on, with Preview the
    // margins. The painter's state is restored afterwards.
    void paintPage(QPainter* painter, int page, double dpi, PageDecor decor = PageDecor::Print) const;

    // What the program adds to the layout's page: the paragraph borders and the header (paintPage draws them after
    // the content). Same origin and units as paintPage.
    void paintDecorations(QPainter* painter, int page, double dpi) const;

    // Where page n's header text is drawn (its box: left, top, width, height) in the units of a `dpi` device; an
    // empty rectangle on page 1.
    QRectF headerRect(int page, double dpi) const;

    // The boxes of the paragraph borders on page n (for tests and for the record).
    using BorderBox = ParagraphBorder;
    QList<BorderBox> borderBoxes(int page) const;

private:
    void layOut(const QTextDocument& document);
    void collectContinuedBlocks();
    void paintHeader(QPainter* painter, int page, double dpi) const;
    QRectF headerBox(int page, double dpi, const QPaintDevice* device, QFont* font, double* ascent) const;

    StyleCatalogue m_catalogue;
    bool m_ukr;
    QPageSize m_paper;
    std::unique_ptr<QTextDocument> m_document;
    QSizeF m_body; // the print area in document pixels
    int m_pageCount = 0;
    QList<QList<BorderBox>> m_borders; // by page, from 0
    QList<QList<int>> m_continued;     // by page: blocks (by number) a page end cuts
};

} // namespace qvx
