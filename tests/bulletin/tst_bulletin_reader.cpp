// The bulletin reader against the reader it replaced: the same groups, records, lists, details, year rows and
// load report for the demo bulletin, a full-size synthetic one and a corpus of mutated bulletins, in Russian and
// translated into Ukrainian.
#include "bulletin_listing.h"
#include "legacy_bulletin_reader.h"

#include "app/container_keys.h"
#include "app/program_paths.h"
#include "bulletin/bulletin_groups.h"
#include "container/named_streams.h"
#include "language/translation_table.h"
#include "support/synthetic_bulletin.h"
#include "support/test_support.h"
#include "text/codepage.h"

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

// Today's reader over the two texts (and the translation tables in Ukrainian).
BulletinGroups readNew(const QByteArray& used, const QByteArray& fresh, const QByteArray* oldCars,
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

QList<PriceGroup> groupsOf(const QList<legacy::Group>& list)
{
    QList<PriceGroup> out;
    for (const legacy::Group& g : list) {
        out.append(PriceGroup(g));
    }
    return out;
}

// The reader it replaced, over the same texts.
BulletinGroups readLegacy(const QByteArray& used, const QByteArray& fresh, const QByteArray* oldCars,
                          const QByteArray* newCars)
{
    legacy::Translator oldT;
    legacy::Translator newT;
    if (oldCars) {
        oldT.loadText(*oldCars);
    }
    if (newCars) {
        newT.loadText(*newCars);
    }
    const legacy::UsedReading u = legacy::ReadUsed(legacy::SplitLines(used), oldCars ? &oldT : nullptr);
    const legacy::NewReading n = legacy::ReadNew(legacy::SplitLines(fresh), newCars ? &newT : nullptr);
    BulletinGroups g;
    g.Passenger = groupsOf(u.Passenger);
    g.Truck = groupsOf(u.Truck);
    g.Bus = groupsOf(u.Bus);
    g.NewVehicles = groupsOf(n.Groups);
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

QByteArray programFile(const QString& name)
{
    return test::readFile(test::programDir() + QStringLiteral("/data/") + name);
}

// The text of a stream of the program folder's bulletin, under the program's key.
QByteArray streamOf(const QString& file, const QString& stream)
{
    QTemporaryDir user;
    ProgramPaths::setRoots(test::programDir(), user.path());
    TNamedStreams c;
    c.Key = ContainerKeys::key(ContainerKey::Bulletin);
    const bool read = c.LoadFromFile(test::programDir() + QStringLiteral("/data/") + file);
    ProgramPaths::setRoots(QString(), QString());
    return read ? c.GetStream(stream) : QByteArray();
}

} // namespace

class TestBulletinReader : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void demoBulletin_data();
    void demoBulletin();
    void fullSizeBulletin_data();
    void fullSizeBulletin();
    void mutatedBulletins_data();
    void mutatedBulletins();
    void translationTables();

private:
    void compare(const BulletinGroups& expected, const BulletinGroups& actual, bool ukr, test::ListingDetails details);
};

void TestBulletinReader::cleanup()
{
    ProgramPaths::setRoots(QString(), QString());
}

void TestBulletinReader::compare(const BulletinGroups& expected, const BulletinGroups& actual, bool ukr,
                                 test::ListingDetails details)
{
    const QByteArray a = test::BulletinListing(expected, ukr, details);
    const QByteArray b = test::BulletinListing(actual, ukr, details);
    QVERIFY2(a == b, qPrintable(test::FirstDifference(a, b)));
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
    // The program folder's files, read by start-up's loader and by the old reader.
    QTemporaryDir user;
    ProgramPaths::setRoots(test::programDir(), user.path());
    const BulletinGroups loaded = LoadBulletin(ukr, ContainerKeys::key(ContainerKey::Bulletin));
    QVERIFY2(loaded.Load.Errors.isEmpty(), qPrintable(loaded.Load.Errors.join(u'\n')));

    const QByteArray used = streamOf(QStringLiteral("b060a.dat"), QStringLiteral("b060a"));
    const QByteArray fresh = streamOf(QStringLiteral("b060b.dat"), QStringLiteral("b060b"));
    QVERIFY(!used.isEmpty() && !fresh.isEmpty());
    const QByteArray oldCars = programFile(QStringLiteral("OldCars.lng"));
    const QByteArray newCars = programFile(QStringLiteral("NewCars.lng"));
    const BulletinGroups expected = readLegacy(used, fresh, ukr ? &oldCars : nullptr, ukr ? &newCars : nullptr);
    compare(expected, loaded, ukr, test::ListingDetails::EveryRow);
    // The tricky table too.
    if (ukr) {
        const QByteArray tricky = toCp1251(kTrickyPairs);
        compare(readLegacy(used, fresh, &tricky, &tricky), readNew(used, fresh, &tricky, &tricky), true,
                test::ListingDetails::EveryRow);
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
    const test::SyntheticBulletin b = test::makeSyntheticBulletin(60);
    const QByteArray* oldCars = ukr ? &b.oldCarsTable : nullptr;
    const QByteArray* newCars = ukr ? &b.newCarsTable : nullptr;
    compare(readLegacy(b.used, b.fresh, oldCars, newCars), readNew(b.used, b.fresh, oldCars, newCars), ukr,
            test::ListingDetails::FirstAndLast);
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
    const QByteArray table = toCp1251(kTrickyPairs);
    const QByteArray* t = ukr ? &table : nullptr;
    compare(readLegacy(used, fresh, t, t), readNew(used, fresh, t, t), ukr, test::ListingDetails::EveryRow);
}

void TestBulletinReader::translationTables()
{
    // Small alphabets make pairs that meet each other: one pair's text inside, across or around another's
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
        legacy::Translator expected;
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
