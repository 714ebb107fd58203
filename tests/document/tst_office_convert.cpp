// Tests of the LibreOffice conversion with a stand-in program: where LibreOffice is looked for, what it is given,
// and how each way of failing ends (no process, no temporary file left behind).
#include "document/office_convert.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

namespace {

// A stand-in for soffice: it writes its arguments to $QVX_FAKE_LOG (one a line), its process ids to
// $QVX_FAKE_LOG.pids and behaves as $QVX_FAKE_MODE says: ok (writes the output LibreOffice would), empty (ends
// with 0 and writes nothing), fail (ends with 1), hang (waits with a child process).
const char* const kFakeOffice = R"(#!/bin/sh
log="$QVX_FAKE_LOG"
for a in "$@"; do printf '%s\n' "$a"; done > "$log"
echo $$ >> "$log.pids"
outdir=; prev=; last=; ext=
for a in "$@"; do
    [ "$prev" = "--outdir" ] && outdir="$a"
    case "$a" in docx|odt) ext="$a";; esac
    prev="$a"; last="$a"
done
case "$QVX_FAKE_MODE" in
ok) cp "$last" "$log.rtf"; printf 'PK converted' > "$outdir/$(basename "$last" .rtf).$ext";;
empty) ;;
fail) exit 1;;
hang) sleep 300 & echo $! >> "$log.pids"; wait;;
esac
exit 0
)";

void writeProgram(const QString& path, bool executable = true)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    test::writeFile(path, kFakeOffice);
    QFile::setPermissions(path, executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                           : QFile::ReadOwner | QFile::WriteOwner);
}

// The process ids the stand-in wrote (none yet when it has not started).
QList<qint64> pids(const QString& log)
{
    QFile file(log + QStringLiteral(".pids"));
    QList<qint64> out;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.isEmpty()) {
                out << line.toLongLong();
            }
        }
    }
    return out;
}

// Whether a process still runs (a zombie waiting for its parent to notice does not).
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) != "Z";
}

} // namespace

class TestOfficeConvert : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void finder_data();
    void finder();
    void outcomes_data();
    void outcomes();
    void cancel();
    void notInstalled();

private:
    QTemporaryDir m_dir;
    QString m_fake;
    QString m_log;
    QString m_temp;
};

void TestOfficeConvert::initTestCase()
{
    m_fake = m_dir.filePath(QStringLiteral("bin/soffice"));
    writeProgram(m_fake);
    m_log = m_dir.filePath(QStringLiteral("log"));
    qputenv("QVX_FAKE_LOG", m_log.toLocal8Bit());
    // The conversion's temporary folders go here, to be seen gone.
    m_temp = m_dir.filePath(QStringLiteral("tmp"));
    QDir().mkpath(m_temp);
    qputenv("TMPDIR", m_temp.toLocal8Bit());
}

void TestOfficeConvert::finder_data()
{
    QTest::addColumn<QStringList>("programs"); // files made under the test folder; "-" ends: not executable
    QTest::addColumn<QString>("found");
    QTest::newRow("soffice first") << QStringList{"a/libreoffice", "b/soffice"} << "b/soffice";
    QTest::newRow("libreoffice only") << QStringList{"a/libreoffice"} << "a/libreoffice";
    QTest::newRow("Debian's place only") << QStringList{"debian/soffice"} << "debian/soffice";
    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("not executable") << QStringList{"a/soffice-", "debian/soffice-"} << "";
}

void TestOfficeConvert::finder()
{
    QFETCH(QStringList, programs);
    QFETCH(QString, found);
    QTemporaryDir dir;
    for (QString p : programs) {
        const bool executable = !p.endsWith(u'-');
        if (!executable) {
            p.chop(1);
        }
        writeProgram(dir.filePath(p), executable);
    }
    const QString path =
        dir.filePath(QStringLiteral("a")) + u':' + dir.filePath(QStringLiteral("b")) + QStringLiteral(":/nonexistent");
    const QString result = findLibreOffice(path, dir.filePath(QStringLiteral("debian/soffice")));
    QCOMPARE(result, found.isEmpty() ? QString() : dir.filePath(found));
}

void TestOfficeConvert::outcomes_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    QTest::newRow("converted") << QByteArray("ok") << int(OfficeConversion::Outcome::Done) << QString();
    QTest::newRow("exit 0 without output") << QByteArray("empty") << int(OfficeConversion::Outcome::Failed)
                                           << "LibreOffice не смог преобразовать документ: файл не создан.";
    QTest::newRow("exit 1") << QByteArray("fail") << int(OfficeConversion::Outcome::Failed)
                            << "LibreOffice не смог преобразовать документ: он завершился с кодом 1.";
    QTest::newRow("a hang") << QByteArray("hang") << int(OfficeConversion::Outcome::TimedOut)
                            << "LibreOffice не закончил преобразование за 2 с.";
}

void TestOfficeConvert::outcomes()
{
    QFETCH(QByteArray, mode);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    QFile::remove(m_log + QStringLiteral(".pids"));
    qputenv("QVX_FAKE_MODE", mode);
    OfficeConversion conversion;
    conversion.setProgram(m_fake);
    conversion.setProfileFolder(m_dir.filePath(QStringLiteral("profile")));
    conversion.setTimeoutMs(1500);
    QSignalSpy finished(&conversion, &OfficeConversion::finished);
    const QByteArray rtf = "{\\rtf1 Текст заключения Toyota Camry}";
    QVERIFY(conversion.start(rtf, OfficeFormat::Docx, false));
    QVERIFY(finished.wait(10000));
    QCOMPARE(int(conversion.outcome()), outcome);
    QCOMPARE(conversion.errorString(), message);
    QCOMPARE(conversion.result(),
             outcome == int(OfficeConversion::Outcome::Done) ? QByteArray("PK converted") : QByteArray());

    // What LibreOffice was given: our profile, the format, a neutral file name; nothing of the document.
    const QStringList args = QString::fromUtf8(test::readFile(m_log)).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(args.first(), QStringLiteral("-env:UserInstallation=") +
                               QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("profile"))).toString());
    QVERIFY(args.contains(QStringLiteral("--headless")));
    QCOMPARE(args[args.indexOf(QStringLiteral("--convert-to")) + 1], QStringLiteral("docx"));
    QVERIFY(args.last().endsWith(QStringLiteral("/document.rtf")));
    QVERIFY(!args.join(u' ').contains(QStringLiteral("Toyota")));
    if (mode == "ok") {
        QCOMPARE(test::readFile(m_log + QStringLiteral(".rtf")), rtf);
    }
    // Nothing left behind (a killed child may take a moment to be reaped on a busy machine).
    for (qint64 pid : pids(m_log)) {
        QTRY_VERIFY2(!running(pid), qPrintable(QString::number(pid)));
    }
    QCOMPARE(QDir(m_temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestOfficeConvert::cancel()
{
    QFile::remove(m_log + QStringLiteral(".pids"));
    qputenv("QVX_FAKE_MODE", "hang");
    const test::MessageLanguage ukrainian(true);
    OfficeConversion conversion;
    conversion.setProgram(m_fake);
    conversion.setProfileFolder(m_dir.filePath(QStringLiteral("profile")));
    QSignalSpy finished(&conversion, &OfficeConversion::finished);
    QVERIFY(conversion.start("{\\rtf1 x}", OfficeFormat::Odt, true));
    QTRY_COMPARE(pids(m_log).size(), 2);
    conversion.cancel();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(conversion.outcome(), OfficeConversion::Outcome::Cancelled);
    QCOMPARE(conversion.errorString(), QStringLiteral("Перетворення скасовано."));
    for (qint64 pid : pids(m_log)) {
        QTRY_VERIFY2(!running(pid), qPrintable(QString::number(pid)));
    }
    QCOMPARE(QDir(m_temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestOfficeConvert::notInstalled()
{
    OfficeConversion conversion;
    conversion.setProgram(m_dir.filePath(QStringLiteral("nowhere/soffice")));
    QVERIFY(!conversion.start("{\\rtf1 x}", OfficeFormat::Docx, false));
    QCOMPARE(conversion.outcome(), OfficeConversion::Outcome::NotInstalled);
    QVERIFY(conversion.errorString().contains(QStringLiteral("libreoffice-writer")));
    QByteArray out;
    QString error;
    // The whole conversion in one call, as quorvex-cli runs it, with LibreOffice named where it is not.
    qputenv("QVX_SOFFICE", m_dir.filePath(QStringLiteral("nowhere/soffice")).toLocal8Bit());
    const test::MessageLanguage ukrainian(true);
    const bool converted = OfficeConversion::convert("{\\rtf1 x}", OfficeFormat::Odt, true, &out, &error);
    qunsetenv("QVX_SOFFICE");
    QVERIFY(!converted);
    QCOMPARE(error, QStringLiteral("Для збереження у DOCX та ODT потрібен LibreOffice (пакет libreoffice-writer), а "
                                   "його не знайдено."));
}

QTEST_GUILESS_MAIN(TestOfficeConvert)
#include "tst_office_convert.moc"
