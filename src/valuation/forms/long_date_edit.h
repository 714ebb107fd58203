// The date box of the inspection dialog: the long date in the program's language ("15 июня 2004").
#pragma once

#include "widgets/date_box.h"

namespace qvx {

// A date box with a calendar that shows the long date in the program's language: day, month in the genitive
// and year ("15 июня 2004", "15 червня 2004").
class LongDateEdit : public DateBox {
    Q_OBJECT

public:
    LongDateEdit(bool ukr, QWidget* parent = nullptr);

protected:
    QString textFromDateTime(const QDateTime& dateTime) const override;

private:
    bool m_ukr;
};

} // namespace qvx
