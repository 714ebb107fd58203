// The dialog "Определение года выпуска" with its three small dialogs: how the year of manufacture was determined
// (from the VIN, a software product, the registration certificate's date or another document).
#include "valuation/forms/manufacture_year_dialog.h"

#include "language/forms/translate_form.h"
#include "reference/run_state.h"
#include "text/dates.h"
#include "valuation/forms/radio_group.h"
#include "valuation/identification.h"
#include "widgets/message_box.h"
#include "widgets/number_box.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qvx {

// ---- YearByRegistrationDialog ----

YearByRegistrationDialog::YearByRegistrationDialog(VehicleRecord& vehicle, QWidget* parent)
    : QDialog(parent), m_vehicle(vehicle)
{
    setObjectName(QStringLiteral("fmYearDateReg"));
    setWindowTitle(tr("Введите дату регистрации"));
    DateReg = new QDateEdit(this);
    DateReg->setObjectName(QStringLiteral("DateReg"));
    DateReg->setCalendarPopup(true);
    DateReg->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateReg->setDate(DateFromDays(m_vehicle.aiYearRegDate));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DateReg);
    layout->addLayout(OkCancelRow(this, &btnOk, &btnCancel));
    connect(btnOk, &QPushButton::clicked, this, [this] {
        ApplyRegistrationDate(m_vehicle, DaysFromDate(DateReg->date()));
        accept();
    });
    setMinimumWidth(320);
    DateReg->setFocus();
}

// ---- YearByProgramDialog ----

YearByProgramDialog::YearByProgramDialog(VehicleRecord& vehicle, QWidget* parent) : QDialog(parent), m_vehicle(vehicle)
{
    setObjectName(QStringLiteral("fmYearProgram"));
    setWindowTitle(tr("Введите название программного продукта"));
    edtYearProgram = new QLineEdit(m_vehicle.aiYearBasis, this);
    edtYearProgram->setObjectName(QStringLiteral("edtYearProgram"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edtYearProgram);
    layout->addLayout(OkCancelRow(this, &btnOk, &btnCancel));
    connect(btnOk, &QPushButton::clicked, this, [this] {
        m_vehicle.aiYearBasis = edtYearProgram->text();
        accept();
    });
    setMinimumWidth(420);
}

// ---- YearByDocumentDialog ----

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

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgYearOther);
    layout->addWidget(edtObDvOtherParam);
    layout->addLayout(OkCancelRow(this, &btnOk, &btnCancel));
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
    rgYearOther->setItemIndex(index >= 0 && index < rgYearOther->count() ? index : 0);
    edtObDvOtherParam->setEnabled(rgYearOther->itemIndex() == kOtherDocument);
    edtObDvOtherParam->setText(m_vehicle.aiYearBasis);
}

void YearByDocumentDialog::store()
{
    const int index = rgYearOther->itemIndex();
    ApplyYearOther(m_vehicle, index, rgYearOther->itemText(index), edtObDvOtherParam->text());
}

// ---- ManufactureYearDialog ----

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
    connect(btnOk, &QPushButton::clicked, this, [this] {
        store();
        accept();
    });
    connect(rgYear, &RadioGroup::itemClicked, this, &ManufactureYearDialog::chooseMethod);

    // Activation: the saved method is shown (its action does not run), the captions translated, the record shown.
    rgYear->setItemIndex(m_vehicle.aiYearMethod >= 0 && m_vehicle.aiYearMethod < rgYear->count()
                             ? m_vehicle.aiYearMethod
                             : kYearNoDetail);
    TranslateFormIfUkrainian(this, QStringLiteral("DATA\\Year.lng"), LanguageLoader::lofPartialReplace, settings.Ukr);
    edtYear->setValue(m_vehicle.aiGodVyp);
    edtVin->setText(m_vehicle.aiVin);
}

void ManufactureYearDialog::chooseMethod(int method)
{
    switch (method) {
    case kYearByVin:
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

void ManufactureYearDialog::store()
{
    edtYear->interpretText();
    ApplyYearDialog(m_vehicle, rgYear->itemIndex(), edtYear->value(), edtVin->text());
}

} // namespace qvx
