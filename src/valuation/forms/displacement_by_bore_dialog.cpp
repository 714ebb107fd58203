// The dialog "Определение объема двигателя инструментальным методом": V from the bore, the stroke and the cylinders.
#include "valuation/forms/displacement_by_bore_dialog.h"

#include "language/forms/translate_form.h"
#include "platform/run_settings.h"
#include "valuation/forms/radio_group.h"
#include "valuation/identification.h"
#include "widgets/form_widgets.h"
#include "widgets/message_box.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvx {

using forms::captionFor;
using forms::namedEdit;

DisplacementByBoreDialog::DisplacementByBoreDialog(VehicleRecord& vehicle, const RunSettings& settings, QWidget* parent)
    : QDialog(parent), m_vehicle(vehicle), m_ukr(settings.Ukr)
{
    setObjectName(QStringLiteral("fmObDvVitesnen"));
    setWindowTitle(QStringLiteral("Определение объема двигателя инструментальным методом"));

    // V = (pi·d²·S / 4·1000)·i = ??? (куб. см.)
    auto* formula = new QGridLayout;
    auto* numerator = new QLabel(QStringLiteral("pi*d<sup>2</sup>*S"), this);
    numerator->setTextFormat(Qt::RichText);
    numerator->setAlignment(Qt::AlignCenter);
    auto* bar = new QFrame(this);
    bar->setFrameShape(QFrame::HLine);
    auto* denominator = new QLabel(QStringLiteral("4*1000"), this);
    denominator->setAlignment(Qt::AlignCenter);
    lblVdv = new QLabel(QStringLiteral("??? (куб. см.)"), this);
    lblVdv->setObjectName(QStringLiteral("lblVdv"));
    formula->addWidget(new QLabel(QStringLiteral("V="), this), 0, 0, 3, 1);
    formula->addWidget(numerator, 0, 1);
    formula->addWidget(bar, 1, 1);
    formula->addWidget(denominator, 2, 1);
    formula->addWidget(new QLabel(QStringLiteral("*i="), this), 0, 2, 3, 1);
    formula->addWidget(lblVdv, 0, 3, 3, 1);
    // The empty fifth column takes the spare width, which keeps the formula at the left.
    formula->setColumnStretch(4, 1);

    edtV = namedEdit(this, QStringLiteral("edtV"));
    // V can't be typed; only calculate() writes into this box.
    edtV->setReadOnly(true);
    edtD = namedEdit(this, QStringLiteral("edtD"));
    edtS = namedEdit(this, QStringLiteral("edtS"));
    edtI = namedEdit(this, QStringLiteral("edtI"));
    auto* boxes = new QGridLayout;
    // Each caption is made for its box by captionFor, and the rows go down the grid in the order
    // V, d, S, i.
    const std::array<std::pair<const char*, QLineEdit*>, 4> rows{{{"V - Рабочий объем двигателя, куб. см.", edtV},
                                                                  {"d - Диаметр цилиндра, мм.", edtD},
                                                                  {"S - Ход поршня, мм.", edtS},
                                                                  {"i - Количество цилиндров:", edtI}}};
    for (int r = 0; r < 4; ++r) {
        boxes->addWidget(captionFor(this, QString::fromUtf8(rows[r].first), rows[r].second), r, 0);
        boxes->addWidget(rows[r].second, r, 1);
    }
    boxes->setColumnStretch(1, 1);

    btnCalc = new QPushButton(QStringLiteral("Посчитать"), this);
    btnCalc->setObjectName(QStringLiteral("btnCalc"));
    // With autoDefault off, this button doesn't become the default button when it has the focus,
    // so Enter isn't taken by "Посчитать".
    btnCalc->setAutoDefault(false);
    QHBoxLayout* buttons = OkCancelRow(this, &btnOk, &btnCancel);
    // Inserted at index 0, it stands to the left of OK and Cancel.
    buttons->insertWidget(0, btnCalc);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(formula);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    connect(btnCalc, &QPushButton::clicked, this, &DisplacementByBoreDialog::calculate);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // OK hands on the four texts as they stand. V is either the last computed value or the one
        // loaded, and it isn't recomputed here. When ApplyDisplacementBore refuses them, the
        // dialog stays open with the focus in d.
        if (!ApplyDisplacementBore(m_vehicle, edtV->text(), edtD->text(), edtS->text(), edtI->text())) {
            MessageBoxes::warning(this, windowTitle(), DisplacementWriteErrorText());
            edtD->setFocus();
            return;
        }
        accept();
    });
    setMinimumWidth(460);

    TranslateFormIfUkrainian(this, QStringLiteral("DATA\\ObDvVitesnen.lng"), LanguageLoader::lofPartialReplace, m_ukr);
    // The boxes take aiObDvText 0...3 in the same order V, d, S, i that OK passes them back.
    edtV->setText(m_vehicle.aiObDvText[0]);
    edtD->setText(m_vehicle.aiObDvText[1]);
    edtS->setText(m_vehicle.aiObDvText[2]);
    edtI->setText(m_vehicle.aiObDvText[3]);
    // V is computed: the first box typed into is d.
    edtD->setFocus();
}

bool DisplacementByBoreDialog::calculate()
{
    // By the class comment's formula, d = 80, S = 90 and i = 4 give π·6400·90·4 / 4000 = π·576 ≈
    // 1809.6, which rounds to 1810.
    const std::optional<int> v = DisplacementFromBore(edtD->text(), edtS->text(), edtI->text());
    if (!v) {
        MessageBoxes::warning(this, windowTitle(), DisplacementInputErrorText());
        edtD->setFocus();
        return false;
    }
    // Both the label and the V box are updated; the box is what OK stores.
    lblVdv->setText(DisplacementLabel(*v));
    edtV->setText(QString::number(*v));
    return true;
}

} // namespace qvx
