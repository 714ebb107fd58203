// The question dialog "Формулировка вопроса": which question to put, the items that identify the vehicle in it,
// and a preview of the question.
#include "report/forms/setQuest.h"

#include "reference/reference_data.h"
#include "reference/run_state.h"
#include "widgets/function_keys.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qvx {

namespace {

struct ItemText {
    const char* name;
    const char* russian;
    const char* ukrainian;
};

// The ten items, in the case's order aipm1 ... aipm10.
const ItemText kItems[] = {
    {"pmGN", "Вставить \"государственный номерной  знак\"", "Вставити \"державний номерний знак\""},
    {"pmVIN", "Вставить \"идентификационный номер\"", "Вставити \"ідентифікаційний номер\""},
    {"pmKuz", "Вставить \"номер кузова\"", "Вставити \"номер кузова\""},
    {"pmNDv", "Вставить \"номер двигателя\"", "Вставити \"номер двигуна\""},
    {"pmNSh", "Вставить \"номер шасси\"", "Вставити \"номер шасі\""},
    {"pmNRa", "Вставить \"номер рамы\"", "Вставити \"номер рами\""},
    {"pmSvi", "Вставить \"свидетельство о регистрации\"", "Вставити \"свідоцтво про реєстрацію\""},
    {"pmTPa", "Вставить \"технический паспорт\"", "Вставити \"технічний паспорт\""},
    {"pmVla", "Вставить \"владелец\"", "Вставити \"власник\""},
    {"pmGVy", "Вставить \"год выпуска\"", "Вставити \"рік випуску\""},
};

} // namespace

TfrmSetQuest::TfrmSetQuest(const CaseState& c, const ReferenceData& reference, const RunSettings& settings,
                           QWidget* parent)
    : QDialog(parent), m_case(c), m_reference(reference), m_ukr(settings.Ukr)
{
    setObjectName(QStringLiteral("frmSetQuest"));
    // Picks the Ukrainian text when the run's Ukr setting was on; it shadows QObject::tr inside
    // the constructor, so each caption here comes from the pair passed in and not from Qt's
    // translation files.
    const auto tr = [this](const char* russian, const char* ukrainian) {
        return QString::fromUtf8(m_ukr ? ukrainian : russian);
    };
    setWindowTitle(tr("Формулировка вопроса", "Формулювання питань"));
    gbKind = new QGroupBox(tr("Какой вопрос формировать?", "Яке питання зформувати?"), this);
    gbKind->setObjectName(QStringLiteral("gbKind"));
    rbCost = new QRadioButton(tr("Вопрос по поводу определения стоимости", "Питання про ринкову вартість ТЗ"), gbKind);
    rbCost->setObjectName(QStringLiteral("rbCost"));
    rbUTS = new QRadioButton(tr("Вопрос по поводу определения ВТВ", "Питання про розрахунок ВТВ"), gbKind);
    rbUTS->setObjectName(QStringLiteral("rbUTS"));
    // The market-value question is the default, so kind() reports kQuestionMarketValue until
    // setState() or the user picks the other button.
    rbCost->setChecked(true);
    auto* kindLayout = new QVBoxLayout(gbKind);
    kindLayout->addWidget(rbCost);
    kindLayout->addWidget(rbUTS);

    lblPreview = new QLabel(tr("Предварительный просмотр вопроса:", "Попередній огляд питання"), this);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    memPreview = new QPlainTextEdit(this);
    memPreview->setObjectName(QStringLiteral("memPreview"));
    memPreview->setReadOnly(true);
    // A custom policy replaces the editor's standard edit menu, so a right click on the preview
    // opens the item menu instead.
    memPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    lblPreview->setBuddy(memPreview);

    pmItems = new QMenu(this);
    pmItems->setObjectName(QStringLiteral("pmItems"));
    // Indexes kItems by the same position as itemActions, so itemActions must not hold more
    // entries than the ten in kItems; the separator before index 8 sets the owner and year items
    // apart from the number items.
    for (size_t i = 0; i < itemActions.size(); ++i) {
        if (i == 8) {
            pmItems->addSeparator();
        }
        QAction* a = pmItems->addAction(tr(kItems[i].russian, kItems[i].ukrainian));
        a->setObjectName(QString::fromLatin1(kItems[i].name));
        a->setCheckable(true);
        itemActions[i] = a;
        // The captured index ties the action to its flag; recompose() may then override the flag
        // (VIN against body number) and re-checks every action to match.
        connect(a, &QAction::triggered, this, [this, i](bool on) {
            m_items[i] = on;
            recompose();
        });
    }
    connect(memPreview, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmItems->exec(memPreview->mapToGlobal(at)); });

    btnSet = new QPushButton(tr("Установить", "Установити"), this);
    btnSet->setObjectName(QStringLiteral("btnSet"));
    btnSet->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    btnExit = new QPushButton(tr("Выйти", "Вийти"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    btnSet->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSet);
    buttons->addWidget(btnExit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbKind);
    layout->addWidget(lblPreview);
    layout->addWidget(memPreview, 1);
    layout->addLayout(buttons);
    resize(360, 356);

    // The two buttons share one group box and are exclusive, so picking rbUTS also toggles rbCost
    // off; this single connection recomposes in both directions.
    connect(rbCost, &QRadioButton::toggled, this, [this] { recompose(); });
    connect(btnSet, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys();
    // Plate and VIN are ticked at the start, but nothing is composed until showEvent() or
    // setState() runs recompose().
    m_items[kItemPlate] = true;
    m_items[kItemVin] = true;
}

// Takes the saved kind and items; checking a button that changes state already recomposes through
// the toggled signal, and the explicit call covers the case where the checked button stays the
// same.
void TfrmSetQuest::setState(int kind, const QuestionItems& items)
{
    m_items = items;
    (kind == kQuestionLossOfValue ? rbUTS : rbCost)->setChecked(true);
    recompose();
}

int TfrmSetQuest::kind() const
{
    return rbUTS->isChecked() ? kQuestionLossOfValue : kQuestionMarketValue;
}

QString TfrmSetQuest::question() const
{
    // The question is whatever the preview shows, so it reflects the last recompose() and not the
    // menu state at the moment of the call.
    return memPreview->toPlainText();
}

void TfrmSetQuest::recompose()
{
    // The checked button decides the question, wherever the focus is.
    const ComposedQuestion q = ComposeQuestion(m_case, kind(), m_items, QuestionLanguageOf(m_reference, m_ukr));
    // ComposeQuestion can force the VIN and body items from the vehicle's data, so its items
    // replace the local ones before the menu checks are synchronised.
    m_items = q.items;
    for (size_t i = 0; i < itemActions.size(); ++i) {
        itemActions[i]->setChecked(m_items[i]);
    }
    memPreview->setPlainText(q.text);
}

void TfrmSetQuest::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Recomposing on every show makes the preview follow any edits to the case made while the
    // dialog was hidden.
    recompose();
}

void TfrmSetQuest::bindKeys()
{
    // F12 alone opens the calculator.
    bindKey(this, Qt::Key_F12, [this] { emit calculatorRequested(); });
}

} // namespace qvx
