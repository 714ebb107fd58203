// How old the bulletin's prices are at a valuation date: its issue date and the warning when it is more than a
// year older.
#include "bulletin/bulletin_age.h"

#include "platform/program_info.h"
#include "text/dates.h"

#include <QCoreApplication>

namespace qvx {

QDate BulletinIssueDate()
{
    return QDate(kBulletinIssueYear, kBulletinIssueMonth, kBulletinIssueDay);
}

QString BulletinAgeWarning(double valuationDate)
{
    const QDate valued = DateFromDays(valuationDate);
    const QDate issued = BulletinIssueDate();
    if (!valued.isValid() || valued <= issued.addYears(1)) {
        return {};
    }
    return QCoreApplication::translate("BulletinAge",
                                       "Дата оценки %1 более чем на год позже выпуска бюллетеня № %2 (%3): его цены "
                                       "и пробеги отвечают дате выпуска.")
        .arg(FormatDate(valuationDate))
        .arg(kBulletinIssue)
        .arg(FormatDate(DaysFromDate(issued)));
}

} // namespace qvx
