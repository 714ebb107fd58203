// The date box of the inspection dialog: the long date in the program's language ("15 июня 2004").
#pragma once

#include "widgets/date_box.h"

#include <QDate>

namespace qvx {

// A date box with a calendar that shows the long date in the program's language: day, month in the genitive
// and year ("15 июня 2004", "15 червня 2004"). It may stand empty (a date not given yet): it then shows its empty
// text, and the calendar, an arrow key or the wheel starts from the proposed date instead of the empty value.
class LongDateEdit : public DateBox {
    Q_OBJECT

public:
    LongDateEdit(bool ukr, QWidget* parent = nullptr);

    // The empty value: the box shows `emptyText` and isEmpty() holds until a date is chosen; `proposal` is where
    // the calendar and the keys start from (not a value of the box).
    void allowEmpty(const QString& emptyText, const QDate& proposal);
    bool isEmpty() const;
    void clearDate();

    void stepBy(int steps) override;

protected:
    QString textFromDateTime(const QDateTime& dateTime) const override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_ukr;
    bool m_emptyAllowed = false;
    QDate m_proposal;
};

} // namespace qvx
