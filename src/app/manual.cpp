// The user's manual: its chapters in the program folder, the section of each window, a chapter's headings and the
// anchors set before them.
#include "app/manual.h"

#include "platform/program_paths.h"

#include <QDir>
#include <QRegularExpression>

namespace qvx {

// ProgramPaths::resolve maps the relative folder against the program folder. Nothing here checks
// that the folder exists.
QString ManualFolder(bool ukr)
{
    return ProgramPaths::resolve(ukr ? QStringLiteral("doc/manual/uk") : QStringLiteral("doc/manual/ru"));
}

// The chapter is joined as a name relative to the language's folder, e.g. "vehicle.md" under
// "doc/manual/uk".
QString ManualFile(bool ukr, const QString& chapter)
{
    return QDir(ManualFolder(ukr)).filePath(chapter);
}

// The list is a function-local static built on the first call and returned by reference for the
// rest of the run. Several windows may share one section. ManualSectionOf takes the first matching
// name, so an entry that repeats an earlier object name is never reached.
const QList<ManualWindow>& ManualWindows()
{
    // The windows by their object names, the step windows of the navigation toolbar first.
    static const QList<ManualWindow> windows{
        {"frmMain", "main-window.md", "main-window"},
        {"frmMetric", "vehicle.md", "vehicle-data"},
        {"frmKatego", "vehicle.md", "own-category"},
        {"fmYear", "vehicle.md", "manufacture-year"},
        {"fmYearDateReg", "vehicle.md", "manufacture-year"},
        {"fmYearProgram", "vehicle.md", "manufacture-year"},
        {"fmYearOther", "vehicle.md", "manufacture-year"},
        {"fmObDv", "vehicle.md", "displacement"},
        {"fmObDvModel", "vehicle.md", "displacement"},
        {"fmObDvVitesnen", "vehicle.md", "displacement"},
        {"fmObDvZamer", "vehicle.md", "displacement"},
        {"fmObDvOther", "vehicle.md", "displacement"},
        {"frmOsmotr", "vehicle.md", "inspection"},
        {"frmLit_ra", "introduction.md", "introduction"},
        {"frmSetQuest", "introduction.md", "question"},
        {"frmCoExp", "introduction.md", "experts"},
        {"frmLit_raItem", "introduction.md", "literature"},
        {"frmBullet", "bulletin.md", "bulletin-browser"},
        {"frmNewAuto", "bulletin.md", "new-vehicles"},
        {"form_VariantExecution", "bulletin.md", "variants"},
        {"fmAddComplectation", "bulletin.md", "equipment"},
        {"FmComplectation", "bulletin.md", "equipment"},
        {"FmShowComplectation", "bulletin.md", "equipment"},
        {"frmRaschet", "calculation.md", "market-value"},
        {"fmVvodCB1", "calculation.md", "replaced-parts"},
        {"fmValuta", "calculation.md", "currency-rates"},
        {"Form2", "offers.md", "used-price-analogs"},
        {"Form3", "offers.md", "new-price-analogs"},
        {"frmOffers", "offers.md", "sale-offers"},
        {"frmOffersArchive", "offers.md", "offers-from-archive"},
        {"fmGG", "coefficients.md", "percentage-indicator"},
        {"frmGk", "coefficients.md", "mileage-correction"},
        {"zForm9", "coefficients.md", "reduction-coefficient"},
        {"fmDs", "coefficients.md", "increase-decrease"},
        {"FmDetali", "coefficients.md", "increase-decrease"},
        {"frmLastQuestion", "conclusion.md", "document-parameters"},
        {"frmVyvod", "conclusion.md", "research-part"},
        {"frmNotebook", "conclusion.md", "notebook"},
        {"frmMergeConflicts", "conclusion.md", "rebuild"},
        {"frmSpelling", "conclusion.md", "spelling"},
        {"fmFind", "conclusion.md", "find-replace"},
        {"fmReplace", "conclusion.md", "find-replace"},
        {"fmInsertTable", "conclusion.md", "editing"},
        {"fmSymbol", "conclusion.md", "editing"},
        {"frmLetterhead", "conclusion.md", "letterhead"},
        {"FmOption", "conclusion.md", "styles"},
        {"frmPhotos", "conclusion.md", "photo-table"},
        {"frmPhotoView", "conclusion.md", "photo-table"},
        {"frmPreview", "output.md", "preview"},
        {"frmIssue", "output.md", "issue"},
        {"frmIssueHistory", "output.md", "history"},
        {"frmArchive", "archive.md", "archive"},
        {"frmArchiveDatabase", "archive.md", "archive-database"},
        {"frmKalkula", "main-window.md", "calculator"},
        {"frmVocabulary", "bulletin.md", "new-vehicles"},
    };
    return windows;
}

// This is a linear, case-sensitive search over ManualWindows. For example, "fmObDvZamer" gives
// {"vehicle.md", "displacement"}. An unknown or empty name gives {"index.md", ""}, and the empty
// anchor means the chapter's beginning.
ManualSection ManualSectionOf(const QString& windowName)
{
    for (const ManualWindow& w : ManualWindows()) {
        if (windowName == QLatin1String(w.objectName)) {
            return {QString::fromLatin1(w.file), QString::fromLatin1(w.anchor)};
        }
    }
    return {QString::fromLatin1(kManualContents), QString()};
}

namespace {

// A heading's text as the reader shows it: without the closing "#" run, the code marks and the emphasis marks.
QString headingTitle(QString text)
{
    // The closing run needs whitespace before it. "Setup ##" becomes "Setup", while "C#" keeps its
    // "#".
    static const QRegularExpression closing(QStringLiteral("\\s+#+\\s*$"));
    text.remove(closing);
    // Backticks, "**" and "__" go wherever they stand. A single "*" or "_" goes only when a letter
    // or digit is missing on one of its sides. So "snake_case" keeps its underscore, while both
    // stars of "*word*" are removed.
    static const QRegularExpression marks(QStringLiteral("`|\\*\\*|__|(?<![\\p{L}\\d])[*_]|[*_](?![\\p{L}\\d])"));
    text.remove(marks);
    // Backslashes are dropped after the marks have been removed.
    text.replace(QStringLiteral("\\"), QString());
    // simplified trims the ends and collapses inner runs of whitespace to one blank.
    return text.simplified();
}

} // namespace

QList<ManualHeading> ManualHeadings(const QString& markdown)
{
    // The pattern allows up to three leading spaces and one to six "#", then either the line's end
    // or a blank and the text. "#Title" and "#######" are not headings. A bare "##" is a level-2
    // heading whose title is empty.
    static const QRegularExpression heading(QStringLiteral("^ {0,3}(#{1,6})(?:[ \\t]+(.*))?$"));
    // The anchor must be alone on its line, as `<a id="x"></a>` or with name=; blanks around the
    // parts are allowed.
    static const QRegularExpression anchor(
        QStringLiteral("^ {0,3}<a\\s+(?:id|name)\\s*=\\s*\"([^\"]+)\"\\s*>\\s*</a>\\s*$"));
    // A fence is three or more backticks or tildes, possibly followed by an info string.
    static const QRegularExpression fence(QStringLiteral("^ {0,3}(`{3,}|~{3,})"));
    QList<ManualHeading> headings;
    QString pending; // an anchor line waiting for its heading
    QString openFence;
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Lines are split on LF, so a CR left by CR LF files is removed here before matching.
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        // The first fence line opens a block. A later one closes it only with the same character
        // and a run at least as long. For example, a block opened with four backticks is not
        // closed by three. Any fence line drops a waiting anchor.
        if (const QRegularExpressionMatch f = fence.match(line); f.hasMatch()) {
            const QString marks = f.captured(1);
            if (openFence.isEmpty()) {
                openFence = marks;
            } else if (marks.front() == openFence.front() && marks.size() >= openFence.size()) {
                openFence.clear();
            }
            pending.clear();
            continue;
        }
        // Inside a block every line is skipped, so a "# comment" in a code sample does not count
        // as a heading.
        if (!openFence.isEmpty()) {
            continue;
        }
        // A second anchor line before a heading replaces the first.
        if (const QRegularExpressionMatch a = anchor.match(line); a.hasMatch()) {
            pending = a.captured(1);
            continue;
        }
        if (const QRegularExpressionMatch h = heading.match(line); h.hasMatch()) {
            // The level is the number of "#" characters, and the heading takes the anchor waiting
            // above it, if any.
            headings.append({int(h.captured(1).size()), headingTitle(h.captured(2)), pending});
            pending.clear();
            continue;
        }
        // Blank lines may stand between an anchor and its heading; anything else ends the wait.
        if (!line.trimmed().isEmpty()) {
            pending.clear();
        }
    }
    return headings;
}

QStringList ManualChapters(const QString& contentsMarkdown)
{
    // The pattern matches "](name.md)" or "](name.md#part)" where the name has no slash, "#",
    // parenthesis or whitespace. Links into other folders or to web addresses are therefore not
    // taken.
    static const QRegularExpression link(QStringLiteral("\\]\\(([^()\\s#/]+\\.md)(?:#[^()\\s]*)?\\)"));
    QStringList chapters;
    // Each file is kept once, at its first place. For example, links to a.md, b.md and then a.md#x
    // give [a.md, b.md].
    for (auto it = link.globalMatch(contentsMarkdown); it.hasNext();) {
        const QString file = it.next().captured(1);
        if (!chapters.contains(file)) {
            chapters << file;
        }
    }
    return chapters;
}

} // namespace qvx
