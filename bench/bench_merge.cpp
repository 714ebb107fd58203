// The rebuild's merge: a 100-page conclusion (113 sections of the sample conclusion, with tables) as last built,
// the appraiser's copy with 50 paragraphs edited by hand, and a new build in which 10 values changed; merged and
// written into a new document as "Перестроить" does it. The aim: well under 200 ms.
#include "document/document_merge.h"
#include "sample_conclusion.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

using namespace qvx;

namespace {

constexpr int kSections = 113; // 35 sections fill 31 pages

// Appends `text` to every `step`-th top-level paragraph that holds text, `count` times, starting at `first`.
void editParagraphs(QTextDocument* document, int first, int step, int count, const QString& text)
{
    int seen = 0;
    int done = 0;
    for (QTextBlock block = document->begin(); block.isValid() && done < count; block = block.next()) {
        if (block.text().size() < 100 || QTextCursor(block).currentTable()) {
            continue;
        }
        if (seen++ >= first && (seen - first) % step == 0) {
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.insertText(text);
            ++done;
        }
    }
}

void BM_MergeHundredPages(benchmark::State& state)
{
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    QTextDocument lastBuild;
    buildSampleConclusion(&lastBuild, &catalogue, kSections);
    std::unique_ptr<QTextDocument> mine(lastBuild.clone());
    editParagraphs(mine.get(), 0, 9, 50, QStringLiteral(" Уточнено экспертом."));
    std::unique_ptr<QTextDocument> built(lastBuild.clone());
    editParagraphs(built.get(), 4, 45, 10, QStringLiteral(" 123457 км"));
    int conflicts = 0;
    for (auto _ : state) {
        const DocumentMerge merge = MergeDocuments(lastBuild, *mine, *built);
        QTextDocument merged;
        WriteMergedDocument(merge, *mine, *built, {}, &merged);
        conflicts = static_cast<int>(merge.conflicts.size());
        benchmark::DoNotOptimize(merged.characterCount());
    }
    state.counters["paragraphs"] = static_cast<double>(lastBuild.blockCount());
    state.counters["conflicts"] = conflicts;
}
BENCHMARK(BM_MergeHundredPages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
