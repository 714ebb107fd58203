// The dialogs the bulletin browser opens: the new-vehicle list, the modification view, the equipment dialog and
// the execution variants, connected to the browser's requests.
#include "bulletin/forms/browser_dialogs.h"

#include "bulletin/bulletin_reference.h"
#include "bulletin/forms/equipment_dialog.h"
#include "bulletin/forms/bulletin_browser.h"
#include "bulletin/forms/modification_options_dialog.h"
#include "bulletin/forms/variants_dialog.h"
#include "bulletin/forms/new_vehicles_dialog.h"
#include "case/case_state.h"
#include "platform/run_settings.h"
#include "widgets/modal_result.h"

namespace qvx {

// Wires each of the four browser signals to a handler that opens the matching dialog. Every
// handler captures the case, the reference and the settings by reference, so all three must
// outlive the browser.
void ConnectBrowserDialogs(BulletinBrowser* browser, CaseState& c, BulletinReference& reference,
                           const RunSettings& settings)
{
    // Each dialog is a local of its handler and lives only as long as its exec(). The browser is
    // the connection context, so the connections end when the browser is destroyed.
    QObject::connect(browser, &BulletinBrowser::newVehiclesRequested, browser, [browser, &c, &reference, &settings] {
        NewVehiclesDialog list(c, reference, settings, browser);
        // Only a price taken from the new-vehicle list is carried over. takeNewVehiclePrice then
        // closes the browser with kResultBulletinNewPrice; any other result leaves the browser
        // open as it was.
        if (list.exec() == kResultBulletinPrice) {
            browser->takeNewVehiclePrice();
        }
    });
    QObject::connect(browser, &BulletinBrowser::modificationsRequested, browser,
                     [browser, &reference, &settings](int make, int model) {
                         ShowModifications(browser->data().recordText(make, model), reference, settings.Ukr, browser);
                     });
    QObject::connect(
        browser, &BulletinBrowser::equipmentRequested, browser,
        [browser, &c, &reference, &settings](const QString& make, const QString& model, int price, int year) {
            // The request carries the complectation id of the record the browser's details show at
            // this moment.
            EquipmentRequest request{make, model, price, year, browser->data().Details.ComplectationId};
            bool newVehicle = false;
            const int code = OpenEquipmentDialog(c, reference, settings, request, browser, &newVehicle);
            // A new vehicle chosen from within the equipment dialog takes precedence over the
            // dialog's result code: the browser closes exactly as it does after the new-vehicle
            // list.
            if (newVehicle) {
                browser->takeNewVehiclePrice();
            } else if (code == kResultBulletinPrice) {
                // Otherwise only a price result recomputes the equipment correction and the flag.
                // Any other result leaves the sum as it was.
                browser->equipmentChanged();
            }
        });
    QObject::connect(browser, &BulletinBrowser::variantsRequested, browser,
                     [browser, &c, &reference, &settings](const QString& remark) {
                         // ChooseVariant starts from the case's last variant. When it returns no
                         // percentage, the browser's pending percentage and its chosen flag stay
                         // as they were.
                         if (const auto percent =
                                 ChooseVariant(remark, c.Handover.LastVariant, reference, settings.Ukr, browser)) {
                             browser->takeVariantPercent(*percent);
                         }
                     });
}

} // namespace qvx
