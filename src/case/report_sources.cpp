// Values the conclusion reads that other steps of the work hand over and the case model does not hold.
#include "case/report_sources.h"

#include "case/case_state.h"
#include "platform/program_info.h"

namespace qvx {

ReportSources::ReportSources() : ValuationDate(Today()), BulletinIssue(kBulletinIssue) {}

bool IsContractRequest(const QString& requestKind)
{
    const QString kind = requestKind.trimmed().toLower();
    return kind == QStringLiteral("договор") || kind == QStringLiteral("договір");
}

} // namespace qvx
