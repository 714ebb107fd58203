// The printed price sheet of one model: the bulletin's heading, the make, the model line and the year table.
#include "bulletin/forms/price_sheet.h"

#include "platform/program_info.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace qvx {

namespace {

const QString kSheetFont = QStringLiteral("Arial Cyr");
const QString kRuleFont = QStringLiteral("Tymes New Roman Cyr");
// Tab stops of the sheet, points: a margin, then the caption column and ten cells.
constexpr qreal kFirstTab = 18;
// The caption column is as wide as one cell, so the stops fall at equal 42-point steps after the
// margin.
constexpr qreal kCaptionWidth = 42;
constexpr qreal kCellWidth = 42;
// The number of em dashes in each rule line.
constexpr int kRuleLength = 75;

// Bit flags combined with |: Bold | Italic is 3, which charFormat reads as both bold and italic.
enum Style { Regular = 0, Bold = 1, Italic = 2 };

QTextCharFormat charFormat(qreal size, int style, const QString& family = kSheetFont)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(size);
    f.setFontWeight((style & Bold) ? QFont::Bold : QFont::Normal);
    f.setFontItalic((style & Italic) != 0);
    return f;
}

// Builds 12 left tab stops: one at 18 points for the caption, then 60, 102, … up to 480 for the
// cells. Each row starts with a tab, so its caption lands at 18 and its first cell at 60.
QTextBlockFormat blockFormat()
{
    QTextBlockFormat f;
    QList<QTextOption::Tab> tabs;
    tabs.append(QTextOption::Tab(kFirstTab, QTextOption::LeftTab));
    for (int i = 0; i <= 10; ++i) {
        tabs.append(QTextOption::Tab(kFirstTab + kCaptionWidth + i * kCellWidth, QTextOption::LeftTab));
    }
    f.setTabPositions(tabs);
    return f;
}

class SheetWriter {
public:
    // The cursor starts at the document's beginning; each new block gets the same tab stops.
    explicit SheetWriter(QTextDocument* doc) : m_cursor(doc) { m_cursor.setBlockFormat(blockFormat()); }

    void text(const QString& t, const QTextCharFormat& f) { m_cursor.insertText(t, f); }

    void newLine() { m_cursor.insertBlock(blockFormat()); }

    void rule()
    {
        // A rule is a tab and then 75 em dashes in a 5-point font.
        text(u'\t' + QString(kRuleLength, QChar(0x2014)), charFormat(5, Regular, kRuleFont));
        newLine();
    }

private:
    QTextCursor m_cursor;
};

// A function-local static, empty until setPriceSheetOutput assigns a function to it.
PriceSheetOutput& output()
{
    static PriceSheetOutput o;
    return o;
}

} // namespace

std::unique_ptr<QTextDocument> BuildPriceSheet(const QString& make, const PriceSheetModel& model,
                                               const QList<QList<PriceSheetColumn>>& blocks)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(QFont(kSheetFont, 8));
    SheetWriter w(doc.get());

    w.text(QStringLiteral("\tTarvelin. Выпуск №%1. ").arg(kBulletinIssue) + QString::fromUtf16(kBulletinImprint),
           charFormat(14, Bold));
    w.newLine();
    w.text(QStringLiteral("\tЭлектронная версия."), charFormat(12, Bold));
    w.newLine();
    // A single space in 6 points serves as a small gap line before the make.
    w.text(QStringLiteral(" "), charFormat(6, Regular));
    w.newLine();

    w.text(u'\t' + make, charFormat(16, Bold | Italic));
    w.newLine();
    w.rule();

    // The model line puts the name, fuel letter and displacement in successive tab columns, then
    // adds a superscript "3" after "см"; the curb mass is added only when it is non-empty.
    w.text(model.Name + u'\t', charFormat(9, Bold));
    w.text(model.FuelLetter + u'\t', charFormat(9, Italic));
    w.text(model.Displacement + QStringLiteral(" см"), charFormat(9, Regular));
    QTextCharFormat cube = charFormat(10, Regular);
    cube.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    w.text(QStringLiteral("3"), cube);
    if (!model.CurbMass.isEmpty()) {
        w.text(u'\t' + model.CurbMass, charFormat(9, Bold));
    }
    w.newLine();
    w.rule();

    // Each block prints as five rows with one cell per column. A rule separates blocks; the first
    // block follows the rule after the model line.
    for (qsizetype b = 0; b < blocks.size(); ++b) {
        if (b > 0) {
            w.rule();
        }
        struct Row {
            const char16_t* caption;
            int style;
            QString (*cell)(const PriceSheetColumn&);
        };
        // The lambdas capture nothing, so they convert to the plain function pointers the Row
        // struct stores.
        static const Row rows[] = {
            {u"Эксп.", Italic, [](const PriceSheetColumn& c) { return QString::number(c.Age); }},
            {u"Вып.", Bold, [](const PriceSheetColumn& c) { return QString::number(c.Year); }},
            {u"Проб.", Regular, [](const PriceSheetColumn& c) { return c.Mileage; }},
            {u"Пред.", Bold, [](const PriceSheetColumn& c) { return c.Offers; }},
            {u"Прод.", Bold | Italic, [](const PriceSheetColumn& c) { return c.Sales; }},
        };
        for (const Row& row : rows) {
            QStringList cells;
            for (const PriceSheetColumn& c : blocks[b]) {
                cells.append(row.cell(c));
            }
            // A block with columns of age 1 and 2 gives the row "\tЭксп.\t1\t2".
            w.text(u'\t' + QString::fromUtf16(row.caption) + u'\t' + cells.join(u'\t'), charFormat(8, row.style));
            w.newLine();
        }
    }
    return doc;
}

void PrintPriceSheet(QTextDocument& sheet, const QString& jobTitle, QPrinter& printer)
{
    printer.setDocName(jobTitle);
    sheet.print(&printer);
}

void setPriceSheetOutput(PriceSheetOutput o)
{
    output() = std::move(o);
}

// A function set through setPriceSheetOutput takes the sheet instead of the preview. Otherwise the
// preview calls paintRequested each time it renders; the lambda captures sheet by reference, which
// stays valid because exec() returns before this function does.
void OutputPriceSheet(QTextDocument& sheet, const QString& jobTitle, QWidget* parent)
{
    if (output()) {
        output()(sheet, jobTitle, parent);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobTitle);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(jobTitle);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* p) { PrintPriceSheet(sheet, jobTitle, *p); });
    preview.exec();
}

} // namespace qvx
