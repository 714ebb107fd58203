// The bulletin reader's golden listings: everything the bulletin shows (groups, records, the make, model and year
// lists, the details of every row, the new-vehicle groups, the load report) for the demo bulletin in full, and as
// SHA-256 digests for a full-size synthetic bulletin and a corpus of mutated ones, in Russian and translated into
// Ukrainian; and the compiled translation table against the translation loader. The listings were first proved
// equal to those of the reader before the one-pass reader (lines of Unicode text, a translation pass per pair).
// QVX_REGENERATE_GOLDEN=1 rewrites the golden files instead of comparing; review the changes before committing.
#include "bulletin_listing.h"

#include "bulletin/bulletin_groups.h"
#include "container/named_streams.h"
#include "language/language_loader.h"
#include "language/translation_table.h"
#include "platform/container_keys.h"
#include "platform/program_paths.h"
#include "support/synthetic_bulletin.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/codepage.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <random>

using namespace qvx;

namespace {

// Pairs that meet each other and the records' syntax: replacements that make or break a later pair's text, a
// pair that deletes, pairs that change nothing, a pair that breaks a record, blanks at the ends.
const QString kTrickyPairs = QStringLiteral("минеральное=мінеральне\r\n"
                                            "синтетическое=синтетичне\r\n"
                                            "полусинтетическое=напівсинтетичне\r\n"
                                            "Тосол=Тосол\r\n"
                                            "ВАЗ=ВАЗ ВАЗ\r\n"
                                            "АЗ=ЗА\r\n"
                                            "ЗА=АЗ\r\n"
                                            "ка=\r\n"
                                            "ро=рка\r\n"
                                            "(12.5)=(12,5)\r\n"
                                            "SAE =SAE\r\n"
                                            " GL=GL \r\n"
                                            "=пусто\r\n"
                                            "без знака равенства\r\n"
                                            "Легковые=Легкові\r\n"
                                            "цены в=ціни в\r\n");

// The reader over the two texts (and the translation tables in Ukrainian), as the load assembles its groups.
BulletinGroups read(const QByteArray& used, const QByteArray& fresh, const QByteArray* oldCars,
                    const QByteArray* newCars)
{
    const std::optional<TranslationTable> oldT = oldCars ? std::optional(TranslationTable(*oldCars)) : std::nullopt;
    const std::optional<TranslationTable> newT = newCars ? std::optional(TranslationTable(*newCars)) : std::nullopt;
    const UsedVehicleReading u = ReadUsedVehicleGroups(used, oldT ? &*oldT : nullptr);
    const NewVehicleReading n = ReadNewVehicleGroups(fresh, newT ? &*newT : nullptr);
    BulletinGroups g;
    g.Passenger = u.Passenger;
    g.Truck = u.Truck;
    g.Bus = u.Bus;
    g.NewVehicles = n.Groups;
    g.Load.Loaded = true;
    g.Load.Unreadable = u.Unreadable + n.Unreadable;
    g.Load.Problems = u.Problems + n.Problems;
    return g;
}

// Mutations of a bulletin text: the bytes and tokens that matter to the syntax put where they break or make
// a record, lines cut, doubled, swapped and dropped.
class Mutator {
public:
    explicit Mutator(quint32 seed) : m_gen(seed) {}

    int below(int n) { return n <= 0 ? 0 : static_cast<int>(m_gen() % static_cast<quint32>(n)); }

    QByteArray mutate(QByteArray text)
    {
        static const QList<QByteArray> tokens = {"~(",
                                                 ")~",
                                                 "&&&",
                                                 "!(",
                                                 "#(",
                                                 ")(",
                                                 "}{",
                                                 "[",
                                                 "][",
                                                 "\r\n",
                                                 "\n",
                                                 "\r",
                                                 "[12Make][1]\r\n",
                                                 "[X][9]\r\n",
                                                 "[7]\r\n",
                                                 "(2011)(9999999)",
                                                 "(2011)(99999999)",
                                                 "=",
                                                 "  ",
                                                 "(-)",
                                                 "!(-)#(2)",
                                                 "{}",
                                                 "()",
                                                 "~()~",
                                                 ",",
                                                 ".",
                                                 "(0)",
                                                 ")#(3)",
                                                 toCp1251(QStringLiteral("минеральное")),
                                                 toCp1251(QStringLiteral("ВАЗ")),
                                                 toCp1251(QStringLiteral("ка")),
                                                 QByteArray(1, '\0'),
                                                 QByteArray(1, '\x98'),
                                                 toCp1251(QStringLiteral(" приведенные ценовые значения необходимо "))};
        static const QByteArray alphabet("()[]{}~!#&=;,. \r\n0123456789-");
        const int steps = 1 + below(6);
        for (int s = 0; s < steps && !text.isEmpty(); ++s) {
            // Mostly after the first header, which keeps the file a bulletin.
            const int header = static_cast<int>(std::max<qsizetype>(0, text.indexOf('\n')));
            const int pos = below(7) == 0 ? below(static_cast<int>(text.size()))
                                          : header + below(static_cast<int>(text.size()) - header);
            const auto line = [&](int lines) {
                return lines < 2 || below(7) == 0 ? below(lines) : 1 + below(lines - 1);
            };
            switch (below(7)) {
            case 0:
                text[pos] = below(4) == 0 ? static_cast<char>(below(256)) : alphabet[below(alphabet.size())];
                break;
            case 1:
                text.remove(pos, 1 + below(40));
                break;
            case 2:
                text.insert(pos, tokens[below(static_cast<int>(tokens.size()))]);
                break;
            case 3:
                text.insert(pos, text.mid(below(static_cast<int>(text.size())), 1 + below(300)));
                break;
            case 4:
                text.truncate(pos + below(20));
                break;
            case 5: {
                // Two lines change places.
                QList<QByteArray> lines = text.split('\n');
                const int a = line(static_cast<int>(lines.size()));
                const int b = line(static_cast<int>(lines.size()));
                std::swap(lines[a], lines[b]);
                text = lines.join('\n');
                break;
            }
            default: {
                QList<QByteArray> lines = text.split('\n');
                lines.removeAt(line(static_cast<int>(lines.size())));
                text = lines.join('\n');
                break;
            }
            }
        }
        return text;
    }

private:
    std::mt19937 m_gen;
};

// The text of a stream of the program folder's bulletin, under the program's key.
QByteArray streamOf(const QString& file, const QString& stream)
{
    QTemporaryDir user;
    ProgramPaths::setRoots(test::programDir(), user.path());
    NamedStreams c;
    c.Key = ContainerKeys::key(ContainerKey::Bulletin);
    const bool loaded = c.LoadFromFile(test::programDir() + QStringLiteral("/data/") + file);
    ProgramPaths::setRoots(QString(), QString());
    return loaded ? c.GetStream(stream) : QByteArray();
}

// The golden files.
QString goldenPath(const QString& name)
{
    return QStringLiteral(QVX_BULLETIN_GOLDEN_DIR) + u'/' + name;
}

bool regenerating()
{
    return qEnvironmentVariableIsSet("QVX_REGENERATE_GOLDEN");
}

QString digestOf(const QByteArray& listing)
{
    return QString::fromLatin1(QCryptographicHash::hash(listing, QCryptographicHash::Sha256).toHex());
}

} // namespace

class TestBulletinReader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void demoBulletin_data();
    void demoBulletin();
    void fullSizeBulletin_data();
    void fullSizeBulletin();
    void mutatedBulletins_data();
    void mutatedBulletins();
    void translationTables();

private:
    // Compares the listing's digest with the golden one of `name` (or records it).
    void compareDigest(const QString& name, const QByteArray& listing);

    QMap<QString, QString> m_digests;
};

void TestBulletinReader::initTestCase()
{
    if (regenerating()) {
        return;
    }
    QFile in(goldenPath(QStringLiteral("digests.txt")));
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(in.fileName()));
    for (const QByteArray& line : in.readAll().split('\n')) {
        const qsizetype space = line.lastIndexOf(' ');
        if (!line.startsWith('#') && space > 0) {
            m_digests.insert(QString::fromUtf8(line.left(space)), QString::fromLatin1(line.mid(space + 1)));
        }
    }
}

void TestBulletinReader::cleanupTestCase()
{
    if (!regenerating()) {
        return;
    }
    QByteArray out = "# SHA-256 of the listings of tests/bulletin/bulletin_listing.cpp, one a line: \"name digest\".\n";
    for (auto it = m_digests.cbegin(); it != m_digests.cend(); ++it) {
        out += it.key().toUtf8() + ' ' + it.value().toLatin1() + '\n';
    }
    test::writeFile(goldenPath(QStringLiteral("digests.txt")), out);
}

void TestBulletinReader::cleanup()
{
    test::ResetTestSeams();
}

void TestBulletinReader::compareDigest(const QString& name, const QByteArray& listing)
{
    const QString digest = digestOf(listing);
    if (regenerating()) {
        m_digests.insert(name, digest);
        return;
    }
    QVERIFY2(m_digests.contains(name), qPrintable(QStringLiteral("no golden digest of %1").arg(name)));
    QVERIFY2(m_digests.value(name) == digest, qPrintable(QStringLiteral("the listing of %1 differs").arg(name)));
}

void TestBulletinReader::demoBulletin_data()
{
    QTest::addColumn<bool>("ukr");
    QTest::newRow("Russian") << false;
    QTest::newRow("Ukrainian") << true;
}

void TestBulletinReader::demoBulletin()
{
    QFETCH(bool, ukr);
    const test::MessageLanguage language(ukr);
    // The program folder's files, read by start-up's loader: the listing in full (the details of no row, the
    // first and the last row of each record).
    QTemporaryDir user;
    ProgramPaths::setRoots(test::programDir(), user.path());
    const BulletinGroups loaded = LoadBulletin(ukr, ContainerKeys::key(ContainerKey::Bulletin));
    QVERIFY2(loaded.Load.Errors.isEmpty(), qPrintable(loaded.Load.Errors.join(u'\n')));
    const QByteArray listing = test::BulletinListing(loaded, ukr, test::ListingDetails::FirstAndLast);
    const QString path = goldenPath(ukr ? QStringLiteral("demo_uk.txt") : QStringLiteral("demo_ru.txt"));
    if (regenerating()) {
        test::writeFile(path, listing);
    } else {
        const QByteArray expected = test::readFile(path);
        QVERIFY2(!expected.isEmpty(), qPrintable(path));
        QVERIFY2(listing == expected, qPrintable(test::FirstDifference(expected, listing)));
    }

    // The demo files with a table whose pairs meet each other and the record syntax.
    if (ukr) {
        const QByteArray used = streamOf(QStringLiteral("b060a.dat"), QStringLiteral("b060a"));
        const QByteArray fresh = streamOf(QStringLiteral("b060b.dat"), QStringLiteral("b060b"));
        QVERIFY(!used.isEmpty() && !fresh.isEmpty());
        const QByteArray tricky = toCp1251(kTrickyPairs);
        compareDigest(QStringLiteral("demo, tricky table"),
                      test::BulletinListing(read(used, fresh, &tricky, &tricky), true, test::ListingDetails::EveryRow));
    }
}

void TestBulletinReader::fullSizeBulletin_data()
{
    QTest::addColumn<bool>("ukr");
    QTest::newRow("Russian") << false;
    QTest::newRow("Ukrainian") << true;
}

void TestBulletinReader::fullSizeBulletin()
{
    QFETCH(bool, ukr);
    const test::MessageLanguage language(ukr);
    const test::SyntheticBulletin b = test::makeSyntheticBulletin(60);
    const QByteArray* oldCars = ukr ? &b.oldCarsTable : nullptr;
    const QByteArray* newCars = ukr ? &b.newCarsTable : nullptr;
    const BulletinGroups groups = read(b.used, b.fresh, oldCars, newCars);
    QCOMPARE(groups.Load.Unreadable, 0);
    compareDigest(QStringLiteral("full-size, ") + QString::fromLatin1(QTest::currentDataTag()),
                  test::BulletinListing(groups, ukr, test::ListingDetails::FirstAndLast));
}

void TestBulletinReader::mutatedBulletins_data()
{
    QTest::addColumn<QByteArray>("used");
    QTest::addColumn<QByteArray>("fresh");
    QTest::addColumn<bool>("ukr");

    // Seeds: the demo files and a small synthetic bulletin.
    const QByteArray demoUsed = streamOf(QStringLiteral("b060a.dat"), QStringLiteral("b060a"));
    const QByteArray demoNew = streamOf(QStringLiteral("b060b.dat"), QStringLiteral("b060b"));
    test::SyntheticSize small;
    small.usedRecords = 60;
    small.newLines = 40;
    small.passengerMakes = 4;
    small.truckMakes = 3;
    small.busMakes = 2;
    small.newGroups = 5;
    const test::SyntheticBulletin synthetic = test::makeSyntheticBulletin(7, small);
    QVERIFY(!demoUsed.isEmpty() && !demoNew.isEmpty());
    const QList<QByteArray> usedSeeds{demoUsed, synthetic.used};
    const QList<QByteArray> newSeeds{demoNew, synthetic.fresh};

    Mutator m(19);
    constexpr int kCases = 400;
    for (int i = 0; i < kCases; ++i) {
        const QByteArray used = m.mutate(usedSeeds[m.below(2)]);
        const QByteArray fresh = m.mutate(newSeeds[m.below(2)]);
        QTest::addRow("case %d", i) << used << fresh << (i % 2 == 1);
    }
}

void TestBulletinReader::mutatedBulletins()
{
    QFETCH(QByteArray, used);
    QFETCH(QByteArray, fresh);
    QFETCH(bool, ukr);
    const test::MessageLanguage language(ukr);
    const QByteArray table = toCp1251(kTrickyPairs);
    const QByteArray* t = ukr ? &table : nullptr;
    compareDigest(QString::fromLatin1(QTest::currentDataTag()),
                  test::BulletinListing(read(used, fresh, t, t), ukr, test::ListingDetails::EveryRow));
}

void TestBulletinReader::translationTables()
{
    // The translation loader's trim-spaces-and-partial-replace (pair after pair) is the judge. Small alphabets make
    // pairs that meet each other: one pair's text inside, across or around another's
    // replacement, pairs that delete, equal texts in both letter cases (the sorting), blanks at the ends.
    std::mt19937 gen(1915);
    const QByteArray letters = QByteArray("aAb  ") + toCp1251(QStringLiteral("аБб")) + '\x98' + '\t';
    const auto text = [&](int longest, bool withEquals) {
        QByteArray out;
        for (int n = static_cast<int>(gen() % (longest + 1)); n > 0; --n) {
            out += withEquals && gen() % 9 == 0 ? '=' : letters[static_cast<int>(gen() % letters.size())];
        }
        return out;
    };
    for (int t = 0; t < 600; ++t) {
        QByteArray table;
        for (int pairs = 1 + static_cast<int>(gen() % 8); pairs > 0; --pairs) {
            table += text(3, false);
            if (gen() % 10 != 0) {
                table += '=';
            }
            table += text(4, true);
            table += gen() % 2 ? "\r\n" : "\n";
        }
        LanguageLoader expected(LanguageLoader::lofTrimSpaces | LanguageLoader::lofPartialReplace);
        expected.loadText(table);
        const TranslationTable actual(table);
        for (int k = 0; k < 40; ++k) {
            const QByteArray input = text(14, true);
            const QString want = expected.TranslateText(fromCp1251(input));
            const QString got = fromCp1251(actual.translate(input));
            QVERIFY2(got == want,
                     qPrintable(QStringLiteral("table %1, text «%2»: «%3» instead of «%4»")
                                    .arg(fromCp1251(table).toHtmlEscaped(), fromCp1251(input), got, want)));
        }
    }
}

QTEST_GUILESS_MAIN(TestBulletinReader)
#include "tst_bulletin_reader.moc"
