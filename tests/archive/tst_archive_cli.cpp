// quorvex-cli archive: index, search and register over the program's sample cases, with a real SQLite file.
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx::test;

class TestArchiveCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void indexTwice();
    void search_data();
    void search();
    void wrongUsage_data();
    void wrongUsage();
    void registerCsvAndPdf();
    void corruptIndexIsRebuilt();

private:
    CliRun archive(const QStringList& args, const QString& db = QString());

    QTemporaryDir m_dir;
    QString m_cases;
    QString m_db;
    QProcessEnvironment m_env;
};

void TestArchiveCli::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_cases = m_dir.filePath(QStringLiteral("cases"));
    QVERIFY(QDir().mkpath(m_cases));
    const QDir arc(QDir(programDir()).filePath(QStringLiteral("ARC")));
    const QStringList samples = arc.entryList({QStringLiteral("*.exp")}, QDir::Files);
    QCOMPARE(samples.size(), 10);
    for (const QString& name : samples) {
        QVERIFY(QFile::copy(arc.filePath(name), QDir(m_cases).filePath(name)));
    }
    writeFile(QDir(m_cases).filePath(QStringLiteral("broken.exp")), "not a case");
    m_db = m_dir.filePath(QStringLiteral("archive.sqlite"));
    m_env = cliEnvironment(m_dir.filePath(QStringLiteral("home")));
    const CliRun first = archive({QStringLiteral("index"), m_cases});
    QCOMPARE(first.code, 0);
    QCOMPARE(first.outLines(), QStringList{QStringLiteral("indexed 10, unchanged 0, removed 0, damaged 1")});
    QCOMPARE(first.errLines().size(), 1);
    QVERIFY(first.errLines().first().contains(QStringLiteral("broken.exp: ")));
}

CliRun TestArchiveCli::archive(const QStringList& args, const QString& db)
{
    QStringList all{QStringLiteral("archive"), args.first(), QStringLiteral("--db"), db.isEmpty() ? m_db : db};
    all += args.mid(1);
    return runCli(all, m_env);
}

void TestArchiveCli::indexTwice()
{
    CliRun again = archive({QStringLiteral("index"), m_cases});
    QCOMPARE(again.code, 0);
    QCOMPARE(again.outLines(), QStringList{QStringLiteral("indexed 0, unchanged 10, removed 0, damaged 1")});
    // A folder that is not there is named, and the run fails.
    CliRun missing = archive({QStringLiteral("index"), m_cases, m_dir.filePath(QStringLiteral("nowhere"))});
    QCOMPARE(missing.code, 1);
    QCOMPARE(missing.outLines(), QStringList{QStringLiteral("indexed 0, unchanged 10, removed 0, damaged 1")});
    QVERIFY(missing.err.contains(QStringLiteral("nowhere")));
}

void TestArchiveCli::search_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("files"); // the file names of the lines, in their order
    QTest::newRow("owner, three cases of one date")
        << QStringList{"петренко"} << QStringList{"analog-formula2.exp", "body-damage.exp", "market-value.exp"};
    QTest::newRow("plate with the Ukrainian І, without blanks")
        << QStringList{"ВІ0077"} << QStringList{"body-number.exp"};
    QTest::newRow("VIN fragment, newest first") << QStringList{"xtc551"} << QStringList{"dump-truck.exp"};
    QTest::newRow("two words of the owner") << QStringList{"сидоренко", "ОЛЬГА"} << QStringList{"loss-of-value.exp"};
    QTest::newRow("kind") << QStringList{"--kind", "loss", "сидоренко"} << QStringList{"loss-of-value.exp"};
    QTest::newRow("date range") << QStringList{"--from", "01.10.2011", "--to", "10.10.2011", "олег"}
                                << QStringList{"own-category.exp"};
    QTest::newRow("nothing") << QStringList{"--kind", "loss", "мельник"} << QStringList();
}

void TestArchiveCli::search()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, files);
    const CliRun run = archive(QStringList{QStringLiteral("search")} + args);
    QCOMPARE(run.code, 0);
    QCOMPARE(run.err, QString());
    QStringList names;
    for (const QString& line : run.outLines()) {
        const QStringList fields = line.split(u'\t');
        QCOMPARE(fields.size(), 8);
        names.append(QFileInfo(fields[0]).fileName());
    }
    QCOMPARE(names, files);
    if (files == QStringList{QStringLiteral("loss-of-value.exp")}) {
        const QStringList fields = run.outLines().first().split(u'\t');
        QCOMPARE(fields.mid(1, 6), (QStringList{"01/08", "15.08.2011", "Сидоренко Ольга Ивановна",
                                                "Volkswagen Caddy 1.9 TDI", "WV1ZZZ2KZ8X012345", "АХ 5678 КН"}));
    }
}

void TestArchiveCli::wrongUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said");
    QTest::newRow("bad date") << QStringList{"search", "--from", "31.02.2011", "x"} << 2 << "dd.mm.yyyy";
    QTest::newRow("bad kind") << QStringList{"search", "--kind", "other", "x"} << 2 << "market or loss";
    QTest::newRow("register without output") << QStringList{"register"} << 2 << "-o OUT";
    QTest::newRow("register to txt") << QStringList{"register", "-o", "r.txt"} << 2 << "-o OUT";
    QTest::newRow("password in the URI") << QStringList{"search", "--db",
                                                        "postgresql://expert:secret@localhost/archive", "x"}
                                         << 1 << "~/.pgpass";
}

void TestArchiveCli::wrongUsage()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, said);
    // The tool's own --db comes first; a second one overrides it.
    const CliRun run = archive(args);
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QVERIFY(!run.err.contains(QStringLiteral("secret")));
}

void TestArchiveCli::registerCsvAndPdf()
{
    const QString csvPath = m_dir.filePath(QStringLiteral("register.csv"));
    QCOMPARE(archive({QStringLiteral("register"), QStringLiteral("--year"), QStringLiteral("2011"),
                      QStringLiteral("-o"), csvPath})
                 .code,
             0);
    const QByteArray csv = readFile(csvPath);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 11); // the header and the ten sample cases of 2011
    QVERIFY(lines[0].startsWith(QStringLiteral("№ п/п;Номер заключения;Дата;")));
    QVERIFY(lines[1].startsWith(QStringLiteral("1;")));
    QVERIFY(csv.contains("Сидоренко Ольга Ивановна"));
    // No case concluded in 2010: only the header.
    QCOMPARE(archive({QStringLiteral("register"), QStringLiteral("--year"), QStringLiteral("2010"),
                      QStringLiteral("-o"), csvPath})
                 .code,
             0);
    QCOMPARE(QString::fromUtf8(readFile(csvPath).mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 1);

    const QString pdfPath = m_dir.filePath(QStringLiteral("register.pdf"));
    const CliRun pdf = archive({QStringLiteral("register"), QStringLiteral("-o"), pdfPath});
    QCOMPARE(pdf.code, 0);
    QVERIFY(readFile(pdfPath).startsWith("%PDF-"));
}

void TestArchiveCli::corruptIndexIsRebuilt()
{
    const QString db = m_dir.filePath(QStringLiteral("corrupt.sqlite"));
    writeFile(db, QByteArray(4096, 'x'));
    const CliRun run = archive({QStringLiteral("index"), m_cases}, db);
    QCOMPARE(run.code, 0);
    QVERIFY2(run.err.contains(QStringLiteral("поврежден")), qPrintable(run.err));
    QCOMPARE(run.outLines(), QStringList{QStringLiteral("indexed 10, unchanged 0, removed 0, damaged 1")});
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("corrupt.sqlite.damaged-*")}, QDir::Files).size(), 1);
}

QTEST_GUILESS_MAIN(TestArchiveCli)
#include "tst_archive_cli.moc"
