// Tests of the percentage indicator Г and the mileage correction Гк: the typed tables against the methodology's
// shapes and row sums, their monotony, and the boundaries of every rule as data tables.
#include "text/dates.h"
#include "bulletin/new_vehicles.h"
#include "support/test_support.h"
#include "valuation/mileage_correction.h"
#include "valuation/percentage_indicator.h"

#include <QtTest>

#include <cmath>
#include <optional>

using namespace qvx;

namespace {

using Rows = QList<QList<double>>;

// Copies every row of a two-level table into a list of doubles, one list per row in the table's
// order. Typed tables of any element type and length can then go through the same shape and sum
// loops. An empty table gives an empty list.
template <typename Table> Rows rowsOf(const Table& table)
{
    Rows rows;
    for (const auto& row : table) {
        rows.append(QList<double>(row.begin(), row.end()));
    }
    return rows;
}

// Flattens a table made of parts, each part itself a table of rows, by appending each part's rows
// in turn. The sums for the truck and trailer bulletin tables list their rows in this part-by-part
// order.
template <typename Table> Rows nestedRowsOf(const Table& table)
{
    Rows rows;
    for (const auto& part : table) {
        rows += rowsOf(part);
    }
    return rows;
}

// Turns each DeviationRow into four rows, always in this order: over-mileage thresholds,
// over-mileage values, under-mileage thresholds, under-mileage values. So 11 truck rows give the
// 44 sums checked below, and changing this order would shift every expected sum.
Rows deviationRows(const auto& table)
{
    Rows rows;
    for (const DeviationRow& r : table) {
        // Pointers to the four members let one loop walk them in a fixed order without copying the
        // arrays.
        for (const auto* part : {&r.overThresholds, &r.overValues, &r.underThresholds, &r.underValues}) {
            rows.append(QList<double>(part->begin(), part->end()));
        }
    }
    return rows;
}

// Gives the day number that DaysFromDate returns for the 15th of the given month in one fixed
// year. The percentage rows therefore vary only the conclusion month, and the mid-month day keeps
// each case well inside its month.
double conclusionIn(int month)
{
    return DaysFromDate(QDate(2011, month, 15));
}

} // namespace

// QtTest runs each private slot in turn. When a slot has a matching _data slot, QtTest first
// builds the data table and then runs the test slot once per row; QFETCH reads that row's columns
// by name and type.
class TestCoefficients : public QObject {
    Q_OBJECT

private slots:
    void typedTables_data();
    void typedTables();
    void tablesRunOneWay();
    void percentage_data();
    void percentage();
    void formula5();
    void listedPrices_data();
    void listedPrices();
    void mileage_data();
    void mileage();
    void mileageMessages_data();
    void mileageMessages();
    void normByDisplacement_data();
    void normByDisplacement();
    void appendixRows_data();
    void appendixRows();
    void appendixBands_data();
    void appendixBands();
};

// Each table as typed: its shape, and the sum of each row as a script took them from the methodology's text.
void TestCoefficients::typedTables_data()
{
    // Each data row carries one typed table as rows of doubles, the column count every row must
    // have, and the expected sum of each row in order.
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<double>>("sums");
    // The passenger bulletin table is one-dimensional, 20 values. It is wrapped as a single row so
    // it fits the same check, and its values sum to 1125.
    QTest::newRow("Г passenger cars") << Rows{QList<double>(PassengerBulletinTable().begin(),
                                                            PassengerBulletinTable().end())}
                                      << 20 << QList<double>{1125};
    // The truck bulletin's parts flatten to 14 rows of 10 values; the trailer bulletin's parts
    // flatten to 12 rows.
    QTest::newRow("Г trucks") << nestedRowsOf(TruckBulletinTable()) << 10
                              << QList<double>{379, 352, 332, 282, 259, 237, 225, 422, 400, 378, 357, 336, 320, 310};
    QTest::newRow("Г trailers") << nestedRowsOf(TrailerBulletinTable()) << 10
                                << QList<double>{529, 511, 486, 421, 442, 436, 673, 628, 559, 521, 547, 539};
    // Table 6 has 6 rows of 11 values. The appendix 5 tables split into 14 rows of 12 values and
    // 22 rows of 10.
    QTest::newRow("Г table 6") << rowsOf(Table6()) << 11 << QList<double>{1087, 1083.5, 1079, 1075, 1075, 1068};
    QTest::newRow("Г appendix 5, 12 values")
        << rowsOf(Appendix5LongRows()) << 12
        << QList<double>{437, 467, 443, 421, 451, 531, 383, 392, 493, 577, 587, 610, 548, 503};
    QTest::newRow("Г appendix 5, 10 values")
        << rowsOf(Appendix5ShortRows()) << 10 << QList<double>{529, 511, 673, 628, 486, 421, 421, 442, 436, 559, 521,
                                                               521, 547, 539, 366, 417, 616, 578, 632, 685, 578, 632};
    // The appendix Гк table has 14 rows of 22 values: 11 over-mileage values followed by 11
    // under-mileage ones. tablesRunOneWay relies on this split.
    QTest::newRow("Гк appendix") << rowsOf(AppendixGkTable()) << 22
                                 << QList<double>{-14.5, -12, -12, -14.5, -11, -11, -19, -11, -7, -7, -11, -5, -10, 0};
    // QList's + joins the foreign over- and under-mileage tables into 19 rows of 25 values, the
    // over table's rows first. The domestic tables likewise give 9 rows of 29.
    QTest::newRow("Гк foreign cars") << rowsOf(ForeignPassengerOverTable()) + rowsOf(ForeignPassengerUnderTable()) << 25
                                     << QList<double>{176.2, 167.2, 143.9, 220,   209.1, 191.1, 166.3, 199.1, 192,  74,
                                                      114.8, 107.4, 98.4,  206.9, 191,   172.4, 144.5, 174,   156.9};
    QTest::newRow("Гк domestic cars") << rowsOf(DomesticPassengerOverTable()) + rowsOf(DomesticPassengerUnderTable())
                                      << 29
                                      << QList<double>{242.1, 226.5, 181.7, 227.6, 118, 152.1, 222.3, 123.9, 242.7};
    // Each DeviationRow yields four rows of 15, so the 44 truck sums stand for 11 deviation rows
    // and the 32 bus sums below stand for 8. The sums alternate between a threshold row and a
    // value row.
    QTest::newRow("Гк trucks") << deviationRows(TruckGkTable()) << 15
                               << QList<double>{156,  112.6, 130,  91.8,  56,   76.4, 115,  94.9, 124,  106.7, 97,
                                                88.6, 124,   84.9, 124,   74.9, 79,   82.9, 79,   73.7, 76,    78.5,
                                                96,   78.7,  96,   101.2, 94,   85.8, 113,  91.6, 94,   77.3,  124,
                                                96.4, 124,   92.2, 112,   89.5, 91,   73.9, 132,  87.1, 132,   83.5};
    QTest::newRow("Гк buses") << deviationRows(BusGkTable()) << 15
                              << QList<double>{139,  99.1, 117,  84.5, 55,   80.4, 117, 99.3, 195, 74.5, 195,
                                               52.1, 119,  88.7, 94,   65.9, 97,   92,  112,  94,  97,   98.9,
                                               95,   87.2, 97,   88.2, 79,   70.2, 135, 83.8, 149, 62.7};
}

void TestCoefficients::typedTables()
{
    QFETCH(Rows, rows);
    QFETCH(int, columns);
    QFETCH(QList<double>, sums);
    // QCOMPARE returns from the slot on failure. A row count that differs from the number of sums
    // therefore stops the check before sums[i] could be read past its end.
    QCOMPARE(rows.size(), sums.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].size(), columns);
        double sum = 0;
        for (double v : rows[i]) {
            sum += v;
        }
        // The tolerance absorbs the error of adding decimal values such as 112.6 in binary
        // floating point. The failure message reports the 1-based row and the sum actually found.
        QVERIFY2(qAbs(sum - sums[i]) < 1e-9, qPrintable(QStringLiteral("row %1 sums to %2").arg(i + 1).arg(sum)));
    }
}

// Г falls with age and months; Гк grows with the deviation; thresholds grow. The one place the methodology's
// table goes back: the foreign cars' over-mileage row 7 at columns 14 and 15 (8.8, then 8.7).
void TestCoefficients::tablesRunOneWay()
{
    // Requires every row to be non-increasing from left to right; equal neighbours pass. A failed
    // check returns from the lambda only, so the later calls still visit the remaining tables.
    auto falling = [](const Rows& rows, const char* name) {
        for (qsizetype r = 0; r < rows.size(); ++r) {
            for (qsizetype i = 1; i < rows[r].size(); ++i) {
                QVERIFY2(
                    rows[r][i] <= rows[r][i - 1],
                    qPrintable(
                        QStringLiteral("%1 row %2 column %3").arg(QString::fromLatin1(name)).arg(r + 1).arg(i + 1)));
            }
        }
    };
    // Requires every row to be non-decreasing, except for one cell given by its 1-based row and
    // column, which must instead be strictly below its left neighbour. The default of -1 never
    // matches, since r + 1 is at least 1, so by default no cell is exempt.
    auto rising = [](const Rows& rows, const char* name, int exceptRow = -1, int exceptColumn = -1) {
        for (qsizetype r = 0; r < rows.size(); ++r) {
            for (qsizetype i = 1; i < rows[r].size(); ++i) {
                if (r + 1 == exceptRow && i + 1 == exceptColumn) {
                    QVERIFY(rows[r][i] < rows[r][i - 1]); // the methodology's own dip
                    continue;
                }
                QVERIFY2(
                    rows[r][i] >= rows[r][i - 1],
                    qPrintable(
                        QStringLiteral("%1 row %2 column %3").arg(QString::fromLatin1(name)).arg(r + 1).arg(i + 1)));
            }
        }
    };
    // The one passenger row is wrapped in a list, as in typedTables_data.
    falling({QList<double>(PassengerBulletinTable().begin(), PassengerBulletinTable().end())}, "passenger");
    falling(nestedRowsOf(TruckBulletinTable()), "trucks");
    falling(nestedRowsOf(TrailerBulletinTable()), "trailers");
    falling(rowsOf(Table6()), "table 6");
    falling(rowsOf(Appendix5LongRows()), "appendix 5 long");
    falling(rowsOf(Appendix5ShortRows()), "appendix 5 short");
    Rows over;
    Rows under;
    // Columns 0 to 10 of each appendix row hold the over-mileage bands, whose negative corrections
    // fall. Columns 11 to 21 hold the under-mileage bands, whose corrections rise. Each half is
    // checked on its own, because one ordering check over the whole row would fail at the step
    // between the two halves.
    for (const auto& row : AppendixGkTable()) {
        over.append(QList<double>(row.begin(), row.begin() + 11));
        under.append(QList<double>(row.begin() + 11, row.end()));
    }
    falling(over, "appendix over-mileage");
    rising(under, "appendix under-mileage");
    // Row 7, column 15 of the foreign over table is the one cell that is allowed, and required, to
    // drop.
    rising(rowsOf(ForeignPassengerOverTable()), "foreign over", 7, 15);
    rising(rowsOf(ForeignPassengerUnderTable()), "foreign under");
    rising(rowsOf(DomesticPassengerOverTable()), "domestic over");
    rising(rowsOf(DomesticPassengerUnderTable()), "domestic under");
    rising(deviationRows(TruckGkTable()), "trucks");
    rising(deviationRows(BusGkTable()), "buses");
}

void TestCoefficients::percentage_data()
{
    // way picks appendix 5, the bulletin or formula 5. years and months give the age. kind,
    // domestic, mass (kilograms) and tonnes choose the row, and button picks the appendix 5 row.
    // conclusionMonth becomes the conclusion date; expected is the Г value and minus2 says whether
    // the 2-point reduction must be reported.
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("months");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("domestic");
    QTest::addColumn<int>("mass");
    QTest::addColumn<double>("tonnes");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("conclusionMonth");
    QTest::addColumn<double>("expected"); // -1: no value
    QTest::addColumn<bool>("minus2");

    // Appendix 5 rows use months 0, kind 1, no gross mass and a June conclusion, and never expect
    // the reduction. Origin and trailer tonnes default to domestic and 0.5 t.
    auto appendix = [](const char* name, int button, int years, double expected, bool domestic = true,
                       double tonnes = 0.5) {
        QTest::newRow(name) << int(kWayAppendix5) << years << 0 << 1 << domestic << 0 << tonnes << button << 6
                            << expected << false;
    };
    // 12-value rows: each end, the 12th year keeps the last value, the extension from the 13th.
    appendix("B1 0 years: table 6", 1, 0, 100); // the domestic truck row of table 6, month 0 taking month 1
    // For button 1, 5 years gives 34. 11 and 12 years both give 23, and from 13 years the
    // extension goes on: 22 at 13, 15 at 20.
    appendix("B1 5 years", 1, 5, 34);
    appendix("B1 11 years", 1, 11, 23);
    appendix("B1 12 years keeps row[11]", 1, 12, 23);
    appendix("B1 13 years", 1, 13, 22);
    appendix("B1 20 years", 1, 20, 15);
    appendix("A5 (rb19) 1 year", 19, 1, 62, false);
    appendix("A4 (rb20) 1 year", 20, 1, 75, false);
    // 10-value rows: the 10th year keeps the last value, the extensions from the 11th.
    appendix("car trailer 9 years", 13, 9, 24);
    appendix("car trailer 10 years keeps row[9]", 13, 10, 24);
    appendix("car trailer 11 years", 13, 11, 23);
    appendix("truck trailer 3 t 10 years keeps row[9]", 14, 10, 27, false, 3);
    appendix("truck trailer 3 t 11 years", 14, 11, 28.2, false, 3);
    appendix("truck trailer 3 t 12 years", 14, 12, 27.4, false, 3);
    appendix("motorcycle up to 125 11 years", 17, 11, 39 - 22 + 10);
    // The extension clamps at the floor of 4, just as the bulletin car does at 30 years.
    appendix("moped 12 years, floor", 15, 12, 4);
    appendix("sidecar up to 350 11 years", 23, 11, 34 - 22 + 10);
    appendix("sidecar over 350 11 years", 24, 11, 41 - 11);
    // Trailer masses from both sides of each edge; an edge takes the band that ends there.
    appendix("car trailer domestic 0.5 t", 13, 1, 86, true, 0.5);
    appendix("car trailer domestic 0.75 t: first row", 13, 1, 86, true, 0.75);
    appendix("car trailer domestic 1 t", 13, 1, 81, true, 1);
    appendix("car trailer foreign 0.75 t", 13, 1, 89, false, 0.75);
    appendix("car trailer foreign 1 t", 13, 1, 88, false, 1);
    // The rows below give these values. Domestic car trailers: 0.5 and 0.75 t read 86, 1 t reads
    // 81. Foreign car trailers: 89 and 88. Truck trailers: 77 at 2.75 and 2.8 t, 70 at 3 and 7.5
    // t, 72 at 7.75 and 16 t, 74 at 16.25 and 25 t.
    appendix("truck trailer 2.75 t", 14, 1, 77, true, 2.75);
    appendix("truck trailer 2.8 t: below", 14, 1, 77, true, 2.8);
    appendix("truck trailer 3 t", 14, 1, 70, true, 3);
    appendix("truck trailer 7.5 t: below", 14, 1, 70, true, 7.5);
    appendix("truck trailer 7.75 t", 14, 1, 72, true, 7.75);
    appendix("truck trailer 16 t: below", 14, 1, 72, true, 16);
    appendix("truck trailer 16.25 t", 14, 1, 74, true, 16.25);
    appendix("truck trailer 25 t: the last", 14, 1, 74, true, 25);

    // Bulletin rows use months 0, trailer tonnes 0.5, button 1 and a June conclusion, and expect
    // no reduction. Here mass is the gross mass in kilograms.
    auto bulletin = [](const char* name, int kind, int years, int mass, double expected, bool domestic = true) {
        QTest::newRow(name) << int(kWayBulletin) << years << 0 << kind << domestic << mass << 0.5 << 1 << 6 << expected
                            << false;
    };
    bulletin("car 1 year", 0, 1, 0, 85);
    bulletin("car 3 years", 0, 3, 0, 70);
    bulletin("car 10 years", 0, 10, 0, 28);
    bulletin("car 11 years", 0, 11, 0, 26);
    bulletin("car 12 years", 0, 12, 0, 24);
    bulletin("car 30 years, floor", 0, 30, 0, 4);
    bulletin("truck 10000 kg 4 years", 1, 4, 10000, 29);
    bulletin("truck 10000 kg 13 years", 1, 13, 10000, 12);
    bulletin("truck 2800 kg", 1, 1, 2800, 76);
    // For trucks an edge mass stays in the lighter band. 2800 kg reads 76 and 2801 kg reads 70;
    // likewise 18000 kg reads 51 and 18001 kg reads 50.
    bulletin("truck 2801 kg", 1, 1, 2801, 70);
    bulletin("truck 18000 kg", 1, 1, 18000, 51);
    bulletin("truck 18001 kg", 1, 1, 18001, 50);
    bulletin("bus foreign 10 years", 3, 10, 5000, 19, false);
    // Trailer edges do not all fall on the same side. 750, 2800, 7500 and 16000 kg already read
    // the heavier band, while 1900 kg still reads the lighter one (86) and 1901 kg moves on (82).
    bulletin("trailer 749 kg", 5, 1, 749, 90);
    bulletin("trailer 750 kg", 5, 1, 750, 86);
    bulletin("trailer 1900 kg", 5, 1, 1900, 86);
    bulletin("trailer 1901 kg", 5, 1, 1901, 82);
    bulletin("trailer 2799 kg", 5, 1, 2799, 82);
    bulletin("trailer 2800 kg", 5, 1, 2800, 75);
    bulletin("trailer 7499 kg", 5, 1, 7499, 75);
    bulletin("trailer 7500 kg", 5, 1, 7500, 76);
    bulletin("trailer 15999 kg", 5, 1, 15999, 76);
    bulletin("trailer 16000 kg", 5, 1, 16000, 78);
    bulletin("motorcycle 1000 kg 11 years", 6, 11, 1000, 23 - 8.8);
    bulletin("motorcycle 3000 kg 11 years", 6, 11, 3000, 16 - 11);
    // Kind 7 has no bulletin value from one year on, so this row expects no Г and a message that
    // points to other data and to appendix 5. At 0 years the same kind still gets 100 from table
    // 6.
    bulletin("scooter: no bulletin value", 7, 5, 0, -1);
    // Every mass edge of the bulletin's truck and trailer tables from both sides, at one year (the first column).
    struct MassEdge {
        int kind;
        int mass;
        double domestic;
        double foreign;
    };
    const MassEdge massEdges[] = {
        {1, 2799, 76, 80},  {1, 2800, 76, 80},  {1, 2801, 70, 75},  {1, 4989, 70, 75},  {1, 4990, 70, 75},
        {1, 4991, 67, 72},  {1, 7489, 67, 72},  {1, 7490, 67, 72},  {1, 7491, 58, 65},  {1, 10989, 58, 65},
        {1, 10990, 58, 65}, {1, 10991, 54, 63}, {1, 15989, 54, 63}, {1, 15990, 54, 63}, {1, 15991, 51, 62},
        {1, 17999, 51, 62}, {1, 18000, 51, 62}, {1, 18001, 50, 61}, {5, 749, 90, 93},   {5, 750, 86, 92},
        {5, 751, 86, 92},   {5, 1899, 86, 92},  {5, 1900, 86, 92},  {5, 1901, 82, 91},  {5, 2799, 82, 91},
        {5, 2800, 75, 88},  {5, 2801, 75, 88},  {5, 7499, 75, 88},  {5, 7500, 76, 89},  {5, 7501, 76, 89},
        {5, 15999, 76, 89}, {5, 16000, 78, 90}, {5, 16001, 78, 90},
    };
    for (const MassEdge& e : massEdges) {
        for (const bool domestic : {true, false}) {
            // addRow formats the row name, so each origin at each mass gets a distinct name.
            QTest::addRow("%s %d kg, %s", e.kind == 1 ? "truck" : "trailer", e.mass, domestic ? "domestic" : "foreign")
                << int(kWayBulletin) << 1 << 0 << e.kind << domestic << e.mass << 0.5 << 1 << 6
                << (domestic ? e.domestic : e.foreign) << false;
        }
    }
    // The years on both sides of the tables' end, and the floor of 4 from both sides.
    bulletin("car 9 years", 0, 9, 0, 32);
    // Past the table the car value keeps falling: 6 at 21 years and 4 at 22, and the 2 reached at
    // 23 is raised to the floor of 4.
    bulletin("car 21 years", 0, 21, 0, 28 - 22);
    bulletin("car 22 years", 0, 22, 0, 4);
    bulletin("car 23 years: 2, floor", 0, 23, 0, 4);
    // A 2800 kg truck reads 20, 18 and 17 at 9, 10 and 11 years, across the end of its 10-value
    // row.
    bulletin("truck 2800 kg 9 years", 1, 9, 2800, 20);
    bulletin("truck 2800 kg 10 years", 1, 10, 2800, 18);
    bulletin("truck 2800 kg 11 years", 1, 11, 2800, 17);
    bulletin("trailer 1000 kg 10 years", 5, 10, 1000, 23);
    // The reduction is the rate times the whole age. At 11 years, 0.8 × 11 = 8.8 comes off the 23
    // that 1000 kg reads at 10 years, and from 2800 kg the value is 16 − 11. At 13 years, 16 − 13
    // = 3 is raised to 4.
    bulletin("trailer 1000 kg 11 years", 5, 11, 1000, 23 - 8.8);
    // 0.8 a year below 2800 kg, 1 from 2800 kg on.
    bulletin("trailer 2799 kg 11 years", 5, 11, 2799, 21 - 8.8);
    bulletin("trailer 2800 kg 11 years", 5, 11, 2800, 16 - 11);
    bulletin("trailer 2801 kg 11 years", 5, 11, 2801, 16 - 11);
    bulletin("trailer 3000 kg 12 years: 4", 5, 12, 3000, 4);
    bulletin("trailer 3000 kg 13 years: 3, floor", 5, 13, 3000, 4);
    bulletin("scooter 0 years: 100", 7, 0, 0, 100);
    bulletin("semi-trailer 0 years: 100", 4, 0, 10000, 100);

    // Table 6 and the 2-point reduction, by the month of the conclusion.
    auto firstYear = [](const char* name, int kind, bool domestic, int months, int conclusionMonth, double expected,
                        bool minus2) {
        QTest::newRow(name) << int(kWayBulletin) << 0 << months << kind << domestic << 0 << 0.5 << 1 << conclusionMonth
                            << expected << minus2;
    };
    firstYear("car 5 months, March", 0, true, 5, 3, 97, true);
    firstYear("car 5 months, December", 0, true, 5, 12, 99, false);
    firstYear("car 5 months, June: 5 < 5 is false", 0, true, 5, 6, 99, false);
    firstYear("car 5 months, May", 0, true, 5, 5, 97, true);
    // 0 months reads month 1's value of 100 and gets no reduction in January. 1 month in January
    // does get it: 100 − 2 = 98.
    firstYear("car 0 months takes month 1", 0, true, 0, 1, 100, false);
    firstYear("car 1 month, January", 0, true, 1, 1, 98, true);
    firstYear("car 1 month, February", 0, true, 1, 2, 100, false);
    firstYear("car 11 months, November", 0, true, 11, 11, 95, true);
    firstYear("car 11 months, December", 0, true, 11, 12, 97, false);
    firstYear("foreign car 8 months", 0, false, 8, 12, 98, false);
    firstYear("dump truck foreign 11 months", 2, false, 11, 12, 94, false);
    firstYear("bus foreign 4 months", 3, false, 4, 12, 98.5, false);
    firstYear("bus domestic 4 months", 3, true, 4, 12, 99, false);
}

void TestCoefficients::percentage()
{
    QFETCH(int, way);
    QFETCH(int, years);
    QFETCH(int, months);
    QFETCH(int, kind);
    QFETCH(bool, domestic);
    QFETCH(int, mass);
    QFETCH(double, tonnes);
    QFETCH(int, button);
    QFETCH(int, conclusionMonth);
    QFETCH(double, expected);
    QFETCH(bool, minus2);
    PercentageInputs in;
    in.way = way;
    in.years = years;
    in.monthsPart = months;
    in.kind = kind;
    in.domestic = domestic;
    in.grossMass = mass;
    in.dopmassa = tonnes;
    in.button = button;
    // Only the month of the conclusion date varies from row to row.
    in.conclusionDate = conclusionIn(conclusionMonth);
    const PercentageResult r = ComputePercentageIndicator(in);
    // A negative expected value means no Г at all. The result must be empty, and its message must
    // point to the other data and to appendix 5.
    if (expected < 0) {
        QVERIFY(!r.g);
        QVERIFY(r.message.contains(QStringLiteral("Tarvelin")));
        QVERIFY(r.message.contains(QStringLiteral("приложения 5")));
        return;
    }
    QVERIFY(r.g);
    QCOMPARE(static_cast<double>(*r.g), expected);
    // fromTable6 must be set exactly for the zero-year rows, under either way used here, including
    // the appendix 5 row at 0 years.
    QCOMPARE(r.fromTable6, years == 0);
    QCOMPARE(r.minus2, minus2);
}

void TestCoefficients::formula5()
{
    PercentageInputs in;
    in.way = kWayFormula5;
    in.years = 5;
    // Currency 1 is converted at the USD rate: 4000 × 40 = 160000 hryvnias. Then 160000 × 100 /
    // 200000 gives 80, which the label spells out.
    in.rates.USD = 40;
    in.usedPrice = 4000;
    in.usedCurrency = 1;
    in.newPrice = 200000;
    in.newCurrency = 0;
    PercentageResult r = ComputePercentageIndicator(in);
    QCOMPARE(static_cast<double>(*r.g), 80.0);
    QCOMPARE(r.formula5Label, QStringLiteral("=160000*100/200000=80"));
    QVERIFY(r.message.isEmpty());
    // Formula 5 knows no floor and no table 6.
    in.usedPrice = 30;
    in.usedCurrency = 0;
    in.newPrice = 1000;
    r = ComputePercentageIndicator(in);
    QCOMPARE(static_cast<double>(*r.g), 3.0);
    in.years = 0;
    r = ComputePercentageIndicator(in);
    QCOMPARE(static_cast<double>(*r.g), 3.0);
    QVERIFY(!r.fromTable6);
    // Halves to even at the first decimal: 1 / 8 = 12.5 %; 0.0625 → 6.25 → 6.2.
    in.usedPrice = 625;
    in.newPrice = 10000;
    QCOMPARE(static_cast<double>(*ComputePercentageIndicator(in).g), 6.2);
    // No new price: the message, and no value for the box.
    in.newPrice = 0;
    r = ComputePercentageIndicator(in);
    QVERIFY(!r.g);
    QCOMPARE(r.message, QStringLiteral("Не установлено значение Цна"));
    {
        // The guard lives only in this block. The Ukrainian text is checked here, and the checks
        // after the block run once the guard is gone.
        const test::MessageLanguage ukrainian(true);
        QCOMPARE(ComputePercentageIndicator(in).message, QStringLiteral("Не встановлено значення Цна"));
    }
    // A new price in a currency without a rate is 0 hryvnias too.
    in.newPrice = 1000;
    // Only the USD rate is set in this test, so currency 2 has no rate.
    in.newCurrency = 2;
    QVERIFY(!ComputePercentageIndicator(in).g);
    // The box: one decimal, half away from zero, at most 100.
    QCOMPARE(PercentageBoxValue(44.75L), 44.8);
    QCOMPARE(PercentageBoxValue(120), 100.0);
}

void TestCoefficients::listedPrices_data()
{
    // Each row gives a price text, whether a price can be read from it, and the price and currency
    // code expected.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("price");
    QTest::addColumn<int>("currency");
    // The rows show these currency codes: 0 hryvnias, 1 US dollars, 2 euro, 3 roubles. A number
    // with nothing after it counts as dollars, and a number with a decimal point is not read at
    // all.
    QTest::newRow("dollars") << QStringLiteral("12345 долларов США") << true << 12345 << 1;
    QTest::newRow("euro") << QStringLiteral("9900 EURO") << true << 9900 << 2;
    QTest::newRow("hryvnias") << QStringLiteral("250000 грн.") << true << 250000 << 0;
    QTest::newRow("roubles") << QStringLiteral("500000 р.р.") << true << 500000 << 3;
    QTest::newRow("nothing after") << QStringLiteral("17500") << true << 17500 << 1;
    QTest::newRow("no number") << QStringLiteral("по запросу") << false << 0 << 0;
    QTest::newRow("a number with a point") << QStringLiteral("17.5 euro") << false << 0 << 0;
}

void TestCoefficients::listedPrices()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(int, price);
    QFETCH(int, currency);
    // The outputs start at -1, so a value left unwritten cannot pass as 0. They are compared only
    // when the text was read.
    int p = -1;
    int c = -1;
    QCOMPARE(ReadNewVehiclePrice(text, &p, &c), read);
    if (read) {
        QCOMPARE(p, price);
        QCOMPARE(c, currency);
    }
}

void TestCoefficients::mileage_data()
{
    // rules chooses the appendix or the bulletin, and years and months give the age. actual and
    // norm are the mileages. kind, domestic, tonnes, the bus category and the mileage code choose
    // the row, and u marks a vehicle under one year. The last four columns hold the expected
    // results.
    QTest::addColumn<int>("rules");
    QTest::addColumn<double>("years");
    QTest::addColumn<double>("months");
    QTest::addColumn<double>("actual");
    QTest::addColumn<double>("norm");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("domestic");
    QTest::addColumn<double>("tonnes");
    QTest::addColumn<int>("bus");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("u");
    QTest::addColumn<double>("gk");
    QTest::addColumn<double>("normAfter");
    QTest::addColumn<int>("place"); // the appendix's band, the cars' column, the trucks' and buses' k
    QTest::addColumn<int>("row");

    // Appendix rows pass a norm of 0 and expect the norm of the row the mass picks as normAfter,
    // 22000 for the 3 t domestic truck. f is the whole actual mileage over the default 5 years.
    auto appendix = [](const char* name, double f, double gk, int band, int kind = 1, bool domestic = true,
                       double tonnes = 3, int bus = 1, double norm = 22000, double years = 5) {
        QTest::newRow(name) << int(kRulesAppendix) << years << 0.0 << f << 0.0 << kind << domestic << tonnes << bus << 0
                            << false << gk << norm << band << 0;
    };
    // The domestic truck of 3 t: N 22000 km, 5 years; F = 5 * (22000 + D).
    appendix("D 5000: band 2", 135000, -1.5, 2);
    appendix("D 2000: band 1", 120000, 0, 1);
    appendix("D 2001: band 2", 120005, -1.5, 2);
    appendix("D 0", 110000, 0, 0);
    // The .5 rows show halves going to the even whole number. 110002.5 / 5 − 22000 = 0.5 becomes
    // 0, 2000.5 becomes 2000, and 2001.5 becomes 2002, which falls in band 2.
    appendix("D 0.5 rounds to 0", 110002.5, 0, 0);
    appendix("D 2000.5 rounds to 2000", 120002.5, 0, 1);
    appendix("D 2001.5 rounds to 2002", 120007.5, -1.5, 2);
    appendix("D 22000: band 10", 220000, -9, 10);
    appendix("D 22001: band 11", 220005, -9.5, 11);
    appendix("D -2000: band 12", 100000, 0, 12);
    appendix("D -2001: band 13", 99995, 1, 13);
    // F 0 over 5 years gives a yearly mileage of 0, so D = −22000, the end of band 21 (7.5). One
    // km more under needs a larger norm, so the next row uses a foreign 5 t truck with N 35000:
    // 64995 / 5 − 35000 = −22001, band 22.
    appendix("D -22000: band 21", 0, 7.5, 21);
    appendix("D -22001: band 22", 64995, 8, 22, 1, false, 5, 1, 35000);
    // With F exactly 5 × N the deviation is 0, giving band 0 and Гк 0, so these rows check only
    // the norm the mass picks. 3.5 t is light (22000), 3.75 and 18 t are medium (33000), 18.25 t
    // is heavy (37000), and a foreign 20 t truck gets 61000.
    appendix("truck 3.5 t: light", 110000, 0, 0, 1, true, 3.5, 1, 22000);
    appendix("truck 3.75 t: medium", 165000, 0, 0, 1, true, 3.75, 1, 33000);
    appendix("truck 18 t: medium", 165000, 0, 0, 1, true, 18, 1, 33000);
    appendix("truck 18.25 t: heavy", 185000, 0, 0, 1, true, 18.25, 1, 37000);
    appendix("truck foreign 20 t", 305000, 0, 0, 1, false, 20, 1, 61000);
    appendix("dump truck band 1", 165000, -0.5, 1, 2, true, 3, 1, 32000);
    appendix("bus A3 band 1", 330000, 0, 1, 3, true, 3, 3, 65000);
    // 5 × (75000 + 6000) makes D exactly 6000, band 3, for bus category 5. The tractor row
    // likewise gives D 9000, band 4.
    appendix("bus A5 band 3", 5 * (75000 + 6000), -0.5, 3, 3, false, 3, 5, 75000);
    appendix("tractor foreign band 4", 5 * (84000 + 9000), -1.5, 4, 10, false, 3, 1, 84000);

    // Passenger rows give the norm directly and expect it back unchanged. place is the table
    // column and row is the table row.
    auto cars = [](const char* name, bool domestic, double years, double months, double f, double n, bool u, double gk,
                   int column, int row) {
        QTest::newRow(name) << int(kRulesBulletin) << years << months << f << n << 0 << domestic << 0.5 << 1 << 0 << u
                            << gk << n << column << row;
    };
    // Foreign car, 3 years: 60000 / 3 − 16000 = 4000. Columns start at 1500 and are 500 wide, so
    // 4000 falls in column 2 + (4000 − 1500) / 500 = 7.
    cars("foreign 3 years, d 4000", false, 3, 0, 60000, 16000, false, -7, 7, 2);
    cars("foreign d 1499: column 1", false, 1, 0, 17499, 16000, false, 0, 1, 2);
    cars("foreign d 1500: column 2", false, 1, 0, 17500, 16000, false, -1.6, 2, 2);
    cars("foreign d 13500: the last column", false, 1, 0, 29500, 16000, false, -8, 25, 2);
    // Below 6 years, foreign rows go by N: below 15000 is row 1, up to 20999 is row 2, and from
    // 21000 is row 3.
    cars("foreign N 14999: row 1", false, 1, 0, 16499, 14999, false, -2, 2, 1);
    cars("foreign N 21000: row 3", false, 1, 0, 22500, 21000, false, -0.6, 2, 3);
    // From 6 years the foreign rows are 4 to 7, split at N 14000, 18000 and 22000. From 16 years
    // they are rows 8 and 9, split at 14000.
    cars("foreign 6 years, Nage/Y under 14000: row 4", false, 6, 0, 6 * 10500, 12000, false, 2.5, 2, 4);
    cars("foreign 6 years, N 17999: row 5", false, 6, 0, 6 * 16499, 17999, false, 1.7, 2, 5);
    cars("foreign 16 years, N 14000: row 9", false, 16, 0, 16 * 12500, 14000, false, 1.1, 2, 9);
    // A negative d uses the under-mileage table on the same column grid. −3000 falls in column 6,
    // as 3000 would, and −1000 falls in column 2, whose value in domestic row 3 is 0.
    cars("domestic 5 years, d -1000", true, 5, 0, 55000, 12000, false, 0, 2, 3);
    cars("domestic 5 years, d -3000", true, 5, 0, 45000, 12000, false, 1.2, 6, 3);
    // Domestic rows: below N 11000, row 1 until 13 years and row 2 from then on. From N 11000, row
    // 3 below 8 years and row 4 from 8.
    cars("domestic N 10999, 12 years: row 1", true, 12, 0, 12 * 12999, 10999, false, -2.1, 4, 1);
    cars("domestic N 10999, 13 years: row 2", true, 13, 0, 13 * 12999, 10999, false, -2.7, 4, 2);
    cars("domestic 8 years: row 4", true, 8, 0, 8 * 13000, 12000, false, -1.3, 2, 4);
    // Under one year with N 0, the 5000 km land in column 9 of the foreign table and column 10 of
    // the domestic one. These are the same columns a yearly deviation of 5000 takes, here in rows
    // 10 and 5.
    cars("new foreign car 5000 km", false, 0, 6, 5000, 0, true, -3, 9, 10);
    cars("new domestic car 5000 km", true, 0, 6, 5000, 0, true, -4, 10, 5);
    // Every row edge of the passenger tables from both sides. F makes the yearly deviation d: 5200 km is column 9
    // of the foreign cars (5000 <= d < 5500) and column 10 of the domestic ones.
    auto carEdge = [&cars](bool domestic, double years, double months, double n, double d, double gk, int column,
                           int row) {
        const QByteArray name = QStringLiteral("%1 %2 y %3 m, N %4, d %5")
                                    .arg(domestic ? QStringLiteral("domestic") : QStringLiteral("foreign"))
                                    .arg(years)
                                    .arg(months)
                                    .arg(n)
                                    .arg(d)
                                    .toUtf8();
        // F is the age in years plus months / 12, times N + d, so the yearly deviation comes out
        // as d. For example, 5 years 11 months with N 16000 and d 5200 gives F = 5.9167 × 21200.
        cars(name.constData(), domestic, years, months, (years + months / 12) * (n + d), n, false, gk, column, row);
    };
    carEdge(false, 3, 0, 14999, 5200, -7.9, 9, 1);
    carEdge(false, 3, 0, 15000, 5200, -7.4, 9, 2);
    carEdge(false, 3, 0, 15001, 5200, -7.4, 9, 2);
    carEdge(false, 3, 0, 20999, 5200, -7.4, 9, 2);
    carEdge(false, 3, 0, 21000, 5200, -5.2, 9, 3);
    carEdge(false, 3, 0, 21001, 5200, -5.2, 9, 3);
    // Months count toward age. 5 years 11 months still uses row 2, while 6 years and 6 years 1
    // month use row 5. 15 years 11 months stays in row 5, and 16 years moves to row 9.
    carEdge(false, 5, 11, 16000, 5200, -7.4, 9, 2);
    carEdge(false, 6, 0, 16000, 5200, -9.2, 9, 5);
    carEdge(false, 6, 1, 16000, 5200, -9.2, 9, 5);
    carEdge(false, 8, 0, 13999, 5200, -9.7, 9, 4);
    carEdge(false, 8, 0, 14000, 5200, -9.2, 9, 5);
    carEdge(false, 8, 0, 14001, 5200, -9.2, 9, 5);
    carEdge(false, 8, 0, 17999, 5200, -9.2, 9, 5);
    carEdge(false, 8, 0, 18000, 5200, -7.9, 9, 6);
    carEdge(false, 8, 0, 18001, 5200, -7.9, 9, 6);
    // With d −5200, the same N edge switches the under table from row 5 (8.8) to row 6 (6.7), the
    // same rows the over table uses at this edge.
    carEdge(false, 8, 0, 17999, -5200, 8.8, 9, 5);
    carEdge(false, 8, 0, 18000, -5200, 6.7, 9, 6);
    carEdge(false, 8, 0, 21999, 5200, -7.9, 9, 6);
    carEdge(false, 8, 0, 22000, 5200, -5.4, 9, 7);
    carEdge(false, 8, 0, 22001, 5200, -5.4, 9, 7);
    carEdge(false, 15, 11, 16000, 5200, -9.2, 9, 5);
    carEdge(false, 16, 0, 16000, 5200, -8.4, 9, 9);
    carEdge(false, 16, 1, 16000, 5200, -8.4, 9, 9);
    carEdge(false, 20, 0, 13999, 5200, -8.6, 9, 8);
    carEdge(false, 20, 0, 14000, 5200, -8.4, 9, 9);
    carEdge(false, 20, 0, 14001, 5200, -8.4, 9, 9);
    carEdge(true, 5, 0, 10999, 5200, -9.9, 10, 1);
    carEdge(true, 5, 0, 11000, 5200, -4.7, 10, 3);
    carEdge(true, 5, 0, 11001, 5200, -4.7, 10, 3);
    carEdge(true, 12, 11, 10000, 5200, -9.9, 10, 1);
    carEdge(true, 13, 0, 10000, 5200, -9.2, 10, 2);
    carEdge(true, 13, 1, 10000, 5200, -9.2, 10, 2);
    carEdge(true, 7, 11, 12000, 5200, -4.7, 10, 3);
    carEdge(true, 8, 0, 12000, 5200, -8.1, 10, 4);
    carEdge(true, 8, 1, 12000, 5200, -8.1, 10, 4);
    // The first and the last column edges from both sides: foreign row 7, domestic row 4.
    carEdge(false, 8, 0, 22000, 1499, 0, 1, 7);
    carEdge(false, 8, 0, 22000, 1500, -0.8, 2, 7);
    carEdge(false, 8, 0, 22000, 1501, -0.8, 2, 7);
    carEdge(false, 8, 0, 22000, 12999, -9.9, 24, 7);
    // 13000 opens the last foreign column, 25. 14500 opens the last domestic column, 29, though
    // 14499 in column 28 already has the same −9.9.
    carEdge(false, 8, 0, 22000, 13000, -10, 25, 7);
    carEdge(false, 8, 0, 22000, 13001, -10, 25, 7);
    carEdge(true, 8, 0, 12000, 999, 0, 1, 4);
    carEdge(true, 8, 0, 12000, 1000, -1.3, 2, 4);
    carEdge(true, 8, 0, 12000, 1001, -1.3, 2, 4);
    carEdge(true, 8, 0, 12000, 14499, -9.9, 28, 4);
    carEdge(true, 8, 0, 12000, 14500, -9.9, 29, 4);
    carEdge(true, 8, 0, 12000, 14501, -9.9, 29, 4);

    // f is the mileage beyond the normative one (30000 km a year where n is 0).
    auto vehicles = [](const char* name, int kind, int code, double years, double f, double n, double gk, int k,
                       int row) {
        // When n is 0 the norm becomes 30000 and actual adds f to years × 30000. Otherwise actual
        // is f itself, so the "under 5" row passes actual 0 against N 5000, a yearly deviation of
        // −5000.
        const double norm = n == 0 ? 30000 : n;
        const double actual = n == 0 ? f + years * norm : f;
        QTest::newRow(name) << int(kRulesBulletin) << years << 0.0 << actual << norm << kind << true << 0.5 << 1 << code
                            << false << gk << norm << k << row;
    };
    // A yearly excess of 1000 km meets the first threshold (k 2, −2), while 999 stays at k 1 with
    // Гк 0. 26000 reaches the last threshold, k 15, and 40000 stays there.
    vehicles("truck 21, a 1: at the first threshold", 1, 21, 1, 1000, 0, -2, 2, 1);
    vehicles("truck 21, a 0.999: below the first", 1, 21, 1, 999, 0, 0, 1, 1);
    vehicles("truck 21, a 25.999", 1, 21, 1, 25999, 0, -11, 15, 1);
    vehicles("truck 21, a 26: the last", 1, 21, 1, 26000, 0, -11, 15, 1);
    vehicles("truck 21, a 40: past the last", 1, 21, 1, 40000, 0, -11, 15, 1);
    vehicles("truck 21, under 5", 1, 21, 1, 0, 5000, 6.9, 7, 1);
    // At 3.5 thousand km a year, between two thresholds.
    vehicles("truck 22, 12 years: row 2", 1, 22, 12, 12 * 5500, 0, -9.9, 11, 2);
    vehicles("truck 22, 11.9 years: row 3", 1, 22, 11.9, 11.9 * 5500, 0, -7.6, 7, 3);
    vehicles("truck 24", 1, 24, 1, 3500, 0, -3.2, 6, 4);
    vehicles("truck 25", 1, 25, 1, 3500, 0, -6.7, 8, 5);
    vehicles("dump truck 26", 2, 26, 1, 3500, 0, -5.2, 8, 6);
    vehicles("tractor unit 27, 12 years", 10, 27, 12, 12 * 3500, 0, -5.6, 7, 7);
    vehicles("tractor unit 27, 7 years", 10, 27, 7, 7 * 3500, 0, -4.4, 6, 8);
    vehicles("truck 29, 12 years", 1, 29, 12, 12 * 3500, 0, -5, 6, 9);
    vehicles("truck 29, 7 years", 1, 29, 7, 7 * 3500, 0, -4.4, 6, 10);
    vehicles("truck 31", 1, 31, 1, 3500, 0, -3.5, 5, 11);
    vehicles("bus 11, 12 years", 3, 11, 12, 12 * 3500, 0, -3.7, 4, 1);
    vehicles("bus 12, 11 years", 3, 12, 11, 11 * 3500, 0, -7.5, 9, 2);
    vehicles("bus 13", 3, 13, 1, 3500, 0, -2.3, 7, 3);
    vehicles("semi-trailer 14", 4, 14, 1, 3500, 0, -4.7, 6, 4);
    vehicles("bus 15, 12 years", 3, 15, 12, 12 * 3500, 0, -5.8, 6, 5);
    vehicles("bus 16, 7 years", 3, 16, 7, 7 * 3500, 0, -5.3, 6, 6);
    vehicles("bus 17, 6.9 years", 3, 17, 6.9, 6.9 * 3500, 0, -4.1, 6, 7);
    vehicles("bus 18", 3, 18, 1, 3500, 0, -2.5, 4, 8);
    vehicles("bus 18, a 0.5: below the first", 3, 18, 1, 500, 0, 0, 1, 8);
    // Code 23 with zero deviation gives row 0, k 0, Гк 0 and no message. mileageMessages, by
    // contrast, expects code 23 to be refused when the mileage deviates.
    vehicles("no deviation", 1, 23, 5, 5 * 30000, 30000, 0, 0, 0);
    // The ages that choose a truck or bus row, from both sides, at 3.5 thousand km a year over.
    const struct {
        int kind;
        int code;
        double years;
        double gk;
        int k;
        int row;
    } ageEdges[] = {
        {1, 22, 11.99, -4.9, 5, 3},  {1, 22, 12, -8, 9, 2},    {1, 22, 12.01, -8, 9, 2},
        {10, 27, 11.99, -4.4, 6, 8}, {10, 27, 12, -5.6, 7, 7}, {10, 27, 12.01, -5.6, 7, 7},
        {1, 29, 11.99, -4.4, 6, 10}, {1, 29, 12, -5, 6, 9},    {1, 29, 12.01, -5, 6, 9},
        {3, 11, 11.99, -7.5, 9, 2},  {3, 11, 12, -3.7, 4, 1},  {3, 11, 12.01, -3.7, 4, 1},
        {3, 15, 6.99, -4.1, 6, 7},   {3, 15, 7, -5.3, 6, 6},   {3, 15, 7.01, -5.3, 6, 6},
        {3, 15, 11.99, -5.3, 6, 6},  {3, 15, 12, -5.8, 6, 5},  {3, 15, 12.01, -5.8, 6, 5},
    };
    for (const auto& e : ageEdges) {
        // The name is built from the code and the age, so each entry gets a distinct row name.
        const QByteArray name = QStringLiteral("code %1, %2 years").arg(e.code).arg(e.years).toUtf8();
        vehicles(name.constData(), e.kind, e.code, e.years, e.years * 3500, 0, e.gk, e.k, e.row);
    }
}

void TestCoefficients::mileage()
{
    QFETCH(int, rules);
    QFETCH(double, years);
    QFETCH(double, months);
    QFETCH(double, actual);
    QFETCH(double, norm);
    QFETCH(int, kind);
    QFETCH(bool, domestic);
    QFETCH(double, tonnes);
    QFETCH(int, bus);
    QFETCH(int, code);
    QFETCH(bool, u);
    QFETCH(double, gk);
    QFETCH(double, normAfter);
    QFETCH(int, place);
    QFETCH(int, row);
    MileageInputs in;
    in.rules = rules;
    in.years = years;
    in.months = months;
    in.actual = actual;
    in.norm = norm;
    in.kind = kind;
    in.domestic = domestic;
    in.dopmassa = tonnes;
    in.busCategory = bus;
    in.mileageCategory = code;
    in.underOneYear = u;
    // A make is set on every row because without one the calculation answers with the no-make
    // message, which the first check below would reject.
    in.model = QStringLiteral("МАЗ 5337");
    const MileageResult r = ComputeMileageCorrection(in);
    QVERIFY2(r.message.isEmpty(), qPrintable(r.message));
    QVERIFY(r.gk);
    QCOMPARE(static_cast<double>(*r.gk), gk);
    // The input norm is 0 on appendix rows, so for them this compares the norm that the appendix
    // row supplied.
    QCOMPARE(static_cast<double>(r.norm), normAfter);
    // place means the band under the appendix. Under the bulletin it means the column for
    // passenger cars and k for the other kinds, and only there is the row compared.
    if (rules == kRulesAppendix) {
        QCOMPARE(r.band, place);
    } else if (kind == 0) {
        QCOMPARE(r.lookup.column, place);
        QCOMPARE(r.lookup.row, row);
    } else {
        QCOMPARE(r.lookup.k, place);
        QCOMPARE(r.lookup.row, row);
    }
    // Each successful row must carry both yearly texts. The deviation text must not start with
    // "-0", as a negative zero would.
    QVERIFY(r.annualMileage && r.annualDeviation);
    QVERIFY(!r.annualDeviation->startsWith(QStringLiteral("-0")));
}

void TestCoefficients::mileageMessages_data()
{
    QTest::addColumn<int>("rules");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("domestic");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("years");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("displacement");
    // -1 means neither Гк nor a yearly mileage is expected. Any other value is the Гк that must
    // come with the message.
    QTest::addColumn<double>("gk"); // -1: no value
    QTest::addColumn<QString>("message");
    const QString model = QStringLiteral("ЗИЛ 130");
    const QString noTable = QStringLiteral("Приложение Методики не содержит таблиц %1 Гк по указанной категории. "
                                           "Воспользуйтесь данными \"Tarvelin\"");
    // Cases the appendix has no table for return the message together with a Гк of 0. The bulletin
    // does the same for a trailer and for a missing make.
    QTest::newRow("foreign dump truck") << int(kRulesAppendix) << 2 << false << 0 << 5.0 << model << "0" << 0.0
                                        << noTable.arg(QStringLiteral("корректирровки"));
    QTest::newRow("car by the appendix") << int(kRulesAppendix) << 0 << true << 0 << 5.0 << model << "0" << 0.0
                                         << noTable.arg(QStringLiteral("корректирорвки"));
    QTest::newRow("trailer by the bulletin") << int(kRulesBulletin) << 5 << true << 0 << 5.0 << model << "0" << 0.0
                                             << QStringLiteral("Расчёта Гк реализован только для автомобилей и "
                                                               "автобусов");
    // Codes 23, 28, 30 and 0 are refused for a truck, and code 21 is refused for a bus. These rows
    // get no Гк and no yearly mileage.
    for (int code : {23, 28, 30, 0}) {
        QTest::addRow("truck code %d", code) << int(kRulesBulletin) << 1 << true << code << 5.0 << model << "0" << -1.0
                                             << QStringLiteral("неизвестная категория пробега:%1").arg(code);
    }
    QTest::newRow("bus code 21") << int(kRulesBulletin) << 3 << true << 21 << 5.0 << model << "0" << -1.0
                                 << QStringLiteral("неизвестная категория пробега:21");
    QTest::newRow("no make") << int(kRulesBulletin) << 0 << true << 0 << 5.0 << QString() << "0" << 0.0
                             << QStringLiteral("Невозможно рассчитывать данные по пробегу автомобиля, если "
                                               "неизвестна его марка");
    // A displacement of "1.6" is not a whole number and gives no value, while the "0" on every
    // other row passes.
    QTest::newRow("displacement not whole") << int(kRulesBulletin) << 0 << true << 0 << 5.0 << model << "1.6" << -1.0
                                            << QStringLiteral("В поле объема двигателя введено не число");
    // Without an age there is no annual mileage to divide by.
    QTest::newRow("no age, appendix") << int(kRulesAppendix) << 1 << true << 0 << 0.0 << model << "0" << 0.0
                                      << QStringLiteral("Не установлен нормативный или фактический пробег.");
    QTest::newRow("no age, bulletin truck") << int(kRulesBulletin) << 1 << true << 21 << 0.0 << model << "0" << 0.0
                                            << QStringLiteral("Не установлен нормативный или фактический пробег.");
    // Past the first year, without a normative mileage: no value (the largest over-mileage one would come out).
    const QString noNorm = QStringLiteral("Не задан нормативный (среднегодовой) пробег КТС. Без него Гк для КТС старше "
                                          "одного года не определяется.");
    QTest::newRow("car without a norm") << int(kRulesBulletin) << 0 << false << 0 << 5.0 << model << "0" << -1.0
                                        << noNorm;
    QTest::newRow("bus without a norm") << int(kRulesBulletin) << 3 << true << 18 << 1.0 << model << "0" << -1.0
                                        << noNorm;
}

void TestCoefficients::mileageMessages()
{
    QFETCH(int, rules);
    QFETCH(int, kind);
    QFETCH(bool, domestic);
    QFETCH(int, code);
    QFETCH(double, years);
    QFETCH(QString, model);
    QFETCH(QString, displacement);
    QFETCH(double, gk);
    QFETCH(QString, message);
    MileageInputs in;
    in.rules = rules;
    in.kind = kind;
    in.domestic = domestic;
    in.mileageCategory = code;
    in.years = years;
    in.actual = 100000;
    // The no-norm rows are picked out by their expected message and get norm 0. Every other row
    // has norm 10000 against an actual mileage of 100000.
    in.norm = message.startsWith(QStringLiteral("Не задан нормативный")) ? 0 : 10000;
    in.model = model;
    in.displacementText = displacement;
    const MileageResult r = ComputeMileageCorrection(in);
    QCOMPARE(r.message, message);
    if (gk < 0) {
        QVERIFY(!r.gk);
        QVERIFY(!r.annualMileage);
    } else {
        QVERIFY(r.gk);
        QCOMPARE(static_cast<double>(*r.gk), gk);
    }
    // A second call with the same inputs must also give a message, so the message does not vanish
    // on a repeated call.
    QVERIFY(!ComputeMileageCorrection(in).message.isEmpty());
}

void TestCoefficients::normByDisplacement_data()
{
    QTest::addColumn<int>("displacement");
    QTest::addColumn<bool>("diesel");
    QTest::addColumn<int>("norm");
    // Each edge from both sides: the norm below the edge, then the norm from the edge on.
    struct Edge {
        int limit;
        int below;
        int from;
    };
    // Petrol starts at 9000 below 1000 and rises through 12000, 14000, 16000 and 18000 to 21000
    // from 2200, then drops to 0 from 2500. Diesel starts at 14000 below 1600.
    const Edge petrol[] = {{1000, 9000, 12000},  {1300, 12000, 14000}, {1600, 14000, 16000},
                           {1900, 16000, 18000}, {2200, 18000, 21000}, {2500, 21000, 0}};
    const Edge diesel[] = {{1600, 14000, 16000}, {1900, 16000, 18000}, {2300, 18000, 21000}, {2500, 21000, 0}};
    for (const bool isDiesel : {false, true}) {
        for (const Edge& e : isDiesel ? QList<Edge>(std::begin(diesel), std::end(diesel))
                                      : QList<Edge>(std::begin(petrol), std::end(petrol))) {
            const char* fuel = isDiesel ? "diesel" : "petrol";
            // Each edge gives three rows: one below it with the lower norm, one at it and one just
            // above it with the higher norm.
            QTest::addRow("%s %d", fuel, e.limit - 1) << e.limit - 1 << isDiesel << e.below;
            QTest::addRow("%s %d", fuel, e.limit) << e.limit << isDiesel << e.from;
            QTest::addRow("%s %d", fuel, e.limit + 1) << e.limit + 1 << isDiesel << e.from;
        }
    }
    // 0 gets the lowest norm of each fuel, and 6000 gets none.
    QTest::newRow("petrol 0") << 0 << false << 9000;
    QTest::newRow("diesel 0") << 0 << true << 14000;
    QTest::newRow("petrol 6000") << 6000 << false << 0;
}

void TestCoefficients::normByDisplacement()
{
    QFETCH(int, displacement);
    QFETCH(bool, diesel);
    QFETCH(int, norm);
    QCOMPARE(NormAnnualMileageByDisplacement(displacement, diesel), norm);
}

// The appendix's normative mileage and row by kind, origin, mass (each mass edge from both sides) and bus category.
void TestCoefficients::appendixRows_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("domestic");
    QTest::addColumn<double>("mass");
    QTest::addColumn<int>("bus");
    QTest::addColumn<double>("norm"); // 0: the appendix has no table
    QTest::addColumn<int>("row");
    // Masses here are in kilograms. 3500 is still light and 18000 still medium, with the next
    // kilogram moving up. Domestic norms are 22000, 33000 and 37000; foreign norms are 27000,
    // 35000 and 61000.
    const struct {
        double mass;
        double domesticNorm;
        int domesticRow;
        double foreignNorm;
        int foreignRow;
    } trucks[] = {
        {3499, 22000, kAppendixTruckDomesticLight, 27000, kAppendixTruckForeignLight},
        {3500, 22000, kAppendixTruckDomesticLight, 27000, kAppendixTruckForeignLight},
        {3501, 33000, kAppendixTruckDomesticMedium, 35000, kAppendixTruckForeignMedium},
        {17999, 33000, kAppendixTruckDomesticMedium, 35000, kAppendixTruckForeignMedium},
        {18000, 33000, kAppendixTruckDomesticMedium, 35000, kAppendixTruckForeignMedium},
        {18001, 37000, kAppendixTruckDomesticHeavy, 61000, kAppendixTruckForeignHeavy},
    };
    for (const auto& t : trucks) {
        QTest::addRow("truck %g kg, domestic", t.mass) << 1 << true << t.mass << 1 << t.domesticNorm << t.domesticRow;
        QTest::addRow("truck %g kg, foreign", t.mass) << 1 << false << t.mass << 1 << t.foreignNorm << t.foreignRow;
    }
    // Bus categories 1 to 5 map to consecutive rows starting at kAppendixBusA1, so these row
    // constants must stay in that order.
    const double busNorms[] = {35000, 57000, 65000, 37000, 75000};
    for (int category = 1; category <= 5; ++category) {
        QTest::addRow("bus A%d", category)
            << 3 << true << 0.0 << category << busNorms[category - 1] << kAppendixBusA1 + category - 1;
    }
    QTest::newRow("dump truck, domestic") << 2 << true << 0.0 << 1 << 32000.0 << int(kAppendixDumpTruckDomestic);
    // A foreign dump truck, a passenger car and a semi-trailer have no appendix row.
    QTest::newRow("dump truck, foreign") << 2 << false << 0.0 << 1 << 0.0 << 0;
    QTest::newRow("tractor unit, domestic") << 10 << true << 0.0 << 1 << 55000.0 << int(kAppendixTractorDomestic);
    QTest::newRow("tractor unit, foreign") << 10 << false << 0.0 << 1 << 84000.0 << int(kAppendixTractorForeign);
    QTest::newRow("passenger car") << 0 << true << 0.0 << 1 << 0.0 << 0;
    QTest::newRow("semi-trailer") << 4 << true << 0.0 << 1 << 0.0 << 0;
}

void TestCoefficients::appendixRows()
{
    QFETCH(int, kind);
    QFETCH(bool, domestic);
    QFETCH(double, mass);
    QFETCH(int, bus);
    QFETCH(double, norm);
    QFETCH(int, row);
    const std::optional<AppendixRow> r = AppendixRowFor(kind, domestic, mass, bus);
    // A row must come back exactly when the data gives a positive norm.
    QCOMPARE(r.has_value(), norm > 0);
    if (r) {
        QCOMPARE(r->norm, norm);
        QCOMPARE(r->row, row);
    }
}

// The appendix's bands of the yearly deviation D, each end from both sides, and the values of one whole row
// (the domestic truck of 3.5 to 18 t, N 33000 km, 5 years) at the end of every band.
void TestCoefficients::appendixBands_data()
{
    QTest::addColumn<int>("deviation");
    QTest::addColumn<int>("band");
    QTest::addColumn<double>("gk"); // NaN: not this row's check
    // NaN marks rows that check only the band. It is tested with std::isnan because NaN compares
    // unequal to everything, itself included.
    const double none = std::nan("");
    // Band i + 1 covers over-mileage D up to ends[i] inclusive, and band i + 12 covers the same
    // range under. So D 5000 is band 2, 5001 is band 3, −5000 is band 13 and −5001 is band 14.
    const int ends[] = {2000, 5000, 8000, 10000, 12000, 14000, 16000, 18000, 20000, 22000};
    // Each list has 11 values; the 11th belongs to the band beyond 22000 km.
    const double over[] = {0, -1.5, -2.5, -4, -5, -6, -7, -8, -9, -9.5, -10};
    const double under[] = {0, 0.5, 1, 2.5, 4, 5, 6.5, 7, 7.5, 8, 8.5};
    for (int i = 0; i < 10; ++i) {
        const int e = ends[i];
        QTest::addRow("D %d", e - 1) << e - 1 << i + 1 << none;
        QTest::addRow("D %d", e) << e << i + 1 << over[i];
        QTest::addRow("D %d", e + 1) << e + 1 << i + 2 << none;
        QTest::addRow("D %d", -(e - 1)) << -(e - 1) << i + 12 << none;
        QTest::addRow("D %d", -e) << -e << i + 12 << under[i];
        QTest::addRow("D %d", -(e + 1)) << -(e + 1) << i + 13 << none;
    }
    QTest::newRow("D 25000") << 25000 << 11 << over[10];
    QTest::newRow("D -25000") << -25000 << 22 << under[10];
    // D 0 is band 0. A single km either way already lands in band 1 or band 12, whose values
    // over[0] and under[0] are both 0.
    QTest::newRow("D 1") << 1 << 1 << over[0];
    QTest::newRow("D 0") << 0 << 0 << 0.0;
    QTest::newRow("D -1") << -1 << 12 << under[0];
}

void TestCoefficients::appendixBands()
{
    QFETCH(int, deviation);
    QFETCH(int, band);
    QFETCH(double, gk);
    QCOMPARE(AppendixBand(deviation), band);
    if (std::isnan(gk)) {
        return;
    }
    // The truck of 10 t uses the N 33000 row. With 5 years, actual 5 × (33000 + D) makes the
    // yearly deviation exactly D; for D 5000 that is 190000 km, band 2, −1.5. No norm is set, and
    // the make is set so no message appears.
    MileageInputs in;
    in.rules = kRulesAppendix;
    in.kind = kKindTruck;
    in.dopmassa = 10;
    in.years = 5;
    in.actual = 5 * (33000 + deviation);
    in.model = QStringLiteral("МАЗ 5337");
    const MileageResult r = ComputeMileageCorrection(in);
    QCOMPARE(r.band, band);
    QVERIFY(r.gk);
    QCOMPARE(static_cast<double>(*r.gk), gk);
}

// QTEST_MAIN gives this suite its main. The moc include supplies the meta-object code that
// Q_OBJECT needs, because the class is declared in this .cpp.
QTEST_MAIN(TestCoefficients)
#include "tst_coefficients.moc"
