// The calculation window "Расчеты согласно вопросов": Сср by four formulas, С and Сдод, or the loss of
// commodity value, with every value stored in the case.
#include "valuation/forms/market_value_dialog.h"

#include "bulletin/bulletin_age.h"
#include "bulletin/forms/new_vehicles_dialog.h"
#include "bulletin/forms/currency_rates_dialog.h"
#include "bulletin/new_vehicles.h"
#include "bulletin/currency_rates.h"
#include "calculator/forms/calculator_dialog.h"
#include "language/ui_text_table.h"
#include "reference/run_state.h"
#include "text/dates.h"
#include "text/float_format.h"
#include "valuation/forms/sale_offers_dialog.h"
#include "valuation/forms/increase_decrease_dialog.h"
#include "valuation/forms/percentage_indicator_dialog.h"
#include "valuation/forms/mileage_correction_dialog.h"
#include "valuation/forms/reduction_coefficient_dialog.h"
#include "valuation/forms/used_price_analog_dialog.h"
#include "valuation/forms/new_price_analog_dialog.h"
#include "valuation/forms/replaced_parts_dialog.h"
#include "valuation/market_value.h"
#include "widgets/form_widgets.h"
#include "widgets/function_keys.h"
#include "widgets/label_link.h"
#include "widgets/message_box.h"
#include "widgets/modal_result.h"
#include "widgets/decimal_spin_box.h"
#include "widgets/integer_spin_box.h"
#include "widgets/caption_name.h"
#include "widgets/theme_colours.h"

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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace {

using forms::button;
using forms::label;

// "Выбор Цна" and "Вставить  Цна": the new-vehicle list over a copy of the case, so that the vehicle's own
// hand-over values and marks stay; the chosen price label and name go to the dialog that asked.
template <typename Dialog>
void ConnectNewVehicleList(Dialog& dialog, const CaseState& c, ReferenceData& reference, const RunSettings& settings)
{
    // The lambda keeps references to the dialog, the case, the reference data and the settings, so
    // all of them must outlive the dialog's exec. Only the price text and the name of a list
    // closed with kResultBulletinPrice come back from the copy.
    QObject::connect(&dialog, &Dialog::newVehiclesRequested, &dialog, [&dialog, &c, &reference, &settings] {
        CaseState browsing = c;
        NewVehiclesDialog list(browsing, reference, settings, &dialog);
        if (list.exec() == kResultBulletinPrice) {
            dialog.takeNewVehicle(browsing.Handover.NewVehiclePriceText, browsing.Handover.NewVehicleName);
        }
    });
}

// Ten lines, matched by the loop of ten in buildLossOfValueBox: line i is looked up as text-table
// entry 28+i, so the Russian rules take entries 28 to 37.
const char* const kRulesRussian[10] = {
    "\tСогласно п. 4.2.2 Методики товароведческой экспертизы и оценки колесных транспортных средств",
    "\tУТС транспортных средств не определяется в следующих случаях:",
    "а) срок эксплуатации легковых автомобилей производства стран СНГ превышает 5 лет, иностранного "
    "производства — 7 лет;",
    "б) транспортное средство эксплуатировалось в интенсивном режиме (такси, прокат, учебная езда и т.п.);",
    "в) срок эксплуатации грузовых автомобилей и автобусов превышает 3 года;",
    "г) транспортное средство подвергалось полной или частичной окраске;",
    "д) транспортное средство ранее получало повреждения в ДТП или имеет следы коррозии;",
    "е) кузов (рама) транспортного средства заменялся;",
    "ж) заменялись составные части, не требующие окраски;",
    "з) транспортное средство выдано бесплатно через органы социальной защиты населения."};

// Keyboard tracking makes valueChanged fire on each keystroke, so the calculation follows typing.
// The correction mode turns a value out of range into the nearest end when the box is left.
QDoubleSpinBox* spin(QWidget* parent, const char* name, const BoxFormat& format)
{
    auto* box = new DecimalSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(format.decimals);
    box->setRange(format.minimum, format.maximum);
    box->setSingleStep(format.step);
    box->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    box->setKeyboardTracking(true);
    box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    return box;
}

QLineEdit* edit(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The case value goes through SpinBoxValue with the box's decimals and range before setValue, so
// it is fitted to what the box can hold.
void setSpin(QDoubleSpinBox* box, double value)
{
    box->setValue(SpinBoxValue(value, box->decimals(), box->minimum(), box->maximum()));
}

// A command whose dialog returned OK is drawn as done.
void markDone(QPushButton* b)
{
    b->setProperty("done", true);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
}

} // namespace

// Passes the Russian text with index kBaseCalculation + n. The same n gives the same line, which
// is why ua(26, ...) serves both lblToIntro and btnBack's tooltip.
QString MarketValueDialog::ua(int n, const char* russian) const
{
    return m_reference.Texts.line(kBaseCalculation + n, QString::fromUtf8(russian));
}

// m_ukr is copied from the settings for the builders. The boxes are not filled here: activate, run
// on every show, loads them from the case.
MarketValueDialog::MarketValueDialog(CaseState& c, ReferenceData& reference, const RunSettings& settings,
                                     QWidget* parent)
    : QDialog(parent), m_case(c), m_reference(reference), m_settings(settings), m_ukr(settings.Ukr)
{
    setObjectName(QStringLiteral("frmRaschet"));
    setWindowTitle(QStringLiteral("Расчеты согласно вопросов"));
    build();
    bindKeys();
}

// The boxes are created first, and the signal connections come after the currency lists are
// filled. The Ukrainian captions replace the Russian ones last, once every widget they rename
// exists.
void MarketValueDialog::build()
{
    buildFormulaBox();
    buildMarketBox();
    buildLossOfValueBox();
    QHBoxLayout* nav = buildNavigation();

    // The bulletin's age at the valuation date, when its prices are more than a year older.
    lblBulletinAge = label(this, "lblBulletinAge", QString());
    // The warning stays hidden until activate sets a text that is not empty.
    lblBulletinAge->setWordWrap(true);
    {
        QPalette warning = lblBulletinAge->palette();
        warning.setColor(QPalette::WindowText, WarningColour(warning));
        lblBulletinAge->setPalette(warning);
    }
    lblBulletinAge->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblBulletinAge);
    layout->addWidget(GrFormula);
    layout->addWidget(gbMarket, 1);
    layout->addWidget(gbUts, 1);
    layout->addLayout(nav);

    // Adding the first item to an empty combo box makes it current and emits currentIndexChanged.
    // Filling before connectMarketBox keeps that from reaching the handler that writes aiValuta.
    cbValuta->addItems(CurrencyNames(m_ukr));
    cbValuta2->addItems(CurrencyNames(m_ukr));

    connectMarketBox();
    connectLossOfValueBox();
    connect(btnClose, &QPushButton::clicked, this, &MarketValueDialog::goToReport);
    connect(btnBack, &QPushButton::clicked, this, &MarketValueDialog::goToIntroduction);
    connect(btnCalc, &QPushButton::clicked, this, [this] { OpenCalculator(this, m_settings); });

    if (m_ukr) {
        applyUkrainianTexts();
    }
}

void MarketValueDialog::buildFormulaBox()
{
    // The formula choice.
    GrFormula = new QGroupBox(QStringLiteral("Формула расчета Сср"), this);
    GrFormula->setObjectName(QStringLiteral("GrFormula"));
    formulaButtons = new QButtonGroup(this);
    // Two by two, to keep the window low: the formulas of a used vehicle on the left, of a new one on the right.
    auto* formulaLayout = new QGridLayout(GrFormula);
    // The button id equals i, which is what idClicked passes to formulaChanged and what
    // checkedId() returns in StoreToCase. The cells go 0→(0,0), 1→(0,1), 2→(1,0), 3→(1,1).
    for (int i = 0; i < 4; ++i) {
        rbFormula[i] = new QRadioButton(FormulaCaption(i), GrFormula);
        rbFormula[i]->setObjectName(QStringLiteral("rbFormula%1").arg(i));
        formulaButtons->addButton(rbFormula[i], i);
        formulaLayout->addWidget(rbFormula[i], i / 2, i % 2);
    }
    connect(formulaButtons, &QButtonGroup::idClicked, this, &MarketValueDialog::formulaChanged);
}

void MarketValueDialog::buildMarketBox()
{
    // Market value.
    gbMarket = new QGroupBox(QStringLiteral("Расчет рыночной стоимости"), this);
    gbMarket->setObjectName(QStringLiteral("gbMarket"));
    // The rows stand in two halves side by side, so that the window fits a laptop screen: the prices, the
    // mileage and the coefficients on the left (columns 0 to 3), the amounts on the right (columns 5 to 8).
    auto* g = new QGridLayout(gbMarket);
    // Column 4 is an empty gap at least 12 pixels wide between the halves. The left half uses
    // columns 0–3 and the right half columns 5–8.
    constexpr int kRightHalf = 5;
    g->setColumnMinimumWidth(kRightHalf - 1, 12);
    int row = 0;
    int column = 0;
    // Without a second extra widget, the first one spans two columns, so a lone button reaches as
    // far as a currency box and button together. row and column are shared, so the right half
    // restarts them.
    auto addRow = [&](QLabel* l, QWidget* box, QWidget* extra = nullptr, QWidget* extra2 = nullptr) {
        g->addWidget(l, row, column);
        g->addWidget(box, row, column + 1);
        if (extra) {
            g->addWidget(extra, row, column + 2, 1, extra2 ? 1 : 2);
        }
        if (extra2) {
            g->addWidget(extra2, row, column + 3);
        }
        LabelLink::link(l, box);
        ++row;
    };

    edtPrice = spin(gbMarket, "edtPrice", box::kPrice);
    cbValuta = new QComboBox(gbMarket);
    cbValuta->setObjectName(QStringLiteral("cbValuta"));
    btnOffers = button(gbMarket, "btnOffers", tr("Предложения..."));
    btnOffers->setToolTip(tr("Цена по предложениям о продаже той же модели и года выпуска (Ctrl+F10)"));
    addRow(label(gbMarket, "lblPrice", QStringLiteral("Сд")), edtPrice, cbValuta, btnOffers);

    edtNewPrice = spin(gbMarket, "edtNewPrice", box::kPrice);
    cbValuta2 = new QComboBox(gbMarket);
    cbValuta2->setObjectName(QStringLiteral("cbValuta2"));
    btnInsertNewPrice = button(gbMarket, "btnInsertNewPrice", QStringLiteral("Вставить Цн"));
    addRow(label(gbMarket, "lblNewPrice", QStringLiteral("Цн")), edtNewPrice, cbValuta2, btnInsertNewPrice);

    lblExpl = label(gbMarket, "lblExpl", tr("Срок эксплуатации, лет"));
    sedtExpl = spin(gbMarket, "sedtExpl", box::kServiceYears);
    lblMonths = label(gbMarket, "lblMonths", tr("Срок эксплуатации в месяцах"));
    sedtMonths = new IntegerSpinBox(gbMarket);
    sedtMonths->setObjectName(QStringLiteral("sedtMonths"));
    sedtMonths->setRange(1, 11);
    // These four widgets stay hidden. sedtExpl still gets values through setSpin and is watched by
    // the event filter, so its focus-out still reaches leaveServiceYears.
    for (QWidget* hidden : {static_cast<QWidget*>(lblExpl), static_cast<QWidget*>(sedtExpl),
                            static_cast<QWidget*>(lblMonths), static_cast<QWidget*>(sedtMonths)}) {
        hidden->hide();
    }

    edtProbeg = edit(gbMarket, "edtProbeg");
    cb6znakov = new QCheckBox(tr("Шестизначный/пятизначный счетчик"), gbMarket);
    cb6znakov->setObjectName(QStringLiteral("cb6znakov"));
    addRow(label(gbMarket, "lblProbeg", ua(6, "Пробег принятый, км")), edtProbeg, cb6znakov);
    Edit3 = edit(gbMarket, "Edit3");
    addRow(label(gbMarket, "lblOdometer", ua(7, "Показания одометра км.")), Edit3);
    edtNormProbeg = edit(gbMarket, "edtNormProbeg");
    addRow(label(gbMarket, "lblNormProbeg", ua(8, "Нормативный пробег, км")), edtNormProbeg);

    sedtG1 = spin(gbMarket, "sedtG1", box::kPercentageIndicator);
    btnSetG = button(gbMarket, "btnSetG", ua(10, "Расчет Г (F8) .."));
    lblG1 = label(gbMarket, "lblG1", ua(9, "Г, %"));
    addRow(lblG1, sedtG1, btnSetG);
    edtGk = edit(gbMarket, "edtGk");
    btnSetGk = button(gbMarket, "btnSetGk", ua(12, "Расчет Гк (F9) .."));
    addRow(label(gbMarket, "lblGk", ua(11, "Гк, %")), edtGk, btnSetGk);
    edtKpr = spin(gbMarket, "edtKpr", box::kReductionCoefficient);
    btnSetKz = button(gbMarket, "btnSetKz", ua(14, "Вставка Кз"));
    lblKpr = label(gbMarket, "lblKpr", ua(13, "Кз"));
    addRow(lblKpr, edtKpr, btnSetKz);
    // The left half has 8 rows and the right half 9. The results below therefore start at row
    // max(9, 8) = 9.
    const int leftRows = row;
    row = 0;
    column = kRightHalf;
    edtBazM = edit(gbMarket, "edtBazM");
    edtBazM->setMaxLength(30);
    lblBazM = label(gbMarket, "lblBazM", ua(15, "Базовая модель"));
    addRow(lblBazM, edtBazM);
    edtMzbu = edit(gbMarket, "edtMzbu");
    btnCustoms = button(gbMarket, "btnCustoms", tr("Расчет растаможки.."));
    btnCustoms->setToolTip(tr("Расчет стоимостного эквивлента установленных государством таможенных "
                              "платежей (для физических лиц)\n(F11)"));
    // The mark stays hidden and outside the grid. Its checked and enabled state still feed
    // aiMarked through leaveServiceYears and StoreToCase.
    cb10Y =
        new QCheckBox(tr("Пометка в исследовании о том, что М = 0 \nиз-за того, что срок экспл. ТС>8 лет"), gbMarket);
    cb10Y->setObjectName(QStringLiteral("cb10Y"));
    cb10Y->hide();
    addRow(label(gbMarket, "lblMzbu", ua(16, "М, грн")), edtMzbu, btnCustoms);
    edtDs = edit(gbMarket, "edtDs");
    btnSetDs = button(gbMarket, "btnSetDs", ua(18, "Вставка Дз.."));
    addRow(label(gbMarket, "lblDs", ua(17, "Дз, %")), edtDs, btnSetDs);
    edtSv1 = edit(gbMarket, "edtSv1");
    btnSv1 = button(gbMarket, "btnSv1", QStringLiteral("Св1.."));
    btnSv1->setToolTip(QStringLiteral("Посчитать Св1"));
    addRow(label(gbMarket, "lblSv1", ua(19, "Св1, грн")), edtSv1, btnSv1);
    edtSv2 = edit(gbMarket, "edtSv2");
    edtSv2->setReadOnly(true);
    addRow(label(gbMarket, "lblSv2", ua(20, "Св2, грн")), edtSv2);
    edtSvr = edit(gbMarket, "edtSvr");
    addRow(label(gbMarket, "lblSvr", ua(21, "Свр, грн")), edtSvr);
    EdtUTS = edit(gbMarket, "EdtUTS");
    addRow(label(gbMarket, "lblUTS", ua(22, "ВТВ, грн")), EdtUTS);
    edtSdop = edit(gbMarket, "edtSdop");
    // Сдод follows Св1, Свр and ВТВ: one value, the one the conclusion prints.
    edtSdop->setReadOnly(true);
    edtSdop->setToolTip(tr("Сдод = Св1 - (Свр + ВТВ)"));
    addRow(label(gbMarket, "lblSdop", ua(23, "Сдод, грн")), edtSdop);
    sedtK = spin(gbMarket, "sedtK", box::kMarketCoefficient);
    sedtK->setToolTip(tr("Коэффициент рынка региона принимает одно из трёх значений (0.97, 1, 1.03)"));
    btnRates = button(gbMarket, "btnRates", ua(25, "Курсы валют.."));
    addRow(label(gbMarket, "lblK", ua(24, "К")), sedtK, btnRates);
    // The two results under both halves, across the whole width.
    row = std::max(row, leftRows);
    lblSostras = label(gbMarket, "lblSostras", QString());
    lblSost = label(gbMarket, "lblSost", QString());
    for (QLabel* l : {lblSostras, lblSost}) {
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Spanning kRightHalf + 4 = 9 columns covers columns 0–8, both halves and the gap.
        g->addWidget(l, row++, 0, 1, kRightHalf + 4);
    }
}

void MarketValueDialog::buildLossOfValueBox()
{
    // Loss of commodity value.
    gbUts = new QGroupBox(ua(2, "Расчет утери товарной стоимости"), this);
    gbUts->setObjectName(QStringLiteral("gbUts"));
    auto* u = new QGridLayout(gbUts);
    int urow = 0;
    auto addUts = [&](QLabel* l, QWidget* box) {
        u->addWidget(l, urow, 0);
        u->addWidget(box, urow, 1);
        LabelLink::link(l, box);
        ++urow;
    };
    SedtOsta = spin(gbUts, "SedtOsta", box::kLossAmount);
    addUts(label(gbUts, "lblOsta", ua(38, "С, рыночная стоимость, грн")), SedtOsta);
    sedtSrok = new IntegerSpinBox(gbUts);
    sedtSrok->setObjectName(QStringLiteral("sedtSrok"));
    // The months box is an integer box, so the BoxFormat limits are cut to int.
    sedtSrok->setRange(static_cast<int>(box::kLossMonths.minimum), static_cast<int>(box::kLossMonths.maximum));
    addUts(label(gbUts, "lblSrok", tr("Срок эксплуатации в месяцах")), sedtSrok);
    lblSrokSource = label(gbUts, "lblSrokSource", QString());
    lblSrokSource->setWordWrap(true);
    // The months' source spans both columns and is written by showMonthsSource after every
    // loss-of-value refresh.
    u->addWidget(lblSrokSource, urow++, 0, 1, 2);
    sedtVRem = spin(gbUts, "sedtVRem", box::kLossAmount);
    addUts(label(gbUts, "lblVRem", ua(39, "Свр, стоимость восстановительного ремонта, грн")), sedtVRem);
    sedtRemRa = spin(gbUts, "sedtRemRa", box::kLossAmount);
    addUts(label(gbUts, "lblRemRa", ua(40, "Ср, стоимость ремонтных работ, грн")), sedtRemRa);
    sedtDeta = spin(gbUts, "sedtDeta", box::kLossAmount);
    addUts(label(gbUts, "lblDeta", ua(41, "Сд·(1-Итс/100), стоимость заменяемых деталей с износом, грн")), sedtDeta);
    sedtMate = spin(gbUts, "sedtMate", box::kLossAmount);
    addUts(label(gbUts, "lblMate", ua(42, "См, стоимость новых материалов, грн")), sedtMate);
    lblAAA = label(gbUts, "lblAAA", QString());
    lblBBB = label(gbUts, "lblBBB", QString());
    lblXXX = label(gbUts, "lblXXX", QString());
    u->addWidget(label(gbUts, "lblA", QStringLiteral("A = Свр/С")), urow, 0);
    u->addWidget(lblAAA, urow++, 1);
    // The wear of the parts is Итс in the Russian methodology, Зтс in the Ukrainian one.
    u->addWidget(
        label(gbUts, "lblB",
              m_ukr ? QStringLiteral("B = Ср/(Сд·(1-Зтс/100)+См)") : QStringLiteral("B = Ср/(Сд·(1-Итс/100)+См)")),
        urow, 0);
    u->addWidget(lblBBB, urow++, 1);
    u->addWidget(label(gbUts, "lblX", QStringLiteral("Х")), urow, 0);
    u->addWidget(lblXXX, urow++, 1);
    lblUTSResult = label(gbUts, "lblUTSResult", QString());
    lblUTSResult->setWordWrap(true);
    lblUTSResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    u->addWidget(lblUTSResult, urow++, 0, 1, 2);
    memRules = new QPlainTextEdit(gbUts);
    memRules->setObjectName(QStringLiteral("memRules"));
    memRules->setReadOnly(true);
    memRules->setTabChangesFocus(true);
    QStringList rules;
    // With the Ukrainian table each line may differ, but there are always ten, joined by line
    // breaks.
    for (int i = 0; i < 10; ++i) {
        rules << ua(28 + i, kRulesRussian[i]);
    }
    memRules->setPlainText(rules.join(u'\n'));
    u->addWidget(memRules, urow++, 0, 1, 2);
}

QHBoxLayout* MarketValueDialog::buildNavigation()
{
    // Navigation.
    lblToReport = label(this, "lblToReport", tr("К построению отчета"));
    lblToIntro = label(this, "lblToIntro", ua(26, "К вводной части"));
    for (QLabel* l : {lblToReport, lblToIntro}) {
        // The links take focus only by click. A double click or Space reaches them through
        // eventFilter, and Enter through keyPressEvent.
        l->setFocusPolicy(Qt::ClickFocus);
        l->setCursor(Qt::PointingHandCursor);
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        l->installEventFilter(this);
    }
    btnBack = button(this, "btnBack", QStringLiteral("<<"));
    btnBack->setToolTip(ua(26, "К вводной части"));
    btnClose = button(this, "btnClose", QStringLiteral(">>"));
    btnClose->setToolTip(ua(27, "Закрыть окно (Esc)"));
    // The arrows are announced by what they do.
    CaptionName::nameAfterHint(btnBack);
    CaptionName::nameAfterHint(btnClose);
    btnCalc = button(this, "btnCalc", QStringLiteral("Калькулятор"));
    btnCalc->setToolTip(QStringLiteral("Калькулятор (F12)"));

    auto* nav = new QHBoxLayout;
    nav->addWidget(btnBack);
    nav->addWidget(lblToIntro);
    nav->addStretch(1);
    nav->addWidget(btnCalc);
    nav->addStretch(1);
    nav->addWidget(lblToReport);
    nav->addWidget(btnClose);
    forms::tabOrder({btnBack, btnCalc, btnClose});
    return nav;
}

void MarketValueDialog::connectMarketBox()
{
    // Changes that the case follows at once (connected after the lists are filled).
    connect(edtPrice, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_loading && m_case.Question.aiForm == kFormulaUsedPrice) {
            // A price typed over the offers' is the appraiser's own.
            if (m_case.Offers.priceTaken && v != m_case.Question.aiPrice) {
                m_case.Offers.priceTaken = false;
            }
            m_case.Question.aiPrice = v;
            m_case.Calc.UsedPrice = v;
        }
        RefreshCalculation();
    });
    connect(edtNewPrice, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_loading) {
            m_case.Vehicle.aiNewPrice = v;
        }
        RefreshCalculation();
    });
    // i >= 0 skips the -1 a cleared combo box reports. The currency of the used price follows only
    // under formula 0, like the price.
    connect(cbValuta, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_loading && i >= 0) {
            if (m_case.Offers.priceTaken && i != m_case.Question.aiValuta) {
                m_case.Offers.priceTaken = false;
            }
            m_case.Question.aiValuta = i;
            if (m_case.Question.aiForm == kFormulaUsedPrice) {
                m_case.Calc.UsedPriceCurrency = i;
            }
        }
        RefreshCalculation();
    });
    connect(cbValuta2, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_loading && i >= 0) {
            m_case.Question.aiValuta2 = i;
        }
        RefreshCalculation();
    });
    connect(sedtG1, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_loading) {
            m_case.Question.aiGodn = v;
        }
        RefreshCalculation();
    });
    connect(edtKpr, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_loading) {
            m_case.Question.aiKpr = v;
        }
        RefreshCalculation();
    });
    connect(sedtK, &QDoubleSpinBox::valueChanged, this, &MarketValueDialog::marketCoefficientChanged);
    // The base model is stored only when editing finishes, not on each keystroke.
    connect(edtBazM, &QLineEdit::editingFinished, this, [this] { m_case.Question.aiBaz = edtBazM->text(); });
    connect(cb6znakov, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading) {
            m_case.Question.aiSixDigitOdometer = on;
        }
    });
    // textEdited fires only on the user's typing, not on setText. The load and the copy from Edit3
    // into edtProbeg therefore never run mileageChanged again.
    connect(edtProbeg, &QLineEdit::textEdited, this, [this] { mileageChanged(edtProbeg); });
    connect(Edit3, &QLineEdit::textEdited, this, [this] { mileageChanged(Edit3); });
    // The odometer reading as typed is what the conclusion compares with the accepted mileage.
    connect(Edit3, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_loading) {
            m_case.Sources.OdometerReadingText = text.trimmed();
        }
    });
    // These boxes and sedtExpl are checked and stored when they lose focus; see eventFilter.
    for (QLineEdit* box : {edtProbeg, Edit3, edtNormProbeg, edtGk, edtMzbu, edtDs, edtSv1, edtSvr, EdtUTS}) {
        box->installEventFilter(this);
    }
    sedtExpl->installEventFilter(this);
    connect(btnCustoms, &QPushButton::clicked, this, &MarketValueDialog::showCustomsMessage);
    connect(btnSv1, &QPushButton::clicked, this, &MarketValueDialog::calculateSv1);
    connect(btnSetG, &QPushButton::clicked, this, &MarketValueDialog::openPercentageDialog);
    connect(btnSetGk, &QPushButton::clicked, this, &MarketValueDialog::openMileageDialog);
    connect(btnSetKz, &QPushButton::clicked, this, &MarketValueDialog::openReductionDialog);
    connect(btnSetDs, &QPushButton::clicked, this, &MarketValueDialog::openIncreaseDialog);
    connect(btnRates, &QPushButton::clicked, this, &MarketValueDialog::openRatesDialog);
    connect(btnInsertNewPrice, &QPushButton::clicked, this, &MarketValueDialog::insertNewPrice);
}

void MarketValueDialog::connectLossOfValueBox()
{
    // Each change in the loss-of-value group recomputes it and writes all of its values to the
    // case.
    for (QDoubleSpinBox* box : {SedtOsta, sedtVRem, sedtRemRa, sedtDeta, sedtMate}) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { RefreshLossOfValue(); });
    }
    connect(sedtSrok, &QSpinBox::valueChanged, this, [this] { RefreshLossOfValue(); });
}

void MarketValueDialog::applyUkrainianTexts()
{
    setWindowTitle(ua(0, "Расчеты согласно вопросов"));
    gbMarket->setTitle(ua(1, "Расчет рыночной стоимости"));
    GrFormula->setTitle(ua(3, "Формула расчета Сср"));
}

// ParseReal reads into a long double. Text that does not parse gives no value, and every caller
// falls back to the case's own value.
std::optional<double> MarketValueDialog::numberIn(const QLineEdit* box) const
{
    long double v = 0;
    if (!ParseReal(box->text(), &v)) {
        return std::nullopt;
    }
    return static_cast<double>(v);
}

// Showing the message takes focus from the box, and the box then sends another FocusOut. m_inLeave
// keeps that from raising a second message. The zero-delay timer returns focus after the message
// box has closed.
void MarketValueDialog::failNumber(QLineEdit* box, QLineEdit* focusTo)
{
    if (m_inLeave) {
        return;
    }
    m_inLeave = true;
    MessageBoxes::notANumber(this);
    QLineEdit* target = focusTo ? focusTo : box;
    QTimer::singleShot(0, target, [target] { target->setFocus(Qt::OtherFocusReason); });
    m_inLeave = false;
}

// Runs on each keystroke. Text that is not an integer after trimming, such as "12 000" or an empty
// box, warns at once and sends focus to edtProbeg. A reading typed in Edit3 is copied to the
// accepted mileage.
void MarketValueDialog::mileageChanged(QLineEdit* box)
{
    if (m_loading) {
        return;
    }
    bool ok = false;
    const int km = box->text().trimmed().toInt(&ok);
    if (!ok) {
        failNumber(box, edtProbeg);
        return;
    }
    m_case.Question.aiProbeg = km;
    if (box == Edit3) {
        edtProbeg->setText(Edit3->text().trimmed());
    }
}

// Returns false, after the message, when the box does not read as a number. This is what stops
// CommitPendingEdits. The two mileage boxes take integers only, and every other box takes a real.
bool MarketValueDialog::leaveNumberBox(QLineEdit* box)
{
    QuestionRecord& v = m_case.Question;
    if (box == edtProbeg || box == Edit3) {
        bool ok = false;
        const int km = box->text().trimmed().toInt(&ok);
        if (!ok) {
            failNumber(box, edtProbeg);
            return false;
        }
        v.aiProbeg = km;
        return true;
    }
    const std::optional<double> number = numberIn(box);
    if (!number) {
        // A bad norm mileage sends focus to edtProbeg; the other boxes keep focus themselves.
        failNumber(box, box == edtNormProbeg ? edtProbeg : nullptr);
        return false;
    }
    if (box == edtNormProbeg) {
        // Half-even rounding makes 12345.5 give 12346 and 12344.5 give 12344.
        v.B_Probeg = static_cast<double>(roundHalfEven(*number));
    } else if (box == edtGk) {
        v.aiGk = *number;
    } else if (box == edtMzbu) {
        v.aiMzbu = *number;
        // A zero M enables the mark when CustomsFreeMarkAllowed holds for aiExpl. A nonzero M
        // leaves the mark as it was; only leaveServiceYears disables it.
        if (*number == 0 && CustomsFreeMarkAllowed(v.aiExpl)) {
            cb10Y->setEnabled(true);
        }
    } else if (box == edtDs) {
        v.aiDs = *number;
    } else if (box == edtSv1 || box == edtSvr || box == EdtUTS) {
        (box == edtSv1 ? v.aiSv1 : box == edtSvr ? v.aiSvr : v.aiUTS) = *number;
        ComputeSdod();
        return true;
    }
    RefreshCalculation();
    return true;
}

// The service years come from c.aiFullYear, not from the hidden box. The mark is unchecked and
// disabled whenever CustomsFreeMarkAllowed fails, and aiMarked then follows the box.
bool MarketValueDialog::leaveServiceYears()
{
    CaseState& c = m_case;
    c.Question.aiExpl = c.aiFullYear;
    if (CustomsFreeMarkAllowed(c.Question.aiExpl)) {
        cb10Y->setEnabled(true);
    } else {
        cb10Y->setChecked(false);
        cb10Y->setEnabled(false);
    }
    c.Question.aiMarked = cb10Y->isChecked();
    return true;
}

// Stops at the first box that fails, so the boxes after it keep their previous case values. The
// base model and K are stored in any case. Edit3 is left out because edtProbeg carries the same
// mileage.
bool MarketValueDialog::CommitPendingEdits()
{
    bool ok = leaveServiceYears();
    for (QLineEdit* box : {edtProbeg, edtGk, edtMzbu, edtDs, edtSv1, edtSvr, EdtUTS, edtNormProbeg}) {
        if (!leaveNumberBox(box)) {
            ok = false;
            break;
        }
    }
    m_case.Question.aiBaz = edtBazM->text();
    m_case.Question.aiKr = sedtK->value();
    return ok;
}

// Builds the inputs from the boxes as shown, so the results follow typing before any box is left.
// The formula is clamped to 0–3, so an aiForm of 7 counts as 3.
MarketValueInputs MarketValueDialog::shownInputs() const
{
    const CaseState& c = m_case;
    const QuestionRecord& v = c.Question;
    MarketValueInputs in;
    SsrInputs& s = in.ssr;
    s.formula = std::clamp(v.aiForm, 0, 3);
    switch (s.formula) {
    case kFormulaNewPrice:
        s.newPrice = ToHryvnias(edtNewPrice->value(), cbValuta2->currentIndex(), c.CurrencyRates);
        break;
    case kFormulaAnalogUsed:
        s.usedPrice = c.Calc.AnalogDerivedPrice;
        break;
    case kFormulaAnalogNew:
        s.newPrice = c.Calc.AnalogDerivedNewPrice;
        break;
    default:
        s.usedPrice = ToHryvnias(edtPrice->value(), cbValuta->currentIndex(), c.CurrencyRates);
        break;
    }
    s.g = sedtG1->value();
    // A Кз of 0 counts as 1, as LoadFromCase shows it.
    s.kz = edtKpr->value() == 0 ? 1 : edtKpr->value();
    s.k = sedtK->value();
    // The plain boxes as their leave handlers will store them; one that does not read keeps the case's value.
    s.m = numberIn(edtMzbu).value_or(v.aiMzbu);
    in.gk = numberIn(edtGk).value_or(v.aiGk);
    in.ds = numberIn(edtDs).value_or(v.aiDs);
    in.sv1 = numberIn(edtSv1).value_or(v.aiSv1);
    in.svr = numberIn(edtSvr).value_or(v.aiSvr);
    in.vtv = numberIn(EdtUTS).value_or(v.aiUTS);
    return in;
}

// Skipped while loading, because half-filled boxes would give wrong figures. The callers refresh
// once the load is done.
void MarketValueDialog::RefreshCalculation()
{
    if (m_loading) {
        return;
    }
    const MarketValueResult value = ValueMarket(shownInputs());
    lblSostras->setText(value.ssrLabel);
    lblSost->setText(value.cLabel);
    edtSdop->setText(Fixed2(value.sdod));
}

void MarketValueDialog::ComputeSdod()
{
    RefreshCalculation();
}

// Unlike the market group, the loss-of-value group writes its values to the case here, on each
// change, not only in StoreToCase.
void MarketValueDialog::RefreshLossOfValue()
{
    if (m_loading) {
        return;
    }
    const LossOfValueInputs in{SedtOsta->value(), sedtVRem->value(), sedtRemRa->value(),
                               sedtDeta->value(), sedtMate->value(), static_cast<Extended>(sedtSrok->value())};
    const LossOfValueResult r = LossOfValue(in);
    lblAAA->setText(RatioText(r.a));
    lblBBB->setText(RatioText(r.b));
    lblXXX->setText(FormatFixed(r.x, 3) + QStringLiteral(" %"));
    lblUTSResult->setText(LossOfValueLabel(in, r));

    QuestionRecord& v = m_case.Question;
    v.aiUTSSo = SedtOsta->value();
    // Only a change of the box types the months; the months the vehicle's dates give are not typed, so the case
    // keeps following the dates.
    if (sedtSrok->value() != MonthsInServiceOf(m_case).months) {
        const std::optional<int> byDates = MonthsInServiceByDates(m_case);
        v.aiUTSme = byDates && sedtSrok->value() == *byDates ? 0 : sedtSrok->value();
    }
    showMonthsSource();
    v.aiUTSVR = sedtVRem->value();
    v.aiUTSRR = sedtRemRa->value();
    v.aiUTSDE = sedtDeta->value();
    v.aiUTSMa = sedtMate->value();
}

void MarketValueDialog::showMonthsSource()
{
    const MonthsInService m = MonthsInServiceOf(m_case);
    const std::optional<int> byDates = MonthsInServiceByDates(m_case);
    const QuestionRecord& v = m_case.Question;
    // A production date that is not positive falls back to the registration date.
    const QString made = FormatDate(v.aiDateMade > 0 ? v.aiDateMade : v.aiDateReg);
    const QString valued = FormatDate(m_case.Sources.ValuationDate);
    QString text;
    bool warn = false;
    switch (m.source) {
    case MonthsSource::Dates:
        text = tr("По датам ТС: с %1 по дату оценки %2.").arg(made, valued);
        // A vehicle valued on the day it was made is more likely a date not yet set.
        warn = m.months == 0;
        if (warn) {
            text += u' ' + tr("0 месяцев: проверьте даты изготовления и оценки.");
        }
        break;
    case MonthsSource::Typed:
        text = byDates ? tr("Введено вручную; по датам ТС %1 мес.").arg(*byDates) : tr("Введено вручную.");
        break;
    case MonthsSource::None:
        text = tr("Даты ТС не указаны: введите срок или укажите даты в данных ТС.");
        warn = true;
        break;
    }
    lblSrokSource->setText(text);
    QPalette palette = lblSrokSource->palette();
    // The palette is set on every refresh, so a label that warned before goes back to the dialog's
    // own text colour.
    palette.setColor(QPalette::WindowText, warn ? WarningColour(palette) : this->palette().color(QPalette::WindowText));
    lblSrokSource->setPalette(palette);
}

// m_loading keeps every change handler from writing back and every refresh from running while the
// boxes are filled. Indices are clamped to 0–3. RefreshLossOfValue at the end writes the
// loss-of-value fields to the case again. Callers run RefreshCalculation themselves.
void MarketValueDialog::LoadFromCase()
{
    CaseState& c = m_case;
    QuestionRecord& v = c.Question;
    m_loading = true;
    formulaButtons->button(std::clamp(v.aiForm, 0, 3))->setChecked(true);
    setSpin(edtPrice, v.aiPrice);
    cbValuta->setCurrentIndex(std::clamp(v.aiValuta, 0, 3));
    setSpin(edtNewPrice, c.Vehicle.aiNewPrice);
    cbValuta2->setCurrentIndex(std::clamp(v.aiValuta2, 0, 3));
    setSpin(sedtExpl, v.aiExpl);
    edtNormProbeg->setText(FormatReal(v.B_Probeg));
    setSpin(sedtG1, static_cast<double>(PercentageIndicatorOf(v)));
    edtGk->setText(FormatReal(v.aiGk));
    setSpin(edtKpr, v.aiKpr);
    // A Кз of 0 shows as 1, but only in the box: the handler is muted, so the case keeps 0 until
    // StoreToCase reads the box.
    if (edtKpr->value() == 0) {
        edtKpr->setValue(1);
    }
    edtBazM->setText(v.aiBaz);
    // A long name shows its start (the make), also while the box is disabled and cannot be scrolled.
    edtBazM->setCursorPosition(0);
    edtMzbu->setText(FormatReal(v.aiMzbu));
    cb10Y->setChecked(v.aiMarked);
    edtDs->setText(FormatReal(v.aiDs));
    edtSv1->setText(FormatReal(v.aiSv1));
    edtSvr->setText(FormatReal(v.aiSvr));
    EdtUTS->setText(FormatReal(v.aiUTS));
    // Сдод is shown from the stored values here, before any refresh recomputes it from the boxes.
    edtSdop->setText(Fixed2(RoundToKopecks(AdditionalAmount(v.aiSv1, v.aiSvr, v.aiUTS))));
    sedtK->setValue(QuantizeMarketCoefficient(v.aiKr));
    edtProbeg->setText(QString::number(v.aiProbeg));
    // The reading typed for this case; a case without one (an older file) shows the accepted mileage.
    const QString reading = c.Sources.OdometerReadingText;
    Edit3->setText(reading.isEmpty() ? QString::number(v.aiProbeg) : reading);
    cb6znakov->setChecked(v.aiSixDigitOdometer);
    setSpin(SedtOsta, v.aiUTSSo);
    sedtSrok->setValue(MonthsInServiceOf(c).months);
    setSpin(sedtVRem, v.aiUTSVR);
    setSpin(sedtRemRa, v.aiUTSRR);
    setSpin(sedtDeta, v.aiUTSDE);
    setSpin(sedtMate, v.aiUTSMa);
    m_loading = false;
    RefreshLossOfValue();
}

// aiPrice and aiValuta follow the formula. The analog formulas always store currency 0. A
// checkedId() of -1, with no formula checked, stores formula 0. A mileage that does not read keeps
// the case's value, and aiZnach is always reset to 0.
void MarketValueDialog::StoreToCase()
{
    CaseState& c = m_case;
    QuestionRecord& v = c.Question;
    v.aiForm = std::max(0, formulaButtons->checkedId());
    switch (v.aiForm) {
    case kFormulaNewPrice:
        v.aiPrice = edtNewPrice->value();
        v.aiValuta = cbValuta2->currentIndex();
        break;
    case kFormulaAnalogUsed:
        v.aiPrice = m_case.Calc.AnalogDerivedPrice;
        v.aiValuta = 0;
        break;
    case kFormulaAnalogNew:
        v.aiPrice = m_case.Calc.AnalogDerivedNewPrice;
        v.aiValuta = 0;
        break;
    default:
        v.aiPrice = edtPrice->value();
        v.aiValuta = cbValuta->currentIndex();
        break;
    }
    c.Vehicle.aiNewPrice = edtNewPrice->value();
    v.aiValuta2 = cbValuta2->currentIndex();
    v.aiExpl = c.aiFullYear;
    bool ok = false;
    const int km = edtProbeg->text().trimmed().toInt(&ok);
    if (ok) {
        v.aiProbeg = km;
    }
    v.aiGodn = sedtG1->value();
    v.aiGk = numberIn(edtGk).value_or(v.aiGk);
    v.aiKpr = edtKpr->value();
    v.aiBaz = edtBazM->text();
    v.aiMzbu = numberIn(edtMzbu).value_or(v.aiMzbu);
    v.aiMarked = cb10Y->isChecked();
    v.aiDs = numberIn(edtDs).value_or(v.aiDs);
    v.aiSv1 = numberIn(edtSv1).value_or(v.aiSv1);
    v.aiSvr = numberIn(edtSvr).value_or(v.aiSvr);
    v.aiUTS = numberIn(EdtUTS).value_or(v.aiUTS);
    v.aiKr = sedtK->value();
    v.aiZnach = 0;
    v.aiSixDigitOdometer = cb6znakov->isChecked();
    c.Sources.OdometerReadingText = Edit3->text().trimmed();
    RefreshLossOfValue();
}

// The blocker keeps setValue from running this slot again. An emptied box (typed as none) is
// always rewritten, even when the value already matches the snapped one.
void MarketValueDialog::marketCoefficientChanged()
{
    // The box's own change event stays detached while the value snaps.
    const QSignalBlocker block(sedtK);
    const std::optional<double> typed =
        sedtK->cleanText().trimmed().isEmpty() ? std::nullopt : std::optional<double>(sedtK->value());
    const double k = QuantizeMarketCoefficient(typed);
    // Only a value that must snap is rewritten, so that typing goes on undisturbed.
    if (k != sedtK->value() || !typed) {
        sedtK->setValue(k);
    }
    if (!m_loading) {
        m_case.Question.aiKr = sedtK->value();
    }
    RefreshCalculation();
}

void MarketValueDialog::applyFormulaControls(int formula)
{
    // Г and the base model are enabled only under the two new-price formulas.
    const bool usesG = formula == kFormulaNewPrice || formula == kFormulaAnalogNew;
    btnSetG->setEnabled(usesG);
    sedtG1->setEnabled(usesG);
    lblG1->setEnabled(usesG);
    lblBazM->setEnabled(usesG);
    edtBazM->setEnabled(usesG);
    bool kzEnabled = true;
    if (usesG && m_case.Vehicle.aiUnderOneYear) {
        // A vehicle under one year: no service years, Кз is 1.
        setSpin(sedtExpl, 0);
        // m_loading mutes the Кз handler while the box is set. The case gets 1 on the next line,
        // and the refresh the handler would run waits for the caller.
        m_loading = true;
        edtKpr->setValue(1);
        m_loading = false;
        m_case.Question.aiKpr = 1;
        kzEnabled = false;
    }
    edtKpr->setEnabled(kzEnabled);
    lblKpr->setEnabled(kzEnabled);
}

// The formula is taken from the click. The case's aiForm still holds the previous one until it is
// assigned below, and the price's return path reads it.
void MarketValueDialog::formulaChanged(int formula)
{
    // Leaving formula 0: its Сд is kept for a later return (the other formulas keep their own base price).
    if (m_case.Question.aiForm == kFormulaUsedPrice && formula != kFormulaUsedPrice) {
        m_case.Calc.UsedPrice = edtPrice->value();
        m_case.Calc.UsedPriceCurrency = cbValuta->currentIndex();
    }
    // The analog formulas take their price from the derivation dialogs; without "Установить" the choice goes
    // back to formula 0.
    if (formula == kFormulaAnalogUsed || formula == kFormulaAnalogNew) {
        // The derivation dialogs read the case, so what was typed is stored first.
        CommitPendingEdits();
        bool set = false;
        if (formula == kFormulaAnalogUsed) {
            UsedPriceAnalogDialog dialog(m_case, m_reference, m_settings, this);
            set = dialog.exec() == QDialog::Accepted;
        } else {
            NewPriceAnalogDialog dialog(m_case, m_reference, m_settings, this);
            ConnectNewVehicleList(dialog, m_case, m_reference, m_settings);
            set = dialog.exec() == QDialog::Accepted;
        }
        if (set) {
            CaseState& c = m_case;
            c.Question.aiForm = formula;
            c.Question.aiPrice =
                formula == kFormulaAnalogUsed ? c.Calc.AnalogDerivedPrice : c.Calc.AnalogDerivedNewPrice;
            c.Question.aiValuta = 0;
            // The load resets every box, so the formula's controls and the results are applied
            // after it.
            LoadFromCase();
            applyFormulaControls(formula);
            RefreshCalculation();
            return;
        }
        formula = kFormulaUsedPrice;
        // setChecked does not emit idClicked, so falling back to formula 0 does not call
        // formulaChanged again.
        formulaButtons->button(kFormulaUsedPrice)->setChecked(true);
    }
    // Back to formula 0: Сд, not the base price another formula left in the case; before formula 0 was ever
    // shown, the bulletin price in its US dollars.
    if (formula == kFormulaUsedPrice && m_case.Question.aiForm != kFormulaUsedPrice) {
        const CalculationState& s = m_case.Calc;
        const bool known = s.UsedPrice > 0;
        // For example, with UsedPrice 4500 in currency 2, formula 0 gets back 4500 in currency 2.
        // With UsedPrice 0, it gets aiPriceBu in currency 1.
        m_case.Question.aiPrice = known ? s.UsedPrice : m_case.Vehicle.aiPriceBu;
        m_case.Question.aiValuta = known ? s.UsedPriceCurrency : 1;
    }
    m_case.Question.aiForm = formula;
    LoadFromCase();
    applyFormulaControls(formula);
    RefreshCalculation();
}

void MarketValueDialog::showCustomsMessage()
{
    MessageBoxes::information(
        this, windowTitle(),
        tr("В связи с внесением изменений в законодательство\r\nрасчёт таможенной пошлины временно не "
           "может быть произведён.\r\nПри необходимости расчёт выполняется вручную."));
}

void MarketValueDialog::calculateSv1()
{
    // Св1 is computed only under kFormulaNewPrice with a positive Г; every other case warns and
    // stops.
    if (formulaButtons->checkedId() != kFormulaNewPrice || sedtG1->value() <= 0) {
        MessageBoxes::warning(this, windowTitle(),
                              QStringLiteral("Не определен параметр Г. Без него расчет невозможен."));
        return;
    }
    ReplacedPartsDialog dialog(sedtG1->value(), this);
    if (dialog.exec() == QDialog::Accepted) {
        edtSv1->setText(FormatReal(dialog.total()));
        // The total goes through leaveNumberBox, so it is stored in aiSv1 and Сдод is recomputed.
        leaveNumberBox(edtSv1);
    }
}

void MarketValueDialog::openPercentageDialog()
{
    // The function keys reach this method even when the button is disabled or the market group is
    // hidden, so it checks both. It opens nothing if any typed box fails to read.
    if (!btnSetG->isEnabled() || !gbMarket->isVisible() || !CommitPendingEdits()) {
        return;
    }
    PercentageIndicatorDialog dialog(m_case, m_reference, m_settings, this);
    ConnectNewVehicleList(dialog, m_case, m_reference, m_settings);
    // A cancelled dialog still refreshes, because CommitPendingEdits may have changed the case.
    if (dialog.exec() != QDialog::Accepted) {
        RefreshCalculation();
        return;
    }
    m_case.Question.aiGodn = dialog.result();
    LoadFromCase();
    applyFormulaControls(m_case.Question.aiForm);
    RefreshCalculation();
    markDone(btnSetG);
}

void MarketValueDialog::openMileageDialog()
{
    if (!btnSetGk->isEnabled() || !gbMarket->isVisible() || !CommitPendingEdits()) {
        return;
    }
    CaseState& c = m_case;
    const double annualNorm = c.BulletinNormMileage;
    // A negative mileage, or a norm mileage that is negative or not finite, opens no dialog, and
    // Гк becomes 0 in both the box and the case.
    if (c.Question.aiProbeg < 0 || !std::isfinite(annualNorm) || annualNorm < 0) {
        MessageBoxes::warning(this, windowTitle(), tr("Не установлен нормативный или фактический пробег."));
        edtGk->setText(QStringLiteral("0"));
        c.Question.aiGk = 0;
        RefreshCalculation();
        return;
    }
    MileageCorrectionDialog dialog(m_case, m_reference, m_settings, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The dialog's years go into the hidden years box, and leaveServiceYears then re-checks the
    // customs mark.
    setSpin(sedtExpl, dialog.years());
    leaveServiceYears();
    // The dialog's results go to the case; the mileage is whole kilometres.
    QuestionRecord& v = m_case.Question;
    // Half-even rounding makes 15000.5 give 15000 and 15001.5 give 15002.
    v.aiProbeg = static_cast<int>(roundHalfEven(dialog.actualMileage()));
    v.aiGk = dialog.result();
    edtProbeg->setText(QString::number(v.aiProbeg));
    edtGk->setText(FormatReal(v.aiGk));
    RefreshCalculation();
    markDone(btnSetGk);
}

void MarketValueDialog::openReductionDialog()
{
    if (!btnSetKz->isEnabled() || !gbMarket->isVisible() || !CommitPendingEdits()) {
        return;
    }
    ReductionCoefficientDialog dialog(m_case, m_reference, m_settings, this);
    // A dialog that could not load its data is not shown: its error appears under its own title
    // instead.
    if (!dialog.isLoaded()) {
        MessageBoxes::error(this, dialog.windowTitle(), dialog.loadError());
        return;
    }
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    QuestionRecord& v = m_case.Question;
    // A zero coefficient becomes 1. Any other value is fitted to Кз's box format. The base model
    // is cut to 30 characters, the length edtBazM accepts.
    v.aiKpr = dialog.coefficient() == 0 ? 1 : BoxValue(dialog.coefficient(), box::kReductionCoefficient);
    v.aiBaz = dialog.baseModel().left(30);
    LoadFromCase();
    applyFormulaControls(v.aiForm);
    RefreshCalculation();
    markDone(btnSetKz);
}

void MarketValueDialog::openIncreaseDialog()
{
    if (!btnSetDs->isEnabled() || !gbMarket->isVisible() || !CommitPendingEdits()) {
        return;
    }
    IncreaseDecreaseDialog dialog(m_case, m_reference, m_settings, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    m_case.Question.aiDs = static_cast<double>(dialog.total());
    edtDs->setText(FormatReal(m_case.Question.aiDs));
    RefreshCalculation();
    markDone(btnSetDs);
}

void MarketValueDialog::insertNewPrice()
{
    if (!btnInsertNewPrice->isEnabled() || !gbMarket->isVisible() || !CommitPendingEdits()) {
        return;
    }
    // This list works on the case itself, not on a copy, so the hand-over price text and name it
    // writes stay in the case.
    NewVehiclesDialog list(m_case, m_reference, m_settings, this);
    if (list.exec() != kResultBulletinPrice) {
        return;
    }
    int price = 0;
    // A price that reads without a currency of its own ends up in currency 1.
    int currency = 1;
    // The list accepts only a price that reads as a number.
    if (!ReadNewVehiclePrice(m_case.Handover.NewVehiclePriceText, &price, &currency)) {
        return;
    }
    markDone(btnInsertNewPrice);
    m_case.Vehicle.aiNewPrice = price;
    m_case.Question.aiValuta2 = currency;
    m_case.Question.aiBaz = m_case.Handover.NewVehicleName.left(30);
    LoadFromCase();
    applyFormulaControls(m_case.Question.aiForm);
    RefreshCalculation();
}

// Runs also on its own after activate when the dollar rate is below 0.01. The button's enabled
// state is checked because the timer and the key bindings can call it without a click.
void MarketValueDialog::openRatesDialog()
{
    if (!btnRates->isEnabled()) {
        return;
    }
    CommitPendingEdits();
    CaseState& c = m_case;
    // Св2 follows the dollar: back to dollars at the rate before, into hryvnias at the rate after.
    Extended sv2 = 0;
    if (c.CurrencyRates.USD != 0) {
        sv2 = static_cast<Extended>(c.Question.aiSv2) / c.CurrencyRates.USD;
    } else {
        MessageBoxes::warning(this, windowTitle(), tr("У вас задан курс доллара равным 0 !"));
    }
    CurrencyRatesDialog dialog(m_case, m_reference, m_settings, this);
    // Each ratesSet the dialog emits while open reaches currencyRatesEdited.
    connect(&dialog, &CurrencyRatesDialog::ratesSet, this, &MarketValueDialog::currencyRatesEdited);
    if (dialog.exec() == CurrencyRatesDialog::kSet) {
        markDone(btnRates);
        btnRates->setToolTip(RatesSummary(c.CurrencyRates));
    }
    c.Question.aiSv2 = static_cast<double>(roundHalfEven(sv2 * c.CurrencyRates.USD * 100) / 100);
    LoadFromCase();
    RefreshCalculation();
}

// Runs on every show. It settles the formula and the defaults in the case first, then loads the
// boxes, then replaces Сд from the bulletin, applies the formula's controls and refreshes.
void MarketValueDialog::activate()
{
    CaseState& c = m_case;
    QuestionRecord& v = c.Question;
    CalculationState& s = m_case.Calc;
    // A vehicle under a year is valued from the new price, unless the case already holds a Сд of its own (or a
    // derived price): a formula chosen and a price entered come back as they were left.
    if (c.aiFullYear < 1 && v.aiForm == kFormulaUsedPrice && v.aiPrice == 0) {
        v.aiForm = kFormulaNewPrice;
    }
    btnRates->setToolTip(RatesSummary(c.CurrencyRates));
    showFace();
    const QString age = BulletinAgeWarning(c.Sources.ValuationDate);
    lblBulletinAge->setText(age);
    lblBulletinAge->setVisible(!age.isEmpty());
    const bool lossOfValue = v.aiN_Vopr != 0;
    // The loss of value starts from the market value the bulletin gives: its price in dollars at the dollar's
    // rate, until the case has a С of its own.
    if (lossOfValue && v.aiUTSSo == 0 && c.Vehicle.aiPriceBu != 0) {
        // For example, a bulletin price of 5000 at a dollar of 27.5 gives a С of 137500, fitted to
        // the box format.
        v.aiUTSSo = BoxValue(static_cast<double>(static_cast<Extended>(c.Vehicle.aiPriceBu) * c.CurrencyRates.USD),
                             box::kLossAmount);
    }
    if (!lossOfValue) {
        v.aiExpl = c.aiFullYear;
        if (c.aiFullYear == 0) {
            c.Vehicle.aiUnderOneYear = true;
        }
        // The default mileage is offered once for a vehicle (its dates or its bulletin record changed); a mileage
        // typed or loaded stays.
        if (!s.MileageBoxFilled) {
            s.MileageBoxFilled = true;
            v.aiProbeg =
                DefaultMileageByBulletin(c.aiFullYear, c.aiFullMonth, c.BulletinNormMileage, c.Vehicle.aiFromNewList);
            // A new vehicle: the odometer box shows the accepted mileage below until the user types a reading.
            c.Sources.OdometerReadingText.clear();
            v.aiProbeg = AcceptedMileageOnActivation(v.aiProbeg, c.Vehicle.aiKategoria, c.Vehicle.aiFromNewList,
                                                     v.B_Probeg, c.Vehicle.aiV_dv, c.Vehicle.aiDvigok == 1, v.aiExpl);
        }
    }
    LoadFromCase();
    // A bulletin price taken since the window was last left replaces Сд; the price as left (kopecks included)
    // stays otherwise.
    if (!lossOfValue && c.Vehicle.aiPriceBu != 0 && v.aiForm == kFormulaUsedPrice &&
        roundHalfEven(static_cast<Extended>(edtPrice->value())) != c.Vehicle.aiPriceBu) {
        edtPrice->setValue(BoxValue(c.Vehicle.aiPriceBu, box::kPrice));
    }
    applyFormulaControls(v.aiForm);
    RefreshCalculation();
    // Without a dollar rate no price converts: the rates dialog comes first, once the window stands.
    if (c.CurrencyRates.USD < 0.01) {
        // The zero-delay timer lets the window finish showing first. isVisible skips the dialog if
        // the window was closed in the meantime.
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) {
                openRatesDialog();
            }
        });
    }
}

// The loss-of-value question shows only its own group, hides the market group and locks the
// formula choice; any other question shows the market group.
void MarketValueDialog::showFace()
{
    const bool lossOfValue = m_case.Question.aiN_Vopr != 0;
    gbUts->setVisible(lossOfValue);
    gbUts->setEnabled(lossOfValue);
    gbMarket->setVisible(!lossOfValue);
    gbMarket->setEnabled(!lossOfValue);
    GrFormula->setEnabled(!lossOfValue);
}

void MarketValueDialog::setVisible(bool visible)
{
    // The face is chosen before the window takes its size from the layout: with both groups it would open as
    // tall as the two together.
    if (visible && !isVisible()) {
        showFace();
    }
    QDialog::setVisible(visible);
}

void MarketValueDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    activate();
}

// m_leaving is set only here and in goToIntroduction, and done clears it again. The window is not
// left while a typed box fails to read.
void MarketValueDialog::goToReport()
{
    if (!CommitPendingEdits()) {
        return;
    }
    m_leaving = true;
    done(kResultNext);
}

void MarketValueDialog::goToIntroduction()
{
    if (!CommitPendingEdits()) {
        return;
    }
    m_leaving = true;
    done(kResultBack);
}

// Every close passes here, Esc included through reject, so StoreToCase always runs. For example, a
// Сд of 4999.60 becomes an aiPriceBu of 5000 by half-even rounding.
void MarketValueDialog::done(int result)
{
    StoreToCase();
    // The used price goes back to the vehicle only when it is the base price, however the window is left: the next
    // opening takes the vehicle's price as the base price.
    if (m_case.Question.aiN_Vopr == 0 && formulaButtons->checkedId() == kFormulaUsedPrice) {
        const Extended price = roundHalfEven(static_cast<Extended>(edtPrice->value()));
        m_case.Vehicle.aiPriceBu = static_cast<int>(price);
    }
    m_leaving = false;
    QDialog::done(result);
}

void MarketValueDialog::bindKeys()
{
    // F8 Г, F9 Гк, F11 the customs' message, F12 the calculator; Meta held changes nothing, with Shift, Ctrl or
    // Alt they are other keys.
    bindKey(this, Qt::Key_F8, Qt::MetaModifier, [this] { openPercentageDialog(); });
    bindKey(this, Qt::Key_F9, Qt::MetaModifier, [this] { openMileageDialog(); });
    bindKey(this, Qt::Key_F11, Qt::MetaModifier, [this] { showCustomsMessage(); });
    bindKey(this, Qt::Key_F12, Qt::MetaModifier, [this] { OpenCalculator(this, m_settings); });
    // Ctrl+F10 opens the sale offers, as btnOffers' tooltip announces.
    bindKey(this, QKeyCombination(Qt::ControlModifier, Qt::Key_F10), [this] { openOffersDialog(); });
    // Enter opens a box's dialog or takes what was typed: Ctrl+Enter goes on to the conclusion. The arrows'
    // buttons go with Alt and the arrow keys, as a browser goes back and forth.
    bindAcceptKey(this, btnClose);
    // Enter's handling is split: plain Enter in a box is taken by keyPressEvent, and Ctrl+Enter
    // goes to btnClose through bindAcceptKey.
    btnClose->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    btnBack->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
}

// The whole case is stored before the offers open, so they see every value shown. offersOpening
// lets a receiver reach the dialog before exec. The boxes are reloaded only when a price was
// taken.
void MarketValueDialog::openOffersDialog()
{
    if (!gbMarket->isVisible() || !CommitPendingEdits()) {
        return;
    }
    StoreToCase();
    SaleOffersDialog dialog(m_case, this);
    emit offersOpening(&dialog);
    dialog.exec();
    if (dialog.priceTaken()) {
        LoadFromCase();
        applyFormulaControls(m_case.Question.aiForm);
    }
    RefreshCalculation();
}

void MarketValueDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter opens the dialog of the box it is pressed in, or takes what was typed.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Meta is not among the modifiers checked here, so Meta+Enter is treated as plain Enter.
    if (!enter || (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (focusWidget() == sedtG1) {
        openPercentageDialog();
    } else if (focusWidget() == edtKpr) {
        openReductionDialog();
    } else if (focusWidget() == edtDs) {
        openIncreaseDialog();
    } else if (focusWidget() == edtGk) {
        openMileageDialog();
    } else if (focusWidget() == edtMzbu) {
        showCustomsMessage();
    } else if (focusWidget() == lblToReport) {
        goToReport();
    } else if (focusWidget() == lblToIntro) {
        goToIntroduction();
    } else {
        // The base class is not called for plain Enter, so it never presses a default button and
        // closes the window; Enter here only stores what was typed.
        CommitPendingEdits();
    }
}

bool MarketValueDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Focus lost while loading, while a number message is open, or while the window is hidden
    // stores nothing and raises no message.
    if (event->type() == QEvent::FocusOut && !m_loading && !m_inLeave && isVisible()) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            leaveNumberBox(box);
        } else if (watched == sedtExpl) {
            leaveServiceYears();
        }
    }
    if (watched == lblToReport || watched == lblToIntro) {
        const bool activateIt =
            event->type() == QEvent::MouseButtonDblClick ||
            (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
        if (activateIt) {
            if (watched == lblToReport) {
                goToReport();
            } else {
                goToIntroduction();
            }
            // Returning true consumes the double click or Space, so the label receives no further
            // handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qvx
