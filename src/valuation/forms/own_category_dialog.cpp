// The dialog "Другая категория ТС": the user's own vehicle category in the nominative and the genitive case.
#include "valuation/forms/own_category_dialog.h"

#include "reference/run_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvx {

// The dialog writes straight into the caller's CaseState through m_case, so the case must outlive
// the dialog; the settings argument is not read.
OwnCategoryDialog::OwnCategoryDialog(CaseState& c, const RunSettings& /*settings*/, QWidget* parent)
    : QDialog(parent), m_case(c)
{
    setObjectName(QStringLiteral("frmKatego"));
    setWindowTitle(tr("Другая категория ТС"));

    // Each box gets its length limit before its text, so a stored name longer than kNameLength
    // characters shows cut to 33 characters, and that cut text is what later goes back into the
    // case.
    auto box = [this](const char* name, const QString& text) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(kNameLength);
        e->setText(text);
        return e;
    };
    LMDEdit1 = box("LMDEdit1", c.kat0i);
    LMDEdit2 = box("LMDEdit2", c.kat0r);
    // Room for the longest name the box takes.
    const int wide = LMDEdit1->fontMetrics().horizontalAdvance(QString(kNameLength, u'Д')) + 16;
    // Both boxes share one width, kNameLength wide letters plus 16 pixels of margin, so the
    // nominative and the genitive line up.
    LMDEdit1->setMinimumWidth(wide);
    LMDEdit2->setMinimumWidth(wide);
    lblNominative = new QLabel(tr("Категория ТС в именительном падеже"), this);
    lblNominative->setObjectName(QStringLiteral("lblNominative"));
    lblNominative->setBuddy(LMDEdit1);
    lblGenitive = new QLabel(tr("Категория ТС в родительном падеже"), this);
    lblGenitive->setObjectName(QStringLiteral("lblGenitive"));
    lblGenitive->setBuddy(LMDEdit2);
    lblNote = new QLabel(tr("Ввод наименования категории в обоих падежах нужен обязательно для КОРРЕКТНОГО "
                            "построения отчета."),
                         this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    btnSet = new QPushButton(tr("Установить"), this);
    btnSet->setObjectName(QStringLiteral("btnSet"));
    // Enter in either box presses "Установить"; without autoDefault, focus on "Выйти" does not
    // take Enter over.
    btnSet->setDefault(true);
    btnExit = new QPushButton(tr("Выйти"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSet);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblNominative);
    layout->addWidget(LMDEdit1);
    layout->addWidget(lblGenitive);
    layout->addWidget(LMDEdit2);
    layout->addWidget(lblNote);
    layout->addLayout(buttons);

    // Each box is written to the case as soon as editing finishes, so leaving through "Выйти"
    // after editing a box still keeps that edit in kat0i or kat0r.
    connect(LMDEdit1, &QLineEdit::editingFinished, this, [this] { m_case.kat0i = LMDEdit1->text(); });
    connect(LMDEdit2, &QLineEdit::editingFinished, this, [this] { m_case.kat0r = LMDEdit2->text(); });
    // Storing both before accept covers a box whose editing has not finished yet, e.g. the one
    // still holding focus when the button is clicked.
    connect(btnSet, &QPushButton::clicked, this, [this] {
        store();
        accept();
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    LMDEdit1->setFocus();
}

// Copies both boxes whole into the case.
void OwnCategoryDialog::store()
{
    m_case.kat0i = LMDEdit1->text();
    m_case.kat0r = LMDEdit2->text();
}

} // namespace qvx
