// The literature entry editor of the introduction: the short name and the full citation of one entry.
#include "report/forms/literature_item_dialog.h"

#include "language/ui_text_table.h"
#include "platform/run_settings.h"
#include "reference/reference_data.h"
#include "report/forms/typed_text.h"
#include "report/literature.h"
#include "widgets/form_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace qvx {

namespace {

using forms::button;
using forms::label;

// Lines of the interface text table: the editor's own (in the introduction's section), then the shared words.
enum Line : int {
    kEditorCaption = 189,         // "Корректировка элемента списка литературы"
    kShort = 190,                 // "Кратко:"
    kFull = 191,                  // "Полностью:"
    kSet = kBaseSharedWords + 1,  // "Установить"
    kExit = kBaseSharedWords + 2, // "Выйти"
};

} // namespace

// An empty caption falls back to the editor's own table line for the title; any other caption is
// used as given.
LiteratureItemDialog::LiteratureItemDialog(const QString& caption, const ReferenceData& reference,
                                           const RunSettings& settings, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLit_raItem"));
    const bool ukr = settings.Ukr;
    // In Ukrainian mode, asks the text table for the line, passing the Ukrainian literal with it.
    // In Russian mode, the Russian literal is used without consulting the table.
    const auto ua = [&](int line, const char* russian, const char* ukrainian) {
        return ukr ? reference.Texts.line(line, QString::fromUtf8(ukrainian)) : QString::fromUtf8(russian);
    };
    setWindowTitle(caption.isEmpty() ? ua(kEditorCaption, "Корректировка элемента списка литературы",
                                          "Коригування елемента списку літератури")
                                     : caption);
    lblShort = label(this, "lblShort", ua(kShort, "Кратко:", "Коротко:"));
    edtShort = new QLineEdit(this);
    edtShort->setObjectName(QStringLiteral("edtShort"));
    // The cap applies to typing and pasting; setTexts cuts loaded names to the same length with
    // left().
    edtShort->setMaxLength(kLiteratureShortTyped);
    lblShort->setBuddy(edtShort);
    lblFull = label(this, "lblFull", ua(kFull, "Полностью:", "Повністю:"));
    memFull = new QPlainTextEdit(this);
    memFull->setObjectName(QStringLiteral("memFull"));
    memFull->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // One paragraph without breaks or tab characters: Tab goes on to the buttons.
    memFull->setTabChangesFocus(true);
    // The filter lets Enter in the citation accept the dialog instead of inserting a line break;
    // see eventFilter.
    memFull->installEventFilter(this);
    lblFull->setBuddy(memFull);
    btnSet = button(this, "btnSet", ua(kSet, "Установить", "Встановити"));
    btnSet->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    btnSet->setDefault(true);
    btnExit = button(this, "btnExit", ua(kExit, "Выйти", "Вийти"));
    btnExit->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    auto* grid = new QGridLayout;
    grid->addWidget(lblShort, 0, 0);
    grid->addWidget(edtShort, 0, 1);
    grid->addWidget(lblFull, 1, 0, Qt::AlignTop);
    grid->addWidget(memFull, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSet);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    resize(522, 217);

    connect(btnSet, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited fires only for user edits, not for setText, so writing the filtered text back
    // does not re-enter this handler.
    connect(edtShort, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString kept = keptOfTyped(text);
        if (kept != text) {
            edtShort->setText(kept);
        }
    });
    // The citation is one line of the file: line breaks typed or pasted become nothing.
    connect(memFull, &QPlainTextEdit::textChanged, this, [this] {
        // Line breaks are removed first and keptOfTyped then filters the rest; an unchanged result
        // returns early, so the editor is rewritten only when something was dropped.
        const QString text = memFull->toPlainText();
        QString kept = text;
        kept.remove(u'\n');
        kept.remove(u'\r');
        kept.remove(QChar::ParagraphSeparator);
        kept.remove(QChar::LineSeparator);
        kept = keptOfTyped(kept);
        if (kept == text) {
            return;
        }
        QTextCursor cursor = memFull->textCursor();
        // The cursor moves back by the number of removed characters. For example, "ab⏎cd" with the
        // cursor at 5 becomes "abcd" with the cursor at 4; the clamp keeps the position within the
        // new text.
        const int position = cursor.position() - static_cast<int>(text.size() - kept.size());
        // The blocker stops setPlainText from emitting textChanged back into this same handler
        // while the text is replaced.
        const QSignalBlocker block(memFull);
        memFull->setPlainText(kept);
        cursor = memFull->textCursor();
        cursor.setPosition(std::clamp(position, 0, static_cast<int>(kept.size())));
        memFull->setTextCursor(cursor);
    });
}

// For example, a short name of "ГОСТ" followed by blanks shows as "ГОСТ", cut to
// kLiteratureShortTyped characters. The full text goes in as given, and the textChanged handler
// then strips any line breaks from it.
void LiteratureItemDialog::setTexts(const QString& shortName, const QString& full)
{
    // The file pads the short name with blanks; the editor shows it without them.
    QString s = shortName;
    while (s.endsWith(u' ')) {
        s.chop(1);
    }
    edtShort->setText(s.left(kLiteratureShortTyped));
    memFull->setPlainText(full);
}

QString LiteratureItemDialog::shortName() const
{
    // The short name is returned as the user left it, without the blanks that setTexts stripped.
    return edtShort->text();
}

QString LiteratureItemDialog::fullText() const
{
    return memFull->toPlainText();
}

// Return or Enter in the citation editor, with any modifiers, accepts the dialog and is consumed.
// All other keys and watched objects go to QDialog.
bool LiteratureItemDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == memFull && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qvx
