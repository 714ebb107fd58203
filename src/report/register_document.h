// The register of conclusions as a document: its title and one table, written through the document sink.
#pragma once

#include "archive/archive_register.h"
#include "document/document_sink.h"

namespace qvx {

// Writes the title (with the period, when given: "за 2025 год") and the table, the header row in bold; the sink
// is cleared first.
void WriteRegisterDocument(DocumentSink& sink, const RegisterTable& table, const QString& period = QString());

} // namespace qvx
