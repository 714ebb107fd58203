// The phrase dictionary of the report "data\RusUkr.dat": Russian phrase, "==", Ukrainian phrase.
#include "language/dictionary.h"

#include "app/container_keys.h"
#include "app/program_paths.h"
#include "container/named_streams.h"
#include "text/codepage.h"

namespace qvx {

bool LoadDictionary(const QString& path, const QString& key, QStringList* lines, QString* error)
{
    TNamedStreams streams;
    streams.Compressed = true;
    streams.Encrypted = true;
    streams.Key = key;
    if (!streams.LoadFromFile(path)) {
        if (error) {
            *error = streams.errorString();
        }
        return false;
    }
    QString text = fromCp1251(streams.GetStream(QStringLiteral("RusUkr")));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList result = text.split(u'\n');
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

bool LoadProgramDictionary(QStringList* lines)
{
    return LoadDictionary(ProgramDictionaryPath(), ContainerKeys::key(ContainerKey::Dictionary), lines);
}

} // namespace qvx
