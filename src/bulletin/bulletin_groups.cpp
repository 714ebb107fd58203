// The bulletin's price groups: reading the used-vehicle and new-vehicle files into the four group lists.
#include "bulletin/bulletin_groups.h"

#include "app/program_info.h"
#include "app/program_paths.h"
#include "bulletin/bulletin_record.h"
#include "container/named_streams.h"
#include "text/codepage.h"

#include <QDir>

#include <algorithm>
#include <memory>

namespace qvx {

const QList<PriceGroup>& BulletinGroups::ofCategory(int category) const
{
    switch (category) {
    case kCategoryTruck:
        return Truck;
    case kCategoryBus:
        return Bus;
    default:
        return Passenger;
    }
}

QString BulletinIssueFile()
{
    return QStringLiteral("data\\b0%1a.dat").arg(kBulletinIssue);
}

QString BulletinIssueStream()
{
    return QStringLiteral("b0%1a").arg(kBulletinIssue);
}

QString NewVehicleFile()
{
    return QStringLiteral("data\\b0%1b.dat").arg(kBulletinIssue);
}

QString NewVehicleStream()
{
    return QStringLiteral("b0%1b").arg(kBulletinIssue);
}

QStringList SplitBulletinLines(const QByteArray& bytes)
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

void translate(PriceGroup& group, const TLanguageLoader* translator)
{
    if (translator && translator->isLoaded()) {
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

UsedVehicleReading ReadUsedVehicleGroups(const QStringList& lines, const TLanguageLoader* translator)
{
    UsedVehicleReading out;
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
        PriceGroup group{withoutLeadingDigits(rest.left(p - 1))};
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
        QList<PriceGroup>* target = nullptr;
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
        PriceGroup kept{group[0]};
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

NewVehicleReading ReadNewVehicleGroups(const QStringList& lines, const TLanguageLoader* translator)
{
    NewVehicleReading out;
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
        PriceGroup group{withoutLeadingDigits(header.mid(1, close - 1)) + header.mid(close + 1)};
        for (qsizetype k = i + 1; k < end; ++k) {
            group.append(lines[k]);
        }
        translate(group, translator);
        out.Groups.append(group);
        i = end;
    }
    return out;
}

namespace {

// The lines of the one stream of a bulletin file; false with a message when the file cannot be read.
bool readBulletinFile(const QString& programPath, const QString& stream, const QString& key, bool ukr,
                      QStringList* lines, QString* error)
{
    const QString path = ProgramPaths::resolve(programPath);
    TNamedStreams file;
    file.Key = key;
    if (!file.LoadFromFile(path)) {
        *error = file.userMessage(ukr);
        return false;
    }
    *lines = SplitBulletinLines(file.GetStream(stream));
    return true;
}

std::unique_ptr<TLanguageLoader> translatorFor(bool ukr, const char* table)
{
    if (!ukr) {
        return nullptr;
    }
    auto loader =
        std::make_unique<TLanguageLoader>(TLanguageLoader::lofTrimSpaces | TLanguageLoader::lofPartialReplace);
    loader->load(TranslationFilePath(QString::fromLatin1(table)));
    return loader;
}

} // namespace

BulletinGroups LoadBulletin(bool ukr, const QString& key)
{
    BulletinGroups groups;
    BulletinLoadReport& report = groups.Load;
    report.Loaded = true;

    QStringList lines;
    QString error;
    UsedVehicleReading used;
    if (readBulletinFile(BulletinIssueFile(), BulletinIssueStream(), key, ukr, &lines, &error)) {
        const auto translator = translatorFor(ukr, kOldCarsTable);
        used = ReadUsedVehicleGroups(lines, translator.get());
    } else {
        report.Errors.append(error);
    }
    groups.Passenger = used.Passenger;
    groups.Truck = used.Truck;
    groups.Bus = used.Bus;
    report.Unreadable += used.Unreadable;
    report.Problems += used.Problems;

    NewVehicleReading fresh;
    if (readBulletinFile(NewVehicleFile(), NewVehicleStream(), key, ukr, &lines, &error)) {
        fresh = ReadNewVehicleGroups(lines);
    } else {
        report.Errors.append(error);
    }
    groups.NewVehicles = fresh.Groups;
    if (ukr) {
        // The file's own lines stay for a later translation with an edited table.
        groups.NewVehiclesRussian = fresh.Groups;
        const auto translator = translatorFor(ukr, kNewCarsTable);
        for (PriceGroup& group : groups.NewVehicles) {
            translate(group, translator.get());
        }
    }
    report.Unreadable += fresh.Unreadable;
    report.Problems += fresh.Problems;
    return groups;
}

QString BulletinLoadMessage(const BulletinLoadReport& report, bool ukr)
{
    QStringList parts;
    if (!report.Errors.isEmpty()) {
        parts.append(ukr ? QStringLiteral("Бюлетень прочитаний не повністю:")
                         : QStringLiteral("Бюллетень прочитан не полностью:"));
        parts += report.Errors;
    }
    if (report.Unreadable > 0) {
        parts.append((ukr ? QStringLiteral("Записів бюлетеня, які не вдалося прочитати: %1. Вони пропущені.")
                          : QStringLiteral("Записей бюллетеня, которые не удалось прочитать: %1. Они пропущены."))
                         .arg(report.Unreadable));
    }
    return parts.join(u'\n');
}

} // namespace qvx
