// Tests of the routines behind the year, displacement and inspection dialogs: the VIN's year, the displacement
// from bore and stroke, the remembered document choices, what the dialogs store and the inspection texts.
#include "app/startup_data.h"
#include "platform/program_paths.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/dates.h"
#include "valuation/identification.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

namespace {

// Wraps DaysFromDate so that expected dates are written as a calendar day but compared as the same
// day numbers that FirstOfJanuary, ApplyRegistrationDate and InspectionLongDate use.
double dateOf(int year, int month, int day)
{
    return DaysFromDate(QDate(year, month, day));
}

} // namespace

// QtTest runs each private slot as a test function; a slot named X_data fills the rows that slot X
// then reads with QFETCH, once per row.
class TestIdentification : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void vinYear_data();
    void vinYear();
    void displacement_data();
    void displacement();
    void displacementOtherChoice_data();
    void displacementOtherChoice();
    void displacementStoring();
    void yearStoring();
    void inspectionTexts();
    void inspectionTextsFromProgramData();
    void inspectionLongDate();
};

void TestIdentification::cleanup()
{
    // QtTest calls cleanup after every test function, so whatever test::ResetTestSeams restores is
    // back to its default before the next test, including after inspectionTextsFromProgramData
    // switches to the demo program.
    test::ResetTestSeams();
}

// The year character is the tenth of the VIN (index 9): in WVWZZZ1JZBW000001 it is B, and in
// XTA21099063000001 it is 6. Inline tables are CRLF lines of character=year, and the lookup
// ignores case: B finds the b line. A string shorter than ten characters gives TooShort, a
// character with no line gives NoEntry, and a line whose year does not read gives NotANumber.
void TestIdentification::vinYear_data()
{
    QTest::addColumn<QByteArray>("table"); // empty: the program's data\VINyear.txt
    QTest::addColumn<QString>("vin");
    QTest::addColumn<int>("year"); // -1: none
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("basis");
    using F = VinYearTable::Failure;
    QTest::newRow("upper-case letter finds the lower-case line")
        << QByteArray() << "WVWZZZ1JZBW000001" << 2011 << int(F::None) << "B";
    QTest::newRow("lower-case letter") << QByteArray() << "wvwzzz1jzbw000001" << 2011 << int(F::None) << "b";
    QTest::newRow("digit") << QByteArray() << "XTA21099063000001" << 2006 << int(F::None) << "6";
    QTest::newRow("the last year before the digits")
        << QByteArray() << "1HGCM8263YA000001" << 2000 << int(F::None) << "Y";
    QTest::newRow("exactly ten characters") << QByteArray() << "XTA210990A" << 2010 << int(F::None) << "A";
    QTest::newRow("nine characters") << QByteArray() << "XTA210990" << -1 << int(F::TooShort) << "";
    QTest::newRow("empty") << QByteArray() << "" << -1 << int(F::TooShort) << "";
    QTest::newRow("no line for Q") << QByteArray() << "XTA210990Q3000001" << -1 << int(F::NoEntry) << "";
    QTest::newRow("no line for zero") << QByteArray() << "XTA21099003000001" << -1 << int(F::NoEntry) << "";
    // 20l1 holds the letter l, not a one, so the year does not read as a number.
    QTest::newRow("year not a number") << QByteArray("a=2010\r\nb=20l1\r\n") << "WVWZZZ1JZBW000001" << -1
                                       << int(F::NotANumber) << "";
    // A line that exists with nothing after = counts as NotANumber, not NoEntry.
    QTest::newRow("empty year") << QByteArray("b=\r\n") << "WVWZZZ1JZBW000001" << -1 << int(F::NotANumber) << "";
    QTest::newRow("blanks around the year")
        << QByteArray("b= 2011 \r\n") << "WVWZZZ1JZBW000001" << 2011 << int(F::None) << "B";
    // Both lines match B when case is ignored; the first one in the text wins, giving 1981 rather
    // than 2011.
    QTest::newRow("first of two lines") << QByteArray("B=1981\r\nb=2011\r\n") << "WVWZZZ1JZBW000001" << 1981
                                        << int(F::None) << "B";
}

void TestIdentification::vinYear()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, vin);
    QFETCH(int, year);
    QFETCH(int, failure);
    QFETCH(QString, basis);
    VinYearTable t;
    // The shipped file is loaded through load, whose result is checked, so a missing file fails
    // here instead of showing up as a NoEntry row.
    if (table.isEmpty()) {
        QVERIFY(t.load(test::programDir() + QStringLiteral("/data/VINyear.txt")));
    } else {
        t.loadText(table);
    }
    const VinYearTable::Lookup found = t.lookupVin(vin);
    QCOMPARE(int(found.failure), failure);
    // Rows store -1 for no year, so the empty optional is mapped to -1 before comparing.
    QCOMPARE(found.year.value_or(-1), year);

    // The year dialog's method 0: the basis is the character as typed, emptied on failure.
    VehicleRecord v;
    // The basis is filled beforehand so that the rows show it being replaced, either by the typed
    // character or by an empty string on failure.
    v.aiYearBasis = QStringLiteral("справки СТО");
    QCOMPARE(ChooseYearByVin(v, t, vin).value_or(-1), year);
    QCOMPARE(v.aiYearBasis, basis);
}

// The expected value is the cylinder volume in cubic centimetres, rounded: pi/4 times bore squared
// times stroke times cylinders, divided by 1000. For 76, 88 and 4 this gives 0.7854 × 5776 × 88 ×
// 4 / 1000 = 1596.8, so 1597. Blanks are trimmed, and a comma reads as the decimal point.
// Cylinders must be a positive whole number, and bore and stroke must be positive.
void TestIdentification::displacement_data()
{
    QTest::addColumn<QString>("d");
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("i");
    QTest::addColumn<int>("v"); // -1: the input message
    QTest::newRow("76 x 88 x 4") << "76"
                                 << "88"
                                 << "4" << 1597;
    QTest::newRow("81 x 77 x 4") << "81"
                                 << "77"
                                 << "4" << 1587;
    QTest::newRow("blanks around") << " 76 "
                                   << "88 "
                                   << " 4" << 1597;
    // One cylinder of 1 mm by 1 mm is 0.000785 cubic centimetres, which rounds down to 0 and is
    // still accepted rather than treated as an error.
    QTest::newRow("one cylinder, 1 mm") << "1"
                                        << "1"
                                        << "1" << 0;
    // For 102, 88 and 8: 0.7854 × 10404 × 88 × 8 / 1000 = 5752.6, so 5753.
    QTest::newRow("V8 of 5.7 l") << "102"
                                 << "88"
                                 << "8" << 5753;
    // Bores and strokes are measured to fractions of a millimetre; rounding them first would give another volume.
    QTest::newRow("81.5 x 88 x 4") << "81.5"
                                   << "88"
                                   << "4" << 1836;
    QTest::newRow("fractional bore and stroke") << "76.5"
                                                << "86.9"
                                                << "4" << 1598;
    QTest::newRow("stroke with a comma") << "76"
                                         << "88,0"
                                         << "4" << 1597;
    QTest::newRow("two separators") << "76.5.1"
                                    << "88"
                                    << "4" << -1;
    QTest::newRow("cylinders not whole") << "76"
                                         << "88"
                                         << "4.5" << -1;
    QTest::newRow("cylinders a word") << "76"
                                      << "88"
                                      << "four" << -1;
    QTest::newRow("empty bore") << ""
                                << "88"
                                << "4" << -1;
    QTest::newRow("zero bore") << "0"
                               << "88"
                               << "4" << -1;
    QTest::newRow("negative stroke") << "76"
                                     << "-88"
                                     << "4" << -1;
    QTest::newRow("zero cylinders") << "76"
                                    << "88"
                                    << "0" << -1;
    QTest::newRow("bore beyond int") << "2147483648"
                                     << "1"
                                     << "1" << -1;
    QTest::newRow("result beyond int") << "100000"
                                       << "100000"
                                       << "100" << -1;
    // A stroke past the int range is still accepted, because only the rounded volume has to fit in
    // an int: 2734261102 × 0.7854 / 1000 gives 2147484.
    QTest::newRow("stroke beyond int, volume within") << "1"
                                                      << "2734261102"
                                                      << "1" << 2147484;
    // 1000² × 2734 × 1000 × 0.7854 / 1000 = 2147278578.6, which rounds to 2147278579 and stays
    // under 2147483647.
    QTest::newRow("just below int") << "1000"
                                    << "2734"
                                    << "1000" << 2147278579;
}

void TestIdentification::displacement()
{
    QFETCH(QString, d);
    QFETCH(QString, s);
    QFETCH(QString, i);
    QFETCH(int, v);
    // As in vinYear, an empty result, the case where the dialog shows its input message, is
    // compared as -1.
    QCOMPARE(DisplacementFromBore(d, s, i).value_or(-1), v);
}

// The text is read as a whole number. A value from 0 to 5 becomes the choice, 5 being
// kOtherDocument. A whole number outside that range, such as 6, -1 or a displacement like 1597,
// keeps the current choice. Text that is not a number, or is empty, falls back to 0.
void TestIdentification::displacementOtherChoice_data()
{
    QTest::addColumn<QString>("text1");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("choice");
    QTest::newRow("a document") << "3" << 0 << 3;
    QTest::newRow("другое") << "5" << 0 << 5;
    QTest::newRow("the first") << "0" << 2 << 0;
    QTest::newRow("with blanks") << " 4 " << 0 << 4;
    QTest::newRow("whole beyond the list keeps the choice") << "6" << 2 << 2;
    QTest::newRow("negative keeps the choice") << "-1" << 2 << 2;
    QTest::newRow("a displacement left in the text keeps the choice") << "1597" << 1 << 1;
    QTest::newRow("a word gives the first") << "акт" << 3 << 0;
    QTest::newRow("empty gives the first") << "" << 3 << 0;
}

void TestIdentification::displacementOtherChoice()
{
    QFETCH(QString, text1);
    QFETCH(int, current);
    QFETCH(int, choice);
    QCOMPARE(DisplacementOtherChoice(text1, current), choice);
}

void TestIdentification::displacementStoring()
{
    QCOMPARE(DisplacementLabel(1597), QStringLiteral("1597(куб. см.)"));

    VehicleRecord v;
    v.aiV_dv = 1400;
    v.aiEngineText = QStringLiteral("1.6 / 75 кВт");
    // The current displacement goes into slot 2 as text and the engine text into slot 3; slot 0
    // stays empty, as the next check shows.
    PrepareDisplacementModel(v);
    QCOMPARE(v.aiObDvText[2], QStringLiteral("1400"));
    QCOMPARE(v.aiObDvText[3], QStringLiteral("1.6 / 75 кВт"));

    // The model dialog: all or nothing, on the third box.
    std::array<QString, 7> boxes{QStringLiteral("4, в ряд"),  QStringLiteral("16"),          QStringLiteral("1598.5"),
                                 QStringLiteral("75/102"),    QStringLiteral("электронное"), QStringLiteral("впрыск"),
                                 QStringLiteral("справочник")};
    // 1598.5 in the third box is not a whole number, so nothing is stored: aiV_dv keeps 1400 and
    // slot 0 stays empty.
    QVERIFY(!ApplyDisplacementModel(v, boxes));
    QCOMPARE(v.aiV_dv, 1400);
    QCOMPARE(v.aiObDvText[0], QString());
    boxes[2] = QStringLiteral("1598");
    // Once the third box reads, all seven boxes are copied into aiObDvText and that box becomes
    // aiV_dv.
    QVERIFY(ApplyDisplacementModel(v, boxes));
    QCOMPARE(v.aiV_dv, 1598);
    QCOMPARE(v.aiObDvText, boxes);

    // The calculation dialog.
    PrepareDisplacementBore(v);
    // PrepareDisplacementBore writes the current aiV_dv, now 1598, into slot 0 as text.
    QCOMPARE(v.aiObDvText[0], QStringLiteral("1598"));
    // The first box does not read, so nothing is written: slot 1 still holds the 16 left by the
    // model dialog.
    QVERIFY(!ApplyDisplacementBore(v, QStringLiteral("??? "), QStringLiteral("76"), QStringLiteral("88"),
                                   QStringLiteral("4")));
    QCOMPARE(v.aiObDvText[1], QStringLiteral("16"));
    // On success slots 0 to 3 hold the first box, bore, stroke and cylinders as typed, and aiV_dv
    // becomes 1597.
    QVERIFY(ApplyDisplacementBore(v, QStringLiteral("1597"), QStringLiteral("76"), QStringLiteral("88"),
                                  QStringLiteral("4")));
    QCOMPARE(v.aiV_dv, 1597);
    QCOMPARE((QStringList{v.aiObDvText[0], v.aiObDvText[1], v.aiObDvText[2], v.aiObDvText[3]}),
             (QStringList{"1597", "76", "88", "4"}));

    // The medium and the document.
    QCOMPARE(DisplacementMediumChoice(QStringLiteral("0")), 0);
    QCOMPARE(DisplacementMediumChoice(QStringLiteral("1")), 1);
    QCOMPARE(DisplacementMediumChoice(QStringLiteral("справочник")), 1);
    // For a listed document the item's own text goes into slot 6 and the typed text is ignored;
    // slot 0 holds the index as text. The same slots that the model and calculation dialogs used
    // are reused here.
    ApplyDisplacementOther(v, 2, QStringLiteral("справки СТО"), QStringLiteral("ignored"));
    QCOMPARE(v.aiObDvText[0], QStringLiteral("2"));
    QCOMPARE(v.aiObDvText[6], QStringLiteral("справки СТО"));
    // Only for kOtherDocument is the typed text stored, with 5 in slot 0.
    ApplyDisplacementOther(v, kOtherDocument, QStringLiteral("другое"), QStringLiteral("акта осмотра"));
    QCOMPARE(v.aiObDvText[0], QStringLiteral("5"));
    QCOMPARE(v.aiObDvText[6], QStringLiteral("акта осмотра"));

    // The dialog itself: the method is stored even when the displacement does not read.
    QVERIFY(!ApplyDisplacementDialog(v, kDisplacementByVin, QStringLiteral("1.6")));
    QCOMPARE(v.aiObDvSposob, int(kDisplacementByVin));
    QCOMPARE(v.aiV_dv, 1597);
    QVERIFY(ApplyDisplacementDialog(v, kDisplacementNoDetail, QStringLiteral(" 1299")));
    QCOMPARE(v.aiObDvSposob, int(kDisplacementNoDetail));
    QCOMPARE(v.aiV_dv, 1299);
}

void TestIdentification::yearStoring()
{
    VehicleRecord v;
    // FirstOfJanuary gives the day number of 1 January of that year.
    QCOMPARE(FirstOfJanuary(2004), dateOf(2004, 1, 1));
    // A registration date sets both the release year and the exact date.
    ApplyRegistrationDate(v, dateOf(2004, 6, 15));
    QCOMPARE(v.aiGodVyp, 2004);
    QCOMPARE(v.aiYearRegDate, dateOf(2004, 6, 15));

    // This follows the same rule as ApplyDisplacementOther: a listed item stores its own text and
    // index, and the other item stores the typed text with index 5.
    ApplyYearOther(v, 3, QStringLiteral("постановления следователя"), QStringLiteral("typed"));
    QCOMPARE(v.aiYearBasis, QStringLiteral("постановления следователя"));
    QCOMPARE(v.aiYearBasisIndex, 3);
    ApplyYearOther(v, kOtherDocument, QStringLiteral("другое"), QStringLiteral("акта экспертизы"));
    QCOMPARE(v.aiYearBasis, QStringLiteral("акта экспертизы"));
    QCOMPARE(v.aiYearBasisIndex, 5);

    // This string is 34 characters long, so it shows aiVin keeping only the first 30.
    const QString vin = QStringLiteral("WVWZZZ1JZBW000001-0123456789ABCDEF");
    ApplyYearDialog(v, kYearByVin, 2011, vin);
    QCOMPARE(v.aiYearMethod, int(kYearByVin));
    QCOMPARE(v.aiGodVyp, 2011);
    QCOMPARE(v.aiVin.str(), vin.left(30));
}

void TestIdentification::inspectionTexts()
{
    // The table is empty, so the Russian texts come from the code itself rather than from any
    // table.
    UiTextTable table;
    const InspectionTexts ru = InspectionDialogTexts(table, false);
    QCOMPARE(ru.caption, QStringLiteral("Формулировка факта осмотра ТС"));
    // Joining the pieces shows which ones carry their own spaces: lead, timeOfDayTail and
    // lightingTail end with one, while preposition and presence do not.
    QCOMPARE(ru.lead + QStringLiteral("[date] ") + ru.preposition + QStringLiteral(" [") + ru.timesOfDay.join(u'|') +
                 QStringLiteral("] ") + ru.timeOfDayTail + QStringLiteral("[") + ru.lightings.join(u'|') +
                 QStringLiteral("] ") + ru.lightingTail + QStringLiteral("[") + ru.places.join(u'|') +
                 QStringLiteral("] ") + ru.presence + QStringLiteral(" ") + ru.persons,
             QStringLiteral("Осмотр транспортного средства производился [date] в [светлое|темное] время суток при "
                            "[естественном|искусственном] освещении [на территории|в гараже|на смотровой площадке] в "
                            "присутствии гр. Иванова И.И."));
    QCOMPARE((QStringList{ru.insert, ru.insertStandard, ru.set, ru.exit}),
             (QStringList{"Вставить в выходной документ формулировку об осмотре ТС",
                          "Вставить стандартную формулировку осмотра", "Установить", "Выйти"}));

    // Ukrainian: the section's lines in their order, "у" for "в"; the standard-wording box stays Russian.
    QStringList lines;
    // The first kBaseInspection lines are placeholders, so the inspection section starts at that
    // index. Its 16 lines fill, in order, caption, lead, two times of day, the tail, two
    // lightings, the tail, three places, presence, persons, insert, set and exit.
    for (int n = 0; n < kBaseInspection; ++n) {
        lines << QStringLiteral("#%1").arg(n);
    }
    for (int n = 0; n < 16; ++n) {
        lines << QStringLiteral("line %1").arg(n);
    }
    table.setLines(lines);
    // The test::MessageLanguage object exists only while this one call runs.
    const InspectionTexts uk = [&] {
        const test::MessageLanguage ukrainian(true);
        return InspectionDialogTexts(table, true);
    }();
    QCOMPARE((QStringList{uk.caption, uk.lead, uk.timesOfDay.join(u'|'), uk.timeOfDayTail, uk.lightings.join(u'|'),
                          uk.lightingTail, uk.places.join(u'|'), uk.presence, uk.persons, uk.insert, uk.set, uk.exit}),
             (QStringList{"line 0", "line 1", "line 2|line 3", "line 4", "line 5|line 6", "line 7",
                          "line 8|line 9|line 10", "line 11", "line 12", "line 13", "line 14", "line 15"}));
    QCOMPARE(uk.preposition, QStringLiteral("у"));
    // All 16 table lines are taken by other fields, so insertStandard comes from outside the
    // table.
    QCOMPARE(uk.insertStandard, QStringLiteral("Вставити стандартне формулювання огляду"));
    // A Russian run never reads the table, even a filled one.
    QCOMPARE(InspectionDialogTexts(table, false).caption, ru.caption);
}

void TestIdentification::inspectionTextsFromProgramData()
{
    // The temporary directory serves as the user directory of the demo program and is removed when
    // the test ends.
    QTemporaryDir user;
    test::useDemoProgram(true, user.path());
    RunSettings settings;
    QString error;
    QVERIFY2(LoadRunSettings(settings, &error), qPrintable(error));
    UiTextTable table;
    // The dictionary key comes from the run settings loaded just above, so the settings must be
    // loaded before the table.
    QVERIFY2(table.load(ProgramTextTablePath(), settings.Keys.dictionary, &error), qPrintable(error));
    const InspectionTexts t = InspectionDialogTexts(table, true);
    QCOMPARE(t.caption, QStringLiteral("Формулювання факту огляду ТЗ"));
    QCOMPARE(t.lead, QStringLiteral("Огляд транспортного засобу проводився "));
    // The start-up defaults of the Ukrainian run are items of the lists.
    QVERIFY(t.timesOfDay.contains(QStringLiteral("світлий")));
    QVERIFY(t.lightings.contains(QStringLiteral("природному")));
    QVERIFY(t.places.contains(QStringLiteral("на території")));
    QCOMPARE(t.exit, QStringLiteral("Вийти"));
    // No text may be an unfilled # placeholder or contain ы, э, ъ or ё, letters that are not in
    // the Ukrainian alphabet. This catches a Russian line or a section that is out of step.
    for (const QString& s :
         {t.caption, t.lead, t.timeOfDayTail, t.lightingTail, t.presence, t.persons, t.insert, t.set, t.exit}) {
        QVERIFY2(!s.startsWith(u'#') && !s.contains(QRegularExpression(QStringLiteral("[ыэъё]"))), qPrintable(s));
    }
}

void TestIdentification::inspectionLongDate()
{
    // The day has no leading zero, the month is written in the genitive case in the chosen
    // language, and the year follows.
    QCOMPARE(InspectionLongDate(dateOf(2004, 6, 15), false), QStringLiteral("15 июня 2004"));
    QCOMPARE(InspectionLongDate(dateOf(2004, 6, 15), true), QStringLiteral("15 червня 2004"));
    QCOMPARE(InspectionLongDate(dateOf(2011, 3, 1), false), QStringLiteral("1 марта 2011"));
    QCOMPARE(InspectionLongDate(dateOf(2000, 2, 29), true), QStringLiteral("29 лютого 2000"));
}

// QTEST_GUILESS_MAIN builds main without a GUI application. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestIdentification)
#include "tst_identification.moc"
