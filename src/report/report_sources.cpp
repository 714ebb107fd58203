// Values the conclusion reads that other steps of the work hand over and the case model does not hold.
#include "report/report_sources.h"

#include "app/program_info.h"
#include "case/datadata.h"

namespace qvx {

ReportSources::ReportSources() : ValuationDate(Today()), BulletinIssue(kBulletinIssue) {}

QString OptionName(const QString& item)
{
    QString name = item.section(u':', 0, 0);
    while (name.endsWith(u' ')) {
        name.chop(1);
    }
    return name;
}

QString OptionValueText(const QString& item)
{
    const qsizetype colon = item.indexOf(u':');
    if (colon < 0) {
        return {};
    }
    const qsizetype paren = item.indexOf(u'(', colon + 1);
    QString value = item.mid(colon + 1, paren < 0 ? -1 : paren - colon - 1);
    value.remove(u' ');
    return value;
}

} // namespace qvx
