// The snippet notebook's file: ready-made wordings the expert keeps per interface language ("data\notebook.txt",
// "data\unotebook.txt"), Windows-1251 text whose lines are the memo's lines.
#pragma once

#include <QDateTime>
#include <QString>

namespace qvx {

// "data\notebook.txt" (Russian) or "data\unotebook.txt" (Ukrainian).
QString NotebookFileName(bool ukr);

// What was found on disk: its text, or no file yet, or a file that cannot be read.
struct NotebookFile {
    enum class State { Read, Missing, Unreadable };
    State state = State::Missing;
    QString path;       // the file read (the user's copy when there is one, else the program folder's)
    QString text;       // the memo's lines joined by "\n"; CR LF and LF both end a line
    QString error;      // why an unreadable file could not be read, for the user
    QDateTime modified; // the file's time and size when read: a later read is needed only when they change
    qint64 size = -1;
    bool sameFileAs(const NotebookFile& other) const
    {
        // The same file on disk: a file that would not read stays unread until it changes.
        return (state == State::Missing) == (other.state == State::Missing) && path == other.path &&
               modified == other.modified && size == other.size;
    }
};

// The file's state without reading its text (the time and size only).
NotebookFile ProbeNotebook(bool ukr);
// Reads the notebook of the language.
NotebookFile ReadNotebook(bool ukr);

// The memo's text as the file's bytes: Windows-1251, each line ended by CR LF; the hryvnia sign, which the code
// page lacks, as "грн". False (with *bad the characters) when other characters cannot be written.
bool NotebookBytes(const QString& text, QByteArray* bytes, QString* bad);

// Writes the memo into the user's copy of the notebook atomically; false with the message for the user.
bool WriteNotebook(const QString& text, bool ukr, QString* error);

} // namespace qvx
