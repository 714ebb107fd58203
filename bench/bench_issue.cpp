// Issuing against the plain PDF export, on a 31-page conclusion with 20 photographs: the issued PDF (mark, checksum
// line, QR code), its checksums and the case with its history written, unsigned and signed with a throw-away
// PKCS#12 key, each as a ratio of the plain PDF/A export written to a file (aim: at most 2).
#include "case/case_file.h"
#include "document/document_export.h"
#include "document/page_painter.h"
#include "issue/conclusion_issue.h"
#include "issue/document_signer.h"
#include "sample_conclusion.h"
#include "support/demo_cases.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace qvx;

namespace {

// Number of generated photographs appended to the conclusion; each is a 1600x1200 JPEG resource
// shown at 320x240, so every export has to embed twenty full-size images.
constexpr int kPhotos = 20;

// Shared input of every benchmark here: the text document, its style catalogue and the case state
// passed to issuing. conclusion() builds it once and afterwards it is only read.
struct Conclusion {
    QTextDocument document;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    CaseState state;
};

// A camera-like picture: a gradient with noise, 1600x1200, as JPEG.
QByteArray photo(int n)
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    // Using n + 1 keeps photo 0 from starting with a zero seed, and each index gives its own pixel
    // sequence.
    quint32 seed = 2654435761u * static_cast<quint32>(n + 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits of the seed give 0..15, so the noise lies in -8..7 and changes on
            // every pixel.
            const int noise = static_cast<int>(seed >> 28) - 8;
            // The & 0xFF wraps each channel into 0..255. For example, x = 700, n = 1 and noise =
            // -3 give red (100 + 17 - 3) & 0xFF = 114.
            line[x] = qRgb((x / 7 + n * 17 + noise) & 0xFF, (y / 5 + noise) & 0xFF, ((x + y) / 11 + noise) & 0xFF);
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded at quality 85 into the byte array through the buffer. The JPEG bytes,
    // not a decoded image, become the document resource.
    image.save(&buffer, "JPG", 85);
    return jpeg;
}

const Conclusion& conclusion()
{
    // A function-local static, so the conclusion is built on the first call and shared by all
    // benchmarks. Later calls return the same object.
    static const std::unique_ptr<Conclusion> c = [] {
        auto out = std::make_unique<Conclusion>();
        buildSampleConclusion(&out->document, &out->catalogue, 30);
        QTextCursor cursor(&out->document);
        cursor.movePosition(QTextCursor::End);
        for (int n = 0; n < kPhotos; ++n) {
            const QString name = QStringLiteral("photo-%1.jpg").arg(n);
            // The resource is registered under the same name the image format refers to below, so
            // layout finds the JPEG bytes by that URL.
            out->document.addResource(QTextDocument::ImageResource, QUrl(name), photo(n));
            QTextImageFormat f;
            f.setName(name);
            f.setWidth(320);
            f.setHeight(240);
            cursor.insertBlock();
            cursor.insertImage(f);
        }
        // The demo market-value case's state is what issuing records in the case file.
        out->state = DemoMarketValueCase().data;
        return out;
    }();
    return *c;
}

QTemporaryDir& work()
{
    // One temporary directory for the whole process. plain.pdf, case.exp and the key files are
    // overwritten on each run.
    static QTemporaryDir dir;
    return dir;
}

bool plainExport()
{
    QString error;
    // This file write is the baseline that the issuing times are divided by in
    // BM_IssueVsPlainExport.
    return exportPdf(conclusion().document, conclusion().catalogue, work().filePath(QStringLiteral("plain.pdf")), false,
                     &error);
}

bool issue(const DocumentSigner* signer)
{
    // Every call uses the same path, so each iteration overwrites the case written by the previous
    // one.
    const QString casePath = work().filePath(QStringLiteral("case.exp"));
    IssueRequest r;
    r.casePath = casePath;
    r.state = conclusion().state;
    r.text = &conclusion().document;
    r.catalogue = conclusion().catalogue;
    r.experts = DemoExperts();
    r.now = QDateTime::currentDateTimeUtc();
    r.signer = signer;
    const QByteArray document = "{\\rtf1 }";
    // IssueConclusion calls this writer with the state to store. It captures casePath and the RTF
    // bytes by reference, and both are locals that outlive the call.
    const CaseWriter write = [&](const CaseState& c, QString* error) {
        return WriteCase(casePath, c, StoredResults(), &document, QStringLiteral("bench"), error);
    };
    QString error;
    return IssueConclusion(r, write, nullptr, &error);
}

// A throw-away key and certificate made with openssl; null when openssl is not there.
const DocumentSigner* signer()
{
    static const std::unique_ptr<DocumentSigner> s = []() -> std::unique_ptr<DocumentSigner> {
        const QString key = work().filePath(QStringLiteral("k.pem"));
        const QString p12 = work().filePath(QStringLiteral("k.p12"));
        // QProcess::execute returns the exit code, or a negative value when openssl cannot start.
        // Any non-zero result from either step leaves the cached signer null.
        if (QProcess::execute(QStringLiteral("openssl"),
                              {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", key + ".crt",
                               "-days", "2", "-subj", "/CN=Bench", "-addext", "keyUsage=digitalSignature"}) != 0 ||
            QProcess::execute(QStringLiteral("openssl"), {"pkcs12", "-export", "-inkey", key, "-in", key + ".crt",
                                                          "-out", p12, "-passout", "pass:bench"}) != 0) {
            return nullptr;
        }
        QString error;
        // The PKCS#12 file is opened with the same password it was exported with.
        return LoadPkcs12Signer(p12, QStringLiteral("bench"), QDateTime::currentDateTimeUtc(), &error);
    }();
    // A raw pointer to the static signer, which lives until the program exits. Every call after
    // the first returns it without running openssl again.
    return s.get();
}

void BM_PlainPdfExport(benchmark::State& state)
{
    for (auto _ : state) {
        if (!plainExport()) {
            state.SkipWithError("export failed");
        }
    }
    // The page count is taken after the timed loop, so this extra pagination is not measured.
    const PagePainter pages(conclusion().document, conclusion().catalogue, false);
    state.counters["pages"] = pages.pageCount();
}
BENCHMARK(BM_PlainPdfExport)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_Issue(benchmark::State& state)
{
    for (auto _ : state) {
        if (!issue(nullptr)) {
            state.SkipWithError("issue failed");
        }
    }
}
BENCHMARK(BM_Issue)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_IssueSigned(benchmark::State& state)
{
    // Without a signer the benchmark is marked skipped and returns before the timed loop.
    if (!signer()) {
        state.SkipWithError("openssl is not installed");
        return;
    }
    for (auto _ : state) {
        if (!issue(signer())) {
            state.SkipWithError("issue failed");
        }
    }
}
BENCHMARK(BM_IssueSigned)->Unit(benchmark::kMillisecond)->MinTime(3);

// Issuing against the plain export in turns, CPU time, the least of five rounds of each.
void BM_IssueVsPlainExport(benchmark::State& state)
{
    // std::clock measures the process's CPU time, and the result is converted to milliseconds. The
    // least of five runs is kept: for example, runs of 410, 395 and 402 ms report 395.
    const auto cpu = [](const std::function<bool()>& run) {
        double best = 1e300;
        for (int round = 0; round < 5; ++round) {
            const std::clock_t start = std::clock();
            run();
            best = std::min(best, double(std::clock() - start) / CLOCKS_PER_SEC * 1000);
        }
        return best;
    };
    for (auto _ : state) {
        const double plain = cpu(plainExport);
        const double issued = cpu([] { return issue(nullptr); });
        // With no signer the signed time is 0, so signedRatio reports 0 instead of skipping.
        const double signedIssue = signer() ? cpu([] { return issue(signer()); }) : 0;
        state.counters["ratio"] = issued / plain;
        state.counters["signedRatio"] = signedIssue / plain;
        std::printf("IssueVsPlainExport: plain %.0f ms, issued %.0f ms (ratio %.2f), signed %.0f ms (ratio %.2f)\n",
                    plain, issued, issued / plain, signedIssue, signedIssue / plain);
    }
}
// A single outer iteration is enough, because the body itself runs each case five times: 10 or 15
// runs in all.
BENCHMARK(BM_IssueVsPlainExport)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // This is set before the application object exists, so no display is needed; it overrides any
    // platform already chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Initialize takes Google Benchmark's own flags out of argv after QApplication has seen it.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
