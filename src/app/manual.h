// The user's manual: its chapters in the program folder (Markdown, one folder a language), the section that tells
// about each window, and the headings of a chapter with the anchors set before them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qvx {

// A place in the manual: a chapter (its file name, the same in each language's folder) and the anchor of one of
// its sections (empty: the chapter's beginning).
struct ManualSection {
    QString file;
    QString anchor;
    bool operator==(const ManualSection&) const = default;
};

// The chapter that lists the others: the manual's contents.
inline constexpr char kManualContents[] = "index.md";

// The manual's folder of the run's language in the program folder ("doc/manual/ru", "doc/manual/uk", found
// whatever the letter case), whether or not it is there.
QString ManualFolder(bool ukr);
// A chapter's file in that folder.
QString ManualFile(bool ukr, const QString& chapter);

// A window that has its section: the Qt object name of the window and the place.
struct ManualWindow {
    const char* objectName;
    const char* file;
    const char* anchor;
};
// Every window with a section of its own, in the order of the work.
const QList<ManualWindow>& ManualWindows();
// The section of the window with that object name; the contents for a window that has none.
ManualSection ManualSectionOf(const QString& windowName);

// A heading of a chapter: its level (1 for "#"), its text as shown (without the "#" marks and the inline marks
// of code and emphasis), and the anchor given to it by an `<a id="…"></a>` line above it (empty when none).
struct ManualHeading {
    int level = 0;
    QString title;
    QString anchor;
};
// The headings of a chapter's Markdown in their order: the lines that start with one to six "#" and a blank,
// outside fenced code blocks.
QList<ManualHeading> ManualHeadings(const QString& markdown);

// The chapters the contents link to, in their order, each once: the file names of the links to "*.md" files of the
// same folder (an anchor after "#" left out).
QStringList ManualChapters(const QString& contentsMarkdown);

} // namespace qvx
