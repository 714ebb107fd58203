// Start-up of the desktop program: the screen check, the splash, the reference data, the main window.
#pragma once

#include <functional>

class QTranslator;

namespace qvx {

class MainWindow;
class SplashWindow;
struct RunState;

// Loads everything the main window needs into the run, showing progress on the splash (when given) and a
// message for each problem; false when the program cannot work (the container keys or the reference data file
// cannot be read).
bool LoadProgramData(RunState& run, SplashWindow* splash);

// What is written back when the program ends: the currency rates, when the user changed them.
void SaveProgramDataAtExit(const RunState& run);

// Qt's own texts in Russian or, with `ukr`, Ukrainian (Debian's qt6-translations-l10n); false without them.
bool LoadQtTexts(QTranslator& translator, bool ukr);

// Called once the main window is shown and idle, with the window and the run (main() hands one in for the
// start-up benchmark's --quit-when-idle).
using DesktopIdleHook = std::function<void(MainWindow& window, RunState& run)>;

// Runs the desktop program; returns its exit code.
int runDesktop(int argc, char** argv, const DesktopIdleHook& whenIdle = {});

} // namespace qvx
