// The dialog "Определение года выпуска на основании ...": the document the year was taken from.
#include "valuation/forms/year_by_document_dialog.h"

#include "language/forms/translate_form.h"
#include "platform/run_settings.h"
#include "valuation/forms/radio_group.h"
#include "valuation/identification.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qvx {

// Builds the radio group of source documents and the box for the document's details, translates
// the form, then shows the record's current choice and wording; the record is written only from
// the OK handler, through store().
YearByDocumentDialog::YearByDocumentDialog(VehicleRecord& vehicle, const RunSettings& settings, QWidget* parent)
    : QDialog(parent), m_vehicle(vehicle)
{
    setObjectName(QStringLiteral("fmYearOther"));
    setWindowTitle(QStringLiteral("Определение года выпуска на основании ..."));
    rgYearOther =
        new RadioGroup(QStringLiteral("rgYearOther"), QStringLiteral("Год выпуска определен на основании данных"),
                       OtherDocumentItems(), this);
    edtObDvOtherParam = new QLineEdit(this);
    edtObDvOtherParam->setObjectName(QStringLiteral("edtObDvOtherParam"));
    edtObDvOtherParam->setAccessibleName(tr("Реквизиты документа"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgYearOther);
    layout->addWidget(edtObDvOtherParam);
    layout->addLayout(OkCancelRow(this, &btnOk, &btnCancel));
    // OK writes the choice into the record and then closes with Accepted; nothing else here
    // changes the record.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        store();
        accept();
    });
    // The text box is for "другое" alone.
    connect(rgYearOther->button(kOtherDocument), &QRadioButton::toggled, edtObDvOtherParam, &QWidget::setEnabled);

    // Translated before the record's text is shown, so that the user's wording is never translated.
    TranslateFormIfUkrainian(this, QStringLiteral("DATA\\YearOther.lng"), LanguageLoader::lofPartialReplace,
                             settings.Ukr);
    const int index = m_vehicle.aiYearBasisIndex;
    // A stored index outside the group's range (for example -1, or count() itself) falls back to
    // the first item, so one button is always checked.
    rgYearOther->setItemIndex(index >= 0 && index < rgYearOther->count() ? index : 0);
    // toggled is emitted only when a button's state changes, so the box's enabled state for the
    // initial choice is set here explicitly.
    edtObDvOtherParam->setEnabled(rgYearOther->itemIndex() == kOtherDocument);
    // The wording is shown even while the box is disabled, so text kept from an earlier "другое"
    // choice stays visible.
    edtObDvOtherParam->setText(m_vehicle.aiYearBasis);
}

void YearByDocumentDialog::store()
{
    // The chosen index, that item's caption and the typed details all go to ApplyYearOther
    // together.
    const int index = rgYearOther->itemIndex();
    ApplyYearOther(m_vehicle, index, rgYearOther->itemText(index), edtObDvOtherParam->text());
}

} // namespace qvx
