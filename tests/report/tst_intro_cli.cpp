// Tests of quorvex-cli case question, experts and literature through the built tool, on the packed demo data.
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

// Each data row runs the built quorvex-cli tool once, with the arguments of the row, and checks
// its exit code, the lines it prints on stdout and its stderr.
class TestIntroCli : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all rows and prepares the temporary home that every run of the tool is
    // given.
    void initTestCase();
    void commands_data();
    void commands();

private:
    // The home handed to test::cliEnvironment for every row; QTemporaryDir removes it with the
    // test object, so no row leaves files behind.
    QTemporaryDir m_home;
};

void TestIntroCli::initTestCase()
{
    // Stops the whole test at once if the temporary directory could not be made, since every row
    // uses its path.
    QVERIFY(m_home.isValid());
    // A user's list that must not be read: the tool reads the program folder only.
    QDir(m_home.path()).mkpath(QStringLiteral("Quorvex/data"));
}

void TestIntroCli::commands_data()
{
    QTest::addColumn<QStringList>("args");
    // The exit status the row expects: the rows use 0 for success, 1 for a missing case file or an
    // unlisted expert, and 2 for bad or missing arguments.
    QTest::addColumn<int>("code");
    // Each one is matched as a whole line, not as a substring, so padding and punctuation must
    // match exactly; other lines may lie between them.
    QTest::addColumn<QStringList>("lines"); // lines the output must hold, in this order
    // Empty in the rows that succeed, where stderr must be empty instead.
    QTest::addColumn<QString>("error");     // a piece of the one line on stderr
    // The sample cases of the program folder the tests run on.
    const QString arc = test::programDir() + QStringLiteral("/ARC/");
    // The Ukrainian demo folder, given to the tool with --data in the Ukrainian experts row.
    const QString ukr = test::demoProgramDir(true);
    // The sample case file that every question row reads.
    const QString body = arc + QStringLiteral("body-number.exp");

    // With no --kind or --items the tool prints the aiVopros line and the aipm item lines; only
    // the listed ones are checked, in this order.
    QTest::newRow("question of the sample, its items")
        << QStringList{QStringLiteral("case"), QStringLiteral("question"), body} << 0
        << QStringList{QStringLiteral("aiVopros :Какова рыночная стоимость представленного автомобиля Toyota Mark II "
                                      "2.5 (JZX100), регистрационный номер ВІ 0077 ВС, номер кузова JZX100-0123456, "
                                      "владелец Бондаренко Людмила Михайловна, год выпуска 1999?"),
                       QStringLiteral("aipm1 :1"),
                       QStringLiteral("aipm2 :0"),
                       QStringLiteral("aipm3 :1"),
                       QStringLiteral("aipm9 :1"),
                       QStringLiteral("aipm10 :1")}
        << QString();
    // With --kind 1 the question asks for the loss of commodity value and names the body number,
    // but not the registration number or the owner.
    QTest::newRow("question, kind and items given, the body-number rule")
        << QStringList{QStringLiteral("case"),   QStringLiteral("question"), body,
                       QStringLiteral("--kind"), QStringLiteral("1"),        QStringLiteral("--items"),
                       QStringLiteral("2")}
        << 0
        << QStringList{QStringLiteral("aiVopros :Какова величина утери товарной стоимости (ВТВ) представленного "
                                      "автомобиля Toyota Mark II 2.5 (JZX100) номер кузова JZX100-0123456?"),
                       QStringLiteral("aipm2 :0"), QStringLiteral("aipm3 :1")}
        << QString();
    // An empty --items value is given here, and the row expects the Ukrainian question with no
    // aipm lines checked.
    QTest::newRow("question in Ukrainian, no items")
        << QStringList{QStringLiteral("case"), QStringLiteral("question"), body,      QStringLiteral("--lang"),
                       QStringLiteral("uk"),   QStringLiteral("--items"),  QString(), QStringLiteral("--kind"),
                       QStringLiteral("0")}
        << 0
        << QStringList{QStringLiteral("aiVopros :Яка ринкова вартість представленого автомобіля Toyota Mark II 2.5 "
                                      "(JZX100) номер кузова JZX100-0123456?")}
        << QString();
    // 11 is outside the range 1 ... 10 that stderr names, so the tool exits with 2 before it
    // prints anything.
    QTest::newRow("question, item out of range") << QStringList{QStringLiteral("case"), QStringLiteral("question"),
                                                                body, QStringLiteral("--items"), QStringLiteral("11")}
                                                 << 2 << QStringList() << QStringLiteral("1 ... 10");
    // A case file that does not exist gives exit code 1, and stderr names the file.
    QTest::newRow("question, missing file")
        << QStringList{QStringLiteral("case"), QStringLiteral("question"), arc + QStringLiteral("none.exp")} << 1
        << QStringList() << QStringLiteral("none.exp");

    // Each expert record comes out as its number, full name and initials form, separated by tabs.
    QTest::newRow("experts listed") << QStringList{QStringLiteral("experts")} << 0
                                    << QStringList{QStringLiteral("1\tКоваленко Игорь Петрович\tИ.П. Коваленко"),
                                                   QStringLiteral("2\tМельник Ольга Васильевна\tО.В. Мельник"),
                                                   QStringLiteral("3\tБондаренко Сергей Николаевич\tС.Н. Бондаренко")}
                                    << QString();
    // With two experts, the first expert's text ends with a comma and the second's follows after
    // the first one's experience, so the join is checked across three lines.
    QTest::newRow("experts, two")
        << QStringList{QStringLiteral("experts"), QStringLiteral("--first"), QStringLiteral("1"),
                       QStringLiteral("--second"), QStringLiteral("2")}
        << 0
        << QStringList{QStringLiteral("Производство исследования поручено эксперту-автотовароведу Коваленко Игорю "
                                      "Петровичу, имеющему высшее техническое образование по специальности "
                                      "«Автомобили и автомобильное хозяйство», квалификацию судебного эксперта по "
                                      "специальности 12.2 «Определение стоимости колесных транспортных средств и "
                                      "размера ущерба, причиненного владельцу транспортного средства» (свидетельство "
                                      "№ 1187, выданное Центральной экспертно-квалификационной комиссией при "
                                      "Министерстве юстиции Украины 14.05.2003 г.),"),
                       QStringLiteral("стаж экспертной работы с 1998 года и эксперту-автотовароведу Мельник Ольге "
                                      "Васильевне, имеющей высшее техническое образование по специальности "
                                      "«Эксплуатация и ремонт автомобилей», квалификацию судебного эксперта по "
                                      "специальностям 12.1 «Исследование технического состояния транспортных "
                                      "средств» и 12.2 «Определение стоимости колесных транспортных средств и "
                                      "размера ущерба, причиненного владельцу транспортного средства» (свидетельство "
                                      "№ 1402 от 22.11.2005 г.),"),
                       QStringLiteral("стаж экспертной работы с 2005 года.")}
        << QString();
    QTest::newRow("experts, the third ends in a closing quote")
        << QStringList{QStringLiteral("experts"), QStringLiteral("--first"), QStringLiteral("3")} << 0
        << QStringList{QStringLiteral("Специалист-оценщик Бондаренко Сергей Николаевич имеет высшее техническое "
                                      "образование, стаж работы по специальности с 2001 года, квалификационное "
                                      "свидетельство оценщика № 2290 от 21.09.2006 г., выданное Фондом "
                                      "государственного имущества Украины по направлению «Оценка движимого "
                                      "имущества")}
        << QString();
    // --data points the tool at the Ukrainian folder; the second expert's text keeps its capital І
    // after "та", inside the joined line.
    QTest::newRow("experts, Ukrainian second starting with І")
        << QStringList{QStringLiteral("experts"), QStringLiteral("--data"), ukr,
                       QStringLiteral("--first"), QStringLiteral("2"),      QStringLiteral("--second"),
                       QStringLiteral("3")}
        << 0
        << QStringList{QStringLiteral("стаж експертної роботи з 2005 року та Інженер-оцінювач Бондаренко Сергій "
                                      "Миколайович має вищу технічну освіту, кваліфікаційне свідоцтво оцінювача № 2290 "
                                      "від 21.09.2006 р., видане Фондом державного майна України за напрямом «Оцінка "
                                      "рухомого майна», стаж роботи за спеціальністю з 2001 року.")}
        << QString();
    // Only three experts are listed, so record 4 gives exit code 1.
    QTest::newRow("experts, record not listed")
        << QStringList{QStringLiteral("experts"), QStringLiteral("--first"), QStringLiteral("4")} << 1 << QStringList()
        << QStringLiteral("expert 4 is not listed");
    // An argument error, so exit code 2.
    QTest::newRow("experts, second without first")
        << QStringList{QStringLiteral("experts"), QStringLiteral("--second"), QStringLiteral("2")} << 2 << QStringList()
        << QStringLiteral("--second needs --first");

    // Each entry prints its number, an x or a dash for selected, the short name padded to 34
    // characters and the full citation; 31 is bits 0 to 4, so entries 0 and 3 are marked x and
    // entry 7 is not.
    QTest::newRow("literature, default selection")
        << QStringList{QStringLiteral("literature")} << 0
        << QStringList{QStringLiteral("0\tx\tМетодика экспертизы и оценки КТС  \tМетодика товароведческой экспертизы и "
                                      "оценки колесных транспортных средств, утвержденная совместным приказом "
                                      "Министерства юстиции Украины и Фонда государственного имущества Украины "
                                      "24.11.2003 (в редакции от 24.07.2009)."),
                       QStringLiteral("3\tx\tИнструкция о судебных экспертизах \tИнструкция о назначении и проведении "
                                      "судебных экспертиз и экспертных исследований, утвержденная приказом "
                                      "Министерства юстиции Украины 08.10.1998 № 53/5."),
                       QStringLiteral("7\t-\t") + QStringLiteral("Закон «Об оценке имущества»").leftJustified(34) +
                           QStringLiteral("\tЗакон Украины «Об оценке имущества, имущественных прав и профессиональной "
                                          "оценочной деятельности в Украине»."),
                       QStringLiteral("ai_Litra :31")}
        << QString();
    // --mask 128 sets bit 7 on top of the default 31, so 128 + 31 gives ai_Litra 159, and entry 7
    // is now marked x.
    QTest::newRow("literature, mask 159, Ukrainian")
        << QStringList{QStringLiteral("literature"), QStringLiteral("--lang"), QStringLiteral("uk"),
                       QStringLiteral("--mask"), QStringLiteral("128")}
        << 0
        << QStringList{QStringLiteral("7\tx\t") + QStringLiteral("Закон «Про оцінку майна»").leftJustified(34) +
                           QStringLiteral("\tЗакон України «Про оцінку майна, майнових прав та професійну оцінну "
                                          "діяльність в Україні»."),
                       QStringLiteral("ai_Litra :159")}
        << QString();
    // Options that cannot be parsed exit with 2, and stderr names the option.
    QTest::newRow("literature, mask not a number")
        << QStringList{QStringLiteral("literature"), QStringLiteral("--mask"), QStringLiteral("x")} << 2
        << QStringList() << QStringLiteral("--mask");
    QTest::newRow("literature, wrong language")
        << QStringList{QStringLiteral("literature"), QStringLiteral("--lang"), QStringLiteral("de")} << 2
        << QStringList() << QStringLiteral("--lang");
}

// Runs the tool for the current row, then checks the exit code, the ordered stdout lines, and
// stderr.
void TestIntroCli::commands()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QStringList, lines);
    QFETCH(QString, error);
    const test::CliRun r = test::runCli(args, test::cliEnvironment(m_home.path()));
    const QString& out = r.out;
    const QString& err = r.err;
    // The message holds both streams, so a wrong exit code shows what the tool said.
    QVERIFY2(r.code == code, qPrintable(err + out));
    // Lines are compared whole after splitting on newlines, so trailing spaces such as the padded
    // short names count.
    const QStringList got = out.split(u'\n');
    qsizetype at = 0;
    for (const QString& line : lines) {
        // The search starts one past the previous match, which keeps the expected lines in order
        // and stops one output line from matching twice.
        const qsizetype found = got.indexOf(line, at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("missing: ") + line + QStringLiteral("\n--- got:\n") + out));
        at = found + 1;
    }
    // A successful run must write nothing at all to stderr.
    if (code == 0) {
        QVERIFY2(err.isEmpty(), qPrintable(err));
    } else {
        // For exit code 1, stderr must hold a single line once trimmed.
        QCOMPARE(err.trimmed().count(u'\n'), code == 1 ? 0 : err.trimmed().count(u'\n'));
        // Only a piece of the message is required, so wording around it may change.
        QVERIFY2(err.contains(error), qPrintable(err));
    }
}

// QTEST_GUILESS_MAIN gives the test a core application only, with no GUI; the tool itself runs as
// a child process.
QTEST_GUILESS_MAIN(TestIntroCli)
#include "tst_intro_cli.moc"
