// The spelling checker of a conclusion in its language: the dictionary of that language, the program's word list
// and the user's dictionary say which words are right; the other language's dictionary tells its words apart.
#include "document/spell_checker.h"

#include "document/spell_dictionaries.h"
#include "platform/input_file.h"
#include "platform/program_paths.h"
#include "platform/save_file.h"

#include <QFileInfo>

namespace qvx {

namespace {

QString capitalised(const QString& lower)
{
    return lower.isEmpty() ? lower : lower.left(1).toUpper() + lower.mid(1);
}

// Whether the word has a letter that only the other language writes: "ы э ъ ё" in a Ukrainian conclusion,
// "і ї є ґ" in a Russian one.
bool hasOtherLanguageLetter(const QString& word, bool ukr)
{
    const QString letters = ukr ? QStringLiteral("ыэъё") : QStringLiteral("іїєґ");
    for (QChar c : word) {
        if (letters.contains(c.toLower())) {
            return true;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<SpellChecker> SpellChecker::open(bool ukr, QString* error)
{
    SpellDictionaries& dictionaries = SpellDictionaries::shared();
    if (!dictionaries.load(ukr, error)) {
        return nullptr;
    }
    auto checker = std::make_unique<SpellChecker>(dictionaries, ukr);
    if (!checker->listError().isEmpty()) {
        if (error) {
            *error = checker->listError();
        }
        return nullptr;
    }
    return checker;
}

SpellChecker::SpellChecker(SpellDictionaries& dictionaries, bool ukr) : m_dictionaries(dictionaries), m_ukr(ukr)
{
    QString error;
    if (!readWordList(ProgramPaths::resolve(QString::fromLatin1(kProgramWordList)), &m_programWords, &error)) {
        m_listError = error;
    }
    if (!readWordList(userDictionaryPath(), &m_userWords, &error) && m_listError.isEmpty()) {
        m_listError = error;
    }
}

SpellChecker::~SpellChecker() = default;

bool SpellChecker::ownListsAccept(const QString& word) const
{
    const QString lower = word.toLower();
    for (const QSet<QString>* list : {&m_programWords, &m_userWords}) {
        if (list->contains(word)) {
            return true;
        }
        // A listed word also stands capitalised or in capitals; a listed name in capitals.
        if (word != lower && list->contains(lower) && (word == capitalised(lower) || word == lower.toUpper())) {
            return true;
        }
        if (word == word.toUpper() && word != lower && list->contains(capitalised(lower))) {
            return true;
        }
    }
    return false;
}

std::optional<SpellVerdict> SpellChecker::knownVerdict(const QString& word) const
{
    // Most words are right by the dictionary; the lists are asked only about the others (a word the user added or
    // skipped after the dictionary rejected it).
    const auto it = m_verdicts.constFind(word);
    if (it != m_verdicts.cend() && *it == SpellVerdict::Right) {
        return SpellVerdict::Right;
    }
    if (m_ignored.contains(word) || ownListsAccept(word)) {
        return SpellVerdict::Right;
    }
    if (it != m_verdicts.cend()) {
        return *it;
    }
    return std::nullopt;
}

std::optional<SpellVerdict> SpellChecker::verdictNow(const QString& word, QFuture<void>* needs)
{
    if (const std::optional<SpellVerdict> known = knownVerdict(word)) {
        return known;
    }
    // A dictionary not read yet is started; the word waits for it. One that failed counts as knowing no word.
    const auto ready = [&](bool ukr) {
        if (m_dictionaries.isLoaded(ukr)) {
            return true;
        }
        const QFuture<void> reading = m_dictionaries.loadInBackground(ukr);
        if (!reading.isFinished()) {
            if (needs) {
                *needs = reading;
            }
            return false;
        }
        return true;
    };
    if (!ready(m_ukr)) {
        return std::nullopt;
    }
    if (m_dictionaries.spell(m_ukr, word)) {
        m_verdicts.insert(word, SpellVerdict::Right);
        return SpellVerdict::Right;
    }
    if (!ready(!m_ukr)) {
        return std::nullopt;
    }
    const SpellVerdict v = m_dictionaries.spell(!m_ukr, word) ? SpellVerdict::OtherLanguage : SpellVerdict::Unknown;
    m_verdicts.insert(word, v);
    return v;
}

SpellVerdict SpellChecker::verdict(const QString& word)
{
    if (const std::optional<SpellVerdict> known = knownVerdict(word)) {
        return *known;
    }
    m_dictionaries.load(m_ukr);
    if (m_dictionaries.spell(m_ukr, word)) {
        m_verdicts.insert(word, SpellVerdict::Right);
        return SpellVerdict::Right;
    }
    m_dictionaries.load(!m_ukr);
    const SpellVerdict v = m_dictionaries.spell(!m_ukr, word) ? SpellVerdict::OtherLanguage : SpellVerdict::Unknown;
    m_verdicts.insert(word, v);
    return v;
}

QStringList SpellChecker::suggestions(const QString& word, int max)
{
    auto it = m_suggestions.find(word);
    if (it == m_suggestions.end()) {
        m_dictionaries.load(m_ukr);
        QStringList all = m_dictionaries.suggest(m_ukr, word);
        // The other language's corrections would put a word of that language into the conclusion: only for a word
        // typed with that language's own letters.
        if (all.size() < max && hasOtherLanguageLetter(word, m_ukr) && m_dictionaries.load(!m_ukr)) {
            for (const QString& s : m_dictionaries.suggest(!m_ukr, word)) {
                if (!all.contains(s)) {
                    all.append(s);
                }
            }
        }
        it = m_suggestions.insert(word, all);
    }
    return it->mid(0, max);
}

bool SpellChecker::addToDictionary(const QString& word, QString* error)
{
    const QString w = normalizedSpellWord(word).trimmed();
    if (w.isEmpty()) {
        return true;
    }
    m_userWords.insert(w);
    // The file as it is now (another window of the program may have added to it), with the word at its end.
    const QString path = userDictionaryPath();
    QByteArray bytes;
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        if (!ReadInputFile(path, InputKind::Table, &bytes, error)) {
            return false;
        }
        if (parseWordList(bytes).contains(w)) {
            return true;
        }
        if (!bytes.isEmpty() && !bytes.endsWith('\n')) {
            bytes.append('\n');
        }
    }
    bytes.append(w.toUtf8()).append('\n');
    return saveFileAtomically(path, bytes, error);
}

void SpellChecker::ignoreAll(const QString& word)
{
    m_ignored.insert(normalizedSpellWord(word));
}

QString SpellChecker::otherLanguageNote() const
{
    return m_ukr ? QStringLiteral("слово на русском языке") : QStringLiteral("слово українською");
}

QList<SpellWord> SpellChecker::unknownWords(QStringView paragraph)
{
    QList<SpellWord> unknown;
    for (const SpellWord& w : checkedWords(paragraph)) {
        if (verdict(w.text) != SpellVerdict::Right) {
            unknown.append(w);
        }
    }
    return unknown;
}

} // namespace qvx
