// Helpers of the document tests: a readable outline of a document, and small fixtures.
#pragma once

#include "document/style_catalogue.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

class QTextDocument;

namespace qvx::test {

// The document as lines, one per paragraph and per table cell:
//   P <para style>[ page][ hr] | <text style> "text" | pic WxH | ...      (empty paragraphs: "| mark <style>")
//   T "<name>" RxC[ w=<width>][ border=<px>]
//     C r,c[ span RxC][ w=<width>] / P ...                               (the cell's paragraphs follow indented)
// The placeholder blocks before a leading table and after a closing one are left out.
QStringList outline(const QTextDocument& document);

// A document with everything the model holds (styles of the catalogue and one appended, empty paragraphs, a
// table with merges and widths, PNG and JPEG pictures, a horizontal rule, a page break, a table at the end), built
// the way the report builder and the editor build it.
void buildRichDocument(QTextDocument* doc, StyleCatalogue* catalogue);

// The refdata/document folder of the source tree.
QString refdataDocumentDir();
// This folder's fixtures (tests/document/data).
QString docTestDataDir();

// A small picture with a recognisable pattern, encoded as format ("PNG", "JPEG", "BMP").
QByteArray pictureBytes(const char* format, int width, int height);

} // namespace qvx::test
