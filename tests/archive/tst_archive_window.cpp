// The archive window: search as the user types, the filters, sorting, the damaged file greyed with its reason,
// Enter opening the case, the register of the rows shown; in the main window: Ctrl+Shift+F, the indexing at
// start-up, a case opened from the archive, the row of a case saved.
#include "archive/forms/archive_model.h"
#include "archive/forms/archive_window.h"

#include "app/forms/archive_commands.h"
#include "app/forms/main_window.h"
#include "report/forms/introduction_dialog.h"
#include "app/forms/startup.h"
#include "archive/forms/archive_location_dialog.h"
#include "archive_fixture.h"
#include "editor/forms/print_preview_dialog.h"
#include "editor/forms/print_dialogs.h"
#include "platform/case_folder.h"
#include "platform/program_paths.h"
#include "platform/user_settings.h"
#include "reference/run_state.h"
#include "support/controls.h"
#include "support/pdf_check.h"
#include "support/temporary_documents.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "widgets/theme_colours.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace qvx;
using namespace qvx::test;

namespace {

// Types the text into the widget key by key (Cyrillic too, which QTest::keyClicks cannot).
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_A, QString(ch), Qt::NoModifier);
    }
}

} // namespace

class TestArchiveWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typingFilters();
    void filtersAndSorting();
    void damagedFileIsGreyedWithItsReason();
    void registerTakesTheRowsShown();
    void databaseDialog();
    void inTheMainWindow();

private:
    QStringList shownNumbers() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ArchiveWindow> m_window;
};

void TestArchiveWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString folder = m_dir->filePath(QStringLiteral("cases"));
    QVERIFY(writeArchiveFixture(folder));
    ArchiveLocation location;
    location.file = m_dir->filePath(QStringLiteral("archive.sqlite"));
    {
        CaseIndex index;
        QVERIFY(index.open(location));
        IndexStats stats;
        QVERIFY(index.indexFolders({folder}, fixtureReading(), &stats));
    }
    m_window = std::make_unique<ArchiveWindow>(location);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestArchiveWindow::cleanup()
{
    m_window.reset();
    m_dir.reset();
}

QStringList TestArchiveWindow::shownNumbers() const
{
    QStringList numbers;
    for (const ArchiveEntry& e : m_window->shownEntries()) {
        numbers.append(e.damaged ? QStringLiteral("damaged") : e.number);
    }
    return numbers;
}

void TestArchiveWindow::typingFilters()
{
    auto* edtSearch = test::control<QLineEdit>(*m_window, "edtSearch");
    auto* tblCases = test::control<QTableView>(*m_window, "tblCases");
    QCOMPARE(shownNumbers(), (QStringList{"2/11", "01/08", "17", "damaged"}));
    edtSearch->setFocus();
    typeText(edtSearch, QStringLiteral("СЕМЕН"));
    QTRY_COMPARE(shownNumbers(), QStringList{"01/08"});
    QSignalSpy opened(m_window.get(), &ArchiveWindow::openRequested);
    QTest::keyClick(edtSearch, Qt::Key_Return);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.first().first().toString().endsWith(QStringLiteral("/01-08.exp")));

    // Enter right after typing searches first: the case opened is the one the text finds.
    edtSearch->clear();
    typeText(edtSearch, QStringLiteral("ґудзь"));
    QTest::keyClick(edtSearch, Qt::Key_Enter);
    QCOMPARE(opened.size(), 2);
    QVERIFY(opened.last().first().toString().endsWith(QStringLiteral("/2012/02.exp")));

    // A double click on a row opens it too.
    edtSearch->clear();
    QTRY_COMPARE(shownNumbers().size(), 4);
    const QRect third = tblCases->visualRect(tblCases->model()->index(2, 0));
    QTest::mouseClick(tblCases->viewport(), Qt::LeftButton, {}, third.center());
    QTest::mouseDClick(tblCases->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(opened.size(), 3);
    QVERIFY(opened.last().first().toString().endsWith(QStringLiteral("/03.EXP")));
}

void TestArchiveWindow::filtersAndSorting()
{
    auto* cmbKind = test::control<QComboBox>(*m_window, "cmbKind");
    auto* chbFrom = test::control<QCheckBox>(*m_window, "chbFrom");
    auto* tblCases = test::control<QTableView>(*m_window, "tblCases");
    cmbKind->setCurrentIndex(2); // the loss of value
    QCOMPARE(shownNumbers(), QStringList{"2/11"});
    cmbKind->setCurrentIndex(0);
    test::control<QDateEdit>(*m_window, "edtFrom")->setDate(QDate(2011, 1, 1));
    chbFrom->setChecked(true);
    QCOMPARE(shownNumbers(), (QStringList{"2/11", "01/08"}));
    chbFrom->setChecked(false);

    // The date and С sort as values, not as their texts; a damaged file has no date.
    tblCases->sortByColumn(ArchiveModel::Date, Qt::AscendingOrder);
    QCOMPARE(shownNumbers(), (QStringList{"damaged", "17", "01/08", "2/11"}));
    tblCases->sortByColumn(ArchiveModel::Value, Qt::DescendingOrder);
    QCOMPARE(shownNumbers().mid(0, 2), (QStringList{"01/08", "17"}));
    // The sort stays while the text changes.
    typeText(test::control<QLineEdit>(*m_window, "edtSearch"), QStringLiteral("а"));
    QTRY_COMPARE(shownNumbers(), (QStringList{"01/08", "17", "2/11"}));
}

void TestArchiveWindow::damagedFileIsGreyedWithItsReason()
{
    auto* edtSearch = test::control<QLineEdit>(*m_window, "edtSearch");
    typeText(edtSearch, QStringLiteral("broken"));
    QTRY_COMPARE(shownNumbers(), QStringList{"damaged"});
    const QAbstractItemModel* model = test::control<QTableView>(*m_window, "tblCases")->model();
    const QModelIndex owner = model->index(0, ArchiveModel::Owner);
    QCOMPARE(model->data(owner, Qt::ForegroundRole).value<QColor>(), QuietTextColour(QGuiApplication::palette()));
    QVERIFY(model->data(owner).toString().startsWith(QStringLiteral("поврежден: ")));
    QVERIFY(model->data(owner, Qt::ToolTipRole).toString().size() > QStringLiteral("Файл не читается: ").size());
    // A damaged case is not opened.
    QSignalSpy opened(m_window.get(), &ArchiveWindow::openRequested);
    QTest::keyClick(edtSearch, Qt::Key_Return);
    QCOMPARE(opened.size(), 0);
}

void TestArchiveWindow::registerTakesTheRowsShown()
{
    auto* btnRegister = test::control<QPushButton>(*m_window, "btnRegister");
    auto* actRegisterPreview = test::action(*m_window, "actRegisterPreview");
    auto* actRegisterPrint = test::action(*m_window, "actRegisterPrint");
    auto* actRegisterFile = test::action(*m_window, "actRegisterFile");
    typeText(test::control<QLineEdit>(*m_window, "edtSearch"), QStringLiteral("12345"));
    QTRY_COMPARE(shownNumbers().size(), 2);
    QSignalSpy asked(m_window.get(), &ArchiveWindow::registerRequested);
    // The button's menu: to preview, to print, to a file.
    QVERIFY(btnRegister->menu());
    QCOMPARE(btnRegister->menu()->actions(), (QList<QAction*>{actRegisterPreview, actRegisterPrint, actRegisterFile}));
    actRegisterPreview->trigger();
    actRegisterPrint->trigger();
    actRegisterFile->trigger();
    QCOMPARE(asked.size(), 3);
    using Output = ArchiveWindow::RegisterOutput;
    const Output outputs[] = {Output::Preview, Output::Print, Output::File};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(asked[i][0].value<QList<ArchiveEntry>>().size(), 2);
        QCOMPARE(asked[i][1].value<Output>(), outputs[i]);
    }
}

void TestArchiveWindow::databaseDialog()
{
    QList<ShownMessage> shown;
    // The user's own archive: no address to type.
    {
        ArchiveLocationDialog local{QString()};
        QVERIFY(test::control<QRadioButton>(local, "rbLocal")->isChecked());
        QVERIFY(!test::control<QLineEdit>(local, "edtUri")->isEnabled());
        QVERIFY(local.uri().isEmpty());
    }
    // An address with a password never reaches the setting.
    {
        answerWith(QMessageBox::Ok, &shown);
        ArchiveLocationDialog dialog(QStringLiteral("postgresql://expert:secret@server/archive"));
        QVERIFY(test::control<QRadioButton>(dialog, "rbShared")->isChecked());
        dialog.show();
        QTest::mouseClick(test::control<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.isVisible());
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QStringLiteral("пароль")), qPrintable(shown[0].text));
    }
    // A server that does not answer: told under the box, kept only on the user's word.
    const QString noServer = QStringLiteral("postgresql://expert@/archive?host=%1").arg(m_dir->path());
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        shown.clear();
        answerWith(answer, &shown);
        ArchiveLocationDialog dialog{QString()};
        auto* edtUri = test::control<QLineEdit>(dialog, "edtUri");
        auto* lblOutcome = test::control<QLabel>(dialog, "lblOutcome");
        dialog.show();
        test::control<QRadioButton>(dialog, "rbShared")->setChecked(true);
        QVERIFY(edtUri->isEnabled());
        QTest::keyClicks(edtUri, noServer);
        QTest::mouseClick(test::control<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
        QCOMPARE(shown.size(), 1);
        QVERIFY(!lblOutcome->text().isEmpty());
        QVERIFY2(shown[0].text.startsWith(lblOutcome->text()), qPrintable(shown[0].text));
        QCOMPARE(dialog.result(), int(answer == QMessageBox::Yes ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(dialog.uri(), noServer);
    }
    // An archive that opens.
    ArchiveLocationDialog dialog(m_dir->filePath(QStringLiteral("other.sqlite")));
    QTest::mouseClick(test::control<QPushButton>(dialog, "btnCheck"), Qt::LeftButton);
    QCOMPARE(test::control<QLabel>(dialog, "lblOutcome")->text(), QStringLiteral("Соединение установлено."));
}

void TestArchiveWindow::inTheMainWindow()
{
    m_window.reset();
    QTemporaryDir user;
    ProgramPaths::setRoots(programDir(), user.path());
    // The case folder with the sample cases, as start-up makes it.
    test::TemporaryDocuments documents;
    QVERIFY(!PrepareCaseFolder().isEmpty());
    QList<ShownMessage> shown;
    answerWith(QMessageBox::No, &shown);
    RunState run;
    QVERIFY2(LoadProgramData(run, nullptr), qPrintable(shown.isEmpty() ? QString() : shown.first().text));
    {
        MainWindow w(run);
        auto* btnArchive = test::action(w, "btnArchive");
        QSignalSpy indexed(w.archive()->indexer(), &ArchiveIndexer::finished);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Start-up indexes the user's case folder, with the sample cases, on the worker thread.
        QVERIFY(indexed.size() == 1 || indexed.wait(120000));
        QVERIFY(indexed.first().at(0).toBool());
        QCOMPARE(indexed.first().at(1).value<IndexStats>().indexed, 10);

        // A new case is proposed the next number of the year in the archive; a number the archive holds is
        // pointed out as it is typed.
        QCOMPARE(w.archive()->nextNumber(QDate(2011, 12, 14)), QStringLiteral("05/11"));
        QCOMPARE(w.archive()->filesNumbered(QStringLiteral("01/08"), QString()).size(), 5);
        {
            IntroductionDialog::setToday([] { return QDate(2011, 12, 14); });
            CaseState work = run.Case.state();
            work.Pending.Introduction = true;
            IntroductionDialog intro(work, run.Reference, run.Settings, &w);
            intro.setNumbering({[&w](const QDate& day) { return w.archive()->nextNumber(day); },
                                [&w](const QString& number) { return w.archive()->filesNumbered(number, QString()); }});
            intro.show();
            auto* edtAktN = test::control<QLineEdit>(&intro, "edtAktN");
            auto* lblAktNTaken = test::control<QLabel>(&intro, "lblAktNTaken");
            QCOMPARE(edtAktN->text(), QStringLiteral("05/11"));
            QVERIFY(lblAktNTaken->text().isEmpty());
            const QRect numberPlace = edtAktN->geometry();
            edtAktN->selectAll();
            QTest::keyClicks(edtAktN, "04/11");
            QVERIFY2(lblAktNTaken->text().startsWith(QStringLiteral("Этот номер уже есть в архиве: ")),
                     qPrintable(lblAktNTaken->text()));
            QCOMPARE(edtAktN->geometry(), numberPlace);
            intro.reject();
            IntroductionDialog::setToday({});
        }

        QCOMPARE(btnArchive->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F")));
        btnArchive->trigger();
        ArchiveWindow* archive = w.archive()->window();
        auto* edtSearch = test::control<QLineEdit>(archive, "edtSearch");
        QVERIFY(archive && archive->isVisible());
        typeText(edtSearch, QStringLiteral("сидоренко ольга"));
        QTRY_COMPARE(archive->shownEntries().size(), 1);
        const QString openedPath = archive->shownEntries().first().path;
        QTest::keyClick(edtSearch, Qt::Key_Return);
        QCOMPARE(run.Case.state().Vehicle.aiVladel.str(), QStringLiteral("Сидоренко Ольга Ивановна"));

        // Saved in place with another owner: the row follows at once.
        run.Case.modify([&](CaseState& c) { c.Vehicle.aiVladel = QStringLiteral("Шевчук Тарас"); });
        QVERIFY(w.saveCase());
        edtSearch->clear();
        typeText(edtSearch, QStringLiteral("шевчук"));
        const auto paths = [archive] {
            QStringList all;
            for (const ArchiveEntry& e : archive->shownEntries()) {
                all.append(e.path);
            }
            return all;
        };
        QTRY_COMPARE(paths(), QStringList{openedPath});

        // The register of the rows shown: previewed, and printed (into a PDF file here).
        bool previewed = false;
        QTimer::singleShot(0, this, [&] {
            auto* preview = qobject_cast<PrintPreviewDialog*>(QApplication::activeModalWidget());
            QVERIFY(preview);
            previewed = preview->pageCount() == 1;
            preview->reject();
        });
        test::action(archive, "actRegisterPreview")->trigger();
        QVERIFY(previewed);
        const QString pdf = user.filePath(QStringLiteral("register.pdf"));
        PrintDialogs::setPrintersAnswerer([] { return true; });
        PrintDialogs::setDialogAnswerer([&pdf](QPrinter* printer, bool) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return true;
        });
        test::action(archive, "actRegisterPrint")->trigger();
        QVERIFY(QFileInfo(pdf).size() > 0);
        if (test::missingPdfTool().isEmpty()) {
            const QString text = test::pdfPageText(pdf, 1);
            QVERIFY2(text.contains(QStringLiteral("Шевчук")), qPrintable(text));
        }

        // Another archive chosen: indexed at once, and the window searches it.
        const QString other = user.filePath(QStringLiteral("shared.sqlite"));
        QSignalSpy reindexed(w.archive()->indexer(), &ArchiveIndexer::finished);
        w.archive()->setDatabase(other);
        QVERIFY(reindexed.wait(120000));
        QCOMPARE(ArchiveDatabase(), other);
        QVERIFY(QFileInfo::exists(other));
        edtSearch->clear();
        typeText(edtSearch, QStringLiteral("шевчук"));
        QTRY_COMPARE(paths(), QStringList{openedPath});
        // An address in the settings that does not read: said once, and the local archive serves.
        shown.clear();
        SetArchiveDatabase(QStringLiteral("postgresql://expert:secret@server/archive"));
        for (int run = 0; run < 2; ++run) {
            QTRY_VERIFY(!w.archive()->indexer()->isRunning());
            w.archive()->reindex();
            QVERIFY(reindexed.wait(120000));
        }
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.endsWith(QStringLiteral("Программа работает с локальным архивом.")),
                 qPrintable(shown[0].text));
        QCOMPARE(w.archive()->location().file, DefaultArchiveFile());
    }
    ResetTestSeams();
}

QTEST_MAIN(TestArchiveWindow)
#include "tst_archive_window.moc"
