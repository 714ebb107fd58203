// quorvex-cli convert: an RTF document through the program's document model to RTF, plain text or PDF.
#include "app/save_file.h"
#include "cli/cli_common.h"
#include "document/document_export.h"
#include "document/rtf_reader.h"
#include "document/rtf_writer.h"
#include "document/style_catalogue.h"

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

int runConvert(QStringList args)
{
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out(QStringLiteral("Usage: quorvex-cli convert IN OUT\n\n"
                           "Reads the RTF document IN into the program's document model and writes it to OUT,\n"
                           "as the extension of OUT says: .rtf the program's RTF, .txt plain text (UTF-8), .pdf\n"
                           "A4 pages with the program's print margins."));
        return kOk;
    }
    for (const QString& a : args) {
        if (a.startsWith(u'-') && a.size() > 1) {
            return usage(QStringLiteral("convert"), QStringLiteral("unknown option %1").arg(a));
        }
    }
    if (args.size() != 2) {
        return usage(QStringLiteral("convert"), QStringLiteral("expected IN and OUT"));
    }
    const QString format = QFileInfo(args[1]).suffix().toLower();
    if (format != u"rtf" && format != u"txt" && format != u"pdf") {
        return usage(QStringLiteral("convert"), QStringLiteral("OUT must end in .rtf, .txt or .pdf"));
    }
    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly)) {
        return failed(CannotReadFileText(args[0], in.error(), false));
    }
    const QByteArray rtf = in.readAll();
    QTextDocument document;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    QString error;
    if (!documentFromRtf(rtf, &document, &catalogue, RtfStyles::Replace, false, &error)) {
        return failed(QStringLiteral("%1: %2").arg(args[0], error));
    }
    bool written = false;
    if (format == u"rtf") {
        written = saveFileAtomically(args[1], documentToRtf(document, catalogue), false, &error);
    } else if (format == u"txt") {
        written = saveFileAtomically(args[1], documentPlainText(document).toUtf8(), false, &error);
    } else {
        written = exportPdf(document, args[1], false, &error);
    }
    return written ? kOk : failed(error);
}

} // namespace qvx::cli
