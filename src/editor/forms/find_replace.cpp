// The editor's find and replace dialogs: what to look for, how, and the commands that run the search.
#include "editor/forms/find_replace.h"

#include "editor/forms/document_editor.h"
#include "widgets/message_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qvx {

namespace {

// Sets the object name and returns the same pointer typed as W, so making, naming and storing a
// widget is one expression.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A caption in the editor's language.
QString worded(const TDocumentEditor* editor, const char* russian, const char* ukrainian)
{
    // Both captions are UTF-8 literals. A null editor, or one that is not Ukrainian, gets the
    // Russian one.
    return QString::fromUtf8(editor && editor->ukrainian() ? ukrainian : russian);
}

} // namespace

// The editor is the parent, so the dialog stays over it and is destroyed with it. Every caption is
// picked once, here, by the editor's language at the time.
TFmFind::TFmFind(TDocumentEditor* editor) : QDialog(editor), m_editor(editor)
{
    setObjectName(QStringLiteral("fmFind"));
    setWindowTitle(worded(m_editor, "Найти", "Знайти"));
    setModal(false);

    auto* label = named(new QLabel(worded(m_editor, "Образец:", "Зразок:"), this), "lblFindText");
    edtFindText = named(new QLineEdit(this), "edtFindText");
    label->setBuddy(edtFindText);
    chbMatchCase =
        named(new QCheckBox(worded(m_editor, "С учетом регистра", "З урахуванням регістру"), this), "chbMatchCase");
    chbWholeWord =
        named(new QCheckBox(worded(m_editor, "Только слово целиком", "Лише слово повністю"), this), "chbWholeWord");
    gbDirection = named(new QGroupBox(worded(m_editor, "Направление", "Напрямок"), this), "gbDirection");
    rbUp = named(new QRadioButton(worded(m_editor, "Вверх", "Вгору"), gbDirection), "rbUp");
    rbDown = named(new QRadioButton(worded(m_editor, "Вниз", "Вниз"), gbDirection), "rbDown");
    // Down is checked first, and options() reads only rbUp for the direction.
    rbDown->setChecked(true);
    auto* direction = new QHBoxLayout(gbDirection);
    direction->addWidget(rbUp);
    direction->addWidget(rbDown);
    btnFindNext = named(new QPushButton(worded(m_editor, "Найти далее", "Знайти далі"), this), "btnFindNext");
    btnFindNext->setDefault(true);
    btnCancel = named(new QPushButton(worded(m_editor, "Отмена", "Скасувати"), this), "btnCancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(edtFindText, 0, 1);
    grid->addWidget(btnFindNext, 0, 2);
    grid->addWidget(chbWholeWord, 1, 0, 1, 2);
    grid->addWidget(btnCancel, 1, 2);
    grid->addWidget(chbMatchCase, 2, 0);
    grid->addWidget(gbDirection, 2, 1);

    // Find next is enabled only while the pattern is not empty.
    connect(edtFindText, &QLineEdit::textChanged, this,
            [this](const QString& text) { btnFindNext->setEnabled(!text.isEmpty()); });
    connect(btnFindNext, &QPushButton::clicked, this, &TFmFind::findNext);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

void TFmFind::start(const QString& text)
{
    edtFindText->setText(text);
    btnFindNext->setEnabled(!text.isEmpty());
    show();
    raise();
    activateWindow();
    edtFindText->selectAll();
    edtFindText->setFocus();
}

FindOptions TFmFind::options() const
{
    FindOptions o;
    o.matchCase = chbMatchCase->isChecked();
    o.wholeWord = chbWholeWord->isChecked();
    o.backward = rbUp->isChecked();
    return o;
}

void TFmFind::findNext()
{
    if (!edtFindText->text().isEmpty()) {
        // The result of the search is not looked at here. The replace dialog's own Find next
        // reports a miss instead.
        m_editor->findNext(edtFindText->text(), options());
    }
}

// Unlike the find dialog, there is no direction group; replacing always uses options() without a
// backward choice.
TFmReplace::TFmReplace(TDocumentEditor* editor) : QDialog(editor), m_editor(editor)
{
    setObjectName(QStringLiteral("fmReplace"));
    setWindowTitle(worded(m_editor, "Заменить", "Замінити"));
    setModal(false);

    auto* findLabel = named(new QLabel(worded(m_editor, "Образец:", "Зразок:"), this), "lblFindText");
    edtFindText = named(new QLineEdit(this), "edtFindText");
    findLabel->setBuddy(edtFindText);
    auto* replaceLabel = named(new QLabel(worded(m_editor, "Заменить на:", "Замінити на:"), this), "lblReplaceText");
    edtReplaceText = named(new QLineEdit(this), "edtReplaceText");
    replaceLabel->setBuddy(edtReplaceText);
    chbMatchCase =
        named(new QCheckBox(worded(m_editor, "С учетом регистра", "З урахуванням регістру"), this), "chbMatchCase");
    chbWholeWord =
        named(new QCheckBox(worded(m_editor, "Только слово целиком", "Лише слово повністю"), this), "chbWholeWord");
    btnFindNext = named(new QPushButton(worded(m_editor, "Найти далее", "Знайти далі"), this), "btnFindNext");
    btnFindNext->setDefault(true);
    btnReplace = named(new QPushButton(worded(m_editor, "Заменить", "Замінити"), this), "btnReplace");
    btnReplaceAll = named(new QPushButton(worded(m_editor, "Заменить все", "Замінити все"), this), "btnReplaceAll");
    btnCancel = named(new QPushButton(worded(m_editor, "Отмена", "Скасувати"), this), "btnCancel");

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

    // The three search buttons follow the pattern. updateButtons() is also run at the end of the
    // constructor, so they start disabled while the pattern is empty.
    connect(edtFindText, &QLineEdit::textChanged, this, &TFmReplace::updateButtons);
    connect(btnFindNext, &QPushButton::clicked, this, [this] {
        // This passes false as the third argument. When the call returns false, an information box
        // is shown in the editor's language.
        if (!edtFindText->text().isEmpty() && !m_editor->findNext(edtFindText->text(), options(), false)) {
            MessageBoxes::information(this, worded(m_editor, "Поиск и замена", "Пошук і заміна"),
                                      worded(m_editor, "Строка не найдена", "Рядок не знайдено"));
        }
    });
    connect(btnReplace, &QPushButton::clicked, this, [this] {
        if (!edtFindText->text().isEmpty()) {
            // Replace and Replace all send the replacement text as it stands, so an empty
            // replacement is passed on as well.
            m_editor->replaceNext(edtFindText->text(), edtReplaceText->text(), options());
        }
    });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] {
        if (!edtFindText->text().isEmpty()) {
            m_editor->replaceAll(edtFindText->text(), edtReplaceText->text(), options());
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    updateButtons();
}

// Works like the find dialog's start(), but enables all three buttons together through
// updateButtons().
void TFmReplace::start(const QString& text)
{
    edtFindText->setText(text);
    updateButtons();
    show();
    raise();
    activateWindow();
    edtFindText->selectAll();
    edtFindText->setFocus();
}

FindOptions TFmReplace::options() const
{
    FindOptions o;
    // backward is never set here, so it stays at FindOptions' default.
    o.matchCase = chbMatchCase->isChecked();
    o.wholeWord = chbWholeWord->isChecked();
    return o;
}

void TFmReplace::updateButtons()
{
    const bool any = !edtFindText->text().isEmpty();
    // Find next, Replace and Replace all are enabled or disabled together; Cancel always stays
    // enabled.
    for (QPushButton* b : {btnFindNext, btnReplace, btnReplaceAll}) {
        b->setEnabled(any);
    }
}

} // namespace qvx
