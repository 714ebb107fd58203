// The options of the conclusion chosen in the document parameters dialog, kept with the case between builds.
#pragma once

#include <QString>

namespace qvx {

// Kinds of document the conclusion is titled as (the case's aiNazvaOtcheta).
enum ReportKind : int {
    kKindResearchConclusion = 0, // "Заключение экспертного автотовароведческого исследования"
    kKindValuationReport = 1,  // "Отчет об оценке"
    kKindAppendix = 2,         // "Приложение"
    kKindExpertConclusion = 3, // "Заключение эксперта"
    kKindValuationAct = 4,     // "Акт об оценке"
};
inline constexpr int kNoTitle = -1; // no title radio button selected

// The builder's options of the case; they persist until changed (New starts them off).
struct ReportOptions {
    bool VatNote = false;              // "(в том числе НДС ...)" at the end of the conclusions
    bool WithoutExplanations = false;  // no explanations of terms and no notes
    bool IntroHeading = false;         // "ВВОДНАЯ ЧАСТЬ" before the introduction
    bool AtOwnersDeath = false;        // "на момент смерти владельца" in the conclusions
    bool SecondExpertApproves = false; // the second signature approves the work of the first
    bool CriminalWarning = false;      // the criminal-liability warning (reset by the introduction only)
    int TemplateChoice = -1;           // -1 no template, 0 another file, n > 0 the n-th template of the list
    QString TemplatePath;
    int PhotosPerPage = 2; // photographs on a page of the photo table: 1, 2 or 4
    bool operator==(const ReportOptions&) const = default;
};

// What the parameters dialog shows when it is closed.
struct DocumentParameters {
    int titleKind = kNoTitle; // the kind of the selected radio button
    bool VatNote = false;
    bool WithoutExplanations = false;
    bool IntroHeading = false;
    bool AtOwnersDeath = false;
    bool SecondExpertApproves = false;
    // The template chosen: -1 none, 0 another file, n > 0 the n-th entry of the template list; its full path.
    int templateChoice = -1;
    QString templatePath;
    int photosPerPage = 0; // photographs on a page of the photo table (1, 2 or 4); 0: as they were
};

// The parameters dialog as it opens over the saved options, before a kind or a template is chosen: closed at once,
// it leaves them as they are.
inline DocumentParameters DocumentParametersOf(const ReportOptions& options)
{
    DocumentParameters p;
    p.VatNote = options.VatNote;
    p.WithoutExplanations = options.WithoutExplanations;
    p.IntroHeading = options.IntroHeading;
    p.AtOwnersDeath = options.AtOwnersDeath;
    p.SecondExpertApproves = options.SecondExpertApproves;
    p.photosPerPage = options.PhotosPerPage;
    return p;
}

// Takes the dialog's choices into the options: VatNote however the dialog was closed; when it was accepted, the
// photographs per page and, with
// a template the template and WithoutExplanations, else the other four check boxes and no template. The
// criminal-liability warning follows the kind of document chosen, however the dialog was closed: "Заключение
// эксперта" writes it, another kind does not (a rebuild as another kind must not keep it); with no kind chosen it
// stays as it was.
inline void AcceptDocumentParameters(ReportOptions& options, const DocumentParameters& chosen, bool accepted)
{
    options.VatNote = chosen.VatNote;
    if (chosen.titleKind != kNoTitle) {
        options.CriminalWarning = chosen.titleKind == kKindExpertConclusion;
    }
    if (!accepted) {
        return;
    }
    if (chosen.photosPerPage > 0) {
        options.PhotosPerPage = chosen.photosPerPage;
    }
    if (chosen.templateChoice >= 0) {
        // A template keeps the three options it has no use for.
        options.WithoutExplanations = chosen.WithoutExplanations;
        options.TemplateChoice = chosen.templateChoice;
        options.TemplatePath = chosen.templatePath;
        return;
    }
    options.WithoutExplanations = chosen.WithoutExplanations;
    options.IntroHeading = chosen.IntroHeading;
    options.AtOwnersDeath = chosen.AtOwnersDeath;
    options.SecondExpertApproves = chosen.SecondExpertApproves;
    options.TemplateChoice = -1;
    options.TemplatePath.clear();
}

} // namespace qvx
