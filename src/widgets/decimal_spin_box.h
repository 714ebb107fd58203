// A real-number box that shows "." as the decimal separator whatever the system's locale.
#pragma once

#include <QDoubleSpinBox>

namespace qvx {

// A real-number spin box: "." shown, and a typed "," read as the separator.
class DecimalSpinBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit DecimalSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
};

} // namespace qvx
