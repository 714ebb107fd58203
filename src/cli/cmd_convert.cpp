// quorvex-cli convert: an RTF document through the program's document model to RTF, text, PDF, DOCX or ODT.
#include "cli/cli_common.h"
#include "document/document_export.h"
#include "document/office_convert.h"
#include "document/rtf_reader.h"
#include "document/rtf_writer.h"
#include "document/style_catalogue.h"
#include "platform/language_switch.h"
#include "platform/save_file.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>
#include <cstring>

namespace qvx::cli {

namespace {

// The tool's stderr holds its own messages: the libraries' warnings (image decoders, the platform) stay out.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

} // namespace

std::unique_ptr<QCoreApplication> createApplication(int& argc, char** argv)
{
    const bool laysOut =
        argc > 1 && (std::strcmp(argv[1], "convert") == 0 || std::strcmp(argv[1], "build-data") == 0 ||
                     (std::strcmp(argv[1], "case") == 0 && argc > 2 && std::strcmp(argv[2], "report") == 0));
    if (laysOut) {
        // Fonts and page layout need the GUI library, never a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        qInstallMessageHandler(quietMessages);
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

bool isDocumentOutput(const QString& path)
{
    static const QStringList kinds = {QStringLiteral("rtf"), QStringLiteral("txt"), QStringLiteral("pdf"),
                                      QStringLiteral("docx"), QStringLiteral("odt")};
    return kinds.contains(QFileInfo(path).suffix().toLower());
}

bool writeDocumentOutput(const QTextDocument& document, const StyleCatalogue& catalogue, const QString& path, bool ukr,
                         QString* error)
{
    const QString format = QFileInfo(path).suffix().toLower();
    if (format == u"rtf") {
        return saveFileAtomically(path, documentToRtf(document, catalogue), ukr, error);
    }
    if (format == u"txt") {
        return saveFileAtomically(path, documentPlainText(document).toUtf8(), ukr, error);
    }
    if (format == u"pdf") {
        return exportPdf(document, catalogue, path, ukr, error);
    }
    // DOCX and ODT: the exported RTF, with the page header, turned by LibreOffice.
    QByteArray converted;
    if (!OfficeConversion::convert(documentToExportRtf(document, catalogue, ukr),
                                   format == u"docx" ? OfficeFormat::Docx : OfficeFormat::Odt, ukr, &converted,
                                   error)) {
        return false;
    }
    return saveFileAtomically(path, converted, ukr, error);
}

int runConvert(QStringList args)
{
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out(QStringLiteral("Usage: quorvex-cli convert IN OUT [--lang ru|uk]\n\n"
                           "Reads the RTF document IN into the program's document model and writes it to OUT,\n"
                           "as the extension of OUT says: .rtf the program's RTF, .txt plain text (UTF-8), .pdf\n"
                           "PDF/A-1b pages as the program prints them (A4, the program's margins, the page header\n"
                           "\"- 2 из 3 -\" from page 2 on), .docx and .odt through LibreOffice (package\n"
                           "libreoffice-writer) with the same page header. --lang uk writes the header in Ukrainian\n"
                           "(\"- 2 з 3 -\") and the messages too; ru is the default."));
        return kOk;
    }
    bool ukr = false;
    for (qsizetype i = 0; i < args.size();) {
        if (args[i] == u"--lang") {
            if (i + 1 >= args.size() || (args[i + 1] != u"ru" && args[i + 1] != u"uk")) {
                return usage(QStringLiteral("convert"), QStringLiteral("--lang takes ru or uk"));
            }
            ukr = args[i + 1] == u"uk";
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    SetLanguage(ukr);
    for (const QString& a : args) {
        if (a.startsWith(u'-') && a.size() > 1) {
            return usage(QStringLiteral("convert"), QStringLiteral("unknown option %1").arg(a));
        }
    }
    if (args.size() != 2) {
        return usage(QStringLiteral("convert"), QStringLiteral("expected IN and OUT"));
    }
    if (!isDocumentOutput(args[1])) {
        return usage(QStringLiteral("convert"),
                     QStringLiteral("OUT must end in %1").arg(QString::fromLatin1(kDocumentOutputs)));
    }
    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly)) {
        return failed(CannotReadFileText(args[0], in.error(), ukr));
    }
    const QByteArray rtf = in.readAll();
    QTextDocument document;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    QString error;
    if (!documentFromRtf(rtf, &document, &catalogue, RtfStyles::Replace, ukr, &error)) {
        return failed(QStringLiteral("%1: %2").arg(args[0], error));
    }
    return writeDocumentOutput(document, catalogue, args[1], ukr, &error) ? kOk : failed(error);
}

} // namespace qvx::cli
