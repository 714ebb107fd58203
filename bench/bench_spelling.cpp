// Spelling in the editor: a keystroke with the underline off and on, in the largest conclusion of the sample cases
// (every case, every document kind, built as "quorvex-cli case report" builds it); a conclusion of 30 pages opened
// and checked in full; the dictionaries' verdicts and corrections; and "quorvex-cli spell" as a whole process on
// 34 pages against Hunspell's own tool on the same text, and on one word against itself on 34 pages.
#include "app/startup_data.h"
#include "case/report_options.h"
#include "case/case_file.h"
#include "document/page_painter.h"
#include "document/rtf_writer.h"
#include "document/spell_dictionaries.h"
#include "document/spell_document.h"
#include "document/text_document_sink.h"
#include "editor/forms/document_editor.h"
#include "editor/forms/editor_spelling.h"
#include "editor/forms/spell_highlighter.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "report/report_builder.h"
#include "valuation/increase_decrease.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

using namespace qvx;

namespace {

struct Conclusion {
    QTextDocument document;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    QString name;
};

// The sample conclusion with the most characters.
const Conclusion& largestSample()
{
    static const std::unique_ptr<Conclusion> largest = [] {
        std::unique_ptr<Conclusion> best;
        RunState run;
        QString error;
        if (!LoadRunSettings(run.Settings, &error) || !LoadReference(run, false).isEmpty()) {
            std::fprintf(stderr, "the program folder's reference data does not read: %s\n", qPrintable(error));
            std::exit(1);
        }
        const QDir cases(QDir(ProgramPaths::programDir()).filePath(QStringLiteral("ARC")));
        for (const QString& name : cases.entryList({QStringLiteral("*.exp")}, QDir::Files, QDir::Name)) {
            QFile file(cases.filePath(name));
            CaseState loaded;
            if (!file.open(QIODevice::ReadOnly) ||
                !ReadCaseBytes(file.readAll(), run.Settings.Keys.cases, false, loaded, nullptr, &error)) {
                continue;
            }
            AfterCaseLoaded(loaded);
            RebuildDsAfterLoad(loaded, LoadDsReference(false), false, run.Reference.Dictionary);
            for (int kind = 0; kind <= 4; ++kind) {
                auto c = std::make_unique<Conclusion>();
                CaseState data = loaded;
                data.Question.aiNazvaOtcheta = kind;
                DocumentParameters chosen;
                chosen.titleKind = kind;
                AcceptDocumentParameters(data.Options, chosen, true);
                TextDocumentSink sink(&c->document, &c->catalogue);
                BuildReport(sink, data, ProgramReportInputs(run.Reference, run.Settings, kind));
                c->name = QStringLiteral("%1 kind %2").arg(name).arg(kind);
                if (!best || c->document.characterCount() > best->document.characterCount()) {
                    best = std::move(c);
                }
            }
        }
        if (!best) {
            std::fprintf(stderr, "no sample case in %s\n", qPrintable(cases.path()));
            std::exit(1);
        }
        return best;
    }();
    return *largest;
}

// The largest sample conclusion repeated to at least `pages` pages.
std::unique_ptr<Conclusion> repeatedSample(int pages)
{
    auto c = std::make_unique<Conclusion>();
    const Conclusion& sample = largestSample();
    c->catalogue = sample.catalogue;
    const QTextDocumentFragment whole(&sample.document);
    QTextCursor end(&c->document);
    while (PagePainter(c->document, c->catalogue, false).pageCount() < pages) {
        end.movePosition(QTextCursor::End);
        end.insertFragment(whole);
    }
    return c;
}

const Conclusion& thirtyPages()
{
    static const std::unique_ptr<Conclusion> long_ = repeatedSample(30);
    return *long_;
}

// An editor showing a copy of the document at the program's size, the underline as asked, every word's verdict
// there.
struct ShownEditor {
    StyleCatalogue catalogue;
    DocumentEditor editor{&catalogue};

    ShownEditor(const Conclusion& c, bool spelling) : catalogue(c.catalogue)
    {
        editor.setDocument(c.document.clone(&editor));
        editor.resize(726, 640);
        editor.show();
        editor.spelling()->setUnderline(spelling);
        settle(spelling);
    }

    void settle(bool spelling)
    {
        QElapsedTimer clock;
        clock.start();
        do {
            QCoreApplication::processEvents();
        } while (spelling && (!editor.spelling()->checker(false) || !editor.spelling()->highlighter()->isIdle()) &&
                 clock.elapsed() < 120000);
    }
};

void sendKey(QWidget* widget, QChar ch)
{
    const int key = ch == u' ' ? int(Qt::Key_Space) : int(ch.toUpper().unicode());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// One keystroke in the middle of the largest sample conclusion: the key handled and whatever it sets going (the
// paragraph's layout, with the underline its words looked up and the new word checked). A sentence is typed over
// and over, with one misspelt word in it.
void BM_Keystroke(benchmark::State& state)
{
    const bool spelling = state.range(0) != 0;
    ShownEditor shown(largestSample(), spelling);
    DocumentEditor& editor = shown.editor;
    QTextCursor caret(editor.document());
    caret.setPosition(editor.document()->characterCount() / 2);
    caret.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(caret);
    editor.ensureCursorVisible();
    const QString sentence = QStringLiteral(" Стоимость автомобиля определена с учетом ошыбки пробега.");
    qsizetype i = 0;
    for (auto _ : state) {
        sendKey(&editor, sentence[i++ % sentence.size()]);
        QCoreApplication::processEvents();
    }
    state.SetLabel(largestSample().name.toStdString());
    state.counters["chars"] = largestSample().document.characterCount();
}
BENCHMARK(BM_Keystroke)->ArgName("spelling")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A conclusion of 30 pages opened in the editor (the dictionaries already read, the checker's verdicts fresh):
// until every word has its verdict and the underlines are drawn in.
void BM_OpenAndCheck30Pages(benchmark::State& state)
{
    const bool spelling = state.range(0) != 0;
    const Conclusion& c = thirtyPages();
    QString error;
    if (spelling && !SpellDictionaries::shared().load(false, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    for (auto _ : state) {
        ShownEditor shown(c, spelling);
        benchmark::DoNotOptimize(shown.editor.document()->blockCount());
    }
    state.counters["pages"] = PagePainter(c.document, c.catalogue, false).pageCount();
    state.counters["words"] = [&] {
        int n = 0;
        for (QTextBlock b = c.document.begin(); b.isValid(); b = b.next()) {
            n += int(checkedWords(b.text()).size());
        }
        return n;
    }();
}
BENCHMARK(BM_OpenAndCheck30Pages)->ArgName("spelling")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The dictionaries' verdict on one word not seen before, and the corrections of a misspelt word.
void BM_Verdict(benchmark::State& state)
{
    QString error;
    SpellDictionaries& dictionaries = SpellDictionaries::shared();
    if (!dictionaries.load(false, &error) || !dictionaries.load(true, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const bool right = state.range(0) != 0;
    const QString word = right ? QStringLiteral("автотранспортного") : QStringLiteral("автотронспортного");
    for (auto _ : state) {
        benchmark::DoNotOptimize(dictionaries.spell(false, word) || dictionaries.spell(true, word));
    }
}
BENCHMARK(BM_Verdict)->ArgName("right")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_Suggestions(benchmark::State& state)
{
    QString error;
    const bool ukr = state.range(0) != 0;
    SpellDictionaries& dictionaries = SpellDictionaries::shared();
    if (!dictionaries.load(ukr, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const QString word = ukr ? QStringLiteral("вартысть") : QStringLiteral("стоимост");
    for (auto _ : state) {
        benchmark::DoNotOptimize(dictionaries.suggest(ukr, word).size());
    }
}
BENCHMARK(BM_Suggestions)->ArgName("ukr")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- "quorvex-cli spell" as a whole process ----

// The CPU time (user and system) and the wall time of one run of a program, in seconds.
struct ProcessCost {
    double cpu = 0;
    double wall = 0;
};

// Runs the program with its standard input from `input` (or /dev/null), its output to /dev/null and the user's data
// folder (XDG_DATA_HOME) at `dataHome`; nothing when it cannot be started or ends with a code other than those in
// `codes`.
std::optional<ProcessCost> runProcess(const QString& program, const QStringList& args, const QString& input,
                                      const QString& dataHome, std::initializer_list<int> codes)
{
    std::vector<QByteArray> variables{"XDG_DATA_HOME=" + QFile::encodeName(dataHome), "QT_QPA_PLATFORM=offscreen"};
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0 && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0) {
            variables.emplace_back(*e);
        }
    }
    std::vector<char*> environment;
    for (QByteArray& v : variables) {
        environment.push_back(v.data());
    }
    environment.push_back(nullptr);
    std::vector<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString& a : args) {
        bytes.push_back(a.toUtf8());
    }
    std::vector<char*> argv;
    for (QByteArray& b : bytes) {
        argv.push_back(b.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const QByteArray in = input.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(input);
    posix_spawn_file_actions_addopen(&files, 0, in.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        return std::nullopt;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        std::find(codes.begin(), codes.end(), WEXITSTATUS(status)) == codes.end()) {
        return std::nullopt;
    }
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return ProcessCost{seconds(usage.ru_utime) + seconds(usage.ru_stime), double(clock.nsecsElapsed()) / 1e9};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// "quorvex-cli spell" (the built one, or the one QVX_BENCH_CLI names, say a build from before a change) in turns
// with "hunspell -l -d ru_RU" on the same 34 pages (the RTF for ours, its plain text for Hunspell), and on an RTF of
// one word. The documents are kept in /tmp/quorvex-bench-spelling (or QVX_BENCH_SPELLING). Each iteration runs the
// three once; the counters are the medians of the ratios of CPU time (user and system) and of wall time. Aims: 34 pages
// at most 1.0x Hunspell's, one word at most 0.5x 34 pages. With user_names the user's dictionary holds the name the
// sample case's user typed (the owner's, which only the Ukrainian dictionary knows): every word is then right in
// Russian and the Ukrainian dictionary is never read; without it that one word has the Ukrainian dictionary read.
void BM_SpellCommand(benchmark::State& state)
{
    const QString cli = qEnvironmentVariableIsEmpty("QVX_BENCH_CLI") ? QStringLiteral(QVX_PROGRAM_DIR "/quorvex-cli")
                                                                     : qEnvironmentVariable("QVX_BENCH_CLI");
    const QString hunspell = QStringLiteral("/usr/bin/hunspell");
    if (!QFileInfo(hunspell).isExecutable()) {
        state.SkipWithError("Hunspell's tool is missing (Debian package hunspell)");
        return;
    }
    // The documents are written once and kept for later runs (and a look at them).
    const QDir files(qEnvironmentVariableIsEmpty("QVX_BENCH_SPELLING") ? QStringLiteral("/tmp/quorvex-bench-spelling")
                                                                       : qEnvironmentVariable("QVX_BENCH_SPELLING"));
    files.mkpath(QStringLiteral("."));
    const QString pages34 = files.filePath(QStringLiteral("34-pages.rtf"));
    const QString text34 = files.filePath(QStringLiteral("34-pages.txt"));
    const QString oneWord = files.filePath(QStringLiteral("one-word.rtf"));
    int pages = 0;
    const QString userData =
        files.filePath(state.range(0) ? QStringLiteral("user-with-names") : QStringLiteral("user-empty"));
    QDir(userData).mkpath(QStringLiteral("Quorvex"));
    if (state.range(0)) {
        QFile names(QDir(userData).filePath(QStringLiteral("Quorvex/personal_dictionary.txt")));
        if (!names.open(QIODevice::WriteOnly) || names.write("Петренко\n") < 0) {
            state.SkipWithError("cannot write the user's dictionary");
            return;
        }
    }
    if (!QFileInfo::exists(pages34) || !QFileInfo::exists(text34) || !QFileInfo::exists(oneWord)) {
        const std::unique_ptr<Conclusion> c = repeatedSample(34);
        pages = PagePainter(c->document, c->catalogue, false).pageCount();
        QFile rtf(pages34);
        QFile txt(text34);
        Conclusion word;
        TextDocumentSink(&word.document, &word.catalogue).AddItem(QStringLiteral("Заключение"), ts::Normal, ps::Left);
        QFile one(oneWord);
        if (!rtf.open(QIODevice::WriteOnly) || !txt.open(QIODevice::WriteOnly) || !one.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the documents");
            return;
        }
        rtf.write(documentToRtf(c->document, c->catalogue));
        txt.write(c->document.toPlainText().toUtf8());
        one.write(documentToRtf(word.document, word.catalogue));
    }
    std::vector<double> cpu34;
    std::vector<double> cpuPeer;
    std::vector<double> cpuOne;
    std::vector<double> ratioPeerCpu;
    std::vector<double> ratioPeerWall;
    std::vector<double> ratioOneCpu;
    std::vector<double> ratioOneWall;
    for (auto _ : state) {
        const auto ours = runProcess(cli, {QStringLiteral("spell"), pages34}, {}, userData, {0, 1});
        const auto peer = runProcess(hunspell, {QStringLiteral("-l"), QStringLiteral("-d"), QStringLiteral("ru_RU")},
                                     text34, userData, {0});
        const auto one = runProcess(cli, {QStringLiteral("spell"), oneWord}, {}, userData, {0, 1});
        if (!ours || !peer || !one) {
            state.SkipWithError("a run failed");
            return;
        }
        state.SetIterationTime(ours->wall);
        cpu34.push_back(ours->cpu);
        cpuPeer.push_back(peer->cpu);
        cpuOne.push_back(one->cpu);
        ratioPeerCpu.push_back(ours->cpu / peer->cpu);
        ratioPeerWall.push_back(ours->wall / peer->wall);
        ratioOneCpu.push_back(one->cpu / ours->cpu);
        ratioOneWall.push_back(one->wall / ours->wall);
    }
    state.counters["cpu_34p_ms"] = median(cpu34) * 1000;
    state.counters["cpu_hunspell_ms"] = median(cpuPeer) * 1000;
    state.counters["cpu_1word_ms"] = median(cpuOne) * 1000;
    state.counters["34p/hunspell_cpu"] = median(ratioPeerCpu);
    state.counters["34p/hunspell_wall"] = median(ratioPeerWall);
    state.counters["1word/34p_cpu"] = median(ratioOneCpu);
    state.counters["1word/34p_wall"] = median(ratioOneWall);
    if (pages) {
        state.counters["pages"] = pages;
    }
    state.SetLabel(QFileInfo(cli).absoluteFilePath().toStdString());
}
BENCHMARK(BM_SpellCommand)
    ->ArgName("user_names")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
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
    // The built program folder's reference data and sample cases; nothing of the user's.
    QTemporaryDir user;
    ProgramPaths::setRoots(QStringLiteral(QVX_PROGRAM_DIR), user.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
