// Printing, the printer set-up, the print preview and the export of the editor's document.
#include "editor/forms/document_output.h"

#include "document/document_export.h"
#include "document/office_convert.h"
#include "document/page_painter.h"
#include "document/rtf_writer.h"
#include "editor/forms/document_editor.h"
#include "editor/forms/print_preview_dialog.h"
#include "editor/forms/print_dialogs.h"
#include "platform/input_file.h"
#include "platform/save_file.h"
#include "platform/user_settings.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>

namespace qvx {

namespace {

// The title of the print job, as the system's queue shows it.
constexpr const char* kJobTitle = "Quorvex printing...";

QString extension(DocumentOutput::ExportKind kind)
{
    switch (kind) {
    case DocumentOutput::ExportKind::Docx:
        return QStringLiteral("docx");
    case DocumentOutput::ExportKind::Odt:
        return QStringLiteral("odt");
    case DocumentOutput::ExportKind::Rtf:
        return QStringLiteral("rtf");
    case DocumentOutput::ExportKind::Pdf:
        break;
    }
    return QStringLiteral("pdf");
}

bool sameSize(const QPageSize& a, const QPageSize& b)
{
    return a.sizePoints() == b.sizePoints();
}

} // namespace

DocumentOutput::DocumentOutput(DocumentEditor* editor, QWidget* window, std::function<QString()> proposedPath)
    : QObject(window), m_editor(editor), m_window(window), m_proposedPath(std::move(proposedPath)),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // The program's paper until the user chooses another.
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setPageOrientation(QPageLayout::Portrait);
    m_printer->setFullPage(true);
    m_printer->setDocName(QString::fromLatin1(kJobTitle));
}

DocumentOutput::DocumentOutput(const QTextDocument* document, const StyleCatalogue* catalogue, bool ukr,
                               QWidget* window, std::function<QString()> proposedPath)
    : DocumentOutput(nullptr, window, std::move(proposedPath))
{
    m_document = document;
    m_catalogue = catalogue;
    m_ukr = ukr;
    // A document on landscape pages (the register of conclusions) is printed so.
    if (IsLandscape(*document)) {
        m_printer->setPageOrientation(QPageLayout::Landscape);
    }
}

DocumentOutput::~DocumentOutput() = default;

const QTextDocument& DocumentOutput::document() const
{
    return m_editor ? *m_editor->document() : *m_document;
}

const StyleCatalogue& DocumentOutput::catalogue() const
{
    return m_editor ? *m_editor->catalogue() : *m_catalogue;
}

bool DocumentOutput::ukrainian() const
{
    return m_editor ? m_editor->ukrainian() : m_ukr;
}

QString DocumentOutput::problemTitle() const
{
    return tr("Возникла проблема...");
}

// ---- Printing ----

void DocumentOutput::print()
{
    printFrom(m_window, nullptr);
}

void DocumentOutput::printFrom(QWidget* parent, const PagePainter* laidOut)
{
    if (m_outputCheck && !m_outputCheck(parent)) {
        return;
    }
    if (!PrintDialogs::hasPrinter()) {
        MessageBoxes::error(parent, problemTitle(),
                            tr("В системе не установлено ни одного принтера.\nРаспечатка невозможна."));
        return;
    }
    const QTextDocument& document = this->document();
    std::unique_ptr<PagePainter> own;
    const QPageSize paper = m_printer->pageLayout().pageSize();
    if (!laidOut || !sameSize(laidOut->paper(), paper)) {
        own = std::make_unique<PagePainter>(document, catalogue(), ukrainian(), paper);
        laidOut = own.get();
    }
    // A document without pages prints nothing, silently.
    if (laidOut->pageCount() == 0) {
        return;
    }
    // Each print starts from one copy of all pages; the printer and the rest stay as last chosen.
    m_printer->setCopyCount(1);
    m_printer->setCollateCopies(false);
    m_printer->setPrintRange(QPrinter::AllPages);
    m_printer->setFromTo(0, 0);
    if (!PrintDialogs::exec(parent, m_printer.get(), laidOut->pageCount(), false)) {
        return;
    }
    // Another paper chosen in the dialog: the pages are laid out on it.
    if (!sameSize(laidOut->paper(), m_printer->pageLayout().pageSize())) {
        own = std::make_unique<PagePainter>(document, catalogue(), ukrainian(), m_printer->pageLayout().pageSize());
        laidOut = own.get();
        if (laidOut->pageCount() == 0) {
            return;
        }
    }
    printPages(*laidOut, parent);
}

void DocumentOutput::printerSetup()
{
    // The page count is unknown here: the dialog offers every page.
    PrintDialogs::exec(m_window, m_printer.get(), 0, true);
}

bool DocumentOutput::printPages(const PagePainter& pages, QWidget* parent)
{
    const int count = pages.pageCount();
    int from = 1;
    int to = count;
    if (m_printer->printRange() == QPrinter::PageRange) {
        from = std::max(1, m_printer->fromPage());
        to = m_printer->toPage() > 0 ? std::min(count, m_printer->toPage()) : count;
    }
    if (from > to) {
        return true;
    }
    // Margins are the program's whatever the dialog said: the painter places the print area itself.
    m_printer->setFullPage(true);
    m_printer->setDocName(QString::fromLatin1(kJobTitle));
    // Copies the printer cannot make itself are printed one after another.
    const int copies = m_printer->supportsMultipleCopies() ? 1 : std::max(1, m_printer->copyCount());
    QList<int> sequence;
    if (m_printer->collateCopies()) {
        for (int c = 0; c < copies; ++c) {
            for (int p = from; p <= to; ++p) {
                sequence << p;
            }
        }
    } else {
        for (int p = from; p <= to; ++p) {
            for (int c = 0; c < copies; ++c) {
                sequence << p;
            }
        }
    }

    // A file as the printer's output is written beside it under another name and put in its place when the job is
    // complete: a failed or cancelled job leaves no half-written file, and a file of that name stays as it was.
    const QString target = m_printer->outputFileName();
    QString partial;
    auto failed = [&] {
        const QString reason = !target.isEmpty()
                                   ? tr("Не удается записать файл \"%1\".").arg(QDir::toNativeSeparators(target))
                                   : tr("Принтер \"%1\" сообщил об ошибке.").arg(m_printer->printerName());
        MessageBoxes::error(parent, problemTitle(), tr("Не удалось напечатать документ.") + u'\n' + reason);
        return false;
    };
    const auto restore = qScopeGuard([&] {
        if (!target.isEmpty()) {
            m_printer->setOutputFileName(target);
            if (!partial.isEmpty()) {
                QFile::remove(partial);
            }
        }
    });
    if (!target.isEmpty()) {
        const QFileInfo info(target);
        QTemporaryFile file(info.dir().filePath(QStringLiteral(".%1.XXXXXX.pdf").arg(info.fileName())));
        file.setAutoRemove(false);
        if (!file.open()) {
            return failed();
        }
        partial = file.fileName();
        m_printer->setOutputFileName(partial);
    }
    // A job for the system's printer is spooled by Qt into a file of the temporary folder and handed over when the
    // painting ends; this job's goes into a folder of its own, so that a cancelled job is withdrawn before that.
    QTemporaryDir spool;
    const bool ownSpool = target.isEmpty() && spool.isValid();
    const QByteArray temp = qgetenv("TMPDIR");
    const bool tempSet = qEnvironmentVariableIsSet("TMPDIR");
    if (ownSpool) {
        qputenv("TMPDIR", QFile::encodeName(spool.path()));
    }
    QPainter painter;
    const bool begun = painter.begin(m_printer.get());
    if (ownSpool) {
        if (tempSet) {
            qputenv("TMPDIR", temp);
        } else {
            qunsetenv("TMPDIR");
        }
    }
    if (!begun) {
        return failed();
    }
    const double dpi = m_printer->resolution();
    // A long job shows its progress and can be stopped.
    QProgressDialog progress(tr("Печать документа…"), tr("Отмена"), 0, int(sequence.size()), parent);
    progress.setObjectName(QStringLiteral("dlgPrintProgress"));
    progress.setWindowTitle(QString::fromLatin1(kJobTitle));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setValue(0); // the clock of "over half a second" starts
    for (qsizetype i = 0; i < sequence.size(); ++i) {
        if (i > 0 && !m_printer->newPage()) {
            painter.end();
            return failed();
        }
        pages.paintPage(&painter, sequence[i], dpi);
        progress.setValue(int(i + 1));
        if (progress.wasCanceled()) {
            // Qt's engines for files and for CUPS cannot abort a job: its spool file goes before the job ends.
            if (!m_printer->abort() && ownSpool) {
                for (const QFileInfo& f : QDir(spool.path()).entryInfoList(QDir::Files | QDir::Hidden)) {
                    QFile::remove(f.filePath());
                }
            }
            painter.end();
            return false;
        }
    }
    if (!painter.end() || m_printer->printerState() == QPrinter::Error) {
        return failed();
    }
    if (!partial.isEmpty()) {
        // The printer's file engine does not say when the disk filled up under it: the job is taken only whole
        // (ending in the PDF's end mark) and put in place by the one writer that checks every step.
        QByteArray pdf;
        QString error;
        if (!ReadInputFile(partial, InputKind::Bulletin, &pdf, &error) || !pdf.trimmed().endsWith("%%EOF")) {
            return failed();
        }
        if (!saveFileAtomically(target, pdf, &error)) {
            MessageBoxes::error(parent, problemTitle(), tr("Не удалось напечатать документ.") + u'\n' + error);
            return false;
        }
    }
    return true;
}

// ---- Preview ----

void DocumentOutput::preview()
{
    const PagePainter pages(document(), catalogue(), ukrainian(), m_printer->pageLayout().pageSize());
    if (pages.pageCount() == 0) {
        return;
    }
    PrintPreviewDialog form(pages, ukrainian(), m_window);
    m_preview = &form;
    connect(&form, &PrintPreviewDialog::printRequested, this, [this, &form, &pages] { printFrom(&form, &pages); });
    connect(&form, &PrintPreviewDialog::savePdfRequested, this,
            [this, &form, &pages] { exportFrom(ExportKind::Pdf, &form, &pages); });
    form.exec();
}

// ---- Export ----

void DocumentOutput::exportDocument(ExportKind kind)
{
    exportFrom(kind, m_window, nullptr);
}

QString DocumentOutput::askPath(ExportKind kind, QWidget* parent, const QString& proposed)
{
    QString caption;
    QString filter;
    switch (kind) {
    case ExportKind::Docx:
        caption = tr("Экспорт в Word");
        filter = QStringLiteral("Документ Word (*.docx)");
        break;
    case ExportKind::Odt:
        caption = tr("Экспорт в OpenDocument");
        filter = QStringLiteral("Документ OpenDocument (*.odt)");
        break;
    case ExportKind::Rtf:
        caption = tr("Экспорт в RTF");
        filter = QStringLiteral("Документ RTF (*.rtf)");
        break;
    case ExportKind::Pdf:
        caption = tr("Сохранить как PDF");
        filter = QStringLiteral("Документ PDF (*.pdf)");
        break;
    }
    // A proposed path names its folder; a bare name goes to the folder of the last export.
    const QFileInfo proposedFile(proposed);
    QString folder = proposedFile.isAbsolute() ? proposedFile.absolutePath() : LastFolder(FolderKind::Exports);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(folder).isDir()) {
            folder = QDir::homePath();
        }
    }
    const QString ext = extension(kind);
    QString name = proposedFile.fileName() + u'.' + ext;
    for (;;) {
        QString path = FileDialogs::saveFile(parent, caption, folder, filter, QDir(folder).filePath(name), ext);
        if (path.isEmpty()) {
            return QString();
        }
        if (QFileInfo(path).suffix().isEmpty()) {
            path += u'.' + ext;
        }
        if (QFileInfo::exists(path)) {
            // The question of the case files.
            const QMessageBox::StandardButton answer =
                MessageBoxes::show(parent, QMessageBox::Information, tr("Возникла проблема...", "overwrite question"),
                                   tr("Файл с ТАКИМ именем уже существует.\nПЕРЕЗАПИСАТЬ?"),
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            if (answer == QMessageBox::No) {
                folder = QFileInfo(path).absolutePath();
                name = QFileInfo(path).fileName();
                continue;
            }
            if (answer != QMessageBox::Yes) {
                return QString();
            }
        }
        return path;
    }
}

void DocumentOutput::exportFrom(ExportKind kind, QWidget* parent, const PagePainter* laidOut)
{
    // One export at a time: a second waits for nothing, it is refused.
    if (m_exporting) {
        return;
    }
    if (m_outputCheck && !m_outputCheck(parent)) {
        return;
    }
    const QScopedValueRollback<bool> busy(m_exporting, true);
    const QString proposed = m_proposedPath ? m_proposedPath() : QString();
    const QString path = askPath(kind, parent, proposed);
    if (path.isEmpty()) {
        return;
    }
    bool offerRtf = false;
    if (writeExport(kind, path, parent, laidOut, &offerRtf)) {
        exportWritten(path, parent);
        return;
    }
    if (!offerRtf) {
        return;
    }
    // LibreOffice could not do it: the same document as RTF, which every word processor opens.
    const QFileInfo failed(path);
    const QString rtfPath = askPath(ExportKind::Rtf, parent, failed.absoluteDir().filePath(failed.completeBaseName()));
    if (rtfPath.isEmpty()) {
        return;
    }
    if (writeExport(ExportKind::Rtf, rtfPath, parent, laidOut, nullptr)) {
        exportWritten(rtfPath, parent);
    }
}

bool DocumentOutput::writeExport(ExportKind kind, const QString& path, QWidget* parent, const PagePainter* laidOut,
                                 bool* offerRtf)
{
    const bool ukr = ukrainian();
    const QTextDocument& document = this->document();
    const StyleCatalogue& catalogue = this->catalogue();
    QString error;
    bool written = false;
    if (kind == ExportKind::Rtf) {
        written = saveFileAtomically(path, documentToExportRtf(document, catalogue, ukr), &error);
    } else if (kind == ExportKind::Pdf) {
        // PDF pages are A4, whatever paper the printer has.
        if (laidOut && sameSize(laidOut->paper(), QPageSize(QPageSize::A4))) {
            written = exportPdf(*laidOut, path, &error);
        } else {
            written = exportPdf(document, catalogue, path, ukr, &error);
        }
    } else {
        const QString format = kind == ExportKind::Docx ? QStringLiteral("DOCX") : QStringLiteral("ODT");
        OfficeConversion conversion;
        if (!m_officeProgram.isEmpty()) {
            conversion.setProgram(m_officeProgram);
        }
        conversion.setTimeoutMs(m_officeTimeoutMs);
        QProgressDialog progress(tr("Сохранение в %1…").arg(format), tr("Отмена"), 0, 0, parent);
        progress.setObjectName(QStringLiteral("dlgExportProgress"));
        progress.setWindowTitle(tr("Экспорт"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        QEventLoop loop;
        connect(&conversion, &OfficeConversion::finished, &loop, &QEventLoop::quit);
        connect(&progress, &QProgressDialog::canceled, &conversion, &OfficeConversion::cancel);
        // The window goes on repainting while LibreOffice works.
        if (conversion.start(documentToExportRtf(document, catalogue, ukr),
                             kind == ExportKind::Docx ? OfficeFormat::Docx : OfficeFormat::Odt, ukr) &&
            conversion.isRunning()) {
            progress.show();
            loop.exec();
        }
        progress.hide();
        if (conversion.outcome() == OfficeConversion::Outcome::Done) {
            written = saveFileAtomically(path, conversion.result(), &error);
        } else {
            if (offerRtf) {
                const QMessageBox::StandardButton answer = MessageBoxes::ask(
                    parent, QMessageBox::Warning, problemTitle(),
                    conversion.errorString() + u'\n' +
                        tr("Документ можно сохранить в RTF: его откроет любой текстовый редактор."),
                    {{QMessageBox::Save, tr("Сохранить в RTF")}, {QMessageBox::Cancel, tr("Отмена")}});
                *offerRtf = answer == QMessageBox::Save;
            }
            return false;
        }
    }
    if (!written) {
        MessageBoxes::error(parent, problemTitle(), error);
    }
    return written;
}

void DocumentOutput::exportWritten(const QString& path, QWidget* parent)
{
    RememberFolder(FolderKind::Exports, path);
    emit exported(path);
    openResult(path, parent);
}

void DocumentOutput::openResult(const QString& path, QWidget* parent)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        return;
    }
    MessageBoxes::information(
        parent, tr("Экспорт"),
        tr("Документ сохранен в файл \"%1\", но открыть его не удалось.").arg(QDir::toNativeSeparators(path)));
}

} // namespace qvx
