// The options of the conclusion chosen in the document parameters dialog, kept for the run between builds.
#include "report/report_options.h"

namespace qvx {

ReportOptions& ReportSettings()
{
    static ReportOptions options;
    return options;
}

void AcceptDocumentParameters(ReportOptions& options, const DocumentParameters& chosen, bool accepted)
{
    options.VatNote = chosen.VatNote;
    if (!accepted) {
        return;
    }
    options.WithoutExplanations = chosen.WithoutExplanations;
    options.IntroHeading = chosen.IntroHeading;
    options.AtOwnersDeath = chosen.AtOwnersDeath;
    options.SecondExpertApproves = chosen.SecondExpertApproves;
    options.TemplateChoice = -1;
    options.TemplatePath.clear();
    if (chosen.titleKind == kKindExpertConclusion) {
        options.CriminalWarning = true;
    }
}

} // namespace qvx
