// The user's case folder: "Quorvex" in the desktop's documents folder (XDG_DOCUMENTS_DIR), where the case files
// are saved by default, created with the sample cases of the program folder.
#pragma once

#include <QString>

namespace qvx {

// The folder's path: "Quorvex" under the documents folder the desktop names (the user's home when it names none).
QString CaseFolderPath();

// The case folder, created when it is not there yet; a folder that is created receives the sample cases of the
// program folder's "ARC" (made writable for the user), so that the user finds them where the cases go. Empty when
// the folder cannot be created.
QString PrepareCaseFolder();

} // namespace qvx
