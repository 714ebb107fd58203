// The dialog "Дополнительное увеличение / уменьшение  стоимости ТС (Дз)": Дз from its four groups of factors.
#include "valuation/forms/increase_decrease_dialog.h"

#include "calculator/forms/calculator_dialog.h"
#include "language/forms/translate_form.h"
#include "reference/run_state.h"
#include "valuation/forms/parts_list_dialog.h"
#include "widgets/function_keys.h"
#include "widgets/message_box.h"
#include "widgets/decimal_spin_box.h"
#include "widgets/caption_name.h"
#include "widgets/form_widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qvx {

namespace {

// Every factor box is built alike: one decimal, step 0.5, range 0 to the factor's maximum, and
// starting at that maximum. For a maximum of 3 the values run 0, 0.5, … 3. showState later sets
// the case's value.
QDoubleSpinBox* factorBox(QWidget* parent, const QString& name, double maximum)
{
    auto* box = new DecimalSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setRange(0, maximum);
    box->setValue(maximum);
    // A typed value counts when the box is left, not at every key.
    box->setKeyboardTracking(false);
    return box;
}

// A factor's text on the screen: the long text of the second group's item 3 breaks where its blanks stand.
QString shown(QString text)
{
    // Each run of eight or more blanks becomes one line break, so "A" followed by 10 blanks and
    // "B" shows on two lines, while a run of seven blanks stays as it is.
    return text.replace(QRegularExpression(QStringLiteral(" {8,}")), QStringLiteral("\n"));
}

// Tooltip shared by the increase group and the second decrease group.
const char* const kHint = "(При сроке эксплуатации не менее 5 лет для ДТС производства стран СНГ и не менее 7 лет для "
                          "остальных ДТС) ";

} // namespace

// The order of steps matters. The reference is read before build because the builders take their
// texts from it. The translation runs after build, and the truck caption is reset after the
// translation. The list is filled before the state is shown, so the line checks have rows to land
// on.
IncreaseDecreaseDialog::IncreaseDecreaseDialog(CaseState& c, const ReferenceData& reference,
                                               const RunSettings& settings, QWidget* parent)
    : QDialog(parent), m_case(c), m_settings(settings), m_ukr(settings.Ukr), m_dictionary(reference.Dictionary)
{
    setObjectName(QStringLiteral("fmDs"));
    setWindowTitle(QStringLiteral("Дополнительное увеличение / уменьшение  стоимости ТС (Дз)"));
    // A missing list leaves its message in m_missing, and showEvent reports it once the dialog is
    // on screen.
    m_reference = LoadDsReference(m_ukr, &m_missing);
    build();
    bindKeys();
    // The captions through the dialog's translation file; the factor texts and the list are translated already.
    TranslateFormIfUkrainian(this, QString::fromLatin1(kDsTranslationFile), LanguageLoader::lofPartialReplace, m_ukr);
    LMDCheckBox1->setText(m_reference.texts.halveTruck);
    fillList();

    // Activation: the settings of the case, the age's rules, one recomputation without messages.
    LoadTotal(c.Question.dss, c.Calc.DsCorroziaChecked, m_state);
    m_state.halveTruck = c.Calc.DsHalveTruck;
    // The age rules get the year of manufacture, whether aiOtech is 0, the case's valuation year
    // and the saved halving choice. That choice is -1 when the box was hidden at the last confirm.
    ActivateDs(m_state, c.Question.dss, c.Vehicle.aiGodVyp, c.Vehicle.aiOtech == 0, ValuationYear(c),
               c.Calc.DsHalveOld);
    // The dialog edits a copy of the parts list; the copy goes back to the case only in confirm.
    m_parts = c.Sources.DamageParts;
    // With messages off, activation fills the controls and the total label without any warning.
    recompute(false);
}

void IncreaseDecreaseDialog::build()
{
    buildUpBox();
    buildDownBox();
    QVBoxLayout* right = buildDamagePanel();
    QHBoxLayout* buttons = buildButtonRow();

    auto* left = new QVBoxLayout;
    left->addWidget(cbUp);
    left->addWidget(gbDown);
    left->addStretch(1);
    auto* columns = new QHBoxLayout;
    // The left column gets three parts of the width and the damage panel gets two.
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    // The halving boxes under both columns: their captions are longer than the list is wide.
    auto* halving = new QVBoxLayout;
    halving->addWidget(cb8year);
    halving->addWidget(LMDCheckBox1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(halving);
    layout->addLayout(buttons);
}

void IncreaseDecreaseDialog::buildUpBox()
{
    const DsTexts& t = m_reference.texts;
    cbUp = new QGroupBox(QStringLiteral("Факторы, влияющие на процент повышения стоимости ТС "), this);
    cbUp->setObjectName(QStringLiteral("cbUp"));
    cbUp->setToolTip(QString::fromUtf8(kHint));
    auto* up = new QGridLayout(cbUp);
    for (int i = 0; i < 5; ++i) {
        cbUpItem[i] = new QCheckBox(shown(t.up[i]), cbUp);
        cbUpItem[i]->setObjectName(QStringLiteral("cbUp%1").arg(i + 1));
        sedtUp[i] = factorBox(cbUp, QStringLiteral("sedtUp%1").arg(i + 1), DsUpFactors()[i].maximum);
        up->addWidget(cbUpItem[i], i, 0);
        up->addWidget(sedtUp[i], i, 1);
        connect(cbUpItem[i], &QCheckBox::toggled, this, [this, i](bool on) {
            // showState sets these boxes, which fires toggled; the m_showing guard keeps that from
            // writing the state back and recomputing again.
            if (m_showing) {
                return;
            }
            // Bit i of m_state.up stands for box i. With up = 0b00101, checking box 1 gives
            // 0b00111, and unchecking box 2 then gives 0b00011.
            m_state.up = on ? (m_state.up | (1 << i)) : (m_state.up & ~(1 << i));
            recompute();
        });
        // With keyboard tracking off, this fires on steps and when a typed value is committed;
        // each time it updates upValues[i] and the total.
        connect(sedtUp[i], &QDoubleSpinBox::valueChanged, this, [this, i](double v) {
            if (!m_showing) {
                m_state.upValues[i] = v;
                recompute();
            }
        });
    }
    up->setColumnStretch(0, 1);
}

void IncreaseDecreaseDialog::buildDownBox()
{
    gbDown = new QGroupBox(QStringLiteral("Факторы, влияющие на процент понижения стоимости ТС"), this);
    gbDown->setObjectName(QStringLiteral("gbDown"));
    buildDown1Box();
    buildDown2Box();
    auto* down = new QVBoxLayout(gbDown);
    down->addWidget(cbDown1);
    down->addWidget(cbDown2);
}

void IncreaseDecreaseDialog::buildDown1Box()
{
    const DsTexts& t = m_reference.texts;
    cbDown1 = new QGroupBox(gbDown);
    cbDown1->setObjectName(QStringLiteral("cbDown1"));
    // The group is exclusive and each id equals the index k; id 0 is the "Нет факторов" choice.
    down1Buttons = new QButtonGroup(this);
    auto* d1 = new QGridLayout(cbDown1);
    for (int k = 0; k < 4; ++k) {
        rbDown1[k] = new QRadioButton(shown(t.down1[k]), cbDown1);
        // These names are 0-based (rbDown10 to rbDown13), unlike the 1-based names of the other
        // groups.
        rbDown1[k]->setObjectName(QStringLiteral("rbDown1%1").arg(k));
        down1Buttons->addButton(rbDown1[k], k);
        d1->addWidget(rbDown1[k], k, 0);
    }
    // The row of "Нет факторов" holds a box that takes no part.
    sedtDown10 = factorBox(cbDown1, QStringLiteral("sedtDown10"), DsDown1Factors()[0].maximum);
    sedtDown10->setEnabled(false);
    CaptionName::follow(sedtDown10, {rbDown1[0]});
    d1->addWidget(sedtDown10, 0, 1);
    for (int k = 0; k < 3; ++k) {
        // Box k sits on the row of radio button k + 1, writes down1Values[k] and takes its maximum
        // from DsDown1Factors()[k + 1].
        sedtDown1[k] = factorBox(cbDown1, QStringLiteral("sedtDown1%1").arg(k + 1), DsDown1Factors()[k + 1].maximum);
        d1->addWidget(sedtDown1[k], k + 1, 1);
        CaptionName::follow(sedtDown1[k], {rbDown1[k + 1]});
        connect(sedtDown1[k], &QDoubleSpinBox::valueChanged, this, [this, k](double v) {
            if (!m_showing) {
                m_state.down1Values[k] = v;
                recompute();
            }
        });
    }
    d1->setColumnStretch(0, 1);
    // idToggled fires both for the button turned off and for the one turned on. Only the latter
    // sets down1, so a switch recomputes once.
    connect(down1Buttons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && !m_showing) {
            m_state.down1 = id;
            recompute();
        }
    });
}

void IncreaseDecreaseDialog::buildDown2Box()
{
    const DsTexts& t = m_reference.texts;
    cbDown2 = new QGroupBox(gbDown);
    cbDown2->setObjectName(QStringLiteral("cbDown2"));
    cbDown2->setToolTip(QString::fromUtf8(kHint));
    auto* d2 = new QGridLayout(cbDown2);
    for (int j = 0; j < 4; ++j) {
        cbDown2Item[j] = new QCheckBox(shown(t.down2[j]), cbDown2);
        cbDown2Item[j]->setObjectName(QStringLiteral("cbDown2%1").arg(j + 1));
        sedtDown2[j] = factorBox(cbDown2, QStringLiteral("sedtDown2%1").arg(j + 1), DsDown2Factors()[j].maximum);
        d2->addWidget(cbDown2Item[j], j, 0);
        d2->addWidget(sedtDown2[j], j, 1);
        CaptionName::follow(sedtDown2[j], {cbDown2Item[j]});
        // The toggled value is not used; down2Changed reads all four boxes anew and may ask for
        // the parts list.
        connect(cbDown2Item[j], &QCheckBox::toggled, this, [this] {
            if (!m_showing) {
                down2Changed();
            }
        });
        connect(sedtDown2[j], &QDoubleSpinBox::valueChanged, this, [this, j](double v) {
            if (!m_showing) {
                m_state.down2Values[j] = v;
                recompute();
            }
        });
    }
    d2->setColumnStretch(0, 1);
}

QVBoxLayout* IncreaseDecreaseDialog::buildDamagePanel()
{
    const DsTexts& t = m_reference.texts;
    cbCorrozia = new QCheckBox(t.corrozia, this);
    cbCorrozia->setObjectName(QStringLiteral("cbCorrozia"));
    lbCorrozia = new QListWidget(this);
    lbCorrozia->setObjectName(QStringLiteral("lbCorrozia"));
    // The file's lines are columns of characters: the percentages stand one under another.
    lbCorrozia->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lbCorrozia->setMinimumWidth(440);
    lblCorroziaTotal = new QLabel(QStringLiteral("ИТОГО от повреждений:"), this);
    lblCorroziaTotal->setObjectName(QStringLiteral("lblCorroziaTotal"));
    sedtCorrozia = new DecimalSpinBox(this);
    sedtCorrozia->setObjectName(QStringLiteral("sedtCorrozia"));
    lblCorroziaTotal->setBuddy(sedtCorrozia);
    CaptionName::follow(lbCorrozia, {cbCorrozia});
    // With three decimals, step 0.01 and a range of 0 to 200, the damage total can be set more
    // finely than the factors.
    sedtCorrozia->setDecimals(3);
    sedtCorrozia->setSingleStep(0.01);
    sedtCorrozia->setRange(0, 200);
    sedtCorrozia->setKeyboardTracking(false);
    cb8year = new QCheckBox(QStringLiteral("Уменьшать значение Дз вдвое (для автомобилей старше 8 лет)"), this);
    cb8year->setObjectName(QStringLiteral("cb8year"));
    LMDCheckBox1 = new QCheckBox(t.halveTruck, this);
    LMDCheckBox1->setObjectName(QStringLiteral("LMDCheckBox1"));
    connect(cbCorrozia, &QCheckBox::toggled, this, [this](bool on) {
        if (m_showing) {
            return;
        }
        SetDsCorrozia(m_state, on);
        // The list looks as live as the box that counts it.
        lbCorrozia->setBackgroundRole(on ? QPalette::Base : QPalette::Button);
        recompute();
    });
    connect(lbCorrozia, &QListWidget::itemChanged, this, &IncreaseDecreaseDialog::lineChanged);
    // A double-click flips only checkable lines. The flip fires itemChanged, which reaches
    // lineChanged just like a click on the check box.
    connect(lbCorrozia, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
        if (item->flags() & Qt::ItemIsUserCheckable) {
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    });
    // Both halving boxes share one handler that reads both, so the state matches the two boxes
    // whichever was clicked. The damage percentage is then recounted from the checked lines with
    // the new halving.
    for (QCheckBox* halve : {cb8year, LMDCheckBox1}) {
        connect(halve, &QCheckBox::toggled, this, [this] {
            if (m_showing) {
                return;
            }
            m_state.halveOld = cb8year->isChecked();
            m_state.halveTruck = LMDCheckBox1->isChecked();
            bool capped = false;
            m_state.corroziaValue = BodyDamagePercent(m_state, m_reference.lines, &capped);
            // The halving belongs to the checked lines: with a line checked the damage counts.
            if (m_state.lines != 0) {
                m_state.corrozia = true;
            }
            damageChanged(capped);
        });
    }
    // A typed total replaces the percentage counted from the lines until a line or halving change
    // recounts it.
    connect(sedtCorrozia, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_showing) {
            m_state.corroziaValue = v;
            recompute();
        }
    });
    auto* damageTotal = new QHBoxLayout;
    damageTotal->addWidget(lblCorroziaTotal);
    damageTotal->addWidget(sedtCorrozia);
    damageTotal->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(cbCorrozia);
    right->addWidget(lbCorrozia, 1);
    right->addLayout(damageTotal);
    return right;
}

QHBoxLayout* IncreaseDecreaseDialog::buildButtonRow()
{
    lblTotal = new QLabel(QStringLiteral(" ИТОГО %"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    QFont bold = lblTotal->font();
    bold.setBold(true);
    lblTotal->setFont(bold);
    btnOk = new QPushButton(QStringLiteral("Установить"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Установить is the default button and the other buttons are not auto-default, so Enter
    // accepts the dialog even while Калькулятор or Выйти has focus.
    btnOk->setDefault(true);
    btnExit = new QPushButton(QStringLiteral("Выйти"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setAutoDefault(false);
    btnCalk = new QPushButton(QStringLiteral("Калькулятор"), this);
    btnCalk->setObjectName(QStringLiteral("btnCalk"));
    btnCalk->setToolTip(QStringLiteral("Калькулятор (F12)"));
    btnCalk->setAutoDefault(false);
    // Both buttons close through done, where only an accepted result writes the case.
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCalk, &QPushButton::clicked, this, [this] { OpenCalculator(this, m_settings); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblTotal);
    buttons->addStretch(1);
    buttons->addWidget(btnCalk);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnExit);
    forms::tabOrder({btnCalk, btnOk, btnExit});
    return buttons;
}

void IncreaseDecreaseDialog::fillList()
{
    // Signals are blocked so that setting each line's check state does not reach lineChanged while
    // the list is built.
    const QSignalBlocker block(lbCorrozia);
    lbCorrozia->clear();
    for (int i = 0; i < m_reference.lines.size(); ++i) {
        const BodyDamageLine& line = m_reference.lines[i];
        auto* item = new QListWidgetItem(line.text, lbCorrozia);
        // DsLineCheckable decides row by row; only those rows get a check box and can be toggled.
        if (DsLineCheckable(m_reference.lines, i)) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        } else {
            // Headings, items whose percentage does not read and lines past those the case keeps.
            item->setFlags(Qt::NoItemFlags);
        }
    }
    if (lbCorrozia->count() > 1) {
        // With two or more lines the second row is made current; an empty or one-line list gets no
        // current row here.
        lbCorrozia->setCurrentRow(1);
    }
}

void IncreaseDecreaseDialog::showState()
{
    // For the whole refresh every handler sees m_showing and returns, so setting a control never
    // changes m_state or recurses into recompute.
    m_showing = true;
    const DsState& s = m_state;
    for (int i = 0; i < 5; ++i) {
        cbUpItem[i]->setChecked((s.up >> i) & 1);
        sedtUp[i]->setValue(s.upValues[i]);
    }
    cbUp->setEnabled(s.upEnabled);
    // down1 is clamped to 0 to 3 before indexing, so -1 checks button 0 and 5 checks button 3.
    rbDown1[std::clamp(s.down1, 0, 3)]->setChecked(true);
    for (int k = 0; k < 3; ++k) {
        sedtDown1[k]->setValue(s.down1Values[k]);
    }
    for (int j = 0; j < 4; ++j) {
        cbDown2Item[j]->setChecked((s.down2 >> j) & 1);
        sedtDown2[j]->setValue(s.down2Values[j]);
    }
    cbCorrozia->setChecked(s.corrozia);
    {
        const QSignalBlocker block(lbCorrozia);
        for (int i = 0; i < lbCorrozia->count(); ++i) {
            QListWidgetItem* item = lbCorrozia->item(i);
            if (item->flags() & Qt::ItemIsUserCheckable) {
                // lines holds one bit per row for the first 32 rows. lines = 0b1010 checks rows 1
                // and 3 if they are checkable, and rows from 32 on always show unchecked.
                item->setCheckState(i < 32 && ((s.lines >> i) & 1U) ? Qt::Checked : Qt::Unchecked);
            }
        }
    }
    sedtCorrozia->setValue(s.corroziaValue);
    // cb8year appears only when the age rules allow it, but its check mark is set either way.
    cb8year->setVisible(s.halveOldShown);
    cb8year->setChecked(s.halveOld);
    LMDCheckBox1->setChecked(s.halveTruck);
    m_showing = false;
}

void IncreaseDecreaseDialog::recompute(bool messages)
{
    // The total is kept for confirm and shown in the label, and the controls are refreshed before
    // any warning appears.
    const DsTotal t = ComputeDsTotal(m_state, m_reference.lines);
    m_total = t.total;
    showState();
    lblTotal->setText(DsTotalLabel(m_total));
    if (!messages) {
        return;
    }
    // The cap warning and the beyond-limit warning are checked separately, so one change can show
    // both, the cap warning first.
    if (t.damageCapped) {
        MessageBoxes::warning(this, windowTitle(), DsDamageCapMessage());
    }
    if (t.beyondLimit) {
        MessageBoxes::warning(this, windowTitle(), DsBeyondLimitMessage());
    }
}

void IncreaseDecreaseDialog::damageChanged(bool capped)
{
    // Shows the cap warning reported by the line or halving change that just recounted the damage,
    // then recomputes with messages on.
    if (capped) {
        MessageBoxes::warning(this, windowTitle(), DsDamageCapMessage());
    }
    recompute();
}

void IncreaseDecreaseDialog::lineChanged(QListWidgetItem* item)
{
    if (m_showing) {
        return;
    }
    bool capped = false;
    // The item's row in the list is the line index SetDsLine works on, and SetDsLine reports
    // through capped whether the damage was limited.
    SetDsLine(m_state, m_reference.lines, lbCorrozia->row(item), item->checkState() == Qt::Checked, &capped);
    damageChanged(capped);
}

void IncreaseDecreaseDialog::down2Changed()
{
    // The four boxes become a bit mask, box j as bit j; boxes 0 and 2 checked give 0b0101, that is
    // 5.
    int items = 0;
    for (int j = 0; j < 4; ++j) {
        if (cbDown2Item[j]->isChecked()) {
            items |= 1 << j;
        }
    }
    // SetDsDown2 tells whether the parts list is due. showState runs before the parts dialog, so
    // the controls match the new state while that dialog is open.
    const bool partsDue = SetDsDown2(m_state, items);
    showState();
    if (partsDue) {
        // When partsAnswerer is set, it takes the current list and returns the new one in place of
        // the modal PartsListDialog.
        if (partsAnswerer) {
            m_parts = partsAnswerer(m_parts);
        } else {
            PartsListDialog parts(m_parts, this);
            parts.exec();
            m_parts = parts.parts();
        }
    }
    recompute();
}

void IncreaseDecreaseDialog::confirm()
{
    // Writes every result back to the case in one go; it is called only from done, on an accepted
    // result.
    CaseState& c = m_case;
    QuestionRecord& v = c.Question;
    SaveTotal(m_state, v.dss);
    v.aiDs = static_cast<double>(m_total);
    // With corrosion off, the case gets 0 as the damage percentage, whatever the total box shows.
    v.aiDsCorrozia = m_state.corrozia ? m_state.corroziaValue : 0;
    const DsRows rows = BuildDsRows(m_state, m_reference.lines, m_reference.texts, m_parts, m_ukr, m_dictionary);
    v.DsLines = rows.lines;
    v.DsSummary = rows.summary;
    c.Sources.DamageList = rows.damageList;
    c.Sources.DamageParts = m_parts;
    c.Calc.DsCorroziaChecked = m_state.corrozia ? 1 : 0;
    c.Calc.DsHalveTruck = m_state.halveTruck;
    // A hidden box says nothing of the case: shown at a later valuation date, it starts checked.
    c.Calc.DsHalveOld = m_state.halveOldShown ? (m_state.halveOld ? 1 : 0) : -1;
}

void IncreaseDecreaseDialog::done(int result)
{
    // Every way of closing the dialog ends here, so checking the result in this one place keeps a
    // rejected dialog from writing anything.
    if (result == QDialog::Accepted) {
        confirm();
    }
    QDialog::done(result);
}

void IncreaseDecreaseDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    btnOk->setFocus();
    if (!m_missing.isEmpty()) {
        // The text is copied and m_missing cleared so it is reported only once. The zero-delay
        // timer puts the error box up after the dialog has been shown, not from inside the show
        // event.
        const QString missing = m_missing;
        m_missing.clear();
        QTimer::singleShot(0, this, [this, missing] { MessageBoxes::error(this, windowTitle(), missing); });
    }
}

void IncreaseDecreaseDialog::bindKeys()
{
    // F12 alone opens the calculator.
    bindKey(this, Qt::Key_F12, [this] { OpenCalculator(this, m_settings); });
}

} // namespace qvx
