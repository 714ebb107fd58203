// Report speed: BuildReport of the largest demo case into the editor's QTextDocument sink, laid out into pages.
#include "document/text_document_sink.h"
#include "support/demo_cases.h"
#include "document/style_catalogue.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

// A demo case as a research conclusion: 0 the used car (options, Дз tables, two signatures), 1 the new car under
// a year (the first-year table as well; the largest), 2 the loss of commodity value.
void buildReport(benchmark::State& state)
{
    QTemporaryDir styles;
    qvx::DemoCase demo = qvx::DemoCases().at(static_cast<qsizetype>(state.range(0)));
    qvx::ReportInputs inputs = qvx::DemoInputs(demo, qvx::kKindResearchConclusion);
    inputs.stylesPath = styles.filePath(QStringLiteral("Current.ini"));
    int pages = 0;
    for (auto _ : state) {
        QTextDocument document;
        document.setPageSize(QSizeF(794, 1123)); // A4 at 96 dpi
        qvx::StyleCatalogue catalogue = qvx::StyleCatalogue::defaults();
        qvx::TextDocumentSink sink(&document, &catalogue);
        qvx::BuildReport(sink, demo.data, inputs);
        pages = document.pageCount(); // lays the document out
        benchmark::DoNotOptimize(pages);
    }
    state.SetLabel(demo.name.toStdString());
    state.counters["pages"] = pages;
}
BENCHMARK(buildReport)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
