// The window "Из архива" of the offers window: the offers for sale that earlier cases of the archive collected for
// the same make, model and year within a number of days, to take into this case.
#pragma once

#include "archive/case_index.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace qvx {

class ArchiveOffersDialog : public QDialog {
    Q_OBJECT

public:
    // `search` runs the archive's search for the days (its message for the user when it fails).
    using Search = std::function<std::optional<QList<ArchivedOffer>>(int days, QString* error)>;
    ArchiveOffersDialog(const QString& vehicle, int year, Search search, QWidget* parent = nullptr);

    // The offers ticked when the window was left with "Взять", each with its original date.
    QList<SaleOffer> chosen() const;

    // Searches again over the days in the box.
    void find();

private:
    Search m_search;
    QList<ArchivedOffer> m_found;
    QSpinBox* sedtDays = nullptr;
    QTableWidget* tblFound = nullptr;
    QLabel* lblFound = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnTake = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace qvx
