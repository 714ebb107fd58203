// The equipment of the case: the value of the options the vehicle has, for the bulletin browser's correction,
// and the lists' reset.
#pragma once

#include <QString>
#include <QStringList>

namespace qvx {

struct ReportSources;

// The value today of an option whose new price is `priceText` (whole currency units, "s" or "-"), for a model
// year: Round(0.97^months · 0.7 · P) with months = (2011 − year) · 12 + 3 (the depreciation counts to August
// 2011); 0 for "s", "-", a price that does not read, more than 95 months, or a value below 9.5.
int OptionValue(const QString& priceText, int year);

// The current value of the present-equipment item: with vehicle price 0 the value stored in the item; an item
// priced as a percentage of the vehicle price is revalued (Round(V · N / 100 / 10) · 10) and rewritten with
// the new value and price; otherwise the value of its new price ("(нов. …)") for the year.
int OptionCurrentValue(QString& item, int year, int vehiclePrice);

// The equipment correction: the sum of the current values of the present options (percentage items are
// rewritten on the way).
int ComplectationSum(QStringList& presentOptions, int year, int vehiclePrice);

// Whether any equipment list of the case holds an item, and emptying them.
bool EquipmentListsFilled(const ReportSources& sources);
void ClearEquipmentLists(ReportSources& sources);

} // namespace qvx
