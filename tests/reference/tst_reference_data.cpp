// Tests of the reference data read at start-up and of the language tables, the VIN years and the rates.
#include "app/startup_data.h"
#include "bulletin/currency_rates.h"
#include "container/named_streams.h"
#include "language/dictionary.h"
#include "language/language_loader.h"
#include "language/ui_text_table.h"
#include "platform/program_paths.h"
#include "reference/reference_data.h"
#include "reference/vin_year_table.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/codepage.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

namespace {

// Key the tests pass to LoadReferenceData and set on the encrypted container built in damagedData;
// uiTextTable also passes it as a key that 02.dat must reject.
const QString kDataKey = QStringLiteral("52817460395281746039");
// Key passed when reading 02.dat and RusUkr.dat from the program folder.
const QString kDictionaryKey = QStringLiteral("Kipto?5829304716");

// Builds a length-prefixed string: one byte holding the CP1251 byte count, then the bytes. For
// example, "Бюро" gives the byte 4 followed by four bytes, since CP1251 stores each Cyrillic
// letter in one byte. The count is a single byte, so texts must stay under 256 bytes.
QByteArray shortText(const QString& text)
{
    const QByteArray bytes = toCp1251(text);
    return char(bytes.size()) + bytes;
}

} // namespace

// Qt Test case for the loaders of start-up reference data, the language tables, VIN years and
// currency rates; files written by the slots go into m_dir.
class TestReferenceData : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void russianAndUkrainianData();
    void damagedData();
    void institutionEndingInBlank();
    void expertListStopsAtFirstEmptyName();
    void translateText_data();
    void translateText();
    void translateListAndMissingFile();
    void uiTextTable();
    void startupReading();
    void equipmentGoesWithTheBulletin_data();
    void equipmentGoesWithTheBulletin();
    void dictionary();
    void vinYears_data();
    void vinYears();
    void readRate_data();
    void readRate();
    void ratesFile();

private:
    // One temporary folder for the whole run, removed when the test object is destroyed; several
    // slots write into it and damagedData overwrites damaged.dat twice.
    QTemporaryDir m_dir;
};

// Qt Test calls this after every test function; resetting the seams keeps state set by one test
// from reaching the next.
void TestReferenceData::cleanup()
{
    test::ResetTestSeams();
}

void TestReferenceData::russianAndUkrainianData()
{
    ReferenceData ref;
    // Starts true so that the check below proves the loader wrote false rather than leaving the
    // flag untouched.
    bool ukr = true;
    QCOMPARE(LoadReferenceData(test::programDir() + QStringLiteral("/data/data.dat"), kDataKey, ref, &ukr),
             ReferenceLoad::Ok);
    QVERIFY(!ukr);
    QVERIFY(ref.InstitutionName.str().contains(QStringLiteral("«Мерида»")));
    QCOMPARE(ref.ExpertTable[1].FullName.str(), QStringLiteral("Коваленко Игорь Петрович"));
    QCOMPARE(ref.ExpertTable[3].ShortName.str(), QStringLiteral("С.Н. Бондаренко"));
    QVERIFY(ref.ExpertTable[1].Paragraph.endsWith(QStringLiteral("года.\r\n")));
    // Stream names are numbered from 1 (ExpF1 fills slot 1), so slot 0 stays empty.
    QVERIFY(ref.ExpertTable[0].FullName.isEmpty());
    // ExpertNames gathers names from slot 1 up to the first empty one; this file yields three.
    QCOMPARE(ExpertNames(ref.ExpertTable).size(), 3);

    // The same ref and flag are reused, so the Ukrainian file must overwrite both the language
    // flag and the paragraphs.
    QCOMPARE(LoadReferenceData(test::demoProgramDir(true) + QStringLiteral("/data/data.dat"), kDataKey, ref, &ukr),
             ReferenceLoad::Ok);
    QVERIFY(ukr);
    QVERIFY(ref.ExpertTable[2].Paragraph.contains(QStringLiteral("доручено")));
}

void TestReferenceData::damagedData()
{
    ReferenceData ref;
    bool ukr = false;
    // A file that does not exist is reported as Missing, not Corrupt.
    QCOMPARE(LoadReferenceData(m_dir.filePath(QStringLiteral("none.dat")), kDataKey, ref, &ukr),
             ReferenceLoad::Missing);

    // A file that is not a container: the defaults stay.
    ref.InstitutionName = QStringLiteral("before");
    const QString junk = m_dir.filePath(QStringLiteral("junk.dat"));
    test::writeFile(junk, "&*this is not a container");
    QCOMPARE(LoadReferenceData(junk, kDataKey, ref, &ukr), ReferenceLoad::Corrupt);
    // Corrupt leaves ref exactly as it was, so a caller keeps its earlier values.
    QCOMPARE(ref.InstitutionName.str(), QStringLiteral("before"));

    // Missing and empty expert streams read as empty; the language byte is read on its own.
    NamedStreams s;
    // Encrypted with the same key the loader receives, so only the stream contents are damaged,
    // not the container.
    s.Encrypted = true;
    s.Key = kDataKey;
    // An empty Osn01 gives an empty institution name, which replaces the earlier "before".
    s.AddStream(QStringLiteral("Osn01"), QByteArray());
    s.AddStream(QStringLiteral("ExpF1"), shortText(QStringLiteral("Первый Эксперт")));
    // The loader keeps the five bytes that are there, as the ShortName check below shows.
    s.AddStream(QStringLiteral("ExpS1"), QByteArray("\x20short", 6)); // declares more than it holds
    // A single byte of value 1 in the Ukr stream sets the language flag to true.
    s.AddStream(QStringLiteral("Ukr"), QByteArray(1, '\1'));
    const QString damaged = m_dir.filePath(QStringLiteral("damaged.dat"));
    QVERIFY(s.SaveToFile(damaged));
    QCOMPARE(LoadReferenceData(damaged, kDataKey, ref, &ukr), ReferenceLoad::Ok);
    QVERIFY(ukr);
    QCOMPARE(ref.InstitutionName.str(), QString());
    QCOMPARE(ref.ExpertTable[1].FullName.str(), QStringLiteral("Первый Эксперт"));
    QCOMPARE(ref.ExpertTable[1].ShortName.str(), QStringLiteral("short"));
    // There is no ExpM1 stream, so the paragraph stays empty instead of getting the line break
    // that ExpM4 gets in expertListStopsAtFirstEmptyName.
    QCOMPARE(ref.ExpertTable[1].Paragraph, QString());
    // Slot 2 has no streams at all and reads as empty.
    QCOMPARE(ref.ExpertTable[2].FullName.str(), QString());

    // Without the language stream the program is Russian.
    NamedStreams noLanguage;
    noLanguage.AddStream(QStringLiteral("Osn01"), shortText(QStringLiteral("Бюро")));
    // Saving over damaged.dat replaces the earlier container, so the Ukr stream is gone.
    QVERIFY(noLanguage.SaveToFile(damaged));
    QCOMPARE(LoadReferenceData(damaged, kDataKey, ref, &ukr), ReferenceLoad::Ok);
    // ukr was true after the previous load, so this check shows that a missing Ukr stream resets
    // the flag.
    QVERIFY(!ukr);
    QCOMPARE(ref.InstitutionName.str(), QStringLiteral("Бюро"));
}

void TestReferenceData::institutionEndingInBlank()
{
    ReferenceData ref;
    NamedStreams s;
    s.AddStream(QStringLiteral("Osn01"), shortText(QStringLiteral("ООО «Эксперт» ")));
    const QString path = m_dir.filePath(QStringLiteral("blank.dat"));
    QVERIFY(s.SaveToFile(path));
    bool ukr = false;
    QCOMPARE(LoadReferenceData(path, kDataKey, ref, &ukr), ReferenceLoad::Ok);
    QCOMPARE(ref.InstitutionName.str(),
             QStringLiteral("ООО «Эксперт» ")); // the blank is kept: it means "no preposition"
}

void TestReferenceData::expertListStopsAtFirstEmptyName()
{
    ReferenceData ref;
    NamedStreams s;
    s.AddStream(QStringLiteral("ExpF1"), shortText(QStringLiteral("Один")));
    s.AddStream(QStringLiteral("ExpF2"), shortText(QStringLiteral("Два")));
    // There is no ExpF3, so ExpertNames stops after slot 2 even though slot 4 is filled and still
    // loaded.
    s.AddStream(QStringLiteral("ExpF4"), shortText(QStringLiteral("Четыре")));
    // The paragraph stream is raw CP1251 without a length byte; the loader appends a final CRLF,
    // as the last check shows.
    s.AddStream(QStringLiteral("ExpM4"), toCp1251(u"строка 1\r\nстрока 2"));
    const QString path = m_dir.filePath(QStringLiteral("experts.dat"));
    QVERIFY(s.SaveToFile(path));
    bool ukr = false;
    QCOMPARE(LoadReferenceData(path, kDataKey, ref, &ukr), ReferenceLoad::Ok);
    QCOMPARE(ExpertNames(ref.ExpertTable), (QStringList{"Один", "Два"}));
    QCOMPARE(ref.ExpertTable[4].FullName.str(), QStringLiteral("Четыре"));
    QCOMPARE(ref.ExpertTable[4].Paragraph, QStringLiteral("строка 1\r\nстрока 2\r\n"));
}

void TestReferenceData::translateText_data()
{
    // Each row gives LanguageLoader option flags as an int, an input text and its expected
    // translation against the table that translateText loads.
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    const int trim = LanguageLoader::lofTrimSpaces;
    const int partial = LanguageLoader::lofPartialReplace;
    // Whole lines are sorted: "Машина грузовая=..." (a blank after the word) comes before "Машина=...".
    QTest::newRow("partial, sorted order") << partial << "Машина грузовая и Машина"
                                           << "Машина вантажна и Машина";
    // Partial replacement compares case exactly, so lower-case "машина" is left as it is.
    QTest::newRow("partial is case-sensitive") << partial << "машина"
                                               << "машина";
    // Without lofPartialReplace, the whole text must equal a left side, compared ignoring case;
    // the stored right side is returned.
    QTest::newRow("exact ignores case") << 0 << "МАШИНА"
                                        << "Машина";
    // The text starts with a left side but is not one as a whole, so it comes back unchanged.
    QTest::newRow("exact whole text only") << 0 << "Машина легковая"
                                           << "Машина легковая";
    // Trimming strips spaces, tabs and CR at both ends even when no pair matches.
    QTest::newRow("trim without pair") << trim << "  \tнет пары \r"
                                       << "нет пары";
    // Trimming runs before the lookup, so "Цвет" then matches exactly.
    QTest::newRow("trim then exact") << trim << "  Цвет "
                                     << "Колір";
    // Without the trim option, the leading blank prevents the exact match.
    QTest::newRow("untrimmed exact misses") << 0 << " Цвет"
                                            << " Цвет";
    // A blank input trims to empty and stays empty with both options set.
    QTest::newRow("empty") << (trim | partial) << "   "
                           << "";
    // Partial replacement replaces every occurrence, not only the first.
    QTest::newRow("partial every occurrence") << partial << "Цвет, Цвет"
                                              << "Колір, Колір";
}

void TestReferenceData::translateText()
{
    QFETCH(int, options);
    QFETCH(QString, text);
    QFETCH(QString, result);
    // Options is built from the row's int, so rows can combine flags with |.
    LanguageLoader loader{LanguageLoader::Options(options)};
    // Pairs are CRLF-separated CP1251 lines in "left=right" form; the last line has no "=", and
    // every row must still pass with it present.
    loader.loadText(toCp1251(u"Цвет=Колір\r\nМашина=Машина\r\nМашина грузовая=Машина вантажна\r\nбез знака\r\n"));
    QCOMPARE(loader.TranslateText(text), result);
}

void TestReferenceData::translateListAndMissingFile()
{
    const QString path = m_dir.filePath(QStringLiteral("list.lng"));
    // Written in the same CP1251, CRLF, "left=right" form that translateText passes to loadText.
    test::writeFile(path, toCp1251(u"ВАЗ=ВАЗ\r\nлегковой=легковий\r\nлегковой автомобиль=легковий автомобіль\r\n"
                                   u"грузовой автомобиль=вантажний автомобіль\r\nгрузовой=вантажний\r\n"));
    QStringList list = {QStringLiteral("легковой автомобиль ВАЗ"), QStringLiteral("грузовой")};
    LanguageLoader loader(LanguageLoader::lofPartialReplace);
    // Each entry of list is translated in place with partial replacement.
    QVERIFY(loader.TranslateList(list, path));
    // In file order "легковой" would go first and spoil the longer pair; sorted, the longer pair goes first.
    QCOMPARE(list, (QStringList{"легковий автомобіль ВАЗ", "вантажний"}));
    QStringList untouched = {QStringLiteral("текст")};
    // A missing file makes TranslateList return false and leaves the list unchanged.
    QVERIFY(!loader.TranslateList(untouched, m_dir.filePath(QStringLiteral("missing.lng"))));
    QCOMPARE(untouched, QStringList{QStringLiteral("текст")});
}

void TestReferenceData::uiTextTable()
{
    UiTextTable table;
    QVERIFY(table.load(test::programDir() + QStringLiteral("/data/02.dat"), kDictionaryKey));
    QCOMPARE(table.line(1, QStringLiteral("Новое")), QStringLiteral("Нове"));
    QCOMPARE(table.line(7, QStringLiteral("x")), QStringLiteral("#7"));             // a line without a role shows
    QCOMPARE(table.line(100000, QStringLiteral("Новое")), QStringLiteral("Новое")); // beyond the end: Russian
    // The loaded table must hold more lines than kBaseInspection.
    QVERIFY(table.size() > kBaseInspection);
    // load returns false for a key that does not open the file.
    QVERIFY(!table.load(test::programDir() + QStringLiteral("/data/02.dat"), kDataKey)); // wrong key
}

// What start-up reads, as one routine over a fresh run: the Ukrainian program folder gives the language, the
// dictionary, the text table and the bulletin; a folder without "data\\data.dat" stops it.
void TestReferenceData::startupReading()
{
    const test::MessageLanguage ukrainian(true);
    const QString ukrFolder = test::demoProgramDir(true);
    // The user root lies inside m_dir, away from any real user folder.
    ProgramPaths::setRoots(ukrFolder, m_dir.filePath(QStringLiteral("user")));
    RunState run;
    QString error;
    QVERIFY2(LoadRunSettings(run.Settings, &error), qPrintable(error));
    QList<int> steps;
    // The callback records each progress position reported by LoadReference; the expected list
    // fixes both the count and the order of the steps.
    const QList<StartupMessage> messages = LoadReference(run, true, [&](int position) { steps << position; });
    // value(0) yields a default message on an empty list, so building the failure text never
    // indexes past the end.
    QVERIFY2(messages.isEmpty(), qPrintable(messages.value(0).text));
    QCOMPARE(steps, (QList<int>{15, 20, 30}));
    QVERIFY(run.Settings.Ukr);
    QVERIFY(run.Reference.InstitutionName.str().contains(QStringLiteral("«Меріда»")));
    QVERIFY(run.Reference.Dictionary.contains(QStringLiteral("Рыночная стоимость==Ринкова вартість")));
    QCOMPARE(run.Reference.Texts.line(1, QStringLiteral("Новое")), QStringLiteral("Нове"));
    QVERIFY(!run.Reference.Bulletin.groups().Passenger.isEmpty());
    QVERIFY(run.Reference.Bulletin.groups().Load.Loaded);
    // Start-up also fills the case state, including a positive USD rate and a Question.aiTag of 1.
    QVERIFY(run.Case.state().CurrencyRates.USD > 0);
    QCOMPARE(run.Case.state().Question.aiTag, 1);

    // Another folder: without data.dat start-up stops at once.
    ProgramPaths::setRoots(m_dir.filePath(QStringLiteral("empty")), m_dir.filePath(QStringLiteral("user")));
    RunState bare;
    // Settings are copied from the first run, so only the missing data.dat differs.
    bare.Settings = run.Settings;
    const QList<StartupMessage> stop = LoadReference(bare, true);
    QCOMPARE(stop.size(), 1);
    QCOMPARE(stop[0].kind, StartupMessage::Kind::Fatal);
    // The fatal stop comes before the bulletin is read, so its groups stay empty.
    QVERIFY(bare.Reference.Bulletin.groups().Passenger.isEmpty());
}

// However start-up reads the bulletin, the equipment file is read with it; in Ukrainian the new-vehicle groups keep
// the file's Russian lines beside the translated ones.
void TestReferenceData::equipmentGoesWithTheBulletin_data()
{
    // Holds a BulletinLoading value as an int; the test casts it back.
    QTest::addColumn<int>("loading");
    QTest::addColumn<bool>("read");
    QTest::newRow("at once") << int(BulletinLoading::AtOnce) << true;
    QTest::newRow("on a worker") << int(BulletinLoading::OnWorker) << true;
    // With None the bulletin is not read, and neither is the equipment file.
    QTest::newRow("none") << int(BulletinLoading::None) << false;
}

void TestReferenceData::equipmentGoesWithTheBulletin()
{
    QFETCH(int, loading);
    QFETCH(bool, read);
    const test::MessageLanguage ukrainian(true);
    test::useDemoProgram(true, m_dir.filePath(QStringLiteral("user")));
    RunState run;
    QString error;
    QVERIFY2(LoadRunSettings(run.Settings, &error), qPrintable(error));
    const QList<StartupMessage> messages = LoadReference(run, BulletinLoading(loading));
    QVERIFY2(messages.isEmpty(), qPrintable(messages.value(0).text));
    const BulletinGroups& groups = run.Reference.Bulletin.groups();
    // Equipment groups are present exactly when the bulletin is read.
    QCOMPARE(!run.Reference.Equipment.Groups.isEmpty(), read);
    // The Russian and translated new-vehicle lists keep the same length in every mode, including
    // when both are empty.
    QCOMPARE(groups.NewVehiclesRussian.size(), groups.NewVehicles.size());
    if (read) {
        QVERIFY(groups.NewVehicles.size() > 3);
        // Entry 3 shows that the translated list and the Russian list line up index by index.
        QCOMPARE(groups.NewVehicles[3].at(0), QStringLiteral("Інші марки"));
        QCOMPARE(groups.NewVehiclesRussian[3].at(0), QStringLiteral("Прочие марки"));
    }
}

void TestReferenceData::dictionary()
{
    QStringList lines;
    // Fills lines with entries in "Russian==Ukrainian" form read with the dictionary key.
    QVERIFY(LoadDictionary(test::programDir() + QStringLiteral("/data/RusUkr.dat"), kDictionaryKey, &lines));
    QVERIFY(lines.contains(QStringLiteral("Рыночная стоимость==Ринкова вартість")));
    QVERIFY(!LoadDictionary(m_dir.filePath(QStringLiteral("none.dat")), kDictionaryKey, &lines));
}

void TestReferenceData::vinYears_data()
{
    QTest::addColumn<QString>("vin");
    QTest::addColumn<int>("year");
    // The tenth character is the model-year code: here it is "B", which VINyear.txt maps to 2011.
    QTest::newRow("B") << "WVWZZZ1JZBW000001" << 2011;
    // The letter code is matched regardless of case.
    QTest::newRow("lower case") << "wvwzzz1jzbw000001" << 2011;
    // The tenth character is the digit '6', which gives 2006.
    QTest::newRow("digit") << "XTA21099063000001" << 2006;
    // Fewer than ten characters give no year, shown as -1.
    QTest::newRow("short") << "XTA21099" << -1;
    // The tenth character 'Q' has no entry in the table, so no year is returned.
    QTest::newRow("unknown") << "XTA210990Q3000001" << -1;
}

void TestReferenceData::vinYears()
{
    QFETCH(QString, vin);
    QFETCH(int, year);
    VinYearTable table;
    QVERIFY(table.load(test::programDir() + QStringLiteral("/data/VINyear.txt")));
    // value_or(-1) turns an empty optional into the -1 used by the rows.
    QCOMPARE(table.yearOfVin(vin).value_or(-1), year);
}

void TestReferenceData::readRate_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("rate");
    // The number ends at the ';' that follows it.
    QTest::newRow("plain") << QByteArray("USD:7.99; Доллар") << 7.99;
    // A comma is accepted as the decimal separator.
    QTest::newRow("decimal comma") << QByteArray("USD:7,99") << 7.99;
    // The number ends at the blank, so the 9 after "//" is never read.
    QTest::newRow("comment //") << QByteArray("USD:8.1 // 9") << 8.1;
    // The key is found in the middle of a later line, the blank after it is skipped, and the CR
    // ends the number.
    QTest::newRow("key inside a line") << QByteArray("; old\r\nrate USD: 5.5\r\n") << 5.5;
    QTest::newRow("missing") << QByteArray("EURO:11") << 0.0;
    // Trailing garbage makes the whole value 0, not the 7.9 that could be parsed from the start.
    QTest::newRow("not a number") << QByteArray("USD:7.9x") << 0.0;
    QTest::newRow("two points") << QByteArray("USD:7.9.9") << 0.0;
    // A key with nothing after it gives 0, the same as a missing key.
    QTest::newRow("nothing after the key") << QByteArray("USD:") << 0.0;
}

void TestReferenceData::readRate()
{
    QFETCH(QByteArray, text);
    QFETCH(double, rate);
    QCOMPARE(ReadRate(text, "USD:"), rate);
}

void TestReferenceData::ratesFile()
{
    // Rates in field order USD, DM, RR, EURO, as the checks below read them back.
    CurrencyTable rates{8, 5.7347, 0.2735, 11.2157891};
    const QByteArray text = CurrencyRatesText(rates);
    QVERIFY(text.startsWith("; "));
    // A whole rate is written without a fractional part.
    QVERIFY(text.contains("USD:8; "));
    // Written with six decimals: 11.2157891 becomes 11.215789, the value read back below.
    QVERIFY(text.contains("EURO:11.215789; "));
    // The currency name after each entry is encoded in CP866. "USD:8; " is 7 bytes long, so the
    // next ten bytes are the ten-letter name.
    QCOMPARE(fromCp866(text.mid(text.indexOf("USD:8; ") + 7, 10)), QStringLiteral("Доллар США"));
    const QString path = m_dir.filePath(QStringLiteral("data/valuta.txt"));
    QVERIFY(SaveCurrencyRates(path, rates));
    CurrencyTable back;
    QVERIFY(LoadCurrencyRates(path, back));
    QCOMPARE(back.USD, 8.0);
    QCOMPARE(back.DM, 5.7347);
    QCOMPARE(back.RR, 0.2735);
    QCOMPARE(back.EURO, 11.215789);
    // Trailing zeros are dropped: 7.85 prints as is, and 0 prints as "0".
    QCOMPARE(FormatRate(7.85), QStringLiteral("7.85"));
    QCOMPARE(FormatRate(0), QStringLiteral("0"));
    QVERIFY(RatesSummary(rates).startsWith(QStringLiteral("Курсы валют:\nДоллар США - 8\nМарка Германии - 5.7347\n")));
    QVERIFY(!LoadCurrencyRates(m_dir.filePath(QStringLiteral("none.txt")), back));
    // Index 0 yields 1.0 whatever the table holds; index 2 yields the EURO field.
    QCOMPARE(RateOfCurrency(rates, 0), 1.0);
    QCOMPARE(RateOfCurrency(rates, 2), rates.EURO);
    // The currency names in both languages; a name kept by a case of either language finds its index.
    QCOMPARE(CurrencyNames(true)[1], QStringLiteral("доларів США"));
    QCOMPARE(CurrencyNames(false)[1], QStringLiteral("долларов США"));
    for (const bool ukr : {false, true}) {
        const QStringList names = CurrencyNames(ukr);
        QCOMPARE(names.size(), 4);
        for (int i = 0; i < names.size(); ++i) {
            // Each of the four names maps back to its own index, whichever language list it came
            // from.
            QCOMPARE(CurrencyIndexOfName(names[i]), i);
        }
    }
    // Only the stored forms are recognised; the Latin "euro" is not one of them.
    QCOMPARE(CurrencyIndexOfName(QStringLiteral("euro")), -1);
}

QTEST_GUILESS_MAIN(TestReferenceData)
#include "tst_reference_data.moc"
