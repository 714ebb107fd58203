// Start-up of the desktop program: the application object and the main window.
#include "app/forms/startup.h"

#include <QApplication>
#include <QMainWindow>

namespace qvx {

int runDesktop(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvex"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quorvex"));

    QMainWindow window;
    window.setObjectName(QStringLiteral("frmMain"));
    window.setWindowTitle(QStringLiteral("Quorvex"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}

} // namespace qvx
