// The service window "Отладочная информация": the case text as a case file would hold it.
#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace qvx {

class CaseTextDialog : public QDialog {
    Q_OBJECT

public:
    explicit CaseTextDialog(QWidget* parent = nullptr);

    // Shows the case text (the lines of a case file's case text).
    void showCase(const QStringList& lines);

private:
    QPlainTextEdit* memCaseText = nullptr;
};

} // namespace qvx
