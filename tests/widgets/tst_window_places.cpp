// The places of the windows: a window opens where it closed on the same screen, with its splitter and its columns;
// a place that does not read, or one kept on another screen, never puts a window out of sight.
#include "platform/program_paths.h"
#include "platform/user_settings.h"
#include "widgets/window_places.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace qvx;

namespace {

// A dialog with a splitter and a table, as the archive window has them.
struct Probe {
    QDialog dialog;
    QSplitter* splitter = new QSplitter(&dialog);
    QTableWidget* table = new QTableWidget(3, 3, splitter);

    Probe()
    {
        dialog.setObjectName(QStringLiteral("dlgProbe"));
        splitter->setObjectName(QStringLiteral("splProbe"));
        table->setObjectName(QStringLiteral("tblProbe"));
        splitter->addWidget(new QWidget(splitter));
        (new QVBoxLayout(&dialog))->addWidget(splitter);
    }
};

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

class TestWindowPlaces : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void windowComesBackToItsPlace();
    void badPlaceLeavesTheWindowCentred_data();
    void badPlaceLeavesTheWindowCentred();
    void placeOfAnotherScreenIsNotUsed();

private:
    std::unique_ptr<QTemporaryDir> m_user;
};

void TestWindowPlaces::initTestCase()
{
    WindowPlaces::watch();
}

void TestWindowPlaces::init()
{
    m_user = std::make_unique<QTemporaryDir>();
    ProgramPaths::setRoots(m_user->path(), m_user->path());
}

void TestWindowPlaces::windowComesBackToItsPlace()
{
    const QRect placed(screenArea().topLeft() + QPoint(70, 90), QSize(520, 340));
    QList<int> split;
    {
        Probe first;
        first.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first.dialog));
        first.dialog.setGeometry(placed);
        first.splitter->setSizes({120, 380});
        first.table->horizontalHeader()->resizeSection(1, 177);
        QApplication::processEvents();
        split = first.splitter->sizes();
        first.dialog.hide();
    }
    Probe second;
    second.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second.dialog));
    QCOMPARE(second.dialog.geometry(), placed);
    QCOMPARE(second.table->horizontalHeader()->sectionSize(1), 177);
    QCOMPARE(second.splitter->sizes(), split);
}

void TestWindowPlaces::badPlaceLeavesTheWindowCentred_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("random bytes") << QByteArray("\x01\x02garbage\xff\xfe", 12);
    QTest::newRow("another program's geometry") << QByteArray::fromHex("01d9d0cb0003000000000064");
    // A place of this layout whose geometry is cut short.
    QByteArray cut;
    {
        QDataStream out(&cut, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << quint32(0x51565750) << quint16(1) << QByteArray::fromHex("01d9d0cb00030000");
    }
    QTest::newRow("geometry cut short") << cut;
}

void TestWindowPlaces::badPlaceLeavesTheWindowCentred()
{
    QFETCH(QByteArray, stored);
    RememberWindowPlace(QStringLiteral("dlgProbe"), WindowPlaces::screenKey(QGuiApplication::primaryScreen()), stored);
    Probe probe;
    probe.dialog.resize(400, 300);
    probe.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe.dialog));
    const QPoint middle = probe.dialog.frameGeometry().center();
    QVERIFY2((middle - screenArea().center()).manhattanLength() <= 4,
             qPrintable(QStringLiteral("centre at %1,%2").arg(middle.x()).arg(middle.y())));
}

void TestWindowPlaces::placeOfAnotherScreenIsNotUsed()
{
    {
        Probe first;
        first.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first.dialog));
        first.dialog.setGeometry(QRect(screenArea().topLeft() + QPoint(30, 40), QSize(450, 320)));
        first.dialog.hide();
    }
    // The place was kept on this screen: under another screen's key there is none.
    const QByteArray kept =
        WindowPlace(QStringLiteral("dlgProbe"), WindowPlaces::screenKey(QGuiApplication::primaryScreen()));
    QVERIFY(!kept.isEmpty());
    QVERIFY(WindowPlace(QStringLiteral("dlgProbe"), QStringLiteral("HDMI-2-3840x2160")).isEmpty());
    // Moved to another screen's key, the place is not this screen's: the window opens where Qt puts it.
    RememberWindowPlace(QStringLiteral("dlgProbe"), WindowPlaces::screenKey(QGuiApplication::primaryScreen()),
                        QByteArray());
    RememberWindowPlace(QStringLiteral("dlgProbe"), QStringLiteral("HDMI-2-3840x2160"), kept);
    Probe second;
    second.dialog.resize(200, 150);
    second.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second.dialog));
    QCOMPARE(second.dialog.size(), QSize(200, 150));
}

QTEST_MAIN(TestWindowPlaces)
#include "tst_window_places.moc"
