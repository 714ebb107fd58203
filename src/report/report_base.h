// What the conclusion writer and the template filler share: the sink, the case and the inputs of one build, the
// phrase lookup, the report's number formats, the valuation's results and the tables both print (identification,
// Дз, equipment).
#pragma once

#include "case/case_state.h"
#include "report/literature.h"
#include "report/report_builder.h"
#include "text/extended.h"
#include "valuation/market_value.h"

#include <QString>

namespace qvx {

class ReportBase {
public:
    // Number formats of the report; a value that is not finite prints as 0.
    static QString D2(Extended x);         // two decimals
    static QString amountText(Extended x); // two decimals without all-zero kopecks
    static QString plain(Extended x);      // shortest form, up to 15 significant digits

    const EquipmentTexts& equipment() const { return m_equipment; }

protected:
    ReportBase(DocumentSink& sink, const CaseState& c, const ReportInputs& inputs);

    // A fixed phrase (seen by the phrase observer) and a case value, through the dictionary.
    QString T(const char* phrase) const;
    QString TV(const QString& value) const;

    // [text style / paragraph style] and +[text style].
    void para(const QString& text, int textStyle, int paraStyle) { m_sink.AddItem(cited(text), textStyle, paraStyle); }
    void run(const QString& text, int textStyle) { m_sink.AddItem(cited(text), textStyle, DocumentSink::Continue); }

    // The citations by number of the methodology's wording ("[1, п.7.9]" the methodology, "[2]" the bulletin,
    // "[3]" the methodology's loss of value) with the numbers these sources have in the case's literature list; a
    // source the list lacks keeps the wording's number (the build names it as missing).
    QString cited(const QString& text) const;
    void justify(const QString& text) { para(text, ts::Normal, ps::Justify); }

    // The whole hryvnias of x in words in the report's language, without the blank the words may end in
    // ("три тысячи триста").
    QString amountInWords(Extended x) const;
    // What follows an amount in figures in a template: " грн. (" + words + " грн. " + kopecks + " коп.)", the
    // amount said once in words, ending in its own bracket so the template's full stop makes no second one.
    QString amountInWordsAfterFigures(Extended x) const;

    // Day without a leading zero, the month in the genitive, the four-digit year.
    QString longDate(double days) const;
    // "долларов США", "Евро", ... for a currency index, in the report's language.
    QString currencyPhrase(int currency, bool roubleTrailingBlank) const;

    // The equipment lines of the vehicle's lists by `mode` and `purpose` into m_equipment; true when there were
    // items with prices.
    bool equipmentBlock(int mode, int purpose);
    QString equipmentPrice(const QString& value) const;

    // The identification table of the vehicle and the Дз tables.
    DocumentSink::TableId buildIdentificationTable();
    // The offers for sale: whether the case's Сд comes from them (taken over, formula 0, enough of them counted),
    // their table (No., source and reference, date, price, in hryvnias, year, mileage, counted or why not) and the
    // line "Сд = (Ц1 + … + ЦN) / N = … грн." with the figures and the discount.
    bool offersPriced() const;
    DocumentSink::TableId buildOffersTable();
    QString offersMeanLine() const;
    DocumentSink::TableId buildDsTable(int capacity, const char* header, const char* firstColumn,
                                       const QStringList& entries, bool corrosionTotals, bool templateWidths);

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
    // The numbers of the cited sources in the conclusion's literature list.
    const CitedSources m_cited;
    Extended m_dsFactorsTotal = 0;
};

} // namespace qvx
