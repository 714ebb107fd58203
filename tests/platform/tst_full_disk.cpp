// Writes onto a real full file system: a small tmpfs that the suite mounts (as root, as scripts/test runs it; a run
// as root that cannot mount it fails) and fills to its last block. Every writer of the program and every output of
// quorvex-cli then says the disk is full, and leaves the good file it would have replaced as it was and no other.
#include "platform/save_file.h"
#include "support/program_writers.h"
#include "support/test_seams.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace qvx;

namespace {

// The disk-full reason that every failing writer and every tool run must include in its message.
const QString kFull = QStringLiteral("Недостаточно места на диске.");

QStringList filesIn(const QString& folder)
{
    // Hidden and System entries are included, so a leftover dot-named temporary counts as an extra
    // file. Sorting by name lets two listings compare equal whatever the directory order.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestFullDisk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void writersOfTheProgram_data();
    void writersOfTheProgram();
    void largerThanTheDisk();
    void toolOutputs_data();
    void toolOutputs();

private:
    // Takes the file system's last block with the file "filler".
    void fill();

    // The folder the 1 MiB tmpfs is mounted on. If mounting fails it stays an ordinary empty
    // folder.
    QTemporaryDir m_mountPoint;
    QTemporaryDir m_outside; // the tool's inputs and its user's data folder, on a disk with room
    QString m_root;
    // Set only after mount() succeeds, so cleanupTestCase() unmounts only what this suite mounted.
    bool m_mounted = false;
};

void TestFullDisk::initTestCase()
{
    // Runs without root skip the whole suite. A root run that cannot mount fails at the QVERIFY2
    // below.
    if (::geteuid() != 0) {
        QSKIP("only root mounts the file system this suite fills (scripts/test runs the suites as root)");
    }
    QVERIFY(m_mountPoint.isValid() && m_outside.isValid());
    m_root = m_mountPoint.path();
    // size=1m caps the file system at 1 MiB, so filling it to the last block takes little time.
    const int mounted =
        ::mount("tmpfs", QFile::encodeName(m_root).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0755");
    QVERIFY2(mounted == 0, std::strerror(errno));
    m_mounted = true;
}

void TestFullDisk::cleanupTestCase()
{
    if (m_mounted) {
        // MNT_DETACH detaches the mount even while something still holds a file open in it.
        QCOMPARE(::umount2(QFile::encodeName(m_root).constData(), MNT_DETACH), 0);
    }
}

void TestFullDisk::init()
{
    // Every test starts on an empty file system.
    QDir root(m_root);
    // Removes every file and folder at the mount's root, including the previous test's filler, so
    // each test starts with room.
    for (const QFileInfo& entry : root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QVERIFY(entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath()));
    }
}

void TestFullDisk::cleanup()
{
    test::ResetTestSeams();
}

void TestFullDisk::fill()
{
    const int fd = ::open(QFile::encodeName(m_root + QStringLiteral("/filler")).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    const QByteArray block(4096, 'f');
    // Whole 4096-byte blocks are written until a write returns 0 or -1. Single bytes then take
    // what a partial block leaves.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    while (::write(fd, "f", 1) > 0) {
    }
    // errno is saved before close() can change it. The last write must have failed with ENOSPC and
    // no other error.
    const int why = errno;
    ::close(fd);
    QCOMPARE(why, ENOSPC);
    struct statvfs fs = {};
    QCOMPARE(::statvfs(QFile::encodeName(m_root).constData(), &fs), 0);
    // f_bavail of 0 shows no free block is left for an ordinary writer.
    QCOMPARE(fs.f_bavail, fsblkcnt_t(0));
}

void TestFullDisk::writersOfTheProgram_data()
{
    QTest::addColumn<int>("writer");
    // One data row per program writer, named after it. The row holds the writer's index into
    // ProgramWriters().
    for (size_t i = 0; i < test::ProgramWriters().size(); ++i) {
        QTest::newRow(test::ProgramWriters()[i].name) << int(i);
    }
}

void TestFullDisk::writersOfTheProgram()
{
    QFETCH(int, writer);
    const test::ProgramWriter& w = test::ProgramWriters()[size_t(writer)];
    // The first write, on an empty disk with room, creates the good file whose bytes must survive
    // the full disk.
    const test::WriteOutcome first = w.write(m_root, 0);
    QVERIFY2(first.ok, qPrintable(first.error));
    const QByteArray before = test::readFile(first.path);
    const QString folder = QFileInfo(first.path).absolutePath();
    fill();
    // The listing is taken after fill(), so it already includes the filler whenever the writer's
    // folder is the mount root.
    const QStringList files = filesIn(folder);

    const test::WriteOutcome full = w.write(m_root, 1);
    // For a writer marked silent only the outcome on disk is checked, not its result or message.
    if (!w.silent) {
        QVERIFY(!full.ok);
        QVERIFY2(full.error.contains(kFull), qPrintable(full.error));
    }
    QCOMPARE(test::readFile(first.path), before);
    QCOMPARE(filesIn(folder), files);
}

// An output larger than the whole disk, over a good file: the same, with the reason.
void TestFullDisk::largerThanTheDisk()
{
    const QString path = m_root + QStringLiteral("/report.rtf");
    QVERIFY(saveFileAtomically(path, "{\\rtf1 good}", nullptr));
    QString error;
    // 2 << 20 is 2 MiB, twice the size of the 1 MiB tmpfs, so this write cannot fit and no fill()
    // is needed.
    QVERIFY(!saveFileAtomically(path, QByteArray(2 << 20, 'x'), &error));
    // The message names the path in native separators, followed by the disk-full reason.
    QCOMPARE(error, QStringLiteral("Не удается записать файл \"%1\". %2").arg(QDir::toNativeSeparators(path), kFull));
    QCOMPARE(test::readFile(path), QByteArray("{\\rtf1 good}"));
    // Only report.rtf remains: the failed save left no temporary behind.
    QCOMPARE(filesIn(m_root), QStringList{QStringLiteral("report.rtf")});
}

void TestFullDisk::toolOutputs_data()
{
    QTest::addColumn<QStringList>("args"); // IN: a file beside the tool's data; OUT: under the full disk
    QTest::addColumn<QString>("output");
    // Inputs come from the program folder, off the tmpfs, so only the outputs meet the full disk.
    const QString sample = test::programDir() + QStringLiteral("/ARC/market-value.exp");
    const QString rtf = test::programDir() + QStringLiteral("/data/invitation.rtf");
    QTest::newRow("convert to RTF") << QStringList{QStringLiteral("convert"), rtf, QStringLiteral("OUT/a.rtf")}
                                    << QStringLiteral("a.rtf");
    QTest::newRow("convert to text") << QStringList{QStringLiteral("convert"), rtf, QStringLiteral("OUT/a.txt")}
                                     << QStringLiteral("a.txt");
    QTest::newRow("convert to PDF") << QStringList{QStringLiteral("convert"), rtf, QStringLiteral("OUT/a.pdf")}
                                    << QStringLiteral("a.pdf");
    QTest::newRow("case report") << QStringList{QStringLiteral("case"), QStringLiteral("report"), sample,
                                                QStringLiteral("-o"), QStringLiteral("OUT/report.rtf")}
                                 << QStringLiteral("report.rtf");
    QTest::newRow("pack") << QStringList{QStringLiteral("pack"), QStringLiteral("IN"), QStringLiteral("OUT/a.dat")}
                          << QStringLiteral("a.dat");
    // unpack writes a folder of streams; the check watches the stream file BigStr inside it.
    QTest::newRow("unpack") << QStringList{QStringLiteral("unpack"), sample, QStringLiteral("OUT/streams")}
                            << QStringLiteral("streams/BigStr");
}

void TestFullDisk::toolOutputs()
{
    QFETCH(QStringList, args);
    QFETCH(QString, output);
    // The IN argument of the pack row becomes this folder, which lives on the disk with room.
    const QString in = m_outside.filePath(QStringLiteral("in"));
    QVERIFY(QDir().mkpath(in));
    // 20000 characters of generated CP1251 text from seed 7, the one stream that pack reads.
    test::writeFile(in + QStringLiteral("/stream"), test::cp1251Text(20000, 7));
    for (QString& a : args) {
        // Each OUT/ prefix becomes the mount's root. An argument that is exactly IN becomes the
        // input folder.
        a.replace(QStringLiteral("OUT/"), m_root + u'/');
        if (a == u"IN") {
            a = in;
        }
    }
    // The tool's home lies on the disk with room, so its own settings writes do not fail on the
    // full one.
    const QProcessEnvironment environment = test::cliEnvironment(m_outside.filePath(QStringLiteral("home")));
    // The first run, with room, must succeed and leave a non-empty output for the second run to
    // preserve.
    const test::CliRun good = test::runCli(args, environment);
    QVERIFY2(good.code == 0, qPrintable(good.err));
    const QString path = m_root + u'/' + output;
    const QByteArray before = test::readFile(path);
    QVERIFY(!before.isEmpty());
    const QString folder = QFileInfo(path).absolutePath();
    fill();
    const QStringList files = filesIn(folder);

    const test::CliRun full = test::runCli(args, environment);
    // On the full disk the tool exits with 1 and prints exactly one line on stderr, carrying the
    // disk-full reason.
    QCOMPARE(full.code, 1);
    QCOMPARE(full.errLines().size(), 1);
    QVERIFY2(full.err.contains(kFull), qPrintable(full.err));
    QCOMPARE(test::readFile(path), before);
    QCOMPARE(filesIn(folder), files);
}

QTEST_MAIN(TestFullDisk)
#include "tst_full_disk.moc"
