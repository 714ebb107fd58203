// The dialogs the bulletin browser opens: the new-vehicle list, the modification view, the equipment dialog and
// the execution variants, connected to the browser's requests.
#include "bulletin/forms/browser_dialogs.h"

#include "bulletin/bulletin_reference.h"
#include "bulletin/forms/AddComplectation.h"
#include "bulletin/forms/bullet.h"
#include "bulletin/forms/Complectation.h"
#include "bulletin/forms/f_VariantExecution.h"
#include "bulletin/forms/newauto.h"
#include "calculator/forms/kalkula.h"
#include "case/datadata.h"
#include "platform/run_settings.h"
#include "widgets/modal_result.h"

namespace qvx {

void ConnectBrowserDialogs(TfrmBullet* browser, CaseState& c, BulletinReference& reference, const RunSettings& settings)
{
    QObject::connect(browser, &TfrmBullet::newVehiclesRequested, browser, [browser, &c, &reference, &settings] {
        TfrmNewAuto list(c, reference, settings, browser);
        QObject::connect(&list, &TfrmNewAuto::calculatorRequested, &list,
                         [&list, &settings] { OpenCalculator(&list, settings); });
        if (list.exec() == kResultBulletinPrice) {
            browser->takeNewVehiclePrice();
        }
    });
    QObject::connect(browser, &TfrmBullet::modificationsRequested, browser,
                     [browser, &reference, &settings](int make, int model) {
                         ShowModifications(browser->data().recordText(make, model), reference, settings.Ukr, browser);
                     });
    QObject::connect(
        browser, &TfrmBullet::equipmentRequested, browser,
        [browser, &c, &reference, &settings](const QString& make, const QString& model, int price, int year) {
            EquipmentRequest request{make, model, price, year, browser->data().Details.ComplectationId};
            bool newVehicle = false;
            const int code = OpenEquipmentDialog(c, reference, settings, request, browser, &newVehicle);
            if (newVehicle) {
                browser->takeNewVehiclePrice();
            } else if (code == kResultBulletinPrice) {
                browser->equipmentChanged();
            }
        });
    QObject::connect(
        browser, &TfrmBullet::variantsRequested, browser, [browser, &c, &reference, &settings](const QString& remark) {
            if (const auto percent = ChooseVariant(remark, c.Handover.LastVariant, reference, settings.Ukr, browser)) {
                browser->takeVariantPercent(*percent);
            }
        });
}

} // namespace qvx
