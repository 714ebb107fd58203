// quorvex-cli archive: the case archive's index of folders of case files, its search and the register of
// conclusions.
#include "app/startup_data.h"
#include "archive/archive_register.h"
#include "archive/case_index.h"
#include "cli/cli_common.h"
#include "document/document_export.h"
#include "document/style_formats.h"
#include "document/text_document_sink.h"
#include "platform/save_file.h"
#include "reference/run_state.h"
#include "report/register_document.h"
#include "text/dates.h"
#include "text/float_format.h"
#include "valuation/market_value.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextDocument>

namespace qvx::cli {

namespace {

// Runs the archive subcommands index, check, search and register, plus the separate offers search,
// over a CaseIndex opened from the --db address or the default archive file. runArchive checks the
// subcommand, parses the options into ArchiveOptions with takeOptions, loads the run settings and
// passes one Reading to the chosen command. Each command opens the index through openIndex, which
// installs Reading as the callback the index calls for a CaseReading. Reading loads the reference
// data lazily, and not again once a load has succeeded. Search and register refuse an index that
// is awaiting indexing. Search and offers print tab-separated lines whose fields have tabs and
// line breaks turned into blanks.
const QString kArchiveHelp =
    QStringLiteral("Usage: quorvex-cli archive index [--db FILE|URI] DIR...\n"
                   "       quorvex-cli archive search [--db FILE|URI] [--from dd.mm.yyyy] [--to dd.mm.yyyy]\n"
                   "                                  [--kind market|loss] TEXT\n"
                   "       quorvex-cli archive register [--db FILE|URI] [--year YYYY] -o OUT.pdf|.rtf|.docx|.odt|.csv\n"
                   "       quorvex-cli archive check [--db FILE|URI] [DIR...]\n\n"
                   "index     brings the archive up to date with the case files (*.exp) under each DIR: files\n"
                   "          whose size or time changed, and rows that fail their checksum, are read; rows of\n"
                   "          files gone are dropped; prints \"indexed N, unchanged M, removed K, damaged D\"\n"
                   "          (and \", skipped S: no permission\" for files and folders it may not read), each\n"
                   "          damaged file read and each folder or file that cannot be read on stderr (exit 1\n"
                   "          for such a folder or file)\n"
                   "search    prints the cases in which every word of TEXT starts a word of one field (the\n"
                   "          number, date, owner, requester, vehicle, VIN, plate, experts, question or file\n"
                   "          name; letter case, ё/е, Latin letters that look Cyrillic, the apostrophes and\n"
                   "          \"№\", \"-\", \"/\" and blanks inside numbers are ignored; five or more characters\n"
                   "          with a digit are found inside a VIN too), newest first, one per line: path, number,\n"
                   "          conclusion date, owner, make and model, VIN, plate, С, separated by tabs, and for\n"
                   "          an issued case its versions (\"v1 DATE SHA-256 of the PDF; v2 …\"); nothing\n"
                   "          (exit 0) when none matches\n"
                   "register  writes the register of conclusions (of one year of conclusion dates) as OUT's\n"
                   "          extension says: PDF/A, the program's RTF, DOCX or ODT through LibreOffice, or CSV\n"
                   "          (UTF-8 with BOM, \";\" between fields)\n"
                   "check     runs SQLite's integrity check of the whole index (a damaged file is put aside and\n"
                   "          the index made anew), the full-text index's check and every row's checksum (a row\n"
                   "          that fails is read again from its case file); then indexes each DIR given; prints\n"
                   "          \"integrity ok|rebuilt, rows N, repaired M\"\n\n"
                   "search and register over an index that was made anew and not indexed since say so and\n"
                   "exit 1; so does every command over a file that is not an archive of the program's (the\n"
                   "file is left as it is).\n\n"
                   "--db names the archive: a SQLite file (default: archive.sqlite in the user's data folder)\n"
                   "or a PostgreSQL URI, postgresql://user@host:port/db or postgresql://user@/db?host=/socket/dir\n"
                   "with the parameters hostaddr, sslmode, sslrootcert, connect_timeout (2 or more) and\n"
                   "application_name; a password goes in ~/.pgpass, never in the URI.");

// Everything takeOptions can fill. rest keeps the positional arguments in order: folders for index
// and check, the words of TEXT for search. from and to stay invalid QDates, kind stays empty and
// year stays 0 when their option is not given.
struct ArchiveOptions {
    QString db;
    QDate from;
    QDate to;
    std::optional<ConclusionKind> kind;
    int year = 0;
    QString output;
    QStringList rest;
};

// ParseDate yields a day count, and DateFromDays turns it back into a QDate. *date is written only
// on success, so a failed parse leaves the option unset.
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
    // Options may come anywhere among the positional arguments. A repeated valued option
    // overwrites its earlier value.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // These options take the next argument as their value whatever it looks like, so '--db
        // --from' sets db to '--from'.
        const bool valued =
            a == u"--db" || a == u"--from" || a == u"--to" || a == u"--kind" || a == u"--year" || a == u"-o";
        if (!valued) {
            // '--' ends option parsing. Everything after it is positional, which lets a search
            // TEXT begin with '-'.
            if (a == u"--") {
                o->rest += args.mid(i + 1);
                break;
            }
            // A lone '-' counts as positional. Any other argument starting with '-' that is not a
            // known option is refused.
            if (a.startsWith(u'-') && a.size() > 1) {
                *message = QStringLiteral("unknown option '%1'").arg(a);
                return false;
            }
            o->rest.append(a);
            continue;
        }
        // A valued option given as the last argument has no value to take.
        if (i + 1 >= args.size()) {
            *message = QStringLiteral("%1 needs a value").arg(a);
            return false;
        }
        // The pre-increment consumes the value, so the loop goes on with the argument after it.
        const QString value = args[++i];
        if (a == u"--db") {
            o->db = value;
        } else if (a == u"--from" || a == u"--to") {
            // The ternary chooses which bound to fill, so one branch handles both --from and --to.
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
            // Both the conversion and the range 1900..9999 must pass. For example '2024' is
            // accepted, while '24', '19999' and '20x4' are refused.
            if (!ok || o->year < 1900 || o->year > 9999) {
                *message = QStringLiteral("--year takes a year YYYY");
                return false;
            }
        } else {
            // Only -o can reach this branch, because the branches above cover every other valued
            // option.
            o->output = value;
        }
    }
    return true;
}

// One field of a search line: tabs and line breaks would split it.
QString field(QString text)
{
    // The parameter is a copy, so the chained replace calls change only that copy. For example
    // 'a\tb\r\n' becomes 'a b  ', with each break character turned into its own blank. This keeps
    // one record per line and a fixed column count.
    return text.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
}

// What the archive reads case files with: the case key, the experts and the language of the program's reference
// data, as start-up reads them; the reference data only when first needed (a search reads no case file unless a
// row fails its checksum).
class Reading {
public:
    // Keeps a reference to run, so run must outlive this object. In runArchive and searchOffers
    // both are locals of the same function.
    explicit Reading(RunState& run) : m_run(run) {}
    // False with *message when the reference data do not load.
    bool load(QString* message)
    {
        // The reference data are loaded only until a load succeeds. After a fatal message m_loaded
        // stays false, so a later call tries again.
        if (!m_loaded) {
            // Non-fatal start-up messages are ignored. The first fatal one ends the load, and its
            // text becomes the message.
            for (const StartupMessage& m : LoadReference(m_run, false)) {
                if (m.kind == StartupMessage::Kind::Fatal) {
                    *message = m.text;
                    return false;
                }
            }
            m_loaded = true;
        }
        return true;
    }
    // Calls load but ignores a failure. It then copies the case key, the expert table and the
    // language flag out of run into a new CaseReading.
    CaseReading reading()
    {
        QString ignored;
        load(&ignored);
        CaseReading r;
        r.key = m_run.Settings.Keys.cases;
        r.experts = m_run.Reference.ExpertTable;
        r.ukr = m_run.Settings.Ukr;
        return r;
    }

private:
    // Shared with the caller: load fills its reference data, and reading() reads its settings and
    // expert table.
    RunState& m_run;
    bool m_loaded = false;
};

// Resolves the address, installs the reading callback and opens the index with the given access.
// It returns kOk or the code from failed(), so callers can return that code straight away.
int openIndex(const ArchiveOptions& o, CaseIndex& index, Reading& reading, CaseIndex::Access access)
{
    QString why;
    QString address = o.db;
    // Without --db the default archive file is used. An empty result means there is none, and why
    // says why.
    if (address.isEmpty()) {
        address = DefaultArchiveFile(&why);
        if (address.isEmpty()) {
            return failed(why);
        }
    }
    // A parse failure ends the command with the parser's own reason.
    const std::optional<ArchiveLocation> location = ParseArchiveLocation(address, &why);
    if (!location) {
        return failed(why);
    }
    // The lambda captures reading by reference, so the Reading must outlive the index. It does
    // here, because each caller's CaseIndex is a local destroyed before the Reading.
    index.setReading([&reading] { return reading.reading(); });
    if (!index.open(*location, access)) {
        return failed(index.errorString());
    }
    // A notice from opening is printed but does not fail the command.
    if (!index.notice().isEmpty()) {
        err(QStringLiteral("quorvex-cli: ") + index.notice());
    }
    // The connected identity is printed only with Create access, which only the index subcommand
    // uses.
    if (!index.connectedAs().isEmpty() && access == CaseIndex::Access::Create) {
        err(QStringLiteral("quorvex-cli: ") +
            QCoreApplication::translate("ArchiveCommand", "архив: %1").arg(index.connectedAs()));
    }
    return kOk;
}

// A search or a register over an index made anew and not filled since: said, and the command fails.
int refuseUnfilled(const CaseIndex& index)
{
    // Passes the index's own explanation to failed(), so the exit code is the same as for any
    // other failure.
    return failed(index.awaitingText());
}

// For example indexed 3, unchanged 10, removed 1, damaged 0 and skipped 2 give 'indexed 3,
// unchanged 10, removed 1, damaged 0, skipped 2: no permission'. When skipped is 0 the tail is
// left off.
QString statsLine(const IndexStats& stats)
{
    QString line = QStringLiteral("indexed %1, unchanged %2, removed %3, damaged %4")
                       .arg(stats.indexed)
                       .arg(stats.unchanged)
                       .arg(stats.removed)
                       .arg(stats.damaged);
    if (stats.skipped > 0) {
        line += QStringLiteral(", skipped %1: no permission").arg(stats.skipped);
    }
    return line;
}

// Indexes the folders into the open index and prints the outcome; the exit code.
int indexInto(CaseIndex& archive, const QStringList& folders, Reading& reading)
{
    // Indexing reads case files, so the reference data must load first. A fatal load stops the
    // command before the index is touched.
    QString message;
    if (!reading.load(&message)) {
        return failed(message);
    }
    IndexStats stats;
    // The damaged-file lines and the problems are printed even when indexing fails overall, before
    // that failure is reported.
    const bool ok = archive.indexFolders(folders, reading.reading(), &stats);
    for (const QString& line : stats.damagedNow) {
        err(line);
    }
    for (const QString& problem : stats.problems) {
        err(QStringLiteral("quorvex-cli: ") + problem);
    }
    if (!ok) {
        return failed(archive.errorString());
    }
    // The stats line is printed even when some folder or file had a problem. Those problems alone
    // turn the exit code into kFailed.
    out(statsLine(stats));
    return stats.problems.isEmpty() ? kOk : kFailed;
}

int index(const ArchiveOptions& o, Reading& reading)
{
    // index needs at least one folder. It is checked before the archive is opened or created.
    if (o.rest.isEmpty()) {
        return usage(QStringLiteral("archive"), QStringLiteral("expected DIR..."));
    }
    CaseIndex archive;
    // Create access lets index start a new archive where none exists yet. The other subcommands
    // require an existing one.
    if (const int opened = openIndex(o, archive, reading, CaseIndex::Access::Create); opened != kOk) {
        return opened;
    }
    return indexInto(archive, o.rest, reading);
}

int check(const ArchiveOptions& o, Reading& reading)
{
    CaseIndex archive;
    // check opens an existing index, runs the check and prints the report line. It then either
    // indexes the given folders or, with no folders, fails if the index is still awaiting
    // indexing.
    if (const int opened = openIndex(o, archive, reading, CaseIndex::Access::Existing); opened != kOk) {
        return opened;
    }
    IndexCheck report;
    if (!archive.check(&report)) {
        return failed(archive.errorString());
    }
    // Only after a rebuild do the 'aside' and integrity texts go through err, before the summary
    // line.
    if (report.rebuilt) {
        err(QStringLiteral("quorvex-cli: ") + report.aside);
        err(QStringLiteral("quorvex-cli: ") + report.integrity);
    }
    // The two-argument arg fills %1 and %2, and the next two fill %3 and %4. For example a rebuild
    // with the full-text index rebuilt, 120 rows and 2 repaired gives 'integrity rebuilt
    // (full-text index rebuilt), rows 120, repaired 2'.
    out(QStringLiteral("integrity %1%2, rows %3, repaired %4")
            .arg(report.rebuilt ? QStringLiteral("rebuilt") : QStringLiteral("ok"),
                 report.fullTextRebuilt ? QStringLiteral(" (full-text index rebuilt)") : QString())
            .arg(report.rows)
            .arg(report.repaired));
    // With folders, the exit code is indexInto's, so an index that was just rebuilt is filled in
    // the same run instead of being refused.
    if (!o.rest.isEmpty()) {
        return indexInto(archive, o.rest, reading);
    }
    return archive.awaitingIndexing() ? refuseUnfilled(archive) : kOk;
}

int search(const ArchiveOptions& o, Reading& reading)
{
    // Search needs at least one word of TEXT. This is checked before the archive is opened.
    if (o.rest.isEmpty()) {
        return usage(QStringLiteral("archive"), QStringLiteral("expected TEXT"));
    }
    CaseIndex archive;
    if (const int opened = openIndex(o, archive, reading, CaseIndex::Access::Existing); opened != kOk) {
        return opened;
    }
    if (archive.awaitingIndexing()) {
        return refuseUnfilled(archive);
    }
    ArchiveQuery query;
    // The positional words are joined by single blanks into one query text. from, to and kind
    // narrow the query only when they were given.
    query.text = o.rest.join(u' ');
    query.from = o.from;
    query.to = o.to;
    query.kind = o.kind;
    const std::optional<QList<ArchiveEntry>> rows = archive.search(query);
    if (!rows) {
        return failed(archive.errorString());
    }
    for (const ArchiveEntry& e : *rows) {
        // Rows marked damaged are left out of the output entirely.
        if (e.damaged) {
            continue;
        }
        // Eight fields. An invalid conclusion date and a zero market value print as empty fields,
        // so the columns keep their positions.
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
        // An issued case: its versions, each with its date of issue and the SHA-256 of its PDF.
        QStringList versions;
        // When IssuedVersionsOf yields no versions the line keeps eight fields. Otherwise a ninth
        // field lists every version.
        for (const IssuedVersion& v : IssuedVersionsOf(e.issued)) {
            // The issue time is converted to local time before formatting, so the day shown is the
            // local day.
            versions << QStringLiteral("v%1 %2 %3")
                            .arg(v.version)
                            .arg(v.issuedAt.toLocalTime().toString(QStringLiteral("dd.MM.yyyy")), v.pdfSha256);
        }
        if (!versions.isEmpty()) {
            cleaned.append(versions.join(QStringLiteral("; ")));
        }
        // Each field went through field() above. The versions field is not passed through it.
        out(cleaned.join(u'\t'));
    }
    // When nothing matches, nothing is printed and kOk is still returned.
    return kOk;
}

int writeRegister(const ArchiveOptions& o, const RunState& run, Reading& reading)
{
    // The format comes from OUT's extension in lower case, so 'REG.PDF' counts as pdf.
    const QString format = QFileInfo(o.output).suffix().toLower();
    static const QStringList kFormats{QStringLiteral("pdf"), QStringLiteral("rtf"), QStringLiteral("docx"),
                                      QStringLiteral("odt"), QStringLiteral("csv")};
    // A missing -o, an unknown extension or any stray positional argument is a usage error. All
    // three are checked before the index is opened.
    if (o.output.isEmpty() || !kFormats.contains(format) || !o.rest.isEmpty()) {
        return usage(QStringLiteral("archive"), QStringLiteral("expected -o OUT.pdf|.rtf|.docx|.odt|.csv"));
    }
    CaseIndex archive;
    if (const int opened = openIndex(o, archive, reading, CaseIndex::Access::Existing); opened != kOk) {
        return opened;
    }
    if (archive.awaitingIndexing()) {
        return refuseUnfilled(archive);
    }
    ArchiveQuery query;
    // --year becomes the range January 1 to December 31 of that year. Without it the query carries
    // no text and no dates.
    if (o.year > 0) {
        query.from = QDate(o.year, 1, 1);
        query.to = QDate(o.year, 12, 31);
    }
    const std::optional<QList<ArchiveEntry>> rows = archive.search(query);
    if (!rows) {
        return failed(archive.errorString());
    }
    // The register table is built once from the rows and serves both the CSV path and the document
    // path.
    const RegisterTable table = BuildRegister(*rows);
    const bool ukr = run.Settings.Ukr;
    QString error;
    // CSV skips the document layout entirely and is written through saveFileAtomically.
    if (format == u"csv") {
        return saveFileAtomically(o.output, RegisterCsv(table), &error) ? kOk : failed(error);
    }
    // The other formats are first laid out in a QTextDocument, using the default style catalogue
    // and the run's language.
    QTextDocument document;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    TextDocumentSink sink(&document, &catalogue);
    sink.setUkrainian(ukr);
    // A title is passed only with --year. The measurer, built on the same catalogue, lets the
    // layout report whether the page must be landscape, and that is set before export.
    const RegisterLayout layout = WriteRegisterDocument(
        sink, catalogue, table,
        o.year > 0 ? QCoreApplication::translate("ArchiveRegister", "за %1 год").arg(o.year) : QString(),
        TextMeasurer(catalogue));
    SetLandscape(&document, layout.landscape);
    return writeDocumentOutput(document, catalogue, o.output, ukr, &error) ? kOk : failed(error);
}

const QString kOffersHelp = QStringLiteral(
    "Usage: quorvex-cli offers search [--db FILE|URI] --make TEXT --model TEXT --year YYYY [--days N]\n\n"
    "Lists the offers for sale that earlier cases of the archive collected for vehicles whose make and\n"
    "model hold both texts (each where a word starts, letter case ignored), of the year, seen within\n"
    "the last N days (default 90): one line per offer, the most recently seen first, tab-separated:\n"
    "date seen, source, reference, price, currency, year, mileage (thousand km), modification,\n"
    "gearbox, region, note, the case's vehicle, its conclusion number and its file.\n"
    "--db names the archive as 'archive --help' tells.");

// Reads arguments strictly as option and value pairs. There are no positional arguments, and each
// option must be followed by its value.
int searchOffers(QStringList args)
{
    OfferQuery query;
    QString db;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QString& a = args[i];
        // A final option without a value is a usage error.
        if (i + 1 >= args.size()) {
            return usage(QStringLiteral("offers"), QStringLiteral("%1 needs a value").arg(a));
        }
        const QString& value = args[i + 1];
        bool ok = true;
        if (a == u"--db") {
            db = value;
        } else if (a == u"--make") {
            query.make = value;
        } else if (a == u"--model") {
            query.model = value;
        } else if (a == u"--year") {
            query.year = value.toInt(&ok);
            // year must be in 1900..9999 and days in 0..36500. A non-number and an out-of-range
            // value both give the 'takes a number' message.
            ok = ok && query.year >= 1900 && query.year <= 9999;
        } else if (a == u"--days") {
            query.days = value.toInt(&ok);
            ok = ok && query.days >= 0 && query.days <= 36500;
        } else {
            return usage(QStringLiteral("offers"), QStringLiteral("unknown option '%1'").arg(a));
        }
        if (!ok) {
            return usage(QStringLiteral("offers"), QStringLiteral("%1 takes a number").arg(a));
        }
    }
    // A make or model made only of blanks counts as missing. An accepted --year is at least 1900,
    // so a year of 0 means none was given.
    if (query.make.trimmed().isEmpty() || query.model.trimmed().isEmpty() || query.year == 0) {
        return usage(QStringLiteral("offers"), QStringLiteral("--make, --model and --year are needed"));
    }
    // Settings are loaded only after the arguments are checked. The ArchiveOptions record carries
    // nothing but db into openIndex.
    RunState run;
    QString message;
    if (!LoadRunSettings(run.Settings, &message)) {
        return failed(message);
    }
    Reading reading(run);
    ArchiveOptions options;
    options.db = db;
    CaseIndex archive;
    if (const int opened = openIndex(options, archive, reading, CaseIndex::Access::Existing); opened != kOk) {
        return opened;
    }
    if (archive.awaitingIndexing()) {
        return refuseUnfilled(archive);
    }
    const std::optional<QList<ArchivedOffer>> found = archive.searchOffers(query);
    if (!found) {
        return failed(archive.errorString());
    }
    // One line per offer with fourteen fields, each cleaned of tabs and line breaks.
    for (const ArchivedOffer& a : *found) {
        const SaleOffer& o = a.offer;
        const QStringList fields{FormatDate(o.date),
                                 o.source,
                                 o.reference,
                                 FormatReal(o.price),
                                 CurrencyCode(o.currency),
                                 QString::number(o.year),
                                 FormatReal(o.mileage),
                                 o.modification,
                                 o.gearbox,
                                 o.region,
                                 o.note,
                                 a.vehicle,
                                 a.number,
                                 QDir::toNativeSeparators(a.path)};
        QStringList cleaned;
        for (const QString& f : fields) {
            cleaned.append(field(f));
        }
        out(cleaned.join(u'\t'));
    }
    return kOk;
}

} // namespace

int runOffers(QStringList args)
{
    // With no arguments the help goes through err and the result is kUsage. --help or -h anywhere
    // sends it through out with kOk.
    if (args.isEmpty() || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        (args.isEmpty() ? err : out)(kOffersHelp);
        return args.isEmpty() ? kUsage : kOk;
    }
    // search is the only subcommand. The remaining arguments go to searchOffers.
    const QString sub = args.takeFirst();
    if (sub != u"search") {
        return usage(QStringLiteral("offers"), QStringLiteral("unknown subcommand '%1'").arg(sub));
    }
    return searchOffers(args);
}

int runArchive(QStringList args)
{
    // --help or -h anywhere, even after a subcommand, shows the help instead of running it.
    if (args.isEmpty() || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        (args.isEmpty() ? err : out)(kArchiveHelp);
        return args.isEmpty() ? kUsage : kOk;
    }
    const QString sub = args.takeFirst();
    // The subcommand is checked before the options, so an unknown subcommand is reported as such
    // and not as a bad option.
    if (sub != u"index" && sub != u"search" && sub != u"register" && sub != u"check") {
        return usage(QStringLiteral("archive"), QStringLiteral("unknown subcommand '%1'").arg(sub));
    }
    ArchiveOptions options;
    QString message;
    if (!takeOptions(args, &options, &message)) {
        return usage(QStringLiteral("archive"), message);
    }
    // The run's language and keys; the reference data when a case file is read.
    RunState run;
    if (!LoadRunSettings(run.Settings, &message)) {
        return failed(message);
    }
    // One Reading serves whichever command runs, so the reference data are loaded at most once
    // after success.
    Reading reading(run);
    if (sub == u"index") {
        return index(options, reading);
    }
    if (sub == u"check") {
        return check(options, reading);
    }
    if (sub == u"search") {
        return search(options, reading);
    }
    // After the checks above, register is the only subcommand left.
    return writeRegister(options, run, reading);
}

} // namespace qvx::cli
