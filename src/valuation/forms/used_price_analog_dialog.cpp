// The dialog "Расчет Сд": Сд = Сда x Сд' / Сда' from the prices of analogous used vehicles.
#include "valuation/forms/used_price_analog_dialog.h"

#include "bulletin/forms/browser_dialogs.h"
#include "bulletin/forms/bulletin_browser.h"
#include "reference/run_state.h"
#include "widgets/modal_result.h"

#include <QLineEdit>
#include <QPushButton>

namespace qvx {

UsedPriceAnalogDialog::UsedPriceAnalogDialog(CaseState& c, ReferenceData& reference, const RunSettings& settings,
                                             QWidget* parent)
    : AnalogDerivationForm(c, reference, settings, false, parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("Расчет Сд"));
    if (m_ukr) {
        build({"Вибір Сда", "Вибір Сд'", "Вибір Сда'"}, {"CdA1", "Cda2", "Cda3"},
              QStringLiteral("Сд = Сда х Сд' / Сда' ="), QStringLiteral("Значення Сд"));
    } else {
        build({"Выбор Сда", "Выбор Сд'", "Выбор Сда'"}, {"CdA1", "Cda2", "Cda3"},
              QStringLiteral("Сд = Сда х Сд' / Сда' ="), QStringLiteral("Значение Сд"));
    }
    CdA1 = rowText[0];
    Cda2 = rowText[1];
    Cda3 = rowText[2];
    for (int r = 0; r < 3; ++r) {
        connect(rowButton[r], &QPushButton::clicked, this, [this, r] { chooseRow(r); });
    }
    loadFields();
}

void UsedPriceAnalogDialog::chooseRow(int row)
{
    // The browser works on a copy: its selection and the marks it sets belong to the vehicle, not the analog.
    CaseState browsing = m_case;
    BulletinBrowser browser(browsing, m_reference, m_settings, this);
    ConnectBrowserDialogs(&browser, browsing, m_reference, m_settings);
    const int result = browser.exec();
    if (result == kResultBulletinPrice) {
        if (takePrice(row, browser.selectedPrice(), 1)) {
            rowText[row]->setText(browser.selectedMake() + u' ' + browser.selectedModel() + u' ' +
                                  browser.data().Details.Body);
        }
    } else if (result == kResultBulletinNewPrice) {
        takePrice(row, browsing.Handover.NewVehiclePriceText, -1);
    }
}

} // namespace qvx
