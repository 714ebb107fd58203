// The dialog "Расчет показателя среднерыночной стоимости Г": Г by formula 5 over an analogous vehicle, by the
// bulletin's tables (table 6 in the first year) or by appendix 5 of the methodology.
#include "valuation/forms/percentage_indicator_dialog.h"

#include "bulletin/bulletin_record.h"
#include "bulletin/forms/browser_dialogs.h"
#include "bulletin/forms/bulletin_browser.h"
#include "bulletin/new_vehicles.h"
#include "bulletin/currency_rates.h"
#include "calculator/forms/calculator_dialog.h"
#include "language/ui_text_table.h"
#include "reference/run_state.h"
#include "text/float_format.h"
#include "widgets/form_widgets.h"
#include "widgets/function_keys.h"
#include "widgets/label_link.h"
#include "widgets/message_box.h"
#include "widgets/modal_result.h"
#include "widgets/integer_spin_box.h"
#include "widgets/caption_name.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace {

using forms::button;
using forms::label;
using forms::spin;

// Lines of the shared-words section of the interface text table (base 195).
enum SharedWord : int {
    // Offsets that shared() adds to kBaseSharedWords; e.g. kWordExit reads line kBaseSharedWords +
    // 2 of the table.
    kWordCompute = 0,   // "Посчитать (F9)"
    kWordSet = 1,       // "Установить"
    kWordExit = 2,      // "Выйти"
    kWordDomestic = 3,  // "Отечественное ТС"
    kWordKind = 4,      // "Категория ТС"
    kWordYears = 5,     // "Количество лет эксплуатации"
    kWordCalculator = 6 // "Калькулятор (F12)"
};

// Lines of the Г dialog's section (base 266).
enum PercentageLine : int {
    // Offsets that ua() adds to kBasePercentage; e.g. kLineValue reads line kBasePercentage + 3.
    kLineCaption = 0,   // the window's caption
    kLineLoadNote = 1,  // "(для прицепов - грузоподъемность)", beside the trailers' mass
    kLineMassNote = 2,  // "(полная масса, кг)", beside the gross mass
    kLineValue = 3,     // "Значение Г"
    kLineInsertNew = 4, // "Вставить  Цна"
    kLineInsertUsed = 5 // "Вставить  Сда"
};

// A caption as a button shows it: the program's texts break lines with "\r\n".
QString shown(const QString& caption)
{
    // Works on a copy: "A\r\nB" becomes "A\nB", a two-line caption; a lone "\r" or "\n" is left as
    // it is.
    return QString(caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

// Reads line kBaseSharedWords + n, handing the table the Russian wording decoded from UTF-8 along
// with the index.
QString PercentageIndicatorDialog::shared(int n, const char* russian) const
{
    return m_reference.Texts.line(kBaseSharedWords + n, QString::fromUtf8(russian));
}

// Same as shared() for the Г dialog's own section, at kBasePercentage + n.
QString PercentageIndicatorDialog::ua(int n, const char* russian) const
{
    return m_reference.Texts.line(kBasePercentage + n, QString::fromUtf8(russian));
}

// The order matters: build() creates every widget, bindKeys() needs btnOk, the Ukrainian texts
// replace the captions build() set, and loadFromCase() comes last so the signals it fires find all
// widgets in place.
PercentageIndicatorDialog::PercentageIndicatorDialog(CaseState& c, ReferenceData& reference,
                                                     const RunSettings& settings, QWidget* parent)
    : QDialog(parent), m_case(c), m_reference(reference), m_settings(settings), m_ukr(settings.Ukr)
{
    setObjectName(QStringLiteral("fmGG"));
    setWindowTitle(QStringLiteral("Расчет показателя среднерыночной стоимости Г"));
    build();
    bindKeys();
    if (m_ukr) {
        applyUkrainianTexts();
    }
    loadFromCase();
}

void PercentageIndicatorDialog::build()
{
    // Each builder creates the members it lays out; connectControls() runs last because it wires
    // widgets from every section.
    QHBoxLayout* top = buildVehicleRow();
    buildWays();
    QGridLayout* analog = buildAnalogGrid();
    buildAppendix5Box();
    QHBoxLayout* bottom = buildCommandRow();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // Each way's check box sits just above the controls it enables: formula 5 over the analog
    // grid, the bulletin alone, appendix 5 over gbMoto.
    layout->addWidget(cbFormula5);
    layout->addLayout(analog);
    layout->addWidget(LMDCheckBox1);
    layout->addWidget(cbT19);
    layout->addWidget(gbMoto);
    layout->addLayout(bottom);

    connectControls();
}

QHBoxLayout* PercentageIndicatorDialog::buildVehicleRow()
{
    // The vehicle and its age.
    lblKategoria = label(this, "lblKategoria", QStringLiteral("Категория ТС"));
    Kategoria = new QComboBox(this);
    Kategoria->setObjectName(QStringLiteral("Kategoria"));
    // The combo's index is the vehicle kind; m_kind follows it except while loading.
    Kategoria->addItems(VehicleKindNames(m_ukr));
    cbOtech = new QCheckBox(QStringLiteral("Отечественное ТС"), this);
    cbOtech->setObjectName(QStringLiteral("cbOtech"));
    lblYear = label(this, "lblYear", QStringLiteral("Количество лет эксплуатации"));
    // The years box is never enabled: it shows the case's aiFullYear, and inputs() reads it
    // rounded to a whole number.
    sedtYear = spin(this, "sedtYear", 0, 0, 200, 1);
    sedtYear->setEnabled(false);
    lblMonth = label(this, "lblMonth", QStringLiteral("Количество месяцев эксплуатации"));
    // Shown only under the first-year lock (see loadFromCase), but inputs() and storeToCase() read
    // it either way.
    sedtMonth = spin(this, "sedtMonth", 3, 0, 11, 1);
    sedtMonth->setEnabled(false);
    lblYear->setBuddy(sedtYear);
    lblMonth->setBuddy(sedtMonth);
    lblVes = label(this, "lblVes", QStringLiteral("(полная масса, кг)"));
    // A hidden box still feeds inputs(): grossMass comes from sedtVes whether or not it is shown.
    sedtVes = new IntegerSpinBox(this);
    sedtVes->setObjectName(QStringLiteral("sedtVes"));
    sedtVes->setRange(0, 999999);
    // The gross mass is the vehicle's; the box is kept out of sight.
    lblVes->hide();
    sedtVes->hide();
    lblMonth->hide();
    sedtMonth->hide();
    LabelLink::link(lblKategoria, Kategoria);

    auto* top = new QHBoxLayout;
    top->addWidget(lblKategoria);
    top->addWidget(Kategoria);
    top->addSpacing(12);
    top->addWidget(cbOtech);
    top->addSpacing(12);
    top->addWidget(lblYear);
    top->addWidget(sedtYear);
    top->addWidget(lblMonth);
    top->addWidget(sedtMonth);
    top->addWidget(lblVes);
    top->addWidget(sedtVes);
    top->addStretch(1);
    return top;
}

void PercentageIndicatorDialog::buildWays()
{
    // The three ways, one of them checked at a time.
    cbFormula5 = new QCheckBox(
        QStringLiteral("Проводить расчет по формуле 5 раздела 7.8 \"Методики\" для аналогичного КТС"), this);
    cbFormula5->setObjectName(QStringLiteral("cbFormula5"));
    LMDCheckBox1 = new QCheckBox(QStringLiteral("Использовать значения процентного показателя рыночной стоимости Г "
                                                "из таблицы №6 \"Tarvelin\" (Для ТС со сроком эксплуатации до "
                                                "одного года)"),
                                 this);
    LMDCheckBox1->setObjectName(QStringLiteral("LMDCheckBox1"));
    cbT19 = new QCheckBox(QStringLiteral("Использовать значения приложения 5 \"Методики\""), this);
    cbT19->setObjectName(QStringLiteral("cbT19"));
    // With the group exclusive, checking one way unchecks the others, and clicking the checked box
    // does not uncheck it; the ids are the kWay constants, so checkedId() is the way.
    ways = new QButtonGroup(this);
    ways->setExclusive(true);
    ways->addButton(cbFormula5, kWayFormula5);
    ways->addButton(LMDCheckBox1, kWayBulletin);
    ways->addButton(cbT19, kWayAppendix5);
    // idToggled fires both for the box turned off and for the one turned on; reacting only to the
    // second runs updateWayControls() once per switch.
    connect(ways, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) {
            updateWayControls();
        }
    });
}

QGridLayout* PercentageIndicatorDialog::buildAnalogGrid()
{
    // Formula 5: the analog's new and used prices.
    Bullet = button(this, "Bullet", QStringLiteral("Вставить  Цна"));
    LMDShapeLabelButton1 = button(this, "LMDShapeLabelButton1", QStringLiteral("Вставить  Сда"));
    CNA = new QLineEdit(this);
    CNA->setObjectName(QStringLiteral("CNA"));
    CDA = new QLineEdit(this);
    CDA->setObjectName(QStringLiteral("CDA"));
    CaptionName::follow(CNA, {Bullet});
    CaptionName::follow(CDA, {LMDShapeLabelButton1});
    CNA->setMinimumWidth(260);
    lblNew1Price = label(this, "lblNew1Price", QStringLiteral("Цна="));
    lbl1Price = label(this, "lbl1Price", QStringLiteral("Сда="));
    edtNew1Price = spin(this, "edtNew1Price", 2, 0, 9999999, 1);
    edt1Price = spin(this, "edt1Price", 2, 0, 9999999, 1);
    // The names cross: cb1Valuta2 is the new price's currency (row 0), cb1Valuta the used price's
    // (row 1).
    cb1Valuta2 = new QComboBox(this);
    cb1Valuta2->setObjectName(QStringLiteral("cb1Valuta2"));
    cb1Valuta2->addItems(CurrencyNames(m_ukr));
    cb1Valuta = new QComboBox(this);
    cb1Valuta->setObjectName(QStringLiteral("cb1Valuta"));
    cb1Valuta->addItems(CurrencyNames(m_ukr));
    // Holds the formula text compute() produces for way 1; a change of either currency resets it
    // to "=" so no result from the old currency stays shown.
    lblFormula5 = label(this, "lblFormula5", QStringLiteral("="));
    LabelLink::link(lblNew1Price, edtNew1Price);
    LabelLink::link(lbl1Price, edt1Price);
    auto* analog = new QGridLayout;
    analog->setContentsMargins(24, 0, 0, 0);
    analog->addWidget(Bullet, 0, 0);
    analog->addWidget(CNA, 0, 1);
    analog->addWidget(lblNew1Price, 0, 2);
    analog->addWidget(edtNew1Price, 0, 3);
    analog->addWidget(cb1Valuta2, 0, 4);
    analog->addWidget(LMDShapeLabelButton1, 1, 0);
    analog->addWidget(CDA, 1, 1);
    analog->addWidget(lbl1Price, 1, 2);
    analog->addWidget(edt1Price, 1, 3);
    analog->addWidget(cb1Valuta, 1, 4);
    analog->addWidget(lblFormula5, 2, 1, 1, 4);
    analog->setColumnStretch(1, 1);
    forms::tabOrder({Bullet, CNA, edtNew1Price, cb1Valuta2, LMDShapeLabelButton1, CDA, edt1Price, cb1Valuta});
    return analog;
}

void PercentageIndicatorDialog::buildAppendix5Box()
{
    // Appendix 5: the categories and the trailers' mass.
    gbMoto = new QGroupBox(QStringLiteral("Приложение 5 \"Методики\""), this);
    gbMoto->setObjectName(QStringLiteral("gbMoto"));
    auto* categories = new QGridLayout(gbMoto);
    auto* group = new QButtonGroup(this);
    // Three columns in the methodology's order: the CIS-made trucks and buses, the foreign ones and the trailers,
    // the two-wheelers.
    constexpr int kRows = 8;
    // Counts the buttons laid out so far; button i goes to row i % 8 and column i / 8, e.g. the
    // tenth (index 9) to row 1, column 1.
    int index = 0;
    for (const Appendix5Button& b : Appendix5Buttons()) {
        auto* rb = new QRadioButton(shown(QString::fromUtf8(m_ukr ? b.ukrainian : b.russian)), gbMoto);
        // Zero-padded to two digits: button number 5 is named "rb05".
        rb->setObjectName(QStringLiteral("rb%1").arg(b.number, 2, 10, QChar(u'0')));
        group->addButton(rb, b.number);
        // Keyed by the appendix's button number; categoryButton(), updateCategoryButtons() and
        // inputs() find buttons only through this map.
        m_buttons[b.number] = rb;
        categories->addWidget(rb, index % kRows, index / kRows);
        ++index;
    }
    // Rounds up: 20 buttons give (20 + 7) / 8 = 3 columns, and the mass row at row 8 spans all of
    // them under the buttons.
    const int columns = (index + kRows - 1) / kRows;
    lblDopmassa = label(gbMoto, "lblDopmassa", QStringLiteral("Максимально допустимая полная масса, в тоннах"));
    lblDopmassaNote = label(gbMoto, "lblDopmassaNote", QStringLiteral("(для прицепов - грузоподъемность)"));
    // Tonnes from 0.5 to 25 in steps of 0.25; the 0.5 holds only until loadFromCase() sets the
    // case's value.
    dopmassa = spin(gbMoto, "dopmassa", 2, 0.5, 25, 0.25);
    dopmassa->setValue(0.5);
    LabelLink::link(lblDopmassa, dopmassa);
    auto* mass = new QHBoxLayout;
    mass->addWidget(lblDopmassa);
    mass->addWidget(lblDopmassaNote);
    mass->addWidget(dopmassa);
    mass->addStretch(1);
    categories->addLayout(mass, kRows, 0, 1, columns);
}

QHBoxLayout* PercentageIndicatorDialog::buildCommandRow()
{
    // The result and the commands.
    lblG = label(this, "lblG", QStringLiteral("Значение Г"));
    // Г is a percentage, 0 to 100.
    sedtG = spin(this, "sedtG", 1, 0, 100, 0.2);
    LabelLink::link(lblG, sedtG);
    btnGk = button(this, "btnGk", QStringLiteral("Посчитать (F9)"));
    btnOk = button(this, "btnOk", QStringLiteral("Установить"));
    btnExit = button(this, "btnExit", QStringLiteral("Выйти"));
    btnCalk = button(this, "btnCalk", QStringLiteral("Калькулятор"));
    btnCalk->setToolTip(QStringLiteral("Калькулятор (F12)"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblG);
    bottom->addWidget(sedtG);
    bottom->addStretch(1);
    bottom->addWidget(btnCalk);
    bottom->addWidget(btnGk);
    bottom->addWidget(btnOk);
    bottom->addWidget(btnExit);
    forms::tabOrder({sedtG, btnCalk, btnGk, btnOk, btnExit});
    return bottom;
}

void PercentageIndicatorDialog::connectControls()
{
    // While loading, m_kind is taken from the record directly, so the index signal must not
    // overwrite it: a stored kind outside the list leaves the combo at -1 but keeps m_kind; index
    // -1 never replaces m_kind. The mass controls are refreshed either way.
    connect(Kategoria, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_loading && i >= 0) {
            m_kind = i;
        }
        kindChanged();
    });
    // Domestic and foreign categories of appendix 5 swap when this box changes.
    connect(cbOtech, &QCheckBox::toggled, this, [this] { updateCategoryButtons(); });
    connect(cb1Valuta, &QComboBox::currentIndexChanged, this, [this] { lblFormula5->setText(QStringLiteral("=")); });
    connect(cb1Valuta2, &QComboBox::currentIndexChanged, this, [this] { lblFormula5->setText(QStringLiteral("=")); });
    // The receiver is expected to answer with takeNewVehicle(), which fills row 0.
    connect(Bullet, &QPushButton::clicked, this, &PercentageIndicatorDialog::newVehiclesRequested);
    connect(LMDShapeLabelButton1, &QPushButton::clicked, this, &PercentageIndicatorDialog::insertUsedPrice);
    connect(btnGk, &QPushButton::clicked, this, [this] { compute(); });
    // Goes to the overridden accept(), which computes before it stores.
    connect(btnOk, &QPushButton::clicked, this, &PercentageIndicatorDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCalk, &QPushButton::clicked, this, [this] { OpenCalculator(this, m_settings); });
}

// Texts with a line in the table come from it; the rest are Ukrainian literals here.
void PercentageIndicatorDialog::applyUkrainianTexts()
{
    setWindowTitle(ua(kLineCaption, "Расчет показателя среднерыночной стоимости Г"));
    lblKategoria->setText(shared(kWordKind, "Категория ТС"));
    cbOtech->setText(shared(kWordDomestic, "Отечественное ТС"));
    lblYear->setText(shared(kWordYears, "Количество лет эксплуатации"));
    lblMonth->setText(QStringLiteral("Кількість місяців експлуатації"));
    lblVes->setText(ua(kLineMassNote, "(полная масса, кг)"));
    cbFormula5->setText(
        QStringLiteral("Проводити розрахунок по формулі 5 розділу 7.8 \"Методики\" для аналогічного КТЗ"));
    LMDCheckBox1->setText(QStringLiteral("Використовувати значення відсоткового показника ринкової вартісті Г з "
                                         "таблиці №6 \"Tarvelin\" (Для ТЗ зі строком експлуатації до одного року)"));
    cbT19->setText(QStringLiteral("Використовувати значення додатка 5 Методики"));
    gbMoto->setTitle(QStringLiteral("Додаток 5 Методики"));
    lblDopmassa->setText(QStringLiteral("Максимальна припустима повна маса, в тонах"));
    lblDopmassaNote->setText(ua(kLineLoadNote, "(для прицепов - грузоподъемность)"));
    Bullet->setText(ua(kLineInsertNew, "Вставить  Цна"));
    LMDShapeLabelButton1->setText(ua(kLineInsertUsed, "Вставить  Сда"));
    lblG->setText(ua(kLineValue, "Значение Г"));
    btnGk->setText(shared(kWordCompute, "Посчитать (F9)"));
    btnOk->setText(shared(kWordSet, "Установить"));
    btnExit->setText(shared(kWordExit, "Выйти"));
    btnCalk->setToolTip(shared(kWordCalculator, "Калькулятор (F12)"));
}

void PercentageIndicatorDialog::loadFromCase()
{
    const CaseState& c = m_case;
    const VehicleRecord& v = c.Vehicle;
    // Keeps currentIndexChanged from overwriting m_kind while the combo is set below.
    m_loading = true;
    // Activation: way 1 for a used vehicle, the bulletin's tables (table 6) in the first year.
    (c.aiFullYear > 0 ? cbFormula5 : LMDCheckBox1)->setChecked(true);
    // Set before the combo so the raw stored kind survives even when the combo cannot show it.
    m_kind = v.aiKategoria;
    Kategoria->setCurrentIndex(v.aiKategoria >= 0 && v.aiKategoria < Kategoria->count() ? v.aiKategoria : -1);
    // aiOtech 0 means domestic; storeToCase() writes the inverse back.
    cbOtech->setChecked(v.aiOtech == 0);
    sedtYear->setValue(c.aiFullYear);
    sedtMonth->setValue(c.aiFullMonth);
    sedtVes->setValue(v.aiVes);
    // A stored number with no button checks button 1 instead.
    const int button = c.Calc.PercentageButton;
    if (QRadioButton* rb = categoryButton(button)) {
        rb->setChecked(true);
    } else {
        categoryButton(1)->setChecked(true);
    }
    dopmassa->setValue(c.Calc.PercentageDopmassa);
    // The analog of formula 5 as it was last inserted.
    const Formula5AnalogRecord& a = c.Sources.Formula5Analog;
    CNA->setText(a.newModel);
    CDA->setText(a.usedDescription);
    edtNew1Price->setValue(a.newPrice);
    edt1Price->setValue(a.usedPrice);
    // Clamped to the four items: a stored 7 selects item 3, a stored -2 item 0.
    cb1Valuta2->setCurrentIndex(std::clamp(a.newCurrency, 0, 3));
    cb1Valuta->setCurrentIndex(std::clamp(a.usedCurrency, 0, 3));
    sedtG->setValue(PercentageBoxValue(c.Question.aiGodn));
    // A vehicle in its first year valued by its new price: the months count, the categories do not.
    m_firstYearLock = c.aiFullYear == 0 && c.Question.aiForm == 1;
    // The months box is shown only for a first-year vehicle valued by its new price.
    lblMonth->setVisible(m_firstYearLock);
    sedtMonth->setVisible(m_firstYearLock);
    m_loading = false;
    // With loading over, the enablement is worked out once with the lock known, and compute(false)
    // fills Г without warnings; if it yields no value, sedtG keeps the stored one.
    kindChanged();
    updateWayControls();
    compute(false);
}

void PercentageIndicatorDialog::showEvent(QShowEvent* event)
{
    // The new-vehicle list, which the program reaches through its main window, waits for a receiver.
    Bullet->setEnabled(way() != kWayBulletin && receives(&PercentageIndicatorDialog::newVehiclesRequested));
    QDialog::showEvent(event);
}

QRadioButton* PercentageIndicatorDialog::categoryButton(int number) const
{
    const auto it = m_buttons.find(number);
    return it == m_buttons.end() ? nullptr : it->second;
}

int PercentageIndicatorDialog::way() const
{
    // With no way checked, checkedId() is -1 and the bulletin way is assumed.
    const int id = ways->checkedId();
    return id < 0 ? kWayBulletin : id;
}

void PercentageIndicatorDialog::setWay(int way)
{
    // Unknown ids and disabled boxes are ignored: under the first-year lock cbT19 is disabled, so
    // setWay(kWayAppendix5) changes nothing.
    if (QAbstractButton* b = ways->button(way); b && b->isEnabled()) {
        b->setChecked(true);
    }
}

double PercentageIndicatorDialog::result() const
{
    // The value as the box holds it, after PercentageBoxValue and the box's own range.
    return sedtG->value();
}

void PercentageIndicatorDialog::kindChanged()
{
    // Only the truck and dump truck kinds take a gross mass, and never under the first-year lock.
    const bool massKind = m_kind == kKindTruck || m_kind == kKindDumpTruck;
    lblVes->setEnabled(massKind && !m_firstYearLock);
    sedtVes->setEnabled(massKind && !m_firstYearLock);
}

void PercentageIndicatorDialog::updateWayControls()
{
    const int w = way();
    // Under the lock appendix 5 is not offered at all; otherwise its box opens only on that way.
    cbT19->setEnabled(!m_firstYearLock);
    gbMoto->setEnabled(w == kWayAppendix5 && !m_firstYearLock);
    const bool analog = w != kWayBulletin;
    for (QWidget* x : std::initializer_list<QWidget*>{Bullet, LMDShapeLabelButton1, CNA, CDA, lblNew1Price, lbl1Price,
                                                      edtNew1Price, edt1Price, cb1Valuta2, cb1Valuta, lblFormula5}) {
        // Everything of formula 5 is enabled on way 1 and also on appendix 5, since only the
        // bulletin way is tested.
        x->setEnabled(analog);
    }
    // The loop above has just enabled Bullet unconditionally; once shown, it is narrowed again to
    // a connected receiver, as showEvent() does on the first show.
    if (isVisible()) {
        Bullet->setEnabled(analog && receives(&PercentageIndicatorDialog::newVehiclesRequested));
    }
    updateCategoryButtons();
}

void PercentageIndicatorDialog::updateCategoryButtons()
{
    // A button is enabled when appendix 5 is checked and its origin matches the domestic box;
    // buttons of neither origin stay offered both ways. A disabled button keeps its checked state.
    const bool domestic = cbOtech->isChecked();
    const bool on = cbT19->isChecked();
    for (const Appendix5Button& b : Appendix5Buttons()) {
        bool offered = true;
        if (b.origin == Appendix5Button::Domestic) {
            offered = domestic;
        } else if (b.origin == Appendix5Button::Foreign) {
            offered = !domestic;
        }
        // Every number was put into m_buttons by buildAppendix5Box() from the same list, so the
        // lookup finds a button.
        m_buttons[b.number]->setEnabled(on && offered);
    }
}

PercentageInputs PercentageIndicatorDialog::inputs() const
{
    PercentageInputs in;
    in.way = way();
    in.years = static_cast<int>(std::lround(sedtYear->value()));
    // Months are cut down, not rounded: 2.6 months count as 2; years are rounded: 2.6 count as 3.
    in.monthsPart = static_cast<int>(std::floor(sedtMonth->value()));
    in.kind = m_kind;
    in.domestic = cbOtech->isChecked();
    in.grossMass = sedtVes->value();
    in.dopmassa = dopmassa->value();
    // Button 1 unless one is checked; the buttons share one group, so at most one is.
    in.button = 1;
    for (const auto& [number, rb] : m_buttons) {
        if (rb->isChecked()) {
            in.button = number;
        }
    }
    in.usedPrice = edt1Price->value();
    in.usedCurrency = cb1Valuta->currentIndex();
    in.newPrice = edtNew1Price->value();
    in.newCurrency = cb1Valuta2->currentIndex();
    // The rates and the dates are the case's; the dialog shows neither.
    in.rates = m_case.CurrencyRates;
    // Table 6's place counts to the valuation date (the conclusion's date for a case without one).
    in.conclusionDate = m_case.Sources.ValuationDate > 0 ? m_case.Sources.ValuationDate : m_case.ai_Sostav;
    return in;
}

bool PercentageIndicatorDialog::compute(bool showMessages)
{
    // The message is shown only when asked for, and even alongside a value; without a value,
    // sedtG, m_last and lblFormula5 stay as they were and false is returned.
    const PercentageResult r = ComputePercentageIndicator(inputs());
    if (!r.message.isEmpty() && showMessages) {
        MessageBoxes::warning(this, windowTitle(), r.message);
    }
    if (!r.g) {
        return false;
    }
    m_last = r;
    // Marks m_last as a result of this dialog, so storeToCase() may trust its fromTable6.
    m_computed = true;
    // The formula text belongs to way 1 only; on the other ways the label keeps its last text.
    if (way() == kWayFormula5) {
        lblFormula5->setText(r.formula5Label);
    }
    sedtG->setValue(PercentageBoxValue(*r.g));
    return true;
}

void PercentageIndicatorDialog::accept()
{
    // Computing here also shows the warnings, so an OK with a missing price says why nothing was
    // set.
    if (!compute()) {
        // Without a value there is nothing to set: the dialog stays for the missing price.
        return;
    }
    storeToCase();
    QDialog::accept();
}

void PercentageIndicatorDialog::storeToCase()
{
    CaseState& c = m_case;
    VehicleRecord& v = c.Vehicle;
    v.aiKategoria = m_kind;
    // 0 for domestic, 1 otherwise, the inverse of loadFromCase().
    v.aiOtech = cbOtech->isChecked() ? 0 : 1;
    // The first year: the vehicle counts as new, and its months part is the one table 6 was read at.
    if (c.aiFullYear == 0) {
        // These marks are only set here, never cleared for an older vehicle.
        v.aiUnderOneYear = true;
        v.aiFromNewList = true;
    }
    // Stored even when the months box is hidden.
    v.aiExplMonths = static_cast<int>(std::floor(sedtMonth->value()));
    Formula5AnalogRecord& a = c.Sources.Formula5Analog;
    a.newModel = CNA->text();
    a.usedDescription = CDA->text();
    a.newPrice = edtNew1Price->value();
    a.usedPrice = edt1Price->value();
    a.newCurrency = cb1Valuta2->currentIndex();
    a.usedCurrency = cb1Valuta->currentIndex();
    c.Sources.PercentageWay = way();
    // accept() computes just before storing, so m_last is that computation's.
    c.Sources.PercentageFromTable6 = m_computed && m_last.fromTable6;
    const PercentageInputs in = inputs();
    // inputs() is read again to store the checked button (1 when none) and the mass in tonnes.
    c.Calc.PercentageButton = in.button;
    c.Calc.PercentageDopmassa = in.dopmassa;
}

void PercentageIndicatorDialog::takeNewVehicle(const QString& priceText, const QString& model)
{
    int price = 0;
    int currency = 1;
    // On an unreadable label the row stays as it was; a read currency index goes into the combo as
    // read.
    if (!ReadNewVehiclePrice(priceText, &price, &currency)) {
        MessageBoxes::warning(this, windowTitle(), tr("Цена не прочитана: ") + priceText);
        return;
    }
    edtNew1Price->setValue(price);
    cb1Valuta2->setCurrentIndex(currency);
    CNA->setText(model);
}

void PercentageIndicatorDialog::takeUsedPrice(const QString& priceText, int currency, const QString& description)
{
    int price = 0;
    int listed = currency;
    bool read = false;
    // A negative currency means priceText is a new-vehicle price label that carries its own
    // currency; otherwise it is a whole bulletin number in the given currency.
    if (currency < 0) {
        read = ReadNewVehiclePrice(priceText, &price, &listed);
    } else {
        read = ReadBulletinWhole(priceText.trimmed(), &price);
    }
    if (!read) {
        MessageBoxes::warning(this, windowTitle(), tr("Цена не прочитана: ") + priceText);
        return;
    }
    edt1Price->setValue(price);
    cb1Valuta->setCurrentIndex(listed);
    // A null description keeps the row's text, while an empty one clears it.
    if (!description.isNull()) {
        CDA->setText(description);
    }
}

void PercentageIndicatorDialog::insertUsedPrice()
{
    // The browser works on a copy: what it would take into the case for the vehicle itself (its bulletin
    // selection, the normative mileage, the new-vehicle and first-year marks) does not belong to the analog.
    CaseState browsing = m_case;
    BulletinBrowser browser(browsing, m_reference, m_settings, this);
    ConnectBrowserDialogs(&browser, browsing, m_reference, m_settings);
    const int result = browser.exec();
    // A used price comes in currency 1 with make, model and body as its description; a new price
    // is read from the label the browser left in the copy, keeping CDA's text.
    if (result == kResultBulletinPrice) {
        const QString description =
            browser.selectedMake() + u' ' + browser.selectedModel() + u' ' + browser.data().Details.Body;
        takeUsedPrice(browser.selectedPrice(), 1, description);
    } else if (result == kResultBulletinNewPrice) {
        takeUsedPrice(browsing.Handover.NewVehiclePriceText, -1, QString());
    }
}

void PercentageIndicatorDialog::bindKeys()
{
    // F9 computes, F12 opens the calculator; Meta held changes nothing, with Shift, Ctrl or Alt they are other
    // keys.
    bindKey(this, Qt::Key_F9, Qt::MetaModifier, [this] { compute(); });
    bindKey(this, Qt::Key_F12, Qt::MetaModifier, [this] { OpenCalculator(this, m_settings); });
    // Ctrl+Enter presses "Установить".
    bindAcceptKey(this, btnOk);
}

void PercentageIndicatorDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter leaves the dialog only through its buttons (and Ctrl+Enter, which sets the value).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Plain Return or Enter is dropped here, so QDialog never passes it to a default button; with
    // Shift, Ctrl or Alt held it goes on to QDialog.
    if (enter && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace qvx
