// Every place that prints a case's market value, its loss of commodity value and the VAT it includes prints the
// same amount: the conclusion (its valuation part and its "ВЫВОД"), the research-part form's "Вывод", the template
// report, "quorvex-cli case value" and the archive's entry — for every sample case and case-file fixture, opened in
// any order. Amounts are compared as the reader of each output sees them, in figures and in words.
#include "app/startup_data.h"
#include "archive/archive_entry.h"
#include "case/case_file.h"
#include "document/rtf_reader.h"
#include "document/text_document_sink.h"
#include "platform/program_paths.h"
#include "report/report_builder.h"
#include "report/template_list.h"
#include "support/demo_cases.h"
#include "support/step_run.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/number_words.h"
#include "valuation/increase_decrease.h"
#include "valuation/market_value.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using namespace qvx;

namespace {

struct CaseFileEntry {
    QString name;
    QString path;
};

// The sample cases of the program folder and the fixtures of every layout that read.
QList<CaseFileEntry> caseFiles()
{
    QList<CaseFileEntry> files;
    const QDir samples(test::programDir() + QStringLiteral("/ARC"));
    for (const QString& name : samples.entryList({QStringLiteral("*.exp")}, QDir::Files, QDir::Name)) {
        files.append({name, samples.filePath(name)});
    }
    const QDir fixtures(qEnvironmentVariable("QVX_BUILT_TEST_DATA") + QStringLiteral("/cases"));
    for (const QString& name : fixtures.entryList({QStringLiteral("*.exp")}, QDir::Files, QDir::Name)) {
        if (!name.contains(QStringLiteral("bad"))) {
            files.append({name, fixtures.filePath(name)});
        }
    }
    return files;
}

// The text of a document built by `build`.
QString built(const std::function<void(DocumentSink&)>& build)
{
    QTextDocument document;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    TextDocumentSink sink(&document, &catalogue);
    build(sink);
    return document.toPlainText();
}

// "1234 (одна тысяча двести тридцать четыре) грн. 56 коп.": an amount in figures and words as the conclusions
// write it.
QString inFiguresAndWords(Extended amount)
{
    const QString d = Fixed2(amount);
    const qsizetype point = d.indexOf(u'.');
    return d.left(point) + QStringLiteral(" (") + AmountInWords(amount, Language::Russian).trimmed() +
           QStringLiteral(") грн. ") + d.mid(point + 1) + QStringLiteral(" коп.");
}

QString lineValue(const QString& out, const QString& key)
{
    for (const QString& line : out.split(u'\n')) {
        if (line.startsWith(key + QStringLiteral(": "))) {
            return line.mid(key.size() + 2).trimmed();
        }
    }
    return QString();
}

} // namespace

class TestPrintedValues : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sameAmountsEverywhere_data();
    void sameAmountsEverywhere();
    void conclusionsOfEachCaseInAnyOrder();
    void vatRoundedOnce_data();
    void vatRoundedOnce();
    void ukrainianSamples();

private:
    // A case file as the program opens it.
    CaseState open(const QString& path);
    std::unique_ptr<QTemporaryDir> m_user;
    std::unique_ptr<test::StepRun> m_run;
};

void TestPrintedValues::initTestCase()
{
    m_user = std::make_unique<QTemporaryDir>();
    ProgramPaths::setRoots(test::programDir(), m_user->path());
    m_run = std::make_unique<test::StepRun>();
    QString error;
    QVERIFY2(LoadRunSettings(m_run->Settings, &error), qPrintable(error));
    const QList<StartupMessage> messages = LoadReference(*m_run, false);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.value(0).text));
}

void TestPrintedValues::init()
{
    ProgramPaths::setRoots(test::programDir(), m_user->path());
}

void TestPrintedValues::cleanup()
{
    test::ResetTestSeams();
}

CaseState TestPrintedValues::open(const QString& path)
{
    CaseState c;
    QString error;
    if (!ReadCase(path, m_run->Settings.Keys.cases, false, c, nullptr, &error)) {
        qWarning("%s", qPrintable(error));
        return c;
    }
    AfterCaseLoaded(c);
    RebuildDsAfterLoad(c, LoadDsReference(false), false, m_run->Reference.Dictionary);
    return c;
}

void TestPrintedValues::sameAmountsEverywhere_data()
{
    QTest::addColumn<QString>("path");
    const QList<CaseFileEntry> files = caseFiles();
    // The ten samples and three fixtures that read.
    QCOMPARE(files.size(), 13);
    for (const CaseFileEntry& f : files) {
        QTest::newRow(qPrintable(f.name)) << f.path;
    }
}

void TestPrintedValues::sameAmountsEverywhere()
{
    QFETCH(QString, path);
    CaseState c = open(path);
    c.Options.VatNote = true; // the VAT amount printed too
    const bool loss = c.Question.aiN_Vopr != 0;
    const ReportInputs inputs = ProgramReportInputs(m_run->Reference, m_run->Settings, kKindResearchConclusion);

    // What the tool prints: the reference the others are held to.
    const QString key = m_run->Settings.Keys.cases;
    const test::CliRun value = test::runCli({QStringLiteral("case"), QStringLiteral("value"), path});
    QCOMPARE(value.code, 0);
    const QString toolC = lineValue(value.out, QStringLiteral("С"));
    QVERIFY(!toolC.isEmpty());
    const Extended marketValue = MarketValueOf(c).c;
    QCOMPARE(Fixed2(marketValue), toolC);

    const QString conclusion = built([&](DocumentSink& sink) { BuildReport(sink, c, inputs); });
    const QString research = built([&](DocumentSink& sink) { WriteConclusions(sink, c, inputs); });
    const ArchiveEntry entry = ReadArchiveEntry(path, CaseReading{key, m_run->Reference.ExpertTable, false});
    QVERIFY(!entry.damaged);

    if (!loss) {
        const QString answer = inFiguresAndWords(marketValue);
        const QString vat =
            QStringLiteral("(в том числе НДС - ") + TextOf(VatIncluded(marketValue)) + QStringLiteral(" грн.)");
        // The valuation's last line, the conclusions in the document and in the research-part form.
        QVERIFY2(conclusion.contains(QStringLiteral(" = ") + Fixed2(marketValue) + QStringLiteral(" грн.")),
                 qPrintable(Fixed2(marketValue)));
        QVERIFY2(conclusion.contains(answer + u' ' + vat), qPrintable(answer + u' ' + vat));
        QVERIFY2(research.contains(answer + u' ' + vat), qPrintable(research.right(300)));
        QCOMPARE(Fixed2(entry.marketValue), toolC);
        // The template report's markers.
        const QList<TemplateEntry> templates = TemplateList();
        QVERIFY(!templates.isEmpty());
        QString missing;
        const QString filled = built([&](DocumentSink& sink) {
            const TemplateOutcome outcome = BuildTemplateReport(sink, c, inputs, templates.first().path);
            missing = outcome.error;
        });
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QVERIFY2(filled.contains(TextOf(marketValue)), qPrintable(TextOf(marketValue)));
        QVERIFY2(filled.contains(QStringLiteral(" (") + AmountInWords(marketValue, Language::Russian)),
                 qPrintable(AmountInWords(marketValue, Language::Russian)));
        QVERIFY2(filled.contains(vat), qPrintable(vat));
    } else {
        const QString toolUts = lineValue(value.out, QStringLiteral("УТС"));
        const Extended uts = LossOfValueOf(c).uts;
        QCOMPARE(Fixed2(uts), toolUts);
        QVERIFY2(conclusion.contains(Fixed2(uts) + QStringLiteral(" грн.")), qPrintable(Fixed2(uts)));
        QVERIFY2(conclusion.contains(inFiguresAndWords(uts)), qPrintable(inFiguresAndWords(uts)));
        QVERIFY2(research.contains(inFiguresAndWords(uts)), qPrintable(research.right(300)));
        QCOMPARE(Fixed2(entry.lossValue), toolUts);
    }
}

// The research-part form's "Вывод" of one case after another: each prints its own value, whatever was open before
// (the market-value sample after the dump truck and the reverse among them).
void TestPrintedValues::conclusionsOfEachCaseInAnyOrder()
{
    const QList<CaseFileEntry> files = caseFiles();
    QCOMPARE(files.size(), 13);
    const ReportInputs inputs = ProgramReportInputs(m_run->Reference, m_run->Settings, kKindResearchConclusion);
    for (const CaseFileEntry& first : files) {
        for (const CaseFileEntry& second : files) {
            open(first.path);
            const CaseState c = open(second.path);
            const QString text = built([&](DocumentSink& sink) { WriteConclusions(sink, c, inputs); });
            const Extended amount = c.Question.aiN_Vopr == 0 ? MarketValueOf(c).c : LossOfValueOf(c).uts;
            QVERIFY2(text.contains(inFiguresAndWords(amount)),
                     qPrintable(first.name + QStringLiteral(" → ") + second.name + QStringLiteral(": ") + text));
        }
    }
}

// The VAT a market value includes, one sixth of it rounded once to kopecks with halves to even, the same in the
// conclusion and in the template report (worked by hand: 1000.05 / 6 = 166.675 → 166.68; 1000.11 / 6 = 166.685 →
// 166.68; 12345.63 / 6 = 2057.605 → 2057.60).
void TestPrintedValues::vatRoundedOnce_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("vat");
    QTest::newRow("1000.05") << 1000.05 << QStringLiteral("166.68");
    QTest::newRow("1000.11") << 1000.11 << QStringLiteral("166.68");
    QTest::newRow("12345.63") << 12345.63 << QStringLiteral("2057.6");
    QTest::newRow("6000") << 6000.0 << QStringLiteral("1000");
}

void TestPrintedValues::vatRoundedOnce()
{
    QFETCH(double, value);
    QFETCH(QString, vat);
    CaseState c = DemoMarketValueCase().data;
    // Formula 0 in hryvnias, К 1, nothing added: С is the price.
    QuestionRecord& q = c.Question;
    q.aiForm = kFormulaUsedPrice;
    q.aiPrice = value;
    q.aiValuta = 0;
    q.aiKr = 1;
    q.aiMzbu = 0;
    q.aiGk = 0;
    q.aiDs = 0;
    q.aiSv1 = 0;
    q.aiSvr = 0;
    q.aiUTS = 0;
    c.Options.VatNote = true;
    QCOMPARE(static_cast<double>(MarketValueOf(c).c), value);
    const ReportInputs inputs = ProgramReportInputs(m_run->Reference, m_run->Settings, kKindResearchConclusion);
    const QString note = QStringLiteral("(в том числе НДС - ") + vat + QStringLiteral(" грн.)");
    const QString conclusion = built([&](DocumentSink& sink) { BuildReport(sink, c, inputs); });
    QVERIFY2(conclusion.contains(note), qPrintable(note));
    const QString filled =
        built([&](DocumentSink& sink) { BuildTemplateReport(sink, c, inputs, TemplateList().first().path); });
    QVERIFY2(filled.contains(note), qPrintable(note));
}

QTEST_MAIN(TestPrintedValues)
// The Ukrainian program's own samples: the same vehicles and values as the Russian ones, their texts and their
// conclusions Ukrainian, and a stored conclusion that is what the program builds from its case today.
void TestPrintedValues::ukrainianSamples()
{
    const test::MessageLanguage language(true);
    const QTemporaryDir ukUser;
    test::useDemoProgram(true, ukUser.path());
    test::StepRun uk;
    QString error;
    QVERIFY2(LoadRunSettings(uk.Settings, &error), qPrintable(error));
    const QList<StartupMessage> messages = LoadReference(uk, false);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.value(0).text));
    QVERIFY(uk.Settings.Ukr);
    const ReportInputs inputs = ProgramReportInputs(uk.Reference, uk.Settings, kKindResearchConclusion);
    const QDir samples(test::demoProgramDir(true) + QStringLiteral("/ARC"));
    const QStringList names = samples.entryList({QStringLiteral("*.exp")}, QDir::Files, QDir::Name);
    QCOMPARE(names, (QStringList{"dump-truck.exp", "loss-of-value.exp", "market-value.exp", "new-vehicle.exp"}));
    static const QRegularExpression russianOnly(QStringLiteral("[ыэъёЫЭЪЁ]"));
    int stored = 0;
    for (const QString& name : names) {
        CaseState c;
        ReadCaseResult result;
        QVERIFY2(ReadCase(samples.filePath(name), uk.Settings.Keys.cases, true, c, &result, &error), qPrintable(error));
        AfterCaseLoaded(c);
        RebuildDsAfterLoad(c, LoadDsReference(true), true, uk.Reference.Dictionary);
        ProgramPaths::setRoots(test::programDir(), m_user->path());
        const CaseState russian = open(test::programDir() + QStringLiteral("/ARC/") + name);
        test::useDemoProgram(true, ukUser.path());
        const bool loss = c.Question.aiN_Vopr != 0;
        const Extended amount = loss ? LossOfValueOf(c).uts : MarketValueOf(c).c;
        QCOMPARE(Fixed2(amount), Fixed2(loss ? LossOfValueOf(russian).uts : MarketValueOf(russian).c));

        QTextDocument document;
        StyleCatalogue catalogue = StyleCatalogue::defaults();
        TextDocumentSink sink(&document, &catalogue);
        sink.setUkrainian(true);
        BuildReport(sink, c, inputs);
        const QString text = document.toPlainText();
        QVERIFY2(text.contains(AmountInWords(amount, Language::Ukrainian)), qPrintable(name));
        const QRegularExpressionMatch russianWord = russianOnly.match(text);
        QVERIFY2(!russianWord.hasMatch(),
                 qPrintable(name + QStringLiteral(": ") +
                            text.mid(std::max<qsizetype>(0, russianWord.capturedStart() - 60), 120)));
        if (result.hasDocument) {
            ++stored;
            QTextDocument kept;
            StyleCatalogue keptCatalogue = StyleCatalogue::defaults();
            QVERIFY(documentFromRtf(result.document, &kept, &keptCatalogue, RtfStyles::Replace));
            QCOMPARE(kept.toPlainText(), text);
        }
    }
    QCOMPARE(stored, 1);
}

#include "tst_printed_values.moc"
