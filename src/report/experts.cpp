// The experts who sign the conclusion: the selection, the titles and the paragraph about them.
#include "report/experts.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace qvx {

namespace {

// The Cyrillic letters outside А ... я that Windows-1251 has and the paragraphs use: capitals Ё Є І Ї Ґ and
// small ё є і ї ґ.
constexpr char16_t kOtherCapitals[] = {u'\u0401', u'\u0404', u'\u0406', u'\u0407', u'\u0490'};
constexpr char16_t kOtherSmall[] = {u'\u0451', u'\u0454', u'\u0456', u'\u0457', u'\u0491'};

bool among(char16_t u, const char16_t (&set)[5])
{
    return std::find(std::begin(set), std::end(set), u) != std::end(set);
}

// A capital letter: А ... Я (Windows-1251 codes 192 ... 223) or Ё Є І Ї Ґ.
bool capitalCyrillic(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'\u0410' && u <= u'\u042f') || among(u, kOtherCapitals);
}

// A character kept at the end of the first paragraph: printable ASCII, or a Cyrillic letter of Windows-1251
// (А ... я, codes 192 ... 255, and Ё ё Є є І і Ї ї Ґ ґ).
bool keptAtEnd(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'!' && u <= u'~') || (u >= u'\u0410' && u <= u'\u044f') || among(u, kOtherCapitals) ||
           among(u, kOtherSmall);
}

} // namespace

const Expert& ExpertRecord(const ExpertRecords& table, int record)
{
    static const Expert empty;
    return record >= 1 && record < static_cast<int>(table.size()) ? table[static_cast<size_t>(record)] : empty;
}

QString ExpertsParagraph(const ExpertRecords& table, const ExpertSelection& selection)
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
    const QString word = QCoreApplication::translate("Experts", "поручено");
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
    return first + QCoreApplication::translate("Experts", " и ") + tail;
}

} // namespace qvx
