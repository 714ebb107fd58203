// The dialog "Курсы валют": hryvnias per US dollar, euro and Russian rouble, written back to the rates file.
#include "bulletin/forms/currency_rates_dialog.h"

#include "bulletin/bulletin_reference.h"
#include "bulletin/currency_rates.h"
#include "calculator/forms/calculator_dialog.h"
#include "case/case_state.h"
#include "language/ui_text_table.h"
#include "platform/program_paths.h"
#include "platform/run_settings.h"
#include "text/float_format.h"
#include "widgets/function_keys.h"
#include "widgets/label_link.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace qvx {

namespace {

// Reads a field as a rate. Blanks are trimmed and a comma is taken as the decimal point, so "27,5"
// and " 27.5 " both reach ParseDouble as "27.5". Returns nullopt when ParseDouble rejects the
// text.
std::optional<double> rateIn(const QLineEdit* box)
{
    QString text = box->text().trimmed();
    text.replace(u',', u'.');
    double v = 0;
    if (!ParseDouble(text, &v)) {
        return std::nullopt;
    }
    return v;
}

// Formats the rate with FormatReal and turns any comma into a dot, the form that rateIn reads
// back.
QString rateText(double rate)
{
    QString text = FormatReal(rate);
    text.replace(u',', u'.');
    return text;
}

} // namespace

CurrencyRatesDialog::CurrencyRatesDialog(CaseState& c, BulletinReference& reference, const RunSettings& settings,
                                         QWidget* parent)
    : QDialog(parent), m_case(c), m_reference(reference), m_settings(settings), m_ukr(settings.Ukr)
{
    setObjectName(QStringLiteral("fmValuta"));
    const UiTextTable& t = reference.Texts;
    // Text n of the currency block of the interface table in Ukrainian mode, with the Russian text
    // handed to line() along with it. In Russian mode the Russian text is used as it stands.
    auto ua = [&](int n, const char* russian) {
        return m_ukr ? t.line(kBaseCurrency + n, QString::fromUtf8(russian)) : QString::fromUtf8(russian);
    };
    setWindowTitle(ua(0, "Курсы валют"));
    lblCaption = new QLabel(ua(1, "Сколько грн. нужно отдать за.."), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblUSD = new QLabel(ua(2, "1 доллар США"), this);
    lblUSD->setObjectName(QStringLiteral("lblUSD"));
    lblEURO = new QLabel(ua(5, "1 ЕВРО"), this);
    lblEURO->setObjectName(QStringLiteral("lblEURO"));
    lblRR = new QLabel(ua(4, "1 рубль России"), this);
    lblRR->setObjectName(QStringLiteral("lblRR"));
    edtUSD = new QLineEdit(this);
    edtUSD->setObjectName(QStringLiteral("edtUSD"));
    edtEURO = new QLineEdit(this);
    edtEURO->setObjectName(QStringLiteral("edtEURO"));
    edtRR = new QLineEdit(this);
    edtRR->setObjectName(QStringLiteral("edtRR"));
    lblNote = new QLabel(ua(6, "Курсы доллара США и ЕВРО нужны для  расчета М и ценовых значений в грн."), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    if (m_ukr) {
        QFont f = lblNote->font();
        f.setPointSizeF(f.pointSizeF() - 1);
        lblNote->setFont(f);
    }
    btnOk = new QPushButton(ua(7, "Установить"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnExit = new QPushButton(ua(8, "Выйти"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    // No button becomes the default when it has the focus. Plain Enter is also swallowed in
    // keyPressEvent.
    for (QPushButton* b : {btnOk, btnExit}) {
        b->setAutoDefault(false);
    }

    auto* fields = new QGridLayout;
    int row = 0;
    // Each label is linked to its field, and each field is watched by eventFilter, which checks
    // the value when the focus leaves it.
    for (auto [label, box] : {std::pair{lblUSD, edtUSD}, std::pair{lblEURO, edtEURO}, std::pair{lblRR, edtRR}}) {
        fields->addWidget(label, row, 0);
        fields->addWidget(box, row, 1);
        LabelLink::link(label, box);
        box->installEventFilter(this);
        ++row;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblCaption);
    layout->addLayout(fields);
    layout->addWidget(lblNote);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    connect(btnOk, &QPushButton::clicked, this, &CurrencyRatesDialog::setRates);
    // "Выйти" closes with kExit and touches neither the case's rates nor the rates file.
    connect(btnExit, &QPushButton::clicked, this, [this] { done(kExit); });
    bindKeys();
}

// Refills the fields from the case's rates each time the dialog is shown, so each showing starts
// from the current rates. The focus goes to the dollar field after the base show.
void CurrencyRatesDialog::showEvent(QShowEvent* event)
{
    const CurrencyTable& r = m_case.CurrencyRates;
    edtUSD->setText(rateText(r.USD));
    edtRR->setText(rateText(r.RR));
    edtEURO->setText(rateText(r.EURO));
    QDialog::showEvent(event);
    edtUSD->setFocus();
}

// Returns true when the field reads as a number. Otherwise one message is shown, and the field
// takes the focus back on a later pass of the event loop, after the message box has moved the
// focus. m_checking keeps the focus that the message box itself takes from running this again and
// stacking a second message.
bool CurrencyRatesDialog::checkField(QLineEdit* box)
{
    if (rateIn(box)) {
        return true;
    }
    if (!m_checking) {
        m_checking = true;
        MessageBoxes::notANumber(this);
        QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
        m_checking = false;
    }
    return false;
}

void CurrencyRatesDialog::setRates()
{
    // The fields are checked in the order USD, EURO, RR, stopping at the first that does not read,
    // so nothing is stored unless all three read.
    for (QLineEdit* box : {edtUSD, edtEURO, edtRR}) {
        if (!checkField(box)) {
            return;
        }
    }
    // The rates typed are the case's and the user's; the German mark of each stays its own.
    for (CurrencyTable* r : {&m_case.CurrencyRates, &m_reference.UserRates}) {
        // The check loop above has seen each field read, so rateIn has a value here.
        r->USD = *rateIn(edtUSD);
        r->RR = *rateIn(edtRR);
        r->EURO = *rateIn(edtEURO);
    }
    // Emitted before the file is written, so listeners get the new rates even when saving fails.
    emit ratesSet();
    QString error;
    // Only the user's rates are written, to the path resolveForWrite gives for the rates file. A
    // failure is reported with its error text, yet the dialog still closes with kSet.
    if (!SaveCurrencyRates(ProgramPaths::resolveForWrite(QString::fromLatin1(kValutaFile)), m_reference.UserRates,
                           &error)) {
        MessageBoxes::error(this, windowTitle(), error);
    }
    done(kSet);
}

bool CurrencyRatesDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Acts only while the dialog is shown and no check is already running, so the focus lost to
    // checkField's own message box starts no second check.
    if (event->type() == QEvent::FocusOut && isVisible() && !m_checking) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // Leaving by a button of this dialog checks the field there; leaving for another window waits.
            if (QApplication::activeWindow() == this) {
                checkField(box);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CurrencyRatesDialog::bindKeys()
{
    // Esc leaves without setting the rates, F12 opens the calculator; Meta held changes nothing, with Shift, Ctrl
    // or Alt they are other keys.
    bindKey(this, Qt::Key_Escape, Qt::MetaModifier, [this] { done(kExit); });
    bindKey(this, Qt::Key_F12, Qt::MetaModifier, [this] { OpenCalculator(this, m_settings); });
    bindAcceptKey(this, btnOk);
}

void CurrencyRatesDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter sets nothing: the rates are set by their button (or Ctrl+Enter).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Plain Enter or keypad Enter stops here, before QDialog's own Enter handling. With Shift,
    // Ctrl or Alt held the key passes on.
    if (enter && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace qvx
