// The Ukrainian interface text table "data\02.dat": numbered lines in sections, one base per dialog.
#include "language/ui_text_table.h"

#include "container/named_streams.h"
#include "platform/program_paths.h"
#include "text/codepage.h"

namespace qvx {

namespace {

QStringList splitLines(const QByteArray& bytes)
{
    QString text = fromCp1251(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast(); // the line end of the last line
    }
    return lines;
}

} // namespace

bool UiTextTable::load(const QString& path, const QString& key, QString* error)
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
    m_lines = splitLines(streams.GetStream(QStringLiteral("02")));
    return true;
}

QString UiTextTable::line(int n, const QString& russian) const
{
    if (n < 0 || n >= m_lines.size()) {
        return russian;
    }
    return m_lines[n];
}

QString ProgramTextTablePath()
{
    return ProgramPaths::resolve(QStringLiteral("data\\02.dat"));
}

} // namespace qvx
