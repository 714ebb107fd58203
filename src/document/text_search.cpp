// Finding text in a document: how a search compares and which way it goes, and the text a search starts from.
#include "document/text_search.h"

#include <QTextDocument>

namespace qvx {

QTextCursor findText(const QTextDocument& document, const QTextCursor& from, const QString& text,
                     const FindOptions& options)
{
    // An empty text returns a null cursor without searching.
    if (text.isEmpty()) {
        return QTextCursor();
    }
    QTextDocument::FindFlags flags;
    if (options.matchCase) {
        flags |= QTextDocument::FindCaseSensitively;
    }
    if (options.wholeWord) {
        flags |= QTextDocument::FindWholeWords;
    }
    // A backward search looks for the text before the cursor rather than after it.
    if (options.backward) {
        flags |= QTextDocument::FindBackward;
    }
    return document.find(text, from, flags);
}

bool isFoundText(const QString& selected, const QString& text, const FindOptions& options)
{
    // The whole selection is compared, and wholeWord plays no part. "Abc" equals "abc" unless
    // matchCase is set.
    return !text.isEmpty() && selected.compare(text, options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

QString firstLineOfSelection(const QString& selectedText)
{
    // The cut falls at the earliest of the four breaks: "ab\ncd" gives "ab", and a text with no
    // break is returned whole.
    qsizetype end = selectedText.size();
    for (QChar stop : {QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator), QChar(u'\n'), QChar(u'\r')}) {
        const qsizetype i = selectedText.indexOf(stop);
        if (i >= 0) {
            end = qMin(end, i);
        }
    }
    return selectedText.left(end);
}

} // namespace qvx
