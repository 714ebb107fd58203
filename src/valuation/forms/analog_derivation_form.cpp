// The row-and-proportion form that "Расчет Сд" and "Расчет Цн" share: three analog prices and their proportion.
#include "valuation/forms/analog_derivation_form.h"

#include "bulletin/bulletin_record.h"
#include "bulletin/currency_rates.h"
#include "bulletin/new_vehicles.h"
#include "reference/run_state.h"
#include "text/float_format.h"
#include "widgets/form_widgets.h"
#include "widgets/message_box.h"
#include "widgets/decimal_spin_box.h"
#include "widgets/caption_name.h"
#include "widgets/function_keys.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvx {

namespace {

using forms::button;

} // namespace

AnalogDerivationForm::AnalogDerivationForm(CaseState& c, ReferenceData& reference, const RunSettings& settings,
                                           bool newPrice, QWidget* parent)
    : QDialog(parent), m_case(c), m_reference(reference), m_settings(settings), m_ukr(settings.Ukr),
      m_newPrice(newPrice)
{}

DerivationTexts& AnalogDerivationForm::record()
{
    return m_newPrice ? m_case.Sources.NewPriceDerivation : m_case.Sources.UsedPriceDerivation;
}

void AnalogDerivationForm::build(const std::array<const char*, 3>& buttons, const std::array<const char*, 3>& textNames,
                                 const QString& proportion, const QString& resultCaption)
{
    auto* rows = new QGridLayout;
    for (int r = 0; r < 3; ++r) {
        rowButton[r] =
            button(this, QStringLiteral("btnRow%1").arg(r + 1).toLatin1().constData(), QString::fromUtf8(buttons[r]));
        rowText[r] = new QLineEdit(this);
        rowText[r]->setObjectName(QString::fromLatin1(textNames[r]));
        rowText[r]->setMinimumWidth(300);
        auto* price = new DecimalSpinBox(this);
        price->setObjectName(QStringLiteral("edt%1Price").arg(r + 1));
        price->setDecimals(2);
        price->setRange(0, 9999999);
        price->setSingleStep(100);
        rowPrice[r] = price;
        // The row's button names what the row holds: its text and its price.
        CaptionName::follow(rowText[r], {rowButton[r]});
        CaptionName::follow(price, {rowButton[r]});
        rowValuta[r] = new QComboBox(this);
        rowValuta[r]->setObjectName(QStringLiteral("cb%1Valuta").arg(r + 1));
        // The lists stay as designed in both languages: the conclusion prints the chosen item.
        rowValuta[r]->addItems(CurrencyNames(m_ukr));
        rowValuta[r]->setCurrentIndex(1);
        // Each row stands on two grid lines: a caption line above (the source labels of "Расчет Цн") and the row.
        rows->addWidget(rowButton[r], 2 * r + 1, 0);
        rows->addWidget(rowText[r], 2 * r + 1, 1);
        rows->addWidget(rowPrice[r], 2 * r + 1, 2);
        rows->addWidget(rowValuta[r], 2 * r + 1, 3);
    }
    rows->setColumnStretch(1, 1);
    m_rows = rows;

    Label1 = new QLabel(proportion, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblCD = new QLabel(resultCaption, this);
    lblCD->setObjectName(QStringLiteral("lblCD"));
    sedCD = new DecimalSpinBox(this);
    sedCD->setObjectName(QStringLiteral("sedCD"));
    lblCD->setBuddy(sedCD);
    sedCD->setDecimals(1);
    sedCD->setSingleStep(0.2);
    sedCD->setRange(-1e12, 1e12); // the box has no range of its own
    btnCalc = button(this, "btnCalc", tr("Посчитать"));
    btnOk = button(this, "btnOk", tr("Установить"));
    btnExit = button(this, "btnExit", tr("Выйти"));

    auto* result = new QHBoxLayout;
    result->addWidget(Label1);
    result->addWidget(Label2, 1);
    auto* value = new QHBoxLayout;
    value->addWidget(lblCD);
    value->addWidget(sedCD);
    value->addStretch(1);
    value->addWidget(btnCalc);
    value->addWidget(btnOk);
    value->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(result);
    layout->addLayout(value);

    // The first row's name is typed first; its button, which takes it from a list, stands before it.
    rowText[0]->setFocus();

    connect(btnCalc, &QPushButton::clicked, this, [this] { calculate(); });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    bindAcceptKey(this, btnOk);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void AnalogDerivationForm::loadFields()
{
    const DerivationTexts& d = record();
    const QString* texts[3] = {&d.CdA1, &d.Cda2, &d.Cda3};
    const QString* prices[3] = {&d.edt1Price, &d.edt2Price, &d.edt3Price};
    const QString* currencies[3] = {&d.cb1Valuta, &d.cb2Valuta, &d.cb3Valuta};
    for (int r = 0; r < 3; ++r) {
        // The record is kept by the names the conclusion reads.
        auto* box = findChild<QLineEdit*>(r == 0 ? QStringLiteral("CdA1") : QStringLiteral("Cda%1").arg(r + 1));
        box->setText(*texts[r]);
        long double price = 0;
        rowPrice[r]->setValue(ParseReal(*prices[r], &price) ? static_cast<double>(price) : 0.0);
        const int currency = CurrencyIndexOfName(*currencies[r]);
        if (currency >= 0) {
            rowValuta[r]->setCurrentIndex(currency);
        }
    }
    Label2->setText(d.Label2);
    m_derived = m_newPrice ? m_case.Calc.AnalogDerivedNewPrice : m_case.Calc.AnalogDerivedPrice;
    sedCD->setValue(m_derived);
}

void AnalogDerivationForm::storeFields()
{
    DerivationTexts& d = record();
    QString* texts[3] = {&d.CdA1, &d.Cda2, &d.Cda3};
    QString* prices[3] = {&d.edt1Price, &d.edt2Price, &d.edt3Price};
    QString* currencies[3] = {&d.cb1Valuta, &d.cb2Valuta, &d.cb3Valuta};
    for (int r = 0; r < 3; ++r) {
        *texts[r] = findChild<QLineEdit*>(r == 0 ? QStringLiteral("CdA1") : QStringLiteral("Cda%1").arg(r + 1))->text();
        *prices[r] = rowPrice[r]->text();
        *currencies[r] = rowValuta[r]->currentText();
    }
    d.Label2 = Label2->text();
    (m_newPrice ? m_case.Calc.AnalogDerivedNewPrice : m_case.Calc.AnalogDerivedPrice) = m_derived;
}

bool AnalogDerivationForm::calculate(bool showMessages)
{
    std::array<AnalogPrice, 3> prices;
    for (int r = 0; r < 3; ++r) {
        prices[r] = {rowPrice[r]->value(), rowValuta[r]->currentIndex()};
    }
    const AnalogDerivation d = DeriveAnalogPrice(prices, m_case.CurrencyRates, m_newPrice);
    if (!d.result) {
        if (showMessages) {
            MessageBoxes::warning(this, windowTitle(), d.message);
        }
        return false;
    }
    Label2->setText(d.label);
    m_derived = static_cast<double>(*d.result);
    sedCD->setValue(m_derived);
    return true;
}

bool AnalogDerivationForm::takePrice(int row, const QString& priceText, int currency)
{
    int price = 0;
    int listed = currency;
    const bool read =
        currency < 0 ? ReadNewVehiclePrice(priceText, &price, &listed) : ReadBulletinWhole(priceText.trimmed(), &price);
    if (!read) {
        MessageBoxes::warning(this, windowTitle(), tr("Цена не прочитана: ") + priceText);
        return false;
    }
    rowPrice[row]->setValue(price);
    rowValuta[row]->setCurrentIndex(listed);
    m_derived = rowPrice[row]->value();
    return true;
}

void AnalogDerivationForm::done(int result)
{
    if (result == QDialog::Accepted) {
        // "Установить" takes the proportion as it is now: a price changed after the last "Посчитать" counts,
        // and without a third price there is nothing to take.
        if (!calculate()) {
            return;
        }
        storeFields();
    }
    QDialog::done(result);
}

void AnalogDerivationForm::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // Enter leaves the dialog only through its buttons (and Ctrl+Enter, which sets the price).
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace qvx
