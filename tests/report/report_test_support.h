// Helpers of the report tests: the Ukrainian dictionary of the packed data, builds of the demo cases into a
// recording sink, and a line diff of two logs.
#pragma once

#include "support/demo_cases.h"

#include <QString>
#include <QStringList>

namespace qvx::test {

// The dictionary of the packed Ukrainian program folder ($QVX_BUILT_TEST_DATA/ukr); empty when it cannot be read.
QStringList ukrainianDictionary();

// Sets the language of the run for the lifetime of the object.
class LanguageScope {
public:
    explicit LanguageScope(bool ukrainian);
    ~LanguageScope();
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    bool m_previous;
};

// The recording sink's log of a build of the case with the inputs.
QStringList buildLog(CaseData& c, const ReportInputs& inputs);

// The lines only in `before` and the lines only in `after`, by the longest common subsequence.
struct LineDiff {
    QStringList removed;
    QStringList added;
};
LineDiff diffLines(const QStringList& before, const QStringList& after);

} // namespace qvx::test
