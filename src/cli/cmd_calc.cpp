// quorvex-cli calc: one calculation line evaluated as the calculator window evaluates it.
#include "calculator/calculator.h"
#include "cli/cli_common.h"
#include "platform/container_keys.h"
#include "platform/language_switch.h"
#include "platform/program_paths.h"
#include "reference/reference_data.h"

namespace qvx::cli {

namespace {

// Evaluates the command-line arguments as one calculator line. It prints the calculator's result
// text, or the calculator's message when the line is refused. runCalc takes out --help and a
// single --lang, joins everything else with blanks and passes it to EvaluateCalculatorLine. The
// language matters only on failure, and comes from --lang or else from the program folder's
// data.dat.
const QString kCalcHelp = QStringLiteral(
    "Usage: quorvex-cli calc [--lang ru|uk] EXPRESSION...\n\n"
    "Evaluates the arguments, joined by blanks, as the calculator's line and prints what its copy button\n"
    "copies: the result with at most 5 decimals (\"14\", \"1.41421\"), an empty line for an empty expression.\n"
    "Every argument but --lang and --help belongs to the expression (\"calc -5\" is evaluated). Operators\n"
    "+ - * / ^ group from the left; a negative number is NEG(5); functions LN, SINH, SIN, COSH, COS, TANH,\n"
    "TAN, COTH, COT, SQRT, SQR, EXP, ARCSIN, ARSINH, ARCCOS, ARCOSH, ARCTAN, ARTANH, ARCCOT, ARCOTH, NEG;\n"
    "constants PI and E (2.718281828).\n\n"
    "--lang chooses the language of the messages (default: the program folder's). Exit status: 0 a result,\n"
    "1 the calculator refuses the line (its message on stderr), 2 wrong usage.");

// The language of the program folder's reference data; Russian when it cannot be read.
bool programLanguage()
{
    ContainerKeySet keys;
    QString why;
    // Without the container keys the data file cannot be read, so Russian is assumed.
    if (!ContainerKeys::loadAll(&keys, &why)) {
        return false;
    }
    ReferenceData reference;
    bool ukr = false;
    // The result of the load is not checked. ukr starts false, so Russian is used unless the load
    // sets it.
    LoadReferenceData(ProgramPaths::resolve(QStringLiteral("data\\data.dat")), keys.data, reference, &ukr);
    return ukr;
}

} // namespace

int runCalc(QStringList args)
{
    // Stays empty until --lang is seen. It records the choice and also detects a second --lang.
    std::optional<bool> ukr;
    QStringList expression;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Only '--help' is recognised here. '-h' becomes part of the expression.
        if (args[i] == u"--help") {
            out(kCalcHelp);
            return kOk;
        }
        if (args[i] == u"--lang") {
            const QString value = args.value(i + 1);
            // args.value gives an empty string past the end, so reading it before the bound test
            // does not go out of range.
            if (i + 1 >= args.size() || (value != u"ru" && value != u"uk") || ukr) {
                return usage(QStringLiteral("calc"), QStringLiteral("--lang takes ru or uk, once"));
            }
            ukr = value == u"uk";
            ++i;
            continue;
        }
        expression.append(args[i]);
    }
    // The arguments are joined by single blanks, so 'calc 2 ^ 3' evaluates '2 ^ 3'.
    const CalcResult result = EvaluateCalculatorLine(expression.join(u' '));
    if (!result.ok()) {
        // The program folder is read only on failure, so a successful evaluation never touches
        // data.dat.
        const bool ukrainian = ukr ? *ukr : programLanguage();
        SetLanguage(ukrainian);
        err(CalculatorMessage(result));
        return kFailed;
    }
    out(result.text);
    return kOk;
}

} // namespace qvx::cli
