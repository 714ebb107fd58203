// Tests of "quorvex-cli convert" through the built tool: the three output kinds and the exit codes.
#include "doc_test_support.h"
#include "support/test_support.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run cli(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Unsetting DISPLAY as well means the conversion must also run with no X server to reach.
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the tool must not need a display of its own
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    // Stdout and stderr stay on separate channels, Qt's default mode, so the two fields of Run can
    // be checked apart.
    p.start(test::cliPath(), args);
    // A run that is still going after 120000 ms (two minutes) is killed, and the default Run is
    // returned: code -1 with empty output.
    if (!p.waitForFinished(120000)) {
        p.kill();
        return {};
    }
    // A crash also counts as -1, so a test that expects 0, 1 or 2 can never pass on a crashed
    // process that happened to leave a matching number.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestConvertCli : public QObject {
    Q_OBJECT

private slots:
    void outputs();
    void failures_data();
    void failures();

private:
    QTemporaryDir m_dir;
};

void TestConvertCli::outputs()
{
    const QString in = QDir(test::refdataDocumentDir()).filePath(QStringLiteral("hut.rtf"));
    const QString rtf = m_dir.filePath(QStringLiteral("out.rtf"));
    // The extension is upper case, but the file is read back below as text, so the tool must still
    // choose text output for it.
    const QString txt = m_dir.filePath(QStringLiteral("out.TXT"));
    const QString pdf = m_dir.filePath(QStringLiteral("out.pdf"));
    for (const QString& out : {rtf, txt, pdf}) {
        const Run r = cli({QStringLiteral("convert"), in, out});
        // The tool's stderr becomes the failure message, so a failed conversion shows the tool's
        // own reason.
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }
    // Our RTF comes back as it went in; the text is UTF-8, the letterhead's table a row of tab-separated cells.
    QCOMPARE(test::readFile(rtf), test::readFile(in));
    const QString text = QString::fromUtf8(test::readFile(txt));
    QVERIFY(text.startsWith(QStringLiteral("Харьковское бюро автотовароведческих экспертиз «Мерида»\n")));
    QVERIFY(text.contains(QStringLiteral("12.05.2008\tСертификат оценщика № 1123 от 14.03.2009\n")));
    const QByteArray pdfBytes = test::readFile(pdf);
    QVERIFY(pdfBytes.startsWith("%PDF-"));
    // "/Type /Page" is counted with each of four following bytes: newline, carriage return, the
    // end of the dictionary, or a space. This way the "/Type /Pages" tree node never matches, and
    // the sum must be exactly one page.
    QCOMPARE(pdfBytes.count("/Type /Page\n") + pdfBytes.count("/Type /Page\r") + pdfBytes.count("/Type /Page>>") +
                 pdfBytes.count("/Type /Page "),
             1);
    // Help must exit with 0 and print its usage on stdout, not on stderr.
    const Run help = cli({QStringLiteral("convert"), QStringLiteral("--help")});
    QCOMPARE(help.code, 0);
    QVERIFY(help.out.contains(QStringLiteral("Usage: quorvex-cli convert IN OUT")));
}

void TestConvertCli::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    const QString hut = QDir(test::refdataDocumentDir()).filePath(QStringLiteral("hut.rtf"));
    // Each row's arguments follow "convert", which failures() puts in front. Code 2 is used for
    // wrong usage and code 1 for a failed conversion.
    QTest::newRow("no arguments") << QStringList{} << 2 << "expected IN and OUT";
    QTest::newRow("unknown option") << QStringList{QStringLiteral("-x"), hut, QStringLiteral("a.rtf")} << 2
                                    << "unknown option -x";
    QTest::newRow("unknown output kind") << QStringList{hut, QStringLiteral("a.doc")} << 2
                                         << "OUT must end in .rtf, .txt, .pdf, .docx or .odt";
    QTest::newRow("missing input") << QStringList{QStringLiteral("/nonexistent/in.rtf"), QStringLiteral("a.txt")} << 1
                                   << "Не удается прочитать файл \"/nonexistent/in.rtf\"";
    // QVX_SELF_SOURCE is a path to an existing file that is not RTF, so reading it succeeds and
    // only the format check fails.
    QTest::newRow("not RTF") << QStringList{QStringLiteral(QVX_SELF_SOURCE), QStringLiteral("a.txt")} << 1
                             << "Документ не в формате RTF.";
    // Nothing can be created under /proc on Linux, so the write must fail, and the message only
    // has to name the directory.
    QTest::newRow("unwritable output") << QStringList{hut, QStringLiteral("/proc/nonexistent/a.rtf")} << 1
                                       << "/proc/nonexistent";
}

void TestConvertCli::failures()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run r = cli(QStringList{QStringLiteral("convert")} + args);
    QTEST(r.code, "code");
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // A usage error (code 2) must write exactly two lines to stderr, and any other failure exactly
    // one, so an extra warning line fails the row.
    QCOMPARE(r.err.count(u'\n'), r.code == 2 ? 2 : 1);
}

QTEST_GUILESS_MAIN(TestConvertCli)
#include "tst_convert_cli.moc"
