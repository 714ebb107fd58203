// Equipment speed: a synthetic full-size equipment file read as start-up reads it, a price list with "&" code
// look-ups over a full-size bulletin, and the modification view of a record.
#include "bulletin/bulletin_groups.h"
#include "bulletin/equipment.h"
#include "container/named_streams.h"
#include "platform/program_paths.h"
#include "support/test_support.h"
#include "text/codepage.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <random>

namespace {

constexpr int kMakes = 80;
constexpr int kLines = 5000;
constexpr int kUsedRecords = 20000;
constexpr quint32 kSeed = 60;
const QString kKey = QStringLiteral("Bench60Dictionary");

const QStringList kCodes =
    QStringLiteral("AC ABS AT AW`16 2 AB 4 AB 211 416 SR XEN LKP-M PS PW CD ESP 140 195 008 ГБО").split(u' ');

struct Synthetic {
    QByteArray equipment;     // the stream's text, Windows-1251 with CR LF
    qvx::BulletinGroups used; // a used-vehicle bulletin whose records carry F1 codes
    QString bigLine;          // the line with most sections, and its make's model name
    QString bigModel;
    QString record; // a record with a long modification list
};

Synthetic makeData()
{
    std::mt19937 gen(kSeed);
    const auto below = [&gen](int n) { return static_cast<int>(gen() % static_cast<quint32>(n)); };
    Synthetic out;
    QStringList names;
    QStringList passenger{QStringLiteral("Make")};
    for (int r = 0; r < kUsedRecords; ++r) {
        const QString name = QStringLiteral("Model%1").arg(r);
        names << name;
        passenger << QStringLiteral("(%1=%2)(1)(1 598)(1230)(1760)(15)(X)(110)(81)(4)(C)(П)()(%3)(1){a}{b}{c}{d}{e}{1}"
                                    "(2010)(9000)&&&!(-)#(1)")
                         .arg(r, 5, 10, QChar(u'0'))
                         .arg(name)
                         .arg(r % 300);
    }
    out.used.Passenger = {qvx::PriceGroup(passenger)};

    QString text = QStringLiteral("Опции моделей\r\n");
    int maxSections = -1;
    for (int m = 0; m < kMakes; ++m) {
        text += QStringLiteral("[Make%1]\r\n").arg(m);
        for (int k = 0; k < kLines / kMakes; ++k) {
            const QString model = names[below(kUsedRecords)];
            QString line = QStringLiteral("(%1) %2 {%2}(A:седан)(B:универсал)(C 1:комфорт)#").arg(k).arg(model);
            const int sections = 3 + below(20);
            for (int s = 0; s < sections; ++s) {
                line += u'(' + kCodes[below(static_cast<int>(kCodes.size()))] + u')';
                for (int v = 1 + below(4); v > 0; --v) {
                    switch (below(5)) {
                    case 0:
                        line += QStringLiteral("{a:%1}").arg(100 + below(3000));
                        break;
                    case 1:
                        line += QStringLiteral("{&%1:%2}").arg(below(kUsedRecords), 5, 10, QChar(u'0')).arg(below(900));
                        break;
                    case 2:
                        line += QStringLiteral("{A, B:%1%}").arg(1 + below(9));
                        break;
                    case 3:
                        line += QStringLiteral("{C 1:s}");
                        break;
                    default:
                        line += QStringLiteral("{B:1 %1}").arg(below(900), 3, 10, QChar(u'0'));
                    }
                }
                line += u';';
            }
            line += u'!';
            if (sections > maxSections) {
                maxSections = sections;
                out.bigLine = line;
                out.bigModel = model;
            }
            text += line + QStringLiteral("\r\n");
        }
    }
    out.equipment = qvx::toCp1251(text);
    out.record =
        QStringLiteral("(Scirocco)(1)(1 984)(1373)(1750)(15)(13)(200)(147)(4)(С)(П)()(0)(1){a}{b}{c}{d}{e}{1}"
                       "(2008)(21724)&&&(2009 г.в.ABS, xenon AW, АС, ESC, Люкс, Bluetooth (гарнитура (2 шт.)), "
                       "AW18`, ESP, 2AB, 041 AC, HS 416, 320 097, CDplayer, метал., RW 082, PW TON, xenon 211, "
                       "ISOFIX 123, 4WD, DCS, Climatronic, 2009 г.в.AM)!(36500)#(3)");
    return out;
}

const Synthetic& data()
{
    static const Synthetic d = makeData();
    return d;
}

// Start-up's reading of the equipment file: the container opened and deciphered, its lines grouped.
void loadEquipment(benchmark::State& state)
{
    QTemporaryDir program;
    QTemporaryDir user;
    QDir().mkpath(program.filePath(QStringLiteral("data")));
    NamedStreams file;
    file.Compressed = true;
    file.Encrypted = true;
    file.Key = kKey;
    file.AddStream(QStringLiteral("cdata"), data().equipment);
    const QByteArray bytes = file.SaveToBytes();
    qvx::test::writeFile(program.filePath(QStringLiteral("data/cdata.dat")), bytes);
    qvx::ProgramPaths::setRoots(program.path(), user.path());
    qsizetype groups = 0;
    for (auto _ : state) {
        const qvx::EquipmentData loaded = qvx::LoadEquipment(false, kKey);
        groups = loaded.Groups.size();
        benchmark::DoNotOptimize(loaded);
    }
    if (groups != kMakes) {
        state.SkipWithError("the synthetic equipment file did not read");
    }
    state.counters["lines"] = kLines;
    state.counters["packed KiB"] = static_cast<double>(bytes.size()) / 1024;
    qvx::ProgramPaths::setRoots(QString(), QString());
}
BENCHMARK(loadEquipment)->Unit(benchmark::kMillisecond);

// The section of the longest line with the most "&" code variants.
int mostCodedSection()
{
    const QString& line = data().bigLine;
    const QStringList sections = line.mid(line.indexOf(u'#') + 1).split(u';');
    int best = 0;
    for (int s = 0; s < sections.size(); ++s) {
        if (sections[s].count(QStringLiteral("{&")) > sections[best].count(QStringLiteral("{&"))) {
            best = s;
        }
    }
    return best;
}

qvx::EquipmentContext context(const qvx::ModelNameIndex& names)
{
    qvx::EquipmentContext ctx;
    ctx.BulletinModel = data().bigModel;
    ctx.Year = 2009;
    ctx.VehiclePrice = 12000;
    ctx.Models = &names;
    return ctx;
}

// One price list as the equipment dialog builds it on opening: its "&" codes looked up afresh in the full-size
// bulletin (no code asked before).
void priceList(benchmark::State& state)
{
    const Synthetic& d = data();
    const int section = mostCodedSection();
    for (auto _ : state) {
        const qvx::ModelNameIndex names(d.used);
        benchmark::DoNotOptimize(qvx::PriceRows(d.bigLine, section, QStringLiteral("B"), context(names)));
    }
    state.counters["records"] = kUsedRecords;
}
BENCHMARK(priceList)->Unit(benchmark::kMillisecond);

// The price lists of every section of the longest line in turn, the codes looked up afresh for the line.
void priceListsOfLine(benchmark::State& state)
{
    const Synthetic& d = data();
    const int sections = static_cast<int>(qvx::OptionRows(d.bigLine).size());
    for (auto _ : state) {
        const qvx::ModelNameIndex names(d.used);
        for (int s = 0; s < sections; ++s) {
            benchmark::DoNotOptimize(qvx::PriceRows(d.bigLine, s, QStringLiteral("B"), context(names)));
        }
    }
    state.counters["sections"] = sections;
}
BENCHMARK(priceListsOfLine)->Unit(benchmark::kMillisecond);

// One price list again, its codes already looked up (a click in the option list).
void priceListClick(benchmark::State& state)
{
    const Synthetic& d = data();
    const int section = mostCodedSection();
    const qvx::ModelNameIndex names(d.used);
    qvx::PriceRows(d.bigLine, section, QStringLiteral("B"), context(names));
    for (auto _ : state) {
        benchmark::DoNotOptimize(qvx::PriceRows(d.bigLine, section, QStringLiteral("B"), context(names)));
    }
}
BENCHMARK(priceListClick)->Unit(benchmark::kMicrosecond);

// The modification view of a record with a long list: flattening, the 209 repairs, the vocabulary.
void modificationView(benchmark::State& state)
{
    const Synthetic& d = data();
    for (auto _ : state) {
        benchmark::DoNotOptimize(qvx::ModificationRows(d.record));
    }
}
BENCHMARK(modificationView)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
