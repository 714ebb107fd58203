// The rows of the archive window: the cases a search found, one column for each field the window shows.
#pragma once

#include "archive/case_index.h"

#include <QAbstractTableModel>
#include <QList>

namespace qvx {

// The rows of a search, one column each for the number, the date, the owner, the vehicle, the VIN, the plate, С
// and the file. A damaged file shows greyed, with the reason as its tooltip and in the owner's column.
class ArchiveModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Number, Date, Owner, Vehicle, Vin, Plate, Value, File, ColumnCount };
    // The role the proxy sorts by: dates and amounts as values, numbers by their numeric parts, texts in lower case.
    static constexpr int SortRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setEntries(QList<ArchiveEntry> entries);
    const QList<ArchiveEntry>& entries() const { return m_entries; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ArchiveEntry> m_entries;
};

} // namespace qvx
