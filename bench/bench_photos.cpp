// The photo table at scale: 40 photographs of 12 megapixels imported on worker threads, the case file with them,
// its opening, the conclusion built with the table and exported to PDF, and the process's peak memory.
#include "case/case_file.h"
#include "document/document_export.h"
#include "document/photo_import.h"
#include "document/rtf_reader.h"
#include "document/rtf_writer.h"
#include "document/text_document_sink.h"
#include "support/demo_cases.h"
#include "synthetic_photos.h"
#include "valuation/market_value.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>

#include <sys/resource.h>

#include <cstdio>

using namespace qvx;

namespace {

// Number of photographs requested from bench::photoFiles. All of them are imported, stored in the
// case and placed in the built conclusion.
constexpr int kPhotos = 40;

// Elapsed wall-clock nanoseconds converted to seconds for each stage's report.
double seconds(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = bench::photoFolder();
    QElapsedTimer timer;
    // This first span covers preparing the photo files and is reported as "ready in".
    timer.start();
    const QStringList paths = bench::photoFiles(folder, kPhotos);
    qint64 sourceBytes = 0;
    // Sizes are summed for the report, where dividing by 1e6 gives decimal megabytes.
    for (const QString& p : paths) {
        sourceBytes += QFileInfo(p).size();
    }
    std::printf("source photographs: %d of %dx%d, %.1f MB in %s (ready in %.1f s)\n", kPhotos, bench::kPhotoWidth,
                bench::kPhotoHeight, static_cast<double>(sourceBytes) / 1e6, qPrintable(folder), seconds(timer));

    timer.restart();
    const QList<PhotoImport> imported = ImportPhotoFiles(paths);
    const double importTime = seconds(timer);
    DemoCase demo = DemoMarketValueCase();
    // The first failed import prints its error and ends the program with status 1, before any case
    // is written.
    for (const PhotoImport& p : imported) {
        if (!p.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(p.error));
            return 1;
        }
        demo.data.Photos.append(p.photo);
    }
    std::printf("import on %d worker threads: %.2f s\n", QThread::idealThreadCount(), importTime);

    QTemporaryDir dir;
    const QString key = QStringLiteral("bench-key");
    const QString casePath = dir.filePath(QStringLiteral("photos.exp"));
    timer.restart();
    // No document bytes are passed here. The second write below passes the conclusion's RTF, so
    // the two reported file sizes differ by the built document.
    if (!WriteCase(casePath, demo.data, StoredResultsOf(demo.data), nullptr, key)) {
        return 1;
    }
    std::printf("case file: %.1f MB, written in %.2f s\n", static_cast<double>(QFileInfo(casePath).size()) / 1e6,
                seconds(timer));

    timer.restart();
    CaseState opened;
    QString error;
    if (!ReadCase(casePath, key, false, opened, nullptr, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("case opened: %.2f s (%lld photographs)\n", seconds(timer),
                static_cast<long long>(opened.Photos.size()));

    timer.restart();
    QTextDocument document;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    TextDocumentSink sink(&document, &catalogue);
    // The conclusion is built from the state read back from the file, not from demo.data.
    BuildReport(sink, opened, DemoInputs(demo, kKindResearchConclusion));
    std::printf("conclusion with the photo table built: %.2f s\n", seconds(timer));

    timer.restart();
    const QString pdf = dir.filePath(QStringLiteral("photos.pdf"));
    if (!exportPdf(document, catalogue, pdf, false, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("PDF/A export: %.2f s, %.1f MB\n", seconds(timer), static_cast<double>(QFileInfo(pdf).size()) / 1e6);

    // Saved as the program saves a case whose conclusion is built: the document goes into the file with it.
    timer.restart();
    // The same kind of photo list, taken from each state, is passed here and to documentFromRtf
    // below.
    const QByteArray rtf = documentToRtf(document, catalogue, PhotoFiles(opened.Photos));
    const QString builtPath = dir.filePath(QStringLiteral("photos-built.exp"));
    if (!WriteCase(builtPath, opened, StoredResultsOf(opened), &rtf, key)) {
        return 1;
    }
    std::printf("case file with the built conclusion: %.1f MB, written in %.2f s\n",
                static_cast<double>(QFileInfo(builtPath).size()) / 1e6, seconds(timer));
    timer.restart();
    CaseState reopened;
    ReadCaseResult withDocument;
    // withDocument receives the stored document bytes, which documentFromRtf then reads.
    if (!ReadCase(builtPath, key, false, reopened, &withDocument, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QTextDocument reopenedDocument;
    // A copy of the catalogue is handed over, so reading the document does not change the one used
    // for the export.
    StyleCatalogue reopenedCatalogue = catalogue;
    if (!documentFromRtf(withDocument.document, &reopenedDocument, &reopenedCatalogue, RtfStyles::Replace, &error,
                         PhotoFiles(reopened.Photos))) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("case with the built conclusion opened, its document read: %.2f s\n", seconds(timer));

    rusage usage{};
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes. It is the peak over
    // the whole run, including preparing the photos.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory (maxrss): %.0f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
