// The calculator window "Калькулятор": the buttons insert at the caret of the line, "Расчет" (Enter) evaluates it.
#include "calculator/forms/calculator_dialog.h"

#include "calculator/calculator.h"
#include "platform/run_settings.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

namespace qvx {

namespace {

// The window's title and the title of its warning boxes.
const QString kTitle = QStringLiteral("Калькулятор");

// The line takes at most kCalculatorLineLimit characters; an edit beyond that (a paste, a button) is refused
// whole with a beep rather than cut, so that no expression is shortened unseen.
class LineLimit : public QValidator {
public:
    using QValidator::QValidator;
    // The whole proposed text is checked, so one refused edit leaves the line exactly as it was
    // and beeps once. Every shorter text is Acceptable, never Intermediate.
    State validate(QString& input, int&) const override
    {
        if (input.size() > kCalculatorLineLimit) {
            QApplication::beep();
            return Invalid;
        }
        return Acceptable;
    }
};

// With auto-default off and no focus, pressing a button leaves Enter with the default button
// "Расчет". An empty hint leaves the button without a tooltip.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint = {})
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    // The caret stays in the line, where the next button inserts.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

CalculatorDialog::CalculatorDialog(const RunSettings& settings, QWidget* parent) : QDialog(parent), m_ukr(settings.Ukr)
{
    setObjectName(QStringLiteral("frmKalkula"));
    setWindowTitle(kTitle);
    // The dialog lives on the stack in OpenCalculator; deleting it on close would destroy a stack
    // object.
    setAttribute(Qt::WA_DeleteOnClose, false);

    edtLine = new QLineEdit(this);
    edtLine->setObjectName(QStringLiteral("edtLine"));
    // The validator is parented to the line, which owns and deletes it.
    edtLine->setValidator(new LineLimit(edtLine));
    edtLine->setMinimumWidth(320);
    edtLine->setToolTip(tr("Строка расчетов"));
    edtLine->setAccessibleName(tr("Строка расчетов"));

    // The label always starts with "= ", which copyResult strips by position.
    lblResult = new QLabel(QStringLiteral("= "), this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblResult->setToolTip(tr("Результат вычислений. Для его получения либо нажмите клавишу "
                             "<Enter>, либо педаль \"Расчет\""));

    const char* digitNames[10] = {"btn0", "btn1", "btn2", "btn3", "btn4", "btn5", "btn6", "btn7", "btn8", "btn9"};
    for (int d = 0; d < 10; ++d) {
        btnDigit[d] = button(this, digitNames[d], QString::number(d));
    }
    btnPoint = button(this, "btnPoint", QStringLiteral("."),
                      tr("Точка, играет важную роль разделителя целой и дробной части чисел."));
    btnPlus = button(this, "btnPlus", QStringLiteral("+"));
    btnMinus = button(this, "btnMinus", QStringLiteral("-"));
    btnMultiply = button(this, "btnMultiply", QStringLiteral("*"));
    btnDivide = button(this, "btnDivide", QStringLiteral("/"));
    btnOpen = button(this, "btnOpen", QStringLiteral("("),
                     tr("Открывает скобки.\nДопускается любое количество вложенных скобок."));
    btnClose = button(this, "btnClose", QStringLiteral(")"), tr("Закрывает скобки."));
    btnPower = button(this, "btnPower", QStringLiteral("^"), tr("Знак возведения в степень"));
    btnE = button(this, "btnE", QStringLiteral("e"), QStringLiteral("Число е"));
    btnPi = button(this, "btnPi", QStringLiteral("Pi"),
                   tr("Число 3.14 для тригонометрических функций.\n"
                      "     Обрабатываются следующие функции: \n"
                      "LN, SINH, SIN, COSH, COS, TANH, TAN, COTH,\n"
                      "COT, SQRT, SQR, EXP,  ARCSIN, ARSINH,\n"
                      "ARCCOS,ARCOSH,ARCTAN,ARTANH,ARCCOT. \n"
                      "     Тригонометрия оперирует с РАДИАНАМИ,\n"
                      "но не с градусами!"));
    btnBackspace = button(this, "btnBackspace", QStringLiteral("←"), tr("Стирает символ, слева от курсора."));
    // Copy and Paste get no text here; look() gives each an icon or a word.
    btnCopy = button(this, "btnCopy", QString(), tr("Помещает результат в буфер обмена (Ctrl+Shift+C)."));
    btnPaste = button(this, "btnPaste", QString(), tr("Вставляет содержимое буфера обмена в текущую позицию курсора."));
    // Theme icons where the desktop has them, words where it does not.
    const auto look = [](QPushButton* b, const char* icon, const QString& word) {
        const QIcon themed = QIcon::fromTheme(QString::fromLatin1(icon));
        if (themed.isNull()) {
            b->setText(word);
        } else {
            b->setIcon(themed);
        }
    };
    look(btnCopy, "edit-copy", tr("Копия"));
    look(btnPaste, "edit-paste", QStringLiteral("Вставка"));
    // As the dialog's default button, it is pressed by Enter in the line; without focus it leaves
    // the caret in place.
    btnCalc = new QPushButton(tr("Расчет"), this);
    btnCalc->setObjectName(QStringLiteral("btnCalc"));
    btnCalc->setToolTip(tr("Расчет значения, введенного в строке расчетов."));
    btnCalc->setFocusPolicy(Qt::NoFocus);
    btnCalc->setDefault(true);

    auto* keys = new QGridLayout;
    // Digits as on a keypad, the operators beside them.
    const int rows[4][5] = {{7, 8, 9, -1, -1}, {4, 5, 6, -1, -1}, {1, 2, 3, -1, -1}, {0, -1, -1, -1, -1}};
    for (int r = 0; r < 4; ++r) {
        for (int col = 0; col < 3; ++col) {
            if (rows[r][col] >= 0) {
                keys->addWidget(btnDigit[rows[r][col]], r, col);
            }
        }
    }
    keys->addWidget(btnPoint, 3, 1);
    keys->addWidget(btnE, 3, 2);
    keys->addWidget(btnDivide, 0, 3);
    keys->addWidget(btnMultiply, 1, 3);
    keys->addWidget(btnMinus, 2, 3);
    keys->addWidget(btnPlus, 3, 3);
    keys->addWidget(btnOpen, 0, 4);
    keys->addWidget(btnClose, 1, 4);
    keys->addWidget(btnPower, 2, 4);
    keys->addWidget(btnPi, 3, 4);
    // Column 5 holds the editing buttons and "Расчет", to the right of the operators and brackets.
    keys->addWidget(btnBackspace, 0, 5);
    keys->addWidget(btnCopy, 1, 5);
    keys->addWidget(btnPaste, 2, 5);
    keys->addWidget(btnCalc, 3, 5);

    auto* result = new QHBoxLayout;
    result->addWidget(lblResult, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edtLine);
    layout->addLayout(result);
    layout->addLayout(keys);
    // The window takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (QPushButton* b : btnDigit) {
        connect(b, &QPushButton::clicked, this, [this, b] { insertText(b->text()); });
    }
    for (QPushButton* b : {btnPoint, btnPlus, btnMinus, btnMultiply, btnDivide, btnOpen, btnClose, btnPower}) {
        connect(b, &QPushButton::clicked, this, [this, b] { insertText(b->text()); });
    }
    // "e" and "Pi" insert decimal digits, which the evaluator reads as numbers, not the names E
    // and PI it also accepts.
    connect(btnE, &QPushButton::clicked, this, [this] { insertText(QStringLiteral("2.7182818")); });
    connect(btnPi, &QPushButton::clicked, this, [this] { insertText(QStringLiteral("3.14159265")); });
    // Each sign's button is pressed by typing the sign, as the line takes it; the line keeps the focus, so it is the
    // line that takes the key.
    for (QPushButton* b : btnDigit) {
        // A shortcut made from the button's own text, such as "7" or "+", so a typed sign goes
        // through the same insertText path as a click.
        b->setShortcut(QKeySequence(b->text()));
    }
    for (QPushButton* b : {btnPoint, btnPlus, btnMinus, btnMultiply, btnDivide, btnOpen, btnClose, btnPower}) {
        b->setShortcut(QKeySequence(b->text()));
    }
    btnBackspace->setShortcut(QKeySequence(Qt::Key_Backspace));
    // The platform's paste key goes through pasteClipboard, so line ends in the clipboard are
    // replaced before insertion.
    btnPaste->setShortcut(QKeySequence::Paste);
    btnCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(btnBackspace, &QPushButton::clicked, edtLine, &QLineEdit::backspace);
    connect(btnCopy, &QPushButton::clicked, this, &CalculatorDialog::copyResult);
    connect(btnPaste, &QPushButton::clicked, this, &CalculatorDialog::pasteClipboard);
    connect(btnCalc, &QPushButton::clicked, this, &CalculatorDialog::calculate);
    edtLine->setFocus();
}

void CalculatorDialog::insertText(const QString& text)
{
    // The line gets the focus back before the insert, so the caret is where the text lands.
    edtLine->setFocus();
    // insert() goes through the line's limit, which refuses an edit that would make it too long.
    edtLine->insert(text);
}

void CalculatorDialog::calculate()
{
    const CalcResult r = EvaluateCalculatorLine(edtLine->text());
    // The label is set even on an error, so a refused line clears the previous result to "= "
    // before the warning.
    lblResult->setText(QStringLiteral("= ") + r.text);
    if (!r.ok()) {
        MessageBoxes::warning(this, kTitle, CalculatorMessage(r));
    }
    edtLine->setFocus();
}

void CalculatorDialog::copyResult()
{
    // After an error, or before any calculation, nothing follows "= ", so the clipboard is left as
    // it was.
    const QString result = lblResult->text().mid(2);
    if (!result.isEmpty()) {
        QGuiApplication::clipboard()->setText(result);
    }
}

void CalculatorDialog::pasteClipboard()
{
    QString text = QGuiApplication::clipboard()->text();
    // A copied line end reads as a blank, as in the line itself.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    insertText(text);
}

void OpenCalculator(QWidget* parent, const RunSettings& settings)
{
    // It is shown modally and stays on the stack until closed; no result comes back to the caller.
    CalculatorDialog dialog(settings, parent);
    dialog.exec();
}

} // namespace qvx
