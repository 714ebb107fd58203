// Spelling in the editor: a keystroke with the underline off and on, in the largest conclusion of the sample cases
// (every case, every document kind, built as "quorvex-cli case report" builds it); a conclusion of 30 pages opened
// and checked in full; the dictionaries' verdicts and corrections.
#include "app/startup_data.h"
#include "case/report_options.h"
#include "case/case_file.h"
#include "document/page_painter.h"
#include "document/spelling.h"
#include "document/text_document_sink.h"
#include "editor/forms/document_editor.h"
#include "editor/forms/spell_highlighter.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "report/report_builder.h"
#include "valuation/increase_decrease.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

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

// The largest sample conclusion repeated to at least 30 pages.
const Conclusion& thirtyPages()
{
    static const std::unique_ptr<Conclusion> long_ = [] {
        auto c = std::make_unique<Conclusion>();
        const Conclusion& sample = largestSample();
        c->catalogue = sample.catalogue;
        const QTextDocumentFragment whole(&sample.document);
        QTextCursor end(&c->document);
        while (PagePainter(c->document, c->catalogue, false).pageCount() < 30) {
            end.movePosition(QTextCursor::End);
            end.insertFragment(whole);
        }
        return c;
    }();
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
        editor.setSpellUnderline(spelling);
        settle(spelling);
    }

    void settle(bool spelling)
    {
        QElapsedTimer clock;
        clock.start();
        do {
            QCoreApplication::processEvents();
        } while (spelling && (!editor.spellChecker(false) || !editor.spellHighlighter()->isIdle()) &&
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
    if (spelling && !SpellDictionaries::load(&error)) {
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
    const std::shared_ptr<const SpellDictionaries> dictionaries = SpellDictionaries::load(&error);
    if (!dictionaries) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const bool right = state.range(0) != 0;
    const QString word = right ? QStringLiteral("автотранспортного") : QStringLiteral("автотронспортного");
    for (auto _ : state) {
        benchmark::DoNotOptimize(dictionaries->spell(false, word) || dictionaries->spell(true, word));
    }
}
BENCHMARK(BM_Verdict)->ArgName("right")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_Suggestions(benchmark::State& state)
{
    QString error;
    const std::shared_ptr<const SpellDictionaries> dictionaries = SpellDictionaries::load(&error);
    if (!dictionaries) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const bool ukr = state.range(0) != 0;
    const QString word = ukr ? QStringLiteral("вартысть") : QStringLiteral("стоимост");
    for (auto _ : state) {
        benchmark::DoNotOptimize(dictionaries->suggest(ukr, word).size());
    }
}
BENCHMARK(BM_Suggestions)->ArgName("ukr")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
