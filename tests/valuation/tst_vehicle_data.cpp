// Tests of the vehicle window's routines: the service life, the origin of a make, the fields of a category, the
// category of a bulletin record and the take-over of a bulletin choice into the case.
#include "case/case_state.h"
#include "support/test_support.h"
#include "text/dates.h"
#include "valuation/vehicle_data.h"

#include <QtTest>

using namespace qvx;

// Each slot named with a _data suffix fills a table of rows, and the slot of the same name without
// the suffix runs once per row, fetching the columns by name with QFETCH; the last slot checks its
// cases in sequence instead.
class TestVehicleData : public QObject {
    Q_OBJECT

private slots:
    void serviceLife_data();
    void serviceLife();
    void origin_data();
    void origin();
    void fieldsOfCategory();
    void categoryFromBulletin_data();
    void categoryFromBulletin();
    void takeOverPrice_data();
    void takeOverPrice();
    void equipmentCorrectionWithinThePriceBox_data();
    void equipmentCorrectionWithinThePriceBox();
    void takeOverMake_data();
    void takeOverMake();
    void takeOverNewVehicle_data();
    void takeOverNewVehicle();
    void takeOverDetailsAllOrNothing();
};

namespace {

// A bulletin year row that holds the year, the offers price and the sales price; the price tests
// show offers picking 12000 and sales picking 11160, and the year 2009 becoming aiGodVyp and the
// registration date.
const QString kRow = QStringLiteral("2009  12000    11160");

// A choice of the used-vehicle bulletin as the browser hands it over.
BulletinHandOver choice()
{
    // A close code of 1 is the code under which the tests expect the details to be taken; 2 takes
    // nothing (see takeOverDetailsAllOrNothing) and 111 takes a choice from the list of new
    // vehicles.
    BulletinHandOver h;
    h.closeCode = 1;
    h.category = 0;
    h.make = QStringLiteral("Skoda");
    h.model = QStringLiteral("Octavia(1Z3)");
    h.yearRow = kRow;
    h.offers = true;
    h.fuel = QStringLiteral("бензин");
    // The take-over reads the leading number as aiV_dv, here 1595, and joins the two engine texts
    // with "/" into aiEngineText.
    h.displacement = QStringLiteral("1595 к.см");
    h.engineHp = QStringLiteral("102 л.с.");
    h.engineKwCylinders = QStringLiteral("75 кВт,4 цил.,");
    h.body = QStringLiteral("лифтбек");
    // The "т. км" mileages are read as thousands: 15 becomes n_probeg 15000.0, and 31.2 becomes
    // B_Probeg 31200.0 and aiProbeg 31200.
    h.normMileage = QStringLiteral("15 т. км");
    h.bulletinMileage = QStringLiteral("31.2 т. км");
    h.analog = QStringLiteral("Skoda Octavia");
    // This becomes aiKpr 0.95; an empty value reads as 1, and a value that is no number stops the
    // take-over.
    h.wearCoefficient = QStringLiteral("0.95");
    return h;
}

QString valueOf(const QList<TakenValue>& taken, const QString& key)
{
    for (const TakenValue& v : taken) {
        if (v.key == key) {
            return v.text;
        }
    }
    return QStringLiteral("<none>");
}

} // namespace

void TestVehicleData::serviceLife_data()
{
    QTest::addColumn<QDate>("made");
    QTest::addColumn<QDate>("valued");
    QTest::addColumn<int>("years");
    QTest::addColumn<double>("months");
    // 4 years, 9 months and 26 days (the 31 days of March borrowed): 9 + 26 / 365 · 12.
    QTest::newRow("borrow a month and a year") << QDate(2005, 3, 15) << QDate(2010, 1, 10) << 4 << 9.855;
    // The same dates swapped must give the same result, so the order of the arguments does not
    // matter.
    QTest::newRow("reversed") << QDate(2010, 1, 10) << QDate(2005, 3, 15) << 4 << 9.855;
    // Equal dates give zero years and zero months, not a negative or borrowed value.
    QTest::newRow("equal") << QDate(2010, 6, 1) << QDate(2010, 6, 1) << 0 << 0.0;
    // An exact anniversary carries no leftover months: 15.08.2001 to 15.08.2011 is 10 and 0.0.
    QTest::newRow("whole years") << QDate(2001, 8, 15) << QDate(2011, 8, 15) << 10 << 0.0;
    // 31 January to 1 March: the day borrows a month and January's 31 days: 1 month and 1 day.
    QTest::newRow("month end") << QDate(2009, 1, 31) << QDate(2009, 3, 1) << 0 << 1.033;
    // The leap day: 11 months and 28 days, February 2008 lending its 29.
    QTest::newRow("leap day") << QDate(2008, 2, 29) << QDate(2009, 2, 28) << 0 << 11.921;
    // 11 months and 30 days, August lending its 31.
    QTest::newRow("a day short of a year") << QDate(2010, 8, 16) << QDate(2011, 8, 15) << 0 << 11.986;
}

void TestVehicleData::serviceLife()
{
    QFETCH(QDate, made);
    QFETCH(QDate, valued);
    QFETCH(int, years);
    QFETCH(double, months);
    const ServiceLife life = ServiceLifeBetween(made, valued);
    QCOMPARE(life.years, years);
    // QCOMPARE on doubles is a relative fuzzy comparison, so the expected months must equal the
    // rounded three-decimal value, not merely come close to it.
    QCOMPARE(life.months, months);
}

void TestVehicleData::origin_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<int>("origin");
    // An origin of 1 is expected when the first letter after any leading digits is Latin, and 0
    // otherwise.
    QTest::newRow("Latin") << "Toyota Camry" << 1;
    QTest::newRow("Cyrillic") << "ВАЗ 2107" << 0;
    QTest::newRow("Cyrillic lower case") << "москвич" << 0;
    QTest::newRow("Ukrainian letter") << "Єврокар" << 0;
    QTest::newRow("leading digits skipped") << "21ГАЗ" << 0;
    QTest::newRow("digits then Latin") << "3Skoda" << 1;
    // With no letter at all, digits only or empty, the result is 0.
    QTest::newRow("digits only") << "2107" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestVehicleData::origin()
{
    QFETCH(QString, make);
    QFETCH(int, origin);
    QCOMPARE(OriginOfMake(make), origin);
}

// The window's list: 0 car, 1 lorry, 2 dump truck, 3 bus, 4 semi-trailer, 5 trailer, 6 motorcycle,
// 7 scooter, 8 moped, 9 agricultural, 10 tractor unit, 11 own.
void TestVehicleData::fieldsOfCategory()
{
    // The expected state of the three fields for each listed category; the rows skip 7 and 8, and
    // 12 lies past the list and expects every field closed.
    const struct {
        int category;
        bool mass, load, wheelbase;
    } rows[] = {{0, false, false, false}, {1, true, false, true},  {2, true, false, true},   {3, true, false, true},
                {4, false, true, false},  {5, false, true, false}, {6, false, false, false}, {9, false, false, false},
                {10, true, false, true},  {11, true, true, true},  {12, false, false, false}};
    // The loop is not data-driven, so QVERIFY2 names the category of a failing row in its message.
    for (const auto& r : rows) {
        const CategoryFields f = FieldsOfCategory(r.category);
        QVERIFY2(f.grossMass == r.mass && f.loadCapacity == r.load && f.wheelbase == r.wheelbase,
                 qPrintable(QString::number(r.category)));
    }
}

void TestVehicleData::categoryFromBulletin_data()
{
    // The browser column is the browser's own category list, where 0 is cars, 1 lorries and 2
    // buses; shown tells whether the bulletin's body line was on view.
    QTest::addColumn<int>("browser");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("category");
    // With code 0 the browser's list decides: cars map to 0 and buses to 3.
    QTest::newRow("car without code") << 0 << true << 0 << 0;
    QTest::newRow("bus without code") << 2 << true << 0 << 3;
    QTest::newRow("bus code") << 2 << true << 11 << 3;
    QTest::newRow("bus code, last") << 2 << true << 18 << 3;
    QTest::newRow("lorry code") << 1 << true << 22 << 1;
    // With the body line shown, codes 25 and 26 override the lorry browser's own category; other
    // codes, such as 19, 22 and 31, keep 1.
    QTest::newRow("25: dump truck wins") << 1 << true << 25 << 2;
    QTest::newRow("26: tractor unit wins") << 1 << true << 26 << 10;
    QTest::newRow("31") << 1 << true << 31 << 1;
    QTest::newRow("unlisted, shown") << 1 << true << 19 << 1;
    // Without the body line the codes name entries of the list: trailer, motorcycle, motor scooter, moped,
    // tractor unit, bus.
    QTest::newRow("20 unshown: trailer") << 1 << false << 20 << 5;
    QTest::newRow("21 unshown: trailer") << 1 << false << 21 << 5;
    QTest::newRow("25 unshown: motorcycle") << 1 << false << 25 << 6;
    QTest::newRow("26 unshown: motor scooter") << 1 << false << 26 << 7;
    QTest::newRow("27 unshown: moped") << 1 << false << 27 << 8;
    QTest::newRow("30 unshown: tractor unit") << 1 << false << 30 << 10;
    QTest::newRow("14 unshown") << 1 << false << 14 << 3;
    // An unlisted hidden code falls back to 1 for this lorry browser.
    QTest::newRow("other unshown") << 1 << false << 22 << 1;
}

void TestVehicleData::categoryFromBulletin()
{
    QFETCH(int, browser);
    QFETCH(bool, shown);
    QFETCH(int, code);
    QFETCH(int, category);
    QCOMPARE(CategoryFromBulletin(browser, shown, code), category);
}

void TestVehicleData::takeOverPrice_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("offers");
    QTest::addColumn<double>("variant");
    QTest::addColumn<int>("sum");
    QTest::addColumn<bool>("applies");
    QTest::addColumn<int>("price");
    QTest::addColumn<double>("sv2");
    // Offers picks the row's second price and sales its third; with no variant and no correction,
    // sv2 stays 0.0.
    QTest::newRow("offers") << kRow << true << 0.0 << 0 << false << 12000 << 0.0;
    QTest::newRow("sales") << kRow << false << 0.0 << 0 << false << 11160 << 0.0;
    // 11160 · 0.96 = 10713.6; 11160 · 1.025 = 11439 exactly.
    QTest::newRow("variant down") << kRow << false << -4.0 << 0 << false << 10714 << 0.0;
    QTest::newRow("variant up") << kRow << false << 2.5 << 0 << false << 11439 << 0.0;
    // 12000 · 1.0125 = 12150; the correction 135 dollars at 7.99 is 1078.65 грн.
    QTest::newRow("equipment, not added") << kRow << true << 1.25 << 135 << false << 12150 << 1078.65;
    // With applies set, the 135 dollars are added to the price, 12000 + 135 = 12135, while sv2
    // still holds the correction in hryvnias.
    QTest::newRow("equipment added") << kRow << true << 0.0 << 135 << true << 12135 << 1078.65;
    // 12.5 % is exact in binary: 1012 · 1.125 = 1138.5 and 1004 · 1.125 = 1129.5 round to the even neighbour.
    QTest::newRow("half down to even") << QString("2009  1012     1004") << true << 12.5 << 0 << false << 1138 << 0.0;
    QTest::newRow("half up to even") << QString("2009  1012     1004") << false << 12.5 << 0 << false << 1130 << 0.0;
}

void TestVehicleData::takeOverPrice()
{
    QFETCH(QString, row);
    QFETCH(bool, offers);
    QFETCH(double, variant);
    QFETCH(int, sum);
    QFETCH(bool, applies);
    QFETCH(int, price);
    QFETCH(double, sv2);
    BulletinHandOver h = choice();
    h.yearRow = row;
    h.offers = offers;
    h.variantPercent = variant;
    h.complectationSum = sum;
    h.complectationSumApplies = applies;
    CaseState c;
    // aiForm is preset to 2 so that the reset to 0 checked below is the take-over's doing.
    c.Question.aiForm = 2;
    QList<TakenValue> taken;
    QString error;
    // 7.99 is the exchange rate that turns the dollar correction into aiSv2; 2011 is the year that
    // a new vehicle takes (see takeOverNewVehicle).
    QVERIFY2(TakeOverBulletinChoice(h, 7.99, 2011, c, &taken, &error), qPrintable(error));
    const VehicleRecord& t = c.Vehicle;
    QCOMPARE(t.aiPriceBu, price);
    QCOMPARE(c.Question.aiSv2, sv2);
    QVERIFY(t.aiBulet);
    QCOMPARE(c.Question.aiForm, 0);
    QCOMPARE(c.Question.aiValuta, 1);
    QCOMPARE(c.Question.aiValuta2, 1);
    QCOMPARE(t.aiGodVyp, 2009);
    // The registration date is kept as a day count for 1 January of the row's year; in the taken
    // list it appears as dd.MM.yyyy text.
    QCOMPARE(t.aiYearRegDate, DaysFromDate(QDate(2009, 1, 1)));
    QCOMPARE(t.aiV_dv, 1595);
    // The fuel "бензин" is expected to give aiDvigok 0.
    QCOMPARE(t.aiDvigok, 0);
    QCOMPARE(t.aiEngineText, QStringLiteral("102 л.с./75 кВт,4 цил.,"));
    QCOMPARE(c.aitKuz, QStringLiteral("лифтбек"));
    QCOMPARE(c.Question.n_probeg, 15000.0);
    QCOMPARE(c.Question.B_Probeg, 31200.0);
    QCOMPARE(c.Question.aiProbeg, 31200);
    QCOMPARE(c.Question.aiBaz.str(), QStringLiteral("Skoda Octavia"));
    QCOMPARE(c.Question.aiKpr, 0.95);
    // The values in the order they are set, as the case file writes them.
    QCOMPARE(taken.first().key, QStringLiteral("aiBulet"));
    QCOMPARE(taken.last().key, QStringLiteral("aiKpr"));
    QCOMPARE(valueOf(taken, QStringLiteral("aiPriceBu")), QString::number(price));
    QCOMPARE(valueOf(taken, QStringLiteral("aiYearRegDate")), QStringLiteral("01.01.2009"));
}

void TestVehicleData::equipmentCorrectionWithinThePriceBox_data()
{
    // The offers price of the row is 12000 dollars; the calculation window's price box holds 1 ... 9999999.
    QTest::addColumn<int>("sum");
    QTest::addColumn<int>("price"); // 0: refused
    QTest::newRow("a large negative") << -999999999 << 0;
    QTest::newRow("a large positive") << 999999999 << 0;
    // 9999999 − 12000 = 9987999 brings the price exactly to the top of the box, so it is accepted.
    QTest::newRow("the largest that still fits") << 9999999 - 12000 << 9999999;
    // One dollar more gives 10000000, which the box cannot hold, so the take-over is refused.
    QTest::newRow("one past the box") << 9999999 - 12000 + 1 << 0;
    // −12000 leaves a price of 0, which is refused, while −11999 leaves 1, the smallest accepted
    // price.
    QTest::newRow("down to zero") << -12000 << 0;
    QTest::newRow("down to one dollar") << -11999 << 1;
    QTest::newRow("no correction") << 0 << 12000;
}

// The take-over refuses an equipment correction that leaves no price, or more than the price box holds: the case
// stays as it was and the message says why, in the user's language.
void TestVehicleData::equipmentCorrectionWithinThePriceBox()
{
    QFETCH(int, sum);
    QFETCH(int, price);
    BulletinHandOver h = choice();
    h.offers = true;
    h.complectationSum = sum;
    h.complectationSumApplies = true;
    CaseState c;
    // These values are preset so that a refusal can be seen to leave the case untouched, both the
    // price and the make.
    c.Vehicle.aiPriceBu = 4321;
    c.Vehicle.aiMarka = QStringLiteral("прежняя");
    QList<TakenValue> taken;
    QString error;
    const bool accepted = TakeOverBulletinChoice(h, 7.99, 2011, c, &taken, &error);
    // A price of 0 in the table marks a row that must be refused; every other row must be accepted
    // with exactly that price.
    QCOMPARE(accepted, price != 0);
    if (price != 0) {
        QCOMPARE(c.Vehicle.aiPriceBu, price);
        QCOMPARE(valueOf(taken, QStringLiteral("aiPriceBu")), QString::number(price));
        return;
    }
    QCOMPARE(c.Vehicle.aiPriceBu, 4321);
    QCOMPARE(c.Vehicle.aiMarka.str(), QStringLiteral("прежняя"));
    // The refusal message must open with the correction in dollars and close with the allowed
    // range.
    QVERIFY2(error.startsWith(QStringLiteral("Поправка на комплектность (%1 долл.)").arg(sum)), qPrintable(error));
    QVERIFY2(error.endsWith(QStringLiteral("цена должна быть от 1 до 9999999 долл.")), qPrintable(error));
    // Once ukrainian exists, the same refused choice, taken again from h, is expected to give its
    // message in Ukrainian.
    const test::MessageLanguage ukrainian(true);
    QVERIFY(!TakeOverBulletinChoice(h, 7.99, 2011, c, &taken, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Поправка на комплектність")), qPrintable(error));
}

void TestVehicleData::takeOverMake_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("marka");
    QTest::addColumn<int>("origin");
    // aiMarka is expected to be the make's first word, without any leading digits, followed by the
    // model.
    QTest::newRow("Latin") << "Skoda"
                           << "Skoda Octavia(1Z3)" << 1;
    QTest::newRow("leading digits dropped") << "12Skoda"
                                            << "Skoda Octavia(1Z3)" << 1;
    QTest::newRow("Cyrillic") << "ВАЗ"
                              << "ВАЗ Octavia(1Z3)" << 0;
    // Only the first word of a longer make is kept: "Ford Motor Co" gives "Ford".
    QTest::newRow("Ford") << "Ford Motor Co"
                          << "Ford Octavia(1Z3)" << 1;
    // For these makes nothing of the make goes into aiMarka, and only the model remains.
    QTest::newRow("Грузо") << "Грузовые ГАЗ"
                           << "Octavia(1Z3)" << 0;
    QTest::newRow("Автоб") << "Автобусы ПАЗ"
                           << "Octavia(1Z3)" << 0;
    QTest::newRow("АЗЛК") << "АЗЛК"
                          << "Octavia(1Z3)" << 0;
    QTest::newRow("ИЖ") << "ИЖ"
                        << "Octavia(1Z3)" << 0;
}

void TestVehicleData::takeOverMake()
{
    QFETCH(QString, make);
    QFETCH(QString, marka);
    QFETCH(int, origin);
    BulletinHandOver h = choice();
    h.make = make;
    CaseState c;
    // Null pointers for the taken list and the error are accepted when neither is wanted.
    QVERIFY(TakeOverBulletinChoice(h, 8, 2011, c, nullptr, nullptr));
    QCOMPARE(c.Vehicle.aiMarka.str(), marka);
    QCOMPARE(c.Vehicle.aiOtech, origin);
}

void TestVehicleData::takeOverNewVehicle_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("currency");
    QTest::addColumn<int>("value");
    // The currency follows the price text's suffix (euro 2, hryvnias 0, roubles 3, dollars 1), and
    // the leading number becomes the price.
    QTest::newRow("euro") << "17500 Euro" << 2 << 17500;
    QTest::newRow("hryvnias") << "150000 грн." << 0 << 150000;
    QTest::newRow("roubles") << "900000 р.р." << 3 << 900000;
    QTest::newRow("dollars") << "21000 $" << 1 << 21000;
}

void TestVehicleData::takeOverNewVehicle()
{
    QFETCH(QString, price);
    QFETCH(int, currency);
    QFETCH(int, value);
    BulletinHandOver h = choice();
    // Close code 111 makes the take-over use the new vehicle's name and price instead of the used
    // record still held in h.
    h.closeCode = 111;
    h.newVehicleName = QStringLiteral("Skoda Octavia A5 1.6 MT Ambiente");
    h.newVehiclePriceText = price;
    // The browser's details still show the used record it showed before "Новые КТС" (a domestic one here).
    h.make = QStringLiteral("ВАЗ");
    CaseState c;
    // A correction and a norm mileage are preset so that the test can see the new vehicle clear
    // both.
    c.Question.aiSv2 = 800;
    c.BulletinNormMileage = 15;
    QVERIFY(TakeOverBulletinChoice(h, 8, 2011, c, nullptr, nullptr));
    const VehicleRecord& t = c.Vehicle;
    QVERIFY(t.aiBulet && t.aiFromNewList);
    QCOMPARE(t.aiMarka.str(), h.newVehicleName);
    // The new vehicle's year is the 2011 passed to the take-over, not the 2009 of the year row in
    // h.
    QCOMPARE(t.aiGodVyp, 2011);
    QCOMPARE(c.Question.aiValuta, currency);
    QCOMPARE(c.Question.aiValuta2, currency);
    QCOMPARE(t.aiPriceBu, value);
    QCOMPARE(t.aiNewPrice, double(value));
    // Nothing of the used record: no mileages, Кз 1, no analog, body, engine text or equipment correction.
    QCOMPARE(c.Question.n_probeg, 0.0);
    QCOMPARE(c.Question.B_Probeg, 0.0);
    QCOMPARE(c.Question.aiProbeg, 0);
    QCOMPARE(c.BulletinNormMileage, 0.0);
    QCOMPARE(c.Question.aiKpr, 1.0);
    QCOMPARE(c.Question.aiBaz.str(), QString());
    QCOMPARE(c.aitKuz, QString());
    QCOMPARE(t.aiEngineText, QString());
    QCOMPARE(c.Question.aiSv2, 0.0);
    // The origin is the new vehicle's make's.
    QCOMPARE(t.aiOtech, 1);
}

// Nothing is taken for a browser closed without a choice; an empty mileage or coefficient reads as 0 or 1; a
// detail that is no number stops the take-over with the field named, and the case stays as it was.
void TestVehicleData::takeOverDetailsAllOrNothing()
{
    CaseState c;
    c.Question.aiKpr = 0.8;
    c.Vehicle.aiMarka = QStringLiteral("прежний");
    BulletinHandOver h = choice();
    // A browser closed with code 2 still reports success, but changes nothing: the make and the
    // 0.8 stay.
    h.closeCode = 2;
    QVERIFY(TakeOverBulletinChoice(h, 8, 2011, c, nullptr, nullptr));
    QCOMPARE(c.Vehicle.aiMarka.str(), QStringLiteral("прежний"));
    QCOMPARE(c.Question.aiKpr, 0.8);

    h.closeCode = 1;
    // With these details emptied, the mileage must read as 0 and the coefficient as 1, and the
    // take-over still succeeds.
    h.bulletinMileage.clear();
    h.wearCoefficient.clear();
    QVERIFY(TakeOverBulletinChoice(h, 8, 2011, c, nullptr, nullptr));
    QCOMPARE(c.Question.B_Probeg, 0.0);
    QCOMPARE(c.Question.aiKpr, 1.0);

    CaseState before;
    before.Vehicle.aiMarka = QStringLiteral("прежний");
    // after starts as a copy of before, so a failed take-over can be checked against the prior
    // make and an unset aiBulet.
    CaseState after = before;
    // "н/д" is not a number, so the whole take-over must stop and none of the other details may be
    // applied.
    h.wearCoefficient = QStringLiteral("н/д");
    QString error;
    QVERIFY(!TakeOverBulletinChoice(h, 8, 2011, after, nullptr, &error));
    QVERIFY2(error.contains(QStringLiteral("Коэффициент функционального износа")), qPrintable(error));
    QCOMPARE(after.Vehicle.aiMarka.str(), QStringLiteral("прежний"));
    QVERIFY(!after.Vehicle.aiBulet);
    const test::MessageLanguage ukrainian(true);
    QVERIFY(!TakeOverBulletinChoice(h, 8, 2011, after, nullptr, &error));
    // In Ukrainian the error names the same field in that language.
    QVERIFY2(error.contains(QStringLiteral("Коефіцієнт функціонального зносу")), qPrintable(error));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, as these routines need no widgets.
QTEST_GUILESS_MAIN(TestVehicleData)
#include "tst_vehicle_data.moc"
