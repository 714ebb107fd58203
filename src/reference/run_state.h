// The run state: the case, the reference data read at start-up, and the run's settings.
//
// The program holds its run in three owned parts. They are created where a run starts (the desktop program's
// start-up, each quorvex-cli command, each test for itself) and passed to whoever uses them; no module-wide
// variable or accessor holds any of it.
//   CaseDocument  (case/case_document.h) the case (CaseState, case/case_state.h: every value a case is made of)
//                 with the file it belongs to and its revision. Windows read it through state() and change it
//                 through commit(); New and a load put another case in its place (replace()). ReadCase fills a
//                 fresh case that the caller puts in place only once the whole file, document included, has read.
//   ReferenceData (reference/reference_data.h) what start-up reads: the institution and experts, the
//                 dictionary, the Ukrainian text table, the VIN table, the bulletin. Read-only afterwards, except
//                 through the dialog that edits a part of it, which writes its file and then updates the part.
//   RunSettings   (platform/run_settings.h) the language, the container keys, the start folder.
// Start-up fills them through app/startup_data.h. Where the program's folder and the user's data folder are is a
// fact of the process (platform/program_paths.h), not of a run.
// A step window receives a copy of the case to edit and what it reads in its constructor, for example
//   IncreaseDecreaseDialog(CaseState&, const ReferenceData&, const RunSettings&, QWidget* parent);
// the dialogs it opens get the same references from it; whoever opened the step commits the copy to the case
// document when the window closes. A window that can lead to the new-vehicle list takes the reference data without
// const, since that list's "Переклад" translates the new-vehicle groups again.
#pragma once

#include "case/case_document.h"
#include "platform/run_settings.h"
#include "reference/reference_data.h"

namespace qvx {

struct RunState {
    RunSettings Settings;
    ReferenceData Reference;
    CaseDocument Case;
};

} // namespace qvx
