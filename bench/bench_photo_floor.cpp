// Photo import against its floor: "quorvex-cli case photos add" of camera-sized JPEG files into an empty case, in
// turns with libjpeg-turbo's own tools doing the least an import must do to each file ("djpeg -scale 1/2 | cjpeg
// -quality 85"), as the ratio of their CPU time (user and system, the tools' pipeline whole). Aim: at most 1.1.
// QVX_BENCH_CLI names another quorvex-cli to measure in the same turns (say a build from before a change).
#include "case/case_file.h"
#include "synthetic_photos.h"
#include "valuation/market_value.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

extern char** environ;

using namespace qvx;

namespace {

constexpr int kFiles = 24;
const QString kKey = QStringLiteral("bench-photo-key");

// The CPU seconds (user and system) of a process and of the processes it waited for; none when it failed.
std::optional<double> cpuOf(const QStringList& command)
{
    std::vector<QByteArray> bytes;
    for (const QString& a : command) {
        bytes.push_back(QFile::encodeName(a));
    }
    std::vector<char*> argv;
    for (QByteArray& b : bytes) {
        argv.push_back(b.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        return std::nullopt;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// One import into a fresh copy of the empty case.
std::optional<double> importCost(const QString& cli, const QString& emptyCase, const QString& work,
                                 const QStringList& photos)
{
    QFile::remove(work);
    if (!QFile::copy(emptyCase, work)) {
        return std::nullopt;
    }
    return cpuOf(QStringList{cli, QStringLiteral("case"), QStringLiteral("photos"), QStringLiteral("add"), work} +
                 photos + QStringList{QStringLiteral("--key"), kKey});
}

// The floor: each file decoded at half its size and encoded at quality 85 by libjpeg-turbo's tools.
std::optional<double> floorCost(const QStringList& photos, const QString& out)
{
    double total = 0;
    for (const QString& photo : photos) {
        const std::optional<double> one = cpuOf({QStringLiteral("sh"), QStringLiteral("-c"),
                                                 QStringLiteral("djpeg -scale 1/2 \"$1\" | cjpeg -quality 85 >\"$2\""),
                                                 QStringLiteral("sh"), photo, out});
        if (!one) {
            return std::nullopt;
        }
        total += *one;
    }
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QString cli = QStringLiteral(QVX_PROGRAM_DIR "/quorvex-cli");
    const QString other = qEnvironmentVariable("QVX_BENCH_CLI");
    const QStringList photos = bench::photoFiles(bench::photoFolder(), kFiles);
    QTemporaryDir dir;
    const QString emptyCase = dir.filePath(QStringLiteral("empty.exp"));
    CaseState c;
    if (!WriteCase(emptyCase, c, StoredResultsOf(c), nullptr, kKey)) {
        std::fprintf(stderr, "cannot write the empty case\n");
        return 1;
    }
    const QString work = dir.filePath(QStringLiteral("photos.exp"));
    const QString out = dir.filePath(QStringLiteral("floor.jpg"));
    if (!floorCost(photos.mid(0, 1), out)) {
        std::fprintf(stderr, "djpeg and cjpeg are needed (Debian package libjpeg-turbo-progs)\n");
        return 1;
    }
    std::vector<double> ours, peer, ratios, others, otherRatios;
    for (int round = 0; round < rounds; ++round) {
        const std::optional<double> a = importCost(cli, emptyCase, work, photos);
        const std::optional<double> b = floorCost(photos, out);
        if (!a || !b) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        ours.push_back(*a);
        peer.push_back(*b);
        ratios.push_back(*a / *b);
        if (!other.isEmpty()) {
            const std::optional<double> o = importCost(other, emptyCase, work, photos);
            if (!o) {
                std::fprintf(stderr, "the other tool failed\n");
                return 1;
            }
            others.push_back(*o);
            otherRatios.push_back(*o / *b);
        }
    }
    std::printf("%d JPEG files of %dx%d, %d rounds in turns, CPU seconds (medians)\n", kFiles, bench::kPhotoWidth,
                bench::kPhotoHeight, rounds);
    std::printf("case photos add: %.3f  djpeg -scale 1/2 | cjpeg -quality 85: %.3f  ratio %.3f (aim: at most 1.1)\n",
                median(ours), median(peer), median(ratios));
    if (!others.empty()) {
        std::printf("other tool %s: %.3f  ratio %.3f\n", qPrintable(other), median(others), median(otherRatios));
    }
    return 0;
}
