// The editor's dialog "Найти": what to look for, how, and the command that runs the search.
#pragma once

#include "document/text_search.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qvx {

class EditorSearch;

// "Найти": modeless, over the editor it searches.
class FindDialog : public QDialog {
    Q_OBJECT

public:
    // The dialog of a search, over the editor (its parent) the search works in.
    FindDialog(EditorSearch* search, QWidget* parent);

    // Shows the dialog with the text to look for.
    void start(const QString& text);
    FindOptions options() const;

private:
    void findNext();

    EditorSearch* m_search;
    QLineEdit* edtFindText = nullptr;
    QCheckBox* chbMatchCase = nullptr;
    QCheckBox* chbWholeWord = nullptr;
    QGroupBox* gbDirection = nullptr;
    QRadioButton* rbUp = nullptr;
    QRadioButton* rbDown = nullptr;
    QPushButton* btnFindNext = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace qvx
