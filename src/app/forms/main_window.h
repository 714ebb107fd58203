// The main window: the report editor between two side panels, the formatting and the navigation toolbars.
#pragma once

#include "case/case_photos.h"
#include "document/style_catalogue.h"
#include "editor/forms/document_editor.h"
#include "report/conclusion_values.h"
#include "report/forms/research_part_dialog.h"

#include <QByteArray>
#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QTextDocument>

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTextDocument;
class QTextEdit;
class QToolBar;
class QToolButton;

namespace qvx {

class ArchiveCommands;
class SaleOffersDialog;
class CaseFileCommands;
class IssueCommands;
class ManualHelp;
class DocumentEditor;
class DocumentOutput;
class FormatToolbar;
class SplashWindow;
struct ReadCaseResult;
struct RunState;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The window of the run: it works on the run's case and passes the case, the reference data and the settings
    // to the dialogs it opens. The run outlives the window.
    explicit MainWindow(RunState& run, QWidget* parent = nullptr);

    // The splash that the first activation hides.
    void setSplash(SplashWindow* splash) { m_splash = splash; }

    // Runs "Новое": the question, then the new case.
    void newCase();
    // The steps of the work the navigation buttons lead through, in their order.
    enum class WizardStep { Vehicle, Introduction, Calculation };
    // Runs the steps from `first`: a step closed with 30 opens the next one, with 20 the previous one; any other
    // close (and a step the program does not have yet) ends the walk. The conclusion is then built when the
    // editor holds none yet or when a value it prints changed during the walk; a document with edits of the
    // user's since the last build is replaced only when the user agrees.
    void runWizard(WizardStep first);
    // "Метрики" (F5): the walk from the vehicle window.
    void vehicleData() { runWizard(WizardStep::Vehicle); }
    // "Вводная" (F6): the walk from the introduction.
    void introduction() { runWizard(WizardStep::Introduction); }
    // "Расчеты" (F7): the walk from the calculation window.
    void calculations() { runWizard(WizardStep::Calculation); }
    // Runs "Фототаблица" (Shift+F4): the photo dialog; photographs changed and accepted there mark the case
    // modified, and the conclusion's photo table follows them at once (one undo step), the rest of the text as it
    // is, hand edits and all.
    void editPhotos();
    // Runs "Перестроить": the check of the introduction (what it lacks is named, with the offer to open it), the
    // parameters dialog at the case's first build (later builds keep the parameters chosen), and the conclusion
    // built into the editor as one undo step. Hand edits of a text whose last build is known are merged with the
    // new build (conflicts resolved in their window first); otherwise the new build replaces the text. False when
    // nothing was built or applied (the user cancelled).
    bool rebuildReport();
    // "Параметры документа…" of the rebuild's drop-down: the parameters dialog, then the build as "Перестроить".
    bool rebuildWithParameters();
    // Runs "Выход": the confirmation, then closing.
    void exitProgram();
    // The case-file commands: "Сохранить" (F2, Ctrl+S), "Сохранить как…", "Загрузить" (F3).
    CaseFileCommands* caseFiles() const { return m_caseFiles; }
    bool saveCase();
    bool saveCaseAs();
    bool loadCase();
    bool loadCaseFile(const QString& path);
    bool maybeSaveChanges();
    // The file the case belongs to (opened or saved last); empty for a new case.
    QString caseFile() const;
    // The service window with the case text (Ctrl+Alt+Shift+F12).
    void showDebugInfo();

    // Whether the case or the document changed since the last save, load or new case.
    bool isModified() const;
    // Remembers the case and the document as saved.
    void markSaved();
    // Counts the case and the document as changes no file holds (a case brought back from the recovery file): the
    // case belongs to `file` (the case file the work was opened from), or to none until it is saved.
    void markUnsaved(const QString& file = QString());

    // The document a case file brought, read before the case is put in place.
    struct LoadedDocument {
        std::shared_ptr<QTextDocument> document; // none: the file has no document (or it did not read, salvaging)
        StyleCatalogue catalogue;
        bool foreign = false; // the file's document is in another format: kept as it is, the editor empty
        QByteArray foreignBytes;
        QByteArray lastBuild; // the conclusion as last built (none: the file has none, or it does not read)
        std::optional<QList<ConclusionValue>> builtValues; // the values it was built from, when the file says
        QString lastBuildError; // why the file's last build is left out, for the user; empty when it read
    };
    // Reads the document of a case file read into `result`; false with *error when it does not read (a salvaged
    // file then goes without it).
    bool readDocument(const ReadCaseResult& result, const CasePhotoList& photos, bool salvage, const QString& path,
                      LoadedDocument* loaded, QString* error) const;
    // Shows the document of the case just put in place.
    void showLoadedDocument(const LoadedDocument& loaded);
    // The status-bar line (rich text), without a tooltip.
    void showStatus(const QString& html);

    // The style catalogue of the document.
    StyleCatalogue& catalogue() { return m_catalogue; }
    RunState& run() { return m_run; }
    // The document as the case file stores it (while the editor is empty after a case whose document is in
    // another format, that document as the file had it).
    QByteArray documentBytes() const;
    // The conclusion as the program last built it, as the case file stores it (with the values it was built
    // from); empty when the editor holds no build of the case (a new case, a file without one).
    QByteArray lastBuild() const
    {
        return m_lastBuild.isEmpty() ? QByteArray() : WithBuiltValues(m_lastBuild, m_builtValues);
    }

    DocumentEditor* editor() const { return m_editor; }

    // Printing, the preview and the export of the document.
    DocumentOutput* output() const { return m_output; }
    // The case archive: its window, its indexing, the register.
    ArchiveCommands* archive() const { return m_archive; }
    // Issuing the conclusion, its versions and their history.
    IssueCommands* issuing() const { return m_issue; }
    // Whether the editor holds a conclusion of the case (built or loaded).
    bool hasConclusion() const { return m_hasConclusion; }
    // Whether the document has edits of the user's that a build would replace.
    bool hasHandEdits() const;
    // The names of the values the conclusion prints that changed since its last build (empty: the text is up to
    // date, or no build is known).
    QStringList staleValues() const;

signals:
    // A case file was written by "Сохранить".
    void caseSaved(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    QMenu* createPopupMenu() override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The photo table of the conclusion made anew from the photographs, merged into the text; `lastBuild` read
    // with the photographs it was built with.
    void followPhotos(const QTextDocument& lastBuild, bool untouched);
    // Bands the paragraphs that print a value changed since the text was built (none when it is not stale).
    void markStaleParagraphs(bool stale);
    // Lists the recent cases in their menu; whether each file is still there is asked apart, so that a drive that
    // does not answer never holds the menu, and a missing file is greyed when the answer comes.
    void fillRecentCases();
    // Counts the fillings of the recent cases' menu: an answer about an older filling is dropped.
    int m_recentFilling = 0;

    // Navigation toolbar.
    QToolBar* tbNavigation = nullptr;
    QAction* btnNew = nullptr;
    QAction* btnMetric = nullptr;
    QAction* btnVvod = nullptr;
    QAction* btnRaschet = nullptr;
    QAction* btnPhotos = nullptr;
    QAction* btnDefault = nullptr;
    QAction* btnPrint = nullptr;
    QAction* btnRebuild = nullptr;
    QAction* btnIssue = nullptr; // "Выдать": the issue of the conclusion, with the history in its drop-down
    QMenu* pmIssue = nullptr;
    QAction* miIssue = nullptr;
    QAction* miHistory = nullptr;
    QAction* btnSave = nullptr;
    QAction* btnLoad = nullptr;
    QAction* btnArchive = nullptr; // the archive window (Ctrl+Shift+F)
    QAction* btnBullet = nullptr;
    QAction* btnHeader = nullptr;
    QAction* btnOptions = nullptr;
    QAction* btnExport = nullptr;
    QAction* btnExit = nullptr;
    QAction* btnHelp = nullptr;
    QMenu* pmDefault = nullptr;
    QAction* miResearch = nullptr;
    QAction* miConclusions = nullptr;
    QAction* miNotebook = nullptr; // "Наборы заготовок": the snippet notebook
    QMenu* pmRebuild = nullptr;
    QAction* miRebuild = nullptr;
    QAction* miParameters = nullptr; // "Параметры документа…": the parameters dialog, then the build
    QMenu* pmPrint = nullptr;
    QAction* miPrint = nullptr;
    QAction* miPrinterSetup = nullptr;
    QMenu* pmExport = nullptr;
    QAction* miExportDocx = nullptr;
    QAction* miExportOdt = nullptr;
    QAction* miExportRtf = nullptr;
    QAction* miExportPdf = nullptr;

    // "Сохранить" and "Сохранить как…" in the drop-down of the "Сохранить" button.
    QMenu* pmSave = nullptr;
    QAction* miSave = nullptr;
    QAction* miSaveAs = nullptr;
    // "Загрузить…", "Последние заключения" (the cases opened or saved last, a missing one greyed) and "Очистить
    // список" in the drop-down of the "Загрузить" button.
    QMenu* pmLoad = nullptr;
    QAction* miLoad = nullptr;
    QMenu* pmRecent = nullptr;
    QAction* miClearRecent = nullptr;
    // The status-bar line: the file a save or an export wrote (an export's with a link that opens its folder).
    QLabel* lblStatus = nullptr;
    // The bar above the editor while the conclusion is older than the values it prints.
    // Over an empty editor while the case has no conclusion: the word that it can be built, and the button.
    QFrame* pnlNoConclusion = nullptr;
    QLabel* lblNoConclusion = nullptr;
    QPushButton* btnBuildConclusion = nullptr;
    QFrame* pnlStale = nullptr;
    QLabel* lblStale = nullptr;
    QPushButton* btnStaleUpdate = nullptr;
    QPushButton* btnStaleShow = nullptr;
    // The bar above the editor while the case stands as issued: the version and "Изменить (новая версия)".
    QFrame* pnlIssued = nullptr;
    QLabel* lblIssued = nullptr;
    QPushButton* btnNewVersion = nullptr;

    // The context menu of the toolbars and the side panels.
    QAction* miTextTools = nullptr;
    QAction* miProgramTools = nullptr;

    QAction* addNavigationAction(const QString& name, const QString& caption, const QString& hint,
                                 const QKeySequence& key = QKeySequence());
    void buildNavigationToolbar();
    void applyUkrainianTexts();
    void activated();
    void firstActivation();
    // "Справка": the user's manual at its contents.
    void openHelp();
    // Opens the dialog of one step and returns how it closed; -1 for a step the program does not have yet.
    int openWizardStep(WizardStep step);
    int openWizardStep(WizardStep step, CaseState& work);
    // The offers window's "Из архива" searches the archive of this window.
    void connectOffersArchive(SaleOffersDialog* offers, const CaseState& work);
    // "Печать" with its drop-down, btPreview and "Экспорт" with its drop-down, on the document output.
    void buildOutputCommands();
    // "Исследование" and "Вывод" of the defaults drop-down: the research-part form.
    void showResearchForm(ResearchPartDialog::Start start);

    // Message titles in the run's language.
    QString problemTitle() const;
    QString questionTitle() const;

    // The steps of a walk from `first`, without the build.
    void walkSteps(WizardStep first);
    // The experts and the institution of the reference data, which the conclusion prints beside the case.
    QByteArray referenceInputs() const;
    // The build: with the parameters dialog, or with the parameters kept with the case.
    bool rebuild(bool askParameters);
    // Merges the new build with the edited document against the last build, as one undo step; false (the
    // document as it was) when the conflicts' window is closed without resolving them.
    bool mergeBuild(const QTextDocument& built);
    // The document now in the editor holds nothing of the user's (a build, the welcome page, New).
    void markDocumentUntouched();
    // Commits a step window's copy of the case.
    void commitCase(const CaseState& edited);
    // Follows the edits of the document the editor shows.
    void watchDocument();
    // The window title: the case's file name or "Новое заключение", the modified mark, the program's caption.
    void refreshTitle();
    // An issued case is read-only: the bar of its version shows, the editor and the commands that change the case
    // are off.
    void refreshIssued();
    // After an export: the status-bar line with the file, a link to its folder.
    void showExported(const QString& path);

    RunState& m_run;
    CaseFileCommands* m_caseFiles = nullptr;
    DocumentEditor* m_editor = nullptr;
    FormatToolbar* m_format = nullptr;
    DocumentOutput* m_output = nullptr;
    ArchiveCommands* m_archive = nullptr;
    IssueCommands* m_issue = nullptr;
    ManualHelp* m_help = nullptr;
    QFrame* m_leftPanel = nullptr;
    QFrame* m_rightPanel = nullptr;
    SplashWindow* m_splash = nullptr;
    QMenu* m_toolbarMenu = nullptr;
    StyleCatalogue m_catalogue = StyleCatalogue::defaults();
    bool m_activationDue = true;   // the next activation does the first one's work (start-up, New, a load)
    bool m_welcomeDue = true;      // the next first activation shows the welcome document (start-up, New)
    bool m_unsaved = false;        // the case and document are work no file holds (recovered)
    bool m_documentEdited = false; // the document changed since the case was saved, opened or started
    QPointer<QTextDocument> m_watchedDocument;
    QString m_savedText; // the document's text as last saved
    QPointer<QTextDocument> m_ownedDocument;
    QByteArray m_foreignDocument;         // the document in another format of the case loaded last
    QString m_programCaption;             // the program's caption after the case's name in the title
    bool m_hasConclusion = false;         // the editor holds a conclusion of the case (built or loaded)
    QByteArray m_untouchedDocument;       // the document's bytes when it last held nothing of the user's
    QByteArray m_lastBuild;               // the conclusion as last built, in the case file's form
    QList<ConclusionValue> m_builtValues; // the values the conclusion printed at its last build
};

} // namespace qvx
