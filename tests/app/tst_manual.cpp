// The user's manual behind "Справка" and F1: its chapters in the program folder in both languages, the section of
// each window there, F1 in the step windows, the search of the manual's window.
#include "app/forms/help_window.h"
#include "app/forms/main_window.h"
#include "app/forms/manual_help.h"
#include "app/manual.h"
#include "app/startup_data.h"
#include "archive/forms/archive_window.h"
#include "bulletin/forms/bulletin_browser.h"
#include "case/forms/case_text_dialog.h"
#include "editor/forms/letterhead_editor.h"
#include "editor/forms/photo_table_dialog.h"
#include "editor/forms/report_styles_dialog.h"
#include "issue/forms/issue_dialog.h"
#include "platform/program_paths.h"
#include "platform/run_settings.h"
#include "reference/run_state.h"
#include "report/forms/document_parameters_dialog.h"
#include "report/forms/introduction_dialog.h"
#include "report/forms/research_part_dialog.h"
#include "report/forms/snippet_notebook_dialog.h"
#include "support/controls.h"
#include "support/opened_window.h"
#include "support/demo_cases.h"
#include "support/step_run.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "valuation/forms/inspection_dialog.h"
#include "valuation/forms/market_value_dialog.h"
#include "valuation/forms/mileage_correction_dialog.h"
#include "valuation/forms/sale_offers_dialog.h"
#include "valuation/forms/vehicle_data_dialog.h"
#include "widgets/file_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include <functional>
#include <memory>

using namespace qvx;
using test::MainWindowOwner;
using test::Opened;
using test::own;

namespace {

// One window the F1 test opens: its data row name, whether the reference data must include the
// bulletin, how to build the window on the test's run, and the chapter and anchor the manual
// should show. An empty anchor means the chapter without a section.
struct WindowRow {
    const char* name;
    bool needsBulletin;
    std::function<Opened(test::StepRun&)> open;
    const char* file;
    const char* anchor;
};

// The demo market-value case, passed through InUkrainian for a Ukrainian run so that the window
// shows the case in the run's language.
CaseState demoCase(bool ukr)
{
    return ukr ? InUkrainian(DemoMarketValueCase()).data : DemoMarketValueCase().data;
}

// The step windows of the navigation toolbar, windows they open, and one without a section of its own.
const QList<WindowRow>& windows()
{
    // Built once on the first call and shared by the data and test functions, which index it by
    // row. Each open lambda runs again for each row that uses it.
    static const QList<WindowRow> rows{
        {"main window", false,
         [](test::StepRun& run) {
             // The owner is shared through the Opened value, so the run copy and the window stay
             // alive as long as the test keeps it. The window is built over the owner's run.
             auto owner = std::make_shared<MainWindowOwner>();
             owner->run = test::WholeRun(run);
             owner->window = std::make_unique<MainWindow>(*owner->run);
             return Opened{owner, owner->window.get()};
         },
         "main-window.md", "main-window"},
        {"vehicle", false,
         [](test::StepRun& run) {
             // Windows that need a filled case get the demo one first. Rows without this step open
             // over whatever case the run already has.
             run.Case = demoCase(run.Settings.Ukr);
             return own(new VehicleDataDialog(run.Case, run.Reference, run.Settings));
         },
         "vehicle.md", "vehicle-data"},
        {"introduction", false,
         [](test::StepRun& run) { return own(new IntroductionDialog(run.Case, run.Reference, run.Settings)); },
         "introduction.md", "introduction"},
        {"calculation", false,
         [](test::StepRun& run) {
             run.Case = demoCase(run.Settings.Ukr);
             return own(new MarketValueDialog(run.Case, run.Reference, run.Settings));
         },
         "calculation.md", "market-value"},
        {"inspection", false,
         [](test::StepRun& run) { return own(new InspectionDialog(run.Case, run.Reference, run.Settings)); },
         "vehicle.md", "inspection"},
        {"mileage correction", false,
         [](test::StepRun& run) {
             run.Case = demoCase(run.Settings.Ukr);
             return own(new MileageCorrectionDialog(run.Case, run.Reference, run.Settings));
         },
         "coefficients.md", "mileage-correction"},
        {"offers for sale", false, [](test::StepRun& run) { return own(new SaleOffersDialog(run.Case)); }, "offers.md",
         "sale-offers"},
        {"bulletin", true,
         [](test::StepRun& run) {
             run.Case = demoCase(run.Settings.Ukr);
             return own(new BulletinBrowser(run.Case, run.Reference, run.Settings));
         },
         "bulletin.md", "bulletin-browser"},
        {"photo table", false, [](test::StepRun&) { return own(new PhotoTableDialog(CasePhotoList())); },
         "conclusion.md", "photo-table"},
        {"research part", false,
         [](test::StepRun& run) {
             run.Case = demoCase(run.Settings.Ukr);
             return own(
                 new ResearchPartDialog(ResearchPartDialog::Start::Research, run.Case, run.Reference, run.Settings));
         },
         "conclusion.md", "research-part"},
        {"document parameters", false,
         [](test::StepRun& run) { return own(new DocumentParametersDialog(run.Case, run.Settings)); }, "conclusion.md",
         "document-parameters"},
        {"archive", false,
         [](test::StepRun&) {
             ArchiveLocation location;
             // The archive file goes in the user data folder, which is the slot's temporary
             // folder.
             location.file = ProgramPaths::userDataDir() + QStringLiteral("/archive.sqlite");
             return own(new ArchiveWindow(location));
         },
         "archive.md", "archive"},
        {"notebook", false, [](test::StepRun& run) { return own(new SnippetNotebookDialog(run.Settings)); },
         "conclusion.md", "notebook"},
        {"letterhead", false, [](test::StepRun& run) { return own(new LetterheadEditor(QByteArray(), run.Settings)); },
         "conclusion.md", "letterhead"},
        {"options", false,
         [](test::StepRun& run) {
             // Static, so it outlives the lambda that opens the dialog over it; it is reset to the
             // defaults at each opening.
             static StyleCatalogue catalogue;
             catalogue = StyleCatalogue::defaults();
             return own(new ReportStylesDialog(catalogue, nullptr, run.Settings));
         },
         "conclusion.md", "styles"},
        {"issue", false, [](test::StepRun&) { return own(new IssueDialog({QStringLiteral("№ 01/08")}, nullptr)); },
         "output.md", "issue"},
        {"case text, no section", false, [](test::StepRun&) { return own(new CaseTextDialog); }, "index.md", ""},
    };
    return rows;
}

// The manual's window on the screen (whichever ManualHelp opened it).
HelpWindow* shownHelp()
{
    // Returns the first visible HelpWindow among the top-level widgets. Hidden ones are passed
    // over, and nullptr means none is shown.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* help = qobject_cast<HelpWindow*>(w); help && help->isVisible()) {
            return help;
        }
    }
    return nullptr;
}

// The heading block of the document that carries the anchor; an invalid block when none does.
QTextBlock anchoredBlock(const QTextDocument* document, const QString& anchor)
{
    // Anchor names are kept on the character formats of fragments, so every fragment of every
    // block is examined. The first block that carries the name is returned.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(anchor)) {
                return block;
            }
        }
    }
    return {};
}

QString readText(const QString& path)
{
    // The manual's Markdown files are read as UTF-8.
    return QString::fromUtf8(test::readFile(path));
}

// The manual's folder of a language in the demo program folder of that language.
QString manualFolder(bool ukr)
{
    // Built from the demo folder alone, independently of ManualFolder, so the test can compare the
    // two.
    return test::demoProgramDir(ukr) + (ukr ? QStringLiteral("/doc/manual/uk") : QStringLiteral("/doc/manual/ru"));
}

} // namespace

// Each slot gets a new user folder, Ok for every message box and file dialogs that return no path;
// cleanup resets these seams.
class TestManual : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void headingsAsTheReaderSeesThem_data();
    void headingsAsTheReaderSeesThem();
    void chaptersAreInTheProgramFolder_data();
    void chaptersAreInTheProgramFolder();
    void everySectionIsInBothLanguages();
    void f1OpensTheWindowsSection_data();
    void f1OpensTheWindowsSection();
    void searchGoesThroughTheChapters();

private:
    std::unique_ptr<QTemporaryDir> m_user;
};

void TestManual::init()
{
    m_user = std::make_unique<QTemporaryDir>();
    test::answerWith(QMessageBox::Ok);
    FileDialogs::setAnswerer(
        [](FileDialogs::Mode, const QString&, const QString&, const QString&) { return QString(); });
}

void TestManual::cleanup()
{
    test::ResetTestSeams();
    m_user.reset();
}

void TestManual::headingsAsTheReaderSeesThem_data()
{
    QTest::addColumn<QString>("markdown");
    // An empty anchor means no anchor belongs to the heading.
    QTest::addColumn<QStringList>("headings"); // "level|title|anchor"
    QTest::newRow("anchor over its heading") << "<a id=\"vehicle-data\"></a>\n## Окно «Метрики» (F5)\n"
                                             << QStringList{"2|Окно «Метрики» (F5)|vehicle-data"};
    // A blank line in between keeps the anchor with the heading, and the closing hashes are not
    // part of the title.
    QTest::newRow("blank line between") << "<a name=\"x\"></a>\n\n# Заголовок ##\ntext" << QStringList{"1|Заголовок|x"};
    // Text between the anchor and the heading drops the anchor.
    QTest::newRow("a paragraph ends the wait")
        << "<a id=\"lost\"></a>\nСначала текст.\n## Раздел" << QStringList{"2|Раздел|"};
    // Lines inside backtick and tilde fences are neither headings nor anchors, and backticks and
    // asterisks are removed from a heading's title.
    QTest::newRow("code fences keep their lines")
        << "```sh\n# a comment\n<a id=\"no\"></a>\n```\n### `quorvex-cli` и **ключи**\n~~~\n## no\n~~~\n"
        << QStringList{"3|quorvex-cli и ключи|"};
    // No space after the hash, an indent of four spaces, and seven hashes: none of these makes a
    // heading.
    QTest::newRow("not headings") << "#hashtag\n    # indented code\n####### seven\n" << QStringList{};
}

// The headings and anchors the manual's window gives the page are those the Markdown reader makes headings of.
void TestManual::headingsAsTheReaderSeesThem()
{
    QFETCH(QString, markdown);
    QFETCH(QStringList, headings);
    QStringList found;
    for (const ManualHeading& h : ManualHeadings(markdown)) {
        // The second arg fills %2 and %3 together; a level-2 heading "Раздел" with no anchor gives
        // "2|Раздел|".
        found << QStringLiteral("%1|%2|%3").arg(h.level).arg(h.title, h.anchor);
    }
    QCOMPARE(found, headings);
    // Qt's Markdown reader agrees on which lines are headings.
    QTextDocument document;
    document.setMarkdown(markdown);
    QStringList blocks;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() > 0) {
            blocks << QStringLiteral("%1|%2").arg(b.blockFormat().headingLevel()).arg(b.text());
        }
    }
    QStringList expected;
    for (const QString& h : headings) {
        // Qt's reader knows nothing of anchors, so only level and title are compared: "2|Раздел|"
        // becomes "2|Раздел".
        expected << h.section(u'|', 0, 1);
    }
    QCOMPARE(blocks, expected);
}

void TestManual::chaptersAreInTheProgramFolder_data()
{
    QTest::addColumn<bool>("ukr");
    QTest::newRow("Russian") << false;
    QTest::newRow("Ukrainian") << true;
}

// The program folder of each language holds the manual: the contents, every chapter it links to, every picture a
// chapter shows, and every link between chapters leads to a chapter and an anchor that are there.
void TestManual::chaptersAreInTheProgramFolder()
{
    QFETCH(bool, ukr);
    test::useDemoProgram(ukr, m_user->path());
    // The program's own lookup of the manual folder and the test's helper must lead to the same
    // place.
    QCOMPARE(QDir(ManualFolder(ukr)).canonicalPath(), QDir(manualFolder(ukr)).canonicalPath());
    const QString folder = ManualFolder(ukr);
    const QStringList chapters = ManualChapters(readText(ManualFile(ukr, QString::fromLatin1(kManualContents))));
    // At least ten chapters, so a contents file that was read wrongly cannot pass with an almost
    // empty list.
    QVERIFY2(chapters.size() >= 10, qPrintable(chapters.join(u' ')));
    // An image link ![text](path); the path, which has no spaces, is captured.
    static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(([^)\\s]+)\\)"));
    // A link to a .md file with an optional #anchor. The look-behind skips image links, and
    // excluding the colon from the target keeps out links with a scheme. For example,
    // [x](vehicle.md#inspection) captures vehicle.md and inspection.
    static const QRegularExpression link(QStringLiteral("(?<!!)\\[[^\\]]*\\]\\(([^)\\s:]+\\.md)(?:#([^)\\s]+))?\\)"));
    // Letters that occur in Russian but not in Ukrainian.
    static const QRegularExpression russianOnly(QStringLiteral("[ыэъёЫЭЪЁ]"));
    // Every problem is collected, so one run reports them all rather than only the first.
    QStringList problems;
    // The contents file is checked as well as every chapter it lists.
    for (const QString& chapter : QStringList{QString::fromLatin1(kManualContents)} + chapters) {
        const QString path = QDir(folder).filePath(chapter);
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        const QString text = readText(path);
        for (auto it = picture.globalMatch(text); it.hasNext();) {
            const QString image = it.next().captured(1);
            if (!QFileInfo(QDir(folder).filePath(image)).isFile()) {
                problems << chapter + QStringLiteral(": no picture ") + image;
            }
        }
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString target = m.captured(1);
            // A link outside the list is reported and its anchor is not looked for, since the
            // target may not exist.
            if (!chapters.contains(target) && target != QLatin1String(kManualContents)) {
                problems << chapter + QStringLiteral(": link to ") + target;
                continue;
            }
            const QList<ManualHeading> headings = ManualHeadings(readText(QDir(folder).filePath(target)));
            // Anchors are checked only for links that carry one.
            if (!m.captured(2).isEmpty() &&
                std::none_of(headings.cbegin(), headings.cend(),
                             [&](const ManualHeading& h) { return h.anchor == m.captured(2); })) {
                problems << chapter + QStringLiteral(": no anchor ") + target + u'#' + m.captured(2);
            }
        }
        // The Ukrainian text has no letter that only Russian has.
        if (ukr) {
            for (auto it = russianOnly.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                // The problem shows about forty characters around the letter.
                problems << chapter + QStringLiteral(": not Ukrainian: ") + text.mid(m.capturedStart() - 20, 40);
            }
        }
    }
    // One failure lists every problem, each on its own line.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n  "))));
}

// Every window's section is there in both languages, and each chapter has the same anchors in both: a section of
// the Russian manual is the same section of the Ukrainian one.
void TestManual::everySectionIsInBothLanguages()
{
    // The anchors of a chapter in one language, in heading order; headings without an anchor are
    // left out.
    const auto anchorsOf = [](bool ukr, const QString& chapter) {
        QStringList anchors;
        for (const ManualHeading& h : ManualHeadings(readText(QDir(manualFolder(ukr)).filePath(chapter)))) {
            if (!h.anchor.isEmpty()) {
                anchors << h.anchor;
            }
        }
        return anchors;
    };
    const QStringList chapters = ManualChapters(readText(manualFolder(false) + u'/' + QLatin1String(kManualContents)));
    // The contents list the same chapters in the same order in both languages.
    QCOMPARE(ManualChapters(readText(manualFolder(true) + u'/' + QLatin1String(kManualContents))), chapters);
    for (const QString& chapter : chapters) {
        // The same anchors in the same order, chapter by chapter.
        QCOMPARE(anchorsOf(true, chapter), anchorsOf(false, chapter));
    }
    for (const ManualWindow& w : ManualWindows()) {
        // Each window's anchor from the program's table is looked for in the Russian chapter. For
        // chapters in the contents, the comparison above carries the check over to the Ukrainian
        // one.
        QVERIFY2(anchorsOf(false, QString::fromLatin1(w.file)).contains(QLatin1String(w.anchor)),
                 qPrintable(QStringLiteral("%1: %2#%3").arg(w.objectName, w.file, w.anchor)));
    }
    QCOMPARE(ManualSectionOf(QStringLiteral("frmRaschet")),
             (ManualSection{QStringLiteral("calculation.md"), QStringLiteral("market-value")}));
    // A window without a section is sent to the contents with no anchor.
    QCOMPARE(ManualSectionOf(QStringLiteral("frmSaveLoad")), (ManualSection{QStringLiteral("index.md"), QString()}));
}

void TestManual::f1OpensTheWindowsSection_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("ukr");
    // Two rows for each window, with the row index as the data because the rows hold lambdas. The
    // vehicle row gives "vehicle, Russian" and "vehicle, Ukrainian".
    for (int i = 0; i < windows().size(); ++i) {
        QTest::addRow("%s, Russian", windows()[i].name) << i << false;
        QTest::addRow("%s, Ukrainian", windows()[i].name) << i << true;
    }
}

// F1 in a window opens the manual's window in the run's language at that window's section: the page is the
// chapter, the section's heading carries the anchor, the window's title is in the run's language.
void TestManual::f1OpensTheWindowsSection()
{
    QFETCH(int, row);
    QFETCH(bool, ukr);
    const WindowRow& w = windows()[row];
    const test::MessageLanguage language(ukr);
    test::useDemoProgram(ukr, m_user->path());
    test::StepRun run;
    QString error;
    QVERIFY2(LoadRunSettings(run.Settings, &error), qPrintable(error));
    // The bulletin is loaded only for the rows that need it. Any startup message fails the row,
    // and the first one is shown.
    const QList<StartupMessage> messages = test::LoadReference(run, w.needsBulletin);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.value(0).text));
    // The settings read from the demo program must give the language of that demo program.
    QCOMPARE(run.Settings.Ukr, ukr);

    ManualHelp help(ukr);
    // Keys are watched before the window opens, so F1 pressed in the window reaches the manual.
    help.watchKeys();
    // Kept to the end of the slot, since it holds the window and whatever the window needs.
    const Opened opened = w.open(run);
    opened.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(opened.window));
    QWidget* focus = opened.window->focusWidget();
    // F1 goes where the user's key would go: to the focused control, or else to the window.
    QTest::keyClick(focus ? focus : opened.window, Qt::Key_F1);

    // Found among the top-level widgets, whichever object opened it.
    HelpWindow* manual = shownHelp();
    QVERIFY(manual);
    QCOMPARE(manual->windowTitle(), ukr ? QStringLiteral("Посібник користувача — Quorvex")
                                        : QStringLiteral("Руководство пользователя — Quorvex"));
    const QUrl source = manual->source();
    QCOMPARE(QFileInfo(source.toLocalFile()).fileName(), QString::fromLatin1(w.file));
    QCOMPARE(QFileInfo(source.toLocalFile()).absolutePath(), QFileInfo(manualFolder(ukr)).absoluteFilePath());
    // The fragment is the window's anchor, which is empty for the row without a section.
    QCOMPARE(source.fragment(), QString::fromLatin1(w.anchor));
    // True only when the anchor string is non-empty.
    if (*w.anchor) {
        // The anchor is on the heading that follows it in the Markdown.
        const QTextBlock block = anchoredBlock(manual->browser()->document(), QString::fromLatin1(w.anchor));
        QVERIFY(block.isValid());
        QVERIFY(block.blockFormat().headingLevel() > 0);
        QString title;
        // If several headings carry the anchor, the last one gives the expected title.
        for (const ManualHeading& h : ManualHeadings(readText(source.toLocalFile()))) {
            if (h.anchor == QLatin1String(w.anchor)) {
                title = h.title;
            }
        }
        // Whitespace in the block's text is collapsed before it is compared with the title.
        QCOMPARE(block.text().simplified(), title);
    }
}

// The find box looks past the page shown: a word of another chapter opens it with the word selected, Shift+F3
// comes back the other way round, and a word the manual does not have is said to be missing.
void TestManual::searchGoesThroughTheChapters()
{
    test::useDemoProgram(false, m_user->path());
    HelpWindow window(false);
    window.show();
    // The search starts from the contents page.
    window.showSection({QString::fromLatin1(kManualContents), QString()});
    auto* find = test::control<QLineEdit>(window, "edtFind");
    // The first chapter with the word is the one on issuing; the last one, on the command line, has it too.
    find->setText(QStringLiteral("pkcs"));
    QVERIFY(window.findNext());
    QCOMPARE(QFileInfo(window.source().toLocalFile()).fileName(), QStringLiteral("output.md"));
    QCOMPARE(window.browser()->textCursor().selectedText().toLower(), QStringLiteral("pkcs"));
    const QString page = window.browser()->document()->toPlainText();
    // Every occurrence on the page is highlighted, whatever its letter case.
    QCOMPARE(window.browser()->extraSelections().size(), page.count(QStringLiteral("pkcs"), Qt::CaseInsensitive));
    // The cursor's position is at the end of the selected word.
    const int first = window.browser()->textCursor().position();
    QVERIFY(window.findNext());
    QVERIFY(window.browser()->textCursor().position() > first);
    QVERIFY(window.findNext(true));
    // Searching backwards from the second place comes back to the first.
    QCOMPARE(window.browser()->textCursor().position(), first);
    // Back past the first place: round through the contents to the last chapter that has it, at its last place.
    QVERIFY(window.findNext(true));
    QCOMPARE(QFileInfo(window.source().toLocalFile()).fileName(), QStringLiteral("cli.md"));
    // The cursor sits at the end of the last occurrence: if the word is found at 120, the position
    // is 124, since the word has four letters.
    QCOMPARE(window.browser()->textCursor().position(),
             window.browser()->document()->toPlainText().lastIndexOf(QStringLiteral("pkcs"), -1, Qt::CaseInsensitive) +
                 4);
    // A found word leaves the result label empty.
    QVERIFY(test::control<QLabel>(window, "lblFindResult")->text().isEmpty());

    find->setText(QStringLiteral("щзщзщз"));
    // A word the manual does not have makes findNext return false and fills the result label.
    QVERIFY(!window.findNext());
    QVERIFY(!test::control<QLabel>(window, "lblFindResult")->text().isEmpty());
}

QTEST_MAIN(TestManual)
#include "tst_manual.moc"
