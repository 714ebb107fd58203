// The editor's dialog "Заменить": what to look for, what to put in its place, and the commands that run them.
#pragma once

#include "document/text_search.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qvx {

class EditorSearch;

// "Заменить": modeless; it searches downwards only.
class ReplaceDialog : public QDialog {
    Q_OBJECT

public:
    // The dialog of a search, over the editor (its parent) the search works in.
    ReplaceDialog(EditorSearch* search, QWidget* parent);

    // Shows the dialog with the text to look for.
    void start(const QString& text);
    FindOptions options() const;

private:
    void updateButtons();

    EditorSearch* m_search;
    QLineEdit* edtFindText = nullptr;
    QLineEdit* edtReplaceText = nullptr;
    QCheckBox* chbMatchCase = nullptr;
    QCheckBox* chbWholeWord = nullptr;
    QPushButton* btnFindNext = nullptr;
    QPushButton* btnReplace = nullptr;
    QPushButton* btnReplaceAll = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace qvx
