// The dialog "Определение года выпуска": how the year of manufacture was determined (from the VIN, a software
// product, the registration certificate's date or another document); each way opens its own small dialog.
#include "valuation/forms/manufacture_year_dialog.h"

#include "language/forms/translate_form.h"
#include "reference/run_state.h"
#include "valuation/forms/radio_group.h"
#include "valuation/forms/year_by_document_dialog.h"
#include "valuation/forms/year_by_program_dialog.h"
#include "valuation/forms/year_by_registration_dialog.h"
#include "valuation/identification.h"
#include "widgets/message_box.h"
#include "widgets/integer_spin_box.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvx {

// Builds the method choice, the year box and the VIN box, then shows the vehicle record. Nothing
// reaches the record until OK, except through the small dialogs that chooseMethod opens.
ManufactureYearDialog::ManufactureYearDialog(VehicleRecord& vehicle, const ReferenceData& reference,
                                             const RunSettings& settings, QWidget* parent)
    : QDialog(parent), m_vehicle(vehicle), m_reference(reference), m_settings(settings)
{
    setObjectName(QStringLiteral("fmYear"));
    setWindowTitle(QStringLiteral("Определение года выпуска"));
    rgYear =
        new RadioGroup(QStringLiteral("rgYear"), QStringLiteral("Каким путем определяется год выпуска"),
                       {QStringLiteral("По описательной части VIN-кода (10-я позиция)"),
                        QStringLiteral("По данным программного продукта"),
                        QStringLiteral("По данным свидетельства о регистрации"), QStringLiteral("Конкретнее не надо")},
                       this);
    edtYear = new IntegerSpinBox(this);
    edtYear->setObjectName(QStringLiteral("edtYear"));
    edtYear->setRange(kYearMin, kYearMax);
    // A year typed outside the range becomes the nearest end of it.
    edtYear->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    edtVin = new QLineEdit(this);
    edtVin->setObjectName(QStringLiteral("edtVin"));
    // The VIN box is about half the width of thirty 'W' characters plus a 40-pixel margin. For
    // example, a 10-pixel 'W' gives 30·10/2+40 = 190 pixels.
    edtVin->setMinimumWidth(edtVin->fontMetrics().horizontalAdvance(QString(30, u'W')) / 2 + 40);

    auto* lblYear = new QLabel(QStringLiteral("Год выпуска:"), this);
    lblYear->setObjectName(QStringLiteral("lblYear"));
    lblYear->setBuddy(edtYear);
    auto* lblVin = new QLabel(QStringLiteral("Идентификационный номер (VIN):"), this);
    lblVin->setObjectName(QStringLiteral("lblVin"));
    lblVin->setBuddy(edtVin);
    auto* fields = new QFormLayout;
    fields->addRow(lblYear, edtYear);
    fields->addRow(lblVin, edtVin);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgYear);
    layout->addLayout(fields);
    layout->addLayout(OkCancelRow(this, &btnOk, &btnCancel));
    // The record is written before accept, so the OK path is the one that stores the method, the
    // year and the VIN.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        store();
        accept();
    });
    // A click on a method hands its index to chooseMethod, which runs that method's action at
    // once.
    connect(rgYear, &RadioGroup::itemClicked, this, &ManufactureYearDialog::chooseMethod);

    // Activation: the saved method is shown (its action does not run), the captions translated, the record shown.
    rgYear->setItemIndex(m_vehicle.aiYearMethod >= 0 && m_vehicle.aiYearMethod < rgYear->count()
                             ? m_vehicle.aiYearMethod
                             : kYearNoDetail);
    // A saved method outside 0..count-1, such as a negative value, is shown as kYearNoDetail. The
    // translation runs once every captioned widget exists, and before the record's values fill the
    // boxes.
    TranslateFormIfUkrainian(this, QStringLiteral("DATA\\Year.lng"), LanguageLoader::lofPartialReplace, settings.Ukr);
    edtYear->setValue(m_vehicle.aiGodVyp);
    edtVin->setText(m_vehicle.aiVin);
}

// Every method whose action fails or is cancelled leaves the choice on kYearNoDetail. The method
// shown is therefore one whose action went through.
void ManufactureYearDialog::chooseMethod(int method)
{
    switch (method) {
    case kYearByVin:
        // The VIN comes from the box, not the record, so a VIN typed but not yet stored is already
        // used. An empty result warns and drops the choice.
        if (const std::optional<int> year = ChooseYearByVin(m_vehicle, m_reference.VinYears, edtVin->text())) {
            edtYear->setValue(*year);
        } else {
            MessageBoxes::warning(this, windowTitle(), VinYearErrorText());
            rgYear->setItemIndex(kYearNoDetail);
        }
        break;
    case kYearByProgram: {
        YearByProgramDialog d(m_vehicle, this);
        if (d.exec() != QDialog::Accepted) {
            rgYear->setItemIndex(kYearNoDetail);
        }
        break;
    }
    case kYearByRegistration: {
        // The registration date is preset from the record's current year through FirstOfJanuary,
        // before the dialog reads it. On OK the year box takes aiGodVyp, which the dialog may have
        // changed.
        m_vehicle.aiYearRegDate = FirstOfJanuary(m_vehicle.aiGodVyp);
        YearByRegistrationDialog d(m_vehicle, this);
        if (d.exec() == QDialog::Accepted) {
            edtYear->setValue(m_vehicle.aiGodVyp);
        } else {
            rgYear->setItemIndex(kYearNoDetail);
        }
        break;
    }
    case kYearNoDetail: {
        YearByDocumentDialog d(m_vehicle, m_settings, this);
        if (d.exec() != QDialog::Accepted) {
            rgYear->setItemIndex(kYearNoDetail);
        }
        break;
    }
    default:
        break;
    }
}

// interpretText commits a half-typed year first, so a value out of range has already become the
// nearest end (kYearMin or kYearMax) when value() is read.
void ManufactureYearDialog::store()
{
    edtYear->interpretText();
    ApplyYearDialog(m_vehicle, rgYear->itemIndex(), edtYear->value(), edtVin->text());
}

} // namespace qvx
