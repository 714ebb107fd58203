// Tests of the report builder through the recording sink: golden logs of the demo cases for every document kind
// in both languages, the options, the market value written into the case, the mended faults, the experts'
// paragraph and the dictionary's coverage of the builder's phrases.
#include "support/demo_cases.h"
#include "support/recording_sink.h"
#include "report/introduction.h"
#include "report/literature.h"
#include "report_test_support.h"
#include "support/test_support.h"
#include "text/dates.h"
#include "text/text_routines.h"
#include "valuation/market_value.h"
#include "valuation/offer_price.h"
#include "valuation/percentage_indicator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

using namespace qvx;
using namespace qvx::test;

namespace {

// The names of document kinds 0 to 4, in that order. golden_data builds each row's tag from them,
// and golden uses that tag as the golden file's name, so changing a name or the order changes
// which file each row reads.
const char* const kKindNames[] = {"research", "report", "appendix", "expert", "act"};

// Linear search of DemoCases() by name. An unknown name returns a default-constructed DemoCase
// instead of failing, so a misspelt name builds from empty data and the mistake only shows as odd
// assertions later.
DemoCase demoNamed(const QString& name)
{
    for (const DemoCase& d : DemoCases()) {
        if (d.name == name) {
            return d;
        }
    }
    return {};
}

// QVX_REPORT_GOLDEN_DIR is pasted as a string literal at compile time. For example, the tag
// "market_research_ru" gives "<that dir>/market_research_ru.log".
QString goldenPath(const QString& name)
{
    return QStringLiteral(QVX_REPORT_GOLDEN_DIR "/") + name + QStringLiteral(".log");
}

// The build of a demo case as the document kind, the title following the kind.
struct Build {
    // A copy of the demo case, or its Ukrainian form when asked. Each Build owns its copy, so a
    // test can change it freely without touching other builds.
    DemoCase demo;
    ReportInputs inputs;
    explicit Build(const QString& name, int kind = kKindResearchConclusion, bool ukrainian = false)
        : demo(ukrainian ? InUkrainian(demoNamed(name)) : demoNamed(name))
    {
        // The kind goes into the case's question before DemoInputs runs, so the inputs are made
        // from a case that already carries its title kind.
        demo.data.Question.aiNazvaOtcheta = kind;
        inputs = DemoInputs(demo, kind);
    }
    // Each call rebuilds the whole log from the current demo.data and inputs. Tests therefore
    // change a field between two calls and diff the two logs to see exactly what that field moves.
    QStringList log() { return buildLog(demo.data, inputs); }
};

// Whole-line equality, not a substring search. The expected string must match the complete log
// line, including its quoted text and both style numbers.
bool contains(const QStringList& log, const QString& line)
{
    return log.contains(line);
}

// Св1, Свр and ВТВ of no amount: Сдод 0.
void noSdod(QuestionRecord& q)
{
    // With all three at zero, Сдод = Св1 - (Свр + ВТВ) is 0, which the expected final-formula
    // lines in narrowCases print as "+0.00".
    q.aiSv1 = 0;
    q.aiSvr = 0;
    q.aiUTS = 0;
}

// Builds the exact line RecordingSink logs for AddItem: the quoted text, then the text style
// number, then the paragraph style number, or "C" when the item continues the paragraph. For
// example, the text "x" with DocumentSink::Continue gives `AddItem "x" <style> C`.
QString item(const QString& text, int textStyle, int paraStyle)
{
    return QStringLiteral("AddItem %1 %2 %3")
        .arg(RecordingSink::quoted(text), QString::number(textStyle),
             paraStyle == DocumentSink::Continue ? QStringLiteral("C") : QString::number(paraStyle));
}

// Five offers for the demo vehicle (one of another year, one left out, the first with its ad's picture) and the
// price taken over from them.
void priceFromOffers(Build& b, double discount = 0)
{
    // Takes over a price from offers with the given discount and a fixed picture byte array.
    // offersInTheConclusion hashes the first offer's picture, which is this array, to check the
    // SHA-256 the appendix prints.
    PriceFromOffersFor(b.demo.data, discount, QByteArray("\xFF\xD8\xFF\xE0 the ad \xFF\xD9"), 1200, 900);
}

} // namespace

// Most slots build a demo case twice, with an option off and on, and diff the two RecordingSink
// logs, so each test pins only the lines its option moves. golden pins everything else.
class TestReportBuilder : public QObject {
    Q_OBJECT

private slots:
    void golden_data();
    void golden();
    void vatNote();
    void introHeading();
    void atOwnersDeath();
    void secondExpertApproves();
    void criminalWarning();
    void withoutExplanations();
    void finalValueIsMarketValue_data();
    void finalValueIsMarketValue();
    void narrowCases();
    void noTitleSelected();
    void missingLetterheadStillBuilds();
    void zeroDivisorPrintsZero();
    void categoryNames_data();
    void categoryNames();
    void expertsParagraph_data();
    void expertsParagraph();
    void dictionaryCoversEveryPhrase();
    void firstYearTableFollowsThePercentageWay_data();
    void firstYearTableFollowsThePercentageWay();
    void determinations_data();
    void determinations();
    void blankAfterTheInspectionSentence_data();
    void blankAfterTheInspectionSentence();
    void conclusionLeavesOutEmptyValues();
    void newCaseStatesNoInspectionOfTheSample_data();
    void newCaseStatesNoInspectionOfTheSample();
    void citationsFollowTheLiteratureList();
    void offersInTheConclusion();
};

// Three demos times five kinds times two languages give 30 rows, plus the two equipment rows, for
// 32 in all. Each row's tag is also its golden file's name.
void TestReportBuilder::golden_data()
{
    QTest::addColumn<QString>("demo");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("ukrainian");
    QTest::addColumn<bool>("equipment");
    for (const QString& demo : {QStringLiteral("market"), QStringLiteral("new"), QStringLiteral("loss")}) {
        for (int kind = 0; kind < 5; ++kind) {
            for (bool ukrainian : {false, true}) {
                const QString name = demo + u'_' + QString::fromLatin1(kKindNames[kind]) +
                                     (ukrainian ? QStringLiteral("_uk") : QStringLiteral("_ru"));
                // The equipment column is false for every generated row. Only the two rows added
                // below override PresentOptions.
                QTest::newRow(qPrintable(name)) << demo << kind << ukrainian << false;
            }
        }
    }
    // The equipment block over options as the equipment dialog writes them: a priced one, a standard one, one
    // the maker does not offer and a percentage of the vehicle price.
    QTest::newRow("market_research_equipment_ru")
        << QStringLiteral("market") << int(kKindResearchConclusion) << false << true;
    QTest::newRow("market_research_equipment_uk")
        << QStringLiteral("market") << int(kKindResearchConclusion) << true << true;
}

// QVX_REGENERATE_GOLDEN=1 rewrites the files instead of comparing; review the changes before committing them.
void TestReportBuilder::golden()
{
    QFETCH(QString, demo);
    QFETCH(int, kind);
    QFETCH(bool, ukrainian);
    QFETCH(bool, equipment);
    // Kept as a local for the rest of the slot, so everything this row builds runs with the row's
    // message language.
    const test::MessageLanguage language(ukrainian);
    Build b(demo, kind, ukrainian);
    if (equipment) {
        // The four strings cover the four shapes named in golden_data's comment. They differ
        // between the languages only in the option names; the figures and the "(нов. …)" and "от"
        // wording are the same.
        b.demo.data.Sources.PresentOptions =
            ukrainian ? QStringList{QStringLiteral("Люк :   532 (нов. 1200)"),
                                    QStringLiteral("Кондиціонер :   s (нов. s)"), QStringLiteral("ABS :   - (нов. -)"),
                                    QStringLiteral("Фарбування емаллю \"металік\" :1230  (5% от 24600)")}
                      : QStringList{QStringLiteral("Люк :   532 (нов. 1200)"),
                                    QStringLiteral("Кондиционер :   s (нов. s)"), QStringLiteral("ABS :   - (нов. -)"),
                                    QStringLiteral("Окраска эмалью \"металлик\" :1230  (5% от 24600)")};
    }
    // A Ukrainian build swaps in the Ukrainian category names and dictionary. The emptiness check
    // stops a missing dictionary from silently producing an untranslated log that would then be
    // compared or written as golden.
    if (ukrainian) {
        b.inputs.categories = ukrainianCategoryNames();
        b.inputs.dictionary = ukrainianDictionary();
        QVERIFY(!b.inputs.dictionary.isEmpty());
    }
    // The trailing newline makes the file end with one. Splitting file and log on '\n' then gives
    // the same final empty element on both sides.
    const QString log = b.log().join(u'\n') + u'\n';
    const QString path = goldenPath(QString::fromLatin1(QTest::currentDataTag()));
    // When regenerating, the file is written and the row returns before any comparison, so it
    // passes whatever the builder produced.
    if (qEnvironmentVariableIsSet("QVX_REGENERATE_GOLDEN")) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(log.toUtf8());
        return;
    }
    QFile in(path);
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(path));
    const QStringList expected = QString::fromUtf8(in.readAll()).split(u'\n');
    const QStringList actual = log.split(u'\n');
    // The comparison uses the line diff, not plain equality. The failure message shows only the
    // removed and added lines instead of two whole reports.
    const LineDiff d = diffLines(expected, actual);
    QVERIFY2(d.removed.isEmpty() && d.added.isEmpty(),
             qPrintable(QStringLiteral("expected:\n%1\nactual:\n%2").arg(d.removed.join(u'\n'), d.added.join(u'\n'))));
}

void TestReportBuilder::vatNote()
{
    Build b(QStringLiteral("market"));
    const QStringList off = b.log();
    b.demo.data.Options.VatNote = true;
    // Turning on the VAT note must change exactly one line. That line is the amount in words, and
    // it keeps its text and styles with the note appended.
    const LineDiff d = diffLines(off, b.log());
    // С = 109398.14; С / 6 = 18233.02.
    QCOMPARE(d.removed, QStringList{item(QStringLiteral(" (сто девять тысяч триста девяносто восемь) грн. 14 коп."),
                                         ts::Normal, DocumentSink::Continue)});
    QCOMPARE(d.added, QStringList{item(QStringLiteral(" (сто девять тысяч триста девяносто восемь) грн. 14 коп. "
                                                      "(в том числе НДС - 18233.02 грн.)"),
                                       ts::Normal, DocumentSink::Continue)});
}

void TestReportBuilder::introHeading()
{
    Build b(QStringLiteral("market"));
    const QStringList off = b.log();
    b.demo.data.Options.IntroHeading = true;
    const QStringList on = b.log();
    // The heading only adds lines. It is two items, the heading text and a blank heading line, and
    // nothing else in the report moves.
    const LineDiff d = diffLines(off, on);
    QVERIFY(d.removed.isEmpty());
    QCOMPARE(d.added, (QStringList{item(QStringLiteral("ВВОДНАЯ ЧАСТЬ"), ts::Heading, ps::Centered),
                                   item(QStringLiteral(" "), ts::Heading, ps::Centered)}));
    // Right after the blank title line.
    const qsizetype at = on.indexOf(d.added[0]);
    // The item before the heading is the blank title line. Two items after it, past the heading's
    // own blank, comes the "Составлено" line.
    QCOMPARE(on[at - 1], item(QStringLiteral(" "), ts::Heading, ps::Centered));
    QVERIFY(on[at + 2].startsWith(QStringLiteral("AddItem \"Составлено ")));
}

void TestReportBuilder::atOwnersDeath()
{
    Build b(QStringLiteral("market"));
    const QStringList off = b.log();
    b.demo.data.Options.AtOwnersDeath = true;
    const LineDiff d = diffLines(off, b.log());
    // Exactly one line changes. The added line must equal the removed one with only " на дату
    // оценки" replaced, so the rest of the conclusion sentence stays identical.
    QCOMPARE(d.removed.size(), 1);
    QCOMPARE(d.added.size(), 1);
    QVERIFY(d.removed[0].contains(QStringLiteral(" на дату оценки составляет ")));
    QCOMPARE(d.added[0],
             QString(d.removed[0])
                 .replace(QStringLiteral(" на дату оценки"), QStringLiteral(" на момент смерти владельца")));
}

void TestReportBuilder::secondExpertApproves()
{
    Build b(QStringLiteral("market"));
    const QStringList off = b.log();
    b.demo.data.Options.SecondExpertApproves = true;
    const LineDiff d = diffLines(off, b.log());
    const QString before = QStringLiteral("Руководитель организации");
    const QString after = QStringLiteral("Подпись эксперта утверждаю, руководитель организации");
    // The position's cell of the second signature line.
    QCOMPARE(d.removed.size(), 1);
    // Only the text of one cell changes. The removed CellAdd line must end with the Russian
    // position text and the two zeros before it, and the added line must be that same line with
    // only the quoted text swapped, so the table id and styles stay the same.
    QVERIFY2(d.removed[0].startsWith(QStringLiteral("CellAdd #")) &&
                 d.removed[0].endsWith(
                     QStringLiteral(" 0 0 %1 %2 %3").arg(RecordingSink::quoted(before)).arg(ts::Normal).arg(ps::Left)),
             qPrintable(d.removed[0]));
    QCOMPARE(d.added,
             QStringList{QString(d.removed[0]).replace(RecordingSink::quoted(before), RecordingSink::quoted(after))});
}

void TestReportBuilder::criminalWarning()
{
    Build b(QStringLiteral("market"));
    const QStringList off = b.log();
    b.demo.data.Options.CriminalWarning = true;
    const QStringList on = b.log();
    const LineDiff d = diffLines(off, on);
    // The warning only adds one justified line, and it must come right after the paragraph
    // starting "Производство исследования".
    QVERIFY(d.removed.isEmpty());
    QCOMPARE(d.added, QStringList{item(QStringLiteral("Об уголовной ответственности по ст. 384, 385 УК Украины "
                                                      "эксперт предупрежден:"),
                                       ts::Normal, ps::Justify)});
    QVERIFY(on[on.indexOf(d.added[0]) - 1].startsWith(QStringLiteral("AddItem \"Производство исследования")));
}

void TestReportBuilder::withoutExplanations()
{
    Build b(QStringLiteral("market"));
    const QStringList off = b.log();
    b.demo.data.Options.WithoutExplanations = true;
    const QStringList on = b.log();
    // Apart from the literature numbers and the tables (their ids and rows), lines only go.
    static const QRegularExpression renumbered(QStringLiteral("^(AddItem \"\\d+\\. |CreateTable |CellAdd |"
                                                              "CellClear |MergeCells |Set\\w+ #|HideTableBorders |"
                                                              "InsertTable )"));
    // Takes the log by value and drops every line the pattern matches: numbered literature items
    // and all table commands, whose numbers shift when other lines disappear. After filtering, the
    // option may only remove lines.
    auto rest = [](QStringList log) {
        log.removeIf([](const QString& line) { return renumbered.match(line).hasMatch(); });
        return log;
    };
    const LineDiff d = diffLines(rest(off), rest(on));
    QVERIFY2(d.added.isEmpty(), qPrintable(d.added.join(u'\n')));
    // Literature: entries 0, 1, 7 and 8 of the ticked 0 ... 4, 7, 8, numbered 1 to 4.
    const qsizetype lit = on.indexOf(
        item(QStringLiteral("Используемые нормативные и справочные источники информации:"), ts::Normal, ps::Centered));
    QVERIFY(on[lit + 1].startsWith(QStringLiteral("AddItem \"1. Методика")));
    QVERIFY(on[lit + 2].startsWith(QStringLiteral("AddItem \"2. Бюллетень")));
    QVERIFY(on[lit + 3].startsWith(QStringLiteral("AddItem \"3. Таможенный кодекс")));
    QVERIFY(on[lit + 4].startsWith(QStringLiteral("AddItem \"4. Справочник")));
    QCOMPARE(on[lit + 5], item(QStringLiteral(" "), ts::Normal, ps::Justify));
    // Each phrase must be in the log without the option and missing from the log with it. The
    // first check keeps the test meaningful if the demo ever stops printing one of them.
    const QStringList gone = {
        QStringLiteral("Используемые в настоящем исследовании термины"),
        QStringLiteral("Базы оценки"),
        QStringLiteral("Рабочий объем двигателя - сумма"),
        QStringLiteral("За год изготовления КТС"),
        QStringLiteral("Показания одометра подлежат"),
        QStringLiteral("\"TbVin\""),
        QStringLiteral("Определение рыночной стоимости КТС проведено"),
        QStringLiteral("Примечание"),
        QStringLiteral("Стоимость восстановительного ремонта\""),
        QStringLiteral("Величина утраты товарной"),
        QStringLiteral("режиме такси"),
        QStringLiteral("обивка сиденья"),
    };
    for (const QString& text : gone) {
        QVERIFY2(!on.join(u'\n').contains(text), qPrintable(text));
        QVERIFY2(off.join(u'\n').contains(text), qPrintable(text));
    }
    // Rows whose accepted percentage is 0 are skipped; the total follows the last row written.
    QVERIFY(on.contains(QStringLiteral("SetRowCount #2 5")));
}

void TestReportBuilder::finalValueIsMarketValue_data()
{
    // Each row sets the question fields the report reads and, separately, the MarketValueInputs
    // that ValueMarket takes. The expected С is computed rather than typed, so the row checks that
    // the report prints the same value the calculation gives.
    QTest::addColumn<int>("formula");
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("currency");
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("mzbu");
    QTest::addColumn<double>("gk");
    QTest::addColumn<double>("ds");
    QTest::addColumn<double>("sdop");
    QTest::newRow("used price in dollars") << 0 << 14800.0 << 1 << 100.0 << 0.0 << -3.5 << -2.0 << -2350.0;
    QTest::newRow("used price with customs") << 0 << 9100.0 << 2 << 100.0 << 1834.5 << 4.0 << 1.5 << 120.0;
    QTest::newRow("new price in euros") << 1 << 17500.0 << 2 << 98.5 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("new price in hryvnias") << 1 << 250000.0 << 0 << 71.3 << 0.0 << -1.25 << 3.0 << -999.99;
    QTest::newRow("derived used price") << 2 << 76500.5 << 0 << 100.0 << 0.0 << 2.0 << -4.0 << 0.0;
    QTest::newRow("derived new price") << 3 << 301234.0 << 0 << 64.0 << 5000.0 << -7.0 << 0.0 << 1500.0;
}

void TestReportBuilder::finalValueIsMarketValue()
{
    QFETCH(int, formula);
    QFETCH(double, price);
    QFETCH(int, currency);
    QFETCH(double, g);
    QFETCH(double, mzbu);
    QFETCH(double, gk);
    QFETCH(double, ds);
    QFETCH(double, sdop);
    Build b(QStringLiteral("market"));
    QuestionRecord& q = b.demo.data.Question;
    q.aiForm = formula;
    q.aiPrice = price;
    q.aiValuta = currency;
    q.aiGodn = g;
    // Кпр 0.93 and Кр 1.03 are the same in every row, and they are mirrored below as kz and k so
    // both sides see equal inputs.
    q.aiKpr = 0.93;
    q.aiKr = 1.03;
    q.aiMzbu = mzbu;
    q.aiGk = gk;
    q.aiDs = ds;
    // Сдод follows Св1 - (Свр + ВТВ).
    q.aiSv1 = sdop;
    q.aiSvr = 0;
    q.aiUTS = 0;
    const QString log = b.log().join(u'\n');
    MarketValueInputs in;
    in.ssr.formula = formula;
    // Only formulas kFormulaNewPrice and kFormulaAnalogNew price the vehicle as new. The converted
    // price goes into newPrice for them and into usedPrice for the others, converted with the
    // case's own currency rates just as the report would.
    const bool newPrice = formula == kFormulaNewPrice || formula == kFormulaAnalogNew;
    (newPrice ? in.ssr.newPrice : in.ssr.usedPrice) = ToHryvnias(price, currency, b.demo.data.CurrencyRates);
    in.ssr.g = g;
    in.ssr.kz = 0.93;
    in.ssr.k = 1.03;
    in.ssr.m = mzbu;
    in.gk = gk;
    in.ds = ds;
    in.sv1 = sdop;
    // The narrative's last line and the conclusions print the same С.
    const Extended c = ValueMarket(in).c;
    QVERIFY2(log.contains(QStringLiteral(" = ") + Fixed2(c) + QStringLiteral(" грн.")), qPrintable(Fixed2(c)));
    // Dropping the last three characters removes the point and the kopecks, so "98940.00" becomes
    // "98940". The log must contain that whole-hryvnia figure as a quoted item of its own.
    QString whole = Fixed2(c);
    whole.chop(3);
    QVERIFY2(log.contains(RecordingSink::quoted(whole)), qPrintable(whole));
}

// Lines the methodology's examples fix, each from a small change of a demo case.
void TestReportBuilder::narrowCases()
{
    // Each entry pairs a named change to a fresh demo build with one whole log line it must
    // produce. The name is the failure message.
    struct Case {
        const char* name;
        const char* demo;
        std::function<void(Build&)> change;
        QString expected;
    };
    const Case cases[] = {
        {"final formula signs", "market",
         [](Build& b) {
             QuestionRecord& q = b.demo.data.Question;
             q.aiPrice = 1000;
             q.aiValuta = 0;
             q.aiGk = -5;
             q.aiDs = 10;
             noSdod(q);
         },
         item(QStringLiteral(" = 1000.00 х (1 - (5.00/100)+ (10.00/100))+0.00 = 1050.00 грн."), ts::NormalBold2,
              DocumentSink::Continue)},
        {"tiny negative Сдод keeps plus", "market",
         [](Build& b) {
             QuestionRecord& q = b.demo.data.Question;
             q.aiPrice = 1000;
             q.aiValuta = 0;
             q.aiGk = 0;
             q.aiDs = 0;
             noSdod(q);
             // Сдод is negative but rounds to 0.00, and it must print as "+0.00" rather than
             // "-0.00". Гк of 0 also takes the "+" form.
             q.aiSvr = 0.00000005; // Сдод of -0.00000005
         },
         item(QStringLiteral(" = 1000.00 х (1 + (0.00/100)+ (0.00/100))+0.00 = 1000.00 грн."), ts::NormalBold2,
              DocumentSink::Continue)},
        {"VAT of 1200", "market",
         [](Build& b) {
             QuestionRecord& q = b.demo.data.Question;
             q.aiPrice = 1200;
             q.aiValuta = 0;
             q.aiGk = 0;
             q.aiDs = 0;
             noSdod(q);
             // 1200 / 6 = 200, printed as "200" without decimals in the VAT note, while the amount
             // itself keeps "00 коп.".
             b.demo.data.Options.VatNote = true;
         },
         item(QStringLiteral(" (одна тысяча двести) грн. 00 коп. (в том числе НДС - 200 грн.)"), ts::Normal,
              DocumentSink::Continue)},
        {"only the VIN", "market",
         [](Build& b) {
             // Clearing every tick and ticking only item 1 names the vehicle by its VIN alone. The
             // next case ticks only item 0 and empties the plate, which leaves the row of
             // underscores.
             b.demo.data.Question.aipm = {};
             b.demo.data.Question.aipm[1] = true;
         },
         item(QStringLiteral("Рыночная стоимость автомобиля Toyota Camry 2.4 идентификационный номер (VIN) "
                             "JTNBE40K403012345 на дату оценки составляет "),
              ts::Normal, ps::Justify)},
        {"no plate number", "market",
         [](Build& b) {
             b.demo.data.Question.aipm = {};
             b.demo.data.Question.aipm[0] = true;
             b.demo.data.Vehicle.aiGosNomer = "";
         },
         item(QStringLiteral("Рыночная стоимость автомобиля Toyota Camry 2.4 ,  регистрационный номер "
                             "_______________ на дату оценки составляет "),
              ts::Normal, ps::Justify)},
        {"known by the body number", "market",
         [](Build& b) {
             // With aiKuzov set to 1, the value in aiVin is printed as the body number in the
             // purpose sentence.
             b.demo.data.Vehicle.aiKuzov = 1;
             b.demo.data.Vehicle.aiVin = "JZX100-0123456";
         },
         item(QStringLiteral("Целью настоящего исследования является определение рыночной стоимости колёсного "
                             "транспортного средства (КТС) Toyota Camry 2.4 , номер кузова JZX100-0123456."),
              ts::Normal, ps::Justify)},
        {"long position", "new", [](Build& b) { b.demo.data.Signers.FirstTitle = QString(30, u'Э'); },
         QStringLiteral("CellAdd #6 0 0 %1 %2 %3")
             .arg(RecordingSink::quoted(QString(30, u'Э')))
             .arg(ts::Normal)
             .arg(ps::Left)},
        {"literature without explanations", "market",
         [](Build& b) {
             // 0x3ff ticks entries 0 to 9. Without explanations the kept entries are renumbered,
             // and the expected line is the one numbered 5.
             b.demo.data.ai_Litra = 0x3ff;
             b.demo.data.Options.WithoutExplanations = true;
         },
         item(QStringLiteral("5. Официальный курс гривны к иностранным валютам НБУ на дату оценки."), ts::Normal,
              ps::Justify)},
        {"customs note with formula 3", "market",
         [](Build& b) {
             // With formula 3, the mark set, a price of 100000 and Годн of 50, the final formula's
             // base is 50000.00, half the price.
             b.demo.data.Question.aiForm = kFormulaAnalogNew;
             b.demo.data.Question.aiMarked = true;
             b.demo.data.Question.aiValuta = 0;
             b.demo.data.Question.aiPrice = 100000;
             b.demo.data.Question.aiGodn = 50;
             b.demo.data.Question.aiGk = 0;
             b.demo.data.Question.aiDs = 0;
             noSdod(b.demo.data.Question);
         },
         item(QStringLiteral(" = 50000.00 х (1 + (0.00/100)+ (0.00/100))+0.00 = 50000.00 грн."), ts::NormalBold2,
              DocumentSink::Continue)},
    };
    // Each case starts from a fresh Build, so one case's change never leaks into the next.
    for (const Case& c : cases) {
        Build b(QString::fromLatin1(c.demo));
        c.change(b);
        const QStringList log = b.log();
        QVERIFY2(contains(log, c.expected), c.name);
    }
    // In Ukrainian a request by "лист" has come ("надійшов"), one by "заява" has come ("надійшла").
    for (const auto& [zayava, verb] : {std::pair{"лист", "надійшов"}, std::pair{"заява", "надійшла"}}) {
        Build b(QStringLiteral("market"));
        b.inputs.ukrainian = true;
        b.demo.data.ai_Zayava = zayava;
        const QString expected =
            QStringLiteral(" в %1 %2 %3 ").arg(DemoInstitution(), QString::fromUtf8(verb), QString::fromUtf8(zayava));
        QVERIFY2(b.log().join(u'\n').contains(expected), zayava);
    }
}

// Without a selected title the kind-dependent parts follow the case's document kind.
void TestReportBuilder::noTitleSelected()
{
    Build b(QStringLiteral("market"), kKindValuationReport);
    // The report kind is chosen, but no title is selected.
    b.inputs.titleKind = kNoTitle;
    const QStringList log = b.log();
    // Items 4 to 6 must run straight from loading the styles, through the blank heading line, to
    // the "Составлено" date line, with no title line in between. The kind-dependent phrase must
    // still appear.
    QCOMPARE(log.mid(4, 3),
             (QStringList{QStringLiteral("LoadStyles \"<program>/Data/Current.ini\" \"Main\""),
                          item(QStringLiteral(" "), ts::Heading, ps::Centered),
                          item(QStringLiteral("Составлено 15 августа 2011 г."), ts::Normal, ps::Justify)}));
    QVERIFY(log.join(u'\n').contains(QStringLiteral("для проведения экспертной оценки")));
}

void TestReportBuilder::missingLetterheadStillBuilds()
{
    Build b(QStringLiteral("market"));
    // Without a letterhead, the build must still finish and say so in its outcome, write no header
    // or style commands, and put the conclusion's title second in the log.
    b.inputs.letterhead.reset();
    RecordingSink sink;
    const ReportOutcome outcome = BuildReport(sink, b.demo.data, b.inputs);
    QVERIFY(outcome.letterheadMissing);
    const QString log = sink.log();
    QVERIFY(!log.contains(QStringLiteral("LoadHeader")));
    QVERIFY(!log.contains(QStringLiteral("Styles ")));
    QVERIFY(sink.lines()[1].contains(QStringLiteral("ЗАКЛЮЧЕНИЕ ЭКСПЕРТНОГО")));
    QVERIFY(log.contains(QStringLiteral("\"ВЫВОД\"")));

    Build present(QStringLiteral("market"));
    RecordingSink full;
    QVERIFY(!BuildReport(full, present.demo.data, present.inputs).letterheadMissing);
    // The appendix has no letterhead to miss.
    Build appendix(QStringLiteral("market"), kKindAppendix);
    appendix.inputs.letterhead.reset();
    RecordingSink none;
    // The appendix build never reports a missing letterhead, even with none given.
    QVERIFY(!BuildReport(none, appendix.demo.data, appendix.inputs).letterheadMissing);
}

void TestReportBuilder::zeroDivisorPrintsZero()
{
    Build b(QStringLiteral("loss"));
    // A zero divisor must not print INF or NAN. After the " / " item, the divisor and the result
    // are both printed as "0.00", and the result is in the bold style.
    b.demo.data.Question.aiUTSSo = 0;
    const QStringList log = b.log();
    QVERIFY(!log.join(u'\n').contains(QStringLiteral("INF")));
    QVERIFY(!log.join(u'\n').contains(QStringLiteral("NAN")));
    const qsizetype at = log.indexOf(item(QStringLiteral(" / "), ts::Normal, DocumentSink::Continue));
    QCOMPARE(log[at + 1], item(QStringLiteral("0.00"), ts::Normal, DocumentSink::Continue));
    QCOMPARE(log[at + 3], item(QStringLiteral("0.00"), ts::NormalBold2, DocumentSink::Continue));
}

void TestReportBuilder::categoryNames_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("ukrainian");
    QTest::addColumn<QString>("expected");
    // Categories 0 to 11 have names. Category 11 prints the case's own kat0r in full, set in the
    // test below. Category 12 is out of range, prints no name at all and leaves two spaces before
    // the make.
    QTest::newRow("passenger car") << 0 << false << QStringLiteral("автомобиля");
    QTest::newRow("dump truck") << 2 << false << QStringLiteral("самосвала");
    QTest::newRow("semi-trailer") << 4 << false << QStringLiteral("полуприцепа");
    QTest::newRow("trailer") << 5 << false << QStringLiteral("прицепа");
    QTest::newRow("moped") << 8 << false << QStringLiteral("мопеда");
    QTest::newRow("tractor unit") << 10 << false << QStringLiteral("седельного тягача");
    QTest::newRow("own, in full") << 11 << false << QStringLiteral("грузопассажирского фургона");
    QTest::newRow("semi-trailer, Ukrainian") << 4 << true << QStringLiteral("напівпричепа");
    QTest::newRow("agricultural, Ukrainian") << 9 << true << QStringLiteral("сільгосптехніки");
    QTest::newRow("tractor unit, Ukrainian, whole") << 10 << true << QStringLiteral("сідельного тягача");
    QTest::newRow("out of range") << 12 << false << QString();
}

// The name the conclusions print: "Рыночная стоимость " + the genitive + the make.
void TestReportBuilder::categoryNames()
{
    QFETCH(int, category);
    QFETCH(bool, ukrainian);
    QFETCH(QString, expected);
    const test::MessageLanguage language(ukrainian);
    Build b(QStringLiteral("market"));
    b.inputs.ukrainian = ukrainian;
    // The names come from the program folder's data: the Ukrainian ones from its interface text table.
    b.inputs.categories = ukrainian ? ukrainianCategoryNames() : CategoryNames();
    b.demo.data.Vehicle.aiKategoria = category;
    b.demo.data.kat0r = QStringLiteral("грузопассажирского фургона");
    const QString printed = QStringLiteral("Рыночная стоимость ") + expected + u' ' + b.demo.data.Vehicle.aiMarka.str();
    const QString log = b.log().join(u'\n');
    QVERIFY2(log.contains(printed), qPrintable(printed));
}

void TestReportBuilder::expertsParagraph_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("secondRecord");
    QTest::addColumn<bool>("ukrainian");
    QTest::addColumn<QString>("expected");
    const QString a = QStringLiteral("Производство поручено эксперту А.\r\n \r\n");
    // Record 1 is always the first expert, and secondRecord picks the second. A second record of 0
    // or 1 gives only the first expert's paragraph, with its trailing line breaks and blank
    // trimmed.
    QTest::newRow("one expert") << a << QString() << 0 << false << QStringLiteral("Производство поручено эксперту А.");
    QTest::newRow("same person") << a << QString() << 1 << false << QStringLiteral("Производство поручено эксперту А.");
    // With two experts, the first loses its final full stop or semicolon and is joined by " и " ("
    // та " in Ukrainian). The second is taken from "эксперту" when present, otherwise from its
    // first capital letter, and adds nothing when it has neither.
    QTest::newRow("two experts") << a << QStringLiteral("Производство поручено эксперту Б.") << 2 << false
                                 << QStringLiteral("Производство поручено эксперту А и эксперту Б.");
    QTest::newRow("second without the word") << a << QStringLiteral("  (работа) Эксперт В.") << 2 << false
                                             << QStringLiteral("Производство поручено эксперту А и Эксперт В.");
    QTest::newRow("second without a capital")
        << a << QStringLiteral("без заглавных") << 2 << false << QStringLiteral("Производство поручено эксперту А и ");
    QTest::newRow("closing quote lost") << QStringLiteral("Бюро «Мерида»") << QString() << 0 << false
                                        << QStringLiteral("Бюро «Мерида");
    QTest::newRow("Ukrainian second from its first capital І")
        << QStringLiteral("Проведення доручено експерту А.") << QStringLiteral("  (досвід) Інженер Б.") << 2 << true
        << QStringLiteral("Проведення доручено експерту А та Інженер Б.");
    QTest::newRow("final ї kept") << QStringLiteral("Експерт Бондаренко, досвід у галузі транспортної\r\n") << QString()
                                  << 0 << true << QStringLiteral("Експерт Бондаренко, досвід у галузі транспортної");
    QTest::newRow("second beyond the list")
        << a << QString() << 25 << false << QStringLiteral("Производство поручено эксперту А и ");
    QTest::newRow("Ukrainian") << QStringLiteral("Проведення доручено експерту А;")
                               << QStringLiteral("Проведення доручено експерту Б.") << 2 << true
                               << QStringLiteral("Проведення доручено експерту А та експерту Б.");
}

void TestReportBuilder::expertsParagraph()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, secondRecord);
    QFETCH(bool, ukrainian);
    QFETCH(QString, expected);
    const test::MessageLanguage language(ukrainian);
    // Only records 1 and 2 are filled. A record number beyond them reads an empty paragraph, as
    // the "beyond the list" row expects.
    ExpertRecords table;
    table[1].Paragraph = first;
    table[2].Paragraph = second;
    ExpertSelection selection;
    selection.SecondExpert = secondRecord;
    QCOMPARE(ExpertsParagraph(table, selection), expected);
}

// Every fixed phrase the builder looks up in Ukrainian mode, over builds that take every branch, has a Ukrainian
// wording in the packed dictionary. The missing ones are listed.
void TestReportBuilder::dictionaryCoversEveryPhrase()
{
    // A dictionary line counts as a key only if it holds "==" with text on both sides. A phrase
    // whose wording is empty therefore still shows up as a gap.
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
    // Phrases are trimmed before being recorded, so leading and trailing spaces in the builder's
    // phrases do not cause false gaps.
    auto observe = [&seen](const QString& phrase) { seen.insert(phrase.trimmed()); };

    // Nine variants: the demo as it is, every option on, the used-analog formula with the customs
    // mark and all ticks, the new-analog formula in another currency, the new-price formula with
    // no options and a small mileage, all four option lists, present options in currency 2, no
    // options, and a price from offers with a 5 % discount.
    std::vector<std::function<void(Build&)>> variants = {
        [](Build&) {},
        [](Build& b) {
            b.demo.data.Options.WithoutExplanations = true;
            b.demo.data.Options.CriminalWarning = true;
            b.demo.data.Options.VatNote = true;
            b.demo.data.Options.IntroHeading = true;
            b.demo.data.Options.AtOwnersDeath = true;
            b.demo.data.Options.SecondExpertApproves = true;
            b.demo.data.Question.aiSv1 = 0;
        },
        [](Build& b) {
            b.demo.data.Question.aiForm = kFormulaAnalogUsed;
            b.demo.data.Question.aiMarked = true;
            b.demo.data.Question.aiMzbu = 1200;
            b.demo.data.Question.aiSv1 = 0;
            b.demo.data.Sources.PlateKind = 0;
            b.demo.data.Sources.IsContract = true;
            b.demo.data.Vehicle.aiSvReg = 1;
            b.demo.data.Vehicle.aiKuzov = 1;
            b.demo.data.Question.aipm.fill(true);
        },
        [](Build& b) {
            b.demo.data.Question.aiForm = kFormulaAnalogNew;
            b.demo.data.Question.aiValuta = 3;
            b.demo.data.Question.aiMzbu = 700;
            b.demo.data.Sources.Formula5Analog = {QStringLiteral("ВАЗ 2107"), 3000,   1,
                                                  QStringLiteral("ВАЗ 2107"), 400000, 3};
        },
        [](Build& b) {
            b.demo.data.Question.aiForm = kFormulaNewPrice;
            b.demo.data.Question.aiValuta = 1;
            b.demo.data.Sources.Formula5Analog = {QStringLiteral("ВАЗ 2107"), 3000, 2,
                                                  QStringLiteral("ВАЗ 2107"), 4000, 0};
            b.demo.data.Sources.PresentOptions.clear();
            b.demo.data.Question.aiSv2 = 0;
            b.demo.data.Question.aiProbeg = 1000;
            b.demo.data.Question.aiSixDigitOdometer = false;
        },
        [](Build& b) {
            b.demo.data.Question.aiValuta = 3;
            b.demo.data.Sources.PresentOptions = QStringList{QStringLiteral("Люк : s (2006)")};
            b.demo.data.Sources.ModificationOptions = QStringList{QStringLiteral("Фаркоп : 150 (2006)")};
            b.demo.data.Sources.OtherMakerOptions = QStringList{QStringLiteral("Сигнализация : 200 (2006)")};
            b.demo.data.Sources.MissingOptions = QStringList{QStringLiteral("Кондиционер : 500 (2006)")};
        },
        [](Build& b) {
            b.demo.data.Sources.PresentOptions = QStringList{QStringLiteral("Люк : s (2006)")};
            b.demo.data.Question.aiValuta = 2;
        },
        [](Build& b) {
            b.demo.data.Sources.PresentOptions.clear();
            b.demo.data.Question.aiSv2 = 0;
        },
        [](Build& b) { priceFromOffers(b, 5); },
    };
    // Three demos times five kinds times nine variants give 135 builds. Each one reports its
    // phrases to the same set.
    for (const QString& demo : {QStringLiteral("market"), QStringLiteral("new"), QStringLiteral("loss")}) {
        for (int kind = 0; kind < 5; ++kind) {
            for (const auto& change : variants) {
                Build b(demo, kind);
                b.inputs.ukrainian = true;
                b.inputs.dictionary = dictionary;
                change(b);
                // The observer is set after the change and before the build, so each build reports
                // every phrase it looks up.
                b.inputs.phraseObserver = observe;
                b.log();
                RecordingSink scratch;
                // The inspection block and the conclusions are also written on their own into a
                // scratch sink, so their phrases are observed for every kind and variant.
                WriteInspectionBlock(scratch, b.demo.data, b.inputs);
                WriteConclusions(scratch, b.demo.data, b.inputs);
            }
        }
    }
    QStringList gaps;
    for (const QString& phrase : seen) {
        // An empty phrase is never a gap. The rest are sorted and each one is warned about, so a
        // failure lists all the missing wordings at once.
        if (!phrase.isEmpty() && !keys.contains(phrase)) {
            gaps << phrase;
        }
    }
    gaps.sort();
    for (const QString& phrase : gaps) {
        qWarning().noquote() << "no Ukrainian wording:" << phrase;
    }
    QVERIFY2(gaps.isEmpty(), qPrintable(QStringLiteral("%1 phrases without a Ukrainian wording").arg(gaps.size())));
}

// The table "TbG" is told where Г is table 6's: by the way the Г dialog took, and only for a Г that did not
// come through the dialog by the marks of a new vehicle (which earlier dates may have left behind).
void TestReportBuilder::firstYearTableFollowsThePercentageWay_data()
{
    QTest::addColumn<QString>("demo");
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("fromTable6");
    QTest::addColumn<bool>("table");
    // Exactly one of the two must appear: the "TbG" table when Г comes from table 6, or the "Г=С"
    // text otherwise. The first row keeps the table although Г was typed in, because the new demo
    // carries the marks.
    QTest::newRow("new vehicle, Г typed in") << QStringLiteral("new") << int(kWayNone) << false << true;
    QTest::newRow("new vehicle, Г of table 6") << QStringLiteral("new") << int(kWayBulletin) << true << true;
    QTest::newRow("marks left, Г by formula 5") << QStringLiteral("new") << int(kWayFormula5) << false << false;
    QTest::newRow("marks left, Г by appendix 5") << QStringLiteral("new") << int(kWayAppendix5) << false << false;
    QTest::newRow("used vehicle, Г typed in") << QStringLiteral("market") << int(kWayNone) << false << false;
    QTest::newRow("no marks, Г of table 6") << QStringLiteral("market") << int(kWayBulletin) << true << true;
}

void TestReportBuilder::firstYearTableFollowsThePercentageWay()
{
    QFETCH(QString, demo);
    QFETCH(int, way);
    QFETCH(bool, fromTable6);
    QFETCH(bool, table);
    Build b(demo);
    // Every row forces the new-price formula, so only the percentage way, the table-6 flag and the
    // demo's marks decide which one appears.
    b.demo.data.Question.aiForm = kFormulaNewPrice;
    b.demo.data.Sources.PercentageWay = way;
    b.demo.data.Sources.PercentageFromTable6 = fromTable6;
    const QStringList log = b.log();
    QCOMPARE(!log.filter(QRegularExpression(QStringLiteral("^InsertTable \"TbG\""))).isEmpty(), table);
    QCOMPARE(log.join(u'\n').contains(QStringLiteral("\"Г=С\"")), !table);
}

// How the year and the displacement were determined: one sentence each, after the identification table (before the
// condition table), in the language of the report; nothing when the case does not say.
void TestReportBuilder::determinations_data()
{
    QTest::addColumn<bool>("ukrainian");
    QTest::addColumn<int>("yearMethod");
    QTest::addColumn<QString>("yearBasis");
    QTest::addColumn<int>("displacementMethod");
    // The first four entries go to aiObDvText[0] to [3] and the fifth to aiObDvText[6], the slots
    // the test writes below.
    QTest::addColumn<QStringList>("texts"); // aiObDvText1 ... 4 and 7
    QTest::addColumn<QStringList>("sentences");
    QTest::newRow("VIN, bore and stroke")
        << false << int(kYearByVin) << "7" << int(kDisplacementByBore) << QStringList{"1836", "81,5", "88", "4", ""}
        << QStringList{"Год выпуска установлен по VIN-коду (10-й символ «7»).",
                       "Рабочий объем двигателя установлен расчетом по замеренным диаметру цилиндра 81.5 мм, ходу "
                       "поршня 88 мм и числу цилиндров 4."};
    // The registration date in the sentence comes from the aiYearRegDate the test sets for every
    // row, 15.06.2004. Only this row's method prints it.
    QTest::newRow("registration, model") << false << int(kYearByRegistration) << "" << int(kDisplacementByModel)
                                         << QStringList{"", "", "", "", ""}
                                         << QStringList{"Год выпуска установлен по данным свидетельства о регистрации "
                                                        "(дата регистрации 15.06.2004).",
                                                        "Рабочий объем двигателя установлен по модели двигателя "
                                                        "согласно справочной литературе."};
    QTest::newRow("program, measured oil")
        << false << int(kYearByProgram) << "Audatex" << int(kDisplacementByMeasurement)
        << QStringList{"", "", "", "", "0"}
        << QStringList{"Год выпуска установлен по данным программного продукта «Audatex».",
                       "Рабочий объем двигателя установлен путем непосредственного замера объема вытесняемого масла."};
    // The year's basis text and the fifth text entry supply the document name each sentence cites.
    QTest::newRow("documents") << false << int(kYearNoDetail) << "справки-счета" << int(kDisplacementNoDetail)
                               << QStringList{"1", "", "", "", "справки-счета"}
                               << QStringList{"Год выпуска установлен на основании данных справки-счета.",
                                              "Рабочий объем двигателя установлен на основании данных справки-счета."};
    QTest::newRow("nothing said") << false << int(kYearNoDetail) << "" << int(kDisplacementNoDetail)
                                  << QStringList{"", "", "", "", ""} << QStringList{};
    QTest::newRow("Ukrainian") << true << int(kYearByVin) << "7" << int(kDisplacementByVin)
                               << QStringList{"", "", "", "", ""}
                               << QStringList{"Рік випуску встановлено за VIN-кодом (10-й символ «7»).",
                                              "Робочий об'єм двигуна встановлено за VIN-кодом."};
}

void TestReportBuilder::determinations()
{
    QFETCH(bool, ukrainian);
    QFETCH(int, yearMethod);
    QFETCH(QString, yearBasis);
    QFETCH(int, displacementMethod);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, sentences);
    const MessageLanguage language(ukrainian);
    Build b(QStringLiteral("market"), kKindResearchConclusion, ukrainian);
    VehicleRecord& v = b.demo.data.Vehicle;
    // The baseline log has both methods set to "no detail", so the diff below holds only the
    // sentences this row's methods add.
    v.aiYearMethod = kYearNoDetail;
    v.aiObDvSposob = kDisplacementNoDetail;
    const QStringList without = b.log();
    v.aiYearMethod = yearMethod;
    v.aiYearBasis = yearBasis;
    v.aiYearRegDate = DaysFromDate(QDate(2004, 6, 15));
    v.aiObDvSposob = displacementMethod;
    // Fills texts 0 to 3 from the row and text 6 from the row's fifth entry.
    for (int i = 0; i < 4; ++i) {
        v.aiObDvText[static_cast<size_t>(i)] = texts[i];
    }
    v.aiObDvText[6] = texts[4];
    const QStringList with = b.log();
    const LineDiff d = diffLines(without, with);
    QVERIFY(d.removed.isEmpty());
    QStringList expected;
    for (const QString& sentence : sentences) {
        expected << item(sentence, ts::Normal, ps::Justify);
    }
    QCOMPARE(d.added, expected);
    // Where the vehicle is described: after the identification table, before the odometer paragraphs.
    if (!expected.isEmpty()) {
        // Both sentences come between the "TbVin1" identification table and the "TbVin" condition
        // table. The failure message prints the log from the table to the first sentence.
        const qsizetype at = with.indexOf(expected[0]);
        const qsizetype table = with.indexOf(QRegularExpression(QStringLiteral("^InsertTable \"TbVin1\" .*")));
        const qsizetype condition = with.indexOf(QRegularExpression(QStringLiteral("^InsertTable \"TbVin\" .*")));
        QVERIFY(table > 0 && condition > 0);
        QVERIFY2(at > table && at < condition, qPrintable(with.mid(table, at - table + 1).join(u'\n')));
    }
}

// The identification sentences continue the inspection sentence's paragraph after a blank, whether or not the
// inspection sentence is written: "гр. Петренко А.В. В общем случае".
void TestReportBuilder::blankAfterTheInspectionSentence_data()
{
    QTest::addColumn<bool>("inspection");
    QTest::addColumn<QString>("persons");
    QTest::newRow("persons present") << true << "гр. Петренко П.П.";
    QTest::newRow("nobody present") << true << "";
    QTest::newRow("no inspection sentence") << false << "";
}

void TestReportBuilder::blankAfterTheInspectionSentence()
{
    QFETCH(bool, inspection);
    QFETCH(QString, persons);
    Build b(QStringLiteral("market"));
    // The inspection flag is set from the row, and the persons present may be empty.
    b.demo.data.osmotr_ins = inspection;
    b.demo.data.prisut = persons;
    const QStringList log = b.log();
    // The item before "В общем случае" must end its text with ". " inside the quotes and stay in
    // the justified paragraph, whether or not the inspection sentence is written. When persons are
    // given, they appear in it followed by a blank.
    const qsizetype general = log.indexOf(QRegularExpression(QStringLiteral("^AddItem \"В общем случае.*")));
    QVERIFY(general > 0);
    const QString before = log[general - 1];
    QVERIFY2(before.endsWith(QStringLiteral(". \" 0 %1").arg(ps::Justify)), qPrintable(before));
    if (!persons.isEmpty()) {
        QVERIFY2(before.contains(persons + u' '), qPrintable(before));
    }
}

// The conclusion names the vehicle as the question does: a ticked item without a value is left out with its label;
// the plate keeps its blank for the hand.
void TestReportBuilder::conclusionLeavesOutEmptyValues()
{
    Build b(QStringLiteral("market"));
    QuestionRecord& q = b.demo.data.Question;
    VehicleRecord& v = b.demo.data.Vehicle;
    // Ticks items 0, 1, 4, 5 and 8. The plate is emptied, the chassis number is a single space,
    // and the frame number and owner are emptied.
    q.aipm = {};
    for (int i : {0, 1, 4, 5, 8}) {
        q.aipm[static_cast<size_t>(i)] = true;
    }
    v.aiGosNomer = QString();
    v.aiNomSh = QStringLiteral(" ");
    v.aiNomRa = QString();
    v.aiVladel = QString();
    const QStringList log = b.log();
    const qsizetype at =
        log.indexOf(QRegularExpression(QStringLiteral("^AddItem \"Рыночная стоимость .*на дату оценки.*")));
    QVERIFY(at > 0);
    // The empty plate keeps its row of underscores and is followed by the VIN. A chassis number of
    // only a space counts as having no value, so its label is left out like the frame and owner.
    QVERIFY2(log[at].contains(QStringLiteral("регистрационный номер _______________, идентификационный номер (VIN) ") +
                              v.aiVin.str() + QStringLiteral(" на дату оценки")),
             qPrintable(log[at]));
    QVERIFY(!log[at].contains(QStringLiteral("номер шасси")));
    QVERIFY(!log[at].contains(QStringLiteral("номер рамы")));
    QVERIFY(!log[at].contains(QStringLiteral("владелец")));
}

void TestReportBuilder::newCaseStatesNoInspectionOfTheSample_data()
{
    QTest::addColumn<bool>("ukrainian");
    QTest::addColumn<QString>("recorded");
    // Each row gives the one line that must appear once the date and place are recorded: text
    // style 0 and paragraph style 4, in that row's language.
    QTest::newRow("ru") << false << "AddItem \"Осмотр проводился 1 сентября 2011 года в гараже. \" 0 4";
    QTest::newRow("uk") << true << "AddItem \"Огляд проводився 1 вересня 2011 року у гаражі. \" 0 4";
}

// New after the sample: the conclusion states no inspection of the sample's (date, wording, persons present) and
// the build names the date as missing; once a date is recorded, only what was recorded is stated.
void TestReportBuilder::newCaseStatesNoInspectionOfTheSample()
{
    QFETCH(bool, ukrainian);
    QFETCH(QString, recorded);
    const test::MessageLanguage language(ukrainian);
    Build b(QStringLiteral("market"), kKindExpertConclusion, ukrainian);
    if (ukrainian) {
        b.inputs.dictionary = ukrainianDictionary();
    }
    CaseState& c = b.demo.data;
    // Persons, date and lighting are taken before NewCase, so the test can check afterwards that
    // none of them is still printed.
    const QString persons = c.prisut.str();
    const QString date = FormatDate(c.Question.dateOsmotr);
    const QString lighting = c.Osvech.str();
    QVERIFY(b.log().join(u'\n').contains(persons));
    QVERIFY(!InspectionDateMissing(c));

    // After NewCase the inspection date counts as missing. The rebuilt log must contain none of
    // the old inspection details, neither inspection phrase and no "1899".
    NewCase(c);
    QVERIFY(InspectionDateMissing(c));
    const QString after = b.log().join(u'\n');
    const QString longDate = ukrainian ? QStringLiteral("12 серпня 2011") : QStringLiteral("12 августа 2011");
    // Pins the demo's inspection date, so the long forms above are the ones this date would print.
    QCOMPARE(date, QStringLiteral("12.08.2011"));
    for (const QString& gone : {persons, longDate, lighting, QStringLiteral("Осмотр проводился"),
                                QStringLiteral("Огляд проводився"), QStringLiteral("1899")}) {
        QVERIFY2(!after.contains(gone), qPrintable(gone));
    }

    // Once a date and place are recorded, the date no longer counts as missing, and the log states
    // exactly the recorded sentence.
    c.Question.dateOsmotr = DaysFromDate(QDate(2011, 9, 1));
    c.territo = ukrainian ? QStringLiteral("у гаражі") : QStringLiteral("в гараже");
    QVERIFY(!InspectionDateMissing(c));
    const QStringList log = b.log();
    QVERIFY2(log.contains(recorded), qPrintable(log.filter(QStringLiteral("2011")).join(u'\n')));
}

// The conclusion cites the methodology and the bulletin by the numbers they have in the case's own literature list;
// a list without the methodology keeps the wording's number and the build names the source as missing.
void TestReportBuilder::citationsFollowTheLiteratureList()
{
    // Moves the entry whose title holds `key` to position `to` (from 0) of both lists; every entry listed.
    const auto move = [](CaseState& c, const QString& key, int to) {
        qsizetype from = -1;
        // The loop does not stop at a match, so when several titles hold the key, the last one is
        // moved.
        for (qsizetype i = 0; i < c.LiteratureFull.size(); ++i) {
            if (c.LiteratureFull[i].contains(key)) {
                from = i;
            }
        }
        QVERIFY(from >= 0);
        // Both lists move together, so the full and short titles keep the same index.
        c.LiteratureFull.move(from, to);
        c.LiteratureShort.move(from, to);
        // Ticks every entry: with n entries, (1 << n) − 1 sets bits 0 to n−1, so 6 entries give
        // 0x3F.
        c.ai_Litra = (1 << c.LiteratureFull.size()) - 1;
        c.Options.WithoutExplanations = false;
    };
    Build market(QStringLiteral("market"));
    move(market.demo.data, QStringLiteral("Tarvelin"), 4);
    move(market.demo.data, QStringLiteral("Методик"), 3);
    // Citations count from 1, so the methodology at index 3 is cited as [4, …]. The other moved
    // entry ends at index 4 and is cited as the bulletin [5, …].
    QCOMPARE(CitedSourcesOf(market.demo.data).methodology, 4);
    QCOMPARE(CitedSourcesOf(market.demo.data).bulletin, 5);
    const QString text = market.log().join(u'\n');
    for (const QString& citation : {QStringLiteral("[4, п.7.9]"), QStringLiteral("[5, таб.5]"),
                                    QStringLiteral("[4, п.7.25]"), QStringLiteral("[4, п.8.2]")}) {
        QVERIFY2(text.contains(citation), qPrintable(citation));
    }
    // The citation numbers from before the moves must be gone everywhere, and no introduction
    // source counts as missing.
    QVERIFY(!text.contains(QStringLiteral("[1, п.7.9]")) && !text.contains(QStringLiteral("[2, таб.5]")));
    QVERIFY(!MissingIntroduction(market.demo.data).any());

    // The customs note of an old vehicle quotes the handbook by page.
    market.demo.data.LiteratureFull.insert(
        1, QStringLiteral("Пособие по оценке стоимости колесных транспортных средств."));
    market.demo.data.LiteratureShort.insert(1, QStringLiteral("Пособие по оценке"));
    market.demo.data.ai_Litra = (1 << market.demo.data.LiteratureFull.size()) - 1;
    market.demo.data.Question.aiMarked = true;
    QVERIFY(market.log().join(u'\n').contains(QStringLiteral("Согласно пункта 3.2 [2, стр. 15]")));
    QVERIFY(!MissingIntroduction(market.demo.data).any());
    // Clearing bit 1 unticks the handbook, so it is named as a missing source while it is still in
    // the list.
    market.demo.data.ai_Litra &= ~(1 << 1);
    QVERIFY(MissingIntroduction(market.demo.data).handbook);
    QCOMPARE(IntroductionGapsText(MissingIntroduction(market.demo.data)),
             QStringLiteral("пособие по оценке в списке литературы"));

    Build loss(QStringLiteral("loss"));
    // Moving the methodology to index 5 makes the ВТВ sentence cite it as [6].
    move(loss.demo.data, QStringLiteral("Методик"), 5);
    const QStringList log = loss.log();
    QVERIFY(contains(log, item(QStringLiteral("Х – коэффициент ВТВ, который определяется согласно приложению 2 [6] по "
                                              "соотношениям «А» и «В»."),
                               ts::Normal, ps::Justify)));

    // Without the methodology in the list: named, and the wording's number stays.
    loss.demo.data.LiteratureFull.removeAt(5);
    loss.demo.data.LiteratureShort.removeAt(5);
    QVERIFY(MissingIntroduction(loss.demo.data).methodology);
    QVERIFY(!MissingIntroduction(loss.demo.data).bulletin); // a loss of value cites no bulletin
    QCOMPARE(IntroductionGapsText(MissingIntroduction(loss.demo.data)), QStringLiteral("методика в списке литературы"));
    QVERIFY(loss.log().join(u'\n').contains(QStringLiteral("приложению 2 [3]")));
}

// A price from offers: the sentence, the table with every offer and why it counts or not, the line of the mean
// with the figures (and the discount), the ads' appendix with the picture's SHA-256; in both languages.
void TestReportBuilder::offersInTheConclusion()
{
    // The same offers check runs in both languages, with the Ukrainian dictionary in the Ukrainian
    // pass. The figures in the mean's line are the same in both.
    for (const bool ukrainian : {false, true}) {
        Build b(QStringLiteral("market"), kKindResearchConclusion, ukrainian);
        if (ukrainian) {
            b.inputs.dictionary = ukrainianDictionary();
        }
        priceFromOffers(b, 10);
        const QString log = b.log().join(u'\n');
        // (100000 + 109800 + 120000) / 3 less 10 %.
        QVERIFY2(log.contains(QStringLiteral("Сд = (Ц1 + … + ЦN) / N · (1 – Т/100) = (100000.00 + 109800.00 + "
                                             "120000.00) / 3 · (1 – 10/100) = 98940.00 грн.")),
                 qPrintable(log));
        // Of the five offers, three count. The two left out are listed with their reasons, one
        // after an accident and one of another year.
        QVERIFY(log.contains(QStringLiteral("InsertTable \"TbOffers\"")));
        QVERIFY(log.contains(ukrainian ? QStringLiteral("не враховано: после ДТП")
                                       : QStringLiteral("не учтено: после ДТП")));
        QVERIFY(log.contains(ukrainian ? QStringLiteral("не враховано: інший рік випуску")
                                       : QStringLiteral("не учтено: другой год выпуска")));
        QVERIFY(
            log.contains(ukrainian ? QStringLiteral("Відомості про аналоги") : QStringLiteral("Сведения об аналогах")));
        // The appendix prints the hex SHA-256 of the first offer's picture, computed here from the
        // same bytes.
        QVERIFY(log.contains(
            QStringLiteral("SHA-256: ") +
            QString::fromLatin1(
                QCryptographicHash::hash(b.demo.data.Offers.items[0].picture, QCryptographicHash::Sha256).toHex())));
        // When the offers set the price, the bulletin's average-price paragraph and its equipment
        // correction are both left out.
        QVERIFY(!log.contains(ukrainian ? QStringLiteral("середня по Україні ціна продажу")
                                        : QStringLiteral("средняя по Украине цена продажи")));
        // The bulletin's equipment correction does not follow the offers' price.
        QVERIFY(!log.contains(ukrainian ? QStringLiteral("коригування КТЗ за комплектністю")
                                        : QStringLiteral("корректировка КТС по комплектности")));
    }
    // Without the take-over the bulletin's paragraph stands and nothing of the offers shows.
    Build plain(QStringLiteral("market"));
    priceFromOffers(plain);
    // The offers stay in the case, but the price is no longer taken from them. The bulletin's
    // paragraph returns, and the offers table and appendix are gone.
    plain.demo.data.Offers.priceTaken = false;
    const QString log = plain.log().join(u'\n');
    QVERIFY(log.contains(QStringLiteral("средняя по Украине цена продажи")));
    QVERIFY(!log.contains(QStringLiteral("TbOffers")));
    QVERIFY(!log.contains(QStringLiteral("Сведения об аналогах")));
}

// Runs the slots under a QCoreApplication, with no GUI: every build here writes to a
// RecordingSink.
QTEST_GUILESS_MAIN(TestReportBuilder)
#include "tst_report_builder.moc"
