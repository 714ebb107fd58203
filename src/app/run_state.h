// The run state: the case, the reference data read at start-up, and the run's settings.
//
// The program holds its run in three owned parts. They are created where a run starts (the desktop program's
// start-up, each quorvex-cli command, each test for itself) and passed to whoever uses them; no module-wide
// variable or accessor holds any of it.
//   CaseState     (case/datadata.h) every value a case is made of: the question and vehicle records, the header,
//                 inspection, literature and currency values, the report options and sources, the signing
//                 experts, the equipment lists, the calculation's working values and the bulletin's hand-over
//                 values. NewCase resets it; CaseFileBytes writes it; ReadCase fills a copy that the caller puts
//                 in place only once the whole file, document included, has been read.
//   ReferenceData (app/reference_data.h) what start-up reads: the institution and experts, the dictionary, the
//                 Ukrainian text table, the VIN table, the bulletin. Read-only afterwards, except through the
//                 dialog that edits a part of it, which writes its file and then updates the part.
//   RunSettings   (below) the language, the container keys, the start folder.
// A dialog receives what it edits and what it reads in its constructor, for example
//   TfrmRaschet(CaseState&, const ReferenceData&, const RunSettings&, QWidget* parent);
// the dialogs it opens get the same references from it. Dialogs of later steps that the program does not have
// yet are reached through signals the main window connects.
#pragma once

#include "app/container_keys.h"
#include "app/reference_data.h"
#include "case/datadata.h"

#include <QList>
#include <QString>

#include <functional>

namespace qvx {

struct RunSettings {
    bool Ukr = false;       // the language of the interface and the reports: false Russian, true Ukrainian
    ContainerKeySet Keys;   // the keys of the program's container files
    QString StartDirectory; // the folder the program was started in
};

struct RunState {
    RunSettings Settings;
    ReferenceData Reference;
    CaseState Case;
};

// A problem start-up met, with the message for the user; after a fatal one the program cannot work.
struct StartupMessage {
    enum class Kind { Fatal, Error, Warning };
    Kind kind = Kind::Warning;
    QString title;
    QString text;
};

// The container keys from "data\keys.ini"; false with the message naming the file when they cannot be read.
bool LoadRunSettings(RunSettings& settings, QString* error);

// Reads what start-up reads, in its order: "data\data.dat" (institution, experts, the language into
// settings.Ukr), the VIN year table, in Ukrainian mode the dictionary and the interface text table, the
// currency rates into the case, and (with `withBulletin`) the bulletin. The case's records are started as at
// creation (the Ukrainian request text, aiTag 1). Returns the problems in the order met; a missing
// "data\data.dat" is fatal, and nothing more is read after it. `progress` hears 15, 20 and 30 as the
// splash counts them.
QList<StartupMessage> LoadReference(RunState& run, bool withBulletin,
                                    const std::function<void(int position)>& progress = {});

// The rates file is written back at exit when the user changed the rates; the message when that fails.
bool SaveRunDataAtExit(const RunState& run, QString* error);

} // namespace qvx
