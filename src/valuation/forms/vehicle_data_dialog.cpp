// The vehicle window "Метрические данные транспортного средства": the first step of the work, where the vehicle
// record of the case is filled by hand or from the bulletin.
#include "valuation/forms/vehicle_data_dialog.h"

#include "bulletin/bulletin_age.h"
#include "bulletin/forms/bulletin_browser.h"
#include "calculator/forms/calculator_dialog.h"
#include "language/ui_text_table.h"
#include "reference/reference_data.h"
#include "reference/run_state.h"
#include "text/dates.h"
#include "valuation/forms/sale_offers_dialog.h"
#include "valuation/forms/own_category_dialog.h"
#include "valuation/forms/displacement_dialog.h"
#include "valuation/forms/inspection_dialog.h"
#include "valuation/forms/manufacture_year_dialog.h"
#include "valuation/offer_price.h"
#include "valuation/vehicle_data.h"
#include "widgets/form_widgets.h"
#include "widgets/function_keys.h"
#include "widgets/caption_name.h"
#include "widgets/label_link.h"
#include "widgets/message_box.h"
#include "widgets/modal_result.h"
#include "widgets/decimal_spin_box.h"
#include "widgets/integer_spin_box.h"
#include "widgets/date_box.h"
#include "widgets/theme_colours.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qvx {

namespace {

using forms::button;
using forms::label;

// Eleven categories, indices 0 to 10; the combo box adds an empty twelfth item (index 11) for the
// vehicle's own category. The Ukrainian list replaces these texts by index, so both lists must
// keep the same order and length.
const char* const kCategoriesRussian[] = {"Легковой автомобиль",
                                          "Грузовой автомобиль",
                                          "Самосвал",
                                          "Автобус",
                                          "Полуприцеп",
                                          "Прицеп",
                                          "Мотоцикл",
                                          "Мотороллер",
                                          "Мопед",
                                          "Сельхозтехника",
                                          "Седельный тягач"};
// Same order as the Russian list: applyUkrainianTexts sets item i of the combo box from entry i,
// and leaves item 11 alone.
const char* const kCategoriesUkrainian[] = {"Легковий автомобіль",
                                            "Вантажний автомобіль",
                                            "Самоскид",
                                            "Автобус",
                                            "Напівпричеп",
                                            "Причеп",
                                            "Мотоцикл",
                                            "Моторолер",
                                            "Мопед",
                                            "Сільгосптехніка",
                                            "Сідельний тягач"};
// The body combo box is editable, so these are only suggestions; whatever text stands in it is
// stored in the case as typed.
const char* const kBodiesRussian[] = {"седан",   "хетчбек", "нотчбек",     "универсал", "внедорожник",
                                      "минивэн", "купе",    "родстер",     "кабриолет", "фургон",
                                      "пикап",   "тарга",   "микроавтобус"};
// Replaces the Russian list entirely (the combo box is cleared first), so its length need not
// match.
const char* const kBodiesUkrainian[] = {"седан",   "хетчбек", "нотчбек",     "універсал", "позашляховик",
                                        "мінівен", "купе",    "родстер",     "кабріолет", "фургон",
                                        "пікап",   "тарга",   "мікроавтобус"};
// Twenty-one names; the Ukrainian list is built from twenty table lines that skip entry 8 of this
// array, so an entry added or moved here shifts which Russian fallback each table line gets.
const char* const kColoursRussian[] = {"бежевый",        "белый",      "бордовый", "бутылочный",  "голубой", "желтый",
                                       "зеленый",        "коричневый", "коррида",  "красный",     "лиловый", "металлик",
                                       "мокрый асфальт", "оранжевый",  "розовый",  "серебристый", "серый",   "синий",
                                       "спелая вишня",   "фиолетовый", "черный"};

// Lines of the interface text table (the vehicle window's section starts at its base).
enum Line : int {
    // Offsets from kBaseVehicle; ua() adds the base, so kMake reads line kBaseVehicle + 2.
    kCaption = 0,
    kCategory = 1,
    kMake = 2,
    kEngine = 3,
    kPetrol = 4,
    kDiesel = 5,
    kDisplacement = 6,
    kBody = 7,
    kGrossMass = 8,
    kGrossMassNote = 9,
    kLoad = 10,
    kLoadNote = 11,
    kDomestic = 12,
    kForeign = 13,
    kColour = 14,
    kRegistration = 15,
    kTransit = 16,
    kYear = 17,
    kYearNote = 29,
    kVin = 30,
    kBodyNumber = 42,
    kWheelbase = 43,
    kShort = 44,
    kLong = 45,
    kEngineNumber = 46,
    kChassis = 47,
    kFrame = 48,
    kCertificate = 49,
    kPassport = 50,
    kOwner = 51,
    kAddress = 52,
    kDocumentDate1 = 53,
    kDocumentDate2 = 54,
    kMade = 55,
    kValued = 56,
    kYears = 57,
    kMonths = 58,
    kFromBulletin = 59,
    kColours = 60, // twenty lines
    kOther = 80,
    kInspection = 81,
    kCalculator = 82,
    kNext = 83,
    kClose = 84,
    kBulletinHint = 85,
    kOtherHint = 86,
    kInspectionHint = 87,
    kPlateNumber = 88,
};

// A maxLength of zero or less leaves the line edit's own default limit in place.
QLineEdit* edit(QWidget* parent, const char* name, int maxLength)
{
    // The object name is read as Latin-1, so callers pass ASCII names only.
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0) {
        e->setMaxLength(maxLength);
    }
    return e;
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& text)
{
    // Parented to the dialog for now; adding it to a layout later moves it under that layout's
    // widget.
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

// Two choices side by side, exclusive.
QWidget* pair(QWidget* parent, QRadioButton* a, QRadioButton* b)
{
    // Each pair gets its own container and button group, so checking one button clears only its
    // partner and not the other radio buttons of the dialog.
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(a);
    row->addWidget(b);
    row->addStretch();
    // The group is owned by the container and is deleted with it.
    auto* group = new QButtonGroup(w);
    group->addButton(a);
    group->addButton(b);
    return w;
}

QDateEdit* dateBox(QWidget* parent, const char* name)
{
    // Keyboard tracking is off so dateChanged fires once when editing ends, not on each digit; a
    // half-typed date would otherwise recompute the service life and store it.
    auto* d = new DateBox(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    // The range keeps any day count from the case that falls between these years showable; dates
    // outside it are clamped by the widget.
    d->setDateRange(QDate(1800, 1, 1), QDate(2200, 12, 31));
    d->setKeyboardTracking(false);
    return d;
}

// Both roles are set so the same helper colours buttons (ButtonText) and labels (WindowText).
void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::ButtonText, colour);
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

} // namespace

// In Ukrainian mode the text comes from line kBaseVehicle + n of the interface table, with the
// Russian text passed along to the lookup; otherwise the Russian text is returned unchanged.
QString VehicleDataDialog::ua(int n, const QString& russian) const
{
    return m_ukr ? m_reference.Texts.line(kBaseVehicle + n, russian) : russian;
}

// The widgets are built in Russian first; bindKeys needs btnNext to exist, and the Ukrainian texts
// overwrite what build() set, so the order of the three calls matters.
VehicleDataDialog::VehicleDataDialog(CaseState& c, const ReferenceData& reference, const RunSettings& settings,
                                     QWidget* parent)
    : QDialog(parent), m_case(c), m_reference(reference), m_settings(settings), m_ukr(settings.Ukr)
{
    setObjectName(QStringLiteral("frmMetric"));
    setWindowTitle(QStringLiteral("Метрические данные транспортного средства"));
    build();
    bindKeys();
    if (m_ukr) {
        applyUkrainianTexts();
    }
}

// The left column must be built before the button row, which sets the tooltips of btnBullet and
// btnOther; captions and connections come last because they need every widget.
void VehicleDataDialog::build()
{
    QGridLayout* left = buildLeftColumn();
    QGridLayout* right = buildRightColumn();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(12);
    columns->addLayout(right, 1);

    QHBoxLayout* buttons = buildButtonRow();

    // The bulletin's age at the valuation date, when its prices are more than a year older.
    lblBulletinAge = label(this, "lblBulletinAge", QString());
    lblBulletinAge->setWordWrap(true);
    setTextColour(lblBulletinAge, WarningColour(palette()));
    // Its place is kept while it is hidden, two lines high, so that nothing under it moves when it comes or goes
    // (a click would land in another field).
    QSizePolicy keep = lblBulletinAge->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    lblBulletinAge->setSizePolicy(keep);
    // Two text lines plus two pixels: room for a warning that wraps once.
    lblBulletinAge->setMinimumHeight(2 * lblBulletinAge->fontMetrics().lineSpacing() + 2);
    lblBulletinAge->hide();

    auto* page = new QVBoxLayout(this);
    page->addLayout(columns, 1);
    page->addWidget(lblBulletinAge);
    page->addLayout(buttons);

    linkCaptions();
    connectFields();
}

// l is the grid row; each row places its widgets at l and advances it with the last add.
QGridLayout* VehicleDataDialog::buildLeftColumn()
{
    auto* left = new QGridLayout;
    int l = 0;

    lblKategor = label(this, "lblKategor", QStringLiteral(" Категория КТС"));
    cmbKategoria = new QComboBox(this);
    cmbKategoria->setObjectName(QStringLiteral("cmbKategoria"));
    for (const char* name : kCategoriesRussian) {
        cmbKategoria->addItem(QString::fromUtf8(name));
    }
    // The empty item at index 11 stands for the own category; showOwnCategory fills its text from
    // the case.
    cmbKategoria->addItem(QString());
    btnOther = button(this, "btnOther", QStringLiteral("Другая (F11)"));
    auto* categoryRow = new QHBoxLayout;
    categoryRow->addWidget(cmbKategoria, 1);
    categoryRow->addWidget(btnOther);
    left->addWidget(lblKategor, l, 0);
    left->addLayout(categoryRow, l++, 1);

    lblMarka = label(this, "lblMarka", QStringLiteral(" Марка / модель транспортного средства"));
    edtMarka = edit(this, "edtMarka", 200);
    btnBullet = button(this, "btnBullet", QString());
    // The caption takes a whole row across both columns; the make field and its buttons go on the
    // next row.
    left->addWidget(lblMarka, l++, 0, 1, 2);
    auto* makeRow = new QHBoxLayout;
    makeRow->addWidget(edtMarka, 1);
    makeRow->addWidget(btnBullet);
    btnOffers = button(this, "btnOffers", tr("Предложения..."));
    btnOffers->setToolTip(tr("Цена по предложениям о продаже той же модели и года выпуска (Ctrl+F10)"));
    makeRow->addWidget(btnOffers);
    left->addLayout(makeRow, l++, 0, 1, 2);

    lblDvigok = label(this, "lblDvigok", QStringLiteral(" Тип двигателя"));
    rbBenzin = radio(this, "rbBenzin", QStringLiteral("Бензин"));
    rbDiesel = radio(this, "rbDiesel", QStringLiteral("Дизель"));
    left->addWidget(lblDvigok, l, 0);
    left->addWidget(pair(this, rbBenzin, rbDiesel), l++, 1);

    btnObDv = button(this, "btnObDv", QStringLiteral("Объем двигателя в куб. см"));
    edtObDv = edit(this, "edtObDv", 10);
    // Starts as a number so that storeDisplacement reads zero rather than failing on an empty
    // field.
    edtObDv->setText(QStringLiteral("0"));
    left->addWidget(btnObDv, l, 0);
    left->addWidget(edtObDv, l++, 1);

    lblKuzov = label(this, "lblKuzov", QStringLiteral("Тип кузова"));
    cmbKuzov = new QComboBox(this);
    cmbKuzov->setObjectName(QStringLiteral("cmbKuzov"));
    cmbKuzov->setEditable(true);
    CaptionName::nameTypingLine(cmbKuzov);
    for (const char* name : kBodiesRussian) {
        cmbKuzov->addItem(QString::fromUtf8(name));
    }
    left->addWidget(lblKuzov, l, 0);
    left->addWidget(cmbKuzov, l++, 1);

    // Mass and load boxes share a range of 0 to 100000 kg with a step of 200.
    const auto mass = [this](const char* name) {
        auto* box = new IntegerSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(0, 100000);
        box->setSingleStep(200);
        return box;
    };
    lblVes = label(this, "lblVes", QStringLiteral("Полная масса, в кг"));
    lblVesNote = label(this, "lblVesNote", QStringLiteral("(для грузовиков)"));
    sedVes = mass("sedVes");
    auto* vesCaption = new QVBoxLayout;
    vesCaption->setSpacing(0);
    vesCaption->addWidget(lblVes);
    vesCaption->addWidget(lblVesNote);
    left->addLayout(vesCaption, l, 0);
    left->addWidget(sedVes, l++, 1);
    lblGruz = label(this, "lblGruz", QStringLiteral("Грузоподъёмность, в кг"));
    lblGruzNote = label(this, "lblGruzNote", QStringLiteral("(для прицепов)"));
    sedGruz = mass("sedGruz");
    auto* gruzCaption = new QVBoxLayout;
    gruzCaption->setSpacing(0);
    gruzCaption->addWidget(lblGruz);
    gruzCaption->addWidget(lblGruzNote);
    left->addLayout(gruzCaption, l, 0);
    left->addWidget(sedGruz, l++, 1);

    lblPlecho = label(this, "lblPlecho", QStringLiteral("Плечо (для грузовиков)"));
    rbShort = radio(this, "rbShort", QStringLiteral("Короткое"));
    rbLong = radio(this, "rbLong", QStringLiteral("Длинное"));
    left->addWidget(lblPlecho, l, 0);
    left->addWidget(pair(this, rbShort, rbLong), l++, 1);

    rbOtech = radio(this, "rbOtech", QStringLiteral("Отечественное КТС"));
    rbZarub = radio(this, "rbZarub", QStringLiteral("КТС производства дальнего зарубежья"));
    auto* origin = new QWidget(this);
    auto* originColumn = new QVBoxLayout(origin);
    originColumn->setContentsMargins(0, 0, 0, 0);
    originColumn->addWidget(rbOtech);
    originColumn->addWidget(rbZarub);
    auto* originGroup = new QButtonGroup(origin);
    originGroup->addButton(rbOtech);
    originGroup->addButton(rbZarub);
    // The two origin buttons stand one above the other across both columns, with their own
    // exclusive group.
    left->addWidget(origin, l++, 0, 1, 2);

    lblColor = label(this, "lblColor", QStringLiteral("Цвет КТС"));
    cmbColor = new QComboBox(this);
    cmbColor->setObjectName(QStringLiteral("cmbColor"));
    cmbColor->setEditable(true);
    CaptionName::nameTypingLine(cmbColor);
    // The typed colour is capped at thirty characters.
    cmbColor->lineEdit()->setMaxLength(30);
    for (const char* name : kColoursRussian) {
        cmbColor->addItem(QString::fromUtf8(name));
    }
    left->addWidget(lblColor, l, 0);
    left->addWidget(cmbColor, l++, 1);

    lblVladel = label(this, "lblVladel", QStringLiteral(" Владелец КТС"));
    edtVladel = edit(this, "edtVladel", 249);
    left->addWidget(lblVladel, l, 0);
    left->addWidget(edtVladel, l++, 1);
    lblAdres = label(this, "lblAdres", QStringLiteral("Адрес владельца"));
    edtAdres = edit(this, "edtAdres", 249);
    left->addWidget(lblAdres, l, 0);
    left->addWidget(edtAdres, l++, 1);
    // The stretch row under the last field keeps the rows packed at the top when the window grows.
    left->setRowStretch(l, 1);
    return left;
}

QGridLayout* VehicleDataDialog::buildRightColumn()
{
    auto* right = new QGridLayout;
    int r = 0;

    // The right column: numbers, documents, year and dates.
    rbRegNomer = radio(this, "rbRegNomer", QStringLiteral("Регистрационный номер"));
    rbTranzit = radio(this, "rbTranzit", QStringLiteral("Транзитный номер"));
    edtGosNomer = edit(this, "edtGosNomer", 30);
    right->addWidget(pair(this, rbRegNomer, rbTranzit), r++, 0, 1, 2);
    right->addWidget(edtGosNomer, r++, 0, 1, 2);

    btnYear = button(this, "btnYear", QStringLiteral("Год выпуска КТС"));
    lblYearNote = label(this, "lblYearNote", QStringLiteral("(четыре цифры)"));
    sedGodVyp = new IntegerSpinBox(this);
    sedGodVyp->setObjectName(QStringLiteral("sedGodVyp"));
    // The same range as the clamp in showRecord; 1998 only shows until the first showRecord puts
    // the case's year in.
    sedGodVyp->setRange(1890, 2200);
    sedGodVyp->setValue(1998);
    // Tracking is off so valueChanged (and yearChanged, which resets both document dates) fires
    // once the year is finished, not for each digit typed.
    sedGodVyp->setKeyboardTracking(false);
    auto* yearCaption = new QHBoxLayout;
    yearCaption->addWidget(btnYear);
    yearCaption->addWidget(lblYearNote);
    right->addLayout(yearCaption, r, 0);
    right->addWidget(sedGodVyp, r++, 1);

    rbVin = radio(this, "rbVin", QStringLiteral("Идентификационный номер (VIN)"));
    rbNomKuzov = radio(this, "rbNomKuzov", QStringLiteral("Номер кузова"));
    edtVin = edit(this, "edtVin", 30);
    right->addWidget(pair(this, rbVin, rbNomKuzov), r++, 0, 1, 2);
    right->addWidget(edtVin, r++, 0, 1, 2);

    // Captures the grid and r by reference: each call adds one caption-and-field row and moves r
    // down.
    const auto number = [&](QLabel*& caption, const char* captionName, const char* text, QLineEdit*& box,
                            const char* boxName) {
        caption = label(this, captionName, QString::fromUtf8(text));
        box = edit(this, boxName, 30);
        right->addWidget(caption, r, 0);
        right->addWidget(box, r++, 1);
    };
    number(lblNomDv, "lblNomDv", "Номер двигателя", edtNomDv, "edtNomDv");
    number(lblNomSh, "lblNomSh", "№ шасси", edtNomSh, "edtNomSh");
    number(lblNomRa, "lblNomRa", "№ рамы", edtNomRa, "edtNomRa");

    rbSvReg = radio(this, "rbSvReg", QStringLiteral("Свидетельство о регистрации"));
    rbTehPas = radio(this, "rbTehPas", QStringLiteral("Технический паспорт"));
    edtTehPas = edit(this, "edtTehPas", 30);
    right->addWidget(pair(this, rbSvReg, rbTehPas), r++, 0, 1, 2);
    right->addWidget(edtTehPas, r++, 0, 1, 2);

    lblDateReg = label(this, "lblDateReg",
                       QStringLiteral("Дата выдачи свидетельства о \r\nрегистрации/техпаспорта").remove(u'\r'));
    dtpDateReg = dateBox(this, "dtpDateReg");
    right->addWidget(lblDateReg, r, 0);
    right->addWidget(dtpDateReg, r++, 1);
    lblDateMade = label(this, "lblDateMade", QStringLiteral("Принятая дата изготовления КТС"));
    dtpDateMade = dateBox(this, "dtpDateMade");
    right->addWidget(lblDateMade, r, 0);
    right->addWidget(dtpDateMade, r++, 1);
    lblDateOcen = label(this, "lblDateOcen", QStringLiteral("Дата оценки (дата на которую производится оценка КТС)"));
    lblDateOcen->setWordWrap(true);
    dtpDateOcen = dateBox(this, "dtpDateOcen");
    right->addWidget(lblDateOcen, r, 0);
    right->addWidget(dtpDateOcen, r++, 1);

    lblFullYear = label(this, "lblFullYear", QStringLiteral("Количество полных лет эксплуатации"));
    sedFullYear = new IntegerSpinBox(this);
    sedFullYear->setObjectName(QStringLiteral("sedFullYear"));
    // Whole years of service; next() asks before going on when this exceeds kLikelyServiceYears.
    sedFullYear->setRange(0, 200);
    right->addWidget(lblFullYear, r, 0);
    right->addWidget(sedFullYear, r++, 1);
    lblFullMonth = label(this, "lblFullMonth", QStringLiteral("Количество месяцев эксплуатации"));
    sedFullMonth = new DecimalSpinBox(this);
    sedFullMonth->setObjectName(QStringLiteral("sedFullMonth"));
    sedFullMonth->setDecimals(3);
    // Months kept below twelve with three decimals; showServiceLife clamps larger values to
    // 11.999.
    sedFullMonth->setRange(0, 11.999);
    right->addWidget(lblFullMonth, r, 0);
    right->addWidget(sedFullMonth, r++, 1);
    right->setRowStretch(r, 1);
    return right;
}

QHBoxLayout* VehicleDataDialog::buildButtonRow()
{
    btnOsmotr = button(this, "btnOsmotr", QStringLiteral(" Осмотр"));
    btnCalc = button(this, "btnCalc", QStringLiteral("Калькулятор (F12)"));
    btnNext = button(this, "btnNext", QStringLiteral("Перейти к формулировкам вопросов"));
    btnClose = button(this, "btnClose", QStringLiteral("Закрыть"));
    btnBullet->setToolTip(QStringLiteral("Взять марку, модель, год выпуска и цену из бюллетеня"));
    btnOther->setToolTip(QStringLiteral("Задать свою категорию транспортного средства"));
    btnOsmotr->setToolTip(QStringLiteral("Формулировка факта осмотра ТС"));
    // The step forward is set in bold to stand out from the other buttons of the row.
    QFont bold = btnNext->font();
    bold.setBold(true);
    btnNext->setFont(bold);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOsmotr);
    buttons->addWidget(btnCalc);
    buttons->addStretch();
    buttons->addWidget(btnNext);
    buttons->addWidget(btnClose);
    return buttons;
}

void VehicleDataDialog::linkCaptions()
{
    // Captions: blue while their field has the focus, a click focuses the field (and opens the two lists).
    const std::pair<QLabel*, QWidget*> links[] = {
        {lblKategor, cmbKategoria}, {lblMarka, edtMarka},
        {lblKuzov, cmbKuzov},       {lblVes, sedVes},
        {lblGruz, sedGruz},         {lblColor, cmbColor},
        {lblNomDv, edtNomDv},       {lblNomSh, edtNomSh},
        {lblNomRa, edtNomRa},       {lblVladel, edtVladel},
        {lblAdres, edtAdres},       {lblDateReg, dtpDateReg},
        {lblDateMade, dtpDateMade}, {lblDateOcen, dtpDateOcen},
        {lblFullYear, sedFullYear}, {lblFullMonth, sedFullMonth},
        {lblYearNote, sedGodVyp},   {lblDvigok, rbBenzin},
        {lblPlecho, rbShort},
    };
    for (const auto& [caption, box] : links) {
        LabelLink::link(caption, box);
    }
    // Only these two captions get the filter's click handling, which also opens their drop-down
    // lists.
    lblKategor->installEventFilter(this);
    lblColor->installEventFilter(this);
    // The boxes captioned by a button or by a choice of two are announced by that caption.
    CaptionName::follow(edtObDv, {btnObDv});
    CaptionName::follow(edtGosNomer, {rbRegNomer, rbTranzit});
    CaptionName::follow(edtVin, {rbVin, rbNomKuzov});
    CaptionName::follow(edtTehPas, {rbSvReg, rbTehPas});
}

// Fields write into the case through the event filter on focus-out; edtObDv is kept out of the
// list because its leave is checked and may show a message.
void VehicleDataDialog::connectFields()
{
    // Every field is stored when it is left.
    for (QWidget* w : std::initializer_list<QWidget*>{
             cmbKategoria, edtMarka,  rbBenzin,   rbDiesel,   cmbKuzov,    sedVes,      sedGruz,     rbOtech,
             rbZarub,      cmbColor,  rbRegNomer, rbTranzit,  edtGosNomer, sedGodVyp,   rbVin,       rbNomKuzov,
             edtVin,       rbShort,   rbLong,     edtNomDv,   edtNomSh,    edtNomRa,    rbSvReg,     rbTehPas,
             edtTehPas,    edtVladel, edtAdres,   dtpDateReg, dtpDateMade, dtpDateOcen, sedFullYear, sedFullMonth}) {
        w->installEventFilter(this);
    }
    edtObDv->installEventFilter(this);

    // While showRecord fills the widgets the change is ignored; showRecord enables the fields
    // itself afterwards.
    connect(cmbKategoria, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_showing) {
            enableByCategory();
            storeAll();
        }
    });
    // textEdited fires only for the user's typing, so showRecord's setText does not reset the
    // origin the case holds.
    connect(edtMarka, &QLineEdit::textEdited, this, &VehicleDataDialog::makeEdited);
    connect(sedGodVyp, &QSpinBox::valueChanged, this, &VehicleDataDialog::yearChanged);
    // Only the manufacture and valuation dates bound the service life, so the registration date is
    // not connected.
    for (QDateEdit* d : {dtpDateMade, dtpDateOcen}) {
        connect(d, &QDateEdit::dateChanged, this, &VehicleDataDialog::datesChanged);
        connect(d, &QDateEdit::editingFinished, this, &VehicleDataDialog::warnOnDateOrder);
    }
    // The warning depends only on the valuation date.
    connect(dtpDateOcen, &QDateEdit::dateChanged, this, &VehicleDataDialog::showBulletinAge);
    connect(btnBullet, &QPushButton::clicked, this, &VehicleDataDialog::takeFromBulletin);
    connect(btnOffers, &QPushButton::clicked, this, &VehicleDataDialog::openOffers);
    connect(btnOther, &QPushButton::clicked, this, &VehicleDataDialog::ownCategory);
    connect(btnObDv, &QPushButton::clicked, this, &VehicleDataDialog::displacementDialog);
    connect(btnYear, &QPushButton::clicked, this, &VehicleDataDialog::yearDialog);
    connect(btnOsmotr, &QPushButton::clicked, this, &VehicleDataDialog::inspection);
    connect(btnCalc, &QPushButton::clicked, this, [this] { OpenCalculator(this, m_settings); });
    connect(btnNext, &QPushButton::clicked, this, &VehicleDataDialog::next);
    // Goes through the overridden reject(), so Close also stores the fields.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void VehicleDataDialog::applyUkrainianTexts()
{
    setWindowTitle(ua(kCaption, windowTitle()));
    // Only the first eleven items are renamed; item 11 keeps the own category's text.
    for (int i = 0; i < static_cast<int>(std::size(kCategoriesUkrainian)); ++i) {
        cmbKategoria->setItemText(i, QString::fromUtf8(kCategoriesUkrainian[i]));
    }
    // Clearing drops the current body text; showRecord puts the case's text back when the window
    // is shown.
    cmbKuzov->clear();
    for (const char* name : kBodiesUkrainian) {
        cmbKuzov->addItem(QString::fromUtf8(name));
    }
    cmbColor->clear();
    // Twenty colours: the Russian list without "коррида" where the table lacks a line.
    int russian = 0;
    // russian steps past index 8: i from 0 to 7 maps to 0 to 7, i = 8 maps to 9, and i = 19 maps
    // to 20, the last Russian name.
    for (int i = 0; i < 20; ++i, ++russian) {
        if (russian == 8) {
            ++russian;
        }
        cmbColor->addItem(
            m_reference.Texts.line(kBaseVehicle + int(kColours) + i, QString::fromUtf8(kColoursRussian[russian])));
    }
    // Widgets with the table line that renames each; captions and buttons are handled alike below.
    const struct {
        QWidget* w;
        int line;
    } texts[] = {
        {lblKategor, kCategory}, {lblMarka, kMake},         {lblDvigok, kEngine},
        {rbBenzin, kPetrol},     {rbDiesel, kDiesel},       {btnObDv, kDisplacement},
        {lblKuzov, kBody},       {lblVes, kGrossMass},      {lblVesNote, kGrossMassNote},
        {lblGruz, kLoad},        {lblGruzNote, kLoadNote},  {rbOtech, kDomestic},
        {rbZarub, kForeign},     {lblColor, kColour},       {rbRegNomer, kRegistration},
        {rbTranzit, kTransit},   {btnYear, kYear},          {lblYearNote, kYearNote},
        {rbVin, kVin},           {rbNomKuzov, kBodyNumber}, {lblPlecho, kWheelbase},
        {rbShort, kShort},       {rbLong, kLong},           {lblNomDv, kEngineNumber},
        {lblNomSh, kChassis},    {lblNomRa, kFrame},        {rbSvReg, kCertificate},
        {rbTehPas, kPassport},   {lblVladel, kOwner},       {lblAdres, kAddress},
        {lblDateMade, kMade},    {lblDateOcen, kValued},    {lblFullYear, kYears},
        {lblFullMonth, kMonths}, {btnOther, kOther},        {btnOsmotr, kInspection},
        {btnCalc, kCalculator},  {btnNext, kNext},          {btnClose, kClose},
    };
    for (const auto& t : texts) {
        // Radio buttons and push buttons both take the button branch; a widget of neither kind
        // would keep its text.
        if (auto* l = qobject_cast<QLabel*>(t.w)) {
            l->setText(ua(t.line, l->text()));
        } else if (auto* b = qobject_cast<QAbstractButton*>(t.w)) {
            b->setText(ua(t.line, b->text()));
        }
    }
    // Not in the table above: its two halves come from two lines joined by a newline.
    lblDateReg->setText(ua(kDocumentDate1, QStringLiteral("Дата видачі свідоцтва про")) + u'\n' +
                        ua(kDocumentDate2, QStringLiteral("реєстрацію/техпаспорта")));
    btnBullet->setToolTip(ua(kBulletinHint, btnBullet->toolTip()));
    btnOther->setToolTip(ua(kOtherHint, btnOther->toolTip()));
    btnOsmotr->setToolTip(ua(kInspectionHint, btnOsmotr->toolTip()));
    // With no Russian text to fall back on, the placeholder is empty when the table lacks the
    // line.
    edtGosNomer->setPlaceholderText(ua(kPlateNumber, QString()));
}

void VehicleDataDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first opening after start-up, New or a load sets the case's dates; then the window shows the case.
    RefreshVehicleWindow(m_case);
    // false: a year shown here for the first time must not reset the case's dates.
    showRecord(false);
    cmbKategoria->setFocus();
}

// m_showing stays set while the widgets are filled so that the handlers of category, year and
// dates, and the focus-out store, do not write half-shown values back into the case.
void VehicleDataDialog::showRecord(bool yearChangeApplies)
{
    const VehicleRecord& t = m_case.Vehicle;
    const QuestionRecord& v = m_case.Question;
    m_showing = true;
    // Runs before the index is set so that item 11 already carries the right text when it becomes
    // current.
    showOwnCategory();
    // Any out-of-range category from the case shows as 0 or as the own category.
    cmbKategoria->setCurrentIndex(std::clamp(t.aiKategoria, 0, 11));
    edtMarka->setText(t.aiMarka);
    (t.aiDvigok == 0 ? rbBenzin : rbDiesel)->setChecked(true);
    edtObDv->setText(QString::number(t.aiV_dv));
    sedVes->setValue(t.aiVes);
    sedGruz->setValue(t.aiGruz);
    (t.aiOtech == 0 ? rbOtech : rbZarub)->setChecked(true);
    cmbColor->setCurrentText(t.aiColor);
    (m_case.Sources.PlateKind == 1 ? rbRegNomer : rbTranzit)->setChecked(true);
    edtGosNomer->setText(t.aiGosNomer);
    // The year shown before the refresh, compared below to tell whether another step changed it.
    const int shownYear = sedGodVyp->value();
    sedGodVyp->setValue(std::clamp(t.aiGodVyp, 1890, 2200));
    (t.aiKuzov == 0 ? rbVin : rbNomKuzov)->setChecked(true);
    edtVin->setText(t.aiVin);
    (t.aiPlecho == 0 ? rbShort : rbLong)->setChecked(true);
    edtNomDv->setText(t.aiNomDv);
    edtNomSh->setText(t.aiNomSh);
    edtNomRa->setText(t.aiNomRa);
    (t.aiSvReg == 0 ? rbSvReg : rbTehPas)->setChecked(true);
    edtTehPas->setText(t.aiTehPas);
    edtVladel->setText(t.aiVladel);
    edtAdres->setText(t.aiAdresVladel);
    cmbKuzov->setCurrentText(m_case.aitKuz);
    dtpDateReg->setDate(DateFromDays(v.aiDateReg));
    dtpDateMade->setDate(DateFromDays(v.aiDateMade));
    dtpDateOcen->setDate(DateFromDays(m_case.Sources.ValuationDate));
    showServiceLife(m_case.aiFullYear, m_case.aiFullMonth);
    showBulletinMark();
    showBulletinAge();
    m_showing = false;
    // Run here because the category handler was silenced while m_showing was set.
    enableByCategory();
    // A year that another step changed moves the dates with it, as a year typed here does.
    if (yearChangeApplies && sedGodVyp->value() != shownYear) {
        yearChanged();
    }
}

void VehicleDataDialog::showBulletinAge()
{
    // An empty warning hides the label; its place stays reserved.
    const QString age = BulletinAgeWarning(DaysFromDate(dtpDateOcen->date()));
    lblBulletinAge->setText(age);
    lblBulletinAge->setVisible(!age.isEmpty());
}

void VehicleDataDialog::showOwnCategory()
{
    // Item 11 shows kat0i when the case's category is the own one, kat11 otherwise; the Other
    // button turns the warning colour in the first case.
    const bool own = m_case.Vehicle.aiKategoria == 11;
    cmbKategoria->setItemText(11, own ? m_case.kat0i.str() : m_case.kat11.str());
    setTextColour(btnOther, own ? WarningColour(palette()) : palette().color(QPalette::ButtonText));
}

void VehicleDataDialog::showBulletinMark()
{
    // The check mark and bold font show that the record was taken from the bulletin.
    QString text = ua(kFromBulletin, QStringLiteral(" Из ")) + QStringLiteral("\"Tarvelin\" (F10)");
    QFont f = btnBullet->font();
    f.setBold(m_case.Vehicle.aiBulet);
    btnBullet->setFont(f);
    if (m_case.Vehicle.aiBulet) {
        text = QStringLiteral("✓") + text;
    }
    btnBullet->setText(text);
}

void VehicleDataDialog::enableByCategory()
{
    // Fields that do not apply to a category are disabled, not cleared; storeAll still stores
    // their values.
    const CategoryFields f = FieldsOfCategory(cmbKategoria->currentIndex());
    for (QWidget* w :
         {static_cast<QWidget*>(lblVes), static_cast<QWidget*>(lblVesNote), static_cast<QWidget*>(sedVes)}) {
        w->setEnabled(f.grossMass);
    }
    for (QWidget* w :
         {static_cast<QWidget*>(lblGruz), static_cast<QWidget*>(lblGruzNote), static_cast<QWidget*>(sedGruz)}) {
        w->setEnabled(f.loadCapacity);
    }
    for (QWidget* w :
         {static_cast<QWidget*>(lblPlecho), static_cast<QWidget*>(rbShort), static_cast<QWidget*>(rbLong)}) {
        w->setEnabled(f.wheelbase);
    }
}

void VehicleDataDialog::showServiceLife(int years, double months)
{
    sedFullYear->setValue(years);
    // The case's months may exceed what the box accepts; e.g. 12.0 shows as 11.999.
    sedFullMonth->setValue(std::clamp(months, 0.0, sedFullMonth->maximum()));
}

// Reads the trimmed text as a whole number: " 1600 " gives 1600, while "1,6", "abc" or "-5" fail
// and leave the case's volume as it was. With tell set a failure beeps, shows a message and
// returns the focus to the field.
bool VehicleDataDialog::storeDisplacement(bool tell)
{
    bool ok = false;
    const int volume = edtObDv->text().trimmed().toInt(&ok);
    if (!ok || volume < 0) {
        if (tell) {
            QApplication::beep();
            MessageBoxes::error(this, tr("Ошибка"), tr("Это не число!"));
            // Deferred to the event loop so the focus is taken back after the focus change now
            // under way has finished.
            QTimer::singleShot(0, edtObDv, [this] {
                edtObDv->setFocus();
                edtObDv->selectAll();
            });
        }
        return false;
    }
    m_case.Vehicle.aiV_dv = volume;
    // Zero is stored but does not colour the caption button.
    if (volume > 0) {
        setTextColour(btnObDv, FocusMarkColour(palette()));
    }
    return true;
}

void VehicleDataDialog::storeAll()
{
    // Nothing is stored while showRecord is filling the widgets.
    if (m_showing) {
        return;
    }
    VehicleRecord& t = m_case.Vehicle;
    QuestionRecord& v = m_case.Question;
    t.aiKategoria = cmbKategoria->currentIndex();
    t.aiMarka = edtMarka->text();
    t.aiDvigok = rbBenzin->isChecked() ? 0 : 1;
    // Silent here: a volume that does not read keeps the case's last good value.
    storeDisplacement(false);
    m_case.aitKuz = cmbKuzov->currentText();
    t.aiVes = sedVes->value();
    t.aiGruz = sedGruz->value();
    t.aiOtech = rbOtech->isChecked() ? 0 : 1;
    t.aiColor = cmbColor->currentText();
    m_case.Sources.PlateKind = rbRegNomer->isChecked() ? 1 : 0;
    t.aiGosNomer = edtGosNomer->text();
    t.aiGodVyp = sedGodVyp->value();
    t.aiKuzov = rbVin->isChecked() ? 0 : 1;
    t.aiVin = edtVin->text();
    t.aiPlecho = rbShort->isChecked() ? 0 : 1;
    t.aiNomDv = edtNomDv->text();
    t.aiNomSh = edtNomSh->text();
    t.aiNomRa = edtNomRa->text();
    t.aiSvReg = rbSvReg->isChecked() ? 0 : 1;
    t.aiTehPas = edtTehPas->text();
    t.aiVladel = edtVladel->text();
    t.aiAdresVladel = edtAdres->text();
    v.aiDateReg = DaysFromDate(dtpDateReg->date());
    v.aiDateMade = DaysFromDate(dtpDateMade->date());
    // The registration date is kept both as a day count and as formatted text.
    m_case.Sources.RegistrationDocumentDate = FormatDate(v.aiDateReg);
    m_case.Sources.ValuationDate = DaysFromDate(dtpDateOcen->date());
    StoreServiceLife(m_case, sedFullYear->value(), sedFullMonth->value());
}

void VehicleDataDialog::reject()
{
    // What is typed stays in the case however the window is closed.
    storeAll();
    QDialog::reject();
}

void VehicleDataDialog::next()
{
    // A bad volume stops the step with a message before anything else is asked.
    if (!storeDisplacement(true)) {
        return;
    }
    // Past a hundred years a service life is a typing slip far more often than a vehicle: asked before it goes on.
    if (sedFullYear->value() > kLikelyServiceYears &&
        !MessageBoxes::yesNo(this, tr("Предупреждение"),
                             tr("Количество полных лет эксплуатации: %1, больше %2. Продолжить?")
                                 .arg(sedFullYear->value())
                                 .arg(kLikelyServiceYears),
                             QMessageBox::Warning)) {
        sedFullYear->setFocus();
        sedFullYear->selectAll();
        return;
    }
    storeAll();
    // The caller sees kResultNext rather than Accepted.
    done(kResultNext);
}

void VehicleDataDialog::makeEdited()
{
    // The origin follows the make as typed; a choice of the user's stays until the make changes.
    (OriginOfMake(edtMarka->text()) == 0 ? rbOtech : rbZarub)->setChecked(true);
    // Only the make and origin are written here, not the whole record.
    m_case.Vehicle.aiMarka = edtMarka->text();
    m_case.Vehicle.aiOtech = rbOtech->isChecked() ? 0 : 1;
}

// A year typed here sets the registration and manufacture dates to 1 January of that year, e.g.
// 2005 gives 01.01.2005, and recomputes the service life once.
void VehicleDataDialog::yearChanged()
{
    if (m_showing) {
        return;
    }
    const QDate first(sedGodVyp->value(), 1, 1);
    // Blocks the manufacture date's own dateChanged so the service life is computed only by the
    // explicit call below.
    const QSignalBlocker blockMade(dtpDateMade);
    dtpDateReg->setDate(first);
    dtpDateMade->setDate(first);
    m_case.Vehicle.aiGodVyp = sedGodVyp->value();
    datesChanged();
}

void VehicleDataDialog::datesChanged()
{
    if (m_showing) {
        return;
    }
    // The service life runs from the manufacture date to the valuation date and is shown and
    // stored at once.
    const ServiceLife life = ServiceLifeBetween(dtpDateMade->date(), dtpDateOcen->date());
    showServiceLife(life.years, life.months);
    storeAll();
}

void VehicleDataDialog::warnOnDateOrder()
{
    // Equal dates are accepted; only a valuation date earlier than manufacture warns.
    if (dtpDateOcen->date() >= dtpDateMade->date()) {
        return;
    }
    const QString made = dtpDateMade->date().toString(QStringLiteral("dd.MM.yyyy"));
    const QString valued = dtpDateOcen->date().toString(QStringLiteral("dd.MM.yyyy"));
    MessageBoxes::warning(this, tr("Предупреждение"),
                          tr("Дата оценки %1 раньше даты изготовления КТС %2.\nПроверьте даты: срок эксплуатации "
                             "вычислен между ними.")
                              .arg(valued, made));
}

void VehicleDataDialog::takeFromBulletin()
{
    // The browser works on the case itself, so the typed fields go in first.
    storeAll();
    BulletinBrowser browser(m_case, m_reference, m_settings, this);
    // Lets receivers wire the browser before it opens.
    emit bulletinOpening(&browser);
    const int code = browser.exec();
    // Only the used-price and new-price results carry a choice; any other way out leaves the case
    // untouched.
    if (code != kResultBulletinPrice && code != kResultBulletinNewPrice) {
        return;
    }
    const BulletinHandOver h = HandOverOfBrowser(code, browser.data(), m_case.bi01, m_case.bi02,
                                                 browser.selectedYearRow(), browser.offersChosen(), m_case.Handover);
    QString error;
    // A new vehicle is made in the year it is valued.
    if (!TakeOverBulletinChoice(h, m_case.CurrencyRates.USD, ValuationYear(m_case), m_case, nullptr, &error)) {
        MessageBoxes::error(this, tr("Ошибка"), error);
        return;
    }
    // A price taken from the offers gives way to the bulletin's only when the appraiser says so.
    if (m_case.Offers.priceTaken) {
        if (MessageBoxes::yesNo(this, windowTitle(),
                                tr("Цена взята из предложений о продаже. Заменить ее ценой бюллетеня?"))) {
            m_case.Offers.priceTaken = false;
        } else if (!TakeOverOfferPrice(m_case, &error)) {
            m_case.Offers.priceTaken = false;
            MessageBoxes::warning(this, windowTitle(), error);
        }
    }
    // true: a year the bulletin changed moves the dates like a typed one; the service life is then
    // replaced by the take-over's own below.
    showRecord(true);
    const ServiceLife life = ServiceLifeAfterTakeOver(m_case, dtpDateMade->date(), dtpDateOcen->date());
    m_case.Question.aiExpl = life.years;
    showServiceLife(life.years, life.months);
    storeAll();
    // The bulletin may have moved the manufacture date past the valuation date.
    warnOnDateOrder();
}

void VehicleDataDialog::openOffers()
{
    // The offers dialog reads the case, so the typed fields go in first; its result is not used
    // here because it writes the case itself.
    storeAll();
    SaleOffersDialog dialog(m_case, this);
    // Lets receivers connect the dialog's archive and picture requests before it opens.
    emit offersOpening(&dialog);
    dialog.exec();
}

void VehicleDataDialog::ownCategory()
{
    storeAll();
    OwnCategoryDialog dialog(m_case, m_settings, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // Only an accepted dialog makes its category the vehicle's.
    m_case.kat11 = m_case.kat0i;
    m_case.Vehicle.aiKategoria = 11;
    // The index change is shown with the category handler silenced; the case already holds
    // category 11, and the fields are enabled by hand after.
    m_showing = true;
    showOwnCategory();
    cmbKategoria->setCurrentIndex(11);
    m_showing = false;
    enableByCategory();
}

void VehicleDataDialog::displacementDialog()
{
    storeAll();
    DisplacementDialog dialog(m_case.Vehicle, m_settings, this);
    dialog.exec();
    edtObDv->setFocus();
    // The service life is written from the boxes before showRecord reads it back from the case
    // into them.
    StoreServiceLife(m_case, sedFullYear->value(), sedFullMonth->value());
    showRecord(true);
    if (m_case.Vehicle.aiV_dv > 0) {
        setTextColour(btnObDv, FocusMarkColour(palette()));
    }
}

void VehicleDataDialog::yearDialog()
{
    storeAll();
    ManufactureYearDialog dialog(m_case.Vehicle, m_reference, m_settings, this);
    dialog.exec();
    sedGodVyp->setFocus();
    // true: a year changed in the year dialog resets the document dates as a typed one does.
    showRecord(true);
}

void VehicleDataDialog::inspection()
{
    // As with the next step, a bad volume stops here with a message.
    if (!storeDisplacement(true)) {
        return;
    }
    storeAll();
    InspectionDialog dialog(m_case, m_reference, m_settings, this);
    dialog.exec();
}

void VehicleDataDialog::bindKeys()
{
    // F10 takes the bulletin's data, F11 the vehicle's own category, F12 opens the calculator; Shift or Meta held
    // changes nothing, with Ctrl or Alt they are other keys.
    const Qt::KeyboardModifiers alsoWith = Qt::ShiftModifier | Qt::MetaModifier;
    bindKey(this, Qt::Key_F10, alsoWith, [this] { takeFromBulletin(); });
    bindKey(this, Qt::Key_F11, alsoWith, [this] { ownCategory(); });
    bindKey(this, Qt::Key_F12, alsoWith, [this] { OpenCalculator(this, m_settings); });
    // Ctrl+F10 opens the sale offers; the plain F10 binding does not take Ctrl.
    bindKey(this, QKeyCombination(Qt::ControlModifier, Qt::Key_F10), [this] { openOffers(); });
    // Enter takes what was typed: Ctrl+Enter goes on to the next step.
    bindAcceptKey(this, btnNext);
}

void VehicleDataDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter on the button to the next step goes on, elsewhere it takes what was typed.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Ctrl+Enter and Alt+Enter go on to the dialog's default handling.
    if (!enter || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Plain Enter is never passed to QDialog, so it does not close the window: on the next-step
    // button it goes on, on the volume field a bad value stops with a message, elsewhere
    // everything is stored.
    if (focusWidget() == btnNext) {
        next();
    } else if (focusWidget() == edtObDv && !storeDisplacement(true)) {
        return;
    } else {
        storeAll();
    }
}

bool VehicleDataDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A click on either caption is consumed even when its combo box is disabled; an enabled box
    // takes the focus and opens its list.
    if (event->type() == QEvent::MouseButtonPress && (watched == lblKategor || watched == lblColor)) {
        QComboBox* box = watched == lblKategor ? cmbKategoria : cmbColor;
        if (box->isEnabled()) {
            box->setFocus(Qt::MouseFocusReason);
            box->showPopup();
        }
        return true;
    }
    // Focus leaves while showRecord fills the widgets are ignored.
    if (event->type() == QEvent::FocusOut && !m_showing) {
        if (watched == edtObDv) {
            // A pop-up of the window's own (the message) takes the focus too: only a real leave is checked.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                storeDisplacement(true);
            }
        } else {
            storeAll();
        }
    }
    // Other events, and the focus-out after storing, go on to the base filter.
    return QDialog::eventFilter(watched, event);
}

} // namespace qvx
