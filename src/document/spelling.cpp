// Spelling of the conclusion: the words of a paragraph that are checked, the checker over Debian's Hunspell
// dictionaries of Russian and Ukrainian with the program's word list and the user's own dictionary.
#include "document/spelling.h"

#include "platform/program_paths.h"
#include "platform/save_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>

#include <hunspell.h>

#include <mutex>

namespace qvx {

namespace {

constexpr char16_t kSoftHyphen = 0x00AD;
constexpr char16_t kNonBreakingHyphen = 0x2011;
constexpr char16_t kRightQuote = 0x2019;         // ’ as an apostrophe
constexpr char16_t kModifierApostrophe = 0x02BC; // ʼ
constexpr char16_t kStressAcute = 0x0301;
constexpr char16_t kStressGrave = 0x0300;

// The dictionaries of the two languages: the Hunspell name and the Debian package that installs it.
struct DictionaryName {
    const char* name;
    const char* package;
};
constexpr DictionaryName kRussian{"ru_RU", "hunspell-ru"};
constexpr DictionaryName kUkrainian{"uk_UA", "hunspell-uk"};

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

// The word as the dictionaries are asked it.
QString normalizedWord(QStringView token)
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

QString capitalised(const QString& lower)
{
    return lower.isEmpty() ? lower : lower.left(1).toUpper() + lower.mid(1);
}

// A word list file: one word a line, "#" starts a comment; a missing file is an empty list.
QSet<QString> readWordList(const QString& path)
{
    QSet<QString> words;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return words;
    }
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#')) {
            words.insert(normalizedWord(line));
        }
    }
    return words;
}

QStringList& dictionaryFolderOverride()
{
    static QStringList folders;
    return folders;
}

} // namespace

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
            words.append({int(start), int(i - start), normalizedWord(token)});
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

// ---- The dictionaries ----

namespace {

// One Hunspell dictionary with the encoding of its files.
class HunspellDictionary {
public:
    HunspellDictionary(const QString& aff, const QString& dic)
        : m_handle(Hunspell_create(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData()))
    {
        const char* encoding = m_handle ? Hunspell_get_dic_encoding(m_handle) : nullptr;
        const QByteArray name = encoding ? QByteArray(encoding) : QByteArray("UTF-8");
        m_encoding = name;
    }
    ~HunspellDictionary()
    {
        if (m_handle) {
            Hunspell_destroy(m_handle);
        }
    }
    HunspellDictionary(const HunspellDictionary&) = delete;
    HunspellDictionary& operator=(const HunspellDictionary&) = delete;

    bool valid() const { return m_handle != nullptr; }

    bool spell(const QString& word) const
    {
        bool ok = false;
        const QByteArray bytes = encode(word, &ok);
        return ok && Hunspell_spell(m_handle, bytes.constData()) != 0;
    }

    QStringList suggest(const QString& word) const
    {
        bool ok = false;
        const QByteArray bytes = encode(word, &ok);
        QStringList out;
        if (!ok) {
            return out;
        }
        char** list = nullptr;
        const int n = Hunspell_suggest(m_handle, &list, bytes.constData());
        for (int i = 0; i < n; ++i) {
            out.append(decode(list[i]));
        }
        if (list) {
            Hunspell_free_list(m_handle, &list, n);
        }
        return out;
    }

private:
    QByteArray encode(const QString& word, bool* ok) const
    {
        QStringEncoder encoder(m_encoding.constData());
        if (!encoder.isValid()) {
            encoder = QStringEncoder(QStringEncoder::Utf8);
        }
        QByteArray bytes = encoder(word);
        // A word the dictionary's code page cannot write is no word of that dictionary.
        *ok = !encoder.hasError();
        return bytes;
    }

    QString decode(const char* text) const
    {
        QStringDecoder decoder(m_encoding.constData());
        if (!decoder.isValid()) {
            decoder = QStringDecoder(QStringDecoder::Utf8);
        }
        return decoder(QByteArray(text));
    }

    Hunhandle* m_handle;
    QByteArray m_encoding;
};

// Finds name.aff and name.dic in the folders; false with *error when there are none.
bool findDictionary(const DictionaryName& dictionary, const QStringList& folders, QString* aff, QString* dic,
                    QString* error)
{
    const QString name = QString::fromLatin1(dictionary.name);
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const QString a = dir.filePath(name + QStringLiteral(".aff"));
        const QString d = dir.filePath(name + QStringLiteral(".dic"));
        if (QFileInfo::exists(a) && QFileInfo::exists(d)) {
            *aff = a;
            *dic = d;
            return true;
        }
    }
    *error = QCoreApplication::translate("Spelling", "Не найден словарь проверки орфографии %1 (пакет %2) в папке %3.")
                 .arg(name, QString::fromLatin1(dictionary.package),
                      folders.join(QStringLiteral(", ")).replace(u'/', QDir::separator()));
    return false;
}

std::unique_ptr<HunspellDictionary> openDictionary(const DictionaryName& dictionary, const QStringList& folders,
                                                   QString* error)
{
    QString aff;
    QString dic;
    if (!findDictionary(dictionary, folders, &aff, &dic, error)) {
        return nullptr;
    }
    for (const QString& path : {aff, dic}) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = CannotReadFileText(path, file.error(), false);
            return nullptr;
        }
    }
    auto handle = std::make_unique<HunspellDictionary>(aff, dic);
    if (!handle->valid()) {
        *error = QCoreApplication::translate("Spelling", "Не удается прочитать словарь проверки орфографии %1.")
                     .arg(QDir::toNativeSeparators(dic));
        return nullptr;
    }
    return handle;
}

} // namespace

struct SpellDictionaries::Handles {
    std::unique_ptr<HunspellDictionary> russian;
    std::unique_ptr<HunspellDictionary> ukrainian;
    // Hunspell keeps working state in its object: one call at a time.
    mutable std::mutex mutex;
};

SpellDictionaries::SpellDictionaries(std::unique_ptr<Handles> handles) : m_handles(std::move(handles)) {}

SpellDictionaries::~SpellDictionaries() = default;

std::shared_ptr<const SpellDictionaries> SpellDictionaries::load(QString* error)
{
    // Read once per process and folder list; a second caller waits for a read in progress.
    static std::mutex mutex;
    static QStringList loadedFrom;
    static std::shared_ptr<const SpellDictionaries> loaded;
    const std::lock_guard lock(mutex);
    const QStringList folders = spellDictionaryFolders();
    if (loaded && loadedFrom == folders) {
        return loaded;
    }
    QString why;
    auto handles = std::make_unique<Handles>();
    handles->russian = openDictionary(kRussian, folders, &why);
    if (handles->russian) {
        handles->ukrainian = openDictionary(kUkrainian, folders, &why);
    }
    if (!handles->russian || !handles->ukrainian) {
        if (error) {
            *error = why;
        }
        return nullptr;
    }
    loaded = std::shared_ptr<const SpellDictionaries>(new SpellDictionaries(std::move(handles)));
    loadedFrom = folders;
    return loaded;
}

bool SpellDictionaries::spell(bool ukr, const QString& word) const
{
    const std::lock_guard lock(m_handles->mutex);
    return (ukr ? m_handles->ukrainian : m_handles->russian)->spell(word);
}

QStringList SpellDictionaries::suggest(bool ukr, const QString& word) const
{
    const std::lock_guard lock(m_handles->mutex);
    return (ukr ? m_handles->ukrainian : m_handles->russian)->suggest(word);
}

// ---- The checker ----

std::unique_ptr<SpellChecker> SpellChecker::open(bool ukr, QString* error)
{
    std::shared_ptr<const SpellDictionaries> dictionaries = SpellDictionaries::load(error);
    if (!dictionaries) {
        return nullptr;
    }
    return std::make_unique<SpellChecker>(std::move(dictionaries), ukr);
}

SpellChecker::SpellChecker(std::shared_ptr<const SpellDictionaries> dictionaries, bool ukr)
    : m_dictionaries(std::move(dictionaries)), m_ukr(ukr),
      m_programWords(readWordList(ProgramPaths::resolve(QString::fromLatin1(kProgramWordList)))),
      m_userWords(readWordList(userDictionaryPath()))
{
    Q_ASSERT(m_dictionaries);
}

SpellChecker::~SpellChecker() = default;

bool SpellChecker::ownListsAccept(const QString& word) const
{
    for (const QSet<QString>* list : {&m_programWords, &m_userWords}) {
        if (list->contains(word)) {
            return true;
        }
        // A listed word also stands capitalised or in capitals; a listed name in capitals.
        const QString lower = word.toLower();
        if (word != lower && list->contains(lower) && (word == capitalised(lower) || word == lower.toUpper())) {
            return true;
        }
        if (word == word.toUpper() && word != lower && list->contains(capitalised(lower))) {
            return true;
        }
    }
    return false;
}

std::optional<bool> SpellChecker::knownVerdict(const QString& word) const
{
    // Most words are right by the dictionaries; the lists are asked only about the others (a word the user added
    // or skipped after the dictionaries rejected it).
    const auto it = m_verdicts.constFind(word);
    if (it != m_verdicts.cend() && *it) {
        return true;
    }
    if (m_ignored.contains(word) || ownListsAccept(word)) {
        return true;
    }
    if (it != m_verdicts.cend()) {
        return false;
    }
    return std::nullopt;
}

bool SpellChecker::accepts(const QString& word)
{
    if (const std::optional<bool> known = knownVerdict(word)) {
        return *known;
    }
    const bool right = m_dictionaries->spell(m_ukr, word) || m_dictionaries->spell(!m_ukr, word);
    m_verdicts.insert(word, right);
    return right;
}

QStringList SpellChecker::suggestions(const QString& word, int max)
{
    if (!m_suggestions.contains(word)) {
        QStringList all = m_dictionaries->suggest(m_ukr, word);
        if (all.size() < max) {
            for (const QString& s : m_dictionaries->suggest(!m_ukr, word)) {
                if (!all.contains(s)) {
                    all.append(s);
                }
            }
        }
        m_suggestions.insert(word, all);
    }
    return m_suggestions.value(word).mid(0, max);
}

bool SpellChecker::addToDictionary(const QString& word, QString* error)
{
    const QString w = normalizedWord(word).trimmed();
    if (w.isEmpty()) {
        return true;
    }
    m_userWords.insert(w);
    // The file as it is now (another window of the program may have added to it), with the word at its end.
    const QString path = userDictionaryPath();
    QByteArray bytes;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            if (error) {
                *error = CannotReadFileText(path, file.error(), m_ukr);
            }
            return false;
        }
        bytes = file.readAll();
        file.close();
        if (readWordList(path).contains(w)) {
            return true;
        }
        if (!bytes.isEmpty() && !bytes.endsWith('\n')) {
            bytes.append('\n');
        }
    }
    bytes.append(w.toUtf8()).append('\n');
    return saveFileAtomically(path, bytes, m_ukr, error);
}

void SpellChecker::ignoreAll(const QString& word)
{
    m_ignored.insert(normalizedWord(word));
}

QList<SpellWord> SpellChecker::unknownWords(QStringView paragraph)
{
    QList<SpellWord> unknown;
    for (const SpellWord& w : checkedWords(paragraph)) {
        if (!accepts(w.text)) {
            unknown.append(w);
        }
    }
    return unknown;
}

QList<UnknownWord> unknownWordsOf(const QTextDocument& document, SpellChecker& checker)
{
    QList<UnknownWord> words;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (const SpellWord& w : checker.unknownWords(b.text())) {
            words.append({w.text, b.blockNumber() + 1, b.position() + w.position, w.length});
        }
    }
    return words;
}

std::optional<UnknownWord> nextUnknownWord(const QTextDocument& document, SpellChecker& checker, int from)
{
    for (QTextBlock b = document.findBlock(qMax(0, from)); b.isValid(); b = b.next()) {
        for (const SpellWord& w : checker.unknownWords(b.text())) {
            if (b.position() + w.position >= from) {
                return UnknownWord{w.text, b.blockNumber() + 1, b.position() + w.position, w.length};
            }
        }
    }
    return std::nullopt;
}

} // namespace qvx
