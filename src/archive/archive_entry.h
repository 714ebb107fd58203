// One case file as the archive lists it: the file, the values the search and the register show, or why it is
// damaged.
#pragma once

#include "case/sale_offers.h"
#include "case/issue_history.h"
#include "reference/reference_data.h"

#include <QDate>
#include <QString>

namespace qvx {

// The kind of conclusion: the market value, or the loss of commodity value (aiN_Vopr other than 0).
enum class ConclusionKind : int { MarketValue = 0, LossOfValue = 1 };

struct ArchiveEntry {
    QString path;        // absolute, "/" separators
    qint64 size = 0;     // bytes
    qint64 modified = 0; // milliseconds since 1970 (UTC)
    bool damaged = false;
    QString reason; // why a damaged file does not read, as the case reader tells it

    QString number;  // ai_AktN
    QDate concluded; // ai_Sostav, the date of the conclusion
    QDate valued;    // dateOsmotr, the date the vehicle was inspected and valued at
    ConclusionKind kind = ConclusionKind::MarketValue;
    QString owner;           // aiVladel
    QString requester;       // ai_Terpila: who asked for the conclusion (a court, an insurer, the customer)
    QString vehicle;         // aiMarka: make and model
    int year = 0;            // aiGodVyp
    QString vin;             // aiVin, else the chassis or frame number
    QString plate;           // aiGosNomer
    double marketValue = 0;  // С as the valuation computes it from the case's inputs, hryvnias
    double lossValue = 0;    // УТС (LossOfValueOf the case), hryvnias
    QString experts;         // the signing experts, "; " between them
    QString question;        // the question put to the expert, on one line
    QList<SaleOffer> offers; // the valid offers for sale the case collected, without their pictures
    // The issued versions of the conclusion (IssuedVersionLines), one line each; empty for a case never issued.
    QString issued;

    // Everything the search finds the case by, field by field (SearchField): the number, the conclusion date, the
    // owner, the requester, the vehicle, the VIN, the plate, the experts, the question and the file's name.
    QString searchText() const;
    // The VIN (or chassis or frame number) as the search finds it anywhere inside (IdentifierText).
    QString identifierText() const;
};

// The issued versions as the archive keeps them: one line per version, "N<TAB>time of issue (ISO 8601, UTC)<TAB>
// SHA-256 of the PDF<TAB>SHA-256 of the values and text<TAB>the PDF's name".
QString IssuedVersionLines(const IssueHistory& history);
// The versions back from those lines (number, time, checksums, PDF name); a line that does not read is left out.
QList<IssuedVersion> IssuedVersionsOf(const QString& lines);

// A checksum of everything an index row keeps of the entry, with its search and identifier texts: 64 bits of
// FNV-1a (eight bytes a step) over the values in a fixed order (texts as UTF-16 with their lengths, dates as ISO text,
// amounts as their bits). A row whose values no longer give it was damaged after it was written.
qint64 RowChecksum(const ArchiveEntry& entry, const QString& searchText, const QString& identifierText);

// The same over what an indexing run compares with the file: the path, the size, the time and whether it was
// damaged.
qint64 RowStamp(const QString& path, qint64 size, qint64 modified, bool damaged);

// What reading a case file for the archive needs: the case key, the expert list (to name the signers) and the
// run's language (for the reason a file is damaged).
struct CaseReading {
    QString key;
    ExpertRecords experts{};
    bool ukr = false;
};

// The entry of a case file. A file that does not read is damaged, with the case reader's message; `vanished` (when
// given) is set when the file is gone by the time it is read.
ArchiveEntry ReadArchiveEntry(const QString& path, const CaseReading& reading, bool* vanished = nullptr);

} // namespace qvx
