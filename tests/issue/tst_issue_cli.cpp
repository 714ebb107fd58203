// Issuing a conclusion from the command line, judged by the real tools: qpdf and poppler read the issued PDF,
// zbarimg reads its QR code, and verify tells an issued copy from an altered one.
#include "support/pdf_check.h"
#include "support/soft_token.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

class TestIssueCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void issueReopenAndIssueAgain();
    void verifyTellsIntactAlteredAndUnknown();
    void incompleteCaseIsNotIssued();
    void signedIssueIsJudgedByPdfsigAndOpenssl();
    void badKeysAreRefused_data();
    void badKeysAreRefused();
    void tokenSigning_data();
    void tokenSigning();
    void timeStampedSignatures_data();
    void timeStampedSignatures();
    void verifySaysWhereItStopsMatching_data();
    void verifySaysWhereItStopsMatching();

private:
    test::CliRun cli(const QStringList& args, const QProcessEnvironment& extra = QProcessEnvironment());
    // The sample case with its conclusion as last built, packed into the work folder as `name`.
    QString sampleCase(const QString& name);
    // Runs a peer program; its stdout, or a null string when it failed.
    static QString peer(const QString& program, const QStringList& args, int* code = nullptr);
    // A throw-away certificate authority and an expert's PKCS#12 file (password "secret") in `folder`, made with
    // openssl: the certificate valid for `days` from `startDays` ago, with the key usage given.
    bool makeKeys(const QString& folder, int startDays, int days, const QString& keyUsage);
    // The issue of the sample case as `name` in a folder of its own, signed with the keys of `keys`; the issued
    // PDF's path, empty when it failed.
    QString signedIssue(const QString& name, const QString& keys);
    QTemporaryDir m_home;
    QTemporaryDir m_work;
};

test::CliRun TestIssueCli::cli(const QStringList& args, const QProcessEnvironment& extra)
{
    QProcessEnvironment env = test::cliEnvironment(m_home.path());
    env.insert(extra);
    return test::runCli(args, env);
}

QString TestIssueCli::peer(const QString& program, const QStringList& args, int* code)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    if (code) {
        *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

void TestIssueCli::initTestCase()
{
    QVERIFY2(QFileInfo(test::cliPath()).isExecutable(), "quorvex-cli is not built");
    for (const char* tool : {"zbarimg", "qpdf", "pdftoppm", "pdftotext"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            QVX_PEER_MISSING("zbarimg, qpdf or poppler-utils is not installed");
        }
    }
}

QString TestIssueCli::sampleCase(const QString& name)
{
    const QString streams = m_work.filePath(name + QStringLiteral(".streams"));
    if (cli({"unpack", test::programDir() + QStringLiteral("/ARC/market-value.exp"), streams}).code != 0) {
        return QString();
    }
    // The stored conclusion is the program's build of the case's values.
    test::writeFile(streams + QStringLiteral("/RichBuilt"), test::readFile(streams + QStringLiteral("/Rich")));
    const QString file = m_work.filePath(name + QStringLiteral(".exp"));
    if (cli({"pack", streams, file, "--key-of", "case"}).code != 0) {
        return QString();
    }
    return file;
}

// Version 1 issued, refused a second time, reopened and issued as version 2 "взамен версии 1"; each PDF passes
// qpdf --check, prints the checksum line on its last page and carries a QR code zbarimg reads with that checksum.
void TestIssueCli::issueReopenAndIssueAgain()
{
    const QString file = sampleCase(QStringLiteral("issue"));
    QVERIFY(!file.isEmpty());
    const test::CliRun first = cli({"case", "issue", file});
    QVERIFY2(first.code == 0, qPrintable(first.out + first.err));
    const QRegularExpression pdfLine(QStringLiteral("^issued: (.*)$"), QRegularExpression::MultilineOption);
    const QString pdf1 = pdfLine.match(first.out).captured(1);
    QVERIFY2(QFileInfo(pdf1).fileName().startsWith(QStringLiteral("issue — выдано ")), qPrintable(pdf1));
    QVERIFY(QFileInfo::exists(pdf1));

    const test::CliRun again = cli({"case", "issue", file});
    QCOMPARE(again.code, 1);
    QVERIFY2(again.err.contains(QStringLiteral("reopen")), qPrintable(again.err));

    // An issued case is not changed by other commands either.
    const test::CliRun rebuild = cli({"case", "rebuild", file});
    QVERIFY2(rebuild.code == 1 && rebuild.err.contains(QStringLiteral("is issued")), qPrintable(rebuild.err));
    QCOMPARE(cli({"case", "reopen", file}).code, 0);
    const test::CliRun second = cli({"case", "issue", file});
    QVERIFY2(second.code == 0, qPrintable(second.out + second.err));
    const QString pdf2 = pdfLine.match(second.out).captured(1);
    QVERIFY2(pdf2 != pdf1 && QFileInfo::exists(pdf2), qPrintable(pdf2));

    const test::CliRun history = cli({"case", "history", file});
    QCOMPARE(history.code, 0);
    QVERIFY2(history.out.contains(QStringLiteral("version 1: issued")) &&
                 history.out.contains(QStringLiteral("version 2: issued")) &&
                 history.out.contains(QStringLiteral("state: issued, version 2")),
             qPrintable(history.out));

    const QRegularExpression valuesLine(QStringLiteral("values sha256: ([0-9a-f]{64})"));
    const QString values2 = valuesLine.match(second.out).captured(1);
    QVERIFY(!values2.isEmpty());
    int code = 0;
    for (const QString& pdf : {pdf1, pdf2}) {
        const QString check = peer(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &code);
        QVERIFY2(code == 0, qPrintable(check));
        const QString text = peer(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        const QString lastPage = text.section(u'\f', -2, -2);
        QVERIFY2(lastPage.contains(QStringLiteral("Контрольная сумма (SHA-256) заключения №")), qPrintable(lastPage));
        // The QR code, rendered as a printer would, read back.
        const QString image = m_work.filePath(QStringLiteral("page"));
        const int pages = static_cast<int>(text.count(u'\f'));
        peer(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), QStringLiteral("-f"),
              QString::number(pages), QStringLiteral("-l"), QString::number(pages), QStringLiteral("-singlefile"), pdf,
              image},
             &code);
        QCOMPARE(code, 0);
        const QString qr = peer(QStringLiteral("zbarimg"),
                                {QStringLiteral("-q"), QStringLiteral("--raw"), image + QStringLiteral(".png")}, &code);
        QVERIFY2(code == 0, qPrintable(qr));
        const QString qrValues = QRegularExpression(QStringLiteral("SHA-256: ([0-9a-f]{64})")).match(qr).captured(1);
        QVERIFY2(!qrValues.isEmpty() && lastPage.contains(qrValues), qPrintable(qr + lastPage.right(600)));
        QVERIFY2(qr.contains(QStringLiteral("VERSION: %1").arg(pdf == pdf1 ? 1 : 2)), qPrintable(qr));
        if (pdf == pdf2) {
            QCOMPARE(qrValues, values2);
            const QString firstPage = text.section(u'\f', 0, 0);
            QVERIFY2(firstPage.contains(QStringLiteral("взамен версии 1")), qPrintable(firstPage.left(400)));
        }
    }
}

// verify: both issued copies intact; a copy with one byte changed altered, naming the version; a PDF of no issue
// unknown; a PDF that is not there an error.
void TestIssueCli::verifyTellsIntactAlteredAndUnknown()
{
    const QString file = sampleCase(QStringLiteral("verify"));
    QVERIFY(!file.isEmpty());
    const test::CliRun issued = cli({"case", "issue", file});
    QVERIFY2(issued.code == 0, qPrintable(issued.out + issued.err));
    const QString pdf = QRegularExpression(QStringLiteral("^issued: (.*)$"), QRegularExpression::MultilineOption)
                            .match(issued.out)
                            .captured(1);

    const test::CliRun intact = cli({"verify", pdf});
    QVERIFY2(intact.code == 0 && intact.out.contains(QStringLiteral("intact: conclusion № ")),
             qPrintable(intact.out + intact.err));

    QByteArray bytes = test::readFile(pdf);
    // One byte of the page content, halfway through the file.
    const qsizetype at = bytes.size() / 2;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    const QString altered = m_work.filePath(QStringLiteral("altered.pdf"));
    test::writeFile(altered, bytes);
    const test::CliRun alteredRun = cli({"verify", altered, "--case", file});
    QVERIFY2(alteredRun.code == 1 && alteredRun.out.contains(QStringLiteral("altered: ")) &&
                 alteredRun.out.contains(QStringLiteral("version 1")),
             qPrintable(alteredRun.out + alteredRun.err));

    const QString other = m_work.filePath(QStringLiteral("other.pdf"));
    QCOMPARE(cli({"case", "report", file, "-o", other}).code, 0);
    const test::CliRun unknown = cli({"verify", other, "--case", file});
    QVERIFY2(unknown.code == 1 && unknown.out.contains(QStringLiteral("unknown: ")),
             qPrintable(unknown.out + unknown.err));

    QCOMPARE(cli({"verify", m_work.filePath(QStringLiteral("missing.pdf")), "--case", file}).code, 2);

    // The archive lists the issued version with its checksum, and verify finds it there.
    const QString db = m_work.filePath(QStringLiteral("archive.sqlite"));
    QCOMPARE(cli({"archive", "index", "--db", db, QFileInfo(file).absolutePath()}).code, 0);
    const test::CliRun listed = cli({"archive", "search", "--db", db, "01/08"});
    const QString sha = QRegularExpression(QStringLiteral("pdf sha256: ([0-9a-f]{64})")).match(issued.out).captured(1);
    QVERIFY2(!sha.isEmpty() && listed.out.contains(QStringLiteral("\tv1 ")) && listed.out.contains(sha),
             qPrintable(listed.out + listed.err));
    const test::CliRun fromArchive = cli({"verify", pdf, "--db", db});
    QVERIFY2(fromArchive.code == 0 && fromArchive.out.contains(QStringLiteral("intact: ")),
             qPrintable(fromArchive.out + fromArchive.err));
    QCOMPARE(cli({"verify", altered, "--db", db}).code, 1);
}

// A case without a conclusion number is refused, with the reason, and nothing is written beside it.
void TestIssueCli::incompleteCaseIsNotIssued()
{
    const QString streams = m_work.filePath(QStringLiteral("incomplete.streams"));
    QCOMPARE(cli({"unpack", test::programDir() + QStringLiteral("/ARC/market-value.exp"), streams}).code, 0);
    const QString bigStr = streams + QStringLiteral("/BigStr");
    QByteArray text = test::readFile(bigStr);
    const QRegularExpression number(QStringLiteral("ai_AktN :[^\r\n]*"));
    text = QString::fromLatin1(text).replace(number, QStringLiteral("ai_AktN :")).toLatin1();
    test::writeFile(bigStr, text);
    QDir folder(m_work.filePath(QStringLiteral("incomplete")));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    const QString file = folder.filePath(QStringLiteral("case.exp"));
    QCOMPARE(cli({"pack", streams, file, "--key-of", "case"}).code, 0);
    const QByteArray before = test::readFile(file);
    const test::CliRun run = cli({"case", "issue", file});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("номер заключения")), qPrintable(run.err));
    QCOMPARE(folder.entryList(QDir::Files), QStringList{QStringLiteral("case.exp")});
    QCOMPARE(test::readFile(file), before);
}

bool TestIssueCli::makeKeys(const QString& folder, int startDays, int days, const QString& keyUsage)
{
    QDir().mkpath(folder);
    const QDir d(folder);
    const auto run = [&](const QStringList& args) {
        int code = -1;
        const QString output = peer(QStringLiteral("openssl"), args, &code);
        if (code != 0) {
            qWarning("%s", qPrintable(output));
        }
        return code == 0;
    };
    test::writeFile(d.filePath(QStringLiteral("ext.cnf")), "keyUsage=critical," + keyUsage.toLatin1() + "\n");
    test::writeFile(d.filePath(QStringLiteral("password")), "secret\n");
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-startDays);
    const QString from = start.toString(QStringLiteral("yyyyMMddHHmmss")) + u'Z';
    const QString until = start.addDays(days).toString(QStringLiteral("yyyyMMddHHmmss")) + u'Z';
    test::writeFile(d.filePath(QStringLiteral("index.txt")), "");
    test::writeFile(d.filePath(QStringLiteral("serial")), "01\n");
    test::writeFile(d.filePath(QStringLiteral("ca.cnf")), "[ca]\ndefault_ca = own\n[own]\ndir = " + folder.toUtf8() +
                                                              "\ndatabase = $dir/index.txt\nnew_certs_dir = $dir\n"
                                                              "serial = $dir/serial\ndefault_md = sha256\n"
                                                              "policy = any\n[any]\ncommonName = supplied\n"
                                                              "organizationName = optional\n");
    return run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d.filePath("ca.key"), "-out",
                d.filePath("ca.pem"), "-days", "30", "-subj", "/CN=Test CA", "-addext",
                "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"}) &&
           run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", d.filePath("expert.key"), "-out",
                d.filePath("expert.csr"), "-subj", "/CN=Expert Test/O=Test Bureau"}) &&
           run({"ca", "-batch", "-notext", "-config", d.filePath("ca.cnf"), "-cert", d.filePath("ca.pem"), "-keyfile",
                d.filePath("ca.key"), "-in", d.filePath("expert.csr"), "-out", d.filePath("expert.pem"), "-startdate",
                from, "-enddate", until, "-extfile", d.filePath("ext.cnf")}) &&
           run({"pkcs12", "-export", "-inkey", d.filePath("expert.key"), "-in", d.filePath("expert.pem"), "-certfile",
                d.filePath("ca.pem"), "-out", d.filePath("expert.p12"), "-passout", "pass:secret"});
}

// A conclusion issued with the expert's PKCS#12 key: pdfsig finds the PAdES signature valid over the whole file,
// openssl verifies the detached signature against the CA, verify names the signer; a byte changed afterwards is
// outside what was signed.
void TestIssueCli::signedIssueIsJudgedByPdfsigAndOpenssl()
{
    for (const char* tool : {"pdfsig", "openssl"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            QVX_PEER_MISSING("pdfsig or openssl is not installed");
        }
    }
    const QString keys = m_work.filePath(QStringLiteral("keys"));
    QVERIFY(makeKeys(keys, 0, 30, QStringLiteral("digitalSignature,nonRepudiation")));
    const QString file = sampleCase(QStringLiteral("signed"));
    QVERIFY(!file.isEmpty());
    const test::CliRun issued = cli({"case", "issue", file, "--p12", keys + QStringLiteral("/expert.p12"),
                                     "--password-file", keys + QStringLiteral("/password")});
    QVERIFY2(issued.code == 0, qPrintable(issued.out + issued.err));
    const QString pdf = QRegularExpression(QStringLiteral("^issued: (.*)$"), QRegularExpression::MultilineOption)
                            .match(issued.out)
                            .captured(1);
    QVERIFY(QFileInfo::exists(pdf + QStringLiteral(".p7s")));

    int code = 0;
    const QString sig = peer(QStringLiteral("pdfsig"), {QStringLiteral("-nocert"), pdf}, &code);
    QVERIFY2(code == 0 && sig.contains(QStringLiteral("Signature is Valid")) &&
                 sig.contains(QStringLiteral("Total document signed")) &&
                 sig.contains(QStringLiteral("ETSI.CAdES.detached")) && sig.contains(QStringLiteral("Expert Test")),
             qPrintable(sig));
    const QString cms =
        peer(QStringLiteral("openssl"),
             {"cms", "-verify", "-binary", "-inform", "DER", "-in", pdf + QStringLiteral(".p7s"), "-content", pdf,
              "-CAfile", keys + QStringLiteral("/ca.pem"), "-purpose", "any", "-out", "/dev/null"},
             &code);
    QVERIFY2(code == 0, qPrintable(cms));
    QCOMPARE(peer(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &code).isEmpty(), false);
    QCOMPARE(code, 0);

    const test::CliRun verified = cli({"verify", pdf});
    QVERIFY2(verified.code == 0 && verified.out.contains(QStringLiteral("signature: O=Test Bureau,CN=Expert Test")) &&
                 verified.out.contains(QStringLiteral("signature covers the whole file: yes")) &&
                 verified.out.contains(QStringLiteral("signed bytes unchanged: yes")),
             qPrintable(verified.out + verified.err));
    QByteArray bytes = test::readFile(pdf);
    bytes[100] = static_cast<char>(bytes[100] ^ 0x01);
    const QString altered = m_work.filePath(QStringLiteral("signed-altered.pdf"));
    test::writeFile(altered, bytes);
    const test::CliRun alteredRun = cli({"verify", altered, "--case", file});
    QVERIFY2(alteredRun.code == 1 && alteredRun.out.contains(QStringLiteral("signed bytes unchanged: no")),
             qPrintable(alteredRun.out + alteredRun.err));
}

void TestIssueCli::badKeysAreRefused_data()
{
    QTest::addColumn<int>("startDays"); // the certificate starts that many days ago (negative: in the future)
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("keyUsage");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << 0 << 30 << "digitalSignature"
                                    << "wrong"
                                    << "Неверный пароль";
    QTest::newRow("expired") << 40 << 10 << "digitalSignature"
                             << "secret"
                             << "истек";
    QTest::newRow("not yet valid") << -5 << 10 << "digitalSignature"
                                   << "secret"
                                   << "еще не действует";
    QTest::newRow("no digital signature") << 0 << 30 << "keyEncipherment"
                                          << "secret"
                                          << "digitalSignature";
}

// A key that cannot sign stops the issue with its reason: no PDF, no signature, the case as it was.
void TestIssueCli::badKeysAreRefused()
{
    QFETCH(int, startDays);
    QFETCH(int, days);
    QFETCH(QString, keyUsage);
    QFETCH(QString, password);
    QFETCH(QString, message);
    const QString keys = m_work.filePath(QStringLiteral("bad-") + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(makeKeys(keys, startDays, days, keyUsage));
    test::writeFile(keys + QStringLiteral("/given"), password.toUtf8() + '\n');
    QDir folder(keys + QStringLiteral("/case"));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    const QString sample = sampleCase(QStringLiteral("bad"));
    const QString file = folder.filePath(QStringLiteral("case.exp"));
    QVERIFY(QFile::copy(sample, file));
    const QByteArray before = test::readFile(file);
    const test::CliRun run = cli({"case", "issue", file, "--p12", keys + QStringLiteral("/expert.p12"),
                                  "--password-file", keys + QStringLiteral("/given")});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(folder.entryList(QDir::Files), QStringList{QStringLiteral("case.exp")});
    QCOMPARE(test::readFile(file), before);
}

void TestIssueCli::tokenSigning_data()
{
    QTest::addColumn<bool>("token"); // a token is there
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("message"); // empty: issued and signed
    QTest::addColumn<QString>("module");  // empty: SoftHSM2's
    QTest::newRow("right PIN") << true << "1234"
                               << ""
                               << "";
    QTest::newRow("wrong PIN") << true << "9999"
                               << "PIN"
                               << "";
    QTest::newRow("no token") << false << "1234"
                              << "Токен не найден"
                              << "";
    QTest::newRow("module not there") << false << "1234"
                                      << "не загружается"
                                      << "/usr/lib/no-such-pkcs11-module.so";
}

// The expert's key on a PKCS#11 token (SoftHSM2, its key and certificate put there with softhsm2-util and
// pkcs11-tool): issued and signed as with a PKCS#12 file, judged by pdfsig; a wrong PIN, a missing token or a
// module that does not load is said and nothing is written.
void TestIssueCli::tokenSigning()
{
    QFETCH(bool, token);
    QFETCH(QString, pin);
    QFETCH(QString, message);
    QFETCH(QString, module);
    if (!test::softTokenToolsPresent()) {
        QVX_PEER_MISSING("softhsm2 or opensc is not installed");
    }
    if (module.isEmpty()) {
        module = test::softTokenModule();
    }
    const QString folder = m_work.filePath(QStringLiteral("token-") + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(makeKeys(folder + QStringLiteral("/keys"), 0, 30, QStringLiteral("digitalSignature")));
    const QProcessEnvironment env = test::softTokenEnvironment(folder);
    if (token) {
        const QString keys = folder + QStringLiteral("/keys/");
        QVERIFY(test::makeSoftToken(env, keys + QStringLiteral("expert.key"), keys + QStringLiteral("expert.pem"),
                                    QStringLiteral("signer"), QStringLiteral("1234")));
    }
    test::writeFile(folder + QStringLiteral("/pin"), pin.toUtf8() + '\n');
    QDir cases(folder + QStringLiteral("/case"));
    QVERIFY(cases.mkpath(QStringLiteral(".")));
    const QString file = cases.filePath(QStringLiteral("case.exp"));
    QVERIFY(QFile::copy(sampleCase(QStringLiteral("token")), file));
    const test::CliRun issued = cli({"case", "issue", file, "--pkcs11", module, "--key-label", "signer", "--pin-file",
                                     folder + QStringLiteral("/pin")},
                                    env);
    if (!message.isEmpty()) {
        QCOMPARE(issued.code, 1);
        QVERIFY2(issued.err.contains(message), qPrintable(issued.err));
        QCOMPARE(cases.entryList(QDir::Files), QStringList{QStringLiteral("case.exp")});
        return;
    }
    QVERIFY2(issued.code == 0, qPrintable(issued.out + issued.err));
    const QString pdf = QRegularExpression(QStringLiteral("^issued: (.*)$"), QRegularExpression::MultilineOption)
                            .match(issued.out)
                            .captured(1);
    int code = 0;
    const QString sig = peer(QStringLiteral("pdfsig"), {QStringLiteral("-nocert"), pdf}, &code);
    QVERIFY2(code == 0 && sig.contains(QStringLiteral("Signature is Valid")) &&
                 sig.contains(QStringLiteral("Total document signed")),
             qPrintable(sig));
    QVERIFY(QFileInfo::exists(pdf + QStringLiteral(".p7s")));
}

QString TestIssueCli::signedIssue(const QString& name, const QString& keys)
{
    QDir folder(m_work.filePath(name));
    folder.mkpath(QStringLiteral("."));
    const QString file = folder.filePath(QStringLiteral("case.exp"));
    if (!QFile::copy(sampleCase(name), file)) {
        return QString();
    }
    const test::CliRun issued = cli({"case", "issue", file, "--p12", keys + QStringLiteral("/expert.p12"),
                                     "--password-file", keys + QStringLiteral("/password")});
    if (issued.code != 0) {
        qWarning("%s", qPrintable(issued.out + issued.err));
        return QString();
    }
    return QRegularExpression(QStringLiteral("^issued: (.*)$"), QRegularExpression::MultilineOption)
        .match(issued.out)
        .captured(1);
}

namespace {

// A time-stamp service on the loopback address: tsa_responder.py answering through `openssl ts -reply`; stopped
// with the object.
class TimeStampResponder {
public:
    // The service signs with `folder`'s tsa.pem and tsa.key, its chain ca.pem; /tsa grants SHA-256 imprints,
    // /refuse only SHA-1 ones (so it refuses ours), /other/tsa answers a query of its own, /garbage answers no reply
    // at all.
    explicit TimeStampResponder(const QString& folder)
    {
        const QDir d(folder);
        const QByteArray tsa = "[tsa]\ndefault_tsa = own\n[own]\nserial = " + d.filePath("serial").toUtf8() +
                               "\ncrypto_device = builtin\nsigner_digest = sha256\ndefault_policy = 1.2.3.4.1\n"
                               "accuracy = secs:1\nordering = no\ntsa_name = yes\ness_cert_id_chain = no\n"
                               "ess_cert_id_alg = sha256\n";
        test::writeFile(d.filePath("serial"), "01\n");
        test::writeFile(d.filePath("grant.cnf"), tsa + "digests = sha256, sha384, sha512\n");
        test::writeFile(d.filePath("refuse.cnf"), tsa + "digests = sha1\n");
        m_process.start(QStringLiteral("python3"),
                        {QStringLiteral(QVX_TSA_RESPONDER), "--signer", d.filePath("tsa.pem"), "--inkey",
                         d.filePath("tsa.key"), "--chain", d.filePath("ca.pem"), "tsa=" + d.filePath("grant.cnf"),
                         "refuse=" + d.filePath("refuse.cnf")});
        if (m_process.waitForStarted(10000) && m_process.waitForReadyRead(10000)) {
            m_port = m_process.readLine().trimmed().toInt();
        }
    }
    ~TimeStampResponder()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    TimeStampResponder(const TimeStampResponder&) = delete;
    TimeStampResponder& operator=(const TimeStampResponder&) = delete;

    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

// The time-stamp token in a DER signature and the signature value it stamps, as openssl asn1parse finds them;
// false when it carries none.
bool extractTimeStamp(const QString& p7s, const QString& tokenFile, QByteArray* signatureValue)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), {"asn1parse", "-inform", "DER", "-in", p7s});
    p.waitForFinished(60000);
    const QStringList lines = QString::fromLatin1(p.readAllStandardOutput()).split(u'\n');
    // "  off:d=N  hl=H l=  L prim: OBJECT :id-smime-aa-timeStampToken", then its SET, then the token's SEQUENCE.
    const QRegularExpression entry(QStringLiteral("^\\s*(\\d+):d=\\s*(\\d+)\\s+hl=\\s*(\\d+)\\s+l=\\s*(\\d+)"));
    for (qsizetype i = 0; i + 2 < lines.size(); ++i) {
        if (!lines[i].contains(QStringLiteral(":id-smime-aa-timeStampToken"))) {
            continue;
        }
        const QRegularExpressionMatch token = entry.match(lines[i + 2]);
        if (!token.hasMatch()) {
            return false;
        }
        // The signature value: the last OCTET STRING before the unsigned attributes.
        for (qsizetype j = i; j >= 0; --j) {
            const qsizetype hex = lines[j].indexOf(QStringLiteral("OCTET STRING      [HEX DUMP]:"));
            if (hex >= 0) {
                *signatureValue = QByteArray::fromHex(lines[j].mid(hex + 29).trimmed().toLatin1());
                break;
            }
        }
        const int length = token.captured(3).toInt() + token.captured(4).toInt();
        QProcess out;
        out.start(QStringLiteral("openssl"), {"asn1parse", "-inform", "DER", "-in", p7s, "-offset", token.captured(1),
                                              "-length", QString::number(length), "-noout", "-out", tokenFile});
        out.waitForFinished(60000);
        return out.exitCode() == 0 && !signatureValue->isEmpty();
    }
    return false;
}

} // namespace

void TestIssueCli::timeStampedSignatures_data()
{
    QTest::addColumn<bool>("issue");      // through case issue, else through sign
    QTest::addColumn<QString>("service"); // the responder's path, or "closed": a port nobody listens on
    QTest::addColumn<QString>("problem"); // empty: stamped; else what stderr says
    QTest::newRow("issued, stamped") << true << "tsa"
                                     << "";
    QTest::newRow("signed, stamped") << false << "tsa"
                                     << "";
    QTest::newRow("service refuses") << false << "refuse"
                                     << "служба отказала (статус 2";
    QTest::newRow("answer to another query") << false << "other/tsa"
                                             << "ответ не прошел проверку";
    QTest::newRow("service answers garbage") << false << "garbage"
                                             << "ответ не является ответом службы штампов времени";
    QTest::newRow("port closed") << true << "closed"
                                 << "служба недоступна";
}

// Signatures with a time-stamp service (B-T): the token of a real service (OpenSSL's own, on the loopback address)
// over the signature value, in the PDF's signature and in the .p7s; pdfsig and openssl cms still find both valid and
// openssl ts verifies the token against the service's CA. A service that refuses, answers another query or garbage,
// or is not there: signed without a token (B-B), said on stderr, exit 0.
void TestIssueCli::timeStampedSignatures()
{
    QFETCH(bool, issue);
    QFETCH(QString, service);
    QFETCH(QString, problem);
    for (const char* tool : {"pdfsig", "openssl", "python3"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            QVX_PEER_MISSING("pdfsig, openssl or python3 is not installed");
        }
    }
    const QString keys = m_work.filePath(QStringLiteral("tsa-") + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(makeKeys(keys, 0, 30, QStringLiteral("digitalSignature")));
    const QDir d(keys);
    test::writeFile(d.filePath("tsa-ext.cnf"), "extendedKeyUsage=critical,timeStamping\n"
                                               "keyUsage=critical,digitalSignature,nonRepudiation\n");
    for (const QStringList& args :
         {QStringList{"req", "-newkey", "rsa:2048", "-nodes", "-keyout", d.filePath("tsa.key"), "-out",
                      d.filePath("tsa.csr"), "-subj", "/CN=Test Time-Stamp Service"},
          QStringList{"ca", "-batch", "-notext", "-config", d.filePath("ca.cnf"), "-cert", d.filePath("ca.pem"),
                      "-keyfile", d.filePath("ca.key"), "-in", d.filePath("tsa.csr"), "-out", d.filePath("tsa.pem"),
                      "-days", "30", "-extfile", d.filePath("tsa-ext.cnf")}}) {
        int code = 0;
        const QString output = peer(QStringLiteral("openssl"), args, &code);
        QVERIFY2(code == 0, qPrintable(output));
    }
    const TimeStampResponder responder(keys);
    QVERIFY2(responder.port() > 0, "the time-stamp responder did not start");
    const QString url = service == u"closed"
                            ? QStringLiteral("http://127.0.0.1:1/tsa")
                            : QStringLiteral("http://127.0.0.1:%1/%2").arg(responder.port()).arg(service);

    QString pdf;
    test::CliRun run;
    if (issue) {
        QDir folder(keys + QStringLiteral("/case"));
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        const QString file = folder.filePath(QStringLiteral("case.exp"));
        QVERIFY(QFile::copy(sampleCase(QStringLiteral("stamped")), file));
        run = cli({"case", "issue", file, "--p12", d.filePath("expert.p12"), "--password-file", d.filePath("password"),
                   "--tsa", url});
        pdf = QRegularExpression(QStringLiteral("^issued: (.*)$"), QRegularExpression::MultilineOption)
                  .match(run.out)
                  .captured(1);
    } else {
        pdf = d.filePath(QStringLiteral("report.pdf"));
        QCOMPARE(cli({"case", "report", sampleCase(QStringLiteral("stamped")), "-o", pdf}).code, 0);
        run = cli(
            {"sign", pdf, "--p12", d.filePath("expert.p12"), "--password-file", d.filePath("password"), "--tsa", url});
    }
    QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
    if (problem.isEmpty()) {
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    } else {
        QVERIFY2(run.err.contains(problem) && run.err.contains(QStringLiteral("без штампа времени")) &&
                     run.err.contains(url),
                 qPrintable(run.err));
    }

    int code = 0;
    const QString sig = peer(QStringLiteral("pdfsig"), {QStringLiteral("-nocert"), pdf}, &code);
    QVERIFY2(code == 0 && sig.contains(QStringLiteral("Signature is Valid")) &&
                 sig.contains(QStringLiteral("Total document signed")),
             qPrintable(sig));
    const QString p7s = pdf + QStringLiteral(".p7s");
    const QString cms = peer(QStringLiteral("openssl"),
                             {"cms", "-verify", "-binary", "-inform", "DER", "-in", p7s, "-content", pdf, "-CAfile",
                              d.filePath("ca.pem"), "-purpose", "any", "-out", "/dev/null"},
                             &code);
    QVERIFY2(code == 0, qPrintable(cms));

    // The token of each signature, taken out with openssl, verified by openssl against the service's CA over the
    // SHA-256 of the signature value it stamps.
    QByteArray pdfSignature = QByteArray::fromHex(QRegularExpression(QStringLiteral("/Contents <([0-9A-F]+)>"))
                                                      .match(QString::fromLatin1(test::readFile(pdf)))
                                                      .captured(1)
                                                      .toLatin1());
    // Without the zeros that pad it: the DER's length is in its first bytes (30 82 HH LL).
    QVERIFY(pdfSignature.size() > 4 && static_cast<quint8>(pdfSignature[1]) == 0x82);
    pdfSignature.truncate(4 + (static_cast<quint8>(pdfSignature[2]) << 8 | static_cast<quint8>(pdfSignature[3])));
    const QString pdfSignatureFile = d.filePath(QStringLiteral("pdf-signature.der"));
    test::writeFile(pdfSignatureFile, pdfSignature);
    for (const QString& signature : {p7s, pdfSignatureFile}) {
        const QString token = signature + QStringLiteral(".tst");
        QByteArray value;
        const bool stamped = extractTimeStamp(signature, token, &value);
        QCOMPARE(stamped, problem.isEmpty());
        if (!stamped) {
            continue;
        }
        const QString checked =
            peer(QStringLiteral("openssl"),
                 {"ts", "-verify", "-token_in", "-in", token, "-digest",
                  QString::fromLatin1(QCryptographicHash::hash(value, QCryptographicHash::Sha256).toHex()), "-CAfile",
                  d.filePath("ca.pem")},
                 &code);
        QVERIFY2(code == 0 && checked.contains(QStringLiteral("Verification: OK")), qPrintable(checked));
    }
    if (issue) {
        // verify tells the stamp's time.
        const test::CliRun verified = cli({"verify", pdf, "--case", d.filePath("case/case.exp")});
        const QString stampLine =
            QRegularExpression(QStringLiteral("^time stamp: (.*)$"), QRegularExpression::MultilineOption)
                .match(verified.out)
                .captured(1);
        QVERIFY2(verified.code == 0 && (problem.isEmpty() ? QDateTime::fromString(stampLine, Qt::ISODate).isValid()
                                                          : stampLine == u"none"),
                 qPrintable(verified.out + verified.err));
    }
}

void TestIssueCli::verifySaysWhereItStopsMatching_data()
{
    QTest::addColumn<bool>("changeByte");   // one byte of the first signed range changed
    QTest::addColumn<bool>("appendUpdate"); // an incremental update appended
    QTest::addColumn<bool>("copyAtHand");   // the issued PDF still beside the case file
    QTest::addColumn<QString>("where");     // the "where:" line, %1 the changed byte, %2 the issued PDF's size
    QTest::newRow("byte changed, issued copy at hand")
        << true << false << true
        << "where: byte %1 is the first that differs from the issued copy .*, inside the first signed range \\[0, ";
    QTest::newRow("byte changed, no copy")
        << true << false << false << "where: a byte inside the signed ranges \\[0, \\d+\\) and \\[\\d+, %2\\) changed";
    QTest::newRow("update appended, issued copy at hand")
        << false << true << true
        << "where: the first %2 bytes are the issued PDF; \\d+ bytes were appended after byte %2";
    QTest::newRow("update appended, no copy")
        << false << true << false
        << "where: the first %2 bytes are the issued PDF; \\d+ bytes were appended after byte %2";
    QTest::newRow("byte changed and update appended, no copy")
        << true << true << false
        << "where: the signed part ends at byte %2 .*; \\d+ bytes were appended after it .*, and the signed part "
           "itself changed as well";
}

// verify of a signed issued PDF changed afterwards: "altered", exit 1, and where it stops being the issued one: the
// first differing byte when the issued copy is beside the case, else where the issued part ends (by the recorded
// checksum, else by the signature's /ByteRange) or which signed ranges fail their digest.
void TestIssueCli::verifySaysWhereItStopsMatching()
{
    QFETCH(bool, changeByte);
    QFETCH(bool, appendUpdate);
    QFETCH(bool, copyAtHand);
    QFETCH(QString, where);
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) {
        QVX_PEER_MISSING("openssl is not installed");
    }
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u',');
    const QString keys = m_work.filePath(QStringLiteral("where-keys-") + tag);
    QVERIFY(makeKeys(keys, 0, 30, QStringLiteral("digitalSignature")));
    const QString pdf = signedIssue(QStringLiteral("where-") + tag, keys);
    QVERIFY(!pdf.isEmpty());
    QByteArray bytes = test::readFile(pdf);
    const qsizetype issuedSize = bytes.size();
    constexpr qsizetype kChanged = 100;
    if (changeByte) {
        bytes[kChanged] = static_cast<char>(bytes[kChanged] ^ 0x01);
    }
    if (appendUpdate) {
        bytes += "1 0 obj\n<< /Producer (someone else) >>\nendobj\nxref\n1 1\n" +
                 QByteArray::number(issuedSize).rightJustified(10, '0') +
                 " 00000 n \ntrailer\n<< /Prev 0 >>\n"
                 "startxref\n" +
                 QByteArray::number(issuedSize) + "\n%%EOF\n";
    }
    const QString caseFile = QFileInfo(pdf).absoluteDir().filePath(QStringLiteral("case.exp"));
    const QString altered = m_work.filePath(QStringLiteral("where-altered-") + tag + QStringLiteral(".pdf"));
    test::writeFile(altered, bytes);
    if (!copyAtHand) {
        QVERIFY(QFile::remove(pdf));
    }
    const test::CliRun run = cli({"verify", altered, "--case", caseFile});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.out.contains(QStringLiteral("altered: ")), qPrintable(run.out + run.err));
    const QRegularExpression expected(QString(where)
                                          .replace(QStringLiteral("%1"), QString::number(kChanged))
                                          .replace(QStringLiteral("%2"), QString::number(issuedSize)));
    QVERIFY2(expected.match(run.out).hasMatch(), qPrintable(expected.pattern() + u'\n' + run.out));
}

QTEST_GUILESS_MAIN(TestIssueCli)
#include "tst_issue_cli.moc"
