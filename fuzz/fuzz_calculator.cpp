// Fuzz target: the calculator's evaluator on arbitrary bytes; a line gives a finite value or a refusal with a
// message, and an accepted line put in brackets gives the same value.
#include "calculator/calculator.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_calculator: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4 * qvx::kCalculatorLineLimit) {
        return 0;
    }
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qvx::CalcResult r = qvx::EvaluateCalculatorLine(line);
    if (!r.ok()) {
        if (qvx::CalculatorMessage(r).isEmpty()) {
            fail("a refusal without a message");
        }
        return 0;
    }
    if (!std::isfinite(r.value)) {
        fail("an accepted line with a value that is not finite");
    }
    if (line.isEmpty() != r.text.isEmpty()) {
        fail("an empty result text for a line that is not empty");
    }
    if (!line.isEmpty() && line.size() + 2 <= qvx::kCalculatorLineLimit) {
        const qvx::CalcResult bracketed = qvx::EvaluateCalculatorLine(u'(' + line + u')');
        if (!bracketed.ok() || bracketed.text != r.text) {
            fail("the line in brackets gives another result");
        }
    }
    return 0;
}
