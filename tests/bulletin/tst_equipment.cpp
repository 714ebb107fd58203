// Tests of the new-vehicle lines, the equipment lines and their values, the option vocabulary, the modification
// lists, the execution variants and the consistency of the demo equipment data with the demo bulletin.
#include "bulletin/bulletin_groups.h"
#include "bulletin/equipment.h"
#include "bulletin/equipment_tables.h"
#include "bulletin/new_vehicles.h"
#include "bulletin/variants.h"
#include "platform/container_keys.h"
#include "platform/program_paths.h"
#include "support/test_seams.h"
#include "support/test_support.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

namespace {

// The ВАЗ line of the demo equipment file: explanations, a priced option, options for two explanation codes, a
// model named by its F1 code (and one for another model), a percentage and a standard option.
const QString kLine = QStringLiteral(
    "(3) ВАЗ-2111 {2111}(L:исполнение \"Люкс\")(N:исполнение \"Норма\")#(AC){a:650};(ГБО (пропан, 4 поколение))"
    "{L:420}{N, L:380};(211){&11:900}{&07:700};(LKP-M){a:5%};(PS){А:s};!");

// Builds a run of n blanks so that the expected price rows can spell out their column padding. For
// example, "Все" followed by blanks(19) is 22 characters long.
QString blanks(int n)
{
    return QString(n, u' ');
}

// Scans OptionCodeTable in order and returns the description of the first row whose code equals
// the argument exactly, with no trimming or case folding. It returns an empty string when no row
// matches. Expected texts come from the table rather than being copied, so a change to a table
// description does not break these tests.
QString description(const char16_t* code)
{
    for (const OptionCode& row : OptionCodeTable) {
        if (QStringView(row.code) == QStringView(code)) {
            return QString::fromUtf16(row.description);
        }
    }
    return QString();
}

} // namespace

// QtTest runs each private slot as a test function. Every slot ending in _data feeds named rows to
// the slot of the same name without the suffix, which reads them back with QFETCH in the column
// order declared there.
class TestEquipment : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void newVehicleLines_data();
    void newVehicleLines();
    void priceTexts_data();
    void priceTexts();
    void newVehicleMakeNames();
    void suppliersAreInventedNames();
    void percentOptionValue_data();
    void percentOptionValue();
    void currentValueRewritesPercentageItems();
    void currentValueRewritesPricedItems_data();
    void currentValueRewritesPricedItems();
    void equipmentGroups();
    void explanationRows_data();
    void explanationRows();
    void normalisation();
    void describeOption_data();
    void describeOption();
    void flattenParentheses_data();
    void flattenParentheses();
    void modificationRows();
    void priceRows_data();
    void priceRows();
    void presentOptionItems();
    void variantTable_data();
    void variantTable();
    void variantDialogHeight();
    void demoDataFitsTheBulletin_data();
    void demoDataFitsTheBulletin();
    void unreadableEquipmentFile();
};

// QtTest calls cleanup after every test function, so the seams are reset between all of them. This
// includes after the tests that point the program at demo or temporary folders.
void TestEquipment::cleanup()
{
    test::ResetTestSeams();
}

// A line is split on "&". The first part is the model. The price label is the number and the
// currency word joined by a blank, an optional supplier code follows, and a bracketed date ends
// the line. A "\" directly after "]" marks the line bold.
void TestEquipment::newVehicleLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("caption");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<bool>("bold");
    // Empty expectation for a line that has no price or no supplier name.
    const QString none;
    // A line starting with "~" is a caption: the whole text, "~" included, stays in the model and
    // no price is read.
    QTest::newRow("caption") << "~Легковые автомобили ЗАЗ, цены в гривнах" << true
                             << "~Легковые автомобили ЗАЗ, цены в гривнах" << none << none << false;
    QTest::newRow("without [") << "Sens 1.3 5MT SE&96500&грн" << false << "Sens 1.3 5MT SE"
                               << "96500 грн" << none << false;
    // Only the separator after the price becomes a blank; the rest of the line, with its second
    // "&", stays in the label.
    QTest::newRow("without [, the rest after the second &") << "Sens&250000&грн&по заказу" << false << "Sens"
                                                            << "250000 грн&по заказу" << none << false;
    QTest::newRow("supplier 1, bold") << "Forza&129900&грн&1&[01.07.2011]\\" << false << "Forza"
                                      << "129900 грн" << SupplierName(QStringLiteral("1")) << true;
    QTest::newRow("supplier 97, euro") << "Yeti&310000&euro&97&[01.06.2011]" << false << "Yeti"
                                       << "310000 euro" << SupplierName(QStringLiteral("97")) << false;
    // Codes 0 and 98 and a code that is not a number are expected to give no supplier name, while
    // 1, 23 and 97 do.
    QTest::newRow("supplier 0") << "Tiggo&17900&долларов США&0&[12.06.2011]" << false << "Tiggo"
                                << "17900 долларов США" << none << false;
    QTest::newRow("supplier 98") << "Priora&289000&р.р&98&[20.06.2011]" << false << "Priora"
                                 << "289000 р.р" << none << false;
    QTest::newRow("supplier not a number") << "Hover&24900&долларов США&н/д&[01.07.2011]" << false << "Hover"
                                           << "24900 долларов США" << none << false;
    // The blank between "]" and "\" keeps the line from being bold.
    QTest::newRow("] not followed by \\") << "Corolla&21900&долларов США&23&[15.06.2011] \\" << false << "Corolla"
                                          << "21900 долларов США" << SupplierName(QStringLiteral("23")) << false;
}

// The supplier name is looked up only when the line reports a supplier. A line without one
// therefore compares as an empty name.
void TestEquipment::newVehicleLines()
{
    QFETCH(QString, line);
    QFETCH(bool, caption);
    QFETCH(QString, model);
    QFETCH(QString, price);
    QFETCH(QString, supplier);
    QFETCH(bool, bold);
    const NewVehicleLine r = ReadNewVehicleLine(line);
    QCOMPARE(r.Caption, caption);
    QCOMPARE(r.Model, model);
    QCOMPARE(r.PriceLabel, price);
    QCOMPARE(r.HasSupplier ? SupplierName(r.SupplierCode) : QString(), supplier);
    QCOMPARE(r.Bold, bold);
}

// The currency index expected from the rows is 0 for hryvnias, 1 for dollars, 2 for euro and 3 for
// roubles. The currency word is matched in any case and with or without a trailing dot. A bare
// number counts as dollars.
void TestEquipment::priceTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("price");
    QTest::addColumn<int>("currency");
    QTest::newRow("hryvnias") << "96500 грн" << true << 96500 << 0;
    QTest::newRow("hryvnias upper-case") << "96500 ГРН." << true << 96500 << 0;
    QTest::newRow("euro") << "10950 euro" << true << 10950 << 2;
    QTest::newRow("euro mixed case") << "10950 Euro" << true << 10950 << 2;
    QTest::newRow("roubles") << "310000 р.р" << true << 310000 << 3;
    QTest::newRow("roubles upper-case") << "310000 Р.Р." << true << 310000 << 3;
    QTest::newRow("dollars") << "21900 долларов США" << true << 21900 << 1;
    QTest::newRow("nothing after the number") << "21900" << true << 21900 << 1;
    QTest::newRow("leading blank") << " 21900 euro" << true << 21900 << 2;
    QTest::newRow("not a number") << "договорная грн" << false << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0;
}

// Both outputs start at -1, so a failed read can be checked to leave the price untouched. The
// currency is not checked on failure.
void TestEquipment::priceTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(int, price);
    QFETCH(int, currency);
    int p = -1;
    int c = -1;
    QCOMPARE(ReadNewVehiclePrice(text, &p, &c), read);
    if (read) {
        QCOMPARE(p, price);
        QCOMPARE(c, currency);
    } else {
        QCOMPARE(p, -1);
    }
}

// The make name is the text before "(", so "ЗАЗ(15)" gives "ЗАЗ".
void TestEquipment::newVehicleMakeNames()
{
    QCOMPARE(NewVehicleMakeName(QStringLiteral("ЗАЗ(15)")), QStringLiteral("ЗАЗ"));
    // A header without "(" shows its whole name.
    QCOMPARE(NewVehicleMakeName(QStringLiteral("Прочие марки")), QStringLiteral("Прочие марки"));
}

// Each code from 1 to kSupplierCount must give a non-empty name with no web-address fragment.
// Because the set must end up with kSupplierCount entries, no two codes may share a name.
void TestEquipment::suppliersAreInventedNames()
{
    QSet<QString> names;
    for (int code = 1; code <= kSupplierCount; ++code) {
        const QString name = SupplierName(QString::number(code));
        QVERIFY2(!name.isEmpty(), qPrintable(QString::number(code)));
        QVERIFY2(!name.contains(QStringLiteral("www")) && !name.contains(QStringLiteral("http")) &&
                     !name.contains(QStringLiteral(".com")) && !name.contains(QStringLiteral(".ua")),
                 qPrintable(name));
        names.insert(name);
    }
    QCOMPARE(names.size(), kSupplierCount);
    // Blanks around a code are ignored when it is looked up.
    QCOMPARE(SupplierName(QStringLiteral(" 5 ")), SupplierName(QStringLiteral("5")));
}

// Two rounding modes for a percentage option. PriceList rounds twice, first to whole units and
// then to tens. PresentOptions rounds once, straight to tens.
void TestEquipment::percentOptionValue_data()
{
    QTest::addColumn<qlonglong>("price");
    QTest::addColumn<qlonglong>("percent");
    QTest::addColumn<qlonglong>("priceList");
    QTest::addColumn<qlonglong>("presentOptions");
    // 5% of 24600 is 1230, already a multiple of ten, so both modes agree.
    QTest::newRow("5 % of 24600") << 24600LL << 5LL << 1230LL << 1230LL;
    // 245.4 rounds to 245 first, and 24.5 then to the even 24; at once 24.54 gives 25.
    QTest::newRow("245.4") << 24540LL << 1LL << 240LL << 250LL;
    // 254.6 rounds to 255 first, and 25.5 then to the even 26; at once 25.46 gives 25.
    QTest::newRow("254.6") << 25460LL << 1LL << 260LL << 250LL;
    // With a vehicle price of 0, any percentage is worth 0 in both modes.
    QTest::newRow("no vehicle price") << 0LL << 5LL << 0LL << 0LL;
}

// Each row checks both modes on the same inputs, so the two columns show where they part.
void TestEquipment::percentOptionValue()
{
    QFETCH(qlonglong, price);
    QFETCH(qlonglong, percent);
    QFETCH(qlonglong, priceList);
    QFETCH(qlonglong, presentOptions);
    QCOMPARE(PercentOptionValue(price, percent, PercentRounding::PriceList), priceList);
    QCOMPARE(PercentOptionValue(price, percent, PercentRounding::PresentOptions), presentOptions);
}

// OptionCurrentValue takes the item by reference. It returns the item's value for the year and
// vehicle price and rewrites the value shown in the item.
void TestEquipment::currentValueRewritesPercentageItems()
{
    // A percentage item is recomputed with the one-rounding mode: 1% of 24540 is 245.4, which
    // gives 250 rather than the stored 240. The rewrite also drops the blank after ":".
    QString item = QStringLiteral("Окраска эмалью \"металлик\" : 240 (1% от 24540)");
    // The item takes the one-rounding value, with two blanks before "(".
    QCOMPARE(OptionCurrentValue(item, 2010, 24540), 250);
    QCOMPARE(item, QStringLiteral("Окраска эмалью \"металлик\" :250  (1% от 24540)"));
    // With no vehicle price, the value already in the item, 250, comes back.
    QCOMPARE(OptionCurrentValue(item, 2010, 0), 250);
    // A stored value that is not a whole number counts nothing, whatever the vehicle price.
    for (int price : {0, 10000}) {
        QString odd = QStringLiteral("Люк : 3.5 (нов. 900)");
        QCOMPARE(OptionCurrentValue(odd, 2010, price), 0);
        QCOMPARE(odd, QStringLiteral("Люк : 3.5 (нов. 900)"));
    }
    // Standard and not offered are worth nothing; a priced option its value for the year.
    QStringList options = {QStringLiteral("Кондиционер :   s (нов. s)"), QStringLiteral("ABS :   - (нов. -)"),
                           QStringLiteral("Люк :   399 (нов. 900)"), item};
    // Year 2008 and price 30000: "s" and "-" add 0, the priced sunroof adds 192, and the
    // percentage item adds 1% of 30000, which is 300. The total is 492.
    QCOMPARE(ComplectationSum(options, 2008, 30000), 192 + 300);
    // The sum also rewrites the percentage item in place, replacing its base with the new vehicle
    // price.
    QCOMPARE(options[3], QStringLiteral("Окраска эмалью \"металлик\" :300  (1% от 30000)"));
    // The priced option shows the value the sum counted, not the one it was added with.
    QCOMPARE(options[2], QStringLiteral("Люк :   192 (нов. 900)"));
    QCOMPARE(options.mid(0, 2),
             (QStringList{QStringLiteral("Кондиционер :   s (нов. s)"), QStringLiteral("ABS :   - (нов. -)")}));
}

// A priced item keeps its new price in "(нов. N)" and is revalued for the year. The number is
// right-aligned in the field that the blanks after ":" and the old number made up.
void TestEquipment::currentValueRewritesPricedItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("rewritten");
    // Added for one year, the bulletin's year row then changed before the price was taken.
    QTest::newRow("same width") << "Люк :   399 (нов. 900)" << 2008 << 192 << "Люк :   192 (нов. 900)";
    QTest::newRow("longer, blanks give way")
        << "Кожа :    50 (нов. 20000)" << 2010 << 8866 << "Кожа :  8866 (нов. 20000)";
    // With a field of only one blank, the separating blank stays and the item grows.
    QTest::newRow("longer than the blanks") << "Кожа : 50 (нов. 20000)" << 2010 << 8866 << "Кожа : 8866 (нов. 20000)";
    // The width of 6 is kept when the value drops to 0, so the 0 is padded with 5 blanks.
    QTest::newRow("too old, worth nothing") << "Кожа :  8866 (нов. 20000)" << 2003 << 0 << "Кожа :     0 (нов. 20000)";
    QTest::newRow("unchanged") << "AC :   139 (нов. 650)" << 2008 << 139 << "AC :   139 (нов. 650)";
}

// The second call passes the next year but no vehicle price. The stored value is then returned
// unchanged, so the year is not applied without a price.
void TestEquipment::currentValueRewritesPricedItems()
{
    QFETCH(QString, item);
    QFETCH(int, year);
    QFETCH(int, value);
    QFETCH(QString, rewritten);
    QCOMPARE(OptionCurrentValue(item, year, 25000), value);
    QCOMPARE(item, rewritten);
    // Without a vehicle price the stored value counts, and the item stays.
    QCOMPARE(OptionCurrentValue(item, year + 1, 0), value);
    QCOMPARE(item, rewritten);
}

// Lines before the first "[" are dropped. Each "[name]" starts a group whose first element is the
// name and whose later elements are the lines that follow. Text after "]" is ignored, inner
// parentheses stay in the name, a header without "]" takes the rest of the line, and "[]" gives an
// empty name.
void TestEquipment::equipmentGroups()
{
    const QList<EquipmentGroup> groups = ReadEquipmentGroups(
        {QStringLiteral("Опции моделей"), QStringLiteral("(1) {A}#!"), QStringLiteral("[ВАЗ]"),
         QStringLiteral("(3) {2111}#(AC){a:650};!"), QStringLiteral("[Ford (Европа)] старые данные"),
         QStringLiteral("(30) {Focus}#!"), QStringLiteral("[Volkswagen"), QStringLiteral("[]")});
    QCOMPARE(groups.size(), 4);
    QCOMPARE(groups[0], EquipmentGroup({QStringLiteral("ВАЗ"), QStringLiteral("(3) {2111}#(AC){a:650};!")}));
    QCOMPARE(groups[1], EquipmentGroup({QStringLiteral("Ford (Европа)"), QStringLiteral("(30) {Focus}#!")}));
    QCOMPARE(groups[2], EquipmentGroup({QStringLiteral("Volkswagen")}));
    QCOMPARE(groups[3], EquipmentGroup({QString()}));

    EquipmentData data;
    data.Groups = groups;
    // FindEquipmentGroup returns a pointer into data, or nullptr for an unknown make. value(1) is
    // the first line after the name.
    QCOMPARE(FindEquipmentGroup(data, QStringLiteral("ВАЗ"))->value(1), QStringLiteral("(3) {2111}#(AC){a:650};!"));
    QVERIFY(FindEquipmentGroup(data, QStringLiteral("Daewoo")) == nullptr);
}

// Explanations are the "(code:text)" entries between the "{…}" model code and "#". Each row holds
// the code padded to 5 columns and then the text: "L" plus 4 blanks, or "SE" plus 3. The code is
// trimmed, an entry without ":" is skipped, and parentheses nested inside the text are kept. A
// line without "#" gives no rows.
void TestEquipment::explanationRows_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("firstCode");
    QTest::newRow("two entries") << kLine
                                 << QStringList{QStringLiteral("L    исполнение \"Люкс\""),
                                                QStringLiteral("N    исполнение \"Норма\"")}
                                 << "L";
    QTest::newRow("a text ending in ))") << "(5) {Sens}(SE:базовое)(SX:с кондиционером (опция))#(AC){SE:4 500};!"
                                         << QStringList{QStringLiteral("SE   базовое"),
                                                        QStringLiteral("SX   с кондиционером (опция)")}
                                         << "SE";
    QTest::newRow("a code with a blank, an entry without :")
        << "(12) {Octavia}(1 :Classic)(без пояснения)(2:Ambiente)#!"
        << QStringList{QStringLiteral("1    Classic"), QStringLiteral("2    Ambiente")} << "1";
    QTest::newRow("none") << "(14) {Fabia}#(AC){a:800};!" << QStringList{} << "";
    QTest::newRow("no #") << "(14) {Fabia}(A:седан" << QStringList{} << "";
}

// got.value(0) is empty when there are no rows, so the rows without explanations expect an empty
// first code.
void TestEquipment::explanationRows()
{
    QFETCH(QString, line);
    QFETCH(QStringList, rows);
    QFETCH(QString, firstCode);
    const QStringList got = ExplanationRows(line);
    QCOMPARE(got, rows);
    QCOMPARE(ExplanationCode(got.value(0)), firstCode);
}

// group[0] is the make name, and every later element is a model line.
void TestEquipment::normalisation()
{
    // Two lines of one model become one with the sections of both; of three, the third stays on its own; a line
    // of another model in between keeps its neighbours apart.
    EquipmentGroup group{QStringLiteral("Toyota"),
                         QStringLiteral("(20) Corolla {Corolla}(A:седан)#(AC){a:900};(CD){A:250};!"),
                         QStringLiteral("(20) Corolla {Corolla}(A:седан)#(SR){a:1 500};!"),
                         QStringLiteral("(20) Corolla {Corolla}#(AT){А:8%};!"),
                         QStringLiteral("(22) Camry {Camry}#(211){a:2500};(){a:100};!"),
                         QStringLiteral("(23) Corolla {Corolla}#(XEN){a:700};!")};
    // Besides the joining, the section "()" with an empty code is dropped from the Camry line.
    NormaliseEquipmentGroup(group);
    QCOMPARE(group,
             EquipmentGroup({QStringLiteral("Toyota"),
                             QStringLiteral("(20) Corolla {Corolla}(A:седан)#(AC){a:900};(CD){A:250};(SR){a:1 500};!"),
                             QStringLiteral("(20) Corolla {Corolla}#(AT){А:8%};!"),
                             QStringLiteral("(22) Camry {Camry}#(211){a:2500};!"),
                             QStringLiteral("(23) Corolla {Corolla}#(XEN){a:700};!")}));
    // One model per remaining line, in line order, so the models are Corolla, Corolla, Camry and
    // Corolla.
    const QList<EquipmentModel> models = EquipmentModels(group);
    QCOMPARE(models.size(), 4);
    QCOMPARE(models[2].Name, QStringLiteral("Camry"));
    // The record's id selects its line, an id without a line the first.
    QCOMPARE(EquipmentModelRow(group, models, 22), 2);
    // The returned row is an index into models rather than into group, so Camry gives 2 and not 3.
    QCOMPARE(EquipmentModelRow(group, models, 21), 0);
    // The option list of the joined line holds the sections of both lines.
    QStringList texts;
    // The texts are the table descriptions of the section codes, in the order the joined line
    // holds them.
    for (const OptionRow& row : OptionRows(group[1])) {
        texts << row.Text;
    }
    QCOMPARE(texts, QStringList({description(u"AC"), description(u"CD"), description(u"SR")}));
}

// DescribeOption sorts a text into three kinds: excluded (no description), listed (found in the
// code table) and unlisted (given back as text). Excluded texts are matched after trimming and in
// any case. Cyrillic letters that look like Latin ones are read as Latin, so "АС" finds the
// air-conditioning code. The rows pin the exact text returned, including "XEH" for "ХЕН" and the
// unchanged "гбо".
void TestEquipment::describeOption_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("description");
    const int excluded = OptionDescription::Excluded;
    const int listed = OptionDescription::Listed;
    const int unlisted = OptionDescription::Unlisted;
    QTest::newRow("excluded") << " склад " << excluded << QString();
    QTest::newRow("excluded, Cyrillic upper-cased") << "ЛЮКС" << excluded << QString();
    QTest::newRow("excluded, Latin any case") << "mark levinson" << excluded << QString();
    QTest::newRow("listed") << "AC" << listed << QStringLiteral("Кондиционер");
    QTest::newRow("listed, lower-case") << "ac" << listed << QStringLiteral("Кондиционер");
    QTest::newRow("Cyrillic look-alikes") << "АС" << listed << QStringLiteral("Кондиционер");
    QTest::newRow("Cyrillic look-alikes, mixed") << "АВS" << listed << QStringLiteral("ABS");
    QTest::newRow("Cyrillic Н is Latin H") << "ХЕН" << unlisted << QStringLiteral("XEH");
    QTest::newRow("a given description") << "AW`16" << listed << QStringLiteral("Легкосплавные диски 16\"");
    QTest::newRow("Cyrillic code") << "гбо" << unlisted << QStringLiteral("гбо");
    QTest::newRow("Cyrillic code as written") << "ГБО" << listed << QStringLiteral("Газобалонное оборудование");
    // Trailing-blank codes are never equal to a trimmed text: the later plain code answers.
    QTest::newRow("trailing-blank code") << "CBC " << listed << description(u"CBC");
    // When a code appears in more than one table row, the expected description is the one from the
    // first row, the same row the local description helper finds.
    QTest::newRow("duplicate code, first row") << "SMC" << listed << description(u"SMC");
    QTest::newRow("unlisted") << "Bluetooth" << unlisted << QStringLiteral("Bluetooth");
    QTest::newRow("unlisted, mapped") << "МР3" << unlisted << QStringLiteral("MP3");
}

// The kind is compared as an int because the columns were declared as int.
void TestEquipment::describeOption()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, description);
    const OptionDescription d = DescribeOption(text);
    QCOMPARE(int(d.kind), kind);
    QCOMPARE(d.description, description);
}

// The text is cut where ")!" ends the list, and parenthesised remarks are replaced. The rows pin
// the exact commas and blanks this leaves in each case, nested remarks included. A text made only
// of parentheses becomes empty.
void TestEquipment::flattenParentheses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("flat");
    QTest::newRow("plain") << "ABS, AC"
                           << "ABS, AC";
    QTest::newRow("the list's end") << "ABS, AC)!(9300)"
                                    << "ABS, AC";
    QTest::newRow("a remark") << "AW (литые) 16"
                              << "AW ,  16";
    QTest::newRow("a remark before a comma") << "AW (литые), AC"
                                             << "AW , AC";
    QTest::newRow("nested") << "Bluetooth (гарнитура (2 шт.)), AW"
                            << "Bluetooth , , AW";
    QTest::newRow("only parentheses") << "(())"
                                      << "";
    QTest::newRow("one character after") << "A (b)c"
                                         << "A c";
}

void TestEquipment::flattenParentheses()
{
    QFETCH(QString, text);
    QFETCH(QString, flat);
    QCOMPARE(FlattenParentheses(text), flat);
}

// In the record, the list of options sits between "&&&(" and ")!".
void TestEquipment::modificationRows()
{
    const QString record =
        QStringLiteral("(Scirocco 2.0 TSI)(1)(1 984)(1373)(1750)(15)(13)(200)(147)(4)(СP)(П)()(0)(1){a}{b}{c}{d}{e}{1}"
                       "(2008)(21724)&&&(2009 г.в.ABS, xenon AW, АС, ESC, Люкс, Bluetooth (гарнитура (2 шт.)), AW18`, "
                       "ESP)!(36500)#(3)");
    // Year prefix, a missing comma and a spelled-out wheel size repaired; the excluded texts go.
    QCOMPARE(ModificationText(record), QStringLiteral("ABS , XEN , AW , АС, ESC, Люкс, Bluetooth , , AW`18 , ESP"));
    // Each row holds the code padded to 8 columns ("ABS" plus 5 blanks) and then its description.
    // A code of 8 or more characters, such as "Bluetooth", gets a single blank. Empty pieces and
    // excluded texts give no row, so ESC and Люкс are absent here.
    QStringList rows;
    for (const ModificationRow& row : ModificationRows(record)) {
        rows << row.Text;
    }
    QCOMPARE(rows,
             QStringList({QStringLiteral("ABS     ABS"), QStringLiteral("XEN     Галогенные фары"),
                          QStringLiteral("AW      Легкосплавные диски"), QStringLiteral("АС      Кондиционер"),
                          QStringLiteral("Bluetooth Bluetooth"), QStringLiteral("AW`18   Легкосплавные диски 18\""),
                          QStringLiteral("ESP     Система курсовой устойчивости")}));
    // A list of excluded texts only, and a record without a list, give no rows.
    QVERIFY(ModificationRows(QStringLiteral("(MR2)&&&(склад, 2WD)!(-)#(3)")).isEmpty());
    QVERIFY(ModificationRows(QStringLiteral("(MR2)&&&!(-)#(3)")).isEmpty());
    QVERIFY(ModificationRows(QStringLiteral("(MR2)&&&(())!(-)#(3)")).isEmpty());
}

// Sections are the ";"-separated entries after "#" in kLine, counted from 0. Selected is the index
// of the row that applies to the explanation code, or -1 when none does.
void TestEquipment::priceRows_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("selected");
    // Numbers pad by the applicability as written ("a": 19 blanks after "Все"), percentages by the shown text.
    QTest::newRow("all") << 0 << "L"
                         << QStringList{QStringLiteral("Все") + blanks(19) + QStringLiteral("288 (нов. 650)")} << 0;
    // Both rows apply to L, and the later one, index 1, is selected.
    QTest::newRow("code L: the later row wins")
        << 1 << "L"
        << QStringList{QStringLiteral("L") + blanks(19) + QStringLiteral("186 (нов. 420)"),
                       QStringLiteral("N, L") + blanks(16) + QStringLiteral("168 (нов. 380)")}
        << 1;
    QTest::newRow("code N") << 1 << "N"
                            << QStringList{QStringLiteral("L") + blanks(19) + QStringLiteral("186 (нов. 420)"),
                                           QStringLiteral("N, L") + blanks(16) + QStringLiteral("168 (нов. 380)")}
                            << 1;
    QTest::newRow("no code") << 1 << ""
                             << QStringList{QStringLiteral("L") + blanks(19) + QStringLiteral("186 (нов. 420)"),
                                            QStringLiteral("N, L") + blanks(16) + QStringLiteral("168 (нов. 380)")}
                             << -1;
    // "&11" resolves to 2111, the current model, and is shown under that name. "&07" belongs to
    // another model and gives no row. Even so, no row is selected.
    QTest::newRow("by F1 code, another model left out")
        << 2 << "L" << QStringList{QStringLiteral("2111") + blanks(17) + QStringLiteral("399 (нов. 900)")} << -1;
    // 5% of the vehicle price 5000 gives 250.
    QTest::newRow("percentage") << 3 << "L"
                                << QStringList{QStringLiteral("Все") + blanks(17) + QStringLiteral("250 (5% от 5000)")}
                                << 0;
    // The applicability is written with a Cyrillic "А", yet the row still shows "Все", and the
    // standard value shows as "s (нов. s)".
    QTest::newRow("Cyrillic А, standard")
        << 4 << "L" << QStringList{QStringLiteral("Все") + blanks(19) + QStringLiteral("s (нов. s)")} << 0;
    // An index past the last section gives no rows and -1.
    QTest::newRow("past the last section") << 5 << "L" << QStringList{} << -1;
}

// The bulletin's ВАЗ records map the codes 07 and 11 to 2107 and 2111, and that is how the "&"
// codes resolve. ctx.Models points at names, a local that must outlive the PriceRows call.
void TestEquipment::priceRows()
{
    QFETCH(int, section);
    QFETCH(QString, explanation);
    QFETCH(QStringList, rows);
    QFETCH(int, selected);
    BulletinGroups bulletin;
    bulletin.Passenger = {
        PriceGroup{QStringLiteral("ВАЗ"), QStringLiteral("(07=2107)(1)..."), QStringLiteral("(11=2111)(1)...")}};
    const ModelNameIndex names(bulletin);
    EquipmentContext ctx;
    ctx.BulletinModel = BulletinModelName(QStringLiteral("2111(хэтчбек)"));
    ctx.Year = 2010;
    ctx.VehiclePrice = 5000;
    ctx.Models = &names;
    const PriceList list = PriceRows(kLine, section, explanation, ctx);
    QCOMPARE(list.Rows, rows);
    QCOMPARE(list.Selected, selected);
}

// PresentOptionItem joins the option name with " : " and the price row's text from column 20 on.
// "Все" plus 19 blanks leaves 2 blanks before "288", hence three blanks after the colon. A row no
// longer than 20 characters gives an empty item.
void TestEquipment::presentOptionItems()
{
    const QString priced = QStringLiteral("Все") + blanks(19) + QStringLiteral("288 (нов. 650)");
    QCOMPARE(PresentOptionItem(QStringLiteral("Кондиционер"), priced),
             QStringLiteral("Кондиционер :   288 (нов. 650)"));
    // "Все" plus 17 blanks is exactly 20 characters, so the value follows the colon after a single
    // blank.
    const QString percent = QStringLiteral("Все") + blanks(17) + QStringLiteral("250 (5% от 5000)");
    QCOMPARE(PresentOptionItem(QStringLiteral("Окраска"), percent), QStringLiteral("Окраска : 250 (5% от 5000)"));
    const QString standard = QStringLiteral("Все") + blanks(19) + QStringLiteral("s (нов. s)");
    QCOMPARE(PresentOptionItem(QStringLiteral("Усилитель руля"), standard),
             QStringLiteral("Усилитель руля :   s (нов. s)"));
    // The model's name longer than its code: the value still starts after column 20.
    QCOMPARE(PresentOptionItem(QStringLiteral("Кожаный салон"),
                               QStringLiteral("2111") + blanks(17) + QStringLiteral("399 (нов. 900)")),
             QStringLiteral("Кожаный салон :  399 (нов. 900)"));
    QCOMPARE(PresentOptionItem(QStringLiteral("Люк"), QStringLiteral("Все")), QString());
}

// The first row is always the standard variant at 0%. Each entry is a name, the fixed phrase and
// "уменьшить" or "увеличить на N%", which give -N and +N. Entries may end with ". ", ",", ";" or
// the end of the text.
void TestEquipment::variantTable_data()
{
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QList<double>>("percents");
    const QString std = StandardVariantName();
    const QString phrase = QStringLiteral(" приведенные ценовые значения необходимо ");
    QTest::newRow("lowering and raising")
        << "Исполнение SE" + phrase + "уменьшить на 5%. Исполнение SX" + phrase + "увеличить на 3.5%."
        << QStringList{std, QStringLiteral("Исполнение SE"), QStringLiteral("Исполнение SX")}
        << QStringList{QStringLiteral("0%"), QStringLiteral("-5%"), QStringLiteral("+3.5%")}
        << QList<double>{0, -5, 3.5};
    QTest::newRow("comma and semicolon, no blank")
        << "A" + phrase + "уменьшить на 4%,B" + phrase + "увеличить на 6%;" << QStringList{std, "A", "B"}
        << QStringList{"0%", "-4%", "+6%"} << QList<double>{0, -4, 6};
    QTest::newRow("text after the last entry")
        << "Исполнение GX" + phrase + "уменьшить на 7%. Цены уточняются у официального дилера."
        << QStringList{std, QStringLiteral("Исполнение GX")} << QStringList{"0%", "-7%"} << QList<double>{0, -7};
    QTest::newRow("no separator at the end") << "GX" + phrase + "уменьшить на 7%" << QStringList{std, "GX"}
                                             << QStringList{"0%", "-7%"} << QList<double>{0, -7};
    // An entry whose number does not read is left out, and the entries around it are kept.
    QTest::newRow("a number that does not read")
        << "A" + phrase + "уменьшить на пять%. B" + phrase + "увеличить на 2%." << QStringList{std, "B"}
        << QStringList{"0%", "+2%"} << QList<double>{0, 2};
    // A "%" with no phrase before it gives only the standard row.
    QTest::newRow("no variants") << "Выпуск универсала прекращен в 2009 г., 5% парка" << QStringList{std}
                                 << QStringList{"0%"} << QList<double>{0};
}

// The three fields are gathered into parallel lists so that each one is compared in full, row
// order included.
void TestEquipment::variantTable()
{
    QFETCH(QString, remark);
    QFETCH(QStringList, names);
    QFETCH(QStringList, values);
    QFETCH(QList<double>, percents);
    const QList<VariantRow> rows = ReadVariantTable(remark);
    QStringList gotNames;
    QStringList gotValues;
    QList<double> gotPercents;
    for (const VariantRow& row : rows) {
        gotNames << row.Name;
        gotValues << row.Value;
        gotPercents << row.Percent;
    }
    QCOMPARE(gotNames, names);
    QCOMPARE(gotValues, values);
    QCOMPARE(gotPercents, percents);
}

// The expected heights fit 90 + 25 × n rows: 1 gives 115, 7 gives 265 and 20 gives 590. Any result
// under 250 becomes 300.
void TestEquipment::variantDialogHeight()
{
    QCOMPARE(VariantDialogHeight(1), 300); // 115 < 250
    QCOMPARE(VariantDialogHeight(6), 300); // 240 < 250
    QCOMPARE(VariantDialogHeight(7), 265);
    QCOMPARE(VariantDialogHeight(20), 590);
}

// The demo check runs once for each language of the demo data.
void TestEquipment::demoDataFitsTheBulletin_data()
{
    QTest::addColumn<bool>("ukr");
    QTest::newRow("Russian") << false;
    QTest::newRow("Ukrainian") << true;
}

// The demo data as the program reads them: every F14 other than 0 finds its line, every equipment make is a
// browser make and every "&" code a record, except the two gaps the demo keeps on purpose (a make without
// equipment data and an id without a line, for the dialog's fallbacks).
void TestEquipment::demoDataFitsTheBulletin()
{
    // The program is set to the demo data of the chosen language, with its user folder in a
    // temporary directory. The bulletin and the equipment are loaded with their container keys.
    QFETCH(bool, ukr);
    QTemporaryDir user;
    test::useDemoProgram(ukr, user.path());
    const BulletinGroups bulletin = LoadBulletin(ukr, ContainerKeys::key(ContainerKey::Bulletin));
    const EquipmentData equipment = LoadEquipment(ukr, ContainerKeys::key(ContainerKey::Dictionary));
    QCOMPARE(equipment.Error, QString());
    // The demo equipment file holds six make groups, including a Ford group whose name is spelled
    // in the chosen language.
    QCOMPARE(equipment.Groups.size(), 6);
    QVERIFY(FindEquipmentGroup(equipment, ukr ? QStringLiteral("Ford (Європа)") : QStringLiteral("Ford (Европа)")));
    const QStringList problems = CheckEquipmentData(bulletin, equipment);
    // The two expected problems come in this order: the Daewoo make ending in 7 and the Toyota
    // make ending in 21. The same id 21 is the one that falls back to the first line in the
    // normalisation test.
    QCOMPARE(problems.size(), 2);
    QVERIFY2(problems[0].startsWith(QStringLiteral("«Daewoo»")) && problems[0].endsWith(u" 7"),
             qPrintable(problems[0]));
    QVERIFY2(problems[1].startsWith(QStringLiteral("«Toyota»")) && problems[1].endsWith(u" 21"),
             qPrintable(problems[1]));
}

// Both program roots point at an empty temporary folder, so no equipment file exists at first.
void TestEquipment::unreadableEquipmentFile()
{
    QTemporaryDir folder;
    ProgramPaths::setRoots(folder.path(), folder.path());
    // Missing: no data and no message.
    EquipmentData none = LoadEquipment(false, ContainerKeys::key(ContainerKey::Dictionary));
    QVERIFY(none.Groups.isEmpty());
    QCOMPARE(none.Error, QString());
    // Present but not a container: a message, and still no data.
    QDir(folder.path()).mkpath(QStringLiteral("data"));
    // Plain text written where the loader looks for the equipment container fails to load. This
    // gives a non-empty error and, as before, no groups.
    test::writeFile(folder.filePath(QStringLiteral("data/cdata.dat")), QByteArray("[ВАЗ]\r\n(3) {2111}#!\r\n"));
    const EquipmentData broken = LoadEquipment(false, ContainerKeys::key(ContainerKey::Dictionary));
    QVERIFY(broken.Groups.isEmpty());
    QVERIFY(!broken.Error.isEmpty());
}

// QTEST_GUILESS_MAIN provides a main without a GUI application. The generated moc file is included
// because the Q_OBJECT test class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestEquipment)
#include "tst_equipment.moc"
