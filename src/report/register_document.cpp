// The register of conclusions as a document: its title and one table, written through the document sink.
#include "report/register_document.h"

#include "document/page_geometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qvx {

namespace {

// What a cell adds to its text's width: the padding on both sides, the border, and room for the difference
// between the fonts that measured and those that print (LibreOffice's, a printer's).
constexpr double kCellRoom = 10;
constexpr double kFontRoom = 1.06;

// Columns whose entries are never broken: the ordinal, the number, the date, the kind, the amount.
bool unbroken(int column)
{
    return column == kRegisterOrdinalColumn || column == kRegisterNumberColumn || column == kRegisterDateColumn ||
           column == kRegisterKindColumn || column == kRegisterAmountColumn || column == kRegisterIssueColumn;
}

// Names and the vehicle: the columns that wrap between words.
bool wraps(int column)
{
    return column == kRegisterOwnerColumn || column == kRegisterRequesterColumn || column == kRegisterVehicleColumn ||
           column == kRegisterExpertsColumn;
}

// Blanks that do not break a line.
QString joined(QString text)
{
    return text.replace(u' ', QChar(0x00A0));
}

// The lines of a body cell as the document shows them.
QStringList cellLines(int column, const QString& text)
{
    if (column == kRegisterIdsColumn) {
        QStringList parts = text.split(kRegisterIdsSeparator, Qt::SkipEmptyParts);
        for (QString& part : parts) {
            part = joined(part);
        }
        return parts;
    }
    return {unbroken(column) ? joined(text) : text};
}

// The pieces a line may not be broken inside: the whole line, or its words.
QStringList pieces(int column, const QString& line, bool heading)
{
    if (!heading && !wraps(column)) {
        return {line};
    }
    return line.split(u' ', Qt::SkipEmptyParts);
}

int paraStyleOf(int column, int leftCell)
{
    if (column == kRegisterAmountColumn) {
        return ps::Right;
    }
    return wraps(column) || column == kRegisterIdsColumn ? leftCell : ps::TableCenter;
}

} // namespace

RegisterLayout WriteRegisterDocument(DocumentSink& sink, StyleCatalogue& catalogue, const RegisterTable& table,
                                     const QString& period, const MeasureText& measure)
{
    // A cell's paragraph without the first-line indent of "Left", which would break short numbers in two.
    ParaStyle left;
    left.name = QStringLiteral("TableLeft");
    left.alignment = Alignment::Left;
    const int leftCell = catalogue.adoptParaStyle(left);

    const int cols = static_cast<int>(table.headers.size());
    const int rows = static_cast<int>(table.rows.size()) + 1;
    // Each column at least as wide as its longest piece that may not break, and as wide as its lines whole when
    // the page has room.
    QList<double> least(cols, 0);
    QList<double> whole(cols, 0);
    const auto room = [](double width) { return std::ceil(width * kFontRoom + kCellRoom); };
    for (int c = 0; c < cols; ++c) {
        for (const QString& piece : pieces(c, table.headers[c], true)) {
            least[c] = std::max(least[c], room(measure(piece, ts::TableSubHeader)));
        }
        whole[c] = least[c];
        for (const QStringList& row : table.rows) {
            if (c >= row.size()) {
                continue;
            }
            for (const QString& line : cellLines(c, row[c])) {
                for (const QString& piece : pieces(c, line, false)) {
                    least[c] = std::max(least[c], room(measure(piece, ts::CustomTableStyle)));
                }
                whole[c] = std::max(whole[c], room(measure(line, ts::CustomTableStyle)));
            }
        }
        whole[c] = std::max(whole[c], least[c]);
    }
    const double leastSum = std::accumulate(least.begin(), least.end(), 0.0);
    const double wholeSum = std::accumulate(whole.begin(), whole.end(), 0.0);
    RegisterLayout layout;
    layout.landscape = leastSum > kPrintAreaWidthPx || wholeSum > kPrintAreaWidthPx;
    const double available = std::floor(layout.landscape ? kLandscapePrintAreaWidthPx : kPrintAreaWidthPx) - 2;

    QList<double> widths = least;
    double wrapping = 0;
    for (int c = 0; c < cols; ++c) {
        wrapping += wraps(c) ? least[c] : 0;
    }
    if (leastSum > available && wrapping > 0) {
        // Not even the words fit: the columns that wrap share what the others leave, and may break a long word.
        const double left = std::max(0.0, available - (leastSum - wrapping));
        for (int c = 0; c < cols; ++c) {
            if (wraps(c)) {
                widths[c] = least[c] * left / wrapping;
            }
        }
    } else if (leastSum < available) {
        // The room left goes to the columns that wrap: first towards their whole lines, then in proportion.
        double spare = available - leastSum;
        double wanted = 0;
        for (int c = 0; c < cols; ++c) {
            wanted += wraps(c) ? whole[c] - least[c] : 0;
        }
        const double given = std::min(spare, wanted);
        for (int c = 0; c < cols; ++c) {
            if (wraps(c) && wanted > 0) {
                widths[c] += (whole[c] - least[c]) * given / wanted;
            }
        }
        spare -= given;
        double wrapWhole = 0;
        for (int c = 0; c < cols; ++c) {
            wrapWhole += wraps(c) ? whole[c] : 0;
        }
        for (int c = 0; c < cols && wrapWhole > 0; ++c) {
            if (wraps(c)) {
                widths[c] += whole[c] * spare / wrapWhole;
            }
        }
    }
    for (int c = 0; c < cols; ++c) {
        layout.widths.append(static_cast<int>(std::floor(widths[c])));
    }

    sink.Clear();
    sink.AddItem(table.title, ts::Heading, ps::Centered);
    if (!period.isEmpty()) {
        sink.AddItem(period, ts::Normal, ps::Centered);
    }
    sink.AddItem(QString(), ts::Normal, ps::Left);
    const DocumentSink::TableId id = sink.CreateTable(rows, cols);
    for (int c = 0; c < cols; ++c) {
        sink.SetCellWidth(id, 0, c, layout.widths[c]);
        sink.CellAdd(id, 0, c, table.headers[c], ts::TableSubHeader, ps::TableCenter);
    }
    for (int r = 1; r < rows; ++r) {
        const QStringList& row = table.rows[r - 1];
        for (int c = 0; c < cols && c < row.size(); ++c) {
            sink.CellAdd(id, r, c, cellLines(c, row[c]).join(u'\n'), ts::CustomTableStyle, paraStyleOf(c, leftCell));
        }
    }
    sink.InsertTable(QStringLiteral("register"), id);
    return layout;
}

} // namespace qvx
