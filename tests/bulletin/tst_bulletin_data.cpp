// Tests of the bulletin data: the record syntax, year rows and mileage, the group files with broken records,
// the details of a record, the price sheet's table and the packed demo bulletin.
#include "bulletin/bulletin_data.h"
#include "bulletin/bulletin_groups.h"
#include "bulletin/bulletin_record.h"
#include "bulletin/equipment.h"
#include "case/report_sources.h"
#include "language/translation_table.h"
#include "platform/container_keys.h"
#include "platform/program_paths.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/codepage.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

namespace {

// A complete record: Corolla with two years, class 1, a modification list.
const QString kRecord =
    QStringLiteral("(Corolla 1.6)(1)(1 598)(1230)(1760)(15)(ZZE121)(110)(81,5)(4)(C)(П)()(20)(11)"
                   "{5W-30}{75W-90}{ATF}{G12}{Toyota Corolla}{0.95}(2005)(12345);(2010)(1235)&&&(ABS, AC)!(22100)#(1)");

// Every occurrence of from is replaced, so each row picks a text that occurs once in kRecord, such
// as "(1760)(15)" for field 6.
QString replaced(const QString& from, const QString& to)
{
    return QString(kRecord).replace(from, to);
}

// A record with the given header fields for the group tests: model name and F15.
QString record(const QString& model, const QString& f15 = QStringLiteral("11"),
               const QString& f11 = QStringLiteral("C"))
{
    // The arguments fill %1 with the model, %2 with field 15 and %3 with field 11, the body code;
    // the fixed fields give "2KB" as field 7, 1460 kg, a norm of 20, 105 hp, 77 kW and 4
    // cylinders.
    return QStringLiteral("(%1)(2)(1 896)(1460)(2180)(20)(2KB)(105)(77)(4)(%3)(П)()(0)(%2)").arg(model, f15, f11);
}

// The rest of a record after field 15: six brace fields with "Analog" as B5, the years 2009 and
// 2011 at 10000 and 12000, no modifications, reduced price "-" and class 2. The group files carry
// it as a record's second line.
const QString kRecordTail = QStringLiteral("{a}{b}{c}{d}{Analog}{1}(2009)(10000);(2011)(12000)&&&!(-)#(2)");

} // namespace

// Each slot tests a free function or BulletinData on text built in memory; only the two
// packed-bulletin slots read the demo program's files, and cleanup resets the test seams after
// every slot.
class TestBulletinData : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void recordSyntax_data();
    void recordSyntax();
    void remarkSegment();
    void yearRows_data();
    void yearRows();
    void bulletinMileage_data();
    void bulletinMileage();
    void codeTables();
    void usedVehicleFile();
    void brokenRecordsAreCountedAndSkipped();
    void newVehicleFile();
    void translatedGroups();
    void details_data();
    void details();
    void recordWithoutYears();
    void priceSheetTable();
    void optionValue_data();
    void optionValue();
    void optionCurrentValue();
    void packedDemoBulletin();
    void packedUkrainianBulletin();
};

void TestBulletinData::cleanup()
{
    test::ResetTestSeams();
}

void TestBulletinData::recordSyntax_data()
{
    // Each row gives the text, whether ParseBulletinRecord accepts it, and the exact error
    // message, which is empty when the text is accepted.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("message");

    QTest::newRow("complete") << kRecord << true << QString();
    // Years are optional, and so are the modification list and its contents; parentheses may nest
    // inside that list.
    QTest::newRow("no years") << replaced(QStringLiteral("(2005)(12345);(2010)(1235)"), QString()) << true << QString();
    QTest::newRow("no modifications") << replaced(QStringLiteral("(ABS, AC)"), QString()) << true << QString();
    QTest::newRow("empty modification list")
        << replaced(QStringLiteral("(ABS, AC)"), QStringLiteral("()")) << true << QString();
    QTest::newRow("nested modifications")
        << replaced(QStringLiteral("ABS, AC"), QStringLiteral("ABS (ESP), AC")) << true << QString();
    QTest::newRow("reduced price -") << replaced(QStringLiteral("!(22100)"), QStringLiteral("!(-)")) << true
                                     << QString();
    // Any single character separates two year pairs, even a blank or NUL, except "&", which must
    // start "&&&" (row "separator &").
    QTest::newRow("any separator") << replaced(QStringLiteral(";(2010)"), QStringLiteral(" (2010)")) << true
                                   << QString();
    QTest::newRow("NUL separator") << replaced(QStringLiteral(";(2010)"), QChar(0) + QStringLiteral("(2010)")) << true
                                   << QString();
    QTest::newRow("F15 free") << replaced(QStringLiteral("(20)(11)"), QStringLiteral("(20)(-)")) << true << QString();
    QTest::newRow("empty masses") << replaced(QStringLiteral("(1230)(1760)"), QStringLiteral("()()")) << true
                                  << QString();
    QTest::newRow("name with parentheses")
        << replaced(QStringLiteral("(Corolla 1.6)"), QStringLiteral("(Corolla (E12) 1.6)")) << true << QString();

    // Positions count from 1: a missing "(" or "{" is reported where it should stand, and an
    // unclosed field at its first character, so "(Corolla" is reported at 2.
    QTest::newRow("empty text") << QString() << false << QStringLiteral("нет «(» в начале записи (позиция 1)");
    QTest::newRow("unclosed name") << QStringLiteral("(Corolla") << false
                                   << QStringLiteral("поле 1 не закрыто «)» (позиция 2)");
    // The first 40 characters end with the "(" of field 7, so its content would start at position
    // 41, past the end of the text.
    QTest::newRow("field not closed") << kRecord.left(40) << false
                                      << QStringLiteral("поле 7 не закрыто «)» (позиция 41)");
    // Dropping the empty field 13 leaves fourteen fields; the character after "(11)" is then the
    // "{" of B1 at position 76, where field 15 should open.
    QTest::newRow("fourteen fields") << replaced(QStringLiteral("()(20)"), QStringLiteral("(20)")) << false
                                     << QStringLiteral("нет «(» перед полем 15 (позиция 76)");
    // A letter among the digits of a mass is refused, and the message quotes both masses.
    QTest::newRow("mass not a number") << replaced(QStringLiteral("(1230)"), QStringLiteral("(12З0)")) << false
                                       << QStringLiteral("масса «12З0» / «1760» не число");
    // Field 6 may not be empty or carry two decimals, and field 9 refuses two decimals as well.
    QTest::newRow("F6 empty") << replaced(QStringLiteral("(1760)(15)"), QStringLiteral("(1760)()")) << false
                              << QStringLiteral("нормативный пробег «» не число");
    QTest::newRow("F6 two decimals") << replaced(QStringLiteral("(1760)(15)"), QStringLiteral("(1760)(12.25)")) << false
                                     << QStringLiteral("нормативный пробег «12.25» не число");
    QTest::newRow("F8 not a number") << replaced(QStringLiteral("(110)"), QStringLiteral("(110 hp)")) << false
                                     << QStringLiteral("мощность «110 hp» л.с. не число");
    QTest::newRow("kW of two decimals") << replaced(QStringLiteral("(81,5)"), QStringLiteral("(81,55)")) << false
                                        << QStringLiteral("мощность «81,55» кВт не число");
    QTest::newRow("F14 empty") << replaced(QStringLiteral("(20)(11)"), QStringLiteral("()(11)")) << false
                               << QStringLiteral("номер комплектации «» не число");
    // Without its "{", B3 starts at position 93 with "A".
    QTest::newRow("brace missing") << replaced(QStringLiteral("{ATF}"), QStringLiteral("ATF}")) << false
                                   << QStringLiteral("нет «{» перед полем B3 (позиция 93)");
    // The text is cut before the first "}", so B1 opens at 78 and is reported at its first
    // character, 79.
    QTest::newRow("brace not closed") << kRecord.left(kRecord.indexOf(u'}')) << false
                                      << QStringLiteral("поле B1 не закрыто «}» (позиция 79)");
    // A year must be exactly four digits, and a price a number up to 9999999 with no blanks.
    QTest::newRow("year not a number") << replaced(QStringLiteral("(2005)"), QStringLiteral("(20O5)")) << false
                                       << QStringLiteral("год «20O5» не число из четырех цифр");
    QTest::newRow("year of two digits") << replaced(QStringLiteral("(2005)"), QStringLiteral("(05)")) << false
                                        << QStringLiteral("год «05» не число из четырех цифр");
    QTest::newRow("price not a number") << replaced(QStringLiteral("(12345)"), QStringLiteral("(12 345)")) << false
                                        << QStringLiteral("цена «12 345» года 2005 не число до 9999999");
    QTest::newRow("price too wide") << replaced(QStringLiteral("(12345)"), QStringLiteral("(12345678)")) << false
                                    << QStringLiteral("цена «12345678» года 2005 не число до 9999999");
    QTest::newRow("separator &") << replaced(QStringLiteral(";(2010)"), QStringLiteral("&(2010)")) << false
                                 << QStringLiteral("список годов не закрыт «&&&»");
    // Without "&&&", the "(" of the modification list at 151 is taken as the separator after the
    // last pair, and the next year should open at 152, where "A" stands.
    QTest::newRow("no &&&") << replaced(QStringLiteral("&&&"), QString()) << false
                            << QStringLiteral("нет «(» перед годом (позиция 152)");
    // "!(" must be present, though "-" is accepted as its value.
    QTest::newRow("no reduced price") << replaced(QStringLiteral("!(22100)"), QString()) << false
                                      << QStringLiteral("нет «!(» приведенной цены");
    QTest::newRow("reduced price text") << replaced(QStringLiteral("!(22100)"), QStringLiteral("!(n/a)")) << false
                                        << QStringLiteral("приведенная цена «n/a» не число");
    // Only classes 1, 2 and 3 are accepted.
    QTest::newRow("class 4") << replaced(QStringLiteral("#(1)"), QStringLiteral("#(4)")) << false
                             << QStringLiteral("ценовой класс «4» не 1, 2 или 3");
    QTest::newRow("class missing") << replaced(QStringLiteral("#(1)"), QString()) << false
                                   << QStringLiteral("запись не кончается «)#(класс)»");
    // Nothing may follow "#(class)", not even a blank.
    QTest::newRow("text after class") << kRecord + QStringLiteral(" ") << false
                                      << QStringLiteral("запись не кончается «)#(класс)»");
    QTest::newRow("modifications unclosed") << replaced(QStringLiteral("(ABS, AC)"), QStringLiteral("(ABS, AC"))
                                            << false << QStringLiteral("перечень модификаций не в скобках");
    // A remark is written "~(...)~" and may stand only between two fields from 7 to B6; inside a
    // field or outside that span it is refused.
    QTest::newRow("remark unterminated") << replaced(QStringLiteral("{5W-30}"), QStringLiteral("~(note{5W-30}"))
                                         << false << QStringLiteral("примечание не закрыто «)~»");
    QTest::newRow("remark before F7") << replaced(QStringLiteral("(15)(ZZE121)"), QStringLiteral("(15)~(x)~(ZZE121)"))
                                      << false << QStringLiteral("примечание стоит не между полями 7 ... B6");
    QTest::newRow("remark inside a field") << replaced(QStringLiteral("(ZZE121)"), QStringLiteral("(ZZE~(x)~121)"))
                                           << false << QStringLiteral("примечание стоит не между полями 7 ... B6");
    QTest::newRow("remark after B6") << replaced(QStringLiteral("{0.95}"), QStringLiteral("{0.95}~(x)~")) << false
                                     << QStringLiteral("примечание стоит не между полями 7 ... B6");
    QTest::newRow("remark with !") << replaced(QStringLiteral("{5W-30}"), QStringLiteral("~(hot!)~{5W-30}")) << false
                                   << QStringLiteral("в примечании стоит «!»");
    // When a remark holds both "#" and "!", the "#" is the one reported.
    QTest::newRow("remark with # and !") << replaced(QStringLiteral("{5W-30}"), QStringLiteral("~(#!)~{5W-30}"))
                                         << false << QStringLiteral("в примечании стоит «#»");
}

void TestBulletinData::recordSyntax()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, message);
    QString error;
    const auto r = ParseBulletinRecord(text, &error);
    QVERIFY2(r.has_value() == valid, qPrintable(error));
    QCOMPARE(error, message);
    // The bulletin's reader, which scans the file's bytes, keeps and refuses the same records.
    if (!text.isEmpty()) {
        // The text is split into two lines after a header of category 1, as records stand in the
        // used-vehicle file; the reader joins them again, so a kept record equals the text.
        const qsizetype half = text.size() / 2;
        const UsedVehicleReading groups =
            ReadUsedVehicleGroups({QStringLiteral("[010Toyota][1]"), text.left(half), text.mid(half)});
        const PriceGroup kept =
            valid ? PriceGroup{QStringLiteral("Toyota"), text} : PriceGroup{QStringLiteral("Toyota")};
        QCOMPARE(groups.Passenger, QList<PriceGroup>{kept});
        QCOMPARE(groups.Unreadable, valid ? 0 : 1);
        if (!valid) {
            QCOMPARE(groups.Problems, QStringList{QStringLiteral("«Toyota», запись 1: ") + message});
        }
    }
    // Only accepted rows are composed back, and each must reproduce its text exactly, down to a
    // NUL or blank separator and the blank in "1 598".
    if (r) {
        // What was read writes back to the same text.
        QCOMPARE(ComposeBulletinRecord(*r), text);
    }
}

void TestBulletinData::remarkSegment()
{
    const auto plain = ParseBulletinRecord(kRecord);
    // An empty remark "~()~" between field 15 and B1 sets HasRemark with an empty text and leaves
    // the fields, brace fields and years as they are without it.
    const auto empty = ParseBulletinRecord(replaced(QStringLiteral("(11){"), QStringLiteral("(11)~()~{")));
    QVERIFY(plain && empty);
    QVERIFY(!plain->HasRemark && empty->HasRemark);
    QCOMPARE(empty->Remark, QString());
    QCOMPARE(empty->F, plain->F);
    QCOMPARE(empty->B, plain->B);
    QCOMPARE(empty->Years.size(), plain->Years.size());

    // A remark right after F8 stands where F9 would open, and is found there.
    const auto after8 =
        ParseBulletinRecord(replaced(QStringLiteral("(110)(81,5)"), QStringLiteral("(110)~(a (b) c)~(81,5)")));
    QVERIFY(after8);
    // RemarkAfter gives the field the remark follows, and the remark text may hold parentheses of
    // its own.
    QCOMPARE(after8->RemarkAfter, 8);
    QCOMPARE(after8->Remark, QStringLiteral("a (b) c"));
    QCOMPARE(after8->F[8], QStringLiteral("81,5"));
    // With a remark after field 8, the price sheet line adds " Kat." to the horsepower: "Corolla
    // (110 Kat.)" against "Corolla (110)".
    QCOMPARE(PriceSheetModelLine(*after8, QStringLiteral("Corolla")).Name, QStringLiteral("Corolla (110 Kat.)"));
    QCOMPARE(PriceSheetModelLine(*plain, QStringLiteral("Corolla")).Name, QStringLiteral("Corolla (110)"));

    // A name with a pair of parentheses of its own still yields the fuel of F2.
    const auto named =
        ParseBulletinRecord(replaced(QStringLiteral("(Corolla 1.6)"), QStringLiteral("(9=Corolla (E12) 1.6)")));
    QVERIFY(named);
    QCOMPARE(named->F[1], QStringLiteral("1"));
    // The "9=" before the name is left out of the display name, which adds field 7 in parentheses;
    // the comma in "81,5" is read as the decimal point.
    QCOMPARE(ModelDisplayName(*named), QStringLiteral("Corolla (E12) 1.6(ZZE121)"));
    QCOMPARE(named->PowerKw, Extended(81.5L));
}

void TestBulletinData::yearRows_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("price");
    QTest::addColumn<int>("priceClass");
    QTest::addColumn<QString>("row");

    // 12345 * 0.93 = 11480.85 -> 11481 -> 1148.1 -> 11480; 1234.5 -> 1234 (half to even).
    QTest::newRow("class 1") << "2005" << 12345 << 1 << "2005  12340    11480";
    // 1235 gives offers 123.5 -> 124 -> 1240 and sales 1148.55 -> 1149 -> 114.9 -> 115 -> 1150.
    QTest::newRow("half up to even") << "2005" << 1235 << 1 << "2005  1240     1150";
    // 1225 gives offers 122.5 -> 122 -> 1220 and sales 1139.25 -> 1139 -> 113.9 -> 114 -> 1140.
    QTest::newRow("half down to even") << "2005" << 1225 << 1 << "2005  1220     1140";
    // 10000 * 0.945 = 9450.
    QTest::newRow("class 2") << "1998" << 10000 << 2 << "1998  10000    9450";
    // 2250 * 0.96 = 2160; 1250 * 0.945 = 1181.25 -> 1181 -> 118.1 -> 1180.
    QTest::newRow("class 3") << "2011" << 2250 << 3 << "2011  2250     2160";
    QTest::newRow("class 2 rounding") << "2011" << 1250 << 2 << "2011  1250     1180";
    // The offers column is nine characters wide, so even the widest price keeps one blank before
    // the sales.
    QTest::newRow("widest price") << "2011" << kMaxOffersPrice << 1 << "2011  10000000 9300000";
    QTest::newRow("zero") << "1990" << 0 << 1 << "1990  0        0";
}

void TestBulletinData::yearRows()
{
    QFETCH(QString, year);
    QFETCH(int, price);
    QFETCH(int, priceClass);
    QFETCH(QString, row);
    YearPrice pair;
    pair.YearText = year;
    pair.Year = year.toInt();
    pair.OffersPrice = price;
    const QString made = YearRow(pair, priceClass);
    QCOMPARE(made, row);
    // The readers take back the year, the first word after its six characters, and the last word
    // of the row.
    QCOMPARE(YearRowYear(made), year);
    QCOMPARE(YearRowOffers(made), row.mid(6).section(u' ', 0, 0));
    QCOMPARE(YearRowSales(made), row.section(u' ', -1));
}

void TestBulletinData::bulletinMileage_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("norm");
    QTest::addColumn<int>("months");
    QTest::addColumn<QString>("mileage");

    // 13 * 15 / 12 * 10 = 162.5 -> 162.
    QTest::newRow("2010") << 2010 << "15" << 13 << "16.2";
    // 2 * 15 / 12 = 2.5; for 2000, 133 * 12.5 / 12 = 138.54 -> 138.5, with "12.5" read by
    // ReadBulletinDecimal.
    QTest::newRow("2011") << 2011 << "15" << 2 << "2.5";
    QTest::newRow("2000") << 2000 << "12.5" << 133 << "138.5";
    // A model year after the reference date counts like the reference year, never below zero.
    QTest::newRow("2012") << 2012 << "15" << 2 << "2.5";
}

void TestBulletinData::bulletinMileage()
{
    QFETCH(int, year);
    QFETCH(QString, norm);
    QFETCH(int, months);
    QFETCH(QString, mileage);
    Extended n = 0;
    QVERIFY(ReadBulletinDecimal(norm, &n));
    QCOMPARE(BulletinMonths(year), months);
    QCOMPARE(QString::number(static_cast<double>(BulletinMileage(year, n))), mileage);
}

void TestBulletinData::codeTables()
{
    // Latin and Cyrillic letters that look alike are both codes; only Latin letters change case.
    QCOMPARE(BodyTypeName(QStringLiteral("C"), false), QStringLiteral("седан"));
    QCOMPARE(BodyTypeName(QStringLiteral("С"), false), QStringLiteral("седан"));
    // A lower-case Cyrillic с is no code, while a lower-case Latin u reads as its upper case.
    QCOMPARE(BodyTypeName(QStringLiteral("с"), false), QString());
    QCOMPARE(BodyTypeName(QStringLiteral("u"), true), QStringLiteral("універсал"));
    // Two-letter codes may mix alphabets: Cyrillic С with Latin P is a code, Cyrillic СМ is a code
    // but Latin CM is not, and only Latin B is the bus.
    QCOMPARE(BodyTypeName(QStringLiteral("СP"), false), QStringLiteral("купе"));
    QCOMPARE(BodyTypeName(QStringLiteral("СМ"), true), QStringLiteral("самоскид"));
    QCOMPARE(BodyTypeName(QStringLiteral("CM"), false), QString());
    QCOMPARE(BodyTypeName(QStringLiteral("B"), false), QStringLiteral("автобус"));
    QCOMPARE(BodyTypeName(QStringLiteral("В"), false), QString());
    QCOMPARE(BodyTypeName(QStringLiteral("СТ"), false), QStringLiteral("седельный тягач"));
    // Field 15 codes name mileage categories; 19 has no name and gives an empty string.
    QCOMPARE(MileageCategoryName(15), QStringLiteral("A5,A6,A7"));
    QCOMPARE(MileageCategoryName(29), QStringLiteral("B9,B10"));
    QCOMPARE(MileageCategoryName(19), QString());
    // The Ukrainian drive words carry the Latin i.
    {
        const test::MessageLanguage ukrainian(true);
        QCOMPARE(DriveName(QStringLiteral("з")), QStringLiteral("задній"));
    }
    QCOMPARE(DriveName(QStringLiteral("4")), QStringLiteral("полный"));
    QCOMPARE(DriveName(QStringLiteral("Z")), QString());
    // Class 2 has the factor 0.945; a class outside 1 to 3 gives 0.
    QCOMPARE(SalesFactor(2), 0.945L);
    QCOMPARE(SalesFactor(0), 0.0L);
}

void TestBulletinData::usedVehicleFile()
{
    const QString line1 = record(QStringLiteral("Golf"));
    const QStringList lines{
        QStringLiteral("[010Volkswagen][1]"),
        line1,
        kRecordTail,
        line1,
        kRecordTail,
        QStringLiteral("[9ИЖ][4]"),
        record(QStringLiteral("Планета")),
        kRecordTail,
        QStringLiteral("[020КамАЗ 5320][2]"),
        record(QStringLiteral("5320")),
        kRecordTail,
        QStringLiteral("[ЛАЗ][3]"),
    };
    // Headers are "[digits name][category]": 1 is passenger, 2 truck, 3 bus; the leading digits
    // are dropped from the name and each record's two lines are joined.
    const UsedVehicleReading r = ReadUsedVehicleGroups(lines);
    QCOMPARE(r.Unreadable, 0);
    QCOMPARE(r.Passenger.size(), 1);
    // Two identical records are both kept.
    QCOMPARE(r.Passenger[0], (PriceGroup{QStringLiteral("Volkswagen"), line1 + kRecordTail, line1 + kRecordTail}));
    // The group of category 4 is dropped; the groups after it still load.
    QCOMPARE(r.Truck.size(), 1);
    QCOMPARE(r.Truck[0][0], QStringLiteral("КамАЗ 5320"));
    // A group without records keeps just its name, and the dropped category 4 group does not count
    // as unreadable.
    QCOMPARE(r.Bus, QList<PriceGroup>{PriceGroup{QStringLiteral("ЛАЗ")}});

    // A file that does not start with a header loads nothing.
    const UsedVehicleReading none = ReadUsedVehicleGroups(QStringList{QStringLiteral("; issue 60")} + lines);
    QVERIFY(none.Passenger.isEmpty() && none.Truck.isEmpty() && none.Bus.isEmpty());

    // The file's bytes: Windows-1251 with CR LF; the last line end makes no empty line.
    QCOMPARE(SplitBulletinLines(toCp1251(QStringLiteral("[ЛАЗ][3]\r\nx\r\n"))),
             (QStringList{QStringLiteral("[ЛАЗ][3]"), QStringLiteral("x")}));
}

void TestBulletinData::brokenRecordsAreCountedAndSkipped()
{
    const QString good = record(QStringLiteral("Golf"));
    const QStringList lines{
        QStringLiteral("[010Volkswagen][1]"), good, kRecordTail, good,
        QString(kRecordTail).replace(QStringLiteral("(10000)"), QStringLiteral("(10 000)")), // not a number
        good, QString(kRecordTail).remove(QStringLiteral("&&&")),                            // no "&&&"
        good.left(30), kRecordTail,                                                          // cut short
        // The first line of a record without its second: the header after it still starts a group.
        good, QStringLiteral("[020Skoda][1]"), good, kRecordTail, QStringLiteral("[Skoda без категории]"),
        QStringLiteral("x"), // headers that cannot be read
        QStringLiteral("[030Opel]"), good, kRecordTail, good, kRecordTail, QStringLiteral("[040Fiat][1]"), good,
        kRecordTail,
        good, // a last line without its pair
    };
    const UsedVehicleReading r = ReadUsedVehicleGroups(lines);
    // Only Volkswagen, Skoda and Fiat become groups; the header without a category and the one
    // without "[category]" are unreadable, and so are the records under them.
    QCOMPARE(r.Passenger.size(), 3);
    // Only the first Volkswagen record survives; the three broken ones after it are skipped.
    QCOMPARE(r.Passenger[0], (PriceGroup{QStringLiteral("Volkswagen"), good + kRecordTail}));
    QCOMPARE(r.Passenger[1], (PriceGroup{QStringLiteral("Skoda"), good + kRecordTail}));
    QCOMPARE(r.Passenger[2], (PriceGroup{QStringLiteral("Fiat"), good + kRecordTail}));
    // Three broken records, one without its second line, the records of the two unreadable headers (one and
    // two), the last line.
    QCOMPARE(r.Unreadable, 3 + 1 + 1 + 2 + 1);
    QCOMPARE(r.Problems.size(), 7);
}

void TestBulletinData::newVehicleFile()
{
    const QStringList lines{
        QStringLiteral("[01ЗАЗ](15)"),
        QStringLiteral("~Легковые"),
        QStringLiteral("Sens&96500&грн"),
        QStringLiteral("[Toyota без скобки"),
        QStringLiteral("Corolla&21900&долларов США"),
        QStringLiteral("[2003Skoda Auto] (15)"),
        QStringLiteral("Fabia&10950&euro"),
        QStringLiteral("[04]"),
    };
    const NewVehicleReading r = ReadNewVehicleGroups(lines);
    QCOMPARE(r.Groups.size(), 3);
    // A new-vehicle header loses its leading digits and keeps what follows "]" as it stands:
    // "[01ЗАЗ](15)" gives "ЗАЗ(15)". Lines up to the next header belong to the group verbatim.
    QCOMPARE(r.Groups[0],
             (PriceGroup{QStringLiteral("ЗАЗ(15)"), QStringLiteral("~Легковые"), QStringLiteral("Sens&96500&грн")}));
    // The header without "]" is unreadable, and its line goes into no group; "[2003Skoda Auto]
    // (15)" keeps its blank, giving "Skoda Auto (15)".
    QCOMPARE(r.Groups[1][0], QStringLiteral("Skoda Auto (15)"));
    // "[04]" gives a group with an empty name.
    QCOMPARE(r.Groups[2], PriceGroup{QString()});
    QCOMPARE(r.Unreadable, 1);
}

void TestBulletinData::translatedGroups()
{
    // The table is read from Windows-1251 text of "from=to" lines.
    const TranslationTable loader(
        toCp1251(QStringLiteral("самосвал=самоскид\r\nГорьковский=Горьківський\r\nЛоманый=Лом)аный\r\n")));
    const QStringList lines{
        QStringLiteral("[1ГАЗ (Горьковский завод)  ][2]"),
        record(QStringLiteral("3307 самосвал")),
        kRecordTail + QStringLiteral("  "),
        // A translation that breaks a record leaves it out like any broken record.
        record(QStringLiteral("Ломаный")),
        kRecordTail,
    };
    const UsedVehicleReading r = ReadUsedVehicleGroups(lines, &loader);
    QCOMPARE(r.Truck.size(), 1);
    // The header name is trimmed of its trailing blanks and translated; category 2 puts it among
    // the trucks.
    QCOMPARE(r.Truck[0][0], QStringLiteral("ГАЗ (Горьківський завод)"));
    // Record text is translated too, and the blanks at the end of the second line do not refuse
    // it, although ParseBulletinRecord refuses a blank after the class.
    QVERIFY(r.Truck[0][1].startsWith(QStringLiteral("(3307 самоскид)")));
    QCOMPARE(r.Truck[0].size(), 2);
    // "Лом)аный" closes field 1 early, so that record is the one unreadable.
    QCOMPARE(r.Unreadable, 1);
}

void TestBulletinData::details_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("make");
    QTest::addColumn<QString>("f15");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("visible");

    QTest::newRow("passenger keeps the body") << 0 << 0 << "22"
                                              << "Кузов:"
                                              << "седан" << true;
    // For trucks the line shows the mileage category of field 15 instead: 22 gives "B2,B3".
    QTest::newRow("truck shows the category") << 1 << 0 << "22"
                                              << "Категория по пробегу:"
                                              << "B2,B3" << true;
    // For the truck make at index 2 the same line is hidden.
    QTest::newRow("third truck make hides it") << 1 << 2 << "22"
                                               << "Категория по пробегу:"
                                               << "B2,B3" << false;
    QTest::newRow("bus without category") << 2 << 0 << "40"
                                          << "Кузов:"
                                          << "седан" << true;
    // Field 15 "-" leaves the body empty.
    QTest::newRow("F15 not a number") << 2 << 0 << "-"
                                      << "Кузов:"
                                      << "" << true;
}

void TestBulletinData::details()
{
    QFETCH(int, category);
    QFETCH(int, make);
    QFETCH(QString, f15);
    QFETCH(QString, caption);
    QFETCH(QString, body);
    QFETCH(bool, visible);

    // Three identical groups give make indexes 0 to 2; "1=Model" is listed as "Model(2KB)".
    const PriceGroup group{QStringLiteral("Make"), record(QStringLiteral("1=Model"), f15) + kRecordTail};
    BulletinGroups groups;
    (category == kCategoryTruck ? groups.Truck
     : category == kCategoryBus ? groups.Bus
                                : groups.Passenger) = QList<PriceGroup>{group, group, group};
    BulletinData data(groups, false);
    data.setCategory(category);
    data.FillMarkaList();
    QCOMPARE(data.MarkaList.size(), 3);
    // The second argument comes back as LastModelPosition as given, here 4 with a single model.
    data.FillModelList(make, 4);
    QCOMPARE(data.LastModelPosition, 4);
    QCOMPARE(data.ModelList, QStringList{QStringLiteral("Model(2KB)")});
    QVERIFY(!data.FillYearList(make, 0));
    // Class 2: 10000 * 0.945 = 9450 and 12000 * 0.945 = 11340.
    QCOMPARE(data.YearList,
             (QStringList{QStringLiteral("2009  10000    9450"), QStringLiteral("2011  12000    11340")}));

    const RecordDetails& d = data.Details;
    QCOMPARE(d.BodyCaption, caption);
    QCOMPARE(d.Body, body);
    QCOMPARE(d.BodyLineVisible, visible);
    QCOMPARE(d.Fuel, QStringLiteral("дизель"));
    // The blank in "1 896" is dropped.
    QCOMPARE(d.Displacement, QStringLiteral("1896 к.см"));
    QCOMPARE(d.PowerHp, QStringLiteral("105 л.с."));
    QCOMPARE(d.PowerKwCylinders, QStringLiteral("77 кВт,4 цил.,"));
    QCOMPARE(d.Drive, QStringLiteral("передний"));
    QCOMPARE(d.CurbMass, QStringLiteral("1460 кг"));
    QCOMPARE(d.NormMileage, QStringLiteral("20 т. км"));
    QCOMPARE(d.BulletinMileage, QStringLiteral("41.7 т. км")); // 2009: 25 months
    // The reduced price "-" shows as "0".
    QCOMPARE(d.ReducedNewPriceText, QStringLiteral("0"));
    QCOMPARE(d.Analog, QStringLiteral("Analog"));
    QCOMPARE(d.BulletinNormMileage, 20.0);

    // The third argument selects year row 1, that is 2011: 2 * 20 / 12 = 3.33 -> 3.3.
    data.ShowRecordDetails(make, 0, 1);
    QCOMPARE(data.Details.BulletinMileage, QStringLiteral("3.3 т. км")); // 2011: 2 months
}

void TestBulletinData::recordWithoutYears()
{
    // The second record has no years, the Latin body code U and class 3.
    const QString noYears = record(QStringLiteral("Old"), QStringLiteral("11"), QStringLiteral("U")) +
                            QStringLiteral("{a}{b}{c}{d}{e}{1}&&&!(-)#(3)");
    BulletinGroups groups;
    groups.Passenger = {PriceGroup{QStringLiteral("Make"), record(QStringLiteral("New")) + kRecordTail, noYears}};
    // In Ukrainian the drive reads "передній" and the power "к.с.".
    const test::MessageLanguage ukrainian(true);
    BulletinData data(groups, true);
    data.FillMarkaList();
    data.FillModelList(0, -1);
    data.FillYearList(0, 0);
    // IdentifyingPart shows field 7 of the chosen model.
    QCOMPARE(data.Details.IdentifyingPart, QStringLiteral("2KB"));
    QCOMPARE(data.Details.Drive, QStringLiteral("передній"));
    QCOMPARE(data.Details.PowerHp, QStringLiteral("105 к.с."));

    // The details of the model before do not stay: what needs a year is cleared.
    data.FillYearList(0, 1);
    QVERIFY(data.YearList.isEmpty());
    QVERIFY(data.Details.Shown && !data.Details.YearSelected);
    QCOMPARE(data.Details.Fuel, QStringLiteral("дизель"));
    QCOMPARE(data.Details.IdentifyingPart, QString());
    QCOMPARE(data.Details.BulletinMileage, QString());
    QCOMPARE(data.Details.Analog, QString());
}

void TestBulletinData::priceSheetTable()
{
    // 1975 ... 2011 every year: 37 ages, three blocks of ten, the rest not printed.
    QStringList rows;
    for (int year = 1975; year <= 2011; ++year) {
        YearPrice pair;
        pair.YearText = QString::number(year);
        // Prices rise by 100 a year from 500 in 1975; 2011 gives 4100 and sales 4100 * 0.93 = 3813
        // -> 3810.
        pair.OffersPrice = year == 2005 ? 0 : (year - 1970) * 100;
        rows.append(YearRow(pair, 1));
    }
    rows.append(QStringLiteral("1940  500      470")); // age 71: ignored
    // Ages count back from 2011; the blocks cover ages 0 to 10, 11 to 20 and 21 to 30, so ages 31
    // to 36 are not printed.
    const auto blocks = PriceSheetBlocks(rows);
    QCOMPARE(blocks.size(), 3);
    QCOMPARE(blocks[0].size(), 10);
    QCOMPARE(blocks[2].size(), 10);
    QCOMPARE(blocks[0][0].Age, 0);
    QCOMPARE(blocks[0][0].Year, 2011);
    QCOMPARE(blocks[0][0].Offers, QStringLiteral("4100"));
    QCOMPARE(blocks[0][0].Sales, QStringLiteral("3810"));
    // (12a + 3) * 5 / 12 in the first block: 1.25 -> 1.2 (half to even), a = 1 gives 6.25 -> 6.2.
    QCOMPARE(blocks[0][0].Mileage, QStringLiteral("1.2"));
    QCOMPARE(blocks[0][1].Mileage, QStringLiteral("6.2"));
    // Age 6 (2005) has no price and is left out.
    QCOMPARE(blocks[0][6].Age, 7);
    QCOMPARE(blocks[1][0].Age, 11);
    // (5a + 7.5) in the later blocks.
    QCOMPARE(blocks[1][0].Mileage, QStringLiteral("62.5"));
    QCOMPARE(blocks[2][9].Age, 30);
}

void TestBulletinData::optionValue_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("value");
    // Blanks in a price are ignored; "s", "-" and text that is no number give 0, as do the rows
    // too old or too small.
    QTest::newRow("15 months") << "900" << 2010 << 399;
    QTest::newRow("blanks in the price") << "1 000" << 2009 << 308;
    QTest::newRow("87 months") << "10000" << 2004 << 495;
    QTest::newRow("over 95 months") << "10000" << 2003 << 0;
    QTest::newRow("below 9.5") << "14" << 2011 << 0;
    QTest::newRow("standard") << "s" << 2010 << 0;
    QTest::newRow("not offered") << "-" << 2010 << 0;
    QTest::newRow("not a number") << "abc" << 2010 << 0;
}

void TestBulletinData::optionValue()
{
    QFETCH(QString, price);
    QFETCH(int, year);
    QFETCH(int, value);
    QCOMPARE(OptionValue(price, year), value);
}

// The correction sums the present options; percentage items are revalued and rewritten, the others keep their
// text; with no vehicle price the stored values are summed.
void TestBulletinData::optionCurrentValue()
{
    QStringList options = {QStringLiteral("Люк : 399 (нов. 900)"), QStringLiteral("Фаркоп : 0 (2% от 0)"),
                           QStringLiteral("Кондиционер : s (серийно)")};
    QCOMPARE(ComplectationSum(options, 2010, 12345), 399 + 250); // 2 % of 12345 = 246.9 -> 250
    // The percentage item is rewritten in place with its new value and the vehicle price, while
    // the item at index 0 keeps its text and "s" adds nothing.
    QCOMPARE(options[1], QStringLiteral("Фаркоп :250  (2% от 12345)"));
    QCOMPARE(options[0], QStringLiteral("Люк : 399 (нов. 900)"));
    // Index 1 now holds the 250 written by the call above, so the stored sum is unchanged.
    QCOMPARE(ComplectationSum(options, 2010, 0), 399 + 250);
    ReportSources sources;
    // A default ReportSources has no filled list; one non-empty MissingOptions is enough, and
    // ClearEquipmentLists empties it again.
    QVERIFY(!EquipmentListsFilled(sources));
    sources.MissingOptions = options;
    QVERIFY(EquipmentListsFilled(sources));
    ClearEquipmentLists(sources);
    QVERIFY(!EquipmentListsFilled(sources));
}

void TestBulletinData::packedDemoBulletin()
{
    QTemporaryDir user;
    ProgramPaths::setRoots(test::programDir(), user.path());
    const BulletinGroups groups = LoadBulletin(false, ContainerKeys::key(ContainerKey::Bulletin));
    const BulletinLoadReport& report = groups.Load;
    QVERIFY2(report.Errors.isEmpty(), qPrintable(report.Errors.join(u'\n')));
    QVERIFY2(report.Unreadable == 0, qPrintable(report.Problems.join(u'\n')));
    // A report without errors or unreadable records gives an empty message.
    QCOMPARE(BulletinLoadMessage(report), QString());
    // The demo holds at least these many groups per category and exactly four new-vehicle groups.
    QVERIFY(groups.Passenger.size() >= 5 && groups.Truck.size() >= 3 && groups.Bus.size() >= 2);
    QCOMPARE(groups.NewVehicles.size(), 4);
    int records = 0;
    QSet<QString> bodies;
    QSet<QString> categories;
    QSet<int> classes;
    bool variants = false;
    bool noYears = false;
    for (int category : {0, 1, 2}) {
        BulletinData data(groups, false);
        data.setCategory(category);
        data.FillMarkaList();
        for (int make = 0; make < data.MarkaList.size(); ++make) {
            // Make names are never empty and never start with a digit, since the header digits are
            // dropped.
            QVERIFY(!data.MarkaList[make].isEmpty() && !data.MarkaList[make][0].isDigit());
            data.FillModelList(make, -1);
            for (int model = 0; model < data.ModelList.size(); ++model) {
                // Every listed model parses back into a record; the loop gathers classes, remark
                // variants, records without years, body names and mileage category names over all
                // three categories.
                const auto r = data.record(make, model);
                QVERIFY(r);
                ++records;
                classes.insert(r->PriceClass);
                variants = variants || RemarkHasVariants(r->Remark);
                noYears = noYears || r->Years.isEmpty();
                bodies.insert(BodyTypeName(r->F[10], false));
                if (r->HasMileageCode) {
                    categories.insert(MileageCategoryName(r->MileageCode));
                }
            }
        }
    }
    QVERIFY(records >= 24);
    QCOMPARE(classes.size(), 3);
    QVERIFY(variants && noYears);
    QCOMPARE(bodies.size(), 18);     // the 17 body names and the empty one of an unknown code
    QCOMPARE(categories.size(), 20); // the 19 category names and the empty one of an unknown code
    // The first new-vehicle group name starts "ЗАЗ(", formed as in newVehicleFile.
    QVERIFY(groups.NewVehicles[0][0].startsWith(QStringLiteral("ЗАЗ(")));
}

void TestBulletinData::packedUkrainianBulletin()
{
    const test::MessageLanguage ukrainian(true);
    QTemporaryDir user;
    test::useDemoProgram(true, user.path());
    const BulletinGroups groups = LoadBulletin(true, ContainerKeys::key(ContainerKey::Bulletin));
    QVERIFY(groups.Load.Errors.isEmpty());
    QCOMPARE(groups.Load.Unreadable, 0);
    // The truck make name comes out translated.
    QCOMPARE(groups.Truck[0][0], QStringLiteral("ГАЗ (Горьківський завод)"));
    QVERIFY(groups.NewVehicles[1][1].contains(QStringLiteral("ціни в доларах США")));
    // A file that cannot be read is named, in the user's language.
    ProgramPaths::setRoots(user.path(), user.path());
    // With both roots on the empty user folder there are no bulletin files, giving two errors and
    // a summary from BulletinLoadMessage in Ukrainian.
    const BulletinGroups none = LoadBulletin(true, ContainerKeys::key(ContainerKey::Bulletin));
    QCOMPARE(none.Load.Errors.size(), 2);
    QVERIFY2(none.Load.Errors[0].startsWith(QStringLiteral("Не вдається прочитати файл")),
             qPrintable(none.Load.Errors[0]));
    QVERIFY(BulletinLoadMessage(none.Load).startsWith(QStringLiteral("Бюлетень прочитаний не повністю:")));
}

QTEST_GUILESS_MAIN(TestBulletinData)
#include "tst_bulletin_data.moc"
