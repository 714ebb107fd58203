// Tests of the window "Предложения о продаже": five offers pasted from a spreadsheet, the spread and the outlier
// shown, the outlier left out with a reason, the price taken over into the case; a paste that does not read adds
// nothing and says where.
#include "support/controls.h"
#include "text/dates.h"
#include "valuation/forms/sale_offers_dialog.h"
#include "valuation/offer_price.h"
#include "widgets/message_box.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace qvx;

namespace {

// Builds the case the dialog starts from: a vehicle with aiGodVyp 2016, a dollar rate of 36.6, a
// valuation date of 15.06.2024 and formula 1, so the switch to formula 0 on taking the price can
// be seen.
CaseState vehicleOf2016()
{
    CaseState c;
    c.Vehicle.aiGodVyp = 2016;
    c.CurrencyRates.USD = 36.6;
    c.Sources.ValuationDate = DaysFromDate(QDate(2024, 6, 15));
    c.Question.aiForm = 1;
    return c;
}

// Five tab-separated offers. The first is in dollars: 10000 × 36.6 = 366000.00. The third writes
// its currency as грн. and still reads. Sorted, the prices are 365000, 366000, 369000, 372000 and
// 900000, so the median is 369000 and 900000 is the one marked as the outlier.
const char* const kRows = "auto.ria\thttps://a/1\t01.06.2024\t10000\tUSD\t2016\t120\n"
                          "olx\thttps://o/2\t02.06.2024\t372000\tUAH\t2016\t110\n"
                          "olx\thttps://o/3\t03.06.2024\t369000\tгрн.\t2016\t95\n"
                          "olx\thttps://o/4\t04.06.2024\t365000\tUAH\t2016\t130\n"
                          "auto.ria\thttps://a/5\t05.06.2024\t900000\tUAH\t2016\t60\n";

} // namespace

class TestSaleOffersDialog : public QObject {
    Q_OBJECT

private slots:
    void pasteLeaveOutTake();
    void badPasteAddsNothing();
    void oldOfferCountsWhenConfirmed();
};

void TestSaleOffersDialog::pasteLeaveOutTake()
{
    CaseState c = vehicleOf2016();
    SaleOffersDialog dialog(c);
    QVERIFY(dialog.pasteText(QString::fromUtf8(kRows)));
    auto* table = test::control<QTableWidget>(dialog, "tblOffers");
    auto* stats = test::control<QLabel>(dialog, "lblStatistics");
    QCOMPARE(table->rowCount(), 5);
    QVERIFY2(stats->text().contains(QStringLiteral("Учтено предложений: 5.")), qPrintable(stats->text()));
    QVERIFY2(stats->text().contains(QStringLiteral("медиана 369000.00")), qPrintable(stats->text()));
    // Column 13 holds the row's status and column 12 the price converted to грн.
    QVERIFY2(table->item(4, 13)->text().contains(QStringLiteral("выброс")), qPrintable(table->item(4, 13)->text()));
    QCOMPARE(table->item(0, 12)->text(), QStringLiteral("366000.00"));

    // Writing a reason into column 11 leaves the outlier out at once, and the figure matches the
    // mean of the other four: (366000 + 372000 + 369000 + 365000) / 4 = 368000.
    table->item(4, 11)->setText(QStringLiteral("завышена"));
    QVERIFY2(stats->text().contains(QStringLiteral("Сд = 368000.00 грн.")), qPrintable(stats->text()));
    // The ad's screenshot, as the main window's reader hands it over, goes with the chosen offer.
    connect(&dialog, &SaleOffersDialog::pictureRequested, &dialog, [](CasePhoto* picture) {
        picture->jpeg = QByteArray("\xFF\xD8 the ad \xFF\xD9");
        picture->width = 10;
        picture->height = 5;
    });
    table->setCurrentCell(1, 0);
    // The signal reaches the lambda directly in this thread during the click, so row 1's status
    // already shows the picture on the next line.
    test::control<QPushButton>(dialog, "btnPicture")->click();
    QVERIFY(table->item(1, 13)->text().contains(QStringLiteral("есть снимок")));
    QVERIFY(c.Offers.items.isEmpty()); // the case changes only when the window is left with it
    test::control<QPushButton>(dialog, "btnTake")->click();
    QVERIFY(dialog.priceTaken());
    QCOMPARE(c.Question.aiForm, 0);
    // 368000 is the figure without the outlier. 113750 matches the mean of the four kept last
    // columns, (120 + 110 + 95 + 130) / 4 = 113.75, times 1000.
    QCOMPARE(c.Question.aiPrice, 368000.0);
    QCOMPARE(c.Question.aiValuta, 0);
    QCOMPARE(c.Question.B_Probeg, 113750.0);
    QCOMPARE(c.Offers.items.size(), 5);
    // All five offers go into the case, the excluded one keeping its reason and row 1 keeping its
    // picture size.
    QVERIFY(c.Offers.items[4].excluded);
    QCOMPARE(c.Offers.items[4].reason, QStringLiteral("завышена"));
    QCOMPARE(c.Offers.items[1].pictureWidth, 10);
}

void TestSaleOffersDialog::badPasteAddsNothing()
{
    CaseState c = vehicleOf2016();
    SaleOffersDialog dialog(c);
    QStringList shown;
    MessageBoxes::setAnswerer([&](const ShownMessage& m) {
        shown << m.text;
        return QMessageBox::Ok;
    });
    // The first row reads on its own, but the currency XYZ in the second fails the whole paste.
    // The table stays empty and a single message names row 2 and its column.
    QVERIFY(!dialog.pasteText(
        QStringLiteral("olx\t1\t01.06.2024\t100\tUAH\t2016\t80\nolx\t2\t01.06.2024\t100\tXYZ\t2016\t80")));
    // Cleared before any check, so a failing comparison cannot return and leave the answerer
    // holding a reference to shown.
    MessageBoxes::setAnswerer(nullptr);
    QCOMPARE(test::control<QTableWidget>(dialog, "tblOffers")->rowCount(), 0);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].contains(QStringLiteral("Строка 2, столбец «currency»")), qPrintable(shown[0]));
    // With no offers in the table there is nothing to take.
    QVERIFY(!test::control<QPushButton>(dialog, "btnTake")->isEnabled());
}

void TestSaleOffersDialog::oldOfferCountsWhenConfirmed()
{
    CaseState c = vehicleOf2016();
    SaleOffersDialog dialog(c);
    // Only the first row's date moves, to 01.10.2023, more than eight months before the valuation
    // date. That row is then shown as not confirmed and left out of the count.
    QVERIFY(
        dialog.pasteText(QString::fromUtf8(kRows).replace(QStringLiteral("01.06.2024"), QStringLiteral("01.10.2023"))));
    auto* table = test::control<QTableWidget>(dialog, "tblOffers");
    auto* stats = test::control<QLabel>(dialog, "lblStatistics");
    QVERIFY2(table->item(0, 13)->text().contains(QStringLiteral("не подтверждено")),
             qPrintable(table->item(0, 13)->text()));
    QVERIFY(stats->text().contains(QStringLiteral("Учтено предложений: 4.")));
    table->setCurrentCell(0, 0);
    // Confirming the selected row brings it back into the count.
    test::control<QPushButton>(dialog, "btnConfirm")->click();
    QVERIFY2(stats->text().contains(QStringLiteral("Учтено предложений: 5.")), qPrintable(stats->text()));
}

QTEST_MAIN(TestSaleOffersDialog)
#include "tst_sale_offers_dialog.moc"
