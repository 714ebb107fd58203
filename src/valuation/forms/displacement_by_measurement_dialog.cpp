// The dialog "Определение объема двигателя путем замера": the medium measured, oil or air.
#include "valuation/forms/displacement_by_measurement_dialog.h"

#include "language/forms/translate_form.h"
#include "platform/run_settings.h"
#include "valuation/forms/radio_group.h"
#include "valuation/identification.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qvx {

DisplacementByMeasurementDialog::DisplacementByMeasurementDialog(VehicleRecord& vehicle, const RunSettings& settings,
                                                                 QWidget* parent)
    : QDialog(parent), m_vehicle(vehicle)
{
    setObjectName(QStringLiteral("fmObDvZamer"));
    setWindowTitle(QStringLiteral("Определение объема двигателя путем замера"));
    // The items are indexed in the order listed: 0 for oil ("Масла") and 1 for air ("Воздуха").
    rgZamer = new RadioGroup(QStringLiteral("rgZamer"),
                             QStringLiteral("Объем двигателя определен путем непосредственного замера"),
                             {QStringLiteral("Масла"), QStringLiteral("Воздуха")}, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgZamer);
    layout->addLayout(OkCancelRow(this, &btnOk, &btnCancel));
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // The choice is kept in the vehicle record as the item index in text form, "0" or "1".
        // Cancel writes nothing.
        m_vehicle.aiObDvText[6] = QString::number(rgZamer->itemIndex());
        accept();
    });
    TranslateFormIfUkrainian(this, QStringLiteral("DATA\\ObDvZamer.lng"), LanguageLoader::lofPartialReplace,
                             settings.Ukr);
    // The stored text is turned back into an item index by DisplacementMediumChoice after
    // translation, so the group opens on the choice the record holds.
    rgZamer->setItemIndex(DisplacementMediumChoice(m_vehicle.aiObDvText[6]));
}

} // namespace qvx
