// quorvex-cli archive: the case archive's index of folders of case files, its search and the register of
// conclusions.
#include "app/startup_data.h"
#include "archive/archive_register.h"
#include "archive/case_index.h"
#include "cli/cli_common.h"
#include "document/text_document_sink.h"
#include "platform/save_file.h"
#include "reference/run_state.h"
#include "report/register_document.h"
#include "text/dates.h"
#include "valuation/market_value.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextDocument>

namespace qvx::cli {

namespace {

const QString kArchiveHelp = QStringLiteral(
    "Usage: quorvex-cli archive index [--db FILE|URI] DIR...\n"
    "       quorvex-cli archive search [--db FILE|URI] [--from dd.mm.yyyy] [--to dd.mm.yyyy]\n"
    "                                  [--kind market|loss] TEXT\n"
    "       quorvex-cli archive register [--db FILE|URI] [--year YYYY] -o OUT.pdf|.rtf|.docx|.odt|.csv\n\n"
    "index     brings the archive up to date with the case files (*.exp) under each DIR: files\n"
    "          whose size or time changed are read, rows of files gone are dropped; prints\n"
    "          \"indexed N, unchanged M, removed K, damaged D\", each damaged file read and each\n"
    "          folder that cannot be read on stderr (exit 1 for such a folder)\n"
    "search    prints the cases in which every word of TEXT occurs (a few letters of the number,\n"
    "          owner, vehicle, VIN, plate, experts or question; letter case and ё/е are ignored),\n"
    "          newest first, one per line: path, number, conclusion date, owner, make and model,\n"
    "          VIN, plate, С, separated by tabs; nothing (exit 0) when none matches\n"
    "register  writes the register of conclusions (of one year of conclusion dates) as OUT's\n"
    "          extension says: PDF/A, the program's RTF, DOCX or ODT through LibreOffice, or CSV\n"
    "          (UTF-8 with BOM, \";\" between fields)\n\n"
    "--db names the archive: a SQLite file (default: archive.sqlite in the user's data folder)\n"
    "or a PostgreSQL URI, postgresql://user@host:port/db or postgresql://user@/db?host=/socket/dir;\n"
    "a password goes in ~/.pgpass, never in the URI.");

struct ArchiveOptions {
    QString db;
    QDate from;
    QDate to;
    std::optional<ConclusionKind> kind;
    int year = 0;
    QString output;
    QStringList rest;
};

bool takeDate(const QString& text, QDate* date)
{
    double days = 0;
    if (!ParseDate(text, &days)) {
        return false;
    }
    *date = DateFromDays(days);
    return true;
}

// Takes the options out of args; false with *message when one is wrong.
bool takeOptions(const QStringList& args, ArchiveOptions* o, QString* message)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool valued =
            a == u"--db" || a == u"--from" || a == u"--to" || a == u"--kind" || a == u"--year" || a == u"-o";
        if (!valued) {
            if (a.startsWith(u'-') && a.size() > 1) {
                *message = QStringLiteral("unknown option '%1'").arg(a);
                return false;
            }
            o->rest.append(a);
            continue;
        }
        if (i + 1 >= args.size()) {
            *message = QStringLiteral("%1 needs a value").arg(a);
            return false;
        }
        const QString value = args[++i];
        if (a == u"--db") {
            o->db = value;
        } else if (a == u"--from" || a == u"--to") {
            if (!takeDate(value, a == u"--from" ? &o->from : &o->to)) {
                *message = QStringLiteral("%1 takes a date dd.mm.yyyy").arg(a);
                return false;
            }
        } else if (a == u"--kind") {
            if (value == u"market") {
                o->kind = ConclusionKind::MarketValue;
            } else if (value == u"loss") {
                o->kind = ConclusionKind::LossOfValue;
            } else {
                *message = QStringLiteral("--kind takes market or loss");
                return false;
            }
        } else if (a == u"--year") {
            bool ok = false;
            o->year = value.toInt(&ok);
            if (!ok || o->year < 1900 || o->year > 9999) {
                *message = QStringLiteral("--year takes a year YYYY");
                return false;
            }
        } else {
            o->output = value;
        }
    }
    return true;
}

// One field of a search line: tabs and line breaks would split it.
QString field(QString text)
{
    return text.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
}

int openIndex(const ArchiveOptions& o, CaseIndex& index)
{
    QString why;
    const std::optional<ArchiveLocation> location =
        ParseArchiveLocation(o.db.isEmpty() ? DefaultArchiveFile() : o.db, &why);
    if (!location) {
        return failed(why);
    }
    if (!index.open(*location)) {
        return failed(index.errorString());
    }
    if (!index.notice().isEmpty()) {
        err(QStringLiteral("quorvex-cli: ") + index.notice());
    }
    return kOk;
}

int index(const ArchiveOptions& o, const RunState& run)
{
    if (o.rest.isEmpty()) {
        return usage(QStringLiteral("archive"), QStringLiteral("expected DIR..."));
    }
    CaseIndex archive;
    if (const int opened = openIndex(o, archive); opened != kOk) {
        return opened;
    }
    CaseReading reading;
    reading.key = run.Settings.Keys.cases;
    reading.experts = run.Reference.ExpertTable;
    reading.ukr = run.Settings.Ukr;
    IndexStats stats;
    const bool ok = archive.indexFolders(o.rest, reading, &stats);
    for (const QString& line : stats.damagedNow) {
        err(line);
    }
    for (const QString& problem : stats.problems) {
        err(QStringLiteral("quorvex-cli: ") + problem);
    }
    if (!ok) {
        return failed(archive.errorString());
    }
    out(QStringLiteral("indexed %1, unchanged %2, removed %3, damaged %4")
            .arg(stats.indexed)
            .arg(stats.unchanged)
            .arg(stats.removed)
            .arg(stats.damaged));
    return stats.problems.isEmpty() ? kOk : kFailed;
}

int search(const ArchiveOptions& o)
{
    if (o.rest.isEmpty()) {
        return usage(QStringLiteral("archive"), QStringLiteral("expected TEXT"));
    }
    CaseIndex archive;
    if (const int opened = openIndex(o, archive); opened != kOk) {
        return opened;
    }
    ArchiveQuery query;
    query.text = o.rest.join(u' ');
    query.from = o.from;
    query.to = o.to;
    query.kind = o.kind;
    const std::optional<QList<ArchiveEntry>> rows = archive.search(query);
    if (!rows) {
        return failed(archive.errorString());
    }
    for (const ArchiveEntry& e : *rows) {
        if (e.damaged) {
            continue;
        }
        const QStringList fields{
            QDir::toNativeSeparators(e.path),
            e.number,
            e.concluded.isValid() ? e.concluded.toString(QStringLiteral("dd.MM.yyyy")) : QString(),
            e.owner,
            e.vehicle,
            e.vin,
            e.plate,
            e.marketValue != 0 ? Fixed2(e.marketValue) : QString(),
        };
        QStringList cleaned;
        for (const QString& f : fields) {
            cleaned.append(field(f));
        }
        out(cleaned.join(u'\t'));
    }
    return kOk;
}

int writeRegister(const ArchiveOptions& o, const RunState& run)
{
    const QString format = QFileInfo(o.output).suffix().toLower();
    static const QStringList kFormats{QStringLiteral("pdf"), QStringLiteral("rtf"), QStringLiteral("docx"),
                                      QStringLiteral("odt"), QStringLiteral("csv")};
    if (o.output.isEmpty() || !kFormats.contains(format) || !o.rest.isEmpty()) {
        return usage(QStringLiteral("archive"), QStringLiteral("expected -o OUT.pdf|.rtf|.docx|.odt|.csv"));
    }
    CaseIndex archive;
    if (const int opened = openIndex(o, archive); opened != kOk) {
        return opened;
    }
    ArchiveQuery query;
    if (o.year > 0) {
        query.from = QDate(o.year, 1, 1);
        query.to = QDate(o.year, 12, 31);
    }
    const std::optional<QList<ArchiveEntry>> rows = archive.search(query);
    if (!rows) {
        return failed(archive.errorString());
    }
    const RegisterTable table = BuildRegister(*rows);
    const bool ukr = run.Settings.Ukr;
    QString error;
    if (format == u"csv") {
        return saveFileAtomically(o.output, RegisterCsv(table), ukr, &error) ? kOk : failed(error);
    }
    QTextDocument document;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    TextDocumentSink sink(&document, &catalogue);
    sink.setUkrainian(ukr);
    WriteRegisterDocument(
        sink, table, o.year > 0 ? QCoreApplication::translate("ArchiveRegister", "за %1 год").arg(o.year) : QString());
    return writeDocumentOutput(document, catalogue, o.output, ukr, &error) ? kOk : failed(error);
}

} // namespace

int runArchive(QStringList args)
{
    if (args.isEmpty() || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        (args.isEmpty() ? err : out)(kArchiveHelp);
        return args.isEmpty() ? kUsage : kOk;
    }
    const QString sub = args.takeFirst();
    if (sub != u"index" && sub != u"search" && sub != u"register") {
        return usage(QStringLiteral("archive"), QStringLiteral("unknown subcommand '%1'").arg(sub));
    }
    ArchiveOptions options;
    QString message;
    if (!takeOptions(args, &options, &message)) {
        return usage(QStringLiteral("archive"), message);
    }
    // The case key, the experts and the language of the program's reference data, as start-up reads them.
    RunState run;
    if (!LoadRunSettings(run.Settings, &message)) {
        return failed(message);
    }
    for (const StartupMessage& m : LoadReference(run, false)) {
        if (m.kind == StartupMessage::Kind::Fatal) {
            return failed(m.text);
        }
    }
    if (sub == u"index") {
        return index(options, run);
    }
    if (sub == u"search") {
        return search(options);
    }
    return writeRegister(options, run);
}

} // namespace qvx::cli
