// The template filler: the template report, an RTF template whose markers take the case's tables and texts.
// Internal to the report builder.
#pragma once

#include "report/report_base.h"

#include <optional>

namespace qvx {

class TemplateFiller : public ReportBase {
public:
    TemplateFiller(DocumentSink& sink, const CaseState& c, const ReportInputs& inputs) : ReportBase(sink, c, inputs) {}

    // Steps 1 ... 10: the template at path filled into the sink.
    TemplateOutcome fill(const QString& path);

private:
    bool placeTable(const char* marker, const char* tableName, DocumentSink::TableId table);
    QString templatePriceText() const;
    QString commissionText() const;
    QString templateTitle() const;
    Extended indicatorTable(DocumentSink::TableId* table);
    DocumentSink::TableId performerTable();
    DocumentSink::TableId parametersTable();
    QString textMarkerValue(const QString& name, bool hasEquipment) const;
    std::optional<QString> requestMarkerValue(const QString& name) const;
    std::optional<QString> vehicleMarkerValue(const QString& name) const;
    std::optional<QString> valuationMarkerValue(const QString& name, bool hasEquipment) const;
    std::optional<QString> lossOfValueMarkerValue(const QString& name) const;
    QString signerMarkerValue(const QString& name) const;
    QString damagesText() const;
};

} // namespace qvx
