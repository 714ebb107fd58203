// The Hunspell dictionaries of Russian and Ukrainian: each read when it is first needed, on the caller's thread or
// on a thread of its own, and kept until the process ends.
#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace qvx {

class SpellDictionaries {
public:
    // The dictionaries of the folders spellDictionaryFolders() names now: one set per process and list of folders.
    // Never freed: a dictionary takes tens of megabytes in hundreds of thousands of pieces, and handing them back
    // one by one when the program ends would take longer than the program's whole work with them.
    static SpellDictionaries& shared();

    SpellDictionaries(const SpellDictionaries&) = delete;
    SpellDictionaries& operator=(const SpellDictionaries&) = delete;

    // Reads the language's dictionary now unless it is read (about 0.1 s for Russian, 0.4 s for Ukrainian); a read
    // in progress on another thread is waited for. False with *error (in the run's language) when the dictionary
    // is missing or unreadable; a failure is remembered and said again.
    bool load(bool ukr, QString* error = nullptr);
    // Starts reading the language's dictionary on a thread of its own unless it is read or being read, and returns
    // at once. The future is finished when the dictionary is there (or failed: load() then says why). The program
    // never waits for that thread when it ends.
    QFuture<void> loadInBackground(bool ukr);
    // Whether the language's dictionary is read and usable.
    bool isLoaded(bool ukr) const;

    // Whether the language's dictionary accepts the word; false when it is not read. Safe from any thread.
    bool spell(bool ukr, const QString& word) const;
    // The language's corrections of the word, best first; none when it is not read.
    QStringList suggest(bool ukr, const QString& word) const;

private:
    struct Language;
    explicit SpellDictionaries(const QStringList& folders);
    ~SpellDictionaries() = delete;

    QStringList m_folders;
    std::array<std::unique_ptr<Language>, 2> m_languages; // Russian, Ukrainian
};

} // namespace qvx
