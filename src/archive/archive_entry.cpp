// One case file as the archive lists it: the file, the values the search and the register show, or why it is
// damaged.
#include "archive/archive_entry.h"

#include "archive/archive_text.h"
#include "case/case_file.h"
#include "text/dates.h"
#include "valuation/market_value.h"

#include <QDir>
#include <QFileInfo>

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

// 64-bit FNV-1a.
class Fnv {
public:
    void add(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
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
    h.add(searchText);
    h.add(identifierText);
    return static_cast<qint64>(h.value());
}

ArchiveEntry ReadArchiveEntry(const QString& path, const CaseReading& reading, bool* vanished)
{
    ArchiveEntry entry;
    const QFileInfo info(path);
    entry.path = QDir::fromNativeSeparators(info.absoluteFilePath());
    entry.size = info.size();
    entry.modified = info.lastModified().toMSecsSinceEpoch();
    if (vanished) {
        *vanished = false;
    }

    CaseState c;
    QString error;
    if (!ReadCase(path, reading.key, reading.ukr, c, nullptr, &error)) {
        if (vanished && !QFileInfo::exists(path)) {
            *vanished = true;
        }
        entry.damaged = true;
        entry.reason = error.replace(u'\n', u' ').trimmed();
        return entry;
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
    entry.lossValue = c.Question.aiUTSVal;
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
    return entry;
}

} // namespace qvx
