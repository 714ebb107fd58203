// Spelling of the conclusion: the words of a paragraph that are checked, the word lists beside the dictionaries
// (the program's own and the user's), where the dictionaries are looked for, and the language of a text.
#include "document/spelling.h"

#include "platform/input_file.h"
#include "platform/program_paths.h"

#include <QDir>
#include <QFileInfo>

namespace qvx {

namespace {

constexpr char16_t kSoftHyphen = 0x00AD;
constexpr char16_t kNonBreakingHyphen = 0x2011;
constexpr char16_t kRightQuote = 0x2019;         // ’ as an apostrophe
constexpr char16_t kModifierApostrophe = 0x02BC; // ʼ
constexpr char16_t kStressAcute = 0x0301;
constexpr char16_t kStressGrave = 0x0300;

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c.unicode() == kSoftHyphen;
}

bool isJoiner(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'-' || u == kNonBreakingHyphen || u == u'\'' || u == kRightQuote || u == kModifierApostrophe;
}

// Whether a token is one the dictionaries are asked about (see checkedWords).
bool isChecked(QStringView token)
{
    bool cyrillic = false;
    int letters = 0;
    int inPart = 0; // letters since the last joiner
    for (QChar c : token) {
        if (c.isNumber()) {
            return false;
        }
        if (isJoiner(c)) {
            inPart = 0;
            continue;
        }
        if (!c.isLetter()) {
            continue;
        }
        ++letters;
        cyrillic = cyrillic || c.script() == QChar::Script_Cyrillic;
        // A capital after the first letter of a part: an abbreviation or a maker's name ("УТС", "КамАЗ").
        if (inPart > 0 && c.isUpper()) {
            return false;
        }
        ++inPart;
    }
    return letters >= 2 && cyrillic;
}

QStringList& dictionaryFolderOverride()
{
    static QStringList folders;
    return folders;
}

} // namespace

QString normalizedSpellWord(QStringView token)
{
    QString word = token.toString().normalized(QString::NormalizationForm_C);
    QString out;
    out.reserve(word.size());
    for (QChar c : word) {
        switch (c.unicode()) {
        case kSoftHyphen:
        case kStressAcute:
        case kStressGrave:
            break;
        case kRightQuote:
        case kModifierApostrophe:
            out.append(u'\'');
            break;
        case kNonBreakingHyphen:
            out.append(u'-');
            break;
        default:
            out.append(c);
        }
    }
    return out;
}

QList<SpellWord> checkedWords(QStringView paragraph)
{
    QList<SpellWord> words;
    const qsizetype n = paragraph.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isWordChar(paragraph[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n) {
            if (isWordChar(paragraph[i])) {
                ++i;
            } else if (isJoiner(paragraph[i]) && i + 1 < n && isWordChar(paragraph[i + 1])) {
                ++i;
            } else {
                break;
            }
        }
        const QStringView token = paragraph.mid(start, i - start);
        if (isChecked(token)) {
            words.append({int(start), int(i - start), normalizedSpellWord(token)});
        }
    }
    return words;
}

QStringList spellDictionaryFolders()
{
    const QStringList& set = dictionaryFolderOverride();
    return set.isEmpty() ? QStringList{QStringLiteral("/usr/share/hunspell")} : set;
}

void setSpellDictionaryFolders(const QStringList& folders)
{
    dictionaryFolderOverride() = folders;
}

QString userDictionaryPath()
{
    return QDir(ProgramPaths::userDataDir()).filePath(QStringLiteral("personal_dictionary.txt"));
}

QSet<QString> parseWordList(const QByteArray& bytes)
{
    QSet<QString> words;
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#')) {
            words.insert(normalizedSpellWord(line));
        }
    }
    return words;
}

bool readWordList(const QString& path, QSet<QString>* words, QString* error)
{
    words->clear();
    // A list nobody made yet is an empty one; anything else there is read through the checked path.
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) {
        return true;
    }
    QByteArray bytes;
    if (!ReadInputFile(path, InputKind::Table, &bytes, error)) {
        return false;
    }
    *words = parseWordList(bytes);
    return true;
}

bool looksUkrainian(QStringView text)
{
    int ukrainian = 0;
    int russian = 0;
    for (QChar c : text) {
        switch (c.toLower().unicode()) {
        case u'і':
        case u'ї':
        case u'є':
        case u'ґ':
            ++ukrainian;
            break;
        case u'ы':
        case u'э':
        case u'ъ':
        case u'ё':
            ++russian;
            break;
        default:
            break;
        }
    }
    return ukrainian > russian;
}

} // namespace qvx
