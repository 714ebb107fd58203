// Shared pieces of the command-line tool: exit codes, messages, key options.
#include "cli/cli_common.h"

#include "platform/container_keys.h"

#include <cstdio>

namespace qvx::cli {

void out(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

void err(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

int failed(const QString& message)
{
    // One line, whatever the message's own line breaks.
    err(QStringLiteral("quorvex-cli: ") + QString(message).replace(u'\n', u' '));
    return kFailed;
}

int usage(const QString& command, const QString& message)
{
    err(QStringLiteral("quorvex-cli %1: %2").arg(command, message));
    err(QStringLiteral("Try 'quorvex-cli %1 --help'.").arg(command));
    return kUsage;
}

bool takeKeyOptions(QStringList& args, KeyOptions* options, QString* message)
{
    for (qsizetype i = 0; i < args.size();) {
        const QString& a = args[i];
        if (a == u"--key" || a == u"--key-of") {
            if (options->key) {
                *message = QStringLiteral("give one of --key and --key-of, once");
                return false;
            }
            if (i + 1 >= args.size()) {
                *message = QStringLiteral("%1 needs a value").arg(a);
                return false;
            }
            const QString value = args[i + 1];
            if (a == u"--key") {
                options->key = value;
            } else {
                const auto kind = ContainerKeys::fromSettingName(value);
                if (!kind) {
                    *message = QStringLiteral("--key-of takes data, dictionary, bulletin or case");
                    return false;
                }
                ContainerKeySet programKeys;
                if (ContainerKeys::loadAll(&programKeys, &options->unreadable)) {
                    options->key = programKeys.of(*kind);
                } else {
                    options->key = QString();
                }
            }
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    return true;
}

} // namespace qvx::cli
