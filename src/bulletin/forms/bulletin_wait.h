// Waiting for the bulletin that start-up is still reading, with a progress indicator.
#pragma once

#include "bulletin/bulletin_source.h"

class QWidget;

namespace qvx {

// The bulletin's groups for a dialog that needs them now. While the worker still reads them, a small window
// over `parent` shows how far it has come (the user's language), and the program stays responsive; it closes
// by itself. Whatever the reading could not read is told by the browser, as for a bulletin read at once.
const BulletinGroups& WaitForBulletin(QWidget* parent, const BulletinSource& bulletin);

} // namespace qvx
