// Tests of the price from offers for sale: conversion, which offers count, the mean and its spread, outliers,
// the discount, the take-over into the case; and the offers' CSV tables and pasted rows.
#include "text/dates.h"
#include "valuation/market_value.h"
#include "valuation/offer_price.h"
#include "valuation/offer_table.h"

#include <QDate>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

using namespace qvx;

namespace {

// 15.06.2024 as a day count (a constant: the date routines may not be ready while statics start).
constexpr double kValued = 45458;

// Rates the expected prices are worked from: 3000 USD times 36.6 gives 109800 hryvnias, and 2800
// EUR times 39.9 gives 111720.
CurrencyTable rates()
{
    CurrencyTable r;
    r.USD = 36.6;
    r.EURO = 39.9;
    r.RR = 0.4;
    return r;
}

// Offers written "price CUR year [x] [old] [ok]; ...": x left out, old seen eight months before the valuation
// date, ok that age confirmed. Mileage 100 + 10 per offer, thousand km.
SaleOffers offersOf(const QString& written, double discount = 0)
{
    SaleOffers offers;
    offers.discountPercent = discount;
    int n = 0;
    // Empty items between semicolons are skipped, so "" yields no offers. Any other item needs
    // price, currency code and year as its first three words, because w[0] to w[2] are read
    // without a check.
    for (const QString& item : written.split(u';', Qt::SkipEmptyParts)) {
        const QStringList w = item.split(u' ', Qt::SkipEmptyParts);
        SaleOffer o;
        o.price = w[0].toDouble();
        o.currency = CurrencyOfCode(w[1]);
        o.year = w[2].toInt();
        // n counts every item, excluded or not. The third offer written therefore always has
        // mileage 120, whatever precedes it.
        o.mileage = 100 + 10 * n++;
        // The "old" date, 1 October 2023, lies more than eight months before 15.06.2024. Every
        // other offer is dated three days before the valuation date, so it is neither old nor
        // later than the valuation.
        o.date = w.contains(u"old") ? DaysFromDate(QDate(2023, 10, 1)) : kValued - 3;
        o.excluded = w.contains(u"x");
        o.reason = o.excluded ? QStringLiteral("битый") : QString();
        o.ageConfirmed = w.contains(u"ok");
        offers.items << o;
    }
    return offers;
}

// Joins with commas the indices of the rows the predicate picks, with row i checked for offer i.
// When no row is picked the result is empty, which is how the data columns write "no such rows".
QString indicesOf(const OfferPrice& p, bool (*pick)(const OfferRow&))
{
    QStringList r;
    for (qsizetype i = 0; i < p.rows.size(); ++i) {
        if (pick(p.rows[i])) {
            r << QString::number(i);
        }
    }
    return r.join(u',');
}

} // namespace

// QtTest runs each slot that has a matching _data slot once per data row, and the other slots
// once.
class TestOfferPrice : public QObject {
    Q_OBJECT

private slots:
    void price_data();
    void price();
    void spread();
    void takeOver();
    void csvReads_data();
    void csvReads();
    void csvFaults_data();
    void csvFaults();
    void csvRoundTrip();
    void pasted();
};

void TestOfferPrice::price_data()
{
    QTest::addColumn<QString>("offers");
    QTest::addColumn<double>("discount");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("price"); // empty: no price
    QTest::addColumn<QString>("counted");
    QTest::addColumn<QString>("outliers");

    // A plain mean: (100000 + 110000 + 120000) / 3 = 110000.
    QTest::newRow("three in hryvnias") << "100000 UAH 2016; 110000 UAH 2016; 120000 UAH 2016" << 0.0 << 3 << "110000.00"
                                       << "0,1,2"
                                       << "";
    // 3000 $ = 109800, 2800 € = 111720, 2750.50 € = 109744.95, 275000 руб. = 110000 грн.; the median 109900 with
    // a MAD of 127.525 puts 111720 outside.
    QTest::newRow("currencies") << "3000 USD 2016; 2800 EUR 2016; 2750.5 EUR 2016; 275000 RUB 2016" << 0.0 << 4
                                << "110316.24"
                                << "0,1,2,3"
                                << "1";
    // Means of 100000.005 and 100000.015 грн: the half kopeck goes to the even one.
    QTest::newRow("tie down") << "100000.01 UAH 2016; 100000.01 UAH 2016; 100000 UAH 2016; 100000 UAH 2016" << 0.0 << 4
                              << "100000.00"
                              << "0,1,2,3"
                              << "";
    // The sum 400000.06 over four is 100000.015, and it goes up to the even kopeck, .02.
    QTest::newRow("tie up") << "100000.03 UAH 2016; 100000.03 UAH 2016; 100000 UAH 2016; 100000 UAH 2016" << 0.0 << 4
                            << "100000.02"
                            << "0,1,2,3"
                            << "";
    // The discount is taken off the mean: 110000 less 5 % is 104500.
    QTest::newRow("discount") << "100000 UAH 2016; 110000 UAH 2016; 120000 UAH 2016" << 5.0 << 3 << "104500.00"
                              << "0,1,2"
                              << "";
    // The 2015 offer does not match the vehicle year 2016 passed to PriceFromOffers. With two
    // offers left no price is expected, while the rows with three counted do give one.
    QTest::newRow("wrong year leaves two") << "100000 UAH 2016; 110000 UAH 2015; 120000 UAH 2016" << 0.0 << 2 << ""
                                           << "0,2"
                                           << "";
    // The 900000 of 2015 neither counts nor is flagged as an outlier. The mean of the three 2016
    // offers is 110000.
    QTest::newRow("wrong year ignored") << "100000 UAH 2016; 900000 UAH 2015; 110000 UAH 2016; 120000 UAH 2016" << 0.0
                                        << 3 << "110000.00"
                                        << "0,2,3"
                                        << "";
    // Median 102000, MAD 2000: the bound is 3 * 1.4826 * 2000 = 8895.6 from the median.
    QTest::newRow("outlier counts until left out")
        << "100000 UAH 2016; 102000 UAH 2016; 104000 UAH 2016; 101000 UAH 2016; 200000 UAH 2016" << 0.0 << 5
        << "121400.00"
        << "0,1,2,3,4"
        << "4";
    // In the row before, the flagged 200000 still counts: 607000 / 5 = 121400. Once excluded with
    // x it leaves the count but keeps its outlier flag: (100000 + 102000 + 104000 + 101000) / 4 =
    // 101750.
    QTest::newRow("outlier left out")
        << "100000 UAH 2016; 102000 UAH 2016; 104000 UAH 2016; 101000 UAH 2016; 200000 UAH 2016 x" << 0.0 << 4
        << "101750.00"
        << "0,1,2,3"
        << "4";
    // Leaving one out does not move the bound: the other offers stay inside.
    QTest::newRow("left out below") << "100000 UAH 2016 x; 102000 UAH 2016; 104000 UAH 2016; 101000 UAH 2016" << 0.0
                                    << 3 << "102333.33"
                                    << "1,2,3"
                                    << "";
    // More than half equal: MAD 0, the mean absolute deviation 1.2533 * 10000 stands in.
    QTest::newRow("mad zero") << "100000 UAH 2016; 100000 UAH 2016; 100000 UAH 2016; 100000 UAH 2016; 150000 UAH 2016"
                              << 0.0 << 5 << "110000.00"
                              << "0,1,2,3,4"
                              << "4";
    // With all prices equal, both the MAD and the mean absolute deviation are zero, and no offer
    // is flagged.
    QTest::newRow("all equal") << "100000 UAH 2016; 100000 UAH 2016; 100000 UAH 2016" << 0.0 << 3 << "100000.00"
                               << "0,1,2"
                               << "";
    // The unconfirmed old offer at index 0 does not count, which leaves (110000 + 120000 + 130000)
    // / 3 = 120000.
    QTest::newRow("old unconfirmed") << "100000 UAH 2016 old; 110000 UAH 2016; 120000 UAH 2016; 130000 UAH 2016" << 0.0
                                     << 3 << "120000.00"
                                     << "1,2,3"
                                     << "";
    // Confirmed with ok, the same old offer counts again: 330000 / 3 = 110000.
    QTest::newRow("old confirmed") << "100000 UAH 2016 old ok; 110000 UAH 2016; 120000 UAH 2016" << 0.0 << 3
                                   << "110000.00"
                                   << "0,1,2"
                                   << "";
    // With no offers the count is 0, there is no price, and both index lists are empty.
    QTest::newRow("none") << "" << 0.0 << 0 << ""
                          << ""
                          << "";
}

void TestOfferPrice::price()
{
    QFETCH(QString, offers);
    QFETCH(double, discount);
    QFETCH(int, count);
    QFETCH(QString, price);
    QFETCH(QString, counted);
    QFETCH(QString, outliers);
    // 2016 is the vehicle year the offers must match, and kValued is the valuation date that the
    // dates are measured against.
    const OfferPrice p = PriceFromOffers(offersOf(offers, discount), rates(), 2016, kValued);
    QCOMPARE(p.count, count);
    // enough is expected exactly when the row gives a price, so the formatted price is compared
    // only where one exists.
    QCOMPARE(p.enough, !price.isEmpty());
    QCOMPARE(p.enough ? Fixed2(p.price) : QString(), price);
    QCOMPARE(indicesOf(p, [](const OfferRow& r) { return r.status == OfferStatus::Counted; }), counted);
    QCOMPARE(indicesOf(p, [](const OfferRow& r) { return r.outlier; }), outliers);
}

void TestOfferPrice::spread()
{
    SaleOffers offers = offersOf("3000 USD 2016; 100000 UAH 2016; 120000 UAH 2016; 115000 UAH 2016");
    const OfferPrice p = PriceFromOffers(offers, rates(), 2016, kValued);
    // The USD offer keeps its converted value on its row: 3000 * 36.6 = 109800.
    QCOMPARE(Fixed2(p.rows[0].hryvnias), QStringLiteral("109800.00"));
    QCOMPARE(Fixed2(p.minimum), QStringLiteral("100000.00"));
    QCOMPARE(Fixed2(p.maximum), QStringLiteral("120000.00"));
    // Sorted, the prices are 100000, 109800, 115000 and 120000. The median is (109800 + 115000) /
    // 2 = 112400, and the mean is 444800 / 4 = 111200.
    QCOMPARE(Fixed2(p.median), QStringLiteral("112400.00"));
    QCOMPARE(Fixed2(p.mean), QStringLiteral("111200.00"));
    // Sample standard deviation 8549.46 of the mean 111200: 7.69 %.
    QCOMPARE(Fixed2(p.cv), QStringLiteral("7.69"));
    // Mileages of 100, 110, 120 and 130 thousand km average 115, which is also given in km as
    // 115000.
    QCOMPARE(Fixed2(p.mileage), QStringLiteral("115.00"));
    QCOMPARE(p.mileageKm, 115000);

    // A currency without its rate does not convert, and says so.
    CurrencyTable noEuro = rates();
    noEuro.EURO = 0;
    // Currency code 2 is EUR, as the CSV tests read it. With that rate set to 0, offer 1 cannot
    // convert and turns invalid.
    offers.items[1].currency = 2;
    const OfferPrice q = PriceFromOffers(offers, noEuro, 2016, kValued);
    QCOMPARE(q.rows[1].status, OfferStatus::Invalid);
    QVERIFY2(q.rows[1].problem.contains(u"EUR"), qPrintable(q.rows[1].problem));
    // The other three offers still count.
    QCOMPARE(q.count, 3);

    // An offer seen after the valuation date, or priced beyond the price box, never counts.
    offers = offersOf("100000 UAH 2016; 110000 UAH 2016; 120000 UAH 2016; 10000000 UAH 2016");
    // One day after the valuation date.
    offers.items[0].date = kValued + 1;
    const OfferPrice r = PriceFromOffers(offers, rates(), 2016, kValued);
    // Offer 0 is invalid for its date and offer 3 for its price of 10000000. With only two offers
    // counted, there is no price.
    QCOMPARE(indicesOf(r, [](const OfferRow& row) { return row.status == OfferStatus::Invalid; }),
             QStringLiteral("0,3"));
    QVERIFY(!r.enough);
}

void TestOfferPrice::takeOver()
{
    CaseState c;
    c.CurrencyRates = rates();
    // The case already holds a price of 5000 in currency 1 and an aiPriceBu of 5000. A failed
    // take-over must leave these as they are, and a successful one must replace them.
    c.Vehicle.aiGodVyp = 2016;
    c.Sources.ValuationDate = kValued;
    c.Question.aiForm = 1;
    c.Question.aiPrice = 5000;
    c.Question.aiValuta = 1;
    c.Vehicle.aiPriceBu = 5000;
    c.Question.aiKr = 1;
    c.Offers = offersOf("100000 UAH 2016; 110000 UAH 2015");
    const CaseState before = c;
    QString error;
    // Only one offer counts here, because the other is from 2015. The error is checked only for a
    // 3, and comparing with before shows that nothing was written.
    QVERIFY(!TakeOverOfferPrice(c, &error));
    QVERIFY(error.contains(u'3'));
    QVERIFY(c == before);

    // The counted prices 100000, 109800 and 120000 give 329800 / 3 = 109933.33, and less 10 % that
    // is 98940.
    c.Offers = offersOf("100000 UAH 2016; 3000 USD 2016; 120000 UAH 2016", 10);
    QVERIFY2(TakeOverOfferPrice(c, &error), qPrintable(error));
    QCOMPARE(c.Question.aiForm, int(kFormulaUsedPrice));
    // The price is taken in hryvnias, which is currency code 0, as the UAH rows of the CSV tests
    // read.
    QCOMPARE(c.Question.aiValuta, 0);
    QCOMPARE(c.Question.aiPrice, 98940.0); // 109933.33 less 10 %
    QCOMPARE(c.Calc.UsedPrice, 98940.0);
    // The aiPriceBu set above to 5000 is cleared to 0.
    QCOMPARE(c.Vehicle.aiPriceBu, 0);
    // The mean mileage is (100 + 110 + 120) / 3 = 110 thousand km, stored in km as 110000.
    QCOMPARE(c.Question.B_Probeg, 110000.0);
    QVERIFY(c.Offers.priceTaken);
    QCOMPARE(Fixed2(MarketValueOf(c).ssr), QStringLiteral("98940.00"));
    // The valuation follows the offers as they stand.
    c.Offers.discountPercent = 0;
    QCOMPARE(Fixed2(MarketValueOf(c).ssr), QStringLiteral("109933.33"));
}

void TestOfferPrice::csvReads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected"); // source|reference|date|price|currency|year|mileage|gearbox|reason per offer

    // This row covers a BOM and CRLF line endings. "12 500" and "120,5" read as 12500 and 120.5,
    // and "грн." reads as currency 0. A quoted cell keeps its semicolon, with each doubled quote
    // turned into one.
    QTest::newRow("english, BOM, semicolons")
        << QByteArray("\xEF\xBB\xBFsource;reference;date;price;currency;year;mileage;gearbox\r\n"
                      "auto.ria;https://x/1;01.06.2024;12 500;USD;2016;120,5;АКПП\r\n"
                      "olx;\"a;b \"\"c\"\"\";02.06.2024;450000;грн.;2016;98;\r\n")
        << "auto.ria|https://x/1|01.06.2024|12500|1|2016|120.5|АКПП|;olx|a;b \"c\"|02.06.2024|450000|0|2016|98||";
    // These bytes are encoded as windows-1251. A quoted header cell holds a comma, "1.5.2024"
    // reads as 01.05.2024, and "долларов США" reads as currency 1. The value in the reason column
    // marks the offer excluded, since csvReads prints a reason only for excluded offers.
    QTest::newRow("russian, windows-1251, commas")
        << QByteArray(
               QStringEncoder("windows-1251")
                   .encode(QStringLiteral("Источник,Ссылка,Дата,Цена,Валюта,Год выпуска,\"Пробег, тыс. км\","
                                          "Причина\nДилер,№ 15,1.5.2024,11000,долларов США,2016,80,после ДТП\n")))
        << "Дилер|№ 15|01.05.2024|11000|1|2016|80||после ДТП";
    // Columns are found by their header, not their position. With no gearbox column, that field
    // stays empty.
    QTest::newRow("ukrainian, columns in another order")
        << QStringLiteral("Рік;Ціна;Валюта;Пробіг;Дата;Джерело;Посилання\n2016;9900;EUR;70;10.06.2024;olx;id7\n")
               .toUtf8()
        << "olx|id7|10.06.2024|9900|2|2016|70||";
}

void TestOfferPrice::csvReads()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    QList<SaleOffer> offers;
    QString error;
    QVERIFY2(ReadOfferTable(file, kValued, &offers, &error), qPrintable(error));
    QStringList got;
    // Each offer becomes one |-joined string in the order of the expected column, and the offers
    // are joined with ;.
    for (const SaleOffer& o : offers) {
        got << QStringList{o.source,
                           o.reference,
                           FormatDate(o.date),
                           QString::number(o.price),
                           QString::number(o.currency),
                           QString::number(o.year),
                           QString::number(o.mileage),
                           o.gearbox,
                           o.excluded ? o.reason : QString()}
                   .join(u'|');
    }
    QCOMPARE(got.join(u';'), expected);
}

void TestOfferPrice::csvFaults_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("fault");

    // Every fault row but the first uses this header. The header is row 1, so the first data row
    // is reported as Строка 2.
    const QByteArray head = "source;reference;date;price;currency;year;mileage\n";
    // The error lists each required column that is missing.
    QTest::newRow("missing columns") << QByteArray("source;reference;date;price\nolx;1;01.06.2024;100\n")
                                     << "currency, year, mileage";
    QTest::newRow("price not a number") << head + "olx;1;01.06.2024;дорого;UAH;2016;80\n"
                                        << "Строка 2, столбец «price»: «дорого»";
    QTest::newRow("price zero") << head + "olx;1;01.06.2024;0;UAH;2016;80\n"
                                << "Строка 2, столбец «price»";
    QTest::newRow("price negative") << head + "olx;1;01.06.2024;-5;UAH;2016;80\n"
                                    << "Строка 2, столбец «price»";
    QTest::newRow("price beyond the box") << head + "olx;1;01.06.2024;10000000;UAH;2016;80\n"
                                          << "Строка 2, столбец «price»";
    // 16.06.2024 is one day after the valuation date of 15.06.2024.
    QTest::newRow("date in the future") << head + "olx;1;16.06.2024;100;UAH;2016;80\n"
                                        << "Строка 2, столбец «date»: дата 16.06.2024 позже";
    // A date written in year-month-day order is refused.
    QTest::newRow("not a date") << head + "olx;1;2024-06-01;100;UAH;2016;80\n"
                                << "Строка 2, столбец «date»";
    QTest::newRow("unknown currency") << head + "olx;1;01.06.2024;100;GBP;2016;80\n"
                                      << "Строка 2, столбец «currency»: неизвестная валюта «GBP»";
    QTest::newRow("not a year") << head + "olx;1;01.06.2024;100;UAH;16;80\n"
                                << "Строка 2, столбец «year»";
    // Two valid rows before the faulty third still make the whole read fail. Counting from the
    // header, the faulty row is Строка 4.
    QTest::newRow("third row of three") << head + "a;1;01.06.2024;100;UAH;2016;80\nb;2;01.06.2024;100;UAH;2016;80\n"
                                                  "c;3;01.06.2024;100;UAH;2016;много\n"
                                        << "Строка 4, столбец «mileage»";
    // The fault names the column as the header spells it, here in Russian.
    QTest::newRow("russian header named") << QStringLiteral("Источник;Ссылка;Дата;Цена;Валюта;Год;Пробег\n"
                                                            "olx;1;01.06.2024;100;UAH;2016;-1\n")
                                                 .toUtf8()
                                          << "Строка 2, столбец «Пробег»";
    // 100000 rows, far above the limit that the expected message puts at 1000.
    QByteArray many = head;
    for (int i = 0; i < 100000; ++i) {
        many += "olx;1;01.06.2024;100;UAH;2016;80\n";
    }
    QTest::newRow("100 000 rows") << many << "больше 1000 строк";
    // A single cell of 1 << 20 = 1048576 bytes.
    QTest::newRow("a megabyte cell") << head + "olx;" + QByteArray(1 << 20, 'a') + ";01.06.2024;100;UAH;2016;80\n"
                                     << "Строка 2: ячейка длиннее 2000";
    // A file that holds only a BOM and a line break counts as empty.
    QTest::newRow("empty") << QByteArray("\xEF\xBB\xBF\n") << "пуста";
}

void TestOfferPrice::csvFaults()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, fault);
    // The list starts with one offer, so the test can see that a failed read leaves it untouched
    // rather than emptied or half filled.
    QList<SaleOffer> offers = offersOf("1 UAH 2016").items;
    const QList<SaleOffer> before = offers;
    QString error;
    QVERIFY(!ReadOfferTable(file, kValued, &offers, &error));
    QVERIFY2(error.contains(fault), qPrintable(error));
    QVERIFY(offers == before);
}

void TestOfferPrice::csvRoundTrip()
{
    // The cells below hold semicolons, quotes and a line break, so the export must quote them.
    // Neither offer is marked ok, so ageConfirmed is false on both sides of the comparison.
    QList<SaleOffer> offers = offersOf("12500.5 USD 2016 x; 450000 UAH 2015").items;
    offers[0].source = QStringLiteral("auto.ria; \"дилер\"");
    offers[0].reference = QStringLiteral("https://example.org/ad?id=1;2");
    offers[0].note = QStringLiteral("две\nстроки");
    offers[1].region = QStringLiteral("Київська обл.");
    offers[1].modification = QStringLiteral("1.6 MPI");
    const QByteArray bytes = OfferTableBytes(offers);
    // The export begins with a UTF-8 BOM and the English semicolon header.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBFsource;reference;date;price;currency;year;mileage;"));
    QList<SaleOffer> back;
    QString error;
    QVERIFY2(ReadOfferTable(bytes, kValued, &back, &error), qPrintable(error));
    // What a table carries: everything but the appraiser's confirmations and the pictures.
    QCOMPARE(back.size(), offers.size());
    for (qsizetype i = 0; i < offers.size(); ++i) {
        QVERIFY2(back[i] == offers[i], qPrintable(QString::number(i)));
    }
}

void TestOfferPrice::pasted()
{
    QList<SaleOffer> offers;
    QString error;
    // The rows are tab-separated and have no header. A line holding only a link becomes an offer
    // with that reference and price 0, the ninth field is read as the gearbox, and "9 800" reads
    // as 9800.
    QVERIFY2(ReadPastedOffers(QStringLiteral("olx\tid1\t01.06.2024\t9 800\tUSD\t2016\t90\n"
                                             "https://auto.example/ad/77\n"
                                             "dealer\tid2\t02.06.2024\t380000\tUAH\t2016\t75\t2.0 TDI\tМКПП\n"),
                              kValued, &offers, &error),
             qPrintable(error));
    QCOMPARE(offers.size(), 3);
    QCOMPARE(offers[0].price, 9800.0);
    QCOMPARE(offers[1].reference, QStringLiteral("https://auto.example/ad/77"));
    QCOMPARE(offers[1].price, 0.0);
    QCOMPARE(offers[2].gearbox, QStringLiteral("МКПП"));
    // With no header, the first pasted row is reported as Строка 1.
    QVERIFY(!ReadPastedOffers(QStringLiteral("olx\tid1\t01.06.2024\tмного\tUSD\t2016\t90"), kValued, &offers, &error));
    QVERIFY2(error.contains(QStringLiteral("Строка 1, столбец «price»")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestOfferPrice)
#include "tst_offer_price.moc"
