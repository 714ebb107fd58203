// The report's values that the case text has no line for, kept in the case file's extra stream.
#pragma once

namespace qvx {

// Registers the report options, the experts who sign, the values the steps hand to the report and the analog
// prices with the case file, so that a reloaded case rebuilds the same conclusion. Safe to call more than once.
void RegisterReportCaseExtras();

} // namespace qvx
