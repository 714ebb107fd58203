// The archive window ("Архив заключений"): the case files found as the user types, by any part of the number,
// owner, vehicle, VIN or plate, within a date range and of a kind; the indexing's progress; opening a case.
#pragma once

#include "archive/case_index.h"

#include <QList>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTimer;

namespace qvx {

class ArchiveModel;

class ArchiveWindow : public QWidget {
    Q_OBJECT

public:
    // What "Журнал регистрации…" does with the register of the rows shown.
    enum class RegisterOutput { Preview, Print, File };
    Q_ENUM(RegisterOutput)

    // The window searches the index at the location on a connection of its own.
    explicit ArchiveWindow(const ArchiveLocation& location, QWidget* parent = nullptr);
    ~ArchiveWindow() override;

    // Searches again with the box's text and the filters (after indexing, a save).
    void refresh();
    // Shows the indexing's progress (done of total files to read); total 0 hides it.
    void showProgress(int done, int total);
    // Shows a line under the table (the outcome of indexing, a problem).
    void showStatus(const QString& text);
    // Points the window at another index.
    void setLocation(const ArchiveLocation& location);

    // The rows shown, in the order shown.
    QList<ArchiveEntry> shownEntries() const;
    // The entry of the current row; null when none.
    const ArchiveEntry* currentEntry() const;
    // The caret in the search box, its text selected (the window brought up again).
    void focusSearch();
    // Where the menu of "Папки архива…" opens: under its button, in global coordinates.
    QPoint foldersMenuPosition() const;

signals:
    // Enter, a double click or "Открыть" on a readable case.
    void openRequested(const QString& path);
    // "Обновить архив" or the context menu's "Переиндексировать".
    void reindexRequested();
    // "Папки архива…".
    void foldersRequested();
    // "Где хранится архив…".
    void databaseRequested();
    // "Журнал регистрации…" with the rows shown: to preview, to print or to write to a file.
    void registerRequested(const QList<qvx::ArchiveEntry>& entries, qvx::ArchiveWindow::RegisterOutput output);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edtSearch = nullptr;
    QCheckBox* chbFrom = nullptr;
    QDateEdit* edtFrom = nullptr;
    QCheckBox* chbTo = nullptr;
    QDateEdit* edtTo = nullptr;
    QComboBox* cmbKind = nullptr;
    QTableView* tblCases = nullptr;
    QProgressBar* pbIndexing = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnFolders = nullptr;
    QPushButton* btnDatabase = nullptr;
    QPushButton* btnReindex = nullptr;
    QPushButton* btnRegister = nullptr;
    QPushButton* btnClose = nullptr;
    // The menu of btnRegister.
    QAction* actRegisterPreview = nullptr;
    QAction* actRegisterPrint = nullptr;
    QAction* actRegisterFile = nullptr;

    void search();
    void openCurrent();
    void showContextMenu(const QPoint& pos);

    CaseIndex m_index;
    bool m_opened = false;
    ArchiveModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    QTimer* m_typing = nullptr;
};

} // namespace qvx
