// The main window's case archive: the archive window (Ctrl+Shift+F), the indexing of the archive's folders on a
// worker thread at start-up and on request, the row of each case file saved, the register of conclusions.
#include "app/forms/archive_commands.h"

#include "app/forms/main_window.h"
#include "archive/archive_register.h"
#include "archive/conclusion_numbers.h"
#include "archive/forms/archive_location_dialog.h"
#include "archive/forms/archive_offers_dialog.h"
#include "document/document_export.h"
#include "document/office_convert.h"
#include "document/rtf_writer.h"
#include "document/style_formats.h"
#include "document/text_document_sink.h"
#include "editor/forms/document_output.h"
#include "platform/case_folder.h"
#include "platform/save_file.h"
#include "platform/user_settings.h"
#include "reference/run_state.h"
#include "report/register_document.h"
#include "text/dates.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextDocument>
#include <QUrl>

namespace qvx {

namespace {

// The register as the program's document, in the run's language.
void layOutRegister(const RegisterTable& table, bool ukr, QTextDocument* document, StyleCatalogue* catalogue)
{
    TextDocumentSink sink(document, catalogue);
    sink.setUkrainian(ukr);
    // The sink writes the register into document, measured against the same catalogue; the
    // returned layout says whether the pages must turn to landscape.
    const RegisterLayout layout = WriteRegisterDocument(sink, *catalogue, table, QString(), TextMeasurer(*catalogue));
    SetLandscape(document, layout.landscape);
}

} // namespace

ArchiveCommands::ArchiveCommands(MainWindow& window) : QObject(&window), m_main(window)
{
    // m_window is a QPointer and the window deletes itself on close, so it is null once closed and
    // progress then goes nowhere.
    connect(&m_indexer, &ArchiveIndexer::progress, this, [this](int done, int total) {
        if (m_window) {
            m_window->showProgress(done, total);
        }
    });
    connect(&m_indexer, &ArchiveIndexer::finished, this, &ArchiveCommands::indexingFinished);
    connect(&m_main, &MainWindow::caseSaved, this, &ArchiveCommands::caseSaved);
}

ArchiveCommands::~ArchiveCommands()
{
    // Asks a running indexing to stop before this object and its members go.
    m_indexer.cancel();
}

QString ArchiveCommands::problemTitle() const
{
    return tr("Архив заключений");
}

ArchiveLocation ArchiveCommands::location() const
{
    const QString uri = ArchiveDatabase();
    // The shared archive is used only when the setting parses and has not been marked down this
    // run; an address that does not parse, or a server that did not answer, gives the user's local
    // file.
    if (!uri.isEmpty() && !m_serverDown) {
        QString why;
        if (const std::optional<ArchiveLocation> shared = ParseArchiveLocation(uri, &why)) {
            return *shared;
        }
    }
    ArchiveLocation local;
    local.file = DefaultArchiveFile();
    return local;
}

QStringList ArchiveCommands::folders() const
{
    QStringList all;
    // Each folder is made absolute and cleaned before the duplicate test, so "a/../b" and "b" give
    // one entry; empty settings and paths that are not existing folders are dropped.
    const auto add = [&all](const QString& folder) {
        if (folder.isEmpty()) {
            return;
        }
        const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        if (!all.contains(clean) && QFileInfo(clean).isDir()) {
            all.append(clean);
        }
    };
    // The case folder as start-up made it: the archive itself creates nothing.
    add(CaseFolderPath());
    // Order of the list: case folder first, then the last case folder, then the user's own.
    add(LastCaseFolder());
    for (const QString& folder : ArchiveFolders()) {
        add(folder);
    }
    return all;
}

CaseReading ArchiveCommands::reading() const
{
    CaseReading r;
    r.key = m_main.run().Settings.Keys.cases;
    r.experts = m_main.run().Reference.ExpertTable;
    r.ukr = m_main.run().Settings.Ukr;
    return r;
}

void ArchiveCommands::indexAtStartUp()
{
    // Only the first call indexes; reindex also sets m_started, so a manual run before it stops
    // this one.
    if (!m_started) {
        m_started = true;
        reindex();
    }
}

void ArchiveCommands::reindex()
{
    // Set here too, so a later indexAtStartUp does not start a second run.
    m_started = true;
    const QString uri = ArchiveDatabase();
    QString why;
    // An address that does not parse is reported once; setDatabase clears m_addressTold so a new
    // address can be reported again.
    if (!uri.isEmpty() && !m_addressTold && !ParseArchiveLocation(uri, &why)) {
        m_addressTold = true;
        MessageBoxes::warning(m_window ? static_cast<QWidget*>(m_window) : &m_main, problemTitle(),
                              tr("%1\nПрограмма работает с локальным архивом.").arg(why));
    }
    // The status appears only when start reports that a run began.
    if (m_indexer.start(location(), folders(), reading()) && m_window) {
        m_window->showStatus(tr("Обновление архива…"));
    }
}

void ArchiveCommands::setDatabase(const QString& uri)
{
    SetArchiveDatabase(uri);
    m_serverDown = false;
    m_addressTold = false;
    // Closed so the next open of m_index goes to the new location.
    m_index.close();
    if (m_window) {
        m_window->setLocation(location());
    }
    // A run for the old archive is cancelled rather than waited for; indexingFinished sees
    // m_restart and starts the new run.
    if (m_indexer.isRunning()) {
        m_restart = true;
        m_indexer.cancel();
        return;
    }
    reindex();
}

void ArchiveCommands::chooseDatabase()
{
    ArchiveLocationDialog dialog(ArchiveDatabase(), m_window);
    // Nothing changes when the dialog is cancelled or the same address is confirmed.
    if (dialog.exec() == QDialog::Accepted && dialog.uri() != ArchiveDatabase()) {
        setDatabase(dialog.uri());
    }
}

void ArchiveCommands::indexingFinished(bool ok, const IndexStats& stats, const QString& error, const QString& notice)
{
    // The finished run was for the old archive: its result is dropped unshown and the new archive
    // is indexed.
    if (m_restart) {
        m_restart = false;
        reindex();
        return;
    }
    // After m_serverDown is set, location() returns the local file, so the reindex below goes
    // local and a failure there is reported rather than retried.
    if (!ok && location().kind == ArchiveLocation::Kind::Postgres) {
        // The shared archive is out of reach: this run goes on with the user's own one.
        m_serverDown = true;
        MessageBoxes::warning(m_window ? static_cast<QWidget*>(m_window) : &m_main, problemTitle(),
                              tr("%1\nПрограмма работает с локальным архивом.").arg(error));
        if (m_window) {
            m_window->setLocation(location());
        }
        // Any connection to the unreachable server is closed so the next open goes to the local
        // file.
        m_index.close();
        reindex();
        return;
    }
    if (!notice.isEmpty()) {
        MessageBoxes::warning(m_window ? static_cast<QWidget*>(m_window) : &m_main, problemTitle(), notice);
    }
    QStringList lines;
    if (ok) {
        lines.append(tr("Архив обновлен: прочитано %1, без изменений %2, удалено %3, поврежденных %4.")
                         .arg(stats.indexed)
                         .arg(stats.unchanged)
                         .arg(stats.removed)
                         .arg(stats.damaged));
    } else {
        lines.append(error);
    }
    lines.append(stats.problems);
    // Kept for a window opened later, which shows it as its status.
    m_lastOutcome = lines.join(u'\n');
    if (m_window) {
        // Zero of zero clears the progress display.
        m_window->showProgress(0, 0);
        m_window->refresh();
        m_window->showStatus(m_lastOutcome);
    }
}

void ArchiveCommands::caseSaved(const QString& path)
{
    // The index is opened lazily on first use.
    if (!m_index.isOpen() && !m_index.open(location())) {
        return; // the next indexing brings the row
    }
    m_index.updateFile(path, reading());
    if (m_window) {
        m_window->refresh();
    }
}

QString ArchiveCommands::nextNumber(const QDate& day)
{
    if (!m_index.isOpen() && !m_index.open(location())) {
        return {};
    }
    const std::optional<QList<ArchiveEntry>> year =
        m_index.search(ArchiveQuery{QString(), QDate(day.year(), 1, 1), QDate(day.year(), 12, 31), std::nullopt});
    // A failed search gives an empty number, as does a year without conclusions.
    return year ? NextConclusionNumber(*year, day) : QString();
}

QStringList ArchiveCommands::filesNumbered(const QString& number, const QString& except)
{
    // A blank number returns before the index is opened.
    if (number.trimmed().isEmpty() || (!m_index.isOpen() && !m_index.open(location()))) {
        return {};
    }
    const std::optional<QList<ArchiveEntry>> found = m_index.search(ArchiveQuery{number.trimmed(), {}, {}, {}});
    return found ? FilesNumbered(*found, number, except) : QStringList();
}

void ArchiveCommands::showWindow()
{
    // The window is built only when none is open; closing deletes it and nulls m_window, so the
    // next call builds a fresh one and restores the status of a running or finished indexing.
    if (!m_window) {
        m_window = new ArchiveWindow(location(), &m_main);
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_window, &ArchiveWindow::openRequested, this, &ArchiveCommands::openCase);
        connect(m_window, &ArchiveWindow::reindexRequested, this, &ArchiveCommands::reindex);
        connect(m_window, &ArchiveWindow::foldersRequested, this, &ArchiveCommands::chooseFolders);
        connect(m_window, &ArchiveWindow::databaseRequested, this, &ArchiveCommands::chooseDatabase);
        connect(m_window, &ArchiveWindow::registerRequested, this, &ArchiveCommands::showRegister);
        if (m_indexer.isRunning()) {
            m_window->showStatus(tr("Обновление архива…"));
        } else if (!m_lastOutcome.isEmpty()) {
            m_window->showStatus(m_lastOutcome);
        }
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_window->focusSearch();
}

void ArchiveCommands::openCase(const QString& path)
{
    // False means the user cancelled: the current case stays.
    if (!m_main.maybeSaveChanges()) {
        return;
    }
    if (m_main.loadCaseFile(path)) {
        m_main.raise();
        m_main.activateWindow();
    }
}

void ArchiveCommands::chooseFolders()
{
    // "Добавить папку…" and, for each folder the user added, "Убрать из архива: …".
    QMenu menu(m_window);
    QAction* add = menu.addAction(tr("Добавить папку…"));
    const QStringList own = ArchiveFolders();
    QList<QAction*> removes;
    if (!own.isEmpty()) {
        menu.addSeparator();
    }
    for (const QString& folder : own) {
        removes.append(menu.addAction(tr("Убрать из архива: %1").arg(QDir::toNativeSeparators(folder))));
    }
    // Dismissing the menu gives null, which is neither add nor in removes.
    QAction* chosen = menu.exec(m_window->foldersMenuPosition());
    if (chosen == add) {
        const QString folder = FileDialogs::chooseFolder(m_window, tr("Папка с заключениями"), QDir::homePath());
        // A folder already in the user's list is not added twice; the comparison is on the path as
        // the dialog returned it.
        if (!folder.isEmpty() && !own.contains(folder)) {
            SetArchiveFolders(own + QStringList{folder});
            reindex();
        }
        return;
    }
    // removes was filled in the order of own, so the same index names the folder.
    const qsizetype which = removes.indexOf(chosen);
    if (which >= 0) {
        QStringList left = own;
        const QString folder = left.takeAt(which);
        SetArchiveFolders(left);
        // Rows are removed only when the folder is not still listed another way, for example as
        // the case folder.
        if (!folders().contains(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))) {
            if (m_index.isOpen() || m_index.open(location())) {
                m_index.removeFolder(folder);
            }
        }
        if (m_window) {
            m_window->refresh();
        }
    }
}

void ArchiveCommands::showRegister(const QList<ArchiveEntry>& entries, ArchiveWindow::RegisterOutput output)
{
    QWidget* parent = m_window ? static_cast<QWidget*>(m_window) : &m_main;
    const RegisterTable table = BuildRegister(entries);
    // A file needs the user's choice of path and format first, so no document is laid out here.
    if (output == ArchiveWindow::RegisterOutput::File) {
        writeRegister(table, parent);
        return;
    }
    const bool ukr = m_main.run().Settings.Ukr;
    QTextDocument document;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    layOutRegister(table, ukr, &document, &catalogue);
    // The title is passed as a function, not a string.
    DocumentOutput pages(&document, &catalogue, ukr, parent, [this] { return tr("Журнал регистрации заключений"); });
    if (output == ArchiveWindow::RegisterOutput::Print) {
        pages.print();
    } else {
        pages.preview();
    }
}

void ArchiveCommands::writeRegister(const RegisterTable& table, QWidget* parent)
{
    const bool ukr = m_main.run().Settings.Ukr;
    const QString filter = tr("PDF (*.pdf);;Документ Word (*.docx);;OpenDocument (*.odt);;RTF (*.rtf);;Таблица "
                              "CSV (*.csv)");
    const QString path = FileDialogs::saveFile(parent, tr("Журнал регистрации заключений"), QDir::homePath(), filter,
                                               tr("Журнал регистрации заключений"), QStringLiteral("pdf"));
    if (path.isEmpty()) {
        return;
    }
    // An existing file is replaced only after the user agrees.
    if (QFileInfo::exists(path) &&
        !MessageBoxes::yesNo(parent, problemTitle(), tr("Файл «%1» уже есть. Заменить его?").arg(path))) {
        return;
    }
    // The format follows the suffix; anything that is not csv, rtf, docx or odt is written as PDF.
    const QString format = QFileInfo(path).suffix().toLower();
    QString error;
    bool written = false;
    if (format == u"csv") {
        written = saveFileAtomically(path, RegisterCsv(table), &error);
    } else {
        QTextDocument document;
        StyleCatalogue catalogue = StyleCatalogue::defaults();
        layOutRegister(table, ukr, &document, &catalogue);
        if (format == u"rtf") {
            written = saveFileAtomically(path, documentToRtf(document, catalogue), &error);
        } else if (format == u"docx" || format == u"odt") {
            QByteArray converted;
            // The register goes out as RTF for the office converter; the file is written only when
            // conversion succeeded, since && skips the save otherwise.
            written = OfficeConversion::convert(documentToExportRtf(document, catalogue, ukr),
                                                format == u"docx" ? OfficeFormat::Docx : OfficeFormat::Odt, ukr,
                                                &converted, &error) &&
                      saveFileAtomically(path, converted, &error);
        } else {
            written = exportPdf(document, catalogue, path, ukr, &error);
        }
    }
    if (!written) {
        MessageBoxes::error(parent, problemTitle(), error);
        return;
    }
    // The written file is opened in the system's program for its type.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void ArchiveCommands::pickOffers(const CaseState& c, QList<SaleOffer>* chosen, QWidget* parent)
{
    const QString vehicle = c.Vehicle.aiMarka.str().simplified();
    if (vehicle.isEmpty()) {
        MessageBoxes::information(parent, tr("Предложения из архива"),
                                  tr("Не указаны марка и модель транспортного средства."));
        return;
    }
    const ArchiveLocation where = location();
    const int year = c.Vehicle.aiGodVyp;
    const QDate valued = DateFromDays(c.Sources.ValuationDate);
    // Offers are looked for up to the valuation date when it is set and valid, otherwise up to
    // today.
    const QDate until = valued.isValid() && c.Sources.ValuationDate > 0 ? valued : QDate::currentDate();
    ArchiveOffersDialog dialog(
        vehicle, year,
        [where, vehicle, year, until](int days, QString* error) -> std::optional<QList<ArchivedOffer>> {
            CaseIndex index;
            if (!index.open(where, CaseIndex::Access::Existing)) {
                *error = index.errorString();
                return std::nullopt;
            }
            std::optional<QList<ArchivedOffer>> found = index.searchOffers(OfferQueryFor(vehicle, year, days, until));
            if (!found) {
                *error = index.errorString();
            }
            return found;
        },
        parent);
    // *chosen is left untouched when the dialog is cancelled.
    if (dialog.exec() == QDialog::Accepted) {
        *chosen = dialog.chosen();
    }
}

} // namespace qvx
