// The dialog "Формулировка факта осмотра ТС": the inspection sentence of the report (date, time of day,
// lighting, place, persons present) and whether the report inserts it and the standard wording.
#include "valuation/forms/inspection_dialog.h"

#include "reference/run_state.h"
#include "text/dates.h"
#include "valuation/forms/long_date_edit.h"
#include "valuation/identification.h"
#include "widgets/caption_name.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace qvx {

InspectionDialog::InspectionDialog(CaseState& c, const ReferenceData& reference, const RunSettings& settings,
                                   QWidget* parent)
    : QDialog(parent), m_case(c)
{
    const InspectionTexts t = InspectionDialogTexts(reference.Texts, settings.Ukr);
    setObjectName(QStringLiteral("frmOsmotr"));
    setWindowTitle(t.caption);

    auto label = [this](const QString& text, const char* name) {
        // The pieces of the sentence keep their blanks in the table; the layout spaces them.
        auto* l = new QLabel(text.trimmed(), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto list = [this](const QStringList& items, const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(true);
        CaptionName::nameTypingLine(box);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(items);
        // Wide enough for the longest item, with room for the arrow and the frame.
        int widest = box->fontMetrics().horizontalAdvance(QStringLiteral("искусственном"));
        for (const QString& item : items) {
            widest = std::max(widest, box->fontMetrics().horizontalAdvance(item));
        }
        box->setMinimumWidth(widest + 48);
        return box;
    };
    lblLead = label(t.lead, "lblLead");
    dtOsmotr = new LongDateEdit(settings.Ukr, this);
    dtOsmotr->setObjectName(QStringLiteral("dtOsmotr"));
    lblPreposition = label(t.preposition, "lblPreposition");
    cbVSutok = list(t.timesOfDay, "cbVSutok");
    lblTimeOfDay = label(t.timeOfDayTail, "lblTimeOfDay");
    cbOsvech = list(t.lightings, "cbOsvech");
    lblLighting = label(t.lightingTail, "lblLighting");
    cbTerrito = list(t.places, "cbTerrito");
    lblPresence = label(t.presence, "lblPresence");
    edtPrisut = new QLineEdit(this);
    edtPrisut->setObjectName(QStringLiteral("edtPrisut"));
    // The sentence reads across its boxes: each is announced by the words before it.
    lblLead->setBuddy(dtOsmotr);
    lblPreposition->setBuddy(cbVSutok);
    lblPresence->setBuddy(edtPrisut);
    // The table's sample person is an example of the wording, never a value: it shows only while the box is empty.
    edtPrisut->setPlaceholderText(t.persons);
    edtPrisut->setMaxLength(Text<100>::kWidth);
    cbtInsert = new QCheckBox(t.insert, this);
    cbtInsert->setObjectName(QStringLiteral("cbtInsert"));
    cbtInsertSTD = new QCheckBox(t.insertStandard, this);
    cbtInsertSTD->setObjectName(QStringLiteral("cbtInsertSTD"));
    btnSet = new QPushButton(t.set, this);
    btnSet->setObjectName(QStringLiteral("btnSet"));
    btnSet->setDefault(true);
    btnExit = new QPushButton(t.exit, this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setAutoDefault(false);

    // One sentence over three lines: "Осмотр ... производился [date] в [time] время суток при [lighting]
    // освещении [place] в присутствии [persons]".
    auto* line1 = new QHBoxLayout;
    line1->addWidget(lblLead);
    line1->addWidget(dtOsmotr);
    line1->addWidget(lblPreposition);
    line1->addWidget(cbVSutok, 1);
    auto* line2 = new QHBoxLayout;
    line2->addWidget(lblTimeOfDay);
    line2->addWidget(cbOsvech, 1);
    line2->addWidget(lblLighting);
    line2->addWidget(cbTerrito, 1);
    auto* line3 = new QHBoxLayout;
    line3->addWidget(lblPresence);
    line3->addWidget(edtPrisut, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSet);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(line1);
    layout->addLayout(line2);
    layout->addLayout(line3);
    layout->addSpacing(8);
    layout->addWidget(cbtInsert);
    layout->addWidget(cbtInsertSTD);
    layout->addLayout(buttons);

    // Leaving a box stores its value.
    connect(dtOsmotr, &QDateEdit::editingFinished, this, &InspectionDialog::storeDate);
    const std::array<std::pair<QComboBox*, Text<100> CaseState::*>, 3> lists{
        {{cbVSutok, &CaseState::vsutok}, {cbOsvech, &CaseState::Osvech}, {cbTerrito, &CaseState::territo}}};
    for (const auto& [box, field] : lists) {
        auto store = [this, box, field] { m_case.*field = box->currentText(); };
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, store);
        connect(box, &QComboBox::activated, this, store);
    }
    connect(edtPrisut, &QLineEdit::editingFinished, this, [this] { m_case.prisut = edtPrisut->text(); });
    connect(cbtInsert, &QCheckBox::clicked, this, &InspectionDialog::storeInsert);
    connect(btnSet, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // The case's values. An inspection not recorded yet (a new case's) shows an empty date: the calendar opens on
    // the appendix date, but no date goes into the case until the user chooses one.
    dtOsmotr->allowEmpty(tr("не указана"), DateFromDays(c.Question.aiP_Ot));
    if (c.Question.dateOsmotr > 0) {
        dtOsmotr->setDate(DateFromDays(c.Question.dateOsmotr));
    } else {
        dtOsmotr->clearDate();
    }
    cbVSutok->setEditText(c.vsutok);
    cbOsvech->setEditText(c.Osvech);
    cbTerrito->setEditText(c.territo);
    edtPrisut->setText(c.prisut);
    cbtInsert->setChecked(c.osmotr_ins);
    cbtInsertSTD->setChecked(c.InsertStandardWording);
    // A date picked in the calendar is stored at once, as the calendar takes the focus.
    connect(dtOsmotr, &QDateEdit::dateChanged, this, &InspectionDialog::storeDate);
}

void InspectionDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_activated) {
        return;
    }
    m_activated = true;
    dtOsmotr->setFocus();
}

void InspectionDialog::storeDate()
{
    m_case.Question.dateOsmotr = dtOsmotr->isEmpty() ? 0 : DaysFromDate(dtOsmotr->date());
}

void InspectionDialog::storeTexts()
{
    m_case.vsutok = cbVSutok->currentText();
    m_case.Osvech = cbOsvech->currentText();
    m_case.territo = cbTerrito->currentText();
    m_case.prisut = edtPrisut->text();
}

void InspectionDialog::storeInsert()
{
    m_case.osmotr_ins = cbtInsert->isChecked();
}

void InspectionDialog::done(int result)
{
    // Closing in any way keeps what was typed; only "Установить" takes the standard-wording box.
    dtOsmotr->interpretText();
    storeDate();
    storeTexts();
    storeInsert();
    if (result == QDialog::Accepted) {
        m_case.InsertStandardWording = cbtInsertSTD->isChecked();
    }
    QDialog::done(result);
}

} // namespace qvx
