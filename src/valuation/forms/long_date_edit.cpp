// The date box of the inspection dialog: the long date in the program's language ("15 июня 2004").
#include "valuation/forms/long_date_edit.h"

#include "text/dates.h"
#include "valuation/identification.h"
#include "widgets/program_locale.h"

#include <QCalendarWidget>

namespace qvx {

namespace {

// The value that stands for "no date": the day before every date the box takes.
const QDate kEmptyDate(1900, 1, 1);

} // namespace

LongDateEdit::LongDateEdit(bool ukr, QWidget* parent) : DateBox(parent), m_ukr(ukr)
{
    // The sections the box edits (day, month name, year) follow the shown text; the calendar's names come from
    // the program's language.
    setLocale(programLocale(ukr));
    setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    setCalendarPopup(true);
}

void LongDateEdit::allowEmpty(const QString& emptyText, const QDate& proposal)
{
    m_emptyAllowed = true;
    m_proposal = proposal.isValid() ? proposal : QDate::currentDate();
    // The spin box shows the special text at its minimum: the minimum is the empty value.
    setMinimumDate(kEmptyDate);
    setSpecialValueText(emptyText);
}

bool LongDateEdit::isEmpty() const
{
    return m_emptyAllowed && date() == minimumDate();
}

void LongDateEdit::clearDate()
{
    if (m_emptyAllowed) {
        setDate(minimumDate());
    }
}

void LongDateEdit::stepBy(int steps)
{
    // From the empty value a step goes to the proposed date, not to the day after the empty value.
    if (isEmpty()) {
        setDate(m_proposal);
        return;
    }
    DateBox::stepBy(steps);
}

QString LongDateEdit::textFromDateTime(const QDateTime& dateTime) const
{
    return InspectionLongDate(DaysFromDate(dateTime.date()), m_ukr);
}

void LongDateEdit::mousePressEvent(QMouseEvent* event)
{
    const bool empty = isEmpty();
    DateBox::mousePressEvent(event);
    // The calendar of an empty box opens on the proposed month, without choosing a day for the user.
    if (empty && calendarWidget() && calendarWidget()->isVisible()) {
        calendarWidget()->setCurrentPage(m_proposal.year(), m_proposal.month());
    }
}

} // namespace qvx
