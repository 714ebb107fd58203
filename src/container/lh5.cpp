// The LHA lh5 method: LZ77 over an 8192-byte window with static Huffman blocks, encoder and decoder.
#include "container/lh5.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace qvx::lh5 {
namespace {

constexpr int kWindowBits = 13;
constexpr int kWindowSize = 1 << kWindowBits;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 256;
// Character/length code: the 256 literals, then the match lengths 3..256.
constexpr int kCharCodes = 256 + kMaxMatch - kMinMatch + 1;
constexpr int kCharCountBits = 9;
// Code-length code for the character/length lengths: zero runs (0..2) and lengths 1..16 (3..18).
constexpr int kLenCodes = 19;
constexpr int kLenCountBits = 5;
constexpr int kLenZeroRunAfter = 3;
// Position code: 0 for distance 1, j for distances 2^(j-1)+1 .. 2^j with j-1 extra bits.
constexpr int kPosCodes = kWindowBits + 1;
constexpr int kPosCountBits = 4;
constexpr int kMaxCodeLength = 16;
constexpr int kMaxBlockCodes = 0xFFFF;
// The decoder peeks up to 16 bits ahead and may peek past the end of its input (those bits read as zeros),
// but it never consumes them: every valid stream ends with seven zero bits after its last code, so a stream
// that needs bits beyond its end has been cut short.
constexpr int kLookaheadBits = 16;
// A lower bound of a block header: size (16), a code-length code of one 3-bit length (5 + 3), a
// character/length count whose lengths take zero bits (9), a position code of one 3-bit length (4 + 3).
constexpr int kMinBlockHeaderBits = 16 + 8 + 9 + 7;
constexpr qint64 kMaxBlockOutput = qint64(kMaxBlockCodes) * kMaxMatch;

// ---------------------------------------------------------------------------------------------
// Huffman code construction (encoder side)

// Fills `lengths` (n entries) with code lengths of at most kMaxCodeLength for the frequencies; unused
// symbols get 0. Returns the number of used symbols; with fewer than two nothing is written, the caller
// then codes the block's table as a single symbol.
int buildLengths(const quint32* freq, int n, quint8* lengths)
{
    std::memset(lengths, 0, size_t(n));
    struct Leaf {
        quint32 weight;
        int symbol;
    };
    std::array<Leaf, kCharCodes> leaves;
    int count = 0;
    for (int s = 0; s < n; ++s) {
        if (freq[s] != 0) {
            leaves[count++] = {freq[s], s};
        }
    }
    if (count < 2) {
        return count;
    }
    std::stable_sort(leaves.begin(), leaves.begin() + count,
                     [](const Leaf& a, const Leaf& b) { return a.weight < b.weight; });

    // Two-queue Huffman: leaves in weight order, inner nodes come out in weight order too.
    // Node i < count is leaf i, node count + k is inner node k.
    std::array<quint64, kCharCodes> innerWeight;
    std::array<int, 2 * kCharCodes> parent;
    int nextLeaf = 0;
    int nextInner = 0;
    int innerCount = 0;
    auto takeSmallest = [&]() {
        if (nextLeaf < count && (nextInner >= innerCount || leaves[nextLeaf].weight <= innerWeight[nextInner])) {
            return nextLeaf++;
        }
        return count + nextInner++;
    };
    auto weightOf = [&](int node) { return node < count ? quint64(leaves[node].weight) : innerWeight[node - count]; };
    for (int k = 0; k < count - 1; ++k) {
        const int a = takeSmallest();
        const int b = takeSmallest();
        innerWeight[innerCount] = weightOf(a) + weightOf(b);
        parent[a] = count + innerCount;
        parent[b] = count + innerCount;
        ++innerCount;
    }
    // Depths: the root is the last inner node; parents always have higher numbers than children.
    std::array<int, 2 * kCharCodes> depth;
    const int root = count + innerCount - 1;
    depth[root] = 0;
    for (int node = root - 1; node >= 0; --node) {
        depth[node] = depth[parent[node]] + 1;
    }
    std::array<int, 64> lengthCount{};
    int maxLength = 0;
    for (int i = 0; i < count; ++i) {
        const int d = std::min(depth[i], kMaxCodeLength);
        maxLength = std::max(maxLength, depth[i]);
        ++lengthCount[d];
    }
    if (maxLength > kMaxCodeLength) {
        // Clamped to 16 the code is over-subscribed; each step drops one 16-bit leaf and splits the
        // deepest shorter leaf into two, which lowers the Kraft sum by one unit of 2^-16 and keeps the
        // leaf count.
        quint32 kraft = 0;
        for (int len = 1; len <= kMaxCodeLength; ++len) {
            kraft += quint32(lengthCount[len]) << (kMaxCodeLength - len);
        }
        while (kraft > (1u << kMaxCodeLength)) {
            --lengthCount[kMaxCodeLength];
            for (int len = kMaxCodeLength - 1; len > 0; --len) {
                if (lengthCount[len] != 0) {
                    --lengthCount[len];
                    lengthCount[len + 1] += 2;
                    break;
                }
            }
            --kraft;
        }
    }
    // The rarest leaves get the longest codes.
    int leaf = 0;
    for (int len = kMaxCodeLength; len > 0; --len) {
        for (int k = 0; k < lengthCount[len]; ++k) {
            lengths[leaves[leaf++].symbol] = quint8(len);
        }
    }
    return count;
}

// Canonical codes: shorter lengths first, increasing symbol order within a length.
void buildCodes(const quint8* lengths, int n, quint16* codes)
{
    std::array<int, kMaxCodeLength + 2> lengthCount{};
    for (int s = 0; s < n; ++s) {
        ++lengthCount[lengths[s]];
    }
    std::array<quint32, kMaxCodeLength + 2> next{};
    quint32 code = 0;
    lengthCount[0] = 0;
    for (int len = 1; len <= kMaxCodeLength; ++len) {
        code = (code + quint32(lengthCount[len - 1])) << 1;
        next[len] = code;
    }
    for (int s = 0; s < n; ++s) {
        codes[s] = lengths[s] != 0 ? quint16(next[lengths[s]]++) : 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Bit output, most significant bit first

class BitWriter {
public:
    void reserve(qsizetype bytes) { grow(bytes); }

    // count <= 32
    void put(int count, quint32 value)
    {
        m_acc = (m_acc << count) | value;
        m_bits += count;
        if (m_bits >= 32) {
            m_bits -= 32;
            if (m_size + 4 > m_bytes.size()) {
                grow(m_bytes.size() * 2);
            }
            qToBigEndian(quint32(m_acc >> m_bits), m_data + m_size);
            m_size += 4;
        }
    }

    // Pads the last byte with zero bits.
    QByteArray finish()
    {
        grow(m_size + 8);
        while (m_bits >= 8) {
            m_bits -= 8;
            m_data[m_size++] = static_cast<char>(m_acc >> m_bits);
        }
        if (m_bits > 0) {
            m_data[m_size++] = static_cast<char>(m_acc << (8 - m_bits));
            m_bits = 0;
        }
        m_bytes.truncate(m_size);
        return std::move(m_bytes);
    }

private:
    void grow(qsizetype bytes)
    {
        if (bytes > m_bytes.size()) {
            m_bytes.resize(std::max<qsizetype>(bytes, 64));
            m_data = m_bytes.data();
        }
    }

    QByteArray m_bytes; // the first m_size bytes are written
    char* m_data = nullptr;
    qsizetype m_size = 0;
    quint64 m_acc = 0;
    int m_bits = 0;
};

// ---------------------------------------------------------------------------------------------
// Encoder

struct Token {
    quint16 code; // character/length symbol
    quint16 dist; // distance - 1 for a match
};

constexpr int kHashBits = 15;
constexpr int kChainSize = 2 * kWindowSize; // twice the window, so a link within reach is never stale
constexpr qint32 kNoPos = -(1 << 20);

// The match finder: hash chains over the first four bytes, so that a walk meets only candidates that can give a
// match of four or more; a three-byte match, worth taking only when near, is the nearest earlier position with
// the same three bytes. The walk is capped, more so once a good match is pending, and ends at a long match; a
// long pending match is taken without looking one position further (lazy evaluation). Text with many short
// repeats (the bulletin's year lists) makes long chains of candidates that do not beat the first: the caps keep
// that walk short at a cost in size of a few tenths of a percent.
constexpr int kMaxChain = 32;          // candidates examined per search
constexpr int kGoodLength = 8;         // a pending match this long cuts the next search to a quarter
constexpr int kLazyLimit = 16;         // a pending match this long is taken without looking further
constexpr int kNiceLength = 64;        // a match this long ends the search
constexpr int kFarMinMatchDist = 2048; // a 3-byte match further back than this costs more than literals
constexpr int kByteWorthBits = 5;      // each byte a farther match adds may cost this many more distance bits
// Codes are gathered in chunks; a chunk joins the open block unless coding it apart is cheaper.
constexpr int kChunkCodes = 8192;

int positionSymbol(quint32 distMinusOne)
{
    return int(std::bit_width(distMinusOne));
}

// Code-length symbols of the character/length lengths: calls visit(symbol, extraBits, extraValue).
template <typename Visit> void forEachLengthSymbol(const quint8* lengths, int n, Visit visit)
{
    int i = 0;
    while (i < n) {
        const int k = lengths[i++];
        if (k != 0) {
            visit(k + 2, 0, 0);
            continue;
        }
        int run = 1;
        while (i < n && lengths[i] == 0) {
            ++i;
            ++run;
        }
        if (run <= 2) {
            for (int r = 0; r < run; ++r) {
                visit(0, 0, 0);
            }
        } else if (run <= 18) {
            visit(1, 4, run - 3);
        } else if (run == 19) {
            visit(0, 0, 0);
            visit(1, 4, 15);
        } else {
            visit(2, kCharCountBits, run - 20);
        }
    }
}

// Walks the lengths of the code-length or position code as written: calls visit(bits, value) per field.
// Lengths take 3 bits; 7 and above are 7 followed by one 1-bit per extra unit and a closing 0-bit.
template <typename Visit>
void forEachSmallLengthField(const quint8* lengths, int n, int countBits, int zeroRunAfter, Visit visit)
{
    visit(countBits, quint32(n));
    int i = 0;
    while (i < n) {
        const int k = lengths[i++];
        if (k <= 6) {
            visit(3, quint32(k));
        } else {
            visit(k - 3, (1u << (k - 3)) - 2);
        }
        if (i == zeroRunAfter) {
            int zeros = 0;
            while (i < 6 && lengths[i] == 0) {
                ++i;
                ++zeros;
            }
            visit(2, quint32(zeros));
        }
    }
}

struct Frequencies {
    std::array<quint32, kCharCodes> chars{};
    std::array<quint32, kPosCodes> positions{};
    int codes = 0;

    void add(const Frequencies& other)
    {
        for (int s = 0; s < kCharCodes; ++s) {
            chars[size_t(s)] += other.chars[size_t(s)];
        }
        for (int j = 0; j < kPosCodes; ++j) {
            positions[size_t(j)] += other.positions[size_t(j)];
        }
        codes += other.codes;
    }
};

// The code of one table: lengths (the first `count` written), or one symbol coded with zero bits.
template <int kSymbols> struct TablePlan {
    std::array<quint8, kSymbols> lengths{};
    int count = 0;
    int single = -1;

    explicit TablePlan(const quint32* freq)
    {
        if (buildLengths(freq, kSymbols, lengths.data()) < 2) {
            const quint32* used = std::find_if(freq, freq + kSymbols, [](quint32 f) { return f != 0; });
            single = used == freq + kSymbols ? 0 : int(used - freq);
            return;
        }
        count = kSymbols;
        while (count > 0 && lengths[size_t(count - 1)] == 0) {
            --count;
        }
    }
    TablePlan() = default;

    int smallTableBits(int countBits, int zeroRunAfter) const
    {
        if (single >= 0) {
            return 2 * countBits;
        }
        int bits = 0;
        forEachSmallLengthField(lengths.data(), count, countBits, zeroRunAfter, [&](int n, quint32) { bits += n; });
        return bits;
    }
};

// The tables of a block and the bits it takes, without the extra bits of the distances (the same however
// the codes are split into blocks).
struct BlockPlan {
    TablePlan<kCharCodes> chars;
    TablePlan<kLenCodes> lengthCode;
    TablePlan<kPosCodes> positions;
    qint64 bits = 0;

    explicit BlockPlan(const Frequencies& f) : chars(f.chars.data()), positions(f.positions.data())
    {
        bits = 16;
        if (chars.single >= 0) {
            bits += 2 * kLenCountBits + 2 * kCharCountBits;
        } else {
            std::array<quint32, kLenCodes> lengthFreq{};
            forEachLengthSymbol(chars.lengths.data(), chars.count, [&](int s, int, int) { ++lengthFreq[size_t(s)]; });
            lengthCode = TablePlan<kLenCodes>(lengthFreq.data());
            bits += lengthCode.smallTableBits(kLenCountBits, kLenZeroRunAfter) + kCharCountBits;
            forEachLengthSymbol(chars.lengths.data(), chars.count,
                                [&](int s, int extraBits, int) { bits += lengthCode.lengths[size_t(s)] + extraBits; });
            for (int s = 0; s < kCharCodes; ++s) {
                bits += qint64(f.chars[size_t(s)]) * chars.lengths[size_t(s)];
            }
        }
        bits += positions.smallTableBits(kPosCountBits, -1);
        for (int j = 0; j < kPosCodes; ++j) {
            bits += qint64(f.positions[size_t(j)]) * positions.lengths[size_t(j)];
        }
    }
};

class Encoder {
public:
    explicit Encoder(QByteArrayView data)
        : m_data(reinterpret_cast<const unsigned char*>(data.data())), m_size(data.size()),
          m_head(size_t(1) << kHashBits, kNoPos), m_prev(kChainSize, kNoPos), m_near(size_t(1) << kHashBits, kNoPos)
    {
        m_tokens.reserve(kMaxBlockCodes + kChunkCodes);
        m_out.reserve(m_size / 3 + 64);
    }

    QByteArray run()
    {
        if (m_size == 0) {
            return {};
        }
        parse();
        closeChunk();
        writeBlock();
        m_out.put(7, 0);
        return m_out.finish();
    }

private:
    // The hashes of the first three and, where there are four, the first four bytes at pos (pos + 3 <= size).
    struct Hashes {
        quint32 three;
        qint64 four; // -1 within the last three bytes
    };

    Hashes hashesAt(qsizetype pos) const
    {
        const unsigned char* p = m_data + pos;
        if (pos + 4 <= m_size) {
            quint32 v;
            std::memcpy(&v, p, 4);
            v = qFromLittleEndian(v);
            return {((v & 0xFFFFFFu) * 0x9E3779B1u) >> (32 - kHashBits), qint64((v * 0x9E3779B1u) >> (32 - kHashBits))};
        }
        const quint32 v = quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16);
        return {(v * 0x9E3779B1u) >> (32 - kHashBits), -1};
    }

    void insert(qsizetype pos, const Hashes& h)
    {
        m_near[h.three] = qint32(pos);
        if (h.four >= 0) {
            m_prev[size_t(pos & (kChainSize - 1))] = m_head[size_t(h.four)];
            m_head[size_t(h.four)] = qint32(pos);
        }
    }

    int matchLength(const unsigned char* a, const unsigned char* b, int maxLen) const
    {
        int len = 0;
        while (len + 8 <= maxLen) {
            quint64 x;
            quint64 y;
            std::memcpy(&x, a + len, 8);
            std::memcpy(&y, b + len, 8);
            const quint64 diff = x ^ y;
            if (diff != 0) {
                return len + int(std::countr_zero(diff) >> 3);
            }
            len += 8;
        }
        while (len < maxLen && a[len] == b[len]) {
            ++len;
        }
        return len;
    }

    // Longest match at pos longer than `better`, looking at up to `chain` earlier positions with the same
    // hash. Returns 0 when there is none; *dist receives the distance.
    int longestMatch(qsizetype pos, const Hashes& h, int better, int chain, int* dist) const
    {
        const int maxLen = int(std::min<qsizetype>(kMaxMatch, m_size - pos));
        if (better >= maxLen) {
            return 0;
        }
        const unsigned char* cur = m_data + pos;
        int best = better;
        int bestDist = 0;
        const qint64 lowest = pos - kWindowSize;
        if (best < kMinMatch) {
            const qint32 nearest = m_near[h.three];
            if (nearest >= lowest && m_data[nearest] == cur[0] && m_data[nearest + 1] == cur[1] &&
                m_data[nearest + 2] == cur[2]) {
                best = matchLength(m_data + nearest, cur, maxLen);
                bestDist = int(pos - nearest);
                if (best >= kNiceLength || best >= maxLen) {
                    *dist = bestDist;
                    return best;
                }
            }
        }
        qint32 cand = h.four >= 0 ? m_head[size_t(h.four)] : kNoPos;
        while (cand >= lowest && chain-- > 0) {
            const unsigned char* m = m_data + cand;
            if (m[best] == cur[best] && m[0] == cur[0] && m[1] == cur[1]) {
                const int len = matchLength(m, cur, maxLen);
                // Candidates come nearest first; a farther one must be long enough to pay for its
                // wider distance.
                const int widerBy =
                    bestDist == 0 ? 0 : int(std::bit_width(quint32(pos - cand)) - std::bit_width(quint32(bestDist)));
                if (len > best && (len - best) * kByteWorthBits > widerBy) {
                    best = len;
                    bestDist = int(pos - cand);
                    if (len >= kNiceLength || len >= maxLen) {
                        break;
                    }
                }
            }
            cand = m_prev[size_t(cand & (kChainSize - 1))];
        }
        if (best == better || best < kMinMatch) {
            return 0;
        }
        if (best == kMinMatch && bestDist > kFarMinMatchDist) {
            return 0;
        }
        *dist = bestDist;
        return best;
    }

    void emitLiteral(unsigned char c)
    {
        m_tokens.push_back({c, 0});
        ++m_chunk.chars[c];
        if (++m_chunk.codes == kChunkCodes) {
            closeChunk();
        }
    }

    void emitMatch(int len, int dist)
    {
        const quint16 code = quint16(len - kMinMatch + 256);
        const quint32 d = quint32(dist - 1);
        m_tokens.push_back({code, quint16(d)});
        ++m_chunk.chars[code];
        ++m_chunk.positions[size_t(positionSymbol(d))];
        if (++m_chunk.codes == kChunkCodes) {
            closeChunk();
        }
    }

    // Greedy search with one step of lazy evaluation: a match found at pos is held back while the
    // next position is searched, and given up for a literal if the next one is longer.
    void parse()
    {
        qsizetype pos = 0;
        bool pending = false; // the byte at pos - 1 is not coded yet
        int pendingLen = 0;
        int pendingDist = 0;
        while (pos < m_size) {
            int len = 0;
            int dist = 0;
            if (pos + kMinMatch <= m_size) {
                const Hashes h = hashesAt(pos);
                if (!pending || pendingLen < kLazyLimit) {
                    const int chain = pending && pendingLen >= kGoodLength ? kMaxChain / 4 : kMaxChain;
                    len = longestMatch(pos, h, pending ? std::max(pendingLen, kMinMatch - 1) : kMinMatch - 1, chain,
                                       &dist);
                }
                insert(pos, h);
            }
            if (pending) {
                if (pendingLen >= kMinMatch && len <= pendingLen) {
                    emitMatch(pendingLen, pendingDist);
                    const qsizetype end = pos - 1 + pendingLen;
                    const qsizetype lastHashed = std::min(end, m_size - kMinMatch + 1);
                    for (qsizetype q = pos + 1; q < lastHashed; ++q) {
                        insert(q, hashesAt(q));
                    }
                    pos = end;
                    pending = false;
                    continue;
                }
                emitLiteral(m_data[pos - 1]);
            }
            pending = true;
            pendingLen = len;
            pendingDist = dist;
            ++pos;
        }
        if (pending) {
            if (pendingLen >= kMinMatch) {
                emitMatch(pendingLen, pendingDist);
            } else {
                emitLiteral(m_data[pos - 1]);
            }
        }
    }

    // The finished chunk joins the open block, or the block is written and the chunk opens the next one.
    void closeChunk()
    {
        if (m_chunk.codes == 0) {
            return;
        }
        if (m_block.codes == 0) {
            m_block = m_chunk;
            m_blockBits = BlockPlan(m_block).bits;
        } else {
            Frequencies merged = m_block;
            merged.add(m_chunk);
            const qint64 chunkBits = BlockPlan(m_chunk).bits;
            const qint64 mergedBits = merged.codes <= kMaxBlockCodes ? BlockPlan(merged).bits : -1;
            if (mergedBits >= 0 && mergedBits <= m_blockBits + chunkBits) {
                m_block = merged;
                m_blockBits = mergedBits;
            } else {
                writeBlock();
                m_block = m_chunk;
                m_blockBits = chunkBits;
            }
        }
        m_chunk = Frequencies();
    }

    void writeSmallTable(const auto& table, int countBits, int zeroRunAfter)
    {
        if (table.single >= 0) {
            m_out.put(countBits, 0);
            m_out.put(countBits, quint32(table.single));
        } else {
            forEachSmallLengthField(table.lengths.data(), table.count, countBits, zeroRunAfter,
                                    [&](int bits, quint32 value) { m_out.put(bits, value); });
        }
    }

    // Writes the open block: its codes are the first m_block.codes tokens.
    void writeBlock()
    {
        const int count = m_block.codes;
        if (count == 0) {
            return;
        }
        const BlockPlan plan(m_block);
        std::array<quint16, kCharCodes> charCode{};
        std::array<quint16, kPosCodes> posCode{};
        m_out.put(16, quint32(count));
        if (plan.chars.single >= 0) {
            m_out.put(kLenCountBits, 0);
            m_out.put(kLenCountBits, 0);
            m_out.put(kCharCountBits, 0);
            m_out.put(kCharCountBits, quint32(plan.chars.single));
        } else {
            std::array<quint16, kLenCodes> lengthCode{};
            writeSmallTable(plan.lengthCode, kLenCountBits, kLenZeroRunAfter);
            buildCodes(plan.lengthCode.lengths.data(), kLenCodes, lengthCode.data());
            m_out.put(kCharCountBits, quint32(plan.chars.count));
            forEachLengthSymbol(plan.chars.lengths.data(), plan.chars.count, [&](int s, int extraBits, int extra) {
                m_out.put(plan.lengthCode.lengths[size_t(s)], lengthCode[size_t(s)]);
                if (extraBits != 0) {
                    m_out.put(extraBits, quint32(extra));
                }
            });
            buildCodes(plan.chars.lengths.data(), kCharCodes, charCode.data());
        }
        writeSmallTable(plan.positions, kPosCountBits, -1);
        buildCodes(plan.positions.lengths.data(), kPosCodes, posCode.data());

        const quint8* charLen = plan.chars.lengths.data();
        const quint8* posLen = plan.positions.lengths.data();
        for (int i = 0; i < count; ++i) {
            const Token t = m_tokens[size_t(i)];
            m_out.put(charLen[t.code], charCode[t.code]);
            if (t.code >= 256) {
                const int j = positionSymbol(t.dist);
                m_out.put(posLen[j], posCode[size_t(j)]);
                if (j > 1) {
                    m_out.put(j - 1, t.dist - (1u << (j - 1)));
                }
            }
        }
        m_tokens.erase(m_tokens.begin(), m_tokens.begin() + count);
        m_block = Frequencies();
    }

    const unsigned char* m_data;
    qsizetype m_size;
    std::vector<qint32> m_head; // four-byte hash chains
    std::vector<qint32> m_prev;
    std::vector<qint32> m_near;  // the latest position of each three-byte hash
    std::vector<Token> m_tokens; // the open block's codes, then the chunk's
    Frequencies m_block;
    qint64 m_blockBits = 0;
    Frequencies m_chunk;
    BitWriter m_out;
};

// ---------------------------------------------------------------------------------------------
// Decoder

// Bits most significant first from a 64-bit buffer; past the end of the input it supplies zero bits
// and counts them, so a caller can tell how far beyond the input it has read.
class BitReader {
public:
    explicit BitReader(QByteArrayView data)
        : m_p(reinterpret_cast<const unsigned char*>(data.data())), m_end(m_p + data.size())
    {
        refill();
    }

    // Ensures at least 56 bits in the buffer.
    void refill()
    {
        if (m_end - m_p >= 8) {
            quint64 w;
            std::memcpy(&w, m_p, 8);
            if constexpr (std::endian::native == std::endian::little) {
                w = qbswap(w);
            }
            m_buf |= w >> m_count;
            m_p += (63 - m_count) >> 3;
            m_count |= 56;
            return;
        }
        while (m_count <= 56) {
            quint64 b = 0;
            if (m_p < m_end) {
                b = *m_p++;
            } else {
                m_padBits += 8;
            }
            m_buf |= b << (56 - m_count);
            m_count += 8;
        }
    }

    // The next 16 bits without consuming them.
    quint32 peek16() const { return quint32(m_buf >> 48); }
    void skip(int n)
    {
        m_buf <<= n;
        m_count -= n;
    }
    // 1 <= n <= 32, with enough bits buffered.
    quint32 get(int n)
    {
        const quint32 v = quint32(m_buf >> (64 - n));
        skip(n);
        return v;
    }
    quint32 getBits(int n) { return n == 0 ? 0 : get(n); }

    // Bits consumed beyond the end of the input.
    qint64 overrun() const { return m_padBits - m_count; }
    bool overrunTooFar() const { return overrun() > 0; }

private:
    const unsigned char* m_p;
    const unsigned char* m_end;
    quint64 m_buf = 0;
    int m_count = 0;
    qint64 m_padBits = 0;
};

// Table-driven canonical Huffman decoding: codes up to kPrimaryBits long are looked up directly in the
// next bits, longer ones are found from the per-length first codes.
template <int kSymbols, int kPrimaryBits> class DecodeTable {
public:
    // One symbol coded with zero bits.
    void setSingle(int symbol) { m_primary.fill(quint16(symbol << 5)); }

    // False for a set of lengths that is not a complete prefix code. A single nonzero length is taken
    // as well, as the classic decoders do: that symbol's code is all zero bits, every other bit pattern
    // of the table is corrupt.
    bool build(const quint8* lengths)
    {
        std::array<int, kMaxCodeLength + 1> lengthCount{};
        for (int s = 0; s < kSymbols; ++s) {
            ++lengthCount[lengths[s]];
        }
        lengthCount[0] = 0;
        int used = 0;
        qint32 left = 1;
        for (int len = 1; len <= kMaxCodeLength; ++len) {
            used += lengthCount[len];
            left = (left << 1) - lengthCount[len];
            if (left < 0) {
                return false;
            }
        }
        if (left != 0 && used != 1) {
            return false;
        }
        if (left != 0) {
            m_primary.fill(kLongCode);
        }
        std::array<quint32, kMaxCodeLength + 1> next{};
        std::array<int, kMaxCodeLength + 1> offset{};
        quint32 code = 0;
        int sorted = 0;
        for (int len = 1; len <= kMaxCodeLength; ++len) {
            code = (code + quint32(lengthCount[len - 1])) << 1;
            next[len] = code;
            m_first[len] = code;
            m_count[len] = lengthCount[len];
            offset[len] = sorted;
            m_offset[len] = sorted;
            sorted += lengthCount[len];
        }
        for (int s = 0; s < kSymbols; ++s) {
            const int len = lengths[s];
            if (len == 0) {
                continue;
            }
            const quint32 c = next[len]++;
            m_sorted[size_t(offset[len]++)] = quint16(s);
            if (len <= kPrimaryBits) {
                const quint32 start = c << (kPrimaryBits - len);
                const quint16 entry = quint16((s << 5) | len);
                std::fill_n(m_primary.begin() + start, size_t(1) << (kPrimaryBits - len), entry);
            } else {
                m_primary[c >> (len - kPrimaryBits)] = kLongCode;
            }
        }
        return true;
    }

    // The next symbol, or -1 for bits that are no code of the table.
    int decode(BitReader& br) const
    {
        const quint32 bits = br.peek16();
        const quint16 entry = m_primary[bits >> (16 - kPrimaryBits)];
        if (entry != kLongCode) [[likely]] {
            br.skip(entry & 31);
            return entry >> 5;
        }
        for (int len = 1; len <= kMaxCodeLength; ++len) {
            const quint32 index = (bits >> (16 - len)) - m_first[len];
            if (index < quint32(m_count[len])) {
                br.skip(len);
                return m_sorted[size_t(m_offset[len]) + index];
            }
        }
        return -1; // a bit pattern outside a single-symbol code
    }

private:
    static constexpr quint16 kLongCode = 31;
    std::array<quint16, size_t(1) << kPrimaryBits> m_primary{};
    std::array<quint32, kMaxCodeLength + 1> m_first{};
    std::array<int, kMaxCodeLength + 1> m_count{};
    std::array<int, kMaxCodeLength + 1> m_offset{};
    std::array<quint16, kSymbols> m_sorted{};
};

using LengthTable = DecodeTable<kLenCodes, 8>;
using CharTable = DecodeTable<kCharCodes, 12>;
using PosTable = DecodeTable<kPosCodes, 8>;

class Decoder {
public:
    Decoder(QByteArrayView packed, qint64 size, QByteArray& out) : m_in(packed), m_size(size), m_out(out) {}

    bool run()
    {
        // Output grows as it is produced; the first allocation is what the input plausibly holds.
        const qint64 plausible = qint64(16) * m_in.size() + 65536;
        reserveOutput(std::min(m_size, plausible));
        qint64 pos = 0;
        char* out = m_out.data();
        while (pos < m_size) {
            if (!readBlockHeader()) {
                return false;
            }
            int codes = m_blockCodes;
            while (codes-- > 0 && pos < m_size) {
                m_br.refill();
                const int c = m_chars.decode(m_br);
                if (unsigned(c) < 256) {
                    if (pos >= m_capacity) {
                        growOutput(pos, 1, out);
                    }
                    out[pos++] = char(c);
                    continue;
                }
                if (c < 0) {
                    return fail(QStringLiteral("invalid character/length code"));
                }
                int len = c - 256 + kMinMatch;
                const int j = m_positions.decode(m_br);
                if (j < 0) {
                    return fail(QStringLiteral("invalid position code"));
                }
                const qint64 dist = (j == 0 ? 0 : (qint64(1) << (j - 1)) + m_br.getBits(j - 1)) + 1;
                if (dist > pos) {
                    return fail(QStringLiteral("match distance %1 reaches before the start of the data").arg(dist));
                }
                if (pos + len > m_capacity && !growOutput(pos, len, out)) {
                    len = int(m_size - pos);
                }
                copyMatch(out + pos, dist, len);
                pos += len;
            }
            if (m_br.overrunTooFar()) {
                return fail(QStringLiteral("lh5 stream ends before %1 bytes are decoded").arg(m_size));
            }
        }
        m_out.resize(qsizetype(m_size));
        return true;
    }

    QString error() const { return m_error; }

private:
    static constexpr int kSlack = kMaxMatch + 16; // room past the capacity for whole-word match copies

    bool fail(const QString& message)
    {
        m_error = message;
        return false;
    }

    void reserveOutput(qint64 capacity)
    {
        m_capacity = capacity;
        m_out.resize(qsizetype(capacity + kSlack));
    }

    // Room for `need` bytes at pos; false when the declared size ends first.
    bool growOutput(qint64 pos, int need, char*& out)
    {
        if (m_capacity >= m_size) {
            return pos + need <= m_size;
        }
        qint64 capacity = m_capacity;
        while (capacity < pos + need && capacity < m_size) {
            capacity = std::min(m_size, capacity * 2 + 65536);
        }
        reserveOutput(capacity);
        out = m_out.data();
        return pos + need <= m_capacity;
    }

    static void copyMatch(char* dst, qint64 dist, int len)
    {
        const char* src = dst - dist;
        if (dist >= 8) {
            for (int i = 0; i < len; i += 8) {
                std::memcpy(dst + i, src + i, 8);
            }
        } else if (dist == 1) {
            std::memset(dst, *src, size_t(len));
        } else {
            for (int i = 0; i < len; ++i) {
                dst[i] = src[i];
            }
        }
    }

    // The lengths of the code-length or position code.
    template <typename Table>
    bool readSmallTable(Table& table, int symbols, int countBits, int zeroRunAfter, const char* what)
    {
        m_br.refill();
        const int n = int(m_br.get(countBits));
        if (n == 0) {
            const int symbol = int(m_br.get(countBits));
            if (symbol >= symbols) {
                return fail(QStringLiteral("%1 code: symbol %2 out of range").arg(QLatin1String(what)).arg(symbol));
            }
            table.setSingle(symbol);
            return true;
        }
        if (n > symbols) {
            return fail(
                QStringLiteral("%1 code: %2 lengths for %3 symbols").arg(QLatin1String(what)).arg(n).arg(symbols));
        }
        std::array<quint8, kLenCodes> lengths{};
        int i = 0;
        while (i < n) {
            m_br.refill();
            int len = int(m_br.get(3));
            if (len == 7) {
                while (m_br.get(1) != 0) {
                    if (++len > kMaxCodeLength) {
                        return fail(QStringLiteral("%1 code: code length over 16").arg(QLatin1String(what)));
                    }
                }
            }
            lengths[size_t(i++)] = quint8(len);
            if (i == zeroRunAfter) {
                i += int(m_br.get(2));
            }
        }
        if (!table.build(lengths.data())) {
            return fail(QStringLiteral("%1 code: lengths do not form a complete code").arg(QLatin1String(what)));
        }
        return true;
    }

    bool readCharTable()
    {
        m_br.refill();
        const int n = int(m_br.get(kCharCountBits));
        if (n == 0) {
            const int symbol = int(m_br.get(kCharCountBits));
            if (symbol >= kCharCodes) {
                return fail(QStringLiteral("character code: symbol %1 out of range").arg(symbol));
            }
            m_chars.setSingle(symbol);
            return true;
        }
        if (n > kCharCodes) {
            return fail(QStringLiteral("character code: %1 lengths for %2 symbols").arg(n).arg(kCharCodes));
        }
        std::array<quint8, kCharCodes> lengths{};
        int i = 0;
        while (i < n) {
            m_br.refill();
            const int s = m_lengths.decode(m_br);
            if (s < 0) {
                return fail(QStringLiteral("invalid code-length code"));
            }
            if (s > 2) {
                if (s - 2 > kMaxCodeLength) {
                    return fail(QStringLiteral("character code: code length over 16"));
                }
                lengths[size_t(i++)] = quint8(s - 2);
                continue;
            }
            const int run = s == 0 ? 1 : s == 1 ? int(m_br.get(4)) + 3 : int(m_br.get(kCharCountBits)) + 20;
            if (i + run > kCharCodes) {
                return fail(QStringLiteral("character code: zero run past symbol %1").arg(kCharCodes - 1));
            }
            i += run;
        }
        if (!m_chars.build(lengths.data())) {
            return fail(QStringLiteral("character code: lengths do not form a complete code"));
        }
        return true;
    }

    bool readBlockHeader()
    {
        m_br.refill();
        m_blockCodes = int(m_br.get(16));
        if (m_blockCodes == 0) {
            return fail(m_br.overrunTooFar() ? QStringLiteral("lh5 stream ends before %1 bytes are decoded").arg(m_size)
                                             : QStringLiteral("lh5 block of zero codes"));
        }
        if (!readSmallTable(m_lengths, kLenCodes, kLenCountBits, kLenZeroRunAfter, "code-length")) {
            return false;
        }
        if (!readCharTable()) {
            return false;
        }
        if (!readSmallTable(m_positions, kPosCodes, kPosCountBits, -1, "position")) {
            return false;
        }
        if (m_br.overrunTooFar()) {
            return fail(QStringLiteral("lh5 stream ends before %1 bytes are decoded").arg(m_size));
        }
        return true;
    }

    QByteArrayView m_in;
    qint64 m_size;
    QByteArray& m_out;
    QString m_error;
    BitReader m_br{m_in};
    qint64 m_capacity = 0;
    int m_blockCodes = 0;
    LengthTable m_lengths;
    CharTable m_chars;
    PosTable m_positions;
};

} // namespace

QByteArray encode(QByteArrayView data)
{
    Encoder encoder(data);
    return encoder.run();
}

qint64 maxDecodedSize(qint64 packedSize)
{
    if (packedSize <= 0) {
        return 0;
    }
    constexpr qint64 kMaxBlocks = std::numeric_limits<qint64>::max() / kMaxBlockOutput;
    if (packedSize > (kMaxBlocks * kMinBlockHeaderBits) / 8) {
        return std::numeric_limits<qint64>::max();
    }
    const qint64 blocks = (packedSize * 8 + kLookaheadBits) / kMinBlockHeaderBits;
    return blocks * kMaxBlockOutput;
}

bool decode(QByteArrayView packed, qint64 originalSize, QByteArray& out, QString* error)
{
    auto fail = [&](const QString& message) {
        if (error) {
            *error = message;
        }
        out.clear();
        return false;
    };
    if (originalSize < 0) {
        return fail(QStringLiteral("negative lh5 size %1").arg(originalSize));
    }
    if (originalSize > maxDecodedSize(packed.size()) ||
        originalSize > qint64(std::numeric_limits<qsizetype>::max() / 2)) {
        return fail(QStringLiteral("declared size %1 is more than %2 bytes of lh5 data can hold")
                        .arg(originalSize)
                        .arg(packed.size()));
    }
    out.clear();
    if (originalSize == 0) {
        return true;
    }
    auto decoder = std::make_unique<Decoder>(packed, originalSize, out);
    if (!decoder->run()) {
        return fail(decoder->error());
    }
    return true;
}

} // namespace qvx::lh5
