// The language of the program's own messages: Russian as written in the code, Ukrainian through a translation.
#pragma once

namespace qvx {

// Installs the Ukrainian translation of the program's own messages (quorvex_uk.qm, built into the program) on the
// QCoreApplication when ukr is true, and removes it when ukr is false. Call it once the run's language is known;
// without a QCoreApplication it does nothing. Returns whether the messages now read in the language asked for.
bool SetLanguage(bool ukr);

} // namespace qvx
