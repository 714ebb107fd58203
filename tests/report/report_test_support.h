// Helpers of the report tests: the Ukrainian dictionary of the packed data, builds of the demo cases into a
// recording sink, and a line diff of two logs.
#pragma once

#include "support/demo_cases.h"

#include <QString>
#include <QStringList>

namespace qvx::test {

// The category names of the packed Ukrainian program folder's interface text table.
CategoryNames ukrainianCategoryNames();

// The recording sink's log of a build of the case with the inputs.
QStringList buildLog(CaseState& c, const ReportInputs& inputs);

// The lines only in `before` and the lines only in `after`, by the longest common subsequence.
struct LineDiff {
    QStringList removed;
    QStringList added;
};
LineDiff diffLines(const QStringList& before, const QStringList& after);

} // namespace qvx::test
