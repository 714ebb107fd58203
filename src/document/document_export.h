// The document as plain text and as PDF pages (A4 with the program's print margins).
#pragma once

#include <QPageLayout>
#include <QString>

class QSizeF;
class QTextDocument;

namespace qvx {

// A4 portrait with margins of 14 (left), 15 (top), 10 (right) and 18 (bottom) millimetres.
QPageLayout documentPageLayout();

// The text of the document: one line per paragraph, a table row per line with its cells separated by tabs (the
// paragraphs of a cell by blanks), line breaks as new lines, pictures left out. Lines end with "\n".
QString documentPlainText(const QTextDocument& document);

// Lays the document out on pages of `pageSize` (document pixels), without a document margin, as printing and the
// PDF export do, and returns the number of pages. The layout is the one QTextDocument makes for that page size;
// it is only reached in fewer, growing steps (see the body), which lays each table out fewer times.
int LayOutOnPages(QTextDocument* document, const QSizeF& pageSize);

// Prints the document into a PDF file, paginated on documentPageLayout(). Needs a QGuiApplication. On failure
// *error (when given) says why, in Russian or, with `ukr`, in Ukrainian.
bool exportPdf(const QTextDocument& document, const QString& path, bool ukr, QString* error);

} // namespace qvx
