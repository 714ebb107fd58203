// The conclusion writer: the whole expert's conclusion from the case, part by part, in the order BuildReport calls
// them. Internal to the report builder.
#pragma once

#include "report/report_base.h"

namespace qvx {

class ConclusionWriter : public ReportBase {
public:
    ConclusionWriter(DocumentSink& sink, const CaseState& c, const ReportInputs& inputs) : ReportBase(sink, c, inputs)
    {}

    ReportOutcome build();
    // How the photo table's heading opens, before the conclusion's number and date.
    static QString photoTableOpening(bool ukrainian);
    // The heading of the ads' appendix.
    static QString offersAppendixHeading(bool ukrainian);
    void inspectionBlock();
    void displacementNote();
    void manufactureDateNote();
    void conditionBlock();
    void conclusions();
    // The market value С (MarketValueOf the case) with its formulas.
    void marketValueNarrative();
    void lossOfValueNarrative();
    // The photo table after the conclusion, when the case has photographs: heading, photographs with their
    // captions, the signatures again.
    void photoTable();
    // The ads' pictures after the photo table, when the price comes from offers that have them.
    void offersAppendix();

private:
    // The structure of the conclusion.
    bool letterhead();
    void title();
    void requestParagraph();
    void question(bool appendix);
    void literature();
    void researchIntroduction();
    void termsAndPrinciples();
    void identificationTable();
    void signatures();
    QString numberPhrase() const;

    // The valuation narrative.
    void generalFormula();
    void formula0Section(Extended usedPrice);
    // Сд as the bulletin gives it, or from the offers for sale: the sentence, their table and the line of the mean.
    void bulletinPriceParagraph();
    void offersSection();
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
    void sdodSection();
    QString regionCoefficientText() const;

    // The research blocks.
    QString identificationPhrase() const;
    QString categoryGenitive() const;
    QString yearSentence() const;
    QString displacementSentence() const;
    void determinations();

    Extended m_ccp = 0;
};

} // namespace qvx
