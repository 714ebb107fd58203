// Waiting for the bulletin that start-up is still reading, with a progress indicator.
#include "bulletin/forms/bulletin_wait.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

namespace qvx {

namespace {

// A wait this short needs no window.
constexpr int kQuietWaitMs = 150;
// Every 25 ms the bar follows progress() and readiness is checked again, so the window closes
// within about one tick of the reading ending.
constexpr int kPollMs = 25;

} // namespace

// Returns without any window when the bulletin is ready within kQuietWaitMs. Otherwise a modal
// progress window runs a local event loop until the source reports ready, and the program keeps
// handling its events meanwhile.
const BulletinGroups& WaitForBulletin(QWidget* parent, const BulletinSource& bulletin)
{
    if (bulletin.waitFor(kQuietWaitMs)) {
        return bulletin.groups();
    }
    QProgressDialog wait(parent);
    wait.setObjectName(QStringLiteral("dlgBulletinWait"));
    wait.setWindowTitle(QCoreApplication::translate("BulletinWait", "Бюллетень"));
    wait.setLabelText(QCoreApplication::translate("BulletinWait", "Загрузка бюллетеня..."));
    // There is no cancel button and no close button: the window ends only when the reading does.
    wait.setCancelButton(nullptr);
    wait.setRange(0, 100);
    // Shown at once, because the quiet wait above has already spent the delay QProgressDialog
    // would otherwise add.
    wait.setMinimumDuration(0);
    wait.setWindowModality(Qt::ApplicationModal);
    wait.setWindowFlags(wait.windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    wait.setValue(bulletin.progress());
    wait.show();

    QEventLoop loop;
    QTimer poll;
    // The loop quits on the first tick that finds the bulletin ready.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        wait.setValue(bulletin.progress());
        if (bulletin.isReady()) {
            loop.quit();
        }
    });
    poll.start(kPollMs);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    loop.exec();
    QApplication::restoreOverrideCursor();
    return bulletin.groups();
}

} // namespace qvx
