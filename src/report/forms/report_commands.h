// The report commands of the main window: rebuilding the conclusion through the parameters dialog.
#pragma once

class QWidget;

namespace qvx {

class DocumentSink;
struct CaseState;
struct ReferenceData;
struct RunSettings;

// Shows "Параметры документа", takes its choices into the case's report options and builds the conclusion of
// the case into the sink (which the build clears). Closing the dialog without "Ок" ("Отмена", Esc) builds
// nothing and leaves the options and the case as they were. "Ок" with a template fills the template instead;
// one that cannot be read is told and builds nothing. A letterhead that cannot be read is told once in a message
// box. Returns true when the document was rebuilt.
bool RebuildReport(QWidget* parent, DocumentSink& sink, CaseState& c, const ReferenceData& reference,
                   const RunSettings& settings);

// Builds the conclusion of the case into the sink with the parameters kept with the case (the kind of document,
// the options, the template), without the dialog. What cannot be read is told in a message box over `parent`.
// Returns true when the document was built.
bool BuildReportAsKept(QWidget* parent, DocumentSink& sink, const CaseState& c, const ReferenceData& reference,
                       const RunSettings& settings);

} // namespace qvx
