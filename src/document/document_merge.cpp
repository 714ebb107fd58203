// The three-way merge of a conclusion: the text as last built, as the appraiser edited it, and as built anew.
#include "document/document_merge.h"

#include "document/document_model.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace qvx {

namespace {

// A paragraph or a table of the document's top level.
struct Unit {
    int start = 0; // its first position (a table: the frame's opening mark)
    int end = 0;   // after its last character (a paragraph: before its separator; a table: after its closing mark)
    bool table = false;
    size_t hash = 0;
    QString text;
};

QString blockText(const QTextBlock& block)
{
    QString text = block.text();
    // A picture is its name: another photograph is another paragraph.
    if (text.contains(QChar::ObjectReplacementCharacter)) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                text += u'\x1f' + format.toImageFormat().name();
            }
        }
    }
    return text;
}

QList<Unit> unitsOf(const QTextDocument& document)
{
    QList<Unit> units;
    QTextFrame* root = document.rootFrame();
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        Unit unit;
        if (QTextFrame* frame = it.currentFrame()) {
            unit.table = true;
            unit.start = frame->firstPosition() - 1;
            unit.end = frame->lastPosition() + 1;
            unit.text = QStringLiteral("\x1e");
            for (QTextBlock block = document.findBlock(frame->firstPosition());
                 block.isValid() && block.position() <= frame->lastPosition(); block = block.next()) {
                unit.text += blockText(block) + u'\t';
            }
        } else {
            const QTextBlock block = it.currentBlock();
            unit.start = block.position();
            unit.end = block.position() + block.length() - 1;
            unit.text = blockText(block);
        }
        unit.hash = qHash(unit.text);
        units.append(unit);
    }
    return units;
}

bool same(const Unit& a, const Unit& b)
{
    return a.hash == b.hash && a.text == b.text;
}

// The longest common subsequence of a and b, as match[i] = the unit of b that a's unit i is, or -1 (Myers'
// difference algorithm: time and memory grow with the number of differences, not with the length). Beyond
// kMaxDifferences only the common beginning and end are matched.
std::vector<int> matchUnits(const QList<Unit>& a, const QList<Unit>& b)
{
    constexpr int kMaxDifferences = 2000;
    std::vector<int> match(a.size(), -1);
    int head = 0;
    const int n0 = static_cast<int>(a.size());
    const int m0 = static_cast<int>(b.size());
    while (head < n0 && head < m0 && same(a[head], b[head])) {
        match[head] = head;
        ++head;
    }
    int tail = 0;
    while (tail < n0 - head && tail < m0 - head && same(a[n0 - 1 - tail], b[m0 - 1 - tail])) {
        match[n0 - 1 - tail] = m0 - 1 - tail;
        ++tail;
    }
    const int n = n0 - head - tail;
    const int m = m0 - head - tail;
    if (n == 0 || m == 0) {
        return match;
    }
    const auto equal = [&](int x, int y) { return same(a[head + x], b[head + y]); };
    const int limit = std::min(n + m, kMaxDifferences);
    // v[k + offset]: the furthest x on diagonal k; trace[d]: v as it was before step d (diagonals -d-1 … d+1).
    const int offset = limit + 1;
    std::vector<int> v(2 * static_cast<size_t>(limit) + 3, 0);
    std::vector<std::vector<int>> trace;
    int found = -1;
    for (int d = 0; d <= limit && found < 0; ++d) {
        trace.emplace_back(v.begin() + (offset - d - 1), v.begin() + (offset + d + 2));
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                                   : v[offset + k - 1] + 1;
            int y = x - k;
            while (x < n && y < m && equal(x, y)) {
                ++x;
                ++y;
            }
            v[offset + k] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    if (found < 0) {
        return match;
    }
    int x = n;
    int y = m;
    for (int d = found; d >= 0; --d) {
        const std::vector<int>& before = trace[d];
        const auto at = [&](int k) { return before[k + d + 1]; };
        const int k = x - y;
        const int prevK = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
        const int prevX = at(prevK);
        const int prevY = prevX - prevK;
        while (x > prevX && y > prevY) {
            --x;
            --y;
            match[head + x] = head + y;
        }
        x = prevX;
        y = prevY;
    }
    return match;
}

struct Merger {
    const QList<Unit>& base;
    const QList<Unit>& mine;
    const QList<Unit>& built;
    const std::vector<int>& toMine;
    const std::vector<int>& toBuilt;
    DocumentMerge& out;

    void take(MergePiece::Kind kind, int first, int count)
    {
        if (count <= 0) {
            return;
        }
        if (!out.pieces.isEmpty()) {
            MergePiece& last = out.pieces.last();
            if (last.kind == kind && last.first + last.count == first) {
                last.count += count;
                return;
            }
        }
        MergePiece piece;
        piece.kind = kind;
        piece.first = first;
        piece.count = count;
        out.pieces.append(piece);
    }

    static QString textOf(const QList<Unit>& units, int first, int count)
    {
        QStringList lines;
        for (int i = first; i < first + count; ++i) {
            QString text = units[i].text;
            if (units[i].table) {
                text = text.mid(1).replace(u'\t', QStringLiteral(" | "));
            }
            const qsizetype picture = text.indexOf(u'\x1f');
            lines << (picture >= 0 ? text.left(picture) : text);
        }
        return lines.join(u'\n');
    }

    void conflict(int b0, int b1, int m0, int m1, int t0, int t1)
    {
        out.conflicts.append({textOf(base, b0, b1 - b0), textOf(mine, m0, m1 - m0), textOf(built, t0, t1 - t0)});
        MergePiece piece;
        piece.kind = MergePiece::Conflict;
        piece.first = static_cast<int>(out.conflicts.size()) - 1;
        piece.mineFirst = m0;
        piece.mineCount = m1 - m0;
        piece.builtFirst = t0;
        piece.builtCount = t1 - t0;
        out.pieces.append(piece);
    }

    // Whether the base's units [b0, b1) are the side's [s0, s1) unchanged.
    static bool unchanged(const std::vector<int>& to, int b0, int b1, int s0, int s1)
    {
        if (b1 - b0 != s1 - s0) {
            return false;
        }
        for (int i = b0; i < b1; ++i) {
            if (to[i] != s0 + (i - b0)) {
                return false;
            }
        }
        return true;
    }

    bool sameRange(int m0, int m1, int t0, int t1) const
    {
        if (m1 - m0 != t1 - t0) {
            return false;
        }
        for (int i = 0; i < m1 - m0; ++i) {
            if (!same(mine[m0 + i], built[t0 + i])) {
                return false;
            }
        }
        return true;
    }

    // A stretch between units that all three hold alike.
    void chunk(int b0, int b1, int m0, int m1, int t0, int t1)
    {
        const int nb = b1 - b0;
        const int nm = m1 - m0;
        const int nt = t1 - t0;
        if (nb == 0 && nm == 0 && nt == 0) {
            return;
        }
        if (unchanged(toMine, b0, b1, m0, m1)) {
            // The appraiser left it as built: the new text.
            take(MergePiece::Built, t0, nt);
            out.updated += std::max(nt, nb);
            return;
        }
        if (unchanged(toBuilt, b0, b1, t0, t1) || sameRange(m0, m1, t0, t1)) {
            // The build did not change it (or changed it as the appraiser did): the appraiser's text.
            take(MergePiece::Mine, m0, nm);
            out.keptEdited += std::max(nm, nb);
            return;
        }
        if (nb == 0) {
            // Both added paragraphs at the same place: the appraiser's first, where they were typed.
            take(MergePiece::Mine, m0, nm);
            take(MergePiece::Built, t0, nt);
            out.keptEdited += nm;
            out.updated += nt;
            return;
        }
        if (nb == nm && nb == nt) {
            // Paragraph for paragraph.
            for (int i = 0; i < nb; ++i) {
                const bool mineAsBuilt = toMine[b0 + i] == m0 + i || same(base[b0 + i], mine[m0 + i]);
                const bool builtAsBefore = toBuilt[b0 + i] == t0 + i || same(base[b0 + i], built[t0 + i]);
                if (mineAsBuilt) {
                    take(MergePiece::Built, t0 + i, 1);
                    ++out.updated;
                } else if (builtAsBefore || same(mine[m0 + i], built[t0 + i])) {
                    take(MergePiece::Mine, m0 + i, 1);
                    ++out.keptEdited;
                } else {
                    conflict(b0 + i, b0 + i + 1, m0 + i, m0 + i + 1, t0 + i, t0 + i + 1);
                }
            }
            return;
        }
        const bool allInMine = std::all_of(toMine.begin() + b0, toMine.begin() + b1, [](int j) { return j >= 0; });
        const bool allInBuilt = std::all_of(toBuilt.begin() + b0, toBuilt.begin() + b1, [](int j) { return j >= 0; });
        if (allInMine && (nt == nb || nt == 0)) {
            // The appraiser only added paragraphs; the build replaced (or dropped) the ones it had written.
            int b = b0;
            for (int j = m0; j < m1; ++j) {
                if (b < b1 && toMine[b] == j) {
                    if (nt > 0) {
                        take(MergePiece::Built, t0 + (b - b0), 1);
                    }
                    ++out.updated;
                    ++b;
                } else {
                    take(MergePiece::Mine, j, 1);
                    ++out.keptEdited;
                }
            }
            return;
        }
        if (allInBuilt && nm == nb) {
            // The build only added paragraphs; the appraiser edited the ones it had written before.
            int b = b0;
            for (int j = t0; j < t1; ++j) {
                if (b < b1 && toBuilt[b] == j) {
                    take(MergePiece::Mine, m0 + (b - b0), 1);
                    ++out.keptEdited;
                    ++b;
                } else {
                    take(MergePiece::Built, j, 1);
                    ++out.updated;
                }
            }
            return;
        }
        conflict(b0, b1, m0, m1, t0, t1);
    }

    void run()
    {
        int b = 0;
        int m = 0;
        int t = 0;
        const int nb = static_cast<int>(base.size());
        for (int i = 0; i <= nb; ++i) {
            const bool end = i == nb;
            if (!end && (toMine[i] < 0 || toBuilt[i] < 0)) {
                continue;
            }
            const int mi = end ? static_cast<int>(mine.size()) : toMine[i];
            const int ti = end ? static_cast<int>(built.size()) : toBuilt[i];
            chunk(b, i, m, mi, t, ti);
            if (!end) {
                // Alike in all three: the appraiser's, formatting and all.
                take(MergePiece::Mine, mi, 1);
            }
            b = i + 1;
            m = mi + 1;
            t = ti + 1;
        }
    }
};

// Appends units [first, first + count) of `from` at the cursor; `fresh`: the cursor is in the target's first,
// empty block, which the first unit fills instead of a new one.
void appendUnits(QTextCursor& cursor, const QTextDocument& from, const QList<Unit>& units, int first, int count,
                 bool& fresh)
{
    if (count <= 0) {
        return;
    }
    const Unit& head = units[first];
    // A table put at the end of a paragraph starts after it: the paragraph is not split.
    if (!fresh && !head.table) {
        cursor.insertBlock();
    }
    fresh = false;
    if (!head.table) {
        const QTextBlock block = from.findBlock(head.start);
        cursor.setBlockFormat(block.blockFormat());
        cursor.setBlockCharFormat(block.charFormat());
    }
    QTextCursor range(const_cast<QTextDocument*>(&from));
    range.setPosition(head.start);
    range.setPosition(units[first + count - 1].end, QTextCursor::KeepAnchor);
    cursor.insertFragment(QTextDocumentFragment(range));
    // After a table the cursor stands in the empty paragraph the table left behind it: the next unit fills it.
    fresh = units[first + count - 1].table && cursor.block().length() == 1;
}

void appendText(QTextCursor& cursor, const QTextDocument& from, const QList<Unit>& units, int first,
                const QString& text, bool& fresh)
{
    QTextBlockFormat blockFormat;
    QTextCharFormat charFormat;
    if (first >= 0 && first < units.size() && !units[first].table) {
        const QTextBlock block = from.findBlock(units[first].start);
        blockFormat = block.blockFormat();
        charFormat = block.begin().atEnd() ? block.charFormat() : block.begin().fragment().charFormat();
    }
    for (const QString& line : text.split(u'\n')) {
        if (!fresh) {
            cursor.insertBlock();
        }
        fresh = false;
        cursor.setBlockFormat(blockFormat);
        cursor.setBlockCharFormat(charFormat);
        cursor.insertText(line, charFormat);
    }
}

} // namespace

DocumentMerge MergeDocuments(const QTextDocument& lastBuild, const QTextDocument& mine, const QTextDocument& built)
{
    const QList<Unit> base = unitsOf(lastBuild);
    const QList<Unit> ours = unitsOf(mine);
    const QList<Unit> theirs = unitsOf(built);
    const std::vector<int> toMine = matchUnits(base, ours);
    const std::vector<int> toBuilt = matchUnits(base, theirs);
    DocumentMerge merge;
    merge.common = static_cast<int>(std::count_if(toMine.begin(), toMine.end(), [](int j) { return j >= 0; }));
    Merger{base, ours, theirs, toMine, toBuilt, merge}.run();
    merge.valid = true;
    return merge;
}

void WriteMergedDocument(const DocumentMerge& merge, const QTextDocument& mine, const QTextDocument& built,
                         const QList<ConflictResolution>& resolutions, QTextDocument* out)
{
    const QList<Unit> ours = unitsOf(mine);
    const QList<Unit> theirs = unitsOf(built);
    out->clear();
    CopyPictureResources(mine, out);
    CopyPictureResources(built, out);
    out->setDefaultFont(mine.defaultFont());
    QTextCursor cursor(out);
    cursor.beginEditBlock();
    bool fresh = true;
    for (const MergePiece& piece : merge.pieces) {
        switch (piece.kind) {
        case MergePiece::Mine:
            appendUnits(cursor, mine, ours, piece.first, piece.count, fresh);
            break;
        case MergePiece::Built:
            appendUnits(cursor, built, theirs, piece.first, piece.count, fresh);
            break;
        case MergePiece::Conflict: {
            const ConflictResolution resolution =
                piece.first < resolutions.size() ? resolutions[piece.first] : ConflictResolution();
            if (resolution.choice == ConflictResolution::Built) {
                appendUnits(cursor, built, theirs, piece.builtFirst, piece.builtCount, fresh);
            } else if (resolution.choice == ConflictResolution::Edited) {
                const bool fromMine = piece.mineCount > 0;
                appendText(cursor, fromMine ? mine : built, fromMine ? ours : theirs,
                           fromMine ? piece.mineFirst : piece.builtFirst, resolution.text, fresh);
            } else {
                appendUnits(cursor, mine, ours, piece.mineFirst, piece.mineCount, fresh);
            }
            break;
        }
        }
    }
    cursor.endEditBlock();
}

QStringList MergeUnitTexts(const QTextDocument& document)
{
    QStringList texts;
    for (const Unit& unit : unitsOf(document)) {
        texts << unit.text;
    }
    return texts;
}

} // namespace qvx
