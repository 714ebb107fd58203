// The Hunspell dictionaries of Russian and Ukrainian: each read when it is first needed, on the caller's thread or
// on a thread of its own, and kept until the process ends.
#include "document/spell_dictionaries.h"

#include "document/spelling.h"
#include "platform/save_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace qvx {

namespace {

// The dictionaries of the two languages: the Hunspell name and the Debian package that installs it.
struct DictionaryName {
    const char* name;
    const char* package;
};
constexpr DictionaryName kDictionaryNames[2] = {{"ru_RU", "hunspell-ru"}, {"uk_UA", "hunspell-uk"}};

// Finds name.aff and name.dic in the folders; false with *error when there are none or they cannot be read.
bool findDictionary(const DictionaryName& dictionary, const QStringList& folders, QByteArray* aff, QByteArray* dic,
                    QString* error)
{
    const QString name = QString::fromLatin1(dictionary.name);
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const QString a = dir.filePath(name + QStringLiteral(".aff"));
        const QString d = dir.filePath(name + QStringLiteral(".dic"));
        if (!QFileInfo::exists(a) || !QFileInfo::exists(d)) {
            continue;
        }
        for (const QString& path : {a, d}) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                *error = CannotReadFileText(path, file.error());
                return false;
            }
        }
        *aff = QFile::encodeName(a);
        *dic = QFile::encodeName(d);
        return true;
    }
    *error = QCoreApplication::translate("Spelling", "Не найден словарь проверки орфографии %1 (пакет %2) в папке %3.")
                 .arg(name, QString::fromLatin1(dictionary.package),
                      folders.join(QStringLiteral(", ")).replace(u'/', QDir::separator()));
    return false;
}

} // namespace

// One language: its state of reading, and once read the Hunspell object with the code page of its files. Hunspell
// keeps working state in its object, so every call into it is made under the mutex.
struct SpellDictionaries::Language {
    enum class State { NotRead, Reading, Read, Failed };

    const DictionaryName name;
    mutable std::mutex mutex;
    std::condition_variable settled;
    State state = State::NotRead;
    Hunhandle* handle = nullptr;
    bool utf8 = true;
    mutable std::unique_ptr<QStringEncoder> encoder; // for a dictionary in another code page than UTF-8
    mutable std::unique_ptr<QStringDecoder> decoder;
    QString error;
    QPromise<void> ready; // finished once the state is Read or Failed

    explicit Language(const DictionaryName& n) : name(n) { ready.start(); }

    // Reads the dictionary; the caller has set the state to Reading. Runs without the mutex.
    void read(const QStringList& folders)
    {
        QByteArray aff;
        QByteArray dic;
        QString why;
        Hunhandle* h = nullptr;
        if (findDictionary(name, folders, &aff, &dic, &why)) {
            // Hunspell sets up tables shared by all its objects while it reads one, unguarded: one read at a time.
            static std::mutex creating;
            const std::lock_guard one(creating);
            h = Hunspell_create(aff.constData(), dic.constData());
            if (!h) {
                why = QCoreApplication::translate("Spelling", "Не удается прочитать словарь проверки орфографии %1.")
                          .arg(QDir::toNativeSeparators(QFile::decodeName(dic)));
            }
        }
        {
            const std::lock_guard lock(mutex);
            handle = h;
            if (h) {
                const char* encoding = Hunspell_get_dic_encoding(h);
                const QByteArray codePage = encoding ? QByteArray(encoding).toUpper() : QByteArray("UTF-8");
                utf8 = codePage == "UTF-8" || codePage == "UTF8";
                if (!utf8) {
                    encoder = std::make_unique<QStringEncoder>(codePage.constData());
                    decoder = std::make_unique<QStringDecoder>(codePage.constData());
                    if (!encoder->isValid() || !decoder->isValid()) {
                        utf8 = true;
                    }
                }
            }
            error = why;
            state = h ? State::Read : State::Failed;
        }
        settled.notify_all();
        ready.finish();
    }

    // The word in the dictionary's code page; false when that code page cannot write it (then it is no word of
    // this dictionary). Under the mutex.
    bool encode(const QString& word, QByteArray* bytes) const
    {
        if (utf8) {
            *bytes = word.toUtf8();
            return true;
        }
        *bytes = encoder->encode(word);
        const bool ok = !encoder->hasError();
        encoder->resetState();
        return ok;
    }

    QString decode(const char* text) const
    {
        if (utf8) {
            return QString::fromUtf8(text);
        }
        QString out = decoder->decode(QByteArrayView(text));
        decoder->resetState();
        return out;
    }
};

SpellDictionaries::SpellDictionaries(const QStringList& folders) : m_folders(folders)
{
    for (int i = 0; i < 2; ++i) {
        m_languages[i] = std::make_unique<Language>(kDictionaryNames[i]);
    }
}

SpellDictionaries& SpellDictionaries::shared()
{
    static std::mutex mutex;
    // Each object stays until the process ends (see the header); a map node only points at it.
    static auto* sets = new std::map<QStringList, SpellDictionaries*>;
    const QStringList folders = spellDictionaryFolders();
    const std::lock_guard lock(mutex);
    SpellDictionaries*& set = (*sets)[folders];
    if (!set) {
        set = new SpellDictionaries(folders);
    }
    return *set;
}

bool SpellDictionaries::load(bool ukr, QString* error)
{
    Language& language = *m_languages[ukr ? 1 : 0];
    std::unique_lock lock(language.mutex);
    if (language.state == Language::State::NotRead) {
        language.state = Language::State::Reading;
        lock.unlock();
        language.read(m_folders);
        lock.lock();
    }
    language.settled.wait(lock, [&] { return language.state != Language::State::Reading; });
    if (language.state == Language::State::Failed && error) {
        *error = language.error;
    }
    return language.state == Language::State::Read;
}

QFuture<void> SpellDictionaries::loadInBackground(bool ukr)
{
    Language& language = *m_languages[ukr ? 1 : 0];
    const std::lock_guard lock(language.mutex);
    if (language.state == Language::State::NotRead) {
        language.state = Language::State::Reading;
        // A thread of its own rather than one of Qt's pool, which the program would wait for when it ends.
        std::thread([&language, folders = m_folders] { language.read(folders); }).detach();
    }
    return language.ready.future();
}

bool SpellDictionaries::isLoaded(bool ukr) const
{
    const Language& language = *m_languages[ukr ? 1 : 0];
    const std::lock_guard lock(language.mutex);
    return language.state == Language::State::Read;
}

bool SpellDictionaries::spell(bool ukr, const QString& word) const
{
    const Language& language = *m_languages[ukr ? 1 : 0];
    const std::lock_guard lock(language.mutex);
    QByteArray bytes;
    return language.state == Language::State::Read && language.encode(word, &bytes) &&
           Hunspell_spell(language.handle, bytes.constData()) != 0;
}

QStringList SpellDictionaries::suggest(bool ukr, const QString& word) const
{
    const Language& language = *m_languages[ukr ? 1 : 0];
    const std::lock_guard lock(language.mutex);
    QStringList out;
    QByteArray bytes;
    if (language.state != Language::State::Read || !language.encode(word, &bytes)) {
        return out;
    }
    char** list = nullptr;
    const int n = Hunspell_suggest(language.handle, &list, bytes.constData());
    for (int i = 0; i < n; ++i) {
        out.append(language.decode(list[i]));
    }
    if (list) {
        Hunspell_free_list(language.handle, &list, n);
    }
    return out;
}

} // namespace qvx
