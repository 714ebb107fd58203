// The report commands of the main window: rebuilding the conclusion through the parameters dialog, and the
// "Исследование" and "Вывод" entries of the defaults drop-down.
#pragma once

class QWidget;

namespace qvx {

class DocumentSink;

// Shows "Параметры документа", takes its choices into the options of the run and builds the conclusion of the
// current case into the sink (which the build clears). Closing the dialog without "Ок" still builds, keeping the
// previous options except the VAT note. A letterhead that cannot be read is told once in a message box. Returns
// true when the document was rebuilt.
bool RebuildReport(QWidget* parent, DocumentSink& sink);

// The research-part form opened with the default research text ("Исследование") or the default conclusions
// ("Вывод").
void ShowResearchDefaults(QWidget* parent);
void ShowConclusionDefaults(QWidget* parent);

} // namespace qvx
