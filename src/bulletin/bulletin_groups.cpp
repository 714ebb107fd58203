// The bulletin's price groups: reading the used-vehicle and new-vehicle files into the four group lists.
#include "bulletin/bulletin_groups.h"

#include "bulletin/bulletin_record.h"
#include "bulletin/bulletin_record_scan.h"
#include "container/named_streams.h"
#include "language/language_loader.h"
#include "language/translation_table.h"
#include "platform/program_info.h"
#include "platform/program_paths.h"
#include "text/codepage.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstring>
#include <optional>

namespace qvx {

// ---------------------------------------------------------------------------------------------
// Groups

namespace {

// Text back to the bytes it was read from: the replacement character is the byte 0x98, which Windows-1251
// leaves unassigned and the reading turns into it.
QByteArray bytesOf(const QString& text)
{
    QByteArray bytes = toCp1251(text);
    for (qsizetype i = text.indexOf(QChar::ReplacementCharacter); i >= 0;
         i = text.indexOf(QChar::ReplacementCharacter, i + 1)) {
        bytes[i] = '\x98';
    }
    return bytes;
}

std::shared_ptr<const BulletinLines> linesOf(const QStringList& texts)
{
    auto lines = std::make_shared<BulletinLines>();
    for (const QString& text : texts) {
        const QByteArray bytes = bytesOf(text);
        lines->lines.push_back({quint32(lines->bytes.size()), quint32(bytes.size())});
        lines->bytes += bytes;
    }
    return lines;
}

// The model name of a record that does not read: F1 as far as its first ")".
QString rawModelName(const QString& record)
{
    const qsizetype close = record.indexOf(u')');
    return close < 0 ? record.mid(1) : record.mid(1, close - 1);
}

} // namespace

PriceGroup::PriceGroup(std::initializer_list<QString> lines) : PriceGroup(QStringList(lines)) {}

PriceGroup::PriceGroup(const QStringList& lines) : m_lines(linesOf(lines)), m_first(0), m_count(lines.size()) {}

QString PriceGroup::operator[](qsizetype i) const
{
    return fromCp1251(bytes(i));
}

QString PriceGroup::modelName(qsizetype i) const
{
    const BulletinLines& lines = *m_lines;
    if (!lines.modelNames.empty()) {
        const BulletinLines::Span name = lines.modelNames[size_t(m_first + i)];
        return fromCp1251(QByteArrayView(lines.names).sliced(name.offset, name.length));
    }
    const QString record = (*this)[i];
    const auto r = ParseBulletinRecord(record);
    return r ? ModelDisplayName(*r) : rawModelName(record);
}

QStringList PriceGroup::toStringList() const
{
    QStringList out;
    out.reserve(m_count);
    for (qsizetype i = 0; i < m_count; ++i) {
        out.append((*this)[i]);
    }
    return out;
}

bool operator==(const PriceGroup& a, const PriceGroup& b)
{
    if (a.m_count != b.m_count) {
        return false;
    }
    for (qsizetype i = 0; i < a.m_count; ++i) {
        if (a.bytes(i) != b.bytes(i)) {
            return false;
        }
    }
    return true;
}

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

// ---------------------------------------------------------------------------------------------
// The record's syntax on bytes

namespace {

// Only the first problems are kept: enough to find them in the file.
constexpr int kProblemsKept = 20;

void note(QStringList& problems, const QString& text)
{
    if (problems.size() < kProblemsKept) {
        problems.append(text);
    }
}

// Where the parts of the model list name stand in a record that reads.
struct RecordShape {
    RecordSpan f1;
    RecordSpan f7;
};

// Whether ParseBulletinRecord reads the record, by the same scanner, without making a field into text. The parts of
// the name stand before the remark, where the text with the remark cut out has the record's own bytes.
bool scanRecord(QByteArrayView record, RecordShape* shape, std::string& scratch)
{
    const char* p = record.data();
    const qsizetype n = record.size();
    const RemarkCut cut = FindRecordRemark(p, n);
    RecordLayout layout;
    if (!cut.present) {
        if (!ScanBulletinRecord(p, n, -1, layout)) {
            return false;
        }
    } else {
        if (cut.fault != RemarkCut::Fault::None) {
            return false;
        }
        scratch.assign(p, size_t(cut.open));
        scratch.append(p + cut.close + 2, size_t(n - cut.close - 2));
        if (!ScanBulletinRecord(scratch.data(), qsizetype(scratch.size()), cut.open, layout)) {
            return false;
        }
    }
    shape->f1 = layout.F[1];
    shape->f7 = layout.F[7];
    return true;
}

// ModelDisplayName on bytes.
void appendModelName(QByteArrayView record, const RecordShape& shape, QByteArray* out)
{
    const qsizetype start = out->size();
    out->append(record.sliced(shape.f1.begin, shape.f1.size()));
    if (shape.f7.size() != 0) {
        out->append('(');
        out->append(record.sliced(shape.f7.begin, shape.f7.size()));
        out->append(')');
    }
    const qsizetype eq = out->indexOf('=', start);
    if (eq >= 0) {
        out->remove(start, eq + 1 - start);
    }
}

QString recordError(QByteArrayView record)
{
    QString error;
    ParseBulletinRecord(fromCp1251(record), &error);
    return error;
}

// ---------------------------------------------------------------------------------------------
// Reading a file's lines in place

// The lines of a text as SplitBulletinLines makes them, walked over the bytes: a line ends at LF (a CR before
// it is dropped); the bytes after the last LF are a line when there are any.
struct Line {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype next = 0; // where the next line starts
};

class Text {
public:
    explicit Text(QByteArray& bytes) : m_data(bytes.data()), m_size(bytes.size()) {}

    char* data() const { return m_data; }
    qsizetype size() const { return m_size; }
    bool hasLine(qsizetype pos) const { return pos < m_size; }

    Line line(qsizetype pos) const
    {
        const void* nl = std::memchr(m_data + pos, '\n', size_t(m_size - pos));
        if (!nl) {
            return {pos, m_size, m_size};
        }
        const qsizetype at = static_cast<const char*>(nl) - m_data;
        return {pos, at > pos && m_data[at - 1] == '\r' ? at - 1 : at, at + 1};
    }

    bool isHeader(const Line& l) const { return l.end > l.begin && m_data[l.begin] == '['; }
    QByteArrayView view(qsizetype begin, qsizetype end) const { return QByteArrayView(m_data + begin, end - begin); }
    QByteArrayView view(const Line& l) const { return view(l.begin, l.end); }
    QString unicode(const Line& l) const { return fromCp1251(view(l)); }

    // The lines up to the next header or the end: how many, and where the header stands.
    qsizetype groupEnd(qsizetype pos, qsizetype* lines) const
    {
        *lines = 0;
        while (hasLine(pos)) {
            const Line l = line(pos);
            if (isHeader(l)) {
                break;
            }
            ++*lines;
            pos = l.next;
        }
        return pos;
    }

private:
    char* m_data;
    qsizetype m_size;
};

qsizetype withoutLeadingDigits(const Text& text, qsizetype begin, qsizetype end)
{
    while (begin < end && scan::isDigit(text.data()[begin])) {
        ++begin;
    }
    return begin;
}

// Where the groups' lines go: back into the text's own bytes behind the reading (nothing to translate), or,
// translated, into bytes of their own.
class LineSink {
public:
    LineSink(QByteArray& text, const TranslationTable* translator)
        : m_text(text.data()), m_translator(translator), m_lines(std::make_shared<BulletinLines>())
    {
        if (m_translator) {
            m_lines->bytes.reserve(text.size() + text.size() / 8);
        }
    }

    const std::shared_ptr<BulletinLines>& lines() const { return m_lines; }
    qsizetype lineCount() const { return qsizetype(m_lines->lines.size()); }
    QByteArrayView line(qsizetype i) const
    {
        const BulletinLines::Span s = m_lines->lines[size_t(i)];
        const char* base = m_translator ? m_lines->bytes.constData() : m_text;
        return QByteArrayView(base + s.offset, s.length);
    }

    // The joined pieces of one line, written behind the reading: never past the bytes still to be read, so
    // nothing unread is overwritten.
    qsizetype joinInPlace(QByteArrayView a, QByteArrayView b = {})
    {
        const qsizetype at = m_write;
        std::memmove(m_text + m_write, a.data(), size_t(a.size()));
        m_write += a.size();
        if (!b.isEmpty()) {
            std::memmove(m_text + m_write, b.data(), size_t(b.size()));
            m_write += b.size();
        }
        return at;
    }
    QByteArrayView written(qsizetype at) const { return QByteArrayView(m_text + at, m_write - at); }

    // Files a joined line as the group's next line, translated with a table.
    void add(qsizetype at, qsizetype length)
    {
        if (m_translator) {
            const qsizetype start = m_lines->bytes.size();
            m_translator->translate(QByteArrayView(m_text + at, length), &m_lines->bytes);
            m_lines->lines.push_back({quint32(start), quint32(m_lines->bytes.size() - start)});
        } else {
            m_lines->lines.push_back({quint32(at), quint32(length)});
        }
    }

    struct Mark {
        qsizetype write;
        qsizetype lines;
        qsizetype bytes;
        qsizetype names;
    };
    Mark mark() const { return {m_write, lineCount(), m_lines->bytes.size(), m_lines->names.size()}; }
    // Forgets what was filed since the mark (a group of a category that is not shown).
    void rollBack(const Mark& m)
    {
        m_write = m.write;
        m_lines->lines.resize(size_t(m.lines));
        m_lines->bytes.truncate(m.bytes);
        m_lines->names.truncate(m.names);
        if (!m_lines->modelNames.empty()) {
            m_lines->modelNames.resize(size_t(m.lines));
        }
    }

    // The record lines are filed; a kept record gets its model list name.
    void dropLine()
    {
        if (m_translator) {
            m_lines->bytes.truncate(m_lines->lines.back().offset);
        }
        m_lines->lines.pop_back();
    }
    void addModelName(const RecordShape& shape, QByteArrayView record)
    {
        m_lines->modelNames.resize(m_lines->lines.size());
        const qsizetype start = m_lines->names.size();
        appendModelName(record, shape, &m_lines->names);
        m_lines->modelNames.back() = {quint32(start), quint32(m_lines->names.size() - start)};
    }

    // The lines' bytes: the text itself, cut to what was written, when nothing was translated.
    std::shared_ptr<const BulletinLines> finish(QByteArray& text)
    {
        if (!m_translator) {
            text.truncate(m_write);
            m_lines->bytes = std::move(text);
        }
        text = QByteArray();
        if (!m_lines->modelNames.empty()) {
            m_lines->modelNames.resize(m_lines->lines.size());
        }
        return m_lines;
    }

private:
    char* m_text;
    const TranslationTable* m_translator;
    std::shared_ptr<BulletinLines> m_lines;
    qsizetype m_write = 0;
};

QByteArray linesText(const QStringList& lines)
{
    QByteArray text;
    for (const QString& line : lines) {
        text += bytesOf(line);
        text += "\r\n";
    }
    return text;
}

} // namespace

UsedVehicleReading ReadUsedVehicleGroups(QByteArray text, const TranslationTable* translator,
                                         const ReadingProgress& progress)
{
    UsedVehicleReading out;
    text.detach();
    const Text in(text);
    LineSink sink(text, translator);
    std::string scratch;
    // The records of a group as read (joined, untranslated): where each stands behind the reading.
    struct Collected {
        qsizetype at;
        qsizetype length;
    };
    std::vector<Collected> collected;

    qsizetype pos = 0;
    qsizetype lineNo = 0; // of the line at pos, from 0
    while (in.hasLine(pos)) {
        const Line header = in.line(pos);
        if (!in.isHeader(header)) {
            break;
        }
        if (progress) {
            progress(pos, in.size());
        }
        pos = header.next;
        ++lineNo;
        // "[" sort digits + make "][" category "]".
        const char* h = in.data();
        const qsizetype rest = header.begin + 1;
        qsizetype p = -1;
        for (qsizetype i = rest; i < header.end; ++i) {
            if (h[i] == '[') {
                p = i - rest;
                break;
            }
        }
        const qsizetype restSize = header.end - rest;
        if (p < 1 || h[rest + p - 1] != ']' || p + 2 >= restSize || h[rest + p + 2] != ']') {
            qsizetype lines = 0;
            const qsizetype end = in.groupEnd(pos, &lines);
            const int records = static_cast<int>(std::max<qsizetype>(1, (lines + 1) / 2));
            out.Unreadable += records;
            note(out.Problems, QStringLiteral("заголовок «%1» не читается; записей пропущено: %2")
                                   .arg(in.unicode(header))
                                   .arg(records));
            pos = end;
            lineNo += lines;
            continue;
        }
        const char category = h[rest + p + 1];
        const qsizetype makeBegin = withoutLeadingDigits(in, rest, rest + p - 1);
        const QString untranslatedMake = fromCp1251(in.view(makeBegin, rest + p - 1));
        const LineSink::Mark mark = sink.mark();
        const qsizetype groupFirst = sink.lineCount();
        // The make's name first: it is moved behind the reading before any record is.
        const qsizetype makeAt = sink.joinInPlace(in.view(makeBegin, rest + p - 1));
        sink.add(makeAt, rest + p - 1 - makeBegin);

        // Records of two lines. A line that starts with "[" ends the group unless it completes a record;
        // a record's first line without its second is left out, and the header after it still counts.
        collected.clear();
        while (in.hasLine(pos)) {
            const Line first = in.line(pos);
            if (in.isHeader(first)) {
                break;
            }
            bool alone = !in.hasLine(first.next);
            Line second;
            if (!alone) {
                second = in.line(first.next);
                if (in.isHeader(second)) {
                    // A header that completes a record is a record's second line.
                    scratch.assign(in.data() + first.begin, size_t(first.end - first.begin));
                    scratch.append(in.data() + second.begin, size_t(second.end - second.begin));
                    RecordShape unused;
                    std::string cut;
                    alone = !scanRecord(QByteArrayView(scratch.data(), qsizetype(scratch.size())), &unused, cut);
                }
            }
            if (alone) {
                ++out.Unreadable;
                note(out.Problems,
                     QStringLiteral("«%1», строка %2: запись без второй строки").arg(untranslatedMake).arg(lineNo + 1));
                pos = first.next;
                ++lineNo;
                break;
            }
            const qsizetype at = sink.joinInPlace(in.view(first), in.view(second));
            collected.push_back({at, first.end - first.begin + second.end - second.begin});
            pos = second.next;
            lineNo += 2;
        }

        if (category != '1' && category != '2' && category != '3') {
            sink.rollBack(mark); // a category the browser does not show
            continue;
        }
        const QString make = translator ? fromCp1251(sink.line(groupFirst)) : untranslatedMake;
        qsizetype kept = 0;
        for (size_t k = 0; k < collected.size(); ++k) {
            sink.add(collected[k].at, collected[k].length);
            const QByteArrayView record = sink.line(sink.lineCount() - 1);
            RecordShape shape;
            if (scanRecord(record, &shape, scratch)) {
                sink.addModelName(shape, record);
                ++kept;
            } else {
                ++out.Unreadable;
                if (out.Problems.size() < kProblemsKept) {
                    note(out.Problems,
                         QStringLiteral("«%1», запись %2: %3").arg(make).arg(k + 1).arg(recordError(record)));
                }
                sink.dropLine();
            }
        }
        PriceGroup group(sink.lines(), groupFirst, kept + 1);
        (category == '1' ? out.Passenger : category == '2' ? out.Truck : out.Bus).append(group);
    }
    sink.finish(text);
    if (progress) {
        progress(in.size(), in.size());
    }
    return out;
}

UsedVehicleReading ReadUsedVehicleGroups(const QStringList& lines, const TranslationTable* translator)
{
    return ReadUsedVehicleGroups(linesText(lines), translator);
}

NewVehicleReading ReadNewVehicleGroups(QByteArray text, const TranslationTable* translator)
{
    NewVehicleReading out;
    text.detach();
    const Text in(text);
    LineSink sink(text, translator);
    qsizetype pos = 0;
    while (in.hasLine(pos)) {
        const Line header = in.line(pos);
        if (!in.isHeader(header)) {
            break;
        }
        const char* h = in.data();
        qsizetype close = -1;
        for (qsizetype i = header.begin; i < header.end; ++i) {
            if (h[i] == ']') {
                close = i;
                break;
            }
        }
        qsizetype lines = 0;
        const qsizetype end = in.groupEnd(header.next, &lines);
        if (close < 0) {
            const int records = static_cast<int>(std::max<qsizetype>(1, lines));
            out.Unreadable += records;
            note(out.Problems, QStringLiteral("заголовок «%1» не читается; записей пропущено: %2")
                                   .arg(in.unicode(header))
                                   .arg(records));
            pos = end;
            continue;
        }
        // "[" sort digits + head "]" tail: the name is head + tail without the digits.
        const qsizetype first = sink.lineCount();
        const qsizetype headBegin = withoutLeadingDigits(in, header.begin + 1, close);
        const qsizetype nameAt = sink.joinInPlace(in.view(headBegin, close), in.view(close + 1, header.end));
        sink.add(nameAt, (close - headBegin) + (header.end - close - 1));
        qsizetype at = header.next;
        for (qsizetype k = 0; k < lines; ++k) {
            const Line l = in.line(at);
            sink.add(sink.joinInPlace(in.view(l)), l.end - l.begin);
            at = l.next;
        }
        out.Groups.append(PriceGroup(sink.lines(), first, lines + 1));
        pos = end;
    }
    sink.finish(text);
    return out;
}

NewVehicleReading ReadNewVehicleGroups(const QStringList& lines, const TranslationTable* translator)
{
    return ReadNewVehicleGroups(linesText(lines), translator);
}

// ---------------------------------------------------------------------------------------------
// Loading the files

namespace {

// The bytes of the one stream of a bulletin file; false with a message when the file cannot be read.
bool readBulletinFile(const QString& path, const QString& stream, const QString& key, QByteArray* text, QString* error)
{
    NamedStreams file;
    file.Key = key;
    if (!file.LoadFromFile(path, InputKind::Bulletin)) {
        *error = file.userMessage();
        return false;
    }
    *text = file.GetStream(stream);
    return true;
}

std::optional<TranslationTable> translatorFor(const QString& path)
{
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return TranslationTable::load(path);
}

} // namespace

BulletinFiles BulletinFiles::ofProgram(bool ukr)
{
    BulletinFiles files;
    files.usedVehicles = ProgramPaths::resolve(BulletinIssueFile());
    files.newVehicles = ProgramPaths::resolve(NewVehicleFile());
    if (ukr) {
        files.oldCarsTable = TranslationFilePath(QString::fromLatin1(kOldCarsTable));
        files.newCarsTable = TranslationFilePath(QString::fromLatin1(kNewCarsTable));
    }
    return files;
}

BulletinGroups LoadBulletinFiles(const BulletinFiles& files, bool ukr, const QString& key,
                                 const std::function<void(int)>& progress)
{
    const auto tell = [&](int percent) {
        if (progress) {
            progress(percent);
        }
    };
    // The used-vehicle file is nearly all of the work: opening it (decipher, decompress) takes about a third,
    // reading its groups the rest.
    constexpr int kOpened = 35;
    constexpr int kRead = 92;
    BulletinGroups groups;
    BulletinLoadReport& report = groups.Load;
    report.Loaded = true;
    tell(0);

    QByteArray text;
    QString error;
    UsedVehicleReading used;
    if (readBulletinFile(files.usedVehicles, BulletinIssueStream(), key, &text, &error)) {
        tell(kOpened);
        const auto translator = translatorFor(files.oldCarsTable);
        used =
            ReadUsedVehicleGroups(std::move(text), translator ? &*translator : nullptr, [&](qint64 done, qint64 total) {
                tell(kOpened + int((kRead - kOpened) * done / std::max<qint64>(1, total)));
            });
    } else {
        report.Errors.append(error);
    }
    groups.Passenger = std::move(used.Passenger);
    groups.Truck = std::move(used.Truck);
    groups.Bus = std::move(used.Bus);
    report.Unreadable += used.Unreadable;
    report.Problems += used.Problems;
    tell(kRead);

    NewVehicleReading fresh;
    if (readBulletinFile(files.newVehicles, NewVehicleStream(), key, &text, &error)) {
        if (ukr) {
            // The file's own lines stay for a later translation with an edited table ("Переклад" of the
            // new-vehicle list); the file is small, so it is read a second time untranslated.
            groups.NewVehiclesRussian = ReadNewVehicleGroups(text).Groups;
        }
        const auto translator = translatorFor(files.newCarsTable);
        fresh = ReadNewVehicleGroups(std::move(text), translator ? &*translator : nullptr);
    } else {
        report.Errors.append(error);
    }
    groups.NewVehicles = std::move(fresh.Groups);
    report.Unreadable += fresh.Unreadable;
    report.Problems += fresh.Problems;
    tell(100);
    return groups;
}

BulletinGroups LoadBulletin(bool ukr, const QString& key)
{
    return LoadBulletinFiles(BulletinFiles::ofProgram(ukr), ukr, key);
}

QString BulletinLoadMessage(const BulletinLoadReport& report)
{
    QStringList parts;
    if (!report.Errors.isEmpty()) {
        parts.append(QCoreApplication::translate("BulletinGroups", "Бюллетень прочитан не полностью:"));
        parts += report.Errors;
    }
    if (report.Unreadable > 0) {
        parts.append(QCoreApplication::translate("BulletinGroups",
                                                 "Записей бюллетеня, которые не удалось прочитать: %1. Они пропущены.")
                         .arg(report.Unreadable));
    }
    return parts.join(u'\n');
}

} // namespace qvx
