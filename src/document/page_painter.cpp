// The printed pages of a document: layout on the print area, the page header, the paragraph borders.
#include "document/page_painter.h"

#include "document/document_export.h"
#include "document/style_formats.h"
#include "document/table_widths.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <limits>

namespace qvx {

namespace {

constexpr double kMmPerInch = 25.4;
// Document lengths are pixels of 1/96 inch (style_formats.h).
constexpr double kDocumentDpi = 96.0;
// The layout places a line moved to the next page at the page's top in 1/64 pixel steps: a line that starts this
// close before a page's end belongs to that page.
constexpr double kLineSlack = 0.5;

// The page (from 0) a line starting at y (document pixels) is on.
int pageOfLine(double y, double pageHeight)
{
    return int(std::floor((y + kLineSlack) / pageHeight));
}

double mmToPoints(double mm)
{
    return mm * 72.0 / kMmPerInch;
}

// The paper less the program's margins, in points.
QRectF printAreaOnPaper(const QPageSize& paper)
{
    const QSizeF size = paper.size(QPageSize::Point);
    const double left = mmToPoints(kMarginLeftMm);
    const double top = mmToPoints(kMarginTopMm);
    return QRectF(left, top, size.width() - left - mmToPoints(kMarginRightMm),
                  size.height() - top - mmToPoints(kMarginBottomMm));
}

bool blockHasText(const QTextBlock& block)
{
    const QString text = block.text();
    for (QChar c : text) {
        if (c != QChar::ObjectReplacementCharacter && !c.isSpace()) {
            return true;
        }
    }
    return false;
}

bool blockHasPicture(const QTextBlock& block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat()) {
            return true;
        }
    }
    return false;
}

// A picture with see-through parts as it looks on white paper: PDF/A-1 has no transparency, and printers print
// white where nothing is drawn.
QImage onWhite(const QImage& image)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.setDotsPerMeterX(image.dotsPerMeterX());
    flat.setDotsPerMeterY(image.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, image);
    return flat;
}

// The picture a document's resource holds (an image, a pixmap or the bytes of a file); null when none.
QImage resourceImage(const QTextDocument& document, const QString& name)
{
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.userType() == QMetaType::QImage) {
        return resource.value<QImage>();
    }
    if (resource.userType() == QMetaType::QByteArray) {
        return QImage::fromData(resource.toByteArray());
    }
    if (resource.userType() == QMetaType::QPixmap) {
        return resource.value<QPixmap>().toImage();
    }
    return QImage();
}

// The size of that picture, read from a file's header without decoding it.
QSize resourceSize(const QTextDocument& document, const QString& name)
{
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.userType() == QMetaType::QByteArray) {
        QByteArray bytes = resource.toByteArray();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return QImageReader(&buffer).size();
    }
    return resourceImage(document, name).size();
}

void flattenPictures(QTextDocument* document)
{
    QSet<QString> done;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) {
                continue;
            }
            const QString name = f.toImageFormat().name();
            if (done.contains(name)) {
                continue;
            }
            done.insert(name);
            const QImage image = resourceImage(*document, name);
            if (!image.isNull() && image.hasAlphaChannel()) {
                document->addResource(QTextDocument::ImageResource, QUrl(name), onWhite(image));
            }
        }
    }
}

// A picture wider than the line it stands in would run off the print area (the layout gives such a line the
// picture's width and the page cuts it): in the body, a picture is made no wider than its paragraph's text, indents
// counted, as the exported files make it.
void fitPicturesToParagraphs(QTextDocument* document, double bodyWidth)
{
    struct Change {
        int from;
        int to;
        QTextImageFormat format;
    };
    QList<Change> changes; // collected first: setting a format joins fragments under the iterator
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        // A picture is an object character in the text.
        if (!b.text().contains(QChar::ObjectReplacementCharacter) ||
            document->frameAt(b.position()) != document->rootFrame()) {
            continue;
        }
        const QTextBlockFormat f = b.blockFormat();
        const double room = bodyWidth - f.leftMargin() - f.rightMargin() - std::max(0.0, f.textIndent());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            if (!image.isValid() || room <= 0) {
                continue;
            }
            // A picture without a size of its own is shown at its pixels' (the other side in proportion).
            QSizeF size(image.width(), image.height());
            if (size.width() <= 0 || size.height() <= 0) {
                const QSize natural = resourceSize(*document, image.name());
                if (natural.isEmpty()) {
                    continue;
                }
                size = size.width() > 0    ? QSizeF(size.width(), size.width() * natural.height() / natural.width())
                       : size.height() > 0 ? QSizeF(size.height() * natural.width() / natural.height(), size.height())
                                           : QSizeF(natural);
            }
            if (size.width() <= room) {
                continue;
            }
            image.setHeight(size.height() * room / size.width());
            image.setWidth(room);
            changes.append({fragment.position(), fragment.position() + fragment.length(), image});
        }
    }
    if (changes.isEmpty()) {
        return;
    }
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (const Change& c : changes) {
        edit.setPosition(c.from);
        edit.setPosition(c.to, QTextCursor::KeepAnchor);
        edit.setCharFormat(c.format);
    }
    edit.endEditBlock();
}

// Word processors put the space after a paragraph and the space before the next one on top of each other; the
// layout would take only the larger of the two. The space before carries both, so that framed paragraphs in a row
// stand as far apart as in the exported files and their borders do not meet.
void addUpParagraphSpacing(QTextDocument* document)
{
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (QTextBlock b = document->begin().next(); b.isValid(); b = b.next()) {
        const QTextBlock previous = b.previous();
        const double after = previous.blockFormat().bottomMargin();
        if (after <= 0 || document->frameAt(previous.position()) != document->frameAt(b.position())) {
            continue;
        }
        QTextBlockFormat f = b.blockFormat();
        f.setTopMargin(f.topMargin() + after);
        edit.setPosition(b.position());
        edit.setBlockFormat(f);
    }
    edit.endEditBlock();
}

// The lines of one block in document pixels, and the horizontal extent of its text (first-line indent left out).
struct BlockLines {
    QList<QRectF> lines;
    double left = 0;
    double right = 0;
};

// The tables of a frame and of the frames inside it, in document order.
void collectTables(QTextFrame* frame, QList<QTextTable*>* tables)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            tables->append(table);
        }
        collectTables(child, tables);
    }
}

// A table row that would run over the end of a page starts the next page instead, as a row on paper does: the
// first paragraph of each of its cells begins lower by what is left of the page. A row taller than a page runs
// over as it must. The rows are measured on the layout as it stands and moved in one edit, so the document is not
// laid out again for each row; a row moved lowers the rows after it in its table by as much, which is counted. The
// number of rows moved.
int moveRowsOffPageEnds(QTextDocument* document, const QList<QTextTable*>& tables, double pageHeight)
{
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    const auto pageOf = [pageHeight](double y) { return static_cast<int>(std::floor(y / pageHeight)); };
    struct Move {
        QTextTable* table;
        int row;
        double by;
    };
    QList<Move> moves;
    for (QTextTable* table : tables) {
        double lowered = 0; // by the rows above, moved in this round
        for (int row = 0; row < table->rows(); ++row) {
            double top = std::numeric_limits<double>::max();
            double bottom = std::numeric_limits<double>::lowest();
            bool measured = false;
            for (int col = 0; col < table->columns(); ++col) {
                const QTextTableCell cell = table->cellAt(row, col);
                // A cell spanning rows is kept with the row it starts in.
                if (!cell.isValid() || cell.row() != row || cell.column() != col || cell.rowSpan() > 1) {
                    continue;
                }
                top = std::min(top, layout->blockBoundingRect(document->findBlock(cell.firstPosition())).top());
                bottom = std::max(bottom, layout->blockBoundingRect(document->findBlock(cell.lastPosition())).bottom());
                measured = true;
            }
            top += lowered;
            bottom += lowered;
            if (!measured || bottom - top >= pageHeight || pageOf(top) == pageOf(bottom - 0.5)) {
                continue;
            }
            const double rest = (pageOf(top) + 1) * pageHeight - top;
            moves.append({table, row, rest});
            lowered += rest;
        }
    }
    if (moves.isEmpty()) {
        return 0;
    }
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (const Move& m : moves) {
        for (int col = 0; col < m.table->columns(); ++col) {
            QTextTableCell cell = m.table->cellAt(m.row, col);
            if (cell.isValid() && cell.row() == m.row && cell.column() == col) {
                QTextTableCellFormat f = cell.format().toTableCellFormat();
                f.setTopPadding(f.topPadding() + m.by);
                cell.setFormat(f);
            }
        }
    }
    edit.endEditBlock();
    return static_cast<int>(moves.size());
}

// The rows kept whole. The layout's own update after the cells' change lays out only its neighbourhood: the
// paragraphs further on would keep stale places, or none, and be missing from the pages. So after the rows are
// moved the whole document is laid out again, and the rows are judged once more on that layout (a table lowered
// by one before it may now cross a page end); a few rounds at most, each one whole layout.
void keepTableRowsWhole(QTextDocument* document, double pageHeight)
{
    if (pageHeight <= 0) {
        return;
    }
    QList<QTextTable*> tables;
    collectTables(document->rootFrame(), &tables);
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        if (moveRowsOffPageEnds(document, tables, pageHeight) == 0) {
            return;
        }
        document->markContentsDirty(0, document->characterCount());
    }
}

BlockLines blockLines(const QTextDocument& document, const QTextBlock& block)
{
    BlockLines out;
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0) {
        return out;
    }
    // The layout's lines are placed relative to the origin of the block's box (its frame's or cell's offsets
    // included).
    const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft();
    const double indent = block.blockFormat().textIndent();
    out.left = std::numeric_limits<double>::max();
    out.right = std::numeric_limits<double>::lowest();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const QRectF r(origin.x() + line.x(), origin.y() + line.y(), line.width(), line.height());
        out.lines.append(r);
        out.left = std::min(out.left, r.left() - (i == 0 ? indent : 0.0));
        out.right = std::max(out.right, r.right());
    }
    return out;
}

} // namespace

bool documentHasPrintableContent(const QTextDocument& document)
{
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        if (blockHasText(b) || blockHasPicture(b) || isHorizontalRule(b.blockFormat())) {
            return true;
        }
    }
    // A table prints its borders even when its cells are empty.
    const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
    for (const QTextFrame* frame : frames) {
        if (qobject_cast<const QTextTable*>(frame)) {
            return true;
        }
    }
    return false;
}

QString pageHeaderText(int page, int pageCount)
{
    return QCoreApplication::translate("PagePainter", "- %1 из %2 -").arg(page).arg(pageCount);
}

PagePainter::PagePainter(const QTextDocument& document, const StyleCatalogue& catalogue, bool ukr,
                         const QPageSize& paper)
    : m_catalogue(catalogue), m_ukr(ukr),
      m_paper(DocumentPaper(document, paper.isValid() ? paper : QPageSize(QPageSize::A4)))
{
    layOut(document);
}

PagePainter::~PagePainter() = default;

QRectF PagePainter::paperRectPoints() const
{
    return QRectF(QPointF(0, 0), m_paper.sizePoints());
}

QRectF PagePainter::printAreaPoints() const
{
    return printAreaOnPaper(m_paper);
}

QSizeF PrintAreaSize(const QTextDocument& document, const QPageSize& paper)
{
    const QSizeF points = printAreaOnPaper(DocumentPaper(document, paper)).size();
    return points * (kDocumentDpi / 72.0);
}

QRectF PagePainter::paperRect(double dpi) const
{
    const QRectF r = paperRectPoints();
    const double k = dpi / 72.0;
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
}

QRectF PagePainter::printArea(double dpi) const
{
    const QRectF r = printAreaPoints();
    const double k = dpi / 72.0;
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
}

void PagePainter::layOut(const QTextDocument& document)
{
    m_document.reset(document.clone());
    // The copy is changed below only to be laid out: no step of it is ever undone.
    m_document->setUndoRedoEnabled(false);
    // Its lines keep the glyphs the layout shaped for them, so that painting a page does not shape its text again.
    for (QTextBlock b = m_document->begin(); b.isValid(); b = b.next()) {
        b.layout()->setCacheEnabled(true);
    }
    m_document->setDocumentMargin(0);
    m_body = printArea(kDocumentDpi).size();
    m_document->setPageSize(m_body);
    if (!documentHasPrintableContent(*m_document)) {
        m_pageCount = 0;
        return;
    }
    flattenPictures(m_document.get());
    fitPicturesToParagraphs(m_document.get(), m_body.width());
    addUpParagraphSpacing(m_document.get());
    // On paper a table's column is as wide as its words need: a heading word is never cut in two.
    FitColumnsToWords(m_document.get());
    keepTableRowsWhole(m_document.get(), m_body.height());
    m_pageCount = LaidOutPageCount(m_document.get());
    m_borders = QList<QList<BorderBox>>(m_pageCount);
    for (const ParagraphBorder& b : paragraphBorders(*m_document, m_catalogue, m_body.height(), m_pageCount)) {
        m_borders[b.page - 1].append(b);
    }
    collectContinuedBlocks();
}

void PagePainter::collectContinuedBlocks()
{
    m_continued = QList<QList<int>>(m_pageCount);
    const double pageHeight = m_body.height();
    for (QTextBlock b = m_document->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        if (!layout || layout->lineCount() < 2) {
            continue;
        }
        const double top = m_document->documentLayout()->blockBoundingRect(b).top();
        const int first = pageOfLine(top + layout->lineAt(0).y(), pageHeight);
        const int last = pageOfLine(top + layout->lineAt(layout->lineCount() - 1).y(), pageHeight);
        if (first == last) {
            continue;
        }
        for (int page = std::max(0, first); page <= last && page < m_pageCount; ++page) {
            m_continued[page].append(b.blockNumber());
        }
    }
}

QList<ParagraphBorder> paragraphBorders(const QTextDocument& document, const StyleCatalogue& catalogue,
                                        double pageHeight, int pageCount)
{
    QList<ParagraphBorder> out;
    const bool paged = pageHeight > 0 && pageCount > 0;
    auto pageOf = [&](double y) { return paged ? qBound(0, pageOfLine(y, pageHeight), pageCount - 1) : 0; };
    const double height = paged ? pageHeight : 0.0;

    QTextBlock block = document.begin();
    while (block.isValid()) {
        const int index = paraStyleOf(block.blockFormat());
        if (!catalogue.hasParaStyle(index) || catalogue.paraStyle(index).border == BorderStyle::None ||
            catalogue.paraStyle(index).borderSides == 0) {
            block = block.next();
            continue;
        }
        const ParaStyle& style = catalogue.paraStyle(index);
        QList<QRectF> lines;
        double left = std::numeric_limits<double>::max();
        double right = std::numeric_limits<double>::lowest();
        const QTextFrame* frame = document.frameAt(block.position());
        const QTextTable* table = qobject_cast<const QTextTable*>(frame);
        const QTextTableCell cell = table ? table->cellAt(block.position()) : QTextTableCell();
        QTextBlock b = block;
        for (; b.isValid() && paraStyleOf(b.blockFormat()) == index; b = b.next()) {
            const QTextFrame* f = document.frameAt(b.position());
            if (f != frame || (table && table->cellAt(b.position()) != cell)) {
                break;
            }
            const BlockLines bl = blockLines(document, b);
            lines += bl.lines;
            if (!bl.lines.isEmpty()) {
                left = std::min(left, bl.left);
                right = std::max(right, bl.right);
            }
        }
        block = b;
        if (lines.isEmpty()) {
            continue;
        }
        const double offset = style.borderOffset * kPixelsPerPoint;
        const int firstPage = pageOf(lines.first().top());
        const int lastPage = pageOf(lines.last().top());
        for (int page = firstPage; page <= lastPage; ++page) {
            double top = std::numeric_limits<double>::max();
            double bottom = std::numeric_limits<double>::lowest();
            for (const QRectF& r : lines) {
                if (pageOf(r.top()) == page) {
                    top = std::min(top, r.top());
                    bottom = std::max(bottom, r.bottom());
                }
            }
            if (top > bottom) {
                continue;
            }
            ParagraphBorder box;
            box.page = paged ? page + 1 : 0;
            // Where the page cuts the box, it ends at the print area's edge.
            const double pageTop = page * height;
            const double boxTop = page == firstPage ? top - offset - pageTop : 0.0;
            const double boxBottom =
                page == lastPage ? bottom + offset - pageTop : std::min(bottom + offset - pageTop, height);
            box.box = QRectF(QPointF(left - offset, boxTop), QPointF(right + offset, boxBottom));
            box.sides = style.borderSides & (kBorderLeft | kBorderRight);
            if (page == firstPage) {
                box.sides |= style.borderSides & kBorderTop;
            }
            if (page == lastPage) {
                box.sides |= style.borderSides & kBorderBottom;
            }
            box.style = style.border;
            box.width = std::max(1, style.borderWidth);
            box.color = style.borderColor;
            out.append(box);
        }
    }
    return out;
}

QList<PagePainter::BorderBox> PagePainter::borderBoxes(int page) const
{
    return page >= 1 && page <= m_borders.size() ? m_borders[page - 1] : QList<BorderBox>();
}

void paintParagraphBorders(QPainter* painter, const QList<ParagraphBorder>& borders)
{
    for (const ParagraphBorder& b : borders) {
        const QColor color = QColor::fromRgb(b.color);
        const double w = b.width;
        const QRectF& r = b.box;
        // A double border: two lines of the width, one width apart.
        const int lineCount = b.style == BorderStyle::Double ? 2 : 1;
        for (int k = 0; k < lineCount; ++k) {
            const double out = 2 * k * w; // from the box to the line's inner edge
            const double l = r.left() - out - w;
            const double t = r.top() - out - w;
            const double rr = r.right() + out + w;
            const double bb = r.bottom() + out + w;
            // The sides reach as far as the box goes on this page: to the outer edge of a drawn top or bottom
            // line, to the box's own edge where the page cuts it.
            const double sideTop = (b.sides & kBorderTop) ? t : r.top();
            const double sideBottom = (b.sides & kBorderBottom) ? bb : r.bottom();
            if (b.sides & kBorderTop) {
                painter->fillRect(QRectF(QPointF(l, t), QPointF(rr, t + w)), color);
            }
            if (b.sides & kBorderBottom) {
                painter->fillRect(QRectF(QPointF(l, bb - w), QPointF(rr, bb)), color);
            }
            if (b.sides & kBorderLeft) {
                painter->fillRect(QRectF(QPointF(l, sideTop), QPointF(l + w, sideBottom)), color);
            }
            if (b.sides & kBorderRight) {
                painter->fillRect(QRectF(QPointF(rr - w, sideTop), QPointF(rr, sideBottom)), color);
            }
        }
    }
}

QRectF PagePainter::headerBox(int page, double dpi, const QPaintDevice* device, QFont* font, double* ascent) const
{
    const TextStyle& style = m_catalogue.textStyle(ts::Normal);
    QFont f = charFormat(m_catalogue, ts::Normal).font();
    // Qt turns points into dots by the device's logical resolution; the painter's units are `dpi` a inch.
    const double points = style.size > 0 ? style.size : 10;
    f.setPointSizeF(points * dpi / device->logicalDpiY());
    const QFontMetricsF metrics(f, device);
    const QString text = pageHeaderText(page, m_pageCount);
    const QRectF area = printArea(dpi);
    const double width = metrics.horizontalAdvance(text);
    // Centred over the print area (whole device units, toward zero), its bottom edge the gap above it.
    const double x = std::trunc((area.left() + area.right() - width) / 2);
    const double y = area.top() - metrics.height() - kHeaderGapInches * dpi;
    if (font) {
        *font = f;
    }
    if (ascent) {
        *ascent = metrics.ascent();
    }
    return QRectF(x, y, width, metrics.height());
}

QRectF PagePainter::headerRect(int page, double dpi) const
{
    if (page < 2 || page > m_pageCount) {
        return QRectF();
    }
    const QImage reference(1, 1, QImage::Format_RGB32);
    return headerBox(page, dpi, &reference, nullptr, nullptr);
}

void PagePainter::paintHeader(QPainter* painter, int page, double dpi) const
{
    if (page < 2) {
        return;
    }
    const QImage reference(1, 1, QImage::Format_RGB32);
    const QPaintDevice* device = painter->device() ? painter->device() : &reference;
    QFont font;
    double ascent = 0;
    const QRectF box = headerBox(page, dpi, device, &font, &ascent);
    painter->setFont(font);
    painter->setPen(QColor::fromRgb(m_catalogue.textStyle(ts::Normal).color));
    painter->setBackgroundMode(Qt::TransparentMode);
    painter->drawText(QPointF(box.left(), box.top() + ascent), pageHeaderText(page, m_pageCount));
}

void PagePainter::paintPage(QPainter* painter, int page, double dpi, PageDecor decor) const
{
    if (page < 1 || page > m_pageCount) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (decor == PageDecor::Preview) {
        const QRectF paper = paperRect(dpi);
        const QRectF area = printArea(dpi);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        QPen pen(QColor(128, 128, 128), 0, Qt::DotLine);
        painter->setPen(pen);
        painter->drawLine(QPointF(area.left(), paper.top()), QPointF(area.left(), paper.bottom()));
        painter->drawLine(QPointF(area.right(), paper.top()), QPointF(area.right(), paper.bottom()));
        painter->drawLine(QPointF(paper.left(), area.top()), QPointF(paper.right(), area.top()));
        painter->drawLine(QPointF(paper.left(), area.bottom()), QPointF(paper.right(), area.bottom()));
        painter->restore();
    }

    const double scale = dpi / kDocumentDpi;
    const QRectF area = printArea(kDocumentDpi);
    const double pageTop = (page - 1) * m_body.height();
    painter->save();
    painter->scale(scale, scale);
    painter->translate(area.topLeft());
    painter->save();
    painter->setClipRect(QRectF(QPointF(0, 0), m_body), Qt::IntersectClip);
    painter->translate(0, -pageTop);
    QAbstractTextDocumentLayout::PaintContext context;
    // The layout's own test of what lies on the page: lines that start (or end) within the slack of the page's
    // edge are the neighbour page's.
    context.clip = QRectF(0, pageTop + kLineSlack, m_body.width(), m_body.height() - 2 * kLineSlack);
    context.palette.setColor(QPalette::Text, Qt::black);
    // A paragraph that a page end cuts is drawn here line by line: the layout would also draw its line just above
    // the page (QTextLayout::draw keeps one line before its clip) and the one starting right at the page's end,
    // which the clip hides from the eye but not from a PDF's text.
    QList<QTextBlock> continued;
    for (int number : m_continued[page - 1]) {
        QTextBlock block = m_document->findBlockByNumber(number);
        block.setVisible(false);
        continued.append(block);
    }
    m_document->documentLayout()->draw(painter, context);
    painter->setPen(Qt::black);
    for (QTextBlock& block : continued) {
        block.setVisible(true);
        const QTextLayout* layout = block.layout();
        const QPointF origin = m_document->documentLayout()->blockBoundingRect(block).topLeft();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double y = origin.y() + line.y();
            if (pageOfLine(y, m_body.height()) == page - 1) {
                line.draw(painter, origin);
            }
        }
    }
    painter->restore();
    painter->restore();
    paintDecorations(painter, page, dpi);
    painter->restore();
}

void PagePainter::paintDecorations(QPainter* painter, int page, double dpi) const
{
    if (page < 1 || page > m_pageCount) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    const double scale = dpi / kDocumentDpi;
    painter->save();
    painter->scale(scale, scale);
    painter->translate(printArea(kDocumentDpi).topLeft());
    paintParagraphBorders(painter, m_borders[page - 1]);
    painter->restore();
    paintHeader(painter, page, dpi);
    painter->restore();
}

} // namespace qvx
