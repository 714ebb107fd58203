// Fuzz target: the coefficient file "data\pr_koeff.txt", the body-damage list "Data\Corrozia.dat" and the rates
// file "data\valuta.txt" of arbitrary bytes must read without a crash or a hang, and what they give must hold the
// readers' promises (entries shown with the coefficient from the 26th character, percentages that count only on
// lines that can be checked, a capped damage sum, rates that write and read back).
#include "bulletin/currency_rates.h"
#include "valuation/increase_decrease.h"
#include "valuation/reduction_coefficient.h"

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void reductionFile(const QByteArray& bytes)
{
    const qvx::ReductionSections sections = qvx::ReadReductionSections(bytes);
    for (const qvx::ReductionSection& s : sections) {
        check(!s.entries.isEmpty());
        for (int e = 0; e < s.entries.size(); ++e) {
            check(s.entries[e].size() <= 255);
            const QString shown = qvx::ReductionEntryLine(s.entries[e]);
            check(shown.size() >= 25 && shown[24] == u' ');
            const qvx::ReductionChoice c = qvx::ChooseReductionEntry(s, e);
            check(c.read == c.message.isEmpty());
            check(c.baseModel.size() <= 24);
            check(!c.read || std::isfinite(c.coefficient));
        }
    }
}

void bodyDamageFile(const QByteArray& bytes)
{
    const qvx::BodyDamageLines lines = qvx::ReadBodyDamageLines(bytes, nullptr);
    qvx::DsState s;
    s.corrozia = true;
    s.halveOld = bytes.size() % 2 == 0;
    for (int i = 0; i < lines.size() && i < 40; ++i) {
        const bool checkable = qvx::DsLineCheckable(lines, i);
        check(!checkable || (lines[i].kind == qvx::BodyDamageLine::Item && i <= qvx::kDsLastCheckableLine));
        check(qvx::SetDsLine(s, lines, i, true) == checkable);
    }
    bool capped = false;
    const double p = qvx::BodyDamagePercent(s, lines, &capped);
    check(p >= 0 && p <= qvx::kDsDamageCap);
    s.up = 1;
    const qvx::DsTotal t = qvx::ComputeDsTotal(s, lines);
    check((s.lines & ((1U << qvx::kDsCorrosionLines) - 1)) == 0);
    check(std::isfinite(static_cast<double>(t.total)));
    const qvx::DsRows rows = qvx::BuildDsRows(s, lines, qvx::DsFactorTexts(nullptr), {}, false, {});
    for (const QString& row : rows.summary) {
        check(row.count(QStringLiteral("&&&")) >= 2);
    }
}

void ratesFile(const QByteArray& bytes)
{
    qvx::CurrencyTable rates;
    rates.USD = qvx::ReadRate(bytes, "USD:");
    rates.DM = qvx::ReadRate(bytes, "DM:");
    rates.RR = qvx::ReadRate(bytes, "RR:");
    rates.EURO = qvx::ReadRate(bytes, "EURO:");
    const QByteArray written = qvx::CurrencyRatesText(rates);
    // Finite rates of a sensible size come back to six decimals.
    if (std::isfinite(rates.USD) && std::fabs(rates.USD) < 1e9) {
        check(std::fabs(qvx::ReadRate(written, "USD:") - rates.USD) <= 5e-7 || rates.USD < 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    reductionFile(bytes);
    bodyDamageFile(bytes);
    ratesFile(bytes);
    return 0;
}
