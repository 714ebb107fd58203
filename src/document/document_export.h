// The document as plain text and as PDF pages (A4 with the program's print margins, the page header).
#pragma once

#include "document/style_catalogue.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>

class QTextDocument;

namespace qvx {

class PagePainter;

// A4 portrait with margins of 14 (left), 15 (top), 10 (right) and 18 (bottom) millimetres.
QPageLayout documentPageLayout();

// The text of the document: one line per paragraph, a table row per line with its cells separated by tabs (the
// paragraphs of a cell by blanks), line breaks as new lines, pictures left out. Lines end with "\n".
QString documentPlainText(const QTextDocument& document);

// The pages as PDF/A-1b: the pages as printed (content, borders, the header from page 2), fonts embedded, pictures
// without transparency. A document without pages gives one blank page. Needs a QGuiApplication.
QByteArray pdfBytes(const PagePainter& pages);

// Writes the document as PDF/A-1b on A4 (pdfBytes), atomically: an existing file stays as it was when writing
// fails. The header is Russian or, with `ukr`, Ukrainian, and so is *error (when given), which says why it failed.
bool exportPdf(const QTextDocument& document, const StyleCatalogue& catalogue, const QString& path, bool ukr,
               QString* error);
// The same for pages laid out before.
bool exportPdf(const PagePainter& pages, const QString& path, bool ukr, QString* error);

} // namespace qvx
