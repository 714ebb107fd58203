// Finding text in a document: how a search compares and which way it goes, and the text a search starts from.
#pragma once

#include <QString>
#include <QTextCursor>

class QTextDocument;

namespace qvx {

// How a search compares and which way it goes.
struct FindOptions {
    bool matchCase = false;
    bool wholeWord = false;
    bool backward = false;
};

// The next occurrence of the text after the cursor (before it, backwards) as a selection; a null cursor when there
// is none or the text is empty.
QTextCursor findText(const QTextDocument& document, const QTextCursor& from, const QString& text,
                     const FindOptions& options);

// Whether a selected text is the text looked for (its case compared when the options say so); never for an empty
// text.
bool isFoundText(const QString& selected, const QString& text, const FindOptions& options);

// The text of a selection as the find and replace dialogs are prefilled with: up to its first line break.
QString firstLineOfSelection(const QString& selectedText);

} // namespace qvx
