// The program's test seams (answers to message boxes, file and print dialogs, the price sheet's output, the
// literature dialog's today, the program's folders and key settings) and their one reset.
#pragma once

#include "widgets/message_box.h"

#include <QList>

namespace qvx::test {

// Puts every seam of the program back to the system's own behaviour: boxes and dialogs shown, the printers
// asked of the system, price sheets previewed, the system's date, the program's own folders and key settings,
// whole-file writes without injected faults, the program's messages in Russian.
// Each suite that sets a seam calls it from its cleanup(), so no test leaves one to the next.
void ResetTestSeams();

// Answers every message box with `button`, appending the message to *shown when given.
void answerWith(QMessageBox::StandardButton button, QList<ShownMessage>* shown = nullptr);

} // namespace qvx::test
