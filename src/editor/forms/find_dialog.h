// The editor's dialog "Найти": what to look for, how, and the command that runs the search.
#pragma once

#include "editor/forms/document_editor.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qvx {

// "Найти": modeless, over the editor it searches.
class FindDialog : public QDialog {
    Q_OBJECT

public:
    explicit FindDialog(DocumentEditor* editor);

    // Shows the dialog with the text to look for.
    void start(const QString& text);
    FindOptions options() const;

    QLineEdit* edtFindText = nullptr;
    QCheckBox* chbMatchCase = nullptr;
    QCheckBox* chbWholeWord = nullptr;
    QGroupBox* gbDirection = nullptr;
    QRadioButton* rbUp = nullptr;
    QRadioButton* rbDown = nullptr;
    QPushButton* btnFindNext = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void findNext();

    DocumentEditor* m_editor;
};

} // namespace qvx
