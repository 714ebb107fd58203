// The case archive's index against a real SQLite file and a real PostgreSQL server the test starts: indexing,
// incremental re-indexing, damaged files, search by any fragment with Cyrillic folding, filters, the schema
// version, a corrupt file, two programs sharing the index, a server that is down.
#include "archive/case_index.h"

#include "app/startup_data.h"
#include "archive/archive_text.h"
#include "archive_fixture.h"
#include "case/case_file.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "valuation/market_value.h"
#include "pg_server.h"
#include "support/test_support.h"
#include "text/dates.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#include <csignal>

using namespace qvx;
using namespace qvx::test;

class TestCaseIndex : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data();
    void initTestCase();
    void init();

    void searchFindsWhatIsTyped_data();
    void searchFindsWhatIsTyped();
    void searchFindsAnyFragment_data();
    void searchFindsAnyFragment();
    void overlongSearchIsRefused();
    void filters_data();
    void filters();
    void reindexReadsOnlyChangedFiles();
    void damagedFilesAreListedWithTheirReason();
    void saveUpdatesItsRow();
    void otherSchemaVersions();
    void twoProgramsShareTheIndex();
    void foreignFilesAreLeftAlone_data();
    void foreignFilesAreLeftAlone();
    void damagedIndexIsCheckedAfterAnUncleanClose();
    void checkFindsWhatOpeningDoesNot();
    void damagedRowsAreReadAgain();
    void writersWaitTheirTurn();
    void walLeftByAKilledIndexerIsRead();
    void serverDownIsAClearFailure();
    void serverThatStopsAnsweringIsTold();
    void indexedValuesAreTheCaseReadersValues();
    void databaseErrorsInTheUsersLanguage();
    void missingFolderIsAProblemNotAFailure();
    void offersOfEarlierCasesAreFound();

private:
    bool postgres() const;
    ArchiveLocation location() const;
    QStringList numbers(const ArchiveQuery& query, const QString& folder = QString());

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_searchArchive;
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
    m_searchArchive = m_dir.filePath(QStringLiteral("search-archive"));
    QVERIFY(writeSearchArchive(m_searchArchive));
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
            QVERIFY(q.exec(QStringLiteral("DROP TABLE IF EXISTS offers")));
            QVERIFY(q.exec(QStringLiteral("DROP TABLE IF EXISTS archive_meta")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("reset"));
    }
    m_sqliteFile = m_dir.filePath(QStringLiteral("index-%1/archive.sqlite").arg(++m_run));
    m_folder = m_dir.filePath(QStringLiteral("cases-%1").arg(m_run));
    QVERIFY(writeArchiveFixture(m_folder));
}

QStringList TestCaseIndex::numbers(const ArchiveQuery& query, const QString& folder)
{
    CaseIndex index;
    if (!index.open(location())) {
        return {QStringLiteral("open failed: ") + index.errorString()};
    }
    IndexStats stats;
    if (index.count() == 0 && !index.indexFolders({folder.isEmpty() ? m_folder : folder}, fixtureReading(), &stats)) {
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

void TestCaseIndex::searchFindsWhatIsTyped_data()
{
    // Over the search archive; the numbers newest first, within a day the higher number first.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    const QStringList all{"2/11", "1000/11", "1662/11", "1131/11", "901/11", "9/05", "01/08", "17"};
    const QStringList dem{"901/11"};
    QTest::newRow("plate in Latin look-alikes") << "AT9593OA" << dem;
    QTest::newRow("plate as written") << "АТ 9593 ОА" << dem;
    QTest::newRow("plate run together, lower case") << "ат9593оа" << dem;
    QTest::newRow("Latin plate in Cyrillic") << "КА5555МК" << QStringList{"1131/11"};
    QTest::newRow("Latin plate, its start") << "ka 5555" << QStringList{"1131/11"};
    QTest::newRow("apostrophe '") << "дем'яненко" << dem;
    QTest::newRow("apostrophe ʼ") << "демʼяненко" << dem;
    QTest::newRow("apostrophe `") << "Дем`яненко" << dem;
    QTest::newRow("number with №") << "№ 901/11" << dem;
    QTest::newRow("number") << "901/11" << dem;
    QTest::newRow("number without its slash") << "90111" << dem;
    QTest::newRow("model run together") << "ваз2107" << QStringList{"2/11", "901/11"};
    QTest::newRow("model with a dash") << "ВАЗ-2107" << QStringList{"2/11", "901/11"};
    QTest::newRow("plate start, not a patronymic or a VIN") << "ВН 1234" << QStringList{"1662/11"};
    QTest::newRow("plate start, not across two fields") << "ВН 12" << QStringList{"1662/11"};
    QTest::newRow("a whole plate finds its case") << "АХ 1234 ВЕ" << QStringList{"01/08"};
    QTest::newRow("a whole VIN finds its case") << "XTA21070012345678" << QStringList{"2/11"};
    QTest::newRow("five digits inside VINs") << "12345" << QStringList{"2/11", "1131/11", "01/08"};
    QTest::newRow("VIN tail, lower case") << "k403012" << QStringList{"01/08"};
    QTest::newRow("the requester, a court") << "шевченківський суд" << dem;
    QTest::newRow("the requester in quotes") << "оранта" << QStringList{"2/11"};
    QTest::newRow("owner with е for ё") << "семенов" << QStringList{"01/08"};
    QTest::newRow("owner in capitals with Ё") << "СЕМЁН" << QStringList{"01/08"};
    QTest::newRow("the end of a word is no start") << "вна" << QStringList();
    QTest::newRow("a patronymic") << "ивановна" << QStringList{"1131/11"};
    QTest::newRow("_ is that character") << "авто_сервіс" << QStringList{"9/05"};
    QTest::newRow("two words where a dash stood") << "авто сервіс" << QStringList{"1000/11"};
    QTest::newRow("% is that character") << "100%" << QStringList{"9/05"};
    QTest::newRow("ґ is itself") << "ґудзь" << QStringList{"2/11"};
    QTest::newRow("г does not find ґ") << "гудзь" << QStringList();
    QTest::newRow("conclusion date") << "15.08.2011" << QStringList{"01/08"};
    QTest::newRow("short parts apart do not match") << "ах ве" << QStringList();
    QTest::newRow("plate in parts, run together") << "ах 1 2" << QStringList{"01/08"};
    QTest::newRow("empty finds all") << "" << all;
    QTest::newRow("a quote alone is no word") << "\"" << all;
    QTest::newRow("a backslash alone is no word") << "\\" << all;
    QTest::newRow("a star") << "*" << QStringList();
    QTest::newRow("FTS NEAR(") << "NEAR(" << QStringList();
    QTest::newRow("FTS OR") << "OR" << QStringList();
    QTest::newRow("SQL") << "'; DROP TABLE cases; --" << QStringList();
    QTest::newRow("% alone") << "%" << QStringList();
    QTest::newRow("_ alone") << "_" << QStringList();
    QTest::newRow("a NUL between words") << QStringLiteral("семенов") + QChar(0) + QStringLiteral("петр")
                                         << QStringList{"01/08"};
}

void TestCaseIndex::searchFindsWhatIsTyped()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    ArchiveQuery query;
    query.text = text;
    QCOMPARE(numbers(query, m_searchArchive), expected);
    // Whatever was typed, the rows are all there afterwards.
    query.text.clear();
    QCOMPARE(numbers(query, m_searchArchive).size(), 8);
}

void TestCaseIndex::overlongSearchIsRefused()
{
    ArchiveQuery query;
    query.text = QString(100 * 1024, u'а');
    CaseIndex index;
    QVERIFY(index.open(location()));
    QVERIFY(!index.search(query));
    QVERIFY2(index.errorString().contains(QStringLiteral("Строка поиска длиннее")), qPrintable(index.errorString()));
    query.text = QString(kMaxSearchLength, u'а');
    QVERIFY2(index.search(query), qPrintable(index.errorString()));
}

void TestCaseIndex::searchFindsAnyFragment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // newest first
    const QStringList first{QStringLiteral("01/08")};
    const QStringList second{QStringLiteral("2/11")};
    QTest::newRow("plate without blanks") << "1234ве" << QStringList();
    QTest::newRow("plate as typed, two words") << "ах 1234" << first;
    QTest::newRow("є in a name") << "ЄВГЕН" << second;
    QTest::newRow("make") << "camry" << first;
    QTest::newRow("number with a slash") << "2/11" << second;
    QTest::newRow("plate in parts, side by side") << "Ах 12" << first;
    QTest::newRow("one letter of a name and a word") << "о иванов" << QStringList{"17"};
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

void TestCaseIndex::foreignFilesAreLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("random bytes") << "garbage"
                                  << "не является архивом";
    QTest::newRow("another program's database") << "database"
                                                << "не является архивом";
    QTest::newRow("a folder") << "folder"
                              << "это папка";
}

void TestCaseIndex::foreignFilesAreLeftAlone()
{
    if (postgres()) {
        QSKIP("a file of the user's: SQLite only");
    }
    QFETCH(QString, kind);
    QFETCH(QString, said);
    const QString folder = QFileInfo(m_sqliteFile).absolutePath();
    QDir().mkpath(folder);
    if (kind == u"garbage") {
        writeFile(m_sqliteFile, randomBytes(8192, 28));
    } else if (kind == u"database") {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            db.setDatabaseName(m_sqliteFile);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE accounts (id INTEGER PRIMARY KEY, owner TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO accounts (owner) VALUES ('Семёнов')")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    } else {
        QVERIFY(QDir().mkpath(m_sqliteFile));
    }
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QByteArray bytes = kind == u"folder" ? QByteArray() : readFile(m_sqliteFile);
    for (const CaseIndex::Access access : {CaseIndex::Access::Create, CaseIndex::Access::Existing}) {
        CaseIndex index;
        QVERIFY(!index.open(location(), access));
        QVERIFY2(index.errorString().contains(said), qPrintable(index.errorString()));
    }
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    if (kind != u"folder") {
        QCOMPARE(readFile(m_sqliteFile), bytes);
    }
}

namespace {

// Overwrites the last page of a SQLite file (4096 bytes) with random bytes.
void damageLastPage(const QString& file)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.size() > 3 * 4096);
    QVERIFY(f.seek(f.size() - 4096));
    QCOMPARE(f.write(randomBytes(4096, 7)), qint64(4096));
}

} // namespace

void TestCaseIndex::damagedIndexIsCheckedAfterAnUncleanClose()
{
    if (postgres()) {
        QSKIP("SQLite's own check of its file");
    }
    {
        CaseIndex index;
        QVERIFY(index.open(location()));
        IndexStats stats;
        QVERIFY(index.indexFolders({m_searchArchive}, fixtureReading(), &stats));
    }
    QVERIFY(!QFileInfo::exists(m_sqliteFile + QStringLiteral("-wal")));
    damageLastPage(m_sqliteFile);
    const QString folder = QFileInfo(m_sqliteFile).absolutePath();
    const auto aside = [&] {
        return QDir(folder).entryList({QStringLiteral("archive.sqlite.damaged-*")}, QDir::Files);
    };
    // Closed as it should be: the next opening does not check the whole file.
    {
        CaseIndex index;
        QVERIFY2(index.open(location(), CaseIndex::Access::Existing), qPrintable(index.errorString()));
        QCOMPARE(index.notice(), QString());
        QVERIFY(!index.awaitingIndexing());
    }
    QVERIFY(aside().isEmpty());
    // A program that had it open was killed: its mark is left, and the next opening checks and starts anew.
    writeFile(m_sqliteFile + QStringLiteral(".open-killed"), QByteArray());
    CaseIndex index;
    QVERIFY2(index.open(location(), CaseIndex::Access::Existing), qPrintable(index.errorString()));
    QVERIFY2(index.notice().contains(QStringLiteral("поврежден")), qPrintable(index.notice()));
    QCOMPARE(aside().size(), 1);
    QVERIFY(!QFileInfo::exists(m_sqliteFile + QStringLiteral(".open-killed")));
    // Made anew from nothing: it says so until an indexing run fills it.
    QVERIFY(index.awaitingIndexing());
    QCOMPARE(index.count(), 0);
    IndexStats stats;
    QVERIFY(index.indexFolders({m_searchArchive}, fixtureReading(), &stats));
    QVERIFY(!index.awaitingIndexing());
    QCOMPARE(index.count(), 8);
}

void TestCaseIndex::checkFindsWhatOpeningDoesNot()
{
    if (postgres()) {
        QSKIP("SQLite's own check of its file");
    }
    {
        CaseIndex index;
        QVERIFY(index.open(location()));
        IndexStats stats;
        QVERIFY(index.indexFolders({m_searchArchive}, fixtureReading(), &stats));
        IndexCheck report;
        QVERIFY(index.check(&report));
        QVERIFY(!report.rebuilt && !report.fullTextRebuilt);
        QCOMPARE(report.rows, 8);
        QCOMPARE(report.repaired, 0);
    }
    damageLastPage(m_sqliteFile);
    CaseIndex index;
    QVERIFY(index.open(location(), CaseIndex::Access::Existing));
    IndexCheck report;
    QVERIFY2(index.check(&report), qPrintable(index.errorString()));
    QVERIFY(report.rebuilt);
    QVERIFY(!report.integrity.isEmpty());
    QVERIFY(index.awaitingIndexing());
    QCOMPARE(index.count(), 0);
}

namespace {

// Runs statements on the index through a connection of the test's own.
bool rawSql(const ArchiveLocation& l, const QStringList& statements)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            l.kind == ArchiveLocation::Kind::Postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
            QStringLiteral("raw"));
        if (l.kind == ArchiveLocation::Kind::Postgres) {
            db.setHostName(l.host);
            db.setUserName(l.user);
            db.setDatabaseName(l.database);
        } else {
            db.setDatabaseName(l.file);
        }
        ok = db.open();
        QSqlQuery q(db);
        for (const QString& sql : statements) {
            if (ok && !q.exec(sql)) {
                qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
                ok = false;
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return ok;
}

} // namespace

void TestCaseIndex::damagedRowsAreReadAgain()
{
    CaseIndex index;
    index.setReading(fixtureReading);
    QVERIFY(index.open(location()));
    IndexStats stats;
    QVERIFY(index.indexFolders({m_searchArchive}, fixtureReading(), &stats));
    // Values changed inside rows (the checksum left as it was): an owner, the search text, a path.
    QVERIFY(rawSql(location(), {QStringLiteral("UPDATE cases SET owner = 'Гарбл Пётр' WHERE number = '01/08'"),
                                QStringLiteral("UPDATE cases SET folded = folded || ' шевчук' WHERE number = '2/11'"),
                                QStringLiteral("UPDATE cases SET path = path || 'x' WHERE number = '17'")}));
    ArchiveQuery query;
    query.text = QStringLiteral("семенов");
    auto found = index.search(query);
    QVERIFY(found && found->size() == 1);
    QCOMPARE(found->first().owner, QStringLiteral("Семёнов Пётр Ильич"));
    query.text = QStringLiteral("шевчук");
    found = index.search(query);
    QVERIFY(found);
    QCOMPARE(found->size(), 0);
    query.text = QStringLiteral("caddy");
    found = index.search(query);
    QVERIFY(found && found->size() == 1);
    QVERIFY(found->first().damaged);
    QVERIFY(found->first().path.endsWith(QStringLiteral("03.EXPx")));
    // The rows as the files say; the case of the changed path is indexed again, once.
    IndexCheck report;
    QVERIFY(index.check(&report));
    QCOMPARE(report.repaired, 0);
    QCOMPARE(index.count(), 7);
    QVERIFY(index.indexFolders({m_searchArchive}, fixtureReading(), &stats));
    QCOMPARE(statsText(stats), QStringLiteral("indexed 1, unchanged 7, removed 0, damaged 0"));
    QCOMPARE(index.count(), 8);
    query.text = QStringLiteral("caddy");
    found = index.search(query);
    QVERIFY(found && found->size() == 1 && !found->first().damaged);

    // A re-index reads a row again whose file's size or time were damaged (which would make it take an unchanged
    // file for a changed one, or the reverse).
    QVERIFY(rawSql(location(), {QStringLiteral("UPDATE cases SET size = size + 1 WHERE number = '2/11'")}));
    QVERIFY(index.indexFolders({m_searchArchive}, fixtureReading(), &stats));
    QCOMPARE(statsText(stats), QStringLiteral("indexed 1, unchanged 7, removed 0, damaged 0"));
    QVERIFY(index.check(&report));
    QCOMPARE(report.repaired, 0);
    // A make damaged ("ВАЗ 217") is read again as soon as a search shows the row.
    QVERIFY(rawSql(location(), {QStringLiteral("UPDATE cases SET vehicle = 'ВАЗ 217' WHERE number = '2/11'")}));
    query.text = QStringLiteral("ґудзь");
    found = index.search(query);
    QVERIFY(found && found->size() == 1);
    QCOMPARE(found->first().vehicle, QStringLiteral("ВАЗ 2107"));
    QVERIFY(index.check(&report));
    QCOMPARE(report.repaired, 0);
    QVERIFY(rawSql(location(), {QStringLiteral("UPDATE cases SET plate = 'АА 0000 АА' WHERE number = '1131/11'")}));
    QVERIFY(index.check(&report));
    QCOMPARE(report.repaired, 1);
    query.text = QStringLiteral("КА5555МК");
    found = index.search(query);
    QVERIFY(found && found->size() == 1);
    QCOMPARE(found->first().plate, QStringLiteral("KA 5555 MK"));
}

void TestCaseIndex::writersWaitTheirTurn()
{
    // Two indexers making one new index at once both finish, with every case once.
    {
        CaseIndex first;
        CaseIndex second;
        bool firstOk = false;
        bool secondOk = false;
        QString why;
        std::thread other([&] {
            CaseIndex index;
            IndexStats stats;
            secondOk = index.open(location()) && index.indexFolders({m_searchArchive}, fixtureReading(), &stats);
            if (!secondOk) {
                why = index.errorString();
            }
        });
        IndexStats stats;
        firstOk = first.open(location()) && first.indexFolders({m_searchArchive}, fixtureReading(), &stats);
        other.join();
        QVERIFY2(firstOk, qPrintable(first.errorString()));
        QVERIFY2(secondOk, qPrintable(why));
        QCOMPARE(first.count(), 8);
    }
    if (postgres()) {
        return;
    }
    // Another program holds a write transaction and writes: a save's row waits for it instead of failing.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
    db.setDatabaseName(m_sqliteFile);
    QVERIFY(db.open());
    {
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(q.exec(QStringLiteral("UPDATE archive_meta SET value = value WHERE name = 'state'")));
    }
    CaseIndex index;
    QVERIFY(index.open(location()));
    // The reading begins before the other commits.
    ArchiveQuery query;
    QCOMPARE(index.search(query)->size(), 8);
    QTimer::singleShot(300, [&db] { QSqlQuery(db).exec(QStringLiteral("COMMIT")); });
    FixtureCase saved = searchArchiveCases()[0];
    saved.owner = QStringLiteral("Бондаренко");
    QVERIFY(writeFixtureCase(m_searchArchive, saved));
    bool updated = false;
    std::thread save([&] {
        CaseIndex own;
        updated = own.open(location()) && own.updateFile(QDir(m_searchArchive).filePath(saved.file), fixtureReading());
    });
    QTest::qWait(500);
    save.join();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    QVERIFY(updated);
    query.text = QStringLiteral("бондаренко");
    QCOMPARE(index.search(query)->size(), 1);
    // The test's own writes leave the search archive as it was.
    QVERIFY(writeFixtureCase(m_searchArchive, searchArchiveCases()[0]));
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

void TestCaseIndex::walLeftByAKilledIndexerIsRead()
{
    if (postgres()) {
        QSKIP("SQLite's files");
    }
    // The files as an indexer killed while it had the index open leaves them: the index, its write-ahead log
    // with the rows not yet in the index file, its mark.
    const QString copy = m_dir.filePath(QStringLiteral("killed-%1/archive.sqlite").arg(m_run));
    QVERIFY(QDir().mkpath(QFileInfo(copy).absolutePath()));
    {
        CaseIndex index;
        QVERIFY(index.open(location()));
        IndexStats stats;
        QVERIFY(index.indexFolders({m_searchArchive}, fixtureReading(), &stats));
        QVERIFY(QFileInfo(m_sqliteFile + QStringLiteral("-wal")).size() > 0);
        for (const char* suffix : {"", "-wal"}) {
            QVERIFY(QFile::copy(m_sqliteFile + QLatin1StringView(suffix), copy + QLatin1StringView(suffix)));
        }
        writeFile(copy + QStringLiteral(".open-killed"), QByteArray());
    }
    ArchiveLocation killed;
    killed.file = copy;
    CaseIndex index;
    QVERIFY2(index.open(killed, CaseIndex::Access::Existing), qPrintable(index.errorString()));
    QCOMPARE(index.notice(), QString());
    QVERIFY(!index.awaitingIndexing());
    ArchiveQuery query;
    query.text = QStringLiteral("АТ 9593 ОА");
    const auto found = index.search(query);
    QVERIFY(found && found->size() == 1);
    QCOMPARE(found->first().number, QStringLiteral("901/11"));
    QCOMPARE(index.count(), 8);
}

void TestCaseIndex::serverThatStopsAnsweringIsTold()
{
    if (!postgres()) {
        QSKIP("a server: PostgreSQL only");
    }
    CaseIndex::setServerWait(std::chrono::seconds(2));
    CaseIndex index;
    QVERIFY(index.open(location()));
    // The database and the user as the server names them.
    QCOMPARE(index.connectedAs(), QStringLiteral("база «postgres», пользователь «%1»").arg(m_server.location().user));
    IndexStats stats;
    QVERIFY(index.indexFolders({m_folder}, fixtureReading(), &stats));
    // The server process of this connection stops (as SIGSTOP stops it) while the tool waits for its answer.
    qint64 backend = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("watch"));
        db.setHostName(m_server.socketDir());
        db.setUserName(m_server.location().user);
        db.setDatabaseName(QStringLiteral("postgres"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE application_name = 'quorvex'")));
        QVERIFY(q.next());
        backend = q.value(0).toLongLong();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("watch"));
    QCOMPARE(::kill(pid_t(backend), SIGSTOP), 0);
    ArchiveQuery query;
    query.text = QStringLiteral("семенов");
    // Half a minute at most; then the server goes on, so that a search still waiting ends too.
    std::atomic_bool done = false;
    std::atomic_bool late = false;
    std::thread guard([&] {
        QElapsedTimer waited;
        waited.start();
        while (!done && waited.elapsed() < 30000) {
            QThread::msleep(50);
        }
        late = !done;
        ::kill(pid_t(backend), SIGCONT);
    });
    const std::optional<QList<ArchiveEntry>> found = index.search(query);
    done = true;
    guard.join();
    const bool answered = !late;
    CaseIndex::setServerWait(std::chrono::seconds(20));
    QVERIFY(answered);
    QVERIFY(!found);
    QVERIFY2(index.errorString().contains(QStringLiteral("Сервер архива не ответил за 2 с")),
             qPrintable(index.errorString()));
}

void TestCaseIndex::indexedValuesAreTheCaseReadersValues()
{
    if (postgres()) {
        QSKIP("the reading of case files: once");
    }
    // The program's samples and the case-file fixtures of every layout generation, under the program's key: the
    // archive reads only what it shows, and reads it as the program opens the case.
    ProgramPaths::setRoots(programDir(), m_dir.filePath(QStringLiteral("user")));
    RunState run;
    QString why;
    QVERIFY2(LoadRunSettings(run.Settings, &why), qPrintable(why));
    LoadReference(run, false);
    CaseReading reading;
    reading.key = run.Settings.Keys.cases;
    reading.experts = run.Reference.ExpertTable;
    QStringList files;
    for (const QString& folder : {programDir() + QStringLiteral("/ARC"),
                                  qEnvironmentVariable("QVX_BUILT_TEST_DATA") + QStringLiteral("/cases")}) {
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.exp")}, QDir::Files)) {
            files.append(QDir(folder).filePath(name));
        }
    }
    QCOMPARE(files.size(), 14);
    const auto name = [&](int record) {
        return record > 0 && record < int(reading.experts.size())
                   ? reading.experts[std::size_t(record)].FullName.str().trimmed()
                   : QString();
    };
    int damaged = 0;
    for (const QString& file : files) {
        const ArchiveEntry e = ReadArchiveEntry(file, reading);
        CaseState c;
        QString error;
        const bool read = ReadCase(file, reading.key, false, c, nullptr, &error);
        QCOMPARE(e.damaged, !read);
        if (!read) {
            ++damaged;
            QCOMPARE(e.reason, error.replace(u'\n', u' ').trimmed());
            continue;
        }
        QCOMPARE(e.number, c.ai_AktN.str().trimmed());
        QCOMPARE(e.concluded, DateFromDays(c.ai_Sostav));
        QCOMPARE(e.owner, c.Vehicle.aiVladel.str().trimmed());
        QCOMPARE(e.requester, c.ai_Terpila.str().simplified());
        QCOMPARE(e.vehicle, c.Vehicle.aiMarka.str().trimmed());
        QCOMPARE(e.year, c.Vehicle.aiGodVyp);
        QCOMPARE(e.plate, c.Vehicle.aiGosNomer.str().trimmed());
        QCOMPARE(e.kind == ConclusionKind::LossOfValue, c.Question.aiN_Vopr != 0);
        QCOMPARE(e.marketValue, double(MarketValueOf(c).c));
        QCOMPARE(e.lossValue, double(LossOfValueOf(c).uts));
        QCOMPARE(e.question, c.Question.aiVopros.simplified());
        QStringList experts;
        for (const QString& expert : {name(c.ai_Expert + 1), name(c.Signers.SecondExpert)}) {
            if (!expert.isEmpty()) {
                experts.append(expert);
            }
        }
        QCOMPARE(e.experts, experts.join(QStringLiteral("; ")));
    }
    // The fixture with a value that does not read.
    QCOMPARE(damaged, 1);
}

void TestCaseIndex::databaseErrorsInTheUsersLanguage()
{
    CaseIndex index;
    QVERIFY(index.open(location()));
    IndexStats stats;
    QVERIFY(index.indexFolders({m_folder}, fixtureReading(), &stats));
    // Another program takes the table away: the search says so in the user's language, the database's own words
    // after it.
    QVERIFY(rawSql(location(), {QStringLiteral("DROP TABLE cases")}));
    const MessageLanguage ukrainian(true);
    ArchiveQuery query;
    query.text = QStringLiteral("семенов");
    QVERIFY(!index.search(query));
    QVERIFY2(index.errorString().startsWith(QStringLiteral("Помилка архіву: Помилка бази даних архіву. (")),
             qPrintable(index.errorString()));
    QVERIFY2(index.errorString().contains(QStringLiteral("cases")), qPrintable(index.errorString()));
    if (!postgres()) {
        // A file that is no index is refused in Ukrainian too.
        ArchiveLocation folder;
        folder.file = m_dir.path();
        QVERIFY(!index.open(folder));
        QVERIFY2(index.errorString().contains(QStringLiteral("це папка, а не файл архіву")),
                 qPrintable(index.errorString()));
    }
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

// The price record: the offers of earlier cases are found by make, model and year within the days asked for, with
// their case; a case saved without its offers, or a folder taken off, takes them out.
void TestCaseIndex::offersOfEarlierCasesAreFound()
{
    const QString folder = m_dir.filePath(QStringLiteral("offers-%1").arg(m_run));
    const QDate valued(2024, 6, 15);
    const auto writeCase = [&](const QString& file, const QString& number, const QString& vehicle, int offers) {
        CaseState c;
        c.ai_AktN = number;
        c.Vehicle.aiMarka = vehicle;
        c.Vehicle.aiGodVyp = 2016;
        c.Sources.ValuationDate = DaysFromDate(valued);
        for (int i = 0; i < offers; ++i) {
            SaleOffer o;
            o.source = QStringLiteral("auto.ria");
            o.reference = QStringLiteral("https://example.org/%1/%2").arg(number).arg(i);
            o.date = DaysFromDate(valued.addDays(-10 * i));
            o.price = 10000 + i;
            o.currency = 1;
            o.year = i == 3 ? 2015 : 2016;
            o.mileage = 100;
            o.excluded = i == 1; // left out in its case, still a fact of the market
            c.Offers.items << o;
        }
        QDir().mkpath(folder);
        return WriteCase(QDir(folder).filePath(file), c, StoredResultsOf(c), nullptr, archiveTestKey());
    };
    QVERIFY(writeCase(QStringLiteral("a.exp"), QStringLiteral("7/24"), QStringLiteral("Volkswagen Passat B6"), 12));
    QVERIFY(writeCase(QStringLiteral("b.exp"), QStringLiteral("8/24"), QStringLiteral("Volkswagen Golf"), 2));
    CaseIndex index;
    QVERIFY2(index.open(location()), qPrintable(index.errorString()));
    IndexStats stats;
    QVERIFY2(index.indexFolders({folder}, fixtureReading(), &stats), qPrintable(index.errorString()));
    OfferQuery query;
    query.make = QStringLiteral("VOLKSWAGEN");
    query.model = QStringLiteral("passat");
    query.year = 2016;
    query.today = valued;
    std::optional<QList<ArchivedOffer>> found = index.searchOffers(query);
    QVERIFY2(found, qPrintable(index.errorString()));
    // Offers 0 ... 9 are within 90 days; offer 3 is of 2015.
    QStringList references;
    for (const ArchivedOffer& a : *found) {
        references << a.offer.reference.section(u'/', -1);
        QCOMPARE(a.number, QStringLiteral("7/24"));
        QCOMPARE(a.vehicle, QStringLiteral("Volkswagen Passat B6"));
    }
    QCOMPARE(references.join(u','), QStringLiteral("0,1,2,4,5,6,7,8,9"));
    QCOMPARE(found->first().offer.currency, 1);
    QCOMPARE(found->first().offer.date, DaysFromDate(valued));
    query.days = 25;
    QCOMPARE(index.searchOffers(query)->size(), 3);
    query.model = QStringLiteral("golf");
    query.days = 90;
    QCOMPARE(index.searchOffers(query)->size(), 2);
    query.model = QStringLiteral("ssat"); // a word's start only
    QCOMPARE(index.searchOffers(query)->size(), 0);

    // Saved again without offers, the case takes its offers out of the record.
    QVERIFY(writeCase(QStringLiteral("b.exp"), QStringLiteral("8/24"), QStringLiteral("Volkswagen Golf"), 0));
    QVERIFY(index.updateFile(QDir(folder).filePath(QStringLiteral("b.exp")), fixtureReading()));
    query.model = QStringLiteral("golf");
    QCOMPARE(index.searchOffers(query)->size(), 0);
    QVERIFY(index.removeFolder(folder));
    query.model = QStringLiteral("passat");
    QCOMPARE(index.searchOffers(query)->size(), 0);
}

QTEST_GUILESS_MAIN(TestCaseIndex)
#include "tst_case_index.moc"
