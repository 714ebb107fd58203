// One case file as the archive lists it: the file, the values the search and the register show, or why it is
// damaged.
#include "archive/archive_entry.h"

#include "archive/archive_text.h"
#include "case/case_file.h"
#include "container/named_streams.h"
#include "platform/input_file.h"
#include "text/codepage.h"
#include "text/dates.h"
#include "valuation/market_value.h"
#include "valuation/offer_price.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <sys/stat.h>

namespace qvx {

namespace {

QString expertName(const ExpertRecords& experts, int record)
{
    if (record <= 0 || record >= static_cast<int>(experts.size())) {
        return QString();
    }
    return experts[static_cast<std::size_t>(record)].FullName.str().trimmed();
}

QDate dateOf(double days)
{
    return days > 0 ? DateFromDays(days) : QDate();
}

} // namespace

QString ArchiveEntry::searchText() const
{
    QString text;
    for (const QString& field :
         {number, concluded.isValid() ? concluded.toString(QStringLiteral("dd.MM.yyyy")) : QString(), owner, requester,
          vehicle, vin, plate, experts, question, QFileInfo(path).fileName()}) {
        text += SearchField(field);
    }
    return text;
}

QString ArchiveEntry::identifierText() const
{
    return IdentifierText(vin);
}

namespace {

// 64 bits of FNV-1a, taken eight bytes at a time (each word's product folded back), so that an indexing run's
// stamps of ten thousand paths cost little.
class Fnv {
public:
    void add(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            quint64 word = 0;
            std::memcpy(&word, p + i, 8);
            m_hash = (m_hash ^ word) * 0x100000001b3ULL;
            m_hash ^= m_hash >> 29;
        }
        for (; i < size; ++i) {
            m_hash = (m_hash ^ p[i]) * 0x100000001b3ULL;
        }
    }
    void add(qint64 value) { add(&value, sizeof value); }
    void add(double value) { add(&value, sizeof value); }
    void add(const QString& text)
    {
        add(qint64(text.size()));
        add(text.constData(), std::size_t(text.size()) * sizeof(QChar));
    }
    quint64 value() const { return m_hash; }

private:
    quint64 m_hash = 0xcbf29ce484222325ULL;
};

QString isoText(const QDate& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

} // namespace

qint64 RowStamp(const QString& path, qint64 size, qint64 modified, bool damaged)
{
    Fnv h;
    h.add(path);
    h.add(size);
    h.add(modified);
    h.add(qint64(damaged ? 1 : 0));
    return static_cast<qint64>(h.value());
}

qint64 RowChecksum(const ArchiveEntry& e, const QString& searchText, const QString& identifierText)
{
    Fnv h;
    h.add(e.path);
    h.add(e.size);
    h.add(e.modified);
    h.add(qint64(e.damaged ? 1 : 0));
    h.add(e.reason);
    h.add(e.number);
    h.add(isoText(e.concluded));
    h.add(isoText(e.valued));
    h.add(qint64(e.kind));
    h.add(e.owner);
    h.add(e.requester);
    h.add(e.vehicle);
    h.add(qint64(e.year));
    h.add(e.vin);
    h.add(e.plate);
    h.add(e.marketValue);
    h.add(e.lossValue);
    h.add(e.experts);
    h.add(e.question);
    h.add(e.issued);
    h.add(searchText);
    h.add(identifierText);
    return static_cast<qint64>(h.value());
}

namespace {

// The streams of a case file the archive needs, from its bytes: its integrity checked as the case reader checks
// it, the case text read into a case that starts from a new one, the question as typed and the second signer of
// the extra stream. False when any of it does not read (the case reader then says why).
bool readIndexedFields(const QByteArray& bytes, const CaseReading& reading, CaseState* c)
{
    NamedStreams s;
    s.Key = reading.key;
    if (!s.LoadFromBytes(bytes) || !s.HasStream(QString::fromLatin1(kStreamCaseText))) {
        return false;
    }
    const auto lines = [&s](const char* stream) {
        QStringList text = fromCp1251(s.GetStream(QString::fromLatin1(stream))).split(QStringLiteral("\r\n"));
        if (!text.isEmpty() && text.last().isEmpty()) {
            text.removeLast();
        }
        return text;
    };
    // A new case once per thread: making one asks the clock and the time zone several times.
    thread_local const CaseState blank;
    *c = blank;
    QString where;
    if (!ReadCaseText(lines(kStreamCaseText), *c, &where)) {
        return false;
    }
    if (s.HasStream(QString::fromLatin1(kStreamQuestion))) {
        c->Question.aiVopros = fromCp1251(s.GetStream(QString::fromLatin1(kStreamQuestion)));
    }
    // The offers for sale, for the price record; a stream that does not read is the full reader's to tell.
    if (s.HasStream(QString::fromLatin1(kStreamOffers)) &&
        !ReadOfferStream(s.GetStream(QString::fromLatin1(kStreamOffers)), &c->Offers)) {
        return false;
    }
    // The issue history, checked as the case reader checks it.
    if (s.HasStream(QString::fromLatin1(kStreamHistory)) &&
        !ReadHistoryStream(s.GetStream(QString::fromLatin1(kStreamHistory)), &c->History, nullptr)) {
        return false;
    }
    // The first signer is the case text's ai_Expert (a 0-based position); the second a 1-based record.
    c->Signers.FirstExpert = c->ai_Expert;
    c->Signers.SecondExpert = 0;
    // Its line is looked for in the bytes: the other values of the stream are not the archive's.
    static const QByteArray kSecond = QByteArrayLiteral("experts.SecondExpert :");
    const QByteArray extra = s.GetStream(QString::fromLatin1(kStreamExtra));
    for (qsizetype at = extra.indexOf(kSecond); at >= 0; at = extra.indexOf(kSecond, at + 1)) {
        if (at == 0 || extra[at - 1] == '\n') {
            const qsizetype end = extra.indexOf('\n', at);
            c->Signers.SecondExpert =
                extra.mid(at + kSecond.size(), end < 0 ? -1 : end - at - kSecond.size()).trimmed().toInt();
        }
    }
    return true;
}

} // namespace

ArchiveEntry ReadArchiveEntry(const QString& path, const CaseReading& reading, bool* vanished)
{
    ArchiveEntry entry;
    entry.path = QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath());
    // Size and time as the folder listing of an indexing run gives them (the time in milliseconds since 1970, no
    // time zone asked).
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        entry.size = qint64(st.st_size);
        entry.modified = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    }
    if (vanished) {
        *vanished = false;
    }

    // Only what the archive shows is read; a file that does not read so is read as the program opens it, which
    // says why (or reads it after all).
    CaseState c;
    QByteArray bytes;
    QString error;
    if (!ReadInputFile(path, InputKind::CaseFile, &bytes, &error) || !readIndexedFields(bytes, reading, &c)) {
        c = CaseState();
        if (!ReadCase(path, reading.key, reading.ukr, c, nullptr, &error)) {
            if (vanished && !QFileInfo::exists(path)) {
                *vanished = true;
            }
            entry.damaged = true;
            entry.reason = error.replace(u'\n', u' ').trimmed();
            return entry;
        }
        c.Signers.FirstExpert = c.ai_Expert;
    }
    const VehicleRecord& v = c.Vehicle;
    entry.number = c.ai_AktN.str().trimmed();
    entry.concluded = dateOf(c.ai_Sostav);
    entry.valued = dateOf(c.Question.dateOsmotr);
    entry.kind = c.Question.aiN_Vopr != 0 ? ConclusionKind::LossOfValue : ConclusionKind::MarketValue;
    entry.owner = v.aiVladel.str().trimmed();
    entry.requester = c.ai_Terpila.str().simplified();
    entry.vehicle = v.aiMarka.str().trimmed();
    entry.year = v.aiGodVyp;
    entry.vin = v.aiVin.str().trimmed();
    if (entry.vin.isEmpty()) {
        entry.vin = v.aiNomSh.str().trimmed();
    }
    if (entry.vin.isEmpty()) {
        entry.vin = v.aiNomRa.str().trimmed();
    }
    entry.plate = v.aiGosNomer.str().trimmed();
    entry.marketValue = static_cast<double>(MarketValueOf(c).c);
    entry.lossValue = static_cast<double>(LossOfValueOf(c).uts);
    QStringList experts;
    // The first signer is a 0-based position in the list, the second a 1-based record (0: none).
    if (const QString first = expertName(reading.experts, c.Signers.FirstExpert + 1); !first.isEmpty()) {
        experts.append(first);
    }
    if (const QString second = expertName(reading.experts, c.Signers.SecondExpert); !second.isEmpty()) {
        experts.append(second);
    }
    entry.experts = experts.join(QStringLiteral("; "));
    entry.question = c.Question.aiVopros.simplified();
    // The institution's price record: every offer that holds, as it was seen.
    for (SaleOffer o : c.Offers.items) {
        // (The date of each was checked against the valuation date when it was taken; here it only must have come.)
        if (OfferProblem(o, 0).isEmpty()) {
            o.picture.clear();
            o.pictureWidth = 0;
            o.pictureHeight = 0;
            o.ageConfirmed = false;
            o.excluded = false;
            o.reason.clear();
            entry.offers.append(o);
        }
    }
    entry.issued = IssuedVersionLines(c.History);
    return entry;
}

QString IssuedVersionLines(const IssueHistory& history)
{
    QStringList lines;
    for (const IssuedVersion& v : history.versions) {
        lines << QStringList{QString::number(v.version), v.issuedAt.toUTC().toString(Qt::ISODate), v.pdfSha256,
                             v.valuesSha256, v.pdfName}
                     .join(u'\t');
    }
    return lines.join(u'\n');
}

QList<IssuedVersion> IssuedVersionsOf(const QString& lines)
{
    QList<IssuedVersion> versions;
    for (const QString& line : lines.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 5) {
            continue;
        }
        IssuedVersion v;
        v.version = fields[0].toInt();
        v.issuedAt = QDateTime::fromString(fields[1], Qt::ISODate);
        v.pdfSha256 = fields[2];
        v.valuesSha256 = fields[3];
        v.pdfName = fields[4];
        if (v.version > 0 && v.issuedAt.isValid()) {
            versions << v;
        }
    }
    return versions;
}

} // namespace qvx
