// Dates as the program keeps them: reals counting days since 30.12.1899, written "dd.mm.yyyy".
#include "text/dates.h"

#include <QRegularExpression>

#include <cmath>

namespace qvx {

namespace {

const QDate kEpoch(1899, 12, 30);

} // namespace

QDate DateFromDays(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6) {
        return {};
    }
    // The whole part counts days on both sides of the epoch; the fraction is the time of that day.
    return kEpoch.addDays(static_cast<qint64>(std::trunc(days)));
}

double DaysFromDate(const QDate& date)
{
    return date.isValid() ? static_cast<double>(kEpoch.daysTo(date)) : 0.0;
}

QString FormatDate(double days)
{
    const QDate date = DateFromDays(days);
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

bool ParseDate(const QString& text, double* days)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) {
        return false;
    }
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid()) {
        return false;
    }
    if (days) {
        *days = DaysFromDate(date);
    }
    return true;
}

} // namespace qvx
