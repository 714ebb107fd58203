// The calculator's expression evaluator: the last lowest-precedence operator splits a piece in two, a piece
// without one is a function call, a named constant or a number.
#include "calculator/calculator.h"

#include "text/float_format.h"

#include <QCoreApplication>

#include <cmath>
#include <numbers>

namespace qvx {

namespace {

using Extended = long double;

// Divisors smaller than this in magnitude are refused, and so are power bases below it, zero and
// negative bases included.
constexpr Extended kEpsilon = 1e-9L;
// "PI" is the double-precision value; "E" is this decimal value exactly, not e itself.
constexpr Extended kPi = static_cast<Extended>(std::numbers::pi_v<double>);
constexpr Extended kE = 2.718281828L;
// Unlike kPi, this keeps long double precision. Only ARCCOT uses it.
constexpr Extended kHalfPi = std::numbers::pi_v<long double> / 2;

// Tried in this order, so that "SINH" is found before "SIN" and "SQRT" before "SQR".
enum class Fn {
    Ln,
    Sinh,
    Sin,
    Cosh,
    Cos,
    Tanh,
    Tan,
    Coth,
    Cot,
    Sqrt,
    Sqr,
    Exp,
    Arcsin,
    Arsinh,
    Arccos,
    Arcosh,
    Arctan,
    Artanh,
    Arccot,
    Arcoth,
    Neg
};
// One spelling of a function, in capitals, as the upper-cased line writes it.
struct FnName {
    const char16_t* name;
    Fn fn;
};
// The first name that begins the piece wins, so this order decides the match: "SINH(1)" meets
// "SINH" before "SIN". "EXP(1)" is matched here before the constant "E" is tried.
constexpr FnName kFunctions[] = {
    {u"LN", Fn::Ln},         {u"SINH", Fn::Sinh},     {u"SIN", Fn::Sin},       {u"COSH", Fn::Cosh},
    {u"COS", Fn::Cos},       {u"TANH", Fn::Tanh},     {u"TAN", Fn::Tan},       {u"COTH", Fn::Coth},
    {u"COT", Fn::Cot},       {u"SQRT", Fn::Sqrt},     {u"SQR", Fn::Sqr},       {u"EXP", Fn::Exp},
    {u"ARCSIN", Fn::Arcsin}, {u"ARSINH", Fn::Arsinh}, {u"ARCCOS", Fn::Arccos}, {u"ARCOSH", Fn::Arcosh},
    {u"ARCTAN", Fn::Arctan}, {u"ARTANH", Fn::Artanh}, {u"ARCCOT", Fn::Arccot}, {u"ARCOTH", Fn::Arcoth},
    {u"NEG", Fn::Neg},
};

// Each piece is split at one operator or read as a call, constant or number, recursing into its
// parts. The first error is sticky: value() returns 0 at once while it is set, and each caller
// checks it after every recursive call.
class Evaluator {
public:
    CalcError error = CalcError::None;
    QString piece;

    Extended value(QStringView s)
    {
        if (error != CalcError::None) {
            return 0;
        }
        // Only brackets that enclose the whole piece go: "((1+2))" becomes "1+2". "(1)+(2)" keeps
        // its brackets, because its first "(" closes at index 2.
        while (s.size() >= 2 && s.front() == u'(' && closingOf(s) == s.size() - 1) {
            s = s.mid(1, s.size() - 2);
        }
        // An operator with nothing on one side gets here: "-5" splits into "" and "5", and "()"
        // strips to "".
        if (s.isEmpty()) {
            return fail(CalcError::EmptyOperand);
        }
        // The scan keeps the last top-level "+" or "-" if there is one, else the last "*" or "/",
        // else the last "^". Splitting at the last one groups from the left: "8-3-2" is (8-3)-2 =
        // 3, "2^3^2" is (2^3)^2 = 64, and "2*3+4" splits at "+".
        int depth = 0;
        qsizetype split = -1;
        bool additive = false;
        bool multiplicative = false;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                // A ")" before its "(" can never pair, whatever follows.
                if (--depth < 0) {
                    return fail(CalcError::Brackets);
                }
            } else if (depth == 0) {
                if (c == u'+' || c == u'-') {
                    split = i;
                    additive = true;
                } else if (c == u'*' || c == u'/') {
                    if (!additive) {
                        split = i;
                        multiplicative = true;
                    }
                } else if (c == u'^') {
                    if (!additive && !multiplicative) {
                        split = i;
                    }
                }
            }
        }
        // An unclosed "(" such as "(1+2" ends here with depth 1.
        if (depth != 0) {
            return fail(CalcError::Brackets);
        }
        if (split >= 0) {
            // The left side is evaluated first, so its error is the one reported and the right
            // side is never read.
            const Extended a = value(s.left(split));
            if (error != CalcError::None) {
                return 0;
            }
            const Extended b = value(s.mid(split + 1));
            if (error != CalcError::None) {
                return 0;
            }
            switch (s[split].unicode()) {
            case u'+':
                return finite(a + b);
            case u'-':
                return finite(a - b);
            case u'*':
                return finite(a * b);
            case u'/':
                if (std::fabs(b) < kEpsilon) {
                    return fail(CalcError::DivisionByZero);
                }
                return finite(a / b);
            default: // '^'
                // "NEG(2)^2" splits at "^" into NEG(2) and 2, so its base -2 is refused. The power
                // is exp(b·ln a): "2^3" is exp(3·ln 2), which the five-decimal text shows as "8".
                if (a < kEpsilon) {
                    return fail(CalcError::PowerBase);
                }
                return finite(std::exp(b * std::log(a)));
            }
        }
        // What follows the name is its argument, bracketed or not: "SIN(0)" and "SIN0" both read.
        for (const FnName& f : kFunctions) {
            const QStringView name(f.name);
            if (s.startsWith(name)) {
                const Extended x = value(s.mid(name.size()));
                if (error != CalcError::None) {
                    return 0;
                }
                return function(f.fn, name, x);
            }
        }
        // The constants match only the whole piece after upper-casing, so "pi" and "e" are read
        // too.
        if (s == u"PI") {
            return kPi;
        }
        if (s == u"E") {
            return kE;
        }
        // The operand itself is kept for the message: "2+X" gives "Непонятно: X", and "1E-5"
        // splits at "-" and reports "1E".
        if (!isNumber(s)) {
            piece = s.toString();
            return fail(CalcError::Unknown);
        }
        // A well-formed number that does not read is beyond long double's range.
        Extended number = 0;
        if (!ParseReal(s.toString(), &number)) {
            return fail(CalcError::Overflow);
        }
        return finite(number);
    }

private:
    // The index of the ")" that closes the "(" at s[0], or -1.
    static qsizetype closingOf(QStringView s)
    {
        // Called only with "(" at s[0]. It returns the first index where the depth falls back to
        // zero.
        int depth = 0;
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (s[i] == u'(') {
                ++depth;
            } else if (s[i] == u')' && --depth == 0) {
                return i;
            }
        }
        return -1;
    }

    // Digits with an optional "." fraction (".5" and "5." both read), then an optional "E" with digits.
    static bool isNumber(QStringView s)
    {
        qsizetype i = 0;
        qsizetype digits = 0;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
            ++i;
            ++digits;
        }
        if (i < s.size() && s[i] == u'.') {
            ++i;
            while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
                ++i;
                ++digits;
            }
        }
        // A lone "." has no digits and is not a number.
        if (digits == 0) {
            return false;
        }
        if (i < s.size() && s[i] == u'E') {
            ++i;
            const qsizetype start = i;
            while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
                ++i;
            }
            if (i == start) {
                return false;
            }
        }
        return i == s.size();
    }

    // It returns 0 so that callers can return its result directly.
    Extended fail(CalcError e)
    {
        error = e;
        return 0;
    }

    // Both infinity and NaN are refused: "EXP(100000)" overflows long double and gives Overflow.
    Extended finite(Extended x)
    {
        if (!std::isfinite(x)) {
            return fail(CalcError::Overflow);
        }
        return x;
    }

    Extended outside(QStringView name)
    {
        // Here the piece is the function's name, which the Domain message puts first.
        piece = name.toString();
        return fail(CalcError::Domain);
    }

    // The functions by their mathematical definitions, through the library's forms that neither overflow nor
    // cancel where the textbook formulas would (TANH of -20000 is -1, ARSINH of -1e10 is -23.719).
    Extended function(Fn fn, QStringView name, Extended x)
    {
        switch (fn) {
        case Fn::Ln:
            return x > 0 ? finite(std::log(x)) : outside(name);
        case Fn::Sinh:
            return finite(std::sinh(x));
        case Fn::Sin:
            return finite(std::sin(x));
        case Fn::Cosh:
            return finite(std::cosh(x));
        case Fn::Cos:
            return finite(std::cos(x));
        case Fn::Tanh:
            return finite(std::tanh(x));
        case Fn::Tan:
            // The tests are for an exact zero, so an argument near a pole but not on it gives a
            // large finite value instead of a refusal. "COT0" is refused, because sin(0) is
            // exactly 0.
            return std::cos(x) == 0 ? outside(name) : finite(std::tan(x));
        case Fn::Coth:
            return x == 0 ? outside(name) : finite(1 / std::tanh(x));
        case Fn::Cot: {
            const Extended s = std::sin(x);
            return s == 0 ? outside(name) : finite(std::cos(x) / s);
        }
        case Fn::Sqrt:
            return x >= 0 ? finite(std::sqrt(x)) : outside(name);
        case Fn::Sqr:
            return finite(x * x);
        case Fn::Exp:
            return finite(std::exp(x));
        case Fn::Arcsin:
            return std::fabs(x) <= 1 ? finite(std::asin(x)) : outside(name);
        case Fn::Arsinh:
            return finite(std::asinh(x));
        case Fn::Arccos:
            return std::fabs(x) <= 1 ? finite(std::acos(x)) : outside(name);
        case Fn::Arcosh:
            return x >= 1 ? finite(std::acosh(x)) : outside(name);
        case Fn::Arctan:
            return finite(std::atan(x));
        case Fn::Artanh:
            return std::fabs(x) < 1 ? finite(std::atanh(x)) : outside(name);
        case Fn::Arccot:
            return finite(kHalfPi - std::atan(x));
        case Fn::Arcoth:
            // ln((x+1)/(x-1))/2 is artanh(1/x), defined beyond ±1 only.
            return std::fabs(x) > 1 ? finite(std::atanh(1 / x)) : outside(name);
        // NEG is the only way to write a negative operand, since a leading "-" leaves an empty
        // left operand. Negating a finite value stays finite.
        case Fn::Neg:
            return -x;
        }
        return 0;
    }
};

// "%.5Lf" always has a point, so trimming zeros stops at it: "2.50000" gives "2.5", "8.00000"
// gives "8". -0.000001 gives "-0.00000", then "-0", which is shown as "0".
QString resultText(Extended v)
{
    QString text = FormatFixed(v, 5);
    while (text.endsWith(u'0')) {
        text.chop(1);
    }
    if (text.endsWith(u'.')) {
        text.chop(1);
    }
    if (text == u"-0") {
        text = QStringLiteral("0");
    }
    return text;
}

} // namespace

CalcResult EvaluateCalculatorLine(const QString& line)
{
    CalcResult result;
    // The limit is checked on the raw line, blanks included, before anything else.
    if (line.size() > kCalculatorLineLimit) {
        result.error = CalcError::TooLong;
        return result;
    }
    // An empty line is not an error: no error, value 0, empty text. A line of blanks only is
    // different: it strips to "" and gives EmptyOperand.
    if (line.isEmpty()) {
        return result;
    }
    QString s;
    s.reserve(line.size());
    for (const QChar c : line) {
        // Blanks are dropped anywhere, even inside a number: "1 2" reads as 12.
        if (c == u' ' || c == u'\t' || c == QChar(0xA0) || c == QChar(0x202F)) {
            continue;
        }
        // Only Latin a-z are upper-cased. Any other letter stays as written and gives Unknown.
        if (c >= u'a' && c <= u'z') {
            s.append(QChar(c.unicode() - (u'a' - u'A')));
        } else if (c == u',') {
            s.append(u'.');
        } else {
            s.append(c);
        }
    }
    Evaluator e;
    const Extended v = e.value(s);
    result.error = e.error;
    // On an error, value and text keep their defaults, so the window shows just "= ".
    if (e.error != CalcError::None) {
        result.piece = e.piece;
        return result;
    }
    result.value = v;
    result.text = resultText(v);
    return result;
}

QString CalculatorMessage(const CalcResult& result)
{
    switch (result.error) {
    case CalcError::None:
        return {};
    case CalcError::EmptyOperand:
        return QCoreApplication::translate("Calculator", "Пропущено число или действие; отрицательное число: NEG(5).");
    case CalcError::Brackets:
        return QCoreApplication::translate("Calculator", "Скобки не парные.");
    case CalcError::PowerBase:
        return QCoreApplication::translate("Calculator", "Основание степени должно быть больше нуля.");
    case CalcError::DivisionByZero:
        return QCoreApplication::translate("Calculator", "Деление на ноль.");
    case CalcError::Unknown:
        // Unknown puts the operand after its message, while Domain puts the function's name before
        // it.
        return QCoreApplication::translate("Calculator", "Непонятно: ") + result.piece;
    case CalcError::Domain:
        return result.piece + QCoreApplication::translate("Calculator", ": аргумент вне области определения.");
    case CalcError::Overflow:
        return QCoreApplication::translate("Calculator", "Результат слишком велик.");
    case CalcError::TooLong:
        return QCoreApplication::translate("Calculator", "Строка длиннее %1 символов.").arg(kCalculatorLineLimit);
    }
    return {};
}

} // namespace qvx
