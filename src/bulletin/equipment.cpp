// The equipment of the case: the value of the options the vehicle has, for the bulletin browser's correction,
// and the lists' reset.
#include "bulletin/equipment.h"

#include "report/report_sources.h"
#include "text/extended.h"

#include <cmath>

namespace qvx {

namespace {

// The whole number of a text with its spaces removed; false when it is not one.
bool wholeNumber(QString text, long long* value)
{
    text.remove(u' ');
    bool ok = false;
    *value = text.toLongLong(&ok);
    return ok;
}

} // namespace

int OptionValue(const QString& priceText, int year)
{
    QString text = priceText;
    text.remove(u' ');
    if (text.compare(u"s", Qt::CaseInsensitive) == 0 || text == u"-") {
        return 0;
    }
    long long price = 0;
    if (!wholeNumber(text, &price)) {
        return 0;
    }
    const int months = (2011 - year) * 12 + 3;
    if (months > 95) {
        return 0;
    }
    const Extended v = roundHalfEven(std::pow(Extended(0.97), Extended(months)) * Extended(0.7) * Extended(price));
    if (v < 9.5L) {
        return 0;
    }
    return static_cast<int>(v);
}

int OptionCurrentValue(QString& item, int year, int vehiclePrice)
{
    const qsizetype colon = item.indexOf(u':');
    if (colon < 0) {
        return 0;
    }
    const qsizetype open = item.indexOf(u'(', colon + 1);
    if (vehiclePrice == 0) {
        long long stored = 0;
        return wholeNumber(item.mid(colon + 1, open < 0 ? -1 : open - colon - 1), &stored) ? static_cast<int>(stored)
                                                                                           : 0;
    }
    if (item.contains(u'%')) {
        const qsizetype percentSign = item.indexOf(u'%', open + 1);
        long long percent = 0;
        if (open < 0 || percentSign < 0 || !wholeNumber(item.mid(open + 1, percentSign - open - 1), &percent)) {
            return 0;
        }
        const Extended v = roundHalfEven(Extended(vehiclePrice) * Extended(percent) / 100 / 10) * 10;
        item = item.left(colon + 1) + QString::number(static_cast<long long>(v)) + QStringLiteral("  (") +
               QString::number(percent) + QStringLiteral("% от ") + QString::number(vehiclePrice) + u')';
        return static_cast<int>(v);
    }
    const QString marker = QStringLiteral("(нов.");
    const qsizetype fresh = item.indexOf(marker);
    if (fresh < 0) {
        return 0;
    }
    const qsizetype close = item.indexOf(u')', fresh + marker.size());
    return OptionValue(item.mid(fresh + marker.size(), close < 0 ? -1 : close - fresh - marker.size()), year);
}

int ComplectationSum(QStringList& presentOptions, int year, int vehiclePrice)
{
    int sum = 0;
    for (QString& item : presentOptions) {
        sum += OptionCurrentValue(item, year, vehiclePrice);
    }
    return sum;
}

bool EquipmentListsFilled(const ReportSources& sources)
{
    return !sources.PresentOptions.isEmpty() || !sources.ModificationOptions.isEmpty() ||
           !sources.OtherMakerOptions.isEmpty() || !sources.MissingOptions.isEmpty();
}

void ClearEquipmentLists(ReportSources& sources)
{
    sources.PresentOptions.clear();
    sources.ModificationOptions.clear();
    sources.OtherMakerOptions.clear();
    sources.MissingOptions.clear();
}

} // namespace qvx
