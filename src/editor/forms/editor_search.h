// The editor's find and replace: "Найти" and "Заменить" with their dialogs, and replacements that leave protected
// text as it is.
#pragma once

#include "document/text_search.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace qvx {

class DocumentEditor;
class FindDialog;
class ReplaceDialog;

class EditorSearch : public QObject {
    Q_OBJECT

public:
    // The search of an editor, owned by it.
    explicit EditorSearch(DocumentEditor* editor);

    // Search from the selection; false when nothing was found (report: then "Не могу найти!" is shown). The
    // messages named here are the Russian ones; a Ukrainian editor shows them in Ukrainian.
    bool findNext(const QString& text, const FindOptions& options, bool report = true);
    // Replaces the selection when it is the text, then looks for the next occurrence ("Строка не найдена" when
    // there is none); false when nothing further was found.
    bool replaceNext(const QString& text, const QString& replacement, const FindOptions& options);
    // Replaces the selection when it is the text and every occurrence after it, as one step of undo; reports
    // "Произведено %d замен".
    int replaceAll(const QString& text, const QString& replacement, const FindOptions& options);

    // The commands with their dialogs (modeless, prefilled with the selection's first line).
    void find();
    void replace();

private:
    bool selectionMatches(const QString& text, const FindOptions& options) const;

    DocumentEditor* m_editor;
    QPointer<FindDialog> m_findDialog;
    QPointer<ReplaceDialog> m_replaceDialog;
};

} // namespace qvx
