// The dialog "Вставить символ": the printable characters of the Windows-1251 code page, one of them to insert.
#include "editor/forms/symbol_dialog.h"

#include "text/codepage.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qvx {

namespace {

// Symbol index i goes to row i / kColumns and column i % kColumns; the grid filling and
// selectSymbol both depend on this mapping.
constexpr int kColumns = 16;

} // namespace

QString printableCp1251Symbols()
{
    QByteArray bytes;
    // All the kept bytes are converted in a single fromCp1251 call, so the characters come out in
    // the order of their bytes; the two excluded values are never passed to the conversion.
    for (int b = 0x20; b <= 0xff; ++b) {
        if (b != 0x7f && b != 0x98) {
            bytes.append(static_cast<char>(b));
        }
    }
    return fromCp1251(bytes);
}

QString offeredSymbols()
{
    // The extra signs are appended after the code-page characters, so they take the cells after
    // them and selectSymbol finds them through the same index.
    return printableCp1251Symbols() + QStringLiteral("²³¼½¾×÷≈≠≤≥∞");
}

SymbolDialog::SymbolDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmSymbol"));
    setWindowTitle(tr("Вставить символ"));

    const QString symbols = offeredSymbols();
    // The row count is rounded up. For example, 30 symbols give (30 + 15) / 16 = 2 rows, with the
    // second row only partly filled.
    grdSymbols = new QTableWidget((symbols.size() + kColumns - 1) / kColumns, kColumns, this);
    grdSymbols->setObjectName(QStringLiteral("grdSymbols"));
    // The arrow keys move between the cells; Tab goes on to the buttons.
    grdSymbols->setTabKeyNavigation(false);
    grdSymbols->setAccessibleName(tr("Символы"));
    grdSymbols->horizontalHeader()->hide();
    grdSymbols->verticalHeader()->hide();
    grdSymbols->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSymbols->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSymbols->horizontalHeader()->setDefaultSectionSize(26);
    grdSymbols->verticalHeader()->setDefaultSectionSize(26);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSize(13);
    grdSymbols->setFont(f);
    for (int i = 0; i < symbols.size(); ++i) {
        // Each QChar gets its own cell, and its tooltip shows the code unit as four upper-case hex
        // digits, so a code unit of 0xb1 reads "U+00B1".
        auto* item = new QTableWidgetItem(QString(symbols[i]));
        item->setTextAlignment(Qt::AlignCenter);
        item->setToolTip(QStringLiteral("U+%1").arg(symbols[i].unicode(), 4, 16, QLatin1Char('0')).toUpper());
        grdSymbols->setItem(i / kColumns, i % kColumns, item);
    }
    // The cells after the last symbol get items with no flags, so they cannot be selected and
    // symbol() treats them as no choice.
    for (int i = symbols.size(); i < grdSymbols->rowCount() * kColumns; ++i) {
        auto* item = new QTableWidgetItem;
        item->setFlags(Qt::NoItemFlags);
        grdSymbols->setItem(i / kColumns, i % kColumns, item);
    }
    // The minimum width fits all 16 columns of 26-pixel cells plus 24 pixels, and the minimum
    // height fits eight rows.
    grdSymbols->setMinimumSize(kColumns * 26 + 24, 8 * 26);

    lblPreview = new QLabel(this);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    QFont big = f;
    big.setPointSize(28);
    lblPreview->setFont(big);
    lblPreview->setAlignment(Qt::AlignCenter);
    lblPreview->setMinimumSize(64, 64);
    lblCode = new QLabel(this);
    lblCode->setObjectName(QStringLiteral("lblCode"));

    btnInsert = new QPushButton(tr("Вставить"), this);
    btnInsert->setObjectName(QStringLiteral("btnInsert"));
    btnInsert->setDefault(true);
    // Insert stays disabled until showCurrent finds a real symbol in the current cell.
    btnInsert->setEnabled(false);
    btnClose = new QPushButton(tr("Закрыть"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnInsert, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdSymbols, &QTableWidget::currentCellChanged, this, &SymbolDialog::showCurrent);
    // A double click on a filler cell does nothing, because symbol() is empty there.
    connect(grdSymbols, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!symbol().isEmpty()) {
            accept();
        }
    });

    auto* side = new QVBoxLayout;
    side->addWidget(lblPreview);
    side->addWidget(lblCode);
    side->addStretch(1);
    side->addWidget(btnInsert);
    side->addWidget(btnClose);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grdSymbols, 1);
    layout->addLayout(side);
}

QString SymbolDialog::symbol() const
{
    const QTableWidgetItem* item = grdSymbols->currentItem();
    // Filler cells lack ItemIsEnabled, so they count as no choice, and so does having no current
    // item at all.
    return item && (item->flags() & Qt::ItemIsEnabled) ? item->text() : QString();
}

bool SymbolDialog::selectSymbol(const QString& symbol)
{
    const int i = offeredSymbols().indexOf(symbol);
    // An empty string, which indexOf finds at position 0, is rejected by the size check, as is any
    // string longer than one character.
    if (symbol.size() != 1 || i < 0) {
        return false;
    }
    // When the cell actually changes, currentCellChanged fires and updates the preview, the code
    // label and Insert just as a click would.
    grdSymbols->setCurrentCell(i / kColumns, i % kColumns);
    return true;
}

void SymbolDialog::showCurrent()
{
    const QString s = symbol();
    lblPreview->setText(s);
    if (s.isEmpty()) {
        lblCode->clear();
    } else {
        auto hex = [](unsigned value, int width) {
            return QString::number(value, 16).rightJustified(width, QLatin1Char('0')).toUpper();
        };
        QString code = QStringLiteral("U+") + hex(s[0].unicode(), 4);
        // A character that isCp1251Encodable rejects shows only its U+ form, without a byte value.
        if (isCp1251Encodable(s)) {
            code += QStringLiteral("  (0x%1)").arg(hex(static_cast<unsigned char>(toCp1251(s)[0]), 2));
        }
        lblCode->setText(code);
    }
    btnInsert->setEnabled(!s.isEmpty());
}

} // namespace qvx
