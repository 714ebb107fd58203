// quorvex-cli pack, unpack and list: named-stream containers from and to folders.
#include "cli/cli_common.h"
#include "container/named_streams.h"
#include "platform/container_keys.h"
#include "platform/input_file.h"
#include "platform/save_file.h"
#include "text/codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qvx::cli {

namespace {

// True when -h or --help appears anywhere among the arguments, so help is printed even when the
// other arguments are wrong.
bool wantsHelp(const QStringList& args)
{
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

// Reports the first argument that starts with a dash and is longer than one character, so a lone
// "-" passes as a positional argument. Callers take their known options out first, so any dash
// argument still here is unknown.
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

// Describes the key options. It is shared by the help of pack, unpack and list, which all accept
// them through takeKeyOptions.
const QString kKeyHelp =
    QStringLiteral("  --key K             the cipher key K\n"
                   "  --key-of NAME       the program's own key of NAME: data (data.dat), dictionary (the dictionary,\n"
                   "                      interface table and equipment files), bulletin (the bulletin files) or\n"
                   "                      case (case files)\n");

// Reads a container with the given key or, without one, with each of the program's own keys in turn.
bool openContainer(const QString& path, const KeyOptions& keys, NamedStreams& streams, QString* message)
{
    QByteArray bytes;
    if (!ReadInputFile(path, InputKind::Bulletin, &bytes, message)) {
        return false;
    }
    // Holds the keys to try, in order. That is the given key alone, the program's keys, or one
    // empty key for a file that is not marked as enciphered.
    QStringList candidates;
    if (keys.key) {
        candidates << *keys.key;
    } else if (bytes.size() >= 2 && bytes[1] == '*') {
        // An enciphered file without a key option: the program's own keys, which must be readable.
        ContainerKeySet programKeys;
        if (!ContainerKeys::loadAll(&programKeys, message)) {
            return false;
        }
        // The keys the file's first and last blocks take are tried first: the body is deciphered once, not once
        // for each key until the right one.
        QStringList unlikely;
        // Each program key goes into candidates when KeyFits accepts it for these bytes, and into
        // unlikely otherwise. Since unlikely is appended afterwards, every key is still tried,
        // with the fitting ones first.
        for (ContainerKey kind : ContainerKeys::all()) {
            const QString key = programKeys.of(kind);
            (NamedStreams::KeyFits(bytes, key) ? candidates : unlikely) << key;
        }
        candidates << unlikely;
    } else {
        // A file shorter than two bytes, or whose second byte is not '*', is read with a single
        // empty key.
        candidates << QString();
    }
    // Each try sets Key before LoadFromBytes, so on success streams keeps the key that opened it.
    // A Corrupt error moves on to the next candidate; any other error ends the search with that
    // error's message.
    for (const QString& key : candidates) {
        streams.Key = key;
        if (streams.LoadFromBytes(bytes)) {
            return true;
        }
        // The key opened it, but the streams are not those written: no other key will do better.
        if (streams.error() != NamedStreams::Error::Corrupt) {
            *message = streams.userMessage(path);
            return false;
        }
    }
    *message = streams.userMessage(path);
    // When every candidate failed as Corrupt, the message is the one from the last try. The extra
    // note is added only when no key option was given and more than one key was tried.
    if (!keys.key && candidates.size() > 1) {
        *message += u' ' + QCoreApplication::translate("Cli", "Ни один из ключей программы его не открывает.");
    }
    return false;
}

// A stream name that is safe as a file name inside the target folder.
bool isSafeFileName(const QString& name)
{
    // Rejects empty names, "." and "..", any name holding a forward or back slash, and names
    // holding a NUL character. This way a stream name cannot name the target folder itself, its
    // parent, or a path below or beside it.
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
    // Key options are taken out of args first, so the flag checks and the positional count below
    // see only what is left.
    KeyOptions keys;
    QString message;
    if (!takeKeyOptions(args, &keys, &message)) {
        return usage(QStringLiteral("pack"), message);
    }
    // A non-empty unreadable is an error message left by the key options. The command stops with
    // it before any folder is read.
    if (!keys.unreadable.isEmpty()) {
        return failed(keys.unreadable);
    }
    // removeAll both tests for the flag and strips every copy of it, so repeating it is harmless
    // and it is not reported later as unknown.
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
        return failed(QCoreApplication::translate("Cli", "Папки \"%1\" нет.").arg(QDir::toNativeSeparators(args[0])));
    }
    NamedStreams streams;
    streams.Compressed = !noCompress;
    // Enciphering needs a key: without one the container is at most compressed. With --no-encrypt
    // and a key, Key is still set but Encrypted is false.
    streams.Encrypted = !noEncrypt && keys.key.has_value();
    streams.Key = keys.key.value_or(QString());
    // Lists only files, hidden ones included, sorted by name. Streams are therefore added in name
    // order, and subfolders are left out.
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : files) {
        const QString file = QDir::toNativeSeparators(dir.filePath(name));
        // A name must be encodable in Windows-1251 and take at most 0xFFFF bytes there. A name
        // outside that code page stops the pack, and OUT is not written.
        if (!isCp1251Encodable(name) || toCp1251(name).size() > 0xFFFF) {
            return failed(QCoreApplication::translate("Cli", "Имя файла \"%1\" не может быть именем потока: нужны "
                                                             "символы Windows-1251, не более 65535 байт.")
                              .arg(file));
        }
        // A directory listing holds distinct names, so a hit here means HasStream counts this name
        // as equal to one already added.
        if (streams.HasStream(name)) {
            return failed(
                QCoreApplication::translate("Cli", "Файл \"%1\": поток с таким именем в другом регистре уже упакован.")
                    .arg(file));
        }
        QByteArray bytes;
        // Files are read into memory one at a time. A read failure stops the pack before OUT is
        // written.
        if (!ReadInputFile(dir.filePath(name), InputKind::Bulletin, &bytes, &message)) {
            return failed(message);
        }
        streams.AddStream(name, bytes);
    }
    // OUT is written only once every file has become a stream. A failure reports the container's
    // own message.
    if (!streams.SaveToFile(args[1])) {
        return failed(streams.userMessage());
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
    NamedStreams streams;
    // On failure the message already names the file, including the note when none of the program's
    // keys fit.
    if (!openContainer(args[0], keys, streams, &message)) {
        return failed(message);
    }
    // Names come from the file: check them all before writing anything.
    const QStringList names = streams.Names();
    for (const QString& name : names) {
        // For example, a stream named "../x" fails here, and DIR is neither created nor written.
        if (!isSafeFileName(name)) {
            return failed(QCoreApplication::translate("Cli", "Файл \"%1\": имя потока \"%2\" не может быть именем "
                                                             "файла в папке \"%3\".")
                              .arg(QDir::toNativeSeparators(args[0]), name, QDir::toNativeSeparators(args[1])));
        }
    }
    const QDir dir(args[1]);
    // mkpath creates DIR and any missing parents. It also succeeds when DIR already exists, so
    // existing files with other names are kept.
    if (!QDir().mkpath(dir.absolutePath())) {
        return failed(QCoreApplication::translate("Cli", "Не удается создать папку \"%1\".")
                          .arg(QDir::toNativeSeparators(args[1])));
    }
    // Files are written in Names order, each through saveFileAtomically. A failure stops the loop,
    // and the files already written stay in DIR.
    for (const QString& name : names) {
        QString error;
        if (!saveFileAtomically(dir.filePath(name), streams.GetStream(name), &error)) {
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
    NamedStreams streams;
    if (!openContainer(args[0], keys, streams, &message)) {
        return failed(message);
    }
    // Prints one line per stream: the name, a tab and StreamSize in bytes. An empty container
    // prints nothing and still succeeds.
    for (const QString& name : streams.Names()) {
        out(QStringLiteral("%1\t%2").arg(name).arg(streams.StreamSize(name)));
    }
    return kOk;
}

} // namespace qvx::cli
