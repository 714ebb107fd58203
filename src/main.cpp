// The desktop program Quorvex, and its start-up measuring aid --quit-when-idle.
#include "app/forms/main_window.h"
#include "app/forms/startup.h"
#include "reference/run_state.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTextDocument>

#include <cstdio>
#include <cstring>

namespace {

// Takes `option` out of the arguments, so that neither Qt nor the program sees it; true when it was there.
bool takeOption(int& argc, char** argv, const char* option)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0) {
            // argv[argc] is the null pointer that ends the list: it moves down too.
            for (int j = i; j < argc; ++j) {
                argv[j] = argv[j + 1];
            }
            --argc;
            return true;
        }
    }
    return false;
}

// --quit-when-idle, for bench/startup_time.sh and the start-up tests: no box waits for an answer (each is
// printed as "message: title | text" and answered with its default); once the main window is shown and idle the
// program prints the time since it started, the case, when the bulletin was there, and leaves, printing the
// moment it was told to (milliseconds since the epoch, for the time from there to the end of the process).
int runUntilIdle(int argc, char** argv, const QElapsedTimer& sinceStart)
{
    qvx::MessageBoxes::setAnswerer([](const qvx::ShownMessage& m) {
        std::printf("message: %s | %s\n", qPrintable(m.title), qPrintable(QString(m.text).replace(u'\n', u' ')));
        std::fflush(stdout);
        return m.buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
    });
    return qvx::runDesktop(argc, argv, [&sinceStart](qvx::MainWindow& window, qvx::RunState& run) {
        std::printf("main window idle after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
        std::printf("case: %s | document: %lld characters\n", qPrintable(run.Case.state().Vehicle.aiMarka.str()),
                    static_cast<long long>(window.editor()->document()->characterCount()));
        std::fflush(stdout);
        // The bulletin may still be on its way: when it is there, the browser would open at once.
        run.Reference.Bulletin.waitFor(-1);
        std::printf("bulletin ready after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
        std::fflush(stdout);
        // What a shown window does before anyone could tell it to quit (its first painting) is done first; then it
        // leaves without the window's questions, as a clean exit.
        QCoreApplication::processEvents();
        std::printf("told to quit at %lld ms since the epoch\n",
                    static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stdout);
        QApplication::exit(0);
    });
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (takeOption(argc, argv, "--quit-when-idle")) {
        return runUntilIdle(argc, argv, sinceStart);
    }
    return qvx::runDesktop(argc, argv);
}
