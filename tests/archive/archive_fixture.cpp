// Case files for the archive's tests: a folder of three cases written by the program's own writer (Cyrillic
// owners with ё and the Ukrainian letters, VINs, plates, both kinds), one damaged file and a file that is no case.
#include "archive_fixture.h"

#include "case/case_file.h"
#include "support/demo_cases.h"
#include "text/dates.h"
#include "valuation/market_value.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qvx::test {

QString archiveTestKey()
{
    return QStringLiteral("archive-test-key");
}

QList<FixtureCase> fixtureCases()
{
    return {
        {QStringLiteral("01-08.exp"), QStringLiteral("01/08"), QDate(2011, 8, 15), QStringLiteral("Семёнов Пётр Ильич"),
         QStringLiteral("Toyota Camry 2.4"), QStringLiteral("JTNBE40K403012345"), QStringLiteral("АХ 1234 ВЕ"), false,
         123456.78},
        {QStringLiteral("2012/02.exp"), QStringLiteral("2/11"), QDate(2012, 3, 1), QStringLiteral("Ґудзь Євгенія"),
         QStringLiteral("ВАЗ 2107"), QStringLiteral("XTA21070012345678"), QStringLiteral("ВС 0001 АА"), true, 5000.5},
        {QStringLiteral("03.EXP"), QStringLiteral("17"), QDate(2010, 10, 10), QStringLiteral("Иванов Олег"),
         QStringLiteral("Volkswagen Caddy"), QString(), QStringLiteral("АА 7777 АА"), false, 99000},
    };
}

bool writeFixtureCase(const QString& folder, const FixtureCase& f, const QString& key)
{
    CaseState c;
    c.ai_AktN = f.number;
    c.ai_Sostav = DaysFromDate(f.concluded);
    c.Question.dateOsmotr = DaysFromDate(f.concluded.addDays(-3));
    c.Vehicle.aiVladel = f.owner;
    c.Vehicle.aiMarka = f.vehicle;
    c.Vehicle.aiVin = f.vin;
    c.Vehicle.aiGosNomer = f.plate;
    c.ai_Terpila = f.requester;
    if (!f.question.isEmpty()) {
        c.Question.aiVopros = f.question;
    }
    c.Vehicle.aiGodVyp = 2005;
    c.Question.aiN_Vopr = f.loss ? 1 : 0;
    // Formula 0 in hryvnias with К 1 and nothing added: С is the price.
    if (f.loss) {
        LossOfValueFor(c, f.value);
    } else {
        c.Question.aiPrice = f.value;
    }
    const QString path = QDir(folder).filePath(f.file);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return WriteCase(path, c, StoredResultsOf(c), nullptr, key);
}

bool writeArchiveFixture(const QString& folder)
{
    for (const FixtureCase& c : fixtureCases()) {
        if (!writeFixtureCase(folder, c)) {
            return false;
        }
    }
    QFile broken(QDir(folder).filePath(QStringLiteral("broken.exp")));
    QFile notes(QDir(folder).filePath(QStringLiteral("notes.txt")));
    return broken.open(QIODevice::WriteOnly) && broken.write("this is no case file") > 0 &&
           notes.open(QIODevice::WriteOnly) && notes.write("Семёнов") > 0;
}

QList<FixtureCase> searchArchiveCases()
{
    const QDate day(2011, 11, 20);
    QList<FixtureCase> cases = fixtureCases();
    cases[0].requester = QStringLiteral("Семёнов Пётр Ильич");
    cases[1].requester = QStringLiteral("ПАТ «Страхова компанія «Оранта»»");
    cases += {
        // A plate of Cyrillic letters that look Latin; a Ukrainian name with the typographic apostrophe; a model
        // written with a dash; a court as the requester.
        {QStringLiteral("901-11.exp"), QStringLiteral("901/11"), day, QStringLiteral("Дем’яненко Ірина Олегівна"),
         QStringLiteral("ВАЗ-2107"), QStringLiteral("XTA210740C1122334"), QStringLiteral("АТ 9593 ОА"), false, 41000,
         QStringLiteral("Шевченківський районний суд м. Києва")},
        // A patronymic ending in "-вна", a VIN with "1234" inside, a plate typed in Latin letters.
        {QStringLiteral("1131-11.exp"), QStringLiteral("1131/11"), day, QStringLiteral("Петренко Анна Ивановна"),
         QStringLiteral("Skoda Octavia"), QStringLiteral("TMBZZZ1Z8W1234567"), QStringLiteral("KA 5555 MK"), false,
         182907.31},
        // The plate "ВН 1234 …".
        {QStringLiteral("1662-11.exp"), QStringLiteral("1662/11"), day, QStringLiteral("Коваль Сергій"),
         QStringLiteral("Daewoo Lanos"), QStringLiteral("SUPTF69YD0077001"), QStringLiteral("ВН 1234 ХХ"), false,
         65000},
        // A plate ending in "ВН" before a question starting with "12"; "_" and "%" as the text has them.
        {QStringLiteral("9-05.exp"), QStringLiteral("9/05"), day, QStringLiteral("ТОВ Авто_Сервіс"),
         QStringLiteral("ЗАЗ Sens"), QString(), QStringLiteral("АА 5555 ВН"), false, 30000, QString(),
         QStringLiteral("12. Какова стоимость автомобиля с учетом износа 100%?")},
        // The same name with a dash; a number that starts with "100".
        {QStringLiteral("1000-11.exp"), QStringLiteral("1000/11"), QDate(2011, 12, 1),
         QStringLiteral("ТОВ Авто-Сервіс"), QStringLiteral("Renault Logan 1.6"), QStringLiteral("VF1LSRAAH55500011"),
         QStringLiteral("ВІ 0077 АК"), false, 52000},
    };
    return cases;
}

bool writeSearchArchive(const QString& folder)
{
    for (const FixtureCase& c : searchArchiveCases()) {
        if (!writeFixtureCase(folder, c)) {
            return false;
        }
    }
    return true;
}

CaseReading fixtureReading()
{
    CaseReading r;
    r.key = archiveTestKey();
    return r;
}

} // namespace qvx::test
