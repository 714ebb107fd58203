// quorvex-cli case report: the conclusion of a case file, built as the program builds it.
#include "cli/cli_common.h"

namespace qvx::cli {

int runCaseReport(QStringList args, const QString& key)
{
    Q_UNUSED(args);
    Q_UNUSED(key);
    return failed(QStringLiteral("case report: the report builder is not part of this build yet"));
}

} // namespace qvx::cli
