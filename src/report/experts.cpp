// The experts who sign the conclusion: the selection, the titles and the paragraph about them.
#include "report/experts.h"

namespace qvx {

namespace {

// A character kept at the end of the first paragraph: printable ASCII, or a letter of Windows-1251 codes
// 192 ... 255 (А ... я).
bool keptAtEnd(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'!' && u <= u'~') || (u >= u'\u0410' && u <= u'\u044f');
}

// A capital letter of Windows-1251 codes 192 ... 223 (А ... Я).
bool capitalCyrillic(QChar c)
{
    return c.unicode() >= u'\u0410' && c.unicode() <= u'\u042f';
}

} // namespace

const TExpert& ExpertRecord(const ExpertRecords& table, int record)
{
    static const TExpert empty;
    return record >= 1 && record < static_cast<int>(table.size()) ? table[static_cast<size_t>(record)] : empty;
}

QString ExpertsParagraph(const ExpertRecords& table, const ExpertSelection& selection, bool ukrainian)
{
    QString first = ExpertRecord(table, selection.FirstExpert + 1).Paragraph;
    while (!first.isEmpty() && !keptAtEnd(first.back())) {
        first.chop(1);
    }
    if (selection.SecondExpert == 0 || selection.SecondExpert == selection.FirstExpert + 1) {
        return first;
    }
    while (!first.isEmpty() &&
           (first.back() == u' ' || first.back() == u'!' || first.back() == u'.' || first.back() == u';')) {
        first.chop(1);
    }
    const QString second = ExpertRecord(table, selection.SecondExpert).Paragraph;
    const QString word = ukrainian ? QStringLiteral("доручено") : QStringLiteral("поручено");
    QString tail;
    const qsizetype at = second.indexOf(word);
    if (at >= 0) {
        tail = second.mid(at + word.size() + 1);
    } else {
        for (qsizetype i = 0; i < second.size(); ++i) {
            if (capitalCyrillic(second[i])) {
                tail = second.mid(i);
                break;
            }
        }
    }
    return first + (ukrainian ? QStringLiteral(" та ") : QStringLiteral(" и ")) + tail;
}

} // namespace qvx
