// Tests of case files: the case text line by line, every layout generation, the round trip, broken files,
// the proposed file name, and the fixtures read by an independent reader with Debian's lhasa.
#include "case/case_file.h"
#include "valuation/market_value.h"
#include "container/blowfish.h"
#include "container/named_streams.h"
#include "case/case_extras.h"
#include "case/case_photos.h"
#include "support/test_support.h"
#include "text/codepage.h"
#include "text/dates.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace qvx;

namespace {

const QString kKey = QStringLiteral("7316495082QZMWRKTBX");

QString fixture(const QString& name)
{
    return qEnvironmentVariable("QVX_BUILT_TEST_DATA") + QStringLiteral("/cases/") + name;
}

double day(int y, int m, int d)
{
    return DaysFromDate(QDate(y, m, d));
}

// A case with every saved value away from its default.
CaseState fullCase()
{
    CaseState c;
    c.ai_AktN = QStringLiteral("77/2010");
    c.ai_Sostav = day(2010, 3, 15);
    c.ai_Postup = day(2010, 3, 5);
    c.ai_Zayava = QStringLiteral("письмо");
    c.ai_Terpila = QStringLiteral("Киевский районный суд г. Харькова");
    c.ai_Expert = 2;
    c.ai_Uk178 = true;
    c.ai_Litra = 0x41;
    c.pph = 254;
    c.kat0i = QStringLiteral("квадроцикл");
    c.kat0r = QStringLiteral("квадроцикла");
    c.kat11 = QStringLiteral("квадроцикл");
    c.Osvech = QStringLiteral("искусственном");
    c.vsutok = QStringLiteral("темное");
    c.territo = QStringLiteral("на стоянке");
    c.prisut = QStringLiteral("владелец");
    c.osmotr_ins = false;
    c.CurrencyRates = CurrencyTable{7.9898, 5.7347, 0.2735, 11.2157};
    c.bi00 = 1;
    c.bi01 = 4;
    c.bi02 = 2;
    c.bi03 = 7;
    c.bi04 = true;
    c.aitKuz = QStringLiteral("хетчбек");
    c.aiFullYear = 6;
    c.aiFullMonth = 4.25;
    c.LiteratureShort = {QStringLiteral("Методика"), QStringLiteral("Бюллетень")};
    c.LiteratureFull = {QStringLiteral("Методика, 2009"), QStringLiteral("Бюллетень № 60")};
    VehicleRecord& t = c.Vehicle;
    t.aiTag = 1;
    t.aiKategoria = 11;
    t.aiBulet = true;
    t.aiMarka = QStringLiteral("ВАЗ 21099 «Спутник»");
    t.aiDvigok = 1;
    t.aiV_dv = 1499;
    t.aiVes = 1400;
    t.aiGruz = 500;
    t.aiOtech = 1;
    t.aiColor = QStringLiteral("синий");
    t.aiGosNomer = QStringLiteral("АХ 1234 ВК");
    t.aiGodVyp = 2004;
    t.aiKuzov = 1;
    t.aiVin = QStringLiteral("XTA21099043456789");
    t.aiPlecho = 1;
    t.aiNomDv = QStringLiteral("2111-1234567");
    t.aiNomSh = QStringLiteral("ш123");
    t.aiNomRa = QStringLiteral("р456");
    t.aiSvReg = 1;
    t.aiTehPas = QStringLiteral("ХАА 123456");
    t.aiVladel = QStringLiteral("Петренко П.П.");
    t.aiAdresVladel = QStringLiteral("г. Харьков, ул. Сумская, 10");
    t.aiPriceBu = 3200;
    QuestionRecord& v = c.Question;
    v.aiTag = 1;
    v.aiVopros = QStringLiteral("Какова рыночная стоимость?\nИ какова утрата товарной стоимости?");
    v.aiNazvaOtcheta = 4;
    v.aiLampYell = true;
    v.aiN_TS = 3;
    v.aiN_Vopr = 1;
    v.aipm = {true, false, true, false, true, false, true, false, true, true};
    v.aiN_prilo = 2;
    v.aiK_zakl = QStringLiteral("77/2010");
    v.aiP_Ot = day(2010, 3, 16);
    v.aiForm = 1;
    v.aiPrice = 123456.78;
    v.aiValuta = 2;
    v.aiExpl = 6;
    v.aiProbeg = 123456;
    v.aiZnach = 1;
    v.aiGodn = 63.4;
    v.aiA = 1.5;
    v.aiAA = 0.25;
    v.aiGk = -12.75;
    v.aiKpr = 0.85;
    v.aiBaz = QStringLiteral("ВАЗ 2109");
    v.aiMzbu = 1500.5;
    v.aiMarked = true;
    v.aiDs = -7;
    v.aiSv1 = 100.1;
    v.aiSv2 = 200.2;
    v.aiSvr = 300.3;
    v.aiUTS = 400.4;
    v.aiKr = 0.97;
    v.aiUTSSo = 100000;
    v.aiUTSme = 10;
    v.aiUTSVR = 25000;
    v.aiUTSRR = 20000;
    v.aiUTSDE = 15000;
    v.aiUTSMa = 5000;
    v.dss.aiCbUp = 5;
    v.dss.aiSedtUp = QStringLiteral("12;6;4;18;30;");
    v.dss.aiCbDown1 = 2;
    v.dss.aiSedtDown1 = QStringLiteral("17;4;5;22;12;10;");
    v.dss.aiCbDown2 = 9;
    v.dss.aiSedtDown2 = QStringLiteral("8;3;16;2;");
    v.dss.aiCbCorrozia = 0x400005;
    v.dss.aiSedtCorrozia = 5.5;
    v.B_Probeg = 102000;
    v.n_probeg = 17000;
    v.dateOsmotr = day(2010, 3, 10);
    v.aiDateReg = day(2004, 5, 20);
    v.aiDateMade = day(2004, 4, 1);
    return c;
}

// The case text of a case file's bytes, and a case file of an older program (no integrity stream) around a case
// text.
QStringList caseTextOf(const QByteArray& file)
{
    NamedStreams s;
    s.Key = kKey;
    if (!s.LoadFromBytes(file)) {
        return {};
    }
    return fromCp1251(s.GetStream(QString::fromLatin1(kStreamCaseText))).split(QStringLiteral("\r\n"));
}

QByteArray olderFile(const QStringList& lines)
{
    NamedStreams s;
    s.Compressed = true;
    s.Encrypted = true;
    s.Key = kKey;
    s.AddStream(QString::fromLatin1(kStreamCaseText), toCp1251(lines.join(QStringLiteral("\r\n"))));
    return s.SaveToBytes();
}

// The line number a refused case text names ("Не читается строка N ..."), or 0.
int refusedLine(const QString& error)
{
    static const QRegularExpression line(QStringLiteral("строка (\\d+) текста"));
    const QRegularExpressionMatch m = line.match(error);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

class TestCaseFiles : public QObject {
    Q_OBJECT

private slots:
    void caseTextLayout();
    void reportValuesSurvive();
    void roundTrip();
    void layout30();
    void layout20WithoutDates();
    void layoutBelow20();
    void brokenFiles_data();
    void brokenFiles();
    void damagedFiles_data();
    void damagedFiles();
    void damagedPhotographsAreLeftOutAndSaid();
    void offersRoundTrip();
    void proposedName_data();
    void proposedName();
    void fixturesReadIndependently_data();
    void fixturesReadIndependently();
    void damagedLinesStopTheReading_data();
    void damagedLinesStopTheReading();
    void everyKeyIsChecked_data();
    void everyKeyIsChecked();
    void everyLayoutAndSampleReads();
};

void TestCaseFiles::caseTextLayout()
{
    const QStringList lines = CaseTextLines(fullCase(), StoredResultsOf(fullCase()));
    QCOMPARE(lines[0], QStringLiteral("aiVERSION :3.0"));
    QCOMPARE(lines[1], QStringLiteral("aiBUILD :432"));
    QCOMPARE(lines[3], QStringLiteral("ai_Sostav :15.03.2010"));
    QCOMPARE(lines[8], QStringLiteral("ai_Uk178 :1"));
    QCOMPARE(lines[24], QStringLiteral("Euro :11.2157"));
    QCOMPARE(lines[25], QString::fromLatin1(kVehicleMarker));
    QCOMPARE(lines[47], QStringLiteral("aiPriceBu :3200"));
    QCOMPARE(lines[52], QStringLiteral("bi04 :1"));
    QCOMPARE(lines[54], QString());
    QCOMPARE(lines[55], QString::fromLatin1(kQuestionMarker));
    // A question over two lines stays on one line of the case text.
    QCOMPARE(lines[57], QStringLiteral("aiVopros :Какова рыночная стоимость? И какова утрата товарной стоимости?"));
    QVERIFY(lines.contains(QStringLiteral("aiKr :0.97")));
    QVERIFY(lines.contains(QStringLiteral("aiGk :-12.75")));
    QVERIFY(lines.contains(QStringLiteral("dss.aiSedtDown2 :8;3;16;2;")));
    const qsizetype reserve = lines.indexOf(QString::fromLatin1(kReserveMarker));
    QVERIFY(reserve > 0);
    QCOMPARE(lines.size() - reserve - 1, 80);
    QCOMPARE(lines[reserve + 1], QStringLiteral("ZapaSS01:"));
    QCOMPARE(lines[reserve + 2], QStringLiteral("ZapaSS02 :"));
    QCOMPARE(lines[reserve + 21], QStringLiteral("ZapaII01 :0"));
    QCOMPARE(lines.last(), QStringLiteral("ZapaDD20 :01.01.2001"));
    QCOMPARE(lines[reserve - 1], QStringLiteral("aiFullMonth :4.25"));
}

// The values the case text has no line for travel in the extra stream; a file without it (an older file)
// gives them as a new case has them, never the values of the case loaded before.
void TestCaseFiles::reportValuesSurvive()
{
    CaseState c = fullCase();
    c.Options.VatNote = true;
    c.Options.SecondExpertApproves = true;
    c.Signers.SecondExpert = 2;
    c.Signers.FirstTitle = QStringLiteral("Эксперт-автотовароведлнинный заголовок");
    c.Sources.PlateKind = 0;
    c.Sources.ValuationDate = day(2011, 8, 15);
    c.Sources.OdometerReadingText = QStringLiteral("96500");
    c.Sources.NewPriceDerivation.Label2 = QStringLiteral("1 x 2 / 3 = 0.67 грн.");
    c.Sources.PresentOptions = {QStringLiteral("Кондиционер : s (серийно)"), QStringLiteral("Люк : 300 (нов. 900)")};
    c.Sources.MissingOptions = {QStringLiteral("Магнитола : 0 (2006)")};
    c.Calc.AnalogDerivedNewPrice = 98765.43;
    c.Sources.PercentageWay = 3;
    c.Sources.PercentageFromTable6 = true;
    c.Sources.AnnualMileageText = QStringLiteral("27000");
    c.Sources.AnnualDeviationText = QStringLiteral("-5000");
    c.Calc.PercentageButton = 14;
    c.Calc.PercentageDopmassa = 3.25;
    c.Calc.MileageDopmassa = 14.5;
    c.Calc.MileageBusCategory = 4;
    c.Vehicle.aiBulletinCategory = 25; // the Гк rules of trucks and buses read it
    // How the year and the displacement were determined, for the research part.
    c.Vehicle.aiYearMethod = kYearByRegistration;
    c.Vehicle.aiYearRegDate = day(2004, 6, 15);
    c.Vehicle.aiYearBasis = QStringLiteral("справки-счета");
    c.Vehicle.aiYearBasisIndex = 1;
    c.Vehicle.aiObDvSposob = kDisplacementByBore;
    c.Vehicle.aiObDvText = {QStringLiteral("1836"),
                            QStringLiteral("81.5"),
                            QStringLiteral("88"),
                            QStringLiteral("4"),
                            QString(),
                            QString(),
                            QStringLiteral("акта\nосмотра")};
    const QByteArray file = CaseFileBytes(c, StoredResultsOf(c), nullptr, kKey);

    CaseState r; // the case loaded before, with values of its own
    r.Options.IntroHeading = true;
    r.Sources.IsContract = true;
    r.Sources.ModificationOptions = {QStringLiteral("Фаркоп : 150 (2006)")};
    r.Question.DsLines = {QStringLiteral("КТС хранилось в гараже&&&5&&&5")};
    r.Question.DsSummary = {QStringLiteral("крыло - коррозия&&&1.5&&&1.5")};
    r.Sources.AnnualDeviationText = QStringLiteral("1");
    r.Calc.MileageBusCategory = 2;
    r.Vehicle.aiYearMethod = kYearByVin;
    r.Vehicle.aiYearBasis = QStringLiteral("7");
    r.Vehicle.aiObDvSposob = kDisplacementByModel;
    QString error;
    QVERIFY2(ReadCaseBytes(file, kKey, false, r, nullptr, &error), qPrintable(error));
    QVERIFY(r.Options.VatNote);
    QVERIFY(r.Options.SecondExpertApproves);
    QVERIFY(!r.Options.IntroHeading);
    QCOMPARE(r.Signers.SecondExpert, 2);
    QCOMPARE(r.Signers.FirstTitle.str(), QStringLiteral("Эксперт-автотовароведлнинный заголовок").left(30));
    QCOMPARE(r.Sources.PlateKind, 0);
    QCOMPARE(r.Sources.ValuationDate, day(2011, 8, 15));
    QCOMPARE(r.Sources.OdometerReadingText, QStringLiteral("96500"));
    QVERIFY(!r.Sources.IsContract);
    QCOMPARE(r.Sources.NewPriceDerivation.Label2, QStringLiteral("1 x 2 / 3 = 0.67 грн."));
    QCOMPARE(r.Sources.PresentOptions, c.Sources.PresentOptions);
    QCOMPARE(r.Sources.MissingOptions, c.Sources.MissingOptions);
    QVERIFY(r.Sources.ModificationOptions.isEmpty());
    QVERIFY(r.Question.DsLines.isEmpty() && r.Question.DsSummary.isEmpty()); // the other vehicle's Дз rows
    QCOMPARE(r.Calc.AnalogDerivedNewPrice, 98765.43);
    QCOMPARE(r.Sources.PercentageWay, 3);
    QVERIFY(r.Sources.PercentageFromTable6);
    QCOMPARE(r.Sources.AnnualDeviationText, QStringLiteral("-5000"));
    QCOMPARE(r.Calc.PercentageDopmassa, 3.25);
    QCOMPARE(r.Calc.MileageBusCategory, 4);
    QCOMPARE(r.Vehicle.aiBulletinCategory, 25);
    QCOMPARE(r.Vehicle.aiYearMethod, int(kYearByRegistration));
    QCOMPARE(r.Vehicle.aiYearRegDate, day(2004, 6, 15));
    QCOMPARE(r.Vehicle.aiYearBasis, QStringLiteral("справки-счета"));
    QCOMPARE(r.Vehicle.aiYearBasisIndex, 1);
    QCOMPARE(r.Vehicle.aiObDvSposob, int(kDisplacementByBore));
    std::array<QString, 7> texts = c.Vehicle.aiObDvText;
    texts[6] = QStringLiteral("акта осмотра"); // a value stays on its line
    QCOMPARE(r.Vehicle.aiObDvText, texts);
    QVERIFY(CaseExtraLines(r).contains(QStringLiteral("year.RegistrationDate :15.06.2004")));
    QCOMPARE(CaseExtraLines(r), CaseExtraLines(c));

    // An older file: no extra stream.
    NamedStreams older;
    older.Key = kKey;
    QVERIFY(older.LoadFromBytes(file));
    NamedStreams trimmed;
    trimmed.Encrypted = true;
    trimmed.Key = kKey;
    for (const QString& name : older.Names()) {
        if (name != QString::fromLatin1(kStreamExtra)) {
            trimmed.AddStream(name, older.GetStream(name));
        }
    }
    QVERIFY2(ReadCaseBytes(trimmed.SaveToBytes(), kKey, false, r, nullptr, &error), qPrintable(error));
    // It was valued when its conclusion was drawn up, not today.
    QCOMPARE(r.Sources.ValuationDate, c.ai_Sostav);
    QVERIFY(c.ai_Sostav != Today());
    CaseState fresh;
    fresh.Sources.ValuationDate = c.ai_Sostav;
    // Formula 1 of the case text: Цн and its currency are the base price's.
    fresh.Vehicle.aiNewPrice = c.Question.aiPrice;
    fresh.Question.aiValuta2 = c.Question.aiValuta;
    QCOMPARE(CaseExtraLines(r), CaseExtraLines(fresh));
    QVERIFY(r.Sources.PresentOptions.isEmpty());
    QCOMPARE(r.Vehicle.aiYearMethod, int(kYearNoDetail));
    QCOMPARE(r.Vehicle.aiYearBasis, QString());
    QCOMPARE(r.Vehicle.aiObDvSposob, int(kDisplacementNoDetail));
    QCOMPARE(r.Vehicle.aiObDvText, fresh.Vehicle.aiObDvText);
    // The registration date is the working default: it counts only for the year taken from the certificate.
    QCOMPARE(r.Vehicle.aiYearRegDate, Today());
}

void TestCaseFiles::roundTrip()
{
    const CaseState c = fullCase();
    const QByteArray document("{\\rtf1 document}");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.exp"));
    QVERIFY(WriteCase(path, c, StoredResultsOf(c), &document, kKey));
    QCOMPARE(test::readFile(path).left(2), QByteArray("&*"));
    CaseState r;
    ReadCaseResult result;
    QString error;
    QVERIFY2(ReadCase(path, kKey, false, r, &result, &error), qPrintable(error));
    QCOMPARE(CaseTextLines(r, StoredResultsOf(r)),
             CaseTextLines(c, StoredResultsOf(c)));     // every value of the case text
    QCOMPARE(r.Question.aiVopros, c.Question.aiVopros); // line breaks of the question kept
    QCOMPARE(r.LiteratureShort, c.LiteratureShort);
    QCOMPARE(r.LiteratureFull, c.LiteratureFull);
    QVERIFY(result.hasDocument);
    QCOMPARE(result.document, document);
    QCOMPARE(CaseExtraLines(r), CaseExtraLines(c));
    QVERIFY(!r.Pending.VehicleDates);
    QCOMPARE(r.Question.aiDateMade, c.Question.aiDateMade);
    QCOMPARE(r.aiFullMonth, 4.25);
    QCOMPARE(r.Question.aipm, c.Question.aipm);
    QVERIFY(r.bi04);

    QVERIFY(!result.hasLastBuild);

    // Without a document there is no "Rich" stream.
    CaseState r2;
    QVERIFY(ReadCaseBytes(CaseFileBytes(c, StoredResultsOf(c), nullptr, kKey), kKey, false, r2, &result, &error));
    QVERIFY(!result.hasDocument);

    // The conclusion as last built goes in a stream of its own, sealed and packed with the others; a case without
    // it is written as before, byte for byte.
    const QByteArray built("{\\rtf1 built}");
    const QByteArray with = CaseFileBytes(c, StoredResultsOf(c), &document, kKey, &built);
    QCOMPARE(CaseFileBytes(c, StoredResultsOf(c), &document, kKey, nullptr),
             CaseFileBytes(c, StoredResultsOf(c), &document, kKey));
    NamedStreams streams;
    streams.Key = kKey;
    QVERIFY(streams.LoadFromBytes(with));
    QVERIFY(streams.Sealed);
    QVERIFY(streams.Compressed);
    QCOMPARE(streams.GetStream(QString::fromLatin1(kStreamLastBuild)), built);
    CaseState r3;
    QVERIFY2(ReadCaseBytes(with, kKey, false, r3, &result, &error), qPrintable(error));
    QVERIFY(result.hasLastBuild);
    QCOMPARE(result.lastBuild, built);
    QCOMPARE(result.document, document);
}

void TestCaseFiles::layout30()
{
    CaseState c;
    ReadCaseResult result;
    QString error;
    QVERIFY2(ReadCase(fixture(QStringLiteral("v30-market.exp")), kKey, false, c, &result, &error), qPrintable(error));
    QCOMPARE(c.ai_AktN.str(), QStringLiteral("12/3,4"));
    QCOMPARE(c.Vehicle.aiMarka.str(), QStringLiteral("ВАЗ 2107"));
    QCOMPARE(c.ai_Postup, day(2010, 3, 5));
    QCOMPARE(c.Question.aiKr, 1.03);
    QCOMPARE(c.Question.aiGk, -2.5);
    QCOMPARE(c.Question.dss.aiCbCorrozia, 6);
    QCOMPARE(c.bi03, 2);
    QVERIFY(c.bi04);
    QCOMPARE(c.Vehicle.aiAdresVladel.str(), QStringLiteral("г. Харьков, ул. Сумская, 10, кв. 5"));
    QCOMPARE(c.aitKuz, QStringLiteral("седан"));
    QCOMPARE(c.Question.aiDateMade, day(2004, 4, 1));
    QCOMPARE(c.aiFullYear, 6);
    QVERIFY(!c.Pending.VehicleDates);
    QVERIFY(result.hasDocument);
    QVERIFY(result.document.startsWith("{\\rtf1"));
    QCOMPARE(c.LiteratureShort.size(), 1);
    AfterCaseLoaded(c);
    QCOMPARE(c.BulletinNormMileage, 17.0);
    QVERIFY(!c.Pending.VehicleDates && !c.Pending.Introduction && !c.Pending.AppendixDate);
    QCOMPARE(ProposedCaseFileName(c), QStringLiteral("12-3-4_ВАЗ 2107_05-03-2010"));
}

void TestCaseFiles::layout20WithoutDates()
{
    // The case open before had dates and a service life of its own.
    CaseState c;
    c.Question.aiDateReg = 1234;
    c.Question.aiDateMade = 5678;
    c.aiFullYear = 9;
    c.aiFullMonth = 1.5;
    c.Pending.VehicleDates = false;
    QString error;
    QVERIFY2(ReadCase(fixture(QStringLiteral("v20-market.exp")), kKey, false, c, nullptr, &error), qPrintable(error));
    QCOMPARE(c.aiVERSION.str(), QStringLiteral("2.0"));
    QCOMPARE(c.Question.n_probeg, 17000.0);
    QCOMPARE(c.Question.dss.aiSedtDown2, QStringLiteral("10;4;15;1.5;"));
    // No dates block: the dates and the service life are a new case's, still to be given by the vehicle window.
    QVERIFY(c.Question.aiDateReg != 1234.0);
    QVERIFY(c.Question.aiDateMade != 5678.0);
    QCOMPARE(c.aiFullYear, 0);
    QCOMPARE(c.aiFullMonth, 0.0);
    QVERIFY(c.Pending.VehicleDates);
}

void TestCaseFiles::layoutBelow20()
{
    CaseState c;
    c.bi01 = 5;
    c.bi02 = 6;
    c.bi04 = true;
    c.Question.n_probeg = 42;
    c.aitKuz = QStringLiteral("купе");
    QString error;
    QVERIFY2(ReadCase(fixture(QStringLiteral("v15-legacy.exp")), kKey, false, c, nullptr, &error), qPrintable(error));
    const DsSettings& d = c.Question.dss;
    QCOMPARE(d.aiCbUp, 5);       // F1 and F3
    QCOMPARE(d.aiCbDown1, 2);    // F8: the second item of the first decrease group
    QCOMPARE(d.aiCbDown2, 5);    // F12 and F14
    QCOMPARE(d.aiCbCorrozia, 5); // F15 and F17
    QCOMPARE(d.aiSedtUp, QStringLiteral("12;6;4;18;30;"));
    QCOMPARE(d.aiSedtDown1, QStringLiteral("17;4;5;22;12;10;"));
    QCOMPARE(d.aiSedtDown2, QStringLiteral("8;3;16;2;"));
    QCOMPARE(d.aiSedtCorrozia, 5.0);
    // The vehicle block ends with aiPriceBu: bi00 reads 0 from the empty line; what the layout lacks is a new
    // case's, not the values of the case open before.
    QCOMPARE(c.bi00, 0);
    QCOMPARE(c.bi01, 0);
    QCOMPARE(c.bi02, 0);
    QVERIFY(!c.bi04);
    QCOMPARE(c.Question.n_probeg, 0.0); // not in this layout
    QCOMPARE(c.aitKuz, QString());
    QCOMPARE(c.Question.aiVopros,
             QStringLiteral("Какова рыночная стоимость автомобиля ВАЗ 2107, гос. номер АХ 1234 ВК?"));
}

void TestCaseFiles::brokenFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    const QByteArray good = test::readFile(fixture(QStringLiteral("v30-market.exp")));
    QTest::newRow("not a container") << QByteArray("{\\rtf1 a document, not a case}") << kKey;
    QTest::newRow("wrong key") << good << QStringLiteral("52817460395281746039");
    QTest::newRow("truncated early") << good.left(40) << kKey;
    QTest::newRow("truncated late") << good.left(good.size() - 9) << kKey;
    QTest::newRow("bad value") << test::readFile(fixture(QStringLiteral("v30-bad-value.exp"))) << kKey;
    NamedStreams noText;
    noText.AddStream(QStringLiteral("Rich"), QByteArray("x"));
    QTest::newRow("no case text") << noText.SaveToBytes() << kKey;
    NamedStreams cut;
    cut.AddStream(QStringLiteral("BigStr"), toCp1251(u"aiVERSION :3.0\r\naiBUILD :432\r\n"));
    QTest::newRow("case text cut short") << cut.SaveToBytes() << kKey;
    // Numbers the case's fields cannot hold do not convert.
    const auto withLine = [](const QString& key, const QString& value) {
        QStringList lines = CaseTextLines(fullCase(), StoredResultsOf(fullCase()));
        for (QString& line : lines) {
            if (line.startsWith(key + QStringLiteral(" :"))) {
                line = key + QStringLiteral(" :") + value;
            }
        }
        NamedStreams s;
        s.AddStream(QStringLiteral("BigStr"), toCp1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        return s.SaveToBytes();
    };
    QTest::newRow("real beyond a double") << withLine(QStringLiteral("aiPrice"), QStringLiteral("1e400")) << kKey;
    QTest::newRow("real not finite") << withLine(QStringLiteral("aiKpr"), QStringLiteral("INF")) << kKey;
    QTest::newRow("integer beyond an int")
        << withLine(QStringLiteral("aiProbeg"), QStringLiteral("2147483648")) << kKey;
}

void TestCaseFiles::brokenFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    // As the load command does it: a copy of the current case, replaced only on success.
    CaseState current = fullCase();
    CaseState copy = current;
    QString error;
    QVERIFY(!ReadCaseBytes(file, key, false, copy, nullptr, &error));
    QVERIFY(error.startsWith(QStringLiteral("Файл не является сохраненным заключением")));
    QCOMPARE(CaseTextLines(current, StoredResultsOf(current)), CaseTextLines(fullCase(), StoredResultsOf(fullCase())));
    CaseState copy2 = current;
    const test::MessageLanguage ukrainian(true);
    QVERIFY(!ReadCaseBytes(file, key, true, copy2, nullptr, &error));
    QVERIFY(error.startsWith(QStringLiteral("Файл не є збереженим висновком")));
}

void TestCaseFiles::damagedFiles_data()
{
    // A change in the plain bytes of a case file as the program writes it: what a salvage still gives.
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<double>("price"); // aiPrice salvaged
    QTest::addColumn<double>("godn");  // aiGodn salvaged (100: passed over, as a new case has it)
    QTest::addColumn<bool>("document");
    QTest::addColumn<bool>("lastBuild"); // the conclusion as last built salvaged
    QTest::newRow("a value that still converts")
        << QByteArray("aiPrice :123456.78") << QByteArray("aiPrice :923456.78") << 923456.78 << 63.4 << true << true;
    QTest::newRow("a value that no longer converts")
        << QByteArray("aiGodn :63.4") << QByteArray("aiGodn :6?.4") << 123456.78 << 100.0 << true << true;
    // A key that no longer reads: its value is passed over, the lines after it still read.
    QTest::newRow("a key that no longer reads")
        << QByteArray("aiGodn :63.4") << QByteArray("aiGodN :63.4") << 123456.78 << 100.0 << true << true;
    QTest::newRow("the document") << QByteArray("{\\rtf1 document}") << QByteArray("{\\rtf1 documenT}") << 123456.78
                                  << 63.4 << false << true;
    QTest::newRow("the last build") << QByteArray("{\\rtf1 built}") << QByteArray("{\\rtf1 builT}") << 123456.78 << 63.4
                                    << true << false;
}

// A case file whose bytes changed after it was written is refused as damaged; salvaged, what still reads is taken:
// the values that convert, the document only when it is whole.
void TestCaseFiles::damagedFiles()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(double, price);
    QFETCH(double, godn);
    QFETCH(bool, document);
    QFETCH(bool, lastBuild);
    const CaseState c = fullCase();
    const QByteArray rtf("{\\rtf1 document}");
    const QByteArray built("{\\rtf1 built}");
    NamedStreams plain;
    plain.Key = kKey;
    QVERIFY(plain.LoadFromBytes(CaseFileBytes(c, StoredResultsOf(c), &rtf, kKey, &built)));
    QVERIFY(plain.Sealed);
    QCOMPARE(plain.integrity(), NamedStreams::Integrity::Intact);
    plain.Compressed = false;
    plain.Encrypted = false;
    QByteArray file = plain.SaveToBytes();
    const qsizetype at = file.indexOf(from);
    QVERIFY(at > 0 && from.size() == to.size());
    file.replace(at, from.size(), to);

    CaseState into = c;
    ReadCaseResult result;
    QString error;
    QVERIFY(!ReadCaseBytes(file, kKey, false, into, &result, &error));
    QVERIFY(result.damaged);
    QVERIFY2(error.startsWith(QStringLiteral("Файл заключения поврежден")), qPrintable(error));

    CaseState salvaged;
    QVERIFY2(ReadCaseBytes(file, kKey, false, salvaged, &result, &error, CaseDamage::Salvage), qPrintable(error));
    QVERIFY(result.damaged);
    QCOMPARE(salvaged.Question.aiPrice, price);
    QCOMPARE(salvaged.Question.aiGodn, godn);
    QCOMPARE(salvaged.Question.aiKpr, c.Question.aiKpr);
    QCOMPARE(salvaged.Vehicle.aiMarka.str(), c.Vehicle.aiMarka.str());
    QCOMPARE(salvaged.LiteratureFull, c.LiteratureFull);
    QCOMPARE(result.hasDocument, document);
    QCOMPARE(result.document, document ? rtf : QByteArray());
    QCOMPARE(result.hasLastBuild, lastBuild);
    QCOMPARE(result.lastBuild, lastBuild ? built : QByteArray());
    QCOMPARE(result.leftOut.contains(QStringLiteral("последняя сборка")), !lastBuild);
}

// A salvage of a case whose photo stream lost one byte: the photographs are left out (a changed JPEG is not the
// photograph taken) and the read says so; the case's values still come.
void TestCaseFiles::damagedPhotographsAreLeftOutAndSaid()
{
    CaseState c = fullCase();
    for (const char* name : {"первая", "вторая"}) {
        CasePhoto p;
        p.jpeg = QByteArray("\xFF\xD8\xFF\xE0 photograph ") + name + QByteArray(200, 'j') + "\xFF\xD9";
        p.width = 40;
        p.height = 30;
        p.caption = QString::fromUtf8(name);
        c.Photos.append(p);
    }
    NamedStreams plain;
    plain.Key = kKey;
    QVERIFY(plain.LoadFromBytes(CaseFileBytes(c, StoredResultsOf(c), nullptr, kKey)));
    plain.Compressed = false;
    plain.Encrypted = false;
    const QByteArray whole = plain.SaveToBytes();
    CaseState read;
    ReadCaseResult result;
    QString error;
    QVERIFY2(ReadCaseBytes(whole, kKey, false, read, &result, &error), qPrintable(error));
    QVERIFY(read.Photos == c.Photos);
    QVERIFY(result.leftOut.isEmpty());

    QByteArray file = whole;
    const qsizetype at = file.indexOf("photograph вторая") + 3;
    QVERIFY(at > 3);
    file[at] = file[at] ^ 0x01;
    QVERIFY(!ReadCaseBytes(file, kKey, false, read, &result, &error));
    QVERIFY(result.damaged);
    CaseState salvaged;
    salvaged.Photos = c.Photos; // whatever the case held before
    QVERIFY2(ReadCaseBytes(file, kKey, false, salvaged, &result, &error, CaseDamage::Salvage), qPrintable(error));
    QVERIFY(salvaged.Photos.isEmpty());
    QCOMPARE(result.leftOut, QStringLiteral("Из поврежденного файла не взяты: фотографии (фототаблица)."));
    QCOMPARE(CaseTextLines(salvaged, StoredResultsOf(salvaged)), CaseTextLines(c, StoredResultsOf(c)));
    const test::MessageLanguage ukrainian(true);
    QVERIFY(ReadCaseBytes(file, kKey, true, salvaged, &result, &error, CaseDamage::Salvage));
    QVERIFY2(result.leftOut.startsWith(QStringLiteral("З пошкодженого файлу не взято")), qPrintable(result.leftOut));
}

// The offers travel in their own stream, texts in UTF-8 whatever they hold, pictures byte for byte; a case without
// them writes no such stream; a changed byte of the stream is a damaged file; New clears them.
void TestCaseFiles::offersRoundTrip()
{
    CaseState c = fullCase();
    const auto streamsOf = [](const QByteArray& file) {
        NamedStreams plain;
        plain.Key = kKey;
        return plain.LoadFromBytes(file) ? plain.Names() : QStringList();
    };
    QVERIFY(!streamsOf(CaseFileBytes(c, StoredResultsOf(c), nullptr, kKey)).contains(QStringLiteral("Offers")));

    SaleOffer a;
    a.source = QStringLiteral("auto.ria\\tab\there");
    a.reference = QStringLiteral("https://example.org/ad?id=1");
    a.date = 45400;
    a.price = 12500.5;
    a.currency = 1;
    a.year = 2016;
    a.mileage = 120.5;
    a.modification = QStringLiteral("1.6 MPI ✓ Київ");
    a.note = QStringLiteral("две\nстроки\r\n");
    a.excluded = true;
    a.reason = QStringLiteral("после ДТП");
    a.picture = QByteArray("\xFF\xD8\xFF\xE0 ad one \n\n") + QByteArray(300, 'p') + "\xFF\xD9";
    a.pictureWidth = 800;
    a.pictureHeight = 600;
    SaleOffer b;
    b.source = QStringLiteral("дилер");
    b.date = 45410;
    b.price = 380000;
    b.year = 2015;
    b.ageConfirmed = true;
    c.Offers.items = {a, b};
    c.Offers.discountPercent = 7.5;
    c.Offers.priceTaken = true;
    const QByteArray file = CaseFileBytes(c, StoredResultsOf(c), nullptr, kKey);
    QVERIFY(streamsOf(file).contains(QStringLiteral("Offers")));
    CaseState read;
    QString error;
    QVERIFY2(ReadCaseBytes(file, kKey, false, read, nullptr, &error), qPrintable(error));
    QVERIFY(read.Offers == c.Offers);

    NamedStreams plain;
    plain.Key = kKey;
    QVERIFY(plain.LoadFromBytes(file));
    plain.Compressed = false;
    plain.Encrypted = false;
    QByteArray damaged = plain.SaveToBytes();
    const qsizetype at = damaged.indexOf("ad one");
    QVERIFY(at > 0);
    damaged[at] = 'A';
    ReadCaseResult result;
    QVERIFY(!ReadCaseBytes(damaged, kKey, false, read, &result, &error));
    QVERIFY(result.damaged);
    CaseState salvaged;
    QVERIFY(ReadCaseBytes(damaged, kKey, false, salvaged, &result, &error, CaseDamage::Salvage));
    QVERIFY(salvaged.Offers.items.isEmpty());
    QVERIFY2(result.leftOut.contains(QStringLiteral("предложения о продаже")), qPrintable(result.leftOut));

    NewCase(read);
    QVERIFY(read.Offers.isEmpty());
}

void TestCaseFiles::proposedName_data()
{
    QTest::addColumn<QString>("act");
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("name");
    QTest::newRow("example") << "12/3,4"
                             << "ВАЗ 2107"
                             << "12-3-4_ВАЗ 2107_05-03-2010";
    QTest::newRow("quotes and dots") << "5\\1"
                                     << "Mercedes \"E.200\""
                                     << "5-1_Mercedes `E-200`_05-03-2010";
    QTest::newRow("control characters") << QStringLiteral("7\t8") << "ЗАЗ"
                                        << "78_ЗАЗ_05-03-2010";
    QTest::newRow("leading dash") << "/12"
                                  << "Opel"
                                  << "12_Opel_05-03-2010";
}

void TestCaseFiles::proposedName()
{
    QFETCH(QString, act);
    QFETCH(QString, make);
    QFETCH(QString, name);
    CaseState c;
    c.ai_AktN = act;
    c.Vehicle.aiMarka = make;
    c.ai_Postup = day(2010, 3, 5);
    QCOMPARE(ProposedCaseFileName(c), name);
    // Very long names are cut; an empty name has a neutral one.
    c.Vehicle.aiMarka = QString(200, u'Ж');
    c.ai_AktN = QString(60, u'1');
    QVERIFY(ProposedCaseFileName(c).toUtf8().size() <= 200);
    CaseState empty;
    empty.ai_Postup = 0;
    QVERIFY(!ProposedCaseFileName(empty).startsWith(u'-'));
}

void TestCaseFiles::fixturesReadIndependently_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("3.0") << "v30-market";
    QTest::newRow("2.0") << "v20-market";
    QTest::newRow("below 2.0") << "v15-legacy";
}

void TestCaseFiles::fixturesReadIndependently()
{
    // The fixtures are real files of the format: deciphered here, their lh5 body decoded by Debian's lhasa,
    // their directory read from the layout tables, and the case text equal to its readable source.
    QFETCH(QString, name);
    const QString lhasa = QStandardPaths::findExecutable(QStringLiteral("lhasa"));
    if (lhasa.isEmpty()) {
        QVX_PEER_MISSING("lhasa is not installed");
    }
    QByteArray body = test::readFile(fixture(name + QStringLiteral(".exp")));
    QCOMPARE(body.left(2), QByteArray("&*"));
    body = body.mid(2);
    QVERIFY(decipherBody(body, kKey.toLatin1()));
    const quint32 size = qFromLittleEndian<quint32>(body.constData());

    QString source = QString::fromUtf8(
        test::readFile(test::testDataDir() + QStringLiteral("/cases/") + name + QStringLiteral(".txt")));
    source.replace(u'\n', QStringLiteral("\r\n"));
    const QByteArray caseText = toCp1251(source);

    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("case.lzh"));
    // The CRC of the directory is not known before it is decoded: take it from lhasa's output, then check it.
    test::writeFile(archive, test::lhaArchive("dir", body.mid(4), size, 0));
    QProcess p;
    p.start(lhasa, {QStringLiteral("pq"), archive});
    QVERIFY(p.waitForFinished(30000));
    const QByteArray directory = p.readAllStandardOutput();
    QCOMPARE(quint32(directory.size()), size);
    test::writeFile(archive, test::lhaArchive("dir", body.mid(4), directory));
    p.start(lhasa, {QStringLiteral("tq"), archive});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0); // the CRC over lhasa's own output agrees

    // Signature, count, entries as name length, name, data length, data.
    QCOMPARE(directory.left(8), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    const qint32 count = qFromLittleEndian<qint32>(directory.constData() + 8);
    qsizetype pos = 12;
    QByteArray bigStr;
    for (qint32 i = 0; i < count; ++i) {
        const quint16 len = qFromLittleEndian<quint16>(directory.constData() + pos);
        const QByteArray streamName = directory.mid(pos + 2, len);
        pos += 2 + len;
        const qint32 dataSize = qFromLittleEndian<qint32>(directory.constData() + pos);
        pos += 4;
        if (streamName == "BigStr") {
            bigStr = directory.mid(pos, dataSize);
        }
        pos += dataSize;
    }
    QCOMPARE(pos, directory.size());
    QCOMPARE(bigStr, caseText);
}

void TestCaseFiles::damagedLinesStopTheReading_data()
{
    // A line of an older file (no integrity stream to tell a change) as it was and as damage left it; the reading
    // stops there with its line number.
    QTest::addColumn<QString>("fixtureName");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("a rate without its colon") << "v20-market"
                                              << "USD :7.9898"
                                              << "USD 7.9898";
    QTest::newRow("a date without its colon") << "v20-market"
                                              << "ai_Postup :05.03.2010"
                                              << "ai_Postup 05.03.2010";
    QTest::newRow("a misspelt key") << "v30-market"
                                    << "aiPrice :3200"
                                    << "aiPrize :3200";
    QTest::newRow("a colon without its space") << "v30-market"
                                               << "aiPrice :3200"
                                               << "aiPrice:3200";
    QTest::newRow("a text's key lost") << "v30-market"
                                       << "aiVin :XTA21070041234567"
                                       << "aiVi :XTA21070041234567";
    QTest::newRow("the vehicle marker damaged") << "v20-market" << QString::fromLatin1(kVehicleMarker)
                                                << QString::fromLatin1(kVehicleMarker).replace(7, 1, u'2');
    QTest::newRow("a line before the question marker") << "v20-market" << QString() << "ZapaSS01 :";
    QTest::newRow("a Дз key of layout 2.0") << "v20-market"
                                            << "dss.aiCbDown1 :2"
                                            << "dss.aiCbDovn1 :2";
    QTest::newRow("an older Дз line without its colon") << "v15-legacy"
                                                        << "R7 :17"
                                                        << "R7 17";
    QTest::newRow("a dates key of layout 3.0") << "v30-market"
                                               << "aiFullYear :6"
                                               << "aiFullYears :6";
}

// Older case files carry no integrity stream: every line is checked against the layout as it is read, and the
// first one that is not what its place expects stops the reading with its number, the case untouched.
void TestCaseFiles::damagedLinesStopTheReading()
{
    QFETCH(QString, fixtureName);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QStringList lines = caseTextOf(test::readFile(fixture(fixtureName + QStringLiteral(".exp"))));
    QVERIFY(lines.size() > 100);
    // The file as written reads.
    CaseState c;
    QString error;
    QVERIFY2(ReadCaseBytes(olderFile(lines), kKey, false, c, nullptr, &error), qPrintable(error));
    const qsizetype at = lines.indexOf(from);
    QVERIFY(at > 0);
    lines[at] = to;
    CaseState current = fullCase();
    QVERIFY(!ReadCaseBytes(olderFile(lines), kKey, false, current, nullptr, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Файл не является сохраненным заключением")), qPrintable(error));
    QCOMPARE(refusedLine(error), int(at + 1));
    QVERIFY2(error.contains(to.left(40)), qPrintable(error));
}

void TestCaseFiles::everyKeyIsChecked_data()
{
    QTest::addColumn<QString>("fixtureName");
    QTest::newRow("3.0") << "v30-market";
    QTest::newRow("2.0") << "v20-market";
    QTest::newRow("below 2.0") << "v15-legacy";
}

// Any one key of the case text changed by a letter, or any one value line left without its " :", is refused at
// that line: no line is read by its place alone. (The older Дз lines are read by place: their keys are not part
// of the layout, only their " :".)
void TestCaseFiles::everyKeyIsChecked()
{
    QFETCH(QString, fixtureName);
    const QStringList lines = caseTextOf(test::readFile(fixture(fixtureName + QStringLiteral(".exp"))));
    const qsizetype reserve = lines.indexOf(QString::fromLatin1(kReserveMarker));
    QVERIFY(reserve > 100);
    static const QRegularExpression legacyKey(QStringLiteral("^[FR][0-9]+ :"));
    for (qsizetype i = 0; i < reserve; ++i) {
        const qsizetype separator = lines[i].indexOf(QStringLiteral(" :"));
        if (separator <= 0) {
            continue; // a marker or the empty line
        }
        QStringList changed = lines;
        changed[i].remove(separator, 1); // "key:value"
        QStringList misspelt = lines;
        misspelt[i][separator - 1] = misspelt[i][separator - 1] == u'x' ? u'y' : u'x';
        QList<QStringList> damages{changed};
        if (!legacyKey.match(lines[i]).hasMatch()) {
            damages << misspelt;
        }
        for (const QStringList& damaged : damages) {
            CaseState c;
            QString error;
            QVERIFY2(!ReadCaseBytes(olderFile(damaged), kKey, false, c, nullptr, &error), qPrintable(damaged[i]));
            QCOMPARE(refusedLine(error), int(i + 1));
        }
    }
}

// Every case file the program writes reads back, and so do the fixtures of every layout generation and the sample
// cases the program comes with.
void TestCaseFiles::everyLayoutAndSampleReads()
{
    QStringList files;
    for (const char* name : {"v30-market.exp", "v20-market.exp", "v15-legacy.exp"}) {
        files << fixture(QString::fromLatin1(name));
    }
    const QDir samples(test::programDir() + QStringLiteral("/ARC"));
    const QStringList sampleNames = samples.entryList({QStringLiteral("*.exp")}, QDir::Files, QDir::Name);
    // As many as the reference data's manifest packs.
    const QString manifest =
        QString::fromUtf8(test::readFile(test::testDataDir() + QStringLiteral("/../../refdata/manifest.txt")));
    QCOMPARE(sampleNames.size(), manifest.count(QStringLiteral("\ncase ARC/")));
    QVERIFY(sampleNames.size() >= 5);
    for (const QString& name : sampleNames) {
        files << samples.filePath(name);
    }
    for (const QString& path : files) {
        CaseState c;
        ReadCaseResult result;
        QString error;
        QVERIFY2(ReadCase(path, kKey, false, c, &result, &error), qPrintable(path + u' ' + error));
        // Written again by the program, it reads to the same values.
        CaseState again;
        QVERIFY2(
            ReadCaseBytes(CaseFileBytes(c, StoredResultsOf(c), nullptr, kKey), kKey, false, again, nullptr, &error),
            qPrintable(path + u' ' + error));
        QCOMPARE(CaseTextLines(again, StoredResultsOf(again)), CaseTextLines(c, StoredResultsOf(c)));
    }
}

QTEST_GUILESS_MAIN(TestCaseFiles)
#include "tst_case_files.moc"
