// The archive's pieces without a database: the folding of the search text and the terms of a search, the order of
// conclusion numbers, the archive's location (a file or a PostgreSQL URI read by libpq, never with a password or a
// parameter outside the program's list), the register's rows and its CSV.
#include "archive/archive_location.h"
#include "archive/archive_register.h"
#include "archive/archive_text.h"
#include "archive/conclusion_numbers.h"

#include <QtTest>

#include <algorithm>

using namespace qvx;

class TestArchiveText : public QObject {
    Q_OBJECT

private slots:
    void fold_data();
    void fold();
    void terms_data();
    void terms();
    void conclusionNumbersInOrder();
    void nextNumber_data();
    void nextNumber();
    void filesNumbered();
    void location_data();
    void location();
    void registerRowsAndCsv();
};

void TestArchiveText::fold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::addColumn<QString>("compact");
    QTest::newRow("Cyrillic capitals, ё") << "СЕМЁНОВ Пётр"
                                          << "семенов петр"
                                          << "семенов петр";
    QTest::newRow("Ukrainian letters stay") << "ҐЕДЗЬ Їжак Євген Іра"
                                            << "ґедзь їжак євген іра"
                                            << "ґедзь їжак євген іра";
    QTest::newRow("Latin look-alikes as Cyrillic") << "AT9593OA JTNBE40K4 bmw"
                                                   << "ат9593оа jтnве40к4 вмw"
                                                   << "ат9593оаjтnве40к4вмw";
    QTest::newRow("a plate's parts run together") << "АТ 9593 ОА"
                                                  << "ат 9593 оа"
                                                  << "ат9593оа";
    QTest::newRow("apostrophes") << "Дем’яненко Демʼяненко Дем`яненко Дем'яненко Дем‘яненко"
                                 << "дем'яненко дем'яненко дем'яненко дем'яненко дем'яненко"
                                 << "дем'яненко дем'яненко дем'яненко дем'яненко дем'яненко";
    QTest::newRow("№, slash, dash, dot between words") << "№ 901/11 ВАЗ-2107 15.08.2011 2.4"
                                                       << "901 11 ваз 2107 15 08 2011 2 4"
                                                       << "90111ваз21071508201124";
    QTest::newRow("quotes and brackets") << "ПАТ «СК \"Оранта\"» (Київ)"
                                         << "пат ск оранта київ"
                                         << "пат ск оранта київ";
    QTest::newRow("blanks and control characters") << "  АХ \t 1234\nВЕ\x1f\x01"
                                                   << "ах 1234 ве"
                                                   << "ах1234ве";
    QTest::newRow("signs kept") << "100% авто_сервіс a+b"
                                << "100% авто_сервіс а+в"
                                << "100%авто_сервіс а+в";
}

void TestArchiveText::fold()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QFETCH(QString, compact);
    QCOMPARE(FoldForSearch(text), folded);
    QCOMPARE(CompactForSearch(FoldForSearch(text)), compact);
    // A field of the search text: the separator, a blank before each word, the compact form when it differs.
    const QString field = SearchField(text);
    QCOMPARE(field.section(kFieldSeparator, 1, 1), u' ' + folded);
    QCOMPARE(field.count(kFieldSeparator), compact == folded ? 1 : 2);
}

void TestArchiveText::terms_data()
{
    // Each term as its texts joined by "|", then "#" and the text looked for inside a VIN when there is one.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("terms");
    QTest::newRow("words each a term") << "Иванов Олег" << QStringList{" иванов", " олег"};
    QTest::newRow("a plate in three parts is one term") << "АТ 9593 ОА" << QStringList{" ат 9593 оа| ат9593оа"};
    QTest::newRow("short letters and digits") << "ВН 12" << QStringList{" вн 12| вн12"};
    QTest::newRow("two short words") << "ах ве" << QStringList{" ах ве"};
    QTest::newRow("a make and a model number stay apart") << "ВАЗ 2107" << QStringList{" ваз", " 2107"};
    QTest::newRow("a name and a number stay apart") << "семенов 2107" << QStringList{" семенов", " 2107"};
    QTest::newRow("a number with its slash") << "№ 901/11" << QStringList{" 901 11| 90111"};
    QTest::newRow("an initial and a name") << "о иванов" << QStringList{" о", " иванов"};
    QTest::newRow("a VIN inside other VINs too") << "XTA2107" << QStringList{" хта2107#хта2107"};
    QTest::newRow("four digits: word starts only") << "1234" << QStringList{" 1234"};
    QTest::newRow("letters only: word starts only") << "Камаз" << QStringList{" камаз"};
    QTest::newRow("nothing but signs") << "\" - / № ." << QStringList();
    QTest::newRow("decomposed й") << QString::fromUtf8("\xd0\xb8\xcc\x86") << QStringList{" й"};
}

void TestArchiveText::terms()
{
    QFETCH(QString, text);
    QFETCH(QStringList, terms);
    QStringList shown;
    for (const SearchTerm& t : SearchTerms(text)) {
        shown.append(t.texts.join(u'|') + (t.identifier.isEmpty() ? QString() : u'#' + t.identifier));
    }
    QCOMPARE(shown, terms);
}

void TestArchiveText::conclusionNumbersInOrder()
{
    QStringList numbers{"1662/11", "10/05",    "9/05",     "1131/11", "1/08", "01/08",
                        "307/09",  "307/09-А", "307/09-а", "А-5",     "17",   ""};
    std::sort(numbers.begin(), numbers.end(),
              [](const QString& a, const QString& b) { return CompareConclusionNumbers(a, b) < 0; });
    QCOMPARE(numbers, (QStringList{"", "01/08", "1/08", "9/05", "10/05", "17", "307/09", "307/09-А", "307/09-а",
                                   "1131/11", "1662/11", "А-5"}));
}

void TestArchiveText::location_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("error"); // a part of the message; empty when it reads
    QTest::newRow("file") << "/tmp/a/archive.sqlite" << false << "" << -1 << ""
                          << ""
                          << "";
    QTest::newRow("host and port") << "postgresql://expert@db.local:5433/archive" << true << "db.local" << 5433
                                   << "expert"
                                   << "archive"
                                   << "";
    QTest::newRow("local socket") << "postgresql://expert@/archive?host=/run/postgresql" << true << "/run/postgresql"
                                  << -1 << "expert"
                                  << "archive"
                                  << "";
    QTest::newRow("postgres scheme, default user") << "postgres://db.local/archive" << true << "db.local" << -1 << ""
                                                   << "archive"
                                                   << "";
    QTest::newRow("password in the URI") << "postgresql://expert:secret@db.local/archive" << true << "" << -1 << ""
                                         << ""
                                         << "~/.pgpass";
    QTest::newRow("password as a parameter")
        << "postgresql://expert@db.local/archive?password=secret" << true << "" << -1 << ""
        << ""
        << "~/.pgpass";
    QTest::newRow("no database") << "postgresql://expert@db.local" << true << "" << -1 << ""
                                 << ""
                                 << "не указана база";
    QTest::newRow("an option that would inject another")
        << "postgresql://e@h/db?sslmode=require%20host=evil" << true << "" << -1 << ""
        << ""
        << "sslmode";
    // What a hostile address tries: a tab or a line break encoded in a value starts another parameter for a
    // parser that splits at blanks; an "=" or a blank encoded in a name; parameters outside the program's list.
    const QString hostile = QStringLiteral("не читается");
    QTest::newRow("a tab before a password")
        << "postgresql://e@h/db?sslmode=disable%09password=secret" << true << "" << -1 << ""
        << "" << hostile;
    QTest::newRow("a line break before a password")
        << "postgresql://e@h/db?application_name=x%0Apassword=secret" << true << "" << -1 << ""
        << "" << hostile;
    QTest::newRow("a tab before another database")
        << "postgresql://e@h/db?application_name=x%09dbname=other" << true << "" << -1 << ""
        << "" << hostile;
    QTest::newRow("a tab in a value") << "postgresql://e@h/db?application_name=x%09y" << true << "" << -1 << ""
                                      << ""
                                      << "управляющий символ";
    QTest::newRow("a line break in a host") << "postgresql://e@/db?host=h%0Ao" << true << "" << -1 << ""
                                            << ""
                                            << "управляющий символ";
    QTest::newRow("= and a blank in a name")
        << "postgresql://e@h/db?sslmode%3Ddisable%20password=secret" << true << "" << -1 << ""
        << "" << hostile;
    QTest::newRow("options") << "postgresql://e@h/db?options=-csearch_path%3Dother" << true << "" << -1 << ""
                             << ""
                             << "«options»";
    QTest::newRow("service") << "postgresql://e@h/db?service=other" << true << "" << -1 << ""
                             << ""
                             << "«service»";
    QTest::newRow("passfile") << "postgresql://e@h/db?passfile=/tmp/p" << true << "" << -1 << ""
                              << ""
                              << "~/.pgpass";
    QTest::newRow("connect_timeout 0 waits for ever")
        << "postgresql://e@h/db?connect_timeout=0" << true << "" << -1 << ""
        << ""
        << "connect_timeout";
    QTest::newRow("connect_timeout 1") << "postgresql://e@h/db?connect_timeout=1" << true << "" << -1 << ""
                                       << ""
                                       << "connect_timeout";
    QTest::newRow("connect_timeout 2") << "postgresql://e@h/db?connect_timeout=2&sslmode=require" << true << "h" << -1
                                       << "e"
                                       << "db"
                                       << "";
    QTest::newRow("a port that is no number") << "postgresql://e@/db?host=/run/pg&port=x" << true << "" << -1 << ""
                                              << ""
                                              << "порт";
    QTest::newRow("an encoded blank in a value, quoted")
        << "postgresql://e@h/db?application_name=two%20words" << true << "h" << -1 << "e"
        << "db"
        << "";
}

void TestArchiveText::location()
{
    QFETCH(QString, uri);
    QFETCH(bool, postgres);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(QString, database);
    QFETCH(QString, error);
    QString why;
    const std::optional<ArchiveLocation> l = ParseArchiveLocation(uri, &why);
    if (!error.isEmpty()) {
        QVERIFY(!l);
        QVERIFY2(why.contains(error), qPrintable(why));
        QVERIFY(!why.contains(QStringLiteral("secret")));
        return;
    }
    QVERIFY2(l, qPrintable(why));
    QCOMPARE(l->kind == ArchiveLocation::Kind::Postgres, postgres);
    if (!postgres) {
        QCOMPARE(l->file, uri);
        return;
    }
    QCOMPARE(l->host, host);
    QCOMPARE(l->port, port);
    QCOMPARE(l->user, user);
    QCOMPARE(l->database, database);
    // What messages show reads back as the same place.
    const std::optional<ArchiveLocation> again = ParseArchiveLocation(l->shown(), &why);
    QVERIFY2(again, qPrintable(why));
    QVERIFY(again->host == host && again->database == database && again->user == user);
    QCOMPARE(again->parameters, l->parameters);
}

void TestArchiveText::registerRowsAndCsv()
{
    ArchiveEntry later;
    later.number = QStringLiteral("5/12");
    later.concluded = QDate(2012, 5, 2);
    later.owner = QStringLiteral("Ткаченко; Олег \"мл.\"");
    later.vehicle = QStringLiteral("ВАЗ 2107");
    later.year = 2001;
    later.vin = QStringLiteral("XTA21070012345678");
    later.plate = QStringLiteral("АА 0001 АА");
    later.kind = ConclusionKind::LossOfValue;
    later.lossValue = 1234.5;
    later.marketValue = 50000;
    later.experts = QStringLiteral("Петров П.П.");
    ArchiveEntry earlier = later;
    earlier.number = QStringLiteral("1/12");
    earlier.concluded = QDate(2012, 1, 9);
    earlier.owner = QStringLiteral("Лысенко");
    earlier.kind = ConclusionKind::MarketValue;
    earlier.plate.clear();
    ArchiveEntry damaged;
    damaged.damaged = true;

    earlier.requester = QStringLiteral("Шевченківський районний суд");
    // Two more of the later one's day, whose numbers order by their numeric parts, not as text.
    ArchiveEntry ninth = later;
    ninth.number = QStringLiteral("9/12");
    ArchiveEntry tenth = later;
    tenth.number = QStringLiteral("10/12");
    // Issued twice: the register shows the last version and its date of issue.
    const QString sha(64, u'a');
    tenth.issued =
        QStringLiteral("1\t2012-05-03T09:00:00Z\t%1\t%1\ta.pdf\n2\t2012-05-20T09:00:00Z\t%1\t%1\tb.pdf").arg(sha);

    const RegisterTable table = BuildRegister({later, tenth, damaged, ninth, earlier});
    QCOMPARE(table.rows.size(), 4);
    QCOMPARE(table.headers[kRegisterRequesterColumn], QStringLiteral("Заказчик"));
    QCOMPARE(table.rows[0], (QStringList{"1", "1/12", "09.01.2012", "Лысенко", "Шевченківський районний суд",
                                         "ВАЗ 2107, 2001", "XTA21070012345678", "С", "50000.00", "Петров П.П.", ""}));
    QStringList order;
    for (const QStringList& row : table.rows) {
        order.append(row[kRegisterNumberColumn]);
    }
    QCOMPARE(order, (QStringList{"1/12", "5/12", "9/12", "10/12"}));
    QCOMPARE(table.rows[1][kRegisterKindColumn], QStringLiteral("УТС"));
    QCOMPARE(table.rows[1][kRegisterAmountColumn], QStringLiteral("1234.50"));
    QCOMPARE(table.rows[1][kRegisterIdsColumn], QStringLiteral("XTA21070012345678 / АА 0001 АА"));
    QCOMPARE(table.rows[3][kRegisterIssueColumn], QStringLiteral("2 от 20.05.2012"));

    const QByteArray csv = RegisterCsv(table);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 6); // header, four rows, the empty rest after the last CR LF
    QCOMPARE(lines[0].count(u';'), 10);
    QCOMPARE(lines[2], QStringLiteral("2;5/12;02.05.2012;\"Ткаченко; Олег \"\"мл.\"\"\";;ВАЗ 2107, 2001;"
                                      "XTA21070012345678 / АА 0001 АА;УТС;1234,50;Петров П.П.;"));
}

namespace {

// Entries from "number|dd.MM.yyyy" (a "!" before the number: a damaged file).
QList<ArchiveEntry> numbered(const QStringList& rows)
{
    QList<ArchiveEntry> entries;
    for (const QString& row : rows) {
        ArchiveEntry e;
        const QStringList parts = row.split(u'|');
        e.damaged = parts[0].startsWith(u'!');
        e.number = e.damaged ? parts[0].mid(1) : parts[0];
        e.concluded = QDate::fromString(parts[1], QStringLiteral("dd.MM.yyyy"));
        e.path = QStringLiteral("/cases/%1.exp").arg(entries.size());
        entries << e;
    }
    return entries;
}

} // namespace

void TestArchiveText::nextNumber_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("next");
    const QDate december(2011, 12, 14);
    QTest::newRow("the samples: highest of the year, its year kept")
        << QStringList{"01/08|15.08.2011", "04/11|14.10.2011", "03/11|05.10.2011", "02/08|15.08.2011"} << december
        << "05/11";
    QTest::newRow("a month suffix takes the month of the day")
        << QStringList{"07/09|20.09.2011"} << december << "08/12";
    QTest::newRow("digits by value, not by text")
        << QStringList{"9/11|01.03.2011", "10/11|02.03.2011"} << december << "11/11";
    QTest::newRow("width kept, and grown") << QStringList{"099|01.03.2011"} << december << "100";
    QTest::newRow("zero-padded") << QStringList{"09/14|01.01.2011"} << december << "10/14";
    QTest::newRow("other years and damaged files left out")
        << QStringList{"1131/10|10.11.2010", "!50/11|01.02.2011", "12/11|01.02.2011"} << december << "13/11";
    QTest::newRow("nothing of the year") << QStringList{"1131/10|10.11.2010"} << december << "";
    QTest::newRow("numbers without leading digits")
        << QStringList{"А-12|01.02.2011", "б/н|01.02.2011"} << december << "";
    QTest::newRow("too long to count on") << QStringList{"12345678901234567890|01.02.2011"} << december << "";
}

void TestArchiveText::nextNumber()
{
    QFETCH(QStringList, rows);
    QFETCH(QDate, day);
    QFETCH(QString, next);
    QCOMPARE(NextConclusionNumber(numbered(rows), day), next);
}

void TestArchiveText::filesNumbered()
{
    const QList<ArchiveEntry> entries =
        numbered({"01/08|15.08.2011", " 01/08 |15.08.2011", "!01/08|15.08.2011", "02/08|15.08.2011", "а-1|01.01.2011"});
    QCOMPARE(FilesNumbered(entries, QStringLiteral("01/08"), QString()), (QStringList{"/cases/0.exp", "/cases/1.exp"}));
    QCOMPARE(FilesNumbered(entries, QStringLiteral("01/08"), QStringLiteral("/cases/0.exp")),
             QStringList{"/cases/1.exp"});
    QCOMPARE(FilesNumbered(entries, QStringLiteral("А-1"), QString()), QStringList{"/cases/4.exp"});
    QVERIFY(FilesNumbered(entries, QStringLiteral("  "), QString()).isEmpty());
}

QTEST_GUILESS_MAIN(TestArchiveText)
#include "tst_archive_text.moc"
