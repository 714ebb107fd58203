// The archive's pieces without a database: the folding of the search text, the archive's location (a file or a
// PostgreSQL URI, never with a password), the register's rows and its CSV.
#include "archive/archive_location.h"
#include "archive/archive_register.h"
#include "archive/archive_text.h"

#include <QtTest>

using namespace qvx;

class TestArchiveText : public QObject {
    Q_OBJECT

private slots:
    void fold_data();
    void fold();
    void location_data();
    void location();
    void registerRowsAndCsv();
};

void TestArchiveText::fold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("Cyrillic capitals") << "СЕМЁНОВ Пётр"
                                       << "семенов петр";
    QTest::newRow("Ukrainian letters stay") << "ҐЕДЗЬ Їжак Євген Іра"
                                            << "ґедзь їжак євген іра";
    QTest::newRow("Latin and digits") << "JTNBE40K403012345"
                                      << "jtnbe40k403012345";
    QTest::newRow("blanks run together") << "  АХ \t 1234\nВЕ "
                                         << "ах 1234 ве";
}

void TestArchiveText::fold()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(FoldForSearch(text), folded);
    QCOMPARE(CompactForSearch(QStringLiteral("АА 12-34/ВВ")), QStringLiteral("аа1234вв"));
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
    QVERIFY(again && again->host == host && again->database == database && again->user == user);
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

    const RegisterTable table = BuildRegister({later, damaged, earlier});
    QCOMPARE(table.rows.size(), 2);
    QCOMPARE(table.rows[0], (QStringList{"1", "1/12", "09.01.2012", "Лысенко", "ВАЗ 2107, 2001", "XTA21070012345678",
                                         "С", "50000.00", "Петров П.П."}));
    QCOMPARE(table.rows[1][6], QStringLiteral("УТС"));
    QCOMPARE(table.rows[1][kRegisterAmountColumn], QStringLiteral("1234.50"));
    QCOMPARE(table.rows[1][5], QStringLiteral("XTA21070012345678 / АА 0001 АА"));

    const QByteArray csv = RegisterCsv(table);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 4); // header, two rows, the empty rest after the last CR LF
    QCOMPARE(lines[0].count(u';'), 8);
    QCOMPARE(lines[2], QStringLiteral("2;5/12;02.05.2012;\"Ткаченко; Олег \"\"мл.\"\"\";ВАЗ 2107, 2001;"
                                      "XTA21070012345678 / АА 0001 АА;УТС;1234,50;Петров П.П."));
}

QTEST_GUILESS_MAIN(TestArchiveText)
#include "tst_archive_text.moc"
