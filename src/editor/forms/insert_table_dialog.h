// The dialog "Вставка таблицы": how many columns and rows the inserted table gets.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace qvx {

class InsertTableDialog : public QDialog {
    Q_OBJECT

public:
    explicit InsertTableDialog(QWidget* parent = nullptr);

    int columns() const;
    int rows() const;

private:
    QLabel* lblCols = nullptr;
    QSpinBox* sedtCols = nullptr; // 1 to 15, 3 at first
    QLabel* lblRows = nullptr;
    QSpinBox* sedtRows = nullptr; // 1 to 20, 2 at first
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;
};

} // namespace qvx
