// The user's settings kept between runs ("settings.ini" in the user's data folder): the folder last used for each
// kind of file, the time of the last save, the underline of unknown words, the case archive's folders and database,
// the places of the windows on each screen, the cases opened last, the signature's time-stamp service and token
// module.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace qvx {

// The kinds of file whose dialogs each start in the folder last used for that kind.
enum class FolderKind {
    Cases,     // case files, opened and saved
    Exports,   // the conclusion exported (Word, OpenDocument, RTF, PDF)
    Pictures,  // pictures inserted into the document
    Documents, // files inserted into the document
    Templates, // report templates chosen from anywhere
};

// The folder of the file of that kind last opened or saved; empty when there was none or the folder is gone.
QString LastFolder(FolderKind kind);
// Remembers the folder of a file of that kind just opened or saved.
void RememberFolder(FolderKind kind, const QString& filePath);

// The folder of the case file last opened or saved (LastFolder of the case files).
inline QString LastCaseFolder()
{
    return LastFolder(FolderKind::Cases);
}
// Remembers the folder of a case file just opened or saved.
inline void RememberCaseFolder(const QString& caseFilePath)
{
    RememberFolder(FolderKind::Cases, caseFilePath);
}

// When a case file was last saved (invalid when never); a recovery file older than that holds nothing unsaved.
QDateTime LastCaseSave();
void RememberCaseSave(const QDateTime& when);

// Whether the editor underlines the words the spelling dictionaries do not know (on until the user turns it off).
bool SpellUnderlineOn();
void RememberSpellUnderline(bool on);
// The folders the user added to the case archive (besides the case folder).
QStringList ArchiveFolders();
void SetArchiveFolders(const QStringList& folders);
// The archive's database: empty for the user's own SQLite file, else a PostgreSQL URI (never with a password).
QString ArchiveDatabase();
void SetArchiveDatabase(const QString& uri);

// Where the window named `window` last stood on the screen `screen` (its geometry with its splitters and columns, as
// the window kit packs it); empty when it never closed there. Screen keys name a screen and its size.
QByteArray WindowPlace(const QString& window, const QString& screen);
bool RememberWindowPlace(const QString& window, const QString& screen, const QByteArray& place);

// The case files opened or saved last, the newest first (ten at most).
constexpr int kRecentCaseCount = 10;
QStringList RecentCases();
// Puts a case file just opened or saved at the head of the list.
void RememberRecentCase(const QString& path);
void ClearRecentCases();
// The time-stamp service (RFC 3161) whose token every signature made in the program carries: its http or https
// address, empty for none.
QString TimeStampService();
void SetTimeStampService(const QString& url);
// Whether `text` can be a time-stamp service's address: http or https with a host.
bool IsTimeStampServiceAddress(const QString& text);
// The PKCS#11 module (a shared library's path) through which the issue window reaches the expert's token; empty
// for none.
QString TokenModule();
void SetTokenModule(const QString& path);

} // namespace qvx
