// The window "Предложения о продаже": the offers for sale of the vehicle's model and year, the price from them shown
// live, and its take-over into the case.
#pragma once

#include "case/case_state.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace qvx {

class SaleOffersDialog : public QDialog {
    Q_OBJECT

public:
    // Edits the offers of `c`; the case itself changes only on "Принять цену" (the take-over) or OK (the offers).
    SaleOffersDialog(CaseState& c, QWidget* parent = nullptr);

    // Whether the price was taken over when the window closed.
    bool priceTaken() const { return m_taken; }

    // Takes offers into the table after those there, as "Из архива" does.
    bool takeOffers(const QList<SaleOffer>& offers) { return appendOffers(offers); }

    // Pastes rows of a spreadsheet (tab-separated) or an ad's address after the offers; false with a message shown
    // when a row does not read (nothing is added).
    bool pasteText(const QString& text);

signals:
    // "Из архива": a receiver that reaches the archive fills *chosen with the offers the user took.
    void archiveRequested(QList<SaleOffer>* chosen);
    // "Снимок...": a receiver that reads pictures fills *picture with the screenshot the user chose (left empty
    // when none was taken).
    void pictureRequested(CasePhoto* picture);

private:
    void buildControls();
    void fromArchive();
    void showOffers();
    void showStatistics();
    void cellEdited(int row, int column);
    void addOffer();
    void removeOffer();
    void confirmAge();
    void takePicture();
    void paste();
    void importTable();
    void exportTable();
    void takePrice();
    void keepOffers();
    bool appendOffers(const QList<SaleOffer>& offers);

    CaseState& m_case;
    SaleOffers m_offers;
    bool m_taken = false;
    bool m_showing = false;

    QTableWidget* tblOffers = nullptr;
    QDoubleSpinBox* sedtDiscount = nullptr;
    QLabel* lblStatistics = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnConfirm = nullptr;
    QPushButton* btnPicture = nullptr;
    QPushButton* btnPaste = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnArchive = nullptr;
    QPushButton* btnTake = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace qvx
