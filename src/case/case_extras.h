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
// an unknown key, or without " :", is passed over. Lines without the valuation date (an older file) take the date
// the conclusion was drawn up (ai_Sostav, read before) as the valuation date.
void ReadCaseExtras(const QStringList& lines, CaseState& into);

} // namespace qvx
