// Printing, the printer set-up, the print preview and the export of the editor's document.
#pragma once

#include "editor/forms/print_preview_dialog.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QTextDocument;
class QWidget;

namespace qvx {

class PagePainter;
class StyleCatalogue;
class DocumentEditor;

// The commands of "Печать" (F9) with "Печать" and "Настройка", of btPreview and of "Экспорт". They work on the
// editor's document and catalogue in the editor's language; the printer and its settings are kept for the run.
class DocumentOutput : public QObject {
    Q_OBJECT

public:
    enum class ExportKind { Docx, Odt, Rtf, Pdf };

    // window: the parent of the dialogs; proposedPath: the file the save dialog proposes, without the extension
    // (a bare name: in the folder of the last export, else the documents folder).
    DocumentOutput(DocumentEditor* editor, QWidget* window, std::function<QString()> proposedPath);
    // The same commands on a document no editor shows (the register of conclusions); the document and the
    // catalogue must outlive the object.
    DocumentOutput(const QTextDocument* document, const StyleCatalogue* catalogue, bool ukr, QWidget* window,
                   std::function<QString()> proposedPath);
    ~DocumentOutput() override;

    // "Печать": the printer check, the print dialog (1 copy, all pages), the pages with the header.
    void print();
    // "Настройка": the print dialog confirming with "OK"; its choices stay for later printing.
    void printerSetup();
    // btPreview: the preview window, modal, when the document has pages.
    void preview();
    // "В Word", "В OpenDocument (ODT)", "В RTF", "Сохранить как PDF…": the save dialog, the file (exported() then
    // names it), then the file opened in the user's program.
    void exportDocument(ExportKind kind);

    // The run's printer.
    QPrinter* printer() const { return m_printer.get(); }
    // The preview window while it is open.
    PrintPreviewDialog* previewWindow() const { return m_preview; }
    bool isExporting() const { return m_exporting; }

    // LibreOffice for DOCX and ODT (default: the one found) and its time limit (default 120 s).
    void setOfficeProgram(const QString& program) { m_officeProgram = program; }
    void setOfficeTimeoutMs(int ms) { m_officeTimeoutMs = ms; }
    // Asked before printing and exporting (the window over which to ask); false stops the command.
    void setOutputCheck(std::function<bool(QWidget*)> check) { m_outputCheck = std::move(check); }

signals:
    // An export wrote the file.
    void exported(const QString& path);

private:
    void printFrom(QWidget* parent, const PagePainter* laidOut);
    bool printPages(const PagePainter& pages, QWidget* parent);
    void exportFrom(ExportKind kind, QWidget* parent, const PagePainter* laidOut);
    QString askPath(ExportKind kind, QWidget* parent, const QString& proposed);
    bool writeExport(ExportKind kind, const QString& path, QWidget* parent, const PagePainter* laidOut, bool* offerRtf);
    // The export is written: its folder remembered, exported() emitted, the file opened.
    void exportWritten(const QString& path, QWidget* parent);
    void openResult(const QString& path, QWidget* parent);
    QString problemTitle() const;
    // The document worked on, its catalogue and its language: the editor's as they are now, or those given.
    const QTextDocument& document() const;
    const StyleCatalogue& catalogue() const;
    bool ukrainian() const;

    DocumentEditor* m_editor = nullptr;
    const QTextDocument* m_document = nullptr;
    const StyleCatalogue* m_catalogue = nullptr;
    bool m_ukr = false;
    QPointer<QWidget> m_window;
    std::function<QString()> m_proposedPath;
    std::function<bool(QWidget*)> m_outputCheck;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<PrintPreviewDialog> m_preview;
    QString m_officeProgram;
    int m_officeTimeoutMs = 120000;
    bool m_exporting = false;
};

} // namespace qvx
