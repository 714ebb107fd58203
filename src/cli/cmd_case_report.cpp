// quorvex-cli case report: the conclusion of a case file, built as the program builds it.
#include "app/startup_data.h"
#include "case/report_options.h"
#include "case/case_file.h"
#include "cli/cli_common.h"
#include "document/document_export.h"
#include "document/rtf_writer.h"
#include "document/text_document_sink.h"
#include "platform/program_paths.h"
#include "platform/save_file.h"
#include "report/introduction.h"
#include "report/report_builder.h"
#include "report/template_list.h"
#include "valuation/increase_decrease.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>

namespace qvx::cli {

namespace {

// Names each distinct "<<…>>" the filled template still holds, telling the known ones from the others.
void reportLeftMarkers(const QString& text)
{
    // Lower-cased names of the markers the template list knows, so that a leftover marker can be
    // compared against them without regard to letter case.
    QStringList known;
    for (const TemplateMarker& m : TemplateMarkers()) {
        known.append(m.name.toLower());
    }
    // Keeps the first spelling of each leftover name, so a marker that appears several times, in
    // any letter case, is reported once.
    QStringList seen;
    // Captures the text between "<<" and ">>" when it holds no angle bracket and no line break:
    // "<<a<<b>>" reports only "b", and a marker broken across two lines is not matched at all.
    static const QRegularExpression marker(QStringLiteral("<<([^<>\\r\\n]*)>>"));
    for (auto it = marker.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (seen.contains(name, Qt::CaseInsensitive)) {
            continue;
        }
        seen.append(name);
        // Every leftover goes to stderr. For example, "<<Date>>" whose lower-cased name is in the
        // list gives the plain line, while "<<Foo>>" gets the "(not a marker the report fills)"
        // suffix.
        err(QStringLiteral("quorvex-cli: marker left in the template: <<%1>>%2")
                .arg(name,
                     known.contains(name.toLower()) ? QString() : QStringLiteral(" (not a marker the report fills)")));
    }
}

} // namespace

// Options are removed from args as they are read, so they may appear anywhere on the line and only
// the positional words are left afterwards; the return value is kOk, or the status from usage or
// failed.
int runCaseReport(QStringList args, const QString& key)
{
    QString output;
    QString templateName;
    int kind = -1;
    // i advances only past words that are not options; when an option and its value are removed,
    // the following word slides into position i and is examined next.
    for (qsizetype i = 0; i < args.size();) {
        if (args[i] == u"--template") {
            // An empty name is refused because an empty templateName is how the built-in report is
            // chosen further down.
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                return usage(QStringLiteral("case"), QStringLiteral("--template needs a name or a path"));
            }
            templateName = args[i + 1];
            args.remove(i, 2);
        } else if (args[i] == u"-o" || args[i] == u"--kind") {
            // An empty value for -o passes this check but is caught by the output.isEmpty() test
            // once all options are read.
            if (i + 1 >= args.size()) {
                return usage(QStringLiteral("case"), QStringLiteral("%1 needs a value").arg(args[i]));
            }
            if (args[i] == u"-o") {
                output = args[i + 1];
            } else {
                bool ok = false;
                // Only 0 to 4 are accepted, so "--kind 5" or "--kind x" ends in usage; if no
                // --kind is given, kind stays -1, meaning the case decides.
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
    // Exactly one positional word may remain, and it must not start with "-". An option this loop
    // does not know, such as "--foo", stays in args and fails here, as does a missing -o.
    if (args.size() != 1 || args[0].startsWith(u'-') || output.isEmpty()) {
        return usage(QStringLiteral("case"), QStringLiteral("expected FILE.exp -o OUT.rtf|.txt|.pdf|.docx|.odt"));
    }
    if (!isDocumentOutput(output)) {
        return usage(QStringLiteral("case"),
                     QStringLiteral("OUT must end in %1").arg(QString::fromLatin1(kDocumentOutputs)));
    }

    // The reference data the program reads at start-up (the bulletin aside).
    RunState run;
    QString why;
    if (!LoadRunSettings(run.Settings, &why)) {
        return failed(why);
    }
    // The key from the command line replaces the settings' key for cases before the reference data
    // is loaded and before the case file is read with the same key.
    run.Settings.Keys.cases = key;
    // Only a Fatal message stops the command; any other start-up message is ignored here.
    for (const StartupMessage& m : LoadReference(run, false)) {
        if (m.kind == StartupMessage::Kind::Fatal) {
            return failed(m.text);
        }
    }
    CaseState c;
    if (!readCaseFile(args[0], key, run.Settings.Ukr, c, nullptr, &why)) {
        return failed(why);
    }
    // The Ds state is rebuilt only after AfterCaseLoaded has run, and it uses the dictionary
    // loaded with the reference data above.
    AfterCaseLoaded(c);
    RebuildDsAfterLoad(c, LoadDsReference(run.Settings.Ukr), run.Settings.Ukr, run.Reference.Dictionary);
    // Without --kind, the kind saved in the case is used. It is then written back, so the case and
    // the document parameters below agree.
    if (kind < 0) {
        kind = c.Question.aiNazvaOtcheta;
    }
    c.Question.aiNazvaOtcheta = kind;

    // As "Перестроить" does when the parameters dialog, opened over the case's saved options, is accepted with this
    // kind.
    DocumentParameters chosen = DocumentParametersOf(c.Options);
    chosen.titleKind = kind;
    AcceptDocumentParameters(c.Options, chosen, true);
    // What the program asks about before a build, the tool names: the conclusion is built all the same.
    if (const IntroductionGaps gaps = MissingIntroduction(c); gaps.methodology || gaps.bulletin || gaps.handbook) {
        err(QStringLiteral("quorvex-cli: ") +
            IntroductionGapsText(
                IntroductionGaps{false, false, false, gaps.methodology, gaps.bulletin, gaps.handbook}));
    }
    if (InspectionDateMissing(c)) {
        err(QStringLiteral("quorvex-cli: ") + InspectionDateMissingText());
    }
    // The sink fills document using catalogue's styles. The same catalogue is then handed to
    // writeDocumentOutput, so both objects must live until the file is written.
    QTextDocument document;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    TextDocumentSink sink(&document, &catalogue);
    sink.setUkrainian(run.Settings.Ukr);
    if (templateName.isEmpty()) {
        const ReportOutcome outcome = BuildReport(sink, c, ProgramReportInputs(run.Reference, run.Settings, kind));
        // A missing letterhead is only a warning; the built-in report is still written.
        if (outcome.letterheadMissing) {
            err(QStringLiteral("quorvex-cli: ") + LetterheadMissingMessage());
        }
    } else {
        // A path (with "/") is "another template"; a name is an entry of the template list.
        QString path = templateName;
        // A name with no "/" that is absent from the template list is resolved as "Templates\"
        // plus the name. A path written only with backslashes therefore also counts as a name.
        if (!templateName.contains(u'/')) {
            const std::optional<TemplateEntry> entry = FindTemplate(templateName);
            path = entry ? entry->path : ProgramPaths::resolve(QStringLiteral("Templates\\") + templateName);
        }
        const TemplateOutcome outcome = BuildTemplateReport(
            sink, c, ProgramReportInputs(run.Reference, run.Settings, kind), QFileInfo(path).absoluteFilePath());
        // Unlike the built-in report, a template that is not filled ends the command with its
        // error, and no output file is written.
        if (!outcome.filled()) {
            return failed(outcome.error);
        }
        // Leftover markers are only reported; the filled document is still written.
        reportLeftMarkers(documentPlainText(document));
    }

    QString error;
    // The output file is written in the Ukrainian setting when run.Settings.Ukr is on; its name
    // was checked against kDocumentOutputs earlier.
    if (!writeDocumentOutput(document, catalogue, output, run.Settings.Ukr, &error)) {
        return failed(error);
    }
    return kOk;
}

} // namespace qvx::cli
