// The main window's case archive: the archive window (Ctrl+Shift+F), the indexing of the archive's folders on a
// worker thread at start-up and on request, the row of each case file saved, the register of conclusions.
#pragma once

#include "archive/archive_entry.h"
#include "archive/archive_indexer.h"
#include "archive/archive_register.h"
#include "archive/case_index.h"
#include "archive/forms/archive_window.h"

#include <QObject>
#include <QPointer>

namespace qvx {

class MainWindow;

class ArchiveCommands : public QObject {
    Q_OBJECT

public:
    // Lives with the window; follows its saves.
    explicit ArchiveCommands(MainWindow& window);
    ~ArchiveCommands() override;

    // The index chosen in the settings: the user's SQLite file, or the institution's PostgreSQL database.
    ArchiveLocation location() const;
    // The folders the archive lists: the case folder, the folder of the case files last used, those the user added.
    QStringList folders() const;
    CaseReading reading() const;

    // The first call starts indexing the folders on the worker thread; later calls do nothing.
    void indexAtStartUp();
    // Starts indexing now (unless a run is going).
    void reindex();
    // Puts the archive where the user chose ("Где хранится архив…"; empty: the user's own) and indexes it.
    void setDatabase(const QString& uri);
    // Puts a case file just written into its row.
    void caseSaved(const QString& path);
    // Opens (or raises) the archive window with the focus in its search box.
    void showWindow();
    // "Из архива" of the offers window: the offers earlier cases collected for the case's make, model and year,
    // seen within the days the user chooses before its valuation date; those the user ticks go to *chosen.
    void pickOffers(const CaseState& c, QList<SaleOffer>* chosen, QWidget* parent);
    // The register of the entries: previewed (where it can be printed and saved as PDF too), printed, or written
    // to a file the user chooses (PDF, DOCX, ODT, RTF or CSV).
    void showRegister(const QList<ArchiveEntry>& entries, ArchiveWindow::RegisterOutput output);

    // The number to propose for a new conclusion on `day`: the highest of that year's conclusions in the archive,
    // plus one; empty when the archive has none of that year or does not open.
    QString nextNumber(const QDate& day);
    // The case files of the archive whose conclusion has `number`, the file `except` left out.
    QStringList filesNumbered(const QString& number, const QString& except);

    ArchiveWindow* window() const { return m_window; }
    ArchiveIndexer* indexer() { return &m_indexer; }

private:
    void indexingFinished(bool ok, const IndexStats& stats, const QString& error, const QString& notice);
    void openCase(const QString& path);
    void chooseFolders();
    void chooseDatabase();
    QString problemTitle() const;
    void writeRegister(const RegisterTable& table, QWidget* parent);

    MainWindow& m_main;
    ArchiveIndexer m_indexer;
    QPointer<ArchiveWindow> m_window;
    CaseIndex m_index; // the rows of saves, on this thread's connection
    bool m_started = false;
    bool m_serverDown = false;  // the PostgreSQL archive did not answer: the local one serves this run
    bool m_addressTold = false; // the setting's address does not read, and the user was told
    bool m_restart = false;     // the run going was for another archive: a new one follows it
    QString m_lastOutcome;
};

} // namespace qvx
