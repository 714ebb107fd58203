// Reference values read at start-up from "data\data.dat": the institution, the experts, the language.
#pragma once

#include "case/bounded_text.h"

#include <QString>

#include <array>

namespace qvx {

struct TExpert {
    Text<60> FullName;   // shown in the expert lists
    QString Paragraph;   // about the expert, for the introduction of the conclusion (lines ending CR LF)
    Text<30> ShortName;  // under the signature
};

// The name of the expert institution, as used after "в … поступило" / "до … надійшла".
extern Text<99> InstitutionName;
// Records 1 ... 20 (record 0 stays empty); a record with an empty FullName ends the list shown.
extern std::array<TExpert, 21> ExpertTable;
// The folder the program was started in; the case-file dialogs come back to it.
extern QString StartDirectory;

enum class ReferenceLoad {
    Ok,
    Missing, // the file is not there: the program cannot work
    Corrupt, // the file cannot be read: the defaults stay (Russian, no institution, no experts)
};

// Reads the container under the key. A missing or empty text stream reads as empty text; the language
// byte is read on its own (a missing "Ukr" means Russian). Sets InstitutionName, ExpertTable and *ukr.
ReferenceLoad LoadReferenceData(const QString& path, const QString& key, bool* ukr);

// The expert list as shown: FullName of records 1, 2, ... up to the first empty one.
QStringList ExpertNames();

} // namespace qvx
