// The expert's conclusion built from the case: letterhead, title, introduction, research part, valuation
// narrative with its formulas and tables, conclusions and signatures, written through a DocumentSink.
#pragma once

#include "case/report_options.h"
#include "case/report_sources.h"
#include "document/document_sink.h"
#include "language/category_names.h"
#include "report/experts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qvx {

struct CaseState;
struct ReferenceData;
struct RunSettings;

// Everything a build reads besides the case (whose report options, sources and signing experts it reads).
struct ReportInputs {
    int titleKind = kNoTitle;             // the title radio button selected in the parameters dialog
    bool ukrainian = false;               // the language of the report
    QStringList dictionary;               // the phrase dictionary, for the Ukrainian report
    CategoryNames categories;             // the names the report gives the vehicle's category
    QString institutionName;              // the expert institution
    ExpertRecords experts;                // records 1 ... 20
    std::optional<QByteArray> letterhead; // the stored header document; none when it could not be read
    QString stylesPath;                   // "Data\Current.ini": the catalogue is kept there around the letterhead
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

// Builds the whole conclusion into the sink, which it clears first. The language is the inputs': fixed phrases
// pass through Translate with the inputs' dictionary. Every amount comes from the valuation (MarketValueOf,
// LossOfValueOf); the case is only read. A letterhead that is missing or does not load leaves the report without
// it and is reported in the outcome.
ReportOutcome BuildReport(DocumentSink& sink, const CaseState& c, const ReportInputs& inputs);

// What a template's markers are: a text put in its place, a table placed at its last occurrence, or a marker
// only taken out (the equipment block's). One list for the build, the demo templates' check and the command line.
enum class TemplateMarkerKind { Text, Table, Removed };
struct TemplateMarker {
    QString name;
    TemplateMarkerKind kind;
};
QList<TemplateMarker> TemplateMarkers();

struct TemplateOutcome {
    bool loaded = false;
    // The markers the case needs and the template lacks (a loss-of-value case: "UTSVal"); the template is then
    // refused, unfilled, with the message in error.
    QStringList missingMarkers;
    QString error;             // the message for the user when the template could not be read or was refused
    bool HasEquipment = false; // the equipment block with prices found items
    EquipmentTexts equipment;
    // The template was read and filled: a report to show.
    bool filled() const { return loaded && missingMarkers.isEmpty(); }
};

// Fills the RTF template at templatePath into the sink (which it replaces), as the template report does: the
// title, the identification, indicator, performer, parameters and both Дз tables at their markers and every
// text marker. A template that cannot be read (missing, not RTF) is reported in the outcome before the sink is
// touched.
TemplateOutcome BuildTemplateReport(DocumentSink& sink, const CaseState& c, const ReportInputs& inputs,
                                    const QString& templatePath);

// "Не удалось прочитать шаблон «name»: why" (Ukrainian "Не вдалося прочитати шаблон «name»: why").
QString TemplateUnreadableMessage(const QString& path, const QString& why);
// The refusal of a template without the loss of value's markers, naming the missing ones.
QString TemplateLacksLossOfValueMessage(const QString& path, const QStringList& missing);

// The research-part blocks on their own, for the research-part form's scratch editor.
void WriteInspectionBlock(DocumentSink& sink, const CaseState& c, const ReportInputs& inputs);
void WriteConclusions(DocumentSink& sink, const CaseState& c, const ReportInputs& inputs);

// The letterhead stream "Hut" of the reference data container; none when the file is missing, does not
// read under the key, or lacks the stream.
std::optional<QByteArray> ReadLetterhead(const QString& containerPath, const QString& key);

// The inputs of a build in the program: the language and dictionary, the institution and experts of the
// reference data, the letterhead of "data\data.dat" (read under the data key) and the styles file
// "Data\Current.ini" of the user's data folder.
ReportInputs ProgramReportInputs(const ReferenceData& reference, const RunSettings& settings, int titleKind);

// The message the user sees once when the letterhead could not be read.
QString LetterheadMissingMessage();

} // namespace qvx
