// Translation files ("lng"): Russian text, "=", Ukrainian text, applied to dialogs and lists.
#include "language/language_loader.h"

#include "platform/input_file.h"
#include "platform/program_paths.h"
#include "text/codepage.h"

#include <QFile>

#include <algorithm>

namespace qvx {

// The pairs and the loaded flag are cleared first, so a failed read leaves no pairs from an
// earlier file and isLoaded false.
bool LanguageLoader::load(const QString& path)
{
    m_pairs.clear();
    m_loaded = false;
    QByteArray bytes;
    if (!ReadInputFile(path, InputKind::Table, &bytes, nullptr)) {
        return false;
    }
    loadText(bytes);
    return true;
}

void LanguageLoader::loadText(const QByteArray& bytes)
{
    QString text = fromCp1251(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // The order matters for partial replacement, where pairs apply one after another. Whole lines
    // are compared, so "ab=x" sorts before "abc=y" because '=' precedes letters, and "abc" becomes
    // "xc". Equal lines keep their file order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    m_pairs.clear();
    for (const QString& line : lines) {
        // Lines are split at the first '='. The Ukrainian text may contain '=', but the Russian
        // cannot. Lines without '=' are skipped, including the empty one after a final line end.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            continue;
        }
        m_pairs.append({line.left(eq), line.mid(eq + 1)});
    }
    m_loaded = true;
}

namespace {

// Leading and trailing blanks and control characters.
QString trimmed(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32) {
        ++first;
    }
    while (last > first && text[last - 1].unicode() <= 32) {
        --last;
    }
    return text.mid(first, last - first);
}

} // namespace

QString LanguageLoader::TranslateText(const QString& text) const
{
    // Trimming drops every leading and trailing character with a code of 32 or below.
    QString t = (options & lofTrimSpaces) ? trimmed(text) : text;
    if (t.isEmpty()) {
        return t;
    }
    // Each pair works on the result of the pairs before it, so one replacement can create text
    // that a later pair then replaces.
    if (options & lofPartialReplace) {
        for (const Pair& p : m_pairs) {
            if (!p.russian.isEmpty() && t.contains(p.russian, Qt::CaseSensitive)) {
                t.replace(p.russian, p.ukrainian, Qt::CaseSensitive);
            }
        }
        return t;
    }
    // The first pair in sorted order whose Russian text equals the text, ignoring case, wins. Its
    // Ukrainian text is returned untrimmed.
    for (const Pair& p : m_pairs) {
        if (p.russian.compare(t, Qt::CaseInsensitive) == 0) {
            return p.ukrainian;
        }
    }
    return t;
}

bool LanguageLoader::TranslateList(QStringList& list, const QString& path)
{
    if (!load(path)) {
        return false;
    }
    for (QString& item : list) {
        item = TranslateText(item);
    }
    unload();
    return true;
}

QString TranslationFilePath(const QString& programPath)
{
    return ProgramPaths::resolveForRead(programPath);
}

} // namespace qvx
