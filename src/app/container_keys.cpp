// The cipher keys of the program's container files: settings, never logged or shown.
#include "app/container_keys.h"

#include "app/program_paths.h"

#include <QSettings>

namespace qvx {

namespace {

// Function-local static, built on first use; it stays empty until setSettingsFile is called, and
// while it is empty settingsFile falls back to the program's keys file.
QString& overridePath()
{
    static QString path;
    return path;
}

} // namespace

QList<ContainerKey> ContainerKeys::all()
{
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
    // Reached only for a value outside the four enumerators; the empty name it gives matches no
    // setting.
    return {};
}

std::optional<ContainerKey> ContainerKeys::fromSettingName(const QString& name)
{
    for (ContainerKey kind : all()) {
        // Case-insensitive, so "Data" and "DATA" both give ContainerKey::Data.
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
    // Passing an empty path to setSettingsFile brings the default file back.
    if (!overridePath().isEmpty()) {
        return overridePath();
    }
    return ProgramPaths::resolveForRead(QStringLiteral("data\\keys.ini"));
}

QString ContainerKeys::key(ContainerKey kind)
{
    // Read afresh on each call; a key the file lacks gives an empty string.
    QSettings settings(settingsFile(), QSettings::IniFormat);
    return settings.value(QStringLiteral("Keys/") + settingName(kind)).toString();
}

} // namespace qvx
