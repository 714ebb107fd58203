// The bulletin reader against what a person can check: the demo bulletin's listing in full (a golden file), the
// records of the demo files as typed from the data (counts, the first and the last record of each category with
// their prices and mileages worked by hand), the demo read through a table whose pairs meet each other, a full-size
// synthetic bulletin against the counts and lines that went into it, a corpus of mutated bulletins whose every kept
// record must be two lines of its file, and the translation table on cases worked by hand.
// QVX_REGENERATE_GOLDEN=1 rewrites the golden listings instead of comparing; review the changes before committing.
#include "bulletin_listing.h"

#include "bulletin/bulletin_data.h"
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

#include <QFile>
#include <QSet>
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

// The records a read kept, each as its group holds it, and the makes of its groups.
struct Kept {
    QStringList records;
    QStringList makes;
};

Kept keptOf(const BulletinGroups& g)
{
    Kept k;
    for (const QList<PriceGroup>* list : {&g.Passenger, &g.Truck, &g.Bus}) {
        for (const PriceGroup& group : *list) {
            const QStringList lines = group.toStringList();
            k.makes.append(lines.value(0));
            k.records.append(lines.mid(1));
        }
    }
    return k;
}

} // namespace

class TestBulletinReader : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void demoBulletin_data();
    void demoBulletin();
    void demoRecords_data();
    void demoRecords();
    void demoNewVehicles();
    void demoWithPairsThatMeet();
    void fullSizeBulletin_data();
    void fullSizeBulletin();
    void mutatedBulletins_data();
    void mutatedBulletins();
    void translationTables_data();
    void translationTables();
};

void TestBulletinReader::cleanup()
{
    test::ResetTestSeams();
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
}

// The demo bulletin's records typed from refdata/bulletin/b060a.txt: makes and records of each category, and the
// first and the last record of each with the first and the last year row and the bulletin mileage of both years.
// A year row is the year, the offers price and the sales price, each rounded to tens (halves to even): the sales
// price is the offers price times the price class's factor (1: 0.93, 2: 0.945, 3: 0.96) rounded first. The
// mileage of a year Y counts (2011 - Y) * 12 + 1 months to July 2011 (2 for 2011) at the record's annual norm,
// rounded to a hundred km (halves to even).
void TestBulletinReader::demoRecords_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QStringList>("makes");
    QTest::addColumn<QList<int>>("records"); // of each make
    QTest::addColumn<QStringList>("first");  // model, first and last year row, their mileages
    QTest::addColumn<QStringList>("last");
    // ВАЗ 2107, class 1, norm 12.5: 1982 offers 266 -> 270, sales 266 * 0.93 = 247.38 -> 247 -> 250, 349 months
    // -> 363.54 -> 363.5; 2011 offers 5650, sales 5254.5 -> 5254 (even) -> 5250, 2 months -> 2.08 -> 2.1.
    // АЗЛК 2141, class 3, norm 12.5: 1990 offers 330, sales 316.8 -> 317 -> 320, 253 months -> 263.54 -> 263.5;
    // 2001 offers 1045 -> 104.5 -> 104 (even) -> 1040, sales 1003.2 -> 1003 -> 1000, 121 months -> 126.04 -> 126.
    QTest::newRow("passenger cars")
        << 0 << QStringList{"ВАЗ", "ЗАЗ", "Daewoo", "Skoda", "Toyota", "Volkswagen", "Ford (Европа)", "АЗЛК (Москвич)"}
        << QList<int>{3, 2, 2, 2, 6, 3, 1, 1}
        << QStringList{"2107(2107-20)", "1982  270      250", "2011  5650     5250", "363.5 т. км", "2.1 т. км"}
        << QStringList{"2141 1.7(2141)", "1990  330      320", "2001  1040     1000", "263.5 т. км", "126 т. км"};
    // ГАЗ 3302, class 2, norm 20: 1995 offers 1268 -> 1270, sales 1198.26 -> 1198 -> 1200, 193 months -> 321.67
    // -> 321.7; 2011 offers 9800, sales 9261 -> 9260, 2 months -> 3.33 -> 3.3.
    // Рига-22, class 3, norm 3: 1985 offers 14 -> 10, sales 13.44 -> 13 -> 10, 313 months -> 78.25 -> 78.2
    // (even); 1990 offers 24 -> 20, sales 23.04 -> 23 -> 20, 253 months -> 63.25 -> 63.2 (even).
    QTest::newRow("trucks")
        << 1 << QStringList{"ГАЗ (Горьковский завод)", "КамАЗ", "МАЗ", "Mercedes-Benz", "Грузовые прицепы",
                            "ИЖ и др. мототехника"}
        << QList<int>{4, 4, 2, 2, 2, 3}
        << QStringList{"3302 Газель(3302)", "1995  1270     1200", "2011  9800     9260", "321.7 т. км", "3.3 т. км"}
        << QStringList{"Рига-22 мопед(Рига-22)", "1985  10       10", "1990  20       20", "78.2 т. км", "63.2 т. км"};
    // Богдан А091, class 2, norm 60: 2003 offers 17133 -> 17130, sales 16190.685 -> 16191 -> 16190, 97 months
    // -> 485; 2011 offers 39800, sales 37611 -> 37610, 2 months -> 10.
    // Эталон А079, class 1, norm 50: 2004 offers 12620, sales 11736.6 -> 11737 -> 11740, 85 months -> 354.17
    // -> 354.2; 2011 offers 26380, sales 24533.4 -> 24533 -> 24530, 2 months -> 8.33 -> 8.3.
    QTest::newRow("buses") << 2 << QStringList{"Богдан", "ЛАЗ", "Iveco", "Автобусы прочие"} << QList<int>{2, 3, 1, 4}
                           << QStringList{"А091 городской(А091)", "2003  17130    16190", "2011  39800    37610",
                                          "485 т. км", "10 т. км"}
                           << QStringList{"Эталон А079(А079)", "2004  12620    11740", "2011  26380    24530",
                                          "354.2 т. км", "8.3 т. км"};
}

void TestBulletinReader::demoRecords()
{
    QFETCH(int, category);
    QFETCH(QStringList, makes);
    QFETCH(QList<int>, records);
    QFETCH(QStringList, first);
    QFETCH(QStringList, last);
    QTemporaryDir user;
    ProgramPaths::setRoots(test::programDir(), user.path());
    const BulletinGroups groups = LoadBulletin(false, ContainerKeys::key(ContainerKey::Bulletin));
    ProgramPaths::setRoots(QString(), QString());
    QVERIFY2(groups.Load.Errors.isEmpty(), qPrintable(groups.Load.Errors.join(u'\n')));
    // The group of category 4 (ИЖ мотоциклы) is not one of the three: dropped, not unreadable.
    QCOMPARE(groups.Load.Unreadable, 0);
    BulletinData data(groups, false);
    data.setCategory(category);
    data.FillMarkaList();
    QCOMPARE(data.MarkaList, makes);
    QList<int> counted;
    for (int make = 0; make < data.MarkaList.size(); ++make) {
        data.FillModelList(make, 0);
        counted.append(static_cast<int>(data.ModelList.size()));
    }
    QCOMPARE(counted, records);
    const auto check = [&](int make, int model, const QStringList& expected) {
        data.FillModelList(make, 0);
        QCOMPARE(data.ModelList.value(model), expected[0]);
        data.FillYearList(make, model);
        QCOMPARE(data.YearList.value(0), expected[1]);
        QCOMPARE(data.YearList.value(data.YearList.size() - 1), expected[2]);
        data.ShowRecordDetails(make, model, 0);
        QCOMPARE(data.Details.BulletinMileage, expected[3]);
        data.ShowRecordDetails(make, model, static_cast<int>(data.YearList.size()) - 1);
        QCOMPARE(data.Details.BulletinMileage, expected[4]);
    };
    check(0, 0, first);
    check(static_cast<int>(makes.size()) - 1, records.last() - 1, last);
}

// The new-vehicle file typed from refdata/bulletin/b060b.txt: four groups, named from their headers without the
// sort digits ("[01ЗАЗ](15)" is "ЗАЗ(15)"), each line of a group as the file has it.
void TestBulletinReader::demoNewVehicles()
{
    QTemporaryDir user;
    ProgramPaths::setRoots(test::programDir(), user.path());
    const BulletinGroups groups = LoadBulletin(false, ContainerKeys::key(ContainerKey::Bulletin));
    ProgramPaths::setRoots(QString(), QString());
    QCOMPARE(groups.NewVehicles.size(), 4);
    const QStringList names{"ЗАЗ(15)", "Toyota(15)", "Skoda(15)", "Прочие марки"};
    const QList<int> sizes{7, 7, 7, 7};
    const QStringList lastLines{"Vida 1.5 5MT SX&142000&грн&7&[01.07.2011]", "Hilux 2.5D 5MT&31200&долларов США",
                                "Yeti 1.8 TSI 6MT Experience&310000&р.р&97&[01.06.2011]\\",
                                "Богдан 2110 1.6 5MT Норма&99800&грн&12&[30.06.2011]\\"};
    for (int i = 0; i < 4; ++i) {
        const QStringList g = groups.NewVehicles[i].toStringList();
        QCOMPARE(g.value(0), names[i]);
        QCOMPARE(g.size(), sizes[i]);
        QCOMPARE(g.last(), lastLines[i]);
    }
    QCOMPARE(groups.NewVehicles[0].toStringList().value(2), QStringLiteral("Sens 1.3 5MT SE&96500&грн"));
    QCOMPARE(groups.NewVehicles[3].toStringList().value(4), QStringLiteral("ГАЗ-31105 Волга 2.4 5MT&договорная&грн"));
}

// The demo files read through a table whose pairs meet each other, worked by hand. The pairs apply to each line in
// the order of the table's lines sorted ignoring case (" GL=GL ", "(12.5)=(12,5)", "=пусто", "SAE =SAE", "АЗ=ЗА",
// "ВАЗ=ВАЗ ВАЗ", "ЗА=АЗ", "ка=", "Легковые=Легкові", "минеральное=...", "полусинтетическое=...", "ро=рка",
// "синтетическое=...", "Тосол=Тосол", "цены в=ціни в"), each replacing every occurrence, case sensitive. So "ВАЗ"
// becomes "ВЗА" and then "ВАЗ" again ("ВАЗ=ВАЗ ВАЗ" finds nothing between), "Европа" becomes "Евркапа", and
// "мототехника" loses its "ка" while "Прочие" gains one ("пркачие"). The five records whose normative mileage is
// "(12.5)" get "(12,5)", which is not a number: ВАЗ 2107, Таврия Нова, Celica, Golf Cabrio and 2141 are left out.
void TestBulletinReader::demoWithPairsThatMeet()
{
    const test::MessageLanguage language(true);
    const QByteArray used = streamOf(QStringLiteral("b060a.dat"), QStringLiteral("b060a"));
    const QByteArray fresh = streamOf(QStringLiteral("b060b.dat"), QStringLiteral("b060b"));
    QVERIFY(!used.isEmpty() && !fresh.isEmpty());
    const QByteArray tricky = toCp1251(kTrickyPairs);
    const BulletinGroups g = read(used, fresh, &tricky, &tricky);
    QCOMPARE(g.Load.Unreadable, 5);
    const Kept kept = keptOf(g);
    QCOMPARE(kept.makes,
             (QStringList{"ВАЗ", "ЗАЗ", "Daewoo", "Skoda", "Toyota", "Volkswagen", "Ford (Евркапа)", "АЗЛК (Москвич)",
                          "ГАЗ (Горьковский завод)", "КамАЗ", "МАЗ", "Mercedes-Benz", "Грузовые прицепы",
                          "ИЖ и др. мототехни", "Богдан", "ЛАЗ", "Iveco", "Автобусы пркачие"}));
    QCOMPARE(kept.records.size(), 20 + 17 + 10 - 5);
    // ВАЗ 2111, now the make's first: " GL" gives its blank to the other side, "SAE " loses its blank.
    const QString first = kept.records[0];
    QVERIFY2(
        first.startsWith(QStringLiteral("(11=2111)(1)(1 596)(1055)(1470)(15)(21110)(81.6)(60)(4)(U)(П)(ВАЗ)(3)(2)~("
                                        "Выпуск универсала прекращен в 2009 г.)~{SAE10W-40, напівсинтетичне}{"
                                        "SAE75W-90,GL -4}{}{Тосол А-40}{ВАЗ-2111}{1}(1998)(1291),")),
        qPrintable(first));
    QVERIFY2(first.endsWith(QStringLiteral("(2009)(5266)&&&!(-)#(2)")), qPrintable(first));
    // The new vehicles: "цены в" and "Легковые" in the groups' second lines.
    QCOMPARE(g.NewVehicles.size(), 4);
    QCOMPARE(g.NewVehicles[0].toStringList().value(1), QStringLiteral("~Легкові автомобили ЗАЗ, ціни в гривнах"));
    QCOMPARE(g.NewVehicles[3].toStringList().value(0), QStringLiteral("Пркачие марки"));
}

void TestBulletinReader::fullSizeBulletin_data()
{
    QTest::addColumn<bool>("ukr");
    QTest::newRow("Russian") << false;
    QTest::newRow("Ukrainian") << true;
}

// A full-size synthetic bulletin reads whole: as many records, makes and new-vehicle lines as went in, and the
// first and the last record of each category are the two lines the file has for them.
void TestBulletinReader::fullSizeBulletin()
{
    QFETCH(bool, ukr);
    const test::MessageLanguage language(ukr);
    const test::SyntheticBulletin b = test::makeSyntheticBulletin(60);
    const QByteArray* oldCars = ukr ? &b.oldCarsTable : nullptr;
    const QByteArray* newCars = ukr ? &b.newCarsTable : nullptr;
    const BulletinGroups groups = read(b.used, b.fresh, oldCars, newCars);
    QCOMPARE(groups.Load.Unreadable, 0);
    QVERIFY(groups.Load.Problems.isEmpty());
    const Kept kept = keptOf(groups);
    QCOMPARE(kept.records.size(), b.usedRecords);
    QCOMPARE(kept.makes.size(), b.makes);
    // The new vehicles: their price lines, not the headings ("~") between them.
    qsizetype newLines = 0;
    for (const PriceGroup& group : groups.NewVehicles) {
        for (const QString& line : group.toStringList().mid(1)) {
            newLines += line.startsWith(u'~') ? 0 : 1;
        }
    }
    QCOMPARE(newLines, b.newLines);
    QCOMPARE(groups.NewVehicles.size(), 120);
    if (ukr) {
        return; // the texts are translated; the Russian read checks them
    }
    // The file's own lines: the first record after the first header of a category, the last before the next
    // category's first header.
    const QStringList lines = fromCp1251(b.used).split(QStringLiteral("\r\n"));
    const QList<PriceGroup>* lists[] = {&groups.Passenger, &groups.Truck, &groups.Bus};
    for (int category = 1; category <= 3; ++category) {
        const QString mark = QStringLiteral("][%1]").arg(category);
        qsizetype firstHeader = -1;
        qsizetype end = lines.size();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith(u'[')) {
                if (firstHeader < 0 && lines[i].endsWith(mark)) {
                    firstHeader = i;
                } else if (firstHeader >= 0 && !lines[i].endsWith(mark)) {
                    end = i;
                    break;
                }
            }
        }
        while (end > 0 && lines[end - 1].isEmpty()) {
            --end;
        }
        QVERIFY(firstHeader >= 0);
        const QList<PriceGroup>& list = *lists[category - 1];
        QCOMPARE(list.first().toStringList().value(1), lines[firstHeader + 1] + lines[firstHeader + 2]);
        QCOMPARE(list.last().toStringList().last(), lines[end - 2] + lines[end - 1]);
    }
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

// Whatever a mutation did, the reader keeps only whole records: each record it keeps is two consecutive lines of
// its file, and a read through the table keeps or counts as unreadable as many records as the plain read.
void TestBulletinReader::mutatedBulletins()
{
    QFETCH(QByteArray, used);
    QFETCH(QByteArray, fresh);
    QFETCH(bool, ukr);
    const test::MessageLanguage language(ukr);
    const BulletinGroups plain = read(used, fresh, nullptr, nullptr);
    const Kept kept = keptOf(plain);
    const QStringList lines = SplitBulletinLines(used);
    QSet<QString> pairs;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        pairs.insert(lines[i] + lines[i + 1]);
    }
    for (const QString& record : kept.records) {
        QVERIFY2(pairs.contains(record), qPrintable(QStringLiteral("not two lines of the file: ") + record));
    }
    QVERIFY(kept.records.size() <= lines.size() / 2);
    if (ukr) {
        const QByteArray table = toCp1251(kTrickyPairs);
        const BulletinGroups translated = read(used, fresh, &table, &table);
        QCOMPARE(keptOf(translated).records.size() + translated.Load.Unreadable,
                 kept.records.size() + plain.Load.Unreadable);
    }
}

// The translation table on cases worked by hand, and the translation loader on the same: the pairs in the order of
// the table's lines sorted ignoring case, each replacing every occurrence left to right, case sensitive, the text
// trimmed of blanks first; a line without "=" or without a Russian text is no pair.
void TestBulletinReader::translationTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Sorted: "АЗ=ЗА", "ВАЗ=ВАЗ ВАЗ", "ЗА=АЗ": "ВАЗ" -> "ВЗА" -> (no "ВАЗ") -> "ВАЗ". In the file's order it would
    // have become "ВАЗ ВАЗ".
    QTest::newRow("sorted, not in the file's order") << "ВАЗ=ВАЗ ВАЗ\r\nАЗ=ЗА\r\nЗА=АЗ"
                                                     << "ВАЗ 2107"
                                                     << "ВАЗ 2107";
    // "а=б" first: its "б" is then taken by "б=в".
    QTest::newRow("a later pair takes an earlier result") << "б=в\r\nа=б"
                                                          << "аб"
                                                          << "вв";
    // "xв=y" (Latin x) sorts before "аб=x": the "xв" that "аб=x" makes is not replaced.
    QTest::newRow("an earlier pair does not come back") << "аб=x\r\nxв=y"
                                                        << "абв"
                                                        << "xв";
    // "ка=" deletes; "ро=рка" then brings a "ка" that stays.
    QTest::newRow("deleting, then making") << "ро=рка\r\nка="
                                           << "рока"
                                           << "рка";
    QTest::newRow("every occurrence, no trimming after") << "ка="
                                                         << "кака рука"
                                                         << " ру";
    QTest::newRow("left to right, no overlap") << "аа=б"
                                               << "ааа"
                                               << "ба";
    QTest::newRow("case sensitive") << "ка="
                                    << "Камка"
                                    << "Кам";
    QTest::newRow("equal ignoring case: the file's order") << "Легковые=Легкові\r\nлегковые=легкові"
                                                           << "Легковые и легковые"
                                                           << "Легкові и легкові";
    QTest::newRow("the text trimmed") << "Тосол=Тосол А"
                                      << " \tТосол "
                                      << "Тосол А";
    QTest::newRow("blanks of a pair kept") << " GL=GL \r\nSAE =SAE"
                                           << "SAE 80W, GL-4"
                                           << "SAE80W,GL -4";
    QTest::newRow("no pair without = or a Russian text") << "=пусто\r\nбез знака\r\nx=y"
                                                         << "без знака x"
                                                         << "без знака y";
    QTest::newRow("nothing found") << "ка="
                                   << "Нива"
                                   << "Нива";
}

void TestBulletinReader::translationTables()
{
    QFETCH(QString, table);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QByteArray bytes = toCp1251(table);
    QCOMPARE(fromCp1251(TranslationTable(bytes).translate(toCp1251(text))), expected);
    LanguageLoader loader(LanguageLoader::lofTrimSpaces | LanguageLoader::lofPartialReplace);
    loader.loadText(bytes);
    QCOMPARE(loader.TranslateText(text), expected);
}

QTEST_GUILESS_MAIN(TestBulletinReader)
#include "tst_bulletin_reader.moc"
