// How printing grows with the conclusion: the PDF/A export and the preview's layout of the largest sample conclusion
// (every sample case, every document kind, built by "quorvex-cli case report") repeated to about 34, 68 and 136
// pages, against LibreOffice turning the same exported RTF into PDF, run in turns, as ratios of CPU time.
// Aims: each doubling costs at most 2.1 times as much, and the PDF of 68 pages at most 0.25 of LibreOffice's.
#include "document/document_export.h"
#include "document/office_convert.h"
#include "document/page_painter.h"
#include "document/rtf_reader.h"
#include "document/rtf_writer.h"
#include "document/style_catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace qvx;

namespace {

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// CPU time of the children this process has waited for (LibreOffice and the processes it waited for).
double childrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Conclusion {
    std::unique_ptr<QTextDocument> document = std::make_unique<QTextDocument>();
    StyleCatalogue catalogue = StyleCatalogue::defaults();
};

// The sample conclusion with the most characters, as the tool builds it, read back from its RTF.
bool largestSample(const QString& folder, Conclusion* out)
{
    const QString program = QStringLiteral(QVX_PROGRAM_DIR);
    const QDir cases(QDir(program).filePath(QStringLiteral("ARC")));
    const QString rtf = QDir(folder).filePath(QStringLiteral("sample.rtf"));
    bool found = false;
    for (const QString& name : cases.entryList({QStringLiteral("*.exp")}, QDir::Files, QDir::Name)) {
        for (int kind = 0; kind <= 4; ++kind) {
            QProcess p;
            p.start(QDir(program).filePath(QStringLiteral("quorvex-cli")),
                    {QStringLiteral("case"), QStringLiteral("report"), cases.filePath(name), QStringLiteral("-o"), rtf,
                     QStringLiteral("--kind"), QString::number(kind)});
            QFile file(rtf);
            if (!p.waitForFinished(120000) || p.exitCode() != 0 || !file.open(QIODevice::ReadOnly)) {
                continue;
            }
            Conclusion c;
            if (documentFromRtf(file.readAll(), c.document.get(), &c.catalogue, RtfStyles::Replace) &&
                (!found || c.document->characterCount() > out->document->characterCount())) {
                *out = std::move(c);
                found = true;
            }
        }
    }
    return found;
}

struct Size {
    int copies = 0;
    int pages = 0;
    Conclusion conclusion;
    QString rtfPath;
    std::vector<double> pdf, layout, office;
};

// LibreOffice's conversion of the RTF to PDF, in a profile made before; its CPU time, or -1 when it wrote nothing.
double officePdf(const QString& soffice, const QString& profile, const QString& rtf, const QString& outDir)
{
    const double before = childrenCpuSeconds();
    QProcess p;
    p.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                      QStringLiteral("pdf"), QStringLiteral("--outdir"), outDir, rtf});
    if (!p.waitForFinished(600000)) {
        return -1;
    }
    const double cpu = childrenCpuSeconds() - before;
    const QString pdf = QDir(outDir).filePath(QFileInfo(rtf).completeBaseName() + QStringLiteral(".pdf"));
    const bool written = QFileInfo(pdf).size() > 0;
    QFile::remove(pdf);
    return written ? cpu : -1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const QString soffice = findLibreOffice();
    QTemporaryDir dir;

    Conclusion sample;
    if (!largestSample(dir.path(), &sample)) {
        std::fprintf(stderr, "no sample conclusion: build quorvex-cli and the program folder first\n");
        return 1;
    }
    const int samplePages = PagePainter(*sample.document, sample.catalogue, false).pageCount();
    const QTextDocumentFragment whole(sample.document.get());
    std::vector<Size> sizes(3);
    // About 34 pages, then twice and four times as many copies.
    const int copies = std::max(1, static_cast<int>(std::lround(34.0 / std::max(1, samplePages))));
    for (size_t i = 0; i < sizes.size(); ++i) {
        Size& s = sizes[i];
        s.copies = copies << i;
        s.conclusion.catalogue = sample.catalogue;
        QTextCursor end(s.conclusion.document.get());
        for (int k = 0; k < s.copies; ++k) {
            end.movePosition(QTextCursor::End);
            end.insertFragment(whole);
        }
        s.pages = PagePainter(*s.conclusion.document, s.conclusion.catalogue, false).pageCount();
        s.rtfPath = dir.filePath(QStringLiteral("conclusion-%1.rtf").arg(s.copies));
        QFile f(s.rtfPath);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(documentToExportRtf(*s.conclusion.document, s.conclusion.catalogue, false)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(s.rtfPath));
            return 1;
        }
    }
    const QString profile = dir.filePath(QStringLiteral("profile"));
    if (!soffice.isEmpty()) {
        officePdf(soffice, profile, sizes[0].rtfPath, dir.path()); // the profile made once, before
    }

    for (int round = 0; round < rounds; ++round) {
        for (Size& s : sizes) {
            double t = processCpuSeconds();
            {
                const PagePainter pages(*s.conclusion.document, s.conclusion.catalogue, false);
                if (pdfBytes(pages).isEmpty()) {
                    std::fprintf(stderr, "no PDF\n");
                    return 1;
                }
            }
            s.pdf.push_back(processCpuSeconds() - t);
            t = processCpuSeconds();
            {
                // The preview's work before it paints: the pages laid out.
                const PagePainter pages(*s.conclusion.document, s.conclusion.catalogue, false);
                (void)pages.pageCount();
            }
            s.layout.push_back(processCpuSeconds() - t);
            if (!soffice.isEmpty()) {
                const double cpu = officePdf(soffice, profile, s.rtfPath, dir.path());
                if (cpu >= 0) {
                    s.office.push_back(cpu);
                }
            }
        }
    }

    std::printf("The largest sample conclusion (%d pages) repeated; CPU seconds, medians of %d rounds run in turns\n",
                samplePages, rounds);
    std::printf("%6s %7s %10s %10s %12s %10s\n", "pages", "copies", "PDF", "layout", "LibreOffice", "PDF/LO");
    for (const Size& s : sizes) {
        const double office = median(s.office);
        std::printf("%6d %7d %10.3f %10.3f %12.3f %10.3f\n", s.pages, s.copies, median(s.pdf), median(s.layout), office,
                    office > 0 ? median(s.pdf) / office : 0.0);
    }
    for (size_t i = 1; i < sizes.size(); ++i) {
        std::printf("%d -> %d pages: PDF %.2fx, layout %.2fx (aim: at most 2.1x)\n", sizes[i - 1].pages, sizes[i].pages,
                    median(sizes[i].pdf) / median(sizes[i - 1].pdf),
                    median(sizes[i].layout) / median(sizes[i - 1].layout));
    }
    if (soffice.isEmpty()) {
        std::printf("LibreOffice is not installed: no comparison\n");
    } else {
        std::printf("PDF of %d pages against LibreOffice: %.2f (aim: at most 0.25)\n", sizes[1].pages,
                    median(sizes[1].pdf) / median(sizes[1].office));
    }
    return 0;
}
