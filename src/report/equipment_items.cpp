// The equipment items of the case's lists as the conclusion reads them.
#include "report/equipment_items.h"

namespace qvx {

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
