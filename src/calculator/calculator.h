// The calculator's expression evaluator: one line of arithmetic with the methodology's functions, read as the
// calculator window reads it, and the refusal messages for a line it cannot compute.
#pragma once

#include <QString>

namespace qvx {

// The calculation line holds at most this many characters.
constexpr int kCalculatorLineLimit = 255;

// Why a line gives no result. The first five are the evaluator's own codes.
enum class CalcError {
    None = 0,
    EmptyOperand = 1,   // an operator or function without its operand (also a leading "-": there is no unary minus)
    Brackets = 2,       // brackets that do not pair
    PowerBase = 3,      // a power of a base below 1e-9
    DivisionByZero = 4, // a divisor of magnitude below 1e-9
    Unknown = 5,        // an operand that is neither a function call, PI, E nor a number
    Domain = 6,         // a function's argument outside its domain (piece: the function's name)
    Overflow = 7,       // a value that is not finite, in the result or on the way to it
    TooLong = 8,        // more than kCalculatorLineLimit characters
};

struct CalcResult {
    CalcError error = CalcError::None;
    QString piece; // the operand not understood (Unknown) or the function (Domain)
    long double value = 0;
    QString text; // the result as shown after "= " and copied: "%.5Lf" trimmed of its zeros; "" for an empty line
    bool ok() const { return error == CalcError::None; }
};

// Evaluates one calculation line. An empty line gives an empty text. Latin letters are read in any case; blanks
// (spaces, tabs, no-break spaces) are dropped and "," reads as ".". Every operator groups from the left and
// "^" binds tighter than "*" and "/", which bind tighter than "+" and "-"; a negative number is written NEG(5).
// The value is computed in long double and shown with at most 5 decimals, "-0" as "0".
CalcResult EvaluateCalculatorLine(const QString& line);

// The message for a refused line, in the run's language (SetLanguage); empty for a result.
QString CalculatorMessage(const CalcResult& result);

} // namespace qvx
