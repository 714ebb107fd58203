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
    QStringList parts{number, owner, vehicle, vin, plate, experts, question, QFileInfo(path).fileName()};
    if (concluded.isValid()) {
        parts.append(concluded.toString(QStringLiteral("dd.MM.yyyy")));
    }
    // Numbers typed without their blanks and dashes.
    parts.append(CompactForSearch(vin));
    parts.append(CompactForSearch(plate));
    parts.append(CompactForSearch(number));
    return FoldForSearch(parts.join(u' '));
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
    return entry;
}

} // namespace qvx
