// Tests of quorvex-cli coeff through the built tool: a table of invocations with their lines, messages and exit
// codes (run under the users' locale too, where every number must still have its ".").
#include "support/test_support.h"

#include <QtTest>

class TestCoeffCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void invocations_data();
    void invocations();
};

// Checked once before the table runs, so a missing build fails with one clear message rather than
// with a run error in every row.
void TestCoeffCli::initTestCase()
{
    QVERIFY2(QFileInfo(qvx::test::cliPath()).isExecutable(), "quorvex-cli is not built");
}

// Each row holds the arguments given after the tool's name, the exit code, the whole standard
// output and a piece that standard error must contain. Across the rows, exit 0 carries a result,
// exit 1 a computation stopped with a message on standard error, and exit 2 a refused command
// line.
void TestCoeffCli::invocations_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out"); // the whole standard output
    QTest::addColumn<QString>("err"); // a part of the standard error

    // g and gk are prefixes joined to each row's own options, so the rows differ only in what
    // follows the coefficient's name.
    const QStringList g = {"coeff", "g"};
    const QStringList gk = {"coeff", "gk"};
    // The used analog 4000 in currency 1 at --usd 40 becomes 160000, and the new analog 200000 in
    // currency 0 is taken as given. 160000*100/200000 gives Г 80, and the formula line is printed
    // under lblFormula5.
    QTest::newRow("g formula 5") << g + QStringList{"--years",      "5",        "--analog-used", "4000:1",
                                                    "--analog-new", "200000:0", "--usd",         "40"}
                                 << 0 << "Г: 80\ntable6: no\nminus2: no\nlblFormula5: =160000*100/200000=80\n"
                                 << "";
    // 300 and 10000, both in currency 0, give 300*100/10000 = 3, and the expected Г is that 3
    // unchanged.
    QTest::newRow("g formula 5 below the floor")
        << g + QStringList{"--way", "formula5", "--years", "0", "--analog-used", "300:0", "--analog-new", "10000:0"}
        << 0 << "Г: 3\ntable6: no\nminus2: no\nlblFormula5: =300*100/10000=3\n"
        << "";
    // Without --analog-new the formula has no Цна: exit 1, nothing on standard output, and the
    // message line on standard error.
    QTest::newRow("g formula 5 without Цна") << g + QStringList{"--years", "5"} << 1 << ""
                                             << "message: Не установлено значение Цна";
    // --lang uk changes only the message text; the exit code and the empty output stay the same.
    QTest::newRow("g formula 5 without Цна, Ukrainian") << g + QStringList{"--years", "5", "--lang", "uk"} << 1 << ""
                                                        << "message: Не встановлено значення Цна";
    // Zero whole years with 5.7 months gives table 6's 99, and with a March conclusion the output
    // shows the reduction of 2, so Г is 97.
    QTest::newRow("g table 6 with the reduction")
        << g + QStringList{"--years", "0", "--months", "5.7", "--conclusion", "15.03.2011"} << 0
        << "Г: 97\ntable6: 99\nminus2: yes\n"
        << "";
    // A December conclusion for a foreign vehicle of 5 months gives 99 from table 6 and no
    // reduction.
    QTest::newRow("g table 6 in December")
        << g + QStringList{"--years", "0", "--months", "5", "--conclusion", "01.12.2011", "--origin", "foreign"} << 0
        << "Г: 99\ntable6: 99\nminus2: no\n"
        << "";
    // The bulletin way depends on years and kind: a car of 12 years gives 24, and a truck of kind
    // 1 and 10000 kg at 13 years gives 12.
    QTest::newRow("g bulletin, car 12 years")
        << g + QStringList{"--way", "bulletin", "--years", "12"} << 0 << "Г: 24\ntable6: no\nminus2: no\n"
        << "";
    QTest::newRow("g bulletin, truck 13 years")
        << g + QStringList{"--way", "bulletin", "--years", "13", "--kind", "1", "--mass", "10000"} << 0
        << "Г: 12\ntable6: no\nminus2: no\n"
        << "";
    // Kind 7 has no bulletin value, so the run ends with exit 1 and a message that names appendix
    // 5.
    QTest::newRow("g bulletin, scooter") << g + QStringList{"--way", "bulletin", "--years", "5", "--kind", "7"} << 1
                                         << ""
                                         << "приложения 5";
    // --button takes the rb form here and a bare number in the next row, where button 14 with
    // --dopmassa 3 and a foreign origin is expected to give 28.2.
    QTest::newRow("g appendix 5, B1 13 years")
        << g + QStringList{"--way", "appendix5", "--years", "13", "--button", "rb01"} << 0
        << "Г: 22\ntable6: no\nminus2: no\n"
        << "";
    QTest::newRow("g appendix 5, truck trailer")
        << g + QStringList{"--way", "appendix5", "--years", "11",         "--button",
                           "14",    "--origin",  "foreign", "--dopmassa", "3"}
        << 0 << "Г: 28.2\ntable6: no\nminus2: no\n"
        << "";

    // 135000 km over 5 years is 27000 a year. Against the appendix norm N 22000 for this truck
    // that is 5000 over, which is band 2 and gives Гк -1.5.
    QTest::newRow("gk appendix, truck")
        << gk + QStringList{"--rules", "appendix", "--years", "5",          "--mileage",
                            "135000",  "--kind",   "1",       "--dopmassa", "3"}
        << 0 << "Гк: -1.5\nN: 22000\nY: 5\nprobegSRyear: 27000\nSrPereprobeg: 5000\nband: 2\n"
        << "";
    // 100000 km in 5 years equals the given norm of 20000, so the deviation and Гк are 0. The
    // message for kind 2 still goes to standard output, with exit 0.
    QTest::newRow("gk appendix, foreign dump truck")
        << gk + QStringList{"--rules", "appendix", "--years", "5",     "--mileage", "100000",
                            "--kind",  "2",        "--norm",  "20000", "--origin",  "foreign"}
        << 0
        << "Гк: 0\nN: 20000\nY: 5\nprobegSRyear: 20000\nSrPereprobeg: 0\nband: 0\nmessage: Приложение Методики не "
           "содержит таблиц корректирровки Гк по указанной категории. Воспользуйтесь данными \"Tarvelin\"\n"
        << "";
    // 60000 km in 3 years is 20000 a year, 4000 above N 16000. That deviation falls in column 7 of
    // row 2, which gives Гк -7.
    QTest::newRow("gk bulletin, foreign car")
        << gk + QStringList{"--rules", "bulletin", "--years", "3",        "--mileage",
                            "60000",   "--norm",   "16000",   "--origin", "foreign"}
        << 0 << "Гк: -7\nN: 16000\nY: 3\nprobegSRyear: 20000\nSrPereprobeg: 4000\nrow: 2\ncolumn: 7\n"
        << "";
    // The norm 18000 km starts row 6 of the foreign cars: 184000 km in 8 years is 5000 km a year over (column 9).
    QTest::newRow("gk bulletin, foreign car, N 17999: row 5")
        << gk + QStringList{"--rules", "bulletin", "--years", "8",        "--mileage",
                            "184000",  "--norm",   "17999",   "--origin", "foreign"}
        << 0 << "Гк: -9.2\nN: 17999\nY: 8\nprobegSRyear: 23000\nSrPereprobeg: 5001\nrow: 5\ncolumn: 9\n"
        << "";
    QTest::newRow("gk bulletin, foreign car, N 18000: row 6")
        << gk + QStringList{"--rules", "bulletin", "--years", "8",        "--mileage",
                            "184000",  "--norm",   "18000",   "--origin", "foreign"}
        << 0 << "Гк: -7.9\nN: 18000\nY: 8\nprobegSRyear: 23000\nSrPereprobeg: 5000\nrow: 6\ncolumn: 9\n"
        << "";
    // With --under-one-year the 5000 km are used as the annual figure without scaling by Y 0.5.
    // Because N is 0, all of it counts as over-mileage, which gives row 5, column 10 and Гк -4.
    QTest::newRow("gk bulletin, new domestic car")
        << gk + QStringList{"--rules",   "bulletin", "--years",         "0", "--months", "6",
                            "--mileage", "5000",     "--under-one-year"}
        << 0 << "Гк: -4\nN: 0\nY: 0.5\nprobegSRyear: 5000\nSrPereprobeg: 5000\nrow: 5\ncolumn: 10\n"
        << "";
    // 23500 km in one year against 20000 is 3500 over. For a bus of mileage category 18 the output
    // names row 8 and k 4 instead of a column.
    QTest::newRow("gk bulletin, bus")
        << gk + QStringList{"--rules", "bulletin", "--years", "1", "--mileage",          "23500",
                            "--norm",  "20000",    "--kind",  "3", "--mileage-category", "18"}
        << 0 << "Гк: -2.5\nN: 20000\nY: 1\nprobegSRyear: 23500\nSrPereprobeg: 3500\nrow: 8\nk: 4\n"
        << "";
    // Past its first year a vehicle without a normative mileage gets no Гк (not the largest over-mileage one).
    QTest::newRow("gk bulletin, car without a norm")
        << gk + QStringList{"--rules", "bulletin", "--years", "5", "--mileage", "100000", "--origin", "foreign"} << 1
        << ""
        << "message: Не задан нормативный (среднегодовой) пробег КТС. Без него Гк для КТС старше одного года не "
           "определяется.";
    // A truck without --norm is refused past its first year in the same way as a car.
    QTest::newRow("gk bulletin, truck without a norm")
        << gk + QStringList{"--rules", "bulletin",           "--years", "2", "--mileage", "50000", "--kind",
                            "1",       "--mileage-category", "21"}
        << 1 << ""
        << "message: Не задан нормативный (среднегодовой) пробег КТС. Без него Гк для КТС старше одного года не "
           "определяется.";
    // The bulletin rules do not know category 23, so the run stops with exit 1 and names the
    // category in the message.
    QTest::newRow("gk bulletin, unknown category")
        << gk + QStringList{"--rules", "bulletin", "--years", "5", "--mileage",          "100000",
                            "--norm",  "10000",    "--kind",  "1", "--mileage-category", "23"}
        << 1 << ""
        << "message: неизвестная категория пробега:23";
    // Zero years leaves the annual mileage and the deviation empty and gives Гк 0 with a message,
    // yet exits with 0. Here the message goes to standard output, unlike in the refused rows.
    QTest::newRow("gk without an age") << gk + QStringList{"--rules",   "appendix", "--years", "0",
                                                           "--mileage", "1000",     "--kind",  "1"}
                                       << 0
                                       << "Гк: 0\nN: 22000\nY: 0\nprobegSRyear: \nSrPereprobeg: \nband: 0\nmessage: Не "
                                          "установлен нормативный или фактический пробег.\n"
                                       << "";
    // An empty --model gives zeros for N, row and column, with the message on standard output and
    // exit 0.
    QTest::newRow("gk without a make") << gk + QStringList{"--rules",   "bulletin", "--years", "2",
                                                           "--mileage", "1000",     "--model", ""}
                                       << 0
                                       << "Гк: 0\nN: 0\nY: 2\nprobegSRyear: \nSrPereprobeg: \nrow: 0\ncolumn: 0\n"
                                          "message: Невозможно рассчитывать данные по пробегу автомобиля, если "
                                          "неизвестна его марка\n"
                                       << "";
    // The norm depends on displacement and fuel: 1600 with diesel gives 16000, and 2500 with
    // petrol gives 0.
    QTest::newRow("mileage-norm diesel") << QStringList{"coeff", "mileage-norm", "--displacement",
                                                        "1600",  "--fuel",       "diesel"}
                                         << 0 << "N: 16000\n"
                                         << "";
    QTest::newRow("mileage-norm petrol") << QStringList{"coeff", "mileage-norm", "--displacement",
                                                        "2500",  "--fuel",       "petrol"}
                                         << 0 << "N: 0\n"
                                         << "";

    // Кз from the program's coefficient file; Дз with its rows from the program's body-damage list.
    const QStringList kz = {"coeff", "kz"};
    // Every ds row shares --year 2011, the year that the halving rows below count the vehicle's
    // age to.
    const QStringList ds = {"coeff", "ds", "--year", "2011"};
    // derive's rows pass --p1, --p2 and --p3 as price:currency pairs, in the same form as
    // --analog-used for g.
    const QStringList derive = {"coeff", "derive"};
    // Entry 2:4 takes its own 1.09 and names its section's 1.00 entry at 2:2 as the base, both in
    // base and in the label.
    QTest::newRow("kz entry with its family's base")
        << kz + QStringList{"--choose", "2:4"} << 0
        << "Кз: 1.09\nbase: ВАЗ-2109\nlblKpri: Базовая: ВАЗ-2109, коэфф.= 1.09\n"
        << "";
    // An entry with no base above it takes its Кз and keeps the base model and the label chosen before.
    QTest::newRow("kz above the base: the base before kept")
        << kz + QStringList{"--choose", "2:3", "--choose", "1:1"} << 0
        << "Кз: 0.97\nbase: ВАЗ-2109\nlblKpri: Базовая: ВАЗ-2109, коэфф.= 1.05\n"
        << "";
    // The list prints each section, then its entries with the pair that --choose takes, the name
    // cut to a fixed width, and the coefficient with two decimals.
    QTest::newRow("kz list") << kz + QStringList{"--list"} << 0
                             << "section 1: Легковые ВАЗ, классическое семейство\n"
                                "entry 1:1: ВАЗ-2101 ранних выпусков 0.97\n"
                                "entry 1:2: ВАЗ-2101                 1.00\n"
                                "entry 1:3: ВАЗ-2102 универсал       1.04\n"
                                "entry 1:4: ВАЗ-2103                 1.08\n"
                                "entry 1:5: ВАЗ-2106                 1.12\n"
                                "entry 1:6: ВАЗ-21011                1.02\n"
                                "section 2: Легковые ВАЗ, переднеприводное семейство\n"
                                "entry 2:1: ВАЗ-2108                 0.96\n"
                                "entry 2:2: ВАЗ-2109                 1.00\n"
                                "entry 2:3: ВАЗ-21099                1.05\n"
                                "entry 2:4: ВАЗ-2109 с инжекторным д 1.09\n"
                                "section 3: Легковые ЗАЗ\n"
                                "entry 3:1: ЗАЗ-968М                 0.80\n"
                                "entry 3:2: ЗАЗ-1102 \"Таврия\"        1.00\n"
                                "entry 3:3: ЗАЗ-1103 \"Славута\"       1.07\n"
                                "entry 3:4: ЗАЗ-1105 \"Дана\"          1.03\n"
                                "section 4: Грузовые ГАЗ\n"
                                "entry 4:1: ГАЗ-3302 бортовой        0.94\n"
                                "entry 4:2: ГАЗ-33021                1.00\n"
                                "entry 4:3: ГАЗ-2705 фургон цельноме 1.06\n"
                                "entry 4:4: ГАЗ-3221 микроавтобус    1.11\n"
                             << "";
    // A missing coefficient file is a computation failure (exit 1). Only the "message: " prefix is
    // checked, so the wording of the file error is left open.
    QTest::newRow("kz missing file") << kz + QStringList{"--file", "/nonexistent/pr_koeff.txt", "--list"} << 1 << ""
                                     << "message: ";
    // A pair past the section's last entry is refused as an argument (exit 2), and the error names
    // the option and the value.
    QTest::newRow("kz no such entry") << kz + QStringList{"--choose", "2:9"} << 2 << ""
                                      << "--choose 2:9";
    // With nothing given, every total is 0, increase stays enabled, and only the two heading lines
    // of the factor lists are printed.
    QTest::newRow("ds a new case") << ds << 0
                                   << "Дз: 0\nlblTotal: ИТОГО: 0 %\nsedtCorrozia: 0.000\naiDsCorrozia: 0\n"
                                      "increase: enabled\nDsLines: Факторы повышения стоимости:&&& &&&\n"
                                      "DsLines: Факторы понижения стоимости:&&& &&&\n"
                                   << "";
    // 33 % of damage is capped at 30 with the message; exactly -30 draws no warning.
    QTest::newRow("ds damage capped")
        << ds + QStringList{"--damage", "1,2,13,14,18", "--halve-old", "off"} << 0
        << "message: Величина уменьшения стоимости от коррозионных повреждений не может быть больше 30%.\n"
           "Дз: -30\nlblTotal: ИТОГО: -30 %\nsedtCorrozia: 30.000\naiDsCorrozia: 30\nincrease: enabled\n"
           "DsLines: Факторы повышения стоимости:&&& &&&\nDsLines: Факторы понижения стоимости:&&& &&&\n"
           "DsSummary: Коррозионные повреждения элементов кузова:&&& &&& \nDsSummary: капот&&&10&&& 10\n"
           "DsSummary: крышка багажника&&&10&&& 10\nDsSummary: панель пола&&&5&&&  5\n"
           "DsSummary: лонжерон передний&&&3&&&  3\nDsSummary: крыша&&&5&&&  5\n"
           "DamageList: ТС имеет повреждения кузова капот\nDamageList: крышка багажника\n"
           "DamageList: панель пола\nDamageList: лонжерон передний\nDamageList: крыша\n"
        << "";
    // Off-road use (--down1 3, worth 10) and restored parts (--down2 2, worth 4) add to the 20 of
    // damage items 1 and 2, giving -34. No cap applies because the corrosion share stays at 20, so
    // the message only advises. Each --part adds a restoration line to the damage list.
    QTest::newRow("ds beyond 30 with parts")
        << ds + QStringList{"--down1",     "3",   "--down2", "2",      "--damage", "1,2",
                            "--halve-old", "off", "--part",  "капота", "--part",   "двери"}
        << 0
        << "message: Величина Дс слишком большая. Советуем произвести калькуляцию дополнительного ремонта.\n"
           "Дз: -34\nlblTotal: ИТОГО: -34 %\nsedtCorrozia: 20.000\naiDsCorrozia: 20\nincrease: enabled\n"
           "DsLines: Факторы повышения стоимости:&&& &&&\nDsLines: Факторы понижения стоимости:&&& &&&\n"
           "DsLines: КТС использовался вне дорог общего пользования (не менее 30% пробега)&&&10&&&10\n"
           "DsLines: ТС имеет следы восстановления менее 3 деталей кузова&&&4&&&4\n"
           "DsSummary: Коррозионные повреждения элементов кузова:&&& &&& \nDsSummary: капот&&&10&&& 10\n"
           "DsSummary: крышка багажника&&&10&&& 10\nDamageList: ТС имеет повреждения кузова капот\n"
           "DamageList: крышка багажника\nDamageList: КТС имеет следы восстановления капота\n"
           "DamageList: КТС имеет следы восстановления двери\n"
        << "";
    // A domestic car of 5 years: its increase factors cannot count; the age halves the rows, not the trucks' box.
    QTest::newRow("ds increase disabled")
        << ds + QStringList{"--year-made", "2006",     "--up", "1,5",          "--up-values",
                            "8;;",         "--damage", "21",   "--halve-truck"}
        << 0
        << "Дз: -1.5\nlblTotal: ИТОГО: -1.5 %\nsedtCorrozia: 1.500\naiDsCorrozia: 1.5\nincrease: disabled\n"
           "DsLines: Факторы повышения стоимости:&&& &&&\nDsLines: Факторы понижения стоимости:&&& &&&\n"
           "DsSummary: Повреждения обивки салона:&&& &&& \nDsSummary: обивка сидений&&&3&&&  3\n"
           "DamageList: ТС имеет повреждения кузова обивка сидений\n"
        << "";
    // The box of halving is shown from eight years on: a younger vehicle is refused, one of eight years halved.
    QTest::newRow("ds halve a car of 7 years")
        << ds + QStringList{"--year-made", "2004", "--halve-old", "on"} << 1 << ""
        << "message: Дз уменьшается вдвое только для автомобилей старше 8 лет, а автомобилю 2004 года выпуска в 2011 "
           "году меньше 8 лет.";
    QTest::newRow("ds halve a car of 8 years")
        << ds + QStringList{"--year-made", "2003", "--damage", "21", "--halve-old", "on"} << 0
        << "Дз: -1.5\nlblTotal: ИТОГО: -1.5 %\nsedtCorrozia: 1.500\naiDsCorrozia: 1.5\nincrease: enabled\n"
           "DsLines: Факторы повышения стоимости:&&& &&&\nDsLines: Факторы понижения стоимости:&&& &&&\n"
           "DsSummary: Повреждения обивки салона:&&& &&& \nDsSummary: обивка сидений&&&1.5&&&  3\n"
           "DamageList: ТС имеет повреждения кузова обивка сидений\n"
        << "";
    // --down1 1 is taxi use, worth 10, so Дз is -10, and the total and the headings come out in
    // Ukrainian.
    QTest::newRow("ds Ukrainian")
        << ds + QStringList{"--down1", "1", "--lang", "uk"} << 0
        << "Дз: -10\nlblTotal: УСЬОГО: -10 %\nsedtCorrozia: 0.000\naiDsCorrozia: 0\nincrease: enabled\n"
           "DsLines: Фактори підвищення вартості:&&& &&&\nDsLines: Фактори зниження вартості:&&& &&&\n"
           "DsLines: КТЗ експлуатувався в режимі таксі&&&10&&&10\n"
        << "";
    // Increase item 6 does not exist, so the option is refused as an argument with exit 2.
    QTest::newRow("ds unknown item") << ds + QStringList{"--up", "6"} << 2 << ""
                                     << "--up";
    // At --usd 8 the prices become 24000, 40000 and 32000 hryvnias, and 24000 x 40000 / 32000
    // gives R 30000.
    QTest::newRow("derive dollars at 8") << derive + QStringList{"--p1", "3000:1", "--p2",  "5000:1",
                                                                 "--p3", "4000:1", "--usd", "8"}
                                         << 0 << "R: 30000\nLabel2: 24000 x 40000 / 32000 = 30000 грн.\n"
                                         << "";
    // 5 x 1 / 2 is 2.5, and the expected R is 2: a half rounds to the even neighbour, not upward.
    QTest::newRow("derive tie to even") << derive + QStringList{"--new", "--p1", "5:0", "--p2", "1:0", "--p3", "2:0"}
                                        << 0 << "R: 2\nLabel2: 5 x 1 / 2 = 2 грн.\n"
                                        << "";
    // A zero --p3 is refused by name: Сда' without --new, and Цна' with it, as the next row shows.
    QTest::newRow("derive without Сда'") << derive + QStringList{"--p1", "1:1", "--p2", "1:1", "--p3", "0:1"} << 1 << ""
                                         << "message: Не установлено значение Сда'";
    QTest::newRow("derive without Цна', Ukrainian")
        << derive + QStringList{"--new", "--p1", "1:0", "--p2", "1:0", "--p3", "0:0", "--lang", "uk"} << 1 << ""
        << "message: Не встановлено значення Цна'";
    // Leaving out --p3 entirely is an argument error (exit 2), unlike the exit-1 message for a
    // zero price.
    QTest::newRow("derive without a price") << derive + QStringList{"--p1", "1:0", "--p2", "1:0"} << 2 << ""
                                            << "--p3 is required";

    // Errors at the command level print only this hint, so those rows check for it instead of a
    // specific message.
    const QString usage = QStringLiteral("Try 'quorvex-cli coeff --help'.");
    QTest::newRow("nothing named") << QStringList{"coeff"} << 2 << "" << usage;
    QTest::newRow("unknown coefficient") << QStringList{"coeff", "kx"} << 2 << "" << usage;
    // Option errors name the option. Some rows check the whole phrase, and others check only the
    // option's name.
    QTest::newRow("g without years") << g << 2 << ""
                                     << "--years is required";
    // --years accepts whole numbers only, whereas --months accepts fractions.
    QTest::newRow("g years not whole") << g + QStringList{"--years", "2.5"} << 2 << ""
                                       << "--years";
    QTest::newRow("g unknown origin") << g + QStringList{"--years", "2", "--origin", "local"} << 2 << ""
                                      << "--origin takes domestic|foreign";
    // A price without its :currency part is refused, and so is currency 4 in the next row.
    QTest::newRow("g price without currency") << g + QStringList{"--years", "2", "--analog-used", "5"} << 2 << ""
                                              << "--analog-used";
    QTest::newRow("g currency 4") << g + QStringList{"--years", "2", "--analog-new", "5:4"} << 2 << ""
                                  << "--analog-new";
    QTest::newRow("g unknown button") << g + QStringList{"--years", "2", "--button", "rb25"} << 2 << ""
                                      << "--button";
    QTest::newRow("g bad date") << g + QStringList{"--years", "2", "--conclusion", "31.02.2011"} << 2 << ""
                                << "--conclusion";
    // A repeated option is an error even when both of its values are valid.
    QTest::newRow("g given twice") << g + QStringList{"--years", "2", "--years", "3"} << 2 << ""
                                   << "twice";
    QTest::newRow("gk without rules") << gk + QStringList{"--years", "2", "--mileage", "1"} << 2 << ""
                                      << "--rules is required";
    QTest::newRow("gk bus category 6") << gk + QStringList{"--rules",   "appendix", "--years",        "2",
                                                           "--mileage", "1",        "--bus-category", "6"}
                                       << 2 << ""
                                       << "--bus-category";
    QTest::newRow("unknown language") << g + QStringList{"--years", "2", "--lang", "de"} << 2 << ""
                                      << "--lang";
    // Options are checked per coefficient, and --speed is not an option of gk.
    QTest::newRow("unknown argument") << gk + QStringList{"--speed", "5"} << 2 << ""
                                      << "unknown argument";
    QTest::newRow("mileage-norm without fuel")
        << QStringList{"coeff", "mileage-norm", "--displacement", "1600"} << 2 << ""
        << "--fuel is required";
}

// Runs the tool once per row. The exit code is checked first, with standard error in the failure
// text, so an unexpected failure shows its reason.
void TestCoeffCli::invocations()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const qvx::test::CliRun r = qvx::test::runCli(args);
    QVERIFY2(r.code == code, qPrintable(QStringLiteral("exit %1: %2").arg(r.code).arg(r.err)));
    // Standard output must match as a whole, including the message lines and their order.
    QCOMPARE(r.out, out);
    // contains() with an empty string is always true, so rows that expect no error rely on the
    // empty comparison below.
    QVERIFY2(r.err.contains(err), qPrintable(r.err));
    // A row with an empty err also requires standard error to be empty.
    if (err.isEmpty()) {
        QCOMPARE(r.err, QString());
    }
}

QTEST_GUILESS_MAIN(TestCoeffCli)
#include "tst_coeff_cli.moc"
