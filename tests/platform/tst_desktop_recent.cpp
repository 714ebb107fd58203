// The desktop's list of recent files as GLib reads it back: a case opened or saved is listed with its MIME type and
// this program; what other programs listed stays; a damaged or foreign bookmark file is left byte for byte.
#include "platform/desktop_recent.h"

#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <glib.h>

#include <memory>

using namespace qvx;

namespace {

// The MIME type every test registers the case with, and the one GLib must report back for the
// case's entry.
const QString kMime = QStringLiteral("application/x-quorvex-case");

// The bookmark file as GLib's own reader sees it; null when it does not read.
std::shared_ptr<GBookmarkFile> readBack(const QString& path)
{
    // The deleter g_bookmark_file_free frees the GLib object on both returns, including the failed
    // load that returns null.
    std::shared_ptr<GBookmarkFile> b(g_bookmark_file_new(), g_bookmark_file_free);
    // The GError is discarded by passing nullptr: the tests only need to know whether GLib accepts
    // the file at all.
    if (!g_bookmark_file_load_from_file(b.get(), QFile::encodeName(path).constData(), nullptr)) {
        return nullptr;
    }
    return b;
}

QByteArray uriOf(const QString& path)
{
    // Bookmark items are keyed by URI, so lookups must use this percent-encoded form. The space
    // and Cyrillic letters of the case name are encoded, not the raw path.
    return QUrl::fromLocalFile(path).toEncoded();
}

} // namespace

class TestDesktopRecent : public QObject {
    Q_OBJECT

private slots:
    void init();
    void caseIsListedForTheDesktop();
    void otherProgramsEntriesStay();
    void unreadableBookmarkFileIsLeftAsItIs_data();
    void unreadableBookmarkFileIsLeftAsItIs();

private:
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_case;
};

void TestDesktopRecent::init()
{
    // A new temporary home for each test, so no test sees a bookmark file written by an earlier
    // one.
    m_home = std::make_unique<QTemporaryDir>();
    // Points XDG_DATA_HOME at a folder that does not exist yet inside the temporary home. The
    // recent list must be placed under it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home->filePath(QStringLiteral("data"))));
    // A name with a space and Cyrillic letters, as the users' cases have.
    m_case = m_home->filePath(QStringLiteral("Висновок 12.exp"));
    test::writeFile(m_case, "case");
}

void TestDesktopRecent::caseIsListedForTheDesktop()
{
    QString error;
    QVERIFY2(AddDesktopRecentFile(m_case, kMime, &error), qPrintable(error));
    // The list's path follows the variable set in init(): $XDG_DATA_HOME/recently-used.xbel.
    QCOMPARE(DesktopRecentFilePath(), m_home->filePath(QStringLiteral("data/recently-used.xbel")));
    // Added twice, it is one entry used twice.
    QVERIFY(AddDesktopRecentFile(m_case, kMime));
    const auto b = readBack(DesktopRecentFilePath());
    QVERIFY(b);
    // One item after two adds: the second add must update the existing URI, not append a second
    // entry.
    QCOMPARE(g_bookmark_file_get_size(b.get()), 1);
    const QByteArray uri = uriOf(m_case);
    QVERIFY(g_bookmark_file_has_item(b.get(), uri.constData()));
    std::unique_ptr<gchar, decltype(&g_free)> mime(g_bookmark_file_get_mime_type(b.get(), uri.constData(), nullptr),
                                                   g_free);
    QCOMPARE(QString::fromUtf8(mime.get()), kMime);
    guint count = 0;
    // The test does not fix the name the program registers under, so either the test binary's name
    // or the program's name is accepted. count receives the visit count of whichever matched.
    QVERIFY(
        g_bookmark_file_get_application_info(b.get(), uri.constData(), "tst_desktop_recent", nullptr, &count, nullptr,
                                             nullptr) ||
        g_bookmark_file_get_application_info(b.get(), uri.constData(), "Quorvex", nullptr, &count, nullptr, nullptr));
    // Each add counts as one registration by the program, so two adds give 2.
    QCOMPARE(count, 2u);
}

void TestDesktopRecent::otherProgramsEntriesStay()
{
    // Builds another program's list with GLib itself and writes it where the program will look,
    // before the program touches it.
    std::shared_ptr<GBookmarkFile> other(g_bookmark_file_new(), g_bookmark_file_free);
    const QString letter = m_home->filePath(QStringLiteral("letter.odt"));
    const QByteArray letterUri = uriOf(letter);
    g_bookmark_file_set_mime_type(other.get(), letterUri.constData(), "application/vnd.oasis.opendocument.text");
    g_bookmark_file_add_application(other.get(), letterUri.constData(), "LibreOffice", "soffice %u");
    // After init() the data folder does not exist yet, so it is made before GLib writes into it.
    QDir().mkpath(m_home->filePath(QStringLiteral("data")));
    QVERIFY(g_bookmark_file_to_file(other.get(), QFile::encodeName(DesktopRecentFilePath()).constData(), nullptr));

    QVERIFY(AddDesktopRecentFile(m_case, kMime));
    const auto b = readBack(DesktopRecentFilePath());
    QVERIFY(b);
    // Two items: the other program's entry kept, and the case added beside it.
    QCOMPARE(g_bookmark_file_get_size(b.get()), 2);
    QVERIFY(g_bookmark_file_has_application(b.get(), letterUri.constData(), "LibreOffice", nullptr));
    QVERIFY(g_bookmark_file_has_item(b.get(), uriOf(m_case).constData()));
}

void TestDesktopRecent::unreadableBookmarkFileIsLeftAsItIs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Three kinds of file GLib cannot load: XML cut off inside an attribute, well-formed XML with
    // a foreign root element, and 4096 seeded pseudo-random bytes.
    QTest::newRow("cut short") << QByteArray(
        "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\"><bookmark href=\"file:///a");
    QTest::newRow("foreign XML") << QByteArray("<?xml version=\"1.0\"?>\n<html><body>not a list</body></html>\n");
    QTest::newRow("binary") << test::randomBytes(4096, 42);
}

void TestDesktopRecent::unreadableBookmarkFileIsLeftAsItIs()
{
    QFETCH(QByteArray, bytes);
    QDir().mkpath(m_home->filePath(QStringLiteral("data")));
    test::writeFile(DesktopRecentFilePath(), bytes);
    QString error;
    // The add must fail rather than replace the unreadable list with a new one, and the error must
    // name the list's file.
    QVERIFY(!AddDesktopRecentFile(m_case, kMime, &error));
    QVERIFY(error.contains(QStringLiteral("recently-used.xbel")));
    // Byte-for-byte comparison: the file was neither rewritten nor truncated.
    QCOMPARE(test::readFile(DesktopRecentFilePath()), bytes);
}

QTEST_MAIN(TestDesktopRecent)
#include "tst_desktop_recent.moc"
