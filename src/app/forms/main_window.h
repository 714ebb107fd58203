// The main window: the report editor between two side panels, the formatting and the navigation toolbars.
#pragma once

#include "document/style_catalogue.h"
#include "editor/forms/document_editor.h"
#include "report/forms/vyvod.h"

#include <QByteArray>
#include <QMainWindow>
#include <QPointer>
#include <QTextDocument>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFontComboBox;
class QFrame;
class QMenu;
class QTextDocument;
class QTextEdit;
class QToolBar;
class QToolButton;

namespace qvx {

class TDocumentEditor;
class TDocumentOutput;
class TfrmSplash;
struct RunState;

class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    // The window of the run: it works on the run's case and passes the case, the reference data and the settings
    // to the dialogs it opens. The run outlives the window.
    explicit TfrmMain(RunState& run, QWidget* parent = nullptr);

    // The splash that the first activation hides.
    void setSplash(TfrmSplash* splash) { m_splash = splash; }

    // Runs "Новое": the question, then the new case.
    void newCase();
    // The steps of the work the navigation buttons lead through, in their order.
    enum class WizardStep { Vehicle, Introduction, Calculation };
    // Runs the steps from `first`: a step closed with 30 opens the next one, with 20 the previous one; any other
    // close (and a step the program does not have yet) ends the walk and builds the report.
    void runWizard(WizardStep first);
    // "Метрики" (F5): the walk from the vehicle window.
    void vehicleData() { runWizard(WizardStep::Vehicle); }
    // "Вводная" (F6): the walk from the introduction.
    void introduction() { runWizard(WizardStep::Introduction); }
    // "Расчеты" (F7): the walk from the calculation window.
    void calculations() { runWizard(WizardStep::Calculation); }
    // Runs "Перестроить": the parameters dialog and the conclusion built into the editor.
    bool rebuildReport();
    // Runs "Выход": the confirmation, then closing.
    void exitProgram();
    // Runs "Сохранить": the save dialog, the overwrite question, the case file; false when nothing was written.
    bool saveCase();
    // Runs "Загрузить": the open dialog and the case file; false when nothing was loaded.
    bool loadCase();
    // Loads a case file into the case and the editor: all or nothing, with a message on failure. A document in
    // another format than ours leaves the editor empty and is told once; the case's values load.
    bool loadCaseFile(const QString& path);
    // The service window with the case text (Ctrl+Alt+Shift+F12).
    void showDebugInfo();

    // Whether the case or the document changed since the last save, load or new case.
    bool isModified() const;
    // Remembers the case and the document as saved.
    void markSaved();
    // Counts the case and the document as changes no file holds (a case brought back from the recovery file).
    void markUnsaved() { m_savedSnapshot.clear(); }
    // Asks "Сохранить изменения?" when something changed; false when the user cancels (or the save fails).
    bool maybeSaveChanges();

    // The style catalogue of the document.
    StyleCatalogue& catalogue() { return m_catalogue; }
    RunState& run() { return m_run; }
    // The document as the case file stores it (while the editor is empty after a case whose document is in
    // another format, that document as the file had it).
    QByteArray documentBytes() const;

    TDocumentEditor* editor() const { return m_editor; }

    // Formatting toolbar.
    QToolBar* tbFormat = nullptr;
    QFontComboBox* cbFontName = nullptr;
    QComboBox* cbFontSize = nullptr;
    QAction* btBold = nullptr;
    QAction* btItal = nullptr;
    QAction* btUnderl = nullptr;
    QAction* btSubs = nullptr;
    QAction* btSupers = nullptr;
    QAction* btLeft = nullptr;
    QAction* btCenter = nullptr;
    QAction* btRight = nullptr;
    QAction* btJustify = nullptr;
    QAction* btUndo = nullptr;
    QAction* btRedo = nullptr;
    QAction* btCut = nullptr;
    QAction* btCopy = nullptr;
    QAction* btInsert = nullptr;
    QAction* btFind = nullptr;
    QAction* btReplace = nullptr;
    QAction* btBreak = nullptr;
    QAction* btPageBreak = nullptr;
    QAction* btPreview = nullptr;
    QAction* btPicture = nullptr;
    QAction* btFile = nullptr;
    QAction* btSymbol = nullptr;
    QAction* btTable = nullptr;
    QAction* btCalk = nullptr;

    // Navigation toolbar.
    QToolBar* tbNavigation = nullptr;
    QAction* btnNew = nullptr;
    QAction* btnMetric = nullptr;
    QAction* btnVvod = nullptr;
    QAction* btnRaschet = nullptr;
    QAction* btnDefault = nullptr;
    QAction* btnPrint = nullptr;
    QAction* btnRebuild = nullptr;
    QAction* btnSave = nullptr;
    QAction* btnLoad = nullptr;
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
    QMenu* pmPrint = nullptr;
    QAction* miPrint = nullptr;
    QAction* miPrinterSetup = nullptr;
    QMenu* pmExport = nullptr;
    QAction* miExportDocx = nullptr;
    QAction* miExportOdt = nullptr;
    QAction* miExportRtf = nullptr;
    QAction* miExportPdf = nullptr;

    // Printing, the preview and the export of the document.
    TDocumentOutput* output() const { return m_output; }

    // The context menu of the toolbars and the side panels.
    QAction* miTextTools = nullptr;
    QAction* miProgramTools = nullptr;

signals:
    // A case file was written by "Сохранить".
    void caseSaved(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    QMenu* createPopupMenu() override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QAction* addFormatAction(const QString& name, const QString& text, const QString& hint,
                             const QKeySequence& key = QKeySequence());
    QAction* addNavigationAction(const QString& name, const QString& caption, const QString& hint,
                                 const QKeySequence& key = QKeySequence());
    void buildFormatToolbar();
    void buildNavigationToolbar();
    void applyUkrainianTexts();
    void activated();
    void firstActivation();
    void openHelp();
    // Opens the dialog of one step and returns how it closed; -1 for a step the program does not have yet.
    int openWizardStep(WizardStep step);
    // "Печать" with its drop-down, btPreview and "Экспорт" with its drop-down, on the document output.
    void buildOutputCommands();
    // "Исследование" and "Вывод" of the defaults drop-down: the research-part form.
    void showResearchForm(TfrmVyvod::Start start);

    // Message titles in the run's language.
    QString problemTitle() const;
    QString questionTitle() const;

    RunState& m_run;
    TDocumentEditor* m_editor = nullptr;
    TDocumentOutput* m_output = nullptr;
    QFrame* m_leftPanel = nullptr;
    QFrame* m_rightPanel = nullptr;
    TfrmSplash* m_splash = nullptr;
    QMenu* m_toolbarMenu = nullptr;
    StyleCatalogue m_catalogue = StyleCatalogue::defaults();
    QByteArray m_savedSnapshot;
    bool m_ukrainianDefaultsDone = false;
    bool m_welcomeDue = true; // the next first activation shows the welcome document (start-up, New)
    QPointer<QTextDocument> m_ownedDocument;
    QByteArray m_foreignDocument; // the document in another format of the case loaded last
};

} // namespace qvx
