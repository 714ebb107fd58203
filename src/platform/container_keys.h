// The cipher keys of the program's container files: settings, never logged or shown.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qvx {

// Which family of container files a key opens.
enum class ContainerKey {
    Data,       // "data\data.dat"
    Dictionary, // the dictionary, the interface text table and the equipment files
    Bulletin,   // the bulletin price files
    Case,       // case files "*.exp"
};

// The four keys of a run, read once at start-up.
struct ContainerKeySet {
    QString data;
    QString dictionary;
    QString bulletin;
    QString cases;

    QString of(ContainerKey kind) const;
};

// The keys live in the settings file "data\keys.ini" (section "Keys": data, dictionary, bulletin, case),
// read from the user's data folder first and then from the program folder.
class ContainerKeys {
public:
    // The key of a family; empty when the settings lack it.
    static QString key(ContainerKey kind);
    // All families, in a fixed order.
    static QList<ContainerKey> all();
    // The setting's name of a family ("data", "dictionary", "bulletin", "case") and back.
    static QString settingName(ContainerKey kind);
    static std::optional<ContainerKey> fromSettingName(const QString& name);
    // Reads the keys from this settings file from now on (tools and tests); empty restores the default.
    static void setSettingsFile(const QString& path);
    // The settings file in use.
    static QString settingsFile();

    // Reads all four keys from the settings file. False with *error (one message for the user, naming the
    // file) when the file is missing or unreadable or lacks a key: a missing key is never taken as empty.
    static bool loadAll(ContainerKeySet* keys, QString* error);
};

} // namespace qvx
