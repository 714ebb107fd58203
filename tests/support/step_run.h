// What a test of a step window works on: the run's settings and reference data, and the case the window edits.
#pragma once

#include "app/startup_data.h"
#include "case/case_state.h"
#include "platform/run_settings.h"
#include "reference/reference_data.h"

#include <QList>

#include <memory>

namespace qvx {
struct RunState;
}

namespace qvx::test {

// The main window hands a step window a copy of its case document's case; a test hands it this one.
struct StepRun {
    RunSettings Settings;
    ReferenceData Reference;
    CaseState Case;
};

// Start-up's reading of the settings' reference data into a step run: the reference data and the case the run
// starts with, as LoadReference gives a whole run.
QList<StartupMessage> LoadReference(StepRun& run, bool withBulletin);

// The desktop program's start-up reading (settings, reference data with the bulletin on its worker, messages
// shown) into a step run.
bool LoadProgramData(StepRun& run);

// A whole run for a main window of the test: the step run's settings and reference data, its case in the case
// document (saved, belonging to no file).
std::unique_ptr<RunState> WholeRun(const StepRun& run);

} // namespace qvx::test
