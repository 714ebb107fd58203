// Tests of quorvex-cli vehicle through the built tool, on the packed demo data: the service life, and the
// take-over of bulletin records of every category-code and make rule.
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

namespace {

// The value of "key :value" among the lines; a marker when the key is absent.
QString valueOf(const QStringList& lines, const QString& key)
{
    // The first line with the key followed directly by " :" wins. Requiring " :" right after the
    // key keeps aiValuta from matching "aiValuta2 :1".
    for (const QString& l : lines) {
        if (l.startsWith(key + QStringLiteral(" :"))) {
            // Skips the key and the two characters " :", so "aiKategoria :10" gives "10".
            return l.mid(key.size() + 2);
        }
    }
    // No expected value looks like this marker, so a missing key fails the comparison and shows
    // the key's name.
    return QStringLiteral("(no %1)").arg(key);
}

} // namespace

// Each test runs the built tool as a separate process and checks its exit code and its output and
// error lines. Code 0 is success, 1 is a failure on the data with one message line, and 2 is a
// command line the tool refuses.
class TestVehicleCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void life_data();
    void life();
    void vin_data();
    void vin();
    void vinYearNotANumber();
    void displacement_data();
    void displacement();
    void takeWritesTheValuesInOrder();
    void takeRules_data();
    void takeRules();
    void failures_data();
    void failures();

private:
    test::CliRun run(const QStringList& args);
    // Passed to every run as the user's folder.
    QTemporaryDir m_home;
};

void TestVehicleCli::initTestCase()
{
    // Every run uses m_home, so a folder that could not be made fails here, before any test.
    QVERIFY(m_home.isValid());
}

test::CliRun TestVehicleCli::run(const QStringList& args)
{
    // The program folder's rates, not the user's.
    return test::runCli(QStringList{QStringLiteral("vehicle")} + args, test::cliEnvironment(m_home.path()));
}

void TestVehicleCli::life_data()
{
    QTest::addColumn<QString>("made");
    QTest::addColumn<QString>("valued");
    QTest::addColumn<QStringList>("lines");
    // Day 10 is below day 15, so the span is 4 whole years and 9 whole months, with the days left
    // over from 15.12.2009 to 10.01.2010 as the fraction .855.
    QTest::newRow("borrowing") << "15.03.2005"
                               << "10.01.2010" << QStringList{"aiFullYear :4", "aiFullMonth :9.855"};
    // The same dates swapped give the same span, so the order of the two arguments does not change
    // the result.
    QTest::newRow("reversed") << "10.01.2010"
                              << "15.03.2005" << QStringList{"aiFullYear :4", "aiFullMonth :9.855"};
    // Equal dates give zero years and zero months.
    QTest::newRow("equal") << "01.06.2010"
                           << "01.06.2010" << QStringList{"aiFullYear :0", "aiFullMonth :0"};
}

void TestVehicleCli::life()
{
    QFETCH(QString, made);
    QFETCH(QString, valued);
    QFETCH(QStringList, lines);
    const test::CliRun r = run({QStringLiteral("life"), made, valued});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.outLines(), lines);
}

void TestVehicleCli::vin_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("lines");
    // The tenth character is the year code. In this VIN it is B, giving 2011. In XTA21099063000001
    // it is the digit 6, giving 2006.
    QTest::newRow("upper-case letter") << QStringList{"vin", "WVWZZZ1JZBW000001"} << 0
                                       << QStringList{"aiYearBasis :B", "aiGodVyp :2011"};
    QTest::newRow("digit") << QStringList{"vin", "XTA21099063000001"} << 0
                           << QStringList{"aiYearBasis :6", "aiGodVyp :2006"};
    // Nine characters have no tenth, and Q in the next row has no year in the table. Both end with
    // code 1 and the one message checked in vin().
    QTest::newRow("nine characters") << QStringList{"vin", "XTA210990"} << 1 << QStringList{};
    QTest::newRow("no entry") << QStringList{"vin", "XTA210990Q3000001"} << 1 << QStringList{};
    // Without a VIN the command line is refused with code 2.
    QTest::newRow("no VIN") << QStringList{"vin"} << 2 << QStringList{};
}

void TestVehicleCli::vin()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QStringList, lines);
    const test::CliRun r = run(args);
    QCOMPARE(r.code, code);
    QCOMPARE(r.outLines(), lines);
    if (code == 1) {
        QCOMPARE(r.errLines(), QStringList{"quorvex-cli: Ошибка при обработке Vin-кода."});
    }
}

// A table of another program folder (--data) whose year for "b" is not a number.
void TestVehicleCli::vinYearNotANumber()
{
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("DATA")));
    // The line b=20l1 holds a letter l, so a VIN with B fails. A VIN with A, read from the same
    // table, still gives 2010, so the bad line does not spoil the others.
    test::writeFile(folder.filePath(QStringLiteral("DATA/vinyear.txt")), "a=2010\r\nb=20l1\r\n");
    const test::CliRun bad = run({"vin", "WVWZZZ1JZBW000001", "--data", folder.path()});
    QCOMPARE(bad.code, 1);
    QCOMPARE(bad.errLines(), QStringList{"quorvex-cli: Ошибка при обработке Vin-кода."});
    const test::CliRun good = run({"vin", "WVWZZZ1JZAW000001", "--data", folder.path()});
    QCOMPARE(good.outLines(), (QStringList{"aiYearBasis :A", "aiGodVyp :2010"}));
}

void TestVehicleCli::displacement_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("lines");
    // π/4 × 7.6² × 8.8 × 4 ≈ 1596.8 cm³ for a bore and stroke in millimetres, rounded to 1597.
    QTest::newRow("76/88/4") << QStringList{"displacement", "76", "88", "4"} << 0 << QStringList{"aiV_dv :1597"};
    QTest::newRow("stroke 0") << QStringList{"displacement", "76", "0", "4"} << 1 << QStringList{};
    // π/4 × 8.15² × 8.8 × 4 ≈ 1836.3, so 1836.
    QTest::newRow("fractional bore") << QStringList{"displacement", "81.5", "88", "4"} << 0
                                     << QStringList{"aiV_dv :1836"};
    // A zero stroke, a cylinder count that is not whole and a result too large all end with code 1
    // and the input-parameters message, not with a refused command line.
    QTest::newRow("cylinders not whole") << QStringList{"displacement", "76", "88", "4.5"} << 1 << QStringList{};
    QTest::newRow("too large") << QStringList{"displacement", "2000000", "2000000", "8"} << 1 << QStringList{};
    // Two numbers instead of three is a refused command line, code 2.
    QTest::newRow("two numbers") << QStringList{"displacement", "76", "88"} << 2 << QStringList{};
}

void TestVehicleCli::displacement()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QStringList, lines);
    const test::CliRun r = run(args);
    QCOMPARE(r.code, code);
    QCOMPARE(r.outLines(), lines);
    if (code == 1) {
        QCOMPARE(r.errLines(), QStringList{"quorvex-cli: Ошибка при вводе параметров. Проверьте правильность ввода."});
    }
}

// The whole output for one record: the values of the price step in their order, then the details.
void TestVehicleCli::takeWritesTheValuesInOrder()
{
    // Skoda Octavia of 2006, offers price 10570 dollars, 4 % less for the variant, 150 dollars of equipment.
    const test::CliRun r = run({"take", "--category", "0", "--make", "Skoda", "--model", "0", "--year", "2006",
                                "--offers", "--variant", "-4", "--complectation", "150"});
    QCOMPARE(r.code, 0);
    // Compared as a whole list, so the order and the count of the 21 lines are checked, and so is
    // the absence of any other line.
    const QStringList expected = {
        "aiBulet :1",
        "aiForm :0",
        "aiValuta :1",
        "aiValuta2 :1",
        "aiBulletinCategory :8",
        "aiKategoria :0",
        "aiDvigok :0",
        "aiV_dv :1595",
        "aiGodVyp :2006",
        "aiYearRegDate :01.01.2006",
        "aiPriceBu :10297", // Round(10570 · 0.96) = 10147, and the equipment 150
        "aiSv2 :1198.47",   // 150 · 7.9898
        "aiOtech :1",
        "aiMarka :Skoda Octavia (A5) 1.6(1Z3)",
        "aiEngineText :102 л.с./75 кВт,4 цил.,",
        "aitKuz :лифтбек",
        "n_probeg :15000",
        "B_Probeg :76200",
        "aiProbeg :76200",
        "aiBaz :Skoda Octavia",
        "aiKpr :1",
    };
    QCOMPARE(r.outLines(), expected);
}

void TestVehicleCli::takeRules_data()
{
    QTest::addColumn<QStringList>("args");
    // Only aiKategoria, aiMarka and aiOtech are compared per record. The --category argument alone
    // does not fix aiKategoria: the rows with category 1 expect 1, 2, 5, 6, 7, 8 or 10 depending
    // on the record.
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("marka");
    QTest::addColumn<QString>("origin");
    // Builds the take arguments for one record. The make goes through fromUtf8 because most of the
    // names are in Cyrillic.
    const auto take = [](const char* category, const char* make, const char* model, const char* year) {
        return QStringList{"take",    "--category", category, "--make", QString::fromUtf8(make),
                           "--model", model,        "--year", year};
    };
    // Passenger cars carry no bus or lorry code.
    QTest::newRow("domestic car") << take("0", "ВАЗ", "0", "2005") << "0"
                                  << "ВАЗ 2107(2107-20)"
                                  << "0";
    QTest::newRow("Ford") << take("0", "Ford (Европа)", "0", "2008") << "0"
                          << "Ford Focus 1.6(DA3)"
                          << "1";
    QTest::newRow("АЗЛК") << take("0", "АЗЛК (Москвич)", "0", "1995") << "0"
                          << "2141 1.7(2141)"
                          << "0";
    // The first two truck makes by their mileage codes: 21 ... 31 lorry, 25 dump truck, 26 tractor unit.
    QTest::newRow("code 21") << take("1", "ГАЗ (Горьковский завод)", "0", "2005") << "1"
                             << "ГАЗ (Горьковский завод) 3302 Газель(3302)"
                             << "0";
    QTest::newRow("code 25") << take("1", "КамАЗ", "2", "2005") << "2"
                             << "КамАЗ 55111 самосвал(55111)"
                             << "0";
    // The same make gives 2 for the dump truck above and 10 for this tractor unit.
    QTest::newRow("code 26") << take("1", "КамАЗ", "1", "1995") << "10"
                             << "КамАЗ 5410 тягач(5410)"
                             << "0";
    // The other truck makes by the trailer, two-wheeler, tractor and bus codes.
    QTest::newRow("code 30") << take("1", "МАЗ", "0", "2005") << "10"
                             << "МАЗ 5432 тягач(5432)"
                             << "0";
    // МАЗ model 1 matches no code and keeps category 1.
    QTest::newRow("no code") << take("1", "МАЗ", "1", "2005") << "1"
                             << "МАЗ 5551 самосвал(5551)"
                             << "0";
    QTest::newRow("code 14") << take("1", "Mercedes-Benz", "1", "2008") << "3"
                             << "Mercedes-Benz Sprinter 313 CDI пассажирский(906)"
                             << "1";
    QTest::newRow("code 20, Грузо") << take("1", "Грузовые прицепы", "0", "2000") << "5"
                                    << "ГКБ-8350 прицеп(8350)"
                                    << "0";
    QTest::newRow("code 21, Грузо") << take("1", "Грузовые прицепы", "1", "2005") << "5"
                                    << "СЗАП-8357 прицеп(8357)"
                                    << "0";
    QTest::newRow("code 25, ИЖ") << take("1", "ИЖ и др. мототехника", "0", "1990") << "6"
                                 << "Планета-5 мотоцикл(ИЖ-П5)"
                                 << "0";
    QTest::newRow("code 26") << take("1", "ИЖ и др. мототехника", "1", "1990") << "7"
                             << "Тула ТМЗ-5.951 мотороллер(ТМЗ-5.951)"
                             << "0";
    QTest::newRow("code 27") << take("1", "ИЖ и др. мототехника", "2", "1988") << "8"
                             << "Рига-22 мопед(Рига-22)"
                             << "0";
    // Buses: A codes, and a bus without a code stays a bus.
    QTest::newRow("code 11") << take("2", "Богдан", "0", "2008") << "3"
                             << "Богдан А091 городской(А091)"
                             << "0";
    QTest::newRow("code 18, Автоб") << take("2", "Автобусы прочие", "3", "2008") << "3"
                                    << "Эталон А079(А079)"
                                    << "0";
    // The Iveco record has no bus code and still gets category 3.
    QTest::newRow("bus without code") << take("2", "Iveco", "0", "2008") << "3"
                                      << "Iveco Daily 50C15 микроавтобус(50C15)"
                                      << "1";
}

void TestVehicleCli::takeRules()
{
    QFETCH(QStringList, args);
    QFETCH(QString, category);
    QFETCH(QString, marka);
    QFETCH(QString, origin);
    const test::CliRun r = run(args);
    QCOMPARE(r.code, 0);
    QCOMPARE(valueOf(r.outLines(), "aiKategoria"), category);
    QCOMPARE(valueOf(r.outLines(), "aiMarka"), marka);
    QCOMPARE(valueOf(r.outLines(), "aiOtech"), origin);
}

void TestVehicleCli::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    // The arguments that succeed for Skoda model 0 of 2006. Each failure row below changes or adds
    // one thing to them.
    const QStringList base = {"take", "--category", "0", "--make", "Skoda", "--model", "0", "--year", "2006"};
    // A make, model index or year that the bulletin lacks fails on the data with code 1, while
    // category 3 is refused as an argument with code 2.
    QTest::newRow("unknown make") << QStringList{"take",    "--category", "0",      "--make", "Lada",
                                                 "--model", "0",          "--year", "2006"}
                                  << 1;
    QTest::newRow("unknown model") << QStringList{"take",    "--category", "0",      "--make", "Skoda",
                                                  "--model", "9",          "--year", "2006"}
                                   << 1;
    QTest::newRow("unknown year") << QStringList{"take",    "--category", "0",      "--make", "Skoda",
                                                 "--model", "0",          "--year", "1950"}
                                  << 1;
    QTest::newRow("category 3") << QStringList{"take",    "--category", "3",      "--make", "Skoda",
                                               "--model", "0",          "--year", "2006"}
                                << 2;
    // The first seven arguments stop before --year.
    QTest::newRow("no year") << base.mid(0, 7) << 2;
    // A variant that is not a number, or 1e400, which no double can hold, is refused as an
    // argument. 1e308 parses, so it fails later on the price instead.
    QTest::newRow("variant not a number") << base + QStringList{"--variant", "x"} << 2;
    QTest::newRow("variant beyond a double") << base + QStringList{"--variant", "1e400"} << 2;
    // A price that no longer fits the whole-number field: said, not wrapped round.
    QTest::newRow("price beyond the field") << base + QStringList{"--variant", "1e308"} << 1;
    // 2147483648 is one more than the largest 32-bit int, so the argument itself is refused.
    // ±999999999 fit in an int and fail with code 1.
    QTest::newRow("complectation beyond an int") << base + QStringList{"--complectation", "2147483648"} << 2;
    // An equipment correction no vehicle can have: no price left, or more than the price box holds.
    QTest::newRow("complectation far below") << base + QStringList{"--complectation", "-999999999"} << 1;
    QTest::newRow("complectation far above") << base + QStringList{"--complectation", "999999999"} << 1;
    // A single date, or a date that does not exist such as 31.02.2010, is a refused command line.
    QTest::newRow("life, one date") << QStringList{"life", "01.01.2010"} << 2;
    QTest::newRow("life, no date") << QStringList{"life", "01.01.2010", "31.02.2010"} << 2;
    QTest::newRow("unknown subcommand") << QStringList{"age"} << 2;
}

void TestVehicleCli::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    const test::CliRun r = run(args);
    QCOMPARE(r.code, code);
    // Every failure writes nothing to standard output and at least one line to standard error.
    QVERIFY(r.outLines().isEmpty());
    QVERIFY(!r.errLines().isEmpty());
    if (code == 1) {
        // A failure on the data gives exactly one error line.
        QCOMPARE(r.errLines().size(), 1);
    }
    // Only the complectation rows that end with code 1 must name the equipment correction, so the
    // row refused with code 2 is excluded.
    if (args.contains(QStringLiteral("--complectation")) && code == 1) {
        QVERIFY2(r.errLines()[0].startsWith(QStringLiteral("quorvex-cli: Поправка на комплектность (")),
                 qPrintable(r.errLines()[0]));
    }
}

// No GUI application is needed, because these tests only start the tool's process and read its
// output.
QTEST_GUILESS_MAIN(TestVehicleCli)
#include "tst_vehicle_cli.moc"
