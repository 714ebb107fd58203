// Tests of the introduction's core routines: the literature files and masks, the question, the request kind,
// the commission text and the characters typed for Windows-1251.
#include "case/case_state.h"
#include "report/introduction.h"
#include "report/literature.h"
#include "support/test_support.h"
#include "text/codepage.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

class TestIntroduction : public QObject {
    Q_OBJECT

private slots:
    void literatureFile_data();
    void literatureFile();
    void demoListsRoundTrip_data();
    void demoListsRoundTrip();
    void missingList();
    void masks_data();
    void masks();
    void defaultSelection_data();
    void defaultSelection();
    void composeQuestion_data();
    void composeQuestion();
    void composeQuestionLeavesOutEmptyValues_data();
    void composeQuestionLeavesOutEmptyValues();
    void contractRequest_data();
    void contractRequest();
    void commissionText();
    void typedForCp1251_data();
    void typedForCp1251();
};

namespace {

// Builds the two header lines of a literature file, encoded to Windows-1251 with CRLF ends. Every
// literatureFile row puts it in front of its entries, so only the entry lines differ between rows.
// The "header only" row must round-trip, which ties these bytes to what LiteratureFileBytes writes
// for an empty list.
QByteArray header()
{
    // The separator is a single line that ends in a further run of 243 '=', far longer than the
    // title line. It is compared byte for byte, so any change here breaks every row that is
    // expected to round-trip.
    return toCp1251(
        QStringLiteral("Краткое название                  Полное название\r\n") +
        QStringLiteral("================================  ===============================================") +
        QString(243, u'=') + QStringLiteral("\r\n"));
}

} // namespace

void TestIntroduction::literatureFile_data()
{
    QTest::addColumn<QByteArray>("entries"); // the lines after the header, Windows-1251
    QTest::addColumn<QStringList>("shortNames");
    QTest::addColumn<QStringList>("full");
    QTest::addColumn<bool>("roundTrips"); // writing the list gives the same bytes
    // s33 and s34 sit on either side of the 34-character width of the short-name column.
    // Thirty-three letters plus one blank fill the column exactly, while 34 letters fill it and
    // leave no blank before the citation.
    const QString s33 = QString(33, u'к');
    const QString s34 = QString(34, u'д');
    // Eight letters plus 26 blanks make exactly 34 characters, so the blanks belong to the short
    // name and the citation starts in the next column. Nothing is padded on writing, so the bytes
    // come back unchanged.
    QTest::newRow("trailing blanks kept") << toCp1251(QStringLiteral("Методика") + QString(26, u' ') +
                                                      QStringLiteral("Методика товарознавчої «КТЗ» №1\r\n"))
                                          << QStringList{QStringLiteral("Методика") + QString(26, u' ')}
                                          << QStringList{QStringLiteral("Методика товарознавчої «КТЗ» №1")} << true;
    // The 34th character is a blank, and it stays part of the short name instead of being taken as
    // a separator.
    QTest::newRow("33 characters") << toCp1251(s33 + u' ' + QStringLiteral("Полное\r\n")) << QStringList{s33 + u' '}
                                   << QStringList{QStringLiteral("Полное")} << true;
    // With no blank between them the split is made by position alone: the first 34 characters are
    // the short name and the rest is the citation.
    QTest::newRow("34 characters, citation follows at once")
        << toCp1251(s34 + QStringLiteral("Полное\r\n")) << QStringList{s34} << QStringList{QStringLiteral("Полное")}
        << true;
    // A line shorter than 34 characters gives its whole text, unpadded, as the short name and an
    // empty citation. The writer pads the name to 34, so the bytes differ and roundTrips is false.
    QTest::newRow("short line: no citation")
        << toCp1251(QStringLiteral("Коротко\r\n")) << QStringList{QStringLiteral("Коротко")} << QStringList{QString()}
        << false;
    // An empty list: parsing gives no entries, and writing gives back just the header.
    QTest::newRow("header only") << QByteArray() << QStringList() << QStringList() << true;
    // Both entries are read although the first ends with a bare LF and the second has no line end
    // at all. The round-tripping rows show the writer ends its lines with CRLF, so the bytes
    // differ here while the entries match.
    QTest::newRow("LF ends, no final end")
        << toCp1251(QString(34, u' ') + QStringLiteral("А\n") + QString(34, u' ') + QStringLiteral("Б"))
        << QStringList{QString(34, u' '), QString(34, u' ')} << QStringList{QStringLiteral("А"), QStringLiteral("Б")}
        << false;
}

void TestIntroduction::literatureFile()
{
    QFETCH(QByteArray, entries);
    QFETCH(QStringList, shortNames);
    QFETCH(QStringList, full);
    QFETCH(bool, roundTrips);
    // Each row's entries are parsed behind the same header, so a failure points at the entry
    // lines.
    const QByteArray bytes = header() + entries;
    const LiteratureList list = ParseLiteratureFile(bytes);
    QCOMPARE(list.Short, shortNames);
    QCOMPARE(list.Full, full);
    // roundTrips tells whether writing the parsed list reproduces the input exactly. It is false
    // where the input was shorter than the column or ended its lines otherwise than the writer
    // does.
    const QByteArray written = LiteratureFileBytes(list);
    QCOMPARE(written == bytes, roundTrips);
    // Whatever was read, what is written reads back to the same list.
    const LiteratureList again = ParseLiteratureFile(written);
    QCOMPARE(again.Full, list.Full);
    for (qsizetype i = 0; i < list.Short.size(); ++i) {
        // Short names come back padded with blanks to 34 characters. A seven-letter name read from
        // a short line therefore returns as 7 letters and 27 blanks, while names already 34 long
        // are unchanged.
        QCOMPARE(again.Short[i], list.Short[i].leftJustified(34, u' '));
    }
}

void TestIntroduction::demoListsRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Russian") << QStringLiteral("literature.txt");
    QTest::newRow("Ukrainian") << QStringLiteral("uliterature.txt");
}

// The lists the program comes with are written back byte for byte: a rewrite after "Добавить" changes only the
// added line.
void TestIntroduction::demoListsRoundTrip()
{
    QFETCH(QString, name);
    // test::programDir() is the program's own folder, so the lists compared are the ones the
    // program is installed with.
    const QByteArray bytes = test::readFile(test::programDir() + QStringLiteral("/data/") + name);
    const LiteratureList list = ParseLiteratureFile(bytes);
    // Twelve entries, the same count the dialog tests expect in the list box of a new case.
    QCOMPARE(list.Short.size(), 12);
    // Comparing whole byte arrays also checks the header, the padding of every short name and the
    // CRLF ends.
    QCOMPARE(LiteratureFileBytes(list), bytes);
}

void TestIntroduction::missingList()
{
    // The temporary folder is empty, so the path names a file that does not exist.
    QTemporaryDir dir;
    LiteratureList list;
    // The list starts with a stale entry to show that a missing file clears it instead of leaving
    // the old contents behind.
    list.Short << QStringLiteral("old");
    QCOMPARE(ReadLiteratureFile(dir.filePath(QStringLiteral("literature.txt")), &list), LiteratureRead::Missing);
    QVERIFY(list.Short.isEmpty() && list.Full.isEmpty());
    // The expected text breaks its two sentences with a bare '\r' and writes the path with a
    // backslash.
    QCOMPARE(LiteratureMissingMessage(false),
             QStringLiteral("Файл \"data\\literature.txt\" не найден.\rБудете создавать список литературы "
                            "самостоятельно."));
}

void TestIntroduction::masks_data()
{
    // The columns are a saved mask, the number of list entries, the entries expected ticked, and
    // the mask MaskOfTicks rebuilds from those ticks. Bit i stands for entry i, and entries 0 to 4
    // come out ticked whatever the mask holds, so a round trip is not the identity.
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<int>("recomputed");
    // Bit 7 is 128. With entries 0 to 4 forced on, the rebuilt mask is 1+2+4+8+16+128 = 159.
    QTest::newRow("entry 7 ticked: 159") << 128 << 12 << QList<int>{0, 1, 2, 3, 4, 7} << 159;
    QTest::newRow("entries 0 to 4 ticked whatever the mask") << 0 << 12 << QList<int>{0, 1, 2, 3, 4} << 31;
    // The forced ticks stop at the end of the list: three entries give bits 0 to 2, which is mask
    // 7.
    QTest::newRow("fewer than five entries") << 0 << 3 << QList<int>{0, 1, 2} << 7;
    // Bit 30 is the highest entry the mask carries, which matches the limit of 31 entries that the
    // dialog test reports.
    QTest::newRow("entry 30, the last bit") << (1 << 30) << 32 << QList<int>{0, 1, 2, 3, 4, 30} << (31 | (1 << 30));
    // -1 has every bit set, the sign bit included, yet entry 31 stays unticked. The rebuilt mask
    // is therefore 0x7fffffff, bits 0 to 30 only.
    QTest::newRow("entry 31 is beyond the mask") << -1 << 32 << [] {
        QList<int> all;
        for (int i = 0; i <= 30; ++i) {
            all << i;
        }
        return all;
    }() << 0x7fffffff;
    // With no entries the mask is ignored entirely and rebuilds to 0, not 31.
    QTest::newRow("empty list") << 159 << 0 << QList<int>() << 0;
}

void TestIntroduction::masks()
{
    QFETCH(int, mask);
    QFETCH(int, count);
    QFETCH(QList<int>, ticked);
    QFETCH(int, recomputed);
    const QList<bool> ticks = TicksOfMask(mask, count);
    // TicksOfMask gives exactly one flag per entry in every row, so bits beyond the list are
    // dropped.
    QCOMPARE(ticks.size(), count);
    for (int i = 0; i < count; ++i) {
        // The entry index serves as the failure message, so a wrong tick is reported by its
        // position.
        QVERIFY2(ticks[i] == ticked.contains(i), qPrintable(QString::number(i)));
    }
    QCOMPARE(MaskOfTicks(ticks), recomputed);
}

void TestIntroduction::defaultSelection_data()
{
    // Each row pairs what Savelitra.txt holds with the value ReadDefaultSelection returns, and
    // with the mask and box state that SelectionOfSaved derives from that value.
    QTest::addColumn<QByteArray>("content"); // the file's bytes; "-" for no file
    QTest::addColumn<int>("saved");
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("boxTicked");
    // Zero, a negative number, a missing file and text that is not a number all give mask 1 and a
    // clear box. ReadDefaultSelection passes -5 through unchanged but turns missing or unreadable
    // content into 0.
    QTest::newRow("0") << QByteArray("0\r\n") << 0 << 1 << false;
    QTest::newRow("-5") << QByteArray("-5\r\n") << -5 << 1 << false;
    QTest::newRow("missing") << QByteArray("-") << 0 << 1 << false;
    QTest::newRow("abc") << QByteArray("abc\r\n") << 0 << 1 << false;
    // The blanks around the number are ignored, and a positive saved value becomes the mask itself
    // and ticks the box.
    QTest::newRow("159") << QByteArray(" 159 \r\n") << 159 << 159 << true;
}

void TestIntroduction::defaultSelection()
{
    QFETCH(QByteArray, content);
    QFETCH(int, saved);
    QFETCH(int, mask);
    QFETCH(bool, boxTicked);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Savelitra.txt"));
    // The "-" marker leaves the file absent, which is how the missing case is reached.
    if (content != "-") {
        test::writeFile(path, content);
    }
    QCOMPARE(ReadDefaultSelection(path), saved);
    const DefaultSelection selection = SelectionOfSaved(saved);
    QCOMPARE(selection.mask, mask);
    QCOMPARE(selection.boxTicked, boxTicked);
    QString error;
    // Writing succeeds even where no file existed before. The file then holds the mask in decimal
    // followed by CRLF, without the blanks the 159 row had read.
    QVERIFY(WriteDefaultSelection(path, mask, &error));
    QCOMPARE(test::readFile(path), QByteArray::number(mask) + "\r\n");
}

void TestIntroduction::composeQuestion_data()
{
    // Each row ticks some of the ten question items and sets the question kind, the identification
    // kind aiKuzov, the plate kind and the category. itemsAfter is the tick set that
    // ComposeQuestion returns, which can differ from the ticks passed in.
    QTest::addColumn<QList<int>>("items"); // ticked items, 0-based
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("kuzov");
    QTest::addColumn<int>("plateKind");
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("ukrainian");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QList<int>>("itemsAfter");
    // Judging by the expected texts, item 0 is the plate and 1 the VIN. Item 2 is the body number,
    // 3 to 7 are the engine, chassis, frame, registration certificate and technical passport, 8 is
    // the owner and 9 the year.
    const QString value = QStringLiteral("Какова рыночная стоимость представленного автомобиля ВАЗ 2107");
    // With aiKuzov 0, ticking the plate alone also adds the VIN and sets item 1, and the plate
    // follows the make after a comma.
    QTest::newRow("plate") << QList<int>{0} << 0 << 0 << 1 << 0 << false
                           << value + QStringLiteral(", регистрационный номер АХ1234ВК, идентификационный номер (VIN) "
                                                     "XTA21070012345678?")
                           << QList<int>{0, 1};
    // When the first printed item is not the plate, it is joined to the make by a blank; owner and
    // year differ, as a later row shows.
    QTest::newRow("only VIN: a blank, no comma")
        << QList<int>{1} << 0 << 0 << 1 << 0 << false
        << value + QStringLiteral(" идентификационный номер (VIN) XTA21070012345678?") << QList<int>{1};
    // PlateKind 0 switches the plate's label to the transit-number wording, while the number
    // itself is unchanged.
    QTest::newRow("transit number") << QList<int>{0} << 0 << 0 << 0 << 0 << false
                                    << value + QStringLiteral(", транзитный номер АХ1234ВК, идентификационный номер "
                                                              "(VIN) XTA21070012345678?")
                                    << QList<int>{0, 1};
    // aiKuzov 1 prints the VIN value under the body-number label and moves the tick from item 1 to
    // item 2.
    QTest::newRow("body number instead of VIN")
        << QList<int>{1} << 0 << 1 << 1 << 0 << false << value + QStringLiteral(" номер кузова XTA21070012345678?")
        << QList<int>{2};
    // aiKuzov 2 prints neither the VIN nor the body number. Items 6 and 7 both print aiTehPas in
    // this setup.
    QTest::newRow("each number") << QList<int>{3, 4, 5, 6, 7} << 0 << 2 << 1 << 0 << false
                                 << value +
                                        QStringLiteral(
                                            " номер двигателя 2103-1, номер шасси Ш-2, номер рамы Р-3, свидетельство о "
                                            "регистрации ААА 123456, технический паспорт ААА 123456?")
                                 << QList<int>{3, 4, 5, 6, 7};
    QTest::newRow("owner and year always after a comma")
        << QList<int>{8, 9} << 0 << 2 << 1 << 0 << false
        << value + QStringLiteral(", владелец Петров П.П., год выпуска 2004?") << QList<int>{8, 9};
    // Kind 1 swaps the opening for the loss-of-value wording. With aiKuzov 0 the body-number item
    // 2 is dropped from the returned ticks although it was ticked.
    QTest::newRow("all, loss of value")
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << 1 << 0 << 1 << 0 << false
        << QStringLiteral("Какова величина утери товарной стоимости (ВТВ) представленного автомобиля ВАЗ 2107, "
                          "регистрационный номер АХ1234ВК, идентификационный номер (VIN) XTA21070012345678, номер "
                          "двигателя 2103-1, номер шасси Ш-2, номер рамы Р-3, свидетельство о регистрации ААА "
                          "123456, технический паспорт ААА 123456, владелец Петров П.П., год выпуска 2004?")
        << QList<int>{0, 1, 3, 4, 5, 6, 7, 8, 9};
    // Category 11 uses c.kat0r in place of the generic vehicle word. With no items ticked the
    // question is just the opening, the make and the question mark.
    QTest::newRow("own category in full")
        << QList<int>{} << 0 << 2 << 1 << 11 << false
        << QStringLiteral("Какова рыночная стоимость представленного грузопассажирского фургона ВАЗ 2107?")
        << QList<int>{};
    // Each dictionary line maps a Russian phrase to its Ukrainian one at the '=='. Phrases without
    // a line, such as the kat0r text, stay Russian, and with aiKuzov 2 the plate brings no VIN in.
    QTest::newRow("Ukrainian") << QList<int>{0, 9} << 1 << 2 << 0 << 11 << true
                               << QStringLiteral("Яка величина втрати товарної вартості (ВТВ) представленого "
                                                 "грузопассажирского фургона ВАЗ 2107, транзитний номер АХ1234ВК, "
                                                 "рік випуску 2004?")
                               << QList<int>{0, 9};
}

void TestIntroduction::composeQuestion()
{
    QFETCH(QList<int>, items);
    QFETCH(int, kind);
    QFETCH(int, kuzov);
    QFETCH(int, plateKind);
    QFETCH(int, category);
    QFETCH(bool, ukrainian);
    QFETCH(QString, expected);
    QFETCH(QList<int>, itemsAfter);
    CaseState c;
    VehicleRecord& v = c.Vehicle;
    v.aiMarka = QStringLiteral("ВАЗ 2107");
    v.aiGosNomer = QStringLiteral("АХ1234ВК");
    v.aiVin = QStringLiteral("XTA21070012345678");
    v.aiNomDv = QStringLiteral("2103-1");
    v.aiNomSh = QStringLiteral("Ш-2");
    v.aiNomRa = QStringLiteral("Р-3");
    v.aiTehPas = QStringLiteral("ААА 123456");
    v.aiVladel = QStringLiteral("Петров П.П.");
    v.aiGodVyp = 2004;
    v.aiKuzov = kuzov;
    v.aiKategoria = category;
    c.kat0r = QStringLiteral("грузопассажирского фургона");
    c.Sources.PlateKind = plateKind;
    // QuestionItems is indexed by size_t and value-initialized here, so every item a row does not
    // list starts unticked.
    QuestionItems ticked{};
    for (int i : items) {
        ticked[static_cast<size_t>(i)] = true;
    }
    QuestionLanguage language;
    language.ukrainian = ukrainian;
    if (ukrainian) {
        // Only the phrases this row needs are given; the third line maps the whole loss-of-value
        // opening at once.
        language.dictionary = {QStringLiteral("транзитный номер==транзитний номер"),
                               QStringLiteral("год выпуска==рік випуску"),
                               QStringLiteral("Какова величина утери товарной стоимости (ВТВ) представленного==Яка "
                                              "величина втрати товарної вартості (ВТВ) представленого")};
    }
    const ComposedQuestion q = ComposeQuestion(c, kind, ticked, language);
    QCOMPARE(q.text, expected);
    QList<int> after;
    // Ten items are read back from q.items, the indices 0 to 9 that the rows use.
    for (int i = 0; i < 10; ++i) {
        if (q.items[static_cast<size_t>(i)]) {
            after << i;
        }
    }
    QCOMPARE(after, itemsAfter);
}

void TestIntroduction::composeQuestionLeavesOutEmptyValues_data()
{
    // These rows leave some values empty, to check that a ticked item with nothing to print is
    // dropped together with its label and its separator.
    QTest::addColumn<QList<int>>("items");
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QString>("vin");
    QTest::addColumn<QString>("chassis");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("expected");
    const QString value = QStringLiteral("Какова рыночная стоимость представленного автомобиля ВАЗ 2107");
    const QString vin = QStringLiteral("XTA21070012345678");
    // Without a plate the VIN becomes the first printed item, so it follows the make with a blank
    // instead of a comma.
    QTest::newRow("no plate: the VIN follows the make")
        << QList<int>{0, 1} << "" << vin << ""
        << "" << value + QStringLiteral(" идентификационный номер (VIN) XTA21070012345678?");
    // Both ticked items are empty, so the question closes directly after the make.
    QTest::newRow("neither plate nor VIN") << QList<int>{0, 1} << ""
                                           << ""
                                           << ""
                                           << "" << value + QStringLiteral("?");
    // A chassis of two blanks counts as empty, and so does the frame, which is never set; only the
    // VIN remains.
    QTest::newRow("blank chassis, empty frame")
        << QList<int>{1, 4, 5} << "" << vin << "  "
        << "" << value + QStringLiteral(" идентификационный номер (VIN) XTA21070012345678?");
    // The year is printed from the integer aiGodVyp, so it appears even though the owner text is
    // empty.
    QTest::newRow("no owner, the year stays")
        << QList<int>{0, 8, 9} << "АХ1234ВК"
        << ""
        << ""
        << "" << value + QStringLiteral(", регистрационный номер АХ1234ВК, год выпуска 2004?");
    QTest::newRow("every value there") << QList<int>{0, 4, 8} << "АХ1234ВК" << vin << "Ш-2"
                                       << "Петров П.П."
                                       << value + QStringLiteral(", регистрационный номер АХ1234ВК, "
                                                                 "идентификационный номер (VIN) XTA21070012345678, "
                                                                 "номер шасси Ш-2, владелец Петров П.П.?");
}

void TestIntroduction::composeQuestionLeavesOutEmptyValues()
{
    QFETCH(QList<int>, items);
    QFETCH(QString, plate);
    QFETCH(QString, vin);
    QFETCH(QString, chassis);
    QFETCH(QString, owner);
    QFETCH(QString, expected);
    CaseState c;
    VehicleRecord& v = c.Vehicle;
    v.aiMarka = QStringLiteral("ВАЗ 2107");
    v.aiGosNomer = plate;
    v.aiVin = vin;
    v.aiNomSh = chassis;
    v.aiVladel = owner;
    v.aiGodVyp = 2004;
    QuestionItems ticked{};
    for (int i : items) {
        ticked[static_cast<size_t>(i)] = true;
    }
    // This uses the market-value kind with default language settings. aiKuzov and the category
    // keep their CaseState defaults, under which the expected texts show the VIN and the generic
    // vehicle word.
    QCOMPARE(ComposeQuestion(c, kQuestionMarketValue, ticked, QuestionLanguage()).text, expected);
}

void TestIntroduction::contractRequest_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("contract");
    QTest::newRow("договор") << QStringLiteral("договор") << true;
    // Surrounding blanks and a capital letter are ignored, and the Ukrainian word is accepted too.
    QTest::newRow("договір, capital, blanks") << QStringLiteral("  Договір ") << true;
    QTest::newRow("заявление") << QStringLiteral("заявление") << false;
    // A longer word that starts with the same letters is not a contract, so the match is on the
    // whole word.
    QTest::newRow("договоры") << QStringLiteral("договоры") << false;
}

void TestIntroduction::contractRequest()
{
    QFETCH(QString, kind);
    QFETCH(bool, contract);
    // IsContractRequest decides whether a request kind counts as a contract. The dialog test shows
    // its answer reaching Sources.IsContract.
    QCOMPARE(IsContractRequest(kind), contract);
}

// A two-line paragraph of the first expert must not hide the second expert behind the cut at the line break.
void TestIntroduction::commissionText()
{
    ExpertRecords table;
    // The table is indexed from 1. With SecondExpert as the only field set, the expected texts
    // show table[1] as the first expert.
    table[1].FullName = QStringLiteral("А");
    // The CRLF inside the first paragraph becomes a blank, and everything after the empty line is
    // left out of the result.
    table[1].Paragraph = QStringLiteral("Производство поручено эксперту А,\r\nстаж с 1998 года.\r\n\r\nВторой абзац.");
    table[2].FullName = QStringLiteral("Б");
    table[2].Paragraph = QStringLiteral("Производство поручено эксперту Б,\r\nстаж с 2005 года.");
    ExpertSelection s;
    s.SecondExpert = 2;
    // The first text loses its final period. The second expert is joined after " и ", starting
    // from the word that follows the shared opening.
    QCOMPARE(CommissionText(table, s),
             QStringLiteral("Производство поручено эксперту А, стаж с 1998 года и эксперту Б, стаж с 2005 года."));
    // SecondExpert 0 gives the first expert alone, with the period kept.
    s.SecondExpert = 0;
    QCOMPARE(CommissionText(table, s), QStringLiteral("Производство поручено эксперту А, стаж с 1998 года."));
}

void TestIntroduction::typedForCp1251_data()
{
    // typed is what the user entered, kept is what remains for Windows-1251, and refused tells
    // whether characters were dropped.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("refused");
    // Guillemets, the Ukrainian yi and the numero sign pass through unchanged.
    QTest::newRow("plain") << QStringLiteral("«Ї» № 5") << QStringLiteral("«Ї» № 5") << false;
    // The hryvnia sign is replaced by the currency abbreviation instead of being refused.
    QTest::newRow("hryvnia sign") << QStringLiteral("100 ₴") << QStringLiteral("100 грн") << false;
    // The modifier apostrophe becomes the plain ASCII apostrophe.
    QTest::newRow("modifier apostrophe") << QStringLiteral("пʼять") << QStringLiteral("п'ять") << false;
    QTest::newRow("CJK refused") << QStringLiteral("a中b") << QStringLiteral("ab") << true;
    // The emoji lies outside the BMP and is stored as a surrogate pair. Both halves are removed,
    // leaving just the two letters.
    QTest::newRow("emoji refused") << QStringLiteral("a😀b") << QStringLiteral("ab") << true;
}

void TestIntroduction::typedForCp1251()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, refused);
    bool wasRefused = false;
    QCOMPARE(TypedForCp1251(typed, &wasRefused), kept);
    QCOMPARE(wasRefused, refused);
}

// QTEST_GUILESS_MAIN runs these tests under a QCoreApplication, since none of them shows a widget.
QTEST_GUILESS_MAIN(TestIntroduction)
#include "tst_introduction.moc"
