// Icons of the toolbar buttons and menu commands: freedesktop icon names, with the Breeze theme as the fallback.
#include "widgets/action_icons.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QStandardPaths>
#include <QWidget>

namespace qvx {

namespace {

// Commands by object name. Names of the freedesktop naming scheme where it has one; Breeze's own names
// (which other themes mostly share) for the rest.
const QHash<QString, QString>& iconsByName()
{
    // Built once, on the first call. The keys are QObject object names, and several commands share
    // one icon, such as btnIssue and miIssue, or btnPrint and miPrint.
    static const QHash<QString, QString> icons = {
        // The formatting toolbar.
        {QStringLiteral("btBold"), QStringLiteral("format-text-bold")},
        {QStringLiteral("btItal"), QStringLiteral("format-text-italic")},
        {QStringLiteral("btUnderl"), QStringLiteral("format-text-underline")},
        {QStringLiteral("btSubs"), QStringLiteral("format-text-subscript")},
        {QStringLiteral("btSupers"), QStringLiteral("format-text-superscript")},
        {QStringLiteral("btLeft"), QStringLiteral("format-justify-left")},
        {QStringLiteral("btCenter"), QStringLiteral("format-justify-center")},
        {QStringLiteral("btRight"), QStringLiteral("format-justify-right")},
        {QStringLiteral("btJustify"), QStringLiteral("format-justify-fill")},
        {QStringLiteral("btUndo"), QStringLiteral("edit-undo")},
        {QStringLiteral("btRedo"), QStringLiteral("edit-redo")},
        {QStringLiteral("btCut"), QStringLiteral("edit-cut")},
        {QStringLiteral("btCopy"), QStringLiteral("edit-copy")},
        {QStringLiteral("btInsert"), QStringLiteral("edit-paste")},
        {QStringLiteral("btFind"), QStringLiteral("edit-find")},
        {QStringLiteral("btReplace"), QStringLiteral("edit-find-replace")},
        {QStringLiteral("btBreak"), QStringLiteral("insert-horizontal-rule")},
        {QStringLiteral("btPageBreak"), QStringLiteral("insert-page-break")},
        {QStringLiteral("btPreview"), QStringLiteral("document-print-preview")},
        {QStringLiteral("btPicture"), QStringLiteral("insert-image")},
        {QStringLiteral("btFile"), QStringLiteral("insert-text")},
        {QStringLiteral("btSymbol"), QStringLiteral("character-set")},
        {QStringLiteral("btTable"), QStringLiteral("insert-table")},
        {QStringLiteral("btCalk"), QStringLiteral("accessories-calculator")},
        {QStringLiteral("btSpelling"), QStringLiteral("tools-check-spelling")},
        {QStringLiteral("btSpellUnderline"), QStringLiteral("format-text-underline-squiggle")},
        // The navigation toolbar.
        {QStringLiteral("btnNew"), QStringLiteral("document-new")},
        {QStringLiteral("btnMetric"), QStringLiteral("car")},
        {QStringLiteral("btnVvod"), QStringLiteral("document-edit")},
        {QStringLiteral("btnRaschet"), QStringLiteral("view-statistics")},
        {QStringLiteral("btnPhotos"), QStringLiteral("camera-photo")},
        {QStringLiteral("btnDefault"), QStringLiteral("view-list-text")},
        {QStringLiteral("btnPrint"), QStringLiteral("document-print")},
        {QStringLiteral("btnRebuild"), QStringLiteral("view-refresh")},
        {QStringLiteral("btnSave"), QStringLiteral("document-save")},
        {QStringLiteral("btnLoad"), QStringLiteral("document-open")},
        {QStringLiteral("btnArchive"), QStringLiteral("system-search")},
        {QStringLiteral("btnIssue"), QStringLiteral("document-send")},
        {QStringLiteral("miIssue"), QStringLiteral("document-send")},
        {QStringLiteral("miHistory"), QStringLiteral("view-history")},
        {QStringLiteral("btnBullet"), QStringLiteral("view-bank")},
        {QStringLiteral("btnHeader"), QStringLiteral("x-office-address-book")},
        {QStringLiteral("btnOptions"), QStringLiteral("configure")},
        {QStringLiteral("btnExport"), QStringLiteral("document-export")},
        {QStringLiteral("btnExit"), QStringLiteral("application-exit")},
        {QStringLiteral("btnHelp"), QStringLiteral("help-contents")},
        // Menu items.
        {QStringLiteral("miResearch"), QStringLiteral("view-pim-journal")},
        {QStringLiteral("miConclusions"), QStringLiteral("view-list-details")},
        {QStringLiteral("miPrint"), QStringLiteral("document-print")},
        {QStringLiteral("miPrinterSetup"), QStringLiteral("configure")},
        {QStringLiteral("miExportDocx"), QStringLiteral("x-office-document")},
        {QStringLiteral("miExportOdt"), QStringLiteral("application-vnd.oasis.opendocument.text")},
        {QStringLiteral("miExportRtf"), QStringLiteral("text-rtf")},
        {QStringLiteral("miExportPdf"), QStringLiteral("application-pdf")},
        {QStringLiteral("miSave"), QStringLiteral("document-save")},
        {QStringLiteral("miSaveAs"), QStringLiteral("document-save-as")},
        {QStringLiteral("miLoad"), QStringLiteral("document-open")},
        {QStringLiteral("miRecent"), QStringLiteral("document-open-recent")},
        {QStringLiteral("miClearRecent"), QStringLiteral("edit-clear-history")},
        {QStringLiteral("miRebuild"), QStringLiteral("view-refresh")},
        {QStringLiteral("miParameters"), QStringLiteral("document-properties")},
    };
    return icons;
}

// Menu items without an object name, by caption (Russian and Ukrainian).
const QHash<QString, QString>& iconsByCaption()
{
    // The keys have no "&" and no outer blanks, because ActionIconName strips both before the
    // lookup. A Russian caption and its Ukrainian counterpart map to the same icon.
    static const QHash<QString, QString> icons = {
        {QStringLiteral("Исследование"), QStringLiteral("view-pim-journal")},
        {QStringLiteral("Дослідження"), QStringLiteral("view-pim-journal")},
        {QStringLiteral("Вывод"), QStringLiteral("view-list-details")},
        {QStringLiteral("Висновки"), QStringLiteral("view-list-details")},
        {QStringLiteral("Наборы заготовок"), QStringLiteral("view-pim-notes")},
        {QStringLiteral("Заготівки"), QStringLiteral("view-pim-notes")},
        {QStringLiteral("Печать"), QStringLiteral("document-print")},
        {QStringLiteral("Друк"), QStringLiteral("document-print")},
        {QStringLiteral("Настройка"), QStringLiteral("configure")},
        {QStringLiteral("Налаштувати"), QStringLiteral("configure")},
        {QStringLiteral("В Word"), QStringLiteral("x-office-document")},
        {QStringLiteral("В Excel"), QStringLiteral("x-office-spreadsheet")},
    };
    return icons;
}

} // namespace

void InstallIconTheme()
{
    // Platforms without a desktop theme (offscreen, minimal) look only into the resources: the themes of the
    // system are in the "icons" folders of the XDG data folders.
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& dir : dataDirs) {
        const QString icons = QDir(dir).filePath(QStringLiteral("icons"));
        if (!paths.contains(icons) && QFileInfo(icons).isDir()) {
            paths << icons;
        }
    }
    QIcon::setThemeSearchPaths(paths);
    // The fallback theme is searched for a name the current theme lacks, so Breeze fills gaps even
    // under another desktop theme.
    QIcon::setFallbackThemeName(QStringLiteral("breeze"));
    // Without a desktop (Xvfb, the offscreen platform, a bare window manager) Qt knows no theme or only the
    // base theme "hicolor", which has no command icons.
    const QString current = QIcon::themeName();
    // A real theme chosen by the desktop is kept. Only no theme or bare "hicolor" is replaced with
    // Breeze.
    if (current.isEmpty() || current == QLatin1String("hicolor")) {
        QIcon::setThemeName(QStringLiteral("breeze"));
    }
}

QString ActionIconName(const QString& objectName, const QString& caption)
{
    // A match by object name wins over the caption; the caption is consulted only when the name is
    // absent.
    if (const auto it = iconsByName().constFind(objectName); it != iconsByName().constEnd()) {
        return it.value();
    }
    QString plain = caption;
    // Every "&" is removed, so "&Печать" looks up "Печать". With no match in either table the
    // result is an empty string.
    plain.remove(u'&');
    return iconsByCaption().value(plain.trimmed());
}

void ApplyActionIcons(QWidget* owner)
{
    // The theme is set up on each call, so a widget may call this before any other icon setup.
    InstallIconTheme();
    // findChildren searches recursively, so actions of nested menus and toolbars are reached too.
    for (QAction* action : owner->findChildren<QAction*>()) {
        // Actions that already have an icon keep it. A second call therefore changes nothing for
        // actions handled before.
        if (!action->icon().isNull()) {
            continue;
        }
        const QString name = ActionIconName(action->objectName(), action->text());
        // An action whose name and caption match nothing is left without an icon.
        if (!name.isEmpty()) {
            action->setIcon(QIcon::fromTheme(name));
        }
    }
}

} // namespace qvx
