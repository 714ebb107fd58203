// The dialog "Определение объема двигателя на основании ...": the document the displacement comes from.
#include "valuation/forms/displacement_document_dialog.h"

#include "language/forms/translate_form.h"
#include "platform/run_settings.h"
#include "valuation/forms/radio_group.h"
#include "valuation/identification.h"
#include "widgets/form_widgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qvx {

using forms::namedEdit;

// Offers the documents from OtherDocumentItems plus a box for the document's details. OK passes
// the chosen index, that item's text and the typed details to ApplyDisplacementOther, then always
// accepts.
DisplacementDocumentDialog::DisplacementDocumentDialog(VehicleRecord& vehicle, const RunSettings& settings,
                                                       QWidget* parent)
    : QDialog(parent), m_vehicle(vehicle)
{
    setObjectName(QStringLiteral("fmObDvOther"));
    setWindowTitle(QStringLiteral("Определение объема двигателя на основании ..."));
    rgObDvOther =
        new RadioGroup(QStringLiteral("rgObDvOther"), QStringLiteral("Объем двигателя определен на основании данных"),
                       OtherDocumentItems(), this);
    edtObDvOtherParam = namedEdit(this, QStringLiteral("edtObDvOtherParam"));
    // The box has no caption label of its own, so it is given a name for screen readers.
    edtObDvOtherParam->setAccessibleName(tr("Реквизиты документа"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgObDvOther);
    layout->addWidget(edtObDvOtherParam);
    layout->addLayout(OkCancelRow(this, &btnOk, &btnCancel));
    connect(btnOk, &QPushButton::clicked, this, [this] {
        const int index = rgObDvOther->itemIndex();
        ApplyDisplacementOther(m_vehicle, index, rgObDvOther->itemText(index), edtObDvOtherParam->text());
        accept();
    });
    // The text box is for "другое" alone.
    connect(rgObDvOther->button(kOtherDocument), &QRadioButton::toggled, edtObDvOtherParam, &QWidget::setEnabled);
    TranslateFormIfUkrainian(this, QStringLiteral("DATA\\ObDvOther.lng"), LanguageLoader::lofPartialReplace,
                             settings.Ukr);
    // A fresh dialog starts at the first document; the remembered one replaces it.
    rgObDvOther->setItemIndex(DisplacementOtherChoice(m_vehicle.aiObDvText[0], 0));
    // The toggled connection fires only on a change, so the box's state is set here for the
    // selection just made. For example, the box is disabled when the remembered document is not
    // kOtherDocument.
    edtObDvOtherParam->setEnabled(rgObDvOther->itemIndex() == kOtherDocument);
    // The details box starts empty each time; nothing typed earlier is put back.
    edtObDvOtherParam->clear();
}

} // namespace qvx
