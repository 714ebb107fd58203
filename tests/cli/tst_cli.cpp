// Tests of quorvex-cli's container commands and of the packed demo data, through the built tool.
#include "app/startup_data.h"
#include "bulletin/bulletin_record.h"
#include "case/case_file.h"
#include "container/named_streams.h"
#include "platform/program_paths.h"
#include "support/test_support.h"
#include "text/codepage.h"
#include "valuation/market_value.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <sys/stat.h>

using namespace qvx;

// Each test runs the built command-line tool as a child process and checks its exit code, stdout
// and stderr; 0 means success, 1 a file that could not be read or processed, and 2 a usage error.
class TestCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void customKey();
    void usageErrors_data();
    void usageErrors();
    void helpForEachCommand();
    void unreadableFiles();
    void badInputs_data();
    void badInputs();
    void unsafeStreamNames();
    void demoData();
    void demoDataUkrainian();
    void sampleCasesInTheUsersLocales();
    void missingKeysFail();
    void reportKeepsTheSavedOptions();
    void showPrintsTheExtraValues();
    void storedConclusionsAreTodaysBuilds();
    void rebuildMergesTheStoredConclusion_data();
    void rebuildMergesTheStoredConclusion();
    void templateReports_data();
    void templateReports();
    void lossOfValueTemplate();

private:
    // An empty locale keeps the environment's locale, and tool is handed to test::runCli
    // unchanged.
    test::CliRun cli(const QStringList& args, const QString& locale = QString(), const QString& tool = QString());
    QString makeInput();

    // m_home is an empty home folder, so the tool never sees a user's own key settings.
    QTemporaryDir m_home;
    // m_work lives for the whole test case: the "in" folder that initTestCase builds is read by
    // roundTrip and customKey, and later slots write their outputs here.
    QTemporaryDir m_work;
};

test::CliRun TestCli::cli(const QStringList& args, const QString& locale, const QString& tool)
{
    QProcessEnvironment env = test::cliEnvironment(m_home.path()); // no user copies of the key settings
    // LC_ALL overrides every locale category of the child process.
    if (!locale.isEmpty()) {
        env.insert(QStringLiteral("LC_ALL"), locale);
    }
    return test::runCli(args, env, tool);
}

void TestCli::initTestCase()
{
    // A failure in initTestCase makes QtTest skip all the other slots, so a missing binary gives
    // one clear message.
    QVERIFY2(QFileInfo(test::cliPath()).isExecutable(), "quorvex-cli is not built");
    makeInput();
}

QString TestCli::makeInput()
{
    const QString dir = m_work.filePath(QStringLiteral("in"));
    QDir().mkpath(dir);
    // Four inputs: 20000 bytes of cp1251 text, 5000 random bytes, an empty file with a Cyrillic
    // name, and 6 bytes (0x05 plus five letters); list must report exactly these sizes.
    test::writeFile(dir + QStringLiteral("/BigStr"), test::cp1251Text(20000, 1));
    test::writeFile(dir + QStringLiteral("/Rich"), test::randomBytes(5000, 2));
    test::writeFile(dir + QStringLiteral("/пусто"), QByteArray());
    test::writeFile(dir + QStringLiteral("/litSh"), "\x05short");
    QDir().mkpath(dir + QStringLiteral("/subfolder")); // folders are not packed
    return dir;
}

void TestCli::roundTrip_data()
{
    QTest::addColumn<QString>("keyOf");
    QTest::addColumn<QStringList>("flags");
    // The loop builds four key families times four flag sets, giving 16 rows.
    for (const char* key : {"data", "dictionary", "bulletin", "case"}) {
        const QList<QStringList> flagSets = {
            {}, {"--no-compress"}, {"--no-encrypt"}, {"--no-compress", "--no-encrypt"}};
        for (const QStringList& flags : flagSets) {
            // Row names look like "data --no-compress"; the no-flag row ends in a blank.
            QTest::addRow("%s %s", key, qPrintable(flags.join(u' '))) << QString::fromLatin1(key) << flags;
        }
    }
}

void TestCli::roundTrip()
{
    QFETCH(QString, keyOf);
    QFETCH(QStringList, flags);
    const QString in = m_work.filePath(QStringLiteral("in"));
    const QString packed = m_work.filePath(QStringLiteral("packed.dat"));
    test::CliRun r = cli(QStringList{"pack", in, packed, "--key-of", keyOf} + flags);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QByteArray file = test::readFile(packed);
    // The first two bytes of a pack are its header: '&' marks compression and '*' encryption, and
    // a blank marks either one off.
    QCOMPARE(file[0], flags.contains(QStringLiteral("--no-compress")) ? ' ' : '&');
    QCOMPARE(file[1], flags.contains(QStringLiteral("--no-encrypt")) ? ' ' : '*');

    // Without a key option the program's own keys are tried.
    r = cli({"list", packed});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // List prints name, a tab and the size per stream; the expected order puts litSh before Rich,
    // which plain code-unit order would not, and subfolder is absent.
    QCOMPARE(r.out, QStringLiteral("BigStr\t20000\nlitSh\t6\nRich\t5000\nпусто\t0\n"));

    // The joined flags make the output folder name different for each row.
    const QString out = m_work.filePath(QStringLiteral("out-") + keyOf + flags.join(QString()));
    // Unpack gets only the key family, without the pack flags: it reads them from the header.
    r = cli({"unpack", packed, out, "--key-of", keyOf});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    for (const char* file : {"BigStr", "Rich", "пусто", "litSh"}) {
        const QString name = QString::fromUtf8(file);
        QCOMPARE(test::readFile(out + u'/' + name), test::readFile(in + u'/' + name));
    }
    // The folder was not packed, so unpacking does not create it.
    QVERIFY(!QFileInfo::exists(out + QStringLiteral("/subfolder")));
}

void TestCli::customKey()
{
    const QString in = m_work.filePath(QStringLiteral("in"));
    const QString packed = m_work.filePath(QStringLiteral("custom.dat"));
    // A pack made with a user-given key cannot be opened with the program's own keys or with a
    // different key; both failures are exit 1 with a single stderr line.
    QCOMPARE(cli({"pack", in, packed, "--key", "Секрет-1"}).code, 0);
    test::CliRun r = cli({"list", packed});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains(QStringLiteral("поврежден или записан с другим ключом")));
    QCOMPARE(r.err.count(u'\n'), 1);
    QCOMPARE(cli({"list", packed, "--key", "Секрет-2"}).code, 1);
    r = cli({"list", packed, "--key", "Секрет-1"});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.startsWith(QStringLiteral("BigStr\t20000\n")));
    // Without a key a pack is not enciphered.
    QCOMPARE(cli({"pack", in, packed}).code, 0);
    // A blank second byte is the header's mark for no encryption.
    QCOMPARE(test::readFile(packed)[1], ' ');
}

void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"frobnicate"};
    QTest::newRow("pack without OUT") << QStringList{"pack", "x"};
    QTest::newRow("pack unknown option") << QStringList{"pack", "x", "y", "--fast"};
    // --key and --key-of exclude each other, so giving both is a usage error.
    QTest::newRow("two keys") << QStringList{"list", "x", "--key", "a", "--key-of", "case"};
    QTest::newRow("bad key family") << QStringList{"list", "x", "--key-of", "other"};
    QTest::newRow("key without value") << QStringList{"list", "x", "--key"};
    QTest::newRow("unpack one argument") << QStringList{"unpack", "x"};
    QTest::newRow("list two files") << QStringList{"list", "x", "y"};
    QTest::newRow("build-data one argument") << QStringList{"build-data", "x"};
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, args);
    const test::CliRun r = cli(args);
    // Exit 2 marks a wrong command line, as distinct from exit 1 for failing input, and the reason
    // goes to stderr.
    QCOMPARE(r.code, 2);
    QVERIFY(!r.err.isEmpty());
}

void TestCli::helpForEachCommand()
{
    // Each command's --help succeeds, and its text starts with the usage line for that command.
    for (const char* command : {"pack", "unpack", "list", "build-data", "coeff", "calc"}) {
        const test::CliRun r = cli({QString::fromLatin1(command), "--help"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith(QStringLiteral("Usage: quorvex-cli ") + QString::fromLatin1(command)));
    }
    QCOMPARE(cli({"--help"}).code, 0);

    // The usage text lists every command, and each listed command answers its own --help.
    const test::CliRun usage = cli({"--help"});
    // A command entry in the usage text is a line that starts with two blanks followed by a
    // lower-case name, which ends at a blank or at the end of the line.
    static const QRegularExpression entry(QStringLiteral("^  ([a-z-]+)(?: |$)"));
    QStringList listed;
    for (const QString& line : usage.outLines()) {
        if (const QRegularExpressionMatch m = entry.match(line); m.hasMatch()) {
            listed << m.captured(1);
        }
    }
    // The 17 commands are expected in the order the usage text lists them.
    QCOMPARE(listed,
             (QStringList{"pack", "unpack", "list", "build-data", "convert", "case", "bulletin", "vehicle", "coeff",
                          "experts", "literature", "calc", "spell", "archive", "offers", "verify", "sign"}));
    for (const QString& command : listed) {
        const test::CliRun r = cli({command, "--help"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.startsWith(QStringLiteral("Usage: quorvex-cli ") + command), qPrintable(r.out));
    }
    // Without a command the same text is a usage error on stderr.
    const test::CliRun none = cli({});
    QCOMPARE(none.code, 2);
    // Run without a command, the tool prints the same usage text but to stderr, with exit 2.
    QCOMPARE(none.err, usage.out);
}

void TestCli::unreadableFiles()
{
    // A missing file gives exit 1 and exactly one line on stderr.
    test::CliRun r = cli({"list", m_work.filePath(QStringLiteral("missing.dat"))});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err.count(u'\n'), 1);
    const QString junk = m_work.filePath(QStringLiteral("junk.dat"));
    // The junk begins with the "&*" header bytes but is no container; the failed unpack must not
    // leave an output folder behind.
    test::writeFile(junk, "&*not a container at all");
    r = cli({"unpack", junk, m_work.filePath(QStringLiteral("junk-out"))});
    QCOMPARE(r.code, 1);
    QVERIFY(!QFileInfo::exists(m_work.filePath(QStringLiteral("junk-out"))));
    QCOMPARE(cli({"pack", m_work.filePath(QStringLiteral("no-such-folder")), junk}).code, 1);
}

// The placeholders in the arguments are swapped for real paths in badInputs, so each row can use
// fresh files.
void TestCli::badInputs_data()
{
    // PIPE: a FIFO nobody writes to; EMPTY, BINARY, DAMAGED, MISSING: files made below; OUT: an output.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message"); // a part of the one line on stderr
    // The message for a FIFO or a device such as /dev/zero: a read-only open of a FIFO with no
    // writer blocks, and /dev/zero never ends, so either would hang a plain read.
    const QString notRegular = QStringLiteral("Это не обычный файл, а канал или устройство.");
    const QString sample = test::programDir() + QStringLiteral("/ARC/market-value.exp");
    QTest::newRow("convert from a pipe") << QStringList{"convert", "PIPE", "OUT.rtf"} << notRegular;
    QTest::newRow("case report of a pipe") << QStringList{"case", "report", "PIPE", "-o", "OUT.rtf"} << notRegular;
    QTest::newRow("template from a pipe")
        << QStringList{"case", "report", sample, "--template", "PIPE", "-o", "OUT.rtf"} << notRegular;
    QTest::newRow("case show of a device") << QStringList{"case", "show", "/dev/zero"} << notRegular;
    QTest::newRow("coefficient file of a device")
        << QStringList{"coeff", "kz", "--file", "/dev/zero", "--list"} << notRegular;
    QTest::newRow("empty coefficient file")
        << QStringList{"coeff", "kz", "--file", "EMPTY", "--list"} << QStringLiteral("Файл пуст.");
    QTest::newRow("binary coefficient file")
        << QStringList{"coeff", "kz", "--file", "BINARY", "--list"} << QStringLiteral("в нем есть двоичные данные");
    // --lang uk switches the message to Ukrainian.
    QTest::newRow("missing file, in Ukrainian")
        << QStringList{"coeff", "kz", "--file", "MISSING", "--list", "--lang", "uk"}
        << QStringLiteral("Не вдається прочитати файл");
    QTest::newRow("damaged case") << QStringList{"case", "show", "DAMAGED"}
                                  << QStringLiteral("Файл заключения поврежден");
    QTest::newRow("damaged case, its value")
        << QStringList{"case", "value", "DAMAGED"} << QStringLiteral("Файл заключения поврежден");
}

// Files that are not what a command reads end in one clear line and exit 1: never a hang, an abort or silence.
void TestCli::badInputs()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.rtf"));
    // mkfifo returns 0 on success; mode 0600 gives the owner read and write access.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    test::writeFile(dir.filePath(QStringLiteral("empty.txt")), QByteArray());
    test::writeFile(dir.filePath(QStringLiteral("binary.txt")), test::randomBytes(4000, 9));
    // A sample case as the program wrote it, one digit of its case text changed since.
    NamedStreams sample;
    // The key is set before LoadFromFile so that the sealed sample can be read.
    sample.Key = QStringLiteral("7316495082QZMWRKTBX");
    QVERIFY(sample.LoadFromFile(test::programDir() + QStringLiteral("/ARC/market-value.exp")));
    QVERIFY(sample.Sealed);
    // Saving without compression or encryption leaves the case text as plain bytes, where its
    // price digit can be found and changed.
    sample.Compressed = false;
    sample.Encrypted = false;
    QByteArray damaged = sample.SaveToBytes();
    // 9 is the length of "aiPrice :", so at points to the first character of the value; a missing
    // label gives -1 + 9 = 8, which the check rejects.
    const qsizetype at = damaged.indexOf("aiPrice :") + 9;
    QVERIFY(at > 9);
    // A 9 becomes 8 and anything else becomes 9, so the byte always changes.
    damaged[at] = damaged[at] == '9' ? '8' : '9';
    test::writeFile(dir.filePath(QStringLiteral("damaged.exp")), damaged);
    const QMap<QString, QString> places = {{"PIPE", pipe},
                                           {"EMPTY", dir.filePath(QStringLiteral("empty.txt"))},
                                           {"BINARY", dir.filePath(QStringLiteral("binary.txt"))},
                                           {"DAMAGED", dir.filePath(QStringLiteral("damaged.exp"))},
                                           {"MISSING", dir.filePath(QStringLiteral("missing.txt"))},
                                           {"OUT.rtf", dir.filePath(QStringLiteral("out.rtf"))}};
    for (QString& a : args) {
        // Arguments that are not placeholders map to themselves through the default of value().
        a = places.value(a, a);
    }
    const test::CliRun r = cli(args);
    QCOMPARE(r.code, 1);
    // The input error gives one line on stderr, nothing on stdout, and no output file.
    QCOMPARE(r.errLines().size(), 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.outLines().isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("out.rtf"))));
}

// Each name is either a parent-folder step or a backslash path; out is nested in deep/ so that
// "../escaped" would land in deep/escaped.
void TestCli::unsafeStreamNames()
{
    // A colleague's file whose stream names try to leave the target folder: nothing is written.
    for (const QString& name : {QStringLiteral("../escaped"), QStringLiteral(".."), QStringLiteral("a\\b")}) {
        NamedStreams s;
        // A valid stream comes first, so the check that deep/target/fine is absent shows that the
        // whole unpack is refused before anything is written.
        s.AddStream(QStringLiteral("fine"), QByteArray("ok"));
        s.AddStream(name, QByteArray("evil"));
        const QString file = m_work.filePath(QStringLiteral("evil.dat"));
        test::writeFile(file, s.SaveToBytes());
        const QString out = m_work.filePath(QStringLiteral("deep/target"));
        const test::CliRun r = cli({"unpack", file, out});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("не может быть именем файла")));
        QVERIFY(!QFileInfo::exists(m_work.filePath(QStringLiteral("deep/escaped"))));
        QVERIFY(!QFileInfo::exists(out + QStringLiteral("/fine")));
    }
}

void TestCli::demoData()
{
    // The demo data must be packed, compressed and encrypted, and must sit beside the Templates
    // and ARC folders.
    const QString dat = test::programDir() + QStringLiteral("/data/data.dat");
    QVERIFY(QFileInfo::exists(test::programDir() + QStringLiteral("/Templates")));
    QVERIFY(QFileInfo::exists(test::programDir() + QStringLiteral("/ARC")));
    NamedStreams s;
    s.Key = QStringLiteral("52817460395281746039");
    QVERIFY2(s.LoadFromFile(dat), qPrintable(s.errorString()));
    QVERIFY(s.Compressed && s.Encrypted);
    QCOMPARE(test::readFile(dat).left(2), QByteArray("&*"));
    // Twenty experts with three streams each: 60 streams in all.
    for (int i = 1; i <= 20; ++i) {
        for (const char* prefix : {"ExpS", "ExpM", "ExpF"}) {
            QVERIFY2(s.HasStream(QString::fromLatin1(prefix) + QString::number(i)), prefix);
        }
    }
    const QByteArray osn = s.GetStream(QStringLiteral("Osn01"));
    // Osn01 starts with a length byte: its value equals the number of bytes after it, so a 12-byte
    // stream starts with 11.
    QCOMPARE(static_cast<int>(static_cast<unsigned char>(osn[0])), osn.size() - 1);
    QVERIFY(fromCp1251(osn.mid(1)).contains(QStringLiteral("«Мерида»")));
    // In the Russian demo the Ukr stream is one zero byte; demoDataUkrainian expects 1.
    QCOMPARE(s.GetStream(QStringLiteral("Ukr")), QByteArray(1, '\0'));
    QCOMPARE(s.GetStream(QStringLiteral("ExpS4")), QByteArray(1, '\0'));
    const QString first = fromCp1251(s.GetStream(QStringLiteral("ExpM1")));
    QVERIFY(first.contains(QStringLiteral("поручено")));
    QVERIFY(first.endsWith(QStringLiteral("\r\n")));
    QVERIFY(!fromCp1251(s.GetStream(QStringLiteral("ExpM3"))).contains(QStringLiteral("поручено")));
    // ExpF2 has the same length-byte layout, so its text starts at offset 1.
    QCOMPARE(fromCp1251(s.GetStream(QStringLiteral("ExpF2")).mid(1)), QStringLiteral("Мельник Ольга Васильевна"));
    // The tool opens it with the program's own keys.
    const test::CliRun r = cli({"list", dat});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains(QStringLiteral("Osn01\t")));
}

void TestCli::demoDataUkrainian()
{
    NamedStreams s;
    s.Key = QStringLiteral("52817460395281746039");
    // demoProgramDir(true) gives the Ukrainian demo program folder.
    QVERIFY(s.LoadFromFile(test::demoProgramDir(true) + QStringLiteral("/data/data.dat")));
    QCOMPARE(s.GetStream(QStringLiteral("Ukr")), QByteArray(1, '\1'));
    QVERIFY(fromCp1251(s.GetStream(QStringLiteral("ExpM2"))).contains(QStringLiteral("доручено")));
}

// Every sample case values and builds its conclusion in the locales of the program's users, with "." in every
// number (Qt sets the C library's locale from the environment; nothing of ours may follow it).
void TestCli::sampleCasesInTheUsersLocales()
{
    const QDir arc(test::programDir() + QStringLiteral("/ARC"));
    // The sample names are expected exactly and in order: QDir sorts entries by name.
    const QStringList cases = arc.entryList({QStringLiteral("*.exp")}, QDir::Files);
    QCOMPARE(cases, QStringList({"analog-formula2.exp", "analog-formula5.exp", "body-damage.exp", "body-number.exp",
                                 "dump-truck.exp", "loss-of-value.exp", "market-value.exp", "new-vehicle.exp",
                                 "own-category.exp", "truck-appendix.exp"}));
    const QRegularExpression decimalComma(QStringLiteral("\\d,\\d"));
    for (const QString& locale : {QStringLiteral("uk_UA.UTF-8"), QStringLiteral("ru_RU.UTF-8")}) {
        for (const QString& name : cases) {
            const QString file = arc.filePath(name);
            // case value is run in each user locale; its output must carry a value line and no
            // decimal comma.
            const test::CliRun value = cli({"case", "value", file}, locale);
            QVERIFY2(value.code == 0, qPrintable(name + u' ' + locale + u' ' + value.err));
            QVERIFY2(value.out.contains(QStringLiteral("С: ")) || value.out.contains(QStringLiteral("УТС")),
                     qPrintable(value.out));
            QVERIFY2(!decimalComma.match(value.out).hasMatch(), qPrintable(value.out));
            const QString out = m_work.filePath(name + QStringLiteral(".txt"));
            const test::CliRun report = cli({"case", "report", file, "-o", out}, locale);
            QVERIFY2(report.code == 0, qPrintable(name + u' ' + locale + u' ' + report.err));
            const QString text = QString::fromUtf8(test::readFile(out));
            QVERIFY2(text.contains(QStringLiteral("ВЫВОД")), qPrintable(name));
            // On failure the message shows 80 characters around the first comma, starting 40
            // before it.
            const QRegularExpressionMatch comma = decimalComma.match(text);
            QVERIFY2(!comma.hasMatch(),
                     qPrintable(name + QStringLiteral(": ") + text.mid(comma.capturedStart() - 40, 80)));
        }
    }
}

// A program folder without its key settings: the commands that need its keys stop with the message naming the
// file, on one line.
void TestCli::missingKeysFail()
{
    // A copy of the data folder without keys.ini, with the tool copied beside it: the expected
    // message names keys.ini inside this copy, so the tool reads the data folder next to itself.
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("data"));
    const QDir data(test::programDir() + QStringLiteral("/data"));
    for (const QString& name : data.entryList(QDir::Files)) {
        if (name != QStringLiteral("keys.ini")) {
            QVERIFY(QFile::copy(data.filePath(name), folder.filePath(QStringLiteral("data/") + name)));
        }
    }
    const QString tool = folder.filePath(QStringLiteral("quorvex-cli"));
    QVERIFY(QFile::copy(test::cliPath(), tool));
    const QString sample = test::programDir() + QStringLiteral("/ARC/market-value.exp");
    // The path is expected in native separators, as the message prints it.
    const QString settings = QDir::toNativeSeparators(folder.filePath(QStringLiteral("data/keys.ini")));
    const QString container = folder.filePath(QStringLiteral("data/data.dat"));
    // Each of the five commands needs the key settings, including list with an explicit --key-of
    // data.
    for (const QStringList& args :
         {QStringList{"list", container}, QStringList{"list", container, "--key-of", "data"},
          QStringList{"case", "value", sample},
          QStringList{"case", "report", sample, "-o", m_work.filePath(QStringLiteral("x.rtf"))},
          QStringList{"bulletin"}}) {
        const test::CliRun r = cli(args, QString(), tool);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(settings), qPrintable(r.err));
        QCOMPARE(r.err.count(u'\n'), 1);
    }
}

// case report builds as "Перестроить" does after the parameters dialog opened over the case's saved options: the VAT
// line and the introduction's heading the case asks for are there, and a case without them has neither.
void TestCli::reportKeepsTheSavedOptions()
{
    QTemporaryDir user;
    // The roots point at the program folder and an empty user folder, so that LoadRunSettings
    // reads only the program's settings.
    ProgramPaths::setRoots(test::programDir(), user.path());
    RunSettings settings;
    QString error;
    QVERIFY2(LoadRunSettings(settings, &error), qPrintable(error));
    CaseState c;
    QVERIFY2(ReadCase(test::programDir() + QStringLiteral("/ARC/market-value.exp"), settings.Keys.cases, false, c,
                      nullptr, &error),
             qPrintable(error));
    // The sample is written twice, with both options off and both on, and each file is built
    // through the tool.
    for (const bool options : {false, true}) {
        c.Options.VatNote = options;
        c.Options.IntroHeading = options;
        const QString file = m_work.filePath(QStringLiteral("options-%1.exp").arg(options));
        // StoredResultsOf(c) supplies the stored results written along with the changed options.
        QVERIFY2(WriteCase(file, c, StoredResultsOf(c), nullptr, settings.Keys.cases, &error), qPrintable(error));
        const QString out = m_work.filePath(QStringLiteral("options-%1.txt").arg(options));
        const test::CliRun r = cli({"case", "report", file, "-o", out});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString text = QString::fromUtf8(test::readFile(out));
        // The VAT line and the introduction heading each appear exactly when their option is on.
        QCOMPARE(text.contains(QStringLiteral("в том числе НДС")), options);
        QCOMPARE(text.contains(QStringLiteral("ВВОДНАЯ ЧАСТЬ")), options);
    }
}

// case show prints the values of the extra stream after the case text's, as the stream keeps them.
void TestCli::showPrintsTheExtraValues()
{
    const test::CliRun r = cli({"case", "show", test::programDir() + QStringLiteral("/ARC/market-value.exp")});
    QCOMPARE(r.code, 0);
    const QStringList lines = r.outLines();
    // The extra stream's line must come after the case text's mileage line, and the last line of
    // the listing starts with "stream ".
    const qsizetype title = lines.indexOf(QStringLiteral("experts.SecondTitle :Руководитель организации"));
    QVERIFY2(title > lines.indexOf(QStringLiteral("aiProbeg :96500")), qPrintable(r.out));
    QVERIFY(lines.contains(QStringLiteral("equipment.PresentOptions :Кондиционер : s (серийно)")));
    QVERIFY(lines.last().startsWith(QStringLiteral("stream ")));

    // The dump truck keeps the mileage category its bulletin record gives, so that its Гк window can open.
    const test::CliRun truck = cli({"case", "show", test::programDir() + QStringLiteral("/ARC/dump-truck.exp")});
    QCOMPARE(truck.code, 0);
    QVERIFY2(truck.outLines().contains(QStringLiteral("vehicle.BulletinCategory :25")), qPrintable(truck.out));
    // Category 25 has a name, so the value kept in the file is one MileageCategoryName knows.
    QVERIFY(!MileageCategoryName(25).isEmpty());
}

// A sample that carries a conclusion carries the one the program builds from it today: the stored text and a fresh
// build read the same, so that what a new appraiser opens first is what "Перестроить" gives.
void TestCli::storedConclusionsAreTodaysBuilds()
{
    const QStringList samples = test::sampleCases();
    // The ARC samples found must be as many as the packed sample count, so no sample is left
    // unchecked.
    QCOMPARE(samples.size(), test::packedSampleCaseCount());
    int stored = 0;
    for (const QString& name : samples) {
        const QString file = test::programDir() + QStringLiteral("/ARC/") + name;
        const QString streams = m_work.filePath(name + QStringLiteral(".streams"));
        QCOMPARE(cli({"unpack", file, streams}).code, 0);
        // Samples without a Rich stream carry no conclusion and are skipped.
        if (!QFileInfo::exists(streams + QStringLiteral("/Rich"))) {
            continue;
        }
        ++stored;
        QVERIFY(QFile::rename(streams + QStringLiteral("/Rich"), streams + QStringLiteral("/stored.rtf")));
        const QString storedText = streams + QStringLiteral("/stored.txt");
        const QString builtText = streams + QStringLiteral("/built.txt");
        QCOMPARE(cli({"convert", streams + QStringLiteral("/stored.rtf"), storedText}).code, 0);
        const test::CliRun built = cli({"case", "report", file, "-o", builtText});
        QVERIFY2(built.code == 0, qPrintable(built.err));
        const QStringList was = QString::fromUtf8(test::readFile(storedText)).split(u'\n');
        const QStringList now = QString::fromUtf8(test::readFile(builtText)).split(u'\n');
        // The loop runs to the longer of the two lists, and value() gives an empty string past the
        // end, so extra lines on either side fail.
        for (qsizetype i = 0; i < std::max(was.size(), now.size()); ++i) {
            QVERIFY2(was.value(i) == now.value(i), qPrintable(QStringLiteral("%1, line %2:\nstored: %3\nbuilt:  %4")
                                                                  .arg(name)
                                                                  .arg(i + 1)
                                                                  .arg(was.value(i), now.value(i))));
        }
    }
    // At least one sample must carry a conclusion, or the test would check nothing.
    QVERIFY(stored > 0);
}

void TestCli::rebuildMergesTheStoredConclusion_data()
{
    QTest::addColumn<bool>("lastBuild");     // the file keeps the conclusion as last built (the stored one)
    QTest::addColumn<bool>("edited");        // the appraiser edited the colour's table cell
    QTest::addColumn<bool>("colourChanged"); // the case's colour changed since
    QTest::addColumn<bool>("dryRun");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("outLines"); // each must appear on stdout
    QTest::addColumn<QString>("colour");       // the colour the written conclusion prints; empty: not written
    // Without RichBuilt there is nothing to merge against: exit 1 and the file left unchanged.
    QTest::newRow("no last build") << false << false << true << false << 1 << QStringList() << QString();
    QTest::newRow("nothing to do") << true << false << false << false << 0
                                   << QStringList{QStringLiteral("updated: 0"), QStringLiteral("conflicts: 0")}
                                   << QStringLiteral("серебристый");
    QTest::newRow("untouched table takes the new colour")
        << true << false << true << false << 0
        << QStringList{QStringLiteral("updated: 1"), QStringLiteral("conflicts: 0")} << QStringLiteral("белый");
    QTest::newRow("dry run writes nothing")
        << true << false << true << true << 0 << QStringList{QStringLiteral("updated: 1")} << QString();
    QTest::newRow("edit kept") << true << true << false << false << 0
                               << QStringList{QStringLiteral("kept as edited: 1"), QStringLiteral("conflicts: 0")}
                               << QStringLiteral("серебристый металлик");
    // An edit and a new value in the same cell conflict: exit 3, both texts printed, nothing
    // written.
    QTest::newRow("edited and changed: conflict")
        << true << true << true << false << 3
        << QStringList{QStringLiteral("conflicts: 1"), QStringLiteral("серебристый металлик"), QStringLiteral("белый")}
        << QString();
}

// case rebuild: the sample case's conclusion, stored as last built, edited by hand and its colour changed; the
// file is written only without conflicts, with the merged conclusion and the new build as its last build.
void TestCli::rebuildMergesTheStoredConclusion()
{
    QFETCH(bool, lastBuild);
    QFETCH(bool, edited);
    QFETCH(bool, colourChanged);
    QFETCH(bool, dryRun);
    QFETCH(int, code);
    QFETCH(QStringList, outLines);
    QFETCH(QString, colour);
    // The lambda turns text into the bytes an RTF file holds: cp1251 bytes below 0x80 are kept,
    // and every other byte becomes \' plus two lower-case hex digits, so byte 0xE1 gives "\'e1".
    const auto rtf = [](const QString& text) {
        QByteArray escaped;
        for (const char b : toCp1251(text)) {
            if (static_cast<uchar>(b) < 0x80) {
                escaped += b;
            } else {
                escaped += "\\'" + QByteArray::number(static_cast<uchar>(b), 16).rightJustified(2, '0');
            }
        }
        return escaped;
    };
    QTemporaryDir dir;
    const QString streams = dir.filePath(QStringLiteral("streams"));
    QCOMPARE(cli({"unpack", test::programDir() + QStringLiteral("/ARC/market-value.exp"), streams}).code, 0);
    const QString rich = streams + QStringLiteral("/Rich");
    const QByteArray built = test::readFile(rich);
    // RichBuilt is an exact copy of the stored conclusion, so the last build equals the stored
    // text.
    if (lastBuild) {
        test::writeFile(streams + QStringLiteral("/RichBuilt"), built);
    }
    if (edited) {
        QByteArray document = built;
        // The colour occurs exactly once, so the replacement edits only that table cell.
        QCOMPARE(document.count(rtf(QStringLiteral("серебристый"))), 1);
        document.replace(rtf(QStringLiteral("серебристый")), rtf(QStringLiteral("серебристый металлик")));
        test::writeFile(rich, document);
    }
    if (colourChanged) {
        // BigStr holds the case text; changing its colour line is the case change the rebuild has
        // to carry into the conclusion.
        QByteArray text = test::readFile(streams + QStringLiteral("/BigStr"));
        QVERIFY(text.contains(toCp1251(u"aiColor :серебристый")));
        text.replace(toCp1251(u"aiColor :серебристый"), toCp1251(u"aiColor :белый"));
        test::writeFile(streams + QStringLiteral("/BigStr"), text);
    }
    const QString file = dir.filePath(QStringLiteral("case.exp"));
    // The streams are packed again with the case key, and the bytes are kept to show that a
    // refused or dry run leaves the file unchanged.
    QCOMPARE(cli({"pack", streams, file, "--key-of", "case"}).code, 0);
    const QByteArray before = test::readFile(file);

    QStringList args{QStringLiteral("case"), QStringLiteral("rebuild"), file};
    if (dryRun) {
        // --dry-run goes right after "rebuild".
        args.insert(2, QStringLiteral("--dry-run"));
    }
    const test::CliRun run = cli(args);
    QVERIFY2(run.code == code, qPrintable(run.out + run.err));
    for (const QString& line : outLines) {
        QVERIFY2(run.out.contains(line), qPrintable(line + QStringLiteral(" in\n") + run.out));
    }
    // An empty expected colour means the file must stay byte-for-byte as before.
    if (colour.isEmpty()) {
        QCOMPARE(test::readFile(file), before);
        return;
    }
    const QString written = dir.filePath(QStringLiteral("written"));
    QCOMPARE(cli({"unpack", file, written}).code, 0);
    const QByteArray merged = test::readFile(written + QStringLiteral("/Rich"));
    QVERIFY(merged.contains(rtf(colour)));
    // The old colour remains only when the expected colour starts with it, as in the kept edit;
    // after the new colour is taken it is gone.
    QCOMPARE(merged.contains(rtf(QStringLiteral("серебристый"))), colour.startsWith(QStringLiteral("серебристый")));
    QVERIFY(QFileInfo::exists(written + QStringLiteral("/RichBuilt")));
    // The last build is the new build: a second rebuild changes nothing.
    const test::CliRun again = cli({"case", "rebuild", file});
    QCOMPARE(again.code, 0);
    QVERIFY2(again.out.contains(QStringLiteral("updated: 0")), qPrintable(again.out));
}

// case report --template: a list entry by name (".rtf" optional, letter case ignored) or any RTF by its path; a
// template that cannot be read exits 1 with the dialog's message and writes nothing; each distinct marker left is
// named on stderr.
void TestCli::templateReports_data()
{
    QTest::addColumn<QString>("name"); // "@" stands for the work folder
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("errLines"); // each must appear on stderr; none: stderr empty
    // The path row uses this work-folder RTF, whose unknown marker must be reported.
    const QString fixture = QStringLiteral("@/own.rtf");
    QTest::newRow("list entry") << "Заключение.rtf" << 0 << QStringList();
    QTest::newRow("without .rtf, other case") << "заключение" << 0 << QStringList();
    QTest::newRow("a path") << fixture << 0
                            << QStringList{"marker left in the template: <<Nonsense>> (not a marker the report fills)"};
    QTest::newRow("no such entry") << "Нет такого" << 1 << QStringList{"Не удалось прочитать шаблон"};
    QTest::newRow("not RTF") << "@/plain.rtf" << 1 << QStringList{"Не удалось прочитать шаблон"};
    QTest::newRow("no name") << "" << 2 << QStringList{"--template needs a name or a path"};
}

void TestCli::templateReports()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(QStringList, errLines);
    // Our own template: a known marker filled, an unknown one left twice, named once.
    test::writeFile(m_work.filePath(QStringLiteral("own.rtf")),
                    "{\\rtf1\\ansi\\ansicpg1251 <<Marka>> <<Nonsense>> <<nonsense>>\\par}");
    test::writeFile(m_work.filePath(QStringLiteral("plain.rtf")), "plain text, not a document");
    name.replace(u'@', m_work.path());
    const QString out = m_work.filePath(QStringLiteral("template-out.txt"));
    // A file left by an earlier row is removed first, so the existence check below reflects this
    // row only.
    QFile::remove(out);
    const QString sample = test::programDir() + QStringLiteral("/ARC/market-value.exp");
    const test::CliRun r = cli({"case", "report", sample, "-o", out, "--template", name});
    QVERIFY2(r.code == code, qPrintable(r.err));
    for (const QString& line : errLines) {
        QVERIFY2(r.err.contains(line), qPrintable(r.err));
    }
    if (errLines.isEmpty()) {
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    }
    // "Nonsense" appears on stderr as often as in the expected lines: once for the path row, never
    // for the others.
    QCOMPARE(r.err.count(QStringLiteral("Nonsense"), Qt::CaseInsensitive), errLines.join(u' ').count(u"Nonsense"));
    // The report file exists exactly when the run succeeds.
    QCOMPARE(QFile::exists(out), code == 0);
    if (code == 0) {
        const QString text = QString::fromUtf8(test::readFile(out));
        QVERIFY2(!text.contains(QStringLiteral("<<Marka>>")), qPrintable(text.left(200)));
        QVERIFY2(!text.isEmpty(), qPrintable(name));
    }
}

// The loss-of-value sample: a market-value template is refused with the missing marker named (exit 1, no file),
// the loss of value's template gives the ВТВ that `case value` computes, said once in words.
void TestCli::lossOfValueTemplate()
{
    const QString sample = test::programDir() + QStringLiteral("/ARC/loss-of-value.exp");
    const test::CliRun value = cli({"case", "value", sample});
    QCOMPARE(value.code, 0);
    // case value gives the loss of value as 2687.50; the filled template below must state the same
    // amount.
    QVERIFY2(value.out.contains(QStringLiteral("УТС: 2687.50")), qPrintable(value.out));
    const QString out = m_work.filePath(QStringLiteral("loss.txt"));
    QFile::remove(out);
    const test::CliRun refused = cli({"case", "report", sample, "-o", out, "--template", "Заключение"});
    QCOMPARE(refused.code, 1);
    // The refusal names the marker the market-value template lacks for this case.
    QVERIFY2(refused.err.contains(QStringLiteral("<<UTSVal>>")), qPrintable(refused.err));
    QVERIFY(!QFile::exists(out));
    const test::CliRun filled = cli({"case", "report", sample, "-o", out, "--template", "Заключение_ВТВ"});
    QVERIFY2(filled.code == 0, qPrintable(filled.err));
    const QString text = QString::fromUtf8(test::readFile(out));
    QVERIFY2(text.contains(QStringLiteral("Утрата товарной стоимости составляет 2687.50 грн. (две тысячи шестьсот "
                                          "восемьдесят семь грн. 50 коп.).")),
             qPrintable(text.right(300)));
    // No amount of 0.00 followed by words in brackets may appear, which rules out an unfilled
    // value stated in words.
    QVERIFY(!text.contains(QStringLiteral("0.00 грн. (")));
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, which the child processes need no
// GUI for.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
