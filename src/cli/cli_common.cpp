// Shared pieces of the command-line tool: exit codes, messages, key options, the application object, the
// document outputs.
#include "cli/cli_common.h"

#include "app/startup_data.h"
#include "case/case_file.h"
#include "document/text_document_sink.h"
#include "report/report_builder.h"
#include "valuation/increase_decrease.h"
#include "valuation/market_value.h"
#include "document/document_export.h"
#include "document/office_convert.h"
#include "document/rtf_writer.h"
#include "document/style_catalogue.h"
#include "platform/case_file_lock.h"
#include "platform/container_keys.h"
#include "platform/input_file.h"
#include "platform/save_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>
#include <cstring>

namespace qvx::cli {

void out(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

void err(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

// The message's line breaks become blanks, so each failure takes exactly one stderr line; the
// return is kFailed (1).
int failed(const QString& message)
{
    // One line, whatever the message's own line breaks.
    err(QStringLiteral("quorvex-cli: ") + QString(message).replace(u'\n', u' '));
    return kFailed;
}

// Two stderr lines, the error and the help hint, with exit code kUsage (2).
int usage(const QString& command, const QString& message)
{
    err(QStringLiteral("quorvex-cli %1: %2").arg(command, message));
    err(QStringLiteral("Try 'quorvex-cli %1 --help'.").arg(command));
    return kUsage;
}

bool takeKeyOptions(QStringList& args, KeyOptions* options, QString* message)
{
    // i moves on only past an argument that is kept; after a removal the next argument has slid
    // into place i.
    for (qsizetype i = 0; i < args.size();) {
        const QString& a = args[i];
        if (a == u"--key" || a == u"--key-of") {
            // options->key is already set after either option, even to an empty key, so any second
            // --key or --key-of is refused.
            if (options->key) {
                *message = QStringLiteral("give one of --key and --key-of, once");
                return false;
            }
            if (i + 1 >= args.size()) {
                *message = QStringLiteral("%1 needs a value").arg(a);
                return false;
            }
            const QString value = args[i + 1];
            if (a == u"--key") {
                options->key = value;
            } else {
                const auto kind = ContainerKeys::fromSettingName(value);
                if (!kind) {
                    *message = QStringLiteral("--key-of takes data, dictionary, bulletin or case");
                    return false;
                }
                ContainerKeySet programKeys;
                // When the program's keys do not load, the key is still set (empty), and loadAll
                // is given options->unreadable for the caller to fail with.
                if (ContainerKeys::loadAll(&programKeys, &options->unreadable)) {
                    options->key = programKeys.of(*kind);
                } else {
                    options->key = QString();
                }
            }
            // Takes out the option and its value.
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    return true;
}

namespace {

// The tool's stderr holds its own messages: the libraries' warnings (image decoders, the platform) stay out.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Warnings, info and debug messages are dropped; only critical and fatal ones reach stderr.
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

} // namespace

std::unique_ptr<QCoreApplication> createApplication(int& argc, char** argv)
{
    // The raw argv is checked before any application object exists, since its kind must be chosen
    // first. Example: "case report x.exp" lays out and gets a GUI application, "case show x.exp" a
    // core one.
    const bool laysOut =
        argc > 1 && (std::strcmp(argv[1], "convert") == 0 || std::strcmp(argv[1], "build-data") == 0 ||
                     std::strcmp(argv[1], "spell") == 0 ||
                     (std::strcmp(argv[1], "case") == 0 && argc > 2 &&
                      (std::strcmp(argv[2], "report") == 0 || std::strcmp(argv[2], "photos") == 0 ||
                       std::strcmp(argv[2], "issue") == 0)) ||
                     (std::strcmp(argv[1], "archive") == 0 && argc > 2 && std::strcmp(argv[2], "register") == 0));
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

bool readCaseFile(const QString& path, const QString& key, bool ukr, CaseState& into, ReadCaseResult* result,
                  QString* message, QByteArray* bytes)
{
    QByteArray file;
    if (!ReadInputFile(path, InputKind::CaseFile, &file, message)) {
        return false;
    }
    QString why;
    // The reason's line breaks become blanks, and the native path is put before it, so the message
    // is one line.
    if (!ReadCaseBytes(file, key, ukr, into, result, &why)) {
        *message = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why.replace(u'\n', u' '));
        return false;
    }
    // The bytes are handed over only when the case has read.
    if (bytes) {
        *bytes = std::move(file);
    }
    return true;
}

bool readCaseForChange(const QString& path, const QString& key, bool ukr, CaseFileLock* lock, CaseState& into,
                       ReadCaseResult* result, QString* message, IssuedCase issued)
{
    // The lock comes before the read, so the bytes noted below are those the later unchanged check
    // compares with.
    if (!lock->lock(message)) {
        return false;
    }
    QByteArray bytes;
    if (!readCaseFile(path, key, ukr, into, result, message, &bytes)) {
        return false;
    }
    lock->noteRead(bytes);
    // An issued case is refused only after it has been read, since issued() comes from its
    // history; the version named is the last one.
    if (issued == IssuedCase::Refuse && into.History.issued()) {
        *message = QStringLiteral("%1: the conclusion is issued (version %2); 'case reopen' starts the next version")
                       .arg(QDir::toNativeSeparators(path))
                       .arg(into.History.versions.last().version);
        return false;
    }
    return true;
}

bool writeChangedCase(const CaseFileLock& lock, const QString& path, const CaseState& c, const QByteArray* document,
                      const QString& key, QString* message, const QByteArray* lastBuild)
{
    // When the file is no longer what was read, nothing is written.
    if (!lock.unchanged(message)) {
        return false;
    }
    // The stored results are worked out again from c at writing time; the message is made one line
    // on failure.
    if (!WriteCase(path, c, StoredResultsOf(c), document, key, message, lastBuild)) {
        message->replace(u'\n', u' ');
        return false;
    }
    return true;
}

bool isDocumentOutput(const QString& path)
{
    static const QStringList kinds = {QStringLiteral("rtf"), QStringLiteral("txt"), QStringLiteral("pdf"),
                                      QStringLiteral("docx"), QStringLiteral("odt")};
    // Only the extension counts, in any letter case, so "OUT.PDF" is a document output.
    return kinds.contains(QFileInfo(path).suffix().toLower());
}

bool writeDocumentOutput(const QTextDocument& document, const StyleCatalogue& catalogue, const QString& path, bool ukr,
                         QString* error)
{
    // The output goes into a folder that is there: a mistyped folder is said, not made.
    const QDir folder = QFileInfo(path).absoluteDir();
    // An absolute folder is checked, so a relative path is judged against the current folder.
    if (!folder.exists()) {
        *error = QCoreApplication::translate("Cli", "Не удается записать файл \"%1\": папки \"%2\" нет.")
                     .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder.path()));
        return false;
    }
    const QString format = QFileInfo(path).suffix().toLower();
    if (format == u"rtf") {
        // As the window exports it: with the page header, for any word processor.
        return saveFileAtomically(path, documentToExportRtf(document, catalogue, ukr), error);
    }
    if (format == u"txt") {
        return saveFileAtomically(path, documentPlainText(document).toUtf8(), error);
    }
    if (format == u"pdf") {
        return exportPdf(document, catalogue, path, ukr, error);
    }
    // DOCX and ODT: the exported RTF, with the page header, turned by LibreOffice.
    QByteArray converted;
    // DOCX is asked for only with the docx extension; any other extension reaching here gets ODT.
    if (!OfficeConversion::convert(documentToExportRtf(document, catalogue, ukr),
                                   format == u"docx" ? OfficeFormat::Docx : OfficeFormat::Odt, ukr, &converted,
                                   error)) {
        return false;
    }
    return saveFileAtomically(path, converted, error);
}

bool loadProgramRun(RunState& run, const QString& key, QString* message)
{
    if (!LoadRunSettings(run.Settings, message)) {
        return false;
    }
    // The case key given replaces the one from the settings before the reference data is loaded.
    run.Settings.Keys.cases = key;
    // Only a fatal startup message stops the run; any other kind is passed over.
    for (const StartupMessage& m : LoadReference(run, false)) {
        if (m.kind == StartupMessage::Kind::Fatal) {
            *message = m.text;
            return false;
        }
    }
    return true;
}

CaseState caseAsLoaded(const RunState& run, const CaseState& stored)
{
    CaseState c = stored;
    // AfterCaseLoaded runs before the Дз rows are rebuilt from the Дз reference of the run's
    // language and its dictionary.
    AfterCaseLoaded(c);
    RebuildDsAfterLoad(c, LoadDsReference(run.Settings.Ukr), run.Settings.Ukr, run.Reference.Dictionary);
    return c;
}

bool buildCaseConclusion(const RunState& run, const CaseState& stored, QTextDocument* built, StyleCatalogue* catalogue,
                         QString* message)
{
    // The build sees the case as the program does after loading it.
    const CaseState c = caseAsLoaded(run, stored);
    TextDocumentSink sink(built, catalogue);
    sink.setUkrainian(run.Settings.Ukr);
    const ReportInputs inputs = ProgramReportInputs(run.Reference, run.Settings, c.Question.aiNazvaOtcheta);
    // A template choice of 0 or more builds from the case's template path; a negative one builds
    // the program's own report.
    if (c.Options.TemplateChoice >= 0) {
        const TemplateOutcome filled = BuildTemplateReport(sink, c, inputs, c.Options.TemplatePath);
        // Only a template that does not load fails; the built document and catalogue may already
        // hold part of the output.
        if (!filled.loaded) {
            *message = filled.error;
            return false;
        }
    } else {
        BuildReport(sink, c, inputs);
    }
    return true;
}

} // namespace qvx::cli
