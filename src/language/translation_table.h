// A translation file compiled for the bulletin: its pairs replaced in Windows-1251 text in one pass.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace qvx {

// What the translation loader does with the options trim spaces and partial replace (the text trimmed of blanks
// and control characters, then each pair's Russian text replaced by its Ukrainian text everywhere, pair after
// pair in the order of the file's lines sorted ignoring case), done on Windows-1251 bytes: one pass finds the
// pairs whose text occurs, and only those, with the pairs an earlier replacement may bring about, are
// replaced in the table's order. The result is the loader's, byte for byte.
//
// One text at a time: the table keeps working state between calls; it is not for two threads at once.
class TranslationTable {
public:
    TranslationTable() = default;
    // The pairs of a translation file's bytes ("Russian=Ukrainian" lines, Windows-1251).
    explicit TranslationTable(const QByteArray& fileBytes);
    // Reads the file; nothing when it cannot be read (then nothing is translated).
    static std::optional<TranslationTable> load(const QString& path);

    bool isEmpty() const { return m_pairs.empty(); }

    // The translated text appended to *out.
    void translate(QByteArrayView text, QByteArray* out) const;
    QByteArray translate(QByteArrayView text) const;

private:
    struct Pair {
        QByteArray russian;
        QByteArray ukrainian;
        int next = -1; // the next pair whose Russian text starts with the same byte or two bytes
    };

    // The pairs after `pair` whose Russian text its replacement may bring about; computed when first needed.
    const std::vector<int>& mayCreate(int pair) const;
    void replaceAll(QByteArray& text, const Pair& pair) const;

    std::vector<Pair> m_pairs; // sorted as the loader sorts them; pairs without a Russian text left out
    // First pair of each bucket: Russian texts of one byte by that byte, longer ones by their first two bytes.
    std::vector<int> m_single;
    std::vector<int> m_double;

    mutable std::vector<std::optional<std::vector<int>>> m_mayCreate;
    mutable std::vector<unsigned> m_seen; // the call in which a pair was last found
    mutable unsigned m_call = 0;
    mutable std::vector<int> m_found;
    mutable QByteArray m_work;
};

} // namespace qvx
