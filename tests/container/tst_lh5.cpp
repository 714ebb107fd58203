// Tests of the lh5 encoder and decoder: round trips, hand-made and corrupt streams, and lhasa / jlha as peers.
#include "container/lh5.h"
#include "support/synthetic_bulletin.h"
#include "support/test_support.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

namespace {

// Bits most significant first, for hand-made streams.
class StreamWriter {
public:
    // Appends the low count bits of value, most significant first: put(5, 4) adds 0 0 1 0 0, a
    // count of 0 adds nothing, and the writer is returned so calls chain.
    StreamWriter& put(int count, quint32 value)
    {
        for (int i = count - 1; i >= 0; --i) {
            m_bits.push_back(((value >> i) & 1) != 0);
        }
        return *this;
    }

    // A block whose three tables are all single symbols, so each code takes zero bits.
    StreamWriter& singleSymbolBlock(int codes, int charSymbol, int posSymbol = 0)
    {
        // The 16-bit count of codes in the block comes first; each table is then a zero count
        // followed by its only symbol in the same width.
        put(16, quint32(codes));
        put(5, 0).put(5, 0);                         // code-length code: symbol 0
        put(9, 0).put(9, quint32(charSymbol));       // character/length code
        return put(4, 0).put(4, quint32(posSymbol)); // position code
    }

    // Code-length code in which symbol 2 (a long zero run) is '0' and symbol 3 (length 1) is '1'.
    StreamWriter& runAndLengthOneCode() { return put(5, 4).put(3, 0).put(3, 0).put(3, 1).put(2, 0).put(3, 1); }

    // The writer's ending: seven zero bits, then zero bits to a whole byte.
    QByteArray finish(bool endBits = true) const
    {
        // Works on a copy so finish stays const and the same writer can be finished both with and
        // without the ending bits.
        std::vector<bool> bits = m_bits;
        if (endBits) {
            bits.insert(bits.end(), 7, false);
        }
        // Rounds the bit count up to whole bytes and leaves the spare bits of the last byte zero:
        // 21 bits plus the 7 ending bits make 28, so 4 bytes.
        QByteArray out((qsizetype(bits.size()) + 7) / 8, '\0');
        for (size_t i = 0; i < bits.size(); ++i) {
            if (bits[i]) {
                // Bit i sets mask 0x80 >> (i % 8) in byte i / 8, so the first bit written is the
                // top bit of the first byte, the order SimpleReader reads back.
                out[qsizetype(i / 8)] = char(quint8(out[qsizetype(i / 8)]) | (0x80 >> (i % 8)));
            }
        }
        return out;
    }

private:
    std::vector<bool> m_bits;
};

// LHA's CRC-16: polynomial 0xA001 (reflected 0x8005), initial value 0.
quint16 crc16(const QByteArray& data)
{
    quint16 crc = 0;
    for (const char ch : data) {
        // Each byte is folded into the low end and shifted out one bit at a time, least
        // significant first, which is why the reflected polynomial is used.
        crc ^= quint8(ch);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
        }
    }
    return crc;
}

void appendLe(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        // Lowest byte first: 0x1234 with 2 bytes appends 34 12.
        out.append(char((value >> (8 * i)) & 0xFF));
    }
}

quint32 readLe(const QByteArray& data, qsizetype at, int bytes)
{
    quint32 value = 0;
    // Reads from the highest address down so the byte at 'at' ends up least significant; at +
    // bytes must not pass the end of data.
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | quint8(data.at(at + i));
    }
    return value;
}

// A one-member LHA archive with a level-0 header around an lh5 stream.
QByteArray lhaArchive(const QByteArray& original, const QByteArray& packed)
{
    // The level-0 header built here is 30 bytes: method 5, packed and original sizes 4 each, time
    // 4, attribute, level and name length 1 each, name 8 and CRC 2; in the archive the method sits
    // at offset 2, the sizes at 7 and 11, the level at 20 and the name length at 21, the offsets
    // firstMember reads.
    const QByteArray name("data.bin");
    QByteArray header("-lh5-");
    appendLe(header, quint32(packed.size()), 4);
    appendLe(header, quint32(original.size()), 4);
    appendLe(header, 0x5A216000, 4); // 2025-01-01 12:00 in MS-DOS form
    header.append(char(0x20));
    header.append(char(0)); // header level
    header.append(char(name.size()));
    header.append(name);
    appendLe(header, crc16(original), 2);
    // The header checksum is the 8-bit sum of the header bytes, not counting the size byte or the
    // checksum byte itself.
    quint8 sum = 0;
    for (const char ch : header) {
        sum = quint8(sum + quint8(ch));
    }
    // A size byte and the checksum precede the header, the packed stream follows it, and a zero
    // byte after the member ends the archive.
    return char(header.size()) + QByteArray(1, char(sum)) + header + packed + QByteArray(1, '\0');
}

struct Member {
    QByteArray method;
    QByteArray packed;
    // Stays -1 when the archive is too short to hold a header, so a caller can tell that no member
    // was read.
    qint64 originalSize = -1;
    quint16 crc = 0;
};

// The first member of an LHA archive with a level 0, 1 or 2 header.
Member firstMember(const QByteArray& archive)
{
    Member m;
    // 24 bytes covers the fixed offsets read below, up to the CRC of a level-0 member with an
    // empty name.
    if (archive.size() < 24) {
        return m;
    }
    m.method = archive.mid(2, 5);
    qint64 packedSize = readLe(archive, 7, 4);
    m.originalSize = readLe(archive, 11, 4);
    const int level = quint8(archive.at(20));
    qsizetype dataAt = 0;
    if (level == 2) {
        // A level-2 header starts with its total size as a 2-byte word, so the data begins right
        // at that offset, and the CRC sits at a fixed place.
        dataAt = readLe(archive, 0, 2);
        m.crc = quint16(readLe(archive, 21, 2));
    } else {
        const int headerSize = quint8(archive.at(0));
        const int nameLength = quint8(archive.at(21));
        m.crc = quint16(readLe(archive, 22 + nameLength, 2));
        // For levels 0 and 1 the size byte counts the header bytes after the size and checksum
        // bytes, hence the 2.
        dataAt = 2 + headerSize;
        if (level == 1) {
            // Extended headers follow the base header and count in the packed size.
            quint32 next = readLe(archive, dataAt - 2, 2);
            // Each extended header ends with the size of the next one, stored in the 2 bytes just
            // before the current data start; a size of 0 ends the chain, and a size running past
            // the archive stops the walk.
            while (next != 0 && dataAt + next <= archive.size()) {
                dataAt += next;
                packedSize -= next;
                next = readLe(archive, dataAt - 2, 2);
            }
        }
    }
    // mid clips at the end of the archive, so a packed size larger than what is there gives a
    // shorter stream rather than a read past the end.
    m.packed = archive.mid(dataAt, packedSize);
    return m;
}

// A plain, bit-at-a-time reading of an lh5 stream that only records its layout: an independent check of
// what the encoder writes.
struct StreamLayout {
    // The 16-bit code count of each block, in stream order.
    QList<int> blockCodes;
    // Bytes the stream would decode to: 1 for each literal and the match length for each match.
    qint64 outputSize = 0;
    // Bits left once another block header no longer fits; an encoder's stream should hold only its
    // ending bits and padding here.
    qint64 trailingBits = 0;
    bool trailingBitsZero = false;
    // Empty unless a table or a code could not be read.
    QString error;
};

class SimpleReader {
public:
    // Keeps a reference to data, so the array must outlive the reader.
    explicit SimpleReader(const QByteArray& data) : m_data(data) {}
    int bit()
    {
        const qint64 at = m_pos++;
        // Bits come most significant first, e.g. position 10 is bit 5 of byte 1; past the end
        // every bit reads as 0 and the position keeps counting, so reading never fails.
        return at < qint64(m_data.size()) * 8 ? (quint8(m_data[qsizetype(at / 8)]) >> (7 - at % 8)) & 1 : 0;
    }
    int bits(int n)
    {
        int v = 0;
        for (int i = 0; i < n; ++i) {
            v = (v << 1) | bit();
        }
        return v;
    }
    qint64 position() const { return m_pos; }

private:
    const QByteArray& m_data;
    qint64 m_pos = 0;
};

// Canonical code: -1 lengths mean a single symbol coded with no bits.
struct SimpleCode {
    QList<int> lengths;
    // Symbol returned for zero bits when the table had a zero count; -1 means the lengths are used
    // instead.
    int single = -1;

    // Decodes a canonical code one bit at a time: codes of each length are consecutive from first,
    // given to symbols in increasing order, and after each length first = (first + count) << 1;
    // with symbols 2 and 3 both of length 1, code 0 is symbol 2 and code 1 is symbol 3.
    int read(SimpleReader& in) const
    {
        if (single >= 0) {
            return single;
        }
        int code = 0;
        int first = 0;
        for (int len = 1; len <= 16; ++len) {
            code = (code << 1) | in.bit();
            int index = 0;
            for (int s = 0; s < lengths.size(); ++s) {
                if (lengths[s] == len) {
                    if (code == first + index) {
                        return s;
                    }
                    ++index;
                }
            }
            first = (first + index) << 1;
        }
        // No code of up to 16 bits matched.
        return -1;
    }
};

SimpleCode readSmallCode(SimpleReader& in, int symbols, int countBits, int zeroRunAfter)
{
    SimpleCode code;
    // The count takes countBits bits; a zero count means the next countBits bits name the only
    // symbol, which then costs no bits per code.
    const int n = in.bits(countBits);
    if (n == 0) {
        code.single = in.bits(countBits);
        return code;
    }
    code.lengths = QList<int>(symbols, 0);
    for (int i = 0; i < n && i < symbols;) {
        // Lengths come in 3 bits; 7 grows by one for each following 1-bit until a 0-bit, so 7 then
        // 1 1 0 gives 9, capped here at 17.
        int len = in.bits(3);
        if (len == 7) {
            while (in.bit() != 0 && len < 17) {
                ++len;
            }
        }
        code.lengths[i++] = len;
        // After the zeroRunAfter-th length (the third for the code-length table, never for -1) 2
        // bits give a number of zero lengths to skip; lengths not set stay 0.
        if (i == zeroRunAfter) {
            i += in.bits(2);
        }
    }
    return code;
}

StreamLayout walkStream(const QByteArray& packed)
{
    StreamLayout layout;
    SimpleReader in(packed);
    const qint64 totalBits = qint64(packed.size()) * 8;
    // Another block needs at least its 16-bit count while the last 7 bits stay reserved for the
    // writer's ending.
    while (in.position() + 16 <= totalBits - 7) {
        const int codes = in.bits(16);
        layout.blockCodes.append(codes);
        // Code-length table: 19 symbols, a 5-bit count and a zero run after the third length.
        const SimpleCode lengthCode = readSmallCode(in, 19, 5, 3);
        SimpleCode charCode;
        const int n = in.bits(9);
        if (n == 0) {
            charCode.single = in.bits(9);
        } else {
            // Character/length table of 510 symbols, each length given by a symbol of the
            // code-length code.
            charCode.lengths = QList<int>(510, 0);
            for (int i = 0; i < n;) {
                const int s = lengthCode.read(in);
                // A real length at or past index 510 is rejected; a zero run past the end only
                // moves i and ends the loop.
                if (s < 0 || (s > 2 && i >= 510)) {
                    layout.error = QStringLiteral("bad character/length table");
                    return layout;
                }
                if (s > 2) {
                    charCode.lengths[i++] = s - 2;
                } else {
                    // Symbol 0 is one zero length, 1 is 3 to 18 zeros from 4 bits, 2 is 20 to 531
                    // zeros from 9 bits; 9 bits of 45 thus give 65 zeros.
                    i += s == 0 ? 1 : s == 1 ? in.bits(4) + 3 : in.bits(9) + 20;
                }
            }
        }
        // Position table: 14 symbols, a 4-bit count and no zero run.
        const SimpleCode posCode = readSmallCode(in, 14, 4, -1);
        for (int k = 0; k < codes; ++k) {
            const int c = charCode.read(in);
            if (c < 0) {
                layout.error = QStringLiteral("bad character code in block %1").arg(layout.blockCodes.size());
                return layout;
            }
            if (c < 256) {
                ++layout.outputSize;
                continue;
            }
            // Symbols from 256 up are matches of c - 253 bytes, so 256 gives 3 and 509 gives 256.
            layout.outputSize += c - 253;
            const int j = posCode.read(in);
            if (j < 0) {
                layout.error = QStringLiteral("bad position code in block %1").arg(layout.blockCodes.size());
                return layout;
            }
            // Position symbol j carries j - 1 extra bits (none for 0 and 1); only sizes are
            // tracked, so the distance bits are skipped.
            in.bits(std::max(j - 1, 0));
        }
    }
    layout.trailingBits = totalBits - in.position();
    // Reads the remaining bits as one number, which is 0 only when all of them are zero.
    layout.trailingBitsZero = in.bits(int(layout.trailingBits)) == 0;
    return layout;
}

bool runTool(const QString& program, const QStringList& args, const QString& dir, QByteArray* out, QString* why)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    // Standard input comes from the null device, so a tool that reads input gets end of file
    // instead of waiting.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, args);
    // Waits up to 120000 ms; on timeout the process is killed and then waited for so it is not
    // left running.
    if (!p.waitForFinished(120000)) {
        *why = program + QStringLiteral(" did not finish");
        p.kill();
        p.waitForFinished();
        return false;
    }
    *out = p.readAllStandardOutput();
    // Success needs a normal exit with code 0; otherwise why gets the exit code and the tool's
    // standard error.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *why = QStringLiteral("%1 failed (%2): %3")
                   .arg(program)
                   .arg(p.exitCode())
                   .arg(QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    return true;
}

// Random bytes repeated from exactly one window (8192 bytes) back, with a little noise.
QByteArray windowEdgeData(qsizetype size, quint32 seed)
{
    QByteArray out = test::randomBytes(size, seed);
    const QByteArray noise = test::randomBytes(size, seed + 1);
    // Bytes before 8192 stay random; after that a noise byte above 4, 251 of the 256 values,
    // copies the byte exactly 8192 back, so most matches sit at the window's full distance.
    for (qsizetype i = 8192; i < size; ++i) {
        if (quint8(noise[i]) > 4) {
            out[i] = out[i - 8192];
        }
    }
    return out;
}

QByteArray repeated(const QByteArray& pattern, qsizetype size)
{
    QByteArray out;
    out.reserve(size + pattern.size());
    // Appends whole copies until size is reached and then cuts: abcdefg for 70001 makes 10001
    // copies, 70007 bytes, trimmed to 70001; pattern must not be empty when size is positive, as
    // the loop only ends once out reaches size.
    while (out.size() < size) {
        out.append(pattern);
    }
    return out.left(size);
}

} // namespace

class Lh5Test : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void compressesText();
    void decodesExactlyTheDeclaredSize();
    void encoderSplitsLargeInputIntoBlocks();
    void handMadeStreams_data();
    void handMadeStreams();
    void maxDecodedSizeCoversZeroBitBlocks();
    void corruptStreams_data();
    void corruptStreams();
    void truncatedStreams();
    void flippedBits();
    void lhasaDecodesOurStreams_data();
    void lhasaDecodesOurStreams();
    void weDecodeJlhaArchives();
    void packedNoLargerThanJlha();
};

void Lh5Test::roundTrip_data()
{
    // Rows cover empty input, inputs shorter than a 3-byte match, a long run, a short period,
    // noise, a switch from noise to text, window-distance matches and text from 1000 bytes to 3
    // MB.
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("x");
    QTest::newRow("two bytes") << QByteArray("\xff\0", 2);
    QTest::newRow("three equal bytes") << QByteArray("zzz");
    QTest::newRow("aaaa 100 KB") << QByteArray(100 * 1024, 'a');
    QTest::newRow("7-byte pattern") << repeated("abcdefg", 70001);
    QTest::newRow("random 64 KB") << test::randomBytes(64 * 1024, 7);
    QTest::newRow("random then text") << test::randomBytes(20000, 3) + test::cp1251Text(30000, 3);
    QTest::newRow("matches a whole window back") << windowEdgeData(100000, 8);
    QTest::newRow("text 1000") << test::cp1251Text(1000, 1);
    QTest::newRow("text 8193") << test::cp1251Text(8193, 2);
    QTest::newRow("text 16641") << test::cp1251Text(16641, 3);
    QTest::newRow("text 100 KB") << test::cp1251Text(100 * 1024, 4);
    QTest::newRow("text 3 MB") << test::cp1251Text(3 * 1024 * 1024, 5);
}

void Lh5Test::roundTrip()
{
    QFETCH(QByteArray, data);
    const QByteArray packed = lh5::encode(data);
    // An empty input must pack to an empty stream, and any other input to a non-empty one.
    QCOMPARE(packed.isEmpty(), data.isEmpty());
    // The bound derived from the packed size alone must admit the real size, since a larger
    // declared size is refused.
    QVERIFY(lh5::maxDecodedSize(packed.size()) >= data.size());
    QByteArray out;
    QString error;
    QVERIFY2(lh5::decode(packed, data.size(), out, &error), qPrintable(error));
    QCOMPARE(out.size(), data.size());
    QVERIFY(out == data);
}

void Lh5Test::compressesText()
{
    const QByteArray text = test::cp1251Text(512 * 1024, 11);
    // Text must pack below 60 % of its size, and 100 KB of one byte below 200 bytes.
    QVERIFY(lh5::encode(text).size() < text.size() * 6 / 10);
    QVERIFY(lh5::encode(QByteArray(100 * 1024, 'a')).size() < 200);
    // Incompressible data costs little more than stored bytes.
    const QByteArray noise = test::randomBytes(256 * 1024, 5);
    // For 256 KiB of noise the limit is 262144 + 2621 bytes, under 1 % overhead.
    QVERIFY(lh5::encode(noise).size() < noise.size() + noise.size() / 100);
}

void Lh5Test::decodesExactlyTheDeclaredSize()
{
    // A shorter declared size stops in the middle of a block, even in the middle of a match.
    const QByteArray text = test::cp1251Text(200000, 9) + QByteArray(5000, ' ');
    const QByteArray packed = lh5::encode(text);
    for (const qint64 size : {qint64(1), qint64(8192), qint64(70001), qint64(text.size() - 4000)}) {
        QByteArray out;
        QVERIFY(lh5::decode(packed, size, out));
        QVERIFY(out == text.left(size));
    }
}

void Lh5Test::encoderSplitsLargeInputIntoBlocks()
{
    const QByteArray text = test::cp1251Text(1024 * 1024, 12);
    const QByteArray packed = lh5::encode(text);
    // walkStream reads the stream without the decoder under test, so its block counts and output
    // size are an independent check.
    const StreamLayout layout = walkStream(packed);
    QVERIFY2(layout.error.isEmpty(), qPrintable(layout.error));
    QCOMPARE(layout.outputSize, qint64(text.size()));
    QVERIFY(layout.blockCodes.size() > 1);
    // The writer's ending: seven zero bits and the zero padding of the last byte.
    QVERIFY(layout.trailingBits >= 7 && layout.trailingBits < 15);
    QVERIFY(layout.trailingBitsZero);
}

void Lh5Test::handMadeStreams_data()
{
    QTest::addColumn<QByteArray>("packed");
    QTest::addColumn<QByteArray>("expected");

    // The block holds 5 codes, all 'A' with zero bits each, so only the 52 header bits and the
    // ending are written.
    QTest::newRow("single-symbol tables") << StreamWriter().singleSymbolBlock(5, 'A').finish() << QByteArray("AAAAA");
    // The decoder must also accept a stream whose last block ends without the seven ending bits.
    QTest::newRow("without the ending bits")
        << StreamWriter().singleSymbolBlock(4, 'B').finish(false) << QByteArray("BBBB");
    // A literal block, then 3 zero-bit matches of 256 bytes at distance 1.
    QTest::newRow("zero-bit matches") << StreamWriter().singleSymbolBlock(1, 'x').singleSymbolBlock(3, 509).finish()
                                      << QByteArray(1 + 3 * 256, 'x');
    // Position symbol 2 takes one extra bit: distance 2 + 0 + 1 = 3.
    QTest::newRow("single position symbol with extra bits")
        << StreamWriter()
               .singleSymbolBlock(1, 'a')
               .singleSymbolBlock(1, 'b')
               .singleSymbolBlock(1, 'c')
               .singleSymbolBlock(2, 256 + 4 - 3, 2)
               .put(1, 0)
               .put(1, 1)
               .finish()
        << QByteArray("abcabcaabca"); // a match of 4 at distance 3, then one at distance 4

    // One nonzero length given in the counted form, as lhasa reads it: the symbol's code is the zero bits.
    // Character lengths: a run of 65 zeros (symbol 2, 9 bits of 45), then length 1 for 'A'.
    QTest::newRow("character table with one length") << StreamWriter()
                                                            .put(16, 3)
                                                            .runAndLengthOneCode()
                                                            .put(9, 66)
                                                            .put(1, 0)
                                                            .put(9, 45)
                                                            .put(1, 1)
                                                            .put(4, 0)
                                                            .put(4, 0)
                                                            .put(3, 0)
                                                            .finish()
                                                     << QByteArray("AAA");
    // 'A' and the 3-byte match each of length 1, one position length; then 'A' and a match at distance 1.
    QTest::newRow("position table with one length") << StreamWriter()
                                                           .put(16, 2)
                                                           .runAndLengthOneCode()
                                                           .put(9, 257)
                                                           .put(1, 0)
                                                           .put(9, 45)
                                                           .put(1, 1)
                                                           .put(1, 0)
                                                           .put(9, 170)
                                                           .put(1, 1)
                                                           .put(4, 1)
                                                           .put(3, 1)
                                                           .put(1, 0)
                                                           .put(1, 1)
                                                           .put(1, 0)
                                                           .finish()
                                                    << QByteArray("AAAA");
    // Code-length symbols 0 (one zero length) and 3 (length 1) as '0' and '1'; characters 0 and 1 of length 1.
    QTest::newRow("complete two-symbol character code") << StreamWriter()
                                                               .put(16, 4)
                                                               .put(5, 4)
                                                               .put(3, 1)
                                                               .put(3, 0)
                                                               .put(3, 0)
                                                               .put(2, 0)
                                                               .put(3, 1)
                                                               .put(9, 2)
                                                               .put(1, 1)
                                                               .put(1, 1)
                                                               .put(4, 0)
                                                               .put(4, 0)
                                                               .put(4, 0b0110)
                                                               .finish()
                                                        << QByteArray("\0\1\1\0", 4);
}

void Lh5Test::handMadeStreams()
{
    QFETCH(QByteArray, packed);
    QFETCH(QByteArray, expected);
    QByteArray out;
    QString error;
    // The declared size is exactly the expected length, so decoding stops after that many bytes.
    QVERIFY2(lh5::decode(packed, expected.size(), out, &error), qPrintable(error));
    QCOMPARE(out, expected);
}

void Lh5Test::maxDecodedSizeCoversZeroBitBlocks()
{
    // Block headers alone describe 65535 matches of 256 bytes each: the bound must allow that.
    const QByteArray packed =
        StreamWriter().singleSymbolBlock(1, 'q').singleSymbolBlock(0xFFFF, 509).singleSymbolBlock(0xFFFF, 509).finish();
    // One literal plus 2 × 65535 × 256 bytes, 33553921 in all, from three 52-bit block headers and
    // the ending: 163 bits, 21 bytes of stream.
    const qint64 size = 1 + 2 * qint64(0xFFFF) * 256;
    QVERIFY(lh5::maxDecodedSize(packed.size()) >= size);
    QByteArray out;
    QVERIFY(lh5::decode(packed, size, out));
    QCOMPARE(qint64(out.size()), size);
    QCOMPARE(qint64(out.count('q')), size);
    // A stream of zero bytes can decode to nothing.
    QCOMPARE(lh5::maxDecodedSize(0), qint64(0));
}

void Lh5Test::corruptStreams_data()
{
    QTest::addColumn<QByteArray>("packed");
    QTest::addColumn<qint64>("size");

    const QByteArray small = lh5::encode("hello, hello, hello world");
    // One byte over the bound derived from the packed size must be refused.
    QTest::newRow("declared size beyond the bound") << small << lh5::maxDecodedSize(small.size()) + 1;
    QTest::newRow("empty stream with a size") << QByteArray() << qint64(1);
    QTest::newRow("negative size") << small << qint64(-1);
    // The text is 25 bytes, so 26 asks for one byte more than the stream holds.
    QTest::newRow("declared size larger than the content") << small << qint64(26);
    // A block of 4 codes gives only 4 bytes, and no bits remain for a second block.
    QTest::newRow("no second block") << StreamWriter().singleSymbolBlock(4, 'A').finish() << qint64(5);
    // A block that declares zero codes must fail even though its tables read.
    QTest::newRow("block of zero codes") << StreamWriter().singleSymbolBlock(0, 'A').finish() << qint64(4);

    // Code lengths over 16: 7, then ten 1-bits.
    QTest::newRow("code-length length 17")
        << StreamWriter().put(16, 1).put(5, 3).put(3, 7).put(10, 0x3FF).put(1, 0).finish() << qint64(1);
    // The position table has a count of 2 and its first length starts at 7; ten 1-bits and a 0-bit
    // then make 17.
    QTest::newRow("position length 17") << StreamWriter()
                                               .put(16, 1)
                                               .put(5, 0)
                                               .put(5, 0)
                                               .put(9, 0)
                                               .put(9, 'A')
                                               .put(4, 2)
                                               .put(3, 7)
                                               .put(10, 0x3FF)
                                               .put(1, 0)
                                               .finish()
                                        << qint64(1);

    // Tables that are no complete code.
    QTest::newRow("over-subscribed code-length code")
        << StreamWriter().put(16, 1).put(5, 3).put(3, 1).put(3, 1).put(3, 1).put(2, 0).finish() << qint64(1);
    // The code-length code is the single symbol 3, so every character length reads as 1 with no
    // bits, and three codes of length 1 over-subscribe.
    QTest::newRow("over-subscribed character code")
        << StreamWriter().put(16, 1).put(5, 0).put(5, 3).put(9, 3).put(4, 0).put(4, 0).finish() << qint64(1);
    // Lengths 1 and 2 fill only 3/4 of the code space.
    QTest::newRow("incomplete character code") // code-length symbols 3 and 4 give lengths 1 and 2
        << StreamWriter()
               .put(16, 2)
               .put(5, 5)
               .put(3, 0)
               .put(3, 0)
               .put(3, 0)
               .put(2, 0)
               .put(3, 1)
               .put(3, 1)
               .put(9, 2)
               .put(1, 0)
               .put(1, 1)
               .put(4, 0)
               .put(4, 0)
               .put(3, 0b010)
               .finish()
        << qint64(2);
    // Position lengths 1, 2 and 0 fill only 3/4 of the code space.
    QTest::newRow("incomplete position code") << StreamWriter()
                                                     .put(16, 1)
                                                     .put(5, 0)
                                                     .put(5, 0)
                                                     .put(9, 0)
                                                     .put(9, 'A')
                                                     .put(4, 3)
                                                     .put(3, 1)
                                                     .put(3, 2)
                                                     .put(3, 0)
                                                     .finish()
                                              << qint64(1);
    // Two codes are read: the first bit 0 gives 'A', the second bit 1 matches nothing.
    QTest::newRow("bits outside a one-length code") // 'A' is '0', the stream says '1'
        << StreamWriter()
               .put(16, 2)
               .runAndLengthOneCode()
               .put(9, 66)
               .put(1, 0)
               .put(9, 45)
               .put(1, 1)
               .put(4, 0)
               .put(4, 0)
               .put(2, 0b01)
               .finish()
        << qint64(2);

    // Counts and symbols out of range.
    QTest::newRow("20 code-length lengths") << StreamWriter().put(16, 1).put(5, 20).finish() << qint64(1);
    // The character table has only 510 entries.
    QTest::newRow("511 character lengths")
        << StreamWriter().put(16, 1).put(5, 0).put(5, 3).put(9, 511).finish() << qint64(1);
    // The position table has only 14 entries.
    QTest::newRow("15 position lengths")
        << StreamWriter().put(16, 1).put(5, 0).put(5, 0).put(9, 0).put(9, 'A').put(4, 15).finish() << qint64(1);
    // The code-length table's single symbol must be below 19.
    QTest::newRow("code-length symbol 19") << StreamWriter().put(16, 1).put(5, 0).put(5, 19).finish() << qint64(1);
    // Character symbols run from 0 to 509.
    QTest::newRow("character symbol 510") << StreamWriter().singleSymbolBlock(1, 510).finish() << qint64(1);
    // Position symbols run from 0 to 13.
    QTest::newRow("position symbol 14") << StreamWriter().singleSymbolBlock(1, 'A', 14).finish() << qint64(1);
    // A count of 510 with a run of 531 zeros overruns the 510 entries.
    QTest::newRow("zero run past the table") // a run of 20 + 511 zeros
        << StreamWriter().put(16, 1).runAndLengthOneCode().put(9, 510).put(1, 0).put(9, 511).finish() << qint64(1);

    // Matches reaching before the start.
    QTest::newRow("match at the start") << StreamWriter().singleSymbolBlock(1, 256).finish() << qint64(3);
    QTest::newRow("distance past the output") // one byte out, then distance 3
        << StreamWriter().singleSymbolBlock(1, 'A').singleSymbolBlock(1, 256, 2).put(1, 0).finish() << qint64(4);
    // 1 literal, 31 matches of 256 and one of 254 make 8191 bytes; position symbol 13 with 12
    // extra bits of 0xFFF gives 4096 + 4095 + 1 = 8192, one more than the output.
    QTest::newRow("distance 8192 after 8191 bytes") << StreamWriter()
                                                           .singleSymbolBlock(1, 'A')
                                                           .singleSymbolBlock(31, 509)
                                                           .singleSymbolBlock(1, 256 + 254 - 3)
                                                           .singleSymbolBlock(1, 256, 13)
                                                           .put(12, 0xFFF)
                                                           .finish()
                                                    << qint64(8191 + 3);
}

void Lh5Test::corruptStreams()
{
    QFETCH(QByteArray, packed);
    QFETCH(qint64, size);
    // Starts non-empty so the test proves a failed decode clears the output.
    QByteArray out("stale");
    QString error;
    QVERIFY(!lh5::decode(packed, size, out, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(out.isEmpty());
}

void Lh5Test::truncatedStreams()
{
    const QByteArray text = test::cp1251Text(120000, 21);
    const QByteArray packed = lh5::encode(text);
    // Every cut in the first 64 and last 80 bytes is tried, and every 97th byte in between.
    for (qsizetype cut = 0; cut < packed.size(); cut += cut < 64 || cut > packed.size() - 80 ? 1 : 97) {
        QByteArray out;
        const bool ok = lh5::decode(packed.left(cut), text.size(), out);
        if (cut < packed.size() - 64) {
            // Far more is missing than the look-ahead covers.
            QVERIFY2(!ok, qPrintable(QStringLiteral("cut at %1 of %2").arg(cut).arg(packed.size())));
        } else {
            // Near the end a cut may still decode in full, but a failure must leave the output
            // empty.
            QVERIFY(ok ? out.size() == text.size() : out.isEmpty());
        }
    }
    // Only the ending bits and the padding are in the last byte.
    QByteArray out;
    QVERIFY(lh5::decode(packed.chopped(1), text.size(), out));
    QVERIFY(out == text);
}

void Lh5Test::flippedBits()
{
    const QByteArray text = test::cp1251Text(40000, 22) + test::randomBytes(3000, 22);
    const QByteArray packed = lh5::encode(text);
    const qint64 bits = qint64(packed.size()) * 8;
    // Every bit of the first 512 bytes is flipped, then every 37th bit.
    for (qint64 bit = 0; bit < bits; bit += bit < 4096 ? 1 : 37) {
        QByteArray damaged = packed;
        damaged[qsizetype(bit / 8)] = char(quint8(damaged[qsizetype(bit / 8)]) ^ (0x80 >> (bit % 8)));
        QByteArray out;
        // A flipped bit may still decode, possibly to different bytes; then only the size is
        // required, and on failure an empty output.
        if (lh5::decode(damaged, text.size(), out)) {
            QCOMPARE(out.size(), text.size());
        } else {
            QVERIFY(out.isEmpty());
        }
    }
}

void Lh5Test::lhasaDecodesOurStreams_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("one byte") << QByteArray("Z");
    QTest::newRow("three bytes") << QByteArray("\0\0\0", 3);
    QTest::newRow("aaaa 100 KB") << QByteArray(100 * 1024, 'a');
    QTest::newRow("random 64 KB") << test::randomBytes(64 * 1024, 31);
    QTest::newRow("matches a whole window back") << windowEdgeData(100000, 35);
    QTest::newRow("text 1 MB") << test::cp1251Text(1024 * 1024, 32);
    QTest::newRow("text and noise") << test::cp1251Text(50000, 33) + test::randomBytes(9000, 33) +
                                           test::cp1251Text(50000, 34);
}

void Lh5Test::lhasaDecodesOurStreams()
{
    const QString lhasa = QStandardPaths::findExecutable(QStringLiteral("lhasa"));
    if (lhasa.isEmpty()) {
        QVX_PEER_MISSING("lhasa is not installed (Debian package lhasa): no peer decoder to check against");
    }
    QFETCH(QByteArray, data);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The archive wraps our stream in the level-0 header built by lhaArchive, with the CRC of the
    // data.
    test::writeFile(dir.filePath(QStringLiteral("ours.lzh")), lhaArchive(data, lh5::encode(data)));
    QByteArray printed;
    QString why;
    QVERIFY2(runTool(lhasa, {QStringLiteral("pq"), QStringLiteral("ours.lzh")}, dir.path(), &printed, &why),
             qPrintable(why));
    // The output of lhasa's pq command must be the data byte for byte.
    QCOMPARE(printed.size(), data.size());
    QVERIFY(printed == data);
    // The archive test checks the CRC as well.
    QByteArray tested;
    // Only the exit status is checked; the tq output is not compared.
    QVERIFY2(runTool(lhasa, {QStringLiteral("tq"), QStringLiteral("ours.lzh")}, dir.path(), &tested, &why),
             qPrintable(why));
}

void Lh5Test::weDecodeJlhaArchives()
{
    const QString jlha = QStandardPaths::findExecutable(QStringLiteral("jlha"));
    if (jlha.isEmpty()) {
        QVX_PEER_MISSING("jlha is not installed (Debian package jlha-utils): no peer encoder to check against");
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Inputs: plain text, a long run followed by text, and text followed by noise.
    const QList<QByteArray> inputs = {test::cp1251Text(300000, 41), QByteArray(70000, 'a') + test::cp1251Text(9000, 42),
                                      test::cp1251Text(20000, 43) + test::randomBytes(30000, 43)};
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        const QString name = QStringLiteral("in%1.txt").arg(i);
        const QString archive = QStringLiteral("jlha%1.lzh").arg(i);
        test::writeFile(dir.filePath(name), inputs[i]);
        QByteArray log;
        QString why;
        QVERIFY2(runTool(jlha, {QStringLiteral("a"), archive, name}, dir.path(), &log, &why), qPrintable(why));
        // The archive written by jlha is parsed with firstMember, which also handles level 1 and 2
        // headers.
        const Member member = firstMember(test::readFile(dir.filePath(archive)));
        QCOMPARE(member.method, QByteArray("-lh5-"));
        QCOMPARE(member.originalSize, qint64(inputs[i].size()));
        QByteArray out;
        QString error;
        QVERIFY2(lh5::decode(member.packed, member.originalSize, out, &error), qPrintable(error));
        QVERIFY(out == inputs[i]);
        // The decoded bytes must also match the CRC-16 stored in the header.
        QCOMPARE(crc16(out), member.crc);
    }
}

void Lh5Test::packedNoLargerThanJlha()
{
    // The encoder caps its search for speed; what it gives up must stay within 2 % of jlha's lh5 on the texts
    // the program packs: Russian prose and the bulletin, whose year lists repeat in short pieces.
    const QString jlha = QStandardPaths::findExecutable(QStringLiteral("jlha"));
    if (jlha.isEmpty()) {
        QVX_PEER_MISSING("jlha is not installed (Debian package jlha-utils): no peer encoder to check against");
    }
    test::SyntheticSize size;
    size.usedRecords = 3000;
    size.newLines = 40;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QList<QByteArray> inputs = {test::cp1251Text(1 << 20, 44), test::makeSyntheticBulletin(19, size).used};
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        const QString name = QStringLiteral("text%1.txt").arg(i);
        const QString archive = QStringLiteral("jlha%1.lzh").arg(i);
        test::writeFile(dir.filePath(name), inputs[i]);
        QByteArray log;
        QString why;
        QVERIFY2(runTool(jlha, {QStringLiteral("a"), archive, name}, dir.path(), &log, &why), qPrintable(why));
        const qsizetype theirs = firstMember(test::readFile(dir.filePath(archive))).packed.size();
        const qsizetype ours = lh5::encode(inputs[i]).size();
        // theirs * 1.02 is computed in floating point, so the 2 % allowance is not rounded down to
        // whole bytes.
        QVERIFY2(ours <= theirs * 1.02, qPrintable(QStringLiteral("text %1 of %2 bytes: ours %3, jlha %4")
                                                       .arg(i)
                                                       .arg(inputs[i].size())
                                                       .arg(ours)
                                                       .arg(theirs)));
    }
}

QTEST_APPLESS_MAIN(Lh5Test)

#include "tst_lh5.moc"
