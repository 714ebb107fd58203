// The date box of the inspection dialog: the long date in the program's language ("15 июня 2004").
#include "valuation/forms/long_date_edit.h"

#include "text/dates.h"
#include "valuation/identification.h"
#include "widgets/program_locale.h"

namespace qvx {

LongDateEdit::LongDateEdit(bool ukr, QWidget* parent) : DateBox(parent), m_ukr(ukr)
{
    // The sections the box edits (day, month name, year) follow the shown text; the calendar's names come from
    // the program's language.
    setLocale(programLocale(ukr));
    setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    setCalendarPopup(true);
}

QString LongDateEdit::textFromDateTime(const QDateTime& dateTime) const
{
    return InspectionLongDate(DaysFromDate(dateTime.date()), m_ukr);
}

} // namespace qvx
