// Start-up of the desktop program: the screen check, the splash, the reference data, the main window.
#pragma once

namespace qvx {

class TfrmMain;
class TfrmSplash;

// Loads everything the main window needs, showing progress on the splash (when given) and a message for
// each problem; false when the program cannot work (the reference data file is missing).
bool LoadProgramData(TfrmSplash* splash);

// What is written back when the program ends: the currency rates, when the user changed them.
void SaveProgramDataAtExit();

// Runs the desktop program; returns its exit code.
int runDesktop(int argc, char** argv);

} // namespace qvx
