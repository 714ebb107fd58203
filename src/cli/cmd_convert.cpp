// quorvex-cli convert: an RTF document through the program's document model to RTF, text, PDF, DOCX or ODT.
#include "cli/cli_common.h"
#include "document/rtf_reader.h"
#include "document/style_catalogue.h"
#include "platform/input_file.h"
#include "platform/language_switch.h"

#include <QDir>
#include <QTextDocument>

namespace qvx::cli {

int runConvert(QStringList args)
{
    // Help is checked before any parsing, so -h prints usage even beside wrong arguments.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out(QStringLiteral("Usage: quorvex-cli convert IN OUT [--lang ru|uk]\n\n"
                           "Reads the RTF document IN into the program's document model and writes it to OUT,\n"
                           "as the extension of OUT says: .txt plain text (UTF-8), .pdf PDF/A-1b pages as the\n"
                           "program prints them (A4, the program's margins, the page header \"- 2 из 3 -\" from\n"
                           "page 2 on), .rtf the program's RTF as the window exports it, .docx and .odt through\n"
                           "LibreOffice (package libreoffice-writer): the three with the same page header and their\n"
                           "table columns as wide as the PDF's. --lang uk writes the header in Ukrainian\n"
                           "(\"- 2 з 3 -\") and the messages too; ru is the default."));
        return kOk;
    }
    bool ukr = false;
    // Takes every "--lang X" pair out of args, and a later one overrides an earlier one. i
    // advances only when nothing was removed, so no argument is skipped. For example,
    // ["a","--lang","uk","b"] leaves ["a","b"] with ukr true.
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
    // The language is set before the input is read, so the reader's and writer's messages follow
    // it.
    SetLanguage(ukr);
    for (const QString& a : args) {
        if (a.startsWith(u'-') && a.size() > 1) {
            return usage(QStringLiteral("convert"), QStringLiteral("unknown option %1").arg(a));
        }
    }
    if (args.size() != 2) {
        return usage(QStringLiteral("convert"), QStringLiteral("expected IN and OUT"));
    }
    // The output kind is judged from OUT's name before IN is read, so a wrong extension is refused
    // without reading anything.
    if (!isDocumentOutput(args[1])) {
        return usage(QStringLiteral("convert"),
                     QStringLiteral("OUT must end in %1").arg(QString::fromLatin1(kDocumentOutputs)));
    }
    QByteArray rtf;
    QString error;
    if (!ReadInputFile(args[0], InputKind::Document, &rtf, &error)) {
        return failed(error);
    }
    QTextDocument document;
    // The catalogue starts from the defaults and documentFromRtf is asked to replace its styles
    // from the RTF. That same catalogue then goes to the writer together with the document.
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    if (!documentFromRtf(rtf, &document, &catalogue, RtfStyles::Replace, &error)) {
        return failed(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(args[0]), error));
    }
    return writeDocumentOutput(document, catalogue, args[1], ukr, &error) ? kOk : failed(error);
}

} // namespace qvx::cli
