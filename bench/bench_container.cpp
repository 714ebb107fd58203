// Container speed: lh5 encode and decode of Windows-1251 text, Blowfish ECB encipher and decipher.
#include "container/blowfish.h"
#include "container/lh5.h"
#include "support/test_support.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// The 5 MiB text and fixed seed give every run and every benchmark the same input; the cipher
// benchmarks use only its first kCipherSize bytes.
constexpr qsizetype kTextSize = 5 * 1024 * 1024;
constexpr quint32 kTextSeed = 1;
constexpr qsizetype kCipherSize = 1024 * 1024;

const QByteArray& benchText()
{
    // Built on the first call and kept for the process, so generating the text is never inside a
    // timed loop and all four benchmarks share one copy.
    static const QByteArray text = qvx::test::cp1251Text(kTextSize, kTextSeed);
    return text;
}

// LHA's CRC-16: polynomial 0xA001 (reflected 0x8005), initial value 0.
quint16 crc16(const QByteArray& data)
{
    quint16 crc = 0;
    for (const char ch : data) {
        crc ^= quint8(ch);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
        }
    }
    return crc;
}

// Appends the low bytes of value, least significant first: value 0x12345678 with bytes 4 gives 78
// 56 34 12, with bytes 2 gives 78 56.
void appendLe(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.append(char((value >> (8 * i)) & 0xFF));
    }
}

// A one-member LHA archive with a level-0 header around an lh5 stream, closed by the zero end byte.
QByteArray lhaArchive(const QByteArray& original, const QByteArray& packed, const QByteArray& name)
{
    QByteArray header;
    header.append("-lh5-");
    // Field order after the method ID: packed size, original size, DOS timestamp, attribute,
    // level, name length and name, then the CRC of the unpacked data.
    appendLe(header, quint32(packed.size()), 4);
    appendLe(header, quint32(original.size()), 4);
    const QDateTime now = QDateTime::currentDateTime();
    // DOS time keeps seconds halved in five bits: 14:30:47 packs as 14<<11 | 30<<5 | 23.
    const quint32 dosTime = quint32(now.time().hour() << 11 | now.time().minute() << 5 | now.time().second() / 2);
    const quint32 dosDate = quint32((now.date().year() - 1980) << 9 | now.date().month() << 5 | now.date().day());
    // The year counts from 1980 above month and day; the date fills the high 16 bits and the time
    // the low 16.
    appendLe(header, dosDate << 16 | dosTime, 4);
    header.append(char(0x20)); // archive attribute
    header.append(char(0));    // header level
    header.append(char(name.size()));
    header.append(name);
    appendLe(header, crc16(original), 2);
    // Header checksum: the sum modulo 256 of every header byte after the two leading ones.
    quint8 sum = 0;
    for (const char ch : header) {
        sum = quint8(sum + quint8(ch));
    }
    QByteArray archive;
    // The size byte counts only the header built above, not itself or the checksum byte that
    // follows.
    archive.append(char(header.size()));
    archive.append(char(sum));
    archive.append(header);
    archive.append(packed);
    archive.append(char(0));
    return archive;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Truncate drops older, longer contents of the file; a short write counts as failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Helper modes for bench/compare_lh5.sh, run before Google Benchmark sees the arguments:
//   --write-text=PATH          writes the benchmark text
//   --write-lzh=PATH --input=F  packs F with our lh5 encoder into a level-0 LHA archive
// Returns -1 when no helper mode was asked for.
int runHelperMode(int argc, char** argv)
{
    QString textPath;
    QString lzhPath;
    QString inputPath;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        // Matches option as a prefix of the current argument and stores the rest; a repeated
        // option keeps its last value.
        auto valueOf = [&](std::string_view option, QString& value) {
            if (arg.substr(0, option.size()) == option) {
                value = QString::fromLocal8Bit(arg.substr(option.size()));
                return true;
            }
            return false;
        };
        // The || chain stops at the first match, so each argument fills at most one path; other
        // arguments are skipped here and left for Google Benchmark.
        valueOf("--write-text=", textPath) || valueOf("--write-lzh=", lzhPath) || valueOf("--input=", inputPath);
    }
    // --input alone asks for no helper mode, so the benchmarks run.
    if (textPath.isEmpty() && lzhPath.isEmpty()) {
        return -1;
    }
    // Both modes may be given together; the text is written first, and its failure returns before
    // the archive is made.
    if (!textPath.isEmpty() && !writeBytes(textPath, benchText())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(textPath));
        return 1;
    }
    if (!lzhPath.isEmpty()) {
        QFile in(inputPath);
        if (inputPath.isEmpty() || !in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "--write-lzh needs a readable --input=PATH\n");
            return 1;
        }
        const QByteArray original = in.readAll();
        const QByteArray packed = qvx::lh5::encode(original);
        if (!writeBytes(lzhPath, lhaArchive(original, packed, QByteArrayLiteral("text.txt")))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(lzhPath));
            return 1;
        }
    }
    return 0;
}

void lh5Encode(benchmark::State& state)
{
    const QByteArray& text = benchText();
    // Holds the last iteration's packed size for the counters: 2 MiB packed from the 5 MiB text
    // would give ratio_pct 40.
    qsizetype packedSize = 0;
    for (auto _ : state) {
        const QByteArray packed = qvx::lh5::encode(text);
        packedSize = packed.size();
        benchmark::DoNotOptimize(packed.constData());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * text.size());
    state.counters["packed_bytes"] = double(packedSize);
    state.counters["ratio_pct"] = 100.0 * double(packedSize) / double(text.size());
}
BENCHMARK(lh5Encode)->Unit(benchmark::kMillisecond);

void lh5Decode(benchmark::State& state)
{
    const QByteArray& text = benchText();
    // Packing happens once, outside the timed loop; decode is told the expected unpacked size and
    // reuses out on each pass.
    const QByteArray packed = qvx::lh5::encode(text);
    QByteArray out;
    for (auto _ : state) {
        if (!qvx::lh5::decode(packed, text.size(), out)) {
            state.SkipWithError("lh5 decode failed");
            break;
        }
        benchmark::DoNotOptimize(out.constData());
    }
    // Checked once after the loop, so comparing 5 MiB stays out of the timing.
    if (out != text) {
        state.SkipWithError("lh5 round trip differs");
    }
    state.SetBytesProcessed(qint64(state.iterations()) * text.size());
    state.counters["packed_bytes"] = double(packed.size());
}
BENCHMARK(lh5Decode)->Unit(benchmark::kMillisecond);

const QByteArray kCipherKey = QByteArrayLiteral("bench-container-key");

void blowfishEncipher(benchmark::State& state)
{
    const QByteArray body = benchText().left(kCipherSize);
    for (auto _ : state) {
        const QByteArray sealed = qvx::encipherBody(body, kCipherKey);
        benchmark::DoNotOptimize(sealed.constData());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * body.size());
}
BENCHMARK(blowfishEncipher)->Unit(benchmark::kMillisecond);

void blowfishDecipher(benchmark::State& state)
{
    const QByteArray sealed = qvx::encipherBody(benchText().left(kCipherSize), kCipherKey);
    for (auto _ : state) {
        // The copy is made with timing paused, and detach gives body a buffer of its own, so each
        // iteration starts from sealed's bytes without sharing storage with it.
        state.PauseTiming();
        QByteArray body = sealed;
        body.detach();
        state.ResumeTiming();
        if (!qvx::decipherBody(body, kCipherKey)) {
            state.SkipWithError("decipher failed");
            break;
        }
        benchmark::DoNotOptimize(body.constData());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * sealed.size());
}
BENCHMARK(blowfishDecipher)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Helper flags are handled before Initialize, because ReportUnrecognizedArguments would
    // otherwise reject them and main would return 1.
    const int helper = runHelperMode(argc, argv);
    if (helper >= 0) {
        return helper;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
