// The editor's find and replace: "Найти" and "Заменить" with their dialogs, and replacements that leave protected
// text as it is.
#include "editor/forms/editor_search.h"

#include "editor/forms/document_editor.h"
#include "editor/forms/find_dialog.h"
#include "editor/forms/replace_dialog.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QTextCursor>

namespace qvx {

// Parented to the editor, so the editor deletes it.
EditorSearch::EditorSearch(DocumentEditor* editor) : QObject(editor), m_editor(editor) {}

bool EditorSearch::selectionMatches(const QString& text, const FindOptions& options) const
{
    return isFoundText(m_editor->textCursor().selectedText(), text, options);
}

bool EditorSearch::findNext(const QString& text, const FindOptions& options, bool report)
{
    // The search runs from the editor's cursor; a null cursor means there is no further
    // occurrence.
    const QTextCursor found = findText(*m_editor->document(), m_editor->textCursor(), text, options);
    if (found.isNull()) {
        if (report) {
            MessageBoxes::warning(m_editor, tr("Поиск закончен"), tr("Не могу найти!"));
        }
        return false;
    }
    m_editor->setTextCursor(found);
    m_editor->ensureCursorVisible();
    return true;
}

bool EditorSearch::replaceNext(const QString& text, const QString& replacement, const FindOptions& options)
{
    // The step always goes forward, whatever direction the options give.
    FindOptions down = options;
    down.backward = false;
    if (selectionMatches(text, down)) {
        QTextCursor c = m_editor->textCursor();
        // In protected text the selection stays and only a beep sounds; the search still moves on
        // to the next occurrence.
        if (m_editor->canInsertAt(c)) {
            m_editor->replaceSelection(c, replacement);
            m_editor->setTextCursor(c);
        } else {
            QApplication::beep();
        }
    }
    // Reporting is off here so that "Не могу найти!" is not shown on top of this method's own
    // message.
    if (!findNext(text, down, false)) {
        MessageBoxes::information(m_editor, tr("Поиск и замена"), tr("Строка не найдена"));
        return false;
    }
    return true;
}

int EditorSearch::replaceAll(const QString& text, const QString& replacement, const FindOptions& options)
{
    FindOptions down = options;
    down.backward = false;
    int count = 0;
    const QTextDocument& document = *m_editor->document();
    QTextCursor c = m_editor->textCursor();
    // Every replacement made between beginEditBlock and endEditBlock, through c or through found,
    // is undone as one step.
    c.beginEditBlock();
    if (selectionMatches(text, down) && m_editor->canInsertAt(c)) {
        m_editor->replaceSelection(c, replacement);
        ++count;
    }
    // Each search starts from the previous occurrence's cursor, so the loop walks forward and ends
    // when findText returns a null cursor.
    for (QTextCursor found = findText(document, c, text, down); !found.isNull();
         found = findText(document, found, text, down)) {
        // An occurrence in protected text stays; the search goes on after it.
        if (m_editor->canInsertAt(found)) {
            m_editor->replaceSelection(found, replacement);
            ++count;
        }
    }
    c.endEditBlock();
    // With no replacement made, the editor's cursor and selection stay as they were.
    if (count > 0) {
        m_editor->setTextCursor(c);
    }
    MessageBoxes::information(m_editor, tr("Замена"), tr("Произведено %1 замен").arg(count));
    return count;
}

void EditorSearch::find()
{
    // The QPointer turns null if the dialog is destroyed, so a new one is made; otherwise the open
    // dialog is reused.
    if (!m_findDialog) {
        m_findDialog = new FindDialog(this, m_editor);
    }
    // Only the selection's first line fills the dialog's field.
    m_findDialog->start(firstLineOfSelection(m_editor->textCursor().selectedText()));
}

void EditorSearch::replace()
{
    if (!m_replaceDialog) {
        m_replaceDialog = new ReplaceDialog(this, m_editor);
    }
    m_replaceDialog->start(firstLineOfSelection(m_editor->textCursor().selectedText()));
}

} // namespace qvx
