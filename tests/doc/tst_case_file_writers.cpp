// Tests of the tool's commands that change a case file, through the built tool: a case of 70 MB that the tool
// writes it also reads, shows, values and shrinks again.
#include "case/case_file.h"
#include "case/case_photos.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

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

} // namespace

class TestCaseFileWriters : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void seventyMegabyteCaseGoesRound();

private:
    QTemporaryDir m_dir;
    QString m_red;
};

void TestCaseFileWriters::initTestCase()
{
    m_red = m_dir.filePath(QStringLiteral("red.png"));
    test::writeFile(m_red, png(qRgb(200, 0, 0)));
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
    QVERIFY2(WriteCase(path, c, nullptr, kKey, false, &error), qPrintable(error));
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
