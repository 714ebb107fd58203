// The service window "Отладочная информация": the case text as a case file would hold it.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace qvx {

struct CaseState;

class CaseTextDialog : public QDialog {
    Q_OBJECT

public:
    explicit CaseTextDialog(QWidget* parent = nullptr);

    // Shows the case text of the case.
    void showCase(const CaseState& c);

    QPlainTextEdit* memCaseText = nullptr;
};

} // namespace qvx
