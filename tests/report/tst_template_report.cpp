// Tests of the template report: golden recording-sink logs of the demo cases in both languages, the text markers
// and the indicator table as tables of cases, the demo templates and small fixtures filled through the document
// sink, and the mended faults (unreadable templates, table markers anywhere, the equipment block, Кз and Г).
#include "document/rtf_reader.h"
#include "document/style_formats.h"
#include "document/text_document_sink.h"
#include "platform/program_paths.h"
#include "report/introduction.h"
#include "report/template_list.h"
#include "report_test_support.h"
#include "support/demo_cases.h"
#include "support/recording_sink.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "valuation/market_value.h"
#include "valuation/offer_price.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

#include <functional>

using namespace qvx;
using namespace qvx::test;

namespace {

// Linear search over DemoCases() by name, with the Ukrainian form made by InUkrainian when asked.
// An unknown name gives a default-built DemoCase.
DemoCase demoNamed(const QString& name, bool ukrainian = false)
{
    for (const DemoCase& d : DemoCases()) {
        if (d.name == name) {
            return ukrainian ? InUkrainian(d) : d;
        }
    }
    return {};
}

// Builds the path under the program root's "Templates" folder; whether the file exists is not
// checked.
QString programTemplate(const QString& name)
{
    return QDir(programDir()).filePath(QStringLiteral("Templates/") + name);
}

// A template build of a demo case into the recording sink; `finds` answers the FindNext calls (each table's
// marker once by default).
struct TemplateBuild {
    // A copy of the demo, so each test can change the case before calling log().
    DemoCase demo;
    ReportInputs inputs;
    // The market-value conclusion by default; the constructor switches a loss-of-value case to the
    // loss-of-value template.
    QString path = programTemplate(QStringLiteral("Заключение.rtf"));
    // The answers the recording sink gives to FindNext, in order. For the market demo there are
    // 12: a found and a not-found answer for each of 6 tables. A loss-of-value case gets one extra
    // true at the front, 13 in all.
    QList<bool> finds;
    TemplateOutcome outcome;
    // Every build is made as an expert conclusion. The Ukrainian dictionary and category names
    // replace the Russian ones only when ukrainian is set.
    explicit TemplateBuild(const QString& name, bool ukrainian = false) : demo(demoNamed(name, ukrainian))
    {
        demo.data.Question.aiNazvaOtcheta = kKindExpertConclusion;
        inputs = DemoInputs(demo, kKindExpertConclusion);
        if (ukrainian) {
            inputs.dictionary = ukrainianDictionary();
            inputs.categories = ukrainianCategoryNames();
        }
        // A loss-of-value case takes the loss of value's template, which its result marker is first sought in.
        if (demo.data.Question.aiN_Vopr != 0) {
            path = programTemplate(QStringLiteral("Заключение_ВТВ.rtf"));
            finds << true;
        }
        for (int table = 0; table < 6; ++table) {
            finds << true << false;
        }
    }
    QStringList log()
    {
        // A new sink for each call, so calling log() again, as dictionaryCoversEveryPhrase does,
        // starts from the same FindNext answers. outcome keeps the last build's result.
        RecordingSink sink;
        sink.setFindResults(finds);
        outcome = BuildTemplateReport(sink, demo.data, inputs, path);
        return sink.lines();
    }
};

QString replaced(const QString& marker, const QString& text)
{
    // The exact log line for a marker replaced with text, with both parts quoted as the sink
    // writes them.
    return QStringLiteral("ReplaceMarker %1 %2").arg(RecordingSink::quoted(marker), RecordingSink::quoted(text));
}

// The text the log gives the marker; a null string when the marker is never replaced.
QString markerText(const QStringList& log, const QString& marker)
{
    // Only the first replacement counts, and the text is returned with its quotes. A marker
    // replaced with empty text gives "" (two quote characters), which is not null; textMarkers
    // relies on this to tell it from a marker that is never replaced.
    const QString head = QStringLiteral("ReplaceMarker ") + RecordingSink::quoted(marker) + u' ';
    for (const QString& line : log) {
        if (line.startsWith(head)) {
            return line.mid(head.size());
        }
    }
    return {};
}

// The text of a cell of the table created with that many rows.
QString cellText(const QStringList& log, int rows, int row, int col)
{
    // The last table created with that row count wins, whatever its column count. If none was
    // created, id stays empty and no CellAdd line matches, so the result is null.
    const QRegularExpression create(QStringLiteral("^CreateTable %1 \\d+ -> (#\\d+)$").arg(rows));
    QString id;
    for (const QString& line : log) {
        if (const auto m = create.match(line); m.hasMatch()) {
            id = m.captured(1);
        }
    }
    const QString head = QStringLiteral("CellAdd %1 %2 %3 ").arg(id).arg(row).arg(col);
    for (const QString& line : log) {
        if (line.startsWith(head)) {
            // The quoted text, without the styles after it.
            const QString rest = line.mid(head.size());
            // Scanning starts after the opening quote; a backslash skips the character after it,
            // and the first unescaped quote closes the text. Example: "a\"b" bold gives back
            // "a\"b" with its quotes.
            for (qsizetype i = 1; i < rest.size(); ++i) {
                if (rest[i] == u'\\') {
                    ++i;
                } else if (rest[i] == u'"') {
                    return rest.left(i + 1);
                }
            }
            return rest;
        }
    }
    return {};
}

// The template filled into a document; the plain text and the tables' names in document order.
struct Filled {
    // The template filled through TextDocumentSink into a QTextDocument, with the styles the RTF
    // brings merged into the default catalogue.
    QTextDocument document;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    TemplateOutcome outcome;
    QString text() const { return document.toPlainText(); }
    QStringList tables() const
    {
        QStringList names;
        // Only the root frame's direct children are listed, so a table nested inside another table
        // is not counted. A table without the name property gives an empty string.
        for (QTextFrame* f : document.rootFrame()->childFrames()) {
            if (auto* t = qobject_cast<QTextTable*>(f)) {
                names << t->format().property(kTableNameProperty).toString();
            }
        }
        return names;
    }
};

void fill(Filled& f, CaseState& c, const ReportInputs& inputs, const QString& path)
{
    TextDocumentSink sink(&f.document, &f.catalogue);
    // The language is set before the build, so the sink writes in the same language as the inputs.
    sink.setUkrainian(inputs.ukrainian);
    f.outcome = BuildTemplateReport(sink, c, inputs, path);
}

} // namespace

class TestTemplateReport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void golden_data();
    void golden();
    void textMarkers_data();
    void textMarkers();
    void commissionWhole();
    void typedGkWithoutComputationLines();
    void indicatorTable_data();
    void indicatorTable();
    void finalValue();
    void titles_data();
    void titles();
    void unreadableTemplates_data();
    void unreadableTemplates();
    void tablesSearchedFromTheStart();
    void offersTableAtItsMarker();
    void equipmentWritesNothing();
    void parametersTableJoinsTheDamage();
    void demoTemplatesHoldEveryMarker();
    void demoTemplatesFilled_data();
    void demoTemplatesFilled();
    void lossOfValueRefusedByAMarketTemplate();
    void demoTemplateResavedByLibreOffice();
    void fixtures();
    void templateList();
    void dictionaryCoversEveryPhrase();

private:
    std::unique_ptr<QTemporaryDir> m_user;
};

// Each test gets a fresh user root, so a user "Templates" folder written by one test is gone for
// the next.
void TestTemplateReport::init()
{
    m_user = std::make_unique<QTemporaryDir>();
    ProgramPaths::setRoots(programDir(), m_user->path());
}

void TestTemplateReport::cleanup()
{
    test::ResetTestSeams();
}

// 3 demos times 2 languages make 6 rows, plus one market row with no FindNext answers. The data
// tag is also the golden file's name.
void TestTemplateReport::golden_data()
{
    QTest::addColumn<QString>("demo");
    QTest::addColumn<bool>("ukrainian");
    QTest::addColumn<bool>("found");
    for (const char* demo : {"market", "new", "loss"}) {
        for (const bool ukrainian : {false, true}) {
            QTest::addRow("template_%s_%s", demo, ukrainian ? "uk" : "ru")
                << QString::fromLatin1(demo) << ukrainian << true;
        }
    }
    QTest::newRow("template_market_ru_no_tables") << QStringLiteral("market") << false << false;
}

// QVX_REGENERATE_GOLDEN=1 rewrites the files instead of comparing; review the changes before committing them.
void TestTemplateReport::golden()
{
    // With found false, the FindNext answers are cleared before the build runs.
    QFETCH(QString, demo);
    QFETCH(bool, ukrainian);
    QFETCH(bool, found);
    // Kept alive for the whole test, so the build's messages are in the row's language.
    const test::MessageLanguage language(ukrainian);
    TemplateBuild b(demo, ukrainian);
    if (!found) {
        b.finds.clear();
    }
    // The trailing newline matches the file as it is written; both sides then split into lists
    // that end with the same empty element.
    const QString log = b.log().join(u'\n') + u'\n';
    QVERIFY2(b.outcome.loaded, qPrintable(b.outcome.error));
    const QString path = QStringLiteral(QVX_REPORT_GOLDEN_DIR "/") + QString::fromLatin1(QTest::currentDataTag()) +
                         QStringLiteral(".log");
    // With the variable set, the file is rewritten and the test returns without comparing
    // anything.
    if (qEnvironmentVariableIsSet("QVX_REGENERATE_GOLDEN")) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(log.toUtf8());
        return;
    }
    QFile in(path);
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(path));
    // Only the lines that differ are printed, the expected ones first.
    const LineDiff d = diffLines(QString::fromUtf8(in.readAll()).split(u'\n'), log.split(u'\n'));
    QVERIFY2(d.removed.isEmpty() && d.added.isEmpty(),
             qPrintable(QStringLiteral("expected:\n%1\nactual:\n%2").arg(d.removed.join(u'\n'), d.added.join(u'\n'))));
}

// Each row changes the market demo and names one marker. The expected value is quoted as the log
// writes it; an empty value means the marker is never replaced, while q("") means it is replaced
// with empty text. A value starting with "(" is a regular expression.
void TestTemplateReport::textMarkers_data()
{
    using Change = std::function<void(CaseState&, ReportInputs&)>;
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("value"); // quoted as the log writes it; empty: the marker is never replaced

    const auto q = [](const QString& t) { return RecordingSink::quoted(t); };
    QTest::newRow("NomSh empty") << Change([](CaseState& c, ReportInputs&) { c.Vehicle.aiNomSh = ""; }) << "NomSh"
                                 << q("");
    QTest::newRow("NomSh") << Change([](CaseState& c, ReportInputs&) { c.Vehicle.aiNomSh = "Ш123"; }) << "NomSh"
                           << q(", номер шасси Ш123");
    QTest::newRow("Color empty") << Change([](CaseState& c, ReportInputs&) { c.Vehicle.aiColor = ""; }) << "Color"
                                 << q("");
    QTest::newRow("Color") << Change([](CaseState& c, ReportInputs&) { c.Vehicle.aiColor = "синий"; }) << "Color"
                           << q(", цвет автомобиля - синий");
    QTest::newRow("VIN as VIN") << Change([](CaseState& c, ReportInputs&) {
        c.Vehicle.aiVin = "XTA21070012345678";
        c.Vehicle.aiKuzov = 0;
    }) << "VIN" << q(", идентификационный номер (VIN) XTA21070012345678");
    QTest::newRow("VIN as body number") << Change([](CaseState& c, ReportInputs&) {
        c.Vehicle.aiVin = "K123";
        c.Vehicle.aiKuzov = 1;
    }) << "VIN" << q(", номер кузова K123");
    QTest::newRow("VIN empty") << Change([](CaseState& c, ReportInputs&) { c.Vehicle.aiVin = ""; }) << "VIN" << q("");
    QTest::newRow("body type") << Change([](CaseState& c, ReportInputs&) {
        c.aitKuz = QStringLiteral("седан");
        c.Vehicle.aiKategoria = 0;
    }) << "tKuz" << q(", тип кузова - седан");
    QTest::newRow("mileage category") << Change([](CaseState& c, ReportInputs&) {
        c.aitKuz = QStringLiteral("B");
        c.Vehicle.aiKategoria = 2;
    }) << "tKuz" << q(", категория по пробегу  - B");
    QTest::newRow("passport") << Change([](CaseState& c, ReportInputs&) { c.Vehicle.aiSvReg = 1; }) << "Soglasno"
                              << q(" Согласно техническому паспорту данного автомобиля - ");
    QTest::newRow("registration certificate")
        << Change([](CaseState& c, ReportInputs&) { c.Vehicle.aiSvReg = 0; }) << "Soglasno"
        << q(" Согласно свидетельству о регистрации данного автомобиля - ");
    // aiMzbu 1500 is printed with two decimals; 0 gives the paragraph saying M is not computed,
    // which is split by \r.
    QTest::newRow("M computed") << Change([](CaseState& c, ReportInputs&) { c.Question.aiMzbu = 1500; }) << "fullM"
                                << q(",составляет 1500.00 грн.");
    QTest::newRow("M not computed") << Change([](CaseState& c, ReportInputs&) { c.Question.aiMzbu = 0; }) << "fullM"
                                    << q(", грн.\rПоскольку используемое в расчетах значение Сд отражает среднюю "
                                         "рыночную цену в Украине с учетом налогов и сборов, то величина М в "
                                         "рассматриваемом случае не рассчитывается. [1, п.7.5];");
    // 0.05 gives the sentence for zero, while 250 is printed as an amount.
    QTest::newRow("Sv1 0.05") << Change([](CaseState& c, ReportInputs&) { c.Question.aiSv1 = 0.05; }) << "fullSv1"
                              << q(" Значение принимается равным  нулю.");
    QTest::newRow("Sv1") << Change([](CaseState& c, ReportInputs&) { c.Question.aiSv1 = 250; }) << "fullSv1"
                         << q(" Составляет 250.00 грн.");
    QTest::newRow("Sv2 zero without equipment") << Change([](CaseState& c, ReportInputs&) {
        c.Question.aiSv2 = 0;
        c.Sources.PresentOptions.clear();
        c.Sources.ModificationOptions.clear();
        c.Sources.OtherMakerOptions.clear();
    }) << "fullSv2" << q("Значение  принимается равным  нулю.");
    // With an equipment line present, a zero aiSv2 is printed as an amount and not as the sentence
    // for zero.
    QTest::newRow("Sv2 zero with equipment") << Change([](CaseState& c, ReportInputs&) {
        c.Question.aiSv2 = 0;
        c.Sources.PresentOptions = QStringList{QStringLiteral("Люк : 100 (2006)")};
    }) << "fullSv2" << q("Составляет 0.00 грн.");
    // The VAT figure depends on the demo's amounts, so only its shape is checked.
    QTest::newRow("VAT") << Change([](CaseState& c, ReportInputs&) { c.Options.VatNote = true; }) << "NDS"
                         << "(\" \\(в том числе НДС - [0-9.]+ грн\\.\\)\")";
    QTest::newRow("no VAT") << Change([](CaseState& c, ReportInputs&) { c.Options.VatNote = false; }) << "NDS" << q("");
    QTest::newRow("no second signer") << Change([](CaseState& c, ReportInputs&) { c.Signers.SecondExpert = 0; })
                                      << "Podpis2" << q("");
    QTest::newRow("no second signer's title")
        << Change([](CaseState& c, ReportInputs&) { c.Signers.SecondExpert = 0; }) << "Dolgnost2" << q("");
    QTest::newRow("second signer without title") << Change([](CaseState& c, ReportInputs&) {
        c.Signers.SecondExpert = 2;
        c.Signers.SecondTitle = "";
    }) << "Dolgnost2" << q("Эксперт-оценщик");
    // The findings as the Дз dialog left them, the standard wording when chosen; the lead-in never alone.
    const QString lead = QStringLiteral("На основании внешнего визуального осмотра транспортного средства установлено "
                                        "следующее: ");
    const QString standard = QStringLiteral("Техническое состояние транспортного средства, влияющее на его "
                                            "стоимость, характеризуется параметрами и факторами, указанными в "
                                            "соответствующих таблицах настоящего исследования.");
    QTest::newRow("damages: nothing found, no standard wording") << Change([](CaseState& c, ReportInputs&) {
        c.Question.aiN_Vopr = 0;
        c.Sources.DamageList.clear();
        c.InsertStandardWording = false;
    }) << "damages" << q("");
    QTest::newRow("damages: the standard wording alone") << Change([](CaseState& c, ReportInputs&) {
        c.Sources.DamageList.clear();
        c.InsertStandardWording = true;
    }) << "damages" << q(lead + standard);
    QTest::newRow("damages: the findings")
        << Change([](CaseState& c, ReportInputs&) {
               c.Sources.DamageList = {QStringLiteral("ТС имеет повреждения кузова капот"), QStringLiteral("крыша"),
                                       QStringLiteral("КТС имеет следы восстановления двери")};
               c.InsertStandardWording = false;
           })
        << "damages"
        << q(lead + QStringLiteral("ТС имеет повреждения кузова капот, крыша, КТС имеет следы восстановления двери."));
    QTest::newRow("damages: the findings and the standard wording") << Change([](CaseState& c, ReportInputs&) {
        c.Sources.DamageList = {QStringLiteral("КТС имеет следы восстановления капота")};
        c.InsertStandardWording = true;
    }) << "damages" << q(lead + QStringLiteral("КТС имеет следы восстановления капота. ") + standard);
    // A null value: for a loss-of-value question the damages marker is never replaced.
    QTest::newRow("damages stay for a loss of value")
        << Change([](CaseState& c, ReportInputs&) { c.Question.aiN_Vopr = 1; }) << "damages" << QString();
    QTest::newRow("price in hryvnias") << Change([](CaseState& c, ReportInputs&) {
        c.Question.aiValuta = 0;
        c.Question.aiPrice = 120000;
    }) << "fullPrice" << q("120000.00 грн.");
    // 5000 dollars at a rate of 8 gives 40000 hryvnias; in the next row, 100000 roubles at 0.25
    // give 25000.
    QTest::newRow("price in dollars") << Change([](CaseState& c, ReportInputs&) {
        c.Question.aiValuta = 1;
        c.Question.aiPrice = 5000;
        c.CurrencyRates.USD = 8;
    }) << "fullPrice" << q("5000.00 долларов США, что при курсе НБУ  1:8, составляет 40000 грн; [2].");
    QTest::newRow("price in roubles") << Change([](CaseState& c, ReportInputs&) {
        c.Question.aiValuta = 3;
        c.Question.aiPrice = 100000;
        c.CurrencyRates.RR = 0.25;
    }) << "fullPrice" << q("100000.00 российских рублей , что при курсе НБУ  1:0.25, составляет 25000 грн; [2].");
    // Every correction is zero and aiKr is 1, so the final value is the price of 1000, written out
    // in Ukrainian words.
    QTest::newRow("amount in Ukrainian words") << Change([](CaseState& c, ReportInputs& in) {
        c.Question.aiValuta = 0;
        c.Question.aiPrice = 1000;
        c.Question.aiKr = 1;
        c.Question.aiForm = 0;
        c.Question.aiMzbu = 0;
        c.Question.aiGk = 0;
        c.Question.aiDs = 0;
        c.Question.aiSv1 = 0; // Сдод 0
        c.Question.aiSvr = 0;
        c.Question.aiUTS = 0;
        in.ukrainian = true;
    }) << "WordPriceFinal" << q(" грн. (одна тисяча грн. 00 коп.)");
}

// Each row gets a fresh market build, so the changes of one row never reach another.
void TestTemplateReport::textMarkers()
{
    using Change = std::function<void(CaseState&, ReportInputs&)>;
    QFETCH(Change, change);
    QFETCH(QString, marker);
    QFETCH(QString, value);
    TemplateBuild b(QStringLiteral("market"));
    change(b.demo.data, b.inputs);
    const QStringList log = b.log();
    const QString text = markerText(log, marker);
    if (value.isEmpty()) {
        QVERIFY2(text.isNull(), qPrintable(text));
    } else if (value.startsWith(u'(')) {
        // Anchored at both ends, so the pattern has to match the whole logged text.
        QVERIFY2(QRegularExpression(u'^' + value + u'$').match(text).hasMatch(), qPrintable(text));
    } else {
        QCOMPARE(text, value);
    }
}

// The paragraph about the experts is whole in the marker and in the performer table: the record's lines past the
// first, and the second expert.
void TestTemplateReport::commissionWhole()
{
    // The paragraph has \r\n breaks inside it. CommissionText is expected to join them with blanks
    // and to add the second expert, and the same text has to appear in the Porucheno marker and in
    // cell (1,1) of the 3-row table.
    TemplateBuild b(QStringLiteral("market"));
    b.inputs.experts[1].Paragraph = QStringLiteral("Производство исследования поручено эксперту-автотовароведу "
                                                   "Коваленко Игорю Петровичу, имеющему высшее\r\nтехническое "
                                                   "образование,\r\nстаж экспертной работы с 1998 года.\r\n");
    b.demo.data.Signers.FirstExpert = 0;
    b.demo.data.Signers.SecondExpert = 2;
    const QString whole = CommissionText(b.inputs.experts, b.demo.data.Signers);
    QVERIFY(whole.contains(QStringLiteral("высшее техническое образование, стаж экспертной работы с 1998 года")));
    QVERIFY(whole.contains(QStringLiteral("Мельник")));
    const QStringList log = b.log();
    QCOMPARE(markerText(log, QStringLiteral("Porucheno")), RecordingSink::quoted(whole));
    QCOMPARE(cellText(log, 3, 1, 1), RecordingSink::quoted(whole));
}

// A Гк typed in the calculation window has no mileage computation: its rows stay empty instead of
// "Пф/Т =96500/5.621=" and "-0="; Гк itself is printed.
void TestTemplateReport::typedGkWithoutComputationLines()
{
    // The mileage rows come from the case as the Гк dialog computes them, whether or not the dialog was opened:
    // the texts a dialog left behind are not read.
    for (const bool dialogRan : {false, true}) {
        // The age is 5 years plus 7.452/12 = 0.621 of a year, so T = 5.621. The norm of 18 prints
        // as 18000, and 17168 - 18000 = -832. The texts "1" and "2" would show in the cells if
        // they were read.
        TemplateBuild b(QStringLiteral("market"));
        CaseState& c = b.demo.data;
        c.Question.aiForm = 0;
        c.Question.aiGk = -7.5;
        c.Question.aiProbeg = 96500;
        c.aiFullYear = 5;
        c.aiFullMonth = 7.452;
        c.BulletinNormMileage = 18;
        c.Sources.AnnualMileageText = dialogRan ? QStringLiteral("1") : QString();
        c.Sources.AnnualDeviationText = dialogRan ? QStringLiteral("2") : QString();
        const QStringList log = b.log();
        // 96500 / 5.621 = 17167.7
        QCOMPARE(cellText(log, 17, 5, 2), RecordingSink::quoted(QStringLiteral("Пф/Т =96500/5.621=17168")));
        QCOMPARE(cellText(log, 17, 6, 2), RecordingSink::quoted(QStringLiteral("18000")));
        QCOMPARE(cellText(log, 17, 7, 2), RecordingSink::quoted(QStringLiteral("17168-18000=-832")));
        QCOMPARE(cellText(log, 17, 8, 2), RecordingSink::quoted(QStringLiteral("-7.50")));
    }
    // Without a normative mileage there is no difference to print.
    TemplateBuild b(QStringLiteral("market"));
    b.demo.data.BulletinNormMileage = 0;
    QCOMPARE(cellText(b.log(), 17, 7, 2), RecordingSink::quoted(QString()));
}

// Formulas 0 and 2 make a 17-row table and formulas 1 and 3 make a 19-row one; the two extra rows
// hold Кз and Г.
void TestTemplateReport::indicatorTable_data()
{
    QTest::addColumn<int>("formula");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("symbol1"); // the first row's symbol
    QTest::addColumn<QString>("ccp");     // the Сср cell's start
    QTest::newRow("0: used price") << 0 << 17 << "Cд"
                                   << "Сcр=Сд*К + М=";
    QTest::newRow("1: new price") << 1 << 19 << "Цн"
                                  << "Сcр=Цн*Кз*(Г/100)*К + М =";
    QTest::newRow("2: derived used price") << 2 << 17 << "Сд"
                                           << "Сcр=Сд*К + М=";
    QTest::newRow("3: derived new price") << 3 << 19 << "Цн"
                                          << "Сcр=Цн*Кз*(Г/100)*К + М =";
}

// The rows by formula, with Кз and Г of the case (1 for a Кз of 0), Св1 below 0.1 as "0" and Сдод's sum.
void TestTemplateReport::indicatorTable()
{
    // m is 0 for a 17-row table and 2 for a 19-row one, and it shifts every row after the first.
    // Row m+16 is the last, "Рыночная стоимость", and row m+17 is past the end, so its text is
    // null.
    QFETCH(int, formula);
    QFETCH(int, rows);
    QFETCH(QString, symbol1);
    QFETCH(QString, ccp);
    TemplateBuild b(QStringLiteral("market"));
    CaseState& c = b.demo.data;
    c.Question.aiForm = formula;
    // aiKpr 0 is expected to print Кз as "1.00"; Г prints as "62.50".
    c.Question.aiKpr = 0;
    c.Question.aiGodn = 62.5;
    c.Question.aiSv1 = 0.05;
    c.Question.aiSvr = 30;
    c.Question.aiUTS = 20;
    const QStringList log = b.log();
    const int m = rows - 17;
    QVERIFY(log.contains(QStringLiteral("CreateTable %1 4 -> #2").arg(rows)));
    QCOMPARE(cellText(log, rows, 1, 1), RecordingSink::quoted(symbol1));
    if (m == 2) {
        QCOMPARE(cellText(log, rows, 2, 2), RecordingSink::quoted(QStringLiteral("1.00")));
        QCOMPARE(cellText(log, rows, 3, 2), RecordingSink::quoted(QStringLiteral("62.50")));
    }
    QVERIFY(cellText(log, rows, m + 10, 2).startsWith(u'"' + ccp));
    // Св1 as the valuation takes it: a small one counts too.
    QCOMPARE(cellText(log, rows, m + 11, 2), RecordingSink::quoted(QStringLiteral("0.05")));
    // 0.05 + 0 - 30.00 - 20.00 = -49.95, with the small Св1 kept in the sum.
    QCOMPARE(cellText(log, rows, m + 15, 2), RecordingSink::quoted(QStringLiteral("Сдод=0.05+0-30.00-20.00=-49.95")));
    QVERIFY(cellText(log, rows, m + 16, 0).startsWith(QStringLiteral("\"Рыночная стоимость, грн.\"")));
    QVERIFY(cellText(log, rows, m + 17, 0).isEmpty());
}

// С = R2((1 + Гк/100 + Дз/100) · Сср + Сдоп) into the case, its line with the signs of the case.
void TestTemplateReport::finalValue()
{
    // First row: 10000 x (1 - 0.10 + 0.05) = 9500, then -100 gives 9400. Second row: 10000 x 1.01
    // + 50 = 10150. Third row: a tiny negative Сдод still prints as "+0.00", and the value stays
    // 10000.
    struct Row {
        double gk, ds, sdop;
        QString line;
        double value;
    };
    const Row rows[] = {
        {-10, 5, -100, "10000.00 х (1 - (10.00/100)+ (5.00/100))-100.00 = 9400.00 грн.", 9400},
        {3, -2, 50, "10000.00 х (1 + (3.00/100)- (2.00/100))+50.00 = 10150.00 грн.", 10150},
        {0, 0, -0.00000001, "10000.00 х (1 + (0.00/100)+ (0.00/100))+0.00 = 10000.00 грн.", 10000},
    };
    for (const Row& r : rows) {
        TemplateBuild b(QStringLiteral("market"));
        CaseState& c = b.demo.data;
        // Formula 0 with aiKr 1 and no M makes Сср equal the price of 10000. With Свр and the loss
        // of value at 0, Сдод is just aiSv1.
        c.Question.aiForm = 0;
        c.Question.aiValuta = 0;
        c.Question.aiPrice = 10000;
        c.Question.aiKr = 1;
        c.Question.aiMzbu = 0;
        c.Question.aiGk = r.gk;
        c.Question.aiDs = r.ds;
        c.Question.aiSv1 = r.sdop; // Сдод = Св1 - (Свр + ВТВ)
        c.Question.aiSvr = 0;
        c.Question.aiUTS = 0;
        const QStringList log = b.log();
        QCOMPARE(markerText(log, QStringLiteral("fullPriceFinal")), RecordingSink::quoted(r.line));
        // The exact double comparison holds because each expected value is a whole number.
        QCOMPARE(static_cast<double>(MarketValueOf(c).c), r.value);
        QCOMPARE(markerText(log, QStringLiteral("PriceFinal")), RecordingSink::quoted(TextOf(r.value)));
    }
}

// Each title carries ai_AktN "125". kNoTitle expects the marker replaced with empty text, not left
// in place.
void TestTemplateReport::titles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("expert") << int(kKindExpertConclusion)
                            << "ЗАКЛЮЧЕНИЕ ЭКСПЕРТА\r № 125\rОБ ОЦЕНКЕ ТРАНСПОРТНОГО СРЕДСТВА";
    QTest::newRow("research") << int(kKindResearchConclusion)
                              << "ЗАКЛЮЧЕНИЕ ЭКСПЕРТНОГО АВТОТОВАРОВЕДЧЕСКОГО ИССЛЕДОВАНИЯ\r № 125\rОБ ОЦЕНКЕ "
                                 "ТРАНСПОРТНОГО СРЕДСТВА ";
    QTest::newRow("act") << int(kKindValuationAct) << "АКТ\r № 125\rОБ ОЦЕНКЕ ТРАНСПОРТНОГО СРЕДСТВА";
    QTest::newRow("appendix") << int(kKindAppendix) << "ПРИЛОЖЕНИЕ\r № 125\rОБ ОЦЕНКЕ ТРАНСПОРТНОГО СРЕДСТВА";
    QTest::newRow("none") << int(kNoTitle) << "";
}

void TestTemplateReport::titles()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    TemplateBuild b(QStringLiteral("market"));
    b.demo.data.ai_AktN = "125";
    b.inputs.titleKind = kind;
    QCOMPARE(markerText(b.log(), QStringLiteral("Nazva")), RecordingSink::quoted(title));
}

void TestTemplateReport::unreadableTemplates_data()
{
    // An empty byte array means the file is never written.
    QTest::addColumn<QByteArray>("bytes"); // nothing: no file
    QTest::addColumn<bool>("ukrainian");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << false << "Не удалось прочитать шаблон «t.rtf»: ";
    QTest::newRow("not RTF") << QByteArray("plain text") << false
                             << "Не удалось прочитать шаблон «t.rtf»: это не документ RTF";
    QTest::newRow("not RTF, Ukrainian") << QByteArray("PK\x03\x04") << true
                                        << "Не вдалося прочитати шаблон «t.rtf»: це не документ RTF";
}

// A template that does not read leaves the sink untouched and the case's market value as it was.
void TestTemplateReport::unreadableTemplates()
{
    // The file lives in the fresh user root, so the "missing" row really finds no file.
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ukrainian);
    QFETCH(QString, message);
    const test::MessageLanguage language(ukrainian);
    TemplateBuild b(QStringLiteral("market"));
    b.inputs.ukrainian = ukrainian;
    b.path = m_user->filePath(QStringLiteral("t.rtf"));
    if (!bytes.isEmpty()) {
        writeFile(b.path, bytes);
    }
    QCOMPARE(b.log(), QStringList());
    QVERIFY(!b.outcome.loaded);
    QVERIFY2(b.outcome.error.startsWith(message), qPrintable(b.outcome.error));
    // For a missing file, the message has to go on past the prefix, with the reading error after
    // ": ".
    QVERIFY(b.outcome.error.size() > message.size() || !bytes.isEmpty());
}

// Each table's marker is looked for from the top of the document, whatever the caret the text markers left.
void TestTemplateReport::tablesSearchedFromTheStart()
{
    // The find > 0 check makes sure a line comes before the found line, so log[find - 1] is in
    // range.
    TemplateBuild b(QStringLiteral("market"));
    const QStringList log = b.log();
    for (const TemplateMarker& m : TemplateMarkers()) {
        // The offers' table is placed only for a price taken from offers (offersTableAtItsMarker).
        if (m.kind != TemplateMarkerKind::Table || m.name == u"offers") {
            continue;
        }
        const qsizetype find =
            log.indexOf(QStringLiteral("FindNext %1 -> true")
                            .arg(RecordingSink::quoted(QStringLiteral("<<") + m.name + QStringLiteral(">>"))));
        QVERIFY2(find > 0, qPrintable(m.name));
        QCOMPARE(log[find - 1], QStringLiteral("CaretToStart"));
    }
}

// The equipment block collects its texts for the parameters table and writes nothing into the template.
void TestTemplateReport::equipmentWritesNothing()
{
    // The price "s" is expected to read as a serial fitting in the parameters table. Row 2 of the
    // 6-row table takes the present options and row 4 the missing ones.
    TemplateBuild b(QStringLiteral("market"));
    b.demo.data.Sources.PresentOptions = QStringList{QStringLiteral("Люк : s (2006)")};
    b.demo.data.Sources.MissingOptions = QStringList{QStringLiteral("Кондиционер : 500 (2006)")};
    const QStringList log = b.log();
    for (const QString& line : log) {
        QVERIFY2(!line.startsWith(QStringLiteral("AddItem \"- ")) && !line.contains(QStringLiteral("комплектность:")),
                 qPrintable(line));
    }
    // Both equipment markers are still replaced, with empty text.
    QVERIFY(log.contains(replaced(QStringLiteral("ComplectationWithoutPrices"), QString())));
    QVERIFY(log.contains(replaced(QStringLiteral("ComplectationWithPrices"), QString())));
    QVERIFY(cellText(log, 6, 2, 1).startsWith(QStringLiteral("\"- Люк - серийная комплектность ")));
    QVERIFY(cellText(log, 6, 4, 1).startsWith(QStringLiteral("\"- Кондиционер")));
}

// The damage found and the sentence after it are two clauses, not glued words.
void TestTemplateReport::parametersTableJoinsTheDamage()
{
    // Each entry holds three fields joined by "&&&". The entry whose middle field is 0 (дверь) is
    // expected to be left out; the rest are joined with ", " and closed with "; " before the
    // sentence.
    TemplateBuild b(QStringLiteral("market"));
    b.demo.data.Question.DsSummary = QStringList{QStringLiteral("крыло&&&2&&&1-3"), QStringLiteral("дверь&&&0&&&1-3"),
                                                 QStringLiteral("капот&&&1&&&1-3")};
    b.demo.data.Sources.OdometerReadingText = QStringLiteral("123456");
    const QStringList log = b.log();
    QCOMPARE(cellText(log, 6, 1, 1), RecordingSink::quoted(QStringLiteral(
                                         "КТС имеет повреждения кузова: крыло, капот; КТC на ходу и его "
                                         "техническое состояние соответствует сроку эксплуатации и пробегу.")));
    // The odometer text goes into row 5 unchanged.
    QCOMPARE(cellText(log, 6, 5, 1), RecordingSink::quoted(QStringLiteral("123456")));
}

// The demo templates of both variants hold every marker the report fills, and only those.
void TestTemplateReport::demoTemplatesHoldEveryMarker()
{
    // The names are compared in lower case, so a marker's case in the template does not matter.
    QStringList known;
    for (const TemplateMarker& m : TemplateMarkers()) {
        known << m.name.toLower();
    }
    const QString ukr = test::demoProgramDir(true) + QStringLiteral("/Templates/");
    // The conclusions of the market value hold every marker but the loss of value's; those of the loss of value
    // hold all of the loss of value's.
    enum Holds { Some, MarketValue, LossOfValue };
    const struct {
        QString path;
        Holds everyMarker;
    } templates[] = {
        {programTemplate(QStringLiteral("Заключение.rtf")), MarketValue},
        {programTemplate(QStringLiteral("Заключение_ВТВ.rtf")), LossOfValue},
        {programTemplate(QStringLiteral("Справка.rtf")), Some},
        {ukr + QStringLiteral("Висновок.rtf"), MarketValue},
        {ukr + QStringLiteral("Висновок_ВТВ.rtf"), LossOfValue},
        {ukr + QStringLiteral("Довідка.rtf"), Some},
    };
    // The 11 markers of the loss of value; a market template has to hold every known marker but
    // these.
    const QStringList loss = {"utsso", "utsvr", "utsrr", "utsde",  "utsma",     "utsme",
                              "utsa",  "utsb",  "utsx",  "utsval", "wordutsval"};
    for (const auto& t : templates) {
        QTextDocument document;
        StyleCatalogue catalogue = StyleCatalogue::defaults();
        QVERIFY2(documentFromRtf(readFile(t.path), &document, &catalogue, RtfStyles::Merge), qPrintable(t.path));
        QStringList found;
        // A marker is any text without angle brackets between << and >>.
        static const QRegularExpression marker(QStringLiteral("<<([^<>]*)>>"));
        for (auto it = marker.globalMatch(document.toPlainText()); it.hasNext();) {
            found << it.next().captured(1).toLower();
        }
        // Every marker found has to be a known one; a "Some" template is checked only this way.
        for (const QString& name : found) {
            QVERIFY2(known.contains(name), qPrintable(t.path + u' ' + name));
        }
        for (const QString& name : known) {
            // The offers' table is a user's choice: the demo templates describe the bulletin's price.
            if (name == u"offers") {
                continue;
            }
            if ((t.everyMarker == MarketValue && !loss.contains(name)) ||
                (t.everyMarker == LossOfValue && loss.contains(name))) {
                QVERIFY2(found.contains(name), qPrintable(t.path + u' ' + name));
            }
        }
        // A misspelt name in loss would fail here instead of quietly never being required.
        for (const QString& name : loss) {
            QVERIFY2(known.contains(name), qPrintable(name));
        }
    }
}

// The table names expected in document order: the market conclusions place six tables, the
// loss-of-value ones only the performer's, and the certificates TbVin plus an unnamed table.
void TestTemplateReport::demoTemplatesFilled_data()
{
    QTest::addColumn<QString>("demo");
    QTest::addColumn<bool>("ukrainian");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("tables");
    const QStringList all = {"TbVin", "TbVin", "TbVin", "TbVin", "TbDS", "TbDSCusov"};
    QTest::newRow("conclusion, market value") << "market" << false << "Заключение.rtf" << all;
    QTest::newRow("conclusion, loss of value") << "loss" << false << "Заключение_ВТВ.rtf" << QStringList{"TbVin"};
    QTest::newRow("Ukrainian conclusion, loss of value")
        << "loss" << true << "Висновок_ВТВ.rtf" << QStringList{"TbVin"};
    QTest::newRow("Ukrainian conclusion") << "new" << true << "Висновок.rtf" << all;
    // "TbVin1" above the title, then the certificate's own table.
    QTest::newRow("certificate") << "market" << false << "Справка.rtf" << QStringList{"TbVin", ""};
    QTest::newRow("Ukrainian certificate") << "market" << true << "Довідка.rtf" << QStringList{"TbVin", ""};
}

// Every known marker is filled, the tables stand where their markers stood, a value with a line break makes two
// paragraphs in the marker's style.
void TestTemplateReport::demoTemplatesFilled()
{
    // For Ukrainian rows the program root switches to the Ukrainian demo before FindTemplate. The
    // lookup uses the name without ".rtf", in upper case, and a match is expected anyway.
    QFETCH(QString, demo);
    QFETCH(bool, ukrainian);
    QFETCH(QString, file);
    QFETCH(QStringList, tables);
    TemplateBuild b(demo, ukrainian);
    if (ukrainian) {
        test::useDemoProgram(true, m_user->path());
    }
    const std::optional<TemplateEntry> entry = FindTemplate(file.chopped(4).toUpper());
    QVERIFY(entry);
    // With aiMzbu at 0, fullM brings its line break (see "M not computed" in textMarkers_data),
    // which the check below needs.
    b.demo.data.Question.aiMzbu = 0;
    Filled f;
    fill(f, b.demo.data, b.inputs, entry->path);
    QVERIFY2(f.outcome.loaded, qPrintable(f.outcome.error));
    const QString text = f.text();
    const bool loss = b.demo.data.Question.aiN_Vopr == 1;
    QCOMPARE(text.count(QStringLiteral("<<")), 0);
    QCOMPARE(f.tables(), tables);
    QVERIFY(text.contains(b.demo.data.Vehicle.aiMarka.str()));
    if (loss) {
        // The loss of value as the valuation gives it, in figures and once in words.
        const LossOfValueResult r = LossOfValueOf(b.demo.data);
        QVERIFY(r.uts > 0);
        const QString uts = Fixed2(r.uts);
        QVERIFY2(text.contains(uts + QStringLiteral(" грн. (")), qPrintable(text.right(400)));
        QVERIFY2(text.contains(QStringLiteral("Х = ") + Fixed2(r.x) + QStringLiteral(" %")), qPrintable(text));
        // A value ending in a period that sits just before the template's own period would leave
        // "..".
        QVERIFY(!text.contains(QStringLiteral("..")));
        return;
    }
    if (file != u"Справка.rtf" && file != u"Довідка.rtf") {
        // "fullM" without M: its line break starts a paragraph of the marker's style.
        QTextCursor at = f.document.find(ukrainian ? QStringLiteral("Оскільки") : QStringLiteral("Поскольку"));
        QVERIFY(!at.isNull());
        // The line break split the value into two blocks: the first ends with ", грн." and the
        // second starts the explanation.
        QCOMPARE(at.block().previous().text().right(6), QStringLiteral(", грн."));
        // The table of the performer stands after its heading, where its marker's paragraph was.
        const QString heading = ukrainian ? QStringLiteral("Виконавець:") : QStringLiteral("Исполнитель:");
        QTextCursor h = f.document.find(heading);
        QVERIFY(!h.isNull());
        QTextTable* after = nullptr;
        // The first top-level frame that starts after the heading has to be the 3-row performer
        // table.
        for (QTextFrame* frame : f.document.rootFrame()->childFrames()) {
            if (frame->firstPosition() > h.position()) {
                after = qobject_cast<QTextTable*>(frame);
                break;
            }
        }
        QVERIFY(after);
        QCOMPARE(after->rows(), 3);
        QTextCursor between(&f.document);
        between.setPosition(h.position());
        // The selection runs from the heading to the position just before the table's frame; only
        // blanks may lie between.
        between.setPosition(after->firstPosition() - 1, QTextCursor::KeepAnchor);
        QCOMPARE(between.selectedText().trimmed(), QString());
    }
}

// A loss-of-value case and a template without the loss of value's result: refused with the marker named, nothing
// filled with the market value's zeros; the command-line tool exits 1 with the same message.
void TestTemplateReport::lossOfValueRefusedByAMarketTemplate()
{
    // loaded but not filled: the template was read and refused, with UTSVal as the only missing
    // marker.
    TemplateBuild b(QStringLiteral("loss"));
    for (const char* file : {"Заключение.rtf", "Справка.rtf"}) {
        Filled f;
        fill(f, b.demo.data, b.inputs, programTemplate(QString::fromUtf8(file)));
        QVERIFY(f.outcome.loaded);
        QVERIFY(!f.outcome.filled());
        QCOMPARE(f.outcome.missingMarkers, QStringList{QStringLiteral("UTSVal")});
        QCOMPARE(f.outcome.error, QStringLiteral("Шаблон «%1» не подходит для утраты товарной стоимости: в нем нет "
                                                 "<<UTSVal>>. Выберите шаблон расчета ВТВ.")
                                      .arg(QString::fromUtf8(file)));
    }
    // A market-value case leaves the loss of value's markers empty.
    TemplateBuild market(QStringLiteral("market"));
    // The reverse is allowed: a market case fills the loss-of-value template, and its loss markers
    // become empty text.
    Filled f;
    fill(f, market.demo.data, market.inputs, programTemplate(QStringLiteral("Заключение_ВТВ.rtf")));
    QVERIFY(f.outcome.filled());
    QVERIFY2(f.text().contains(QStringLiteral("Утрата товарной стоимости составляет .")), qPrintable(f.text()));
}

// A user edits the demo template in a word processor and saves it: LibreOffice's RTF of it fills to the same text
// and the same tables as ours.
void TestTemplateReport::demoTemplateResavedByLibreOffice()
{
    // The test is skipped through QVX_PEER_MISSING when no soffice executable is on the path.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        QVX_PEER_MISSING("LibreOffice (soffice) is not installed");
    }
    QTemporaryDir dir;
    QTemporaryDir profile;
    QVERIFY(QFile::copy(programTemplate(QStringLiteral("Заключение.rtf")), dir.filePath(QStringLiteral("t.rtf"))));
    QProcess p;
    // A separate profile, given as a file URL, keeps the headless run off any existing LibreOffice
    // profile. --convert-to writes out/t.rtf under the same base name.
    p.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                      QStringLiteral("rtf"), QStringLiteral("--outdir"), dir.filePath(QStringLiteral("out")),
                      dir.filePath(QStringLiteral("t.rtf"))});
    // The timeout is 300000 ms, five minutes.
    QVERIFY(p.waitForFinished(300000));
    QCOMPARE(p.exitCode(), 0);
    const QString resaved = dir.filePath(QStringLiteral("out/t.rtf"));
    QVERIFY2(QFileInfo(resaved).size() > 0, qPrintable(QString::fromLocal8Bit(p.readAllStandardError())));

    // Paragraph texts with their blanks evened out: LibreOffice may write a run's blanks differently.
    const auto paragraphs = [](const QString& text) {
        QStringList out;
        // Paragraph separators are turned into newlines as well, and simplified() evens out runs
        // of blanks; empty lines are dropped.
        for (QString line : text.split(QChar::ParagraphSeparator).join(u'\n').split(u'\n')) {
            line = line.simplified();
            if (!line.isEmpty()) {
                out << line;
            }
        }
        return out;
    };
    // Two builds, so neither fill sees a change the other made to its case.
    TemplateBuild ours(QStringLiteral("market"));
    TemplateBuild theirs(QStringLiteral("market"));
    Filled a;
    Filled b;
    fill(a, ours.demo.data, ours.inputs, programTemplate(QStringLiteral("Заключение.rtf")));
    fill(b, theirs.demo.data, theirs.inputs, resaved);
    QVERIFY2(a.outcome.loaded, qPrintable(a.outcome.error));
    QVERIFY2(b.outcome.loaded, qPrintable(b.outcome.error));
    QVERIFY(!b.text().contains(QStringLiteral("<<")));
    QCOMPARE(b.tables(), a.tables());
    QCOMPARE(paragraphs(b.text()), paragraphs(a.text()));
}

// Small templates that show the faults: unknown and malformed markers stay, a table marker twice gets one table
// at its last place, a table marker in a table cell puts its table after that table.
void TestTemplateReport::fixtures()
{
    // The fixture holds a known marker in upper case (<<MARKA>>) in bold, a marker left unclosed,
    // <<table2>> twice and <<tablespez>> inside a table cell.
    const QString path = m_user->filePath(QStringLiteral("f.rtf"));
    writeFile(path, "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Times New Roman;}}"
                    "\\pard <<Unknown>> <<Marka> <<table2>>\\par"
                    "\\pard {\\b <<MARKA>>}\\par"
                    "\\trowd\\cellx3000\\cellx6000\\pard\\intbl a\\cell\\pard\\intbl <<tablespez>>\\cell\\row"
                    "\\pard end <<table2>>\\par}");
    TemplateBuild b(QStringLiteral("market"));
    Filled f;
    fill(f, b.demo.data, b.inputs, path);
    QVERIFY2(f.outcome.loaded, qPrintable(f.outcome.error));
    const QString text = f.text();
    QVERIFY(text.contains(QStringLiteral("<<Unknown>>")));
    QVERIFY(text.contains(QStringLiteral("<<Marka>")));
    QVERIFY(!text.contains(QStringLiteral("<<table2>>")) && !text.contains(QStringLiteral("<<tablespez>>")));
    // The marker's bold stays on its value.
    QTextCursor bold = f.document.find(b.demo.data.Vehicle.aiMarka.str());
    QVERIFY(!bold.isNull());
    QTextCursor inside(&f.document);
    // charFormat() gives the format of the character before the cursor, so +1 reads the first
    // character of the value.
    inside.setPosition(bold.selectionStart() + 1);
    QCOMPARE(inside.charFormat().fontWeight(), int(QFont::Bold));
    // The fixture's own table, the performer table after it, the indicator table at the second "<<table2>>".
    const QList<QTextFrame*> frames = f.document.rootFrame()->childFrames();
    QCOMPARE(frames.size(), 3);
    QCOMPARE(f.tables(), (QStringList{QString(), QStringLiteral("TbVin"), QStringLiteral("TbVin")}));
    QCOMPARE(qobject_cast<QTextTable*>(frames[2])->rows(), 17);
    QCOMPARE(qobject_cast<QTextTable*>(frames[1])->rows(), 3);
    QTextCursor end = f.document.find(QStringLiteral("end "));
    // The indicator table comes after "end ", at the second <<table2>>, not at the first.
    QVERIFY(end.block().position() < frames[2]->firstPosition());
}

// The list joins the program's and the user's "Templates" folders by name, the user's file winning.
void TestTemplateReport::templateList()
{
    // A separate program root, so only these five files are listed. The .txt file is left out, the
    // extension is matched in any case (b.RTF), and the user's a.rtf replaces the program's A.rtf.
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("Templates"));
    QDir(m_user->path()).mkpath(QStringLiteral("Templates"));
    writeFile(program.filePath(QStringLiteral("Templates/b.RTF")), "{\\rtf1 b}");
    writeFile(program.filePath(QStringLiteral("Templates/A.rtf")), "{\\rtf1 a}");
    writeFile(program.filePath(QStringLiteral("Templates/notes.txt")), "x");
    writeFile(m_user->filePath(QStringLiteral("Templates/a.rtf")), "{\\rtf1 mine}");
    writeFile(m_user->filePath(QStringLiteral("Templates/C.rtf")), "{\\rtf1 c}");
    ProgramPaths::setRoots(program.path(), m_user->path());
    QStringList names;
    for (const TemplateEntry& e : TemplateList()) {
        names << e.name;
    }
    // The entries are sorted without regard to case: a, b, C.
    QCOMPARE(names, (QStringList{"a.rtf", "b.RTF", "C.rtf"}));
    // A lookup by the bare name "A" finds the user's file. "B.rtf" is also found with its
    // extension, and "notes" is not found.
    QCOMPARE(readFile(FindTemplate(QStringLiteral("A"))->path), QByteArray("{\\rtf1 mine}"));
    QVERIFY(FindTemplate(QStringLiteral("B.rtf")));
    QVERIFY(!FindTemplate(QStringLiteral("notes")));
}

// Every fixed phrase the template report looks up has its Ukrainian wording in the packed dictionary.
void TestTemplateReport::dictionaryCoversEveryPhrase()
{
    // A dictionary line counts as a key only when "==" has text on both sides: sep > 0 and at
    // least one character after it.
    const QStringList dictionary = ukrainianDictionary();
    QVERIFY(!dictionary.isEmpty());
    QSet<QString> keys;
    for (const QString& line : dictionary) {
        const qsizetype sep = line.indexOf(QStringLiteral("=="));
        if (sep > 0 && sep + 2 < line.size()) {
            keys.insert(line.left(sep));
        }
    }
    QSet<QString> seen;
    for (const char* demo : {"market", "new", "loss"}) {
        // Every title kind from kNoTitle to kKindValuationAct, each built twice, with the second
        // variant flipping the switches the text depends on.
        for (int kind = kNoTitle; kind <= kKindValuationAct; ++kind) {
            for (int variant = 0; variant < 2; ++variant) {
                TemplateBuild b(QString::fromLatin1(demo), true);
                b.inputs.titleKind = kind;
                b.inputs.phraseObserver = [&seen](const QString& phrase) { seen.insert(phrase.trimmed()); };
                if (variant == 1) {
                    CaseState& c = b.demo.data;
                    c.Question.aiForm = c.Question.aiForm == 0 ? 1 : 0;
                    c.Question.aiMzbu = c.Question.aiMzbu > 0 ? 0 : 900;
                    c.Question.aiSv1 = c.Question.aiSv1 > 0.1 ? 0 : 300;
                    c.Question.aiSv2 = c.Question.aiSv2 > 0.1 ? 0 : 300;
                    c.Options.VatNote = !c.Options.VatNote;
                    c.Vehicle.aiSvReg = c.Vehicle.aiSvReg == 0 ? 1 : 0;
                    c.Vehicle.aiKuzov = c.Vehicle.aiKuzov == 0 ? 1 : 0;
                    c.Vehicle.aiKategoria = c.Vehicle.aiKategoria == 0 ? 2 : 0;
                    c.aitKuz = QStringLiteral("x");
                    c.Signers.SecondExpert = c.Signers.SecondExpert == 0 ? 2 : 0;
                    c.Signers.FirstTitle = "";
                    c.Signers.SecondTitle = "";
                    c.Question.DsSummary = QStringList{QStringLiteral("крыло&&&2&&&1-3")};
                    c.Sources.PresentOptions = QStringList{QStringLiteral("Люк : s (2006)")};
                    c.Sources.OtherMakerOptions = QStringList{QStringLiteral("Сигнализация : 200 (2006)")};
                    c.Sources.MissingOptions = QStringList{QStringLiteral("Кондиционер : 500 (2006)")};
                    // The second variant is also built once for each currency 0 to 3, so every
                    // price wording is looked up.
                    for (int currency = 0; currency < 4; ++currency) {
                        c.Question.aiValuta = currency;
                        b.log();
                    }
                }
                b.log();
            }
        }
    }
    QStringList gaps;
    for (const QString& phrase : seen) {
        // Phrases are trimmed when seen, and an empty phrase is not counted as a gap.
        if (!phrase.isEmpty() && !keys.contains(phrase)) {
            gaps << phrase;
        }
    }
    gaps.sort();
    // Every gap is printed, sorted, before the single failure.
    for (const QString& phrase : gaps) {
        qWarning().noquote() << "no Ukrainian wording:" << phrase;
    }
    QVERIFY2(gaps.isEmpty(), qPrintable(QStringLiteral("%1 phrases without a Ukrainian wording").arg(gaps.size())));
}

// A template's <<offers>> takes the offers' table where the price comes from them, found from the start as the other
// tables are; without such a price the marker goes.
void TestTemplateReport::offersTableAtItsMarker()
{
    // Three offers dated five days before the valuation date, or before today when no date is set.
    // The price comes from them only after TakeOverOfferPrice.
    TemplateBuild b(QStringLiteral("market"));
    CaseState& c = b.demo.data;
    c.CurrencyRates.USD = 36.6;
    const double seen = (c.Sources.ValuationDate > 0 ? c.Sources.ValuationDate : Today()) - 5;
    for (const double price : {100000.0, 110000.0, 120000.0}) {
        SaleOffer o;
        o.source = QStringLiteral("olx");
        o.date = seen;
        o.price = price;
        o.year = c.Vehicle.aiGodVyp;
        o.mileage = 90;
        c.Offers.items << o;
    }
    // QStringList::indexOf with a regular expression needs the whole line to match, so ".*"
    // accepts any FindNext result after the escaped prefix.
    const QRegularExpression find(
        QRegularExpression::escape(
            QStringLiteral("FindNext %1 -> ").arg(RecordingSink::quoted(QStringLiteral("<<offers>>")))) +
        QStringLiteral(".*"));
    // Before the price is taken over, <<offers>> is never looked for.
    QCOMPARE(b.log().indexOf(find), -1);
    QVERIFY(TakeOverOfferPrice(c, nullptr));
    const QStringList log = b.log();
    const qsizetype at = log.indexOf(find);
    QVERIFY(at > 0);
    QCOMPARE(log[at - 1], QStringLiteral("CaretToStart"));
}

QTEST_MAIN(TestTemplateReport)
#include "tst_template_report.moc"
