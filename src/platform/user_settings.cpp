// The user's settings kept between runs ("settings.ini" in the user's data folder): the folder last used for each
// kind of file, the time of the last save, the underline of unknown words, the case archive's folders and database,
// the places of the windows on each screen, the cases opened last, the signature's time-stamp service and token
// module.
#include "platform/user_settings.h"

#include "platform/input_file.h"
#include "platform/program_paths.h"
#include "platform/save_file.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QTemporaryFile>
#include <QUrl>

namespace qvx {

namespace {

const QString kLastSaveKey = QStringLiteral("Cases/LastSave");
const QString kSpellUnderlineKey = QStringLiteral("Editor/SpellUnderline");
const QString kArchiveFoldersKey = QStringLiteral("Archive/Folders");
const QString kArchiveDatabaseKey = QStringLiteral("Archive/Database");
const QString kRecentCasesKey = QStringLiteral("Cases/Recent");

// A key of the Windows group: the window's and the screen's names with anything but letters, digits, '-' and '_'
// made '_', so that no name can reach the file's syntax.
QString windowKey(const QString& window, const QString& screen)
{
    QString key = window + u'@' + screen;
    for (QChar& c : key) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_' && c != u'@') {
            c = u'_';
        }
    }
    return QStringLiteral("Windows/") + key;
}
const QString kTimeStampServiceKey = QStringLiteral("Signature/TimeStampService");
const QString kTokenModuleKey = QStringLiteral("Signature/TokenModule");

QString settingsPath()
{
    return QDir(ProgramPaths::userDataDir()).filePath(QStringLiteral("settings.ini"));
}

// The settings as they were last written, "group/key" to value; none when there is no file that can be read.
QMap<QString, QString> readSettings()
{
    QMap<QString, QString> values;
    QByteArray bytes;
    if (!ReadInputFile(settingsPath(), InputKind::Table, &bytes, nullptr)) {
        return values;
    }
    // QSettings keeps the files it read by name and takes a file of the same size and time as unchanged: two saves
    // within a moment (the recent cases put in another order) would read as the first. The bytes just read are
    // parsed from a copy of a name of its own.
    QTemporaryFile copy;
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) {
        return values;
    }
    const QSettings settings(copy.fileName(), QSettings::IniFormat);
    for (const QString& key : settings.allKeys()) {
        values[key] = settings.value(key).toString();
    }
    return values;
}

// A value as a quoted INI string that QSettings reads back as the same text.
QByteArray iniValue(const QString& value)
{
    QByteArray out = "\"";
    for (const char c : value.toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20) {
                out += c;
            }
        }
    }
    return out + '"';
}

// Stores one value with the others kept. QSettings itself would commit an empty file onto a full disk: the file is
// composed here and written whole by the one helper that checks every step.
bool storeSetting(const QString& key, const QString& value)
{
    QMap<QString, QString> values = readSettings();
    values[key] = value;
    QMap<QString, QMap<QString, QString>> groups;
    for (auto v = values.cbegin(); v != values.cend(); ++v) {
        const qsizetype slash = v.key().indexOf(u'/');
        groups[slash < 0 ? QStringLiteral("General") : v.key().left(slash)][v.key().mid(slash + 1)] = v.value();
    }
    QByteArray text;
    for (auto g = groups.cbegin(); g != groups.cend(); ++g) {
        text += '[' + g.key().toUtf8() + "]\n";
        for (auto v = g.value().cbegin(); v != g.value().cend(); ++v) {
            text += QString(v.key()).replace(u'/', u'\\').toUtf8() + '=' + iniValue(v.value()) + '\n';
        }
        text += '\n';
    }
    return saveFileAtomically(settingsPath(), text, nullptr);
}

QString folderKey(FolderKind kind)
{
    switch (kind) {
    case FolderKind::Cases:
        break;
    case FolderKind::Exports:
        return QStringLiteral("Folders/Exports");
    case FolderKind::Pictures:
        return QStringLiteral("Folders/Pictures");
    case FolderKind::Documents:
        return QStringLiteral("Folders/Documents");
    case FolderKind::Templates:
        return QStringLiteral("Folders/Templates");
    }
    return QStringLiteral("Folders/Cases");
}

} // namespace

QString LastFolder(FolderKind kind)
{
    const QString folder = readSettings().value(folderKey(kind));
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RememberFolder(FolderKind kind, const QString& filePath)
{
    storeSetting(folderKey(kind), QFileInfo(filePath).absolutePath());
}

QDateTime LastCaseSave()
{
    // Kept as UTC ISO text: no locale and no time zone in the file.
    return QDateTime::fromString(readSettings().value(kLastSaveKey), Qt::ISODate);
}

void RememberCaseSave(const QDateTime& when)
{
    storeSetting(kLastSaveKey, when.toUTC().toString(Qt::ISODate));
}

bool SpellUnderlineOn()
{
    const QString value = readSettings().value(kSpellUnderlineKey);
    return value.isEmpty() || value == QLatin1String("true");
}

void RememberSpellUnderline(bool on)
{
    storeSetting(kSpellUnderlineKey, on ? QStringLiteral("true") : QStringLiteral("false"));
}

QStringList ArchiveFolders()
{
    // Kept one folder a line.
    return readSettings().value(kArchiveFoldersKey).split(u'\n', Qt::SkipEmptyParts);
}

void SetArchiveFolders(const QStringList& folders)
{
    storeSetting(kArchiveFoldersKey, folders.join(u'\n'));
}

QString ArchiveDatabase()
{
    return readSettings().value(kArchiveDatabaseKey);
}

void SetArchiveDatabase(const QString& uri)
{
    storeSetting(kArchiveDatabaseKey, uri);
}

QByteArray WindowPlace(const QString& window, const QString& screen)
{
    return QByteArray::fromBase64(readSettings().value(windowKey(window, screen)).toLatin1());
}

bool RememberWindowPlace(const QString& window, const QString& screen, const QByteArray& place)
{
    return storeSetting(windowKey(window, screen), QString::fromLatin1(place.toBase64()));
}

QStringList RecentCases()
{
    QStringList paths = readSettings().value(kRecentCasesKey).split(u'\n', Qt::SkipEmptyParts);
    paths.removeDuplicates();
    return paths.mid(0, kRecentCaseCount);
}

void RememberRecentCase(const QString& path)
{
    QStringList paths = RecentCases();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    paths.removeAll(absolute);
    paths.prepend(absolute);
    storeSetting(kRecentCasesKey, paths.mid(0, kRecentCaseCount).join(u'\n'));
}

void ClearRecentCases()
{
    storeSetting(kRecentCasesKey, QString());
}

QString TimeStampService()
{
    return readSettings().value(kTimeStampServiceKey);
}

void SetTimeStampService(const QString& url)
{
    storeSetting(kTimeStampServiceKey, url.trimmed());
}

bool IsTimeStampServiceAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QString TokenModule()
{
    return readSettings().value(kTokenModuleKey);
}

void SetTokenModule(const QString& path)
{
    storeSetting(kTokenModuleKey, path.trimmed());
}

} // namespace qvx
