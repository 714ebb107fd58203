// The register of conclusions as a document: its title and one table, written through the document sink.
#include "report/register_document.h"

namespace qvx {

void WriteRegisterDocument(DocumentSink& sink, const RegisterTable& table, const QString& period)
{
    sink.Clear();
    sink.AddItem(table.title, ts::Heading, ps::Centered);
    if (!period.isEmpty()) {
        sink.AddItem(period, ts::Normal, ps::Centered);
    }
    sink.AddItem(QString(), ts::Normal, ps::Left);
    const int cols = static_cast<int>(table.headers.size());
    const int rows = static_cast<int>(table.rows.size()) + 1;
    const DocumentSink::TableId id = sink.CreateTable(rows, cols);
    sink.SetTableWidthPercent(id, 100);
    // The ordinal, the number, the date and the amount narrow; the names and the vehicle wide.
    static constexpr int kWidths[] = {5, 10, 9, 17, 15, 15, 5, 10, 14};
    for (int c = 0; c < cols && c < static_cast<int>(std::size(kWidths)); ++c) {
        sink.SetCellWidthPercent(id, 0, c, kWidths[c]);
    }
    for (int c = 0; c < cols; ++c) {
        sink.CellAdd(id, 0, c, table.headers[c], ts::TableSubHeader, ps::TableCenter);
    }
    for (int r = 1; r < rows; ++r) {
        const QStringList& row = table.rows[r - 1];
        for (int c = 0; c < cols && c < row.size(); ++c) {
            sink.CellAdd(id, r, c, row[c], ts::CustomTableStyle, ps::Left);
        }
    }
    sink.InsertTable(QStringLiteral("register"), id);
}

} // namespace qvx
