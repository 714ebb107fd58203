// The window of the user's manual ("Руководство пользователя — Quorvex"): the chapters in the run's language with
// their contents, a search through the whole manual, back, forward and the contents page.
#pragma once

#include "app/manual.h"

#include <QHash>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace qvx {

class HelpWindow : public QWidget {
    Q_OBJECT

public:
    // The manual of the language (Ukrainian with `ukr`), read from the program folder.
    explicit HelpWindow(bool ukr, QWidget* parent = nullptr);

    // Shows the chapter and scrolls to the section; a place the manual does not have shows what is missing.
    void showSection(const ManualSection& section);
    // The place shown: the chapter's file with the section's anchor as its fragment.
    QUrl source() const;
    // The page's text browser (its document, its selection).
    QTextBrowser* browser() const { return txtManual; }

    // Looks for the find box's text from the selection on, through the chapters after this one and round to it
    // again (backwards with `backward`), and selects what it finds; false when the manual does not have it.
    bool findNext(bool backward = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The contents: each chapter with its sections that have anchors.
    void fillContents();
    // After a chapter is shown: its headings get their anchors, the section is scrolled to, the contents follow
    // and the find box's text is marked.
    void chapterShown(const QUrl& url);
    void markMatches();
    // The chapter file a URL of the browser shows.
    QString chapterOf(const QUrl& url) const;
    // Whether a chapter's text holds the word (its text as shown, without the Markdown's marks).
    bool chapterHas(const QString& chapter, const QString& word);

    bool m_ukr;
    QString m_folder;
    QStringList m_chapters; // the contents first, then the chapters in its order
    QHash<QString, QString> m_chapterTexts;

    QPushButton* btnBack = nullptr;
    QPushButton* btnForward = nullptr;
    QPushButton* btnHome = nullptr;
    QLineEdit* edtFind = nullptr;
    QPushButton* btnFindPrevious = nullptr;
    QPushButton* btnFindNext = nullptr;
    QLabel* lblFindResult = nullptr;
    QSplitter* splMain = nullptr;
    QTreeWidget* tvContents = nullptr;
    QTextBrowser* txtManual = nullptr;
    QLabel* lblFacts = nullptr;
};

} // namespace qvx
