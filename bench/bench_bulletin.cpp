// Bulletin speed: a synthetic full-size bulletin read as start-up reads it, and the browser's list switching.
#include "app/forms/message_box.h"
#include "case/run_state.h"
#include "app/program_paths.h"
#include "bulletin/bulletin_data.h"
#include "bulletin/bulletin_groups.h"
#include "bulletin/forms/bullet.h"
#include "container/named_streams.h"
#include "support/test_support.h"
#include "text/codepage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <random>

namespace {

constexpr int kUsedRecords = 20000;
constexpr int kNewLines = 3000;
constexpr int kPassengerMakes = 150;
constexpr int kTruckMakes = 60;
constexpr int kBusMakes = 30;
constexpr int kNewGroups = 120;
constexpr quint32 kSeed = 60;
const QString kBulletinKey = QStringLiteral("Bench60Bulletin");

// A synthetic bulletin of full size in the real syntax: the texts as the files' streams hold them (Windows-1251,
// CR LF), with the counts that went in.
struct SyntheticBulletin {
    QByteArray used;
    QByteArray fresh;
    QByteArray oldCarsTable; // Russian-to-Ukrainian pairs for the used-vehicle groups
    QByteArray newCarsTable;
    int usedRecords = 0;
    int newLines = 0;
    int makes = 0;
};

class Generator {
public:
    explicit Generator(quint32 seed) : m_gen(seed) {}

    int below(int n) { return static_cast<int>(m_gen() % static_cast<quint32>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T> const T& pick(const QList<T>& items) { return items[below(static_cast<int>(items.size()))]; }

    // A pronounceable name of a few syllables, Latin or Cyrillic, capitalised.
    QString name(bool cyrillic, int syllables)
    {
        static const QStringList latin = QStringLiteral("ka ro vel mi tan lo ser da no ex zu bri to gar").split(u' ');
        static const QStringList cyr = QStringLiteral("ка ро вел ми тан ло сер да но зу бри то гар маз").split(u' ');
        QString out;
        for (int i = 0; i < syllables; ++i) {
            out += pick(cyrillic ? cyr : latin);
        }
        out[0] = out[0].toUpper();
        return out;
    }

private:
    std::mt19937 m_gen;
};

const QStringList kBodies = QStringLiteral("C U OF X SW L С Х c").split(u' ');
const QStringList kWearCoefficients = QStringLiteral("1 0.95 0.9 0.85").split(u' ');
const QStringList kDrives = {QStringLiteral("П"), QStringLiteral("З"), QStringLiteral("4"), QStringLiteral("п")};
const QStringList kEngineOils = {QStringLiteral("SAE 10W-40, полусинтетическое"),
                                 QStringLiteral("SAE 15W-40, минеральное"), QStringLiteral("SAE 5W-30, синтетическое"),
                                 QStringLiteral("SAE 5W-40, синтетическое")};
const QStringList kGearOils = {QStringLiteral("SAE 75W-90, GL-4"), QStringLiteral("SAE 80W-85, GL-4"),
                               QStringLiteral("SAE 85W-90, GL-5")};
const QStringList kCoolants = {QStringLiteral("Тосол А-40"), QStringLiteral("антифриз G12"),
                               QStringLiteral("антифриз G11")};
const QStringList kMods = {QStringLiteral("ABS"),   QStringLiteral("AC"),   QStringLiteral("PS"),
                           QStringLiteral("2 AB"),  QStringLiteral("4 AB"), QStringLiteral("ESP"),
                           QStringLiteral("AW`15"), QStringLiteral("ГБО")};
const QStringList kSeparators = {QStringLiteral(";"), QStringLiteral(";"), QStringLiteral(";"),
                                 QStringLiteral(","), QStringLiteral(" "), QStringLiteral(".")};
const QStringList kTruckWords = {QStringLiteral("бортовой"), QStringLiteral("самосвал"), QStringLiteral("тягач"),
                                 QStringLiteral("фургон")};
const QStringList kBusWords = {QStringLiteral("городской"), QStringLiteral("пригородный"),
                               QStringLiteral("микроавтобус")};

// One record's two lines for a make of the category (1 passenger, 2 trucks, 3 buses).
QString usedRecord(Generator& g, const QString& make, int category, int index)
{
    QString model = g.name(g.chance(30), g.between(1, 3));
    if (category == 1) {
        model += QStringLiteral(" %1.%2").arg(g.between(1, 4)).arg(g.between(0, 9));
    } else {
        model += u' ' + g.pick(category == 2 ? kTruckWords : kBusWords);
    }
    if (g.chance(15)) {
        model = QStringLiteral("%1=").arg(index % 100, 2, 10, QChar(u'0')) + model;
    }
    if (g.chance(5)) {
        model += QStringLiteral(" (E%1)").arg(g.between(10, 99));
    }
    const bool diesel = category != 1 || g.chance(30);
    const int cc = category == 1 ? g.between(900, 4500) : g.between(2400, 14800);
    const QString displacement = QStringLiteral("%1 %2").arg(cc / 1000).arg(cc % 1000, 3, 10, QChar(u'0'));
    const int curb = category == 1 ? g.between(780, 2600) : g.between(1800, 14000);
    const bool masses = !g.chance(5);
    const QStringList mileages = QStringLiteral("12.5 15 20 30 45 60").split(u' ');
    const int hp = cc / 15 + g.between(0, 60);
    QString line1 = u'(' + model + u')';
    const QStringList fields = {
        diesel ? QStringLiteral("2") : QStringLiteral("1"),
        displacement,
        masses ? QString::number(curb) : QString(),
        masses ? QString::number(curb + g.between(300, 9000)) : QString(),
        mileages[category == 1 ? g.below(3) : g.between(2, 5)],
        g.chance(90) ? g.name(false, 1).toUpper() + QString::number(g.between(100, 9999)) : QString(),
        g.chance(20) ? QStringLiteral("%1.%2").arg(hp).arg(g.below(10)) : QString::number(hp),
        g.chance(10) ? QString() : QStringLiteral("%1,%2").arg(hp * 735 / 1000).arg(g.below(10)),
        QString::number(g.pick(QList<int>{3, 4, 4, 4, 5, 6, 8})),
        g.pick(kBodies),
        g.pick(kDrives),
        g.chance(30) ? make : QString(),
        g.chance(70) ? QStringLiteral("0") : QString::number(g.between(1, 400)),
        QString::number(g.between(11, 30)),
    };
    for (const QString& f : fields) {
        line1 += u'(' + f + u')';
    }
    const bool remark = g.chance(6);
    if (remark) {
        line1 += QStringLiteral("~(Исполнение %1 приведенные ценовые значения необходимо уменьшить на %2%.)~")
                     .arg(g.name(false, 2))
                     .arg(g.between(2, 9));
    }

    QString line2 = u'{' + g.pick(kEngineOils) + QStringLiteral("}{") + g.pick(kGearOils) + QStringLiteral("}{") +
                    (g.chance(40) ? QStringLiteral("Dexron III") : QString()) + QStringLiteral("}{") +
                    g.pick(kCoolants) + QStringLiteral("}{") + make + u' ' + g.name(false, 2) + QStringLiteral("}{") +
                    g.pick(kWearCoefficients) + u'}';
    if (!g.chance(1)) {
        const int last = g.chance(80) ? 2011 : g.between(1995, 2010);
        const int first = std::max(1970, last - g.between(2, 30));
        const QString separator = g.pick(kSeparators);
        double price = g.between(300, 3000);
        for (int year = first; year <= last; ++year) {
            if (year > first) {
                line2 += separator;
            }
            line2 += QStringLiteral("(%1)(%2)").arg(year).arg(static_cast<int>(price));
            price *= 1.08 + g.below(6) / 100.0;
        }
    }
    line2 += QStringLiteral("&&&");
    if (g.chance(40)) {
        QStringList mods;
        for (int k = g.between(1, 4); k > 0; --k) {
            mods.append(g.pick(kMods));
        }
        line2 += u'(' + mods.join(QStringLiteral(", ")) + u')';
    }
    line2 += g.chance(60) ? QStringLiteral("!(%1)").arg(g.between(4000, 90000)) : QStringLiteral("!(-)");
    line2 += QStringLiteral("#(%1)").arg(g.between(1, 3));
    return line1 + QStringLiteral("\r\n") + line2 + QStringLiteral("\r\n");
}

SyntheticBulletin makeBulletin(quint32 seed)
{
    Generator g(seed);
    SyntheticBulletin out;
    const int makes = kPassengerMakes + kTruckMakes + kBusMakes;
    // Uneven makes: a few with hundreds of models, most with a few dozen; exactly kUsedRecords in all.
    QList<int> weights;
    int total = 0;
    for (int m = 0; m < makes; ++m) {
        const int w = g.chance(5) ? g.between(20, 40) : g.between(1, 9);
        weights.append(w);
        total += w;
    }
    QList<int> counts;
    int given = 0;
    for (int w : weights) {
        counts.append(std::max(1, kUsedRecords * w / total));
        given += counts.last();
    }
    for (int m = 0; given != kUsedRecords; m = (m + 1) % makes) {
        const int step = given < kUsedRecords ? 1 : (counts[m] > 1 ? -1 : 0);
        counts[m] += step;
        given += step;
    }

    QString used;
    for (int m = 0; m < makes; ++m) {
        const int category = m < kPassengerMakes ? 1 : (m < kPassengerMakes + kTruckMakes ? 2 : 3);
        // The records name the make without the maker's name in parentheses that the header may add.
        const QString make = g.name(g.chance(35), g.between(2, 3));
        const QString header = category == 2 && g.chance(20) ? make + QStringLiteral(" (Горьковский завод)") : make;
        used += QStringLiteral("[%1%2][%3]\r\n").arg(m + 1, 3, 10, QChar(u'0')).arg(header).arg(category);
        for (int k = 0; k < counts[m]; ++k) {
            used += usedRecord(g, make, category, k);
        }
    }
    out.used = qvx::toCp1251(used);
    out.usedRecords = kUsedRecords;
    out.makes = makes;

    // New vehicles: groups of a header, "~" sub-heads and one priced line each.
    const QStringList currencies = {QStringLiteral("грн"), QStringLiteral("долларов США"), QStringLiteral("euro")};
    const QStringList heads = {QStringLiteral("Легковые автомобили %1, цены в гривнах"),
                               QStringLiteral("Легковые автомобили %1, цены в долларах США"),
                               QStringLiteral("Грузовые автомобили %1")};
    QString fresh;
    int lines = 0;
    for (int group = 0; group < kNewGroups; ++group) {
        const QString make = g.name(g.chance(30), 2);
        fresh += QStringLiteral("[%1%2](15)\r\n").arg(group + 1, 3, 10, QChar(u'0')).arg(make);
        const int inGroup = kNewLines / kNewGroups;
        for (int k = 0; k < inGroup; ++k) {
            if (k % 8 == 0) {
                fresh += u'~' + g.pick(heads).arg(make) + QStringLiteral("\r\n");
            }
            QString line = QStringLiteral("%1 %2.%3 %4MT %5&%6&%7")
                               .arg(g.name(false, 2))
                               .arg(g.between(1, 4))
                               .arg(g.below(10))
                               .arg(g.between(5, 6))
                               .arg(g.name(false, 2))
                               .arg(g.between(8000, 160000))
                               .arg(g.pick(currencies));
            if (g.chance(30)) {
                line += QStringLiteral("&%1&[%2.06.2011]").arg(g.between(1, 60)).arg(g.between(10, 28));
            }
            if (g.chance(10)) {
                line += u'\\';
            }
            fresh += line + QStringLiteral("\r\n");
            ++lines;
        }
    }
    out.fresh = qvx::toCp1251(fresh);
    out.newLines = lines;

    out.oldCarsTable = qvx::toCp1251(QStringLiteral("Горьковский завод=Горьківський завод\r\n"
                                                    "полусинтетическое=напівсинтетичне\r\n"
                                                    "минеральное=мінеральне\r\n"
                                                    "синтетическое=синтетичне\r\n"
                                                    "самосвал=самоскид\r\n"
                                                    "бортовой=бортовий\r\n"
                                                    "городской=міський\r\n"
                                                    "пригородный=приміський\r\n"
                                                    "микроавтобус=мікроавтобус\r\n"));
    out.newCarsTable = qvx::toCp1251(QStringLiteral("Легковые автомобили=Легкові автомобілі\r\n"
                                                    "Грузовые автомобили=Вантажні автомобілі\r\n"
                                                    "цены в гривнах=ціни в гривнях\r\n"
                                                    "цены в долларах США=ціни в доларах США\r\n"
                                                    "долларов США=доларів США\r\n"));
    return out;
}

const SyntheticBulletin& bulletin()
{
    static const SyntheticBulletin b = makeBulletin(kSeed);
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
