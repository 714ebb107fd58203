// The issue history of a case: every version of the conclusion handed out, frozen as it was issued, in the case
// file's "History" stream; and the one canonical text of a case's values its checksum is computed over.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace qvx {

struct CaseState;

// The case file's stream of the issue history (UTF-8 JSON); a case never issued (and every older file) has none.
inline const char* const kStreamHistory = "History";

// What a later version says on its first page about the one before it.
enum class IssueMark : int {
    None = 0,        // the first version
    Supplement = 1,  // "Дополнение к заключению № … от …"
    Replacement = 2, // "… взамен версии N"
};

// A value the conclusion printed, as the appraiser knows it ("Пробег", "88 тыс. км").
struct IssuedValue {
    QString name;
    QString text;
    bool operator==(const IssuedValue&) const = default;
};

// One issued version, never changed once written.
struct IssuedVersion {
    int version = 0;           // 1, 2, …
    QDateTime issuedAt;        // date and time of issue (UTC)
    QString conclusionNumber;  // ai_AktN when issued
    double conclusionDate = 0; // ai_Sostav when issued, days since 30.12.1899
    QStringList experts;       // the signing experts, as their names are printed
    QString pdfName;           // the issued PDF's file name (beside the case file)
    QString pdfSha256;         // SHA-256 of the issued PDF's bytes (as signed, when signed), lower-case hex
    QString signedBy;          // the signer's certificate subject; empty for a PDF issued unsigned
    QString valuesSha256;      // SHA-256 of the case's canonical values and the text (CaseValuesChecksum)
    QString resultName;        // "С" or "ВТВ": the result the conclusion answers with
    QString resultText;        // that result in hryvnias with two decimals ("123456.78")
    IssueMark mark = IssueMark::None;
    QList<IssuedValue> values; // the values the conclusion printed, named as the appraiser knows them
    QStringList canonical;     // the canonical values lines the checksum covers (CanonicalCaseValues)
    QString text;              // the conclusion's text as plain text, one line per paragraph
    bool operator==(const IssuedVersion&) const = default;
};

// The versions of a case's conclusion, oldest first, and whether the case is open for the next one.
struct IssueHistory {
    QList<IssuedVersion> versions;
    // "Изменить (новая версия)" was chosen after the last issue: the case is a draft of the next version.
    bool reopened = false;

    // The case stands as its last version was issued: it opens read-only.
    bool issued() const { return !versions.isEmpty() && !reopened; }
    // The number the next issue gets.
    int nextVersion() const { return versions.isEmpty() ? 1 : versions.last().version + 1; }
    bool operator==(const IssueHistory&) const = default;
};

// The stream's bytes (UTF-8 JSON, keys sorted) for a history with versions; empty for none.
QByteArray HistoryStreamBytes(const IssueHistory& history);
// Reads the stream; false with *error (a sentence in the run's language) when it is not a history this program
// wrote: not JSON, an unknown format, a version without its number, checksums or date, numbers out of order, or a
// version whose checksum does not match the values and text it keeps.
bool ReadHistoryStream(const QByteArray& stream, IssueHistory* history, QString* error);

// The case's values as one canonical text, line by line, for the checksum: the case text's value lines (without
// the layout version, the program's build, the computed results and the reserve lines), the extra stream's lines,
// the whole question, the literature lists, and each photograph as the SHA-256 of its JPEG with its caption. The
// same for a case and for the case its file gives back when read.
QStringList CanonicalCaseValues(const CaseState& c);

// SHA-256 (lower-case hex) of the canonical values and the conclusion's plain text: the lines joined by "\n", a
// line "--", then the text, all as UTF-8.
QString CaseValuesChecksum(const QStringList& canonical, const QString& text);

// SHA-256 of bytes, lower-case hex.
QString Sha256Hex(const QByteArray& bytes);

} // namespace qvx
