// The case archive's index against a real SQLite file and a real PostgreSQL server the test starts: indexing,
// incremental re-indexing, damaged files, search by any fragment with Cyrillic folding, filters, the schema
// version, a corrupt file, two programs sharing the index, a server that is down.
#include "archive/case_index.h"

#include "archive_fixture.h"
#include "pg_server.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;
using namespace qvx::test;

class TestCaseIndex : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data();
    void initTestCase();
    void init();

    void searchFindsAnyFragment_data();
    void searchFindsAnyFragment();
    void filters_data();
    void filters();
    void reindexReadsOnlyChangedFiles();
    void damagedFilesAreListedWithTheirReason();
    void saveUpdatesItsRow();
    void otherSchemaVersions();
    void twoProgramsShareTheIndex();
    void corruptFileIsPutAsideAndRebuilt();
    void serverDownIsAClearFailure();
    void missingFolderIsAProblemNotAFailure();

private:
    bool postgres() const;
    ArchiveLocation location() const;
    QStringList numbers(const ArchiveQuery& query);

    QTemporaryDir m_dir;
    QString m_folder;
    PostgresServer m_server;
    QString m_sqliteFile;
    int m_run = 0;
};

void TestCaseIndex::initTestCase_data()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

void TestCaseIndex::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (!m_server.start()) {
        qWarning("PostgreSQL server not started: %s", qPrintable(m_server.errorString()));
    }
}

bool TestCaseIndex::postgres() const
{
    QFETCH_GLOBAL(QString, backend);
    return backend == u"postgresql";
}

ArchiveLocation TestCaseIndex::location() const
{
    if (postgres()) {
        return m_server.location();
    }
    ArchiveLocation l;
    l.file = m_sqliteFile;
    return l;
}

void TestCaseIndex::init()
{
    if (postgres()) {
        if (!m_server.isRunning()) {
            if (peersRequired()) {
                QFAIL(qPrintable(QStringLiteral("PostgreSQL server did not start: ") + m_server.errorString()));
            }
            QSKIP("no PostgreSQL server (scripts/deps installs postgresql)");
        }
        // Each test starts from an empty database.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("reset"));
            db.setHostName(m_server.socketDir());
            db.setUserName(m_server.location().user);
            db.setDatabaseName(QStringLiteral("postgres"));
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SET client_min_messages TO warning")));
            QVERIFY(q.exec(QStringLiteral("DROP TABLE IF EXISTS cases")));
            QVERIFY(q.exec(QStringLiteral("DROP TABLE IF EXISTS archive_meta")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("reset"));
    }
    m_sqliteFile = m_dir.filePath(QStringLiteral("index-%1/archive.sqlite").arg(++m_run));
    m_folder = m_dir.filePath(QStringLiteral("cases-%1").arg(m_run));
    QVERIFY(writeArchiveFixture(m_folder));
}

QStringList TestCaseIndex::numbers(const ArchiveQuery& query)
{
    CaseIndex index;
    if (!index.open(location())) {
        return {QStringLiteral("open failed: ") + index.errorString()};
    }
    IndexStats stats;
    if (index.count() == 0 && !index.indexFolders({m_folder}, fixtureReading(), &stats)) {
        return {QStringLiteral("index failed: ") + index.errorString()};
    }
    const std::optional<QList<ArchiveEntry>> rows = index.search(query);
    if (!rows) {
        return {QStringLiteral("search failed: ") + index.errorString()};
    }
    QStringList found;
    for (const ArchiveEntry& e : *rows) {
        found.append(e.damaged ? QStringLiteral("damaged") : e.number);
    }
    return found;
}

void TestCaseIndex::searchFindsAnyFragment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // newest first
    const QStringList first{QStringLiteral("01/08")};
    const QStringList second{QStringLiteral("2/11")};
    QTest::newRow("VIN fragment in two cases") << "12345" << QStringList{"2/11", "01/08"};
    QTest::newRow("VIN tail, lower case") << "k403012" << first;
    QTest::newRow("owner with е for ё") << "семенов" << first;
    QTest::newRow("owner in capitals with Ё") << "СЕМЁН" << first;
    QTest::newRow("plate without blanks") << "1234ве" << first;
    QTest::newRow("plate as typed, two words") << "ах 1234" << first;
    QTest::newRow("ґ is itself") << "ґудзь" << second;
    QTest::newRow("г does not find ґ") << "гудзь" << QStringList();
    QTest::newRow("є in a name") << "ЄВГЕН" << second;
    QTest::newRow("make") << "camry" << first;
    QTest::newRow("number with a slash") << "2/11" << second;
    QTest::newRow("plate in parts, side by side") << "Ах 12" << first;
    QTest::newRow("plate in parts, run together") << "ах 1 2" << first;
    QTest::newRow("short parts apart do not match") << "ах ве" << QStringList();
    QTest::newRow("two letters") << "ва" << QStringList{"2/11", "17"};
    QTest::newRow("one letter of a name and a word") << "о иванов" << QStringList{"17"};
    QTest::newRow("conclusion date") << "15.08.2011" << first;
    QTest::newRow("a quote and a percent are text") << "\"%" << QStringList();
    QTest::newRow("nothing matches") << "ничего" << QStringList();
    QTest::newRow("empty finds all, damaged last") << "" << QStringList{"2/11", "01/08", "17", "damaged"};
    QTest::newRow("the damaged file by its name") << "broken" << QStringList{"damaged"};
}

void TestCaseIndex::searchFindsAnyFragment()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    ArchiveQuery query;
    query.text = text;
    QCOMPARE(numbers(query), expected);
}

void TestCaseIndex::filters_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("kind"); // -1 any, 0 market value, 1 loss of value
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("from a date, inclusive") << QDate(2011, 8, 15) << QDate() << -1 << QStringList{"2/11", "01/08"};
    QTest::newRow("to a date, inclusive") << QDate() << QDate(2011, 8, 15) << -1 << QStringList{"01/08", "17"};
    QTest::newRow("one year") << QDate(2012, 1, 1) << QDate(2012, 12, 31) << -1 << QStringList{"2/11"};
    QTest::newRow("market value") << QDate() << QDate() << 0 << QStringList{"01/08", "17"};
    QTest::newRow("loss of value") << QDate() << QDate() << 1 << QStringList{"2/11"};
    QTest::newRow("nothing in range") << QDate(2020, 1, 1) << QDate() << -1 << QStringList();
}

void TestCaseIndex::filters()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, kind);
    QFETCH(QStringList, expected);
    ArchiveQuery query;
    query.from = from;
    query.to = to;
    if (kind >= 0) {
        query.kind = static_cast<ConclusionKind>(kind);
    }
    QCOMPARE(numbers(query), expected);
}

namespace {

// The bytes of every file under a folder: the archive never writes a case file.
QByteArray folderDigest(const QString& folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        files.append(it.next());
    }
    files.sort();
    for (const QString& f : files) {
        hash.addData(f.toUtf8());
        hash.addData(readFile(f));
    }
    return hash.result();
}

QString statsText(const IndexStats& s)
{
    return QStringLiteral("indexed %1, unchanged %2, removed %3, damaged %4")
        .arg(s.indexed)
        .arg(s.unchanged)
        .arg(s.removed)
        .arg(s.damaged);
}

} // namespace

void TestCaseIndex::reindexReadsOnlyChangedFiles()
{
    const QByteArray before = folderDigest(m_folder);
    CaseIndex index;
    QVERIFY2(index.open(location()), qPrintable(index.errorString()));
    IndexStats stats;
    QVERIFY2(index.indexFolders({m_folder}, fixtureReading(), &stats), qPrintable(index.errorString()));
    QCOMPARE(statsText(stats), QStringLiteral("indexed 3, unchanged 0, removed 0, damaged 1"));
    QCOMPARE(folderDigest(m_folder), before);

    QVERIFY(index.indexFolders({m_folder}, fixtureReading(), &stats));
    QCOMPARE(statsText(stats), QStringLiteral("indexed 0, unchanged 3, removed 0, damaged 1"));

    // One case rewritten with another owner (and so another size), one deleted, one added.
    FixtureCase changed = fixtureCases()[0];
    changed.owner = QStringLiteral("Коваленко Ирина Олеговна");
    QVERIFY(writeFixtureCase(m_folder, changed));
    QVERIFY(QFile::remove(QDir(m_folder).filePath(fixtureCases()[2].file)));
    FixtureCase added = fixtureCases()[2];
    added.file = QStringLiteral("new/99.exp");
    added.number = QStringLiteral("99");
    QVERIFY(writeFixtureCase(m_folder, added));
    QVERIFY(index.indexFolders({m_folder}, fixtureReading(), &stats));
    QCOMPARE(statsText(stats), QStringLiteral("indexed 2, unchanged 1, removed 1, damaged 1"));

    ArchiveQuery query;
    query.text = QStringLiteral("коваленко");
    const auto found = index.search(query);
    QVERIFY(found && found->size() == 1);
    QCOMPARE(found->first().number, QStringLiteral("01/08"));
    query.text = QStringLiteral("семенов");
    QVERIFY(index.search(query)->isEmpty());
    QCOMPARE(index.count(), 4);

    // A folder that is gone keeps its rows and is named.
    QVERIFY(index.indexFolders({m_folder + QStringLiteral("-missing")}, fixtureReading(), &stats));
    QCOMPARE(stats.problems.size(), 1);
    QVERIFY(stats.problems.first().contains(QStringLiteral("-missing")));
    QCOMPARE(index.count(), 4);
}

void TestCaseIndex::damagedFilesAreListedWithTheirReason()
{
    CaseIndex index;
    QVERIFY(index.open(location()));
    IndexStats stats;
    QVERIFY(index.indexFolders({m_folder}, fixtureReading(), &stats));
    QCOMPARE(stats.damagedNow.size(), 1);
    QVERIFY(stats.damagedNow.first().contains(QStringLiteral("broken.exp")));
    ArchiveQuery query;
    query.text = QStringLiteral("broken");
    const auto found = index.search(query);
    QVERIFY(found && found->size() == 1);
    const ArchiveEntry& e = found->first();
    QVERIFY(e.damaged);
    QVERIFY(!e.reason.isEmpty());
    QVERIFY(e.path.endsWith(QStringLiteral("/broken.exp")));

    // A case written under another key does not read either.
    FixtureCase other = fixtureCases()[0];
    other.file = QStringLiteral("other-key.exp");
    QVERIFY(writeFixtureCase(m_folder, other, QStringLiteral("another key")));
    QVERIFY(index.indexFolders({m_folder}, fixtureReading(), &stats));
    QCOMPARE(statsText(stats), QStringLiteral("indexed 0, unchanged 3, removed 0, damaged 2"));
}

void TestCaseIndex::saveUpdatesItsRow()
{
    CaseIndex index;
    QVERIFY(index.open(location()));
    IndexStats stats;
    QVERIFY(index.indexFolders({m_folder}, fixtureReading(), &stats));

    FixtureCase saved = fixtureCases()[1];
    saved.owner = QStringLiteral("Шевчук Ярослав");
    saved.value = 7000;
    QVERIFY(writeFixtureCase(m_folder, saved));
    QVERIFY(index.updateFile(QDir(m_folder).filePath(saved.file), fixtureReading()));
    ArchiveQuery query;
    query.text = QStringLiteral("шевчук");
    auto found = index.search(query);
    QVERIFY(found && found->size() == 1);
    QCOMPARE(found->first().lossValue, 7000.0);
    QCOMPARE(found->first().kind, ConclusionKind::LossOfValue);
    QCOMPARE(found->first().concluded, saved.concluded);
    QCOMPARE(index.count(), 4);

    // A file saved elsewhere gets a row; a file gone loses its row.
    FixtureCase elsewhere = fixtureCases()[0];
    elsewhere.file = QStringLiteral("elsewhere.exp");
    QVERIFY(writeFixtureCase(m_dir.filePath(QStringLiteral("other-%1").arg(m_run)), elsewhere));
    const QString path = m_dir.filePath(QStringLiteral("other-%1/elsewhere.exp").arg(m_run));
    QVERIFY(index.updateFile(path, fixtureReading()));
    QCOMPARE(index.count(), 5);
    QVERIFY(QFile::remove(path));
    QVERIFY(index.updateFile(path, fixtureReading()));
    QCOMPARE(index.count(), 4);
}

void TestCaseIndex::otherSchemaVersions()
{
    {
        CaseIndex index;
        QVERIFY(index.open(location()));
        IndexStats stats;
        QVERIFY(index.indexFolders({m_folder}, fixtureReading(), &stats));
        QCOMPARE(index.count(), 4);
    }
    const auto setVersion = [this](int version) {
        CaseIndex index;
        QVERIFY(index.open(location()));
        // Through a connection of the test's own.
        QSqlDatabase db = postgres() ? QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("meta"))
                                     : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("meta"));
        if (postgres()) {
            db.setHostName(m_server.socketDir());
            db.setUserName(m_server.location().user);
            db.setDatabaseName(QStringLiteral("postgres"));
        } else {
            db.setDatabaseName(m_sqliteFile);
        }
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("UPDATE archive_meta SET value = '%1' WHERE name = 'schema'").arg(version)));
        q.finish();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("meta"));
    };
    // An older layout is made anew (and filled again from the case files).
    setVersion(0);
    {
        CaseIndex index;
        QVERIFY(index.open(location()));
        QCOMPARE(index.count(), 0);
    }
    // A newer one is left alone, with a clear message.
    setVersion(CaseIndex::kSchemaVersion + 1);
    CaseIndex index;
    QVERIFY(!index.open(location()));
    QVERIFY(index.errorString().contains(QStringLiteral("более новой версией")));
}

void TestCaseIndex::twoProgramsShareTheIndex()
{
    CaseIndex first;
    CaseIndex second;
    QVERIFY(first.open(location()));
    QVERIFY(second.open(location()));
    IndexStats stats;
    QVERIFY(first.indexFolders({m_folder}, fixtureReading(), &stats));
    ArchiveQuery query;
    query.text = QStringLiteral("camry");
    QCOMPARE(second.search(query)->size(), 1);
    // The second writes while the first still reads.
    FixtureCase saved = fixtureCases()[0];
    saved.owner = QStringLiteral("Бондаренко");
    QVERIFY(writeFixtureCase(m_folder, saved));
    QVERIFY(second.updateFile(QDir(m_folder).filePath(saved.file), fixtureReading()));
    query.text = QStringLiteral("бондаренко");
    QCOMPARE(first.search(query)->size(), 1);
    if (!postgres()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mode"));
        db.setDatabaseName(m_sqliteFile);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
        q.finish();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("mode"));
    }
}

void TestCaseIndex::corruptFileIsPutAsideAndRebuilt()
{
    if (postgres()) {
        QSKIP("a file of the user's: SQLite only");
    }
    const QByteArray garbage = randomBytes(8192, 28);
    QDir().mkpath(QFileInfo(m_sqliteFile).absolutePath());
    writeFile(m_sqliteFile, garbage);
    CaseIndex index;
    QVERIFY2(index.open(location()), qPrintable(index.errorString()));
    QVERIFY(index.notice().contains(QStringLiteral("поврежден")));
    const QStringList aside = QDir(QFileInfo(m_sqliteFile).absolutePath())
                                  .entryList({QStringLiteral("archive.sqlite.damaged-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readFile(QFileInfo(m_sqliteFile).absolutePath() + u'/' + aside.first()), garbage);
    IndexStats stats;
    QVERIFY(index.indexFolders({m_folder}, fixtureReading(), &stats));
    QCOMPARE(index.count(), 4);
}

void TestCaseIndex::serverDownIsAClearFailure()
{
    if (!postgres()) {
        QSKIP("a server: PostgreSQL only");
    }
    QTemporaryDir nowhere;
    ArchiveLocation down = m_server.location();
    down.host = nowhere.path();
    CaseIndex index;
    QVERIFY(!index.open(down));
    QVERIFY2(index.errorString().startsWith(QStringLiteral("Не удается подключиться к архиву postgresql://")),
             qPrintable(index.errorString()));
    QVERIFY(!index.isOpen());

    // A login the server does not know: refused with the server's reason.
    ArchiveLocation stranger = m_server.location();
    stranger.user = QStringLiteral("no_such_expert");
    QVERIFY(!index.open(stranger));
    QVERIFY2(
        index.errorString().startsWith(QStringLiteral("Не удается подключиться к архиву postgresql://no_such_expert@")),
        qPrintable(index.errorString()));
    QVERIFY2(index.errorString().contains(QStringLiteral("no_such_expert")), qPrintable(index.errorString()));
}

void TestCaseIndex::missingFolderIsAProblemNotAFailure()
{
    CaseIndex index;
    QVERIFY(index.open(location()));
    IndexStats stats;
    const QString missing = m_dir.filePath(QStringLiteral("gone"));
    QVERIFY(index.indexFolders({missing, m_folder}, fixtureReading(), &stats));
    QCOMPARE(stats.problems,
             QStringList{QStringLiteral("Папка «%1» не найдена.").arg(QDir::toNativeSeparators(missing))});
    QCOMPARE(stats.indexed, 3);
}

QTEST_GUILESS_MAIN(TestCaseIndex)
#include "tst_case_index.moc"
