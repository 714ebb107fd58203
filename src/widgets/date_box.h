// The date box of every window: Tab leaves it as it leaves any other field, the arrow keys move between its
// day, month and year.
#pragma once

#include <QDateEdit>

namespace qvx {

// A date box whose Tab goes to the next field of the window (a plain date box takes Tab to its next section, so
// digits typed after Tab would change the date instead of the next field).
class DateBox : public QDateEdit {
    Q_OBJECT

public:
    explicit DateBox(QWidget* parent = nullptr);
    explicit DateBox(const QDate& date, QWidget* parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
};

} // namespace qvx
