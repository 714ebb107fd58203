// The dialog "Вставить символ": the printable characters of the Windows-1251 code page, one of them to insert.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;

namespace qvx {

class SymbolDialog : public QDialog {
    Q_OBJECT

public:
    explicit SymbolDialog(QWidget* parent = nullptr);

    // The character chosen (empty before a choice).
    QString symbol() const;
    // Chooses a character of the grid; false when the grid does not hold it.
    bool selectSymbol(const QString& symbol);

private:
    void showCurrent();

    QTableWidget* grdSymbols = nullptr;
    QLabel* lblPreview = nullptr;
    QLabel* lblCode = nullptr;
    QPushButton* btnInsert = nullptr;
    QPushButton* btnClose = nullptr;
};

// The printable characters of Windows-1251 in the order of their bytes (blank, letters, digits, signs, "№", "«",
// "°", "±", "€", the Cyrillic letters ...): every byte from 0x20 up but DEL and the unassigned 0x98.
QString printableCp1251Symbols();
// What the dialog offers: those characters, then a few signs of measures and arithmetic the code page lacks
// ("²", "³", "½", "×", "≈", ...).
QString offeredSymbols();

} // namespace qvx
