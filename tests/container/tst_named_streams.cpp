// Tests of the named-stream container: layout, stream operations, every flag and key, broken files.
#include "container/named_streams.h"
#include "support/test_support.h"
#include "text/codepage.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <optional>

namespace {

// The key used for most enciphered cases. keyFitsFromTwoBlocks also tries a copy of it with the
// last letter changed, and that copy must not open the file.
const QString kCaseKey = QStringLiteral("7316495082QZMWRKTBX");

// Builds the bytes the container writes when it neither compresses nor enciphers: two mark bytes,
// eight signature bytes, a little-endian 32-bit stream count, then the entries. The header is 14
// bytes, so a count of 1 with entry("A", "xyz") gives 24 bytes in all.
QByteArray plainDirectory(qint32 count, const QByteArray& entries)
{
    // Bytes 0 and 1 are the compression and cipher marks (emptyContainer checks '&' and '*'
    // there), and a space means the flag is off. Bytes 2 to 9 are the signature that
    // badDirectories alters.
    QByteArray out("  \x01\x02\x03\x04\x05\x06\x07\x08", 10);
    char n[4];
    // The count sits at offset 10, where sealed() reads it back with qFromLittleEndian.
    qToLittleEndian<qint32>(count, n);
    out.append(n, 4);
    out.append(entries);
    return out;
}

// One directory entry: a 16-bit little-endian name length, the name bytes, a 32-bit little-endian
// size, then the data. With declaredSize the size field can disagree with the data that follows,
// which is how badDirectories builds its broken sizes. entry("A", "xyz") is 2 + 1 + 4 + 3 = 10
// bytes.
QByteArray entry(const QByteArray& name, const QByteArray& data, std::optional<qint32> declaredSize = {})
{
    QByteArray out;
    char buf[4];
    // The length counts the bytes as passed, so a non-Latin name must already be in cp1251, as
    // orderAndDuplicates does with toCp1251.
    qToLittleEndian<quint16>(static_cast<quint16>(name.size()), buf);
    out.append(buf, 2);
    out.append(name);
    // Without an explicit size, the real data length is written, which gives a valid entry.
    qToLittleEndian<qint32>(declaredSize.value_or(static_cast<qint32>(data.size())), buf);
    out.append(buf, 4);
    out.append(data);
    return out;
}

// A container holding a few streams of every kind, as the tests reload it.
NamedStreams sample()
{
    // Covers a short stream, an empty one with a Cyrillic name, a large cp1251 text that
    // compresses well, and binary data. sealed() rebuilds randomBytes(3000, 3) and finds it in the
    // file, so these helpers must give the same bytes for the same arguments.
    NamedStreams s;
    s.AddStream(QStringLiteral("Osn01"), QByteArray("\x05Hello", 6));
    s.AddStream(QStringLiteral("Пусто"), QByteArray());
    s.AddStream(QStringLiteral("Rich"), qvx::test::cp1251Text(40000, 7));
    s.AddStream(QStringLiteral("bin"), qvx::test::randomBytes(3000, 3));
    return s;
}

// Compares the name lists first, then each stream's bytes by name. A failing QCOMPARE returns only
// from this helper; the failure is still recorded against the calling test.
void expectSameStreams(const NamedStreams& a, const NamedStreams& b)
{
    QCOMPARE(a.Names(), b.Names());
    for (const QString& name : a.Names()) {
        QCOMPARE(a.GetStream(name), b.GetStream(name));
    }
}

} // namespace

using namespace qvx;

// Each private slot is one test, and a slot ending in _data supplies the rows that QFETCH reads in
// the slot of the same name.
class TestNamedStreams : public QObject {
    Q_OBJECT

private slots:
    void emptyContainer_data();
    void emptyContainer();
    void plainLayoutByInspection();
    void encryptedWithEmptyKeyIsPlain();
    void orderAndDuplicates();
    void addAndGetStream();
    void roundTrip_data();
    void roundTrip();
    void readSetsKeyAndFlags();
    void wrongKeyIsCorrupt();
    void askForKeyAndOnCorrupt();
    void badDirectories_data();
    void badDirectories();
    void truncatedAnywhere_data();
    void truncatedAnywhere();
    void flippedBytes_data();
    void flippedBytes();
    void absurdDeclaredSize();
    void fileErrors();
    void sealed_data();
    void sealed();
    void keyFitsFromTwoBlocks_data();
    void keyFitsFromTwoBlocks();
};

// Four rows, one for each pair of the two flags. truncatedAnywhere_data and flippedBytes_data
// reuse them.
void TestNamedStreams::emptyContainer_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<bool>("encrypted");
    QTest::newRow("plain") << false << false;
    QTest::newRow("compressed") << true << false;
    QTest::newRow("enciphered") << false << true;
    QTest::newRow("both") << true << true;
}

void TestNamedStreams::emptyContainer()
{
    QFETCH(bool, compressed);
    QFETCH(bool, encrypted);
    NamedStreams s;
    s.Compressed = compressed;
    s.Encrypted = encrypted;
    s.Key = kCaseKey;
    // Even with no streams, the two mark bytes reflect the flags.
    const QByteArray file = s.SaveToBytes();
    QCOMPARE(file[0], compressed ? '&' : ' ');
    QCOMPARE(file[1], encrypted ? '*' : ' ');
    NamedStreams r;
    r.Key = kCaseKey;
    // The reader already holds a stream, and a count of 0 after loading shows that a successful
    // load replaces the old contents rather than adding to them.
    r.AddStream(QStringLiteral("old"), QByteArray("x"));
    // On failure, corruptDetail() is printed to say why the data was refused.
    QVERIFY2(r.LoadFromBytes(file), qPrintable(r.corruptDetail()));
    QCOMPARE(r.Count(), 0);
}

void TestNamedStreams::plainLayoutByInspection()
{
    NamedStreams s;
    s.Compressed = false;
    s.AddStream(QStringLiteral("A"), QByteArray("xyz"));
    // A byte-exact check of the whole uncompressed layout, which also proves that nothing follows
    // the last entry.
    QCOMPARE(s.SaveToBytes(), plainDirectory(1, entry("A", "xyz")));
}

void TestNamedStreams::encryptedWithEmptyKeyIsPlain()
{
    NamedStreams s;
    s.Compressed = false;
    // Encrypted is set, but Key is left at its default.
    s.Encrypted = true;
    s.AddStream(QStringLiteral("A"), QByteArray("xyz"));
    // No key: a space as the cipher mark and no padding.
    QCOMPARE(s.SaveToBytes(), plainDirectory(1, entry("A", "xyz")));
}

// Names() comes back in case-insensitive order ("A" < "b" < "ExpS1", with "Я" after the Latin
// names). Lookup ignores case, so "B" returns b's data. A later name differing only in case is
// dropped, and an empty name adds nothing.
void TestNamedStreams::orderAndDuplicates()
{
    NamedStreams s;
    s.Compressed = false;
    s.AddStream(QStringLiteral("b"), QByteArray("2"));
    s.AddStream(QStringLiteral("Я"), QByteArray("4"));
    s.AddStream(QStringLiteral("A"), QByteArray("1"));
    s.AddStream(QStringLiteral("ExpS1"), QByteArray("3"));
    s.AddStream(QStringLiteral("B"), QByteArray("dropped")); // differs only in case: the first stays
    s.AddStream(QStringLiteral("я"), QByteArray("dropped"));
    s.AddStream(QString(), QByteArray("no name"));
    QCOMPARE(s.Names(), (QStringList{"A", "b", "ExpS1", "Я"}));
    QCOMPARE(s.GetStream(QStringLiteral("B")), QByteArray("2"));
    // The directory is written in the same sorted order, with a count of 4 and the Cyrillic name
    // as cp1251 bytes.
    const QByteArray expected =
        plainDirectory(4, entry("A", "1") + entry("b", "2") + entry("ExpS1", "3") + entry(qvx::toCp1251(u"Я"), "4"));
    QCOMPARE(s.SaveToBytes(), expected);
}

void TestNamedStreams::addAndGetStream()
{
    NamedStreams s;
    QBuffer source;
    source.setData("whole source");
    source.open(QIODevice::ReadOnly);
    // The read position is moved to check that AddStream ignores it.
    source.seek(6);
    s.AddStream(QStringLiteral("src"), &source); // copied from the first byte whatever the position
    QCOMPARE(s.GetStream(QStringLiteral("SRC")), QByteArray("whole source"));
    // A null device adds no stream at all, not even an empty one.
    s.AddStream(QStringLiteral("none"), static_cast<QIODevice*>(nullptr));
    QVERIFY(!s.HasStream(QStringLiteral("none")));

    QBuffer dest;
    dest.open(QIODevice::ReadWrite);
    s.GetStream(QStringLiteral("missing"), &dest); // nothing, not an error
    QCOMPARE(dest.data(), QByteArray());
    // A missing stream neither writes nor moves the destination.
    QCOMPARE(dest.pos(), 0);
    dest.write("head:");
    s.GetStream(QStringLiteral("src"), &dest); // appended at the position, then rewound
    QCOMPARE(dest.data(), QByteArray("head:whole source"));
    QCOMPARE(dest.pos(), 0);
    s.ClearStreams();
    QCOMPARE(s.Count(), 0);
}

void TestNamedStreams::roundTrip_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QString>("key");
    // Five keys, one of them Cyrillic, times four flag pairs give 20 rows.
    const QStringList keys = {QStringLiteral("52817460395281746039"), QStringLiteral("Kipto?5829304716"),
                              QStringLiteral("Tv60Bq7Lm2Xz9Rw4"), kCaseKey, QStringLiteral("Ключ")};
    for (const QString& key : keys) {
        for (int flags = 0; flags < 4; ++flags) {
            // Bit 0 of flags is compression and bit 1 is the cipher, so flags 3 is the row "c1
            // e1". flags >> 1 is only 0 or 1 because flags stays below 4.
            QTest::addRow("%s c%d e%d", qPrintable(key), flags & 1, flags >> 1)
                << bool(flags & 1) << bool(flags & 2) << key;
        }
    }
}

void TestNamedStreams::roundTrip()
{
    QFETCH(bool, compressed);
    QFETCH(bool, encrypted);
    QFETCH(QString, key);
    NamedStreams s = sample();
    s.Compressed = compressed;
    s.Encrypted = encrypted;
    s.Key = key;
    // The temporary folder and the saved file are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.exp"));
    QVERIFY(s.SaveToFile(path));
    NamedStreams r;
    r.Key = key;
    QVERIFY2(r.LoadFromFile(path), qPrintable(r.corruptDetail()));
    expectSameStreams(s, r);
    if (compressed) {
        // The sample holds 40000 bytes of text plus 3000 random bytes, so the file falls under
        // 40000 only if the text was compressed.
        QVERIFY(test::readFile(path).size() < 40000); // the text stream really compresses
    }
}

void TestNamedStreams::readSetsKeyAndFlags()
{
    NamedStreams s = sample();
    s.Compressed = false;
    s.Encrypted = true;
    s.Key = kCaseKey;
    const QByteArray file = s.SaveToBytes();
    NamedStreams r;
    // These flags are set opposite to the file's, to show that loading takes both from the mark
    // bytes.
    r.Compressed = true;
    r.Encrypted = false;
    // r.Key is left empty, so the reader asks for the key through OnAskForKey, and the key written
    // into the reference becomes r.Key.
    r.OnAskForKey = [](NamedStreams&, QString& key) { key = kCaseKey; };
    QVERIFY(r.LoadFromBytes(file));
    QCOMPARE(r.Key, kCaseKey);
    QVERIFY(!r.Compressed);
    QVERIFY(r.Encrypted);
}

void TestNamedStreams::wrongKeyIsCorrupt()
{
    // Covers both layouts, because a wrong key must be caught whether or not the deciphered body
    // is then decompressed.
    for (bool compressed : {false, true}) {
        NamedStreams s = sample();
        s.Compressed = compressed;
        s.Encrypted = true;
        s.Key = kCaseKey;
        const QByteArray file = s.SaveToBytes();
        NamedStreams r;
        r.Key = QStringLiteral("52817460395281746039");
        QVERIFY(!r.LoadFromBytes(file));
        QCOMPARE(r.error(), NamedStreams::Error::Corrupt);
        QCOMPARE(r.errorString(), QStringLiteral("File is corrupt."));
        QCOMPARE(r.Key, QStringLiteral("52817460395281746039")); // settings stay too
    }
}

void TestNamedStreams::askForKeyAndOnCorrupt()
{
    NamedStreams s = sample();
    s.Encrypted = true;
    s.Key = kCaseKey;
    const QByteArray file = s.SaveToBytes();
    // These counters are captured by reference and show how many times each callback ran.
    int asked = 0;
    int corrupt = 0;
    NamedStreams r;
    r.OnAskForKey = [&](NamedStreams&, QString& key) {
        ++asked;
        key = QStringLiteral("wrong");
    };
    r.OnCorrupt = [&](NamedStreams&) { ++corrupt; };
    QVERIFY(!r.LoadFromBytes(file));
    // The callback runs once and its wrong key is not retried. The failure then reaches OnCorrupt
    // once.
    QCOMPARE(asked, 1);
    QCOMPARE(corrupt, 1);
    // A plain file does not ask.
    s.Encrypted = false;
    // s keeps the default Compressed setting here, and the file loads without asking for a key.
    QVERIFY(r.LoadFromBytes(s.SaveToBytes()));
    QCOMPARE(asked, 1);
}

void TestNamedStreams::badDirectories_data()
{
    // Each row is a file that must be refused as Corrupt.
    QTest::addColumn<QByteArray>("file");
    const QByteArray one = entry("A", "xyz");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("marks only") << QByteArray("  ");
    QTest::newRow("short signature") << QByteArray("  \x01\x02\x03", 5);
    // The last signature byte differs from plainDirectory's.
    QTest::newRow("bad signature") << QByteArray("  \x01\x02\x03\x04\x05\x06\x07\x09\0\0\0\0", 14);
    // Only 2 of the 4 count bytes are present.
    QTest::newRow("no count") << QByteArray("  \x01\x02\x03\x04\x05\x06\x07\x08\0\0", 12);
    QTest::newRow("negative count") << plainDirectory(-1, one);
    QTest::newRow("count beyond the entries") << plainDirectory(2, one);
    QTest::newRow("absurd count") << plainDirectory(0x7FFFFFFF, one);
    // The name length reads as 0xFFFF, but only two name bytes follow.
    QTest::newRow("name beyond the end") << plainDirectory(1, QByteArray("\xFF\xFF"
                                                                         "AB",
                                                                         4));
    QTest::newRow("size beyond the end") << plainDirectory(1, entry("A", "xyz", 1000));
    QTest::newRow("absurd size") << plainDirectory(1, entry("A", "xyz", 0x7FFFFFF0));
    QTest::newRow("negative size") << plainDirectory(1, entry("A", "xyz", -5).left(11));
    // entry("B", "1234") is 11 bytes. left(6) keeps its name length, its name and 3 of its 4 size
    // bytes.
    QTest::newRow("second entry cut") << plainDirectory(2, one + entry("B", "1234").left(6));
    // A compressed body starts with a 4-byte size at offset 2 (see absurdDeclaredSize), and here
    // only 2 bytes follow the marks.
    QTest::newRow("compressed without size") << QByteArray("& \x01\x02", 4);
    // 0xFFFFFFFF reads as -1.
    QTest::newRow("compressed negative size") << QByteArray("& \xFF\xFF\xFF\xFF\x00\x00", 8);
    // Ten bytes follow the marks.
    QTest::newRow("enciphered, not whole blocks") << QByteArray(" *0123456789", 12);
}

void TestNamedStreams::badDirectories()
{
    QFETCH(QByteArray, file);
    // r holds streams and flags that differ from any row, so a partial load would show in the
    // comparisons below.
    NamedStreams r = sample();
    const NamedStreams before = sample();
    r.Key = kCaseKey;
    r.Compressed = false;
    r.Encrypted = true;
    QVERIFY(!r.LoadFromBytes(file));
    QCOMPARE(r.error(), NamedStreams::Error::Corrupt);
    QCOMPARE(r.errorString(), NamedStreams::corruptMessage());
    expectSameStreams(r, before); // all or nothing
    QVERIFY(!r.Compressed);
    QVERIFY(r.Encrypted);
}

// Reuses the four flag rows.
void TestNamedStreams::truncatedAnywhere_data()
{
    emptyContainer_data();
}

void TestNamedStreams::truncatedAnywhere()
{
    QFETCH(bool, compressed);
    QFETCH(bool, encrypted);
    NamedStreams s;
    s.AddStream(QStringLiteral("Osn01"), QByteArray("\x05Hello", 6));
    s.AddStream(QStringLiteral("BigStr"), test::cp1251Text(3000, 11));
    s.Compressed = compressed;
    s.Encrypted = encrypted;
    s.Key = kCaseKey;
    const QByteArray file = s.SaveToBytes();
    const NamedStreams before = sample();
    // Tries every prefix shorter than the whole file, from no bytes at all up to one byte short.
    for (qsizetype cut = 0; cut < file.size(); ++cut) {
        // Each attempt starts from a fresh copy, so a failed load cannot affect the next
        // comparison.
        NamedStreams r = before;
        r.Key = kCaseKey;
        if (r.LoadFromBytes(file.left(cut))) {
            // Only the last byte of a compressed stream may go, when it holds nothing but the closing zero bits.
            QVERIFY2(compressed && !encrypted && cut == file.size() - 1,
                     qPrintable(QStringLiteral("%1 of %2").arg(cut).arg(file.size())));
            expectSameStreams(r, s);
            continue;
        }
        QCOMPARE(r.error(), NamedStreams::Error::Corrupt);
        expectSameStreams(r, before);
    }
}

void TestNamedStreams::flippedBytes_data()
{
    emptyContainer_data();
}

// Each byte is flipped three ways (low bit, high bit, all bits), which gives 3 × file.size()
// loads. A load that succeeds is not checked, because the data it returns may differ.
void TestNamedStreams::flippedBytes()
{
    QFETCH(bool, compressed);
    QFETCH(bool, encrypted);
    NamedStreams s;
    s.AddStream(QStringLiteral("BigStr"), test::cp1251Text(2000, 5));
    s.AddStream(QStringLiteral("bin"), test::randomBytes(500, 5));
    s.Compressed = compressed;
    s.Encrypted = encrypted;
    s.Key = kCaseKey;
    const QByteArray file = s.SaveToBytes();
    const NamedStreams before = sample();
    for (qsizetype pos = 0; pos < file.size(); ++pos) {
        for (char mask : {'\x01', '\x80', '\xFF'}) {
            QByteArray broken = file;
            broken[pos] = static_cast<char>(broken[pos] ^ mask);
            NamedStreams r = before;
            r.Key = kCaseKey;
            // A flip inside stream data may still read; anything else fails cleanly and keeps the streams.
            if (!r.LoadFromBytes(broken)) {
                QCOMPARE(r.error(), NamedStreams::Error::Corrupt);
                expectSameStreams(r, before);
            }
        }
    }
}

void TestNamedStreams::absurdDeclaredSize()
{
    NamedStreams s = sample();
    s.Compressed = true;
    QByteArray file = s.SaveToBytes();
    // 0x7FFFFFFF, 2^30 and 2^24 = 16 777 216 are all far above the sample's real size, about 43
    // 000 bytes, and each must be refused as Corrupt.
    for (qint32 declared : {0x7FFFFFFF, 0x40000000, 1 << 24}) {
        QByteArray broken = file;
        // Overwrites the 4-byte size that follows the two mark bytes in a compressed file.
        qToLittleEndian<qint32>(declared, broken.data() + 2);
        NamedStreams r;
        QVERIFY(!r.LoadFromBytes(broken));
        QCOMPARE(r.error(), NamedStreams::Error::Corrupt);
    }
}

void TestNamedStreams::fileErrors()
{
    QTemporaryDir dir;
    NamedStreams r = sample();
    // A missing file is a FileError, not Corrupt, and the streams already held stay.
    QVERIFY(!r.LoadFromFile(dir.filePath(QStringLiteral("missing.dat"))));
    QCOMPARE(r.error(), NamedStreams::Error::FileError);
    expectSameStreams(r, sample());

    // A write that cannot happen (the target is a folder; a file in its place) reports a file error.
    const QString folder = dir.filePath(QStringLiteral("folder.dat"));
    // A folder takes the target's name, so the save cannot create a file there.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(!r.SaveToFile(folder));
    QCOMPARE(r.error(), NamedStreams::Error::FileError);
    // "plain" is a regular file, so "plain/inside.dat" has no folder to go in. The check below
    // shows the failed save left that file alone.
    test::writeFile(dir.filePath(QStringLiteral("plain")), "x");
    QVERIFY(!r.SaveToFile(dir.filePath(QStringLiteral("plain/inside.dat"))));
    QCOMPARE(test::readFile(dir.filePath(QStringLiteral("plain"))), QByteArray("x"));
}

void TestNamedStreams::sealed_data()
{
    // A change made to the plain bytes of a sealed container (the data stays a valid container); which streams
    // still match their own digests after it.
    QTest::addColumn<QByteArray>("from");
    // from and to have the same length, so the directory sizes stay right. intact is listed in the
    // case-insensitive order that Names() returns.
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QStringList>("intact");
    const QStringList all = {"bin", "Osn01", "Rich", "Пусто"};
    QTest::newRow("unchanged") << QByteArray() << QByteArray() << all;
    QTest::newRow("a stream's data") << QByteArray("\x05Hello", 6) << QByteArray("\x05Hellp", 6)
                                     << QStringList{"bin", "Rich", "Пусто"};
    // Matches the entry's 2-byte name length and its name, so only Osn01's name changes.
    QTest::newRow("a stream's name") << QByteArray("\x05\x00Osn01", 7) << QByteArray("\x05\x00Osn02", 7)
                                     << QStringList{"bin", "Rich", "Пусто"};
    // This alters text inside the integrity stream, not any data stream. All four streams still
    // match, yet the strict load below still refuses the file.
    QTest::newRow("the digest itself") << QByteArray("SHA-256 ") << QByteArray("SHA-257 ") << all;
}

// A sealed container carries the integrity stream as one more stream of the directory (a reader that does not know
// it reads it as any other); a change anywhere is refused as damaged, or read, when asked, with the streams that
// still match told apart.
void TestNamedStreams::sealed()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QStringList, intact);
    NamedStreams s = sample();
    s.Compressed = false;
    s.Encrypted = false;
    // With sealing on and no compression or cipher, the directory can be checked and patched byte
    // by byte.
    s.Sealed = true;
    QByteArray file = s.SaveToBytes();
    // The directory lists five streams, the integrity stream in its sorted place.
    QCOMPARE(qFromLittleEndian<qint32>(file.constData() + 10), 5);
    // Case-insensitively, "bin" < "Integrity" < "Osn01", so the integrity entry, with its 9-byte
    // name, directly follows bin's entry.
    QVERIFY(file.indexOf(entry("bin", test::randomBytes(3000, 3)) + QByteArray("\x09\x00Integrity", 11)) > 0);
    if (!from.isEmpty()) {
        const qsizetype at = file.indexOf(from);
        // The pattern must occur exactly once, so the replacement lands where the row intends.
        QVERIFY(at > 0 && file.indexOf(from, at + 1) < 0);
        // Same length: the directory stays valid.
        file.replace(at, from.size(), to);
    }
    const bool changed = !from.isEmpty();
    NamedStreams strict = sample();
    // A strict load succeeds only for the unchanged file.
    QCOMPARE(strict.LoadFromBytes(file), !changed);
    if (!changed) {
        // Names() after the load equals the sample's, so the integrity stream is not listed among
        // the streams.
        expectSameStreams(strict, sample());
        QVERIFY(strict.Sealed);
        QCOMPARE(strict.integrity(), NamedStreams::Integrity::Intact);
        // Written again as it was read: the same bytes.
        QCOMPARE(strict.SaveToBytes(), file);
        return;
    }
    // A digest mismatch is reported as Damaged, not Corrupt, and the streams held before the load
    // stay.
    QCOMPARE(strict.error(), NamedStreams::Error::Damaged);
    expectSameStreams(strict, sample());
    QVERIFY(strict.userMessage(QStringLiteral("a.exp")).startsWith(QStringLiteral("Файл \"a.exp\" поврежден")));

    NamedStreams salvage;
    // AcceptDamaged lets the load succeed, and then StreamIntact tells each stream apart.
    salvage.AcceptDamaged = true;
    QVERIFY(salvage.LoadFromBytes(file));
    QCOMPARE(salvage.integrity(), NamedStreams::Integrity::Damaged);
    QStringList found;
    for (const QString& name : salvage.Names()) {
        if (salvage.StreamIntact(name)) {
            found << name;
        }
    }
    QCOMPARE(found, intact);

    // Without the integrity stream (an older file, another program's) it reads as before.
    NamedStreams plain = sample();
    plain.Compressed = false;
    // The same reader then loads an unsealed file, and both integrity() and Sealed reflect the new
    // file.
    QVERIFY(salvage.LoadFromBytes(plain.SaveToBytes()));
    QCOMPARE(salvage.integrity(), NamedStreams::Integrity::Absent);
    QVERIFY(!salvage.Sealed);
}

void TestNamedStreams::keyFitsFromTwoBlocks_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<int>("size"); // of the one stream
    QTest::addColumn<QString>("key");
    // The same text as kCaseKey.
    const QString caseKey = QStringLiteral("7316495082QZMWRKTBX");
    for (const bool compressed : {false, true}) {
        const char* layout = compressed ? "compressed" : "plain";
        QTest::addRow("%s, empty stream", layout) << compressed << 0 << caseKey;
        // 12 + 2 + 1 + 4 + 4 directory bytes: a whole block of padding.
        QTest::addRow("%s, a whole block of padding", layout) << compressed << 4 << caseKey;
        QTest::addRow("%s, 100 000 bytes", layout) << compressed << 100000 << caseKey;
        // A key the cipher refuses leaves the body as it is.
        QTest::addRow("%s, a refused key", layout) << compressed << 1000 << QStringLiteral("40663");
    }
}

// Which key opens an enciphered container is told from its first and last blocks: the writer's key fits, the other
// keys of the program and a key one letter off do not (and do not read the file either).
void TestNamedStreams::keyFitsFromTwoBlocks()
{
    QFETCH(bool, compressed);
    QFETCH(int, size);
    QFETCH(QString, key);
    NamedStreams w;
    w.Compressed = compressed;
    w.Encrypted = true;
    w.Key = key;
    // The stream size is also used as the second argument, so each size gets its own random data.
    w.AddStream(QStringLiteral("s"), test::randomBytes(size, quint32(size)));
    const QByteArray file = w.SaveToBytes();
    QVERIFY(NamedStreams::KeyFits(file, key));
    NamedStreams r;
    r.Key = key;
    QVERIFY(r.LoadFromBytes(file));
    // These are two keys from roundTrip, the case key with its last letter changed, and "40662",
    // which is one digit off from the refused key "40663".
    const QStringList others = {QStringLiteral("52817460395281746039"), QStringLiteral("Kipto?5829304716"),
                                QStringLiteral("7316495082QZMWRKTBY"), QStringLiteral("40662")};
    for (const QString& other : others) {
        // KeyFits must reject each key and loading with it must fail, so the two checks agree.
        QVERIFY2(!NamedStreams::KeyFits(file, other), qPrintable(other));
        r.Key = other;
        QVERIFY(!r.LoadFromBytes(file));
    }
    // A file that is not enciphered takes any key.
    w.Encrypted = false;
    // An unenciphered file passes KeyFits with any key.
    QVERIFY(NamedStreams::KeyFits(w.SaveToBytes(), others[0]));
}

QTEST_APPLESS_MAIN(TestNamedStreams)
#include "tst_named_streams.moc"
