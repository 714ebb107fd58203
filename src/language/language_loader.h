// Translation files ("lng"): Russian text, "=", Ukrainian text, applied to dialogs and lists.
#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

namespace qvx {

// The translator of one dialog or list: it holds the loaded file only during one translation.
class LanguageLoader {
public:
    enum Option { lofTrimSpaces = 0x1, lofPartialReplace = 0x2 };
    Q_DECLARE_FLAGS(Options, Option)

    Options options;

    LanguageLoader() = default;
    explicit LanguageLoader(Options o) : options(o) {}

    // Reads the file (Windows-1251); its lines are sorted by their whole text, ignoring letter case.
    // False when it cannot be read: then nothing is translated.
    bool load(const QString& path);
    // The same from the file's bytes.
    void loadText(const QByteArray& bytes);
    void unload() { m_pairs.clear(); }
    bool isLoaded() const { return m_loaded; }

    // One text: trimmed (with lofTrimSpaces); then every pair replaced in sorted order (with
    // lofPartialReplace) or the pair whose Russian text equals it ignoring case.
    QString TranslateText(const QString& text) const;

    // Loads the file and translates every item in place; false (items unchanged) when the file is missing.
    bool TranslateList(QStringList& list, const QString& path);

private:
    struct Pair {
        QString russian;
        QString ukrainian;
    };
    QList<Pair> m_pairs;
    bool m_loaded = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(LanguageLoader::Options)

// The translation file of a name as the dialogs give it ("DATA\Ds.lng"), resolved in the program folder.
QString TranslationFilePath(const QString& programPath);

} // namespace qvx
