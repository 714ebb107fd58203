// The program's test seams and their one reset.
#include "support/test_seams.h"

#include "bulletin/forms/price_sheet.h"
#include "editor/forms/print_dialogs.h"
#include "platform/container_keys.h"
#include "platform/language_switch.h"
#include "platform/program_paths.h"
#include "platform/save_file.h"
#include "report/forms/introduction_dialog.h"
#include "widgets/file_dialog.h"

namespace qvx::test {

void ResetTestSeams()
{
    MessageBoxes::setAnswerer(nullptr);
    FileDialogs::setAnswerer(nullptr);
    PrintDialogs::setPrintersAnswerer(nullptr);
    PrintDialogs::setDialogAnswerer(nullptr);
    setPriceSheetOutput(nullptr);
    IntroductionDialog::setToday(nullptr);
    ProgramPaths::setRoots(QString(), QString());
    ContainerKeys::setSettingsFile(QString());
    setSaveFaults(nullptr);
    // A test that loaded Ukrainian data leaves the Ukrainian messages installed; the next starts in Russian.
    SetLanguage(false);
}

void answerWith(QMessageBox::StandardButton button, QList<ShownMessage>* shown)
{
    MessageBoxes::setAnswerer([button, shown](const ShownMessage& m) {
        if (shown) {
            *shown << m;
        }
        return button;
    });
}

} // namespace qvx::test
