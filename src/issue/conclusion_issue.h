// Issuing the conclusion: the check that it is complete, the issued PDF with its mark, its checksum line and QR
// code, and the case's history written with it, all or nothing.
#pragma once

#include "case/case_state.h"
#include "case/issue_history.h"
#include "document/style_catalogue.h"
#include "reference/reference_data.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class QTextDocument;

namespace qvx {

class DocumentSigner;

// What stands between the case and its issue.
struct IssueReadiness {
    QStringList missing;            // what the conclusion lacks, one sentence each, in the run's language
    bool needsConfirmation = false; // the text is not the program's build of the current values
    QString confirmation;           // the question to put to the user then
    bool ready() const { return missing.isEmpty(); }
};

// Whether the case can be issued: a conclusion number, its date, the question, the market value С (or, for the
// loss-of-value question, ВТВ) computed above zero, a signing expert, a text; and whether the text needs the user's
// word: values changed since it was built (`staleValues`, their names) or edited by hand (`handEdited`).
IssueReadiness CheckIssueReadiness(const CaseState& c, const ExpertRecords& experts, bool hasText,
                                   const QStringList& staleValues, bool handEdited);

// The signing experts' names (the first, and the second when chosen), as the expert list has them.
QStringList SigningExperts(const CaseState& c, const ExpertRecords& experts);

// The result the conclusion answers with: "С" (market value) or "УТС" ("ВТВ" in Ukrainian: loss of value), and its
// amount in hryvnias with two decimals, as the valuation computes it.
struct IssueResult {
    QString name;
    QString amount;
};
IssueResult IssueResultOf(const CaseState& c);

// The issued PDF of version `version` beside the case file: "<case name> — выдано DD.MM.YYYY.pdf" ("видано" in
// Ukrainian); a name an existing file (an earlier version's) already has gets " (версия N)" before ".pdf".
QString IssuedPdfPath(const QString& casePath, const QDate& date, int version, bool ukr);

// The line of the last page: "Контрольная сумма (SHA-256) заключения № … версия N: …".
QString ChecksumLine(const IssuedVersion& v, bool ukr);
// The first page's mark of a later version: "Дополнение к заключению № … от …" or "… взамен версии N"; empty for
// the first version.
QString VersionMark(const IssuedVersion& v, const IssuedVersion& previous, bool ukr);
// What the QR code holds: number, date, version, the result and the values checksum, one "key: value" line each.
QByteArray QrCodeText(const IssuedVersion& v);
// The issued PDF's title: the conclusion, its version and "SHA-256 <values checksum>" (what a check reads back).
QString IssuedPdfTitle(const IssuedVersion& v, bool ukr);

// The issued PDF's bytes (PDF/A-1b as printed): the text with the mark on its first page (a later version) and,
// at its end, the checksum line and the QR code.
QByteArray IssuedPdfBytes(const QTextDocument& text, const StyleCatalogue& catalogue, bool ukr, const IssuedVersion& v,
                          const IssuedVersion* previous);

// What an issue needs.
struct IssueRequest {
    QString casePath;                        // the case file, absolute
    CaseState state;                         // the case as it is issued
    const QTextDocument* text = nullptr;     // the conclusion as edited
    StyleCatalogue catalogue;                // its styles
    ExpertRecords experts{};                 // the expert list
    IssueMark mark = IssueMark::Replacement; // what a later version says about the one before
    QDateTime now;                           // the moment of issue
    bool ukr = false;                        // the run's language
    // The expert's signer: the PDF is signed (PAdES) and a detached signature "….pdf.p7s" written beside it; none:
    // issued unsigned.
    const DocumentSigner* signer = nullptr;
};

// Writes the case with its new history (the caller's writer: under the case file's lock); false with *error.
using CaseWriter = std::function<bool(const CaseState& issued, QString* error)>;

// What an issue made.
struct IssueOutcome {
    QString pdfPath;
    QString signaturePath; // the detached signature, when signed
    IssuedVersion version;
    CaseState issued; // the case with the version in its history
};

// Issues the conclusion: the next version with its checksums, the PDF (signed, with its detached signature, when
// a signer is given) written beside the case file, then the case with its history through `write`. All or nothing:
// when a later file cannot be written the ones before are removed again; false with *error (in the run's
// language).
bool IssueConclusion(const IssueRequest& request, const CaseWriter& write, IssueOutcome* outcome, QString* error);

// The case opened for its next version ("Изменить (новая версия)"): the history stays as it is.
void ReopenForNewVersion(CaseState& c);

} // namespace qvx
