// Tests of the tool's commands that change a case file, through the built tool: two at once both keep their
// change, a program that holds the file's lock (util-linux's flock as the peer) is waited for and then refused, and
// a case of 70 MB that the tool writes it also reads, shows, values and shrinks again.
#include "case/case_file.h"
#include "valuation/market_value.h"
#include "case/case_photos.h"
#include "platform/case_file_lock.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;
using namespace std::chrono_literals;

namespace {

const QString kKey = QStringLiteral("writers-test-key");

// A small picture of one colour, as PNG.
QByteArray png(QRgb colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QStringList photosCommand(const QStringList& args)
{
    return QStringList{QStringLiteral("case"), QStringLiteral("photos")} + args +
           QStringList{QStringLiteral("--key"), kKey};
}

QStringList captionsOf(const QString& path)
{
    CaseState c;
    QString error;
    if (!ReadCase(path, kKey, false, c, nullptr, &error)) {
        return {error};
    }
    QStringList captions;
    for (const CasePhoto& p : c.Photos) {
        captions << p.caption;
    }
    return captions;
}

bool lockedByAnother(const QString& path)
{
    CaseFileLock probe(path);
    return !probe.lock(nullptr, 0ms);
}

} // namespace

class TestCaseFileWriters : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void twoWritersAtOnceKeepBoth();
    void aProgramHoldingTheFileIsWaitedFor();
    void seventyMegabyteCaseGoesRound();

private:
    QTemporaryDir m_dir;
    QString m_red;
    QString m_blue;
};

void TestCaseFileWriters::initTestCase()
{
    m_red = m_dir.filePath(QStringLiteral("red.png"));
    m_blue = m_dir.filePath(QStringLiteral("blue.png"));
    test::writeFile(m_red, png(qRgb(200, 0, 0)));
    test::writeFile(m_blue, png(qRgb(0, 0, 200)));
}

// "case photos add" twice at once on one case: each waits for the other, and the case keeps both photographs.
void TestCaseFileWriters::twoWritersAtOnceKeepBoth()
{
    for (int round = 0; round < 4; ++round) {
        const QString path = m_dir.filePath(QStringLiteral("both%1.exp").arg(round));
        QVERIFY(WriteCase(path, CaseState(), StoredResults(), nullptr, kKey));
        QProcess first;
        QProcess second;
        first.start(test::cliPath(), photosCommand({QStringLiteral("add"), path, m_red, QStringLiteral("--caption"),
                                                    QStringLiteral("красная")}));
        second.start(test::cliPath(), photosCommand({QStringLiteral("add"), path, m_blue, QStringLiteral("--caption"),
                                                     QStringLiteral("синяя")}));
        QVERIFY(first.waitForFinished(120000) && second.waitForFinished(120000));
        QVERIFY2(first.exitCode() == 0, first.readAllStandardError().constData());
        QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
        QStringList captions = captionsOf(path);
        captions.sort();
        QCOMPARE(captions, (QStringList{QStringLiteral("красная"), QStringLiteral("синяя")}));
    }
}

// Another program holds the case file's lock: the tool waits for it, and past its wait fails with the file
// untouched; a holder that is killed leaves nothing behind.
void TestCaseFileWriters::aProgramHoldingTheFileIsWaitedFor()
{
    const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
    if (flock.isEmpty()) {
        QVX_PEER_MISSING("flock (util-linux) is not installed");
    }
    const QString path = m_dir.filePath(QStringLiteral("held.exp"));
    QVERIFY(WriteCase(path, CaseState(), StoredResults(), nullptr, kKey));

    // Held for a moment: the tool waits and goes on.
    QProcess brief;
    brief.start(flock, {path, QStringLiteral("sleep"), QStringLiteral("1")});
    QTRY_VERIFY(lockedByAnother(path));
    test::CliRun r = test::runCli(photosCommand({QStringLiteral("add"), path, m_red}));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(brief.waitForFinished());
    QCOMPARE(captionsOf(path).size(), 1);

    // Held past the tool's wait: refused, nothing written.
    // flock(1) holds the lock itself (-o: not the command it runs, which ends when its input does).
    QProcess holder;
    holder.start(flock, {QStringLiteral("-o"), path, QStringLiteral("cat")});
    QTRY_VERIFY(lockedByAnother(path));
    const QByteArray before = test::readFile(path);
    QProcessEnvironment shortWait = QProcessEnvironment::systemEnvironment();
    shortWait.insert(QStringLiteral("QVX_CASE_LOCK_WAIT_MS"), QStringLiteral("300"));
    for (const QStringList& args : {photosCommand({QStringLiteral("add"), path, m_blue}),
                                    photosCommand({QStringLiteral("remove"), path, QStringLiteral("1")})}) {
        r = test::runCli(args, shortWait);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.errLines(), QStringList{QStringLiteral("quorvex-cli: Файл заключения изменяется другой "
                                                          "программой: \"%1\".")
                                               .arg(path)});
        QCOMPARE(test::readFile(path), before);
    }
    // Reading needs no lock.
    r = test::runCli(photosCommand({QStringLiteral("list"), path}), shortWait);
    QCOMPARE(r.code, 0);
    holder.kill();
    QVERIFY(holder.waitForFinished());
    r = test::runCli(photosCommand({QStringLiteral("add"), path, m_blue}), shortWait);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(captionsOf(path).size(), 2);
}

// A case of more than 70 MB (a case file may hold 256 MB): the tool adds to it and then shows it, values it, lists
// and removes its photographs.
void TestCaseFileWriters::seventyMegabyteCaseGoesRound()
{
    CaseState c;
    c.Question.aiPrice = 3200;
    QByteArray noise(std::size_t(70) << 20, Qt::Uninitialized);
    QRandomGenerator(70).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    for (int i = 0; i < 2; ++i) {
        CasePhoto p;
        p.width = 2000;
        p.height = 1500;
        p.caption = QStringLiteral("шум %1").arg(i + 1);
        p.jpeg = noise.mid(i * (noise.size() / 2), noise.size() / 2);
        c.Photos.append(p);
    }
    noise.clear();
    const QString path = m_dir.filePath(QStringLiteral("large.exp"));
    QString error;
    QVERIFY2(WriteCase(path, c, StoredResultsOf(c), nullptr, kKey, &error), qPrintable(error));
    c.Photos.clear();

    test::CliRun r = test::runCli(photosCommand({QStringLiteral("add"), path, m_red}));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(QFileInfo(path).size() > (qint64(70) << 20));
    for (const char* sub : {"show", "value"}) {
        r = test::runCli({QStringLiteral("case"), QString::fromLatin1(sub), path, QStringLiteral("--key"), kKey});
        QVERIFY2(r.code == 0, qPrintable(sub + QStringLiteral(": ") + r.err));
    }
    QVERIFY(r.outLines().contains(QStringLiteral("price: 3200")));
    r = test::runCli(photosCommand({QStringLiteral("list"), path}));
    QCOMPARE(r.code, 0);
    QCOMPARE(r.outLines().size(), 3);
    QVERIFY(r.outLines()[2].endsWith(QStringLiteral("\tred")));
    r = test::runCli(photosCommand({QStringLiteral("remove"), path, QStringLiteral("1")}));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(captionsOf(path), (QStringList{QStringLiteral("шум 2"), QStringLiteral("red")}));
}

QTEST_MAIN(TestCaseFileWriters)
#include "tst_case_file_writers.moc"
