// The builder's working object: the sink, the case and the inputs of one build, the phrase lookup, the
// number formats of the report and each block of the conclusion. Internal to the report builder.
#pragma once

#include "case/case_state.h"
#include "report/report_builder.h"
#include "text/extended.h"
#include "valuation/market_value.h"

#include <QString>

#include <optional>

namespace qvx {

class ReportWriter {
public:
    ReportWriter(DocumentSink& sink, const CaseState& c, const ReportInputs& inputs);

    // Part by part, in the order BuildReport calls them.
    ReportOutcome build();
    void inspectionBlock();
    bool equipmentBlock(int mode, int purpose);
    void displacementNote();
    void manufactureDateNote();
    void conditionBlock();
    void conclusions();
    // The market value С (MarketValueOf the case) with its formulas.
    void marketValueNarrative();
    void lossOfValueNarrative();

    const EquipmentTexts& equipment() const { return m_equipment; }

    // The template report, steps 1 ... 10: the template at path filled into the sink.
    TemplateOutcome templateBuild(const QString& path);

    // Number formats of the report; a value that is not finite prints as 0.
    static QString D2(Extended x);         // two decimals
    static QString amountText(Extended x); // two decimals without all-zero kopecks
    static QString plain(Extended x);      // shortest form, up to 15 significant digits
    // Day without a leading zero, the month in the genitive, the four-digit year.
    QString longDate(double days) const;

private:
    // A fixed phrase (seen by the phrase observer) and a case value, through the dictionary.
    QString T(const char* phrase) const;
    QString TV(const QString& value) const;

    // [text style / paragraph style] and +[text style].
    void para(const QString& text, int textStyle, int paraStyle) { m_sink.AddItem(text, textStyle, paraStyle); }
    void run(const QString& text, int textStyle) { m_sink.AddItem(text, textStyle, DocumentSink::Continue); }
    void justify(const QString& text) { para(text, ts::Normal, ps::Justify); }

    // The structure of the conclusion.
    bool letterhead();
    void title();
    void requestParagraph();
    void question(bool appendix);
    void literature();
    void researchIntroduction();
    void termsAndPrinciples();
    void identificationTable();
    DocumentSink::TableId buildIdentificationTable();
    void signatures();
    // The photo table after the conclusion, when the case has photographs: heading, photographs with their
    // captions, the signatures again.
    void photoTable();
    QString numberPhrase() const;

    // The valuation narrative.
    void generalFormula();
    void formula0Section(Extended usedPrice);
    void usedPriceFormula(Extended usedPrice);
    void formula1Section();
    void newPriceFormula();
    void kzKmParagraphs();
    void gParagraphs(bool formula3);
    void conversionTail(Extended price, int currency);
    void formula2Section();
    void formula3Section();
    void firstYearTable();
    void dsTables();
    void dsTable(const QString& name, int capacity, const char* header, const char* firstColumn,
                 const QStringList& entries, bool corrosionTotals);
    DocumentSink::TableId buildDsTable(int capacity, const char* header, const char* firstColumn,
                                       const QStringList& entries, bool corrosionTotals, bool templateWidths);
    void sdodSection();
    QString currencyPhrase(int currency, bool roubleTrailingBlank) const;
    QString regionCoefficientText() const;

    // The template report.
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
    QString signerMarkerValue(const QString& name) const;
    QString damagesText() const;

    // The research blocks.
    QString identificationPhrase() const;
    QString categoryGenitive() const;
    QString equipmentPrice(const QString& value) const;
    QString yearSentence() const;
    QString displacementSentence() const;
    void determinations();

    DocumentSink& m_sink;
    const CaseState& m_case;
    const QuestionRecord& m_q;
    const VehicleRecord& m_v;
    const ReportInputs& m_in;
    const ReportOptions& m_o;
    const ReportSources& m_src;
    EquipmentTexts m_equipment;
    // The market value and the loss of value of the case, as every part of the report prints them.
    const MarketValueResult m_value;
    const LossOfValueInputs m_lossInputs;
    const LossOfValueResult m_loss;
    Extended m_ccp = 0;
    Extended m_dsFactorsTotal = 0;
};

} // namespace qvx
