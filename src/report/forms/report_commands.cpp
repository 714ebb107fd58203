// The report commands of the main window: rebuilding the conclusion through the parameters dialog.
#include "report/forms/report_commands.h"

#include "reference/run_state.h"
#include "report/forms/document_parameters_dialog.h"
#include "report/report_builder.h"
#include "widgets/message_box.h"

#include <QCoreApplication>

namespace qvx {

namespace {

// A non-negative templateChoice fills the template at templatePath; if that fails, an error box is
// shown and the result is false. Otherwise the ordinary report is built, and a missing letterhead
// only warns, so the result stays true.
bool buildAs(QWidget* parent, DocumentSink& sink, const CaseState& c, const ReferenceData& reference,
             const RunSettings& settings, int titleKind, int templateChoice, const QString& templatePath)
{
    if (templateChoice >= 0) {
        const TemplateOutcome filled =
            BuildTemplateReport(sink, c, ProgramReportInputs(reference, settings, titleKind), templatePath);
        if (!filled.filled()) {
            MessageBoxes::error(parent, QCoreApplication::translate("ReportCommands", "Ошибка"), filled.error);
            return false;
        }
        return true;
    }
    const ReportOutcome outcome = BuildReport(sink, c, ProgramReportInputs(reference, settings, titleKind));
    if (outcome.letterheadMissing) {
        MessageBoxes::warning(parent, QCoreApplication::translate("ReportCommands", "Внимание"),
                              LetterheadMissingMessage());
    }
    return true;
}

} // namespace

bool RebuildReport(QWidget* parent, DocumentSink& sink, CaseState& c, const ReferenceData& reference,
                   const RunSettings& settings)
{
    DocumentParameters chosen;
    bool accepted = false;
    {
        DocumentParametersDialog dialog(c, settings, parent);
        accepted = dialog.exec() == QDialog::Accepted;
        chosen = dialog.parameters();
    }
    // "Отмена" (Esc, closing the window) leaves the document and the options as they are.
    if (!accepted) {
        return false;
    }
    // The case's options change only here, after Ok, and before the build uses the chosen kind and
    // template.
    AcceptDocumentParameters(c.Options, chosen, accepted);
    return buildAs(parent, sink, c, reference, settings, chosen.titleKind, chosen.templateChoice, chosen.templatePath);
}

bool BuildReportAsKept(QWidget* parent, DocumentSink& sink, const CaseState& c, const ReferenceData& reference,
                       const RunSettings& settings)
{
    // The kind comes from the case's question and the template choice and path from its options;
    // no dialog is shown.
    return buildAs(parent, sink, c, reference, settings, c.Question.aiNazvaOtcheta, c.Options.TemplateChoice,
                   c.Options.TemplatePath);
}

} // namespace qvx
