// The editor's dialog "Найти": what to look for, how, and the command that runs the search.
#include "editor/forms/find_dialog.h"

#include "editor/forms/editor_search.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qvx {

namespace {

// Sets the widget's object name and hands back the same pointer, still typed as W, so a widget can
// be made, named and stored in one expression.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// The dialog does not own the search it is given. Being modeless, it stays open while the user
// goes on working in the editor.
FindDialog::FindDialog(EditorSearch* search, QWidget* parent) : QDialog(parent), m_search(search)
{
    setObjectName(QStringLiteral("fmFind"));
    setWindowTitle(tr("Найти"));
    setModal(false);

    auto* label = named(new QLabel(tr("Образец:"), this), "lblFindText");
    edtFindText = named(new QLineEdit(this), "edtFindText");
    label->setBuddy(edtFindText);
    chbMatchCase = named(new QCheckBox(tr("С учетом регистра"), this), "chbMatchCase");
    chbWholeWord = named(new QCheckBox(tr("Только слово целиком"), this), "chbWholeWord");
    gbDirection = named(new QGroupBox(tr("Направление"), this), "gbDirection");
    rbUp = named(new QRadioButton(tr("Вверх"), gbDirection), "rbUp");
    rbDown = named(new QRadioButton(QStringLiteral("Вниз"), gbDirection), "rbDown");
    // Down is the starting direction. options() reads only rbUp, so a search goes backward only
    // while Up is chosen.
    rbDown->setChecked(true);
    auto* direction = new QHBoxLayout(gbDirection);
    direction->addWidget(rbUp);
    direction->addWidget(rbDown);
    btnFindNext = named(new QPushButton(tr("Найти далее"), this), "btnFindNext");
    // As the default button, Find next also runs when Enter is pressed in the text line.
    btnFindNext->setDefault(true);
    btnCancel = named(new QPushButton(tr("Отмена"), this), "btnCancel");

    // The grid has three rows. Row 0 holds the label, the text and Find next. Row 1 holds whole
    // word (spanning two columns) and Cancel. Row 2 holds match case and the direction group.
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(edtFindText, 0, 1);
    grid->addWidget(btnFindNext, 0, 2);
    grid->addWidget(chbWholeWord, 1, 0, 1, 2);
    grid->addWidget(btnCancel, 1, 2);
    grid->addWidget(chbMatchCase, 2, 0);
    grid->addWidget(gbDirection, 2, 1);

    // As the window reads: the word, then the lines under it, then the buttons beside them.
    QWidget::setTabOrder(edtFindText, chbWholeWord);
    QWidget::setTabOrder(chbWholeWord, chbMatchCase);

    // Find next is enabled only while there is something to look for. start() also sets the button
    // itself, so it matches the given text before any typing.
    connect(edtFindText, &QLineEdit::textChanged, this,
            [this](const QString& text) { btnFindNext->setEnabled(!text.isEmpty()); });
    connect(btnFindNext, &QPushButton::clicked, this, &FindDialog::findNext);
    // close() only hides the dialog, so a later start() shows it again with the user's choices
    // kept.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

void FindDialog::start(const QString& text)
{
    edtFindText->setText(text);
    btnFindNext->setEnabled(!text.isEmpty());
    // An already open dialog is shown again, raised and activated. Selecting all the text lets a
    // new word typed over it replace it.
    show();
    raise();
    activateWindow();
    edtFindText->selectAll();
    edtFindText->setFocus();
}

FindOptions FindDialog::options() const
{
    // Only the three choices are set; any other field keeps FindOptions' default.
    FindOptions o;
    o.matchCase = chbMatchCase->isChecked();
    o.wholeWord = chbWholeWord->isChecked();
    o.backward = rbUp->isChecked();
    return o;
}

void FindDialog::findNext()
{
    // This is checked again here as well as on the button, so an empty pattern never reaches the
    // search.
    if (!edtFindText->text().isEmpty()) {
        m_search->findNext(edtFindText->text(), options());
    }
}

} // namespace qvx
