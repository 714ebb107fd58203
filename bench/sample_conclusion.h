// The document benchmarks' conclusion: sections as the report builder writes them, each a heading, justified
// paragraphs with formula runs and a table; 35 sections fill 31 A4 pages.
#pragma once

#include "document/document_sink.h"
#include "document/style_catalogue.h"
#include "document/text_document_sink.h"
#include "support/test_support.h"
#include "text/codepage.h"

#include <QTextDocument>

namespace qvx {

// Builds `sections` sections into doc through a TextDocumentSink, with styles kept in catalogue;
// the seed always starts at 1, so equal section counts give the same text.
inline void buildSampleConclusion(QTextDocument* doc, StyleCatalogue* catalogue, int sections)
{
    TextDocumentSink sink(doc, catalogue);
    // Cleared first, so a reused document holds only these sections.
    sink.Clear();
    quint32 seed = 1;
    for (int s = 0; s < sections; ++s) {
        sink.AddItem(QStringLiteral("РАЗДЕЛ %1").arg(s + 1), ts::Heading, ps::Centered);
        for (int p = 0; p < 4; ++p) {
            // Each paragraph is 650 generated cp1251 bytes with the next seed, its "\r\n" pairs
            // turned into spaces so it stays one justified paragraph.
            sink.AddItem(fromCp1251(test::cp1251Text(650, seed++)).replace(QStringLiteral("\r\n"), QStringLiteral(" ")),
                         ts::Normal, ps::Justify);
            // Continue appends these formula runs to the paragraph just added.
            sink.AddItem(QStringLiteral(" С = С"), ts::FormB, DocumentSink::Continue);
            sink.AddItem(QStringLiteral("ср"), ts::SubB, DocumentSink::Continue);
            sink.AddItem(QStringLiteral(" × (1 + Г/100)"), ts::FormB, DocumentSink::Continue);
        }
        const auto t = sink.CreateTable(10, 4);
        sink.SetTableWidthPercent(t, 95);
        sink.MergeCells(t, 0, 0, 4, 1);
        sink.CellAdd(t, 0, 0, QStringLiteral("Факторы, влияющие на процент изменения стоимости КТС"), ts::FormB,
                     ps::Centered);
        // Rows 1 to 9 get a generated label and three numbers; row 2, column 3 gives 2 × 1.5 + 3 =
        // "6.00".
        for (int r = 1; r < 10; ++r) {
            sink.CellAdd(t, r, 0, fromCp1251(test::cp1251Text(60, seed++)), ts::CustomTableStyle,
                         DocumentSink::Continue);
            for (int c = 1; c < 4; ++c) {
                sink.CellAdd(t, r, c, QString::number(r * 1.5 + c, 'f', 2), ts::CustomTableStyle, ps::TableCenter);
            }
        }
        sink.SetCellWidthPercent(t, 1, 1, 20);
        sink.InsertTable(QStringLiteral("Tb%1").arg(s), t);
        // Each section ends with an empty justified paragraph after its table.
        sink.AddItem(QString(), ts::Normal, ps::Justify);
    }
}

} // namespace qvx
