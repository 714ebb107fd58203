// What start-up reads into the run: the container keys, the reference data, the currency rates; and what the
// run writes back at its end.
#pragma once

#include "reference/run_state.h"

#include <QList>
#include <QString>

#include <functional>

namespace qvx {

// A problem start-up met, with the message for the user; after a fatal one the program cannot work.
struct StartupMessage {
    enum class Kind { Fatal, Error, Warning };
    Kind kind = Kind::Warning;
    QString title;
    QString text;
};

// The container keys from "data\keys.ini"; false with the message naming the file when they cannot be read.
bool LoadRunSettings(RunSettings& settings, QString* error);

// How start-up reads the bulletin.
enum class BulletinLoading {
    None,     // not at all
    AtOnce,   // before LoadReference returns (the command-line tool, tests)
    OnWorker, // on a worker thread, started as soon as the language is known (the desktop program)
};

// Reads what start-up reads, in its order: "data\data.dat" (institution, experts, the language into
// settings.Ukr), the VIN year table, in Ukrainian mode the dictionary and the interface text table, the
// currency rates and the literature list of the language into the case, and the bulletin as `bulletin` says.
// The files the program writes ("data\data.dat", the literature list) are read from the user's data folder when
// they are there. The case's records are started as at
// creation (the Ukrainian request text, aiTag 1). Returns the problems in the order met; a missing
// "data\data.dat" is fatal, and nothing more is read after it. `progress` hears 15, 20 and 30 as the
// splash counts them. What the bulletin could not read is told when the browser opens.
QList<StartupMessage> LoadReference(RunState& run, BulletinLoading bulletin,
                                    const std::function<void(int position)>& progress = {});
// With the bulletin read at once, or not at all.
inline QList<StartupMessage> LoadReference(RunState& run, bool withBulletin,
                                           const std::function<void(int position)>& progress = {})
{
    return LoadReference(run, withBulletin ? BulletinLoading::AtOnce : BulletinLoading::None, progress);
}

// The rates file is written back at exit with the user's rates when the rates dialog set them (a loaded case's
// rates stay with the case); the message when that fails.
bool SaveRunDataAtExit(const RunState& run, QString* error);

} // namespace qvx
