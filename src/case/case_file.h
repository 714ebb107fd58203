// Case files "*.exp": the case text "BigStr" of key-value lines, the document, the literature lists.
#pragma once

#include "case/case_state.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qvx {

// The markers of the case text.
inline const char* const kVehicleMarker = "TC1TC1TC1TC1TC1TC1TC1TC1TC1TC1TC1TC1TC1TC1TC1TC1TC1TC1TC1TC1TC1TC1TC1TC1";
inline const char* const kQuestionMarker = "VO-VO-VO-VO-VO-VO-VO-VO-VO-VO-VO-VO-VO-VO-VO-VO-VO-VO-VO-VO-VO-VO-VO-VO-";
inline const char* const kReserveMarker = "ZAPAS-ZAPAS-ZAPAS-ZAPAS-ZAPAS-ZAPAS-ZAPAS-ZAPAS-ZAPAS-ZAPAS-ZAPAS";

// The streams of a case file.
inline const char* const kStreamCaseText = "BigStr";
inline const char* const kStreamDocument = "Rich";
// The conclusion as the program last built it, beside the one the appraiser edited (a rebuild merges the two).
inline const char* const kStreamLastBuild = "RichBuilt";
inline const char* const kStreamLiteratureShort = "litSh";
inline const char* const kStreamLiteratureFull = "litFu";
// The question text as typed, line breaks included (the case text holds it on one line).
inline const char* const kStreamQuestion = "VoprosFull";
// Values the case text has no line for, as "key :value" lines.
inline const char* const kStreamExtra = "Extra";

// The valuation's results that the case text keeps beside the values they are computed from: Сдод and the loss of
// value's A, B, Х and ВТВ (keys aiSdop, aiUTSA, aiUTSB, aiUTSX, aiUTSVal). The case does not hold them: the writer
// takes them from the valuation (StoredResultsOf in valuation/market_value.h), for programs that read them from
// the file, and the reader passes over them.
struct StoredResults {
    double sdod = 0; // Сдод, грн
    double utsA = 0; // A, %
    double utsB = 0; // B, %
    double utsX = 0; // Х, %
    double uts = 0;  // ВТВ, грн
};

// The case text as the file holds it: header, vehicle block, question block, reserve lines.
QStringList CaseTextLines(const CaseState& c, const StoredResults& results);

// The case file's bytes (a container under the case key) for the case and, when given, the document and the
// conclusion as last built: compressed with lh5, or stored as they are when the case carries photographs (their
// JPEG data does not compress).
QByteArray CaseFileBytes(const CaseState& c, const StoredResults& results, const QByteArray* document,
                         const QString& key, const QByteArray* lastBuild = nullptr);

// Writes the case file atomically; false with *error (in the run's language, `ukr`) when it cannot be written
// (the old file stays).
bool WriteCase(const QString& path, const CaseState& c, const StoredResults& results, const QByteArray* document,
               const QString& key, QString* error = nullptr, const QByteArray* lastBuild = nullptr);

// What a read gives besides the case.
struct ReadCaseResult {
    bool hasDocument = false;
    QByteArray document;
    // The conclusion as the program last built it (none in older files, or in a damaged file when its stream is
    // not whole).
    bool hasLastBuild = false;
    QByteArray lastBuild;
    QString caseText; // the "BigStr" text, for the debug view
    // The file's streams do not match its integrity stream: refused, or (salvaging) read as far as it still reads.
    bool damaged = false;
    // Salvaging: what the damaged file held and the read left out (the document, the photographs, …), as a
    // sentence for the user in the run's language; empty when nothing was left out.
    QString leftOut;
};

// What a read does with a case file whose streams do not match its integrity stream (bytes changed after it was
// written): refuse it, or take what still reads (the values that convert; the question, the literature lists and
// the document only when each stream is whole), for a new unsaved case.
enum class CaseDamage { Refuse, Salvage };

// Reads a case file into `into`, which first becomes a fresh case (FreshCase in the language `ukr`): a value the
// file lacks (older layouts, a stream left out) is the one a new case has, whatever case was open before. The
// caller puts `into` in place once the document, too, has been read. False with *error
// (a message for the user in the run's language, `ukr`) when the file is not a regular file of a case file's
// size, not a case file, damaged (result->damaged, unless salvaging) or a value does not read; `into` must then
// be thrown away.
bool ReadCase(const QString& path, const QString& key, bool ukr, CaseState& into, ReadCaseResult* result,
              QString* error, CaseDamage damage = CaseDamage::Refuse);
bool ReadCaseBytes(const QByteArray& file, const QString& key, bool ukr, CaseState& into, ReadCaseResult* result,
                   QString* error, CaseDamage damage = CaseDamage::Refuse);
// Reads a case text alone (the lines of "BigStr"). A real that is not finite or outside a double, or an integer
// its type cannot hold, does not read. Salvaging, a value that does not read is passed over (its field keeps its
// value) and the text reads as far as its layout can be followed.
bool ReadCaseText(const QStringList& lines, CaseState& into, QString* error, bool salvage = false);

// The file name the save dialog proposes (without the extension); a name that comes out empty is
// "заключение" / "висновок" in the run's language.
QString ProposedCaseFileName(const CaseState& c);

// The pending defaults and working values after a successful load (the calculation's mileage mark set); a case
// with its dates gives the report its registration date as text. The first signer is ai_Expert, the contract mark
// follows the request kind, and literature lists of unequal length are made equal by empty entries.
void AfterCaseLoaded(CaseState& c);

} // namespace qvx
