// Tests of quorvex-cli calc through the built tool: a table of invocations with their output, messages and exit
// codes (run under the users' locale too, where the result must still have its ".").
#include "support/test_support.h"

#include <QtTest>

class TestCalcCli : public QObject {
    Q_OBJECT

private slots:
    // Every row runs the built tool, so a missing executable fails here first with one clear
    // message, and Qt Test then runs no test function.
    void initTestCase() { QVERIFY2(QFileInfo(qvx::test::cliPath()).isExecutable(), "quorvex-cli is not built"); }
    void invocations_data();
    void invocations();
};

void TestCalcCli::invocations_data()
{
    // The exit code must match exactly. The out column is compared whole unless it begins with
    // "Usage". The err column only has to match the start of the standard error.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out"); // the whole standard output
    QTest::addColumn<QString>("err"); // the start of the standard error

    const QString calc = QStringLiteral("calc");
    // The rows use exit code 0 for a result, 1 for an expression the evaluator refuses, and 2 for
    // bad command-line options.
    QTest::newRow("precedence") << QStringList{calc, "2+3*4"} << 0 << "14\n"
                                << "";
    // The separate arguments "sin(pi", "/" and "2)" only give 1 if the tool joins them with blanks
    // into the single line "sin(pi / 2)".
    QTest::newRow("arguments joined by blanks") << QStringList{calc, "sin(pi", "/", "2)"} << 0 << "1\n"
                                                << "";
    QTest::newRow("five decimals") << QStringList{calc, "SQRT2"} << 0 << "1.41421\n"
                                   << "";
    QTest::newRow("language after the expression") << QStringList{calc, "NEG(5)", "--lang", "uk"} << 0 << "-5\n"
                                                   << "";
    // With no expression the tool still succeeds and prints just a newline, matching the
    // evaluator's empty text for an empty line.
    QTest::newRow("empty line") << QStringList{calc} << 0 << "\n"
                                << "";
    // "-5" is not taken as an option but handed to the evaluator. The evaluator refuses it in the
    // default language because there is no unary minus.
    QTest::newRow("a leading minus is evaluated") << QStringList{calc, "-5"} << 1 << ""
                                                  << "Пропущено число или действие; отрицательное число: NEG(5).\n";
    QTest::newRow("division by zero, Ukrainian") << QStringList{calc, "--lang", "uk", "1/0"} << 1 << ""
                                                 << "Ділення на нуль.\n";
    QTest::newRow("unknown operand") << QStringList{calc, "--lang", "ru", "2+x"} << 1 << ""
                                     << "Непонятно: X\n";
    // QString(256, '1') is one character over the 255-character limit, so the tool exits with 1,
    // not 2.
    QTest::newRow("too long") << QStringList{calc, QString(256, u'1')} << 1 << ""
                              << "Строка длиннее 255 символов.\n";
    QTest::newRow("help") << QStringList{calc, "1", "--help"} << 0 << "Usage: quorvex-cli calc"
                          << "";
    // Option errors give no standard output and a message starting with the command name. This
    // holds wherever the option stands among the arguments.
    QTest::newRow("language without value") << QStringList{calc, "1", "--lang"} << 2 << ""
                                            << "quorvex-cli calc:";
    QTest::newRow("unknown language") << QStringList{calc, "--lang", "de", "1"} << 2 << ""
                                      << "quorvex-cli calc:";
    QTest::newRow("language twice") << QStringList{calc, "--lang", "ru", "--lang", "uk", "1"} << 2 << ""
                                    << "quorvex-cli calc:";
}

void TestCalcCli::invocations()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const qvx::test::CliRun r = qvx::test::runCli(args);
    QCOMPARE(r.code, code);
    // Only the help text's start is fixed here, so any row whose expected output begins with
    // "Usage" is checked as a prefix.
    if (out.startsWith(u"Usage")) {
        QVERIFY(r.out.startsWith(out));
    } else {
        QCOMPARE(r.out, out);
    }
    if (err.isEmpty()) {
        // An empty err means nothing at all may reach the standard error. Any stray text is
        // printed in the failure message.
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    } else {
        QVERIFY2(r.err.startsWith(err), qPrintable(r.err));
    }
}

QTEST_GUILESS_MAIN(TestCalcCli)
#include "tst_calc_cli.moc"
