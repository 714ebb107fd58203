// The expert's conclusion built from the case: letterhead, title, introduction, research part, valuation
// narrative with its formulas and tables, conclusions and signatures, written through a DocumentSink.
#pragma once

#include "document/document_sink.h"
#include "report/experts.h"
#include "report/report_options.h"
#include "report/report_sources.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace qvx {

struct CaseData;

// Everything a build reads besides the case.
struct ReportInputs {
    ReportOptions options;
    int titleKind = kNoTitle;           // the title radio button selected in the parameters dialog
    QString institutionName;            // the expert institution
    ExpertRecords experts;              // records 1 ... 20
    ExpertSelection selection;          // who signs
    std::optional<QByteArray> letterhead; // the stored header document; none when it could not be read
    QString stylesPath;                 // "Data\Current.ini": the catalogue is kept there around the letterhead
    ReportSources sources;
    // Sees every fixed phrase the builder looks up in the dictionary (not the case values it looks up).
    std::function<void(const QString&)> phraseObserver;
};

// The equipment lines the equipment block collected ("- " + line each, run together).
struct EquipmentTexts {
    QString EquipmentListText;
    QString OtherMakerEquipmentText;
    QString MissingEquipmentText;
};

struct ReportOutcome {
    bool letterheadMissing = false; // the conclusion was built without its letterhead
    EquipmentTexts equipment;
};

// Builds the whole conclusion into the sink, which it clears first. The language is that of the run (Ukr):
// fixed phrases pass through the case's Translate. The only value written into the case is the market value
// С, stored as aiFinalValue (hryvnias, rounded to kopecks) by a market-value report. A letterhead that is
// missing or does not load leaves the report without it and is reported in the outcome.
ReportOutcome BuildReport(DocumentSink& sink, CaseData& c, const ReportInputs& inputs);

// The research-part blocks on their own, for the research-part form's scratch editor.
void WriteInspectionBlock(DocumentSink& sink, const CaseData& c, const ReportInputs& inputs);
void WriteConclusions(DocumentSink& sink, const CaseData& c, const ReportInputs& inputs);

// The category name in the genitive as the report prints it, by the vehicle dialog's category list
// (0 passenger car ... 10 tractor unit); 11, the user's own category, prints `ownGenitive` in full.
QString ReportCategoryGenitive(int category, const QString& ownGenitive, bool ukrainian);

// The letterhead stream "Hut" of the reference data container; none when the file is missing, does not
// read under the key, or lacks the stream.
std::optional<QByteArray> ReadLetterhead(const QString& containerPath, const QString& key);

// The inputs of the run: the options, the reference data, the experts, the handed-over values, the letterhead
// of "data\data.dat" and the styles file "Data\Current.ini".
ReportInputs ReportInputsOfRun(int titleKind);

// The message the user sees once when the letterhead could not be read.
QString LetterheadMissingMessage(bool ukrainian);

} // namespace qvx
