// The report commands of the main window: rebuilding the conclusion through the parameters dialog, and the
// "Исследование" and "Вывод" entries of the defaults drop-down.
#include "report/forms/report_commands.h"

#include "app/forms/message_box.h"
#include "case/datadata.h"
#include "report/forms/lastQuestion.h"
#include "report/forms/vyvod.h"
#include "report/report_builder.h"
#include "text/language_flag.h"

namespace qvx {

bool RebuildReport(QWidget* parent, DocumentSink& sink)
{
    DocumentParameters chosen;
    bool accepted = false;
    {
        TfrmLastQuestion dialog(parent);
        accepted = dialog.exec() == QDialog::Accepted;
        chosen = dialog.parameters();
    }
    AcceptDocumentParameters(ReportSettings(), chosen, accepted);
    const ReportOutcome outcome = BuildReport(sink, TheCase(), ReportInputsOfRun(chosen.titleKind));
    if (outcome.letterheadMissing) {
        MessageBoxes::warning(parent, Ukr ? QStringLiteral("Увага") : QStringLiteral("Внимание"),
                              LetterheadMissingMessage(Ukr));
    }
    return true;
}

void ShowResearchDefaults(QWidget* parent)
{
    TfrmVyvod form(TfrmVyvod::Start::Research, parent);
    form.exec();
}

void ShowConclusionDefaults(QWidget* parent)
{
    TfrmVyvod form(TfrmVyvod::Start::Conclusions, parent);
    form.exec();
}

} // namespace qvx
