// The case values that the case text has no line for, as the case file's extra stream keeps them: one
// "key :value" line each (an equipment list takes one line per item, under one key).
#pragma once

#include <QStringList>

namespace qvx {

struct CaseState;

// The lines of the extra stream: the report options, the experts who sign, the values the steps hand to the
// report, the equipment lists, the analog-derived prices and how the year of manufacture and the displacement
// were determined (method, basis, registration date, working texts), so that a reloaded case rebuilds the same
// conclusion.
QStringList CaseExtraLines(const CaseState& c);

// Starts every value of the extra stream afresh (as New does), then takes the values of the lines; a line of
// an unknown key, or without " :", is passed over. A value an older file lacks comes from the case text where it
// can: Цн and its currency from the base price of formula 1, the analog-derived price from that of formula 2 or
// 3, the under-one-year mark from the full years, the valuation date from the date the conclusion was drawn up
// (so the case text is read first).
void ReadCaseExtras(const QStringList& lines, CaseState& into);

} // namespace qvx
