// Tests of the style catalogue: the default styles, the style mapping of the formatting commands, the INI table.
#include "doc_test_support.h"
#include "document/style_catalogue.h"
#include "document/style_ini.h"
#include "support/test_support.h"
#include "text/codepage.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

// Registers DialogFont with Qt's meta-type system, so that styleMapping_data can declare a column
// of that type and styleMapping can read it back with QFETCH.
Q_DECLARE_METATYPE(qvx::DialogFont)

namespace {

// Lists the formatting commands that the mapping test drives. Each on/off pair is split into two
// values, so that one data column can name both the function and its argument.
enum class Command { BoldOn, BoldOff, ItalicOn, ItalicOff, UnderlineOn, UnderlineOff, FontName, FontSize, Font };

// Dispatches a command to the matching apply* function and returns the index of the text style it
// chose. Only the argument the command uses is read: name for FontName, size for FontSize and font
// for Font. The others are ignored. The catalogue is taken by reference because a mapping that
// finds no matching style appends one to it.
int apply(StyleCatalogue& c, int style, Command command, const QString& name, int size, const DialogFont& font)
{
    switch (command) {
    case Command::BoldOn:
        return applyBold(c, style, true);
    case Command::BoldOff:
        return applyBold(c, style, false);
    case Command::ItalicOn:
        return applyItalic(c, style, true);
    case Command::ItalicOff:
        return applyItalic(c, style, false);
    case Command::UnderlineOn:
        return applyUnderline(c, style, true);
    case Command::UnderlineOff:
        return applyUnderline(c, style, false);
    case Command::FontName:
        return applyFontName(c, style, name);
    case Command::FontSize:
        return applyFontSize(c, style, size);
    case Command::Font:
        return applyFont(c, style, font);
    }
    // Reached only for a value outside the listed enumerators, since every case of the switch
    // returns.
    return -1;
}

// A catalogue with something of every kind of value the table holds.
StyleCatalogue unusualCatalogue()
{
    // Starts from the defaults. The added text style therefore lands after the 25 default ones, at
    // index 25, which iniRoundTrip checks through the key TextName25.
    StyleCatalogue c = StyleCatalogue::defaults();
    TextStyle t;
    // The name mixes Cyrillic letters, an equals sign, guillemets, a semicolon and a digit. These
    // are the characters most likely to upset a key=value line or the codepage conversion.
    t.name = QStringLiteral("Заголовок = «шапки»; 1");
    t.fontName = QStringLiteral("DejaVu Sans");
    t.size = 96;
    t.italic = t.strikeOut = true;
    t.color = rgb(1, 254, 128);
    t.charset = kSymbolCharset;
    // A negative vertical shift and a scale below 100 check that signed values and non-default
    // scales survive the table.
    t.verticalShift = -45;
    t.horizontalScale = 75;
    // Two protection flags at once, so the table has to write and read a set of kinds rather than
    // a single one.
    t.protection = kProtectModify | kProtectParaStart;
    t.nextStyle = 3;
    c.addTextStyle(t);
    ParaStyle p;
    // The leading blank checks that the name comes back with its whitespace, where a reader that
    // trims values would lose it.
    p.name = QStringLiteral(" leading blank");
    p.alignment = Alignment::Right;
    // A negative first-line indent, to check the sign of a paragraph value.
    p.firstIndent = -12;
    p.border = BorderStyle::Double;
    p.borderWidth = 3;
    p.borderColor = rgb(255, 0, 0);
    p.borderOffset = 7;
    // Two of the border sides, so the sides go through the table as a combination.
    p.borderSides = kBorderTop | kBorderBottom;
    p.readOnly = true;
    p.nextStyle = 0;
    c.addParaStyle(p);
    return c;
}

} // namespace

// The catalogue tests: the default styles, the style each formatting command maps to, the INI
// round trip, keeping foreign sections, the load errors, and the match between the shipped
// Default.ini and the built-in defaults.
class TestStyleCatalogue : public QObject {
    Q_OBJECT

private slots:
    void defaults_data();
    void defaults();
    void styleMapping_data();
    void styleMapping();
    void boldTwiceReusesTheNewStyle();
    void iniRoundTrip();
    void iniKeepsOtherSections();
    void iniErrors_data();
    void iniErrors();
    void shippedDefaultIniIsTheCatalogue();
};

// Gives one row per checked default text style, keyed by its index. The flags column is built in
// the order B, I, U, so a bold italic style reads "BI".
void TestStyleCatalogue::defaults_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("flags"); // B, I, U
    QTest::addColumn<uint>("color");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("charset");
    QTest::addColumn<bool>("protect");
    QTest::addColumn<int>("next");

    const QString tnr = QStringLiteral("Times New Roman");
    // Normal and CustomTableStyle carry charset 204, while the other rows carry 1. The mapping
    // test "underline off NormalUnd appends" relies on this difference.
    QTest::newRow("Normal") << 0 << tnr << 11 << "" << kBlack << 0 << 100 << 204 << false << -1;
    QTest::newRow("Heading") << 1 << tnr << 13 << "B" << kBlack << 0 << 100 << 1 << false << 0;
    QTest::newRow("Subheading") << 2 << tnr << 12 << "BI" << kBlack << 0 << 100 << 1 << false << 0;
    QTest::newRow("Courier Bold") << 4 << QStringLiteral("Courier New") << 11 << "B" << rgb(0, 0, 128) << 0 << 100 << 1
                                  << false << -1;
    QTest::newRow("Symbols") << 6 << QStringLiteral("Symbol") << 10 << "B" << rgb(128, 64, 0) << 0 << 100 << 1 << false
                             << -1;
    QTest::newRow("Subscript") << 7 << tnr << 7 << "" << kBlack << -30 << 100 << 1 << false << -1;
    QTest::newRow("FormB") << 12 << tnr << 12 << "B" << kBlack << 0 << 110 << 1 << false << -1;
    QTest::newRow("NormalPro") << 15 << tnr << 11 << "" << kBlack << 0 << 100 << 1 << true << -1;
    QTest::newRow("SuperBi") << 17 << tnr << 7 << "BI" << kBlack << 30 << 100 << 1 << false << -1;
    QTest::newRow("NormalUnd") << 22 << tnr << 11 << "U" << kBlack << 0 << 100 << 1 << false << -1;
    QTest::newRow("CustomTableStyle") << 23 << tnr << 8 << "" << kBlack << 0 << 100 << 204 << false << -1;
    QTest::newRow("TableSubHeader") << 24 << tnr << 10 << "B" << kBlack << 0 << 100 << 1 << false << -1;
}

void TestStyleCatalogue::defaults()
{
    QFETCH(int, index);
    const StyleCatalogue c = StyleCatalogue::defaults();
    // Checked in every row. The 25 text styles are why every mapping row that appends a style
    // expects index 25 and a count of 26.
    QCOMPARE(c.textStyleCount(), 25);
    QCOMPARE(c.paraStyleCount(), 14);
    const TextStyle& s = c.textStyle(index);
    QTEST(s.fontName, "font");
    QTEST(s.size, "size");
    QString flags;
    // Built in the fixed order bold, italic, underline, to match the letters in the data. A style
    // that is bold and underlined would give "BU".
    flags += s.bold ? QStringLiteral("B") : QString();
    flags += s.italic ? QStringLiteral("I") : QString();
    flags += s.underline ? QStringLiteral("U") : QString();
    QTEST(flags, "flags");
    QTEST(uint(s.color), "color");
    QTEST(s.verticalShift, "shift");
    QTEST(s.horizontalScale, "scale");
    QTEST(s.charset, "charset");
    QFETCH(bool, protect);
    // Only full protection reads as true here. A style with some but not all of the protection
    // flags would compare as unprotected.
    QCOMPARE(s.protection == kProtectAll, protect);
    QTEST(s.nextStyle, "next");
}

// expected is the index that the command returns, and count is the number of text styles
// afterwards. Where expected is 25 and count is 26, no existing style matched, so a new one was
// appended after the 25 defaults.
void TestStyleCatalogue::styleMapping_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<DialogFont>("font");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("count"); // text styles afterwards

    const DialogFont none;
    QTest::newRow("bold on Normal appends a 26th style")
        << int(ts::Normal) << Command::BoldOn << "" << 0 << none << 25 << 26;
    // Heading is already bold. Bold on therefore returns Heading itself and adds nothing.
    QTest::newRow("bold on Heading keeps it") << int(ts::Heading) << Command::BoldOn << "" << 0 << none << 1 << 25;
    QTest::newRow("bold off Heading appends") << int(ts::Heading) << Command::BoldOff << "" << 0 << none << 25 << 26;
    // NormalBold2 with bold taken away matches FormNorm in every other property, so the existing
    // style is reused and the count stays at 25.
    QTest::newRow("bold off NormalBold2 finds FormNorm")
        << int(ts::NormalBold2) << Command::BoldOff << "" << 0 << none << int(ts::FormNorm) << 25;
    QTest::newRow("italic off Normalplus finds FormNorm")
        << int(ts::Normalplus) << Command::ItalicOff << "" << 0 << none << int(ts::FormNorm) << 25;
    QTest::newRow("bold on Subi finds SubBi")
        << int(ts::Subi) << Command::BoldOn << "" << 0 << none << int(ts::SubBi) << 25;
    QTest::newRow("italic on Subscript finds Subi")
        << int(ts::Subscript) << Command::ItalicOn << "" << 0 << none << int(ts::Subi) << 25;
    // NormalUnd has the default character set, Normal the Cyrillic one: they differ in more than the underline.
    QTest::newRow("underline off NormalUnd appends")
        << int(ts::NormalUnd) << Command::UnderlineOff << "" << 0 << none << 25 << 26;
    // NormalPro is fully protected. The expected append shows that protection takes part in the
    // match, so the result never lands on an unprotected lookalike.
    QTest::newRow("underline on a protected style keeps protection apart")
        << int(ts::NormalPro) << Command::UnderlineOn << "" << 0 << none << 25 << 26;
    QTest::newRow("font name Arial on NormalBold2 finds Arial Bold")
        << int(ts::NormalBold2) << Command::FontName << "Arial" << 0 << none << int(ts::ArialBold) << 25;
    QTest::newRow("the same font name keeps the style")
        << int(ts::Courier) << Command::FontName << "Courier New" << 0 << none << int(ts::Courier) << 25;
    QTest::newRow("font size 12 on FormNorm keeps it")
        << int(ts::FormNorm) << Command::FontSize << "" << 12 << none << int(ts::FormNorm) << 25;
    // SubB keeps its vertical shift when resized. No default 12-point style has that shift, so a
    // new style is appended.
    QTest::newRow("font size 12 on SubB keeps the shift")
        << int(ts::SubB) << Command::FontSize << "" << 12 << none << 25 << 26;
    // Going by the row name, Heading differs from a 13-point NormalBold2 in its next style, so the
    // mapping appends instead of choosing Heading.
    QTest::newRow("font size 13 on NormalBold2 misses Heading (next style)")
        << int(ts::NormalBold2) << Command::FontSize << "" << 13 << none << 25 << 26;
    // This dialog font has the look of CourierBold (index 4 in defaults_data): Courier New, 11
    // points, bold, dark blue. It should therefore map onto that style.
    DialogFont courierBold;
    courierBold.name = QStringLiteral("Courier New");
    courierBold.size = 11;
    courierBold.bold = true;
    courierBold.color = rgb(0, 0, 128);
    QTest::newRow("whole font on Normal finds Courier Bold")
        << int(ts::Normal) << Command::Font << "" << 0 << courierBold << int(ts::CourierBold) << 25;
    // Index 99 lies past the 25 styles. The row expects it to be treated as Normal, so bold on
    // gives the same appended style as the first row.
    QTest::newRow("an index out of range maps as Normal") << 99 << Command::BoldOn << "" << 0 << none << 25 << 26;
}

void TestStyleCatalogue::styleMapping()
{
    QFETCH(int, style);
    QFETCH(Command, command);
    QFETCH(QString, fontName);
    QFETCH(int, fontSize);
    QFETCH(DialogFont, font);
    StyleCatalogue c = StyleCatalogue::defaults();
    // Copied before the command runs, so that the comparison below is against the style as it was,
    // whatever apply does to the catalogue.
    const TextStyle before = c.textStyle(style);
    const int result = apply(c, style, command, fontName, fontSize, font);
    QTEST(result, "expected");
    QTEST(c.textStyleCount(), "count");
    // Whatever was chosen differs from the original at most in the property the command sets.
    TextStyle wanted = before;
    switch (command) {
    case Command::BoldOn:
    case Command::BoldOff:
        wanted.bold = command == Command::BoldOn;
        break;
    case Command::ItalicOn:
    case Command::ItalicOff:
        wanted.italic = command == Command::ItalicOn;
        break;
    case Command::UnderlineOn:
    case Command::UnderlineOff:
        wanted.underline = command == Command::UnderlineOn;
        break;
    case Command::FontName:
        wanted.fontName = fontName;
        break;
    case Command::FontSize:
        wanted.size = fontSize;
        break;
    // The whole-font command replaces all eight font properties. Vertical shift, scale, protection
    // and next style stay as they were in the original.
    case Command::Font:
        wanted.fontName = font.name;
        wanted.size = font.size;
        wanted.bold = font.bold;
        wanted.italic = font.italic;
        wanted.underline = font.underline;
        wanted.strikeOut = font.strikeOut;
        wanted.color = font.color;
        wanted.charset = font.charset;
        break;
    }
    QVERIFY(sameLook(c.textStyle(result), wanted));
}

// Covers repeated mapping on one catalogue: the style appended by the first bold is found again
// rather than duplicated.
void TestStyleCatalogue::boldTwiceReusesTheNewStyle()
{
    StyleCatalogue c = StyleCatalogue::defaults();
    const int first = applyBold(c, ts::Normal, true);
    const int second = applyBold(c, ts::Normal, true);
    // The first bold on Normal appends index 25. The second finds that style by its look, so both
    // calls return 25 and only one style was added.
    QCOMPARE(first, 25);
    QCOMPARE(second, 25);
    QCOMPARE(c.textStyleCount(), 26);
    // Bold off the new style is Normal again, and bold on it stays.
    QCOMPARE(applyBold(c, first, false), int(ts::Normal));
    QCOMPARE(applyBold(c, first, true), first);
    QCOMPARE(c.textStyleCount(), 26);
}

// Writes the unusual catalogue, reads it into an empty one, and compares the two whole catalogues.
// It then checks that a second write gives the same bytes.
void TestStyleCatalogue::iniRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Current.ini"));
    const StyleCatalogue written = unusualCatalogue();
    QString error;
    QVERIFY2(saveStyleTable(written, path, QStringLiteral("Main"), &error), qPrintable(error));
    StyleCatalogue read;
    // The section is written as "Main" and read as "main", so the section lookup ignores case.
    QVERIFY2(loadStyleTable(&read, path, QStringLiteral("main"), &error), qPrintable(error));
    QCOMPARE(read.textStyleCount(), written.textStyleCount());
    QCOMPARE(read.paraStyleCount(), written.paraStyleCount());
    QVERIFY(read == written);
    // Written again, the file does not change; its text is Windows-1251 with CR LF.
    const QByteArray bytes = test::readFile(path);
    // Saving the loaded catalogue again gives byte-identical output. This shows the load lost
    // nothing and the writer's output depends only on the catalogue.
    QVERIFY(saveStyleTable(read, path, QStringLiteral("Main"), &error));
    QCOMPARE(test::readFile(path), bytes);
    // The name follows the key verbatim, with no quoting or escaping, even though it contains an
    // equals sign and a semicolon.
    QVERIFY(bytes.contains(toCp1251(u"TextName25=Заголовок = «шапки»; 1\r\n")));
}

// Saving into an existing file replaces only the named section and keeps everything else.
void TestStyleCatalogue::iniKeepsOtherSections()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("styles.ini"));
    // The file has a comment line, a section before, the target section spelt "[MAIN]" with a
    // stale key, and a section after with a Cyrillic value.
    test::writeFile(path, toCp1251(u"; настройки\r\n[Before]\r\nA=1\r\n\r\n[MAIN]\r\nold=1\r\n[After]\r\nB=два\r\n"));
    QString error;
    QVERIFY(saveStyleTable(StyleCatalogue::defaults(), path, QStringLiteral("Main"), &error));
    const QString text = fromCp1251(test::readFile(path));
    // The matching section is rewritten in place, its header now spelt as the caller gave it, and
    // its first key is TextStyleCount.
    QVERIFY(text.startsWith(QStringLiteral("; настройки\r\n[Before]\r\nA=1\r\n\r\n[Main]\r\nTextStyleCount=25\r\n")));
    // Stale keys of the replaced section are dropped, not merged with the new ones.
    QVERIFY(!text.contains(QStringLiteral("old=1")));
    // The input had no blank line before [After], but the expected output has one. The rewritten
    // section ends with an empty line.
    QVERIFY(text.endsWith(QStringLiteral("\r\n\r\n[After]\r\nB=два\r\n")));
    StyleCatalogue read;
    QVERIFY(loadStyleTable(&read, path, QStringLiteral("Main"), &error));
    QVERIFY(read == StyleCatalogue::defaults());
}

// content is the file text, or a null string for no file at all. error is a fragment that the
// Russian message must contain.
void TestStyleCatalogue::iniErrors_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("error");

    QTest::newRow("no file") << QString() << "Не удается прочитать файл";
    QTest::newRow("no section") << "[Other]\nTextStyleCount=1\n"
                                << "нет раздела [Main]";
    QTest::newRow("no counts") << "[Main]\nTextName0=A\n"
                               << "не задано \"TextStyleCount\" или \"ParaStyleCount\"";
    QTest::newRow("zero styles") << "[Main]\nTextStyleCount=0\nParaStyleCount=1\n"
                                 << "должно быть от 1 до 10000";
    // 99999999 is far beyond the upper limit of 10000, and zero is below the lower limit of 1.
    // Both give the same range message.
    QTest::newRow("absurd count") << "[Main]\nTextStyleCount=99999999\nParaStyleCount=1\n"
                                  << "должно быть от 1 до 10000";
    QTest::newRow("size not a number") << "[Main]\nTextStyleCount=1\nParaStyleCount=1\nTextSize0=11pt\n"
                                       << "\"TextSize0=11pt\" не является целым числом";
    QTest::newRow("bad colour") << "[Main]\nTextStyleCount=1\nParaStyleCount=1\nTextColor0=red\n"
                                << "\"TextColor0=red\" не является цветом";
    QTest::newRow("bad flag letter") << "[Main]\nTextStyleCount=1\nParaStyleCount=1\nTextFlags0=BX\n"
                                     << "\"TextFlags0=BX\" может содержать только буквы";
    QTest::newRow("bad alignment") << "[Main]\nTextStyleCount=1\nParaStyleCount=1\nParaAlignment0=middle\n"
                                   << "\"ParaAlignment0=middle\" не является допустимым значением";
    QTest::newRow("bad protection") << "[Main]\nTextStyleCount=1\nParaStyleCount=1\nTextProtection0=style,all\n"
                                    << "содержит неизвестный вид защиты";
    QTest::newRow("read-only not 0 or 1") << "[Main]\nTextStyleCount=1\nParaStyleCount=1\nParaReadOnly0=2\n"
                                          << "\"ParaReadOnly0=2\" должно быть 0 или 1";
}

void TestStyleCatalogue::iniErrors()
{
    QFETCH(QString, content);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.ini"));
    // The test checks isNull, not isEmpty, so only the "no file" row leaves the path absent.
    if (!content.isNull()) {
        // The rows are ASCII only, so toLatin1 writes them unchanged.
        test::writeFile(path, content.toLatin1());
    }
    // The target is preloaded with a non-default catalogue, so any partial change by a failed load
    // would show.
    StyleCatalogue c = unusualCatalogue();
    QString message;
    QVERIFY(!loadStyleTable(&c, path, QStringLiteral("Main"), &message));
    QVERIFY2(message.contains(error), qPrintable(message));
    // A failed load leaves the target exactly as it was, even when the error lies in a key read
    // after the counts.
    QVERIFY(c == unusualCatalogue());
}

// Requires the Default.ini shipped with the reference data to be byte for byte the table rendered
// from the built-in defaults.
void TestStyleCatalogue::shippedDefaultIniIsTheCatalogue()
{
    const QString path = QDir(test::refdataDocumentDir()).filePath(QStringLiteral("Default.ini"));
    const QByteArray shipped = test::readFile(path);
    const QByteArray expected = styleTableIni(StyleCatalogue::defaults());
    // On a mismatch, the table as it should be is written to the working directory so it can be
    // copied over the shipped file. The message names both paths.
    if (shipped != expected) {
        const QString fresh = QDir::current().filePath(QStringLiteral("Default.ini"));
        test::writeFile(fresh, expected);
        QFAIL(qPrintable(QStringLiteral("%1 is not the default catalogue's style table; the table as it should be "
                                        "is in %2")
                             .arg(path, fresh)));
    }
}

// A GUI-less application is enough: nothing here creates widgets.
QTEST_GUILESS_MAIN(TestStyleCatalogue)
#include "tst_style_catalogue.moc"
