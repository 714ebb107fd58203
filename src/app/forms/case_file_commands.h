// The main window's case-file commands: "Сохранить", "Сохранить как…", "Загрузить", the question about unsaved
// changes, and the check that nobody else changed the case's file in between.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

namespace qvx {

class CaseDocument;
class CaseFileLock;
class MainWindow;
struct CaseState;
struct RunState;

class CaseFileCommands : public QObject {
    Q_OBJECT

public:
    // Works on the window's run (its case document) and the document of its editor.
    explicit CaseFileCommands(MainWindow& window);

    // "Сохранить" (F2, Ctrl+S): a case that belongs to a file is written back to it without a dialog; a new case,
    // and one whose file is gone or read-only (told why), goes to "Сохранить как…". A file another program changed
    // since it was opened or saved is not overwritten without the user's word. False when nothing was written.
    bool save();
    // "Сохранить как…" (Ctrl+Shift+S): the save dialog in the folder of the case's file (or the case folder),
    // proposing the name made from the case, the overwrite question, the case file; from then on the case belongs
    // to the new file. False when nothing was written.
    bool saveAs();
    // "Загрузить" (F3): the unsaved-changes question, the open dialog and the case file; false when nothing was
    // loaded.
    bool open();
    // Loads a case file into the case and the editor: all or nothing, with a message on failure. A damaged file is
    // opened, on the user's word, as a new unsaved case with what still reads. A document in another format than
    // ours leaves the editor empty and is told once; the case's values load.
    bool openFile(const QString& path);
    // A case of "Последние заключения": the unsaved-changes question, then the file; false when nothing was loaded.
    bool openRecent(const QString& path);
    // Asks "Сохранить изменения?" when something changed; false when the user cancels (or the save fails).
    bool maybeSaveChanges();

    // Whether the case's file was changed on disk since it was opened or saved (by its content).
    bool fileChangedOnDisk() const;

    // Writes `issued` (the case with its new issue history) and the document to the case's file under its lock
    // and puts it in place of the case, saved; false with *error (no message shown) when it cannot be written.
    bool writeIssued(const CaseState& issued, QString* error);

signals:
    // A case file was written.
    void saved(const QString& path);

private:
    // Writes the case with its document to path under the file's lock (`held`, or one taken here); the case then
    // belongs to that file.
    bool write(const QString& path, CaseFileLock* held = nullptr);
    // Remembers the case's file as it is on disk now (nothing for a case without a file).
    void stampFile();
    // Puts a case file just opened or saved at the head of the program's recent cases and on the desktop's list of
    // recent files.
    static void noteRecent(const QString& path);
    QString problemTitle() const;
    QString questionTitle() const;

    MainWindow& m_window;
    RunState& m_run;
    CaseDocument& m_case;
    // The case's file as it was on disk when it was opened or saved: size, time and content digest.
    struct DiskStamp {
        qint64 size = -1;
        QDateTime modified;
        QByteArray digest;
    };
    DiskStamp m_stamp;
};

} // namespace qvx
