// The bulletin reader as it was before the one-pass reader (lines of Unicode text, a translation pass per pair):
// the judge of the differential tests of the reader that replaced it.
#include "legacy_bulletin_reader.h"

#include "bulletin/bulletin_record.h"
#include "text/codepage.h"

#include <algorithm>

namespace qvx::legacy {

QStringList SplitLines(const QByteArray& bytes)
{
    QString text = fromCp1251(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

namespace {

// Only the first problems are kept: enough to find them in the file.
constexpr int kProblemsKept = 20;

void note(QStringList& problems, const QString& text)
{
    if (problems.size() < kProblemsKept) {
        problems.append(text);
    }
}

bool isHeader(const QString& line)
{
    return line.startsWith(u'[');
}

QString withoutLeadingDigits(QString text)
{
    qsizetype n = 0;
    while (n < text.size() && text[n].isDigit() && text[n].unicode() < 128) {
        ++n;
    }
    return text.mid(n);
}

void translate(Group& group, const Translator* translator)
{
    if (translator) {
        for (QString& line : group) {
            line = translator->TranslateText(line);
        }
    }
}

// The index after the lines of a group: the next header or the end.
qsizetype groupEnd(const QStringList& lines, qsizetype first)
{
    qsizetype i = first;
    while (i < lines.size() && !isHeader(lines[i])) {
        ++i;
    }
    return i;
}

} // namespace

UsedReading ReadUsed(const QStringList& lines, const Translator* translator)
{
    UsedReading out;
    qsizetype i = 0;
    while (i < lines.size() && isHeader(lines[i])) {
        const QString header = lines[i];
        const QString rest = header.mid(1);
        const qsizetype p = rest.indexOf(u'[');
        ++i;
        // "[" sort digits + make "][" category "]".
        if (p < 1 || rest[p - 1] != u']' || p + 2 >= rest.size() || rest[p + 2] != u']') {
            const qsizetype end = groupEnd(lines, i);
            const int records = static_cast<int>(std::max<qsizetype>(1, (end - i + 1) / 2));
            out.Unreadable += records;
            note(out.Problems,
                 QStringLiteral("заголовок «%1» не читается; записей пропущено: %2").arg(header).arg(records));
            i = end;
            continue;
        }
        Group group{withoutLeadingDigits(rest.left(p - 1))};
        const QChar category = rest[p + 1];

        // Records of two lines. A line that starts with "[" ends the group unless it completes a record;
        // a record's first line without its second is left out, and the header after it still counts.
        while (i < lines.size() && !isHeader(lines[i])) {
            if (i + 1 >= lines.size() ||
                (isHeader(lines[i + 1]) && !ParseBulletinRecord(QString(lines[i] + lines[i + 1])))) {
                ++out.Unreadable;
                note(out.Problems,
                     QStringLiteral("«%1», строка %2: запись без второй строки").arg(group[0]).arg(i + 1));
                ++i;
                break;
            }
            group.append(lines[i] + lines[i + 1]);
            i += 2;
        }

        translate(group, translator);
        QList<Group>* target = nullptr;
        if (category == u'1') {
            target = &out.Passenger;
        } else if (category == u'2') {
            target = &out.Truck;
        } else if (category == u'3') {
            target = &out.Bus;
        }
        if (!target) {
            continue; // a category the browser does not show
        }
        Group kept{group[0]};
        for (qsizetype k = 1; k < group.size(); ++k) {
            QString error;
            if (ParseBulletinRecord(group[k], &error)) {
                kept.append(group[k]);
            } else {
                ++out.Unreadable;
                note(out.Problems, QStringLiteral("«%1», запись %2: %3").arg(group[0]).arg(k).arg(error));
            }
        }
        target->append(kept);
    }
    return out;
}

NewReading ReadNew(const QStringList& lines, const Translator* translator)
{
    NewReading out;
    qsizetype i = 0;
    while (i < lines.size() && isHeader(lines[i])) {
        const QString header = lines[i];
        const qsizetype close = header.indexOf(u']');
        const qsizetype end = groupEnd(lines, i + 1);
        if (close < 0) {
            const int records = static_cast<int>(std::max<qsizetype>(1, end - i - 1));
            out.Unreadable += records;
            note(out.Problems,
                 QStringLiteral("заголовок «%1» не читается; записей пропущено: %2").arg(header).arg(records));
            i = end;
            continue;
        }
        // "[" sort digits + head "]" tail: the name is head + tail without the digits.
        Group group{withoutLeadingDigits(header.mid(1, close - 1)) + header.mid(close + 1)};
        for (qsizetype k = i + 1; k < end; ++k) {
            group.append(lines[k]);
        }
        translate(group, translator);
        out.Groups.append(group);
        i = end;
    }
    return out;
}

void Translator::loadText(const QByteArray& bytes)
{
    QString text = fromCp1251(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    std::stable_sort(lines.begin(), lines.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    m_pairs.clear();
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            continue;
        }
        m_pairs.append({line.left(eq), line.mid(eq + 1)});
    }
}

QString Translator::TranslateText(const QString& text) const
{
    // Trim spaces, then every pair replaced in the sorted order.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32) {
        ++first;
    }
    while (last > first && text[last - 1].unicode() <= 32) {
        --last;
    }
    QString t = text.mid(first, last - first);
    if (t.isEmpty()) {
        return t;
    }
    for (const auto& p : m_pairs) {
        if (!p.first.isEmpty() && t.contains(p.first, Qt::CaseSensitive)) {
            t.replace(p.first, p.second, Qt::CaseSensitive);
        }
    }
    return t;
}

} // namespace qvx::legacy
