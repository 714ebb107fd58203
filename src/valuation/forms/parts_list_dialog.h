// The dialog "Укажите наименование деталей" of the Дз dialog: the names of the restored body parts.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace qvx {

// "Укажите наименование деталей": the names of the restored body parts, one a line. OK keeps the text, Cancel
// empties it.
class PartsListDialog : public QDialog {
    Q_OBJECT

public:
    PartsListDialog(const QStringList& parts, QWidget* parent = nullptr);
    QStringList parts() const;
    void done(int result) override;

private:
    QPlainTextEdit* memDetali = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace qvx
