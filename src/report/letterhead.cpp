// The letterhead of the conclusion in "data\data.dat": its stream "Hut" read, and replaced with the rest of the
// file kept.
#include "report/letterhead.h"

#include "container/named_streams.h"
#include "platform/save_file.h"

#include <QCoreApplication>

namespace qvx {

namespace {

void prepare(NamedStreams& s, const QString& key)
{
    s.Compressed = true;
    s.Encrypted = true;
    s.Key = key;
}

} // namespace

bool ReadLetterheadFile(const QString& path, const QString& key, QByteArray* letterhead, QString* error)
{
    NamedStreams s;
    prepare(s, key);
    if (!s.LoadFromFile(path, InputKind::Table)) {
        *error = s.userMessage();
        return false;
    }
    const QString name = QString::fromLatin1(kLetterheadStream);
    *letterhead = s.HasStream(name) ? s.GetStream(name) : QByteArray();
    return true;
}

bool ReplaceLetterhead(const QString& readPath, const QString& writePath, const QString& key,
                       const QByteArray& letterhead, QString* error)
{
    NamedStreams s;
    prepare(s, key);
    if (!s.LoadFromFile(readPath, InputKind::Table)) {
        *error = s.userMessage();
        return false;
    }
    const QString name = QString::fromLatin1(kLetterheadStream);
    // A stream once filed stays: the container is filed anew with the new letterhead among the old streams.
    NamedStreams replaced;
    prepare(replaced, key);
    replaced.Sealed = true;
    for (const QString& stream : s.Names()) {
        if (stream != name) {
            replaced.AddStream(stream, s.GetStream(stream));
        }
    }
    replaced.AddStream(name, letterhead);
    const QByteArray bytes = replaced.SaveToBytes();
    // The institution and the experts live in the same file: the new bytes must give every stream back.
    NamedStreams check;
    prepare(check, key);
    bool same = check.LoadFromBytes(bytes) && check.integrity() == NamedStreams::Integrity::Intact &&
                check.Names() == replaced.Names();
    for (const QString& stream : replaced.Names()) {
        if (!same) {
            break;
        }
        same = check.GetStream(stream) == (stream == name ? letterhead : s.GetStream(stream));
    }
    if (!same) {
        *error = QCoreApplication::translate(
            "Letterhead", "Файл \"data\\data.dat\" не записан: проверка нового содержимого не удалась.");
        return false;
    }
    return saveFileAtomically(writePath, bytes, error);
}

} // namespace qvx
