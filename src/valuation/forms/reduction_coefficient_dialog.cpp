// The dialog "Коэффициент приведения": Кз and the base model chosen from the sections of "data\pr_koeff.txt".
#include "valuation/forms/reduction_coefficient_dialog.h"

#include "calculator/forms/calculator_dialog.h"
#include "language/forms/translate_form.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "widgets/function_keys.h"
#include "widgets/label_link.h"
#include "widgets/message_box.h"
#include "widgets/caption_name.h"
#include "widgets/form_widgets.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qvx {

ReductionCoefficientDialog::ReductionCoefficientDialog(CaseState& c, const ReferenceData&, const RunSettings& settings,
                                                       QWidget* parent)
    : QDialog(parent), m_case(c), m_settings(settings), m_ukr(settings.Ukr)
{
    setObjectName(QStringLiteral("zForm9"));
    setWindowTitle(QStringLiteral("Коэффициент приведения"));
    build();
    bindKeys();
    // The methodology gives this dialog no Ukrainian texts: they come from its own translation file, before the
    // lists are filled so that the file's data stays as written.
    TranslateFormIfUkrainian(this, QStringLiteral("DATA\\KoeffPri.lng"), LanguageLoader::lofTrimSpaces, m_ukr);

    // Until an entry names another, the base model is the case's.
    m_baseModel = c.Question.aiBaz.str();
    m_loaded = LoadReductionSections(ProgramPaths::resolve(QString::fromLatin1(kReductionCoefficientFile)), &m_sections,
                                     &m_loadError);
    if (!m_loaded) {
        return;
    }
    for (const ReductionSection& s : m_sections) {
        lbRazdel->addItem(s.title);
    }
    if (m_sections.isEmpty()) {
        return;
    }
    // The first section and its first entry, then the choice of the last opening.
    chooseSection(0);
    const int section = std::clamp(c.Calc.ReductionSection, 0, static_cast<int>(m_sections.size()) - 1);
    if (section != 0) {
        chooseSection(section);
    }
    const int entry = std::clamp(c.Calc.ReductionEntry, 0, static_cast<int>(m_sections[section].entries.size()) - 1);
    if (entry != 0) {
        chooseEntry(entry);
    }
}

void ReductionCoefficientDialog::build()
{
    lblRazdel = new QLabel(QStringLiteral("Разделы коэфф. приведения"), this);
    lblRazdel->setObjectName(QStringLiteral("lblRazdel"));
    lbRazdel = new QListWidget(this);
    lbRazdel->setObjectName(QStringLiteral("lbRazdel"));
    lblTS = new QLabel(QStringLiteral("Транспортное средство"), this);
    lblTS->setObjectName(QStringLiteral("lblTS"));
    lblKprCaption = new QLabel(QStringLiteral("Кпр"), this);
    lblKprCaption->setObjectName(QStringLiteral("lblKprCaption"));
    lbTS = new QListWidget(this);
    lbTS->setObjectName(QStringLiteral("lbTS"));
    CaptionName::follow(lbRazdel, {lblRazdel});
    CaptionName::follow(lbTS, {lblTS});
    // The entries are columns of characters: the coefficient starts at the 26th.
    lbTS->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lbTS->setMinimumWidth(lbTS->fontMetrics().horizontalAdvance(QString(34, u'0')) + 30);
    lbRazdel->setMinimumWidth(330);
    lblKpri = new QLabel(QStringLiteral("Базовая модель:"), this);
    lblKpri->setObjectName(QStringLiteral("lblKpri"));
    LabelLink::link(lblRazdel, lbRazdel);
    LabelLink::link(lblTS, lbTS);

    btnOk = new QPushButton(QStringLiteral("Установить"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnExit = new QPushButton(QStringLiteral("Выйти"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnCalk = new QPushButton(QStringLiteral("Калькулятор"), this);
    btnCalk->setObjectName(QStringLiteral("btnCalk"));
    btnCalk->setToolTip(QStringLiteral("Калькулятор (F12)"));
    for (QPushButton* b : {btnOk, btnExit, btnCalk}) {
        b->setAutoDefault(false);
    }

    auto* lists = new QGridLayout;
    lists->addWidget(lblRazdel, 0, 0);
    auto* tsCaption = new QHBoxLayout;
    tsCaption->addWidget(lblTS);
    tsCaption->addStretch(1);
    tsCaption->addWidget(lblKprCaption);
    lists->addLayout(tsCaption, 0, 1);
    lists->addWidget(lbRazdel, 1, 0);
    lists->addWidget(lbTS, 1, 1);
    lists->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCalk);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnExit);
    forms::tabOrder({lbTS, btnCalk, btnOk, btnExit});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(lblKpri);
    layout->addLayout(buttons);
    resize(760, 460);

    connect(lbRazdel, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { chooseSection(lbRazdel->row(item)); });
    connect(lbTS, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { chooseEntry(lbTS->row(item)); });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCalk, &QPushButton::clicked, this, [this] { OpenCalculator(this, m_settings); });
}

void ReductionCoefficientDialog::chooseSection(int section)
{
    if (section < 0 || section >= m_sections.size()) {
        return;
    }
    m_section = section;
    lbRazdel->setCurrentRow(section);
    lbTS->clear();
    for (const QString& entry : m_sections[section].entries) {
        lbTS->addItem(ReductionEntryLine(entry));
    }
    chooseEntry(0);
}

void ReductionCoefficientDialog::chooseEntry(int entry)
{
    if (m_section < 0 || entry < 0 || entry >= m_sections[m_section].entries.size()) {
        return;
    }
    lbTS->setCurrentRow(entry);
    const ReductionChoice choice = ChooseReductionEntry(m_sections[m_section], entry);
    if (!choice.read) {
        MessageBoxes::warning(this, windowTitle(), choice.message);
        return;
    }
    m_coefficient = choice.coefficient;
    // An entry with no base model above it in its section keeps the base model and the label as they were.
    if (choice.baseFound) {
        m_baseModel = choice.baseModel;
        lblKpri->setText(choice.label);
    }
}

void ReductionCoefficientDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    lbRazdel->setFocus();
}

void ReductionCoefficientDialog::bindKeys()
{
    // F12 opens the calculator; Meta held changes nothing, with Shift, Ctrl or Alt it is another key.
    bindKey(this, Qt::Key_F12, Qt::MetaModifier, [this] { OpenCalculator(this, m_settings); });
    bindAcceptKey(this, btnOk);
}

void ReductionCoefficientDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter leaves the dialog only through its buttons (and Ctrl+Enter, which sets the value).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        return;
    }
    QDialog::keyPressEvent(event);
}

void ReductionCoefficientDialog::done(int result)
{
    // Whatever closes it, the next opening comes back to this section and entry.
    if (m_section >= 0) {
        m_case.Calc.ReductionSection = m_section;
        m_case.Calc.ReductionEntry = std::max(0, lbTS->currentRow());
    }
    QDialog::done(result);
}

} // namespace qvx
