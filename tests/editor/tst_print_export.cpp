// Tests of "Печать" (F9) with "Печать" and "Настройка", of the preview window and of "Экспорт" in the running main
// window: the printer and its dialog answered through their wrappers, a PDF-format printer, LibreOffice played by
// a stand-in, the pages compared with what pdftoppm makes of the PDFs.
#include "app/forms/main_window.h"
#include "app/forms/startup.h"
#include "case/case_file.h"
#include "document/page_painter.h"
#include "document/rtf_reader.h"
#include "document/style_formats.h"
#include "document/text_document_sink.h"
#include "editor/forms/document_output.h"
#include "editor/forms/page_view.h"
#include "editor/forms/print_preview_dialog.h"
#include "editor/forms/print_dialogs.h"
#include "platform/case_folder.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "support/controls.h"
#include "support/pdf_check.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

using namespace qvx;

namespace {

// A stand-in for LibreOffice: its arguments to $QVX_FAKE_LOG, then as $QVX_FAKE_MODE says (ok, empty, fail,
// hang).
const char* const kFakeOffice = R"(#!/bin/sh
log="$QVX_FAKE_LOG"
for a in "$@"; do printf '%s\n' "$a"; done > "$log"
outdir=; prev=; last=; ext=
for a in "$@"; do
    [ "$prev" = "--outdir" ] && outdir="$a"
    case "$a" in docx|odt) ext="$a";; esac
    prev="$a"; last="$a"
done
case "$QVX_FAKE_MODE" in
ok) printf "PK $ext" > "$outdir/$(basename "$last" .rtf).$ext";;
fail) exit 1;;
hang) sleep 300 & wait;;
esac
exit 0
)";

// The share of pixels of two page images whose grey differs clearly from every pixel around the same place in the
// other: two rasterisers may put an edge a pixel apart, a missing or misplaced line or word differs.
double differingShare(const QImage& a, const QImage& b)
{
    // Pages of different pixel size count as wholly different and give 1, so a page rendered at
    // another resolution always fails the callers' limit of 0.01.
    if (a.size() != b.size()) {
        return 1;
    }
    // Both pages are reduced to 8-bit grey, one byte per pixel, so a colour difference only counts
    // as far as it changes the grey value.
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    // Counts the pixels of `a` that find no close match in `b`; the count and the pixel total are
    // both 64-bit, so large renders cannot overflow the ratio.
    qint64 differing = 0;
    for (int y = 0; y < ga.height(); ++y) {
        const uchar* row = ga.constScanLine(y);
        for (int x = 0; x < ga.width(); ++x) {
            // A pixel matches when any pixel of the 3×3 block around the same place in `b` has a
            // grey within 96 of it. For example, black text (0) beside an edge shifted one pixel
            // still finds black next to it, but white (255) where `b` has only black around it
            // does not.
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy) {
                // Rows outside `b` are skipped, so pixels on the top and bottom rows are compared
                // against two rows of `b` only.
                if (y + dy < 0 || y + dy >= gb.height()) {
                    continue;
                }
                const uchar* other = gb.constScanLine(y + dy);
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    // The x bound is checked before the scanline is indexed, and both loops stop
                    // at the first match.
                    matched = x + dx >= 0 && x + dx < gb.width() && std::abs(row[x] - other[x + dx]) <= 96;
                }
            }
            // The bool converts to 0 or 1, so each unmatched pixel adds exactly one.
            differing += !matched;
        }
    }
    // For example, 1000×1000 pages with 5000 unmatched pixels give 0.005, which passes the
    // callers' limit of 0.01.
    return double(differing) / (qint64(ga.width()) * ga.height());
}

} // namespace

// Receives the files the export opens in the user's program.
class Opener : public QObject {
    Q_OBJECT

public:
    // URLs are kept in the order they were opened, and the tests compare the whole list. So each
    // export or folder link that opens something adds exactly one entry.
    QList<QUrl> opened;

public slots:
    // This must stay a slot with this name: QDesktopServices::setUrlHandler is given the method
    // name "open" and calls it by name.
    void open(const QUrl& url) { opened << url; }
};

// Each test starts from init() with a new temporary user folder, run state and shown main window.
// The message-box, file-dialog and printer-dialog seams record every question in the members below
// and answer from queues the test fills first.
class TestPrintExport : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests. It checks for the PDF tools and routes file URLs to m_opener for
    // the whole run.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    // With no printer installed, F9 shows the error message and opens no print dialog.
    void noPrinter();
    void cancelPrintsNothing();
    // Printing a page range keeps the page numbers of the whole document in the headers; it also
    // covers copies, collated and not.
    void pageRangeKeepsTheNumbers();
    void setupThenF9();
    void failingPrinter();
    void cancelledJob();
    void emptyDocumentHasNoPages();
    void previewZoom_data();
    void previewZoom();
    void previewFittedModesAndRealSize();
    void previewKeysAndLabel();
    void previewCommands();
    // The printer's PDF, the exported PDF and the preview are compared page by page as pictures.
    void oneSetOfPages();
    void exportItems();
    void exportBesideTheCase();
    void exportFailuresOfferRtf_data();
    void exportFailuresOfferRtf();
    void ukrainianTexts();
    void editorShowsBorders();

private:
    // Replaces the editor's document with the three-page print/borders.rtf; the preview and
    // page-header checks below rely on it having three pages.
    void loadFixture();
    // Runs `trigger`, and `inside` once the preview window is open; the preview is closed afterwards.
    void withPreview(const std::function<void()>& trigger, const std::function<void(PrintPreviewDialog*)>& inside);
    // Answers are used in the order given, and Ok once the list is empty. Every message shown is
    // kept in m_shown, whatever the answer.
    void answerBoxes(QList<QMessageBox::StandardButton> answers)
    {
        m_answers = answers;
        MessageBoxes::setAnswerer([this](const ShownMessage& m) {
            m_shown << m;
            return m_answers.isEmpty() ? QMessageBox::Ok : m_answers.takeFirst();
        });
    }
    // Each file dialog is recorded as {caption, folder, proposed name}, so the tests read [1] as
    // the folder and [2] as the proposed name. An empty string is returned once the queued paths
    // run out.
    void answerFiles(QStringList paths)
    {
        m_paths = paths;
        FileDialogs::setAnswerer(
            [this](FileDialogs::Mode, const QString& caption, const QString& folder, const QString& proposed) {
                m_dialogs << QStringList{caption, folder, proposed};
                return m_paths.isEmpty() ? QString() : m_paths.takeFirst();
            });
    }
    // The printer dialog: print into a PDF file (when given), with the pages and copies chosen.
    void answerPrinter(const QString& pdf, int from = 0, int to = 0, bool accept = true, int copies = 1,
                       bool collate = false)
    {
        // The record is taken before any setting is changed, so it holds what the dialog opened
        // with. That is why the tests can check the copy count and range of a new dialog.
        // Capturing by value keeps the arguments after the call returns.
        PrintDialogs::setDialogAnswerer([=, this](QPrinter* printer, bool setup) {
            m_printDialogs << std::make_tuple(setup, printer->copyCount(), int(printer->printRange()),
                                              printer->outputFileName());
            // The copy count is changed only for values above 1, so the default keeps whatever the
            // printer already had.
            if (copies > 1) {
                printer->setCopyCount(copies);
                printer->setCollateCopies(collate);
            }
            // An empty `pdf` leaves the printer's output as it is; setupThenF9 relies on this to
            // confirm the settings kept from "Настройка".
            if (!pdf.isEmpty()) {
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setOutputFileName(pdf);
            }
            // `from` of 0 keeps the range the dialog opened with; otherwise the pages from..to are
            // printed, counted from 1.
            if (from > 0) {
                printer->setPrintRange(QPrinter::PageRange);
                printer->setFromTo(from, to);
            }
            // false acts as the dialog being cancelled; init() installs this answer so that no
            // test prints by accident.
            return accept;
        });
    }
    // simplified() collapses all whitespace, so a page that is blank or absent gives an empty
    // string.
    QString pdfText(const QString& path, int page) { return test::pdfPageText(path, page).simplified(); }
    // The words of a page above its print area, one blank apart: the page header.
    QString pdfHeader(const QString& path, int page)
    {
        QStringList words;
        for (const test::PdfWord& w : test::pdfWords(path)) {
            // 15 mm in PDF points is 15 × 72 / 25.4 ≈ 42.5, so only the words ending within the
            // top 15 mm of that page are kept. A page beyond the end of the PDF gives an empty
            // string.
            if (w.page == page && w.yMax < 15 * 72 / 25.4) {
                words << w.text;
            }
        }
        return words.join(u' ');
    }

    // init() replaces this for each test; the old QTemporaryDir removes its folder when it is
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_user;
    std::unique_ptr<RunState> m_run;
    // MainWindow is built over *m_run, so cleanup() destroys it before the run state.
    std::unique_ptr<MainWindow> m_window;
    QList<ShownMessage> m_shown;
    QList<QMessageBox::StandardButton> m_answers;
    QStringList m_paths;
    // One entry per file dialog, in the form {caption, folder, proposed name}, as answerFiles
    // records them.
    QList<QStringList> m_dialogs;
    // Holds the setup flag, the copy count, the print range as an int and the output file name,
    // read with std::get<0> to std::get<3>.
    QList<std::tuple<bool, int, int, QString>> m_printDialogs;
    // This object is the URL handler for the whole run; as a member it lives as long as the
    // handler is registered.
    Opener m_opener;
    // true when every PDF tool is present. Tests that need the tools skip; the others leave out
    // their PDF checks.
    bool m_pdfTools = false;
};

void TestPrintExport::initTestCase()
{
    // An empty name from missingPdfTool means all the tools were found.
    m_pdfTools = test::missingPdfTool().isEmpty();
    // Every file URL opened through QDesktopServices goes to m_opener, so exports record what they
    // open and start no program.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opener, "open");
}

void TestPrintExport::cleanupTestCase()
{
    // The handler is removed before the test object, and with it m_opener, is destroyed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void TestPrintExport::init()
{
    m_user = std::make_unique<QTemporaryDir>();
    // The roots are set before LoadProgramData so that the program reads its data from the test
    // program folder and writes user data to this test's temporary folder.
    ProgramPaths::setRoots(test::programDir(), m_user->path());
    m_shown.clear();
    m_dialogs.clear();
    m_printDialogs.clear();
    m_opener.opened.clear();
    // Defaults for every test: boxes are answered Ok, file dialogs get no path, printers are
    // reported present and the printer dialog is refused. Tests change whichever they need.
    answerBoxes({});
    answerFiles({});
    PrintDialogs::setPrintersAnswerer([] { return true; });
    answerPrinter(QString(), 0, 0, false);
    m_run = std::make_unique<RunState>();
    QVERIFY(LoadProgramData(*m_run, nullptr));
    m_window = std::make_unique<MainWindow>(*m_run);
    m_window->show();
    // A wait that fails here stops the test before any test body runs against a window that never
    // became active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get())); // its first activation shows the welcome document
}

void TestPrintExport::cleanup()
{
    // The window is destroyed first because it refers to *m_run and may use the seams while it
    // closes; the run state goes last.
    m_window.reset();
    test::ResetTestSeams();
    m_run.reset();
}

void TestPrintExport::loadFixture()
{
    // The editor is the parent, so the document is deleted with the editor and not by this
    // function.
    auto* doc = new QTextDocument(m_window->editor());
    // The fixture's styles are merged into the window's catalogue, and the document is filled from
    // the RTF; this must succeed before the document is set.
    QVERIFY(documentFromRtf(test::readFile(QDir(test::testDataDir()).filePath(QStringLiteral("print/borders.rtf"))),
                            doc, &m_window->catalogue(), RtfStyles::Merge));
    // The fixture only reaches the editor if reading succeeded, because a failed QVERIFY returns
    // from loadFixture first.
    m_window->editor()->setDocument(doc);
}

void TestPrintExport::withPreview(const std::function<void()>& trigger,
                                  const std::function<void(PrintPreviewDialog*)>& inside)
{
    bool seen = false;
    // `trigger` does not return while the preview is open, so the check is queued first. The zero
    // timer then fires inside the preview's own event loop.
    QTimer::singleShot(0, this, [&] {
        PrintPreviewDialog* preview = m_window->output()->previewWindow();
        // If no preview exists, this failure returns from the lambda before the guard is made, and
        // `seen` stays false for the check after `trigger`.
        QVERIFY(preview);
        seen = true;
        // Whatever happens inside, the window closes.
        const auto close = qScopeGuard([preview] { preview->reject(); });
        // The preview is activated before `inside` runs, so the keys sent to its window reach its
        // focus widget and not the main window.
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        preview->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(preview));
        inside(preview);
    });
    trigger();
    // Fails when `trigger` returned without ever opening a preview.
    QVERIFY(seen);
    // Once the preview is closed, the output must no longer hold it.
    QVERIFY(!m_window->output()->previewWindow());
}

void TestPrintExport::noPrinter()
{
    loadFixture();
    // The printer dialog is still answered with a PDF file, so that if it opened by mistake it
    // would be recorded in m_printDialogs.
    PrintDialogs::setPrintersAnswerer([] { return false; });
    answerPrinter(m_user->filePath(QStringLiteral("x.pdf")));
    QTest::keyClick(m_window.get(), Qt::Key_F9);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, QMessageBox::Critical);
    QCOMPARE(m_shown[0].title, QStringLiteral("Возникла проблема..."));
    QCOMPARE(m_shown[0].text, QStringLiteral("В системе не установлено ни одного принтера.\nРаспечатка невозможна."));
    QVERIFY(m_printDialogs.isEmpty());
}

void TestPrintExport::cancelPrintsNothing()
{
    loadFixture();
    const QString pdf = m_user->filePath(QStringLiteral("cancel.pdf"));
    // The dialog is answered with a PDF path but refused, so any file written would come from
    // printing despite Cancel.
    answerPrinter(pdf, 0, 0, false);
    test::action(*m_window, "miPrint")->trigger();
    QCOMPARE(m_printDialogs.size(), 1);
    QVERIFY(!QFileInfo::exists(pdf));
    QVERIFY(m_shown.isEmpty());
}

void TestPrintExport::pageRangeKeepsTheNumbers()
{
    // pdfinfo and pdftoppm are needed to read the result back, so the test cannot run without
    // them.
    if (!m_pdfTools) {
        QVX_PEER_MISSING("poppler-utils are not installed");
    }
    loadFixture();
    const QString pdf = m_user->filePath(QStringLiteral("range.pdf"));
    // Pages 2 to 3 of the three-page fixture.
    answerPrinter(pdf, 2, 3);
    QTest::keyClick(m_window.get(), Qt::Key_F9);
    QVERIFY(m_shown.isEmpty());
    // The dialog opened with one copy of all pages; the job has the program's title.
    QCOMPARE(m_printDialogs.size(), 1);
    // std::get<1> is the copy count and std::get<2> the print range, both as the dialog opened.
    QCOMPARE(std::get<1>(m_printDialogs[0]), 1);
    QCOMPARE(std::get<2>(m_printDialogs[0]), int(QPrinter::AllPages));
    QCOMPARE(m_window->output()->printer()->docName(), QStringLiteral("Quorvex printing..."));
    QVERIFY(QProcess::execute(QStringLiteral("pdfinfo"), {pdf}) == 0);
    // The first page of the PDF is page 2 of the document, and its header still says so.
    QCOMPARE(pdfHeader(pdf, 1), QStringLiteral("- 2 из 3 -"));
    QCOMPARE(pdfHeader(pdf, 2), QStringLiteral("- 3 из 3 -"));
    // Only two pages were printed, so a third page of the PDF has no text.
    QVERIFY(pdfText(pdf, 3).isEmpty());

    // The next print opens with all pages again; copies the printer cannot make are printed one after another.
    answerPrinter(pdf, 0, 0, true, 2, false);
    // Two uncollated copies give pages 1,1,2,2,3,3. The document's first page has no header, so
    // the first two entries below are empty.
    QTest::keyClick(m_window.get(), Qt::Key_F9);
    QCOMPARE(std::get<2>(m_printDialogs[1]), int(QPrinter::AllPages));
    QStringList headers;
    for (int page = 1; page <= 6; ++page) {
        headers << pdfHeader(pdf, page);
    }
    QCOMPARE(headers, (QStringList{QString(), QString(), QStringLiteral("- 2 из 3 -"), QStringLiteral("- 2 из 3 -"),
                                   QStringLiteral("- 3 из 3 -"), QStringLiteral("- 3 из 3 -")}));
    // Collated copies give pages 1,2,3,1,2,3: page 3 of the PDF is page 3, page 4 is page 1 again
    // with no header, and there is no seventh page.
    answerPrinter(pdf, 0, 0, true, 2, true);
    QTest::keyClick(m_window.get(), Qt::Key_F9);
    QCOMPARE(std::get<1>(m_printDialogs[2]), 1); // each print opens with one copy
    QCOMPARE(pdfHeader(pdf, 3), QStringLiteral("- 3 из 3 -"));
    QCOMPARE(pdfHeader(pdf, 4), QString());
    QVERIFY(pdfText(pdf, 7).isEmpty());
}

void TestPrintExport::setupThenF9()
{
    loadFixture();
    const QString pdf = m_user->filePath(QStringLiteral("kept.pdf"));
    // "Настройка": the printer and its settings chosen, nothing printed.
    answerPrinter(pdf);
    // "Настройка" opens the dialog with the setup flag and prints nothing, even though the answer
    // sets a PDF file.
    test::action(*m_window, "miPrinterSetup")->trigger();
    QCOMPARE(m_printDialogs.size(), 1);
    QVERIFY(std::get<0>(m_printDialogs[0]));
    QVERIFY(!QFileInfo::exists(pdf));
    // F9: the dialog opens with those settings; confirmed as they are, the document prints once.
    answerPrinter(QString());
    QTest::keyClick(m_window.get(), Qt::Key_F9);
    QCOMPARE(m_printDialogs.size(), 2);
    QVERIFY(!std::get<0>(m_printDialogs[1]));
    QCOMPARE(std::get<3>(m_printDialogs[1]), pdf);
    QVERIFY(QFileInfo::exists(pdf));
    // Without the PDF tools only the file's existence is checked.
    if (m_pdfTools) {
        QCOMPARE(pdfHeader(pdf, 3), QStringLiteral("- 3 из 3 -"));
        QVERIFY(pdfText(pdf, 4).isEmpty());
    }
}

void TestPrintExport::failingPrinter()
{
    loadFixture();
    // The folder does not exist, so writing the PDF fails and the message names the file.
    answerPrinter(QStringLiteral("/nonexistent/folder/x.pdf"));
    QTest::keyClick(m_window.get(), Qt::Key_F9);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, QMessageBox::Critical);
    QCOMPARE(m_shown[0].text, QStringLiteral("Не удалось напечатать документ.\nНе удается записать файл "
                                             "\"/nonexistent/folder/x.pdf\"."));
}

void TestPrintExport::cancelledJob()
{
    loadFixture();
    // A long job: three hundred copies of three pages.
    const QString pdf = m_user->filePath(QStringLiteral("long.pdf"));
    // The existing content "old" shows whether the cancelled job wrote over the file of the same
    // name.
    test::writeFile(pdf, "old");
    answerPrinter(pdf, 0, 0, true, 300, true);
    bool cancelled = false;
    // F9 does not return until printing ends, so a 20 ms timer looks for the progress window from
    // inside that wait.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* progress = m_window->findChild<QProgressDialog*>(QStringLiteral("dlgPrintProgress"));
        // `cancelled` makes the click happen only once, even though the timer keeps firing until
        // F9 returns.
        if (progress && progress->isVisible() && !cancelled) {
            const QList<QPushButton*> buttons = progress->findChildren<QPushButton*>();
            QCOMPARE(buttons.size(), 1);
            QCOMPARE(buttons[0]->text(), QStringLiteral("Отмена"));
            cancelled = true;
            QTest::mouseClick(buttons[0], Qt::LeftButton);
        }
    });
    poll.start(20);
    // For 300 collated copies of three pages, printing lasts long enough for the timer to find the
    // progress window.
    QTest::keyClick(m_window.get(), Qt::Key_F9);
    poll.stop();
    QVERIFY(cancelled);
    QVERIFY(m_shown.isEmpty());
    // Nothing half-written; the file of that name as it was.
    QCOMPARE(test::readFile(pdf), QByteArray("old"));
    // QDir::Hidden includes hidden files, so any leftover file with "long" in its name, such as a
    // partly written temporary, would make the list longer than one.
    QCOMPARE(QDir(m_user->path()).entryList({QStringLiteral("*long*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("long.pdf")});
}

void TestPrintExport::emptyDocumentHasNoPages()
{
    // The welcome document shown at activation is cleared, and text of only blanks and line breaks
    // takes its place.
    m_window->editor()->clear();
    m_window->editor()->setPlainText(QStringLiteral("\n  \n"));
    answerPrinter(m_user->filePath(QStringLiteral("empty.pdf")));
    QTest::keyClick(m_window.get(), Qt::Key_F9);
    // No print dialog opens, and no message is shown either.
    QVERIFY(m_printDialogs.isEmpty());
    QVERIFY(m_shown.isEmpty());
    // Preview opens no window (were it to open, it is closed and noticed).
    bool opened = false;
    // If preview opened a modal window, the zero timer would fire inside it and close it, so the
    // test ends instead of waiting. With no window, `opened` stays false.
    QTimer::singleShot(0, this, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    test::action(*m_window, "btPreview")->trigger();
    QVERIFY(!opened);
    // Export still writes it.
    const QString rtf = m_user->filePath(QStringLiteral("empty.rtf"));
    answerFiles({rtf});
    test::action(*m_window, "miExportRtf")->trigger();
    // A document with no pages still gives a non-empty RTF file.
    QVERIFY(QFileInfo(rtf).size() > 0);
}

void TestPrintExport::previewZoom_data()
{
    QTest::addColumn<QString>("text");
    // Accepted values are 10 to 500, with an optional % sign and surrounding blanks. A number
    // outside that range, letters, empty text or a doubled % are refused.
    QTest::addColumn<int>("zoom"); // 0: refused
    QTest::newRow("75") << "75" << 75;
    QTest::newRow("75%") << "75%" << 75;
    QTest::newRow(" 500% ") << " 500% " << 500;
    QTest::newRow("10") << "10" << 10;
    QTest::newRow("5") << "5" << 0;
    QTest::newRow("501") << "501" << 0;
    QTest::newRow("abc") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("75%%") << "75%%" << 0;
}

void TestPrintExport::previewZoom()
{
    QFETCH(QString, text);
    QFETCH(int, zoom);
    loadFixture();
    withPreview([this] { test::action(*m_window, "btPreview")->trigger(); },
                [&](PrintPreviewDialog* preview) {
                    auto* view = test::control<PageView>(preview, "pvPages");
                    auto* cmbZoom = test::control<QComboBox>(preview, "cmbZoom");
                    QCOMPARE(preview->windowTitle(), QStringLiteral("Просмотр перед печатью"));
                    QVERIFY(preview->isMaximized());
                    // Typed and entered as the keyboard does: through the window to whatever has the focus.
                    QWindow* window = preview->windowHandle();
                    // Ctrl+A and Backspace clear the box. Each character then goes through the
                    // window to the focused line edit, and toLatin1 is enough because every row's
                    // text is ASCII.
                    const auto typeZoom = [&](const QString& typed, Qt::Key enter) {
                        cmbZoom->lineEdit()->setFocus();
                        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
                        QTest::keyClick(window, Qt::Key_Backspace);
                        for (const QChar ch : typed) {
                            QTest::keyClick(window, ch.toLatin1());
                        }
                        QCOMPARE(cmbZoom->currentText(), typed);
                        QTest::keyClick(window, enter);
                    };
                    // 150 is set first, so a refused value can be seen to leave the zoom at 150.
                    typeZoom(QStringLiteral("150%"), Qt::Key_Return);
                    QCOMPARE(preview->zoomPercent(), 150);
                    // The row's text is entered with the keypad's Enter, while 150 was entered
                    // with Return.
                    typeZoom(text, Qt::Key_Enter);
                    // Enter is the box's: the window stays open.
                    QVERIFY(preview->isVisible());
                    if (zoom > 0) {
                        QVERIFY(m_shown.isEmpty());
                        QCOMPARE(preview->zoomPercent(), zoom);
                    } else {
                        QCOMPARE(m_shown.size(), 1);
                        QCOMPARE(m_shown[0].title, QStringLiteral("Масштаб"));
                        QCOMPARE(m_shown[0].text, QStringLiteral("Требуется значение в интервале [10;500]"));
                        QCOMPARE(m_shown[0].icon, QMessageBox::Critical);
                        QCOMPARE(preview->zoomPercent(), 150);
                    }
                    // The box is rewritten in the form "N%" with the zoom in force. For example, "
                    // 500% " becomes "500%", and a refused "abc" goes back to "150%".
                    QCOMPARE(cmbZoom->currentText(), QString::number(preview->zoomPercent()) + u'%');
                    // Leaving the box applies it too.
                    m_shown.clear();
                    cmbZoom->lineEdit()->setFocus();
                    // The text is set without Enter; moving focus to the page view is what applies
                    // 80.
                    cmbZoom->setEditText(QStringLiteral("80"));
                    view->setFocus();
                    QCOMPARE(preview->zoomPercent(), 80);
                });
}

void TestPrintExport::previewFittedModesAndRealSize()
{
    loadFixture();
    withPreview([this] { test::action(*m_window, "btPreview")->trigger(); },
                [&](PrintPreviewDialog* preview) {
                    auto* view = test::control<PageView>(preview, "pvPages");
                    auto* btnPageWidth = test::control<QToolButton>(preview, "btnPageWidth");
                    auto* cmbZoom = test::control<QComboBox>(preview, "cmbZoom");
                    auto* btnFullPage = test::control<QToolButton>(preview, "btnFullPage");
                    const QRegularExpression percent(QStringLiteral("^\\d+%$"));
                    // In page-width mode the box still shows a number with %, the zoom that mode
                    // worked out.
                    QTest::mouseClick(btnPageWidth, Qt::LeftButton);
                    QCOMPARE(preview->zoomMode(), PrintPreviewDialog::ZoomMode::PageWidth);
                    QVERIFY2(percent.match(cmbZoom->currentText()).hasMatch(), qPrintable(cmbZoom->currentText()));
                    const QRect page = view->pageRect(1);
                    // The page is 24 pixels narrower than the viewport, with 2 pixels of tolerance
                    // for rounding.
                    QVERIFY(std::abs(page.width() - (view->viewport()->width() - 24)) <= 2);
                    QTest::mouseClick(btnFullPage, Qt::LeftButton);
                    QCOMPARE(preview->zoomMode(), PrintPreviewDialog::ZoomMode::FullPage);
                    QVERIFY(percent.match(cmbZoom->currentText()).hasMatch());
                    // In full-page mode the whole first page fits the viewport's height.
                    QVERIFY(view->pageRect(1).height() <= view->viewport()->height());
                    // Choosing the words from the list gives the same, and the box shows the percentage.
                    cmbZoom->setCurrentIndex(cmbZoom->findText(QStringLiteral("По ширине")));
                    emit cmbZoom->activated(cmbZoom->currentIndex());
                    QCOMPARE(preview->zoomMode(), PrintPreviewDialog::ZoomMode::PageWidth);
                    QVERIFY(percent.match(cmbZoom->currentText()).hasMatch());
                    // 100 %: the paper's real size on the screen.
                    cmbZoom->setEditText(QStringLiteral("100%"));
                    QTest::keyClick(cmbZoom->lineEdit(), Qt::Key_Return);
                    // Pixel width divided by dpi gives inches, and times 25.4 gives mm. For
                    // example, 794 pixels at 96 dpi give 210.08 mm.
                    const double mm = view->pageRect(1).width() / double(preview->logicalDpiX()) * 25.4;
                    // At 100 % the page shows as 210 mm wide on the screen, within half a
                    // millimetre.
                    QVERIFY2(std::abs(mm - 210) < 0.5, qPrintable(QString::number(mm)));
                    QVERIFY(m_shown.isEmpty());
                    // The window as a person sees it.
                    preview->grab().save(m_user->filePath(QStringLiteral("preview.png")));
                });
}

void TestPrintExport::previewKeysAndLabel()
{
    loadFixture();
    withPreview([this] { test::action(*m_window, "btPreview")->trigger(); },
                [&](PrintPreviewDialog* preview) {
                    auto* view = test::control<PageView>(preview, "pvPages");
                    auto* lblPage = test::control<QLabel>(preview, "lblPage");
                    auto* btnFirst = test::control<QToolButton>(preview, "btnFirst");
                    auto* btnNext = test::control<QToolButton>(preview, "btnNext");
                    auto* btnLast = test::control<QToolButton>(preview, "btnLast");
                    auto* btnPrior = test::control<QToolButton>(preview, "btnPrior");
                    auto* cmbZoom = test::control<QComboBox>(preview, "cmbZoom");
                    // The fixture has three pages, and the preview opens on the first with "first"
                    // disabled.
                    QCOMPARE(lblPage->text(), QStringLiteral("1 из 3"));
                    QVERIFY(!btnFirst->isEnabled());
                    // PageUp on the first page stays there.
                    QTest::keyClick(view, Qt::Key_PageUp);
                    QCOMPARE(lblPage->text(), QStringLiteral("1 из 3"));
                    QTest::keyClick(view, Qt::Key_PageDown);
                    QCOMPARE(lblPage->text(), QStringLiteral("2 из 3"));
                    // Shift+PageDown does not move to another page, and the label stays at page 2.
                    QTest::keyClick(view, Qt::Key_PageDown, Qt::ShiftModifier);
                    QCOMPARE(lblPage->text(), QStringLiteral("2 из 3"));
                    // Ctrl+PageDown goes to the last page, and "next" is then disabled.
                    QTest::keyClick(view, Qt::Key_PageDown, Qt::ControlModifier);
                    QCOMPARE(lblPage->text(), QStringLiteral("3 из 3"));
                    QVERIFY(!btnNext->isEnabled());
                    QTest::keyClick(view, Qt::Key_PageDown);
                    QCOMPARE(lblPage->text(), QStringLiteral("3 из 3"));
                    QTest::keyClick(view, Qt::Key_PageUp, Qt::ControlModifier);
                    QCOMPARE(lblPage->text(), QStringLiteral("1 из 3"));
                    QTest::mouseClick(btnLast, Qt::LeftButton);
                    QCOMPARE(lblPage->text(), QStringLiteral("3 из 3"));
                    QTest::mouseClick(btnPrior, Qt::LeftButton);
                    QCOMPARE(lblPage->text(), QStringLiteral("2 из 3"));
                    // The keys work from the zoom box as well.
                    cmbZoom->lineEdit()->setFocus();
                    // PageDown sent to the zoom box's line edit still turns the page.
                    QTest::keyClick(cmbZoom->lineEdit(), Qt::Key_PageDown);
                    QCOMPARE(lblPage->text(), QStringLiteral("3 из 3"));
                    // The label follows scrolling.
                    view->setFocus();
                    view->verticalScrollBar()->setValue(0);
                    QCOMPARE(lblPage->text(), QStringLiteral("1 из 3"));
                    const QRect second = view->pageRect(2);
                    // Scrolling 40 pixels past the top of page 2 makes the label show page 2
                    // without any key being pressed.
                    view->verticalScrollBar()->setValue(second.top() + 40);
                    QCOMPARE(lblPage->text(), QStringLiteral("2 из 3"));
                    // Esc closes the window.
                    QTest::keyClick(view, Qt::Key_Escape);
                    // The window may close after the key event returns, so the check retries;
                    // withPreview's guard then only rejects an already closed window.
                    QTRY_VERIFY(!preview->isVisible());
                });
}

void TestPrintExport::previewCommands()
{
    loadFixture();
    const QString printed = m_user->filePath(QStringLiteral("from-preview.pdf"));
    const QString saved = m_user->filePath(QStringLiteral("saved.pdf"));
    // "Печать…" goes through the printer dialog into `printed`, and "Сохранить как PDF…" asks the
    // file dialog, which answers `saved`.
    answerPrinter(printed);
    answerFiles({saved});
    withPreview([this] { test::action(*m_window, "btPreview")->trigger(); },
                [&](PrintPreviewDialog* preview) {
                    auto* btnPrint = test::control<QToolButton>(preview, "btnPrint");
                    auto* btnSavePdf = test::control<QToolButton>(preview, "btnSavePdf");
                    auto* btnClose = test::control<QToolButton>(preview, "btnClose");
                    auto* btnFullPage = test::control<QToolButton>(preview, "btnFullPage");
                    auto* btnPageWidth = test::control<QToolButton>(preview, "btnPageWidth");
                    auto* btnFirst = test::control<QToolButton>(preview, "btnFirst");
                    auto* btnPrior = test::control<QToolButton>(preview, "btnPrior");
                    auto* btnNext = test::control<QToolButton>(preview, "btnNext");
                    auto* btnLast = test::control<QToolButton>(preview, "btnLast");
                    QCOMPARE(btnPrint->text(), QStringLiteral("Печать…"));
                    QCOMPARE(btnSavePdf->text(), QStringLiteral("Сохранить как PDF…"));
                    QCOMPARE(btnClose->text(), QStringLiteral("Закрыть"));
                    QCOMPARE(btnClose->toolTip(), QStringLiteral("Закрыть окно (Esc)"));
                    QCOMPARE(btnFullPage->toolTip(), QStringLiteral("Страница полностью (Ctrl+2)"));
                    QCOMPARE(btnPageWidth->toolTip(), QStringLiteral("По ширине страницы (Ctrl+1)"));
                    QCOMPARE(btnFirst->toolTip(), QStringLiteral("Первая (Ctrl-PgUp)"));
                    QCOMPARE(btnPrior->toolTip(), QStringLiteral("Предыдущая (PgUp)"));
                    QCOMPARE(btnNext->toolTip(), QStringLiteral("Следующая (PgDn)"));
                    QCOMPARE(btnLast->toolTip(), QStringLiteral("Последняя (Ctrl-PgDn)"));
                    QTest::mouseClick(btnPrint, Qt::LeftButton);
                    QTest::mouseClick(btnSavePdf, Qt::LeftButton);
                    // Neither command closes the preview.
                    QVERIFY(preview->isVisible());
                });
    QVERIFY(QFileInfo::exists(printed));
    QVERIFY(QFileInfo::exists(saved));
    // Only the saved PDF is opened for the user; the printed one is not.
    QCOMPARE(m_opener.opened, QList<QUrl>{QUrl::fromLocalFile(saved)});
    if (m_pdfTools) {
        // The saved PDF is checked as three pages, and the list of problems found must be empty.
        const QStringList problems = test::pdfaProblems(saved, 3);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        QCOMPARE(pdfHeader(saved, 2), QStringLiteral("- 2 из 3 -"));
        QCOMPARE(test::pdfImageRows(saved).size(), 1);
    }
}

void TestPrintExport::oneSetOfPages()
{
    if (!m_pdfTools) {
        QVX_PEER_MISSING("poppler-utils are not installed");
    }
    loadFixture();
    // The printer's pages and the saved PDF.
    const QString printed = m_user->filePath(QStringLiteral("printed.pdf"));
    answerPrinter(printed);
    // The printer dialog writes the printed pages into `printed`, and the export writes `saved`.
    QTest::keyClick(m_window.get(), Qt::Key_F9);
    const QString saved = m_user->filePath(QStringLiteral("saved.pdf"));
    answerFiles({saved});
    test::action(*m_window, "miExportPdf")->trigger();
    QVERIFY(QFileInfo::exists(printed) && QFileInfo::exists(saved));

    QList<QImage> previewPages;
    double dpi = 0;
    withPreview([this] { test::action(*m_window, "btPreview")->trigger(); },
                [&](PrintPreviewDialog* preview) {
                    auto* view = test::control<PageView>(preview, "pvPages");
                    auto* cmbZoom = test::control<QComboBox>(preview, "cmbZoom");
                    // At 100 % the preview's page images have the page's real size on the screen,
                    // so pdftoppm can render at the same dpi.
                    cmbZoom->setEditText(QStringLiteral("100"));
                    QTest::keyClick(cmbZoom->lineEdit(), Qt::Key_Return);
                    // The device pixel ratio is included, so the PDF pages come out at the preview
                    // images' pixel size. For example, 96 dpi at ratio 2 gives 192.
                    dpi = view->logicalDpiX() * view->devicePixelRatioF();
                    for (int page = 1; page <= preview->pageCount(); ++page) {
                        previewPages << view->pageImage(page);
                    }
                });
    QCOMPARE(previewPages.size(), 3);
    for (int page = 1; page <= 3; ++page) {
        QList<QImage> rendered;
        // pdftoppm with -singlefile writes prefix.png, overwritten for each PDF and page. That is
        // why each image is loaded right after its render.
        for (const QString& pdf : {printed, saved}) {
            const QString prefix = m_user->filePath(QStringLiteral("page"));
            QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                                       {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                        QString::number(page), QStringLiteral("-l"), QString::number(page),
                                        QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix}),
                     0);
            rendered << QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
        }
        const QImage shown = previewPages[page - 1].convertToFormat(QImage::Format_RGB32);
        // Both the printer's pages and the preview are compared with the saved PDF. Each may
        // differ in less than 1 % of pixels, as differingShare counts them.
        const double printerVsPdf = differingShare(rendered[0], rendered[1]);
        const double previewVsPdf = differingShare(shown, rendered[1]);
        QVERIFY2(printerVsPdf < 0.01, qPrintable(QStringLiteral("page %1: %2").arg(page).arg(printerVsPdf)));
        QVERIFY2(previewVsPdf < 0.01, qPrintable(QStringLiteral("page %1: %2").arg(page).arg(previewVsPdf)));
    }
}

void TestPrintExport::exportItems()
{
    auto* pmExport = test::control<QMenu>(*m_window, "pmExport");
    auto* miExportDocx = test::action(*m_window, "miExportDocx");
    auto* miExportRtf = test::action(*m_window, "miExportRtf");
    auto* lblStatus = test::control<QLabel>(*m_window, "lblStatus");
    // No case file: the case folder of the documents first.
    loadFixture();
    // A case number and make are set, so the proposed name comes from the case and the office
    // arguments can be checked for them.
    m_run->Case.modify([&](CaseState& c) { c.ai_AktN = QStringLiteral("12/3"); });
    m_run->Case.modify([&](CaseState& c) { c.Vehicle.aiMarka = QStringLiteral("Toyota Camry"); });
    // The kFakeOffice script is written as bin/soffice and made executable for its owner, so the
    // export runs it.
    const QString office = m_user->filePath(QStringLiteral("bin/soffice"));
    QDir().mkpath(m_user->filePath(QStringLiteral("bin")));
    test::writeFile(office, kFakeOffice);
    QFile::setPermissions(office, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_window->output()->setOfficeProgram(office);
    // The script logs its arguments to the "args" file. In "ok" mode it writes "PK <ext>" into the
    // --outdir folder, named after its last argument without .rtf.
    qputenv("QVX_FAKE_LOG", m_user->filePath(QStringLiteral("args")).toLocal8Bit());
    qputenv("QVX_FAKE_MODE", "ok");

    // The Export menu has exactly four items, all enabled with no case file.
    QCOMPARE(pmExport->actions().size(), 4);
    QStringList texts;
    for (QAction* a : pmExport->actions()) {
        texts << a->text();
        QVERIFY(a->isEnabled());
    }
    QCOMPARE(texts, (QStringList{QStringLiteral("В Word"), QStringLiteral("В OpenDocument (ODT)"),
                                 QStringLiteral("В RTF"), QStringLiteral("Сохранить как PDF…")}));
    QVERIFY(test::action(*m_window, "btnExport")->isEnabled());
    const QString folder = m_user->filePath(QStringLiteral("out"));
    QDir().mkpath(folder);
    const QString proposed = ProposedCaseFileName(m_run->Case.state());
    // docx comes first: its dialog proposes the case folder, and each later item proposes the
    // folder of the export before it.
    const struct {
        QAction* item;
        const char* extension;
    } items[] = {{miExportDocx, "docx"},
                 {test::action(*m_window, "miExportOdt"), "odt"},
                 {miExportRtf, "rtf"},
                 {test::action(*m_window, "miExportPdf"), "pdf"}};
    for (const auto& item : items) {
        const QString ext = QString::fromLatin1(item.extension);
        const QString path = QDir(folder).filePath(QStringLiteral("conclusion.") + ext);
        // The list is cleared for each item, so [0] is this item's dialog.
        m_dialogs.clear();
        answerFiles({path});
        item.item->trigger();
        // The .docx and .odt files are written by the script; the .rtf and .pdf files are written
        // by the program itself.
        QVERIFY2(QFileInfo(path).size() > 0, item.extension);
        QCOMPARE(m_opener.opened.last(), QUrl::fromLocalFile(path));
        QCOMPARE(m_dialogs.size(), 1);
        // The proposed name is the case's, in the case folder first and in the last export folder then.
        QVERIFY(m_dialogs[0][2].endsWith(proposed + u'.' + ext));
        if (item.item == miExportDocx) {
            QCOMPARE(m_dialogs[0][1], CaseFolderPath());
        } else {
            QCOMPARE(m_dialogs[0][1], folder);
        }
        // The status line names the file, its folder behind the link.
        QVERIFY(lblStatus->text().contains(QDir::toNativeSeparators(path)));
        // The status line holds the folder's encoded file URL as its link.
        QVERIFY(lblStatus->text().contains(QString::fromUtf8(QUrl::fromLocalFile(folder).toEncoded())));
    }
    QVERIFY(m_shown.isEmpty());
    // The conversion's output is taken as the script wrote it: "PK " and the extension.
    QCOMPARE(test::readFile(QDir(folder).filePath(QStringLiteral("conclusion.docx"))), QByteArray("PK docx"));
    // The exported RTF carries the page set-up and the header as fields; nothing of the case went to LibreOffice.
    const QByteArray rtf = test::readFile(QDir(folder).filePath(QStringLiteral("conclusion.rtf")));
    // The RTF has the title-page flag, a header group and a NUMPAGES field for the page count.
    QVERIFY(rtf.contains("\\titlepg") && rtf.contains("{\\header") && rtf.contains(" NUMPAGES "));
    QVERIFY(rtf.contains("\\paperw11906\\paperh16838\\margl794\\margr567\\margt850\\margb1020"));
    const QString args = QString::fromUtf8(test::readFile(m_user->filePath(QStringLiteral("args"))));
    // The logged arguments hold neither the make nor the target name, so the office program only
    // saw a temporary file.
    QVERIFY(!args.contains(QStringLiteral("Toyota")) && !args.contains(QStringLiteral("conclusion")));

    // The overwrite question of the case files: No asks again, Cancel leaves the file as it was.
    const QString existing = QDir(folder).filePath(QStringLiteral("conclusion.rtf"));
    test::writeFile(existing, "old");
    // No brings the file dialog back, which answers the same path again. The second question is
    // answered Cancel.
    answerBoxes({QMessageBox::No, QMessageBox::Cancel});
    answerFiles({existing, existing});
    miExportRtf->trigger();
    // Both overwrite questions were shown, and the file still holds "old".
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown[0].text, QStringLiteral("Файл с ТАКИМ именем уже существует.\nПЕРЕЗАПИСАТЬ?"));
    QCOMPARE(test::readFile(existing), QByteArray("old"));

    // Opening fails (the offscreen platform opens nothing): the message names the file.
    m_shown.clear();
    // With the handler removed, opening goes to the platform, which opens nothing here; it is
    // restored at once for the later tests.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    const QString other = QDir(folder).filePath(QStringLiteral("other.rtf"));
    answerBoxes({});
    answerFiles({other});
    miExportRtf->trigger();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opener, "open");
    QVERIFY(QFileInfo::exists(other));
    QCOMPARE(m_shown.size(), 1);
    QVERIFY2(m_shown[0].text.contains(other), qPrintable(m_shown[0].text));
}

// A case with a file exports beside it under its name; the status line's link opens the folder, and a folder that
// does not open is told.
void TestPrintExport::exportBesideTheCase()
{
    auto* lblStatus = test::control<QLabel>(*m_window, "lblStatus");
    // The folder name has a blank and non-Latin letters, so the path and URL checks cover
    // escaping.
    const QString folder = m_user->filePath(QStringLiteral("Дела 2026"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("market-value.exp"));
    // The case file is copied from the program's ARC folder, so that its folder is this test's
    // folder.
    QVERIFY(QFile::copy(test::programDir() + QStringLiteral("/ARC/market-value.exp"), path));
    QVERIFY(m_window->loadCaseFile(path));
    const QString pdf = QDir(folder).filePath(QStringLiteral("market-value.pdf"));
    answerFiles({pdf});
    test::action(*m_window, "miExportPdf")->trigger();
    QCOMPARE(m_dialogs.size(), 1);
    // The dialog opens in the case file's folder, proposing the full path named after the case
    // file.
    QCOMPARE(m_dialogs[0][1], folder);
    QCOMPARE(m_dialogs[0][2], pdf);
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY(m_shown.isEmpty());
    const QString status = lblStatus->text();
    // The status line is rich text, so the path appears HTML-escaped.
    QVERIFY2(status.contains(QDir::toNativeSeparators(pdf).toHtmlEscaped()), qPrintable(status));
    const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    const QString link = href.match(status).captured(1);
    QCOMPARE(QUrl(link), QUrl::fromLocalFile(folder));
    m_opener.opened.clear();
    // Emitting linkActivated acts as a click on the link, and m_opener receives the folder URL.
    emit lblStatus->linkActivated(link);
    QCOMPARE(m_opener.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
    QVERIFY(m_shown.isEmpty());

    // Without a program to open it: a message names the folder.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // A folder that does not exist, with no handler registered: the open fails, and one message
    // names it.
    emit lblStatus->linkActivated(QUrl::fromLocalFile(m_user->filePath(QStringLiteral("gone"))).toString());
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opener, "open");
    QCOMPARE(m_shown.size(), 1);
    QVERIFY2(m_shown[0].text.contains(QStringLiteral("Не удалось открыть папку")), qPrintable(m_shown[0].text));
}

void TestPrintExport::exportFailuresOfferRtf_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("reason");
    // "empty" has no branch in the script, so it exits 0 and writes no file; "missing" points the
    // program at a path that is never created.
    QTest::newRow("exit 0 without output") << QByteArray("empty") << false << "файл не создан.";
    QTest::newRow("exit 1") << QByteArray("fail") << false << "он завершился с кодом 1.";
    QTest::newRow("a hang, time out") << QByteArray("hang") << false << "не закончил преобразование за 2 с.";
    QTest::newRow("a hang, cancelled") << QByteArray("hang") << true << "Преобразование отменено.";
    QTest::newRow("not installed") << QByteArray("missing") << false << "пакет libreoffice-writer";
}

void TestPrintExport::exportFailuresOfferRtf()
{
    QFETCH(QByteArray, mode);
    QFETCH(bool, cancel);
    QFETCH(QString, reason);
    loadFixture();
    const QString office = m_user->filePath(QStringLiteral("bin/soffice"));
    QDir().mkpath(m_user->filePath(QStringLiteral("bin")));
    test::writeFile(office, kFakeOffice);
    QFile::setPermissions(office, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // For "missing", the office program is a file in the user folder that is never written.
    m_window->output()->setOfficeProgram(mode == "missing" ? m_user->filePath(QStringLiteral("none")) : office);
    // With cancel, the timeout is long enough that the click at 300 ms comes first. Otherwise a
    // hang ends at the 1500 ms timeout.
    m_window->output()->setOfficeTimeoutMs(cancel ? 60000 : 1500);
    qputenv("QVX_FAKE_LOG", m_user->filePath(QStringLiteral("args")).toLocal8Bit());
    qputenv("QVX_FAKE_MODE", mode);
    // TMPDIR is pointed at this test's folder, so the export's temporary files can be checked as
    // removed; it is restored once the export returns.
    const QString temp = m_user->filePath(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.toLocal8Bit());

    const QString target = m_user->filePath(QStringLiteral("conclusion.docx"));
    // An existing target triggers the overwrite question, answered Yes. Save then answers the
    // offer to save as RTF.
    test::writeFile(target, "old");
    const QString rtf = m_user->filePath(QStringLiteral("conclusion.rtf"));
    answerBoxes({QMessageBox::Yes, QMessageBox::Save});
    answerFiles({target, rtf});
    if (cancel) {
        // "Отмена" of the progress window, once LibreOffice runs.
        QTimer::singleShot(300, this, [this] {
            auto* progress = m_window->findChild<QProgressDialog*>(QStringLiteral("dlgExportProgress"));
            QVERIFY(progress);
            QVERIFY(progress->isVisible());
            // One export at a time: another is refused while this one runs.
            const qsizetype dialogs = m_dialogs.size();
            test::action(*m_window, "miExportRtf")->trigger();
            QCOMPARE(m_dialogs.size(), dialogs);
            const QList<QPushButton*> buttons = progress->findChildren<QPushButton*>();
            QCOMPARE(buttons.size(), 1);
            QCOMPARE(buttons[0]->text(), QStringLiteral("Отмена"));
            QTest::mouseClick(buttons[0], Qt::LeftButton);
        });
    }
    // trigger returns after the whole sequence: the question, the conversion, the RTF offer and
    // the RTF file.
    test::action(*m_window, "miExportDocx")->trigger();
    qputenv("TMPDIR", oldTemp);

    // The overwrite question, then the offer of RTF with the reason.
    QCOMPARE(m_shown.size(), 2);
    QVERIFY2(m_shown[1].text.contains(reason), qPrintable(m_shown[1].text));
    QCOMPARE(m_shown[1].buttonTexts, (QStringList{QStringLiteral("Сохранить в RTF"), QStringLiteral("Отмена")}));
    // The failed conversion leaves the existing .docx as it was.
    QCOMPARE(test::readFile(target), QByteArray("old"));
    QVERIFY(test::readFile(rtf).startsWith("{\\rtf1"));
    QCOMPARE(m_dialogs.size(), 2);
    // The second file dialog proposes the RTF name in place of the .docx.
    QVERIFY(m_dialogs[1][2].endsWith(QStringLiteral("/conclusion.rtf")));
    QCOMPARE(m_opener.opened, QList<QUrl>{QUrl::fromLocalFile(rtf)});
    // The export removes everything it created in the temporary folder.
    QCOMPARE(QDir(temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QVERIFY(!m_window->output()->isExporting());
    // No stand-in left running.
    QProcess pgrep;
    // pgrep -f matches whole command lines, so empty output means no process runs with the
    // script's path.
    pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-f"), office});
    pgrep.waitForFinished();
    QCOMPARE(pgrep.readAllStandardOutput(), QByteArray());
}

void TestPrintExport::ukrainianTexts()
{
    // The object sets the message language for this test only, as long as it lives.
    const test::MessageLanguage ukrainian(true);
    // The window is destroyed before the run state it was built over is replaced.
    m_window.reset();
    m_run = std::make_unique<RunState>();
    // This loads the demo program with Ukrainian settings, checked through Settings.Ukr below.
    test::useDemoProgram(true, m_user->path());
    QVERIFY(LoadProgramData(*m_run, nullptr));
    QVERIFY(m_run->Settings.Ukr);
    m_window = std::make_unique<MainWindow>(*m_run);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get())); // its first activation shows the welcome document
    loadFixture();
    QStringList texts;
    for (QAction* a : test::control<QMenu>(*m_window, "pmExport")->actions()) {
        texts << a->text();
    }
    QCOMPARE(texts, (QStringList{QStringLiteral("У Word"), QStringLiteral("В OpenDocument (ODT)"),
                                 QStringLiteral("У RTF"), QStringLiteral("Зберегти як PDF…")}));
    QCOMPARE(test::action(*m_window, "btnExport")->text(), QStringLiteral("Експорт"));

    // With no printers, the message is shown in Ukrainian.
    PrintDialogs::setPrintersAnswerer([] { return false; });
    QTest::keyClick(m_window.get(), Qt::Key_F9);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].title, QStringLiteral("Виникла проблема..."));
    QCOMPARE(m_shown[0].text, QStringLiteral("В системі не встановлено жодного принтера.\nДрук неможливий."));
    m_shown.clear();

    PrintDialogs::setPrintersAnswerer([] { return true; });
    const QString pdf = m_user->filePath(QStringLiteral("uk.pdf"));
    answerPrinter(pdf);
    QTest::keyClick(m_window.get(), Qt::Key_F9);
    if (m_pdfTools) {
        QCOMPARE(pdfHeader(pdf, 2), QStringLiteral("- 2 з 3 -"));
    }
    withPreview([this] { test::action(*m_window, "btPreview")->trigger(); },
                [&](PrintPreviewDialog* preview) {
                    auto* lblPage = test::control<QLabel>(preview, "lblPage");
                    auto* btnFullPage = test::control<QToolButton>(preview, "btnFullPage");
                    auto* btnSavePdf = test::control<QToolButton>(preview, "btnSavePdf");
                    auto* btnClose = test::control<QToolButton>(preview, "btnClose");
                    auto* cmbZoom = test::control<QComboBox>(preview, "cmbZoom");
                    QCOMPARE(preview->windowTitle(), QStringLiteral("Перегляд перед друком"));
                    QCOMPARE(lblPage->text(), QStringLiteral("1 з 3"));
                    QCOMPARE(btnFullPage->toolTip(), QStringLiteral("Сторінка повністю (Ctrl+2)"));
                    QCOMPARE(btnSavePdf->text(), QStringLiteral("Зберегти як PDF…"));
                    QCOMPARE(btnClose->text(), QStringLiteral("Закрити"));
                    // 600 is above 500, so it is refused with the Ukrainian message.
                    cmbZoom->setEditText(QStringLiteral("600"));
                    QTest::keyClick(cmbZoom->lineEdit(), Qt::Key_Return);
                    QCOMPARE(m_shown.size(), 1);
                    QCOMPARE(m_shown[0].text, QStringLiteral("Потрібне значення в інтервалі [10;500]"));
                    // Typing a mode's words and pressing Return selects that mode, as choosing it
                    // from the list does.
                    cmbZoom->setEditText(QStringLiteral("Вся сторінка"));
                    QTest::keyClick(cmbZoom->lineEdit(), Qt::Key_Return);
                    QCOMPARE(preview->zoomMode(), PrintPreviewDialog::ZoomMode::FullPage);
                    preview->grab().save(m_user->filePath(QStringLiteral("preview-uk.png")));
                });
}

void TestPrintExport::editorShowsBorders()
{
    auto* doc = new QTextDocument(m_window->editor());
    // The sink writes a plain justified paragraph and then a framed one into the new document.
    TextDocumentSink sink(doc, &m_window->catalogue());
    sink.AddItem(QStringLiteral("Обычный абзац."), ts::Normal, ps::Justify);
    sink.AddItem(QStringLiteral("Абзац в рамке."), ts::Normal, ps::Framed);
    m_window->editor()->setDocument(doc);
    // The short wait lets the editor lay out and paint the new document before the viewport is
    // grabbed.
    QTest::qWait(50);
    const QImage shown = m_window->editor()->viewport()->grab().toImage();
    const QTextBlock framed = doc->lastBlock();
    // The framed paragraph's layout rectangle gives the row to scan and the left edge of its text.
    const QRectF text = doc->documentLayout()->blockBoundingRect(framed);
    // Across the framed paragraph, left of its text (indented by 20 points, the plain one's first line by 30): one
    // line; across the plain one: none.
    auto lines = [&](double y) {
        int runs = 0;
        bool inRun = false;
        // Scans from the viewport's left edge to 28 points past the framed block's left edge. Each
        // step from light to dark (grey below 160) counts one line; for example, a 2-pixel border
        // gives 1.
        for (int x = 0; x < int(text.left() + 28 * kPixelsPerPoint); ++x) {
            const bool dark = qGray(shown.pixel(x, int(y))) < 160;
            runs += dark && !inRun;
            inRun = dark;
        }
        return runs;
    };
    // The framed paragraph shows one line left of its text.
    QCOMPARE(lines(text.center().y()), 1);
    // The plain paragraph shows none, since its text starts beyond the scanned width.
    QCOMPARE(lines(doc->documentLayout()->blockBoundingRect(doc->firstBlock()).center().y()), 0);
}

// Creates the application and runs every private slot in order, with init() and cleanup() around
// each test.
QTEST_MAIN(TestPrintExport)
#include "tst_print_export.moc"
