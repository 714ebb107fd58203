// The dialog "Увеличение стоимости ТС при замене его деталей, узлов, агрегатов на новые": Св1 from up to nine
// replaced parts.
#pragma once

#include <QDialog>
#include <QList>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qvx {

class ReplacedPartsDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMaxRows = 9;

    // g is the case's Г, %.
    explicit ReplacedPartsDialog(double g, QWidget* parent = nullptr);

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // The total Св1 of the last recount, грн.
    double total() const { return m_total; }

    void addRow();
    void recount();

private:
    // A part's row; its boxes are named with the row's number from 1 ("edtPrice1", "lblResult1").
    struct Row {
        QLabel* number = nullptr;
        QLineEdit* edtPrice = nullptr; // Цi, the new part
        QLineEdit* edtUsed = nullptr;  // Цпод
        QLineEdit* edtNew = nullptr;   // Цнов
        QLabel* lblResult = nullptr;
    };

    QLabel* lblG = nullptr;
    QLineEdit* edtSv1 = nullptr;
    QPushButton* btnAddRow = nullptr;
    QPushButton* btnRecount = nullptr;
    QPushButton* btnSet = nullptr;
    QPushButton* btnExit = nullptr;

    double m_g;
    double m_total = 0;
    QList<Row> m_rows;
    QGridLayout* m_grid = nullptr;
};

} // namespace qvx
