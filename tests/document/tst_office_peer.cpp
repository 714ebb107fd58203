// LibreOffice as the judge of our DOCX and ODT: the demo conclusion written by quorvex-cli reads back with the
// paragraphs and cells of our text and prints with the page header from page 2 on; a LibreOffice the user has
// open with the default profile does not take the job over.
#include "support/pdf_check.h"
#include "support/test_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <csignal>
#include <unistd.h>

using namespace qvx;

namespace {

// The texts of a plain-text file: its lines split at tabs (our table rows), trimmed, blanks run together, the
// empty ones left out; LibreOffice writes each cell on its own line.
QStringList texts(const QByteArray& bytes)
{
    QString all = QString::fromUtf8(bytes);
    all.remove(QChar(0xFEFF));
    all.replace(QChar::Nbsp, u' ');
    QStringList out;
    for (const QString& line : all.split(u'\n')) {
        for (const QString& part : line.split(u'\t')) {
            const QString t = part.simplified();
            if (!t.isEmpty()) {
                out << t;
            }
        }
    }
    return out;
}

} // namespace

class TestOfficePeer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void conclusionAsDocxAndOdt();

private:
    bool libreOffice(const QStringList& args);

    QString m_soffice;
    QTemporaryDir m_dir;
    QTemporaryDir m_judgeProfile;
    QProcess m_usersOffice; // a LibreOffice the user has open, with the default profile
    QProcessEnvironment m_env;
};

bool TestOfficePeer::libreOffice(const QStringList& args)
{
    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    p.start(m_soffice, QStringList{QStringLiteral("-env:UserInstallation=") +
                                       QUrl::fromLocalFile(m_judgeProfile.path()).toString(),
                                   QStringLiteral("--headless"), QStringLiteral("--norestore")} +
                           args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void TestOfficePeer::initTestCase()
{
    m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (m_soffice.isEmpty()) {
        QVX_PEER_MISSING("LibreOffice (soffice) is not installed");
    }
    if (!test::missingPdfTool().isEmpty()) {
        QVX_PEER_MISSING("poppler-utils and qpdf are not installed");
    }
    // The user's home: the default LibreOffice profile and our own cache folder live there.
    const QString home = m_dir.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("HOME"), home);
    m_env.remove(QStringLiteral("XDG_CACHE_HOME"));
    m_env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    m_env.remove(QStringLiteral("QT_QPA_PLATFORM"));

    // A LibreOffice already running with the default profile, in a process group of its own to end it whole.
    m_usersOffice.setProcessEnvironment(m_env);
    m_usersOffice.setChildProcessModifier([] { ::setsid(); });
    m_usersOffice.start(m_soffice, {QStringLiteral("--headless"), QStringLiteral("--norestore")});
    QVERIFY(m_usersOffice.waitForStarted());
    const QString profile = home + QStringLiteral("/.config/libreoffice/4/user/registrymodifications.xcu");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(profile), 60000);
    QCOMPARE(m_usersOffice.state(), QProcess::Running);
}

void TestOfficePeer::cleanupTestCase()
{
    if (m_usersOffice.state() != QProcess::NotRunning) {
        ::kill(-static_cast<pid_t>(m_usersOffice.processId()), SIGKILL);
        m_usersOffice.waitForFinished();
    }
}

void TestOfficePeer::conclusionAsDocxAndOdt()
{
    const QString sample = test::programDir() + QStringLiteral("/ARC/market-value.exp");
    for (const char* name : {"ours.txt", "ours.docx", "ours.odt"}) {
        const test::CliRun r = test::runCli({QStringLiteral("case"), QStringLiteral("report"), sample,
                                             QStringLiteral("-o"), m_dir.filePath(QString::fromLatin1(name))},
                                            m_env);
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }
    // The user's LibreOffice took none of it, and is still there.
    QCOMPARE(m_usersOffice.state(), QProcess::Running);
    QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("home/.cache/quorvex/libreoffice"))).isDir());

    // LibreOffice reads them back: names apart, as each kind goes into one folder.
    QVERIFY(QFile::rename(m_dir.filePath(QStringLiteral("ours.odt")), m_dir.filePath(QStringLiteral("odt.odt"))));
    QVERIFY(QFile::rename(m_dir.filePath(QStringLiteral("ours.docx")), m_dir.filePath(QStringLiteral("docx.docx"))));
    QVERIFY(libreOffice({QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                         QStringLiteral("--outdir"), m_dir.filePath(QStringLiteral("txt")), QStringLiteral("docx.docx"),
                         QStringLiteral("odt.odt")}));
    QVERIFY(
        libreOffice({QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                     m_dir.filePath(QStringLiteral("pdf")), QStringLiteral("docx.docx"), QStringLiteral("odt.odt")}));

    const QStringList ours = texts(test::readFile(m_dir.filePath(QStringLiteral("ours.txt"))));
    QVERIFY(ours.size() > 100);
    for (const char* kind : {"docx", "odt"}) {
        const QString name = QString::fromLatin1(kind);
        const QStringList theirs = texts(test::readFile(m_dir.filePath(QStringLiteral("txt/%1.txt").arg(name))));
        QCOMPARE(theirs, ours);

        // Printed by LibreOffice: "- n из N -" at the top of every page but the first.
        const QString pdf = m_dir.filePath(QStringLiteral("pdf/%1.pdf").arg(name));
        QList<QStringList> tops;
        for (const test::PdfWord& w : test::pdfWords(pdf)) {
            if (w.page > tops.size()) {
                tops.resize(w.page);
            }
            if (w.yMax < 15 * 72 / 25.4 + 1) {
                tops[w.page - 1] << w.text;
            }
        }
        const int pages = int(tops.size());
        QVERIFY(pages >= 3);
        QVERIFY2(tops[0].isEmpty(), qPrintable(tops[0].join(u' ')));
        for (int page = 2; page <= pages; ++page) {
            QCOMPARE(tops[page - 1].join(u' '), QStringLiteral("- %1 из %2 -").arg(page).arg(pages));
        }
    }
}

QTEST_GUILESS_MAIN(TestOfficePeer)
#include "tst_office_peer.moc"
