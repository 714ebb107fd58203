// The bulletin browser "Tarvelin. Выпуск №60. Выбор ценовых данных": category, make, model, year and price.
#include "bulletin/forms/bulletin_browser.h"

#include "bulletin/bulletin_reference.h"
#include "bulletin/equipment.h"
#include "bulletin/forms/browser_dialogs.h"
#include "bulletin/forms/bulletin_wait.h"
#include "bulletin/forms/price_sheet.h"
#include "calculator/forms/calculator_dialog.h"
#include "case/case_state.h"
#include "language/ui_text_table.h"
#include "platform/program_info.h"
#include "platform/run_settings.h"
#include "text/extended.h"
#include "text/float_format.h"
#include "widgets/function_keys.h"
#include "widgets/message_box.h"
#include "widgets/modal_result.h"
#include "widgets/caption_name.h"
#include "widgets/theme_colours.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace qvx {

namespace {

// The designed client size. The constructor only ever grows it, using expandedTo, where the
// layout's minimum size hint needs more room.
constexpr int kClientWidth = 782;
constexpr int kClientHeight = 553;
// A model name wider than this (pixels in the list's font) shows in full as the list's hint.
constexpr int kModelHintWidth = 205;
// The hint label switches colour on each timeout, so a full blue-and-back cycle lasts 2 × 700 =
// 1400 ms.
constexpr int kBlinkMs = 700;
constexpr int kMakeListWidth = 120;
constexpr int kDetailsWidth = 246;

// Bold over whatever font the widget inherits.
QFont boldFont()
{
    QFont f;
    f.setBold(true);
    return f;
}

// Sets both WindowText and ButtonText, so the same helper colours labels and push buttons alike.
void setTextColor(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::ButtonText, color);
    w->setPalette(p);
}

} // namespace

// The bulletin data is built from what WaitForBulletin returns before any control exists. The
// lists are filled only at the first show, in activate, not in the constructor.
BulletinBrowser::BulletinBrowser(CaseState& c, const BulletinReference& reference, const RunSettings& settings,
                                 QWidget* parent)
    : QDialog(parent), m_case(c), m_reference(reference), m_settings(settings), m_ukr(settings.Ukr),
      m_data(std::make_unique<BulletinData>(WaitForBulletin(parent, reference.Bulletin), settings.Ukr))
{
    setObjectName(QStringLiteral("frmBullet"));
    setWindowTitle(tr("Tarvelin. Выпуск №%1. Выбор ценовых данных ").arg(kBulletinIssue));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The controls must exist first: bindKeys and applyUkrainianTexts both use them, and
    // applyUkrainianTexts replaces their Russian texts.
    buildControls();
    bindKeys();
    if (m_ukr) {
        applyUkrainianTexts();
    }
    // A fixed size as designed, larger where the lists and captions in this font need more.
    setFixedSize(QSize(kClientWidth, kClientHeight).expandedTo(minimumSizeHint()));
}

BulletinBrowser::~BulletinBrowser() = default;

void BulletinBrowser::buildControls()
{
    // The toolbar is built first because action() adds to tbBullet. buildLists creates lblKategor
    // and cmbKategoria, which the left column below places.
    buildToolbar();
    QHBoxLayout* lists = buildLists();
    QHBoxLayout* bottom = buildPriceKindRow();
    QWidget* detailsPanel = buildDetails();

    // Layout: the lists on the left, the details on the right.
    auto* left = new QVBoxLayout;
    left->addWidget(lblKategor);
    left->addWidget(cmbKategoria);
    left->addLayout(lists, 1);
    left->addLayout(bottom);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(detailsPanel);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 0, 6, 6);
    outer->addWidget(tbBullet);
    outer->addLayout(body, 1);

    // Connected only after every list exists. Each handler is also guarded by m_updating, so
    // filling a list from code does not start the chain of refills.
    connectLists();
}

// These helpers store the new object in the member passed by reference and return it, so a call
// can chain one more setting.
QLabel* BulletinBrowser::label(QLabel*& member, const char* name, const QString& text)
{
    member = new QLabel(text, this);
    member->setObjectName(QString::fromLatin1(name));
    return member;
}

BulletinListBox* BulletinBrowser::list(BulletinListBox*& member, const char* name)
{
    member = new BulletinListBox(this);
    member->setObjectName(QString::fromLatin1(name));
    member->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter drives the focus colours and catches arrow keys on the model list; see
    // eventFilter.
    member->installEventFilter(this);
    member->setAutoFillBackground(true);
    return member;
}

QAction* BulletinBrowser::action(QAction*& member, const char* name, const QString& caption, const QString& hint)
{
    // Requires tbBullet, so every call must follow its creation in buildToolbar.
    member = tbBullet->addAction(caption);
    member->setObjectName(QString::fromLatin1(name));
    member->setToolTip(hint);
    return member;
}

QPushButton* BulletinBrowser::button(QPushButton*& member, const char* name, const QString& caption)
{
    member = new QPushButton(caption, this);
    member->setObjectName(QString::fromLatin1(name));
    member->installEventFilter(this);
    return member;
}

void BulletinBrowser::buildToolbar()
{
    // Toolbar.
    tbBullet = new QToolBar(this);
    tbBullet->setObjectName(QStringLiteral("tbBullet"));
    tbBullet->setToolButtonStyle(Qt::ToolButtonTextOnly);
    action(btnNewAuto, "btnNewAuto", QStringLiteral("Новые КТС"), QStringLiteral("Выбрать из новых ТС"));
    action(btnModific, "btnModific", QStringLiteral("Модифик."), QStringLiteral("Опции модификации"));
    action(btnComplect, "btnComplect", QStringLiteral("Компл."),
           QStringLiteral("Корректировка стоимости по комплектности"));
    action(btnIspoln, "btnIspoln", QStringLiteral("Исполнен."), QStringLiteral("Варианты исполнения КТС"));
    action(btnPrint, "btnPrint", QStringLiteral("Печать"), QStringLiteral("Печать цены на модель автомобиля"));
    action(btnKalk, "btnKalk", QStringLiteral("Калькулятор"), QStringLiteral("Собственный калькулятор программы"));
    connect(btnNewAuto, &QAction::triggered, this, &BulletinBrowser::newVehicles);
    connect(btnModific, &QAction::triggered, this, &BulletinBrowser::modifications);
    connect(btnComplect, &QAction::triggered, this, &BulletinBrowser::complectation);
    connect(btnIspoln, &QAction::triggered, this, &BulletinBrowser::variants);
    connect(btnPrint, &QAction::triggered, this, &BulletinBrowser::printSheet);
    connect(btnKalk, &QAction::triggered, this, &BulletinBrowser::calculator);
    // The commands whose dialogs have a receiver are enabled at activation.
    btnNewAuto->setEnabled(false);
    btnIspoln->setEnabled(false);
    btnModific->setEnabled(false);
    btnComplect->setEnabled(false);
}

QHBoxLayout* BulletinBrowser::buildLists()
{
    // The model and year lists use a fixed-pitch font so that their columns line up. Widths are
    // measured in digit advances of that font.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(9);

    // Category, make, model and year.
    label(lblKategor, "lblKategor", QStringLiteral(" Категория КТС"));
    cmbKategoria = new QComboBox(this);
    cmbKategoria->setObjectName(QStringLiteral("cmbKategoria"));
    cmbKategoria->addItems({QStringLiteral("Легковые TC"), QStringLiteral("Грузовые ТС,  сельхоз- и спецтехника"),
                            QStringLiteral("Автобусы")});
    cmbKategoria->installEventFilter(this);
    label(lblMarka, "lblMarka", QStringLiteral("Марка КТС"));
    list(lbxMarka, "lbxMarka");
    label(lblModel, "lblModel", QStringLiteral("Модель КТС"));
    list(lbxModel, "lbxModel")->setFont(fixed);
    label(lblYear, "lblYear", QStringLiteral(" Год"));
    label(lblPred, "lblPred", QStringLiteral(" Предл."));
    label(lblProd, "lblProd", QStringLiteral(" Продаж."));
    list(lbxYear, "lbxYear")->setFont(fixed);
    for (QLabel* caption : {lblKategor, lblMarka, lblModel, lblYear, lblPred, lblProd}) {
        caption->installEventFilter(this);
    }
    CaptionName::follow(lbxMarka, {lblMarka});
    CaptionName::follow(lbxModel, {lblModel});
    CaptionName::follow(lbxYear, {lblYear});
    const QFontMetrics fm(fixed);
    // The year caption spans 6 digits and the offers caption 9, so that together they sit above
    // the year list's columns; the year list spans 22 digits plus 24 px.
    lblYear->setFixedWidth(fm.horizontalAdvance(QString(6, u'0')));
    lblPred->setFixedWidth(fm.horizontalAdvance(QString(9, u'0')));
    lbxMarka->setFixedWidth(kMakeListWidth);
    // Names up to kModelHintWidth pixels fit the list. Wider ones get their full text as a tooltip
    // in changemodel.
    lbxModel->setFixedWidth(kModelHintWidth + 8);
    lbxYear->setFixedWidth(fm.horizontalAdvance(QString(22, u'0')) + 24);

    auto* makeColumn = new QVBoxLayout;
    makeColumn->addWidget(lblMarka);
    makeColumn->addWidget(lbxMarka, 1);
    auto* modelColumn = new QVBoxLayout;
    modelColumn->addWidget(lblModel);
    modelColumn->addWidget(lbxModel, 1);
    auto* yearCaptions = new QHBoxLayout;
    yearCaptions->setSpacing(0);
    yearCaptions->addWidget(lblYear);
    yearCaptions->addWidget(lblPred);
    yearCaptions->addWidget(lblProd, 1);
    auto* yearColumn = new QVBoxLayout;
    yearColumn->addLayout(yearCaptions);
    yearColumn->addWidget(lbxYear, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(makeColumn);
    lists->addLayout(modelColumn);
    lists->addLayout(yearColumn);
    return lists;
}

QHBoxLayout* BulletinBrowser::buildPriceKindRow()
{
    // Price kind and commands.
    rgts = new QGroupBox(QStringLiteral("Какую цену вставить?"), this);
    rgts->setObjectName(QStringLiteral("rgts"));
    rbPr1 = new QRadioButton(QStringLiteral("Предложения"), rgts);
    rbPr1->setObjectName(QStringLiteral("rbPr1"));
    rbpr2 = new QRadioButton(QStringLiteral("Продажи"), rgts);
    rbpr2->setObjectName(QStringLiteral("rbpr2"));
    // Sales is only the default; activate checks the button that c.bi04 saved.
    rbpr2->setChecked(true);
    auto* radios = new QVBoxLayout(rgts);
    radios->addWidget(rbPr1);
    radios->addWidget(rbpr2);
    // The two buttons are exclusive in one group, so rbPr1 toggles on every switch and this single
    // connection catches both directions. The sum is recomputed because the price column it reads
    // from changes.
    connect(rbPr1, &QRadioButton::toggled, this, [this] {
        if (!m_updating) {
            UpdateComplectation();
        }
    });

    // Default button, so Enter confirms from anywhere in the dialog.
    button(btnOk, "btnOk", QStringLiteral("Установить"))->setDefault(true);
    button(btnExit, "btnExit", QStringLiteral("Выйти"));
    button(b_Rem, "b_Rem", QStringLiteral("Примечание"))->setAutoFillBackground(true);
    btnOk->setAutoDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &BulletinBrowser::confirm);
    connect(btnExit, &QPushButton::clicked, this, &BulletinBrowser::reject);
    connect(b_Rem, &QPushButton::clicked, this, &BulletinBrowser::showRemark);

    label(Label4, "Label4",
          tr("Если необходимая цена (Сд  или Цн) отсутствует, \r\nперейдите далее к окну "
             "\"Расчеты согласно \r\nвопросов\" для выбора возможной схемы расчета"));
    Label4->setWordWrap(true);
    {
        QFont smaller;
        smaller.setPointSize(8);
        Label4->setFont(smaller);
    }
    // Started only at the end of activate.
    m_blink = new QTimer(this);
    m_blink->setInterval(kBlinkMs);
    connect(m_blink, &QTimer::timeout, this, [this] {
        // The label is blue exactly when its colour equals the focus mark colour, so each timeout
        // flips it to the other colour.
        const bool blue = Label4->palette().color(QPalette::WindowText) == FocusMarkColour(palette());
        setTextColor(Label4, blue ? palette().color(QPalette::WindowText) : FocusMarkColour(palette()));
    });

    auto* commands = new QVBoxLayout;
    commands->addWidget(btnOk);
    commands->addWidget(btnExit);
    commands->addWidget(b_Rem);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(rgts);
    bottom->addLayout(commands);
    bottom->addWidget(Label4, 1);
    return bottom;
}

QWidget* BulletinBrowser::buildDetails()
{
    // Details.
    auto* details = new QGridLayout;
    details->setVerticalSpacing(1);
    int row = 0;
    // Each call adds a caption in column 0 and a bold, selectable, wrapping value in column 1 at
    // the next grid row. The row counter is captured by reference, so the call order is the
    // display order.
    auto detail = [&](QLabel*& caption, const char* captionName, const QString& text, QLabel*& value,
                      const char* valueName) {
        label(caption, captionName, text);
        label(value, valueName, QString());
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::MinimumExpanding);
        value->setFont(boldFont());
        details->addWidget(caption, row, 0);
        details->addWidget(value, row, 1);
        ++row;
    };
    detail(lblTypeDvCapt, "lblTypeDvCapt", QStringLiteral("Тип дв-ля:"), lblTypeDv, "lblTypeDv");
    detail(lblObDvCapt, "lblObDvCapt", QStringLiteral("Объем дв-ля:"), lblObDv, "lblObDv");
    detail(lblDvsCapt, "lblDvsCapt", QStringLiteral("ДВС:"), lblDvsHp, "lblDvsHp");
    // The kilowatt line has no caption: it takes the row under the power line, in column 1 only.
    label(lblDvsKw, "lblDvsKw", QString());
    lblDvsKw->setFont(boldFont());
    details->addWidget(lblDvsKw, row++, 1);
    detail(lblPrivodCapt, "lblPrivodCapt", QStringLiteral("Привод:"), lblPrivod, "lblPrivod");
    detail(lblKuzovCapt, "lblKuzovCapt", QStringLiteral("Кузов:"), lblKuzov, "lblKuzov");
    detail(lblMassaCapt, "lblMassaCapt", tr("Снар. масса:"), lblMassa, "lblMassa");
    detail(lblFullMassaCapt, "lblFullMassaCapt", tr("Полная масса:"), lblFullMassa, "lblFullMassa");
    detail(lblAnalogCapt, "lblAnalogCapt", QStringLiteral("Аналог:"), lblAnalog, "lblAnalog");
    detail(lblKoefCapt, "lblKoefCapt", tr("Коэф. функционального износа:"), lblKoef, "lblKoef");
    detail(lblNewPriceCapt, "lblNewPriceCapt", tr("Приведенная цена нового:"), lblNewPrice, "lblNewPrice");
    detail(lblIdentCapt, "lblIdentCapt", QStringLiteral("Идентифицирующая часть (кузов):"), lblIdent, "lblIdent");
    detail(lblProbegCapt, "lblProbegCapt", QStringLiteral("Пробег КТС по бюллетеню:"), lblProbeg, "lblProbeg");
    detail(lblNormProbegCapt, "lblNormProbegCapt", tr("Ср. год. норм. пробег:"), lblNormProbeg, "lblNormProbeg");
    detail(lblOilEngineCapt, "lblOilEngineCapt", tr("Масло моторное:"), lblOilEngine, "lblOilEngine");
    detail(lblOilMechCapt, "lblOilMechCapt", QStringLiteral("Масло мех. КПП:"), lblOilMech, "lblOilMech");
    detail(lblOilAutoCapt, "lblOilAutoCapt", QStringLiteral("Масло авт. КПП:"), lblOilAuto, "lblOilAuto");
    detail(lblCoolantCapt, "lblCoolantCapt", QStringLiteral("Хладогент:"), lblCoolant, "lblCoolant");
    // The kilowatt row has no widget in column 0; itemAtPosition then returns null and that row is
    // skipped.
    for (int r = 0; r < row; ++r) {
        if (QLayoutItem* item = details->itemAtPosition(r, 0)) {
            if (auto* caption = qobject_cast<QLabel*>(item->widget())) {
                caption->setWordWrap(true);
            }
        }
    }
    details->setColumnStretch(1, 1);
    label(lblProbegIndex, "lblProbegIndex", QString());
    {
        // Only the size is set, so the rest follows the panel's font.
        QFont smaller;
        smaller.setPointSize(7);
        lblProbegIndex->setFont(smaller);
    }

    label(lblAddComplectation, "lblAddComplectation", tr("Корректировка по комплектности:"));
    lblAddComplectation->setWordWrap(true);
    // Read-only. It holds the sum as decimal text, which refreshEquipmentFlag reads back with
    // toInt.
    edtAddComplectation = new QLineEdit(QStringLiteral("0"), this);
    edtAddComplectation->setObjectName(QStringLiteral("edtAddComplectation"));
    lblAddComplectation->setBuddy(edtAddComplectation);
    edtAddComplectation->setReadOnly(true);
    edtAddComplectation->setFixedWidth(90);
    cb_Complect = new QCheckBox(tr("Сд с учетом комплектности:"), this);
    cb_Complect->setObjectName(QStringLiteral("cb_Complect"));
    // Hidden, yet still live: its checked state is what confirm stores as ComplectationSumApplies.
    cb_Complect->setVisible(false);

    auto* complectation = new QHBoxLayout;
    complectation->addWidget(lblAddComplectation, 1);
    complectation->addWidget(edtAddComplectation);
    auto* detailsPanel = new QWidget(this);
    detailsPanel->setObjectName(QStringLiteral("pnlDetails"));
    detailsPanel->setFixedWidth(kDetailsWidth);
    // Every details label takes this 8-point size. The value labels keep it too, since boldFont
    // changes only the weight.
    QFont small = detailsPanel->font();
    small.setPointSize(8);
    detailsPanel->setFont(small);
    auto* right = new QVBoxLayout(detailsPanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->addLayout(details);
    right->addWidget(lblProbegIndex);
    right->addStretch(1);
    right->addLayout(complectation);
    right->addWidget(cb_Complect);
    return detailsPanel;
}

void BulletinBrowser::connectLists()
{
    // Each user change refills the lists below it in the order category, make, model, year. A
    // change set from code while m_updating is true is ignored.
    connect(cmbKategoria, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_updating) {
            categoryChanged();
        }
    });
    connect(lbxMarka, &BulletinListBox::currentRowChanged, this, [this] {
        if (!m_updating) {
            makeChanged();
        }
    });
    connect(lbxModel, &BulletinListBox::currentRowChanged, this, [this] {
        if (!m_updating) {
            modelChanged();
        }
    });
    connect(lbxYear, &BulletinListBox::currentRowChanged, this, [this] {
        if (!m_updating) {
            yearChanged();
        }
    });
}

void BulletinBrowser::applyUkrainianTexts()
{
    // Translated captions come from text table lines kBaseBulletin + n, with the current Russian
    // caption passed along. The category items, the remark button and most hints use fixed
    // Ukrainian strings instead.
    const auto ukrOr = [this](int n, const QString& russian) {
        return m_reference.Texts.line(kBaseBulletin + n, russian);
    };
    lblKategor->setText(ukrOr(2, lblKategor->text()));
    cmbKategoria->setItemText(0, QStringLiteral("Легкові ТЗ"));
    cmbKategoria->setItemText(1, QStringLiteral("Грузові ТЗ, сільгосп- та спецтехніка"));
    cmbKategoria->setItemText(2, QStringLiteral("Автобуси"));
    lblObDvCapt->setText(ukrOr(5, lblObDvCapt->text()));
    lblTypeDvCapt->setText(ukrOr(7, lblTypeDvCapt->text()));
    lblIdentCapt->setText(ukrOr(8, lblIdentCapt->text()));
    lblProbegCapt->setText(ukrOr(9, lblProbegCapt->text()));
    btnPrint->setText(ukrOr(10, btnPrint->text()));
    lblMarka->setText(ukrOr(12, lblMarka->text()));
    lblModel->setText(ukrOr(13, lblModel->text()));
    lblYear->setText(ukrOr(14, lblYear->text()));
    lblPred->setText(ukrOr(15, lblPred->text()));
    lblProd->setText(ukrOr(16, lblProd->text()));
    rgts->setTitle(ukrOr(17, rgts->title()));
    rbPr1->setText(ukrOr(18, rbPr1->text()));
    rbpr2->setText(ukrOr(19, rbpr2->text()));
    btnOk->setText(ukrOr(20, btnOk->text()));
    btnExit->setText(ukrOr(21, btnExit->text()));
    b_Rem->setText(QStringLiteral("Примітка"));
    btnNewAuto->setText(QStringLiteral("Нові ТЗ"));
    btnNewAuto->setToolTip(QStringLiteral("Вибрати з нових транспортних засобів"));
    btnModific->setToolTip(QStringLiteral("Опції модифікації"));
    btnComplect->setToolTip(QStringLiteral("Опції комплектності"));
    btnPrint->setToolTip(QStringLiteral("Друк ціни на модель автомобіля"));
    btnKalk->setToolTip(QStringLiteral("Власний калькулятор програми"));
    btnIspoln->setToolTip(QStringLiteral("Варіанти виконання КТЗ"));
}

void BulletinBrowser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show restores the saved selection; later show events leave the lists as they
    // are.
    if (!m_activated) {
        m_activated = true;
        activate();
    }
}

void BulletinBrowser::activate()
{
    CaseState& c = m_case;
    // A command is enabled only when something is connected to its signal. ConnectBrowserDialogs
    // must therefore run before the browser is shown.
    btnNewAuto->setEnabled(receives(&BulletinBrowser::newVehiclesRequested));
    btnIspoln->setEnabled(receives(&BulletinBrowser::variantsRequested));
    // The saved selection; positions the lists do not have fall back to the first entry.
    m_updating = true;
    cmbKategoria->setCurrentIndex(c.bi00 >= 0 && c.bi00 < cmbKategoria->count() ? c.bi00 : 0);
    m_data->setCategory(cmbKategoria->currentIndex());
    m_updating = false;
    FillMarka();
    selectRow(lbxMarka, c.bi01 >= 0 && c.bi01 < lbxMarka->count() ? c.bi01 : 0);
    FillModel();
    selectRow(lbxModel, c.bi02 >= 0 && c.bi02 < lbxModel->count() ? c.bi02 : 0);
    // Recorded so that the first changemodel does not treat the restored model as a change and ask
    // about the equipment lists.
    m_data->LastModelPosition = modelIndex();
    fillYearList();
    selectRow(lbxYear, c.bi03 >= 0 && c.bi03 < lbxYear->count() ? c.bi03 : 0);
    // Checked under the guard so the toggle does not recompute the sum; that happens once, in
    // UpdateComplectation below.
    m_updating = true;
    (c.bi04 ? rbPr1 : rbpr2)->setChecked(true);
    m_updating = false;

    lbxMarka->setFocus();
    // fillYearList showed details for year row 0. The saved year was then selected silently, so
    // the details are rebuilt for the row actually selected.
    m_data->ShowRecordDetails(makeIndex(), modelIndex(), yearIndex());
    showDetails();
    UpdateComplectation();
    refreshEquipmentFlag();
    recordChanged();
    m_blink->start();
    reportLoadProblems();
}

void BulletinBrowser::reportLoadProblems()
{
    // Reported lives in the shared bulletin groups, so the load warning appears once per load of
    // the groups, not at every opening of the browser.
    const BulletinLoadReport& report = m_reference.Bulletin.groups().Load;
    if (report.Reported) {
        return;
    }
    report.Reported = true;
    const QString message = BulletinLoadMessage(report);
    if (!message.isEmpty()) {
        MessageBoxes::warning(this, tr("Бюллетень"), message);
    }
}

int BulletinBrowser::makeIndex() const
{
    return lbxMarka->currentRow();
}

int BulletinBrowser::modelIndex() const
{
    return lbxModel->currentRow();
}

int BulletinBrowser::yearIndex() const
{
    return lbxYear->currentRow();
}

int BulletinBrowser::categoryIndex() const
{
    return cmbKategoria->currentIndex();
}

void BulletinBrowser::selectRow(BulletinListBox* list, int row)
{
    const bool was = m_updating;
    m_updating = true;
    // A row past the end becomes -1, so nothing is selected. The previous guard value is restored
    // rather than cleared, which keeps an outer guard in force for nested calls.
    list->setCurrentRow(row < list->count() ? row : -1);
    m_updating = was;
}

void BulletinBrowser::FillMarka()
{
    m_data->FillMarkaList();
    const bool was = m_updating;
    m_updating = true;
    lbxMarka->setTexts(m_data->MarkaList);
    m_updating = was;
}

void BulletinBrowser::FillModel()
{
    // With makes present but none current, the first make is selected before the models are read.
    if (makeIndex() < 0 && lbxMarka->count() > 0) {
        selectRow(lbxMarka, 0);
    }
    m_data->FillModelList(makeIndex(), modelIndex());
    const bool was = m_updating;
    m_updating = true;
    lbxModel->setTexts(m_data->ModelList);
    m_updating = was;
    // After every refill the first model is current, whatever was selected before.
    selectRow(lbxModel, 0);
    // A refused model change returns to the model the list shows now, not to a position of the list before.
    m_data->LastModelPosition = modelIndex();
}

void BulletinBrowser::fillYearList()
{
    // FillYearList reports whether the record has modifications; showDetails then enables
    // btnModific from that flag.
    m_hasModifications = m_data->FillYearList(makeIndex(), modelIndex());
    showYearRows();
    showDetails();
    UpdateComplectation();
}

void BulletinBrowser::showYearRows()
{
    const bool was = m_updating;
    m_updating = true;
    lbxYear->setTexts(m_data->YearList);
    // The first year row is current, or none when the list is empty. In the empty case,
    // showDetails beeps when a record is shown.
    lbxYear->setCurrentRow(m_data->YearList.isEmpty() ? -1 : 0);
    m_updating = was;
}

void BulletinBrowser::showDetails()
{
    const RecordDetails& d = m_data->Details;
    // The case's normative annual mileage follows the record shown.
    if (d.Shown) {
        m_case.BulletinNormMileage = d.BulletinNormMileage;
    }
    lblTypeDv->setText(d.Fuel);
    lblObDv->setText(d.Displacement);
    lblDvsHp->setText(d.PowerHp);
    // Power in kW and the cylinder count appear only with a year row selected.
    lblDvsKw->setText(d.YearSelected ? d.PowerKwCylinders : QString());
    lblPrivod->setText(d.Drive);
    lblKuzovCapt->setText(d.BodyCaption.isEmpty() ? QStringLiteral("Кузов:") : d.BodyCaption);
    lblKuzov->setText(d.Body);
    lblKuzovCapt->setVisible(d.BodyLineVisible);
    lblKuzov->setVisible(d.BodyLineVisible);
    lblMassa->setText(d.CurbMass);
    lblFullMassa->setText(d.GrossMass);
    lblAnalog->setText(d.Analog);
    lblKoef->setText(d.WearCoefficient);
    lblNewPrice->setText(d.ReducedNewPriceText);
    lblIdent->setText(d.IdentifyingPart);
    lblProbeg->setText(d.BulletinMileage);
    lblNormProbeg->setText(d.NormMileage);
    lblOilEngine->setText(d.EngineOil);
    lblOilMech->setText(d.ManualGearboxOil);
    lblOilAuto->setText(d.AutoGearboxOil);
    lblCoolant->setText(d.Coolant);
    lblProbegIndex->setText(d.MileageCode);

    b_Rem->setEnabled(d.HasRemark && !d.Remark.isEmpty());
    b_Rem->setToolTip(d.Remark);
    QPalette p = b_Rem->palette();
    // The remark button takes the warning colour only while it is enabled, meaning the record has
    // a non-empty remark.
    p.setColor(QPalette::Button, b_Rem->isEnabled() ? WarningColour(palette()) : palette().color(QPalette::Button));
    b_Rem->setPalette(p);

    btnModific->setEnabled(m_hasModifications && receives(&BulletinBrowser::modificationsRequested));
    // The equipment command needs a complectation id other than 0 and a receiver of
    // equipmentRequested.
    btnComplect->setEnabled(d.ComplectationId != 0 && receives(&BulletinBrowser::equipmentRequested));
    // A record shown without a year row beeps each time the details are shown.
    if (d.Shown && !d.YearSelected) {
        QApplication::beep();
    }
}

void BulletinBrowser::categoryChanged()
{
    m_data->setCategory(cmbKategoria->currentIndex());
    FillMarka();
    FillModel();
    fillYearList();
    recordChanged();
}

void BulletinBrowser::makeChanged()
{
    FillModel();
    fillYearList();
    recordChanged();
}

void BulletinBrowser::modelChanged()
{
    fillYearList();
    changemodel();
}

void BulletinBrowser::yearChanged()
{
    m_data->ShowRecordDetails(makeIndex(), modelIndex(), yearIndex());
    showDetails();
    UpdateComplectation();
}

// Returns false when the user refuses to lose the equipment lists. The list then goes back to
// LastModelPosition, and eventFilter swallows the arrow key that caused the change.
bool BulletinBrowser::changemodel()
{
    bool accepted = true;
    const int position = modelIndex();
    if (position != m_data->LastModelPosition) {
        // The question is asked only when some equipment list holds an item; with all lists empty,
        // the new model is taken silently.
        if (EquipmentListsFilled(m_case.Sources)) {
            if (MessageBoxes::yesNo(this, tr("Подтверждение"),
                                    tr("При смене модели будeт уничтожены все списки комплектации. "
                                       "Переходить?"))) {
                ClearEquipmentLists(m_case.Sources);
                m_data->LastModelPosition = position;
            } else {
                selectRow(lbxModel, m_data->LastModelPosition);
                accepted = false;
            }
        } else {
            m_data->LastModelPosition = position;
        }
    }
    // The year list is refilled in either case, so it always matches the model the list now shows.
    fillYearList();

    const QString text = lbxModel->currentText();
    // The tooltip carries the full name only when it is wider than the list's text area,
    // kModelHintWidth pixels.
    lbxModel->setToolTip(QFontMetrics(lbxModel->font()).horizontalAdvance(text) > kModelHintWidth ? text : QString());
    recordChanged();
    return accepted;
}

void BulletinBrowser::recordChanged()
{
    // A percentage chosen for one model never travels to another.
    m_pendingPercent = 0;
    // A variant counts as chosen from the start only when the remark lists no variants. Otherwise
    // confirm asks the user about one.
    m_variantChosen = !RemarkHasVariants(m_data->Details.Remark);
}

void BulletinBrowser::UpdateComplectation()
{
    const QString row = selectedYearRow();
    int sum = 0;
    int price = 0;
    int year = 0;
    // Both the selected price and the year must read as whole numbers; otherwise the sum is 0. For
    // example, with a sales price of 100000, an item of 5% is revalued to 5000.
    if (!row.isEmpty() && ReadBulletinWhole(selectedPrice(), &price) && ReadBulletinWhole(YearRowYear(row), &year)) {
        // The percentage items are revalued on a copy: the case takes the rewrite only with the price confirmed.
        m_revaluedOptions = m_case.Sources.PresentOptions;
        sum = ComplectationSum(m_revaluedOptions, year, price);
    } else {
        m_revaluedOptions = m_case.Sources.PresentOptions;
    }
    edtAddComplectation->setText(QString::number(sum));
    // The handover sum follows the field at every recomputation, even before the price is
    // confirmed.
    m_case.Handover.ComplectationSum = sum;
}

void BulletinBrowser::refreshEquipmentFlag()
{
    // The handover sum is re-read from the field, so it matches the text shown.
    m_case.Handover.ComplectationSum = edtAddComplectation->text().toInt();
    // Once ticked, the flag stays for this opening.
    if (m_case.Handover.ComplectationSum > 0) {
        cb_Complect->setChecked(true);
    }
}

QString BulletinBrowser::selectedYearRow() const
{
    return lbxYear->currentText();
}

bool BulletinBrowser::offersChosen() const
{
    return rbPr1->isChecked();
}

QString BulletinBrowser::selectedPrice() const
{
    const QString row = selectedYearRow();
    if (row.isEmpty()) {
        return QString();
    }
    return offersChosen() ? YearRowOffers(row) : YearRowSales(row);
}

QString BulletinBrowser::selectedMake() const
{
    return lbxMarka->currentText();
}

QString BulletinBrowser::selectedModel() const
{
    return lbxModel->currentText();
}

void BulletinBrowser::confirm()
{
    // Variants exist and none was chosen. Yes opens the variant choice; no drops any percentage
    // and goes on. Either way the price is then stored.
    if (!m_variantChosen) {
        const bool yes = MessageBoxes::yesNo(
            this, tr("Подтверждение"),
            tr("У выбранного ТС существует несколько вариантов исполнения.\nВы не выбрали ни одного из "
               "них.\nЖелаете задать нестандартный вариант исполнения?"));
        if (yes) {
            variants();
        } else {
            m_pendingPercent = 0;
            m_variantChosen = true;
        }
    }
    CaseState& c = m_case;
    // bi00 to bi04 save the selection, and activate restores it at the next opening.
    c.bi00 = categoryIndex();
    c.bi01 = makeIndex();
    c.bi02 = modelIndex();
    c.bi03 = yearIndex();
    c.bi04 = offersChosen();
    c.Vehicle.aiFromNewList = false;
    c.Vehicle.aiUnderOneYear = false;
    c.Handover.ComplectationSumApplies = cb_Complect->isChecked();
    c.Calc.MileageBoxFilled = false;
    // 0 when no variant percentage was taken for this record.
    c.Handover.VariantPercent = m_pendingPercent;
    // Recomputed for the final selection. Only here does the case receive the revalued copy of the
    // present options.
    UpdateComplectation();
    c.Sources.PresentOptions = m_revaluedOptions;
    done(kResultBulletinPrice);
}

void BulletinBrowser::reject()
{
    done(kResultBulletinNothing);
}

void BulletinBrowser::newVehicles()
{
    emit newVehiclesRequested();
}

// The new vehicle's mileage text is in thousands of km: "12.5" gives n_probeg 12500, rounded half
// to even. Text that does not parse counts as 0. The text is reset to "0" once used, and the
// browser closes with kResultBulletinNewPrice.
void BulletinBrowser::takeNewVehiclePrice()
{
    Extended mileage = 0;
    ParseReal(m_case.Handover.NewVehicleMileageText, &mileage);
    lblNormProbeg->setText(m_case.Handover.NewVehicleMileageText + QStringLiteral(" т. км"));
    m_case.Question.n_probeg = static_cast<double>(roundHalfEven(mileage * 1000));
    m_case.Handover.NewVehicleMileageText = QStringLiteral("0");
    lblProbeg->setText(QStringLiteral("0 т. км"));
    lblKoef->setText(QStringLiteral("1"));
    done(kResultBulletinNewPrice);
}

// The request is handled synchronously by the connected view. The sum and flag are recomputed
// after it returns.
void BulletinBrowser::modifications()
{
    if (!m_hasModifications) {
        return;
    }
    emit modificationsRequested(makeIndex(), modelIndex());
    equipmentChanged();
}

// A price or year that does not read is sent as 0. The equipment dialog is still opened.
void BulletinBrowser::complectation()
{
    if (m_data->Details.ComplectationId == 0) {
        return;
    }
    int price = 0;
    int year = 0;
    ReadBulletinWhole(selectedPrice(), &price);
    ReadBulletinWhole(YearRowYear(selectedYearRow()), &year);
    emit equipmentRequested(selectedMake(), selectedModel(), price, year);
}

void BulletinBrowser::equipmentChanged()
{
    UpdateComplectation();
    refreshEquipmentFlag();
}

void BulletinBrowser::variants()
{
    // The remark holds the variants that the receiver offers.
    emit variantsRequested(m_data->Details.Remark);
}

void BulletinBrowser::takeVariantPercent(double percent)
{
    // Kept until the record changes (recordChanged) or confirm stores it.
    m_pendingPercent = percent;
    m_variantChosen = true;
}

void BulletinBrowser::showRemark()
{
    MessageBoxes::show(this, QMessageBox::NoIcon, QStringLiteral("Примечание"), m_data->Details.Remark);
}

void BulletinBrowser::printSheet()
{
    // Without a record for the current make and model, nothing is asked or printed.
    const auto record = m_data->record(makeIndex(), modelIndex());
    if (!record) {
        return;
    }
    if (!MessageBoxes::yesNo(this, tr("Печать"), tr("Вы хотите распечатать данные по ценам на текущую марку?"))) {
        return;
    }
    const auto sheet = BuildPriceSheet(selectedMake(), PriceSheetModelLine(*record, selectedModel()),
                                       PriceSheetBlocks(m_data->YearList));
    OutputPriceSheet(*sheet, selectedMake(), this);
}

void BulletinBrowser::calculator()
{
    OpenCalculator(this, m_settings);
}

void BulletinBrowser::bindKeys()
{
    // Esc leaves with nothing chosen, F9 prints the price sheet, F10 the new vehicles, F12 the calculator; Meta
    // held changes nothing, with Shift, Ctrl or Alt they are other keys.
    bindKey(this, Qt::Key_Escape, Qt::MetaModifier, [this] { done(kResultBulletinNothing); });
    bindKey(this, Qt::Key_F9, Qt::MetaModifier, [this] { printSheet(); });
    bindKey(this, Qt::Key_F10, Qt::MetaModifier, [this] { newVehicles(); });
    bindKey(this, Qt::Key_F12, Qt::MetaModifier, [this] { calculator(); });
}

bool BulletinBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // Focus cues: the focused list's caption turns blue and its background white; a focused button's
    // text turns blue. A click on a caption focuses its list.
    static const auto captionOf = [](BulletinBrowser* f, QObject* w) -> QLabel* {
        if (w == f->lbxMarka) {
            return f->lblMarka;
        }
        if (w == f->lbxModel) {
            return f->lblModel;
        }
        if (w == f->lbxYear) {
            return f->lblYear;
        }
        if (w == f->cmbKategoria) {
            return f->lblKategor;
        }
        return nullptr;
    };
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const bool in = event->type() == QEvent::FocusIn;
        if (QLabel* caption = captionOf(this, watched)) {
            setTextColor(caption, in ? FocusMarkColour(palette()) : palette().color(QPalette::WindowText));
            if (watched == lbxYear) {
                setTextColor(lblPred, in ? FocusMarkColour(palette()) : palette().color(QPalette::WindowText));
                setTextColor(lblProd, in ? FocusMarkColour(palette()) : palette().color(QPalette::WindowText));
            }
            if (auto* list = qobject_cast<BulletinListBox*>(watched)) {
                QPalette p = list->palette();
                // The focused list shows the normal base colour; an unfocused one takes the button
                // colour.
                p.setColor(QPalette::Base, in ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
                list->setPalette(p);
            }
        } else if (auto* button = qobject_cast<QPushButton*>(watched); button && button != b_Rem) {
            setTextColor(button, in ? FocusMarkColour(palette()) : palette().color(QPalette::ButtonText));
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (watched == lblMarka) {
            lbxMarka->setFocus();
        } else if (watched == lblModel) {
            lbxModel->setFocus();
        } else if (watched == lblYear || watched == lblPred || watched == lblProd) {
            lbxYear->setFocus();
        } else if (watched == lblKategor) {
            cmbKategoria->setFocus();
        }
        break;
    case QEvent::KeyPress:
        // Arrow keys on the model list run the model-change check before the list moves. A refused
        // change consumes the key, so the selection stays put.
        if (watched == lbxModel) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Up || key->key() == Qt::Key_Right ||
                               key->key() == Qt::Key_Down;
            if (arrow && !changemodel()) {
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// The browser and its dialogs edit a copy of the case, which is dropped after exec; the caller's
// case stays as it was, whatever the result.
void OpenBulletinBrowser(QWidget* parent, const CaseState& c, BulletinReference& reference, const RunSettings& settings)
{
    CaseState browsing = c;
    BulletinBrowser browser(browsing, reference, settings, parent);
    ConnectBrowserDialogs(&browser, browsing, reference, settings);
    browser.exec();
}

} // namespace qvx
