// The cipher keys of the program's container files: settings, never logged or shown.
#include "platform/container_keys.h"

#include "platform/input_file.h"
#include "platform/program_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace qvx {

namespace {

// The settings file named by setSettingsFile; while it is empty, settingsFile falls back to the
// resolved default path.
QString& overridePath()
{
    static QString path;
    return path;
}

} // namespace

QList<ContainerKey> ContainerKeys::all()
{
    // loadAll and fromSettingName walk this list, so loadAll reports the first missing key in this
    // order: data, dictionary, bulletin, case.
    return {ContainerKey::Data, ContainerKey::Dictionary, ContainerKey::Bulletin, ContainerKey::Case};
}

QString ContainerKeys::settingName(ContainerKey kind)
{
    switch (kind) {
    case ContainerKey::Data:
        return QStringLiteral("data");
    case ContainerKey::Dictionary:
        return QStringLiteral("dictionary");
    case ContainerKey::Bulletin:
        return QStringLiteral("bulletin");
    case ContainerKey::Case:
        return QStringLiteral("case");
    }
    // Reached only for a value outside the four enumerators, which then has an empty setting name.
    return {};
}

std::optional<ContainerKey> ContainerKeys::fromSettingName(const QString& name)
{
    for (ContainerKey kind : all()) {
        // Case-insensitive, so "DATA" or "Case" find their family; any other name gives nullopt.
        if (settingName(kind).compare(name, Qt::CaseInsensitive) == 0) {
            return kind;
        }
    }
    return std::nullopt;
}

void ContainerKeys::setSettingsFile(const QString& path)
{
    overridePath() = path;
}

QString ContainerKeys::settingsFile()
{
    if (!overridePath().isEmpty()) {
        return overridePath();
    }
    // The user's data folder copy of data\keys.ini when it is a file, otherwise the program
    // folder's.
    return ProgramPaths::resolveForRead(QStringLiteral("data\\keys.ini"));
}

QString ContainerKeySet::of(ContainerKey kind) const
{
    switch (kind) {
    case ContainerKey::Data:
        return data;
    case ContainerKey::Dictionary:
        return dictionary;
    case ContainerKey::Bulletin:
        return bulletin;
    case ContainerKey::Case:
        return cases;
    }
    return {};
}

bool ContainerKeys::loadAll(ContainerKeySet* keys, QString* error)
{
    const QString path = settingsFile();
    const auto fail = [&](const QString& why) {
        if (error) {
            *error = QStringLiteral("Не удается прочитать ключи файлов программы из \"%1\": %2\n"
                                    "Без них программа не может открыть свои данные и заключения.")
                         .arg(QDir::toNativeSeparators(path), why);
        }
        return false;
    };
    QFile file(path);
    // Tested before CheckInputFile so that a missing file gets its own short reason.
    if (!QFileInfo::exists(path)) {
        return fail(QStringLiteral("файла нет."));
    }
    // A folder, a pipe or a device in its place: refused before QSettings would read it (and wait for ever).
    if (QString why; !CheckInputFile(path, InputKind::Table, nullptr, &why)) {
        return fail(why);
    }
    // Opened and closed at once, only to learn whether the file can be read before QSettings
    // parses it.
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(QStringLiteral("файл не открывается."));
    }
    file.close();
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        return fail(QStringLiteral("файл не читается как файл настроек."));
    }
    ContainerKeySet read;
    // Keys are gathered in a local set, so *keys changes only when all four are present and
    // non-empty; the first missing or empty key returns at once and leaves *keys as it was.
    for (ContainerKey kind : all()) {
        const QVariant value = settings.value(QStringLiteral("Keys/") + settingName(kind));
        if (!value.isValid() || value.toString().isEmpty()) {
            return fail(QStringLiteral("в разделе [Keys] нет ключа \"%1\".").arg(settingName(kind)));
        }
        (kind == ContainerKey::Data         ? read.data
         : kind == ContainerKey::Dictionary ? read.dictionary
         : kind == ContainerKey::Bulletin   ? read.bulletin
                                            : read.cases) = value.toString();
    }
    *keys = read;
    return true;
}

QString ContainerKeys::key(ContainerKey kind)
{
    // No message here: a file that fails the check gives an empty key, just as a missing key does,
    // so callers cannot tell the two apart.
    if (!CheckInputFile(settingsFile(), InputKind::Table, nullptr)) {
        return {};
    }
    QSettings settings(settingsFile(), QSettings::IniFormat);
    return settings.value(QStringLiteral("Keys/") + settingName(kind)).toString();
}

} // namespace qvx
