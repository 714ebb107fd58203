// Fuzz target: reading a case file — the case text alone from arbitrary lines, and whole containers — must
// fail cleanly or give a case that writes back and reads again to the same text; salvaging what a damaged file
// holds never fails on the case text and gives such a case too.
#include "case/case_extras.h"
#include "case/case_file.h"
#include "container/named_streams.h"
#include "text/codepage.h"
#include "valuation/market_value.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString kKey = QStringLiteral("7316495082QZMWRKTBX");

// A case read from outside may change once when written (a byte the code page lacks becomes "?"); from then on
// writing and reading must give the same case text.
void checkRoundTrip(const qvx::CaseState& c)
{
    qvx::CaseState first;
    QString error;
    if (!qvx::ReadCaseBytes(qvx::CaseFileBytes(c, StoredResultsOf(c), nullptr, kKey), kKey, false, first, nullptr,
                            &error)) {
        std::abort();
    }
    qvx::CaseState second;
    if (!qvx::ReadCaseBytes(qvx::CaseFileBytes(first, StoredResultsOf(first), nullptr, kKey), kKey, false, second,
                            nullptr, &error) ||
        qvx::CaseTextLines(second, StoredResultsOf(second)) != qvx::CaseTextLines(first, StoredResultsOf(first)) ||
        qvx::CaseExtraLines(second) != qvx::CaseExtraLines(first)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The input as the case text of a file ("BigStr"): most inputs exercise the line reader.
    QString text = qvx::fromCp1251(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    qvx::CaseState c;
    QString error;
    const QStringList lines = text.split(u'\n');
    if (qvx::ReadCaseText(lines, c, &error)) {
        checkRoundTrip(c);
    }
    qvx::CaseState salvaged;
    if (!qvx::ReadCaseText(lines, salvaged, &error, true)) {
        std::abort();
    }
    checkRoundTrip(salvaged);
    // The input as a whole case file.
    qvx::CaseState fromFile;
    if (qvx::ReadCaseBytes(bytes, kKey, false, fromFile, nullptr, &error)) {
        checkRoundTrip(fromFile);
    }
    qvx::CaseState salvagedFile;
    qvx::ReadCaseResult result;
    if (qvx::ReadCaseBytes(bytes, kKey, false, salvagedFile, &result, &error, qvx::CaseDamage::Salvage)) {
        checkRoundTrip(salvagedFile);
    }
    return 0;
}
