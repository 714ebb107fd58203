// Tests of quorvex-cli coeff through the built tool: a table of invocations with their lines, messages and exit
// codes (run under the users' locale too, where every number must still have its ".").
#include "support/test_support.h"

#include <QProcess>
#include <QtTest>

namespace {

// Outcome of one run of the tool; the default state, with code -1 and empty streams, stands for a
// run that never finished normally, so it matches no expected exit code in the table.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Starts the built tool with the given arguments and waits up to 60 seconds; a run that does not
// finish by then is killed and reported as the default Run. Both streams are decoded as UTF-8,
// because the expected lines hold Cyrillic text.
Run cli(const QStringList& args)
{
    QProcess p;
    p.start(qvx::test::cliPath(), args);
    // waitForFinished also returns false when the process could not be started, so a missing or
    // broken tool gives code -1 here as well.
    if (!p.waitForFinished(60000)) {
        p.kill();
        return {};
    }
    // A crashed process keeps code -1 even if it left an exit code, so a crash can never pass as a
    // refusal with code 1 or 2.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestCoeffCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void invocations_data();
    void invocations();
};

void TestCoeffCli::initTestCase()
{
    // Stops the whole test early when the tool is absent, instead of letting every row fail with
    // code -1.
    QVERIFY2(QFileInfo(qvx::test::cliPath()).isExecutable(), "quorvex-cli is not built");
}

// Rows expecting 0 print their result lines to standard output, rows expecting 1 leave standard
// output empty and report why on standard error, and rows expecting 2 are command lines the tool
// rejects, matched by the usage hint or the option's name.
void TestCoeffCli::invocations_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out"); // the whole standard output
    QTest::addColumn<QString>("err"); // a part of the standard error

    // Prefixes joined with each row's options through QStringList's operator+.
    const QStringList g = {"coeff", "g"};
    const QStringList gk = {"coeff", "gk"};
    // The expected formula line shows the used price 4000 entered with --usd 40 standing as 160000
    // (4000 × 40), and 160000 × 100 / 200000 gives Г 80.
    QTest::newRow("g formula 5") << g + QStringList{"--years",      "5",        "--analog-used", "4000:1",
                                                    "--analog-new", "200000:0", "--usd",         "40"}
                                 << 0 << "Г: 80\ntable6: no\nminus2: no\nlblFormula5: =160000*100/200000=80\n"
                                 << "";
    QTest::newRow("g formula 5 below the floor")
        << g + QStringList{"--way", "formula5", "--years", "0", "--analog-used", "300:0", "--analog-new", "10000:0"}
        << 0 << "Г: 3\ntable6: no\nminus2: no\nlblFormula5: =300*100/10000=3\n"
        << "";
    // Without --analog-new the formula way cannot run, so the tool exits with 1 and prints nothing
    // to standard output.
    QTest::newRow("g formula 5 without Цна") << g + QStringList{"--years", "5"} << 1 << ""
                                             << "message: Не установлено значение Цна";
    // --lang uk translates only the message text; the options and output keys stay the same.
    QTest::newRow("g formula 5 without Цна, Ukrainian") << g + QStringList{"--years", "5", "--lang", "uk"} << 1 << ""
                                                        << "message: Не встановлено значення Цна";
    // --months takes a fraction even though --years must be whole. Г 97 is the table value 99
    // lowered by 2, matching "minus2: yes"; in the December row below, "minus2: no" leaves Г at
    // 99.
    QTest::newRow("g table 6 with the reduction")
        << g + QStringList{"--years", "0", "--months", "5.7", "--conclusion", "15.03.2011"} << 0
        << "Г: 97\ntable6: 99\nminus2: yes\n"
        << "";
    QTest::newRow("g table 6 in December")
        << g + QStringList{"--years", "0", "--months", "5", "--conclusion", "01.12.2011", "--origin", "foreign"} << 0
        << "Г: 99\ntable6: 99\nminus2: no\n"
        << "";
    QTest::newRow("g bulletin, car 12 years")
        << g + QStringList{"--way", "bulletin", "--years", "12"} << 0 << "Г: 24\ntable6: no\nminus2: no\n"
        << "";
    QTest::newRow("g bulletin, truck 13 years")
        << g + QStringList{"--way", "bulletin", "--years", "13", "--kind", "1", "--mass", "10000"} << 0
        << "Г: 12\ntable6: no\nminus2: no\n"
        << "";
    QTest::newRow("g bulletin, scooter") << g + QStringList{"--way", "bulletin", "--years", "5", "--kind", "7"} << 1
                                         << ""
                                         << "приложения 5";
    QTest::newRow("g appendix 5, B1 13 years")
        << g + QStringList{"--way", "appendix5", "--years", "13", "--button", "rb01"} << 0
        << "Г: 22\ntable6: no\nminus2: no\n"
        << "";
    // 28.2 must print with a "." whatever locale the tests run under.
    QTest::newRow("g appendix 5, truck trailer")
        << g + QStringList{"--way", "appendix5", "--years", "11",         "--button",
                           "14",    "--origin",  "foreign", "--dopmassa", "3"}
        << 0 << "Г: 28.2\ntable6: no\nminus2: no\n"
        << "";

    // The expected numbers follow from the inputs: probegSRyear is 135000 / 5 = 27000, and
    // SrPereprobeg is 27000 − N 22000 = 5000.
    QTest::newRow("gk appendix, truck")
        << gk + QStringList{"--rules", "appendix", "--years", "5",          "--mileage",
                            "135000",  "--kind",   "1",       "--dopmassa", "3"}
        << 0 << "Гк: -1.5\nN: 22000\nY: 5\nprobegSRyear: 27000\nSrPereprobeg: 5000\nband: 2\n"
        << "";
    // With --norm 20000 and 100000 / 5 = 20000 a year there is no overrun. The advice still comes
    // as a "message:" line on standard output with exit code 0, and its text must match character
    // for character.
    QTest::newRow("gk appendix, foreign dump truck")
        << gk + QStringList{"--rules", "appendix", "--years", "5",     "--mileage", "100000",
                            "--kind",  "2",        "--norm",  "20000", "--origin",  "foreign"}
        << 0
        << "Гк: 0\nN: 20000\nY: 5\nprobegSRyear: 20000\nSrPereprobeg: 0\nband: 0\nmessage: Приложение Методики не "
           "содержит таблиц корректирровки Гк по указанной категории. Воспользуйтесь данными \"Tarvelin\"\n"
        << "";
    // 60000 / 3 = 20000 a year, and 20000 − 16000 gives the overrun of 4000. Bulletin rules report
    // row and column instead of band.
    QTest::newRow("gk bulletin, foreign car")
        << gk + QStringList{"--rules", "bulletin", "--years", "3",        "--mileage",
                            "60000",   "--norm",   "16000",   "--origin", "foreign"}
        << 0 << "Гк: -7\nN: 16000\nY: 3\nprobegSRyear: 20000\nSrPereprobeg: 4000\nrow: 2\ncolumn: 7\n"
        << "";
    // Y is 0 years 6 months, printed as 0.5, while probegSRyear shows the whole 5000 km.
    QTest::newRow("gk bulletin, new domestic car")
        << gk + QStringList{"--rules",   "bulletin", "--years",         "0", "--months", "6",
                            "--mileage", "5000",     "--under-one-year"}
        << 0 << "Гк: -4\nN: 0\nY: 0.5\nprobegSRyear: 5000\nSrPereprobeg: 5000\nrow: 5\ncolumn: 10\n"
        << "";
    // For a bus the second index is printed as k instead of column.
    QTest::newRow("gk bulletin, bus") << gk + QStringList{"--rules", "bulletin",  "--years",
                                                          "1",       "--mileage", "3500",
                                                          "--kind",  "3",         "--mileage-category",
                                                          "18"}
                                      << 0
                                      << "Гк: -2.5\nN: 0\nY: 1\nprobegSRyear: 3500\nSrPereprobeg: 3500\nrow: 8\nk: 4\n"
                                      << "";
    // A mileage category the tool does not know is a refusal with code 1, not a command-line
    // error.
    QTest::newRow("gk bulletin, unknown category")
        << gk + QStringList{"--rules", "bulletin", "--years", "5", "--mileage",          "100000",
                            "--norm",  "10000",    "--kind",  "1", "--mileage-category", "23"}
        << 1 << ""
        << "message: неизвестная категория пробега:23";
    // Values the tool could not work out still print their key, followed by an empty value.
    QTest::newRow("gk without an age") << gk + QStringList{"--rules",   "appendix", "--years", "0",
                                                           "--mileage", "1000",     "--kind",  "1"}
                                       << 0
                                       << "Гк: 0\nN: 22000\nY: 0\nprobegSRyear: \nSrPereprobeg: \nband: 0\nmessage: Не "
                                          "установлен нормативный или фактический пробег.\n"
                                       << "";
    // The empty string reaches the tool as a separate empty argument, not as a missing option.
    QTest::newRow("gk without a make") << gk + QStringList{"--rules",   "bulletin", "--years", "2",
                                                           "--mileage", "1000",     "--model", ""}
                                       << 0
                                       << "Гк: 0\nN: 0\nY: 2\nprobegSRyear: \nSrPereprobeg: \nrow: 0\ncolumn: 0\n"
                                          "message: Невозможно рассчитывать данные по пробегу автомобиля, если "
                                          "неизвестна его марка\n"
                                       << "";
    QTest::newRow("mileage-norm diesel") << QStringList{"coeff", "mileage-norm", "--displacement",
                                                        "1600",  "--fuel",       "diesel"}
                                         << 0 << "N: 16000\n"
                                         << "";
    QTest::newRow("mileage-norm petrol") << QStringList{"coeff", "mileage-norm", "--displacement",
                                                        "2500",  "--fuel",       "petrol"}
                                         << 0 << "N: 0\n"
                                         << "";

    // The tool prints this hint for any rejected command line.
    const QString usage = QStringLiteral("Try 'quorvex-cli coeff --help'.");
    QTest::newRow("nothing named") << QStringList{"coeff"} << 2 << "" << usage;
    QTest::newRow("unknown coefficient") << QStringList{"coeff", "kz"} << 2 << "" << usage;
    QTest::newRow("g without years") << g << 2 << ""
                                     << "--years is required";
    QTest::newRow("g years not whole") << g + QStringList{"--years", "2.5"} << 2 << ""
                                       << "--years";
    QTest::newRow("g unknown origin") << g + QStringList{"--years", "2", "--origin", "local"} << 2 << ""
                                      << "--origin takes domestic|foreign";
    QTest::newRow("g price without currency") << g + QStringList{"--years", "2", "--analog-used", "5"} << 2 << ""
                                              << "--analog-used";
    QTest::newRow("g currency 4") << g + QStringList{"--years", "2", "--analog-new", "5:4"} << 2 << ""
                                  << "--analog-new";
    QTest::newRow("g unknown button") << g + QStringList{"--years", "2", "--button", "rb25"} << 2 << ""
                                      << "--button";
    // The date has the right form but does not exist in the calendar.
    QTest::newRow("g bad date") << g + QStringList{"--years", "2", "--conclusion", "31.02.2011"} << 2 << ""
                                << "--conclusion";
    // Repeating an option is rejected rather than letting the last value win.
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
    QTest::newRow("unknown argument") << gk + QStringList{"--speed", "5"} << 2 << ""
                                      << "unknown argument";
    QTest::newRow("mileage-norm without fuel")
        << QStringList{"coeff", "mileage-norm", "--displacement", "1600"} << 2 << ""
        << "--fuel is required";
}

// Checks the exit code first and puts standard error in the failure text, so a wrong code shows
// the tool's own reason. Standard output is compared whole, which makes key order and the final
// newline count.
void TestCoeffCli::invocations()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Run r = cli(args);
    QVERIFY2(r.code == code, qPrintable(QStringLiteral("exit %1: %2").arg(r.code).arg(r.err)));
    QCOMPARE(r.out, out);
    // An empty expected fragment is contained in any text, so this check alone would let anything
    // through.
    QVERIFY2(r.err.contains(err), qPrintable(r.err));
    // Rows that expect no error text require standard error to be completely empty.
    if (err.isEmpty()) {
        QCOMPARE(r.err, QString());
    }
}

// Creates a QCoreApplication without a GUI, which is enough for QProcess.
QTEST_GUILESS_MAIN(TestCoeffCli)
#include "tst_coeff_cli.moc"
