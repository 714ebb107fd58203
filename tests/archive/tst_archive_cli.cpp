// quorvex-cli archive: index, search, register and check over the program's sample cases, with a real SQLite file;
// files that are no index of the program's left as they are; a damaged index made anew and said to be so until it
// is indexed; two indexers at once; folders and files the user may not read; an index on a read-only or a full
// disk (a small file system the suite mounts when it runs as root); no HOME.
#include "app/startup_data.h"
#include "archive_fixture.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "support/pdf_check.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace qvx;
using namespace qvx::test;

namespace {

// Every file under a folder with its bytes, for "left as it was".
QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        files.insert(path, readFile(path));
    }
    return files;
}

// A small tmpfs of the test's own (root only), unmounted at the end.
class SmallDisk {
public:
    SmallDisk() = default;
    ~SmallDisk()
    {
        if (m_mounted) {
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
        }
    }
    bool mount(const char* size)
    {
        const QByteArray options = QByteArray("size=") + size + ",mode=0755";
        m_mounted = m_dir.isValid() && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                                               MS_NOSUID | MS_NODEV, options.constData()) == 0;
        return m_mounted;
    }
    bool readOnly()
    {
        return ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                       MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }
    // Takes the last block with the file "filler".
    bool fill()
    {
        const int fd = ::open(QFile::encodeName(path(QStringLiteral("filler"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        while (::write(fd, "f", 1) > 0) {
        }
        const int why = errno;
        ::close(fd);
        return why == ENOSPC;
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

QString runuser()
{
    return QStandardPaths::findExecutable(
        QStringLiteral("runuser"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin")});
}

} // namespace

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
    void registerReadsWhole();
    void filesNotOursStayAsTheyWere_data();
    void filesNotOursStayAsTheyWere();
    void damagedIndexSaysSoUntilIndexed();
    void hostileSearchTexts_data();
    void hostileSearchTexts();
    void indexersAtOnceAllFinish();
    void unreadableFoldersAndFilesAreCounted();
    void readOnlyArchiveIsSearched();
    void fullDiskDuringSearchLeavesNothing();
    void noHomeOrReadOnlyHome();
    void offersOfACaseAreSearched();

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
    QTest::newRow("a tab before a password")
        << QStringList{"search", "--db", "postgresql://e@localhost/archive?sslmode=disable%09password=secret", "x"} << 1
        << "не читается";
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

void TestArchiveCli::registerReadsWhole()
{
    if (!missingPdfTool().isEmpty()) {
        QVX_PEER_MISSING("poppler-utils or qpdf is not installed");
    }
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        QVX_PEER_MISSING("LibreOffice (soffice) is not installed");
    }
    // The samples with the search archive's cases (long numbers of one day, a court as the requester, amounts of
    // six digits), written under the program's case key.
    QTemporaryDir dir;
    const QString cases = dir.filePath(QStringLiteral("cases"));
    QVERIFY(QDir().mkpath(cases));
    for (const QString& name : QDir(m_cases).entryList({QStringLiteral("*.exp")}, QDir::Files)) {
        if (name != u"broken.exp") {
            QVERIFY(QFile::copy(QDir(m_cases).filePath(name), QDir(cases).filePath(name)));
        }
    }
    ProgramPaths::setRoots(programDir(), dir.filePath(QStringLiteral("user")));
    RunState run;
    QString why;
    QVERIFY2(LoadRunSettings(run.Settings, &why), qPrintable(why));
    for (const FixtureCase& c : searchArchiveCases()) {
        QVERIFY(writeFixtureCase(cases, c, run.Settings.Keys.cases));
    }
    const QString db = dir.filePath(QStringLiteral("archive.sqlite"));
    QCOMPARE(archive({QStringLiteral("index"), cases}, db).code, 0);

    // What every row must show whole: the number, the date, the amount, the VIN and the plate (from the CSV).
    const QString csv = dir.filePath(QStringLiteral("register.csv"));
    QCOMPARE(archive({QStringLiteral("register"), QStringLiteral("-o"), csv}, db).code, 0);
    QStringList wanted;
    QStringList numbers;
    const QStringList lines = QString::fromUtf8(readFile(csv).mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 19);
    for (const QString& line : lines.mid(1)) {
        const QStringList cells = line.split(u';');
        QVERIFY(cells.size() >= 10);
        numbers.append(cells[1]);
        wanted << cells[1] << cells[2] << QString(cells[8]).replace(u',', u'.');
        wanted += cells[6].split(QStringLiteral(" / "), Qt::SkipEmptyParts);
    }
    // A day's numbers by their numeric parts.
    QVERIFY2(numbers.join(u' ').contains(QStringLiteral("9/05 901/11 1131/11 1662/11")),
             qPrintable(numbers.join(u' ')));

    const QString pdf = dir.filePath(QStringLiteral("register.pdf"));
    const QString rtf = dir.filePath(QStringLiteral("register.rtf"));
    QCOMPARE(archive({QStringLiteral("register"), QStringLiteral("-o"), pdf}, db).code, 0);
    QCOMPARE(archive({QStringLiteral("register"), QStringLiteral("-o"), rtf}, db).code, 0);
    QTemporaryDir profile;
    QProcess office;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    office.setProcessEnvironment(env);
    office.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                           QStringLiteral("pdf"), QStringLiteral("--outdir"), dir.filePath(QStringLiteral("lo")), rtf});
    QVERIFY(office.waitForFinished(300000));
    QCOMPARE(office.exitCode(), 0);
    const QString converted = dir.filePath(QStringLiteral("lo/register.pdf"));
    for (const QString& file : {pdf, converted}) {
        // The pages turned: the columns need more than a portrait page.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {file});
        QVERIFY(info.waitForFinished(60000));
        const QString said = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(said.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595"))),
                 qPrintable(said));
        QString text;
        for (int page = 1; !pdfPageText(file, page).isEmpty(); ++page) {
            text += pdfPageText(file, page);
        }
        text.replace(QChar(0x00A0), u' ');
        for (const QString& whole : wanted) {
            QVERIFY2(text.contains(whole), qPrintable(file + QStringLiteral(": not whole on one line: ") + whole));
        }
        for (const QString& word :
             {QStringLiteral("Номер"), QStringLiteral("заключения"), QStringLiteral("Заказчик"),
              QStringLiteral("Транспортное"), QStringLiteral("средство"), QStringLiteral("Шевченківський")}) {
            QVERIFY2(text.contains(word), qPrintable(file + QStringLiteral(": a word broken: ") + word));
        }
    }
}

void TestArchiveCli::filesNotOursStayAsTheyWere_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a case file") << "case";
    QTest::newRow("bytes that are no database") << "garbage";
    QTest::newRow("a folder") << "folder";
}

void TestArchiveCli::filesNotOursStayAsTheyWere()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("case.exp"));
    if (kind == u"case") {
        QVERIFY(QFile::copy(QDir(m_cases).filePath(QStringLiteral("market-value.exp")), target));
    } else if (kind == u"garbage") {
        writeFile(target, QByteArray(4096, 'x'));
    } else {
        QVERIFY(QDir().mkpath(target));
    }
    const QMap<QString, QByteArray> before = filesUnder(dir.path());
    const QStringList listed = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QStringList& args :
         {QStringList{QStringLiteral("index"), m_cases}, QStringList{QStringLiteral("search"), QStringLiteral("ВАЗ")},
          QStringList{QStringLiteral("register"), QStringLiteral("-o"), dir.filePath(QStringLiteral("r.csv"))},
          QStringList{QStringLiteral("check")}}) {
        const CliRun run = archive(args, target);
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(kind == u"folder" ? QStringLiteral("папка") : QStringLiteral("не является архивом")),
                 qPrintable(run.err));
        QCOMPARE(run.out, QString());
    }
    QCOMPARE(filesUnder(dir.path()), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), listed);
}

void TestArchiveCli::damagedIndexSaysSoUntilIndexed()
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("archive.sqlite"));
    QCOMPARE(archive({QStringLiteral("index"), m_cases}, db).code, 0);
    CliRun checked = archive({QStringLiteral("check")}, db);
    QCOMPARE(checked.code, 0);
    QCOMPARE(checked.outLines(), QStringList{QStringLiteral("integrity ok, rows 11, repaired 0")});
    {
        // The last page of the file overwritten, as a disk error would.
        QFile f(db);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(f.size() - 4096));
        QCOMPARE(f.write(randomBytes(4096, 3)), qint64(4096));
    }
    checked = archive({QStringLiteral("check")}, db);
    QCOMPARE(checked.code, 1);
    QCOMPARE(checked.outLines(), QStringList{QStringLiteral("integrity rebuilt, rows 0, repaired 0")});
    QVERIFY2(checked.err.contains(QStringLiteral("сохранен как")), qPrintable(checked.err));
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("archive.sqlite.damaged-*")}, QDir::Files).size(), 1);
    // Made anew and empty: a search and a register say so, every time, and write nothing.
    const QString csv = dir.filePath(QStringLiteral("register.csv"));
    for (int i = 0; i < 2; ++i) {
        for (const QStringList& args : {QStringList{QStringLiteral("search"), QStringLiteral("петренко")},
                                        QStringList{QStringLiteral("register"), QStringLiteral("--year"),
                                                    QStringLiteral("2011"), QStringLiteral("-o"), csv}}) {
            const CliRun run = archive(args, db);
            QCOMPARE(run.code, 1);
            QVERIFY2(run.err.contains(QStringLiteral("построен заново и еще не заполнен")), qPrintable(run.err));
            QCOMPARE(run.out, QString());
        }
    }
    QVERIFY(!QFileInfo::exists(csv));
    QCOMPARE(archive({QStringLiteral("index"), m_cases}, db).code, 0);
    const CliRun found = archive({QStringLiteral("search"), QStringLiteral("петренко")}, db);
    QCOMPARE(found.code, 0);
    QCOMPARE(found.outLines().size(), 3);
}

void TestArchiveCli::hostileSearchTexts_data()
{
    // A shell builds the argument, so that it may hold bytes that are no UTF-8.
    QTest::addColumn<QString>("printf");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("lines");
    QTest::newRow("bytes that are no UTF-8") << "\\377\\376\\300" << 0 << 0;
    QTest::newRow("no UTF-8 around a name") << "\\377петренко\\300" << 0 << 0;
    QTest::newRow("FTS syntax") << "\"петренко\" OR NEAR(x y) *" << 0 << 0;
    QTest::newRow("SQL") << "'; DROP TABLE cases; --" << 0 << 0;
    QTest::newRow("LIKE signs") << "%% _ \\\\" << 0 << 0;
    QTest::newRow("a name after them") << "%% петренко" << 0 << 0;
    QTest::newRow("100 KB") << QString(100 * 1024, u'x') << 1 << 0;
}

void TestArchiveCli::hostileSearchTexts()
{
    QFETCH(QString, printf);
    QFETCH(int, code);
    QFETCH(int, lines);
    QProcess shell;
    shell.setProcessEnvironment(m_env);
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("exec \"$0\" archive search --db \"$1\" \"$(printf \"$2\")\""),
                 cliPath(), m_db, printf});
    QVERIFY(shell.waitForFinished(60000));
    QCOMPARE(shell.exitCode(), code);
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size(), lines);
    if (code != 0) {
        QVERIFY(QString::fromUtf8(shell.readAllStandardError()).contains(QStringLiteral("Строка поиска длиннее")));
    }
    // The index is whole afterwards.
    const CliRun after = archive({QStringLiteral("search"), QStringLiteral("петренко")});
    QCOMPARE(after.outLines().size(), 3);
}

void TestArchiveCli::indexersAtOnceAllFinish()
{
    // Three at once on a new index, a few times over: making the tables and writing the rows wait their turn.
    for (int round = 0; round < 4; ++round) {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("new/archive.sqlite"));
        QList<QProcess*> runs;
        for (int i = 0; i < 3; ++i) {
            auto* p = new QProcess;
            p->setProcessEnvironment(m_env);
            p->start(cliPath(),
                     {QStringLiteral("archive"), QStringLiteral("index"), QStringLiteral("--db"), db, m_cases});
            runs.append(p);
        }
        for (QProcess* p : runs) {
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            delete p;
        }
        const CliRun all = archive({QStringLiteral("search"), QStringLiteral("2011")}, db);
        QCOMPARE(all.code, 0);
        QCOMPARE(all.outLines().size(), 10);
    }
}

void TestArchiveCli::unreadableFoldersAndFilesAreCounted()
{
    // Root reads everything: the tool runs as "nobody" then.
    const bool root = ::geteuid() == 0;
    if (root && (runuser().isEmpty() || !::getpwnam("nobody"))) {
        QSKIP("no runuser or no user 'nobody' to run the tool as");
    }
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ReadOther | QFileDevice::WriteOther |
                                                  QFileDevice::ExeOther));
    const QString cases = dir.filePath(QStringLiteral("cases"));
    const QString locked = dir.filePath(QStringLiteral("cases/locked"));
    QVERIFY(QDir().mkpath(locked));
    const QStringList samples = QDir(m_cases).entryList({QStringLiteral("*.exp")}, QDir::Files);
    for (const QString& name : samples) {
        if (name != u"broken.exp") {
            QVERIFY(QFile::copy(QDir(m_cases).filePath(name), QDir(cases).filePath(name)));
        }
    }
    QVERIFY(QFile::rename(QDir(cases).filePath(QStringLiteral("dump-truck.exp")),
                          QDir(locked).filePath(QStringLiteral("dump-truck.exp"))));
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther;
    for (const QString& name : QDir(cases).entryList({QStringLiteral("*.exp")}, QDir::Files)) {
        QVERIFY(QFile::setPermissions(QDir(cases).filePath(name), everyone));
    }
    QVERIFY(QFile::setPermissions(cases, everyone | QFileDevice::ExeOwner | QFileDevice::ExeOther));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(QFile::setPermissions(QDir(cases).filePath(QStringLiteral("own-category.exp")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString home = dir.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    QVERIFY(QFile::setPermissions(home, QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                                            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QProcessEnvironment env = cliEnvironment(home);
    env.insert(QStringLiteral("HOME"), home);
    const QStringList args{QStringLiteral("archive"), QStringLiteral("index"), QStringLiteral("--db"),
                           dir.filePath(QStringLiteral("home/archive.sqlite")), cases};
    const CliRun run =
        root ? runCli(QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), cliPath()} +
                          args,
                      env, runuser())
             : runCli(args, env);
    QCOMPARE(run.code, 1);
    QCOMPARE(run.outLines(),
             QStringList{QStringLiteral("indexed 8, unchanged 0, removed 0, damaged 0, skipped 2: no permission")});
    QVERIFY2(run.err.contains(QStringLiteral("Нет доступа к папке «%1»").arg(locked)), qPrintable(run.err));
    QVERIFY2(
        run.err.contains(
            QStringLiteral("Нет доступа к файлу «%1»").arg(QDir(cases).filePath(QStringLiteral("own-category.exp")))),
        qPrintable(run.err));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestArchiveCli::readOnlyArchiveIsSearched()
{
    if (::geteuid() != 0) {
        QSKIP("only root mounts the read-only file system (scripts/test runs the suites as root)");
    }
    SmallDisk disk;
    QVERIFY(disk.mount("8m"));
    const QString db = disk.path(QStringLiteral("archive.sqlite"));
    QCOMPARE(archive({QStringLiteral("index"), m_cases}, db).code, 0);
    QVERIFY(disk.readOnly());
    const QMap<QString, QByteArray> before = filesUnder(disk.path(QString()));
    const CliRun found = archive({QStringLiteral("search"), QStringLiteral("петренко")}, db);
    QCOMPARE(found.code, 0);
    QCOMPARE(found.outLines().size(), 3);
    const QString csv = m_dir.filePath(QStringLiteral("read-only.csv"));
    QCOMPARE(archive({QStringLiteral("register"), QStringLiteral("-o"), csv}, db).code, 0);
    QVERIFY(readFile(csv).contains("Сидоренко"));
    // Bringing it up to date is refused with the reason.
    const CliRun index = archive({QStringLiteral("index"), m_cases}, db);
    QCOMPARE(index.code, 1);
    QVERIFY2(index.err.contains(QStringLiteral("только для чтения")), qPrintable(index.err));
    QCOMPARE(filesUnder(disk.path(QString())), before);
}

void TestArchiveCli::fullDiskDuringSearchLeavesNothing()
{
    if (::geteuid() != 0) {
        QSKIP("only root mounts the file system this test fills (scripts/test runs the suites as root)");
    }
    SmallDisk disk;
    QVERIFY(disk.mount("4m"));
    const QString db = disk.path(QStringLiteral("archive.sqlite"));
    QCOMPARE(archive({QStringLiteral("index"), m_cases}, db).code, 0);
    QVERIFY(disk.fill());
    const QStringList before = QDir(disk.path(QString())).entryList(QDir::Files | QDir::Hidden);
    const CliRun found = archive({QStringLiteral("search"), QStringLiteral("петренко")}, db);
    QCOMPARE(found.code, 1);
    // The user's language first, SQLite's own words after.
    QVERIFY2(found.err.contains(QStringLiteral("Недостаточно места на диске. (")), qPrintable(found.err));
    const QStringList after = QDir(disk.path(QString())).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(after == before, qPrintable(after.join(u' ') + QStringLiteral(" / ") + before.join(u' ')));
    // A search of an index not there makes none, full disk or not.
    const CliRun none =
        archive({QStringLiteral("search"), QStringLiteral("x")}, disk.path(QStringLiteral("new.sqlite")));
    QCOMPARE(none.code, 1);
    QVERIFY(!QFileInfo::exists(disk.path(QStringLiteral("new.sqlite"))));
}

void TestArchiveCli::noHomeOrReadOnlyHome()
{
    QProcessEnvironment env = m_env;
    env.remove(QStringLiteral("HOME"));
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    const bool existed = QFileInfo::exists(QStringLiteral("/.local/share/Quorvex/archive.sqlite"));
    for (const QStringList& args :
         {QStringList{QStringLiteral("archive"), QStringLiteral("index"), m_cases},
          QStringList{QStringLiteral("archive"), QStringLiteral("search"), QStringLiteral("x")}}) {
        const CliRun run = runCli(args, env);
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(QStringLiteral("HOME")), qPrintable(run.err));
    }
    QCOMPARE(QFileInfo::exists(QStringLiteral("/.local/share/Quorvex/archive.sqlite")), existed);
    if (::geteuid() != 0) {
        QSKIP("only root mounts the read-only home (scripts/test runs the suites as root)");
    }
    SmallDisk home;
    QVERIFY(home.mount("1m"));
    QVERIFY(home.readOnly());
    env.insert(QStringLiteral("HOME"), home.path(QString()));
    const CliRun run = runCli({QStringLiteral("archive"), QStringLiteral("index"), m_cases}, env);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Не удается создать папку архива")) &&
                 run.err.contains(QStringLiteral("диск доступен только для чтения")),
             qPrintable(run.err));
}

// "offers search": the offers one case took in (through "case offers import") are found for its make, model and
// year once the archive has indexed it, tab-separated with the case's number; another year finds nothing.
void TestArchiveCli::offersOfACaseAreSearched()
{
    const QString folder = m_dir.filePath(QStringLiteral("offers-cases"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("market-value.exp"));
    QVERIFY(QFile::copy(QDir(m_cases).filePath(QStringLiteral("market-value.exp")), file));
    QString vehicle;
    QString year;
    for (const QString& line : runCli({QStringLiteral("case"), QStringLiteral("show"), file}, m_env).outLines()) {
        if (line.startsWith(QStringLiteral("aiMarka :"))) {
            vehicle = line.mid(9).trimmed();
        } else if (line.startsWith(QStringLiteral("aiGodVyp :"))) {
            year = line.mid(10);
        }
    }
    QVERIFY2(vehicle.contains(u' '), qPrintable(vehicle));
    const QString table = m_dir.filePath(QStringLiteral("offers.csv"));
    writeFile(table, QStringLiteral("source;reference;date;price;currency;year;mileage\n"
                                    "olx;https://o/1;01.01.2011;8000;USD;%1;120\n"
                                    "olx;https://o/2;02.01.2011;8200;USD;%1;110\n")
                         .arg(year)
                         .toUtf8());
    CliRun run =
        runCli({QStringLiteral("case"), QStringLiteral("offers"), QStringLiteral("import"), file, table}, m_env);
    QVERIFY2(run.code == 0, qPrintable(run.err));
    const QString db = m_dir.filePath(QStringLiteral("offers.sqlite"));
    QCOMPARE(archive({QStringLiteral("index"), folder}, db).code, 0);
    const QStringList words = vehicle.split(u' ', Qt::SkipEmptyParts);
    const auto search = [&](const QString& y) {
        return runCli({QStringLiteral("offers"), QStringLiteral("search"), QStringLiteral("--db"), db,
                       QStringLiteral("--make"), words[0].toLower(), QStringLiteral("--model"), words[1],
                       QStringLiteral("--year"), y, QStringLiteral("--days"), QStringLiteral("36500")},
                      m_env);
    };
    run = search(year);
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QCOMPARE(run.outLines().size(), 2);
    const QStringList fields = run.outLines().first().split(u'\t');
    QCOMPARE(fields.size(), 14);
    QCOMPARE(fields.mid(0, 7),
             (QStringList{QStringLiteral("02.01.2011"), QStringLiteral("olx"), QStringLiteral("https://o/2"),
                          QStringLiteral("8200"), QStringLiteral("USD"), year, QStringLiteral("110")}));
    QCOMPARE(fields[11], vehicle);
    QCOMPARE(QFileInfo(fields[13]).fileName(), QStringLiteral("market-value.exp"));
    run = search(QString::number(year.toInt() + 1));
    QCOMPARE(run.code, 0);
    QVERIFY(run.outLines().isEmpty());
}

QTEST_GUILESS_MAIN(TestArchiveCli)
#include "tst_archive_cli.moc"
