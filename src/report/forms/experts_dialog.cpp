// The experts dialog "Выбор экспертов": the first and the second expert who sign the conclusion, their titles
// and a preview of the paragraph about them.
#include "report/forms/experts_dialog.h"

#include "reference/reference_data.h"
#include "reference/run_state.h"
#include "report/experts.h"
#include "widgets/form_widgets.h"
#include "widgets/caption_name.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qvx {

namespace {

using forms::label;

// These are the titles offered in the editable title boxes. The two lists differ in length and
// order, and only the text of a title is stored, never its position.
const char* const kTitlesRussian[] = {
    "Специалист-автотоваровед", "Специалист", "Эксперт-автотоваровед", "Эксперт", "Оценщик", "Оценщик-автотоваровед",
    "Руководитель организации", "Директор"};
const char* const kTitlesUkrainian[] = {"Спеціаліст-автотоварознавець",
                                        "Спеціаліст",
                                        "Фахівець",
                                        "Експерт-автотоварознавець",
                                        "Експерт",
                                        "Оцінювач-автотоварознавець",
                                        "Оцінювач",
                                        "Керівник організації",
                                        "Директор"};

// The box is editable with NoInsert, so a typed title stays as the box's text but is never added
// to the list. Titles are limited to 30 characters, and the first title of the language is
// preselected.
QComboBox* titleBox(QWidget* parent, const char* name, bool ukr)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    CaptionName::nameTypingLine(box);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setMaxLength(30);
    if (ukr) {
        for (const char* t : kTitlesUkrainian) {
            box->addItem(QString::fromUtf8(t));
        }
    } else {
        for (const char* t : kTitlesRussian) {
            box->addItem(QString::fromUtf8(t));
        }
    }
    box->setCurrentIndex(0);
    return box;
}

} // namespace

// The lists are filled and set from the selection before any signal is connected, so filling
// writes nothing back. The preview first shows the stored selection.
ExpertsDialog::ExpertsDialog(ExpertSelection& selection, const ReferenceData& reference, const RunSettings& settings,
                             QWidget* parent)
    : QDialog(parent), m_selection(selection), m_reference(reference), m_ukr(settings.Ukr)
{
    setObjectName(QStringLiteral("frmCoExp"));
    setWindowTitle(tr("Выбор экспертов"));

    lblFirst = label(this, "lblFirst", tr("ФИО первого эксперта"));
    cbFirst = new QComboBox(this);
    cbFirst->setObjectName(QStringLiteral("cbFirst"));
    lblFirstTitle = label(this, "lblFirstTitle", tr("Подпись под заключением для первого эксперта"));
    cbFirstTitle = titleBox(this, "cbFirstTitle", m_ukr);
    lblSecond = label(this, "lblSecond", tr("ФИО второго эксперта"));
    cbSecond = new QComboBox(this);
    cbSecond->setObjectName(QStringLiteral("cbSecond"));
    lblSecond->setBuddy(cbSecond);
    lblSecondTitle = label(this, "lblSecondTitle", tr("Подпись под заключением для второго эксперта"));
    cbSecondTitle = titleBox(this, "cbSecondTitle", m_ukr);
    lblPreview = label(this, "lblPreview", tr("Предпросмотр абзаца об экспертах в вводной части заключения"));
    memPreview = new QPlainTextEdit(this);
    memPreview->setObjectName(QStringLiteral("memPreview"));
    memPreview->setReadOnly(true);
    memPreview->setTabChangesFocus(true);
    lblPreview->setBuddy(memPreview);
    btnSet = new QPushButton(tr("Установить"), this);
    btnSet->setObjectName(QStringLiteral("btnSet"));
    btnSet->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    btnExit = new QPushButton(tr("Выйти"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    btnSet->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(lblFirst, 0, 0);
    grid->addWidget(lblFirstTitle, 0, 1);
    grid->addWidget(cbFirst, 1, 0);
    grid->addWidget(cbFirstTitle, 1, 1);
    grid->addWidget(lblSecond, 2, 0);
    grid->addWidget(lblSecondTitle, 2, 1);
    grid->addWidget(cbSecond, 3, 0);
    grid->addWidget(cbSecondTitle, 3, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSet);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(lblPreview);
    layout->addWidget(memPreview, 1);
    layout->addLayout(buttons);
    resize(640, 400);

    // The lists: the names up to the first empty one; the second list starts with "none".
    m_filling = true;
    const QStringList names = ExpertNames(m_reference.ExpertTable);
    cbFirst->addItems(names);
    // The blank first entry of the second list stands for no second expert and shifts the names by
    // one. Index k in the first list and index k + 1 in the second name the same expert, which is
    // why ExpertsParagraph compares SecondExpert with FirstExpert + 1. For example, first-list
    // index 1 and second-list index 2 are both the second name: one expert, one paragraph.
    cbSecond->addItem(QString());
    cbSecond->addItems(names);
    const int listed = static_cast<int>(names.size());
    // A stored number beyond the list is clamped to its last name. With no names at all, the first
    // list has no current entry and the second shows the blank.
    cbFirst->setCurrentIndex(listed > 0 ? std::clamp(m_selection.FirstExpert, 0, listed - 1) : -1);
    cbSecond->setCurrentIndex(std::clamp(m_selection.SecondExpert, 0, listed));
    // An empty stored title leaves the box on its first preset title.
    if (!m_selection.FirstTitle.isEmpty()) {
        cbFirstTitle->setEditText(m_selection.FirstTitle.str());
    }
    if (!m_selection.SecondTitle.isEmpty()) {
        cbSecondTitle->setEditText(m_selection.SecondTitle.str());
    }
    m_filling = false;
    memPreview->setPlainText(ExpertsParagraph(m_reference.ExpertTable, m_selection));

    connect(cbFirst, &QComboBox::currentIndexChanged, this, &ExpertsDialog::listsChanged);
    connect(cbSecond, &QComboBox::currentIndexChanged, this, &ExpertsDialog::listsChanged);
    connect(btnSet, &QPushButton::clicked, this, &ExpertsDialog::setTitles);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// An index of -1 (no current entry) is stored as 0. Because the selection is written here, leaving
// with "Выйти" keeps a changed expert; only the titles are lost.
void ExpertsDialog::listsChanged()
{
    if (m_filling) {
        return;
    }
    // The experts take effect at once; only the titles wait for "Установить".
    m_selection.FirstExpert = std::max(cbFirst->currentIndex(), 0);
    m_selection.SecondExpert = std::max(cbSecond->currentIndex(), 0);
    memPreview->setPlainText(ExpertsParagraph(m_reference.ExpertTable, m_selection));
}

// The current text of an editable box is the text as typed, whether or not it is a preset title.
void ExpertsDialog::setTitles()
{
    m_selection.FirstTitle = cbFirstTitle->currentText();
    m_selection.SecondTitle = cbSecondTitle->currentText();
    accept();
}

} // namespace qvx
