// Benchmarks of printing and export on the 31-page conclusion with 35 tables (a framed paragraph in each section):
// the PDF of before (QTextDocument::print on the layout's pages) against PDF/A-1b with header and borders, the
// pagination, one page painted, the header and borders of a page, the preview's first page from the command, and
// DOCX through LibreOffice with a new and with a kept profile.
#include "document/document_export.h"
#include "document/office_convert.h"
#include "document/page_painter.h"
#include "document/rtf_writer.h"
#include "document/style_formats.h"
#include "editor/forms/page_view.h"
#include "editor/forms/print_preview_dialog.h"
#include "sample_conclusion.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace qvx;

namespace {

struct Conclusion {
    QTextDocument document;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
};

// The document benchmark's conclusion, the second paragraph of each section framed.
const Conclusion& conclusion()
{
    static const std::unique_ptr<Conclusion> c = [] {
        auto out = std::make_unique<Conclusion>();
        buildSampleConclusion(&out->document, &out->catalogue, 35);
        int justified = 0;
        for (QTextBlock b = out->document.begin(); b.isValid(); b = b.next()) {
            if (paraStyleOf(b.blockFormat()) == ps::Justify && ++justified % 4 == 2) {
                QTextCursor(b).setBlockFormat(blockFormat(out->catalogue, ps::Framed, b.blockFormat()));
            }
        }
        return out;
    }();
    return *c;
}

// The PDF export as it was before the page painter: the document's own pagination printed by QTextDocument.
QByteArray pdfBefore(const QTextDocument& document)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(documentPageLayout());
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Quorvex"));
    const std::unique_ptr<QTextDocument> copy(document.clone());
    const QRectF area = writer.pageLayout().paintRect(QPageLayout::Point);
    copy->setDocumentMargin(0);
    copy->setPageSize(QSizeF(area.width() * kPixelsPerPoint, area.height() * kPixelsPerPoint));
    copy->print(&writer);
    return pdf;
}

void BM_PdfBefore(benchmark::State& state)
{
    qsizetype size = 0;
    for (auto _ : state) {
        size = pdfBefore(conclusion().document).size();
    }
    state.counters["kb"] = size / 1024.0;
}
BENCHMARK(BM_PdfBefore)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_Paginate(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state) {
        const PagePainter painter(conclusion().document, conclusion().catalogue, false);
        pages = painter.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Paginate)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_PdfA(benchmark::State& state)
{
    qsizetype size = 0;
    for (auto _ : state) {
        const PagePainter painter(conclusion().document, conclusion().catalogue, false);
        size = pdfBytes(painter).size();
    }
    state.counters["kb"] = size / 1024.0;
}
BENCHMARK(BM_PdfA)->Unit(benchmark::kMillisecond)->MinTime(3);

// One page (the fifth) painted for the screen at 100 %.
void BM_PaintOnePage(benchmark::State& state)
{
    const PagePainter painter(conclusion().document, conclusion().catalogue, false);
    const QRectF paper = painter.paperRect(96);
    QImage image(paper.size().toSize(), QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        painter.paintPage(&p, 5, 96, PageDecor::Preview);
    }
}
BENCHMARK(BM_PaintOnePage)->Unit(benchmark::kMillisecond);

// The header and the borders of every page, on a 600-dpi printer's page: the time a page.
void BM_HeaderAndBordersPerPage(benchmark::State& state)
{
    const PagePainter painter(conclusion().document, conclusion().catalogue, false);
    QImage image(QSize(64, 64), QImage::Format_RGB32); // what lies outside is clipped, as on paper
    int boxes = 0;
    for (int page = 1; page <= painter.pageCount(); ++page) {
        boxes += int(painter.borderBoxes(page).size());
    }
    for (auto _ : state) {
        QPainter p(&image);
        for (int page = 1; page <= painter.pageCount(); ++page) {
            painter.paintDecorations(&p, page, 600);
        }
    }
    // items_per_second: pages a second.
    state.SetItemsProcessed(state.iterations() * painter.pageCount());
    state.counters["boxes"] = boxes;
}
BENCHMARK(BM_HeaderAndBordersPerPage)->Unit(benchmark::kMillisecond);

// "Предпросмотр перед печатью" up to its first page on the screen: the pages laid out, the window made and shown,
// the visible page painted.
void BM_PreviewFirstPage(benchmark::State& state)
{
    for (auto _ : state) {
        const PagePainter painter(conclusion().document, conclusion().catalogue, false);
        PrintPreviewDialog form(painter, false);
        form.show();
        benchmark::DoNotOptimize(form.findChild<PageView*>(QStringLiteral("pvPages"))->grab());
    }
}
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond)->MinTime(3);

// DOCX through LibreOffice, with a profile made for the run and with one kept from before (reported only).
void BM_DocxExport(benchmark::State& state)
{
    if (findLibreOffice().isEmpty()) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    const bool keep = state.range(0) == 1;
    const QByteArray rtf = documentToExportRtf(conclusion().document, conclusion().catalogue, false);
    QTemporaryDir kept;
    auto convert = [&](const QString& profile) {
        OfficeConversion conversion;
        conversion.setProfileFolder(profile);
        QEventLoop loop;
        QObject::connect(&conversion, &OfficeConversion::finished, &loop, &QEventLoop::quit);
        if (conversion.start(rtf, OfficeFormat::Docx, false) && conversion.isRunning()) {
            loop.exec();
        }
        return conversion.result().size();
    };
    if (keep) {
        convert(kept.path()); // the profile made once, before
    }
    qsizetype size = 0;
    for (auto _ : state) {
        QTemporaryDir fresh;
        size = convert(keep ? kept.path() : fresh.path());
        if (size == 0) {
            state.SkipWithError("LibreOffice wrote nothing");
            return;
        }
    }
    state.counters["kb"] = size / 1024.0;
}
BENCHMARK(BM_DocxExport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The offscreen platform's notes on windows it cannot size stay out of the figures.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && !message.contains(QStringLiteral("propagateSizeHints"))) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(quiet);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
