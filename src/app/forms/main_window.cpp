// The main window: the report editor between two side panels, the formatting and the navigation toolbars.
#include "app/forms/main_window.h"

#include "app/forms/manual_help.h"
#include "app/forms/archive_commands.h"
#include "app/forms/case_file_commands.h"
#include "app/forms/issue_commands.h"
#include "app/forms/case_opening.h"
#include "valuation/forms/sale_offers_dialog.h"
#include "valuation/forms/vehicle_data_dialog.h"
#include "editor/forms/report_styles_dialog.h"
#include "app/forms/splash_window.h"
#include "bulletin/forms/browser_dialogs.h"
#include "bulletin/forms/bulletin_browser.h"
#include "calculator/forms/calculator_dialog.h"
#include "case/case_photos.h"
#include "case/forms/case_text_dialog.h"
#include "case/case_file.h"
#include "document/document_model.h"
#include "document/photo_import.h"
#include "document/rtf_reader.h"
#include "document/rtf_writer.h"
#include "document/text_document_sink.h"
#include "editor/forms/document_editor.h"
#include "editor/forms/document_output.h"
#include "editor/forms/format_toolbar.h"
#include "editor/forms/letterhead_editor.h"
#include "editor/forms/merge_conflicts_dialog.h"
#include "document/document_merge.h"
#include "editor/forms/photo_table_dialog.h"
#include "language/ui_text_table.h"
#include "platform/case_folder.h"
#include "platform/program_info.h"
#include "platform/program_paths.h"
#include "platform/user_settings.h"
#include "reference/reference_data.h"
#include "reference/run_state.h"
#include "report/forms/introduction_dialog.h"
#include "report/forms/snippet_notebook_dialog.h"
#include "report/forms/report_commands.h"
#include "report/forms/research_part_dialog.h"
#include "report/introduction.h"
#include "report/photo_table_follow.h"
#include "report/report_builder.h"
#include "text/codepage.h"
#include "valuation/forms/inspection_dialog.h"
#include "valuation/forms/market_value_dialog.h"
#include "valuation/increase_decrease.h"
#include "valuation/market_value.h"
#include "widgets/action_icons.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"
#include "widgets/modal_result.h"
#include "widgets/theme_colours.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QShortcut>
#include <QTextBlock>
#include <QTextDocument>
#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <thread>

namespace qvx {

namespace {

// The width the editor keeps between the side panels.
constexpr int kEditorWidth = 726;

// The custom context menu policy only makes the panel emit customContextMenuRequested; the
// constructor connects that signal to the toolbar menu.
QFrame* sidePanel(QWidget* parent, const QString& name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    // The panels beside the page take the theme's darker ground, as a desktop program's side bars do.
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::Mid);
    panel->setContextMenuPolicy(Qt::CustomContextMenu);
    return panel;
}

} // namespace

MainWindow::MainWindow(RunState& run, QWidget* parent) : QMainWindow(parent), m_run(run)
{
    setObjectName(QStringLiteral("frmMain"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QStringLiteral("Quorvex-%1").arg(kBulletinIssue));
    m_programCaption = QStringLiteral("Quorvex - расчет стоимости КТС и УТС (версия %1)").arg(kBulletinIssue);
    resize(1024, 724);

    // This must exist before buildNavigationToolbar, because that method puts the issue button and
    // its menu on this toolbar.
    m_format = new FormatToolbar(FormatToolbar::Layout::Report, m_run.Settings.Ukr, this);
    m_format->setWindowTitle(QStringLiteral("Форматирование текста"));
    addToolBar(Qt::TopToolBarArea, m_format);
    addToolBarBreak();
    // This has to run before the editor is set up and before the issued panel is connected further
    // down. It builds pmDefault, which the editor's menu uses, and it creates m_issue, which
    // btnNewVersion connects to.
    buildNavigationToolbar();

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlCentral"));
    m_leftPanel = sidePanel(central, QStringLiteral("pnlLeft"));
    m_rightPanel = sidePanel(central, QStringLiteral("pnlRight"));
    // The editor keeps the catalogue's address. showLoadedDocument later assigns into the same
    // member, so the editor sees the loaded styles without being told.
    m_editor = new DocumentEditor(&m_catalogue, central);
    m_editor->setUkrainian(m_run.Settings.Ukr);
    m_editor->setObjectName(QStringLiteral("reEditor"));
    m_editor->setAccessibleName(tr("Текст заключения"));
    // The notice panels above get the same fixed width, so they line up with the page in the
    // column.
    m_editor->setFixedWidth(kEditorWidth);
    m_editor->setTabChangesFocus(false);
    m_editor->setAcceptRichText(true);
    // The editor's own menu offers the default research part and conclusions.
    m_editor->setContextMenu(pmDefault);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Above the editor, while the text is older than the values it prints: what changed, and the update.
    pnlStale = new QFrame(central);
    pnlStale->setObjectName(QStringLiteral("pnlStale"));
    pnlStale->setFrameShape(QFrame::StyledPanel);
    pnlStale->setAutoFillBackground(true);
    QPalette stalePalette = pnlStale->palette();
    UseNoteColours(stalePalette);
    pnlStale->setPalette(stalePalette);
    lblStale = new QLabel(pnlStale);
    lblStale->setObjectName(QStringLiteral("lblStale"));
    lblStale->setWordWrap(true);
    btnStaleUpdate = new QPushButton(tr("Обновить"), pnlStale);
    btnStaleUpdate->setObjectName(QStringLiteral("btnStaleUpdate"));
    btnStaleShow = new QPushButton(tr("Показать"), pnlStale);
    btnStaleShow->setObjectName(QStringLiteral("btnStaleShow"));
    auto* staleLayout = new QHBoxLayout(pnlStale);
    staleLayout->setContentsMargins(6, 3, 6, 3);
    staleLayout->addWidget(lblStale, 1);
    staleLayout->addWidget(btnStaleUpdate);
    staleLayout->addWidget(btnStaleShow);
    pnlStale->setFixedWidth(kEditorWidth);
    pnlStale->hide();
    connect(btnStaleUpdate, &QPushButton::clicked, this, &MainWindow::rebuildReport);
    // Lists the changed values, comparing what the last build printed with the case as it is now.
    connect(btnStaleShow, &QPushButton::clicked, this, [this] {
        MessageBoxes::information(
            this, tr("Изменения данных"),
            ChangedConclusionValues(m_builtValues, ConclusionValuesOf(m_run.Case.state())).join(u'\n'));
    });
    // Over the empty page of a case without a conclusion.
    pnlNoConclusion = new QFrame(central);
    pnlNoConclusion->setObjectName(QStringLiteral("pnlNoConclusion"));
    pnlNoConclusion->setFrameShape(QFrame::StyledPanel);
    lblNoConclusion = new QLabel(tr("Заключение по этому делу ещё не построено. Заполните данные (F5, F6, F7) и "
                                    "постройте его."),
                                 pnlNoConclusion);
    lblNoConclusion->setObjectName(QStringLiteral("lblNoConclusion"));
    lblNoConclusion->setWordWrap(true);
    btnBuildConclusion = new QPushButton(tr("Построить заключение"), pnlNoConclusion);
    btnBuildConclusion->setObjectName(QStringLiteral("btnBuildConclusion"));
    auto* noConclusionLayout = new QHBoxLayout(pnlNoConclusion);
    noConclusionLayout->setContentsMargins(6, 3, 6, 3);
    noConclusionLayout->addWidget(lblNoConclusion, 1);
    noConclusionLayout->addWidget(btnBuildConclusion);
    pnlNoConclusion->setFixedWidth(kEditorWidth);
    pnlNoConclusion->hide();
    connect(btnBuildConclusion, &QPushButton::clicked, this, &MainWindow::rebuildReport);
    // Above the editor, while the case stands as issued: its version, and the start of the next one.
    pnlIssued = new QFrame(central);
    pnlIssued->setObjectName(QStringLiteral("pnlIssued"));
    pnlIssued->setFrameShape(QFrame::StyledPanel);
    pnlIssued->setAutoFillBackground(true);
    QPalette issuedPalette = pnlIssued->palette();
    UseNoteColours(issuedPalette);
    pnlIssued->setPalette(issuedPalette);
    lblIssued = new QLabel(pnlIssued);
    lblIssued->setObjectName(QStringLiteral("lblIssued"));
    btnNewVersion = new QPushButton(tr("Изменить (новая версия)"), pnlIssued);
    btnNewVersion->setObjectName(QStringLiteral("btnNewVersion"));
    auto* issuedLayout = new QHBoxLayout(pnlIssued);
    issuedLayout->setContentsMargins(6, 3, 6, 3);
    issuedLayout->addWidget(lblIssued, 1);
    issuedLayout->addWidget(btnNewVersion);
    pnlIssued->setFixedWidth(kEditorWidth);
    pnlIssued->hide();
    // m_issue already exists here, because buildNavigationToolbar created it above.
    connect(btnNewVersion, &QPushButton::clicked, m_issue, &IssueCommands::newVersion);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The column runs from top to bottom: issued notice, no-conclusion notice, stale notice, then
    // the editor, which takes all the remaining height.
    column->addWidget(pnlIssued);
    column->addWidget(pnlNoConclusion);
    column->addWidget(pnlStale);
    column->addWidget(m_editor, 1);
    // Tab reads the notices above the page before the page.
    for (auto [before, after] : {std::pair<QWidget*, QWidget*>{btnNewVersion, btnBuildConclusion},
                                 {btnBuildConclusion, btnStaleUpdate},
                                 {btnStaleUpdate, btnStaleShow},
                                 {btnStaleShow, m_editor}}) {
        // Qt's focus chain passes over hidden widgets, so Tab skips any notice that is hidden and
        // goes on to the next visible one.
        QWidget::setTabOrder(before, after);
    }
    // Both panels stretch by 1 and the column by 0. Extra width is therefore split evenly between
    // the panels, and the fixed-width page stays centred.
    layout->addWidget(m_leftPanel, 1);
    layout->addLayout(column);
    layout->addWidget(m_rightPanel, 1);
    setCentralWidget(central);

    m_toolbarMenu = new QMenu(this);
    m_toolbarMenu->setObjectName(QStringLiteral("pmToolbars"));
    miTextTools = m_toolbarMenu->addAction(QStringLiteral("Работа с текстом"));
    miTextTools->setObjectName(QStringLiteral("miTextTools"));
    miTextTools->setCheckable(true);
    miTextTools->setChecked(true);
    miProgramTools = m_toolbarMenu->addAction(QStringLiteral("Работа с программой"));
    miProgramTools->setObjectName(QStringLiteral("miProgramTools"));
    miProgramTools->setCheckable(true);
    miProgramTools->setChecked(true);
    // The links run both ways: an item shows or hides its toolbar, and a toolbar hidden some other
    // way clears its item. Setting a value that is already current emits nothing, so the pair does
    // not loop.
    connect(miTextTools, &QAction::toggled, m_format, &QToolBar::setVisible);
    connect(miProgramTools, &QAction::toggled, tbNavigation, &QToolBar::setVisible);
    connect(m_format, &QToolBar::visibilityChanged, miTextTools, &QAction::setChecked);
    connect(tbNavigation, &QToolBar::visibilityChanged, miProgramTools, &QAction::setChecked);
    for (QFrame* panel : {m_leftPanel, m_rightPanel}) {
        // A right-click on either side panel opens the same toolbar menu.
        connect(panel, &QWidget::customContextMenuRequested, this,
                [this, panel](const QPoint& pos) { m_toolbarMenu->popup(panel->mapToGlobal(pos)); });
    }

    // The text commands of the formatting toolbar work on the editor.
    m_format->bind(m_editor);

    // The status bar: what a save or an export wrote, the export's folder behind a link.
    lblStatus = new QLabel(statusBar());
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::RichText);
    lblStatus->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    statusBar()->addWidget(lblStatus, 1);
    // The link holds the export folder as a file URL, from showExported; a folder the system
    // cannot open gets a warning with its local path.
    connect(lblStatus, &QLabel::linkActivated, this, [this](const QString& link) {
        const QUrl url(link);
        if (!QDesktopServices::openUrl(url)) {
            MessageBoxes::warning(
                this, problemTitle(),
                tr("Не удалось открыть папку \"%1\".").arg(QDir::toNativeSeparators(url.toLocalFile())));
        }
    });
    // The modified mark follows the case document and the editor's document (whichever the editor shows).
    connect(&m_run.Case, &CaseDocument::modifiedChanged, this, &MainWindow::refreshTitle);
    connect(&m_run.Case, &CaseDocument::changed, this, &MainWindow::refreshTitle);
    connect(&m_run.Case, &CaseDocument::fileNameChanged, this, &MainWindow::refreshTitle);
    // Only a flag is set here. The welcome and start-up work waits for the next activation of the
    // window, in firstActivation.
    connect(&m_run.Case, &CaseDocument::replaced, this, [this] { m_activationDue = true; });
    // Hooks the editor's first document. showLoadedDocument calls this again each time the editor
    // gets another document.
    watchDocument();
    m_caseFiles = new CaseFileCommands(*this);
    connect(m_caseFiles, &CaseFileCommands::saved, this, &MainWindow::caseSaved);

    if (m_run.Settings.Ukr) {
        applyUkrainianTexts();
    }
    // Runs after the Ukrainian texts, so it takes over the print menu's items after they are
    // renamed. It also sets the export button's Ukrainian texts itself, because
    // applyUkrainianTexts' table leaves that button out.
    buildOutputCommands();
    ApplyActionIcons(this);
    AcceptCaseDrops(*this);
    // F1 in any window opens the manual at that window's section.
    m_help = new ManualHelp(m_run.Settings.Ukr, this);
    m_help->watchKeys();
    // Whatever the constructor put in the editor and the case counts as untouched and saved, so a
    // fresh start shows no modified mark.
    markDocumentUntouched();
    markSaved();
}

void MainWindow::buildOutputCommands()
{
    const bool ukr = m_run.Settings.Ukr;
    // Exports go beside the case's file under its name; a case without a file is named as its save proposes, in
    // the folder of the last export (else the case folder).
    m_output = new DocumentOutput(m_editor, this, [this] {
        if (const QString caseFile = m_run.Case.fileName(); !caseFile.isEmpty()) {
            const QFileInfo file(caseFile);
            return file.absoluteDir().filePath(file.completeBaseName());
        }
        // Without a case file, the folder is the last export folder, else the prepared case
        // folder. If both are empty, the proposed name stands alone as a relative name.
        QString folder = LastFolder(FolderKind::Exports);
        if (folder.isEmpty()) {
            folder = PrepareCaseFolder();
        }
        const QString name = ProposedCaseFileName(m_run.Case.state());
        return folder.isEmpty() ? name : QDir(folder).filePath(name);
    });
    connect(m_output, &DocumentOutput::exported, this, &MainWindow::showExported);
    // A text older than the values it prints does not go out without a question.
    m_output->setOutputCheck([this](QWidget* parent) {
        const QStringList stale = staleValues();
        return stale.isEmpty() ||
               MessageBoxes::ask(parent, QMessageBox::Warning, questionTitle(),
                                 tr("Текст заключения не соответствует данным: изменено: %1. Вывести его так?")
                                     .arg(stale.join(QStringLiteral(", "))),
                                 {{QMessageBox::Cancel, tr("Отмена")}, {QMessageBox::Ignore, tr("Вывести так")}}) ==
                   QMessageBox::Ignore;
    });

    // These are the two disabled placeholders that buildNavigationToolbar put in pmPrint. They,
    // the print and export buttons, and Preview are enabled only here, once there is an output to
    // run them.
    miPrint = pmPrint->actions().value(0);
    miPrinterSetup = pmPrint->actions().value(1);
    miPrint->setObjectName(QStringLiteral("miPrint"));
    miPrinterSetup->setObjectName(QStringLiteral("miPrinterSetup"));
    QAction* preview = m_format->action(FormatToolbar::Command::Preview);
    for (QAction* a : {btnPrint, miPrint, miPrinterSetup, preview, btnExport}) {
        a->setEnabled(true);
    }
    connect(btnPrint, &QAction::triggered, m_output, &DocumentOutput::print);
    connect(miPrint, &QAction::triggered, m_output, &DocumentOutput::print);
    connect(miPrinterSetup, &QAction::triggered, m_output, &DocumentOutput::printerSetup);
    connect(preview, &QAction::triggered, m_output, &DocumentOutput::preview);

    // "В Excel" of the system this program replaces is not offered.
    pmExport->clear();
    // QT_TRANSLATE_NOOP marks these texts under the qvx::MainWindow context, so tr at the loop
    // finds their translations. The ODT text is not marked, so it stays as written unless a
    // translation file has it anyway.
    const struct {
        QAction** action;
        const char* name;
        const char* text;
        DocumentOutput::ExportKind kind;
    } items[] = {
        {&miExportDocx, "miExportDocx", QT_TRANSLATE_NOOP("qvx::MainWindow", "В Word"),
         DocumentOutput::ExportKind::Docx},
        {&miExportOdt, "miExportOdt", "В OpenDocument (ODT)", DocumentOutput::ExportKind::Odt},
        {&miExportRtf, "miExportRtf", QT_TRANSLATE_NOOP("qvx::MainWindow", "В RTF"), DocumentOutput::ExportKind::Rtf},
        {&miExportPdf, "miExportPdf", QT_TRANSLATE_NOOP("qvx::MainWindow", "Сохранить как PDF…"),
         DocumentOutput::ExportKind::Pdf},
    };
    for (const auto& item : items) {
        *item.action = pmExport->addAction(tr(item.text));
        (*item.action)->setObjectName(QString::fromLatin1(item.name));
        // Copied out of the table so that the lambda captures the kind by value.
        const DocumentOutput::ExportKind kind = item.kind;
        connect(*item.action, &QAction::triggered, m_output, [this, kind] { m_output->exportDocument(kind); });
    }
    // The button has no command of its own: a click opens its drop-down.
    if (auto* button = qobject_cast<QToolButton*>(tbNavigation->widgetForAction(btnExport))) {
        button->setPopupMode(QToolButton::InstantPopup);
    }
    if (ukr) {
        btnExport->setText(QStringLiteral("Експорт"));
        btnExport->setToolTip(QStringLiteral("Експорт звіту в Word"));
    }
}

QString MainWindow::problemTitle() const
{
    return tr("Возникла проблема...");
}

QString MainWindow::questionTitle() const
{
    return tr("Вопрос");
}

// An empty key sets no shortcut. A key that is given works in any active window of the program, as
// Qt::ApplicationShortcut means. The button is named after the action with "Button" added, and it
// gets a minimum width.
QAction* MainWindow::addNavigationAction(const QString& name, const QString& caption, const QString& hint,
                                         const QKeySequence& key)
{
    auto* action = tbNavigation->addAction(caption);
    action->setObjectName(name);
    action->setToolTip(hint);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    if (auto* button = qobject_cast<QToolButton*>(tbNavigation->widgetForAction(action))) {
        button->setObjectName(name + QStringLiteral("Button"));
        button->setMinimumWidth(62);
    }
    return action;
}

void MainWindow::buildNavigationToolbar()
{
    // Added after the formatting toolbar and the break, so it forms the second row of the top
    // area.
    tbNavigation = new QToolBar(QStringLiteral("Навигация по программе"), this);
    tbNavigation->setObjectName(QStringLiteral("tbNavigation"));
    tbNavigation->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::TopToolBarArea, tbNavigation);

    btnNew = addNavigationAction(QStringLiteral("btnNew"), QStringLiteral("Новое"),
                                 QStringLiteral("Начать работу с новым заключением\n(F4)"), QKeySequence(Qt::Key_F4));
    btnMetric = addNavigationAction(QStringLiteral("btnMetric"), QStringLiteral("Метрики"),
                                    QStringLiteral("Ввод метрических данных транспортных средств (гос. номер, "
                                                   "идетификационный номер, номер двигателя и др.) \n(F5)"),
                                    QKeySequence(Qt::Key_F5));
    btnVvod = addNavigationAction(QStringLiteral("btnVvod"), QStringLiteral("Вводная"),
                                  QStringLiteral("Формирование вводной части.\n(F6)"), QKeySequence(Qt::Key_F6));
    btnRaschet = addNavigationAction(QStringLiteral("btnRaschet"), QStringLiteral("Расчеты"),
                                     QStringLiteral("Производство расчетов согласно заданных вопросов\n(F7)"),
                                     QKeySequence(Qt::Key_F7));
    btnPhotos = addNavigationAction(QStringLiteral("btnPhotos"), tr("Фототаблица"),
                                    tr("Фотографии к заключению: фототаблица\n(Shift+F4)"),
                                    QKeySequence(Qt::SHIFT | Qt::Key_F4));
    btnDefault =
        addNavigationAction(QStringLiteral("btnDefault"), QStringLiteral("По умолч."),
                            QStringLiteral("Исследовательская часть и выводы по умолчанию (а также наборы заготовок)"));
    pmDefault = new QMenu(this);
    pmDefault->setObjectName(QStringLiteral("pmDefault"));
    miResearch = pmDefault->addAction(QStringLiteral("Исследование"));
    miResearch->setObjectName(QStringLiteral("miResearch"));
    miConclusions = pmDefault->addAction(QStringLiteral("Вывод"));
    miConclusions->setObjectName(QStringLiteral("miConclusions"));
    miNotebook = pmDefault->addAction(QStringLiteral("Наборы заготовок"));
    miNotebook->setObjectName(QStringLiteral("miNotebook"));
    btnDefault->setMenu(pmDefault);
    btnPrint = addNavigationAction(QStringLiteral("btnPrint"), QStringLiteral("Печать"),
                                   QStringLiteral("Печать документа\n(F9)"), QKeySequence(Qt::Key_F9));
    pmPrint = new QMenu(this);
    pmPrint->setObjectName(QStringLiteral("pmPrint"));
    // Disabled placeholders until buildOutputCommands takes them over and enables them.
    for (const char* item : {"Печать", "Настройка"}) {
        pmPrint->addAction(QString::fromUtf8(item))->setEnabled(false);
    }
    btnPrint->setMenu(pmPrint);
    btnRebuild = addNavigationAction(QStringLiteral("btnRebuild"), QStringLiteral("Перестроить "),
                                     QStringLiteral("Перестроить отчет"));
    pmRebuild = new QMenu(this);
    pmRebuild->setObjectName(QStringLiteral("pmRebuild"));
    miRebuild = pmRebuild->addAction(tr("Перестроить"));
    miRebuild->setObjectName(QStringLiteral("miRebuild"));
    miParameters = pmRebuild->addAction(tr("Параметры документа…"));
    miParameters->setObjectName(QStringLiteral("miParameters"));
    btnRebuild->setMenu(pmRebuild);
    // On the formatting toolbar's row: the navigation row has no width to spare on a laptop's screen.
    m_format->addSeparator();
    // The issue command sits on the formatting toolbar. Its menu button issues on a click, and its
    // arrow opens "История версий…".
    btnIssue = m_format->addAction(tr("Выдать"));
    btnIssue->setObjectName(QStringLiteral("btnIssue"));
    btnIssue->setToolTip(tr("Выдать заключение: PDF для выдачи, после чего заключение только для чтения"));
    if (auto* button = qobject_cast<QToolButton*>(m_format->widgetForAction(btnIssue))) {
        button->setObjectName(QStringLiteral("btnIssueButton"));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    pmIssue = new QMenu(this);
    pmIssue->setObjectName(QStringLiteral("pmIssue"));
    miIssue = pmIssue->addAction(tr("Выдать заключение…"));
    miIssue->setObjectName(QStringLiteral("miIssue"));
    miHistory = pmIssue->addAction(tr("История версий…"));
    miHistory->setObjectName(QStringLiteral("miHistory"));
    btnIssue->setMenu(pmIssue);
    btnSave = addNavigationAction(QStringLiteral("btnSave"), QStringLiteral("Сохранить"),
                                  QStringLiteral("Сохранить заключение\n(F2)"), QKeySequence(Qt::Key_F2));
    // This replaces the single F2 that addNavigationAction gave. The application-wide context set
    // there is kept.
    btnSave->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)});
    pmSave = new QMenu(this);
    pmSave->setObjectName(QStringLiteral("pmSave"));
    // The item beside the button's own command shows its key; the button has it.
    miSave = pmSave->addAction(tr("Сохранить") + QStringLiteral("\tF2"));
    miSave->setObjectName(QStringLiteral("miSave"));
    miSaveAs = pmSave->addAction(tr("Сохранить как…"));
    miSaveAs->setObjectName(QStringLiteral("miSaveAs"));
    miSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    miSaveAs->setShortcutContext(Qt::ApplicationShortcut);
    addAction(miSaveAs); // its key works while the drop-down is closed
    btnSave->setMenu(pmSave);
    btnLoad = addNavigationAction(QStringLiteral("btnLoad"), QStringLiteral("Загрузить"),
                                  QStringLiteral("Загрузить заключение\n(F3)"), QKeySequence(Qt::Key_F3));
    // Ctrl+O as well, as every desktop program opens a file.
    btnLoad->setShortcuts({QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_O)});
    pmLoad = new QMenu(this);
    pmLoad->setObjectName(QStringLiteral("pmLoad"));
    // Like miSave, the key is only text in the caption; the button carries the F3 and Ctrl+O
    // shortcuts.
    miLoad = pmLoad->addAction(tr("Загрузить…") + QStringLiteral("\tF3"));
    miLoad->setObjectName(QStringLiteral("miLoad"));
    pmRecent = pmLoad->addMenu(tr("Последние заключения"));
    pmRecent->setObjectName(QStringLiteral("pmRecent"));
    pmRecent->menuAction()->setObjectName(QStringLiteral("miRecent"));
    // The list is built again each time the submenu opens, so it always reflects the current
    // recent list.
    connect(pmRecent, &QMenu::aboutToShow, this, &MainWindow::fillRecentCases);
    miClearRecent = pmLoad->addAction(tr("Очистить список"));
    miClearRecent->setObjectName(QStringLiteral("miClearRecent"));
    btnLoad->setMenu(pmLoad);
    btnArchive = addNavigationAction(QStringLiteral("btnArchive"), tr("Архив"), tr("Архив заключений\n(Ctrl+Shift+F)"),
                                     QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    btnBullet = addNavigationAction(QStringLiteral("btnBullet"), QStringLiteral("Бюллетень"),
                                    QStringLiteral("Посмотреть данные \"Tarvelin\""));
    btnHeader =
        addNavigationAction(QStringLiteral("btnHeader"), QStringLiteral("Шапка"), QStringLiteral("Шапка для отчета"));
    btnOptions =
        addNavigationAction(QStringLiteral("btnOptions"), QStringLiteral("Опции"), QStringLiteral("Опции программы"));
    btnExport = addNavigationAction(QStringLiteral("btnExport"), QStringLiteral("Экспорт"),
                                    QStringLiteral("Экспорт отчета в Word"));
    pmExport = new QMenu(this);
    pmExport->setObjectName(QStringLiteral("pmExport"));
    pmExport->addAction(QStringLiteral("В Word"))->setEnabled(false);
    btnExport->setMenu(pmExport);
    btnExit =
        addNavigationAction(QStringLiteral("btnExit"), QStringLiteral("Выход"), QStringLiteral("Выход из программы"));
    // The expanding spacer pushes Help to the far end of the toolbar.
    auto* spacer = new QWidget(tbNavigation);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbNavigation->addWidget(spacer);
    btnHelp =
        addNavigationAction(QStringLiteral("btnHelp"), QStringLiteral("Справка"), tr("Руководство пользователя\n(F1)"));

    for (QAction* a : {btnDefault, btnPrint, btnExport, btnSave, btnRebuild}) {
        if (auto* button = qobject_cast<QToolButton*>(tbNavigation->widgetForAction(a))) {
            // "По умолч." has no command of its own, so a click opens its menu. The others run
            // their command, and their arrow opens the menu.
            button->setPopupMode(a == btnDefault ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);
        }
    }
    // Commands of the later steps of the work are present but not yet available.
    for (QAction* a : {btnPrint, btnExport}) {
        // buildOutputCommands enables these once the output exists.
        a->setEnabled(false);
    }
    connect(btnNew, &QAction::triggered, this, &MainWindow::newCase);
    connect(btnExit, &QAction::triggered, this, &MainWindow::exitProgram);
    connect(btnMetric, &QAction::triggered, this, &MainWindow::vehicleData);
    connect(btnRaschet, &QAction::triggered, this, &MainWindow::calculations);
    connect(btnPhotos, &QAction::triggered, this, &MainWindow::editPhotos);
    connect(btnVvod, &QAction::triggered, this, &MainWindow::introduction);
    connect(btnHeader, &QAction::triggered, this, [this] { OpenLetterheadEditor(this, m_run.Settings); });
    connect(btnSave, &QAction::triggered, this, [this] { m_caseFiles->save(); });
    connect(miSave, &QAction::triggered, this, [this] { m_caseFiles->save(); });
    connect(miSaveAs, &QAction::triggered, this, [this] { m_caseFiles->saveAs(); });
    connect(btnRebuild, &QAction::triggered, this, &MainWindow::rebuildReport);
    connect(miRebuild, &QAction::triggered, this, &MainWindow::rebuildReport);
    connect(miParameters, &QAction::triggered, this, &MainWindow::rebuildWithParameters);
    connect(btnOptions, &QAction::triggered, this,
            [this] { ShowOptions(this, m_catalogue, m_editor, m_run.Settings); });
    connect(btnBullet, &QAction::triggered, this,
            [this] { OpenBulletinBrowser(this, m_run.Case.state(), m_run.Reference, m_run.Settings); });
    connect(miResearch, &QAction::triggered, this, [this] { showResearchForm(ResearchPartDialog::Start::Research); });
    connect(miConclusions, &QAction::triggered, this,
            [this] { showResearchForm(ResearchPartDialog::Start::Conclusions); });
    connect(miNotebook, &QAction::triggered, this, [this] { OpenNotebook(this, m_run.Settings); });
    QAction* calculator = m_format->action(FormatToolbar::Command::Calculator);
    connect(calculator, &QAction::triggered, this, [this] { OpenCalculator(this, m_run.Settings); });
    calculator->setEnabled(true);
    connect(btnLoad, &QAction::triggered, this, [this] { m_caseFiles->open(); });
    connect(miLoad, &QAction::triggered, this, [this] { m_caseFiles->open(); });
    connect(miClearRecent, &QAction::triggered, this, [] { ClearRecentCases(); });
    m_archive = new ArchiveCommands(*this);
    // Both command objects are created here and not with the rest of the constructor. The connects
    // just below need them, and so does the constructor's btnNewVersion connect, which runs after
    // this method.
    m_issue = new IssueCommands(*this);
    connect(btnIssue, &QAction::triggered, m_issue, &IssueCommands::issue);
    connect(miIssue, &QAction::triggered, m_issue, &IssueCommands::issue);
    connect(miHistory, &QAction::triggered, m_issue, &IssueCommands::showHistory);
    connect(btnArchive, &QAction::triggered, m_archive, &ArchiveCommands::showWindow);
    // A hidden chord, Ctrl+Alt+Shift+F12, that shows the case as lines of text.
    auto* debug = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F12), this);
    connect(debug, &QShortcut::activated, this, &MainWindow::showDebugInfo);
    connect(btnHelp, &QAction::triggered, this, &MainWindow::openHelp);
}

void MainWindow::applyUkrainianTexts()
{
    // The program caption and the listed captions and hints come from numbered lines of the
    // reference text table. The current text is passed along with the line number.
    const UiTextTable& t = m_run.Reference.Texts;
    m_programCaption = t.line(0, m_programCaption);
    struct Texts {
        QAction* action;
        int caption; // line of the caption, or -1 for a fixed text
        const char* fixedCaption;
        int hint;
        const char* fixedHint;
        bool small;
    };
    // An index of -1 means the fixed text beside it is used. `small` sets the button's font to 7
    // points.
    const Texts texts[] = {
        {btnNew, 1, nullptr, 2, nullptr, false},
        {btnMetric, 3, nullptr, 4, nullptr, true},
        {btnVvod, 5, nullptr, 6, nullptr, true},
        {btnRaschet, -1, "Розрах.", 8, nullptr, true},
        {btnDefault, -1, "По умовч.", -1, "Дослідницька частина та висновок по умовчанню", true},
        {btnPrint, 11, nullptr, 12, nullptr, true},
        {btnRebuild, -1, "Перебудув.", -1, "Перебудувати звіт", false},
        {btnSave, 13, nullptr, 14, nullptr, true},
        {btnLoad, -1, "Завантаж.", 16, nullptr, true},
        {btnBullet, 17, nullptr, -1, "Дані \"Tarvelin\"", false},
        {m_format->action(FormatToolbar::Command::Calculator), 19, nullptr, 20, nullptr, false},
        {btnExit, 21, nullptr, 22, nullptr, false},
        {btnOptions, -1, "Опції", -1, "Опції програми", false},
        {btnHelp, -1, "Довідка", -1, "Посібник користувача\n(F1)", false},
    };
    for (const Texts& x : texts) {
        x.action->setText(x.caption >= 0 ? t.line(x.caption, x.action->text()) : QString::fromUtf8(x.fixedCaption));
        x.action->setToolTip(x.hint >= 0 ? t.line(x.hint, x.action->toolTip()) : QString::fromUtf8(x.fixedHint));
        if (x.small) {
            // widgetForAction looks only at the navigation toolbar. The calculator's action lives
            // on the formatting toolbar, so no button is found for it here; its `small` is false
            // anyway.
            if (QWidget* button = tbNavigation->widgetForAction(x.action)) {
                QFont f = button->font();
                f.setPointSize(7);
                button->setFont(f);
            }
        }
    }
    const QStringList defaultItems = {QStringLiteral("Дослідження"), QStringLiteral("Висновки"),
                                      QStringLiteral("Заготівки")};
    // One name for each item, in menu order: research, conclusions, notebook.
    for (int i = 0; i < pmDefault->actions().size(); ++i) {
        pmDefault->actions()[i]->setText(defaultItems[i]);
    }
    pmPrint->actions()[0]->setText(QStringLiteral("Друк"));
    pmPrint->actions()[1]->setText(QStringLiteral("Налаштувати"));
}

void MainWindow::fillRecentCases()
{
    pmRecent->clear();
    const QStringList paths = RecentCases();
    if (paths.isEmpty()) {
        pmRecent->addAction(tr("Список пуст"))->setEnabled(false);
        return;
    }
    // Each opening gets a new number. A check that comes back from an older opening finds a
    // different number and changes nothing.
    const int filling = ++m_recentFilling;
    // Guarded pointers: a later clear() deletes these actions, and the guard then reads null
    // rather than a deleted action.
    QList<QPointer<QAction>> items;
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths[i];
        QString name = QFileInfo(path).fileName();
        // A literal & would otherwise be read as a mnemonic marker. Doubling it shows the
        // character, so "A&B.qvx" shows as A&B.qvx.
        name.replace(u'&', QStringLiteral("&&"));
        // Only the first nine entries get number accelerators. For example, i = 0 gives "&1
        // case.qvx", and the tenth entry shows its bare name.
        QAction* a = pmRecent->addAction(i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(name) : name);
        a->setObjectName(QStringLiteral("miRecent%1").arg(i + 1));
        a->setToolTip(QDir::toNativeSeparators(path));
        a->setStatusTip(a->toolTip());
        a->setData(path);
        connect(a, &QAction::triggered, this, [this, path] { m_caseFiles->openRecent(path); });
        items << a;
    }
    // A file on a network drive that hangs would hold the thread that asks, never the window; the thread is left
    // to end when the drive answers.
    std::thread([paths, filling, items, self = QPointer<MainWindow>(this)] {
        QList<bool> there;
        for (const QString& path : paths) {
            there << QFileInfo::exists(path);
        }
        QMetaObject::invokeMethod(
            qApp,
            [there, filling, items, self] {
                // The window may be gone, or the menu may have been filled again since this check
                // started.
                if (!self || filling != self->m_recentFilling) {
                    return;
                }
                for (qsizetype i = 0; i < items.size(); ++i) {
                    // A file that no longer exists keeps its entry, disabled. An action already
                    // deleted is passed over.
                    if (items[i] && !there[i]) {
                        items[i]->setEnabled(false);
                    }
                }
            },
            Qt::QueuedConnection);
    }).detach();
}

// Replaces Qt's own toolbar menu, which would list each toolbar by title, with the two items of
// m_toolbarMenu.
QMenu* MainWindow::createPopupMenu()
{
    // Qt deletes the menu it gets; hand it a fresh menu with the same two items.
    auto* menu = new QMenu(this);
    menu->addAction(miTextTools);
    menu->addAction(miProgramTools);
    return menu;
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Both showing the window and the window becoming active lead to the same handler.
    activated();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        activated();
    }
}

void MainWindow::activated()
{
    QApplication::restoreOverrideCursor();
    // A one-shot flag, set by the case document's replaced signal, so the work runs once per
    // replacement and not on every activation.
    if (m_activationDue) {
        m_activationDue = false;
        firstActivation();
    }
    // A dialog that closed may have changed the case.
    refreshTitle();
}

void MainWindow::firstActivation()
{
    if (m_splash) {
        m_splash->hide();
    }
    // The archive is indexed on each first activation after a case replacement, not only at
    // start-up.
    m_archive->indexAtStartUp();
    // The styles and the welcome document after start-up and New; a loaded case keeps its document (or none).
    const bool welcome = m_welcomeDue && m_editor->document()->isEmpty();
    m_welcomeDue = false;
    if (welcome) {
        QString error;
        if (!LoadWelcomeDocument(m_editor, m_catalogue, &error)) {
            MessageBoxes::warning(this, problemTitle(), error);
        }
    }
    // Neither the welcome page nor the start-up defaults are the user's work.
    if (welcome) {
        markDocumentUntouched();
        markSaved();
    }
}

// The case is replaced, and the editor, foreign document and build records are all cleared. The
// welcome page itself comes later, on the activation that follows the case document's replaced
// signal, through firstActivation.
void MainWindow::newCase()
{
    // One question: with unsaved changes whether to save them (Cancel keeps the case), else New's own.
    if (isModified()) {
        if (!maybeSaveChanges()) {
            return;
        }
    } else if (!MessageBoxes::yesNo(this, tr("Вопрос"), tr("ХОТИТЕ НАЧАТЬ РАБОТАТЬ С НОВЫМ ТРАНСПОРТНЫМ СРЕДСТВОМ?"),
                                    QMessageBox::Information)) {
        return;
    }
    m_editor->clear();
    m_foreignDocument.clear();
    // Starts from the current state, which NewCase then resets in place.
    CaseState fresh = m_run.Case.state();
    NewCase(fresh);
    // The rates of a case loaded before stay with that case: the new one starts from the user's.
    fresh.CurrencyRates = m_run.Reference.UserRates;
    m_welcomeDue = true;
    m_hasConclusion = false;
    // Without a last build or built values, the next build asks for parameters and no value counts
    // as stale.
    m_lastBuild.clear();
    m_builtValues.clear();
    // An empty file name makes the title read "Новое заключение" and makes the next save ask where
    // to save.
    m_run.Case.replace(fresh, QString());
    markDocumentUntouched();
    markSaved();
    showStatus(tr("Новое заключение"));
}

int MainWindow::openWizardStep(WizardStep step)
{
    // The step works on a copy of the case, which goes back to the case document when it closes, however it closes
    // (a value is stored as its field is left).
    CaseState work = m_run.Case.state();
    // The result is the dialog's exec code. walkSteps reads it for Next and Back.
    const int result = openWizardStep(step, work);
    commitCase(work);
    return result;
}

int MainWindow::openWizardStep(WizardStep step, CaseState& work)
{
    switch (step) {
    case WizardStep::Vehicle: {
        VehicleDataDialog dialog(work, m_run.Reference, m_run.Settings, this);
        // The connections use the dialog as their context and capture `work` by reference. `work`
        // outlives the dialog because exec returns before the caller's copy goes.
        connect(&dialog, &VehicleDataDialog::bulletinOpening, &dialog, [this, &work](BulletinBrowser* browser) {
            ConnectBrowserDialogs(browser, work, m_run.Reference, m_run.Settings);
        });
        connect(&dialog, &VehicleDataDialog::offersOpening, &dialog,
                [this, &work](SaleOffersDialog* offers) { connectOffersArchive(offers, work); });
        return dialog.exec();
    }
    case WizardStep::Introduction: {
        IntroductionDialog dialog(work, m_run.Reference, m_run.Settings, this);
        // The numbering comes from the archive: the next free number for a day, and the other
        // files that already use a number, leaving out this case's own file.
        dialog.setNumbering(
            {[this](const QDate& day) { return m_archive->nextNumber(day); },
             [this](const QString& number) { return m_archive->filesNumbered(number, m_run.Case.fileName()); }});
        return dialog.exec();
    }
    case WizardStep::Calculation: {
        MarketValueDialog dialog(work, m_run.Reference, m_run.Settings, this);
        connect(&dialog, &MarketValueDialog::currencyRatesEdited, this,
                [this] { m_run.Reference.CurrencyRatesEdited = true; });
        connect(&dialog, &MarketValueDialog::offersOpening, &dialog,
                [this, &work](SaleOffersDialog* offers) { connectOffersArchive(offers, work); });
        return dialog.exec();
    }
    }
    // Reached only for a step outside the three cases above.
    return -1;
}

void MainWindow::connectOffersArchive(SaleOffersDialog* offers, const CaseState& work)
{
    // `work` is captured by reference and `offers` is the context, so the connections end with the
    // offers dialog. The step's copy of the case must outlive that dialog.
    connect(offers, &SaleOffersDialog::archiveRequested, offers, [this, offers, &work](QList<SaleOffer>* chosen) {
        if (m_archive) {
            m_archive->pickOffers(work, chosen, offers);
        }
    });
    connect(offers, &SaleOffersDialog::pictureRequested, offers, [offers](CasePhoto* picture) {
        const QString path = FileDialogs::openFile(offers, tr("Снимок объявления"), LastFolder(FolderKind::Pictures),
                                                   tr("Изображения (*.jpg *.jpeg *.png *.webp *.tif *.tiff)"));
        // A cancelled choice, or an import that fails, leaves *picture as it was.
        if (path.isEmpty()) {
            return;
        }
        RememberFolder(FolderKind::Pictures, path);
        const PhotoImport taken = ImportPhotoFile(path);
        if (!taken.ok) {
            MessageBoxes::error(offers, offers->windowTitle(), taken.error);
            return;
        }
        *picture = taken.photo;
    });
}

// Relies on the steps being numbered in a row: Vehicle, Introduction, Calculation. For example,
// Next on Vehicle opens Introduction, and Back on Introduction returns to Vehicle. Next on
// Calculation, Back on Vehicle, or any other result ends the walk.
void MainWindow::walkSteps(WizardStep first)
{
    WizardStep step = first;
    for (;;) {
        const int result = openWizardStep(step);
        if (result == kResultNext && step != WizardStep::Calculation) {
            step = static_cast<WizardStep>(static_cast<int>(step) + 1);
        } else if (result == kResultBack && step != WizardStep::Vehicle) {
            step = static_cast<WizardStep>(static_cast<int>(step) - 1);
        } else {
            break;
        }
    }
}

void MainWindow::runWizard(WizardStep first)
{
    // Snapshots of the case's revision and of the reference inputs. If neither changed, the steps
    // were only looked at.
    const quint64 revision = m_run.Case.revision();
    const QByteArray reference = referenceInputs();
    walkSteps(first);
    // A step window opened only to look leaves the conclusion as it is, hand edits and all.
    if (m_hasConclusion && m_run.Case.revision() == revision && referenceInputs() == reference) {
        refreshTitle();
        return;
    }
    // The question's first answer, the one Enter gives, never loses the hand edits.
    if (hasHandEdits()) {
        // When a last build exists, the edits can be merged into the new build. Without one, a
        // build would replace them, so the default answer is not to rebuild.
        if (!m_lastBuild.isEmpty()) {
            const QMessageBox::StandardButton answer = MessageBoxes::ask(
                this, QMessageBox::Question, questionTitle(),
                tr("Данные изменились. Обновить текст заключения? Исправления, внесённые в текст вручную, будут "
                   "сохранены."),
                {{QMessageBox::Apply, tr("Обновить, сохранив исправления")}, {QMessageBox::Cancel, tr("Не сейчас")}});
            // Either answer declines, and the conclusion is left as it is.
            if (answer == QMessageBox::Cancel || answer == QMessageBox::No) {
                refreshTitle();
                return;
            }
        } else if (MessageBoxes::ask(this, QMessageBox::Question, questionTitle(),
                                     tr("Перестроить заключение? Исправления, внесённые в текст вручную, будут "
                                        "заменены."),
                                     {{QMessageBox::No, tr("Не перестраивать")},
                                      {QMessageBox::Yes, tr("Перестроить")}}) != QMessageBox::Yes) {
            refreshTitle();
            return;
        }
    }
    // Reached when there are no hand edits, or when the user agreed above.
    rebuildReport();
}

// The institution and each expert's names and paragraph, joined with NUL characters so that field
// edges stay distinct. For example, "ab"+"c" and "a"+"bc" give different bytes.
QByteArray MainWindow::referenceInputs() const
{
    QStringList reference{m_run.Reference.InstitutionName.str()};
    for (const Expert& expert : m_run.Reference.ExpertTable) {
        reference << expert.FullName.str() << expert.Paragraph << expert.ShortName.str();
    }
    return reference.join(QChar(0)).toUtf8();
}

void MainWindow::commitCase(const CaseState& edited)
{
    m_run.Case.commit(edited);
    refreshTitle();
}

QStringList MainWindow::staleValues() const
{
    // Nothing is stale without a conclusion or without a record of what it was built from.
    if (!m_hasConclusion || m_builtValues.isEmpty()) {
        return {};
    }
    return ChangedConclusionValueNames(m_builtValues, ConclusionValuesOf(m_run.Case.state()));
}

bool MainWindow::hasHandEdits() const
{
    // An empty editor never counts as edited. Otherwise the document's RTF bytes are compared with
    // the snapshot taken after the last build or load.
    return !m_editor->document()->isEmpty() && documentBytes() != m_untouchedDocument;
}

void MainWindow::markDocumentUntouched()
{
    m_untouchedDocument = documentBytes();
}

bool MainWindow::rebuildReport()
{
    // The parameters dialog comes with the case's first build; later builds keep what it chose.
    return rebuild(m_lastBuild.isEmpty());
}

bool MainWindow::rebuildWithParameters()
{
    return rebuild(true);
}

bool MainWindow::rebuild(bool askParameters)
{
    // The introduction gives the number, the question and the literature: a build without them is the user's
    // choice.
    const IntroductionGaps gaps = MissingIntroduction(m_run.Case.state());
    if (gaps.any()) {
        const QMessageBox::StandardButton answer =
            MessageBoxes::ask(this, QMessageBox::Warning, problemTitle(),
                              tr("Во вводной части не заполнено: %1. В заключении эти места останутся пустыми.")
                                  .arg(IntroductionGapsText(gaps)),
                              {{QMessageBox::Open, tr("Открыть вводную (F6)")},
                               {QMessageBox::Ignore, tr("Построить так")},
                               {QMessageBox::Cancel, tr("Отмена")}});
        if (answer == QMessageBox::Cancel) {
            return false;
        }
        if (answer == QMessageBox::Open) {
            // After the introduction, the check starts over with the same askParameters, so gaps
            // still open ask again.
            walkSteps(WizardStep::Introduction);
            return rebuild(askParameters);
        }
    }
    // An inspection without its date (a new case's) is not stated: the user records it or builds without it.
    if (InspectionDateMissing(m_run.Case.state())) {
        const QMessageBox::StandardButton answer =
            MessageBoxes::ask(this, QMessageBox::Warning, problemTitle(), InspectionDateMissingText(),
                              {{QMessageBox::Open, tr("Указать осмотр")},
                               {QMessageBox::Ignore, tr("Построить так")},
                               {QMessageBox::Cancel, tr("Отмена")}});
        if (answer == QMessageBox::Cancel) {
            return false;
        }
        if (answer == QMessageBox::Open) {
            CaseState work = m_run.Case.state();
            InspectionDialog dialog(work, m_run.Reference, m_run.Settings, this);
            const bool recorded = dialog.exec() == QDialog::Accepted;
            commitCase(work);
            if (!recorded) {
                return false;
            }
            // rebuildReport decides askParameters again from m_lastBuild; it does not pass on this
            // call's value.
            return rebuildReport();
        }
    }
    // The conclusion is built apart and then put in place as one edit: Ctrl+Z brings back the document it
    // replaced, hand edits included.
    QTextDocument built;
    built.setDefaultFont(m_editor->document()->defaultFont());
    TextDocumentSink sink(&built, &m_catalogue);
    sink.setUkrainian(m_run.Settings.Ukr);
    // The parameters dialog keeps its choices with the case, whether or not the build goes ahead.
    CaseState work = m_run.Case.state();
    const bool done = askParameters ? RebuildReport(this, sink, work, m_run.Reference, m_run.Settings)
                                    : BuildReportAsKept(this, sink, work, m_run.Reference, m_run.Settings);
    // Committed even when the build is cancelled, so the parameters chosen are kept with the case.
    commitCase(work);
    if (!done) {
        return false;
    }
    // A merge is possible only when there are hand edits and a last build to compare them with.
    // Otherwise the new build replaces the text.
    if (hasHandEdits() && !m_lastBuild.isEmpty()) {
        if (!mergeBuild(built)) {
            refreshTitle();
            return false;
        }
        // The untouched snapshot becomes the new build, not the merged text. The kept hand edits
        // therefore still count as edits in the next hasHandEdits.
        m_untouchedDocument = documentToRtf(built, m_catalogue, PhotoFiles(m_run.Case.state().Photos));
    } else {
        ReplaceDocumentContent(m_editor->document(), built);
        m_editor->moveCursor(QTextCursor::Start);
        markDocumentUntouched();
    }
    m_hasConclusion = true;
    // The last build now equals the snapshot, and the values are recorded as built, so staleValues
    // is empty until the case changes again.
    m_lastBuild = m_untouchedDocument;
    m_builtValues = ConclusionValuesOf(m_run.Case.state());
    refreshTitle();
    return true;
}

// A three-way merge: the last build is the base, the editor's document holds the hand edits, and
// `built` is the new build. It returns false only when the user cancels the conflicts window, and
// then the editor is left unchanged.
bool MainWindow::mergeBuild(const QTextDocument& built)
{
    const CasePhotoList& photos = m_run.Case.state().Photos;
    QTextDocument lastBuild;
    lastBuild.setDefaultFont(m_editor->document()->defaultFont());
    // Reading the RTF fills a catalogue. A copy is used, so the editor's styles are not changed by
    // the old build.
    StyleCatalogue catalogue = m_catalogue;
    QString why;
    if (!documentFromRtf(m_lastBuild, &lastBuild, &catalogue, RtfStyles::Replace, &why, PhotoFiles(photos))) {
        // Without the last build there is nothing to merge against: the new build replaces the text, one undo
        // step as always.
        ReplaceDocumentContent(m_editor->document(), built);
        return true;
    }
    QTextDocument* document = m_editor->document();
    const DocumentMerge merge = MergeDocuments(lastBuild, *document, built);
    if (merge.common == 0) {
        // Nothing of the last build is left (another text, a template's): the new build replaces it.
        ReplaceDocumentContent(document, built);
        return true;
    }
    QList<ConflictResolution> resolutions;
    if (!merge.conflicts.isEmpty()) {
        MergeConflictsDialog dialog(
            merge.conflicts, ChangedConclusionValues(m_builtValues, ConclusionValuesOf(m_run.Case.state())), this);
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        resolutions = dialog.resolutions();
    }
    QTextDocument merged;
    WriteMergedDocument(merge, *document, built, resolutions, &merged);
    // The cursor keeps its offset, clamped to the last valid position, which is characterCount() -
    // 1. For example, position 500 in a 300-character document becomes 299.
    const int position = m_editor->textCursor().position();
    ReplaceDocumentContent(document, merged);
    QTextCursor cursor(document);
    cursor.setPosition(qBound(0, position, document->characterCount() - 1));
    m_editor->setTextCursor(cursor);
    showStatus(tr("Заключение перестроено: обновлено абзацев: %1, сохранено исправлений эксперта: %2.")
                   .arg(merge.updated)
                   .arg(merge.keptEdited));
    return true;
}

void MainWindow::showResearchForm(ResearchPartDialog::Start start)
{
    CaseState work = m_run.Case.state();
    ResearchPartDialog form(start, work, m_run.Reference, m_run.Settings, this);
    // Both requests are connected with the form as their context. The inspection dialog works on
    // the same `work` as the form, and `work` is committed after the form closes.
    connect(&form, &ResearchPartDialog::notebookRequested, &form,
            [this, &form] { OpenNotebook(&form, m_run.Settings); });
    connect(&form, &ResearchPartDialog::inspectionRequested, &form, [this, &form, &work] {
        InspectionDialog dialog(work, m_run.Reference, m_run.Settings, &form);
        if (dialog.exec() == QDialog::Accepted) {
            form.inspectionConfirmed();
        }
    });
    form.exec();
    commitCase(work);
}

void MainWindow::exitProgram()
{
    // One question, as the window's close button asks: with changes, whether to save them (which can also cancel
    // the exit); without, whether to close at all.
    if (isModified()) {
        close();
        return;
    }
    const QString title = tr("Подтверждение");
    const QString question = tr("Вы действительно хотите закрыть программу ?");
    if (MessageBoxes::confirm(this, title, question)) {
        close();
    }
}

QByteArray MainWindow::documentBytes() const
{
    // A case loaded with a document in another format keeps that document while the editor stays empty: saving
    // the case does not lose the conclusion the other program wrote.
    if (!m_foreignDocument.isEmpty() && m_editor->document()->isEmpty()) {
        // Returned unchanged, so both a save and hasHandEdits see the other program's bytes while
        // the editor has nothing of its own.
        return m_foreignDocument;
    }
    // The photographs of the photo table go into the file once, with the case.
    return documentToRtf(*m_editor->document(), m_catalogue, PhotoFiles(m_run.Case.state().Photos));
}

bool MainWindow::isModified() const
{
    // The window counts as modified when it was marked unsaved, when the case document has
    // changes, or when the editor's document was edited.
    return m_unsaved || m_run.Case.isModified() || m_documentEdited;
}

void MainWindow::markSaved()
{
    m_unsaved = false;
    m_run.Case.markSaved();
    m_editor->document()->setModified(false);
    // The raw text saved here is what watchDocument compares with when the document reports itself
    // unmodified again.
    m_savedText = m_editor->document()->toRawText();
    m_documentEdited = false;
    refreshTitle();
}

void MainWindow::editPhotos()
{
    // The photographs before the edit are kept, because the last build must be read with the
    // pictures it was built from.
    const CasePhotoList before = m_run.Case.state().Photos;
    CasePhotoList photos = before;
    if (!EditCasePhotos(this, photos)) {
        return;
    }
    // The last build read while its pictures are still those of the photographs it was built with.
    QTextDocument lastBuild;
    lastBuild.setDefaultFont(m_editor->document()->defaultFont());
    StyleCatalogue catalogue = m_catalogue;
    QString why;
    const bool built =
        m_hasConclusion && !m_lastBuild.isEmpty() &&
        documentFromRtf(m_lastBuild, &lastBuild, &catalogue, RtfStyles::Replace, &why, PhotoFiles(before));
    // Checked before the photographs change. documentBytes writes the document with the case's
    // current photographs, so after the change the bytes would no longer match the snapshot.
    const bool untouched = !hasHandEdits();
    m_run.Case.modify([&photos](CaseState& c) { c.Photos = photos; });
    if (built) {
        // Without a readable last build, only an untouched text takes a new snapshot with the new
        // photographs; the text itself stays as it is.
        followPhotos(lastBuild, untouched);
    } else if (untouched) {
        markDocumentUntouched();
    }
    refreshTitle();
}

void MainWindow::followPhotos(const QTextDocument& lastBuild, bool untouched)
{
    // The photo table follows the photographs at once; the rest of the text stays as it is, hand edits and all.
    const CaseState& c = m_run.Case.state();
    // The photo table is built again from the current case; FollowPhotos puts it into a fresh
    // build and into a merge with the editor's text.
    const ReportInputs inputs = ProgramReportInputs(m_run.Reference, m_run.Settings, c.Question.aiNazvaOtcheta);
    QTextDocument builtNow;
    QTextDocument merged;
    const PhotoTableFollowing following =
        FollowPhotos(lastBuild, *m_editor->document(), c, inputs, &m_catalogue, &builtNow, &merged);
    if (!following.merged) {
        // Another text than the program's (a template's): the photo table comes with its next build.
        if (untouched) {
            markDocumentUntouched();
        }
        return;
    }
    const int position = m_editor->textCursor().position();
    // An untouched text simply takes the fresh build. A text with hand edits takes the merge,
    // which keeps them.
    ReplaceDocumentContent(m_editor->document(), untouched ? builtNow : merged);
    QTextCursor cursor(m_editor->document());
    cursor.setPosition(qBound(0, position, m_editor->document()->characterCount() - 1));
    m_editor->setTextCursor(cursor);
    // For an untouched text the snapshot is the text now shown. For an edited one it is the fresh
    // build, so the kept edits still count. Either way the last build follows the snapshot.
    m_untouchedDocument = untouched ? documentBytes() : documentToRtf(builtNow, m_catalogue, PhotoFiles(c.Photos));
    m_lastBuild = m_untouchedDocument;
    m_builtValues = WithPhotosOf(m_builtValues, c);
    showStatus(tr("Фототаблица обновлена."));
}

void MainWindow::markUnsaved(const QString& file)
{
    m_unsaved = true;
    m_run.Case.markUnsaved();
    // Marks the window and the case as unsaved and gives the case this file name.
    m_run.Case.setFileName(file);
    refreshTitle();
}

QString MainWindow::caseFile() const
{
    return m_run.Case.fileName();
}

void MainWindow::refreshTitle()
{
    const QString file = m_run.Case.fileName();
    const QString name = file.isEmpty() ? tr("Новое заключение") : QFileInfo(file).fileName();
    // "[*]" is where the modified mark shows; a file name's own brackets must not be taken for it.
    QString shownName = name;
    // For example, a.qvx[*] becomes "a.qvx[*][*][*] - caption": the escaped pair shows the name's
    // own brackets, and the last [*] is the mark.
    shownName.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(shownName, m_programCaption));
    setWindowModified(isModified());
    // Calls that come before the notice panels exist update only the title.
    if (!pnlStale) {
        return;
    }
    refreshIssued();
    // An issued case is read-only, so no stale notice or bands are shown for it.
    const QStringList stale = m_run.Case.state().History.issued() ? QStringList() : staleValues();
    if (!stale.isEmpty()) {
        lblStale->setText(tr("Текст заключения не соответствует данным: изменено: %1.").arg(stale.join(u", ")));
    }
    pnlStale->setVisible(!stale.isEmpty());
    markStaleParagraphs(!stale.isEmpty());
    // The empty page or the welcome page, not yet written on.
    pnlNoConclusion->setVisible(!m_hasConclusion && m_foreignDocument.isEmpty() && !hasHandEdits());
}

void MainWindow::markStaleParagraphs(bool stale)
{
    // The paragraphs that print a value as it was when the text was built, banded across the page.
    QList<QTextEdit::ExtraSelection> marks;
    if (stale) {
        const QList<ConclusionValue> now = ConclusionValuesOf(m_run.Case.state());
        QStringList printed;
        // The values are compared position by position, up to the shorter list. Only old texts of
        // two or more characters are searched for. For example, a price printed as "1200" and now
        // "1300" bands each paragraph that contains "1200".
        for (qsizetype i = 0; i < m_builtValues.size() && i < now.size(); ++i) {
            if (m_builtValues[i].text != now[i].text && m_builtValues[i].text.trimmed().size() >= 2) {
                printed << m_builtValues[i].text.trimmed();
            }
        }
        QColor band = palette().color(QPalette::Highlight);
        // 56 of 255, so the highlight colour shows as a faint band behind the text.
        band.setAlpha(56);
        for (QTextBlock block = m_editor->document()->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            if (std::any_of(printed.cbegin(), printed.cend(), [&text](const QString& t) { return text.contains(t); })) {
                QTextEdit::ExtraSelection mark;
                mark.cursor = QTextCursor(block);
                mark.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                mark.format.setBackground(band);
                mark.format.setProperty(QTextFormat::FullWidthSelection, true);
                marks << mark;
            }
        }
    }
    // When there is nothing to add and nothing to clear, the editor's selections are left alone.
    if (!marks.isEmpty() || !m_editor->extraSelections().isEmpty()) {
        m_editor->setExtraSelections(marks);
    }
}

void MainWindow::refreshIssued()
{
    const IssueHistory& history = m_run.Case.state().History;
    const bool issued = history.issued();
    if (issued) {
        const IssuedVersion& last = history.versions.last();
        lblIssued->setText(tr("Выдано %1, версия %2")
                               .arg(last.issuedAt.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")))
                               .arg(last.version));
    }
    pnlIssued->setVisible(issued);
    // An issued case is read-only. Its editing commands and "Выдать заключение…" are disabled
    // until newVersion reopens it.
    m_editor->setReadOnly(issued);
    for (QAction* a : {btnMetric, btnVvod, btnRaschet, btnPhotos, btnDefault, btnRebuild, miIssue}) {
        a->setEnabled(!issued);
    }
    // The history stays available while any version exists, including after a reopen.
    miHistory->setEnabled(!history.versions.isEmpty());
}

void MainWindow::showStatus(const QString& html)
{
    lblStatus->setText(html);
    // Clears the folder hint that showExported puts on the label, so an ordinary message has no
    // stale tooltip.
    lblStatus->setToolTip(QString());
}

void MainWindow::showExported(const QString& path)
{
    const QFileInfo file(path);
    // The href is the folder's encoded file URL and the text is the file's native path. Both are
    // escaped because the label shows rich text.
    const QString link =
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(QString::fromUtf8(QUrl::fromLocalFile(file.absolutePath()).toEncoded()).toHtmlEscaped(),
                 QDir::toNativeSeparators(file.absoluteFilePath()).toHtmlEscaped());
    showStatus(tr("Документ сохранен в файл %1").arg(link));
    lblStatus->setToolTip(tr("Открыть папку с файлом"));
}

bool MainWindow::maybeSaveChanges()
{
    return m_caseFiles->maybeSaveChanges();
}

bool MainWindow::saveCase()
{
    return m_caseFiles->save();
}

bool MainWindow::saveCaseAs()
{
    return m_caseFiles->saveAs();
}

bool MainWindow::loadCase()
{
    return m_caseFiles->open();
}

bool MainWindow::loadCaseFile(const QString& path)
{
    return m_caseFiles->openFile(path);
}

// Works only on `loaded` and leaves the editor alone. It returns false only when an RTF document
// does not read and this is not a salvage read.
bool MainWindow::readDocument(const ReadCaseResult& result, const CasePhotoList& photos, bool salvage,
                              const QString& path, LoadedDocument* loaded, QString* error) const
{
    *loaded = LoadedDocument();
    loaded->catalogue = m_catalogue;
    if (!result.hasDocument) {
        return true;
    }
    // A document in another format (the editor component of the system this program replaces kept its own
    // there) is left out: the case's values still load.
    if (!looksLikeRtf(result.document)) {
        // A salvage read drops the foreign document. An ordinary read keeps its bytes, and
        // documentBytes writes them back on save.
        loaded->foreign = !salvage;
        loaded->foreignBytes = salvage ? QByteArray() : result.document;
        return true;
    }
    auto document = std::make_shared<QTextDocument>();
    StyleCatalogue catalogue = m_catalogue;
    if (!documentFromRtf(result.document, document.get(), &catalogue, RtfStyles::Replace, error, PhotoFiles(photos))) {
        // Of a damaged file the document comes only whole.
        if (salvage) {
            return true;
        }
        *error = tr("Текст заключения в файле \"%1\" не читается.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    loaded->document = document;
    loaded->catalogue = catalogue;
    // The last build, read as the editor would: one that does not read leaves the rebuild without a merge.
    if (result.hasLastBuild) {
        QTextDocument lastBuild;
        StyleCatalogue lastCatalogue = catalogue;
        QString why;
        // The last build is read and written again, so it is in the same RTF form that
        // documentBytes produces. It then compares fairly with the editor's bytes in hasHandEdits.
        if (looksLikeRtf(result.lastBuild) && documentFromRtf(result.lastBuild, &lastBuild, &lastCatalogue,
                                                              RtfStyles::Replace, &why, PhotoFiles(photos))) {
            loaded->lastBuild = documentToRtf(lastBuild, lastCatalogue, PhotoFiles(photos));
            loaded->builtValues = BuiltValuesOf(result.lastBuild);
        } else if (!salvage) {
            loaded->lastBuildError = tr("Сохраненная с заключением последняя сборка текста не читается: при "
                                        "перестроении исправления, внесенные вручную, не будут сохранены "
                                        "автоматически.");
        }
    }
    return true;
}

void MainWindow::showLoadedDocument(const LoadedDocument& loaded)
{
    m_catalogue = loaded.catalogue;
    if (loaded.document) {
        // The editor drops the document it made itself; the ones given to it are its children, and the one
        // replaced goes once the editor no longer shows it.
        QTextDocument* fresh = loaded.document->clone(m_editor);
        m_editor->setDocument(fresh);
        delete m_ownedDocument;
        m_ownedDocument = fresh;
    } else {
        m_editor->clear();
    }
    m_foreignDocument = loaded.foreignBytes;
    m_welcomeDue = false;
    // A conclusion that comes with the case may hold the user's edits: a build replaces it only when asked to,
    // or merges them when the file keeps the conclusion as it was last built.
    m_hasConclusion = loaded.document != nullptr;
    m_lastBuild = m_hasConclusion ? loaded.lastBuild : QByteArray();
    // A text already older than its values when it was saved is still so; a file that does not say what its last
    // build was made of counts as up to date.
    m_builtValues =
        !m_lastBuild.isEmpty() && loaded.builtValues ? *loaded.builtValues : ConclusionValuesOf(m_run.Case.state());
    // Without a last build the snapshot is empty, so a loaded text counts as hand edits. runWizard
    // then offers to rebuild, and a rebuild replaces the text rather than merging it.
    m_untouchedDocument = m_lastBuild;
    watchDocument();
}

void MainWindow::watchDocument()
{
    // An edit of the document the editor shows counts: a step of its undo history, or a change of its text (a
    // whole text put in by the program too). The underline of unknown words only lays text out again and does not
    // count. Undoing back to the saved text takes the mark away.
    QTextDocument* document = m_editor->document();
    // Each document is connected once. A document seen before keeps the connections it already
    // has.
    if (document == m_watchedDocument) {
        return;
    }
    m_watchedDocument = document;
    const auto edited = [this, document] {
        // Connections to documents the editor no longer shows stay in place, so each edit first
        // checks that its document is still the one shown.
        if (document == m_editor->document()) {
            m_documentEdited = true;
            refreshTitle();
        }
    };
    connect(document, &QTextDocument::undoCommandAdded, this, edited);
    connect(document, &QTextDocument::contentsChange, this, [edited](int, int removed, int added) {
        // A relayout reports equal removed and added counts and is ignored. Typing one character
        // reports 0 removed and 1 added, which counts as an edit.
        if (removed != added) {
            edited();
        }
    });
    connect(document, &QTextDocument::modificationChanged, this, [this, document](bool modified) {
        // The document also calls itself unmodified when the program puts a whole new text in.
        if (document == m_editor->document() && !modified && document->toRawText() == m_savedText) {
            m_documentEdited = false;
            refreshTitle();
        }
    });
}

void MainWindow::showDebugInfo()
{
    CaseTextDialog form(this);
    const CaseState& c = m_run.Case.state();
    // Shows the case's fields and its stored results as lines of text in a modal window.
    form.showCase(CaseTextLines(c, StoredResultsOf(c)));
    form.exec();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // When the user cancels the save question, the window stays open.
    if (!maybeSaveChanges()) {
        event->ignore();
        return;
    }
    event->accept();
}

void MainWindow::openHelp()
{
    // Opens the manual at its contents; F1 in the other windows goes through m_help's key watch.
    m_help->showContents();
}

} // namespace qvx
