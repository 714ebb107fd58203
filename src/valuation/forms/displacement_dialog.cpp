// The dialog "Определение объема двигателя": how the engine displacement was determined (engine model, VIN,
// measurement, bore and stroke, or a document) and the displacement; each way opens its own small dialog.
#include "valuation/forms/displacement_dialog.h"

#include "language/forms/translate_form.h"
#include "platform/run_settings.h"
#include "valuation/forms/displacement_by_bore_dialog.h"
#include "valuation/forms/displacement_by_measurement_dialog.h"
#include "valuation/forms/displacement_by_model_dialog.h"
#include "valuation/forms/displacement_document_dialog.h"
#include "valuation/forms/radio_group.h"
#include "valuation/identification.h"
#include "widgets/form_widgets.h"
#include "widgets/message_box.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvx {

using forms::captionFor;
using forms::namedEdit;

// Builds the method group, the displacement field and the OK and Cancel buttons, then selects the
// stored method and shows the stored displacement. OK passes the selected index and the raw field
// text to ApplyDisplacementDialog.
DisplacementDialog::DisplacementDialog(VehicleRecord& vehicle, const RunSettings& settings, QWidget* parent)
    : QDialog(parent), m_vehicle(vehicle), m_settings(settings)
{
    setObjectName(QStringLiteral("fmObDv"));
    setWindowTitle(QStringLiteral("Определение объема двигателя"));
    rgObDv = new RadioGroup(
        QStringLiteral("rgObDv"), QStringLiteral("Каким путем определется объем двигателя"),
        {QStringLiteral("По модели двигателя, согласно справочной литературе"), QStringLiteral("По VIN-коду"),
         QStringLiteral("Экспериментальным методом, посредством определения объема вытесняемого воздуха или рабочей "
                        "жидкости"),
         QStringLiteral("Инструментальным методом, путем замера длины хода поршня, диаметра цилиндра с последующим "
                        "расчетом"),
         QStringLiteral("Конкретнее не надо")},
        this);
    edtObDv = namedEdit(this, QStringLiteral("edtObDv"));
    // This placeholder is replaced by aiV_dv at the end of the constructor, after the translation
    // pass.
    edtObDv->setText(QStringLiteral("0"));
    auto* lblObDv = captionFor(this, QStringLiteral("Объем двигателя:"), edtObDv);
    lblObDv->setObjectName(QStringLiteral("lblObDv"));
    auto* field = new QHBoxLayout;
    field->addWidget(lblObDv);
    field->addWidget(edtObDv);
    field->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgObDv);
    layout->addLayout(field);
    layout->addLayout(OkCancelRow(this, &btnOk, &btnCancel));
    // Only clicks are connected, so selecting the saved method at activation opens no small
    // dialog.
    connect(rgObDv, &RadioGroup::itemClicked, this, &DisplacementDialog::chooseMethod);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // A false result keeps the dialog open with focus on the field, so the number can be
        // corrected before accepting.
        if (!ApplyDisplacementDialog(m_vehicle, rgObDv->itemIndex(), edtObDv->text())) {
            MessageBoxes::warning(this, windowTitle(), DisplacementWriteErrorText());
            edtObDv->setFocus();
            return;
        }
        accept();
    });

    // Activation: the saved method is shown (its action does not run), the displacement, the captions.
    const int method = m_vehicle.aiObDvSposob;
    // A stored method outside 0 to count() - 1, for example -1, or 7 with the five items here,
    // falls back to kDisplacementNoDetail.
    rgObDv->setItemIndex(method >= 0 && method < rgObDv->count() ? method : kDisplacementNoDetail);
    TranslateFormIfUkrainian(this, QStringLiteral("DATA\\ObDv.lng"), LanguageLoader::lofPartialReplace, settings.Ukr);
    // Set after TranslateFormIfUkrainian, the same order the model dialog uses for its working
    // texts.
    edtObDv->setText(QString::number(m_vehicle.aiV_dv));
}

// Each small dialog is modal and works on the same VehicleRecord, so whatever it applies is
// already in m_vehicle when exec returns. A cancelled model, measurement or bore dialog moves the
// selection back to kDisplacementNoDetail.
void DisplacementDialog::chooseMethod(int method)
{
    switch (method) {
    case kDisplacementByModel: {
        // Runs on the record before the model dialog copies aiObDvText into its boxes in its
        // constructor.
        PrepareDisplacementModel(m_vehicle);
        DisplacementByModelDialog d(m_vehicle, m_settings, this);
        if (d.exec() == QDialog::Accepted) {
            // The model dialog's OK went through ApplyDisplacementModel, so aiV_dv may have
            // changed; the field is refreshed from it.
            edtObDv->setText(QString::number(m_vehicle.aiV_dv));
        } else {
            rgObDv->setItemIndex(kDisplacementNoDetail);
        }
        break;
    }
    case kDisplacementByMeasurement: {
        // Unlike the model and bore cases, the field is not refreshed after this dialog.
        DisplacementByMeasurementDialog d(m_vehicle, m_settings, this);
        if (d.exec() != QDialog::Accepted) {
            rgObDv->setItemIndex(kDisplacementNoDetail);
        }
        break;
    }
    case kDisplacementByBore: {
        PrepareDisplacementBore(m_vehicle);
        DisplacementByBoreDialog d(m_vehicle, m_settings, this);
        if (d.exec() == QDialog::Accepted) {
            edtObDv->setText(QString::number(m_vehicle.aiV_dv));
        } else {
            rgObDv->setItemIndex(kDisplacementNoDetail);
        }
        break;
    }
    // The same aiObDvText array holds the model dialog's seven texts, and its element 0 holds this
    // dialog's remembered document.
    case kDisplacementNoDetail: {
        DisplacementDocumentDialog d(m_vehicle, m_settings, this);
        if (d.exec() != QDialog::Accepted) {
            // The remembered document goes back to the first one.
            m_vehicle.aiObDvText[0] = QStringLiteral("0");
        }
        break;
    }
    default: // by the VIN: nothing more to ask
        break;
    }
}

} // namespace qvx
