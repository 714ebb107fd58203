// The document as plain text and as PDF pages.
#include "document/document_export.h"

#include "app/save_file.h"
#include "document/style_formats.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageSize>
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

int LayOutOnPages(QTextDocument* document, const QSizeF& pageSize)
{
    document->setDocumentMargin(0);
    document->setPageSize(pageSize);
    // Qt lays a document out in steps, and each step starts again at the checkpoint before the last one (there is
    // one every 2000 pixels of height), laying out anew what lies between; on pages every table met there is
    // laid out again. Asking for the page count walks in steps of a fixed small size, a hit test below the end
    // in Qt's growing steps: the same layout, with about half the table layouts. The height asked for stays
    // inside the layout's fixed-point range.
    constexpr qreal kBeyondAnyDocument = 1 << 24;
    document->documentLayout()->hitTest(QPointF(0, kBeyondAnyDocument), Qt::FuzzyHit);
    return document->pageCount();
}

QPageLayout documentPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(14, 15, 10, 18),
                       QPageLayout::Millimeter);
}

QString documentPlainText(const QTextDocument& document)
{
    QString out;
    frameText(document.rootFrame(), true, &out);
    return out;
}

bool exportPdf(const QTextDocument& document, const QString& path, bool ukr, QString* error)
{
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(documentPageLayout());
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Quorvex"));
        const std::unique_ptr<QTextDocument> copy(document.clone());
        // Laid out on pages of the paint area, in the document's pixels; print() scales them onto the pages.
        const QRectF area = writer.pageLayout().paintRect(QPageLayout::Point);
        LayOutOnPages(copy.get(), QSizeF(area.width() * kPixelsPerPoint, area.height() * kPixelsPerPoint));
        copy->print(&writer);
    }
    if (pdf.isEmpty()) {
        if (error) {
            *error = ukr ? QStringLiteral("Документ не вдалося вивести в PDF.")
                         : QStringLiteral("Документ не удалось вывести в PDF.");
        }
        return false;
    }
    return saveFileAtomically(path, pdf, ukr, error);
}

} // namespace qvx
