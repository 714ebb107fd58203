// The question dialog "Формулировка вопроса": which question to put, the items that identify the vehicle in it,
// and a preview of the question.
#include "report/forms/question_dialog.h"

#include "calculator/forms/calculator_dialog.h"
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

// An action's object name paired with its menu caption; the caption is marked for translation and
// translated with tr() when the menu is built.
struct ItemText {
    const char* name;
    const char* text;
};

// The ten items, in the case's order aipm1 ... aipm10.
const ItemText kItems[] = {
    {"pmGN", QT_TRANSLATE_NOOP("qvx::QuestionDialog", "Вставить \"государственный номерной  знак\"")},
    {"pmVIN", QT_TRANSLATE_NOOP("qvx::QuestionDialog", "Вставить \"идентификационный номер\"")},
    {"pmKuz", QT_TRANSLATE_NOOP("qvx::QuestionDialog", "Вставить \"номер кузова\"")},
    {"pmNDv", QT_TRANSLATE_NOOP("qvx::QuestionDialog", "Вставить \"номер двигателя\"")},
    {"pmNSh", QT_TRANSLATE_NOOP("qvx::QuestionDialog", "Вставить \"номер шасси\"")},
    {"pmNRa", QT_TRANSLATE_NOOP("qvx::QuestionDialog", "Вставить \"номер рамы\"")},
    {"pmSvi", QT_TRANSLATE_NOOP("qvx::QuestionDialog", "Вставить \"свидетельство о регистрации\"")},
    {"pmTPa", QT_TRANSLATE_NOOP("qvx::QuestionDialog", "Вставить \"технический паспорт\"")},
    {"pmVla", QT_TRANSLATE_NOOP("qvx::QuestionDialog", "Вставить \"владелец\"")},
    {"pmGVy", QT_TRANSLATE_NOOP("qvx::QuestionDialog", "Вставить \"год выпуска\"")},
};

} // namespace

QuestionDialog::QuestionDialog(const CaseState& c, const ReferenceData& reference, const RunSettings& settings,
                               QWidget* parent)
    : QDialog(parent), m_case(c), m_reference(reference), m_settings(settings), m_ukr(settings.Ukr)
{
    setObjectName(QStringLiteral("frmSetQuest"));
    setWindowTitle(tr("Формулировка вопроса"));
    gbKind = new QGroupBox(tr("Какой вопрос формировать?"), this);
    gbKind->setObjectName(QStringLiteral("gbKind"));
    rbCost = new QRadioButton(tr("Вопрос по поводу определения стоимости"), gbKind);
    rbCost->setObjectName(QStringLiteral("rbCost"));
    rbUTS = new QRadioButton(tr("Вопрос по поводу определения ВТВ"), gbKind);
    rbUTS->setObjectName(QStringLiteral("rbUTS"));
    // rbCost is checked before its toggled signal is connected below, so this does not call
    // recompose while the preview is still empty.
    rbCost->setChecked(true);
    auto* kindLayout = new QVBoxLayout(gbKind);
    kindLayout->addWidget(rbCost);
    kindLayout->addWidget(rbUTS);

    lblPreview = new QLabel(tr("Предварительный просмотр вопроса:"), this);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    memPreview = new QPlainTextEdit(this);
    memPreview->setObjectName(QStringLiteral("memPreview"));
    memPreview->setReadOnly(true);
    memPreview->setTabChangesFocus(true);
    // The custom policy replaces the editor's standard menu with the item menu connected at 446.
    memPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    lblPreview->setBuddy(memPreview);

    pmItems = new QMenu(this);
    pmItems->setObjectName(QStringLiteral("pmItems"));
    // itemActions has ten slots, one per entry of kItems and in the same order. The separator
    // before index 8 sets the owner and the year apart from the eight numbers and documents.
    for (size_t i = 0; i < itemActions.size(); ++i) {
        if (i == 8) {
            pmItems->addSeparator();
        }
        QAction* a = pmItems->addAction(tr(kItems[i].text));
        a->setObjectName(QString::fromLatin1(kItems[i].name));
        a->setCheckable(true);
        itemActions[i] = a;
        // Each action captures its own index. The flag it stores can still be changed by
        // recompose, which takes the items back from the composer.
        connect(a, &QAction::triggered, this, [this, i](bool on) {
            m_items[i] = on;
            recompose();
        });
    }
    connect(memPreview, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmItems->exec(memPreview->mapToGlobal(at)); });

    btnSet = new QPushButton(tr("Установить"), this);
    btnSet->setObjectName(QStringLiteral("btnSet"));
    btnSet->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    btnExit = new QPushButton(tr("Выйти"), this);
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

    // toggled fires on rbCost both when it is checked and when it is unchecked, so switching to
    // either kind recomposes through this one connection.
    connect(rbCost, &QRadioButton::toggled, this, [this] { recompose(); });
    connect(btnSet, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys();
    // Plate and VIN are the default items. The preview is composed later, by setState or by
    // showEvent.
    m_items[kItemPlate] = true;
    m_items[kItemVin] = true;
}

// The items are assigned before the button is checked, so a recompose triggered by toggled already
// sees them. The explicit recompose covers the case where the button does not change.
void QuestionDialog::setState(int kind, const QuestionItems& items)
{
    m_items = items;
    (kind == kQuestionLossOfValue ? rbUTS : rbCost)->setChecked(true);
    recompose();
}

int QuestionDialog::kind() const
{
    // Any state other than rbUTS checked counts as the market-value question.
    return rbUTS->isChecked() ? kQuestionLossOfValue : kQuestionMarketValue;
}

QString QuestionDialog::question() const
{
    return memPreview->toPlainText();
}

void QuestionDialog::recompose()
{
    // The checked button decides the question, wherever the focus is.
    const ComposedQuestion q = ComposeQuestion(m_case, kind(), m_items, QuestionLanguageOf(m_reference, m_ukr));
    // The composer may change the items it was given, so its result replaces m_items and the menu
    // checks follow what the question actually uses.
    m_items = q.items;
    for (size_t i = 0; i < itemActions.size(); ++i) {
        itemActions[i]->setChecked(m_items[i]);
    }
    memPreview->setPlainText(q.text);
}

void QuestionDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Recomposing on every show makes the preview reflect the case as it is when the dialog opens.
    recompose();
}

void QuestionDialog::bindKeys()
{
    // F12 alone opens the calculator.
    bindKey(this, Qt::Key_F12, [this] { OpenCalculator(this, m_settings); });
}

} // namespace qvx
