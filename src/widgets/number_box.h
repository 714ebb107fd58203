// Number boxes that show and accept "." as the decimal separator whatever the system's locale, and the locale
// the program's other widgets (date pickers, calendars) take from the program's language.
#pragma once

#include <QDoubleSpinBox>
#include <QLocale>
#include <QSpinBox>

namespace qvx {

// The locale of every number box: "." as the separator, no group separators.
QLocale numberLocale();

// The program's language as a locale (Russian or Ukrainian, as used in Ukraine), numbers aside: month and day
// names of date pickers come from it, not from the system.
QLocale programLocale(bool ukrainian);

// Sets what the process needs once the application object exists: the C library's numeric locale back to "C"
// (Qt sets it from the environment) and the program's locale as the widgets' default.
void applyProgramLocale(bool ukrainian);

// A real-number spin box: "." shown, and a typed "," read as the separator.
class DecimalSpinBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit DecimalSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
};

// A whole-number spin box without group separators.
class IntegerSpinBox : public QSpinBox {
    Q_OBJECT

public:
    explicit IntegerSpinBox(QWidget* parent = nullptr);
};

} // namespace qvx
