// PDF files judged by poppler-utils and qpdf: PDF/A-1b properties, the words on the pages, the pictures.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qvx::test {

// The first of pdfinfo, pdffonts, pdftotext, pdfimages, pdftoppm and qpdf that is not installed; empty when all are.
QString missingPdfTool();

// What makes a file fall short of PDF/A-1b as we write it, one line each; empty when it passes: pdfinfo (PDF 1.4,
// A4, the page count, XMP with pdfaid part 1 and conformance B), pdffonts (every font embedded), qpdf --check,
// and over qpdf --json: an output intent GTS_PDFA1 with an ICC profile; no encryption, soft mask, transparency
// group, constant alpha below 1, JavaScript or embedded file.
QStringList pdfaProblems(const QString& path, int expectedPages);

// A word of a page as pdftotext -bbox gives it, in points from the page's top-left corner.
struct PdfWord {
    int page = 0; // from 1
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};
QList<PdfWord> pdfWords(const QString& path);

// The lines of a page's text (pdftotext -layout), page from 1.
QString pdfPageText(const QString& path, int page);

// The rows of pdfimages -list after its two heading lines.
QStringList pdfImageRows(const QString& path);

} // namespace qvx::test
