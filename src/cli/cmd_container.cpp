// quorvex-cli pack, unpack and list: named-stream containers from and to folders.
#include "cli/cli_common.h"
#include "container/named_streams.h"
#include "platform/container_keys.h"
#include "platform/save_file.h"
#include "text/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qvx::cli {

namespace {

bool wantsHelp(const QStringList& args)
{
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

bool hasUnknownOption(const QStringList& args, QString* option)
{
    for (const QString& a : args) {
        if (a.startsWith(u'-') && a.size() > 1) {
            *option = a;
            return true;
        }
    }
    return false;
}

const QString kKeyHelp =
    QStringLiteral("  --key K             the cipher key K\n"
                   "  --key-of NAME       the program's own key of NAME: data (data.dat), dictionary (the dictionary,\n"
                   "                      interface table and equipment files), bulletin (the bulletin files) or\n"
                   "                      case (case files)\n");

// Reads a container with the given key or, without one, with each of the program's own keys in turn.
bool openContainer(const QString& path, const KeyOptions& keys, TNamedStreams& streams, QString* message)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *message = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    QStringList candidates;
    if (keys.key) {
        candidates << *keys.key;
    } else if (bytes.size() >= 2 && bytes[1] == '*') {
        // An enciphered file without a key option: the program's own keys, which must be readable.
        ContainerKeySet programKeys;
        if (!ContainerKeys::loadAll(&programKeys, message)) {
            return false;
        }
        for (ContainerKey kind : ContainerKeys::all()) {
            candidates << programKeys.of(kind);
        }
    } else {
        candidates << QString();
    }
    for (const QString& key : candidates) {
        streams.Key = key;
        if (streams.LoadFromBytes(bytes)) {
            return true;
        }
    }
    *message = QStringLiteral("%1: %2").arg(path, TNamedStreams::corruptMessage());
    if (!keys.key && candidates.size() > 1) {
        *message += QStringLiteral(" (none of the program's keys opens it)");
    }
    return false;
}

// A stream name that is safe as a file name inside the target folder.
bool isSafeFileName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(QChar(0));
}

} // namespace

int runPack(QStringList args)
{
    if (wantsHelp(args)) {
        out(QStringLiteral("Usage: quorvex-cli pack DIR OUT [--key K | --key-of NAME] [--no-compress] "
                           "[--no-encrypt]\n\n"
                           "Each file of DIR becomes a stream named after the file (folders inside DIR are not\n"
                           "taken). The container is compressed (lh5) and, when a key is given, enciphered\n"
                           "(Blowfish).\n\n") +
            kKeyHelp +
            QStringLiteral("  --no-compress       store the body as it is\n"
                           "  --no-encrypt        do not encipher, even with a key"));
        return kOk;
    }
    KeyOptions keys;
    QString message;
    if (!takeKeyOptions(args, &keys, &message)) {
        return usage(QStringLiteral("pack"), message);
    }
    if (!keys.unreadable.isEmpty()) {
        return failed(keys.unreadable);
    }
    const bool noCompress = args.removeAll(QStringLiteral("--no-compress")) > 0;
    const bool noEncrypt = args.removeAll(QStringLiteral("--no-encrypt")) > 0;
    QString option;
    if (hasUnknownOption(args, &option)) {
        return usage(QStringLiteral("pack"), QStringLiteral("unknown option %1").arg(option));
    }
    if (args.size() != 2) {
        return usage(QStringLiteral("pack"), QStringLiteral("expected DIR and OUT"));
    }
    const QDir dir(args[0]);
    if (!dir.exists()) {
        return failed(QStringLiteral("%1: no such folder").arg(args[0]));
    }
    TNamedStreams streams;
    streams.Compressed = !noCompress;
    streams.Encrypted = !noEncrypt && keys.key.has_value();
    streams.Key = keys.key.value_or(QString());
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : files) {
        if (!isCp1251Encodable(name) || toCp1251(name).size() > 0xFFFF) {
            return failed(QStringLiteral("%1: the file name cannot be a stream name (Windows-1251, at most "
                                         "65535 bytes)")
                              .arg(dir.filePath(name)));
        }
        if (streams.HasStream(name)) {
            return failed(QStringLiteral("%1: a stream of this name, in another letter case, is already packed")
                              .arg(dir.filePath(name)));
        }
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            return failed(QStringLiteral("%1: %2").arg(f.fileName(), f.errorString()));
        }
        streams.AddStream(name, f.readAll());
    }
    if (!streams.SaveToFile(args[1])) {
        return failed(streams.errorString());
    }
    return kOk;
}

int runUnpack(QStringList args)
{
    if (wantsHelp(args)) {
        out(QStringLiteral("Usage: quorvex-cli unpack FILE DIR [--key K | --key-of NAME]\n\n"
                           "Writes each stream of the container FILE into DIR as a file of the same name.\n"
                           "Without a key option the program's own keys are tried.\n\n") +
            kKeyHelp);
        return kOk;
    }
    KeyOptions keys;
    QString message;
    if (!takeKeyOptions(args, &keys, &message)) {
        return usage(QStringLiteral("unpack"), message);
    }
    if (!keys.unreadable.isEmpty()) {
        return failed(keys.unreadable);
    }
    QString option;
    if (hasUnknownOption(args, &option)) {
        return usage(QStringLiteral("unpack"), QStringLiteral("unknown option %1").arg(option));
    }
    if (args.size() != 2) {
        return usage(QStringLiteral("unpack"), QStringLiteral("expected FILE and DIR"));
    }
    TNamedStreams streams;
    if (!openContainer(args[0], keys, streams, &message)) {
        return failed(message);
    }
    // Names come from the file: check them all before writing anything.
    const QStringList names = streams.Names();
    for (const QString& name : names) {
        if (!isSafeFileName(name)) {
            return failed(
                QStringLiteral("%1: the stream name \"%2\" cannot be a file name in %3").arg(args[0], name, args[1]));
        }
    }
    const QDir dir(args[1]);
    if (!QDir().mkpath(dir.absolutePath())) {
        return failed(QStringLiteral("%1: cannot create the folder").arg(args[1]));
    }
    for (const QString& name : names) {
        QString error;
        if (!saveFileAtomically(dir.filePath(name), streams.GetStream(name), false, &error)) {
            return failed(error);
        }
    }
    return kOk;
}

int runList(QStringList args)
{
    if (wantsHelp(args)) {
        out(QStringLiteral("Usage: quorvex-cli list FILE [--key K | --key-of NAME]\n\n"
                           "Prints each stream of the container FILE as its name, a tab and its size in bytes.\n"
                           "Without a key option the program's own keys are tried.\n\n") +
            kKeyHelp);
        return kOk;
    }
    KeyOptions keys;
    QString message;
    if (!takeKeyOptions(args, &keys, &message)) {
        return usage(QStringLiteral("list"), message);
    }
    if (!keys.unreadable.isEmpty()) {
        return failed(keys.unreadable);
    }
    QString option;
    if (hasUnknownOption(args, &option)) {
        return usage(QStringLiteral("list"), QStringLiteral("unknown option %1").arg(option));
    }
    if (args.size() != 1) {
        return usage(QStringLiteral("list"), QStringLiteral("expected FILE"));
    }
    TNamedStreams streams;
    if (!openContainer(args[0], keys, streams, &message)) {
        return failed(message);
    }
    for (const QString& name : streams.Names()) {
        out(QStringLiteral("%1\t%2").arg(name).arg(streams.StreamSize(name)));
    }
    return kOk;
}

} // namespace qvx::cli
