// The case archive at scale: a generator of synthetic case files (Cyrillic owners, VINs, plates, both kinds, four
// years of dates) writes 10 000 cases once (and 1 000 more in a folder of their own); then, on SQLite and on a
// PostgreSQL server of the benchmark's own, the full index, the re-index with nothing changed, the search for a VIN
// fragment, a surname and a plate, the register of one year; the reading of the files alone (to tell what part of
// the full index is reading) and the memory the archive window takes with every row shown.
//
// The ratios against peers, in CPU time (user and system), each run in turns with ours and the least of its runs
// taken:
//   FullIndexVsSqliteShell  the full index of the 10 000 cases against the sqlite3 shell loading the same fields
//                           (number, date, owner, vehicle, VIN, plate, their folded text) into an FTS5 trigram table
//                           in one transaction;
//   ReindexVsFind           the re-index with nothing changed against `find -printf '%s %T@'` over the folder;
//   SearchProcessVsHelp     a whole `quorvex-cli archive search` process (a plate) against a bare
//                           `quorvex-cli --help`;
//   SearchProcess10kVs1k    the same search process over 10 000 cases against 1 000.
#include "archive/archive_register.h"
#include "archive/archive_text.h"
#include "archive/case_index.h"
#include "archive/forms/archive_window.h"
#include "case/case_file.h"
#include "document/style_formats.h"
#include "document/text_document_sink.h"
#include "pg_server.h"
#include "support/demo_cases.h"
#include "report/register_document.h"
#include "text/dates.h"
#include "valuation/market_value.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using namespace qvx;

constexpr int kCases = 10000;
const QString kKey = QStringLiteral("bench-archive-key");

// The folder of the synthetic cases (QVX_BENCH_CASES, else a folder in /tmp kept between runs).
QString casesFolder()
{
    const QString given = qEnvironmentVariable("QVX_BENCH_CASES");
    return given.isEmpty() ? QDir::temp().filePath(QStringLiteral("quorvex-bench-archive")) : given;
}

const QStringList kSurnames{"Петренко", "Коваленко", "Бондаренко", "Ткаченко",   "Шевченко", "Кравченко", "Олійник",
                            "Мельник",  "Семёнов",   "Лысенко",    "Гончаренко", "Ґудзь",    "Савченко",  "Руденко",
                            "Мороз",    "Іваненко",  "Кузьменко",  "Єрмоленко",  "Павленко", "Марченко"};
const QStringList kNames{"Андрей Викторович", "Ольга Ивановна",    "Олег Петрович",   "Ірина Олегівна",
                         "Сергей Ильич",      "Наталія Василівна", "Дмитрий Юрьевич", "Юлія Сергіївна"};
const QStringList kVehicles{"Toyota Camry 2.4",  "ВАЗ 2107",     "Volkswagen Caddy 1.9 TDI", "Daewoo Lanos 1.5",
                            "Skoda Octavia 1.8", "ЗАЗ Sens 1.3", "Renault Logan 1.6",        "Mercedes-Benz Sprinter"};
const QString kPlateLetters = QStringLiteral("АВЕІКМНОРСТХ");
const QString kVinChars = QStringLiteral("ABCDEFGHJKLMNPRSTUVWXYZ0123456789");
const QStringList kWmi{"JTN", "XTA", "WV1", "KL1", "TMB", "Y6D", "VF1", "WDB"};

// The folder of the 1 000 cases the search process is compared at.
QString smallCasesFolder()
{
    return casesFolder() + QStringLiteral("-1000");
}

// Writes the cases once: numbers "N/YY", conclusion dates over 2021…2024, every tenth a loss of value.
void generateCases(const QString& folder, int cases = kCases)
{
    QDir dir(folder);
    if (dir.exists() && dir.entryList({QStringLiteral("*.exp")}, QDir::Files).size() +
                                dir.entryList({QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot).size() >
                            0) {
        int found = 0;
        for (QDirIterator it(folder, {QStringLiteral("*.exp")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext(); it.next()) {
            ++found;
        }
        if (found == cases) {
            return;
        }
        dir.removeRecursively();
    }
    QRandomGenerator random(28);
    const auto pick = [&random](const QStringList& list) { return list[random.bounded(int(list.size()))]; };
    for (int i = 0; i < cases; ++i) {
        CaseState c;
        const int year = 2021 + i % 4;
        c.ai_AktN = QStringLiteral("%1/%2").arg(i / 4 + 1).arg(year % 100);
        c.ai_Sostav = DaysFromDate(QDate(year, 1, 1).addDays(random.bounded(365)));
        c.Question.dateOsmotr = c.ai_Sostav - 2;
        c.Vehicle.aiVladel = pick(kSurnames) + u' ' + pick(kNames);
        c.Vehicle.aiMarka = pick(kVehicles);
        c.Vehicle.aiGodVyp = 1995 + random.bounded(28);
        QString vin = pick(kWmi);
        while (vin.size() < 17) {
            vin += kVinChars[random.bounded(int(kVinChars.size()))];
        }
        c.Vehicle.aiVin = vin;
        c.Vehicle.aiGosNomer = QStringLiteral("%1%2 %3 %4%5")
                                   .arg(kPlateLetters[random.bounded(12)])
                                   .arg(kPlateLetters[random.bounded(12)])
                                   .arg(random.bounded(10000), 4, 10, QLatin1Char('0'))
                                   .arg(kPlateLetters[random.bounded(12)])
                                   .arg(kPlateLetters[random.bounded(12)]);
        c.Question.aiN_Vopr = i % 10 == 0 ? 1 : 0;
        c.Question.aiPrice = 20000 + random.bounded(400000) + random.bounded(100) / 100.0;
        if (c.Question.aiN_Vopr != 0) {
            LossOfValueFor(c, std::round(c.Question.aiPrice * 5) / 100);
        }
        c.Question.aiVopros = QStringLiteral("Какова рыночная стоимость автомобиля %1?").arg(c.Vehicle.aiMarka.str());
        const QString sub = dir.filePath(QString::number(year));
        QDir().mkpath(sub);
        if (!WriteCase(QDir(sub).filePath(QStringLiteral("case-%1.exp").arg(i, 5, 10, QLatin1Char('0'))), c,
                       StoredResultsOf(c), nullptr, kKey)) {
            std::fprintf(stderr, "cannot write the synthetic cases into %s\n", qPrintable(folder));
            std::exit(1);
        }
    }
}

CaseReading reading()
{
    CaseReading r;
    r.key = kKey;
    return r;
}

// The benchmark's own folder: the indexes, the peers' files, the tool's home.
QTemporaryDir& benchDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The PostgreSQL server, started when a PostgreSQL run first needs it.
struct Backends {
    test::PostgresServer server;
    bool postgres = false;
};

Backends& backends()
{
    static Backends b;
    static const bool started = [] {
        b.postgres = b.server.start();
        if (!b.postgres) {
            std::fprintf(stderr, "PostgreSQL not started, its runs are skipped: %s\n",
                         qPrintable(b.server.errorString()));
        }
        return true;
    }();
    (void)started;
    return b;
}

ArchiveLocation location(bool postgres)
{
    if (postgres) {
        return backends().server.location();
    }
    ArchiveLocation l;
    l.file = benchDir().filePath(QStringLiteral("archive.sqlite"));
    return l;
}

// An empty index: the SQLite file removed, or PostgreSQL's tables dropped.
void emptyIndex(bool postgres)
{
    if (!postgres) {
        const QString file = location(false).file;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            QFile::remove(file + QLatin1StringView(suffix));
        }
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-reset"));
        const ArchiveLocation l = location(true);
        db.setHostName(l.host);
        db.setUserName(l.user);
        db.setDatabaseName(l.database);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("DROP TABLE IF EXISTS cases"));
            q.exec(QStringLiteral("DROP TABLE IF EXISTS offers"));
            q.exec(QStringLiteral("DROP TABLE IF EXISTS archive_meta"));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-reset"));
}

bool skipWithoutServer(benchmark::State& state, bool postgres)
{
    if (postgres && !backends().postgres) {
        state.SkipWithError("no PostgreSQL server");
        return true;
    }
    return false;
}

void BM_ReadAllFiles(benchmark::State& state)
{
    QStringList files;
    for (QDirIterator it(casesFolder(), {QStringLiteral("*.exp")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        files.append(it.next());
    }
    for (auto _ : state) {
        int damaged = 0;
        for (const QString& f : files) {
            damaged += ReadArchiveEntry(f, reading()).damaged ? 1 : 0;
        }
        benchmark::DoNotOptimize(damaged);
    }
    state.counters["files"] = double(files.size());
}

void BM_FullIndex(benchmark::State& state)
{
    const bool postgres = state.range(0) != 0;
    if (skipWithoutServer(state, postgres)) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        emptyIndex(postgres);
        state.ResumeTiming();
        CaseIndex index;
        IndexStats stats;
        if (!index.open(location(postgres)) || !index.indexFolders({casesFolder()}, reading(), &stats)) {
            state.SkipWithError(qPrintable(index.errorString()));
            return;
        }
        state.counters["indexed"] = stats.indexed;
    }
}

// Opens the index with every synthetic case in it, indexing them when it holds another number of rows; false (the
// benchmark skipped) without a server or when it does not open.
bool openWithAllCases(CaseIndex& index, bool postgres, benchmark::State& state)
{
    if (skipWithoutServer(state, postgres)) {
        return false;
    }
    IndexStats stats;
    if (!index.open(location(postgres)) ||
        (index.count() != kCases && !index.indexFolders({casesFolder()}, reading(), &stats))) {
        state.SkipWithError(qPrintable(index.errorString()));
        return false;
    }
    return true;
}

void BM_Reindex(benchmark::State& state)
{
    const bool postgres = state.range(0) != 0;
    CaseIndex index;
    if (!openWithAllCases(index, postgres, state)) {
        return;
    }
    for (auto _ : state) {
        IndexStats stats;
        index.indexFolders({casesFolder()}, reading(), &stats);
        state.counters["unchanged"] = stats.unchanged;
    }
}

// The searches: six characters from the middle of a VIN of the archive, a surname, a plate fragment as typed.
const char* const kSearches[] = {"", "Коваленко", "ВН 12"};

void BM_Search(benchmark::State& state)
{
    const bool postgres = state.range(0) != 0;
    CaseIndex index;
    if (!openWithAllCases(index, postgres, state)) {
        return;
    }
    ArchiveQuery query;
    query.text = QString::fromUtf8(kSearches[state.range(1)]);
    if (state.range(1) == 0) {
        ArchiveQuery any;
        any.text = QStringLiteral("case-05000");
        const QList<ArchiveEntry> one = index.search(any).value_or(QList<ArchiveEntry>());
        query.text = one.isEmpty() ? QStringLiteral("XTA") : one.first().vin.mid(8, 6);
    }
    qsizetype rows = 0;
    for (auto _ : state) {
        rows = index.search(query).value_or(QList<ArchiveEntry>()).size();
    }
    state.counters["rows"] = double(rows);
}

// The price record: 1 000 cases of the eight vehicles, each with 100 offers of its year (2010 ... 2019) seen over
// the 200 days before 01.06.2024, written once beside the other synthetic cases.
constexpr int kOfferCases = 1000;
constexpr int kOffersPerCase = 100;

QString offerCasesFolder()
{
    return casesFolder() + QStringLiteral("-offers");
}

void generateOfferCases()
{
    const QString folder = offerCasesFolder();
    QDir dir(folder);
    if (dir.entryList({QStringLiteral("*.exp")}, QDir::Files).size() == kOfferCases) {
        return;
    }
    dir.removeRecursively();
    QDir().mkpath(folder);
    QRandomGenerator random(40);
    const QDate valued(2024, 6, 1);
    for (int i = 0; i < kOfferCases; ++i) {
        CaseState c;
        c.ai_AktN = QStringLiteral("%1/24").arg(i + 1);
        c.Vehicle.aiMarka = kVehicles[i % kVehicles.size()];
        c.Vehicle.aiGodVyp = 2010 + (i / int(kVehicles.size())) % 10;
        c.Sources.ValuationDate = DaysFromDate(valued);
        for (int k = 0; k < kOffersPerCase; ++k) {
            SaleOffer o;
            o.source = QStringLiteral("auto.ria");
            o.reference = QStringLiteral("https://auto.example/ad/%1-%2").arg(i).arg(k);
            o.date = DaysFromDate(valued.addDays(-random.bounded(200)));
            o.price = 5000 + random.bounded(10000);
            o.currency = 1;
            o.year = c.Vehicle.aiGodVyp;
            o.mileage = 50 + random.bounded(200);
            c.Offers.items << o;
        }
        if (!WriteCase(dir.filePath(QStringLiteral("offers-%1.exp").arg(i, 4, 10, QLatin1Char('0'))), c,
                       StoredResultsOf(c), nullptr, kKey)) {
            std::fprintf(stderr, "cannot write the synthetic cases into %s\n", qPrintable(folder));
            std::exit(1);
        }
    }
}

// The search of the price record over 100 000 stored offers on SQLite (aim 20 ms): one make, model and year, 90 days.
void BM_OfferSearch100k(benchmark::State& state)
{
    ArchiveLocation l;
    l.file = benchDir().filePath(QStringLiteral("offers.sqlite"));
    CaseIndex index;
    if (!index.open(l)) {
        state.SkipWithError(qPrintable(index.errorString()));
        return;
    }
    if (index.count() == 0) {
        IndexStats stats;
        if (!index.indexFolders({offerCasesFolder()}, reading(), &stats)) {
            state.SkipWithError(qPrintable(index.errorString()));
            return;
        }
    }
    const OfferQuery query = OfferQueryFor(QStringLiteral("Toyota Camry 2.4"), 2010, 90, QDate(2024, 6, 1));
    qsizetype rows = 0;
    for (auto _ : state) {
        rows = index.searchOffers(query).value_or(QList<ArchivedOffer>()).size();
    }
    state.counters["rows"] = double(rows);
}

void BM_RegisterOfOneYear(benchmark::State& state)
{
    const bool postgres = state.range(0) != 0;
    CaseIndex index;
    if (!openWithAllCases(index, postgres, state)) {
        return;
    }
    ArchiveQuery query;
    query.from = QDate(2023, 1, 1);
    query.to = QDate(2023, 12, 31);
    for (auto _ : state) {
        const RegisterTable table = BuildRegister(index.search(query).value_or(QList<ArchiveEntry>()));
        QTextDocument document;
        StyleCatalogue catalogue = StyleCatalogue::defaults();
        TextDocumentSink sink(&document, &catalogue);
        WriteRegisterDocument(sink, catalogue, table, QString(), TextMeasurer(catalogue));
        benchmark::DoNotOptimize(RegisterCsv(table).size());
        state.counters["rows"] = double(table.rows.size());
    }
}

// Resident memory in bytes.
double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 : 0;
}

// The archive window with all 10 000 rows shown: what it adds to the program's memory.
void BM_WindowMemory(benchmark::State& state)
{
    CaseIndex index;
    if (!openWithAllCases(index, false, state)) {
        return;
    }
    for (auto _ : state) {
        const double before = residentBytes();
        auto window = std::make_unique<ArchiveWindow>(location(false));
        window->show();
        QApplication::processEvents();
        state.counters["rows"] = double(window->shownEntries().size());
        state.counters["MB_added"] = (residentBytes() - before) / (1024.0 * 1024.0);
    }
}

// ---- Ratios against peers ----

// The CPU time (user and system, seconds) of this process so far, all its threads.
double ownCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs a program (found on PATH unless the path is absolute) with stdin from a file (or /dev/null) and stdout and
// stderr to /dev/null, with extra "NAME=value" environment entries; its CPU time in seconds, or -1 when it did not
// run or ended with a failure.
double childCpuSeconds(const QStringList& command, const QString& input = QString(),
                       const QStringList& environment = {})
{
    std::vector<QByteArray> args;
    for (const QString& a : command) {
        args.push_back(a.toLocal8Bit());
    }
    std::vector<char*> argv;
    for (QByteArray& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<QByteArray> envs;
    for (char** e = environ; *e; ++e) {
        const QByteArray entry(*e);
        const bool replaced = std::any_of(environment.begin(), environment.end(), [&](const QString& mine) {
            return entry.startsWith(mine.section(u'=', 0, 0).toLocal8Bit() + '=');
        });
        if (!replaced) {
            envs.push_back(entry);
        }
    }
    for (const QString& mine : environment) {
        envs.push_back(mine.toLocal8Bit());
    }
    std::vector<char*> envp;
    for (QByteArray& e : envs) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray in = input.isEmpty() ? QByteArray("/dev/null") : input.toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, 0, in.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs ours and the peer in turns, `rounds` times each, and reports the least CPU time of each and their ratio.
void reportRatio(benchmark::State& state, const char* name, int rounds, const std::function<double()>& ours,
                 const std::function<double()>& peer)
{
    double best = 1e9;
    double bestPeer = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const double a = ours();
        const double b = peer();
        if (a < 0 || b < 0) {
            state.SkipWithError("a run failed");
            return;
        }
        best = std::min(best, a);
        bestPeer = std::min(bestPeer, b);
    }
    state.counters["ours_cpu_ms"] = best * 1000;
    state.counters["peer_cpu_ms"] = bestPeer * 1000;
    state.counters["ratio"] = best / bestPeer;
    std::fprintf(stderr, "%s: ours %.1f ms, peer %.1f ms, ratio %.2f\n", name, best * 1000, bestPeer * 1000,
                 best / bestPeer);
}

// An SQL literal.
QString sqlText(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The sqlite3 shell's script: the same fields of every case (number, date, owner, vehicle, VIN, plate and their
// folded text) into an FTS5 trigram table, in one transaction.
QString writePeerScript(const QString& index)
{
    const QString script = benchDir().filePath(QStringLiteral("peer-load.sql"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-peer"));
    db.setDatabaseName(index);
    QString sql = QStringLiteral("CREATE VIRTUAL TABLE cases USING fts5(number, concluded, owner, vehicle, vin, plate, "
                                 "folded, tokenize='trigram');\nBEGIN;\n");
    if (db.open()) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT number, concluded, owner, vehicle, vin, plate FROM cases"));
        while (q.next()) {
            QStringList values;
            QString folded;
            for (int c = 0; c < 6; ++c) {
                values.append(sqlText(q.value(c).toString()));
                // Those fields' folded text, as the archive folds them.
                folded += SearchField(
                    c == 1
                        ? QDate::fromString(q.value(c).toString(), Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy"))
                        : q.value(c).toString());
            }
            values.append(sqlText(folded));
            sql += QStringLiteral("INSERT INTO cases VALUES (") + values.join(u',') + QStringLiteral(");\n");
        }
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-peer"));
    sql += QStringLiteral("COMMIT;\n");
    QFile out(script);
    out.open(QIODevice::WriteOnly);
    out.write(sql.toUtf8());
    return script;
}

void BM_FullIndexVsSqliteShell(benchmark::State& state)
{
    for (auto _ : state) {
        CaseIndex filled;
        if (!openWithAllCases(filled, false, state)) {
            return;
        }
        filled.close();
        const QString script = writePeerScript(location(false).file);
        const QString peerDb = benchDir().filePath(QStringLiteral("peer.sqlite"));
        reportRatio(
            state, "FullIndexVsSqliteShell", 3,
            [] {
                emptyIndex(false);
                const double start = ownCpuSeconds();
                CaseIndex index;
                IndexStats stats;
                if (!index.open(location(false)) || !index.indexFolders({casesFolder()}, reading(), &stats) ||
                    stats.indexed != kCases) {
                    return -1.0;
                }
                index.close();
                return ownCpuSeconds() - start;
            },
            [&] {
                QFile::remove(peerDb);
                return childCpuSeconds({QStringLiteral("sqlite3"), peerDb}, script);
            });
    }
}

void BM_ReindexVsFind(benchmark::State& state)
{
    for (auto _ : state) {
        CaseIndex index;
        if (!openWithAllCases(index, false, state)) {
            return;
        }
        reportRatio(
            state, "ReindexVsFind", 5,
            [&] {
                const double start = ownCpuSeconds();
                IndexStats stats;
                if (!index.indexFolders({casesFolder()}, reading(), &stats) || stats.unchanged != kCases) {
                    return -1.0;
                }
                return ownCpuSeconds() - start;
            },
            [] {
                return childCpuSeconds(
                    {QStringLiteral("find"), casesFolder(), QStringLiteral("-printf"), QStringLiteral("%s %T@\\n")});
            });
    }
}

// The tool of the build.
QString cliPath()
{
    return QStringLiteral(QVX_PROGRAM_DIR "/quorvex-cli");
}

// An index of the cases of a folder in a file of its own, made once; the plate of one of its cases.
QString indexOf(const QString& folder, const QString& file, QString* plate)
{
    ArchiveLocation l;
    l.file = benchDir().filePath(file);
    CaseIndex index;
    IndexStats stats;
    if (!index.open(l) || (index.count() == 0 && !index.indexFolders({folder}, reading(), &stats))) {
        return QString();
    }
    ArchiveQuery any;
    const QList<ArchiveEntry> all = index.search(any).value_or(QList<ArchiveEntry>());
    if (all.isEmpty()) {
        return QString();
    }
    *plate = all[all.size() / 2].plate;
    return l.file;
}

// A search process over the index for the plate: CPU seconds.
double searchProcess(const QString& index, const QString& plate)
{
    return childCpuSeconds(
        {cliPath(), QStringLiteral("archive"), QStringLiteral("search"), QStringLiteral("--db"), index, plate},
        QString(), {QStringLiteral("HOME=") + benchDir().filePath(QStringLiteral("home"))});
}

void BM_SearchProcessVsHelp(benchmark::State& state)
{
    for (auto _ : state) {
        QString plate;
        const QString index = indexOf(casesFolder(), QStringLiteral("search-10000.sqlite"), &plate);
        if (index.isEmpty()) {
            state.SkipWithError("no index");
            return;
        }
        reportRatio(
            state, "SearchProcessVsHelp", 15, [&] { return searchProcess(index, plate); },
            [] {
                return childCpuSeconds({cliPath(), QStringLiteral("--help")}, QString(),
                                       {QStringLiteral("HOME=") + benchDir().filePath(QStringLiteral("home"))});
            });
    }
}

void BM_SearchProcess10kVs1k(benchmark::State& state)
{
    for (auto _ : state) {
        QString plate;
        QString smallPlate;
        const QString index = indexOf(casesFolder(), QStringLiteral("search-10000.sqlite"), &plate);
        const QString small = indexOf(smallCasesFolder(), QStringLiteral("search-1000.sqlite"), &smallPlate);
        if (index.isEmpty() || small.isEmpty()) {
            state.SkipWithError("no index");
            return;
        }
        reportRatio(
            state, "SearchProcess10kVs1k", 15, [&] { return searchProcess(index, plate); },
            [&] { return searchProcess(small, smallPlate); });
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    std::fprintf(stderr, "generating or finding %d synthetic cases in %s\n", kCases, qPrintable(casesFolder()));
    generateCases(casesFolder());
    generateCases(smallCasesFolder(), 1000);
    generateOfferCases();
    QDir().mkpath(benchDir().filePath(QStringLiteral("home")));
    benchmark::RegisterBenchmark("ReadAllFiles", BM_ReadAllFiles)->Iterations(1)->Unit(benchmark::kSecond);
    for (int pg : {0, 1}) {
        const std::string backend = pg ? "/postgresql" : "/sqlite";
        benchmark::RegisterBenchmark(("FullIndex" + backend).c_str(), BM_FullIndex)
            ->Arg(pg)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark(("Reindex" + backend).c_str(), BM_Reindex)
            ->Arg(pg)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        for (int s = 0; s < 3; ++s) {
            const char* what[] = {"/vin", "/surname", "/plate"};
            benchmark::RegisterBenchmark(("Search" + backend + what[s]).c_str(), BM_Search)
                ->Args({pg, s})
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(("RegisterOfOneYear" + backend).c_str(), BM_RegisterOfOneYear)
            ->Arg(pg)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("OfferSearch100k", BM_OfferSearch100k)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WindowMemory", BM_WindowMemory)->Iterations(1);
    benchmark::RegisterBenchmark("FullIndexVsSqliteShell", BM_FullIndexVsSqliteShell)->Iterations(1);
    benchmark::RegisterBenchmark("ReindexVsFind", BM_ReindexVsFind)->Iterations(1);
    benchmark::RegisterBenchmark("SearchProcessVsHelp", BM_SearchProcessVsHelp)->Iterations(1);
    benchmark::RegisterBenchmark("SearchProcess10kVs1k", BM_SearchProcess10kVs1k)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
