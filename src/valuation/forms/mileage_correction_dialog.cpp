// The dialog "Расчет значения Гк": the mileage correction by the methodology's appendix or the bulletin's tables.
#include "valuation/forms/mileage_correction_dialog.h"

#include "calculator/forms/calculator_dialog.h"
#include "language/ui_text_table.h"
#include "reference/run_state.h"
#include "text/float_format.h"
#include "valuation/percentage_indicator.h"
#include "widgets/form_widgets.h"
#include "widgets/function_keys.h"
#include "widgets/label_link.h"
#include "widgets/message_box.h"
#include "widgets/integer_spin_box.h"

#include <QApplication>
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
    // Each value is an offset added to kBaseSharedWords by shared(), so it picks one line of that
    // section; the Russian literal passed with it goes to the same table lookup as the second
    // argument.
    kWordCompute = 0,
    kWordSet = 1,
    kWordExit = 2,
    kWordDomestic = 3,
    kWordKind = 4,
    kWordYears = 5,
    kWordCalculator = 6,
};

// Lines of the Гк dialog's section (base 294).
enum MileageLine : int {
    // Offsets added to kBaseMileage by ua(), each naming the caption it reads; the Russian literal
    // beside each call in build() is the text shown when Ukrainian is off.
    kLineRules = 0,        // "Использовать значения ..."
    kLineFact = 1,         // "Фактический пробег, км"
    kLineValue = 2,        // "Значение Гк"
    kLinePetrol = 3,       // "Бензин"
    kLineDiesel = 4,       // "Дизель"
    kLineModel = 5,        // "Марка, модель"
    kLineDisplacement = 6, // "Объем двигателя, куб. см"
    kLineSidecar = 7,      // "Мотоцикл с коляской?"
    kLineYes = 8,          // "ДА"
    kLineNo = 9,           // "Нет"
    kLineArm = 10,         // "Плечо (для грузовиков)"
    kLineShort = 11,       // "Короткое"
    kLineLong = 12,        // "Длинное"
    kLineBus = 13,         // "Категория автобуса"
    // Only the first of the five consecutive description lines is named: busCategoryChanged adds
    // category - 1, so category 1 reads offset 14 and category 5 reads offset 18.
    kLineBusText1 = 14,    // the five bus categories' descriptions, 14 ... 18
};

// Creates a radio button parented to parent, with its object name taken from the Latin-1 name;
// placing it in a layout or button group is left to the caller.
QRadioButton* radio(QWidget* parent, const char* name, const QString& text)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

// Same as radio() for a line edit: parented, named, and not yet in any layout.
QLineEdit* edit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

// Reads line kBaseSharedWords + n of the interface text table, with the UTF-8 Russian text as the
// lookup's second argument; used for the captions taken from the shared-words section.
QString MileageCorrectionDialog::shared(int n, const char* russian) const
{
    return m_reference.Texts.line(kBaseSharedWords + n, QString::fromUtf8(russian));
}

// The same lookup in this dialog's own section, which starts at kBaseMileage.
QString MileageCorrectionDialog::ua(int n, const char* russian) const
{
    return m_reference.Texts.line(kBaseMileage + n, QString::fromUtf8(russian));
}

// The order matters: build() creates every control, bindKeys() needs btnOk, the Ukrainian captions
// replace the Russian ones only when the run setting asks, and loadFromCase() runs last because it
// fills and computes on the finished controls.
MileageCorrectionDialog::MileageCorrectionDialog(CaseState& c, const ReferenceData& reference,
                                                 const RunSettings& settings, QWidget* parent)
    : QDialog(parent), m_case(c), m_reference(reference), m_settings(settings), m_ukr(settings.Ukr)
{
    setObjectName(QStringLiteral("frmGk"));
    setWindowTitle(QStringLiteral("Расчет значения Гк"));
    build();
    bindKeys();
    if (m_ukr) {
        applyUkrainianTexts();
    }
    loadFromCase();
}

void MileageCorrectionDialog::build()
{
    gbRules = new QGroupBox(QStringLiteral("Использовать значения ..."), this);
    gbRules->setObjectName(QStringLiteral("gbRules"));
    // In inputs(), a checked rbPolog means kRulesAppendix and any other state means
    // kRulesBulletin; loadFromCase checks one of the two from the vehicle's aiBulet.
    rbPolog = radio(gbRules, "rbPolog", QStringLiteral("\"Методики..\""));
    rbBullet = radio(gbRules, "rbBullet", QStringLiteral("Tarvelin.."));
    auto* rules = new QHBoxLayout(gbRules);
    rules->addWidget(rbPolog);
    rules->addWidget(rbBullet);
    rules->addStretch(1);

    lblKategoria = label(this, "lblKategoria", QStringLiteral("Категория ТС"));
    Kategoria = new QComboBox(this);
    Kategoria->setObjectName(QStringLiteral("Kategoria"));
    cbOtech = new QCheckBox(QStringLiteral("Отечественное ТС"), this);
    cbOtech->setObjectName(QStringLiteral("cbOtech"));
    lblMarkaMod = label(this, "lblMarkaMod", QStringLiteral("Марка, модель"));
    edtMarkaMod = edit(this, "edtMarkaMod");
    edtMarkaMod->setReadOnly(true);
    // The engine's fuel and displacement, the gross mass and the arm come with the vehicle and stay out of sight.
    rbBen = radio(this, "rbBen", QStringLiteral("Бензин"));
    rbDiesel = radio(this, "rbDiesel", QStringLiteral("Дизель"));
    edtObDv = edit(this, "edtObDv");
    sedtVes = new IntegerSpinBox(this);
    sedtVes->setObjectName(QStringLiteral("sedtVes"));
    sedtVes->setRange(0, 999999);
    gbPlecho = new QGroupBox(QStringLiteral("Плечо (для грузовиков)"), this);
    gbPlecho->setObjectName(QStringLiteral("gbPlecho"));
    rbPle1 = radio(gbPlecho, "rbPle1", QStringLiteral("Короткое"));
    rbPle2 = radio(gbPlecho, "rbPle2", QStringLiteral("Длинное"));
    auto* arm = new QHBoxLayout(gbPlecho);
    arm->addWidget(rbPle1);
    arm->addWidget(rbPle2);
    // rbBen and rbDiesel are the only radio buttons parented directly to the dialog; the group
    // keeps them exclusive as a pair.
    auto* fuel = new QButtonGroup(this);
    fuel->addButton(rbBen);
    fuel->addButton(rbDiesel);
    // Hidden does not mean unused: loadFromCase still sets fuel, displacement, mass and arm, and
    // the displacement text reaches the computation through inputs().
    for (QWidget* hidden : std::initializer_list<QWidget*>{rbBen, rbDiesel, edtObDv, sedtVes, gbPlecho}) {
        hidden->hide();
    }

    lblYear = label(this, "lblYear", QStringLiteral("Количество лет эксплуатации"));
    // Years and months come from the case's full service time and are shown disabled, so they can
    // only change through the case, not in this dialog.
    sedtYear = spin(this, "sedtYear", 1, 0, 200, 1);
    sedtYear->setEnabled(false);
    lblMonth = label(this, "lblMonth", QStringLiteral("Количество месяцев эксплуатации"));
    SedtMonth = spin(this, "SedtMonth", 3, 0, 11, 1);
    SedtMonth->setEnabled(false);
    lblFact = label(this, "lblFact", QStringLiteral("Фактический пробег, км"));
    // The actual mileage box; its focus-out is watched by eventFilter, which computes Гк when the
    // user moves on.
    sedtFact = spin(this, "sedtFact", 1, 0, 99999999, 200);
    lblNorm = label(this, "lblNorm", QStringLiteral("Нормативный (среднегодовой) пробег, км"));
    NorSSProbeg = edit(this, "NorSSProbeg");
    lblVes = label(this, "lblVes", QStringLiteral("Максимально допустимая полная масса, в тоннах"));
    // The gross mass box runs from 0.5 to 100 tonnes in steps of 0.25; loadFromCase falls back to
    // that 0.5 minimum when no mass is known.
    dopmassa = spin(this, "dopmassa", 2, 0.5, 100, 0.25);
    lblBus = label(this, "lblBus", QStringLiteral("Категория автобуса"));
    RxSpinEdit1 = new IntegerSpinBox(this);
    RxSpinEdit1->setObjectName(QStringLiteral("RxSpinEdit1"));
    // The range 1 to 5 matches the five bus-category description lines; loadFromCase clamps the
    // stored category into it.
    RxSpinEdit1->setRange(1, 5);
    Label3 = label(this, "Label3", QString());
    Label3->setWordWrap(true);
    // Reserves four text lines of height for the wrapped bus-category description.
    Label3->setMinimumHeight(Label3->fontMetrics().lineSpacing() * 4);
    gbMoto = new QGroupBox(QStringLiteral("Мотоцикл с коляской?"), this);
    gbMoto->setObjectName(QStringLiteral("gbMoto"));
    rbKo1 = radio(gbMoto, "rbKo1", QStringLiteral("ДА"));
    rbKo2 = radio(gbMoto, "rbKo2", QStringLiteral("Нет"));
    // "Нет" is the start state each time: loadFromCase does not touch the sidecar buttons.
    rbKo2->setChecked(true);
    auto* sidecar = new QHBoxLayout(gbMoto);
    sidecar->addWidget(rbKo1);
    sidecar->addWidget(rbKo2);
    lblAnnual = label(this, "lblAnnual", QStringLiteral("Фактический  среднегодовой пробег"));
    probegSRyear = edit(this, "probegSRyear");
    probegSRyear->setReadOnly(true);
    lblDeviation = label(this, "lblDeviation", QStringLiteral("Среднегодовой перепробег (недопробег)"));
    SrPereprobeg = edit(this, "SrPereprobeg");
    SrPereprobeg->setReadOnly(true);
    lblGk = label(this, "lblGk", QStringLiteral("Значение Гк"));
    sedtGk = spin(this, "sedtGk", 2, -100, 100, 0.2);

    auto* g = new QGridLayout;
    int row = 0;
    // Puts a label and its box in adjacent columns of the current row and links them; row is
    // captured by reference, so each caller advances it with ++row.
    auto pair = [&](QLabel* l, QWidget* box, int column) {
        g->addWidget(l, row, column);
        g->addWidget(box, row, column + 1);
        LabelLink::link(l, box);
    };
    pair(lblKategoria, Kategoria, 0);
    g->addWidget(cbOtech, row, 2, 1, 2);
    ++row;
    g->addWidget(lblMarkaMod, row, 0);
    g->addWidget(edtMarkaMod, row, 1, 1, 3);
    LabelLink::link(lblMarkaMod, edtMarkaMod);
    ++row;
    pair(lblYear, sedtYear, 0);
    pair(lblMonth, SedtMonth, 2);
    ++row;
    pair(lblFact, sedtFact, 0);
    pair(lblNorm, NorSSProbeg, 2);
    ++row;
    pair(lblVes, dopmassa, 0);
    pair(lblBus, RxSpinEdit1, 2);
    ++row;
    g->addWidget(gbMoto, row, 0, 1, 2, Qt::AlignTop);
    g->addWidget(Label3, row, 2, 1, 2);
    ++row;
    pair(lblAnnual, probegSRyear, 0);
    pair(lblDeviation, SrPereprobeg, 2);
    ++row;
    pair(lblGk, sedtGk, 0);
    // Columns 1 and 3, which hold the boxes, take any extra width; the label columns keep their
    // natural size.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    btnGk = button(this, "btnGk", QStringLiteral("Посчитать (F9)"));
    btnOk = button(this, "btnOk", QStringLiteral("Установить"));
    btnExit = button(this, "btnExit", QStringLiteral("Выйти"));
    btnCalk = button(this, "btnCalk", QStringLiteral("Калькулятор"));
    btnCalk->setToolTip(QStringLiteral("Калькулятор (F12)"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnCalk);
    bottom->addStretch(1);
    bottom->addWidget(btnGk);
    bottom->addWidget(btnOk);
    bottom->addWidget(btnExit);
    forms::tabOrder({sedtGk, btnCalk, btnGk, btnOk, btnExit});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbRules);
    layout->addLayout(g);
    layout->addStretch(1);
    layout->addLayout(bottom);

    // Connected after every control exists; both slots also fire while loadFromCase fills the
    // combo and the spin box, and loadFromCase calls them once more at its end.
    connect(Kategoria, &QComboBox::currentIndexChanged, this, &MileageCorrectionDialog::kindChanged);
    connect(RxSpinEdit1, &QSpinBox::valueChanged, this, &MileageCorrectionDialog::busCategoryChanged);
    // Each edit that parses updates m_norm at once; text that does not parse keeps the last good
    // value, and compute() parses the box again and rejects it.
    connect(NorSSProbeg, &QLineEdit::textChanged, this, [this](const QString& text) {
        long double km = 0;
        if (ParseReal(text, &km)) {
            m_norm = static_cast<double>(km);
        }
    });
    sedtFact->installEventFilter(this);
    // The button computes with messages on, the same as F9.
    connect(btnGk, &QPushButton::clicked, this, [this] { compute(); });
    connect(btnOk, &QPushButton::clicked, this, &MileageCorrectionDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCalk, &QPushButton::clicked, this, [this] { OpenCalculator(this, m_settings); });
}

void MileageCorrectionDialog::applyUkrainianTexts()
{
    // The window title and several labels are fixed Ukrainian literals; the remaining captions
    // come from the text table.
    setWindowTitle(QStringLiteral("Розрахунок значення Гк"));
    gbRules->setTitle(ua(kLineRules, "Использовать значения ..."));
    // rbBullet keeps the caption it got in build().
    rbPolog->setText(QStringLiteral("Методики.."));
    lblKategoria->setText(shared(kWordKind, "Категория ТС"));
    cbOtech->setText(shared(kWordDomestic, "Отечественное ТС"));
    lblMarkaMod->setText(ua(kLineModel, "Марка, модель"));
    rbBen->setText(ua(kLinePetrol, "Бензин"));
    rbDiesel->setText(ua(kLineDiesel, "Дизель"));
    gbPlecho->setTitle(ua(kLineArm, "Плечо (для грузовиков)"));
    rbPle1->setText(ua(kLineShort, "Короткое"));
    rbPle2->setText(ua(kLineLong, "Длинное"));
    lblYear->setText(shared(kWordYears, "Количество лет эксплуатации"));
    lblMonth->setText(QStringLiteral("Кількість місяців експлуатації"));
    lblFact->setText(ua(kLineFact, "Фактический пробег, км"));
    lblNorm->setText(QStringLiteral("Нормативний (середньорічний) пробіг, км"));
    lblVes->setText(QStringLiteral("Максимальна припустима повна маса, в тонах"));
    lblBus->setText(ua(kLineBus, "Категория автобуса"));
    gbMoto->setTitle(ua(kLineSidecar, "Мотоцикл с коляской?"));
    rbKo1->setText(ua(kLineYes, "ДА"));
    rbKo2->setText(ua(kLineNo, "Нет"));
    lblAnnual->setText(QStringLiteral("Фактичний середньорічний пробіг"));
    lblDeviation->setText(QStringLiteral("Середньорічний перепробіг (недопробіг)"));
    lblGk->setText(ua(kLineValue, "Значение Гк"));
    btnGk->setText(shared(kWordCompute, "Посчитать (F9)"));
    btnOk->setText(shared(kWordSet, "Установить"));
    btnExit->setText(shared(kWordExit, "Выйти"));
    // Only the calculator button's tooltip is translated; its text stays as build() set it.
    btnCalk->setToolTip(shared(kWordCalculator, "Калькулятор (F12)"));
}

void MileageCorrectionDialog::loadFromCase()
{
    const CaseState& c = m_case;
    const VehicleRecord& v = c.Vehicle;
    // m_loading stops eventFilter from computing while the boxes are being filled.
    m_loading = true;
    // The bulletin's tables for a vehicle taken from the bulletin, the methodology's otherwise.
    (v.aiBulet ? rbBullet : rbPolog)->setChecked(true);
    QStringList kinds = VehicleKindNames(m_ukr);
    // The case's extra kind name is appended after the standard names, so its index equals the
    // number of standard names.
    kinds << c.kat11.str();
    Kategoria->clear();
    Kategoria->addItems(kinds);
    // A stored kind outside the list leaves no selection (-1); inputs() then falls back to the
    // vehicle's aiKategoria.
    Kategoria->setCurrentIndex(v.aiKategoria >= 0 && v.aiKategoria < Kategoria->count() ? v.aiKategoria : -1);
    (v.aiDvigok == 1 ? rbDiesel : rbBen)->setChecked(true);
    // An aiOtech of 0 checks the domestic box; any other value clears it.
    cbOtech->setChecked(v.aiOtech == 0);
    edtMarkaMod->setText(v.aiMarka);
    edtObDv->setText(QString::number(v.aiV_dv));
    sedtYear->setValue(c.aiFullYear);
    SedtMonth->setValue(c.aiFullMonth);
    sedtVes->setValue(v.aiVes);
    (v.aiPlecho == 1 ? rbPle2 : rbPle1)->setChecked(true);
    sedtFact->setValue(c.Question.aiProbeg);
    // The appendix trucks go by gross mass: the one kept with the case, else the vehicle's.
    const double tonnes = c.Calc.MileageDopmassa > 0 ? c.Calc.MileageDopmassa : v.aiVes > 0 ? v.aiVes / 1000.0 : 0.5;
    // Example: with no stored mass and aiVes 3500, the box shows 3.5 tonnes; with neither known,
    // it shows 0.5.
    dopmassa->setValue(tonnes);
    RxSpinEdit1->setValue(std::clamp(c.Calc.MileageBusCategory, 1, 5));
    sedtGk->setValue(MileageBoxValue(c.Question.aiGk));
    probegSRyear->setText(c.Sources.AnnualMileageText);
    SrPereprobeg->setText(c.Sources.AnnualDeviationText);
    // A vehicle in its first year has no normative mileage yet.
    m_norm = c.aiFullYear < 1 ? 0 : static_cast<double>(static_cast<Extended>(c.BulletinNormMileage) * 1000);
    // The case keeps N in thousands of km: a stored 15 becomes m_norm 15000, which FormatReal
    // shows, and accept() divides by 1000 again.
    NorSSProbeg->setText(c.aiFullYear < 1 ? QStringLiteral("0") : FormatReal(m_norm));
    m_loading = false;
    // With loading over, the bus text, a silent computation and the kind-dependent enabling run on
    // the filled boxes; compute(false) shows no message while the dialog opens and leaves the
    // loaded Гк when it yields none.
    busCategoryChanged();
    compute(false);
    kindChanged();
}

void MileageCorrectionDialog::kindChanged()
{
    const int kind = Kategoria->currentIndex();
    // Only trucks, dump trucks, semi-trailers and kKindOwn use the mass and arm controls; every
    // other kind, including no selection, disables them.
    const bool massKinds = kind == kKindTruck || kind == kKindDumpTruck || kind == kKindSemiTrailer || kind == kKindOwn;
    for (QWidget* w : std::initializer_list<QWidget*>{lblVes, dopmassa, sedtVes, gbPlecho, rbPle1, rbPle2}) {
        w->setEnabled(massKinds);
    }
    // The bus category applies only to buses and the sidecar question only to kKindScooter.
    lblBus->setEnabled(kind == kKindBus);
    RxSpinEdit1->setEnabled(kind == kKindBus);
    gbMoto->setEnabled(kind == kKindScooter);
}

void MileageCorrectionDialog::busCategoryChanged()
{
    const int category = RxSpinEdit1->value();
    const QString russian = BusCategoryText(category);
    // Example: category 3 reads line kBaseMileage + 14 + 2; carriage returns in the table text
    // become newlines so the label breaks its lines there.
    const QString text = m_reference.Texts.line(int(kBaseMileage) + int(kLineBusText1) + category - 1, russian);
    Label3->setText(QString(text).replace(u'\r', u'\n'));
}

double MileageCorrectionDialog::years() const
{
    // The three getters return the boxes as they stand, whether or not compute() has run since the
    // last edit.
    return sedtYear->value();
}

double MileageCorrectionDialog::actualMileage() const
{
    return sedtFact->value();
}

double MileageCorrectionDialog::result() const
{
    return sedtGk->value();
}

MileageInputs MileageCorrectionDialog::inputs() const
{
    const CaseState& c = m_case;
    MileageInputs in;
    // Bundles every control's value for ComputeMileageCorrection; the bulletin mileage category
    // comes from the vehicle, not from a control.
    in.rules = rbPolog->isChecked() ? kRulesAppendix : kRulesBulletin;
    in.years = sedtYear->value();
    in.months = SedtMonth->value();
    in.actual = sedtFact->value();
    in.norm = m_norm;
    // With no kind selected (-1), the vehicle's stored category is used instead.
    in.kind = Kategoria->currentIndex() >= 0 ? Kategoria->currentIndex() : c.Vehicle.aiKategoria;
    in.domestic = cbOtech->isChecked();
    in.dopmassa = dopmassa->value();
    in.busCategory = RxSpinEdit1->value();
    in.mileageCategory = c.Vehicle.aiBulletinCategory;
    // The first-year rules hold while the vehicle is in its first year, whatever mark earlier dates left.
    in.underOneYear = c.Vehicle.aiUnderOneYear && c.aiFullYear < 1;
    in.model = edtMarkaMod->text();
    in.displacementText = edtObDv->text();
    return in;
}

bool MileageCorrectionDialog::compute(bool showMessages)
{
    long double typed = 0;
    // An unparsable normative mileage stops everything before the computation: the Гк box keeps
    // its value, and with showMessages false no box is shown and focus stays where it is.
    if (!ParseReal(NorSSProbeg->text(), &typed)) {
        if (showMessages) {
            MessageBoxes::notANumber(this);
            NorSSProbeg->setFocus();
        }
        return false;
    }
    m_norm = static_cast<double>(typed);
    const MileageResult r = ComputeMileageCorrection(inputs());
    // When the computation returns a different norm, m_norm and the box take it, so a typed N can
    // be replaced by the computed one.
    if (r.norm != static_cast<Extended>(m_norm)) {
        m_norm = static_cast<double>(r.norm);
        NorSSProbeg->setText(FormatReal(m_norm));
    }
    // Messages come only when asked: errorBox chooses an error box with its own caption, otherwise
    // a warning under the window title.
    if (showMessages && !r.message.isEmpty()) {
        if (r.errorBox) {
            MessageBoxes::error(this, MileageErrorCaption(), r.message);
        } else {
            MessageBoxes::warning(this, windowTitle(), r.message);
        }
        // Focus goes to the displacement box when the result asks for it, else to the normative
        // mileage box when that is asked.
        if (r.focusDisplacement) {
            edtObDv->setFocus();
        } else if (r.focusNorm) {
            NorSSProbeg->setFocus();
        }
    }
    // The deviation text is read whenever the annual mileage is present, so the computation has to
    // fill both together.
    if (r.annualMileage) {
        probegSRyear->setText(*r.annualMileage);
        SrPereprobeg->setText(*r.annualDeviation);
    }
    // Without a Гк the function returns false and the box is untouched, though N and the two
    // mileage texts may already have changed above.
    if (!r.gk) {
        return false;
    }
    sedtGk->setValue(MileageBoxValue(*r.gk));
    return true;
}

void MileageCorrectionDialog::accept()
{
    // accept() computes again with messages on, so edits made since the last computation are
    // checked before anything reaches the case.
    if (!compute()) {
        // Nothing to set: the computation stopped, and its message said why.
        return;
    }
    CaseState& c = m_case;
    // N goes back in thousands of km (15000 becomes 15) and as km into n_probeg; years, actual
    // mileage and Гк are not written here but read through the getters.
    c.BulletinNormMileage = static_cast<double>(static_cast<Extended>(m_norm) / 1000);
    c.Question.n_probeg = m_norm;
    c.Sources.AnnualMileageText = probegSRyear->text();
    c.Sources.AnnualDeviationText = SrPereprobeg->text();
    c.Calc.MileageDopmassa = dopmassa->value();
    c.Calc.MileageBusCategory = RxSpinEdit1->value();
    // Only after a successful computation does the dialog close with the accepted result.
    QDialog::accept();
}

void MileageCorrectionDialog::bindKeys()
{
    // F9 computes, F12 opens the calculator; Meta held changes nothing, with Shift, Ctrl or Alt they are other
    // keys.
    bindKey(this, Qt::Key_F9, Qt::MetaModifier, [this] { compute(); });
    bindKey(this, Qt::Key_F12, Qt::MetaModifier, [this] { OpenCalculator(this, m_settings); });
    bindAcceptKey(this, btnOk);
}

void MileageCorrectionDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter leaves the dialog only through its buttons (and Ctrl+Enter, which sets the value).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // A bare Return or Enter is dropped before QDialog's own handling, which could otherwise press
    // a default button; with Shift, Ctrl or Alt the key reaches QDialog.
    if (enter && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        return;
    }
    QDialog::keyPressEvent(event);
}

bool MileageCorrectionDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the actual mileage computes Гк; for the commands, which compute (or cancel) themselves, it waits.
    if (watched == sedtFact && event->type() == QEvent::FocusOut && !m_loading && isVisible()) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const QWidget* next = QApplication::focusWidget();
        const bool command = next == btnGk || next == btnOk || next == btnExit;
        // Only focus moved by Tab, Backtab, mouse or shortcut counts as leaving the box; other
        // reasons, such as switching windows, compute nothing.
        if (!command && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                         reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason)) {
            compute();
        }
    }
    // The filter never consumes the event: the box still handles its focus-out after any
    // computation.
    return QDialog::eventFilter(watched, event);
}

} // namespace qvx
