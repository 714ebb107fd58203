// Tests of the platform floor: program paths (case-insensitive resolution, the user's copies), the key settings,
// whole-file saving and the language of the program's own messages.
#include "platform/container_keys.h"
#include "platform/language_switch.h"
#include "platform/program_paths.h"
#include "platform/save_file.h"
#include "support/test_seams.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

class TestProgramPaths : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void resolvesCaseInsensitively_data();
    void resolvesCaseInsensitively();
    void userCopies();
    void keysFromSettings();
    void keysAllOrNothing();
    void atomicSave();
    void languageSwitch();

private:
    // A new program folder and user folder for each test, so no user copy or keys.ini carries over
    // between tests.
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_user;
};

void TestProgramPaths::init()
{
    m_program = std::make_unique<QTemporaryDir>();
    m_user = std::make_unique<QTemporaryDir>();
    QDir root(m_program->path());
    // The program folder holds mixed-case names such as Templates and data/Invitation.RTF, so the
    // resolution rows can check the mapping to the on-disk spelling.
    root.mkpath(QStringLiteral("data"));
    root.mkpath(QStringLiteral("Templates"));
    test::writeFile(root.filePath(QStringLiteral("data/data.dat")), "dat");
    test::writeFile(root.filePath(QStringLiteral("data/Invitation.RTF")), "rtf");
    test::writeFile(root.filePath(QStringLiteral("data/Default.ini")), "[Main]\nshipped=1\n");
    // Every resolve and key lookup below is made relative to these two roots.
    ProgramPaths::setRoots(m_program->path(), m_user->path());
}

void TestProgramPaths::cleanup()
{
    test::ResetTestSeams();
}

void TestProgramPaths::resolvesCaseInsensitively_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("resolved");
    // Rows mix backslashes, slashes and letter case. Existing parts resolve to their on-disk
    // spelling, so DATA\invitation.rtf becomes data/Invitation.RTF.
    QTest::newRow("as written") << "data\\data.dat"
                                << "data/data.dat";
    QTest::newRow("upper folder") << "DATA\\data.dat"
                                  << "data/data.dat";
    QTest::newRow("mixed file") << "DATA\\invitation.rtf"
                                << "data/Invitation.RTF";
    QTest::newRow("slashes") << "Data/Default.INI"
                             << "data/Default.ini";
    QTest::newRow("folder only") << "templates"
                                 << "Templates";
    // Where a part does not exist, it keeps its spelling: Data\Current.ini maps the existing
    // folder to data but keeps Current.ini as written.
    QTest::newRow("missing file keeps spelling") << "Data\\Current.ini"
                                                 << "data/Current.ini";
    QTest::newRow("missing folder keeps spelling") << "ARC\\case.exp"
                                                   << "ARC/case.exp";
    // Leading .. parts are dropped, so ..\..\etc\passwd stays inside the program folder as
    // etc/passwd.
    QTest::newRow("no escape upwards") << "..\\..\\etc\\passwd"
                                       << "etc/passwd";
}

void TestProgramPaths::resolvesCaseInsensitively()
{
    QFETCH(QString, path);
    QFETCH(QString, resolved);
    // The expected value is an absolute path under the program folder.
    QCOMPARE(ProgramPaths::resolve(path), QDir(m_program->path()).filePath(resolved));
}

void TestProgramPaths::userCopies()
{
    // The user copy's folder is spelled Data, as the first write request spells it. Later requests
    // in any case land in that same folder.
    const QString user = QDir(m_user->path()).filePath(QStringLiteral("Data/Default.ini"));
    // Before any write the program folder's copy is read.
    QCOMPARE(ProgramPaths::resolveForRead(QStringLiteral("Data\\Default.ini")),
             QDir(m_program->path()).filePath(QStringLiteral("data/Default.ini")));
    // The first write goes to the user's folder, starting from the shipped file.
    QCOMPARE(ProgramPaths::resolveForWrite(QStringLiteral("Data\\Default.ini")), user);
    // The first resolveForWrite copies the shipped file into place before it returns.
    QCOMPARE(test::readFile(user), QByteArray("[Main]\nshipped=1\n"));
    test::writeFile(user, "[Main]\nuser=1\n");
    // Once the user copy exists, reads prefer it over the shipped file, whatever case the request
    // uses.
    QCOMPARE(ProgramPaths::resolveForRead(QStringLiteral("data\\default.ini")), user);
    // An existing user copy is never overwritten by the shipped one.
    QCOMPARE(ProgramPaths::resolveForWrite(QStringLiteral("DATA\\DEFAULT.INI")), user);
    QCOMPARE(test::readFile(user), QByteArray("[Main]\nuser=1\n"));
    // A file the program folder lacks goes to the user's folder, into the folder already there ("Data").
    QCOMPARE(ProgramPaths::resolveForWrite(QStringLiteral("data\\valuta.txt")),
             QDir(m_user->path()).filePath(QStringLiteral("Data/valuta.txt")));
}

void TestProgramPaths::keysFromSettings()
{
    QDir root(m_program->path());
    // A keys.ini in the program folder with two of the keys; the values are compared verbatim as
    // opaque strings.
    test::writeFile(root.filePath(QStringLiteral("data/keys.ini")),
                    "[Keys]\ndata=\"52817460395281746039\"\ndictionary=\"Kipto?5829304716\"\n");
    QCOMPARE(ContainerKeys::key(ContainerKey::Data), QStringLiteral("52817460395281746039"));
    QCOMPARE(ContainerKeys::key(ContainerKey::Dictionary), QStringLiteral("Kipto?5829304716"));
    // A key found in no keys.ini yields an empty string.
    QCOMPARE(ContainerKeys::key(ContainerKey::Case), QString());
    // The user's settings take precedence.
    QDir(m_user->path()).mkpath(QStringLiteral("data"));
    // The case key appears only after this file is written, and the next key() call returns it. So
    // key() reads the settings again on each call rather than caching them.
    test::writeFile(QDir(m_user->path()).filePath(QStringLiteral("data/keys.ini")), "[Keys]\ncase=\"mine\"\n");
    QCOMPARE(ContainerKeys::key(ContainerKey::Case), QStringLiteral("mine"));
    QCOMPARE(ContainerKeys::fromSettingName(QStringLiteral("Bulletin")), ContainerKey::Bulletin);
    // An unknown setting name yields a result that tests false.
    QVERIFY(!ContainerKeys::fromSettingName(QStringLiteral("other")));
}

// Start-up reads all four keys at once; a missing file or key stops it with a message naming the file, never
// with empty keys.
void TestProgramPaths::keysAllOrNothing()
{
    const QString file = QDir(m_program->path()).filePath(QStringLiteral("data/keys.ini"));
    // cases is preset so the test can see that a failed load leaves the set untouched.
    ContainerKeySet keys;
    keys.cases = QStringLiteral("before");
    QString error;
    // With no keys.ini at all, the load fails. The error gives the file's path in native
    // separators and says the file is missing.
    QVERIFY(!ContainerKeys::loadAll(&keys, &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(file)) && error.contains(QStringLiteral("файла нет")),
             qPrintable(error));
    QCOMPARE(keys.cases, QStringLiteral("before"));

    test::writeFile(file, "[Keys]\ndata=\"d\"\ndictionary=\"k\"\nbulletin=\"b\"\n");
    // With three of the four keys present, the load still fails, and the error names the missing
    // key "case" in quotes.
    QVERIFY(!ContainerKeys::loadAll(&keys, &error));
    QVERIFY2(error.contains(QStringLiteral("\"case\"")), qPrintable(error));
    QCOMPARE(keys.cases, QStringLiteral("before"));

    test::writeFile(file, "[Keys]\ndata=\"d\"\ndictionary=\"k\"\nbulletin=\"b\"\ncase=\"c\"\n");
    // With all four keys present, the load succeeds, and keys.of maps each ContainerKey to the
    // value read for it.
    QVERIFY2(ContainerKeys::loadAll(&keys, &error), qPrintable(error));
    QCOMPARE(keys.of(ContainerKey::Data), QStringLiteral("d"));
    QCOMPARE(keys.of(ContainerKey::Dictionary), QStringLiteral("k"));
    QCOMPARE(keys.of(ContainerKey::Bulletin), QStringLiteral("b"));
    QCOMPARE(keys.of(ContainerKey::Case), QStringLiteral("c"));
}

void TestProgramPaths::atomicSave()
{
    // The parent folders new/folder do not exist; the save creates them.
    const QString path = QDir(m_user->path()).filePath(QStringLiteral("new/folder/file.txt"));
    QString error;
    QVERIFY(saveFileAtomically(path, "one", &error));
    QVERIFY(saveFileAtomically(path, "two", &error));
    QCOMPARE(test::readFile(path), QByteArray("two"));
    // After two saves the folder holds only file.txt, so the second save left no temporary beside
    // it.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{"file.txt"});
    // file.txt is now a file, so creating it as a folder for x fails with the folder-creation
    // message.
    const QString blocked = QDir(m_user->path()).filePath(QStringLiteral("new/folder/file.txt/x"));
    QVERIFY(!saveFileAtomically(blocked, "x", &error));
    QVERIFY2(error.startsWith(QStringLiteral("Не удается создать папку")), qPrintable(error));
    // While MessageLanguage(true) is in scope, the same failure is reported in Ukrainian.
    const test::MessageLanguage ukrainian(true);
    QVERIFY(!saveFileAtomically(blocked, "x", &error));
    QVERIFY2(error.startsWith(QStringLiteral("Не вдається створити папку")), qPrintable(error));
}

// The run's language switches the program's own messages: Ukrainian through the translation built into the
// program, the Russian of the code again once it is removed; asking twice for either changes nothing.
void TestProgramPaths::languageSwitch()
{
    // The permissions message serves as the probe: its text shows which language is active.
    const auto message = [] { return FileErrorText(QFileDevice::PermissionsError); };
    const QString russian = QStringLiteral("Нет прав доступа к файлу.");
    const QString ukrainian = QStringLiteral("Немає прав доступу до файлу.");
    QCOMPARE(message(), russian);
    QVERIFY(SetLanguage(true));
    // Each switch is requested twice, and the repeated request must also return true.
    QVERIFY(SetLanguage(true));
    QCOMPARE(message(), ukrainian);
    QVERIFY(SetLanguage(false));
    QVERIFY(SetLanguage(false));
    QCOMPARE(message(), russian);
    QVERIFY(SetLanguage(true));
    QCOMPARE(message(), ukrainian);
    // The test ends back in Russian, the language it started in.
    QVERIFY(SetLanguage(false));
}

QTEST_GUILESS_MAIN(TestProgramPaths)
#include "tst_program_paths.moc"
