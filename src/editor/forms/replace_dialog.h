// The editor's dialog "Заменить": what to look for, what to put in its place, and the commands that run them.
#pragma once

#include "editor/forms/document_editor.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qvx {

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
