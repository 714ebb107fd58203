// The archive's search text: every field folded the same way, so that a few letters typed in any case find it.
#include "archive/archive_text.h"

namespace qvx {

QString FoldForSearch(const QString& text)
{
    QString folded;
    folded.reserve(text.size());
    bool blank = false;
    for (const QChar ch : text) {
        if (ch.isSpace()) {
            blank = !folded.isEmpty();
            continue;
        }
        if (blank) {
            folded += u' ';
            blank = false;
        }
        const QChar lower = ch.toLower();
        folded += lower == u'ё' ? QChar(u'е') : lower;
    }
    return folded;
}

QStringList SearchWords(const QString& text)
{
    return FoldForSearch(text).split(u' ', Qt::SkipEmptyParts);
}

QList<QStringList> SearchTerms(const QString& text)
{
    constexpr qsizetype kShort = 3;
    const QStringList words = SearchWords(text);
    QList<QStringList> terms;
    for (qsizetype i = 0; i < words.size();) {
        qsizetype end = i + 1;
        if (words[i].size() < kShort) {
            while (end < words.size() && words[end].size() < kShort) {
                ++end;
            }
        }
        const QStringList run = words.mid(i, end - i);
        terms.append(run.size() == 1 ? run : QStringList{run.join(u' '), run.join(QString())});
        i = end;
    }
    return terms;
}

QString CompactForSearch(const QString& text)
{
    QString compact;
    for (const QChar ch : FoldForSearch(text)) {
        if (ch != u' ' && ch != u'-' && ch != u'/' && ch != u'\\') {
            compact += ch;
        }
    }
    return compact;
}

} // namespace qvx
