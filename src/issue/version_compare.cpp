// What changed between two issued versions of a conclusion: the values it printed and the paragraphs of its text.
#include "issue/version_compare.h"

#include "report/conclusion_values.h"

#include <QCoreApplication>

#include <vector>

namespace qvx {

namespace {

// Turns each issued value into the name and text pair that ChangedConclusionValues compares,
// keeping their order.
QList<ConclusionValue> conclusionValues(const IssuedVersion& v)
{
    QList<ConclusionValue> values;
    for (const IssuedValue& value : v.values) {
        values << ConclusionValue{value.name, value.text};
    }
    return values;
}

// Each non-blank line becomes a paragraph, trimmed on both sides: "  A \n\n B" gives [A, B].
// Changes in indentation or blank lines are therefore never reported.
QStringList paragraphs(const QString& text)
{
    QStringList out;
    for (const QString& line : text.split(u'\n')) {
        if (!line.trimmed().isEmpty()) {
            out << line.trimmed();
        }
    }
    return out;
}

} // namespace

QStringList ChangedIssuedValues(const IssuedVersion& before, const IssuedVersion& after)
{
    return ChangedConclusionValues(conclusionValues(before), conclusionValues(after));
}

QList<ParagraphChange> ChangedParagraphs(const QString& before, const QString& after)
{
    const QStringList a = paragraphs(before);
    const QStringList b = paragraphs(after);
    const auto n = static_cast<std::size_t>(a.size());
    const auto m = static_cast<std::size_t>(b.size());
    // lcs[i][j]: the longest common sequence of a[i..] and b[j..].
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    // The table is filled from the end backwards, because each cell needs the row below it and the
    // cell to its right. The extra row n and column m stay 0 for the empty remainder. For example,
    // a=[X, Y] and b=[Y] give lcs[0][0]=1.
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            lcs[i][j] = a[static_cast<qsizetype>(i)] == b[static_cast<qsizetype>(j)]
                            ? lcs[i + 1][j + 1] + 1
                            : std::max(lcs[i + 1][j], lcs[i][j + 1]);
        }
    }
    QList<ParagraphChange> changes;
    // `open` gathers the paragraphs removed and added since the last common one. close() stores it
    // only when it holds something, so a run of matching paragraphs adds no entry.
    ParagraphChange open;
    const auto close = [&] {
        if (!open.before.isEmpty() || !open.after.isEmpty()) {
            changes << open;
            open = ParagraphChange();
        }
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        // A paragraph equal on both sides ends the current change, and both walks advance past it.
        if (i < n && j < m && a[static_cast<qsizetype>(i)] == b[static_cast<qsizetype>(j)]) {
            close();
            ++i;
            ++j;
        } else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) {
            open.after << b[static_cast<qsizetype>(j++)];
        } else {
            open.before << a[static_cast<qsizetype>(i++)];
        }
    }
    // Stores a change that runs to the end of either text.
    close();
    return changes;
}

QString VersionDifferenceText(const IssuedVersion& before, const IssuedVersion& after)
{
    const QStringList values = ChangedIssuedValues(before, after);
    const QList<ParagraphChange> text = ChangedParagraphs(before.text, after.text);
    QStringList lines;
    lines << QCoreApplication::translate("VersionCompare", "Версия %1 → версия %2")
                 .arg(before.version)
                 .arg(after.version);
    // Identical versions give just the header line and the sentence that nothing differs.
    if (values.isEmpty() && text.isEmpty()) {
        lines << QCoreApplication::translate("VersionCompare", "Данные и текст заключения не отличаются.");
        return lines.join(u'\n');
    }
    if (!values.isEmpty()) {
        lines << QString() << QCoreApplication::translate("VersionCompare", "Изменены данные:");
        lines << values;
    }
    if (!text.isEmpty()) {
        lines << QString() << QCoreApplication::translate("VersionCompare", "Изменены абзацы текста:");
        for (const ParagraphChange& change : text) {
            // Within each change the removed paragraphs are listed before those that replaced
            // them.
            for (const QString& p : change.before) {
                lines << QStringLiteral("− ") + p;
            }
            for (const QString& p : change.after) {
                lines << QStringLiteral("+ ") + p;
            }
            lines << QString();
        }
    }
    // The blank line after the last change is removed by trimmed(); the header starts the text, so
    // nothing at the front is lost.
    return lines.join(u'\n').trimmed();
}

} // namespace qvx
