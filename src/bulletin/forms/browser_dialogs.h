// The dialogs the bulletin browser opens: the new-vehicle list, the modification view, the equipment dialog and
// the execution variants, connected to the browser's requests.
#pragma once

namespace qvx {

class BulletinBrowser;
struct CaseState;
struct BulletinReference;
struct RunSettings;

// Connects the browser's new-vehicle, modification, equipment and variants requests to the real dialogs over
// the case the browser edits. Call before the browser is shown; the references outlive it.
void ConnectBrowserDialogs(BulletinBrowser* browser, CaseState& c, BulletinReference& reference,
                           const RunSettings& settings);

} // namespace qvx
