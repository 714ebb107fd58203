// Tests of the calculator's evaluator: lines and what the result label shows, the refusals with their messages,
// each function against its defining formula, the line's limits.
#include "calculator/calculator.h"
#include "support/test_support.h"
#include "text/float_format.h"

#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <functional>

using namespace qvx;

// Registering CalcError lets it serve as a typed QTest column in refusals_data and be fetched back
// with QFETCH.
Q_DECLARE_METATYPE(qvx::CalcError)

class TestCalculator : public QObject {
    Q_OBJECT

private slots:
    // If this returns false, initTestCase fails and no row runs, since every expected text depends
    // on it.
    void initTestCase() { QVERIFY(qvx::test::restoreEnvironmentNumbers()); }
    void results_data();
    void results();
    void refusals_data();
    void refusals();
    void functionsByDefinition_data();
    void functionsByDefinition();
    void hugeArguments();
};

void TestCalculator::results_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");

    // The text is exactly what the result label shows: five decimals at most, with trailing zeros
    // dropped. For example, SINH1 = 1.175201… becomes "1.1752".
    QTest::newRow("precedence") << "2+3*4"
                                << "14";
    QTest::newRow("brackets") << "(2+3)*4"
                              << "20";
    QTest::newRow("two bracketed") << "(1+2)*(3+4)"
                                   << "21";
    // Grouping from the left gives (2^3)^2 = 8^2 = 64, not 2^9 = 512.
    QTest::newRow("powers group from the left") << "2^3^2"
                                                << "64";
    QTest::newRow("minus groups from the left") << "8-4-2"
                                                << "2";
    QTest::newRow("division groups from the left") << "8/4/2"
                                                   << "1";
    QTest::newRow("power binds tighter") << "2*3^2"
                                         << "18";
    QTest::newRow("root by power") << "2^0.5"
                                   << "1.41421";
    QTest::newRow("NEG") << "NEG(5)"
                         << "-5";
    QTest::newRow("lower case, blanks") << "sin(pi / 2)"
                                        << "1";
    QTest::newRow("functions anywhere") << "SIN(1)+SIN(1)"
                                        << "1.68294";
    QTest::newRow("argument without brackets") << "SQRT4"
                                               << "2";
    // SQR takes only the operand right after it, so this is 3² · 2 = 18, not SQR6 = 36.
    QTest::newRow("function binds its operand only") << "SQR3*2"
                                                     << "18";
    QTest::newRow("exponent") << "1E3"
                              << "1000";
    QTest::newRow("exponent lower case") << "1e3"
                                         << "1000";
    QTest::newRow("fraction without whole part") << ".5+5."
                                                 << "5.5";
    // A comma is read as the decimal point, so 2,5 · 2 = 5.
    QTest::newRow("comma as the point") << "2,5*2"
                                        << "5";
    QTest::newRow("tab and no-break space") << QStringLiteral("\t2 +\u00A03") << "5";
    // A lone E is the constant, while 1E3 is an exponent. The refusal row "1E-3" shows that the
    // exponent takes no sign.
    QTest::newRow("E is the decimal constant") << "E"
                                               << "2.71828";
    // 9999999998.31127 / 1E10 puts LN(E) about 1.69e-10 below 1. So the constant E differs from e
    // by roughly that relative amount, and the label still shows five decimals after a ten-digit
    // integer part.
    QTest::newRow("LN of E is not quite 1") << "LNE*1E10"
                                            << "9999999998.31127";
    QTest::newRow("PI") << "PI"
                        << "3.14159";
    // -0.000001 rounds to zero at five decimals and is shown as "0" with no minus sign.
    QTest::newRow("minus zero") << "NEG(0.000001)"
                                << "0";
    // -0.000006 rounds away from zero to -0.00001.
    QTest::newRow("negative rounds away") << "NEG(0.000006)"
                                          << "-0.00001";
    // An empty line is a success with empty text, whereas a line of only blanks is refused as an
    // empty operand.
    QTest::newRow("empty line") << ""
                                << "";
    QTest::newRow("120 nested brackets") << QString(120, u'(') + u'2' + QString(120, u')') << "2";
    // 1 followed by 127 copies of "+1" is 1 + 254 = 255 characters and sums to 128. One more blank
    // makes the 256-character refusal below.
    QTest::newRow("255 characters") << u'1' + QStringLiteral("+1").repeated(127) << "128";
    // The prefix pairs: the longer name is tried first.
    QTest::newRow("SINH before SIN") << "SINH1"
                                     << "1.1752";
    QTest::newRow("SIN") << "SIN1"
                         << "0.84147";
    QTest::newRow("SQRT before SQR") << "SQRT9"
                                     << "3";
    QTest::newRow("SQR") << "SQR9"
                         << "81";
    QTest::newRow("COSH before COS") << "COSH1"
                                     << "1.54308";
    QTest::newRow("TANH before TAN") << "TANH1"
                                     << "0.76159";
    QTest::newRow("TAN") << "TAN1"
                         << "1.55741";
    QTest::newRow("COTH before COT") << "COTH1"
                                     << "1.31304";
    QTest::newRow("COT") << "COT1"
                         << "0.64209";
    QTest::newRow("ARCCOT") << "ARCCOT1"
                            << "0.7854";
    QTest::newRow("ARCOTH") << "ARCOTH2"
                            << "0.54931";
    // Where the textbook formulas overflow or cancel.
    QTest::newRow("TANH far left") << "TANH(NEG20000)"
                                   << "-1";
    QTest::newRow("COTH far right") << "COTH20000"
                                    << "1";
    // For x = -1e10, log(x + sqrt(x² + 1)) cancels to nothing. The true value is -ln(2e10) =
    // -(0.693147 + 23.025851) = -23.718998, which shows as "-23.719".
    QTest::newRow("ARSINH far left") << "ARSINH(NEG1E10)"
                                     << "-23.719";
    // At 1 the arctan form of ARCSIN used below divides by zero, yet the result must be π/2 =
    // 1.57080, shown as "1.5708".
    QTest::newRow("ARCSIN at 1") << "ARCSIN1"
                                 << "1.5708";
    QTest::newRow("ARCCOS at -1") << "ARCCOS(NEG1)"
                                  << "3.14159";
    // For x = 1e-20, (e^x − e^−x)/2 cancels to 0, so only an evaluation that keeps SINH(x) ≈ x
    // gives 1 after scaling.
    QTest::newRow("SINH small") << "SINH(1/1E20)*1E20"
                                << "1";
}

void TestCalculator::results()
{
    QFETCH(QString, line);
    QFETCH(QString, text);
    const CalcResult r = EvaluateCalculatorLine(line);
    // On failure the refusal message is printed, which names the cause.
    QVERIFY2(r.ok(), qPrintable(CalculatorMessage(r)));
    QCOMPARE(r.text, text);
}

void TestCalculator::refusals_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<CalcError>("error");
    QTest::addColumn<QString>("ru");
    QTest::addColumn<QString>("uk");

    // Four rows share this message. It points the user to NEG(5) because there is no unary minus.
    const QString empty = QStringLiteral("Пропущено число или действие; отрицательное число: NEG(5).");
    const QString emptyUk = QStringLiteral("Пропущено число або дію; від'ємне число: NEG(5).");
    QTest::newRow("leading minus") << "-5" << CalcError::EmptyOperand << empty << emptyUk;
    QTest::newRow("function without operand") << "SIN*2" << CalcError::EmptyOperand << empty << emptyUk;
    QTest::newRow("empty brackets") << "()" << CalcError::EmptyOperand << empty << emptyUk;
    QTest::newRow("blanks only") << "   " << CalcError::EmptyOperand << empty << emptyUk;
    QTest::newRow("open bracket") << "(2" << CalcError::Brackets << "Скобки не парные."
                                  << "Дужки не парні.";
    // The bracket counts match but a close comes before its open, and that is still refused.
    QTest::newRow("close before open") << ")1(" << CalcError::Brackets << "Скобки не парные."
                                       << "Дужки не парні.";
    QTest::newRow("zero base") << "0^2" << CalcError::PowerBase << "Основание степени должно быть больше нуля."
                               << "Основа степеня має бути більшою за нуль.";
    // NEG binds only the 2, so the base is -2. It is refused even though (-2)^2 would be defined.
    QTest::newRow("negative base") << "NEG2^2" << CalcError::PowerBase << "Основание степени должно быть больше нуля."
                                   << "Основа степеня має бути більшою за нуль.";
    QTest::newRow("division by zero") << "1/0" << CalcError::DivisionByZero << "Деление на ноль."
                                      << "Ділення на нуль.";
    // A nonzero divisor as small as 9e-10 is still refused as division by zero.
    QTest::newRow("divisor below 1e-9") << "1/0.0000000009" << CalcError::DivisionByZero << "Деление на ноль."
                                        << "Ділення на нуль.";
    // Since the exponent takes no sign, the line splits at the minus and "1E" is the token
    // reported.
    QTest::newRow("minus splits the exponent") << "1E-3" << CalcError::Unknown << "Непонятно: 1E"
                                               << "Незрозуміло: 1E";
    QTest::newRow("two points") << "1.2.3" << CalcError::Unknown << "Непонятно: 1.2.3"
                                << "Незрозуміло: 1.2.3";
    // LN is recognised as a function and X is what is left. The message shows the name
    // upper-cased.
    QTest::newRow("unknown name after a function") << "lnx+1" << CalcError::Unknown << "Непонятно: X"
                                                   << "Незрозуміло: X";
    // PI is a constant, not a function, so it does not split off the way SQRT does in "SQRT4", and
    // PI2 stays one unknown token.
    QTest::newRow("letter and number") << "PI2" << CalcError::Unknown << "Непонятно: PI2"
                                       << "Незрозуміло: PI2";
    QTest::newRow("point alone") << "2*." << CalcError::Unknown << "Непонятно: ."
                                 << "Незрозуміло: .";
    const QString domain = QStringLiteral(": аргумент вне области определения.");
    const QString domainUk = QStringLiteral(": аргумент поза областю визначення.");
    // These cover a zero or negative argument to LN and SQRT, arguments outside [-1, 1], the poles
    // of ARTANH and ARCOTH at ±1, and the zeros of COT and COTH.
    for (const char* fn : {"LN0", "LN(NEG1)", "SQRT(NEG1)", "ARCSIN1.5", "ARCCOS(NEG1.5)", "ARCOSH0.5", "ARTANH1",
                           "ARTANH(NEG1)", "ARCOTH1", "ARCOTH0.5", "ARCOTH(NEG1)", "COT0", "COTH0"}) {
        QString name = QString::fromLatin1(fn);
        // The message begins with the function name, cut at the first digit or bracket. For
        // example, "ARCOTH0.5" gives "ARCOTH" and "LN(NEG1)" gives "LN". Every entry contains one
        // of these, so indexOf never returns -1.
        name.truncate(name.indexOf(QRegularExpression(QStringLiteral("[0-9(]"))));
        QTest::newRow(fn) << QString::fromLatin1(fn) << CalcError::Domain << name + domain << name + domainUk;
    }
    QTest::newRow("exp overflows") << "EXP100000" << CalcError::Overflow << "Результат слишком велик."
                                   << "Результат завеликий.";
    // The number itself is out of range, so the line is refused before multiplying by 0 could give
    // 0.
    QTest::newRow("number beyond the range") << "1E5000*0" << CalcError::Overflow << "Результат слишком велик."
                                             << "Результат завеликий.";
    QTest::newRow("power overflows") << "10^5000" << CalcError::Overflow << "Результат слишком велик."
                                     << "Результат завеликий.";
    QTest::newRow("256 characters") << u'1' + QStringLiteral("+1").repeated(127) + u' ' << CalcError::TooLong
                                    << "Строка длиннее 255 символов."
                                    << "Рядок довший за 255 символів.";
}

void TestCalculator::refusals()
{
    QFETCH(QString, line);
    QFETCH(CalcError, error);
    QFETCH(QString, ru);
    QFETCH(QString, uk);
    const CalcResult r = EvaluateCalculatorLine(line);
    QCOMPARE(r.error, error);
    // A refusal carries no text for the result label.
    QVERIFY(r.text.isEmpty());
    QCOMPARE(CalculatorMessage(r), ru);
    // The result r is unchanged, so the message language is chosen when CalculatorMessage is
    // called: Russian by default, Ukrainian once this object exists.
    const test::MessageLanguage ukrainian(true);
    QCOMPARE(CalculatorMessage(r), uk);
}

// Each function of the table against the formula that defines it, where that formula is well conditioned.
void TestCalculator::functionsByDefinition_data()
{
    using F = std::function<long double(long double)>;
    QTest::addColumn<QString>("name");
    QTest::addColumn<F>("formula");
    const auto e = [](long double x) { return std::exp(x); };
    // ARCSIN as arctan(x/√(1 − x²)). For x = 1.6, 2.5 and 7.25 the square root is NaN, so only 0.3
    // and 0.7 are checked.
    const auto atanOf = [](long double x) { return std::atan(x / std::sqrt(1 - x * x)); };
    const long double halfPi = std::acos(-1.0L) / 2;
    QTest::newRow("LN") << "LN" << F([](long double x) { return std::log(x); });
    QTest::newRow("SINH") << "SINH" << F([=](long double x) { return (e(x) - e(-x)) / 2; });
    QTest::newRow("SIN") << "SIN" << F([](long double x) { return std::sin(x); });
    QTest::newRow("COSH") << "COSH" << F([=](long double x) { return (e(x) + e(-x)) / 2; });
    QTest::newRow("COS") << "COS" << F([](long double x) { return std::cos(x); });
    // This is tanh written as 1 − 2e^−x/(e^x + e^−x), which avoids the cancellation of (e^x −
    // e^−x) at these positive sample points.
    QTest::newRow("TANH") << "TANH" << F([=](long double x) { return 1 - 2 * e(-x) / (e(x) + e(-x)); });
    QTest::newRow("TAN") << "TAN" << F([](long double x) { return std::sin(x) / std::cos(x); });
    QTest::newRow("COTH") << "COTH" << F([=](long double x) { return 1 + 2 * e(-x) / (e(x) - e(-x)); });
    QTest::newRow("COT") << "COT" << F([](long double x) { return std::cos(x) / std::sin(x); });
    QTest::newRow("SQRT") << "SQRT" << F([](long double x) { return std::sqrt(x); });
    QTest::newRow("SQR") << "SQR" << F([](long double x) { return x * x; });
    QTest::newRow("EXP") << "EXP" << F(e);
    QTest::newRow("ARCSIN") << "ARCSIN" << F(atanOf);
    QTest::newRow("ARSINH") << "ARSINH" << F([](long double x) { return std::log(x + std::sqrt(x * x + 1)); });
    QTest::newRow("ARCCOS") << "ARCCOS" << F([=](long double x) { return halfPi - atanOf(x); });
    QTest::newRow("ARCOSH") << "ARCOSH" << F([](long double x) { return std::log(x + std::sqrt(x * x - 1)); });
    QTest::newRow("ARCTAN") << "ARCTAN" << F([](long double x) { return std::atan(x); });
    QTest::newRow("ARTANH") << "ARTANH" << F([](long double x) { return std::log((1 + x) / (1 - x)) / 2; });
    QTest::newRow("ARCCOT") << "ARCCOT" << F([=](long double x) { return halfPi - std::atan(x); });
    // For 0.3 and 0.7 the fraction is negative and its log is NaN, so ARCOTH is checked only at
    // 1.6, 2.5 and 7.25. ARTANH and ARCOSH lose the opposite samples the same way.
    QTest::newRow("ARCOTH") << "ARCOTH" << F([](long double x) { return std::log((x + 1) / (x - 1)) / 2; });
    QTest::newRow("NEG") << "NEG" << F([](long double x) { return -x; });
}

void TestCalculator::functionsByDefinition()
{
    using F = std::function<long double(long double)>;
    QFETCH(QString, name);
    QFETCH(F, formula);
    // The same five points serve every function. Which of them are checked depends only on whether
    // the formula gives a finite value.
    for (const long double x : {0.3L, 0.7L, 1.6L, 2.5L, 7.25L}) {
        const long double expected = formula(x);
        if (!std::isfinite(expected)) {
            continue; // outside the function's domain: the refusals cover it
        }
        // The argument goes through its text form, so the parsing of FormatReal's output is tested
        // along with the function.
        const CalcResult r = EvaluateCalculatorLine(name + u'(' + FormatReal(x) + u')');
        QVERIFY2(r.ok(), qPrintable(name + u' ' + FormatReal(x)));
        // The error is relative, 1e-15 of the expected value, once that value is above 1, and
        // absolute below 1. EXP(7.25) ≈ 1408.1, for example, may be off by about 1.4e-12.
        QVERIFY2(std::fabs(r.value - expected) <= 1e-15L * std::max(1.0L, std::fabs(expected)),
                 qPrintable(name + u' ' + FormatReal(x) + u' ' + FormatReal(r.value)));
    }
}

// SIN and COS of an argument far beyond 2π are reduced exactly, not given up as 0.
void TestCalculator::hugeArguments()
{
    // The result must equal the library's long double sin bit for bit, which also needs "1E30" to
    // be read as exactly 1e30L.
    QCOMPARE(EvaluateCalculatorLine(QStringLiteral("SIN1E30")).value, std::sin(1e30L));
    QCOMPARE(EvaluateCalculatorLine(QStringLiteral("COS1E300")).value, std::cos(1e300L));
    // 1E4000 is accepted as a number, unlike 1E5000 above. Its sine must be nonzero and no larger
    // than 1 in magnitude.
    const CalcResult r = EvaluateCalculatorLine(QStringLiteral("SIN1E4000"));
    QVERIFY(r.ok());
    QVERIFY(r.value != 0 && std::fabs(r.value) <= 1);
}

QTEST_GUILESS_MAIN(TestCalculator)
#include "tst_calculator.moc"
