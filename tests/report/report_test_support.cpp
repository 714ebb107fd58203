// Helpers of the report tests: the Ukrainian dictionary of the packed data, builds of the demo cases into a
// recording sink, and a line diff of two logs.
#include "report_test_support.h"

#include "language/ui_text_table.h"
#include "platform/container_keys.h"
#include "support/recording_sink.h"
#include "support/test_support.h"

#include <vector>

namespace qvx::test {

// Reads the dictionary key from the demo folder's keys.ini, then restores the previous settings
// file at once and loads 02.dat with that key. If the load fails, it returns an empty
// CategoryNames.
CategoryNames ukrainianCategoryNames()
{
    const QString folder = test::demoProgramDir(true) + QStringLiteral("/data/");
    const QString previous = ContainerKeys::settingsFile();
    ContainerKeys::setSettingsFile(folder + QStringLiteral("keys.ini"));
    const QString key = ContainerKeys::key(ContainerKey::Dictionary);
    // Restoring right away keeps later key lookups pointed at the earlier settings file.
    ContainerKeys::setSettingsFile(previous);
    UiTextTable table;
    if (!table.load(folder + QStringLiteral("02.dat"), key)) {
        return {};
    }
    return CategoryNames::fromTable(table);
}

// Builds the report for c into a sink that records lines, and returns those lines.
QStringList buildLog(CaseState& c, const ReportInputs& inputs)
{
    RecordingSink sink;
    BuildReport(sink, c, inputs);
    return sink.lines();
}

// Longest-common-subsequence diff, where lcs[i][j] is the LCS length of a from i and b from j,
// filled backward from the ends. The walk keeps equal lines and, on a tie, removes from a first.
// For example, a={x,y} and b={y} give removed={x} and added={}. Memory grows with n times m.
LineDiff diffLines(const QStringList& a, const QStringList& b)
{
    const size_t n = static_cast<size_t>(a.size());
    const size_t m = static_cast<size_t>(b.size());
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    // i-- > 0 counts an unsigned index down from n-1 to 0 without wrapping below zero.
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            lcs[i][j] = a[static_cast<qsizetype>(i)] == b[static_cast<qsizetype>(j)]
                            ? lcs[i + 1][j + 1] + 1
                            : std::max(lcs[i + 1][j], lcs[i][j + 1]);
        }
    }
    LineDiff d;
    size_t i = 0;
    size_t j = 0;
    while (i < n && j < m) {
        if (a[static_cast<qsizetype>(i)] == b[static_cast<qsizetype>(j)]) {
            ++i;
            ++j;
        } else if (lcs[i + 1][j] >= lcs[i][j + 1]) {
            d.removed << a[static_cast<qsizetype>(i++)];
        } else {
            d.added << b[static_cast<qsizetype>(j++)];
        }
    }
    // Lines left over on either side after the walk are all removed or all added.
    while (i < n) {
        d.removed << a[static_cast<qsizetype>(i++)];
    }
    while (j < m) {
        d.added << b[static_cast<qsizetype>(j++)];
    }
    return d;
}

} // namespace qvx::test
