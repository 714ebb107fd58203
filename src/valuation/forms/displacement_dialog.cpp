// The dialog "Определение объема двигателя" with its four small dialogs: how the engine displacement was
// determined (engine model, VIN, measurement, bore and stroke, or a document).
#include "valuation/forms/displacement_dialog.h"

#include "language/forms/translate_form.h"
#include "platform/run_settings.h"
#include "valuation/forms/radio_group.h"
#include "valuation/identification.h"
#include "widgets/message_box.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qvx {

namespace {

QLineEdit* namedEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QLabel* captionFor(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace

// ---- DisplacementByModelDialog ----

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
    for (int i = 0; i < 7; ++i) {
        edtObDvText[i] = namedEdit(this, QStringLiteral("edtObDvText%1").arg(i + 1));
        auto* caption = captionFor(this, QString::fromUtf8(kCaptions[i]), edtObDvText[i]);
        caption->setObjectName(QStringLiteral("lblObDvText%1").arg(i + 1));
        if (i < 6) {
            grid->addWidget(caption, i, 0);
            grid->addWidget(edtObDvText[i], i, 1);
        } else {
            // "Другое:" gets the whole width.
            grid->addWidget(caption, i, 0, 1, 2);
            grid->addWidget(edtObDvText[i], i + 1, 0, 1, 2);
        }
    }
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(OkCancelRow(this, &btnOk, &btnCancel));
    connect(btnOk, &QPushButton::clicked, this, [this] {
        std::array<QString, 7> boxes;
        for (int i = 0; i < 7; ++i) {
            boxes[i] = edtObDvText[i]->text();
        }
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

// ---- DisplacementByBoreDialog ----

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
    formula->setColumnStretch(4, 1);

    edtV = namedEdit(this, QStringLiteral("edtV"));
    edtV->setReadOnly(true);
    edtD = namedEdit(this, QStringLiteral("edtD"));
    edtS = namedEdit(this, QStringLiteral("edtS"));
    edtI = namedEdit(this, QStringLiteral("edtI"));
    auto* boxes = new QGridLayout;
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
    btnCalc->setAutoDefault(false);
    QHBoxLayout* buttons = OkCancelRow(this, &btnOk, &btnCancel);
    buttons->insertWidget(0, btnCalc);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(formula);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    connect(btnCalc, &QPushButton::clicked, this, &DisplacementByBoreDialog::calculate);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (!ApplyDisplacementBore(m_vehicle, edtV->text(), edtD->text(), edtS->text(), edtI->text())) {
            MessageBoxes::warning(this, windowTitle(), DisplacementWriteErrorText());
            edtD->setFocus();
            return;
        }
        accept();
    });
    setMinimumWidth(460);

    TranslateFormIfUkrainian(this, QStringLiteral("DATA\\ObDvVitesnen.lng"), LanguageLoader::lofPartialReplace, m_ukr);
    edtV->setText(m_vehicle.aiObDvText[0]);
    edtD->setText(m_vehicle.aiObDvText[1]);
    edtS->setText(m_vehicle.aiObDvText[2]);
    edtI->setText(m_vehicle.aiObDvText[3]);
}

bool DisplacementByBoreDialog::calculate()
{
    const std::optional<int> v = DisplacementFromBore(edtD->text(), edtS->text(), edtI->text());
    if (!v) {
        MessageBoxes::warning(this, windowTitle(), DisplacementInputErrorText());
        edtD->setFocus();
        return false;
    }
    lblVdv->setText(DisplacementLabel(*v));
    edtV->setText(QString::number(*v));
    return true;
}

// ---- DisplacementByMeasurementDialog ----

DisplacementByMeasurementDialog::DisplacementByMeasurementDialog(VehicleRecord& vehicle, const RunSettings& settings,
                                                                 QWidget* parent)
    : QDialog(parent), m_vehicle(vehicle)
{
    setObjectName(QStringLiteral("fmObDvZamer"));
    setWindowTitle(QStringLiteral("Определение объема двигателя путем замера"));
    rgZamer = new RadioGroup(QStringLiteral("rgZamer"),
                             QStringLiteral("Объем двигателя определен путем непосредственного замера"),
                             {QStringLiteral("Масла"), QStringLiteral("Воздуха")}, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgZamer);
    layout->addLayout(OkCancelRow(this, &btnOk, &btnCancel));
    connect(btnOk, &QPushButton::clicked, this, [this] {
        m_vehicle.aiObDvText[6] = QString::number(rgZamer->itemIndex());
        accept();
    });
    TranslateFormIfUkrainian(this, QStringLiteral("DATA\\ObDvZamer.lng"), LanguageLoader::lofPartialReplace,
                             settings.Ukr);
    rgZamer->setItemIndex(DisplacementMediumChoice(m_vehicle.aiObDvText[6]));
}

// ---- DisplacementDocumentDialog ----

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
    edtObDvOtherParam->setEnabled(rgObDvOther->itemIndex() == kOtherDocument);
    edtObDvOtherParam->clear();
}

// ---- DisplacementDialog ----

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
    connect(rgObDv, &RadioGroup::itemClicked, this, &DisplacementDialog::chooseMethod);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (!ApplyDisplacementDialog(m_vehicle, rgObDv->itemIndex(), edtObDv->text())) {
            MessageBoxes::warning(this, windowTitle(), DisplacementWriteErrorText());
            edtObDv->setFocus();
            return;
        }
        accept();
    });

    // Activation: the saved method is shown (its action does not run), the displacement, the captions.
    const int method = m_vehicle.aiObDvSposob;
    rgObDv->setItemIndex(method >= 0 && method < rgObDv->count() ? method : kDisplacementNoDetail);
    TranslateFormIfUkrainian(this, QStringLiteral("DATA\\ObDv.lng"), LanguageLoader::lofPartialReplace, settings.Ukr);
    edtObDv->setText(QString::number(m_vehicle.aiV_dv));
}

void DisplacementDialog::chooseMethod(int method)
{
    switch (method) {
    case kDisplacementByModel: {
        PrepareDisplacementModel(m_vehicle);
        DisplacementByModelDialog d(m_vehicle, m_settings, this);
        if (d.exec() == QDialog::Accepted) {
            edtObDv->setText(QString::number(m_vehicle.aiV_dv));
        } else {
            rgObDv->setItemIndex(kDisplacementNoDetail);
        }
        break;
    }
    case kDisplacementByMeasurement: {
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
