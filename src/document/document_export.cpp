// The document as plain text and as PDF pages.
#include "document/document_export.h"

#include "document/page_painter.h"
#include "document/style_formats.h"
#include "platform/save_file.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointF>
#include <QSizeF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <memory>

namespace qvx {

namespace {

QString blockText(const QTextBlock& block)
{
    QString t = block.text();
    t.remove(QChar::ObjectReplacementCharacter);
    t.replace(QChar::LineSeparator, u'\n');
    t.replace(QChar::Nbsp, u' ');
    return t;
}

void frameText(const QTextFrame* frame, bool root, QString* out);

QString cellText(const QTextTableCell& cell)
{
    QString inner;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (it.currentFrame()) {
            frameText(it.currentFrame(), false, &inner);
        } else {
            inner += blockText(it.currentBlock()) + u'\n';
        }
    }
    inner.chop(1);
    inner.replace(u'\n', u' ');
    return inner;
}

void frameText(const QTextFrame* frame, bool root, QString* out)
{
    QList<QTextFrame::iterator> items;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        items.append(it);
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (const QTextFrame* child = items[i].currentFrame()) {
            if (auto table = qobject_cast<const QTextTable*>(child)) {
                for (int r = 0; r < table->rows(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < table->columns(); ++c) {
                        const QTextTableCell cell = table->cellAt(r, c);
                        if (cell.column() == c) {
                            cells << (cell.row() == r ? cellText(cell) : QString());
                        }
                    }
                    *out += cells.join(u'\t') + u'\n';
                }
            } else {
                frameText(child, false, out);
            }
            continue;
        }
        const QTextBlock block = items[i].currentBlock();
        const bool placeholder = block.length() <= 1 && block.blockFormat().hasProperty(kPlaceholderProperty);
        if (root && placeholder && (i == 0 || i + 1 == items.size())) {
            continue;
        }
        *out += blockText(block) + u'\n';
    }
}

} // namespace

int LaidOutPageCount(QTextDocument* document)
{
    // Qt lays a document out in steps, and each step starts again at the checkpoint before the last one (there is
    // one every 2000 pixels of height), laying out anew what lies between; on pages every table met there is
    // laid out again. Asking for the page count walks in steps of a fixed small size, a hit test below the end
    // in Qt's growing steps: the same layout, with about half the table layouts. The height asked for stays
    // inside the layout's fixed-point range.
    constexpr qreal kBeyondAnyDocument = 1 << 24;
    document->documentLayout()->hitTest(QPointF(0, kBeyondAnyDocument), Qt::FuzzyHit);
    return document->pageCount();
}

int LayOutOnPages(QTextDocument* document, const QSizeF& pageSize)
{
    document->setDocumentMargin(0);
    document->setPageSize(pageSize);
    return LaidOutPageCount(document);
}

QPageLayout documentPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMarginLeftMm, kMarginTopMm, kMarginRightMm, kMarginBottomMm),
                       QPageLayout::Millimeter);
}

void SetLandscape(QTextDocument* document, bool landscape)
{
    QTextFrameFormat format = document->rootFrame()->frameFormat();
    format.setProperty(kLandscapeProperty, landscape);
    document->rootFrame()->setFrameFormat(format);
}

bool IsLandscape(const QTextDocument& document)
{
    return document.rootFrame()->frameFormat().property(kLandscapeProperty).toBool();
}

QPageSize DocumentPaper(const QTextDocument& document, const QPageSize& paper)
{
    const QSizeF size = paper.size(QPageSize::Millimeter);
    if (!IsLandscape(document) || size.width() >= size.height()) {
        return paper;
    }
    return QPageSize(size.transposed(), QPageSize::Millimeter, paper.name() + QStringLiteral(" landscape"),
                     QPageSize::ExactMatch);
}

QString documentPlainText(const QTextDocument& document)
{
    QString out;
    frameText(document.rootFrame(), true, &out);
    return out;
}

QByteArray pdfBytes(const PagePainter& pages, const QString& title)
{
    // Dots fine enough that no position of the layout is rounded visibly.
    constexpr int kPdfDpi = 1200;
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setResolution(kPdfDpi);
    writer.setCreator(QStringLiteral("Quorvex"));
    writer.setTitle(title);
    // The painter's origin is the paper's corner: the page painter places the print area itself.
    writer.setPageLayout(QPageLayout(pages.paper(), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer)) {
        return QByteArray();
    }
    for (int page = 1; page <= pages.pageCount(); ++page) {
        if (page > 1) {
            writer.newPage();
        }
        pages.paintPage(&painter, page, kPdfDpi);
    }
    painter.end();
    buffer.close();
    return pdf;
}

bool exportPdf(const PagePainter& pages, const QString& path, QString* error)
{
    const QByteArray pdf = pdfBytes(pages);
    if (pdf.isEmpty()) {
        if (error) {
            *error = QCoreApplication::translate("DocumentExport", "Документ не удалось вывести в PDF.");
        }
        return false;
    }
    return saveFileAtomically(path, pdf, error);
}

bool exportPdf(const QTextDocument& document, const StyleCatalogue& catalogue, const QString& path, bool ukr,
               QString* error)
{
    const PagePainter pages(document, catalogue, ukr);
    return exportPdf(pages, path, error);
}

} // namespace qvx
