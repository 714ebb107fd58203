// The dialog "Расчет Цн": Цн = Цна x Цн' / Цна' from the price of an analogous new vehicle.
#include "valuation/forms/new_price_analog_dialog.h"

#include "reference/run_state.h"
#include "widgets/theme_colours.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>

namespace qvx {

NewPriceAnalogDialog::NewPriceAnalogDialog(CaseState& c, ReferenceData& reference, const RunSettings& settings,
                                           QWidget* parent)
    : AnalogDerivationForm(c, reference, settings, true, parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(tr("Расчет Цн"));
    if (m_ukr) {
        build({"Вибір Цна", "Вибір Цн'", "Вибір Цна'"}, {"CdA1", "Cda3", "Cda2"},
              QStringLiteral("Цн = Цна х Цн' / Цна' ="), QStringLiteral("Значення Цн"));
    } else {
        build({"Выбор Цна", "Выбор Цн'", "Выбор Цна'"}, {"CdA1", "Cda3", "Cda2"},
              QStringLiteral("Цн = Цна х Цн' / Цна' ="), QStringLiteral("Значение Цн"));
    }
    CdA1 = rowText[0];
    Cda3 = rowText[1];
    Cda2 = rowText[2];
    // Rows 2 and 3 are typed by hand, each with the source of its price.
    rowButton[1]->setEnabled(false);
    rowButton[2]->setEnabled(false);
    const QString source = tr("Источник информации!");
    lblSource2 = new QLabel(source, this);
    lblSource2->setObjectName(QStringLiteral("lblSource2"));
    lblSource3 = new QLabel(source, this);
    lblSource3->setObjectName(QStringLiteral("lblSource3"));
    for (QLabel* l : {lblSource2, lblSource3}) {
        QPalette warning = l->palette();
        warning.setColor(QPalette::WindowText, WarningColour(warning));
        l->setPalette(warning);
    }
    m_rows->addWidget(lblSource2, 2, 1);
    m_rows->addWidget(lblSource3, 4, 1);
    connect(rowButton[0], &QPushButton::clicked, this, &NewPriceAnalogDialog::newVehiclesRequested);
    loadFields();
}

void NewPriceAnalogDialog::showEvent(QShowEvent* event)
{
    rowButton[0]->setEnabled(isSignalConnected(QMetaMethod::fromSignal(&NewPriceAnalogDialog::newVehiclesRequested)));
    AnalogDerivationForm::showEvent(event);
}

void NewPriceAnalogDialog::takeNewVehicle(const QString& priceText, const QString& name)
{
    if (takePrice(0, priceText, -1)) {
        CdA1->setText(name);
    }
    // The derived price waits for "Посчитать": the analog's own price is no Цн.
    m_derived = sedCD->value();
}

} // namespace qvx
