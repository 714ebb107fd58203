// Execution variants of a bulletin model: the table read from the record's remark and the chosen percentage.
#include "bulletin/variants.h"

#include "bulletin/bulletin_data.h"
#include "text/extended.h"
#include "text/float_format.h"

namespace qvx {

namespace {

const QString kLower = QStringLiteral("уменьшить на");
const QString kRaise = QStringLiteral("увеличить на");

} // namespace

QString StandardVariantName()
{
    return QStringLiteral("Стандартый вариант исполнения");
}

QList<VariantRow> ReadVariantTable(const QString& remark)
{
    QList<VariantRow> rows{{StandardVariantName(), QStringLiteral("0%"), 0}};
    const QString phrase = QString::fromUtf16(kVariantPhrase);
    if (!remark.contains(phrase)) {
        return rows;
    }
    QString rest = remark.trimmed();
    while (!rest.isEmpty()) {
        const qsizetype percentSign = rest.indexOf(u'%');
        if (percentSign < 0) {
            break;
        }
        // The entry ends with its "%" and the separator after it.
        const QString entry = rest.left(percentSign + 2);
        rest = rest.mid(percentSign + 2).trimmed();
        const qsizetype at = entry.indexOf(phrase);
        if (at < 0) {
            continue;
        }
        const QString name = entry.left(at).trimmed();
        QString tail = entry.mid(at + phrase.size() + 1).trimmed();
        // The separator goes; an entry at the very end of the remark may have none.
        if (!tail.endsWith(u'%')) {
            tail.chop(1);
        }
        QString value;
        if (const qsizetype i = tail.indexOf(kLower); i >= 0) {
            value = u'-' + tail.mid(i + kLower.size()).trimmed();
        } else if (const qsizetype j = tail.indexOf(kRaise); j >= 0) {
            value = u'+' + tail.mid(j + kRaise.size()).trimmed();
        } else {
            value = tail;
        }
        if (!value.endsWith(u'%')) {
            continue;
        }
        Extended percent = 0;
        QString number = value.chopped(1).trimmed();
        if (number.startsWith(u'+')) {
            number.remove(0, 1);
        }
        if (!ParseReal(number, &percent)) {
            continue;
        }
        rows.append({name, value, static_cast<double>(percent)});
    }
    return rows;
}

int VariantDialogHeight(int rows)
{
    const int height = 25 * rows + 90;
    return height < 250 ? 300 : height;
}

} // namespace qvx
