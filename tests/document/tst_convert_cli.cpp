// Tests of "quorvex-cli convert" through the built tool: the three output kinds and the exit codes.
#include "doc_test_support.h"
#include "document/rtf_reader.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using namespace qvx;

namespace {

// A stand-in for LibreOffice that writes what a conversion would: "PK" and the format.
const char* const kFakeOffice = R"(#!/bin/sh
outdir=; prev=; last=; ext=
for a in "$@"; do
    [ "$prev" = "--outdir" ] && outdir="$a"
    case "$a" in docx|odt) ext="$a";; esac
    prev="$a"; last="$a"
done
printf "PK $ext" > "$outdir/$(basename "$last" .rtf).$ext"
)";

// The tool's environment, with LibreOffice as `office` names it (empty: where the system has it).
QProcessEnvironment toolEnvironment(const QString& office = QString())
{
    // Starts from the test process's own environment, so PATH and everything else reach the tool
    // unchanged; only the display variables are taken out, and the office path is put in when one
    // is given.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the tool must not need a display of its own
    // Removing DISPLAY as well as QT_QPA_PLATFORM leaves the tool no X display to fall back on, so
    // every conversion below must run headless.
    env.remove(QStringLiteral("DISPLAY"));
    // An empty office leaves QVX_SOFFICE as the system environment has it; the "no LibreOffice"
    // row passes "/nonexistent/soffice" so the tool's lookup is pointed at a file that cannot
    // exist.
    if (!office.isEmpty()) {
        env.insert(QStringLiteral("QVX_SOFFICE"), office);
    }
    return env;
}

} // namespace

// Each slot runs the built quorvex-cli as a separate process and judges it only by its exit code,
// its stdout and stderr, and the files it leaves in m_dir.
class TestConvertCli : public QObject {
    Q_OBJECT

private slots:
    void outputs();
    void failures_data();
    void failures();

private:
    // One temporary folder for the whole test object, removed when the object is destroyed;
    // outputs writes its five files and the office script here, and failures checks that failing
    // runs add nothing under it.
    QTemporaryDir m_dir;
};

void TestConvertCli::outputs()
{
    const QString in = QDir(test::refdataDocumentDir()).filePath(QStringLiteral("hut.rtf"));
    const QString rtf = m_dir.filePath(QStringLiteral("out.rtf"));
    // The upper-case suffix must still be taken as the text output, since this run has to exit 0
    // like the others.
    const QString txt = m_dir.filePath(QStringLiteral("out.TXT"));
    const QString pdf = m_dir.filePath(QStringLiteral("out.pdf"));
    const QString docx = m_dir.filePath(QStringLiteral("out.docx"));
    const QString odt = m_dir.filePath(QStringLiteral("out.odt"));
    const QString office = m_dir.filePath(QStringLiteral("soffice"));
    // The script is written to m_dir and must be executable by its owner, or the tool could not
    // start it as LibreOffice through QVX_SOFFICE.
    test::writeFile(office, kFakeOffice);
    QFile::setPermissions(office, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Each output kind is a separate run of the same input; every run must exit 0 and print
    // nothing to stderr.
    for (const QString& out : {rtf, txt, pdf, docx, odt}) {
        const test::CliRun r =
            test::runCli({QStringLiteral("convert"), in, out, QStringLiteral("--lang"), QStringLiteral("uk")},
                         toolEnvironment(office));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    }
    // DOCX and ODT: what LibreOffice made of the exported RTF.
    QCOMPARE(test::readFile(docx), QByteArray("PK docx"));
    QCOMPARE(test::readFile(odt), QByteArray("PK odt"));
    // Our RTF as the window exports it: the same document, with the page header of printing. The text is UTF-8, the
    // letterhead's table a row of tab-separated cells.
    const QByteArray written = test::readFile(rtf);
    // The RTF output carries a page header group with a NUMPAGES field, which the source
    // letterhead does not need to have.
    QVERIFY(written.contains("{\\header") && written.contains("NUMPAGES"));
    // Reads RTF bytes into a fresh document under the default catalogue and returns its plain
    // text, or an empty string when reading fails.
    const auto textOf = [](const QByteArray& bytes) {
        QTextDocument document;
        StyleCatalogue catalogue = StyleCatalogue::defaults();
        return documentFromRtf(bytes, &document, &catalogue, RtfStyles::Replace) ? document.toPlainText() : QString();
    };
    // Without this check, two failed reads would both give an empty string and the comparison
    // below would pass.
    QVERIFY(!textOf(written).isEmpty());
    QCOMPARE(textOf(written), textOf(test::readFile(in)));
    const QString text = QString::fromUtf8(test::readFile(txt));
    QVERIFY(text.startsWith(QStringLiteral("Харьковское бюро автотовароведческих экспертиз «Мерида»\n")));
    // The letterhead's table comes out in the text file as one line with a tab between its two
    // cells.
    QVERIFY(text.contains(QStringLiteral("12.05.2008\tСертификат оценщика № 1123 от 14.03.2009\n")));
    const QByteArray pdfBytes = test::readFile(pdf);
    QVERIFY(pdfBytes.startsWith("%PDF-"));
    // Page objects are counted in four spellings, "/Type /Page" followed by a newline, a carriage
    // return, the end of a dictionary or a space; "/Type /Pages" matches none of them because an
    // "s" follows. The letterhead must fit on exactly one page.
    QCOMPARE(pdfBytes.count("/Type /Page\n") + pdfBytes.count("/Type /Page\r") + pdfBytes.count("/Type /Page>>") +
                 pdfBytes.count("/Type /Page "),
             1);
    // Help needs no input file, exits 0 and prints the usage line on stdout.
    const test::CliRun help = test::runCli({QStringLiteral("convert"), QStringLiteral("--help")}, toolEnvironment());
    QCOMPARE(help.code, 0);
    QVERIFY(help.out.contains(QStringLiteral("Usage: quorvex-cli convert IN OUT")));
}

// Each row gives the arguments after "convert", the expected exit code, a piece of text stderr
// must contain, and the office path (empty: the system's). Code 2 marks wrong usage, code 1 a
// failure to read, write or convert.
void TestConvertCli::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("office");

    const QString hut = QDir(test::refdataDocumentDir()).filePath(QStringLiteral("hut.rtf"));
    QTest::newRow("no arguments") << QStringList{} << 2 << "expected IN and OUT" << QString();
    QTest::newRow("unknown option") << QStringList{QStringLiteral("-x"), hut, QStringLiteral("a.rtf")} << 2
                                    << "unknown option -x" << QString();
    QTest::newRow("unknown output kind") << QStringList{hut, QStringLiteral("a.doc")} << 2
                                         << "OUT must end in .rtf, .txt, .pdf, .docx or .odt" << QString();
    QTest::newRow("missing input") << QStringList{QStringLiteral("/nonexistent/in.rtf"), QStringLiteral("a.txt")} << 1
                                   << "Не удается прочитать файл \"/nonexistent/in.rtf\"" << QString();
    // The file that QVX_SOFFICE_SOURCE names is read as input, and it must be refused as not RTF.
    QTest::newRow("not RTF") << QStringList{QStringLiteral(QVX_SELF_SOURCE), QStringLiteral("a.txt")} << 1
                             << "Документ не в формате RTF." << QString();
    // Nothing can be made under /proc, so the output fails; the message need only name the folder.
    QTest::newRow("unwritable output") << QStringList{hut, QStringLiteral("/proc/nonexistent/a.rtf")} << 1
                                       << "/proc/nonexistent" << QString();
    QTest::newRow("wrong language") << QStringList{hut, QStringLiteral("a.pdf"), QStringLiteral("--lang"),
                                                   QStringLiteral("en")}
                                    << 2 << "--lang takes ru or uk" << QString();
    // A missing output folder is not made: the user mistyped it.
    QTest::newRow("missing output folder")
        << QStringList{hut, m_dir.filePath(QStringLiteral("missing/deep/x.rtf"))} << 1
        << QStringLiteral("Не удается записать файл \"%1\": папки \"%2\" нет.")
               .arg(m_dir.filePath(QStringLiteral("missing/deep/x.rtf")),
                    m_dir.filePath(QStringLiteral("missing/deep")))
        << QString();
    // The PDF output checks its folder the same way as the RTF one and reports the missing folder.
    QTest::newRow("missing folder for a PDF") << QStringList{hut, m_dir.filePath(QStringLiteral("missing/x.pdf"))} << 1
                                              << m_dir.filePath(QStringLiteral("missing")) << QString();
    // Groups nested past the reader's limit: refused with the line, never written without their text.
    const QString deep = m_dir.filePath(QStringLiteral("deep.rtf"));
    test::writeFile(deep, "{\\rtf1\r\nstart\r\n" + QByteArray(250, '{') + "lost" + QByteArray(250, '}') + "}");
    QTest::newRow("nesting too deep") << QStringList{deep, m_dir.filePath(QStringLiteral("deep-out.rtf"))} << 1
                                      << "в строке 3 группы вложены глубже 200 уровней" << QString();
    QTest::newRow("no LibreOffice") << QStringList{hut, QStringLiteral("a.docx")} << 1
                                    << "нужен LibreOffice (пакет libreoffice-writer)"
                                    << "/nonexistent/soffice";
}

// The office column is read for the environment, while the code column is compared straight from
// the data by QTEST.
void TestConvertCli::failures()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QFETCH(QString, office);
    const test::CliRun r = test::runCli(QStringList{QStringLiteral("convert")} + args, toolEnvironment(office));
    QTEST(r.code, "code");
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // A usage error (code 2) prints two lines to stderr, any other failure exactly one.
    QCOMPARE(r.err.count(u'\n'), r.code == 2 ? 2 : 1);
    // Nothing is written or made in the test's folder by a failing run.
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("missing"))));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("deep-out.rtf"))));
}

QTEST_GUILESS_MAIN(TestConvertCli)
#include "tst_convert_cli.moc"
