// Start-up of the desktop program: the application object and the main window.
#pragma once

namespace qvx {

// Runs the desktop program; returns its exit code.
int runDesktop(int argc, char** argv);

} // namespace qvx
