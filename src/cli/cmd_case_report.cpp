// quorvex-cli case report: the conclusion of a case file, built as the program builds it.
#include "app/container_keys.h"
#include "app/program_paths.h"
#include "app/reference_data.h"
#include "app/save_file.h"
#include "case/saveload.h"
#include "cli/cli_common.h"
#include "document/document_export.h"
#include "document/rtf_writer.h"
#include "document/text_document_sink.h"
#include "language/category_names.h"
#include "language/dictionary.h"
#include "language/ui_text_table.h"
#include "report/case_extras.h"
#include "report/report_builder.h"
#include "report/report_options.h"
#include "text/language_flag.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

namespace qvx::cli {

namespace {

// The reference data the program reads at start-up: the language, the institution, the experts, the tables.
void loadReferenceData()
{
    bool ukr = false;
    LoadReferenceData(ProgramPaths::resolve(QStringLiteral("data\\data.dat")), ContainerKeys::key(ContainerKey::Data),
                      &ukr);
    Ukr = ukr;
    if (Ukr) {
        QStringList lines;
        if (LoadProgramDictionary(&lines)) {
            TheCase().Vopros.Dictionary = lines;
        }
        LoadProgramTextTable();
        CategoryNameTables().applyUkrainian(UkrTexts());
    }
}

} // namespace

int runCaseReport(QStringList args, const QString& key)
{
    QString output;
    int kind = -1;
    for (qsizetype i = 0; i < args.size();) {
        if (args[i] == u"-o" || args[i] == u"--kind") {
            if (i + 1 >= args.size()) {
                return usage(QStringLiteral("case"), QStringLiteral("%1 needs a value").arg(args[i]));
            }
            if (args[i] == u"-o") {
                output = args[i + 1];
            } else {
                bool ok = false;
                kind = args[i + 1].toInt(&ok);
                if (!ok || kind < 0 || kind > 4) {
                    return usage(QStringLiteral("case"), QStringLiteral("--kind takes 0 ... 4"));
                }
            }
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    if (args.size() != 1 || args[0].startsWith(u'-') || output.isEmpty()) {
        return usage(QStringLiteral("case"), QStringLiteral("expected FILE.exp -o OUT.rtf|.txt|.pdf"));
    }
    const QString suffix = QFileInfo(output).suffix().toLower();
    if (suffix != u"rtf" && suffix != u"txt" && suffix != u"pdf") {
        return usage(QStringLiteral("case"), QStringLiteral("OUT must end in .rtf, .txt or .pdf"));
    }

    loadReferenceData();
    RegisterReportCaseExtras();
    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly)) {
        return failed(QStringLiteral("%1: %2").arg(args[0], file.errorString()));
    }
    CaseData loaded = TheCase();
    QString why;
    if (!ReadCaseBytes(file.readAll(), key, loaded, nullptr, &why)) {
        return failed(QStringLiteral("%1: %2").arg(args[0], why.replace(u'\n', u' ')));
    }
    TheCase() = loaded;
    AfterCaseLoaded(TheCase());
    if (kind < 0) {
        kind = TheCase().Vopros.aiNazvaOtcheta;
    }
    TheCase().Vopros.aiNazvaOtcheta = kind;

    // As "Перестроить" does when the parameters dialog is accepted with this kind.
    DocumentParameters chosen;
    chosen.titleKind = kind;
    AcceptDocumentParameters(ReportSettings(), chosen, true);
    QTextDocument document;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    TextDocumentSink sink(&document, &catalogue);
    const ReportOutcome outcome = BuildReport(sink, TheCase(), ReportInputsOfRun(kind));
    if (outcome.letterheadMissing) {
        err(QStringLiteral("quorvex-cli: the letterhead could not be read; the conclusion is without it"));
    }

    QString error;
    bool ok = false;
    if (suffix == u"pdf") {
        ok = exportPdf(document, output, &error);
    } else if (suffix == u"txt") {
        ok = saveFileAtomically(output, documentPlainText(document).toUtf8(), &error);
    } else {
        ok = saveFileAtomically(output, documentToRtf(document, catalogue), &error);
    }
    if (!ok) {
        return failed(error);
    }
    return kOk;
}

} // namespace qvx::cli
