// Bulletin speed: a synthetic full-size bulletin read as start-up reads it, the memory it takes, and the browser's
// list switching.
#include "bulletin/bulletin_data.h"
#include "bulletin/bulletin_groups.h"
#include "bulletin/forms/bulletin_browser.h"
#include "bulletin/forms/bulletin_list_box.h"
#include "container/named_streams.h"
#include "language/translation_table.h"
#include "platform/container_keys.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "support/step_run.h"
#include "support/synthetic_bulletin.h"
#include "support/test_support.h"
#include "text/codepage.h"
#include "widgets/message_box.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

namespace {

constexpr quint32 kSeed = 60;
const QString kBulletinKey = QStringLiteral("Bench60Bulletin");

using qvx::test::SyntheticBulletin;

const SyntheticBulletin& bulletin()
{
    static const SyntheticBulletin b = qvx::test::makeSyntheticBulletin(kSeed);
    return b;
}

qint64 packBulletinFile(const QString& path, const QString& stream, const QByteArray& text, const QString& key)
{
    NamedStreams file;
    file.Compressed = true;
    file.Encrypted = true;
    file.Key = key;
    file.AddStream(stream, text);
    const QByteArray bytes = file.SaveToBytes();
    qvx::test::writeFile(path, bytes);
    return bytes.size();
}

// The synthetic bulletin as a program folder's files under the key: both price files and translation tables.
qint64 writeBulletinFiles(const QString& dataDir, const QString& key)
{
    const SyntheticBulletin& b = bulletin();
    QDir().mkpath(dataDir);
    qvx::test::writeFile(dataDir + QStringLiteral("/OldCars.lng"), b.oldCarsTable);
    qvx::test::writeFile(dataDir + QStringLiteral("/NewCars.lng"), b.newCarsTable);
    return packBulletinFile(dataDir + QStringLiteral("/b060a.dat"), QStringLiteral("b060a"), b.used, key) +
           packBulletinFile(dataDir + QStringLiteral("/b060b.dat"), QStringLiteral("b060b"), b.fresh, key);
}

// A program folder with the synthetic bulletin packed as the program's files, its key and translation tables.
class BenchFolder {
public:
    BenchFolder()
    {
        const QString data = m_program.filePath(QStringLiteral("data"));
        QDir().mkpath(data);
        qvx::test::writeFile(data + QStringLiteral("/keys.ini"),
                             QByteArray("[Keys]\nbulletin=\"") + kBulletinKey.toLatin1() + "\"\n");
        m_packedBytes = writeBulletinFiles(data, kBulletinKey);
    }

    void use() const { qvx::ProgramPaths::setRoots(m_program.path(), m_user.path()); }
    QString path() const { return m_program.path(); }
    qint64 packedBytes() const { return m_packedBytes; }

private:
    QTemporaryDir m_program;
    QTemporaryDir m_user;
    qint64 m_packedBytes = 0;
};

const BenchFolder& benchFolder()
{
    static const BenchFolder folder;
    return folder;
}

qvx::BulletinFiles benchFiles(bool ukr)
{
    const QString data = benchFolder().path() + QStringLiteral("/data/");
    qvx::BulletinFiles files;
    files.usedVehicles = data + QStringLiteral("b060a.dat");
    files.newVehicles = data + QStringLiteral("b060b.dat");
    if (ukr) {
        files.oldCarsTable = data + QStringLiteral("OldCars.lng");
        files.newCarsTable = data + QStringLiteral("NewCars.lng");
    }
    return files;
}

// Start-up's reading from the streams' text: groups, every record checked; 1 in Ukrainian (translated).
void parseFromText(benchmark::State& state)
{
    const SyntheticBulletin& b = bulletin();
    const bool ukr = state.range(0) != 0;
    int unreadable = 0;
    for (auto _ : state) {
        const std::optional<qvx::TranslationTable> oldCars =
            ukr ? std::optional(qvx::TranslationTable(b.oldCarsTable)) : std::nullopt;
        const std::optional<qvx::TranslationTable> newCars =
            ukr ? std::optional(qvx::TranslationTable(b.newCarsTable)) : std::nullopt;
        qvx::UsedVehicleReading used = qvx::ReadUsedVehicleGroups(b.used, oldCars ? &*oldCars : nullptr);
        qvx::NewVehicleReading fresh = qvx::ReadNewVehicleGroups(b.fresh, newCars ? &*newCars : nullptr);
        unreadable = used.Unreadable + fresh.Unreadable;
        benchmark::DoNotOptimize(used);
        benchmark::DoNotOptimize(fresh);
    }
    if (unreadable != 0) {
        state.SkipWithError("the synthetic bulletin has unreadable records");
    }
    state.SetLabel(ukr ? "Ukrainian" : "Russian");
    state.counters["records"] = b.usedRecords;
    state.counters["new lines"] = b.newLines;
    state.counters["text KiB"] = static_cast<double>(b.used.size() + b.fresh.size()) / 1024;
}
BENCHMARK(parseFromText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole start-up load: LoadBulletin on a program folder holding the packed files (open, decipher,
// decompress, read and check every record, translate in Ukrainian).
void loadFromContainer(benchmark::State& state)
{
    const BenchFolder& folder = benchFolder();
    folder.use();
    const bool ukr = state.range(0) != 0;
    int records = 0;
    bool failed = false;
    qvx::BulletinGroups loaded;
    for (auto _ : state) {
        loaded = qvx::LoadBulletin(ukr, kBulletinKey);
        failed = failed || !loaded.Load.Errors.isEmpty() || loaded.Load.Unreadable != 0;
    }
    for (const auto* groups : {&loaded.Passenger, &loaded.Truck, &loaded.Bus}) {
        for (const qvx::PriceGroup& g : *groups) {
            records += static_cast<int>(g.size()) - 1;
        }
    }
    if (failed || records != bulletin().usedRecords) {
        state.SkipWithError("the packed bulletin did not load whole");
    }
    state.SetLabel(state.range(0) != 0 ? "Ukrainian" : "Russian");
    state.counters["records"] = records;
    state.counters["packed KiB"] = static_cast<double>(folder.packedBytes()) / 1024;
    state.counters["text KiB"] = static_cast<double>(bulletin().used.size() + bulletin().fresh.size()) / 1024;
}
BENCHMARK(loadFromContainer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The parts of the load, to see where its time goes: 0 opening both packed files (decipher, decompress),
// 1 the used-vehicle groups read with every record checked, 2 the same translated, 3 the records alone read
// once more by the full record parser, 4 the new-vehicle groups.
void loadStage(benchmark::State& state)
{
    const BenchFolder& folder = benchFolder();
    const SyntheticBulletin& b = bulletin();
    const qvx::UsedVehicleReading reading = qvx::ReadUsedVehicleGroups(b.used);
    const qvx::TranslationTable oldCars(b.oldCarsTable);
    const int stage = static_cast<int>(state.range(0));
    for (auto _ : state) {
        switch (stage) {
        case 0:
            for (const QString& name : {QStringLiteral("b060a"), QStringLiteral("b060b")}) {
                NamedStreams file;
                file.Key = kBulletinKey;
                file.LoadFromFile(folder.path() + QStringLiteral("/data/") + name + QStringLiteral(".dat"));
                benchmark::DoNotOptimize(file.GetStream(name));
            }
            break;
        case 1:
            benchmark::DoNotOptimize(qvx::ReadUsedVehicleGroups(b.used));
            break;
        case 2:
            benchmark::DoNotOptimize(qvx::ReadUsedVehicleGroups(b.used, &oldCars));
            break;
        case 3:
            for (const auto* groups : {&reading.Passenger, &reading.Truck, &reading.Bus}) {
                for (const qvx::PriceGroup& g : *groups) {
                    for (qsizetype k = 1; k < g.size(); ++k) {
                        benchmark::DoNotOptimize(qvx::ParseBulletinRecord(g[k]));
                    }
                }
            }
            break;
        default:
            benchmark::DoNotOptimize(qvx::ReadNewVehicleGroups(b.fresh));
            break;
        }
    }
    static const char* const labels[] = {"open the packed files", "used-vehicle groups", "used-vehicle, translated",
                                         "records parsed alone", "new-vehicle groups"};
    state.SetLabel(labels[stage]);
}
BENCHMARK(loadStage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Kibibytes of a line of /proc/self/status ("VmRSS", "VmHWM").
qint64 statusKib(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

// Helper mode --measure-load=PROGRAM_DIR [--ukr]: a fresh process loads the bulletin of a program folder once
// and prints its resident memory before, its peak and what stays, in KiB.
int measureLoad(const QString& programDir, bool ukr)
{
    qvx::ProgramPaths::setRoots(programDir, programDir);
    qvx::ContainerKeys::setSettingsFile(programDir + QStringLiteral("/data/keys.ini"));
    const QString key = qvx::ContainerKeys::key(qvx::ContainerKey::Bulletin);
    // What the process holds before: Qt, the libraries, the file names.
    const qvx::BulletinFiles files = qvx::BulletinFiles::ofProgram(ukr);
    // The peak starts again from here (Linux: 5 written to clear_refs resets VmHWM).
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
        clear.close();
    }
    const qint64 before = statusKib("VmRSS");
    const qvx::BulletinGroups groups = qvx::LoadBulletinFiles(files, ukr, key);
    const qint64 peak = statusKib("VmHWM");
    const qint64 after = statusKib("VmRSS");
    std::printf("%lld %lld %lld %d\n", static_cast<long long>(before), static_cast<long long>(peak),
                static_cast<long long>(after), groups.Load.Errors.isEmpty() && groups.Load.Unreadable == 0 ? 1 : 0);
    return 0;
}

// The resident memory of a full-size load, measured in a fresh process so that nothing else this program made
// counts: the peak during the load and what the groups keep, above what the process held before, against the
// bulletin's text size (both streams).
void loadMemory(benchmark::State& state)
{
    const BenchFolder& folder = benchFolder();
    const bool ukr = state.range(0) != 0;
    qint64 before = 0;
    qint64 peak = 0;
    qint64 after = 0;
    bool whole = false;
    for (auto _ : state) {
        QProcess p;
        QStringList args{QStringLiteral("--measure-load=") + folder.path()};
        if (ukr) {
            args << QStringLiteral("--ukr");
        }
        p.start(QApplication::applicationFilePath(), args);
        p.waitForFinished(-1);
        const QList<QByteArray> numbers = p.readAllStandardOutput().trimmed().split(' ');
        if (numbers.size() != 4) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        before = numbers[0].toLongLong();
        peak = numbers[1].toLongLong();
        after = numbers[2].toLongLong();
        whole = numbers[3] == "1";
    }
    if (!whole) {
        state.SkipWithError("the packed bulletin did not load whole");
    }
    const double text = static_cast<double>(bulletin().used.size() + bulletin().fresh.size()) / 1024;
    state.SetLabel(ukr ? "Ukrainian" : "Russian");
    state.counters["text KiB"] = text;
    state.counters["before KiB"] = static_cast<double>(before);
    state.counters["peak KiB"] = static_cast<double>(peak);
    state.counters["load peak / text"] = static_cast<double>(peak - before) / text;
    state.counters["kept / text"] = static_cast<double>(after - before) / text;
}
BENCHMARK(loadMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// A run whose bulletin is the synthetic one, read once.
qvx::RunState& benchRun()
{
    static qvx::RunState run;
    static const bool filled = [] {
        qvx::RunState& r = run;
        const SyntheticBulletin& b = bulletin();
        qvx::UsedVehicleReading used = qvx::ReadUsedVehicleGroups(b.used);
        qvx::BulletinGroups groups;
        groups.Passenger = used.Passenger;
        groups.Truck = used.Truck;
        groups.Bus = used.Bus;
        groups.NewVehicles = qvx::ReadNewVehicleGroups(b.fresh).Groups;
        groups.Load.Loaded = true;
        groups.Load.Reported = true;
        r.Reference.Bulletin = groups;
        return true;
    }();
    Q_UNUSED(filled);
    return run;
}

const qvx::BulletinGroups& ensureGroups()
{
    return benchRun().Reference.Bulletin.groups();
}

int largestMake()
{
    const auto& groups = ensureGroups().Passenger;
    return static_cast<int>(
        std::max_element(groups.begin(), groups.end(),
                         [](const qvx::PriceGroup& a, const qvx::PriceGroup& b) { return a.size() < b.size(); }) -
        groups.begin());
}

// BulletinData on choosing a make: its model list, then the first model's year rows and details. Arg 0 walks
// through every passenger make in turn; arg 1 chooses the make with the most models every time.
void dataSwitchMake(benchmark::State& state)
{
    qvx::BulletinData data(ensureGroups(), false);
    data.setCategory(qvx::kCategoryPassenger);
    data.FillMarkaList();
    const int makes = static_cast<int>(data.MarkaList.size());
    const int largest = largestMake();
    int next = 0;
    for (auto _ : state) {
        const int make = state.range(0) == 0 ? next++ % makes : largest;
        data.FillModelList(make, 0);
        data.FillYearList(make, 0);
        benchmark::DoNotOptimize(data.ModelList.size());
    }
    state.SetLabel(state.range(0) == 0 ? "every make in turn" : "the largest make");
    state.counters["models"] = static_cast<double>(ensureGroups().Passenger[largest].size() - 1);
}
BENCHMARK(dataSwitchMake)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// BulletinData on choosing a model of the largest make: the year rows and the details of the first row.
void dataSwitchModel(benchmark::State& state)
{
    qvx::BulletinData data(ensureGroups(), false);
    data.setCategory(qvx::kCategoryPassenger);
    const int make = largestMake();
    data.FillModelList(make, 0);
    const int models = static_cast<int>(data.ModelList.size());
    int next = 0;
    for (auto _ : state) {
        data.FillYearList(make, next++ % models);
        benchmark::DoNotOptimize(data.YearList.size());
    }
}
BENCHMARK(dataSwitchModel)->Unit(benchmark::kMicrosecond);

// BulletinData on choosing a category: the make list, the first make's models, its first model.
void dataSwitchCategory(benchmark::State& state)
{
    qvx::BulletinData data(ensureGroups(), false);
    int next = 0;
    for (auto _ : state) {
        data.setCategory(next++ % 3);
        data.FillMarkaList();
        data.FillModelList(0, 0);
        data.FillYearList(0, 0);
        benchmark::DoNotOptimize(data.MarkaList.size());
    }
    data.setCategory(qvx::kCategoryPassenger);
}
BENCHMARK(dataSwitchCategory)->Unit(benchmark::kMicrosecond);

// The real browser under the offscreen platform: a make chosen in its list (arg 0 every make in turn, arg 1
// the largest one after make 0), or a model of the largest make (arg 2); the handlers fill the lists and labels.
void browserSwitch(benchmark::State& state)
{
    qvx::RunState& run = benchRun();
    qvx::MessageBoxes::setAnswerer([](const qvx::ShownMessage&) { return QMessageBox::Ok; });
    qvx::CaseState c = run.Case.state();
    qvx::BulletinBrowser w(c, run.Reference, run.Settings);
    w.show();
    QApplication::processEvents();
    auto* makeList = w.findChild<qvx::BulletinListBox*>(QStringLiteral("lbxMarka"));
    auto* modelList = w.findChild<qvx::BulletinListBox*>(QStringLiteral("lbxModel"));
    const int makes = makeList->count();
    const int largest = largestMake();
    const int mode = static_cast<int>(state.range(0));
    if (mode == 2) {
        makeList->setCurrentRow(largest);
    }
    const int models = modelList->count();
    int next = 1;
    for (auto _ : state) {
        if (mode == 0) {
            makeList->setCurrentRow(next++ % makes);
        } else if (mode == 1) {
            state.PauseTiming();
            makeList->setCurrentRow(0);
            state.ResumeTiming();
            makeList->setCurrentRow(largest);
        } else {
            modelList->setCurrentRow(next++ % models);
        }
        benchmark::DoNotOptimize(modelList->count());
    }
    static const char* const labels[] = {"make, every one in turn", "make, the largest", "model of the largest make"};
    state.SetLabel(labels[mode]);
    w.hide();
    qvx::MessageBoxes::setAnswerer(nullptr);
}
BENCHMARK(browserSwitch)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The largest make chosen once in a browser just opened: nothing of it has been shown before.
void browserFirstSwitch(benchmark::State& state)
{
    qvx::RunState& run = benchRun();
    qvx::MessageBoxes::setAnswerer([](const qvx::ShownMessage&) { return QMessageBox::Ok; });
    const int largest = largestMake();
    qvx::CaseState c = run.Case.state();
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<qvx::BulletinBrowser>(c, run.Reference, run.Settings);
        w->show();
        QApplication::processEvents();
        auto* makeList = w->findChild<qvx::BulletinListBox*>(QStringLiteral("lbxMarka"));
        auto* modelList = w->findChild<qvx::BulletinListBox*>(QStringLiteral("lbxModel"));
        state.ResumeTiming();
        makeList->setCurrentRow(largest);
        benchmark::DoNotOptimize(modelList->count());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.SetLabel("make, the largest, first time");
    qvx::MessageBoxes::setAnswerer(nullptr);
}
BENCHMARK(browserFirstSwitch)->Unit(benchmark::kMicrosecond);

// Helper modes, run before Google Benchmark sees the arguments:
//   --write-bulletin=PROGRAM_DIR   packs the synthetic bulletin into that program folder's data/ with the key of
//                                  its data/keys.ini (bench/startup_time.sh)
//   --write-text=PATH [--bytes=N]  writes the used-vehicle text (its first N bytes) (bench/compare_lh5.sh)
//   --measure-load=PROGRAM_DIR [--ukr]
// Returns -1 when no helper mode was asked for.
int runHelperMode(int argc, char** argv)
{
    QString writeBulletin;
    QString writeText;
    QString measure;
    qsizetype bytes = -1;
    bool ukr = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        auto valueOf = [&](std::string_view option, QString& value) {
            if (arg.substr(0, option.size()) == option) {
                value = QString::fromLocal8Bit(arg.substr(option.size()));
                return true;
            }
            return false;
        };
        QString count;
        if (valueOf("--bytes=", count)) {
            bytes = count.toLongLong();
        }
        ukr = ukr || arg == "--ukr";
        valueOf("--write-bulletin=", writeBulletin) || valueOf("--write-text=", writeText) ||
            valueOf("--measure-load=", measure);
    }
    if (!measure.isEmpty()) {
        return measureLoad(measure, ukr);
    }
    if (!writeBulletin.isEmpty()) {
        qvx::ContainerKeys::setSettingsFile(writeBulletin + QStringLiteral("/data/keys.ini"));
        const QString key = qvx::ContainerKeys::key(qvx::ContainerKey::Bulletin);
        if (key.isEmpty()) {
            std::fprintf(stderr, "no bulletin key in %s/data/keys.ini\n", qPrintable(writeBulletin));
            return 1;
        }
        writeBulletinFiles(writeBulletin + QStringLiteral("/data"), key);
        return 0;
    }
    if (!writeText.isEmpty()) {
        const QByteArray& text = bulletin().used;
        qvx::test::writeFile(writeText, bytes >= 0 ? text.left(bytes) : text);
        return 0;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (const int helper = runHelperMode(argc, argv); helper >= 0) {
        return helper;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qvx::ProgramPaths::setRoots(QString(), QString());
    return 0;
}
