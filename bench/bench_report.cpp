// Report speed: BuildReport of the demo cases into the editor's QTextDocument sink, laid out into pages; and the
// template report of the same cases ("Заключение.rtf", each marker an edit of the loaded template).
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

// The demo template of the program folder filled with the same cases; compare with buildReport of the same case.
void buildTemplateReport(benchmark::State& state)
{
    QTemporaryDir styles;
    qvx::DemoCase demo = qvx::DemoCases().at(static_cast<qsizetype>(state.range(0)));
    qvx::ReportInputs inputs = qvx::DemoInputs(demo, qvx::kKindResearchConclusion);
    inputs.stylesPath = styles.filePath(QStringLiteral("Current.ini"));
    const QString path = QStringLiteral(QVX_PROGRAM_DIR "/Templates/") + QStringLiteral("Заключение.rtf");
    int pages = 0;
    for (auto _ : state) {
        QTextDocument document;
        document.setPageSize(QSizeF(794, 1123));
        qvx::StyleCatalogue catalogue = qvx::StyleCatalogue::defaults();
        qvx::TextDocumentSink sink(&document, &catalogue);
        if (!qvx::BuildTemplateReport(sink, demo.data, inputs, path).loaded) {
            state.SkipWithError("the demo template does not read");
            return;
        }
        pages = document.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.SetLabel(demo.name.toStdString());
    state.counters["pages"] = pages;
}
BENCHMARK(buildTemplateReport)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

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
