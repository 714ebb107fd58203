// A whole-number box that shows no group separators whatever the system's locale.
#pragma once

#include <QSpinBox>

namespace qvx {

// A whole-number spin box without group separators.
class IntegerSpinBox : public QSpinBox {
    Q_OBJECT

public:
    explicit IntegerSpinBox(QWidget* parent = nullptr);
};

} // namespace qvx
