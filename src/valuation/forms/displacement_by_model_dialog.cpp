// The dialog "Определение объема двигателя на основании справочных данных о модели": the engine model's data.
#include "valuation/forms/displacement_by_model_dialog.h"

#include "language/forms/translate_form.h"
#include "platform/run_settings.h"
#include "valuation/forms/radio_group.h"
#include "valuation/identification.h"
#include "widgets/form_widgets.h"
#include "widgets/message_box.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvx {

using forms::captionFor;
using forms::namedEdit;

// Builds the seven captioned boxes and wires OK, then runs the translation, and only after that
// fills the boxes from aiObDvText. DisplacementDialog calls PrepareDisplacementModel on the record
// just before it constructs this dialog.
DisplacementByModelDialog::DisplacementByModelDialog(VehicleRecord& vehicle, const RunSettings& settings,
                                                     QWidget* parent)
    : QDialog(parent), m_vehicle(vehicle), m_ukr(settings.Ukr)
{
    setObjectName(QStringLiteral("fmObDvModel"));
    setWindowTitle(QStringLiteral("Определение объема двигателя на основании справочных данных о модели"));
    static const char* const kCaptions[7] = {"Число и расположение цилиндров:",
                                             "Количество клапанов:",
                                             "Рабочий объем двигателя, куб. см.",
                                             "Мощность, kW/л.с., цил.:",
                                             "Тип зажигания:",
                                             "Система питания:",
                                             "Другое:"};
    auto* grid = new QGridLayout;
    // Index i is 0-based in edtObDvText and aiObDvText, but the object names are 1-based, so i = 0
    // gives edtObDvText1 and lblObDvText1.
    for (int i = 0; i < 7; ++i) {
        edtObDvText[i] = namedEdit(this, QStringLiteral("edtObDvText%1").arg(i + 1));
        auto* caption = captionFor(this, QString::fromUtf8(kCaptions[i]), edtObDvText[i]);
        caption->setObjectName(QStringLiteral("lblObDvText%1").arg(i + 1));
        // Rows 0 to 5 hold a caption and its box side by side; the seventh caption takes row 6 and
        // its box takes row 7, both spanning the two columns.
        if (i < 6) {
            grid->addWidget(caption, i, 0);
            grid->addWidget(edtObDvText[i], i, 1);
        } else {
            // "Другое:" gets the whole width.
            grid->addWidget(caption, i, 0, 1, 2);
            grid->addWidget(edtObDvText[i], i + 1, 0, 1, 2);
        }
    }
    // Column 1 takes all the extra width, so the boxes grow as the dialog widens and the captions
    // do not.
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(OkCancelRow(this, &btnOk, &btnCancel));
    connect(btnOk, &QPushButton::clicked, this, [this] {
        std::array<QString, 7> boxes;
        for (int i = 0; i < 7; ++i) {
            boxes[i] = edtObDvText[i]->text();
        }
        // ApplyDisplacementModel gets all seven texts at once. On false the dialog stays open and
        // focus goes to index 2, the box captioned as the displacement in cubic centimetres.
        if (!ApplyDisplacementModel(m_vehicle, boxes)) {
            MessageBoxes::warning(this, windowTitle(), DisplacementWriteErrorText());
            edtObDvText[2]->setFocus();
            return;
        }
        accept();
    });
    setMinimumWidth(520);

    // Translated before the working texts are shown, so that the user's wording is never translated.
    TranslateFormIfUkrainian(this, QStringLiteral("DATA\\ObDvModel.lng"), LanguageLoader::lofPartialReplace, m_ukr);
    for (int i = 0; i < 7; ++i) {
        edtObDvText[i]->setText(m_vehicle.aiObDvText[i]);
    }
}

} // namespace qvx
