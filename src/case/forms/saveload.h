// The service window "Отладочная информация": the case text as a case file would hold it.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace qvx {

class TfrmSaveLoad : public QDialog {
    Q_OBJECT

public:
    explicit TfrmSaveLoad(QWidget* parent = nullptr);

    // Shows the case text of the current case.
    void showCurrentCase();

    QPlainTextEdit* memCaseText = nullptr;
};

} // namespace qvx
