// The present-options view "Опции модификации": the options the vehicle has, to look through and delete.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace qvx {

class PresentOptionsDialog : public QDialog {
    Q_OBJECT

public:
    // Edits `options` in place ("Удалить" removes the selected items).
    PresentOptionsDialog(QStringList& options, int extraWidth, QWidget* parent = nullptr);

private:
    QLabel* lblOptions = nullptr;
    QListWidget* lbxOptions = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnPrice = nullptr;
    QPushButton* btnDelete = nullptr;

    void fill();
    void removeSelected();

    QStringList& m_options;
};

} // namespace qvx
