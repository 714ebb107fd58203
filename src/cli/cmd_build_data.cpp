// quorvex-cli build-data: packs the readable reference data into a program folder.
#include "app/refdata_packer.h"
#include "cli/cli_common.h"
#include "document/rtf_reader.h"
#include "document/style_catalogue.h"

#include <QTextDocument>

namespace qvx::cli {

// Runs the reference-data packer over MANIFEST and DIR. It gives the packer an RTF check that
// reads each template into a new QTextDocument with the default style catalogue, merging styles.
// Help takes precedence over everything else; otherwise exactly two arguments are required.
int runBuildData(QStringList args)
{
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out(QStringLiteral("Usage: quorvex-cli build-data MANIFEST DIR\n\n"
                           "Packs the reference data that MANIFEST lists (readable UTF-8 sources) into the\n"
                           "program folder DIR: Windows-1251 text files and containers under their keys.\n"
                           "Files that would not change are left alone."));
        return kOk;
    }
    if (args.size() != 2) {
        return usage(QStringLiteral("build-data"), QStringLiteral("expected MANIFEST and DIR"));
    }
    RefdataPacker packer;
    // A demo template must read as the program reads templates.
    packer.rtfCheck = [](const QByteArray& rtf, QString* why) {
        QTextDocument document;
        StyleCatalogue catalogue = StyleCatalogue::defaults();
        return documentFromRtf(rtf, &document, &catalogue, RtfStyles::Merge, why);
    };
    // A failed run ends with the packer's own error text.
    if (!packer.run(args[0], args[1])) {
        return failed(packer.errorString());
    }
    return kOk;
}

} // namespace qvx::cli
