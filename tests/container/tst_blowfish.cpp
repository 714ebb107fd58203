// Tests of Blowfish: published vectors in the container's word order, the padding and the weak-key rule.
#include "container/blowfish.h"
#include "support/test_support.h"

#include <QtTest>

using namespace qvx;

namespace {

// A big-endian published block in the container's byte order: each half as a little-endian word.
QByteArray containerOrder(const QByteArray& bigEndian)
{
    // Expects an 8-byte block: each 4-byte half is reversed in place, so 01 23 45 67 89 AB CD EF
    // becomes 67 45 23 01 EF CD AB 89, and the same call maps a container block back to the
    // published form.
    QByteArray out = bigEndian;
    std::reverse(out.begin(), out.begin() + 4);
    std::reverse(out.begin() + 4, out.end());
    return out;
}

} // namespace

// Each private slot runs as one QtTest case; a slot with the _data suffix fills the table of rows
// that the slot of the same name then reads with QFETCH.
class TestBlowfish : public QObject {
    Q_OBJECT

private slots:
    void tables();
    void vectors_data();
    void vectors();
    void padding_data();
    void padding();
    void weakKeyLeavesBytes();
    void decipherRejectsBadBodies_data();
    void decipherRejectsBadBodies();
};

void TestBlowfish::tables()
{
    // Spot checks of the digits of pi computed at build time.
    QCOMPARE(Blowfish::initialP()[0], 0x243F6A88u);
    // P has 18 entries, so index 17 is its last; S is read through one flat index where 256 starts
    // the second box and 1023 is the last entry of the fourth.
    QCOMPARE(Blowfish::initialP()[17], 0x8979FB1Bu);
    QCOMPARE(Blowfish::initialS()[0], 0xD1310BA6u);
    QCOMPARE(Blowfish::initialS()[256], 0x4B7A70E9u);
    QCOMPARE(Blowfish::initialS()[1023], 0x3AC372E6u);
}

void TestBlowfish::vectors_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    // Eric Young's and Bruce Schneier's published vectors (big-endian halves).
    QTest::newRow("zeros") << QByteArray::fromHex("0000000000000000") << QByteArray::fromHex("0000000000000000")
                           << QByteArray::fromHex("4EF997456198DD78");
    QTest::newRow("ones") << QByteArray::fromHex("FFFFFFFFFFFFFFFF") << QByteArray::fromHex("FFFFFFFFFFFFFFFF")
                          << QByteArray::fromHex("51866FD5B85ECB8A");
    QTest::newRow("3000") << QByteArray::fromHex("3000000000000000") << QByteArray::fromHex("1000000000000001")
                          << QByteArray::fromHex("7D856F9A613063F2");
    QTest::newRow("1111") << QByteArray::fromHex("1111111111111111") << QByteArray::fromHex("1111111111111111")
                          << QByteArray::fromHex("2466DD878B963C9D");
    QTest::newRow("0123") << QByteArray::fromHex("0123456789ABCDEF") << QByteArray::fromHex("1111111111111111")
                          << QByteArray::fromHex("61F9C3802281B096");
    QTest::newRow("FEDC") << QByteArray::fromHex("FEDCBA9876543210") << QByteArray::fromHex("0123456789ABCDEF")
                          << QByteArray::fromHex("0ACEAB0FC6A0A28D");
    QTest::newRow("7CA1") << QByteArray::fromHex("7CA110454A1A6E57") << QByteArray::fromHex("01A1D6D039776742")
                          << QByteArray::fromHex("59C68245EB05282B");
    // A 26-byte ASCII key, longer than any other row's 8 bytes, runs the key schedule over more
    // key bytes.
    QTest::newRow("alphabet") << QByteArray("abcdefghijklmnopqrstuvwxyz") << QByteArray("BLOWFISH")
                              << QByteArray::fromHex("324ED0FEF413A203");
}

void TestBlowfish::vectors()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    const Blowfish bf(key);
    // None of the published keys may count as weak.
    QVERIFY(!bf.isWeak());
    QByteArray block = containerOrder(plain);
    // ECB works in place on whole 8-byte blocks; comparing hex strings makes a mismatch print
    // readable bytes.
    bf.encryptEcb(block.data(), block.size());
    QCOMPARE(block.toHex(), containerOrder(cipher).toHex());
    bf.decryptEcb(block.data(), block.size());
    QCOMPARE(block, containerOrder(plain));
}

void TestBlowfish::padding_data()
{
    // Padded is size + count + 1 rounded up to 8, with count at least 1: 7 bytes leave room for
    // the count byte only, so a new block follows and count = 16 - 7 - 1 = 8.
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("padded");
    QTest::addColumn<int>("count");
    QTest::newRow("1 byte") << 1 << 8 << 6;
    QTest::newRow("6 bytes") << 6 << 8 << 1;
    QTest::newRow("7 bytes: a full extra block") << 7 << 16 << 8;
    QTest::newRow("8 bytes") << 8 << 16 << 7;
    QTest::newRow("15 bytes") << 15 << 24 << 8;
    QTest::newRow("1000 bytes") << 1000 << 1008 << 7;
}

void TestBlowfish::padding()
{
    QFETCH(int, size);
    QFETCH(int, padded);
    QFETCH(int, count);
    const QByteArray key("7316495082QZMWRKTBX");
    const QByteArray body = test::randomBytes(size, size);
    // Starts true so the check below proves encipherBody clears the flag for a key that is not
    // weak.
    bool refused = true;
    const QByteArray enciphered = encipherBody(body, key, &refused);
    QVERIFY(!refused);
    QCOMPARE(enciphered.size(), padded);
    // The padding is count bytes of 0x01 and then the count byte itself.
    QByteArray plain = enciphered;
    // Raw ECB decryption of the whole enciphered body bypasses decipherBody, so the padding bytes
    // stay visible.
    Blowfish(key).decryptEcb(plain.data(), plain.size());
    QCOMPARE(plain.left(size), body);
    QCOMPARE(plain.mid(size, count), QByteArray(count, '\x01'));
    QCOMPARE(static_cast<int>(plain.back()), count);

    QByteArray back = enciphered;
    QVERIFY(decipherBody(back, key));
    QCOMPARE(back, body);
    // An empty body enciphers to an empty result, and the refused pointer may be left out.
    QVERIFY(encipherBody(QByteArray(), key).isEmpty());
}

void TestBlowfish::weakKeyLeavesBytes()
{
    // A key whose schedule repeats an S-box entry (such keys are rare: about one in 30 000).
    const QByteArray weak("40663");
    QVERIFY(Blowfish(weak).isWeak());
    // A neighbouring key that is not weak shows isWeak does not flag every short numeric key.
    QVERIFY(!Blowfish("40662").isWeak());
    const QByteArray body("plain body of a container");
    // Starts false so the check proves encipherBody sets the flag when it hands the body back
    // unchanged.
    bool refused = false;
    QCOMPARE(encipherBody(body, weak, &refused), body);
    QVERIFY(refused);
    QByteArray back = body;
    // Deciphering with the weak key succeeds and keeps the bytes as they are, matching what
    // encipherBody did.
    QVERIFY(decipherBody(back, weak));
    QCOMPARE(back, body);
}

void TestBlowfish::decipherRejectsBadBodies_data()
{
    QTest::addColumn<QByteArray>("body");
    // 13 bytes is not a multiple of the 8-byte block.
    QTest::newRow("not whole blocks") << QByteArray(13, 'x');
    // A block whose last plain byte claims more padding than there is data.
    Blowfish bf("key");
    // The last plain byte is the padding count, here 255 in a body of only 8 bytes.
    QByteArray block = QByteArray::fromHex("00000000000000FF");
    bf.encryptEcb(block.data(), block.size());
    QTest::newRow("padding count beyond the data") << block;
}

void TestBlowfish::decipherRejectsBadBodies()
{
    QFETCH(QByteArray, body);
    // decipherBody must return false for each row; only its result is checked.
    QVERIFY(!decipherBody(body, "key"));
}

QTEST_APPLESS_MAIN(TestBlowfish)
#include "tst_blowfish.moc"
