// The equipment dialog "Корректировка стоимости по комплектности или модификации": the options of the model and
// their values, added to the options the vehicle has.
#include "bulletin/forms/equipment_dialog.h"

#include "bulletin/bulletin_reference.h"
#include "bulletin/forms/new_vehicles_dialog.h"
#include "bulletin/forms/present_options_dialog.h"
#include "calculator/forms/calculator_dialog.h"
#include "case/case_state.h"
#include "language/language_loader.h"
#include "platform/program_info.h"
#include "platform/run_settings.h"
#include "widgets/function_keys.h"
#include "widgets/message_box.h"
#include "widgets/modal_result.h"
#include "widgets/caption_name.h"
#include "widgets/form_widgets.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace qvx {

namespace {

// Translated under the context "qvx::EquipmentDialog", the same context tr() uses inside the
// dialog.
QString noDataMessage()
{
    return QCoreApplication::translate("qvx::EquipmentDialog",
                                       "Корректировка стоимости по фактору комплектности отсутствует");
}

} // namespace

// Builds every list from the request. The make's equipment group is found, a copy is normalised
// and its models are listed. An unknown make leaves m_models empty, which hasData reports, and
// OpenEquipmentDialog then shows a message in place of the dialog.
EquipmentDialog::EquipmentDialog(CaseState& c, BulletinReference& reference, const RunSettings& settings,
                                 const EquipmentRequest& request, QWidget* parent)
    : QDialog(parent), m_case(c), m_reference(reference), m_settings(settings), m_ukr(settings.Ukr), m_request(request),
      m_options(c.Sources.PresentOptions)
{
    setObjectName(QStringLiteral("fmAddComplectation"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // In Ukrainian the first part of the title comes from the interface table and the rest is
    // fixed Ukrainian text. In Russian it is one fixed string with the issue number put in.
    setWindowTitle(m_ukr ? reference.Texts.line(kBaseBulletin, QStringLiteral("Tarvelin. Випуск №")) +
                               QString::number(kBulletinIssue) +
                               QStringLiteral(". Коригування вартості за комплектністю або модифікацією")
                         : QStringLiteral("Tarvelin. Выпуск №%1. Корректировка стоимости по комплектности или "
                                          "модификации")
                               .arg(kBulletinIssue));

    // m_group is a copy, so NormaliseEquipmentGroup leaves the reference's equipment data as it
    // was.
    if (const EquipmentGroup* group = FindEquipmentGroup(reference.Equipment, request.Make)) {
        m_group = *group;
        NormaliseEquipmentGroup(m_group);
        m_models = EquipmentModels(m_group);
    }
    // The model-name index built from the bulletin's groups reaches PriceRows through
    // EquipmentContext::Models in fillPrices.
    m_names = ModelNameIndex(reference.Bulletin.groups());
    // The option translator exists only in Ukrainian mode. In Russian mode OptionRows gets a null
    // pointer.
    if (m_ukr) {
        m_translator =
            std::make_unique<LanguageLoader>(LanguageLoader::lofTrimSpaces | LanguageLoader::lofPartialReplace);
        m_translator->load(TranslationFilePath(QStringLiteral("DATA\\Complectation.lng")));
    }

    // The explanation and price lists use the system fixed-pitch font, so every character takes
    // the same width across their rows.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const auto list = [this](const char* name) {
        auto* l = new QListWidget(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    const auto caption = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblModels = caption("lblModels", tr(" Модели"));
    lbxModels = list("lbxModels");
    lblExplanations = caption("lblExplanations", tr(" Пояснения"));
    lbxExplanations = list("lbxExplanations");
    lbxExplanations->setFont(fixed);
    lblOptions = caption("lblOptions", tr(" Оборудование"));
    lbxOptions = list("lbxOptions");
    lblPrices = caption("lblPrices", tr(" Цена"));
    lbxPrices = list("lbxPrices");
    CaptionName::follow(lbxModels, {lblModels});
    CaptionName::follow(lbxExplanations, {lblExplanations});
    CaptionName::follow(lbxOptions, {lblOptions});
    CaptionName::follow(lbxPrices, {lblPrices});
    lbxPrices->setFont(fixed);

    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnAdd = button("btnAdd", tr("Добавить"));
    btnClear = button("btnClear", tr("Очистить"));
    btnView = button("btnView", tr("Просмотр"));
    btnOk = button("btnOk", tr("Установить"));
    btnExit = button("btnExit", tr("Выйти"));
    btnKalk = new QToolButton(this);
    btnKalk->setObjectName(QStringLiteral("btnKalk"));
    btnKalk->setIcon(QIcon::fromTheme(QStringLiteral("accessories-calculator")));
    btnKalk->setToolTip(QStringLiteral("Калькулятор (F12)"));
    btnKalk->setText(QStringLiteral("Калькулятор"));
    btnKalk->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblModels, 0, 0);
    grid->addWidget(lblExplanations, 0, 1);
    grid->addWidget(lbxModels, 1, 0);
    grid->addWidget(lbxExplanations, 1, 1);
    grid->addWidget(lblOptions, 2, 0);
    grid->addWidget(lblPrices, 2, 1);
    grid->addWidget(lbxOptions, 3, 0);
    grid->addWidget(lbxPrices, 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnClear);
    buttons->addWidget(btnView);
    buttons->addWidget(btnKalk);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnExit);
    grid->addLayout(buttons, 4, 0, 1, 2);
    forms::tabOrder({btnAdd, btnClear, btnView, btnKalk, btnOk, btnExit});

    // Wider screens get a wider dialog (and present-options view).
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Screens wider than 900 available pixels add 100 pixels; for example, 1280 gives a dialog 820
    // wide. m_extraWidth is also handed to PresentOptionsDialog.
    m_extraWidth = screen && screen->availableGeometry().width() > 900 ? 100 : 0;
    resize(720 + m_extraWidth, 520);

    for (const EquipmentModel& model : m_models) {
        lbxModels->addItem(model.Name);
    }
    // Connected after the models are added, so filling lbxModels runs no modelChanged. The
    // setCurrentRow at the end of the constructor is what first fills the other lists.
    connect(lbxModels, &QListWidget::currentRowChanged, this, &EquipmentDialog::modelChanged);
    // A change of explanation and a change of option both recompute the prices.
    connect(lbxExplanations, &QListWidget::currentRowChanged, this, &EquipmentDialog::fillPrices);
    connect(lbxOptions, &QListWidget::currentRowChanged, this, &EquipmentDialog::fillPrices);
    connect(btnAdd, &QPushButton::clicked, this, &EquipmentDialog::addOption);
    connect(btnClear, &QPushButton::clicked, this, &EquipmentDialog::clearOptions);
    connect(btnView, &QPushButton::clicked, this, &EquipmentDialog::viewOptions);
    // Only "Установить" copies the dialog's option list into the case. Every other way out leaves
    // the case's present options as they were.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        m_case.Sources.PresentOptions = m_options;
        done(kResultBulletinPrice);
    });
    connect(btnExit, &QPushButton::clicked, this, [this] { done(kResultBulletinNothing); });
    connect(btnKalk, &QToolButton::clicked, this, [this] { OpenCalculator(this, m_settings); });
    bindKeys();
    // Selecting the row for the request's complectation fires modelChanged, which fills the
    // explanation, option and price lists.
    if (!m_models.isEmpty()) {
        lbxModels->setCurrentRow(EquipmentModelRow(m_group, m_models, request.ComplectationId));
    }
}

EquipmentDialog::~EquipmentDialog() = default;

QString EquipmentDialog::currentLine() const
{
    // The group's equipment line for the selected model's Line key. The result is empty when no
    // row is current or the row lies outside m_models.
    const int row = lbxModels->currentRow();
    return row >= 0 && row < m_models.size() ? m_group.value(m_models[row].Line) : QString();
}

void EquipmentDialog::modelChanged()
{
    // The explanation and option lists refill with their signals blocked, so fillPrices does not
    // run for each clear and setCurrentRow. It runs once at the end, with both lists settled.
    const QString line = currentLine();
    {
        QSignalBlocker a(lbxExplanations);
        QSignalBlocker b(lbxOptions);
        lbxExplanations->clear();
        lbxExplanations->addItems(ExplanationRows(line));
        lbxExplanations->setCurrentRow(lbxExplanations->count() > 0 ? 0 : -1);
        // m_optionRows stays parallel to lbxOptions: row i of the list shows m_optionRows[i].Text,
        // so fillPrices can index it by the current row.
        m_optionRows = OptionRows(line, m_translator.get());
        lbxOptions->clear();
        for (const OptionRow& row : m_optionRows) {
            lbxOptions->addItem(row.Text);
        }
        lbxOptions->setCurrentRow(lbxOptions->count() > 0 ? 0 : -1);
    }
    fillPrices();
}

// The prices are cleared first, so with no option current the price list stays empty. Otherwise
// the rows come from the model's line, the option's section and the code of the current
// explanation (empty when there is none), with the request's model, year and price as context.
// PriceRows also chooses the row to select.
void EquipmentDialog::fillPrices()
{
    lbxPrices->clear();
    const int option = lbxOptions->currentRow();
    if (option < 0 || option >= m_optionRows.size()) {
        return;
    }
    const QListWidgetItem* explanation = lbxExplanations->currentItem();
    EquipmentContext ctx;
    ctx.BulletinModel = BulletinModelName(m_request.Model);
    ctx.Year = m_request.Year;
    ctx.VehiclePrice = m_request.Price;
    ctx.Ukr = m_ukr;
    ctx.Models = &m_names;
    const PriceList prices = PriceRows(currentLine(), m_optionRows[option].Section,
                                       explanation ? ExplanationCode(explanation->text()) : QString(), ctx);
    lbxPrices->addItems(prices.Rows);
    lbxPrices->setCurrentRow(prices.Selected);
}

void EquipmentDialog::addOption()
{
    const QListWidgetItem* option = lbxOptions->currentItem();
    const QListWidgetItem* price = lbxPrices->currentItem();
    // Needs a current option and a current price row that is also selected; a current but
    // unselected price row adds nothing.
    if (!option || !price || !price->isSelected()) {
        return;
    }
    const QString item = PresentOptionItem(option->text(), price->text());
    // An empty item is dropped without a message. A duplicate is refused with one.
    if (item.isEmpty()) {
        return;
    }
    if (m_options.contains(item)) {
        MessageBoxes::information(this, windowTitle(), tr("Эта опция уже есть в списке."));
        return;
    }
    m_options.append(item);
}

void EquipmentDialog::clearOptions()
{
    // Clears only the dialog's copy after a yes. The case keeps its options unless "Установить"
    // follows.
    if (MessageBoxes::yesNo(this, tr("Подтверждение"), tr("Вы уверены, что хотите удалить списки опций?"))) {
        m_options.clear();
    }
}

void EquipmentDialog::viewOptions()
{
    // Shows the dialog's copy, including options added since it opened.
    PresentOptionsDialog view(m_options, m_extraWidth, this);
    view.exec();
}

// When the new-vehicle list closes with a bulletin price, this dialog closes with
// kResultBulletinNothing and m_newVehicle set. The options gathered here are not put into the
// case.
void EquipmentDialog::newVehicles()
{
    NewVehiclesDialog list(m_case, m_reference, m_settings, this);
    if (list.exec() == kResultBulletinPrice) {
        m_newVehicle = true;
        done(kResultBulletinNothing);
    }
}

void EquipmentDialog::bindKeys()
{
    // Esc leaves with nothing chosen, F10 the new vehicles, F12 opens the calculator; Meta held changes nothing,
    // with Shift, Ctrl or Alt they are other keys.
    bindKey(this, Qt::Key_Escape, Qt::MetaModifier, [this] { done(kResultBulletinNothing); });
    bindKey(this, Qt::Key_F10, Qt::MetaModifier, [this] { newVehicles(); });
    bindKey(this, Qt::Key_F12, Qt::MetaModifier, [this] { OpenCalculator(this, m_settings); });
}

int OpenEquipmentDialog(CaseState& c, BulletinReference& reference, const RunSettings& settings,
                        const EquipmentRequest& request, QWidget* parent, bool* newVehicle)
{
    *newVehicle = false;
    // The dialog is built before it is known to be needed. Without data a message is shown
    // instead, and 0 is returned with *newVehicle still false.
    EquipmentDialog dialog(c, reference, settings, request, parent);
    if (!dialog.hasData()) {
        MessageBoxes::information(parent, QCoreApplication::translate("qvx::EquipmentDialog", "Информация"),
                                  noDataMessage());
        return 0;
    }
    const int code = dialog.exec();
    *newVehicle = dialog.newVehicleChosen();
    return code;
}

} // namespace qvx
