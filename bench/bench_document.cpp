// Benchmarks of the document layer: a 30-page conclusion with tables read from our RTF and laid out on pages,
// and the same document written as RTF.
#include "document/document_export.h"
#include "document/rtf_reader.h"
#include "document/rtf_writer.h"
#include "document/style_formats.h"
#include "document/text_document_sink.h"
#include "sample_conclusion.h"
#include "support/test_support.h"
#include "text/codepage.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

using namespace qvx;

namespace {

QSizeF pagePixels()
{
    // Printable page area in points, scaled to the pixel units the benchmarks give QTextDocument.
    const QRectF area = documentPageLayout().paintRect(QPageLayout::Point);
    return QSizeF(area.width() * kPixelsPerPoint, area.height() * kPixelsPerPoint);
}

const QByteArray& reportRtf()
{
    // Built once on first call from the sample conclusion and reused by every benchmark, so
    // producing the RTF is never timed.
    static const QByteArray rtf = [] {
        QTextDocument doc;
        StyleCatalogue catalogue = StyleCatalogue::defaults();
        buildSampleConclusion(&doc, &catalogue, 35);
        return documentToRtf(doc, catalogue);
    }();
    return rtf;
}

// As the editor shows it: one long page of the text width.
void BM_ReadAndLayOut(benchmark::State& state)
{
    const QByteArray& rtf = reportRtf();
    const QSizeF page = pagePixels();
    double height = 0;
    for (auto _ : state) {
        QTextDocument doc;
        StyleCatalogue catalogue = StyleCatalogue::defaults();
        documentFromRtf(rtf, &doc, &catalogue, RtfStyles::Replace);
        // A zero margin makes the text width equal the page's printable width.
        doc.setDocumentMargin(0);
        doc.setTextWidth(page.width());
        height = doc.size().height(); // lays the whole document out
    }
    // A fractional page count: a layout height of 2.5 page heights reports 2.5.
    state.counters["pages"] = height / page.height();
    state.counters["rtf_kb"] = reportRtf().size() / 1024.0;
}
BENCHMARK(BM_ReadAndLayOut)->Unit(benchmark::kMillisecond);

// As printing and the PDF export lay it out: on A4 pages.
void BM_ReadAndPaginate(benchmark::State& state)
{
    const QByteArray& rtf = reportRtf();
    int pages = 0;
    for (auto _ : state) {
        QTextDocument doc;
        StyleCatalogue catalogue = StyleCatalogue::defaults();
        documentFromRtf(rtf, &doc, &catalogue, RtfStyles::Replace);
        doc.setDocumentMargin(0);
        // Setting a page size and then asking pageCount makes QTextDocument paginate the whole
        // document.
        doc.setPageSize(pagePixels());
        pages = doc.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReadAndPaginate)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State& state)
{
    QTextDocument doc;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    // Read once before the loop, so only serialising to RTF is timed.
    documentFromRtf(reportRtf(), &doc, &catalogue, RtfStyles::Replace);
    for (auto _ : state) {
        benchmark::DoNotOptimize(documentToRtf(doc, catalogue));
    }
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);

void BM_ReadOnly(benchmark::State& state)
{
    const QByteArray& rtf = reportRtf();
    for (auto _ : state) {
        QTextDocument doc;
        StyleCatalogue catalogue = StyleCatalogue::defaults();
        documentFromRtf(rtf, &doc, &catalogue, RtfStyles::Replace);
        // No width or page size is set, so this times parsing into the document without the layout
        // the other benchmarks add.
        benchmark::DoNotOptimize(doc.characterCount());
    }
}
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets QGuiApplication start without a display; a platform already
    // chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // QTextDocument layout needs fonts, which require a QGuiApplication.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
