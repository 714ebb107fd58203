// Tests of "quorvex-cli case offers" through the built tool: a table imported, an outlier left out, the price taken
// over and valued as the core values it; a faulty table or a wrong number changes nothing.
#include "case/case_file.h"
#include "support/test_support.h"
#include "text/dates.h"
#include "valuation/market_value.h"
#include "valuation/offer_price.h"
#include "valuation/offer_table.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

namespace {

// The same key is passed to every write, read and CLI run, so the tool and the test open the same
// case file.
const QString kKey = QStringLiteral("offers-test-key");

// Builds the argument list "case offers <args> --key kKey".
QStringList offers(const QStringList& args)
{
    return QStringList{QStringLiteral("case"), QStringLiteral("offers")} + args +
           QStringList{QStringLiteral("--key"), kKey};
}

// A file that cannot be read gives empty bytes, which then compare unequal to any real file.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// When the read fails it logs the error and returns a default case, so the checks that follow fail
// on that case.
CaseState readBack(const QString& path)
{
    CaseState c;
    QString error;
    if (!ReadCase(path, kKey, false, c, nullptr, &error)) {
        qWarning() << error;
    }
    return c;
}

// Five offers of 2016 and one of 2015, the fifth far above the rest.
const char* const kTable = "Источник;Ссылка;Дата;Цена;Валюта;Год;Пробег\n"
                           "auto.ria;https://a/1;01.06.2024;10000;USD;2016;120\n"
                           "olx;https://o/2;02.06.2024;372000;UAH;2016;110\n"
                           "dealer;№ 3;03.06.2024;9500;EUR;2016;95\n"
                           "olx;https://o/4;04.06.2024;365000;грн.;2016;130\n"
                           "auto.ria;https://a/5;05.06.2024;900000;UAH;2016;60\n"
                           "olx;https://o/6;05.06.2024;300000;UAH;2015;150\n";

} // namespace

class TestOffersCli : public QObject {
    Q_OBJECT

private slots:
    void importLeaveOutTakeValue();
    void faultsChangeNothing();
};

void TestOffersCli::importLeaveOutTakeValue()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.exp"));
    const QString table = dir.filePath(QStringLiteral("offers.csv"));
    // With these rates, 10000 USD = 366000 and 9500 EUR = 379050 hryvnias.
    CaseState c = FreshCase(false);
    c.Vehicle.aiGodVyp = 2016;
    c.CurrencyRates.USD = 36.6;
    c.CurrencyRates.EURO = 39.9;
    c.Sources.ValuationDate = DaysFromDate(QDate(2024, 6, 15));
    c.Question.aiKr = 1;
    c.Question.aiPrice = 7000;
    c.Question.aiValuta = 1;
    QVERIFY(WriteCase(path, c, StoredResultsOf(c), nullptr, kKey));
    test::writeFile(table, kTable);

    test::CliRun r = test::runCli(offers({QStringLiteral("import"), path, table}));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    r = test::runCli(offers({QStringLiteral("list"), path}));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QStringList lines = r.outLines();
    // A list line is tab-separated and numbered from 1, with the price in hryvnias placed after
    // the currency.
    QVERIFY2(
        lines[0].startsWith(QStringLiteral("1\tauto.ria\thttps://a/1\t01.06.2024\t10000\tUSD\t366000.00\t2016\t120")),
        qPrintable(lines[0]));
    // Offer 5, at 900000 UAH, is marked as an outlier. The count of 5 shows that it still counts,
    // while the 2015 offer does not.
    QVERIFY2(lines[4].contains(QStringLiteral("выброс")), qPrintable(lines[4]));
    QVERIFY2(lines[5].contains(QStringLiteral("2015")), qPrintable(lines[5]));
    QVERIFY(lines.contains(QStringLiteral("count: 5")));

    // Offers are numbered from 1 on the command line, so offer 5 is items[4] in the core check
    // below.
    r = test::runCli(offers({QStringLiteral("exclude"), path, QStringLiteral("5"), QStringLiteral("--reason"),
                             QStringLiteral("цена завышена")}));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    r = test::runCli(offers({QStringLiteral("take"), path}));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    r = test::runCli(offers({QStringLiteral("list"), path}));
    // (366000 + 372000 + 379050 + 365000) / 4
    QVERIFY2(r.outLines().contains(QStringLiteral("price: 370512.50")), qPrintable(r.out));
    QVERIFY(r.outLines().contains(QStringLiteral("taken: yes")));

    // The tool values the case as the core does with the same offers taken over.
    CaseState same = c;
    QString error;
    // The core reads the same table, excludes the same offer for the same reason and takes the
    // price over. The offers the tool stored must equal the result.
    QVERIFY(ReadOfferTable(kTable, same.Sources.ValuationDate, &same.Offers.items, &error));
    same.Offers.items[4].excluded = true;
    same.Offers.items[4].reason = QStringLiteral("цена завышена");
    QVERIFY(TakeOverOfferPrice(same, &error));
    QVERIFY(readBack(path).Offers == same.Offers);
    r = test::runCli({QStringLiteral("case"), QStringLiteral("value"), path, QStringLiteral("--key"), kKey});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // С is compared with the core's own value rather than a fixed number.
    QVERIFY(r.outLines().contains(QStringLiteral("С: ") + Fixed2(MarketValueOf(same).c)));
    QVERIFY(r.outLines().contains(QStringLiteral("Сср: 370512.50")));
    QVERIFY(r.outLines().contains(QStringLiteral("price source: offers (4 counted)")));

    // The ad's screenshot goes with its offer (a picture the tool cannot read changes nothing).
    const QString png = dir.filePath(QStringLiteral("ad.png"));
    test::writeFile(png, QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000040000000308020000003b9639910000"
                                             "001049444154789c6338c1c000470c383900c05709618f5616fe0000000049454e44ae"
                                             "426082"));
    r = test::runCli(offers({QStringLiteral("picture"), path, QStringLiteral("2"), png}));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const SaleOffer withPicture = readBack(path).Offers.items[1];
    // The stored picture is not kept as the given bytes. Only its first two bytes and its 4 by 3
    // size are checked.
    QVERIFY(withPicture.picture.startsWith("\xFF\xD8"));
    QCOMPARE(withPicture.pictureWidth, 4);
    QCOMPARE(withPicture.pictureHeight, 3);
    // Giving the CSV file as a picture fails with code 1, and the comparison below shows the
    // stored offers did not change.
    r = test::runCli(offers({QStringLiteral("picture"), path, QStringLiteral("2"), table}));
    QCOMPARE(r.code, 1);
    same.Offers.items[1].picture = withPicture.picture;
    same.Offers.items[1].pictureWidth = 4;
    same.Offers.items[1].pictureHeight = 3;
    QVERIFY(readBack(path).Offers == same.Offers);

    // Exported and imported again, the table is the same offers.
    const QString exported = dir.filePath(QStringLiteral("out.csv"));
    r = test::runCli(offers({QStringLiteral("export"), path, exported}));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QList<SaleOffer> back;
    QVERIFY(ReadOfferTable(fileBytes(exported), same.Sources.ValuationDate, &back, &error));
    same.Offers.items[1].picture.clear(); // a table carries no pictures
    same.Offers.items[1].pictureWidth = 0;
    same.Offers.items[1].pictureHeight = 0;
    // The stored offers, apart from pictures, survive export and re-import unchanged.
    QVERIFY(back == same.Offers.items);

    // Two removed: fewer than three count, and the price is no longer taken from them.
    for (int i = 0; i < 2; ++i) {
        // Removing offer 1 twice drops the first two offers. That leaves 379050, 365000, the
        // excluded outlier and the 2015 offer, so only two count.
        r = test::runCli(offers({QStringLiteral("remove"), path, QStringLiteral("1")}));
        QCOMPARE(r.code, 0);
    }
    // The last run's error output names 372016.67, the mean (372000 + 379050 + 365000) / 3 that
    // held after the first removal.
    QVERIFY2(r.err.contains(QStringLiteral("372016.67")), qPrintable(r.err));
    QVERIFY(!readBack(path).Offers.priceTaken);
}

void TestOffersCli::faultsChangeNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.exp"));
    CaseState c = FreshCase(false);
    c.Vehicle.aiGodVyp = 2016;
    c.Sources.ValuationDate = DaysFromDate(QDate(2024, 6, 15));
    QVERIFY(WriteCase(path, c, StoredResultsOf(c), nullptr, kKey));
    const QByteArray before = fileBytes(path);
    const QString bad = dir.filePath(QStringLiteral("bad.csv"));
    // Row 2 is valid, but Строка 3 gives its price in words.
    test::writeFile(bad, "source,reference,date,price,currency,year,mileage\n"
                         "olx,1,01.06.2024,100,UAH,2016,80\n"
                         "olx,2,01.06.2024,сто,UAH,2016,80\n");
    test::CliRun r = test::runCli(offers({QStringLiteral("import"), path, bad}));
    // The import fails with code 1. The byte comparison at the end shows that not even the valid
    // row was added.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Строка 3, столбец «price»")), qPrintable(r.err));
    // The case has no offers, so both take and exclude fail.
    r = test::runCli(offers({QStringLiteral("take"), path}));
    QCOMPARE(r.code, 1);
    r = test::runCli(offers(
        {QStringLiteral("exclude"), path, QStringLiteral("1"), QStringLiteral("--reason"), QStringLiteral("x")}));
    QCOMPARE(r.code, 1);
    // 16.06.2024 is one day after the valuation date, so the add fails on «date».
    r = test::runCli(offers({QStringLiteral("add"), path, QStringLiteral("--source"), QStringLiteral("olx"),
                             QStringLiteral("--date"), QStringLiteral("16.06.2024"), QStringLiteral("--price"),
                             QStringLiteral("100"), QStringLiteral("--currency"), QStringLiteral("UAH"),
                             QStringLiteral("--year"), QStringLiteral("2016"), QStringLiteral("--mileage"),
                             QStringLiteral("80"), QStringLiteral("--reference"), QStringLiteral("1")}));
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("«date»")), qPrintable(r.err));
    // None of the failed commands changed a single byte of the case file.
    QCOMPARE(fileBytes(path), before);
}

QTEST_GUILESS_MAIN(TestOffersCli)
#include "tst_offers_cli.moc"
