// Bulletin speed: a synthetic full-size bulletin read as start-up reads it, and the browser's list switching.
#include "app/forms/message_box.h"
#include "case/run_state.h"
#include "app/program_paths.h"
#include "bulletin/bulletin_data.h"
#include "bulletin/bulletin_groups.h"
#include "bulletin/forms/bullet.h"
#include "container/named_streams.h"
#include "support/synthetic_bulletin.h"
#include "support/test_support.h"
#include "text/codepage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

constexpr quint32 kSeed = 60;
const QString kBulletinKey = QStringLiteral("Bench60Bulletin");

using qvx::test::SyntheticBulletin;

const SyntheticBulletin& bulletin()
{
    static const SyntheticBulletin b = qvx::test::makeSyntheticBulletin(kSeed);
    return b;
}

// A program folder with the synthetic bulletin packed as the program's files, its key and translation tables.
class BenchFolder {
public:
    BenchFolder()
    {
        const SyntheticBulletin& b = bulletin();
        const QString data = m_program.filePath(QStringLiteral("data"));
        QDir().mkpath(data);
        qvx::test::writeFile(data + QStringLiteral("/keys.ini"),
                             QByteArray("[Keys]\nbulletin=\"") + kBulletinKey.toLatin1() + "\"\n");
        m_packedBytes = pack(data + QStringLiteral("/b060a.dat"), QStringLiteral("b060a"), b.used) +
                        pack(data + QStringLiteral("/b060b.dat"), QStringLiteral("b060b"), b.fresh);
        qvx::test::writeFile(data + QStringLiteral("/OldCars.lng"), b.oldCarsTable);
        qvx::test::writeFile(data + QStringLiteral("/NewCars.lng"), b.newCarsTable);
    }

    void use() const { qvx::ProgramPaths::setRoots(m_program.path(), m_user.path()); }
    QString path() const { return m_program.path(); }
    qint64 packedBytes() const { return m_packedBytes; }

private:
    static qint64 pack(const QString& path, const QString& stream, const QByteArray& text)
    {
        TNamedStreams file;
        file.Compressed = true;
        file.Encrypted = true;
        file.Key = kBulletinKey;
        file.AddStream(stream, text);
        const QByteArray bytes = file.SaveToBytes();
        qvx::test::writeFile(path, bytes);
        return bytes.size();
    }

    QTemporaryDir m_program;
    QTemporaryDir m_user;
    qint64 m_packedBytes = 0;
};

const BenchFolder& benchFolder()
{
    static const BenchFolder folder;
    return folder;
}

std::unique_ptr<qvx::TLanguageLoader> translator(const QByteArray& table)
{
    auto loader = std::make_unique<qvx::TLanguageLoader>(qvx::TLanguageLoader::lofTrimSpaces |
                                                         qvx::TLanguageLoader::lofPartialReplace);
    loader->loadText(table);
    return loader;
}

// Start-up's reading from the streams' text: lines, groups, every record checked; 1 in Ukrainian (translated).
void parseFromText(benchmark::State& state)
{
    const SyntheticBulletin& b = bulletin();
    const bool ukr = state.range(0) != 0;
    int unreadable = 0;
    for (auto _ : state) {
        const auto oldCars = ukr ? translator(b.oldCarsTable) : nullptr;
        const auto newCars = ukr ? translator(b.newCarsTable) : nullptr;
        qvx::UsedVehicleReading used = qvx::ReadUsedVehicleGroups(qvx::SplitBulletinLines(b.used), oldCars.get());
        qvx::NewVehicleReading fresh = qvx::ReadNewVehicleGroups(qvx::SplitBulletinLines(b.fresh), newCars.get());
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
// decompress, split, read and check every record, translate in Ukrainian).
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
}
BENCHMARK(loadFromContainer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The parts of the load, to see where its time goes: 0 opening both packed files (decipher, decompress),
// 1 their text into lines (Windows-1251, CR LF), 2 the used-vehicle groups read with every record checked,
// 3 the records alone read once more, 4 the new-vehicle groups.
void loadStage(benchmark::State& state)
{
    const BenchFolder& folder = benchFolder();
    const SyntheticBulletin& b = bulletin();
    const QStringList usedLines = qvx::SplitBulletinLines(b.used);
    const QStringList newLines = qvx::SplitBulletinLines(b.fresh);
    const qvx::UsedVehicleReading reading = qvx::ReadUsedVehicleGroups(usedLines);
    const int stage = static_cast<int>(state.range(0));
    for (auto _ : state) {
        switch (stage) {
        case 0:
            for (const QString& name : {QStringLiteral("b060a"), QStringLiteral("b060b")}) {
                TNamedStreams file;
                file.Key = kBulletinKey;
                file.LoadFromFile(folder.path() + QStringLiteral("/data/") + name + QStringLiteral(".dat"));
                benchmark::DoNotOptimize(file.GetStream(name));
            }
            break;
        case 1:
            benchmark::DoNotOptimize(qvx::SplitBulletinLines(b.used));
            benchmark::DoNotOptimize(qvx::SplitBulletinLines(b.fresh));
            break;
        case 2:
            benchmark::DoNotOptimize(qvx::ReadUsedVehicleGroups(usedLines));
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
            benchmark::DoNotOptimize(qvx::ReadNewVehicleGroups(newLines));
            break;
        }
    }
    static const char* const labels[] = {"open the packed files", "text into lines", "used-vehicle groups",
                                         "records parsed alone", "new-vehicle groups"};
    state.SetLabel(labels[stage]);
}
BENCHMARK(loadStage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A run whose bulletin is the synthetic one, read once.
qvx::RunState& benchRun()
{
    static qvx::RunState run = [] {
        qvx::RunState r;
        const SyntheticBulletin& b = bulletin();
        qvx::UsedVehicleReading used = qvx::ReadUsedVehicleGroups(qvx::SplitBulletinLines(b.used));
        qvx::BulletinGroups& groups = r.Reference.Bulletin;
        groups.Passenger = used.Passenger;
        groups.Truck = used.Truck;
        groups.Bus = used.Bus;
        groups.NewVehicles = qvx::ReadNewVehicleGroups(qvx::SplitBulletinLines(b.fresh)).Groups;
        groups.Load.Loaded = true;
        groups.Load.Reported = true;
        return r;
    }();
    return run;
}

const qvx::BulletinGroups& ensureGroups()
{
    return benchRun().Reference.Bulletin;
}

int largestMake()
{
    const auto& groups = ensureGroups().Passenger;
    return static_cast<int>(
        std::max_element(groups.begin(), groups.end(),
                         [](const qvx::PriceGroup& a, const qvx::PriceGroup& b) { return a.size() < b.size(); }) -
        groups.begin());
}

// TBulletinData on choosing a make: its model list, then the first model's year rows and details. Arg 0 walks
// through every passenger make in turn; arg 1 chooses the make with the most models every time.
void dataSwitchMake(benchmark::State& state)
{
    qvx::TBulletinData data(ensureGroups(), false);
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

// TBulletinData on choosing a model of the largest make: the year rows and the details of the first row.
void dataSwitchModel(benchmark::State& state)
{
    qvx::TBulletinData data(ensureGroups(), false);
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

// TBulletinData on choosing a category: the make list, the first make's models, its first model.
void dataSwitchCategory(benchmark::State& state)
{
    qvx::TBulletinData data(ensureGroups(), false);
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
    qvx::TfrmBullet w(run.Case, run.Reference, run.Settings);
    w.show();
    QApplication::processEvents();
    const int makes = w.lbxMarka->count();
    const int largest = largestMake();
    const int mode = static_cast<int>(state.range(0));
    if (mode == 2) {
        w.lbxMarka->setCurrentRow(largest);
    }
    const int models = w.lbxModel->count();
    int next = 1;
    for (auto _ : state) {
        if (mode == 0) {
            w.lbxMarka->setCurrentRow(next++ % makes);
        } else if (mode == 1) {
            state.PauseTiming();
            w.lbxMarka->setCurrentRow(0);
            state.ResumeTiming();
            w.lbxMarka->setCurrentRow(largest);
        } else {
            w.lbxModel->setCurrentRow(next++ % models);
        }
        benchmark::DoNotOptimize(w.lbxModel->count());
    }
    static const char* const labels[] = {"make, every one in turn", "make, the largest", "model of the largest make"};
    state.SetLabel(labels[mode]);
    w.hide();
    qvx::MessageBoxes::setAnswerer(nullptr);
}
BENCHMARK(browserSwitch)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qvx::ProgramPaths::setRoots(QString(), QString());
    return 0;
}
