// The snippet notebook's file: read and written as whole Windows-1251 text, in the user's data folder.
#include "report/snippet_notebook.h"

#include "platform/input_file.h"
#include "platform/program_paths.h"
#include "platform/save_file.h"
#include "text/codepage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace qvx {

QString NotebookFileName(bool ukr)
{
    return ukr ? QStringLiteral("data\\unotebook.txt") : QStringLiteral("data\\notebook.txt");
}

NotebookFile ProbeNotebook(bool ukr)
{
    NotebookFile f;
    // Missing is also the struct's default state, so only an existing file needs its fields set
    // here.
    f.path = ProgramPaths::resolveForRead(NotebookFileName(ukr));
    const QFileInfo info(f.path);
    if (!info.exists()) {
        f.state = NotebookFile::State::Missing;
        return f;
    }
    // Read here means only that the file exists. ReadNotebook may still turn it into Unreadable;
    // the time and size let sameFileAs decide whether a later read is needed.
    f.state = NotebookFile::State::Read;
    f.modified = info.lastModified();
    f.size = info.size();
    return f;
}

NotebookFile ReadNotebook(bool ukr)
{
    NotebookFile f = ProbeNotebook(ukr);
    if (f.state == NotebookFile::State::Missing) {
        return f;
    }
    QByteArray bytes;
    // A failed read keeps the path, time and size, so sameFileAs leaves an unreadable file unread
    // until it changes.
    if (!ReadInputFile(f.path, InputKind::Table, &bytes, &f.error)) {
        f.state = NotebookFile::State::Unreadable;
        return f;
    }
    QString text = fromCp1251(bytes);
    // CR LF and a lone LF both end a line afterwards. For example, "a\r\nb\r\n" becomes "a\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The last line's end closes that line; it opens no empty line after it.
    if (text.endsWith(u'\n')) {
        text.chop(1);
    }
    f.text = text;
    return f;
}

bool NotebookBytes(const QString& text, QByteArray* bytes, QString* bad)
{
    QString t = text;
    // Replaced before the check, so the hryvnia sign is never reported as unwritable.
    t.replace(QChar(0x20B4), QStringLiteral("грн"));
    QString unknown;
    for (const QChar c : t) {
        // Each unwritable character is collected once, in order of first appearance.
        if (!isCp1251Encodable(QStringView(&c, 1)) && !unknown.contains(c)) {
            unknown.append(c);
        }
    }
    if (!unknown.isEmpty()) {
        if (bad) {
            *bad = unknown;
        }
        return false;
    }
    // An empty memo gives no bytes rather than a lone CR LF. Otherwise every line, the last
    // included, ends in CR LF, so "a\nb" becomes "a\r\nb\r\n", which ReadNotebook turns back into
    // "a\nb".
    if (!t.isEmpty()) {
        t.replace(u'\n', QStringLiteral("\r\n"));
        t.append(QStringLiteral("\r\n"));
    }
    *bytes = toCp1251(t);
    return true;
}

bool WriteNotebook(const QString& text, bool ukr, QString* error)
{
    QByteArray bytes;
    QString bad;
    if (!NotebookBytes(text, &bytes, &bad)) {
        if (error) {
            *error = QCoreApplication::translate("Notebook",
                                                 "Символы «%1» нельзя записать в кодировке Windows-1251: замените их.")
                         .arg(bad);
        }
        return false;
    }
    // The bytes are built first, so a text with unwritable characters leaves the file on disk
    // untouched.
    return saveFileAtomically(ProgramPaths::resolveForWrite(NotebookFileName(ukr)), bytes, error);
}

} // namespace qvx
