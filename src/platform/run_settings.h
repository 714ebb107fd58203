// The run's settings: the language of the run, the keys of the program's container files, the start folder.
#pragma once

#include "platform/container_keys.h"

#include <QString>

namespace qvx {

struct RunSettings {
    bool Ukr = false;       // the language of the interface and the reports: false Russian, true Ukrainian
    ContainerKeySet Keys;   // the keys of the program's container files
    QString StartDirectory; // the folder the program was started in
};

} // namespace qvx
