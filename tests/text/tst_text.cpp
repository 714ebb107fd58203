// Tests of the text and number routines: amounts in words, months, rounding, reals, dates, code pages.
#include "text/codepage.h"
#include "text/dates.h"
#include "text/float_format.h"
#include "text/number_words.h"
#include "text/text_file.h"
#include "text/text_routines.h"

#include <QStringEncoder>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace qvx;

// QTest::addColumn needs a registered metatype, so Language can be a column of the data tables
// only after this.
Q_DECLARE_METATYPE(qvx::Language)

class TestText : public QObject {
    Q_OBJECT

private slots:
    // QtTest pairs each slot ending in _data with the slot of the same name without it, and runs
    // that slot once per row.
    void amountInWords_data();
    void amountInWords();
    void monthGenitive();
    void trimZeroCents_data();
    void trimZeroCents();
    void roundTo_data();
    void roundTo();
    void unifyDecimalAndSpaces();
    void dosWin();
    void codePages();
    void decodeText_data();
    void decodeText();
    void formatReal_data();
    void formatReal();
    void formatFixed_data();
    void formatFixed();
    void parseReal_data();
    void parseReal();
    void realRoundTrip();
    void dates();
};

void TestText::amountInWords_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("words");
    // The rows show the rules: amounts below 1 give an empty text, kopecks are never written, and
    // units take the feminine form ("одна"). A trailing blank is left after a word whose lower
    // groups are zero, as in "двадцать " and "одна тысяча ".
    const auto ru = Language::Russian;
    const auto uk = Language::Ukrainian;
    // Below a million: byte for byte as the methodology's routine gives them, trailing blanks included.
    QTest::newRow("0.99") << 0.99 << ru << "";
    QTest::newRow("0") << 0.0 << uk << "";
    QTest::newRow("-5") << -5.0 << ru << "";
    QTest::newRow("1 ru") << 1.0 << ru << "одна";
    QTest::newRow("1 uk") << 1.0 << uk << "одна";
    QTest::newRow("10") << 10.0 << ru << "десять";
    QTest::newRow("20") << 20.0 << ru << "двадцать ";
    QTest::newRow("105") << 105.0 << ru << "сто пять";
    QTest::newRow("999") << 999.0 << uk << "дев'ятсот дев'яносто дев'ять";
    QTest::newRow("1000") << 1000.0 << ru << "одна тысяча ";
    QTest::newRow("1001") << 1001.0 << ru << "одна тысяча одна";
    QTest::newRow("2000") << 2000.0 << ru << "две тысячи ";
    QTest::newRow("5012") << 5012.0 << ru << "пять тысяч двенадцать";
    QTest::newRow("11500") << 11500.0 << ru << "одиннадцать тысяч пятьсот ";
    QTest::newRow("12345.67") << 12345.67 << ru << "двенадцать тысяч триста сорок пять";
    // The form of thousands follows the last digits: 21 takes "тисяча", 24 takes "тисячі", and
    // five and up take "тисяч", as with millions on the rows below.
    QTest::newRow("21000 uk") << 21000.0 << uk << "двадцять одна тисяча ";
    QTest::newRow("24000 uk") << 24000.0 << uk << "двадцять чотири тисячі ";
    QTest::newRow("100000") << 100000.0 << ru << "сто тысяч ";
    QTest::newRow("105000") << 105000.0 << ru << "сто пять тысяч ";
    QTest::newRow("999999.99") << 999999.99 << ru << "девятьсот девяносто девять тысяч девятьсот девяносто девять";
    QTest::newRow("312450 uk") << 312450.0 << uk << "триста дванадцять тисяч чотириста п'ятдесят ";
    // Millions and milliards.
    QTest::newRow("1e6") << 1e6 << ru << "один миллион ";
    QTest::newRow("1e6 uk") << 1e6 << uk << "один мільйон ";
    // The row expects 999999.996 to carry up to a million, while 999999.99 above stays in the
    // thousands.
    QTest::newRow("999999.996") << 999999.996 << ru << "один миллион ";
    QTest::newRow("2.5e6") << 2.5e6 << ru << "два миллиона пятьсот тысяч ";
    QTest::newRow("2e6 uk") << 2e6 << uk << "два мільйони ";
    QTest::newRow("5000001") << 5000001.0 << ru << "пять миллионов одна";
    QTest::newRow("5e6 uk") << 5e6 << uk << "п'ять мільйонів ";
    QTest::newRow("11e6") << 11e6 << ru << "одиннадцать миллионов ";
    QTest::newRow("21345678") << 21345678.0 << ru
                              << "двадцать один миллион триста сорок пять тысяч шестьсот семьдесят восемь";
    QTest::newRow("3011000 uk") << 3011000.0 << uk << "три мільйони одинадцять тисяч ";
    QTest::newRow("1.2e9") << 1.2e9 << ru << "один миллиард двести миллионов ";
}

void TestText::amountInWords()
{
    QFETCH(double, value);
    QFETCH(Language, language);
    QFETCH(QString, words);
    // The comparison is exact, so a trailing blank missing or extra fails the row.
    QCOMPARE(AmountInWords(value, language), words);
}

void TestText::monthGenitive()
{
    QCOMPARE(MonthGenitive(1, Language::Russian), QStringLiteral("января"));
    QCOMPARE(MonthGenitive(11, Language::Ukrainian), QStringLiteral("листопада"));
    QCOMPARE(MonthGenitive(12, Language::Russian), QStringLiteral("декабря"));
    // Month numbers outside 1 to 12 give an empty string.
    QCOMPARE(MonthGenitive(0, Language::Russian), QString());
    QCOMPARE(MonthGenitive(13, Language::Ukrainian), QString());
}

void TestText::trimZeroCents_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // The fraction is dropped only when it is all zeros or absent. So "12.50" keeps its zero and
    // "12.05" stays as it is, and group blanks in the whole part are left alone.
    QTest::newRow("12.00") << "12.00"
                           << "12";
    QTest::newRow("12.50") << "12.50"
                           << "12.50";
    QTest::newRow("12.05") << "12.05"
                           << "12.05";
    QTest::newRow("0.00") << "0.00"
                          << "0";
    QTest::newRow("0.0") << "0.0"
                         << "0";
    QTest::newRow("12.0") << "12.0"
                          << "12";
    QTest::newRow("12.5") << "12.5"
                          << "12.5";
    QTest::newRow("12.") << "12."
                         << "12";
    QTest::newRow("12") << "12"
                        << "12";
    QTest::newRow("1 234.000") << "1 234.000"
                               << "1 234";
}

void TestText::trimZeroCents()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(TrimZeroCents(in), out);
}

void TestText::roundTo_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<double>("expected");
    // Decimal ties that are not exact round by the stored value.
    QTest::newRow("2.675") << 2.675 << -2 << 2.67;
    // 1.005 is stored as 1.00499999…, so it rounds down to 1.00. 1.015 is stored just below its
    // tie too, so it gives 1.01.
    QTest::newRow("1.005") << 1.005 << -2 << 1.0;
    QTest::newRow("1.015") << 1.015 << -2 << 1.01;
    // Exact ties go to the even neighbour.
    QTest::newRow("0.375") << 0.375 << -2 << 0.38;
    QTest::newRow("0.125") << 0.125 << -2 << 0.12;
    QTest::newRow("-0.125") << -0.125 << -2 << -0.12;
    // `digits` is the power of ten to round to: -2 gives hundredths, 0 whole units, 1 tens.
    QTest::newRow("2.5 whole") << 2.5 << 0 << 2.0;
    QTest::newRow("3.5 whole") << 3.5 << 0 << 4.0;
    QTest::newRow("-2.5 whole") << -2.5 << 0 << -2.0;
    // 15 is 1.5 tens, a tie that goes to the even 2, giving 20. 25 is 2.5 tens, which also goes to
    // 2 and gives 20. 26 is 2.6 tens and gives 30.
    QTest::newRow("tens 15") << 15.0 << 1 << 20.0;
    QTest::newRow("tens 25") << 25.0 << 1 << 20.0;
    QTest::newRow("tens 26") << 26.0 << 1 << 30.0;
    QTest::newRow("thousandths") << 1234.5678 << -3 << 1234.568;
    QTest::newRow("kopecks big") << 1234567.891 << -2 << 1234567.89;
}

void TestText::roundTo()
{
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(double, expected);
    // QCOMPARE on doubles uses QtTest's fuzzy comparison, so the expected value need only agree in
    // its significant digits, not in every bit.
    QCOMPARE(RoundTo(value, digits), expected);
}

void TestText::unifyDecimalAndSpaces()
{
    // Every comma becomes a point, even in a list of several numbers; Spaces gives an empty string
    // for zero or a negative count.
    QCOMPARE(UnifyDecimal(QStringLiteral("1,5")), QStringLiteral("1.5"));
    QCOMPARE(UnifyDecimal(QStringLiteral("1.5; 2,25")), QStringLiteral("1.5; 2.25"));
    QCOMPARE(Spaces(3), QStringLiteral("   "));
    QCOMPARE(Spaces(0), QString());
    QCOMPARE(Spaces(-2), QString());
}

void TestText::dosWin()
{
    // The string covers the 64 Russian letters and "№". Each is converted to CP866 through
    // WinToDos, checked against the codec's table, and brought back both from that result and from
    // the codec's own encoding.
    const QString russian = QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя№");
    const QByteArray win = toCp1251(russian);
    const QByteArray dos = WinToDos(win);
    QCOMPARE(fromCp866(dos), russian); // our CP866 table agrees with the shifting rule
    QCOMPARE(DosToWin(dos), win);
    QCOMPARE(DosToWin(toCp866(russian)), win);
    // Letters outside the Russian alphabet and plain ASCII stay as they are.
    const QByteArray others = toCp1251(QStringLiteral("ЁёЄєІіЇїҐґ Quorvex 2011"));
    QCOMPARE(WinToDos(others), others);
    // In the standard code pages, 0x80 is "А" in CP866 and 192 is "А" in CP1251; 0xFC and 185 are
    // "№" in each.
    QCOMPARE(static_cast<unsigned char>(DosToWin("\x80")[0]), 192);
    QCOMPARE(static_cast<unsigned char>(DosToWin("\xFC")[0]), 185);
}

void TestText::codePages()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        // 0x98 has no character in Windows-1251, so it alone cannot survive the round trip.
        if (b != 0x98) {
            all.append(static_cast<char>(b));
        }
    }
    QCOMPARE(toCp1251(fromCp1251(all)), all);
    QCOMPARE(fromCp1251("\xC0\xE1\xE2\xA8\xB8\xAA\xAF\xB2\xA5\xB9"), QStringLiteral("АбвЁёЄЇІҐ№"));
    // "€" has a Windows-1251 byte; "✓" has none and becomes "?".
    QCOMPARE(toCp1251(QStringLiteral("€ ✓")), QByteArray("\x88 ?"));
    QVERIFY(!isCp1251Encodable(QStringLiteral("✓")));
    QVERIFY(isCp1251Encodable(QStringLiteral("Ґанок «ї»")));
    // The comparison ignores case across Cyrillic, "Ё" included. It returns 0 for texts equal up
    // to case and a negative number when the first sorts earlier. That is why "а" sorts before "Б"
    // although its byte is higher, and why a prefix sorts before the longer text.
    QCOMPARE(compareTextCp1251(toCp1251(u"Яблоко ЁЖ"), toCp1251(u"яблоко ёж")), 0);
    QCOMPARE(compareTextCp1251("Osn01", "OSN01"), 0);
    QVERIFY(compareTextCp1251("ExpF1", "ExpM1") < 0);
    QVERIFY(compareTextCp1251(toCp1251(u"а"), toCp1251(u"Б")) < 0);
    QVERIFY(compareTextCp1251("abc", "abcd") < 0);
}

void TestText::decodeText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("text");
    const QString ru = QStringLiteral("Привет, мир №1");
    // The UTF-16 fixtures are made without a byte order mark; the "with mark" rows prepend it by
    // hand.
    QStringEncoder le(QStringEncoder::Utf16LE);
    QStringEncoder be(QStringEncoder::Utf16BE);
    const QByteArray utf16le = le(ru);
    const QByteArray utf16be = be(ru);
    QTest::newRow("ansi") << toCp1251(ru) << int(TextFileEncoding::Ansi) << ru;
    QTest::newRow("oem") << toCp866(QStringLiteral("Привет")) << int(TextFileEncoding::Oem) << "Привет";
    QTest::newRow("unicode") << utf16le << int(TextFileEncoding::Unicode) << ru;
    QTest::newRow("unicode with mark") << QByteArray("\xff\xfe") + utf16le << int(TextFileEncoding::Unicode) << ru;
    QTest::newRow("auto ansi") << toCp1251(ru) << int(TextFileEncoding::Auto) << ru;
    // With Auto, UTF-16 of either byte order and UTF-8 with or without a mark are all recognised;
    // Windows-1251 text and plain ASCII decode as well.
    QTest::newRow("auto utf-16") << utf16le << int(TextFileEncoding::Auto) << ru;
    QTest::newRow("auto utf-16 big-endian") << utf16be << int(TextFileEncoding::Auto) << ru;
    QTest::newRow("auto utf-8") << ru.toUtf8() << int(TextFileEncoding::Auto) << ru;
    QTest::newRow("auto utf-8 with mark")
        << QByteArray("\xef\xbb\xbf") + ru.toUtf8() << int(TextFileEncoding::Auto) << ru;
    QTest::newRow("auto ascii") << QByteArray("plain") << int(TextFileEncoding::Auto) << "plain";
}

void TestText::decodeText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, text);
    // The encoding travels as an int column because TextFileEncoding has no registered metatype,
    // so it is cast back here.
    QCOMPARE(decodeTextFile(bytes, static_cast<TextFileEncoding>(encoding)), text);
}

void TestText::formatReal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("one") << 1.0 << "1";
    QTest::newRow("-1.5") << -1.5 << "-1.5";
    QTest::newRow("0.1") << 0.1 << "0.1";
    // 0.1 + 0.2 is 0.30000000000000004, which prints as "0.3" at 15 significant digits. Likewise
    // 1/3 and 2/3 show 15 digits, the last rounded.
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("1/3") << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("2/3") << 2.0 / 3 << "0.666666666666667";
    QTest::newRow("12345.67") << 12345.67 << "12345.67";
    QTest::newRow("100") << 100.0 << "100";
    QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
    // A 15-digit whole number is written plainly, but 1e15 and above switch to an exponent with a
    // capital E, and 16 digits round to 15 in the mantissa.
    QTest::newRow("1e15") << 1e15 << "1E15";
    QTest::newRow("16 digits") << 1234567890123456.0 << "1.23456789012346E15";
    QTest::newRow("0.0001") << 0.0001 << "0.0001";
    QTest::newRow("0.00012") << 0.00012 << "0.00012";
    // Values from 0.0001 up are written plainly; smaller ones take an exponent.
    QTest::newRow("1e-5") << 0.00001 << "1E-5";
    QTest::newRow("-1.5e-7") << -1.5e-7 << "-1.5E-7";
    QTest::newRow("1e300") << 1e300 << "1E300";
    QTest::newRow("0.97") << 0.97 << "0.97";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "NAN";
    QTest::newRow("inf") << std::numeric_limits<double>::infinity() << "INF";
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity() << "-INF";
}

void TestText::formatReal()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(FormatReal(value), text);
}

void TestText::formatFixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("two places") << 41200.0 << 2 << "41200.00";
    QTest::newRow("rounds up") << 1234.5678 << 2 << "1234.57";
    // 2.675 is 2.67499999... in binary; 0.125 is exact and a tie goes to the even digit, as printf does.
    QTest::newRow("binary below") << 2.675 << 2 << "2.67";
    QTest::newRow("exact tie") << 0.125 << 2 << "0.12";
    QTest::newRow("three places") << 4.25 << 3 << "4.250";
    QTest::newRow("none") << 96500.4 << 0 << "96500";
    // Unlike FormatReal, which writes negative zero as "0", the fixed form keeps the minus of a
    // value that rounds to zero.
    QTest::newRow("negative zero kept") << -0.001 << 2 << "-0.00";
    QTest::newRow("rate") << 7.99 << 6 << "7.990000";
}

void TestText::formatFixed()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(FormatFixed(value, decimals), text);
}

void TestText::parseReal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    // The accepted forms are a point or a comma, blanks around the number, a leading sign, a
    // signed exponent and a leading point. Empty text, trailing letters, a second point, a lone
    // sign, an exponent without digits, INF, an inner blank and overflow are refused, while
    // underflow yields 0.
    QTest::newRow("int") << "42" << true << 42.0;
    QTest::newRow("point") << "12.5" << true << 12.5;
    QTest::newRow("comma") << "12,5" << true << 12.5;
    QTest::newRow("blanks") << "  -3.25 " << true << -3.25;
    QTest::newRow("exponent") << "1.5E-7" << true << 1.5e-7;
    QTest::newRow("exponent plus") << "2e+3" << true << 2000.0;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("letters") << "12a" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    QTest::newRow("bare exponent") << "1E" << false << 0.0;
    QTest::newRow("inf") << "INF" << false << 0.0;
    QTest::newRow("huge") << "1E5000" << false << 0.0;
    QTest::newRow("inner blank") << "1 000" << false << 0.0;
    QTest::newRow("plus sign") << "+7" << true << 7.0;
    QTest::newRow("too small") << "1E-5000" << true << 0.0;
}

void TestText::parseReal()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    long double parsed = 0;
    QCOMPARE(ParseReal(text, &parsed), ok);
    // The value is compared only for rows that parse; the result is a long double, narrowed to
    // double for the comparison.
    if (ok) {
        QCOMPARE(static_cast<double>(parsed), value);
    }
}

void TestText::realRoundTrip()
{
    // Values with at most 15 significant digits come back exactly from their written form.
    const double values[] = {0.97, 1.03, 12345.67, 97654.32, 0.015, 3.14159265358979, -0.0001, 1e20, 123.456e-10};
    for (double v : values) {
        long double back = 0;
        // When parsing fails, the message shows the written text that was refused.
        QVERIFY2(ParseReal(FormatReal(v), &back), qPrintable(FormatReal(v)));
        QCOMPARE(static_cast<double>(back), v);
    }
}

void TestText::dates()
{
    // Dates are day numbers counted from 30.12.1899 as day 0, so day 2 is 01.01.1900, 36526 is
    // 01.01.2000, and negative numbers go back before day 0.
    QCOMPARE(FormatDate(0), QStringLiteral("30.12.1899"));
    QCOMPARE(FormatDate(2), QStringLiteral("01.01.1900"));
    QCOMPARE(FormatDate(36526), QStringLiteral("01.01.2000"));
    QCOMPARE(FormatDate(40725.75), QStringLiteral("01.07.2011")); // the time of day does not move the date
    QCOMPARE(FormatDate(-1), QStringLiteral("29.12.1899"));
    double days = 0;
    // ParseDate takes day.month.year with or without leading zeros and gives whole days. It
    // refuses an impossible date such as 31 February and any other layout, such as ISO.
    QVERIFY(ParseDate(QStringLiteral("13.12.2026"), &days));
    QCOMPARE(days, 46369.0);
    QVERIFY(ParseDate(QStringLiteral("1.7.2011"), &days));
    QCOMPARE(days, 40725.0);
    QVERIFY(!ParseDate(QStringLiteral("31.02.2011"), &days));
    QVERIFY(!ParseDate(QStringLiteral("2011-07-01"), &days));
    QCOMPARE(DaysFromDate(QDate(2011, 8, 1)), 40756.0);
}

// These routines need no application object, unlike MessageLanguage, so no QCoreApplication is
// made.
QTEST_APPLESS_MAIN(TestText)
#include "tst_text.moc"
