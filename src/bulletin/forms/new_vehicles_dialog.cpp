// The new-vehicle list "Tarvelin. Выпуск №60. Новые автомобили": one new vehicle and its price.
#include "bulletin/forms/new_vehicles_dialog.h"

#include "bulletin/bulletin_reference.h"
#include "bulletin/new_vehicles.h"
#include "calculator/forms/calculator_dialog.h"
#include "case/case_state.h"
#include "language/forms/dictionary_editor.h"
#include "platform/program_info.h"
#include "platform/program_paths.h"
#include "platform/run_settings.h"
#include "widgets/function_keys.h"
#include "widgets/message_box.h"
#include "widgets/modal_result.h"
#include "widgets/caption_name.h"
#include "widgets/form_widgets.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace qvx {

namespace {

// The dictionary file that "Переклад" opens in the DictionaryEditor before the new-vehicle groups
// are translated again.
const QString kNewCarsLng = QStringLiteral("DATA\\NewCars.lng");

// Shared by the constructor and showModel, which resets the label to this caption and then appends
// the supplier's name.
QString supplierCaption()
{
    return QCoreApplication::translate("qvx::NewVehiclesDialog", "Поставщик информации:");
}

} // namespace

// Builds and connects the widgets only; the make and model lists stay empty until the first
// showEvent fills them from the reference data and the case's hand-over values.
NewVehiclesDialog::NewVehiclesDialog(CaseState& c, BulletinReference& reference, const RunSettings& settings,
                                     QWidget* parent)
    : QDialog(parent), m_case(c), m_reference(reference), m_settings(settings), m_ukr(settings.Ukr)
{
    setObjectName(QStringLiteral("frmNewAuto"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The Ukrainian title is two text lines joined around the issue number; the Russian title puts
    // the number into one format string.
    setWindowTitle(m_ukr ? text(0, QString()) + QString::number(kBulletinIssue) + text(1, QString())
                         : QStringLiteral("Tarvelin. Выпуск №%1. Новые автомобили ").arg(kBulletinIssue));

    lblMarka = new QLabel(text(2, QStringLiteral("Марка (группа) КТС")), this);
    lblMarka->setObjectName(QStringLiteral("lblMarka"));
    lbxMarka = new QListWidget(this);
    lbxMarka->setObjectName(QStringLiteral("lbxMarka"));
    lblModel = new QLabel(text(3, QStringLiteral("Модель КТС")), this);
    lblModel->setObjectName(QStringLiteral("lblModel"));
    lbxModel = new QListWidget(this);
    lbxModel->setObjectName(QStringLiteral("lbxModel"));
    CaptionName::follow(lbxMarka, {lblMarka});
    CaptionName::follow(lbxModel, {lblModel});
    lbxModel->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lblPriceCapt = new QLabel(text(4, QStringLiteral("Цена")), this);
    lblPriceCapt->setObjectName(QStringLiteral("lblPriceCapt"));
    lblPrice = new QLabel(this);
    lblPrice->setObjectName(QStringLiteral("lblPrice"));
    QFont bold = lblPrice->font();
    bold.setBold(true);
    lblPrice->setFont(bold);
    lblPrice->setMinimumWidth(200);
    lblSupplier = new QLabel(supplierCaption(), this);
    lblSupplier->setObjectName(QStringLiteral("lblSupplier"));
    chbUnderOneYear = new QCheckBox(text(8, QStringLiteral("Срок эксплуатации менее 1 года")), this);
    chbUnderOneYear->setObjectName(QStringLiteral("chbUnderOneYear"));
    btnOk = new QPushButton(text(5, QStringLiteral("Установить")), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnExit = new QPushButton(text(6, QStringLiteral("Выйти")), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnKalk = new QToolButton(this);
    btnKalk->setObjectName(QStringLiteral("btnKalk"));
    btnKalk->setIcon(QIcon::fromTheme(QStringLiteral("accessories-calculator")));
    btnKalk->setToolTip(QStringLiteral("Калькулятор (F12)"));
    btnKalk->setText(QStringLiteral("Калькулятор"));
    btnKalk->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // btnTranslate stays null outside Ukrainian mode, so the layout and the tab order below test
    // it before using it.
    if (m_ukr) {
        btnTranslate = new QPushButton(QStringLiteral("Переклад"), this);
        btnTranslate->setObjectName(QStringLiteral("btnTranslate"));
        connect(btnTranslate, &QPushButton::clicked, this, &NewVehiclesDialog::retranslate);
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblMarka, 0, 0);
    grid->addWidget(lblModel, 0, 1);
    grid->addWidget(lbxMarka, 1, 0);
    grid->addWidget(lbxModel, 1, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    auto* price = new QHBoxLayout;
    price->addWidget(lblPriceCapt);
    price->addWidget(lblPrice, 1);
    grid->addLayout(price, 2, 0, 1, 2);
    grid->addWidget(lblSupplier, 3, 0, 1, 2);
    grid->addWidget(chbUnderOneYear, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnKalk);
    if (btnTranslate) {
        buttons->addWidget(btnTranslate);
    }
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnExit);
    grid->addLayout(buttons, 5, 0, 1, 2);
    if (btnTranslate) {
        forms::tabOrder({btnKalk, btnTranslate, btnOk, btnExit});
    } else {
        forms::tabOrder({btnKalk, btnOk, btnExit});
    }
    resize(760, 480);

    // A new make refills the models, and a new model refreshes the price and supplier, so the
    // chain make → models → price runs on each user change.
    connect(lbxMarka, &QListWidget::currentRowChanged, this, [this] { fillModels(); });
    connect(lbxModel, &QListWidget::currentRowChanged, this, [this] { showModel(); });
    // The checkbox writes straight into the case on each click, so a change is kept even when the
    // dialog is left with "Выйти".
    connect(chbUnderOneYear, &QCheckBox::clicked, this, [this](bool on) { m_case.Vehicle.aiUnderOneYear = on; });
    connect(btnOk, &QPushButton::clicked, this, &NewVehiclesDialog::confirm);
    connect(btnExit, &QPushButton::clicked, this, [this] { done(kResultBulletinNothing); });
    connect(btnKalk, &QToolButton::clicked, this, [this] { OpenCalculator(this, m_settings); });
    bindKeys();
}

// n counts from kBaseNewVehicles, so text(5, …) reads line kBaseNewVehicles + 5 of the reference
// texts, with the Russian text passed along.
QString NewVehiclesDialog::text(int n, const QString& russian) const
{
    return m_reference.Texts.line(kBaseNewVehicles + n, russian);
}

void NewVehiclesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The lists are filled only on the first show, so showing the dialog again keeps the user's
    // current make and model.
    if (m_activated) {
        return;
    }
    m_activated = true;
    fillMakes();
    // setChecked does not emit clicked, so restoring the box does not write the flag back into the
    // case.
    chbUnderOneYear->setChecked(m_case.Vehicle.aiUnderOneYear);
    lbxModel->setFocus();
}

// Item 0 of each group is the make's header and items 1 onward are its models. The signal blocker
// stops currentRowChanged from running fillModels while the list is rebuilt; fillModels then runs
// once, explicitly.
void NewVehiclesDialog::fillMakes()
{
    const BulletinHandover& h = m_case.Handover;
    const auto& groups = m_reference.Bulletin.groups().NewVehicles;
    QSignalBlocker block(lbxMarka);
    lbxMarka->clear();
    for (const PriceGroup& group : groups) {
        // An empty group still gets a row (from an empty header), so list rows keep matching group
        // indices.
        lbxMarka->addItem(NewVehicleMakeName(group.isEmpty() ? QString() : group[0]));
    }
    // A saved make outside the list falls back to the first make; a saved model outside the range
    // keeps the first row that fillModels selected.
    lbxMarka->setCurrentRow(h.NewVehicleMake >= 0 && h.NewVehicleMake < lbxMarka->count() ? h.NewVehicleMake : 0);
    fillModels();
    if (h.NewVehicleModel >= 0 && h.NewVehicleModel < lbxModel->count()) {
        lbxModel->setCurrentRow(h.NewVehicleModel);
    }
}

// List row k shows group[k + 1], because the group's first entry is the make. Signals are blocked
// while the list is cleared and refilled, so showModel runs once at the end instead of once per
// change.
void NewVehiclesDialog::fillModels()
{
    const auto& groups = m_reference.Bulletin.groups().NewVehicles;
    const int make = lbxMarka->currentRow();
    {
        QSignalBlocker block(lbxModel);
        lbxModel->clear();
        if (make >= 0 && make < groups.size()) {
            const PriceGroup& group = groups[make];
            for (qsizetype k = 1; k < group.size(); ++k) {
                const NewVehicleLine line = ReadNewVehicleLine(group[k]);
                auto* item = new QListWidgetItem(line.Model, lbxModel);
                if (line.Bold) {
                    QFont f = item->font();
                    f.setBold(true);
                    item->setFont(f);
                }
            }
        }
        // A group holding only its header leaves the list empty with no current row, and showModel
        // then shows no price.
        lbxModel->setCurrentRow(lbxModel->count() > 0 ? 0 : -1);
    }
    showModel();
}

// Price, supplier and tooltip are cleared first, so an invalid selection or a caption line leaves
// them empty.
void NewVehiclesDialog::showModel()
{
    const auto& groups = m_reference.Bulletin.groups().NewVehicles;
    const int make = lbxMarka->currentRow();
    const int model = lbxModel->currentRow();
    lblPrice->clear();
    lblSupplier->setText(supplierCaption());
    lbxModel->setToolTip(QString());
    // model + 1 must be a valid index: a group of 4 entries has models 0 to 2, and model 3 would
    // read group[4].
    if (make < 0 || make >= groups.size() || model < 0 || model + 1 >= groups[make].size()) {
        return;
    }
    const NewVehicleLine line = ReadNewVehicleLine(groups[make][model + 1]);
    // The tooltip shows the full model text only when it is wider than the list minus 20 pixels.
    if (QFontMetrics(lbxModel->font()).horizontalAdvance(line.Model) > lbxModel->width() - 20) {
        lbxModel->setToolTip(line.Model);
    }
    // Caption lines are headings inside a make's list; they have no price or supplier to show.
    if (line.Caption) {
        return;
    }
    lblPrice->setText(line.PriceLabel);
    // The supplier's name where the line names one; a line without a code shows no one's name.
    lblSupplier->setText(supplierCaption() + u' ' + (line.HasSupplier ? SupplierName(line.SupplierCode) : QString()));
}

// Uses the same range and caption checks as showModel. An invalid choice or a caption line leaves
// with kResultBulletinNothing, an unreadable price keeps the dialog open with a warning, and a
// valid choice stores the hand-over values and leaves with kResultBulletinPrice.
void NewVehiclesDialog::confirm()
{
    const auto& groups = m_reference.Bulletin.groups().NewVehicles;
    const int make = lbxMarka->currentRow();
    const int model = lbxModel->currentRow();
    if (make < 0 || make >= groups.size() || model < 0 || model + 1 >= groups[make].size()) {
        done(kResultBulletinNothing);
        return;
    }
    const NewVehicleLine line = ReadNewVehicleLine(groups[make][model + 1]);
    if (line.Caption) {
        done(kResultBulletinNothing);
        return;
    }
    int price = 0;
    int currency = 0;
    // Only whether the label parses decides here; the hand-over keeps the label text itself.
    if (!ReadNewVehiclePrice(line.PriceLabel, &price, &currency)) {
        MessageBoxes::warning(this, windowTitle(), tr("Цена этой модели не указана числом."));
        return;
    }
    BulletinHandover& h = m_case.Handover;
    h.NewVehicleMake = make;
    h.NewVehicleModel = model;
    // The stored name is the make's row text, a space, and the model's row text, as the lists
    // currently show them.
    h.NewVehicleName = lbxMarka->item(make)->text() + u' ' + lbxModel->item(model)->text();
    h.NewVehiclePriceText = line.PriceLabel;
    h.NewVehicleMileageText = QStringLiteral("0");
    done(kResultBulletinPrice);
}

// The groups are translated in place in the reference data, so other users of the reference see
// the new texts. Cancelling the editor or failing to read its saved dictionary changes nothing in
// the lists.
void NewVehiclesDialog::retranslate()
{
    DictionaryEditor editor(kNewCarsLng, m_settings, this);
    if (editor.exec() != QDialog::Accepted) {
        return;
    }
    if (!RetranslateNewVehicles(m_reference.Bulletin.groups(), editor.savePath())) {
        MessageBoxes::error(this, windowTitle(),
                            QStringLiteral("Не вдається прочитати словник \"%1\".").arg(editor.savePath()));
        return;
    }
    // The rows are read before clear(), which resets the current row, so the same make and model
    // can be selected again afterwards.
    const int make = lbxMarka->currentRow();
    const int model = lbxModel->currentRow();
    // Blocks lbxMarka's signals until the function ends; fillModels is called once, explicitly,
    // instead of through currentRowChanged.
    QSignalBlocker block(lbxMarka);
    lbxMarka->clear();
    for (const PriceGroup& group : m_reference.Bulletin.groups().NewVehicles) {
        lbxMarka->addItem(NewVehicleMakeName(group.isEmpty() ? QString() : group[0]));
    }
    lbxMarka->setCurrentRow(make >= 0 && make < lbxMarka->count() ? make : 0);
    fillModels();
    if (model >= 0 && model < lbxModel->count()) {
        lbxModel->setCurrentRow(model);
    }
}

void NewVehiclesDialog::bindKeys()
{
    // Esc leaves with nothing chosen, F12 opens the calculator; Meta held changes nothing, with Shift, Ctrl or Alt
    // they are other keys.
    bindKey(this, Qt::Key_Escape, Qt::MetaModifier, [this] { done(kResultBulletinNothing); });
    bindKey(this, Qt::Key_F12, Qt::MetaModifier, [this] { OpenCalculator(this, m_settings); });
}

} // namespace qvx
