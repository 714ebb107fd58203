// The editor's dialog "Заменить": what to look for, what to put in its place, and the commands that run them.
#include "editor/forms/replace_dialog.h"

#include "editor/forms/editor_search.h"
#include "widgets/message_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qvx {

namespace {

// Sets the object name of a widget just created and hands the same pointer back, so creating,
// naming and storing a widget fit in one expression.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// The dialog keeps only the search pointer. Each command reads the two lines and the two option
// boxes at the moment of its click, so nothing is held between commands. setModal(false) leaves
// the editor usable while the window is open.
ReplaceDialog::ReplaceDialog(EditorSearch* search, QWidget* parent) : QDialog(parent), m_search(search)
{
    setObjectName(QStringLiteral("fmReplace"));
    setWindowTitle(tr("Заменить"));
    setModal(false);

    auto* findLabel = named(new QLabel(tr("Образец:"), this), "lblFindText");
    edtFindText = named(new QLineEdit(this), "edtFindText");
    findLabel->setBuddy(edtFindText);
    auto* replaceLabel = named(new QLabel(tr("Заменить на:"), this), "lblReplaceText");
    edtReplaceText = named(new QLineEdit(this), "edtReplaceText");
    replaceLabel->setBuddy(edtReplaceText);
    chbMatchCase = named(new QCheckBox(tr("С учетом регистра"), this), "chbMatchCase");
    chbWholeWord = named(new QCheckBox(tr("Только слово целиком"), this), "chbWholeWord");
    btnFindNext = named(new QPushButton(tr("Найти далее"), this), "btnFindNext");
    // As the default button, Find next is what Enter in either line runs, rather than a
    // replacement.
    btnFindNext->setDefault(true);
    btnReplace = named(new QPushButton(tr("Заменить"), this), "btnReplace");
    btnReplaceAll = named(new QPushButton(tr("Заменить все"), this), "btnReplaceAll");
    btnCancel = named(new QPushButton(tr("Отмена"), this), "btnCancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(edtFindText, 0, 1);
    grid->addWidget(btnFindNext, 0, 2);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(edtReplaceText, 1, 1);
    grid->addWidget(btnReplace, 1, 2);
    grid->addWidget(chbWholeWord, 2, 0, 1, 2);
    grid->addWidget(btnReplaceAll, 2, 2);
    grid->addWidget(chbMatchCase, 3, 0, 1, 2);
    grid->addWidget(btnCancel, 3, 2);

    // As the window reads: the two words, then the lines under them, then the buttons beside them.
    QWidget::setTabOrder(edtReplaceText, chbWholeWord);
    // Creation order would put Match case before Whole word. These two calls follow the grid rows
    // instead: whole word on row 2, then match case on row 3.
    QWidget::setTabOrder(chbWholeWord, chbMatchCase);

    // The three commands are enabled only while the pattern is non-empty. The handlers below also
    // check the pattern, so a click never passes an empty pattern to the search.
    connect(edtFindText, &QLineEdit::textChanged, this, &ReplaceDialog::updateButtons);
    connect(btnFindNext, &QPushButton::clicked, this, [this] {
        // Only a miss produces a message box. An empty pattern does nothing at all.
        if (!edtFindText->text().isEmpty() && !m_search->findNext(edtFindText->text(), options(), false)) {
            MessageBoxes::information(this, tr("Поиск и замена"), tr("Строка не найдена"));
        }
    });
    connect(btnReplace, &QPushButton::clicked, this, [this] {
        if (!edtFindText->text().isEmpty()) {
            // Replace and Replace all show no message here, whatever the search does.
            m_search->replaceNext(edtFindText->text(), edtReplaceText->text(), options());
        }
    });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] {
        if (!edtFindText->text().isEmpty()) {
            m_search->replaceAll(edtFindText->text(), edtReplaceText->text(), options());
        }
    });
    // close only hides the dialog, so the pattern, the replacement and the options are still there
    // at the next start.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    // Sets the buttons for the empty pattern the dialog begins with, because no textChanged has
    // arrived yet.
    updateButtons();
}

void ReplaceDialog::start(const QString& text)
{
    // The new text replaces the old pattern. The selectAll below lets the user type a different
    // pattern straight over it.
    edtFindText->setText(text);
    updateButtons();
    // show, raise and activateWindow together bring the window to the front and give it focus,
    // whether it was hidden or already open behind the editor.
    show();
    raise();
    activateWindow();
    edtFindText->selectAll();
    edtFindText->setFocus();
}

// Built anew from the check boxes on each call, so every command uses the boxes as they are at its
// click.
FindOptions ReplaceDialog::options() const
{
    FindOptions o;
    o.matchCase = chbMatchCase->isChecked();
    o.wholeWord = chbWholeWord->isChecked();
    return o;
}

void ReplaceDialog::updateButtons()
{
    const bool any = !edtFindText->text().isEmpty();
    for (QPushButton* b : {btnFindNext, btnReplace, btnReplaceAll}) {
        b->setEnabled(any);
    }
}

} // namespace qvx
