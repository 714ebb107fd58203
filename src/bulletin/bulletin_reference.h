// What the bulletin's windows read of the reference data: the bulletin, the equipment file's groups and the
// Ukrainian interface text table.
#pragma once

#include "bulletin/bulletin_source.h"
#include "bulletin/equipment.h"
#include "case/case_state.h"
#include "language/ui_text_table.h"

namespace qvx {

// The part of the reference data (reference/reference_data.h) that the bulletin's windows are given, so that they
// read it without depending on the rest. Read-only after start-up, except that the new-vehicle list's
// "Переклад" translates the new-vehicle groups again after the user edited their table, and the rates dialog sets
// the user's rates.
struct BulletinReference {
    // The Ukrainian interface text table ("data\02.dat"): filled in Ukrainian mode, empty otherwise, so that
    // every lookup gives the Russian text in Russian mode.
    UiTextTable Texts;
    // The bulletin; the desktop program reads it on a worker thread while start-up goes on, so every reader
    // goes through the source, which waits for it (the dialogs with a progress indicator, bulletin/forms/
    // bulletin_wait.h).
    BulletinSource Bulletin;
    // The equipment file's groups (EquipmentGroups); empty when the file is missing.
    EquipmentData Equipment;
    // The user's currency rates, as the rates file holds them: a new case starts with them; a loaded case keeps
    // its own. Only the rates dialog changes them (and writes the file).
    CurrencyTable UserRates;
};

} // namespace qvx
