// Whole-file writes under faults and files read from outside: each step of a write checked, the old file kept whole
// and no temporary file left when one fails, the reason told; every writer of the program going through it; inputs
// refused for their kind and size before they are read.
#include "container/named_streams.h"
#include "platform/input_file.h"
#include "platform/program_paths.h"
#include "platform/save_file.h"
#include "platform/user_settings.h"
#include "support/program_writers.h"
#include "support/test_seams.h"
#include "support/test_support.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qvx;

Q_DECLARE_METATYPE(qvx::SaveStep)

namespace {

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

const QString kFull = QStringLiteral("Недостаточно места на диске.");

} // namespace

class TestSaveFile : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void everyStepIsChecked_data();
    void everyStepIsChecked();
    void reasonsAreNeverEmpty();
    void writersKeepTheirFile_data();
    void writersKeepTheirFile();
    void realSystemCalls_data();
    void realSystemCalls();
    void userSettingsReadBack();
    void inputsAreCheckedFirst_data();
    void inputsAreCheckedFirst();
    void coefficientTextMustBeText_data();
    void coefficientTextMustBeText();
};

void TestSaveFile::cleanup()
{
    test::ResetTestSeams();
}

void TestSaveFile::everyStepIsChecked_data()
{
    QTest::addColumn<SaveStep>("step");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("open") << SaveStep::Open << EACCES << QStringLiteral("Нет прав доступа к файлу.") << false;
    QTest::newRow("write") << SaveStep::Write << ENOSPC << kFull << false;
    QTest::newRow("flush") << SaveStep::Flush << EIO << QStringLiteral("Ошибка ввода-вывода диска.") << false;
    // A file system that allocates late says "full" only when the file is synced.
    QTest::newRow("sync") << SaveStep::Sync << ENOSPC << kFull << false;
    QTest::newRow("commit") << SaveStep::Commit << EROFS << QStringLiteral("Диск доступен только для чтения.") << false;
    QTest::newRow("quota") << SaveStep::Write << EDQUOT << kFull << false;
    // The rename done, the folder does not sync: the new file is there, but the write is not promised.
    QTest::newRow("folder sync") << SaveStep::SyncFolder << EIO << QStringLiteral("Ошибка ввода-вывода диска.") << true;
}

void TestSaveFile::everyStepIsChecked()
{
    QFETCH(SaveStep, step);
    QFETCH(int, error);
    QFETCH(QString, reason);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("заключение.exp"));
    QVERIFY(saveFileAtomically(path, "old content, whole", nullptr));
    QList<SaveStep> asked;
    setSaveFaults([&](SaveStep s, const QString& p) {
        asked << s;
        return s == step && p == path ? error : 0;
    });
    // More than a buffer's worth: the write that fails is not the last one.
    const QByteArray bytes(100000, 'n');
    QString message;
    QVERIFY(!saveFileAtomically(path, bytes, &message));
    QCOMPARE(message,
             QStringLiteral("Не удается записать файл \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
    QCOMPARE(test::readFile(path), replaced ? bytes : QByteArray("old content, whole"));
    // No temporary file stays behind.
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("заключение.exp")});
    QCOMPARE(asked.last(), step);
    // The same write without the fault goes through every step.
    asked.clear();
    setSaveFaults([&](SaveStep s, const QString&) {
        asked << s;
        return 0;
    });
    QVERIFY(saveFileAtomically(path, bytes, &message));
    QCOMPARE(asked, (QList<SaveStep>{SaveStep::Open, SaveStep::Write, SaveStep::Flush, SaveStep::Sync, SaveStep::Commit,
                                     SaveStep::SyncFolder}));
    QCOMPARE(test::readFile(path), bytes);

    // In Ukrainian, in Ukrainian.
    const test::MessageLanguage ukrainian(true);
    setSaveFaults([&](SaveStep s, const QString&) { return s == step ? error : 0; });
    QVERIFY(!saveFileAtomically(path, "x", &message));
    QVERIFY2(message.startsWith(QStringLiteral("Не вдається записати файл")), qPrintable(message));
}

void TestSaveFile::reasonsAreNeverEmpty()
{
    for (int e : {0, ENOSPC, EDQUOT, EACCES, EPERM, EROFS, ENOENT, ENOTDIR, EISDIR, EIO, EFBIG, ENAMETOOLONG, EMFILE,
                  ENOMEM, EXDEV, 12345}) {
        QVERIFY2(!SystemErrorText(e).isEmpty(), qPrintable(QString::number(e)));
        QVERIFY(!SystemErrorText(e, QFileDevice::NoError).isEmpty());
    }
    QCOMPARE(SystemErrorText(ENOSPC), kFull);
    // A real failure of the system, not an injected one: a file where a folder must be.
    QTemporaryDir dir;
    test::writeFile(dir.filePath(QStringLiteral("plain")), "x");
    QString message;
    QVERIFY(!saveFileAtomically(dir.filePath(QStringLiteral("plain/a.txt")), "y", &message));
    QVERIFY2(message.startsWith(QStringLiteral("Не удается создать папку")), qPrintable(message));
    QVERIFY2(!message.endsWith(QStringLiteral("\". ")), qPrintable(message));
}

void TestSaveFile::writersKeepTheirFile_data()
{
    QTest::addColumn<int>("writer");
    for (size_t i = 0; i < test::ProgramWriters().size(); ++i) {
        QTest::newRow(test::ProgramWriters()[i].name) << int(i);
    }
}

// Each writer of the program on a disk that fills up under it: it says so (unless it has no way to), its file stays
// as it was, no other file appears; once there is room again it writes.
void TestSaveFile::writersKeepTheirFile()
{
    QFETCH(int, writer);
    const test::ProgramWriter& w = test::ProgramWriters()[size_t(writer)];
    QTemporaryDir dir;
    const test::WriteOutcome first = w.write(dir.path(), 0);
    QVERIFY2(first.ok, qPrintable(first.error));
    const QByteArray before = test::readFile(first.path);
    QVERIFY(!before.isEmpty());
    const QString folder = QFileInfo(first.path).absolutePath();
    const QStringList files = filesIn(folder);

    setSaveFaults([](SaveStep step, const QString&) { return step == SaveStep::Write ? ENOSPC : 0; });
    const test::WriteOutcome full = w.write(dir.path(), 1);
    setSaveFaults(nullptr);
    if (!w.silent) {
        QVERIFY(!full.ok);
        QVERIFY2(full.error.contains(kFull), qPrintable(full.error));
    }
    QCOMPARE(test::readFile(first.path), before);
    QCOMPARE(filesIn(folder), files);

    const test::WriteOutcome again = w.write(dir.path(), 1);
    QVERIFY2(again.ok, qPrintable(again.error));
    QVERIFY(test::readFile(first.path) != before);
}

// The user's settings are written by the program itself: QSettings reads them back, the keys of an older file
// (written by QSettings) kept, texts with commas, quotes and Cyrillic as they were.
void TestSaveFile::realSystemCalls_data()
{
    QTest::addColumn<bool>("replacing");
    QTest::newRow("a new file") << false;
    QTest::newRow("a file replaced") << true;
}

// The atomic writer as the system sees it, under strace: the new content is synced (fsync) on the descriptor it was
// written to before it takes the target's name, and the folder is synced after. quorvex-cli pack writes through it.
void TestSaveFile::realSystemCalls()
{
    QFETCH(bool, replacing);
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) {
        QVX_PEER_MISSING("strace is not installed");
    }
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in"));
    QVERIFY(QDir().mkpath(in));
    test::writeFile(in + QStringLiteral("/stream"), test::randomBytes(100000, 5));
    const QString folder = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/packed.dat");
    if (replacing) {
        test::writeFile(target, "the file before");
    }
    const QString log = dir.filePath(QStringLiteral("strace.log"));
    QProcess p;
    p.start(strace, {QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-qq"), QStringLiteral("-e"),
                     QStringLiteral("trace=write,fsync,fdatasync,rename,renameat,renameat2,linkat"),
                     QStringLiteral("-o"), log, test::cliPath(), QStringLiteral("pack"), in, target});
    QVERIFY(p.waitForFinished(120000));
    if (p.exitCode() != 0 && !QFileInfo::exists(log)) {
        QVX_PEER_MISSING("strace cannot trace here");
    }
    QCOMPARE(p.exitCode(), 0);
    NamedStreams packed;
    QVERIFY(packed.LoadFromFile(target));
    QCOMPARE(packed.GetStream(QStringLiteral("stream")), test::randomBytes(100000, 5));

    // "PID call(FD<path>..." with the descriptor's path as -y shows it; strace pads a shorter PID with blanks.
    static const QRegularExpression call(QStringLiteral("^\\d+ +(\\w+)\\((\\d+<[^>]*>)?(.*)\\) += (-?\\d+)"));
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    // A call another thread's call interrupts is split ("<unfinished ...>", then "<... write resumed>"): joined.
    static const QRegularExpression unfinished(QStringLiteral("^(\\d+) +(.*) <unfinished \\.\\.\\.>$"));
    static const QRegularExpression resumed(QStringLiteral("^(\\d+) +<\\.\\.\\. \\w+ resumed>(.*)$"));
    QStringList lines;
    QHash<QString, QString> pending;
    for (const QString& line : QString::fromUtf8(test::readFile(log)).split(u'\n')) {
        if (const QRegularExpressionMatch m = unfinished.match(line); m.hasMatch()) {
            pending.insert(m.captured(1), m.captured(2));
        } else if (const QRegularExpressionMatch r = resumed.match(line); r.hasMatch()) {
            lines << r.captured(1) + u' ' + pending.take(r.captured(1)) + r.captured(2);
        } else {
            lines << line;
        }
    }
    QString written; // the descriptor the content was written to, in the target's folder
    qsizetype fileSync = -1;
    qsizetype placed = -1;
    qsizetype folderSync = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = call.match(lines[i]);
        if (!m.hasMatch() || (m.captured(4) != u"0" && m.captured(1) != u"write")) {
            continue; // a call that failed (a link to a name that is taken) did nothing
        }
        const QString name = m.captured(1);
        const QString fd = m.captured(2);
        QString lastPath;
        for (const QRegularExpressionMatch& q : quoted.globalMatch(m.captured(3))) {
            lastPath = q.captured(1);
        }
        if (name == u"write" && fd.contains(folder + u'/') && placed < 0) {
            written = fd;
        } else if (name == u"fsync" && !written.isEmpty() && fd == written && placed < 0) {
            fileSync = i;
        } else if ((name.startsWith(u"rename") || name == u"linkat") && !written.isEmpty() &&
                   QFileInfo(lastPath).fileName() == u"packed.dat") {
            placed = i;
        } else if (name == u"fsync" && placed >= 0 && fd.endsWith(u'<' + folder + u'>')) {
            folderSync = i;
        }
    }
    // What strace saw of the writer, should a check fail.
    const QString seen = lines.filter(folder).join(u'\n');
    QVERIFY2(!written.isEmpty(), qPrintable(QStringLiteral("no write into the target's folder:\n") + seen));
    QVERIFY2(placed > 0, "the new content never took the target's name");
    QVERIFY2(fileSync >= 0 && fileSync < placed, "no fsync of the new content before it took the target's name");
    QVERIFY2(folderSync > placed, "no fsync of the folder after the new content took the target's name");
}

void TestSaveFile::userSettingsReadBack()
{
    QTemporaryDir dir;
    ProgramPaths::setRoots(dir.filePath(QStringLiteral("program")), dir.path());
    {
        QSettings old(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        old.setValue(QStringLiteral("Other/Key"), QStringLiteral("a, b; \"c\""));
    }
    const QString cases = dir.filePath(QStringLiteral("Дела, \"2011\"; архив"));
    QVERIFY(QDir().mkpath(cases));
    RememberCaseFolder(cases + QStringLiteral("/a.exp"));
    const QDateTime when = QDateTime::fromString(QStringLiteral("2011-08-10T12:30:00Z"), Qt::ISODate);
    RememberCaseSave(when);
    QCOMPARE(LastCaseFolder(), cases);
    QCOMPARE(LastCaseSave(), when);
    const QSettings back(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QCOMPARE(back.value(QStringLiteral("Other/Key")).toString(), QStringLiteral("a, b; \"c\""));
    QCOMPARE(back.value(QStringLiteral("Folders/Cases")).toString(), cases);
}

void TestSaveFile::inputsAreCheckedFirst_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason"); // empty: the file reads
    QTest::newRow("missing") << "missing.exp" << int(InputKind::Document)
                             << QStringLiteral("Такого файла или папки нет.");
    QTest::newRow("folder") << "folder" << int(InputKind::Document) << QStringLiteral("Это папка, а не файл.");
    QTest::newRow("pipe") << "pipe" << int(InputKind::Document)
                          << QStringLiteral("Это не обычный файл, а канал или устройство.");
    QTest::newRow("device") << "/dev/zero" << int(InputKind::Table)
                            << QStringLiteral("Это не обычный файл, а канал или устройство.");
    QTest::newRow("table too large") << "17mb" << int(InputKind::Table)
                                     << QStringLiteral("Файл больше 16 МБ: это слишком много для него.");
    QTest::newRow("document of 17 MB") << "17mb" << int(InputKind::Document) << QString();
    QTest::newRow("document too large") << "65mb" << int(InputKind::Document)
                                        << QStringLiteral("Файл больше 64 МБ: это слишком много для него.");
    QTest::newRow("bulletin of 65 MB") << "65mb" << int(InputKind::Bulletin) << QString();
}

void TestSaveFile::inputsAreCheckedFirst()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("folder"))));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    // Sparse: sizes without the disk space.
    for (const auto& [file, size] : {std::pair{"17mb", 17}, std::pair{"65mb", 65}}) {
        QFile f(dir.filePath(QString::fromLatin1(file)));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(size) << 20));
    }
    const QString path = name.startsWith(u'/') ? name : dir.filePath(name);
    QByteArray bytes;
    QString error;
    QString why;
    const bool read = ReadInputFile(path, InputKind(kind), &bytes, &error, &why);
    QCOMPARE(CheckInputFile(path, InputKind(kind), nullptr), reason.isEmpty());
    if (reason.isEmpty()) {
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(bytes.size(), QFileInfo(path).size());
        return;
    }
    QVERIFY(!read);
    QCOMPARE(why, reason);
    QCOMPARE(error, QStringLiteral("Не удается прочитать файл \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
}

void TestSaveFile::coefficientTextMustBeText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("Файл пуст.");
    QTest::newRow("blank lines") << QByteArray("\r\n  \r\n") << QStringLiteral("Файл пуст.");
    QTest::newRow("binary") << QByteArray("PK\x03\x04\x00\x01", 6)
                            << QStringLiteral("Это не текстовый файл: в нем есть двоичные данные.");
    QTest::newRow("text in CP866 with a DOS end") << QByteArray("\x8a\xa7 1.0\r\n\x1a") << QString();
}

void TestSaveFile::coefficientTextMustBeText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pr_koeff.txt"));
    test::writeFile(path, bytes);
    QByteArray read;
    QString why;
    QCOMPARE(ReadInputText(path, InputKind::Table, &read, nullptr, &why), reason.isEmpty());
    QCOMPARE(why, reason);
    if (reason.isEmpty()) {
        QCOMPARE(read, bytes);
    }
}

QTEST_MAIN(TestSaveFile)
#include "tst_save_file.moc"
