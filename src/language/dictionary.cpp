// The phrase dictionary of the report "data\RusUkr.dat": Russian phrase, "==", Ukrainian phrase.
#include "language/dictionary.h"

#include "container/named_streams.h"
#include "platform/program_paths.h"
#include "text/codepage.h"

namespace qvx {

// The container is read as compressed and encrypted with `key`. On failure *lines is left as it
// was.
bool LoadDictionary(const QString& path, const QString& key, QStringList* lines, QString* error)
{
    NamedStreams streams;
    streams.Compressed = true;
    streams.Encrypted = true;
    streams.Key = key;
    if (!streams.LoadFromFile(path, InputKind::Table)) {
        if (error) {
            *error = streams.userMessage();
        }
        return false;
    }
    // The stream is Windows-1251 text. CRLF endings become LF before the split, so no line keeps a
    // trailing CR.
    QString text = fromCp1251(streams.GetStream(QStringLiteral("RusUkr")));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList result = text.split(u'\n');
    // Only the empty entry left by a final line break is dropped. Blank lines inside the text
    // remain, but they never match because they lack "==".
    if (!result.isEmpty() && result.last().isEmpty()) {
        result.removeLast();
    }
    *lines = result;
    return true;
}

QString ProgramDictionaryPath()
{
    return ProgramPaths::resolve(QStringLiteral("data\\RusUkr.dat"));
}

QString Translate(const QString& phrase, bool ukr, const QStringList& dictionary)
{
    if (!ukr) {
        return phrase;
    }
    // Only U+0020 counts as a blank, not tabs. "  Mass " is looked up as "Mass", and the wording
    // found comes back as "  " + wording + " ".
    qsizetype first = 0;
    while (first < phrase.size() && phrase[first] == u' ') {
        ++first;
    }
    if (first == phrase.size()) {
        return phrase; // empty or blanks only
    }
    qsizetype last = phrase.size();
    while (last > first && phrase[last - 1] == u' ') {
        --last;
    }
    const QStringView core = QStringView(phrase).sliced(first, last - first);
    for (const QString& line : dictionary) {
        const qsizetype sep = line.indexOf(QStringLiteral("=="));
        // -1 means the line has no "==", and 0 means it starts with "==" and so has an empty key.
        if (sep <= 0) {
            continue; // no key: never matches
        }
        // Lines are searched in order, and the first equal key wins even when later lines repeat
        // it.
        if (QStringView(line).left(sep) == core) {
            const QStringView ukrainian = QStringView(line).sliced(sep + 2);
            if (ukrainian.isEmpty()) {
                return phrase;
            }
            return phrase.left(first) + ukrainian.toString() + phrase.mid(last);
        }
    }
    return phrase;
}

} // namespace qvx
