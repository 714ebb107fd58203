// The words the program writes itself pass its own spelling check: every sample case's conclusion, in each of the
// five document kinds and filled into each template, built in both languages as "quorvex-cli case report" builds
// it, with the real dictionaries and the program folder's word list. A misspelt fixed phrase fails here too.
#include "app/startup_data.h"
#include "case/report_options.h"
#include "case/case_file.h"
#include "document/rtf_reader.h"
#include "document/spelling.h"
#include "document/text_document_sink.h"
#include "platform/program_paths.h"
#include "report/report_builder.h"
#include "report/template_list.h"
#include "support/step_run.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "valuation/increase_decrease.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace qvx;

namespace {

// Where each unknown word was first met, with the paragraph around it.
struct Finding {
    QString where;
    QString paragraph;
};

void collect(const QTextDocument& document, SpellChecker& checker, const QString& where,
             QMap<QString, Finding>* unknown)
{
    for (const UnknownWord& w : unknownWordsOf(document, checker)) {
        if (!unknown->contains(w.word)) {
            unknown->insert(w.word, {where, document.findBlock(w.position).text()});
        }
    }
}

} // namespace

class TestConclusionSpelling : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void sampleConclusions_data();
    void sampleConclusions();
};

void TestConclusionSpelling::cleanup()
{
    test::ResetTestSeams();
}

void TestConclusionSpelling::sampleConclusions_data()
{
    QTest::addColumn<bool>("ukr");
    QTest::newRow("Russian") << false;
    QTest::newRow("Ukrainian") << true;
}

void TestConclusionSpelling::sampleConclusions()
{
    QFETCH(bool, ukr);
    const test::MessageLanguage language(ukr);
    QTemporaryDir user;
    const QString programDir =
        ukr ? qEnvironmentVariable("QVX_BUILT_TEST_DATA") + QStringLiteral("/ukr") : test::programDir();
    ProgramPaths::setRoots(programDir, user.path());
    test::StepRun run;
    QString error;
    QVERIFY2(LoadRunSettings(run.Settings, &error), qPrintable(error));
    const QList<StartupMessage> messages = LoadReference(run, false);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.value(0).text));
    QCOMPARE(run.Settings.Ukr, ukr);
    // What the sample cases' user typed, not the program: the client's name, in the user's dictionary.
    test::writeFile(userDictionaryPath(), QStringLiteral("Агросервис\n").toUtf8());
    const std::unique_ptr<SpellChecker> checker = SpellChecker::open(ukr, &error);
    QVERIFY2(checker, qPrintable(error));
    const QList<TemplateEntry> templates = TemplateList();
    QVERIFY(!templates.isEmpty());

    const QDir cases(QDir(test::programDir()).filePath(QStringLiteral("ARC")));
    const QStringList files = cases.entryList({QStringLiteral("*.exp")}, QDir::Files, QDir::Name);
    QVERIFY(files.size() >= 10);
    QMap<QString, Finding> unknown;
    int built = 0;
    for (const QString& name : files) {
        QFile file(cases.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        CaseState loaded = run.Case;
        ReadCaseResult result;
        QVERIFY2(ReadCaseBytes(file.readAll(), run.Settings.Keys.cases, ukr, loaded, &result, &error),
                 qPrintable(error));
        AfterCaseLoaded(loaded);
        RebuildDsAfterLoad(loaded, LoadDsReference(ukr), ukr, run.Reference.Dictionary);
        // The conclusion a case file holds, as the program wrote it.
        if (result.hasDocument && looksLikeRtf(result.document)) {
            QTextDocument stored;
            StyleCatalogue catalogue = StyleCatalogue::defaults();
            QVERIFY(documentFromRtf(result.document, &stored, &catalogue, RtfStyles::Replace, ukr, &error));
            collect(stored, *checker, name + QStringLiteral(", stored"), &unknown);
        }
        // Each document kind as "Перестроить" builds it, then each template filled with the case.
        for (int kind = 0; kind <= 4 + int(templates.size()); ++kind) {
            CaseState c = loaded;
            const int titleKind = kind <= 4 ? kind : c.Question.aiNazvaOtcheta;
            c.Question.aiNazvaOtcheta = titleKind;
            DocumentParameters chosen;
            chosen.titleKind = titleKind;
            AcceptDocumentParameters(c.Options, chosen, true);
            QTextDocument document;
            StyleCatalogue catalogue = StyleCatalogue::defaults();
            TextDocumentSink sink(&document, &catalogue);
            sink.setUkrainian(ukr);
            const ReportInputs inputs = ProgramReportInputs(run.Reference, run.Settings, titleKind);
            QString where;
            if (kind <= 4) {
                BuildReport(sink, c, inputs);
                where = QStringLiteral("%1, kind %2").arg(name).arg(kind);
            } else {
                const TemplateEntry& t = templates[kind - 5];
                QVERIFY(BuildTemplateReport(sink, c, inputs, t.path).loaded);
                where = QStringLiteral("%1, template %2").arg(name, t.name);
            }
            QVERIFY2(!document.isEmpty(), qPrintable(where));
            collect(document, *checker, where, &unknown);
            ++built;
        }
    }
    QCOMPARE(built, int(files.size()) * (5 + int(templates.size())));
    for (auto it = unknown.cbegin(); it != unknown.cend(); ++it) {
        qWarning().noquote()
            << QStringLiteral("unknown word \"%1\" (%2): %3").arg(it.key(), it->where, it->paragraph.left(160));
    }
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("%1 unknown words: %2")
                                               .arg(unknown.size())
                                               .arg(QStringList(unknown.keys()).join(QStringLiteral(", ")))));
}

QTEST_MAIN(TestConclusionSpelling)
#include "tst_conclusion_spelling.moc"
