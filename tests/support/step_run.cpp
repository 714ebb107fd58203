// What a test of a step window works on: the run's settings and reference data, and the case the window edits.
#include "support/step_run.h"

#include "app/forms/startup.h"
#include "reference/run_state.h"

namespace qvx::test {

QList<StartupMessage> LoadReference(StepRun& run, bool withBulletin)
{
    RunState whole;
    whole.Settings = run.Settings;
    const QList<StartupMessage> messages = qvx::LoadReference(whole, withBulletin);
    run.Settings = whole.Settings;
    run.Reference = whole.Reference;
    run.Case = whole.Case.state();
    return messages;
}

bool LoadProgramData(StepRun& run)
{
    RunState whole;
    const bool usable = qvx::LoadProgramData(whole, nullptr);
    run.Settings = whole.Settings;
    run.Reference = whole.Reference;
    run.Case = whole.Case.state();
    return usable;
}

std::unique_ptr<RunState> WholeRun(const StepRun& run)
{
    auto whole = std::make_unique<RunState>();
    whole->Settings = run.Settings;
    whole->Reference = run.Reference;
    whole->Case.replace(run.Case, QString());
    return whole;
}

} // namespace qvx::test
