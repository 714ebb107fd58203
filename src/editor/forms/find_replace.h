// The editor's find and replace dialogs: what to look for, how, and the commands that run the search.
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

// "Заменить": modeless; it searches downwards only.
class ReplaceDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReplaceDialog(DocumentEditor* editor);

    void start(const QString& text);
    FindOptions options() const;

    QLineEdit* edtFindText = nullptr;
    QLineEdit* edtReplaceText = nullptr;
    QCheckBox* chbMatchCase = nullptr;
    QCheckBox* chbWholeWord = nullptr;
    QPushButton* btnFindNext = nullptr;
    QPushButton* btnReplace = nullptr;
    QPushButton* btnReplaceAll = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void updateButtons();

    DocumentEditor* m_editor;
};

} // namespace qvx
