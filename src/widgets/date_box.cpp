// The date box of every window.
#include "widgets/date_box.h"

namespace qvx {

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {}

DateBox::DateBox(const QDate& date, QWidget* parent) : QDateEdit(date, parent) {}

bool DateBox::focusNextPrevChild(bool next)
{
    // Past QDateEdit's own handling, which walks its sections.
    return QWidget::focusNextPrevChild(next); // NOLINT(bugprone-parent-virtual-call)
}

} // namespace qvx
