// Tests of the reduction coefficient Кз, the increase / decrease Дз, the derivation of prices from analogs and the
// currency rates file: the readers of the outside files and the boundaries of every rule as data tables.
#include "bulletin/currency_rates.h"
#include "valuation/market_value.h"
#include "case/case_file.h"
#include "reference/run_state.h"
#include "support/test_support.h"
#include "text/codepage.h"
#include "text/dates.h"
#include "valuation/analog_derivation.h"
#include "valuation/increase_decrease.h"
#include "valuation/reduction_coefficient.h"

#include <QtTest>

using namespace qvx;

namespace {

// The coefficient file as it comes: code page 866, text before the first header, comments, blank lines, a name
// over 24 characters, a header without "]", a 300-character line, a header as the last line.
QByteArray reductionFile()
{
    const QString text = QStringLiteral("Коэффициенты приведения (предисловие)\r\n"
                                        "ВАЗ-2199~1.00\r\n"
                                        "[Семейство ВАЗ]   ; not cleaned\r\n"
                                        "; only a comment\r\n"
                                        "ВАЗ-2101~1.00   ; base\r\n"
                                        "\r\n"
                                        "ВАЗ-2103~1.12 // note\r\n"
                                        "ВАЗ-21011 с очень длинным названием модели~0.95\r\n"
                                        "[Семейство Москвич\r\n"
                                        "Москвич-412~1.12\r\n"
                                        "Москвич-2140~1.00\r\n"
                                        "Москвич-2138~0.97\r\n"
                                        "[Ошибки]\r\n"
                                        "Без числа~abc\r\n"
                                        "Без тильды\r\n") +
                         QString(260, u'Ж') + QStringLiteral("~1.05 and more\r\n") +
                         QStringLiteral("Вне double~-.21e890\r\n") + QStringLiteral("[Последний]");
    return toCp866(text);
}

// The body-damage list: the corrosion items on indices 1 ... 19 (0 is their heading), the upholstery and paint
// parts, an item past index 30 and one whose percentage is not a number.
QByteArray bodyDamageFile()
{
    QStringList lines;
    lines << QStringLiteral("Коррозионные повреждения:");
    lines << QStringLiteral("1. Капот                       10") << QStringLiteral("2. Крыло                       10")
          << QStringLiteral("3. Дверь                       10") << QStringLiteral("4. Порог                        1");
    for (int i = 5; i <= 19; ++i) {
        lines << QStringLiteral("%1. Деталь %1                 1.5").arg(i);
    }
    lines << QStringLiteral("Повреждения обивки:");
    for (int i = 21; i <= 25; ++i) {
        lines << QStringLiteral("%1. Обивка %1                  5").arg(i);
    }
    lines << QStringLiteral("Повреждения окраски:");
    for (int i = 27; i <= 31; ++i) {
        lines << QStringLiteral("%1. Окраска %1               2,5").arg(i);
    }
    lines << QStringLiteral("32. Неверный процент          x.y");
    return toCp1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

quint32 bits(std::initializer_list<int> lines)
{
    quint32 b = 0;
    for (int i : lines) {
        b |= quint32(1) << i;
    }
    return b;
}

DsState defaultState()
{
    DsState s;
    QuestionRecord v;
    LoadTotal(v.dss, -1, s);
    return s;
}

} // namespace

class TestKzDs : public QObject {
    Q_OBJECT

private slots:
    void reductionSections();
    void reductionChoice_data();
    void reductionChoice();
    void reductionEdges_data();
    void reductionEdges();
    void bodyDamageLines();
    void dsTotal_data();
    void dsTotal();
    void damagePercent_data();
    void damagePercent();
    void longerListThanTheBits();
    void activation_data();
    void activation();
    void dsEdges();
    void corrosionLinesAndSettings();
    void partsRule();
    void rowsGolden();
    void derivation_data();
    void derivation();
    void rates_data();
    void rates();
    void ratesWrittenForm();
    void newCaseAndReload();
};

void TestKzDs::reductionSections()
{
    const ReductionSections s = ReadReductionSections(reductionFile());
    QCOMPARE(s.size(), 3); // the header on the last line starts no section
    QCOMPARE(s[0].title, QStringLiteral("Семейство ВАЗ"));
    QCOMPARE(s[0].entries, QStringList({QStringLiteral("ВАЗ-2101~1.00"), QStringLiteral("ВАЗ-2103~1.12"),
                                        QStringLiteral("ВАЗ-21011 с очень длинным названием модели~0.95")}));
    QCOMPARE(s[1].title, QStringLiteral("Семейство Москвич"));
    QCOMPARE(s[2].entries.size(), 4);
    // Of the 300-character line only 255 characters are read: its coefficient is lost with the rest.
    QCOMPARE(s[2].entries[2], QString(255, u'Ж'));
    QCOMPARE(ReductionEntryLine(s[0].entries[2]), QStringLiteral("ВАЗ-21011 с очень длинны 0.95"));
    QCOMPARE(ReductionEntryLine(s[0].entries[0]), QStringLiteral("ВАЗ-2101                 1.00"));
}

void TestKzDs::reductionChoice_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("coefficient");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("label");

    QTest::newRow("the base itself") << 0 << 0 << true << 1.0 << "ВАЗ-2101"
                                     << "Базовая: ВАЗ-2101, коэфф.= 1";
    QTest::newRow("below the base") << 0 << 1 << true << 1.12 << "ВАЗ-2101"
                                    << "Базовая: ВАЗ-2101, коэфф.= 1.12";
    QTest::newRow("long name") << 0 << 2 << true << 0.95 << "ВАЗ-2101"
                               << "Базовая: ВАЗ-2101, коэфф.= 0.95";
    // The family's base stands below its first entry: no other section's base is taken.
    // Nothing of the choice before is replaced: the chooser keeps its base model and label.
    QTest::newRow("above the base") << 1 << 0 << true << 1.12 << ""
                                    << "";
    QTest::newRow("the second is the base") << 1 << 1 << true << 1.0 << "Москвич-2140"
                                            << "Базовая: Москвич-2140, коэфф.= 1";
    QTest::newRow("not a number") << 2 << 0 << false << 0.0 << ""
                                  << "";
    QTest::newRow("no tilde") << 2 << 1 << false << 0.0 << ""
                              << "";
    QTest::newRow("cut long line") << 2 << 2 << false << 0.0 << ""
                                   << "";
    // Finite as a long double, infinite once kept.
    QTest::newRow("beyond a double") << 2 << 3 << false << 0.0 << ""
                                     << "";
}

void TestKzDs::reductionChoice()
{
    QFETCH(int, section);
    QFETCH(int, entry);
    QFETCH(bool, read);
    QFETCH(double, coefficient);
    QFETCH(QString, base);
    QFETCH(QString, label);
    const ReductionSections s = ReadReductionSections(reductionFile());
    const ReductionChoice c = ChooseReductionEntry(s[section], entry);
    QCOMPARE(c.read, read);
    QCOMPARE(c.message.isEmpty(), read);
    if (read) {
        QCOMPARE(c.coefficient, coefficient);
        QCOMPARE(c.baseModel, base);
        QCOMPARE(c.baseFound, !base.isEmpty());
        QCOMPARE(c.label, label);
    }
}

// The base model is the nearest entry whose coefficient lies within 0.00001 of 1: just inside and just outside
// on both sides.
void TestKzDs::reductionEdges_data()
{
    QTest::addColumn<QString>("coefficient");
    QTest::addColumn<bool>("base");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("1.000009") << "1.000009" << true;
    QTest::newRow("1.000011") << "1.000011" << false;
    QTest::newRow("0.999991") << "0.999991" << true;
    QTest::newRow("0.999989") << "0.999989" << false;
}

void TestKzDs::reductionEdges()
{
    QFETCH(QString, coefficient);
    QFETCH(bool, base);
    const ReductionSection section{QStringLiteral("Края"),
                                   {QStringLiteral("База~") + coefficient, QStringLiteral("Модель~1.3")}};
    const ReductionChoice c = ChooseReductionEntry(section, 1);
    QVERIFY(c.read);
    QCOMPARE(c.coefficient, 1.3);
    QCOMPARE(c.baseFound, base);
    QCOMPARE(c.baseModel, base ? QStringLiteral("База") : QString());

    // The list's name column: 24 characters and a blank, for names of 23, 24 and 25 characters.
    const QString n23(23, u'Н');
    QCOMPARE(ReductionEntryLine(n23 + QStringLiteral("~1.1")), n23 + QStringLiteral("  1.1"));
    QCOMPARE(ReductionEntryLine(n23 + u'Н' + QStringLiteral("~1.1")), n23 + QStringLiteral("Н 1.1"));
    QCOMPARE(ReductionEntryLine(n23 + QStringLiteral("НН~1.1")), n23 + QStringLiteral("Н 1.1"));
    // Lines of 254, 255 and 256 characters: 255 are read, so the last loses the last digit of its coefficient.
    const QByteArray file =
        toCp866(QStringLiteral("[Длинные]\r\n") + QString(249, u'Д') + QStringLiteral("~1.25\r\n") +
                QString(250, u'Д') + QStringLiteral("~1.25\r\n") + QString(251, u'Д') + QStringLiteral("~1.25\r\n"));
    const ReductionSections sections = ReadReductionSections(file);
    QCOMPARE(sections.size(), 1);
    QCOMPARE(sections[0].entries.size(), 3);
    QCOMPARE(ChooseReductionEntry(sections[0], 0).coefficient, 1.25);
    QCOMPARE(ChooseReductionEntry(sections[0], 1).coefficient, 1.25);
    QCOMPARE(ChooseReductionEntry(sections[0], 2).coefficient, 1.2);
}

void TestKzDs::bodyDamageLines()
{
    const BodyDamageLines lines = ReadBodyDamageLines(bodyDamageFile(), nullptr);
    QCOMPARE(lines.size(), 33);
    QCOMPARE(lines[0].kind, BodyDamageLine::Heading);
    QCOMPARE(lines[1].kind, BodyDamageLine::Item);
    QCOMPARE(lines[1].name, QStringLiteral("Капот"));
    QCOMPARE(lines[1].percentText, QStringLiteral(" 10"));
    QCOMPARE(lines[1].percent, 10.0);
    QCOMPARE(lines[5].percent, 1.5);
    QCOMPARE(lines[27].percent, 2.5); // "," as the separator
    QCOMPARE(lines[32].kind, BodyDamageLine::Unreadable);
    QVERIFY(DsLineCheckable(lines, 30));
    QVERIFY(!DsLineCheckable(lines, 31)); // past the bits the case keeps
    QVERIFY(!DsLineCheckable(lines, 0));
    QVERIFY(!DsLineCheckable(lines, 32));
}

void TestKzDs::dsTotal_data()
{
    QTest::addColumn<int>("up");
    QTest::addColumn<bool>("upEnabled");
    QTest::addColumn<int>("down1");
    QTest::addColumn<int>("down2");
    QTest::addColumn<bool>("corrozia");
    QTest::addColumn<double>("damage");
    QTest::addColumn<double>("total");
    QTest::addColumn<bool>("warning");

    // Defaults of a new case: up 10;5;5;15;30, down1 10;5;5 (before activation), down2 10;4;10;1.
    QTest::newRow("nothing") << 0 << true << 0 << 0 << false << 0.0 << 0.0 << false;
    QTest::newRow("up 2 and 4") << 0b1010 << true << 0 << 0 << false << 0.0 << 20.0 << false;
    QTest::newRow("up 1 and 5 is 40") << 0b10001 << true << 0 << 0 << false << 0.0 << 40.0 << true;
    // Checked factors of a disabled group no longer add.
    QTest::newRow("up group disabled") << 0b10001 << false << 0 << 0 << false << 0.0 << 0.0 << false;
    QTest::newRow("exactly -30") << 0 << true << 1 << 0b0001 << true << 10.0 << -30.0 << false;
    QTest::newRow("beyond -30") << 0 << true << 1 << 0b1001 << true << 10.0 << -31.0 << true;
    QTest::newRow("damage box while cbCorrozia off") << 0 << true << 3 << 0b0100 << false << 12.5 << -15.0 << false;
    QTest::newRow("taxi and all of group 2") << 0 << true << 2 << 0b1111 << true << 0.0 << -30.0 << false;
}

void TestKzDs::dsTotal()
{
    QFETCH(int, up);
    QFETCH(bool, upEnabled);
    QFETCH(int, down1);
    QFETCH(int, down2);
    QFETCH(bool, corrozia);
    QFETCH(double, damage);
    QFETCH(double, total);
    QFETCH(bool, warning);
    DsState s = defaultState();
    s.up = up;
    s.upEnabled = upEnabled;
    s.down1 = down1;
    s.down2 = down2;
    s.corrozia = corrozia;
    s.corroziaValue = damage;
    const DsTotal t = ComputeDsTotal(s, {});
    QCOMPARE(static_cast<double>(t.total), total);
    QCOMPARE(t.beyondLimit, warning);
    QCOMPARE(t.damage, corrozia ? damage : 0.0);
}

void TestKzDs::damagePercent_data()
{
    QTest::addColumn<quint32>("lines");
    QTest::addColumn<bool>("truck");
    QTest::addColumn<bool>("old");
    QTest::addColumn<double>("percent");
    QTest::addColumn<bool>("capped");

    QTest::newRow("exactly 30") << bits({1, 2, 3}) << false << false << 30.0 << false;
    QTest::newRow("31 capped") << bits({1, 2, 3, 4}) << false << false << 30.0 << true;
    QTest::newRow("40 halved for trucks") << bits({1, 2, 3, 21, 22}) << true << false << 20.0 << false;
    QTest::newRow("40 halved for age") << bits({1, 2, 3, 21, 22}) << false << true << 20.0 << false;
    QTest::newRow("40 quartered") << bits({1, 2, 3, 21, 22}) << true << true << 10.0 << false;
    QTest::newRow("halves of 1.5") << bits({5}) << true << true << 0.375 << false;
    // A line that cannot be checked adds nothing even when its bit is set.
    QTest::newRow("heading and past 30") << bits({0, 31, 32}) << false << false << 0.0 << false;
}

void TestKzDs::damagePercent()
{
    QFETCH(quint32, lines);
    QFETCH(bool, truck);
    QFETCH(bool, old);
    QFETCH(double, percent);
    QFETCH(bool, capped);
    DsState s;
    s.lines = lines;
    s.halveTruck = truck;
    s.halveOld = old;
    bool wasCapped = false;
    QCOMPARE(BodyDamagePercent(s, ReadBodyDamageLines(bodyDamageFile(), nullptr), &wasCapped), percent);
    QCOMPARE(wasCapped, capped);
}

// A list longer than the bits the case keeps: the lines past them cannot be ticked and count for nothing (no
// shift by 32 or more).
void TestKzDs::longerListThanTheBits()
{
    QByteArray file;
    for (int i = 1; i <= 40; ++i) {
        file += toCp1251(QStringLiteral("%1. Деталь %1                 0.5\r\n").arg(i));
    }
    const BodyDamageLines all = ReadBodyDamageLines(file, nullptr);
    QCOMPARE(all.size(), 40);
    const BodyDamageLines first = all.mid(0, 31);
    DsState s;
    s.lines = 0xFFFFFFFFU;
    QCOMPARE(BodyDamagePercent(s, all), BodyDamagePercent(s, first));
    const DsTexts texts = DsFactorTexts(nullptr);
    QCOMPARE(BuildDsRows(s, all, texts, {}, false, {}).summary, BuildDsRows(s, first, texts, {}, false, {}).summary);
    for (int i = 31; i < 40; ++i) {
        QVERIFY(!DsLineCheckable(all, i));
        QVERIFY(!SetDsLine(s, all, i, true));
    }
}

void TestKzDs::activation_data()
{
    QTest::addColumn<int>("valued");
    QTest::addColumn<int>("made");
    QTest::addColumn<bool>("domestic");
    QTest::addColumn<QString>("down1");
    QTest::addColumn<bool>("upEnabled");
    QTest::addColumn<bool>("halveShown");
    QTest::addColumn<QList<double>>("down1Values");

    const QString fresh = QString::fromUtf8(kDsDown1Default);
    // Valued in 2011, as the methodology's rule of 2011 has it: made in 2003 or before is older than 8 years.
    QTest::newRow("domestic 5 years") << 2011 << 2006 << true << fresh << false << false << QList<double>{10, 10, 10};
    QTest::newRow("domestic 6 years") << 2011 << 2005 << true << fresh << true << false << QList<double>{10, 10, 10};
    QTest::newRow("foreign 7 years") << 2011 << 2004 << false << fresh << false << false << QList<double>{10, 10, 10};
    QTest::newRow("foreign 8 years") << 2011 << 2003 << false << fresh << true << true << QList<double>{10, 10, 10};
    // A confirmed Дз comes back as it was set: the forced 10 is the new case's only.
    QTest::newRow("confirmed values kept")
        << 2011 << 2000 << true << "8;7;3;" << true << true << QList<double>{8, 7, 3};
    // The ages count to the valuation date, not to 2003 or to the clock: a car made in 2010 is 14 in 2024.
    QTest::newRow("made 2010, valued 2024")
        << 2024 << 2010 << false << fresh << true << true << QList<double>{10, 10, 10};
    QTest::newRow("made 2017, valued 2024")
        << 2024 << 2017 << false << fresh << false << false << QList<double>{10, 10, 10};
    QTest::newRow("made 2003, valued 2005")
        << 2005 << 2003 << true << fresh << false << false << QList<double>{10, 10, 10};
}

void TestKzDs::activation()
{
    QFETCH(int, valued);
    QFETCH(int, made);
    QFETCH(bool, domestic);
    QFETCH(QString, down1);
    QFETCH(bool, upEnabled);
    QFETCH(bool, halveShown);
    QFETCH(QList<double>, down1Values);
    QuestionRecord v;
    v.dss.aiSedtDown1 = down1;
    DsState s;
    LoadTotal(v.dss, -1, s);
    ActivateDs(s, v.dss, made, domestic, valued, -1);
    QCOMPARE(s.upEnabled, upEnabled);
    QCOMPARE(s.halveOldShown, halveShown);
    QCOMPARE(s.halveOld, halveShown); // a new case: shown means checked; a hidden box stays unchecked
    QCOMPARE(QList<double>(s.down1Values.begin(), s.down1Values.end()), down1Values);
    // A case that keeps the box's state gets it back where the box is shown; a hidden box halves nothing.
    for (int saved : {0, 1}) {
        DsState kept;
        LoadTotal(v.dss, -1, kept);
        ActivateDs(kept, v.dss, made, domestic, valued, saved);
        QCOMPARE(kept.halveOldShown, halveShown);
        QCOMPARE(kept.halveOld, halveShown && saved == 1);
    }
}

// Every edge of the Дз rules from both sides: the warning beyond ±30 %, the damage cap of 30 %, the ages that
// enable the increase group and show cb8year, the maximum of each factor box, the last corrosion line.
void TestKzDs::dsEdges()
{
    // The warning: a total beyond ±30 %.
    const struct {
        int up;
        double item2;
        double item5;
        double damage;
        double total;
        bool warning;
    } totals[] = {
        {0b10000, 0, 29.5, 0, 29.5, false}, {0b10000, 0, 30, 0, 30, false}, {0b10010, 0.5, 30, 0, 30.5, true},
        {0, 0, 0, 29.5, -29.5, false},      {0, 0, 0, 30, -30, false},      {0, 0, 0, 30.5, -30.5, true},
    };
    for (const auto& t : totals) {
        DsState s = defaultState();
        s.up = t.up;
        s.upValues[1] = t.item2;
        s.upValues[4] = t.item5;
        s.corrozia = t.damage > 0;
        s.corroziaValue = t.damage;
        const DsTotal total = ComputeDsTotal(s, {});
        QCOMPARE(static_cast<double>(total.total), t.total);
        QVERIFY2(total.beyondLimit == t.warning, qPrintable(QString::number(t.total)));
    }

    // The damage cap: sums of 29.5, 30 and 30.5 %, and 60 and 61 % halved.
    const BodyDamageLines lines = ReadBodyDamageLines(bodyDamageFile(), nullptr);
    const struct {
        quint32 lines;
        bool halve;
        double percent;
        bool capped;
    } sums[] = {
        {bits({1, 2, 21, 5, 6, 7}), false, 29.5, false},
        {bits({1, 2, 3}), false, 30, false},
        {bits({1, 2, 21, 27, 5, 6}), false, 30, true},
        {bits({1, 2, 3, 21, 22, 23, 24, 25, 27, 28}), true, 30, false},
        {bits({1, 2, 3, 4, 21, 22, 23, 24, 25, 27, 28}), true, 30, true},
    };
    for (const auto& sum : sums) {
        DsState s;
        s.lines = sum.lines;
        s.halveTruck = sum.halve;
        bool capped = false;
        QCOMPARE(BodyDamagePercent(s, lines, &capped), sum.percent);
        QCOMPARE(capped, sum.capped);
    }

    // The ages: the increase group from 6 years (domestic) and 8 years (foreign), cb8year from 8 years.
    const struct {
        int age;
        bool domestic;
        bool upEnabled;
        bool halveShown;
    } ages[] = {
        {4, true, false, false},  {5, true, false, false}, {6, true, true, false},
        {7, true, true, false},   {8, true, true, true},   {6, false, false, false},
        {7, false, false, false}, {8, false, true, true},  {9, false, true, true},
    };
    for (const auto& a : ages) {
        DsState s = defaultState();
        ActivateDs(s, QuestionRecord().dss, 2011 - a.age, a.domestic, 2011, -1);
        QVERIFY2(s.upEnabled == a.upEnabled && s.halveOldShown == a.halveShown,
                 qPrintable(QStringLiteral("%1 years, %2").arg(a.age).arg(a.domestic ? "domestic" : "foreign")));
    }

    // Each factor box holds at most its maximum: 10, 5, 5, 15, 30; 10, 10, 10; 10, 4, 10, 1.
    const QList<double> upMax{10, 5, 5, 15, 30};
    const QList<double> down1Max{10, 10, 10};
    const QList<double> down2Max{10, 4, 10, 1};
    const auto text = [](const QList<double>& values, double shift) {
        QString t;
        for (const double v : values) {
            t += QString::number(v + shift) + u';';
        }
        return t;
    };
    for (const double shift : {-0.5, 0.0, 0.5}) {
        DsSettings settings;
        settings.aiSedtUp = text(upMax, shift);
        settings.aiSedtDown1 = text(down1Max, shift);
        settings.aiSedtDown2 = text(down2Max, shift);
        DsState s;
        LoadTotal(settings, -1, s);
        const double below = std::min(shift, 0.0);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(s.upValues[i], upMax[i] + below);
        }
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(s.down1Values[i], down1Max[i] + below);
        }
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(s.down2Values[i], down2Max[i] + below);
        }
    }
    QCOMPARE(DsDamageBoxValue(199.5), 199.5);
    QCOMPARE(DsDamageBoxValue(200), 200.0);
    QCOMPARE(DsDamageBoxValue(200.5), 200.0);

    // Increase item 1 clears the corrosion lines, indices 0 ... 19: line 19 goes, line 20 stays.
    QByteArray items;
    for (int i = 1; i <= 25; ++i) {
        items += toCp1251(QStringLiteral("%1. Деталь %1                 1.0\r\n").arg(i));
    }
    const BodyDamageLines plain = ReadBodyDamageLines(items, nullptr);
    DsState s = defaultState();
    for (const int line : {18, 19, 20, 21}) {
        QVERIFY(SetDsLine(s, plain, line, true));
    }
    s.up = 1;
    ComputeDsTotal(s, plain);
    QCOMPARE(s.lines, bits({20, 21}));
    QCOMPARE(s.corroziaValue, 2.0);
}

void TestKzDs::corrosionLinesAndSettings()
{
    const BodyDamageLines lines = ReadBodyDamageLines(bodyDamageFile(), nullptr);
    DsState s = defaultState();
    // A click on a line checks cbCorrozia and sums.
    QVERIFY(SetDsLine(s, lines, 1, true));
    QVERIFY(SetDsLine(s, lines, 21, true));
    QVERIFY(SetDsLine(s, lines, 27, true));
    QVERIFY(!SetDsLine(s, lines, 31, true));
    QVERIFY(s.corrozia);
    QCOMPARE(s.corroziaValue, 17.5);

    // The settings keep lines past index 22 and read back as they were written.
    QuestionRecord v;
    SaveTotal(s, v.dss);
    QCOMPARE(v.dss.aiCbCorrozia, static_cast<int>(bits({1, 21, 27})));
    QCOMPARE(v.dss.aiSedtUp, QStringLiteral("10;5;5;15;30;"));
    QCOMPARE(v.dss.aiSedtDown2, QStringLiteral("10;4;10;1;"));
    DsState back;
    LoadTotal(v.dss, 1, back);
    QCOMPARE(back.lines, s.lines);
    QCOMPARE(back.corroziaValue, 17.5);

    // The absence of corrosion clears lines 1 ... 20 and the sum follows.
    s.up = 1;
    const DsTotal t = ComputeDsTotal(s, lines);
    QCOMPARE(s.lines, bits({21, 27}));
    QCOMPARE(s.corroziaValue, 7.5);
    QCOMPARE(static_cast<double>(t.total), 10 - 7.5);

    // Unchecking cbCorrozia clears every line; the damage no longer counts.
    SetDsCorrozia(s, false);
    QCOMPARE(s.lines, 0u);
    QCOMPARE(ComputeDsTotal(s, lines).damage, 0.0);
}

void TestKzDs::partsRule()
{
    DsState s = defaultState();
    QVERIFY(SetDsDown2(s, 0b01)); // "3 и более" newly checked: the parts dialog
    QCOMPARE(s.down2, 0b01);
    QVERIFY(SetDsDown2(s, 0b11)); // "менее 3" checked while the other is: it wins
    QCOMPARE(s.down2, 0b10);
    QVERIFY(!SetDsDown2(s, 0b1010)); // item 4 alone is new: no parts dialog
    QCOMPARE(s.down2, 0b1010);
    QVERIFY(!SetDsDown2(s, 0b1000));
}

void TestKzDs::rowsGolden()
{
    // Each row reviewed against the methodology's tables: name, accepted percentage, normative percentage.
    for (const bool ukr : {false, true}) {
        const test::MessageLanguage language(ukr);
        LanguageLoader lng(LanguageLoader::lofPartialReplace);
        lng.loadText(
            toCp1251(QStringLiteral("Отсутствие повреждений лакокрасочного покрытия и следов "
                                    "восстановительного ремонта кузова=Відсутність пошкоджень "
                                    "лакофарбового покриття та слідів відновлювального ремонту кузова\r\n"
                                    "КТС эксплуатировалось в режиме такси=КТЗ експлуатувався в режимі таксі\r\n"
                                    "Капот=Капот\r\nПовреждения обивки:=Пошкодження оббивки:\r\n"
                                    "Обивка=Оббивка\r\n"
                                    "ТС имеет повреждения кузова=ТЗ має пошкодження кузова\r\n")));
        const QStringList dictionary = {QStringLiteral("Факторы повышения стоимости:==Фактори підвищення вартості:"),
                                        QStringLiteral("Факторы понижения стоимости:==Фактори зниження вартості:"),
                                        QStringLiteral("КТС имеет следы восстановления==КТЗ має сліди відновлення")};
        const LanguageLoader* t = ukr ? &lng : nullptr;
        const BodyDamageLines lines = ReadBodyDamageLines(bodyDamageFile(), t);
        DsState s = defaultState();
        s.up = 0b10;
        s.down1 = 1;
        s.down2 = 0b10;
        s.halveOld = true;
        s.halveTruck = true;
        SetDsLine(s, lines, 1, true);
        SetDsLine(s, lines, 21, true);
        const DsRows rows =
            BuildDsRows(s, lines, DsFactorTexts(t), {QStringLiteral("капота"), QString()}, ukr, dictionary);
        const QStringList expectedLines =
            ukr ? QStringList{"Фактори підвищення вартості:&&& &&&",
                              "Відсутність пошкоджень лакофарбового покриття та слідів відновлювального ремонту "
                              "кузова&&&5&&&5",
                              "Фактори зниження вартості:&&& &&&", "КТЗ експлуатувався в режимі таксі&&&10&&&10",
                              "ТС имеет следы восстановления менее 3 деталей кузова&&&4&&&4"}
                : QStringList{"Факторы повышения стоимости:&&& &&&",
                              "Отсутствие повреждений лакокрасочного покрытия и следов восстановительного ремонта "
                              "кузова&&&5&&&5",
                              "Факторы понижения стоимости:&&& &&&", "КТС эксплуатировалось в режиме такси&&&10&&&10",
                              "ТС имеет следы восстановления менее 3 деталей кузова&&&4&&&4"};
        QCOMPARE(rows.lines, expectedLines);
        // Only the age halves the rows; the sum (7.5 quartered) is the truck's and the age's.
        const QStringList expectedSummary = ukr ? QStringList{"Коррозионные повреждения:&&& &&& ", "капот&&&5&&& 10",
                                                              "Пошкодження оббивки:&&& &&& ", "оббивка 21&&&2.5&&&  5"}
                                                : QStringList{"Коррозионные повреждения:&&& &&& ", "капот&&&5&&& 10",
                                                              "Повреждения обивки:&&& &&& ", "обивка 21&&&2.5&&&  5"};
        QCOMPARE(rows.summary, expectedSummary);
        QCOMPARE(s.corroziaValue, 3.75);
        const QStringList expectedDamage =
            ukr ? QStringList{"ТЗ має пошкодження кузова капот", "оббивка 21", "КТЗ має сліди відновлення капота"}
                : QStringList{"ТС имеет повреждения кузова капот", "обивка 21",
                              "КТС имеет следы восстановления капота"};
        QCOMPARE(rows.damageList, expectedDamage);
        QCOMPARE(DsTotalLabel(-12.5), ukr ? QStringLiteral("УСЬОГО: -12.5 %") : QStringLiteral("ИТОГО: -12.5 %"));
    }
}

void TestKzDs::derivation_data()
{
    QTest::addColumn<QList<double>>("prices");
    QTest::addColumn<QList<int>>("currencies");
    QTest::addColumn<bool>("newPrice");
    QTest::addColumn<double>("result");
    QTest::addColumn<QString>("text");

    QTest::newRow("dollars at 8") << QList<double>{3000, 5000, 4000} << QList<int>{1, 1, 1} << false << 30000.0
                                  << "24000 x 40000 / 32000 = 30000 грн.";
    QTest::newRow("tie down to even") << QList<double>{5, 1, 2} << QList<int>{0, 0, 0} << false << 2.0
                                      << "5 x 1 / 2 = 2 грн.";
    QTest::newRow("tie up to even") << QList<double>{7, 1, 2} << QList<int>{0, 0, 0} << true << 4.0
                                    << "7 x 1 / 2 = 4 грн.";
    QTest::newRow("euro and roubles") << QList<double>{100, 1000, 50} << QList<int>{2, 3, 0} << true << 5000.0
                                      << "1000 x 250 / 50 = 5000 грн.";
    QTest::newRow("no Сда'") << QList<double>{3000, 5000, 0} << QList<int>{1, 1, 1} << false << -1.0
                             << "Не установлено значение Сда'";
    QTest::newRow("no Цна'") << QList<double>{3000, 5000, 0} << QList<int>{1, 1, 0} << true << -1.0
                             << "Не установлено значение Цна'";
}

void TestKzDs::derivation()
{
    QFETCH(QList<double>, prices);
    QFETCH(QList<int>, currencies);
    QFETCH(bool, newPrice);
    QFETCH(double, result);
    QFETCH(QString, text);
    CurrencyTable rates;
    rates.USD = 8;
    rates.EURO = 10;
    rates.RR = 0.25;
    std::array<AnalogPrice, 3> in;
    for (int i = 0; i < 3; ++i) {
        in[i] = {prices[i], currencies[i]};
    }
    const AnalogDerivation d = DeriveAnalogPrice(in, rates, newPrice);
    if (result < 0) {
        QVERIFY(!d.result);
        QCOMPARE(d.message, text);
        QVERIFY(d.label.isEmpty());
        const test::MessageLanguage ukrainian(true);
        const AnalogDerivation u = DeriveAnalogPrice(in, rates, newPrice);
        QVERIFY(u.message.startsWith(QStringLiteral("Не встановлено значення ")));
    } else {
        QCOMPARE(static_cast<double>(*d.result), result);
        QCOMPARE(d.label, text);
    }
}

void TestKzDs::rates_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<double>("rate");

    QTest::newRow("point") << QByteArray("USD:7.99; x\r\n") << QByteArray("USD:") << 7.99;
    // The users' decimal comma reads as written.
    QTest::newRow("comma") << QByteArray("USD:7,99\r\n") << QByteArray("USD:") << 7.99;
    QTest::newRow("comment cut") << QByteArray("EURO:10.5//11\r\n") << QByteArray("EURO:") << 10.5;
    QTest::newRow("CR alone") << QByteArray("RR:0.26\r") << QByteArray("RR:") << 0.26;
    QTest::newRow("missing key") << QByteArray("USD:8\r\n") << QByteArray("RR:") << 0.0;
    QTest::newRow("not a number") << QByteArray("USD:abc\r\n") << QByteArray("USD:") << 0.0;
}

void TestKzDs::rates()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, key);
    QFETCH(double, rate);
    QCOMPARE(ReadRate(file, key), rate);
}

void TestKzDs::ratesWrittenForm()
{
    CurrencyTable rates;
    rates.USD = 8;
    rates.DM = 4.0000004;
    rates.RR = 0.2634567;
    rates.EURO = 10.85;
    const QByteArray text = CurrencyRatesText(rates);
    const QStringList lines = fromCp866(text).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.value(1), QStringLiteral("USD:8; Доллар США"));
    QCOMPARE(lines.value(2), QStringLiteral("DM:4; Марка Германии"));
    QCOMPARE(lines.value(3), QStringLiteral("RR:0.263457; Рос. рубль"));
    QVERIFY(text.contains(toCp866(QStringLiteral("Доллар США"))));
    // Back to the same values to six decimals, through the file in a folder of the test's own.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("valuta.txt"));
    QVERIFY(SaveCurrencyRates(path, rates));
    CurrencyTable back;
    QVERIFY(LoadCurrencyRates(path, back));
    QCOMPARE(back.USD, 8.0);
    QCOMPARE(back.DM, 4.0);
    QCOMPARE(back.RR, 0.263457);
    QCOMPARE(back.EURO, 10.85);
}

// Nothing of one vehicle's Дз, parts, derivations or bulletin category reaches the next case; a case read back
// has its Дз rows as "Установить" wrote them.
void TestKzDs::newCaseAndReload()
{
    const BodyDamageLines lines = ReadBodyDamageLines(bodyDamageFile(), nullptr);
    const DsReference reference{lines, DsFactorTexts(nullptr), true};
    CaseState c;
    c.Vehicle.aiGodVyp = 2000;
    c.Sources.ValuationDate = DaysFromDate(QDate(2011, 8, 15));
    // As the dialog opened it: a car made before 2004 has its damage halved.
    DsState s = defaultState();
    ActivateDs(s, c.Question.dss, 2000, true, 2011, -1);
    s.down1 = 1;
    s.down2 = 0b10;
    SetDsLine(s, lines, 24, true);
    SetDsLine(s, lines, 28, true);
    const DsTotal total = ComputeDsTotal(s, lines);
    SaveTotal(s, c.Question.dss);
    c.Question.aiDs = static_cast<double>(total.total) + 0.5; // typed over in the calculation window: kept
    c.Calc.DsCorroziaChecked = 1;
    c.Sources.DamageParts = {QStringLiteral("капота")};
    const DsRows rows = BuildDsRows(s, lines, reference.texts, c.Sources.DamageParts, false, {});
    c.Question.DsLines = rows.lines;
    c.Question.DsSummary = rows.summary;
    c.Sources.DamageList = rows.damageList;
    c.Sources.UsedPriceDerivation.Label2 = QStringLiteral("1 x 2 / 2 = 1 грн.");
    c.Calc.AnalogDerivedPrice = 1;
    c.Sources.Formula5Analog.usedPrice = 4000;
    c.Vehicle.aiBulletinCategory = 27;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ds.exp"));
    QVERIFY(WriteCase(path, c, StoredResultsOf(c), nullptr, QStringLiteral("key")));

    CaseState fresh = c;
    NewCase(fresh);
    QVERIFY(fresh.Question.DsLines.isEmpty());
    QVERIFY(fresh.Question.DsSummary.isEmpty());
    QVERIFY(fresh.Sources.DamageList.isEmpty());
    QVERIFY(fresh.Sources.DamageParts.isEmpty());
    QVERIFY(fresh.Sources.UsedPriceDerivation.Label2.isEmpty());
    QCOMPARE(fresh.Calc.AnalogDerivedPrice, 0.0);
    QCOMPARE(fresh.Sources.Formula5Analog.usedPrice, 0.0);
    QCOMPARE(fresh.Vehicle.aiBulletinCategory, 0);
    QCOMPARE(fresh.Calc.DsCorroziaChecked, -1);
    QCOMPARE(fresh.Question.dss.aiCbCorrozia, 0);

    // Read into the fresh case: the rows come back from the settings, the typed Дз stays.
    QVERIFY(ReadCase(path, QStringLiteral("key"), false, fresh, nullptr, nullptr));
    RebuildDsAfterLoad(fresh, reference, false, {});
    QCOMPARE(fresh.Question.DsLines, rows.lines);
    QCOMPARE(fresh.Question.DsSummary, rows.summary);
    QCOMPARE(fresh.Sources.DamageList, rows.damageList);
    QCOMPARE(fresh.Question.aiDsCorrozia, s.corroziaValue);
    QCOMPARE(fresh.Question.aiDs, c.Question.aiDs);
    QCOMPARE(fresh.Vehicle.aiBulletinCategory, 27);
    QCOMPARE(fresh.Sources.UsedPriceDerivation.Label2, c.Sources.UsedPriceDerivation.Label2);
}

QTEST_GUILESS_MAIN(TestKzDs)
#include "tst_kz_ds.moc"
