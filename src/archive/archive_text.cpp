// The archive's search text: every field folded the same way, so that a number, a plate or a name typed the way
// appraisers type them finds the case, and finds it only where a word of one field starts.
#include "archive/archive_text.h"

namespace qvx {

namespace {

// The signs that stand between words (besides blanks and control characters).
constexpr char16_t kBetweenWords[] = u"-\u2010\u2011\u2012\u2013\u2014\u2015/\\\u2116.,;:()[]{}\"\u00AB\u00BB\u201E"
                                     u"\u201C\u201D\u2039\u203A!?|\u2026\u00B7\u2022";

bool separates(QChar ch)
{
    if (ch.isSpace() || ch.category() == QChar::Other_Control || ch.category() == QChar::Other_Format) {
        return true;
    }
    for (const char16_t s : kBetweenWords) {
        if (s != 0 && ch.unicode() == s) {
            return true;
        }
    }
    return false;
}

// A letter folded: lower case, "ё" as "е", the Latin look-alikes as their Cyrillic twins, every apostrophe as "'".
QChar folded(QChar ch)
{
    const QChar lower = ch.toLower();
    switch (lower.unicode()) {
    case u'ё':
        return u'е';
    case u'a':
        return u'а';
    case u'b':
        return u'в';
    case u'c':
        return u'с';
    case u'e':
        return u'е';
    case u'h':
        return u'н';
    case u'i':
        return u'і';
    case u'k':
        return u'к';
    case u'm':
        return u'м';
    case u'o':
        return u'о';
    case u'p':
        return u'р';
    case u't':
        return u'т';
    case u'x':
        return u'х';
    case u'y':
        return u'у';
    case u'\u2019': // ’
    case u'\u02BC': // ʼ
    case u'\u2018': // ‘
    case u'`':
    case u'\u00B4': // ´
        return u'\'';
    default:
        return lower;
    }
}

bool hasDigit(const QString& word)
{
    for (const QChar ch : word) {
        if (ch.isDigit()) {
            return true;
        }
    }
    return false;
}

bool isShort(const QString& word)
{
    return word.size() < 3;
}

// Whether two words typed one after another belong to one term.
bool belongTogether(const QString& a, const QString& b)
{
    const bool digitA = hasDigit(a);
    const bool digitB = hasDigit(b);
    return (isShort(a) && isShort(b)) || (digitA && (isShort(b) || digitB)) || (digitB && isShort(a));
}

} // namespace

QString FoldForSearch(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool blank = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text[i];
        if (ch.isSurrogate()) {
            // A pair is one character, kept as it is; half of one is nothing.
            if (ch.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
                if (blank) {
                    out += u' ';
                    blank = false;
                }
                out += ch;
                out += text[++i];
            }
            continue;
        }
        if (separates(ch)) {
            blank = !out.isEmpty();
            continue;
        }
        if (blank) {
            out += u' ';
            blank = false;
        }
        out += folded(ch);
    }
    return out;
}

QString CompactForSearch(const QString& foldedText)
{
    // One pass, word by word: a blank stays only between two words without a digit.
    QString out;
    out.reserve(foldedText.size());
    const qsizetype n = foldedText.size();
    bool digitBefore = false;
    for (qsizetype i = 0; i < n;) {
        while (i < n && foldedText[i] == u' ') {
            ++i;
        }
        if (i >= n) {
            break;
        }
        const qsizetype start = i;
        bool digit = false;
        for (; i < n && foldedText[i] != u' '; ++i) {
            digit = digit || foldedText[i].isDigit();
        }
        if (!out.isEmpty() && !digitBefore && !digit) {
            out += u' ';
        }
        out += QStringView(foldedText).sliced(start, i - start);
        digitBefore = digit;
    }
    return out;
}

QString SearchField(const QString& text)
{
    const QString words = FoldForSearch(text);
    if (words.isEmpty()) {
        return QString();
    }
    QString field = QString(kFieldSeparator) + u' ' + words;
    const QString compact = CompactForSearch(words);
    if (compact != words) {
        field += QString(kFieldSeparator) + u' ' + compact;
    }
    return field;
}

QList<SearchTerm> SearchTerms(const QString& text)
{
    const QStringList words =
        FoldForSearch(text.normalized(QString::NormalizationForm_C)).split(u' ', Qt::SkipEmptyParts);
    QList<SearchTerm> terms;
    for (qsizetype i = 0; i < words.size();) {
        qsizetype end = i + 1;
        while (end < words.size() && belongTogether(words[end - 1], words[end])) {
            ++end;
        }
        const QString phrase = words.mid(i, end - i).join(u' ');
        SearchTerm term;
        term.texts.append(u' ' + phrase);
        if (const QString compact = CompactForSearch(phrase); compact != phrase) {
            term.texts.append(u' ' + compact);
        }
        if (end - i == 1 && phrase.size() >= 5 && hasDigit(phrase)) {
            term.identifier = phrase;
        }
        terms.append(term);
        i = end;
    }
    return terms;
}

QString IdentifierText(const QString& number)
{
    return FoldForSearch(number).remove(u' ');
}

int CompareConclusionNumbers(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = a[i].isDigit();
        const bool digitB = b[j].isDigit();
        if (digitA != digitB) {
            return digitA ? -1 : 1;
        }
        qsizetype endA = i;
        qsizetype endB = j;
        while (endA < a.size() && a[endA].isDigit() == digitA) {
            ++endA;
        }
        while (endB < b.size() && b[endB].isDigit() == digitB) {
            ++endB;
        }
        if (digitA) {
            // As numbers: without leading zeros, the longer is larger, else digit by digit.
            qsizetype startA = i;
            qsizetype startB = j;
            while (startA + 1 < endA && a[startA] == u'0') {
                ++startA;
            }
            while (startB + 1 < endB && b[startB] == u'0') {
                ++startB;
            }
            if (endA - startA != endB - startB) {
                return endA - startA < endB - startB ? -1 : 1;
            }
            if (const int c =
                    QStringView(a).sliced(startA, endA - startA).compare(QStringView(b).sliced(startB, endB - startB));
                c != 0) {
                return c;
            }
        } else if (const int c = QStringView(a)
                                     .sliced(i, endA - i)
                                     .compare(QStringView(b).sliced(j, endB - j), Qt::CaseInsensitive);
                   c != 0) {
            return c;
        }
        i = endA;
        j = endB;
    }
    if (i < a.size() || j < b.size()) {
        return i < a.size() ? 1 : -1;
    }
    return a.compare(b);
}

} // namespace qvx
