// The calculator window "Калькулятор": one calculation line, the result beside "=", the clipboard; and the one
// opener every dialog calls.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qvx {

struct RunSettings;

// A fresh modal calculator with an empty line; Esc closes and destroys it. Nothing is stored.
void OpenCalculator(QWidget* parent, const RunSettings& settings);

class CalculatorDialog : public QDialog {
    Q_OBJECT

public:
    CalculatorDialog(const RunSettings& settings, QWidget* parent = nullptr);

    // Evaluates the line: the result beside "= ", or a message and "= " alone.
    void calculate();
    // Puts the result (the label without "= ") on the clipboard; without a result the clipboard keeps its text.
    void copyResult();
    // Inserts the clipboard's text at the caret; a text that would make the line too long is refused whole.
    void pasteClipboard();

private:
    QLineEdit* edtLine = nullptr;
    QLabel* lblResult = nullptr;
    QPushButton* btnDigit[10] = {};
    QPushButton* btnPoint = nullptr;
    QPushButton* btnPlus = nullptr;
    QPushButton* btnMinus = nullptr;
    QPushButton* btnMultiply = nullptr;
    QPushButton* btnDivide = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnPower = nullptr;
    QPushButton* btnE = nullptr;
    QPushButton* btnPi = nullptr;
    QPushButton* btnBackspace = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnPaste = nullptr;
    QPushButton* btnCalc = nullptr;

    // Inserts text at the caret, or refuses it whole with a beep when the line would grow too long.
    void insertText(const QString& text);

    bool m_ukr = false;
};

} // namespace qvx
