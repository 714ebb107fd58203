// The register of conclusions as a document: its title and one table, written through the document sink.
#pragma once

#include "archive/archive_register.h"
#include "document/document_sink.h"

#include <QList>

#include <functional>

namespace qvx {

// The width of a text in a text style of the catalogue, in document pixels (1/96 inch), as the caller's fonts lay
// it out.
using MeasureText = std::function<double(const QString& text, int textStyle)>;

// How the register's table was laid out: the widths of its columns (document pixels) and whether the page is A4
// turned to landscape.
struct RegisterLayout {
    bool landscape = false;
    QList<int> widths;
};

// Writes the title (with the period, when given: "за 2025 год") and the table, the header row in bold; the sink
// is cleared first. Cells have no indents; numbers, dates, amounts, VINs and plates are never broken (blanks in
// them do not break, and their columns are as wide as their longest entry), headings break only between words,
// amounts stand right-aligned, the VIN and the plate on lines of their own. The names and the vehicle share what
// the page leaves; the page is turned to landscape when the columns on one line each need more than a portrait
// page's width. The catalogue gains the paragraph style of a left-aligned cell ("TableLeft") when it lacks one.
RegisterLayout WriteRegisterDocument(DocumentSink& sink, StyleCatalogue& catalogue, const RegisterTable& table,
                                     const QString& period, const MeasureText& measure);

} // namespace qvx
