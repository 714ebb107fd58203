// Tests of the market-value arithmetic: Сср by each formula, С, Сдод, К, the loss of commodity value,
// the default mileage and the label texts.
#include "support/test_support.h"
#include "valuation/market_value.h"

#include <QFile>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace qvx;

namespace {

// A band of the Х table file: "20-33" from 20 below 33, "65-" from 65 without an end, "-50" below 50.
struct Band {
    double from = 0;
    double below = std::numeric_limits<double>::infinity();
};

Band bandOf(const QString& text)
{
    Band band;
    const qsizetype dash = text.indexOf(u'-');
    if (dash > 0) {
        band.from = text.left(dash).toDouble();
    }
    if (dash + 1 < text.size()) {
        band.below = text.mid(dash + 1).toDouble();
    }
    return band;
}

// Two values inside a band: its lower end (a hundredth for a band from 0, since 0 gives no Х) and just below its
// upper end (ten times the lower end for a band without one).
QList<double> inside(const Band& band)
{
    return {band.from > 0 ? band.from : 0.01, std::isinf(band.below) ? band.from * 10 : band.below - 0.001};
}

// A value in the middle of a band.
double middle(const Band& band)
{
    return std::isinf(band.below) ? band.from + 15 : (band.from + band.below) / 2;
}

} // namespace

Q_DECLARE_METATYPE(Band)

class TestMarketValue : public QObject {
    Q_OBJECT

private slots:
    void averageMarketValue_data();
    void averageMarketValue();
    void labels();
    void marketValue_data();
    void marketValue();
    void roundToKopecks_data();
    void roundToKopecks();
    void inputsOfTheCase();
    void quantizeK_data();
    void quantizeK();
    void spinBoxValue();
    void utsTableBoundaries_data();
    void utsTableBoundaries();
    void utsTableCellByCell_data();
    void utsTableCellByCell();
    void lossOfValue();
    void lossOfValueWorkedByHand_data();
    void lossOfValueWorkedByHand();
    void lossOfValueGuards_data();
    void lossOfValueGuards();
    void mileage();
    void sv1Rows();
};

void TestMarketValue::averageMarketValue_data()
{
    QTest::addColumn<int>("formula");
    QTest::addColumn<double>("used");
    QTest::addColumn<double>("fresh");
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("kz");
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("ssr");
    QTest::newRow("0: 40000 x 1.03") << 0 << 40000.0 << 0.0 << 100.0 << 1.0 << 1.03 << 0.0 << 41200.0;
    QTest::newRow("0: with М") << 0 << 31959.2 << 0.0 << 0.0 << 0.0 << 0.97 << 1500.0 << 32500.42;
    QTest::newRow("1: Г 100, Кз 1 is Цн x К + М") << 1 << 0.0 << 250000.0 << 100.0 << 1.0 << 1.03 << 100.0 << 257600.0;
    QTest::newRow("1: 10000 x 1 x 75%") << 1 << 0.0 << 10000.0 << 75.0 << 1.0 << 1.0 << 0.0 << 7500.0;
    QTest::newRow("1: Кз 0.85, К 0.97") << 1 << 0.0 << 123456.78 << 63.4 << 0.85 << 0.97 << 0.0 << 64534.93;
    QTest::newRow("2 as 0") << 2 << 20000.0 << 999.0 << 50.0 << 0.5 << 1.0 << 0.0 << 20000.0;
    QTest::newRow("3 as 1") << 3 << 999.0 << 20000.0 << 50.0 << 1.0 << 1.0 << 10.0 << 10010.0;
    // Halves of a kopeck go to the even kopeck: 0.125 is exact, 0.375 too.
    QTest::newRow("tie down to even") << 0 << 0.125 << 0.0 << 0.0 << 0.0 << 1.0 << 0.0 << 0.12;
    QTest::newRow("tie up to even") << 0 << 0.375 << 0.0 << 0.0 << 0.0 << 1.0 << 0.0 << 0.38;
    QTest::newRow("zero") << 1 << 0.0 << 0.0 << 0.0 << 0.0 << 1.0 << 0.0 << 0.0;
    QTest::newRow("extreme") << 0 << 9999999.99 << 0.0 << 0.0 << 0.0 << 1.03 << 9999999.0 << 20299998.99;
}

void TestMarketValue::averageMarketValue()
{
    QFETCH(int, formula);
    QFETCH(double, used);
    QFETCH(double, fresh);
    QFETCH(double, g);
    QFETCH(double, kz);
    QFETCH(double, k);
    QFETCH(double, m);
    QFETCH(double, ssr);
    const SsrInputs in{formula, used, fresh, g, kz, k, m};
    QCOMPARE(static_cast<double>(AverageMarketValue(in)), ssr);
}

void TestMarketValue::labels()
{
    CurrencyTable rates;
    rates.USD = 40;
    SsrInputs used{0, ToHryvnias(1000, 1, rates), 0, 100, 1, 1.03, 0};
    QCOMPARE(AverageMarketValueLabel(used, AverageMarketValue(used)),
             QStringLiteral("Сср = Сд x К + М = 40000 x 1.03 + 0 = 41200 грн."));
    SsrInputs fresh{1, 0, 10000, 75, 1, 1, 0};
    QCOMPARE(
        AverageMarketValueLabel(fresh, AverageMarketValue(fresh)),
        QStringLiteral("Сср = Цн x Кз x (Г/ 100) x К  + М = 10000.00 x 1.00 x (75.00/100) x1.00 + 0.00 = 7500 грн."));
    MarketValueInputs seven;
    seven.ssr = SsrInputs{0, 7500, 0, 100, 1, 1, 0};
    seven.gk = 5;
    seven.ds = -3;
    QCOMPARE(ValueMarket(seven).cLabel,
             QStringLiteral("С = Сср (1 ± (Гк/100) ± (Дз/100)) ± Сдод = 7500.00 (1 + (5.00/100)- (3.00/100))+0.00 = "
                            "7650.00 грн."));
    QCOMPARE(ValueMarket(seven).ssrLabel, QStringLiteral("Сср = Сд x К + М = 7500 x 1 + 0 = 7500 грн."));
    // Zero Гк and Дз print with a plus; a Сдод just below zero prints as +0.00.
    QCOMPARE(MarketValueLabel(1000, 0, 0, -0.00000005, 1000),
             QStringLiteral("С = Сср (1 ± (Гк/100) ± (Дз/100)) ± Сдод = 1000.00 (1 + (0.00/100)+ (0.00/100))+0.00 = "
                            "1000.00 грн."));
    QVERIFY(
        MarketValueLabel(1000, -7.5, 2, -250, 675).contains(QStringLiteral("(1 - (7.50/100)+ (2.00/100))-250.00 =")));
    QCOMPARE(FormulaCaption(1), QStringLiteral("Сср = Цн x Кз x (Г/ 100) x К  + М"));
    QCOMPARE(ToHryvnias(100, 2, CurrencyTable{8, 0, 0.27, 11}), 1100.0L);
    QCOMPARE(ToHryvnias(100, 3, CurrencyTable{8, 0, 0.25, 11}), 25.0L);
}

// С = (Гк/100 + 1 + Дз/100) x Сср + Сдод with Сср and Сдод rounded to kopecks first and С rounded last; the
// half-kopeck ties of the decimal amounts go to the even kopeck under every formula.
void TestMarketValue::marketValue_data()
{
    QTest::addColumn<int>("formula");
    QTest::addColumn<double>("price"); // Сд (0, 2) or Цн (1, 3), грн
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("gk");
    QTest::addColumn<double>("ds");
    QTest::addColumn<double>("sv1");
    QTest::addColumn<double>("svr");
    QTest::addColumn<double>("ssr");
    QTest::addColumn<double>("sdod");
    QTest::addColumn<double>("c");
    QTest::newRow("plain") << 0 << 7500.0 << 100.0 << 5.0 << -3.0 << 0.0 << 0.0 << 7500.0 << 0.0 << 7650.0;
    QTest::newRow("with Сдод") << 0 << 40000.0 << 100.0 << -12.5 << 10.0 << 500.0 << 2000.0 << 40000.0 << -1500.0
                               << 37500.0;
    QTest::newRow("zeros") << 1 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    // 221083.30 x 0.95 = 210029.135: up to the even 14 (the sample dump truck).
    QTest::newRow("0: Дз tie up") << 0 << 221083.3 << 100.0 << 0.0 << -5.0 << 0.0 << 0.0 << 221083.3 << 0.0
                                  << 210029.14;
    // 100.30 x 0.95 = 95.285: down to the even 28.
    QTest::newRow("0: Гк tie down") << 0 << 100.3 << 100.0 << -5.0 << 0.0 << 0.0 << 0.0 << 100.3 << 0.0 << 95.28;
    // 10001 x 50.5 % = 5050.505: Сср down to the even 50; then x 0.99 = 4999.995: up to 5000.00.
    QTest::newRow("1: Сср tie, Дз tie") << 1 << 10001.0 << 50.5 << 0.0 << -1.0 << 0.0 << 0.0 << 5050.5 << 0.0 << 5000.0;
    // Сдод 100.015: up to the even 02; С from the rounded Сдод.
    QTest::newRow("2: Сдод tie") << 2 << 1000.0 << 100.0 << 0.0 << 0.0 << 100.015 << 0.0 << 1000.0 << 100.02 << 1100.02;
    // 5050.50 x 1.01 = 5101.005: down to the even 00.
    QTest::newRow("3: Гк tie") << 3 << 10001.0 << 50.5 << 1.0 << 0.0 << 0.0 << 0.0 << 5050.5 << 0.0 << 5101.0;
    QTest::newRow("Сдод below zero") << 0 << 1000.0 << 100.0 << 0.0 << 0.0 << 0.0 << 250.005 << 1000.0 << -250.0
                                     << 750.0;
}

void TestMarketValue::marketValue()
{
    QFETCH(int, formula);
    QFETCH(double, price);
    QFETCH(double, g);
    QFETCH(double, gk);
    QFETCH(double, ds);
    QFETCH(double, sv1);
    QFETCH(double, svr);
    QFETCH(double, ssr);
    QFETCH(double, sdod);
    QFETCH(double, c);
    MarketValueInputs in;
    const bool newPrice = formula == kFormulaNewPrice || formula == kFormulaAnalogNew;
    in.ssr = SsrInputs{formula, newPrice ? 0 : price, newPrice ? price : 0, g, 1, 1, 0};
    in.gk = gk;
    in.ds = ds;
    in.sv1 = sv1;
    in.svr = svr;
    const MarketValueResult r = ValueMarket(in);
    QCOMPARE(static_cast<double>(r.ssr), ssr);
    QCOMPARE(static_cast<double>(r.sdod), sdod);
    QCOMPARE(static_cast<double>(r.c), c);
    // The window's label ends with the same С.
    QVERIFY2(r.cLabel.endsWith(QStringLiteral(" = ") + Fixed2(c) + QStringLiteral(" грн.")), qPrintable(r.cLabel));
    QCOMPARE(static_cast<double>(AdditionalAmount(5000, 1200, 300)), 3500.0);
}

void TestMarketValue::roundToKopecks_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("rounded");
    QTest::newRow("exact tie down") << 0.125 << 0.12;
    QTest::newRow("exact tie up") << 0.375 << 0.38;
    // Ties of the decimal amounts that binary fractions miss by a few units of the last place.
    QTest::newRow("0.145") << 0.145 << 0.14;
    QTest::newRow("1.005") << 1.005 << 1.0;
    QTest::newRow("2.675") << 2.675 << 2.68;
    QTest::newRow("-2.675") << -2.675 << -2.68;
    QTest::newRow("-0.125") << -0.125 << -0.12;
    QTest::newRow("not a tie") << 2.6751 << 2.68;
    QTest::newRow("just below a tie") << 2.67499 << 2.67;
    QTest::newRow("large") << 12345678.905 << 12345678.9;
}

void TestMarketValue::roundToKopecks()
{
    QFETCH(double, x);
    QFETCH(double, rounded);
    QCOMPARE(static_cast<double>(RoundToKopecks(x)), rounded);
}

// The case's values as the calculation window's boxes take them.
void TestMarketValue::inputsOfTheCase()
{
    CaseState c;
    c.CurrencyRates = CurrencyTable{7.99, 0, 0.27, 11.25};
    QuestionRecord& v = c.Question;
    v.aiForm = 1;
    v.aiPrice = 17500.004; // two decimals in the box
    v.aiValuta = 2;
    v.aiGodn = 98.46; // one decimal
    v.aiKpr = 0;      // Кз 0 is taken as 1
    v.aiKr = 1.02;    // К snaps to 1.03
    v.aiMzbu = 100;
    v.aiGk = -2;
    v.aiDs = 3;
    v.aiSv1 = 10;
    v.aiSvr = 4;
    v.aiUTS = 1;
    MarketValueInputs in = MarketValueInputsOf(c);
    QCOMPARE(static_cast<double>(in.ssr.newPrice), 196875.0);
    QCOMPARE(static_cast<double>(in.ssr.usedPrice), 0.0);
    QCOMPARE(static_cast<double>(in.ssr.g), 98.5);
    QCOMPARE(static_cast<double>(in.ssr.kz), 1.0);
    QCOMPARE(static_cast<double>(in.ssr.k), 1.03);
    QCOMPARE(static_cast<double>(in.ssr.m), 100.0);
    // By hand: Цн = 17500.00 EUR x 11.25 = 196875; Сср = 196875 x 98.5 x 1 / 100 x 1.03 + 100 = 199839.53125,
    // 199839.53 in kopecks; Сдод = 10 - (4 + 1) = 5; С = (-2/100 + 1 + 3/100) x 199839.53 + 5 = 201842.9253,
    // 201842.93 in kopecks.
    const MarketValueResult r = MarketValueOf(c);
    QCOMPARE(static_cast<double>(r.ssr), 199839.53);
    QCOMPARE(static_cast<double>(r.sdod), 5.0);
    QCOMPARE(static_cast<double>(r.c), 201842.93);
    // A case that keeps the older way of showing Г: 100 - aiA x aiExpl.
    v.aiZnach = 1;
    v.aiA = 5;
    v.aiExpl = 3;
    QCOMPARE(static_cast<double>(MarketValueInputsOf(c).ssr.g), 85.0);
    // Formula 0 in dollars.
    v.aiZnach = 0;
    v.aiForm = 0;
    v.aiPrice = 27670;
    v.aiValuta = 1;
    in = MarketValueInputsOf(c);
    QCOMPARE(static_cast<double>(in.ssr.usedPrice), 221083.3);
    QCOMPARE(static_cast<double>(in.ssr.newPrice), 0.0);
}

void TestMarketValue::quantizeK_data()
{
    QTest::addColumn<double>("typed");
    QTest::addColumn<double>("k");
    QTest::newRow("1") << 1.0 << 1.0;
    QTest::newRow("1.02") << 1.02 << 1.03;
    QTest::newRow("1.06 (a step up from 1.03)") << 1.06 << 1.03;
    QTest::newRow("0.99") << 0.99 << 0.97;
    QTest::newRow("0.94 (a step down)") << 0.94 << 0.97;
    QTest::newRow("11") << 11.0 << 1.0;
    QTest::newRow("12") << 12.0 << 0.97;
    QTest::newRow("1.03") << 1.03 << 1.03;
    QTest::newRow("0.97") << 0.97 << 0.97;
    QTest::newRow("0") << 0.0 << 0.97;
}

void TestMarketValue::quantizeK()
{
    QFETCH(double, typed);
    QFETCH(double, k);
    QCOMPARE(QuantizeMarketCoefficient(typed), k);
    QCOMPARE(QuantizeMarketCoefficient(std::nullopt), 1.0);
}

void TestMarketValue::spinBoxValue()
{
    QCOMPARE(SpinBoxValue(0.125, 2, 0, 5), 0.13); // half away from zero
    QCOMPARE(SpinBoxValue(75.25, 1, 0, 100), 75.3);
    QCOMPARE(SpinBoxValue(150, 1, 0, 100), 100.0);
    QCOMPARE(SpinBoxValue(-3, 2, 0, 9999999), 0.0);
    QCOMPARE(SpinBoxValue(12345678, 2, 0, 9999999), 9999999.0);
    QCOMPARE(SpinBoxValue(std::nan(""), 2, 0.97, 1.03), 0.97);
}

void TestMarketValue::utsTableBoundaries_data()
{
    QTest::addColumn<int>("months");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("x");
    QTest::newRow("2 months: first row") << 2 << 10.0 << 150.0 << 5.5;
    QTest::newRow("3 months: second row") << 3 << 10.0 << 150.0 << 5.0;
    QTest::newRow("0 months") << 0 << 65.0 << 49.99 << 4.75;
    QTest::newRow("12 months") << 12 << 19.99 << 130.0 << 4.5;
    QTest::newRow("13 months") << 13 << 20.0 << 129.99 << 4.0;
    QTest::newRow("24 / 33 / 100") << 24 << 33.0 << 100.0 << 4.25;
    QTest::newRow("25 / 44.99 / 99.99") << 25 << 44.99 << 99.99 << 3.5;
    QTest::newRow("48 / 45 / 70") << 48 << 45.0 << 70.0 << 3.5;
    QTest::newRow("49 / 64.99 / 69.99") << 49 << 64.99 << 69.99 << 2.75;
    QTest::newRow("60 / 65 / 50") << 60 << 65.0 << 50.0 << 3.0;
    QTest::newRow("72 / 100 / 1") << 72 << 100.0 << 1.0 << 2.25;
    QTest::newRow("84: last row") << 84 << 10.0 << 10.0 << 0.75;
    QTest::newRow("85: beyond the table") << 85 << 30.0 << 100.0 << 0.0;
    QTest::newRow("A is 0") << 10 << 0.0 << 100.0 << 0.0;
    QTest::newRow("B is 0") << 10 << 30.0 << 0.0 << 0.0;
}

void TestMarketValue::utsTableBoundaries()
{
    QFETCH(int, months);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, x);
    QCOMPARE(static_cast<double>(UtsCoefficient(months, a, b)), x);
}

// Every cell of Х against tests/data/valuation/loss_of_value_x.txt, typed from the methodology's table: at both
// ends of its band of months and of each band of A and B, and once as a whole loss of value in money.
void TestMarketValue::utsTableCellByCell_data()
{
    QTest::addColumn<int>("monthsFrom");
    QTest::addColumn<int>("monthsTo");
    QTest::addColumn<Band>("a");
    QTest::addColumn<Band>("b");
    QTest::addColumn<double>("x");
    const QString path = test::testDataDir() + QStringLiteral("/valuation/loss_of_value_x.txt");
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(path));
    QStringList bBands;
    int cells = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.isEmpty() || fields[0].startsWith(u'#')) {
            continue;
        }
        if (fields[0] == QStringLiteral("B")) {
            bBands = fields.mid(1);
            continue;
        }
        QVERIFY2(fields.size() == 7 && bBands.size() == 5, qPrintable(line));
        const QStringList months = fields[0].split(u'-');
        for (int i = 0; i < 5; ++i) {
            QTest::addRow("%s months, A %s, B %s", qPrintable(fields[0]), qPrintable(fields[1]), qPrintable(bBands[i]))
                << months[0].toInt() << months[1].toInt() << bandOf(fields[1]) << bandOf(bBands[i])
                << fields[2 + i].toDouble();
            ++cells;
        }
    }
    // 9 bands of months, 5 of A, 5 of B: a file cut short would leave cells untested.
    QCOMPARE(cells, 9 * 5 * 5);
}

void TestMarketValue::utsTableCellByCell()
{
    QFETCH(int, monthsFrom);
    QFETCH(int, monthsTo);
    QFETCH(Band, a);
    QFETCH(Band, b);
    QFETCH(double, x);
    for (const int months : {monthsFrom, monthsTo}) {
        for (const double ratioA : inside(a)) {
            for (const double ratioB : inside(b)) {
                const double got = static_cast<double>(UtsCoefficient(months, ratioA, ratioB));
                QVERIFY2(got == x, qPrintable(QStringLiteral("%1 months, A %2, B %3: Х %4 instead of %5")
                                                  .arg(months)
                                                  .arg(ratioA)
                                                  .arg(ratioB)
                                                  .arg(got)
                                                  .arg(x)));
            }
        }
    }
    // In money: С 100000, Свр = A thousand (so A = Свр * 100 / С), Ср = B hundred over Сд·(1-Итс/100) + См of
    // 10000; УТС = (С + Свр) * Х / 100.
    const double svr = middle(a) * 1000;
    const LossOfValueInputs in{100000, svr, middle(b) * 100, 7000, 3000, double((monthsFrom + monthsTo) / 2)};
    const LossOfValueResult r = LossOfValue(in);
    QCOMPARE(static_cast<double>(r.x), x);
    QCOMPARE(static_cast<double>(r.uts), (100000 + svr) * x / 100);
}

void TestMarketValue::lossOfValue()
{
    const LossOfValueInputs in{100000, 25000, 20000, 15000, 5000, 10};
    const LossOfValueResult r = LossOfValue(in);
    QCOMPARE(static_cast<double>(r.a), 25.0);
    QCOMPARE(static_cast<double>(r.b), 100.0);
    QCOMPARE(static_cast<double>(r.x), 4.25);
    QCOMPARE(static_cast<double>(r.uts), 5312.5);
    QCOMPARE(RatioText(r.a), QStringLiteral("0.250"));
    QCOMPARE(RatioText(r.b), QStringLiteral("1.000"));
    QCOMPARE(LossOfValueLabel(in, r),
             QStringLiteral("Таким образом, УТС = (С + Свр)·Х/100 = (100000.00 + 25000.00)·4.25/100 = 5312.50 грн."));
    {
        const test::MessageLanguage ukrainian(true);
        QVERIFY(LossOfValueLabel(in, r).startsWith(QStringLiteral("Таким чином, ВТВ = (С + Свр)·Х/100 = (")));
    }
    // Months are rounded to whole ones, halves to even: 12.5 months is 12.
    LossOfValueInputs half = in;
    half.months = 12.5;
    QCOMPARE(static_cast<double>(LossOfValue(half).x), 4.25);
    half.months = 13.5;
    QCOMPARE(static_cast<double>(LossOfValue(half).x), 4.0);
}

// Whole losses of value worked by hand, through the case's fields as the calculation window keeps them.
void TestMarketValue::lossOfValueWorkedByHand_data()
{
    QTest::addColumn<double>("c");      // С
    QTest::addColumn<double>("svr");    // Свр
    QTest::addColumn<double>("sr");     // Ср
    QTest::addColumn<double>("sdWear"); // Сд·(1-Итс/100)
    QTest::addColumn<double>("sm");     // См
    QTest::addColumn<int>("months");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("uts");
    QTest::addColumn<QString>("label");
    // A = 40000 * 100 / 100000 = 40 (33 <= A < 45); B = 6000 / (8000 + 2000) * 100 = 60 (50 <= B < 70);
    // 40 months (37-48): Х = 3; УТС = (100000 + 40000) * 3 / 100 = 4200.
    QTest::newRow("40 months, A 40, B 60")
        << 100000.0 << 40000.0 << 6000.0 << 8000.0 << 2000.0 << 40 << 3.0 << 4200.0
        << "Таким образом, УТС = (С + Свр)·Х/100 = (100000.00 + 40000.00)·3.00/100 = 4200.00 грн.";
    // Every lower end at once: A = 52000 * 100 / 80000 = 65 (A >= 65); B = 13000 / 10000 * 100 = 130 (B >= 130);
    // 84 months, the last row (73-84): Х = 3.5; УТС = 132000 * 3.5 / 100 = 4620.
    QTest::newRow("84 months, A 65, B 130")
        << 80000.0 << 52000.0 << 13000.0 << 8000.0 << 2000.0 << 84 << 3.5 << 4620.0
        << "Таким образом, УТС = (С + Свр)·Х/100 = (80000.00 + 52000.00)·3.50/100 = 4620.00 грн.";
    // Just below the ends: A = 9999.50 * 100 / 50000 = 19.999 (A < 20); B = 4999.99 / 5000 * 100 = 99.9998
    // (70 <= B < 100); 3 months (3-6): Х = 4; УТС = 59999.50 * 4 / 100 = 2399.98.
    QTest::newRow("3 months, A 19.999, B 99.9998")
        << 50000.0 << 9999.5 << 4999.99 << 5000.0 << 0.0 << 3 << 4.0 << 2399.98
        << "Таким образом, УТС = (С + Свр)·Х/100 = (50000.00 + 9999.50)·4.00/100 = 2399.98 грн.";
    // A = 7777.77 * 100 / 33333.33 = 23.33 (20 <= A < 33); B = 1000 / 1500 * 100 = 66.67 (50 <= B < 70);
    // 18 months (13-24): Х = 3.25; УТС = 41111.10 * 3.25 / 100 = 1336.11075, 1336.11 in kopecks.
    QTest::newRow("18 months, kopecks")
        << 33333.33 << 7777.77 << 1000.0 << 1500.0 << 0.0 << 18 << 3.25 << 1336.11
        << "Таким образом, УТС = (С + Свр)·Х/100 = (33333.33 + 7777.77)·3.25/100 = 1336.11 грн.";
    // 85 months: past the table, no loss of value.
    QTest::newRow("85 months") << 100000.0 << 40000.0 << 6000.0 << 8000.0 << 2000.0 << 85 << 0.0 << 0.0
                               << "Таким образом, УТС = (С + Свр)·Х/100 = (100000.00 + 40000.00)·0.00/100 = 0.00 грн.";
}

void TestMarketValue::lossOfValueWorkedByHand()
{
    QFETCH(double, c);
    QFETCH(double, svr);
    QFETCH(double, sr);
    QFETCH(double, sdWear);
    QFETCH(double, sm);
    QFETCH(int, months);
    QFETCH(double, x);
    QFETCH(double, uts);
    QFETCH(QString, label);
    CaseState state;
    QuestionRecord& v = state.Question;
    v.aiUTSSo = c;
    v.aiUTSVR = svr;
    v.aiUTSRR = sr;
    v.aiUTSDE = sdWear;
    v.aiUTSMa = sm;
    v.aiUTSme = months;
    const LossOfValueResult r = LossOfValueOf(state);
    QCOMPARE(static_cast<double>(r.x), x);
    QCOMPARE(static_cast<double>(r.uts), uts);
    QCOMPARE(LossOfValueLabel(LossOfValueInputsOf(state), r), label);
    QCOMPARE(StoredResultsOf(state).uts, uts);
}

void TestMarketValue::lossOfValueGuards_data()
{
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("sdWear");
    QTest::addColumn<double>("sm");
    QTest::addColumn<double>("months");
    QTest::newRow("С is 0") << 0.0 << 15000.0 << 5000.0 << 10.0;
    QTest::newRow("no parts, no materials") << 100000.0 << 0.0 << 0.0 << 10.0;
    QTest::newRow("85 months") << 100000.0 << 15000.0 << 5000.0 << 85.0;
    QTest::newRow("parts cancel materials") << 100000.0 << 5000.0 << -5000.0 << 10.0;
}

void TestMarketValue::lossOfValueGuards()
{
    QFETCH(double, c);
    QFETCH(double, sdWear);
    QFETCH(double, sm);
    QFETCH(double, months);
    const LossOfValueInputs in{c, 25000, 20000, sdWear, sm, months};
    const LossOfValueResult r = LossOfValue(in);
    QCOMPARE(static_cast<double>(r.x), 0.0);
    QCOMPARE(static_cast<double>(r.uts), 0.0);
    const QString label = LossOfValueLabel(in, r);
    QVERIFY(!label.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
    QVERIFY(!label.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    QVERIFY(!RatioText(r.a).contains(QStringLiteral("nan"), Qt::CaseInsensitive));
}

void TestMarketValue::mileage()
{
    QCOMPARE(NormAnnualMileageByDisplacement(999, false), 9000);
    QCOMPARE(NormAnnualMileageByDisplacement(1000, false), 12000);
    QCOMPARE(NormAnnualMileageByDisplacement(1599, true), 14000);
    QCOMPARE(NormAnnualMileageByDisplacement(2299, true), 18000);
    QCOMPARE(NormAnnualMileageByDisplacement(2300, false), 21000);
    QCOMPARE(NormAnnualMileageByDisplacement(2500, false), 0);
    QCOMPARE(NormAnnualMileageByDisplacement(2500, true), 0);
    // 5 years 6 months at 18 thousand km a year.
    QCOMPARE(DefaultMileageByBulletin(5, 6, 18, false), 99000);
    QCOMPARE(DefaultMileageByBulletin(5, 6, 18, true), 0);
    QCOMPARE(DefaultMileageByBulletin(0, 0.5, 15, false), 625);
    // Activation rules: kinds above 4 take no mileage; a mileage already set stays; B_Probeg, then displacement.
    QCOMPARE(AcceptedMileageOnActivation(50000, 5, false, 0, 1600, false, 4), 0);
    QCOMPARE(AcceptedMileageOnActivation(50000, 0, false, 90000, 1600, false, 4), 50000);
    QCOMPARE(AcceptedMileageOnActivation(0, 0, false, 90000.5, 1600, false, 4), 90000);
    QCOMPARE(AcceptedMileageOnActivation(0, 0, false, 0.4, 1600, false, 4), 64000);
    QCOMPARE(AcceptedMileageOnActivation(0, 1, false, 0, 2000, true, 3), 54000);
    QCOMPARE(AcceptedMileageOnActivation(0, 0, true, 90000, 1600, false, 4), 0);
    // The edges from both sides: kinds up to 4 take a mileage, from 5 none; B_Probeg counts from above 0.5 km;
    // the customs-free mark from above 10 years.
    QCOMPARE(AcceptedMileageOnActivation(0, 4, false, 90000, 1600, false, 4), 90000);
    QCOMPARE(AcceptedMileageOnActivation(0, 5, false, 90000, 1600, false, 4), 0);
    QCOMPARE(AcceptedMileageOnActivation(0, 6, false, 90000, 1600, false, 4), 0);
    QCOMPARE(AcceptedMileageOnActivation(0, 0, false, 0.5, 1600, false, 4), 64000);
    QCOMPARE(AcceptedMileageOnActivation(0, 0, false, 0.6, 1600, false, 4), 1);
    QVERIFY(!CustomsFreeMarkAllowed(9.9));
    QVERIFY(!CustomsFreeMarkAllowed(10));
    QVERIFY(CustomsFreeMarkAllowed(10.1));
    QVERIFY(CustomsFreeMarkAllowed(10.5));
}

void TestMarketValue::sv1Rows()
{
    // Гi = 9000 / 10000 = 90 %, Г = 40 %: 1234.57 * 50 / 100 (stored just below 617.285), rounded to kopecks.
    QCOMPARE(static_cast<double>(*Sv1RowAmount(1234.57, 9000, 10000, 40)), 617.28);
    QCOMPARE(static_cast<double>(*Sv1RowAmount(24691.34, 10000, 10000, 0)), 24691.34); // no exponent text
    QCOMPARE(static_cast<double>(*Sv1RowAmount(1000, 5000, 10000, 60)), -100.0);
    QVERIFY(!Sv1RowAmount(1000, 5000, 0, 60)); // a zero new price cannot be divided by
}

QTEST_GUILESS_MAIN(TestMarketValue)
#include "tst_market_value.moc"
