// A translation file compiled for the bulletin: its pairs replaced in Windows-1251 text in one pass.
#include "language/translation_table.h"

#include "platform/input_file.h"
#include "text/codepage.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace qvx {

namespace {

// The lines of a translation file as the loader splits them: CR LF or LF ends a line.
QList<QByteArray> fileLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (;;) {
        const qsizetype nl = bytes.indexOf('\n', start);
        if (nl < 0) {
            lines.append(bytes.mid(start));
            return lines;
        }
        const qsizetype end = nl > start && bytes[nl - 1] == '\r' ? nl - 1 : nl;
        lines.append(bytes.mid(start, end - start));
        start = nl + 1;
    }
}

bool startsWith(QByteArrayView text, QByteArrayView part)
{
    return text.size() >= part.size() && std::memcmp(text.data(), part.data(), size_t(part.size())) == 0;
}

bool endsWith(QByteArrayView text, QByteArrayView part)
{
    return text.size() >= part.size() &&
           std::memcmp(text.data() + text.size() - part.size(), part.data(), size_t(part.size())) == 0;
}

// Whether an occurrence of `key` can share characters with an inserted `inserted`: one holds the other, or an
// end of one is a beginning of the other.
bool overlaps(QByteArrayView inserted, QByteArrayView key)
{
    if (inserted.indexOf(key) >= 0 || key.indexOf(inserted) >= 0) {
        return true;
    }
    const qsizetype shorter = std::min(inserted.size(), key.size());
    for (qsizetype l = 1; l < shorter; ++l) {
        if (endsWith(inserted, key.first(l)) || startsWith(inserted, key.last(l))) {
            return true;
        }
    }
    return false;
}

bool blank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

TranslationTable::TranslationTable(const QByteArray& fileBytes)
{
    // The loader's order: the lines sorted by their Unicode text ignoring case, equal ones as they stand.
    const QList<QByteArray> lines = fileLines(fileBytes);
    QStringList texts;
    texts.reserve(lines.size());
    for (const QByteArray& line : lines) {
        texts.append(fromCp1251(line));
    }
    std::vector<int> order(size_t(lines.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return texts[a].compare(texts[b], Qt::CaseInsensitive) < 0; });

    m_single.assign(256, -1);
    m_double.assign(65536, -1);
    for (int index : order) {
        const QByteArray& line = lines[index];
        const qsizetype eq = line.indexOf('=');
        // A line without "=" is no pair; a pair without a Russian text replaces nothing.
        if (eq <= 0) {
            continue;
        }
        Pair p{line.left(eq), line.mid(eq + 1)};
        const int n = int(m_pairs.size());
        const auto b0 = static_cast<unsigned char>(p.russian[0]);
        if (p.russian.size() == 1) {
            p.next = m_single[b0];
            m_single[b0] = n;
        } else {
            const int key = (b0 << 8) | static_cast<unsigned char>(p.russian[1]);
            p.next = m_double[size_t(key)];
            m_double[size_t(key)] = n;
        }
        m_pairs.push_back(std::move(p));
    }
    m_mayCreate.resize(m_pairs.size());
    m_seen.assign(m_pairs.size(), 0);
}

std::optional<TranslationTable> TranslationTable::load(const QString& path)
{
    QByteArray bytes;
    if (!ReadInputFile(path, InputKind::Table, &bytes, nullptr)) {
        return std::nullopt;
    }
    return TranslationTable(bytes);
}

const std::vector<int>& TranslationTable::mayCreate(int pair) const
{
    std::optional<std::vector<int>>& cached = m_mayCreate[size_t(pair)];
    if (!cached) {
        std::vector<int> later;
        const Pair& p = m_pairs[size_t(pair)];
        // A replacement by the same text changes nothing. One that deletes joins the text around it, which
        // may make any Russian text of two or more characters; one that inserts may make a Russian text
        // that shares characters with what it inserts.
        if (p.russian != p.ukrainian) {
            for (size_t j = size_t(pair) + 1; j < m_pairs.size(); ++j) {
                const QByteArray& key = m_pairs[j].russian;
                if (p.ukrainian.isEmpty() ? key.size() >= 2 : overlaps(p.ukrainian, key)) {
                    later.push_back(int(j));
                }
            }
        }
        cached = std::move(later);
    }
    return *cached;
}

void TranslationTable::replaceAll(QByteArray& text, const Pair& pair) const
{
    // Left to right, each occurrence after the end of the one before, as the loader's replacement does.
    qsizetype at = text.indexOf(pair.russian);
    if (at < 0) {
        return;
    }
    QByteArray out;
    out.reserve(text.size() + pair.ukrainian.size());
    qsizetype from = 0;
    while (at >= 0) {
        out.append(text.constData() + from, at - from);
        out.append(pair.ukrainian);
        from = at + pair.russian.size();
        at = text.indexOf(pair.russian, from);
    }
    out.append(text.constData() + from, text.size() - from);
    text = std::move(out);
}

void TranslationTable::translate(QByteArrayView text, QByteArray* out) const
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && blank(text[first])) {
        ++first;
    }
    while (last > first && blank(text[last - 1])) {
        --last;
    }
    const QByteArrayView t = text.sliced(first, last - first);
    if (t.isEmpty() || m_pairs.empty()) {
        out->append(t);
        return;
    }

    // The pairs whose Russian text occurs.
    if (++m_call == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_call = 1;
    }
    m_found.clear();
    const auto found = [this](int k) {
        if (m_seen[size_t(k)] != m_call) {
            m_seen[size_t(k)] = m_call;
            m_found.push_back(k);
        }
    };
    const char* p = t.data();
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto b0 = static_cast<unsigned char>(p[i]);
        for (int k = m_single[b0]; k >= 0; k = m_pairs[size_t(k)].next) {
            found(k);
        }
        if (i + 1 < n) {
            const int key = (b0 << 8) | static_cast<unsigned char>(p[i + 1]);
            for (int k = m_double[size_t(key)]; k >= 0; k = m_pairs[size_t(k)].next) {
                const QByteArray& russian = m_pairs[size_t(k)].russian;
                if (russian.size() <= n - i && std::memcmp(p + i, russian.constData(), size_t(russian.size())) == 0) {
                    found(k);
                }
            }
        }
    }
    if (m_found.empty()) {
        out->append(t);
        return;
    }

    // With the pairs an earlier replacement may bring about, in the table's order. A pair left out finds
    // nothing when its turn comes: its text was not in the input, and no replacement before it can make it.
    std::sort(m_found.begin(), m_found.end());
    for (size_t at = 0; at < m_found.size(); ++at) {
        for (int j : mayCreate(m_found[at])) {
            if (m_seen[size_t(j)] != m_call) {
                m_seen[size_t(j)] = m_call;
                m_found.insert(std::upper_bound(m_found.begin() + qsizetype(at) + 1, m_found.end(), j), j);
            }
        }
    }
    m_work = t.toByteArray();
    for (int k : m_found) {
        replaceAll(m_work, m_pairs[size_t(k)]);
    }
    out->append(m_work);
}

QByteArray TranslationTable::translate(QByteArrayView text) const
{
    QByteArray out;
    translate(text, &out);
    return out;
}

} // namespace qvx
