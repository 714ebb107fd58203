// The document as plain text and as PDF pages (A4 with the program's print margins, the page header).
#pragma once

#include "document/style_catalogue.h"

#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

class QSizeF;
class QTextDocument;

namespace qvx {

class PagePainter;

// A4 portrait with margins of 14 (left), 15 (top), 10 (right) and 18 (bottom) millimetres.
QPageLayout documentPageLayout();

// Whether the document is printed on its paper turned to landscape (a wide table: the register of conclusions). A
// property of the document's root frame; printing, PDF and RTF follow it.
void SetLandscape(QTextDocument* document, bool landscape);
bool IsLandscape(const QTextDocument& document);
// The paper the document is laid out on: `paper`, turned to landscape when the document asks for it.
QPageSize DocumentPaper(const QTextDocument& document, const QPageSize& paper = QPageSize(QPageSize::A4));

// The text of the document: one line per paragraph, a table row per line with its cells separated by tabs (the
// paragraphs of a cell by blanks), line breaks as new lines, pictures left out. Lines end with "\n".
QString documentPlainText(const QTextDocument& document);

// Lays the document out on pages of `pageSize` (document pixels), without a document margin, and returns the
// number of pages. The layout is the one QTextDocument makes for that page size; it is only reached in fewer,
// growing steps (see LaidOutPageCount), which lays each table out fewer times.
int LayOutOnPages(QTextDocument* document, const QSizeF& pageSize);
// The page count of a document whose page size is set, its layout made whole first in Qt's growing steps rather
// than in the fixed small ones pageCount() takes by itself: the same pages, in about three quarters of the time.
int LaidOutPageCount(QTextDocument* document);

// The pages as PDF/A-1b: the pages as printed (content, borders, the header from page 2), fonts embedded, pictures
// without transparency. A document without pages gives one blank page. `title` is the document's title (its
// information and metadata). Needs a QGuiApplication.
QByteArray pdfBytes(const PagePainter& pages, const QString& title = QStringLiteral("Quorvex"));

// Writes the document as PDF/A-1b on A4 (pdfBytes), atomically: an existing file stays as it was when writing
// fails. The header is Russian or, with `ukr`, Ukrainian, and so is *error (when given), which says why it failed.
bool exportPdf(const QTextDocument& document, const StyleCatalogue& catalogue, const QString& path, bool ukr,
               QString* error);
// The same for pages laid out before.
bool exportPdf(const PagePainter& pages, const QString& path, QString* error);

} // namespace qvx
