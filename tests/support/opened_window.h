// A window a test or a tool opened, with whatever owns it: the tables of windows that judge, grab or walk every
// window of the program open each through one of these.
#pragma once

#include "app/forms/main_window.h"
#include "reference/run_state.h"

#include <QObject>
#include <QWidget>

#include <memory>

namespace qvx::test {

// The window to judge and whatever owns it.
struct Opened {
    std::shared_ptr<QObject> owner;
    QWidget* window = nullptr;
};

// A window that owns itself.
template <typename W> Opened own(W* window)
{
    return {std::shared_ptr<QObject>(window), window};
}

// The main window with the run it works on, deleted in that order.
struct MainWindowOwner : QObject {
    std::unique_ptr<RunState> run;
    std::unique_ptr<MainWindow> window;
    ~MainWindowOwner() override { window.reset(); }
};

} // namespace qvx::test
