// The rows of the archive window: the cases a search found, one column for each field the window shows.
#include "archive/forms/archive_model.h"

#include "valuation/market_value.h"
#include "widgets/theme_colours.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QFileInfo>

#include <utility>

namespace qvx {

void ArchiveModel::setEntries(QList<ArchiveEntry> entries)
{
    // The whole list is replaced at once, so the model is reset instead of inserting rows;
    // attached views drop their rows and selection.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int ArchiveModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has child rows or columns.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

int ArchiveModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ArchiveModel::data(const QModelIndex& index, int role) const
{
    // Guards against an index left over from before a reset that shortened the list.
    if (!index.isValid() || index.row() >= m_entries.size()) {
        return {};
    }
    const ArchiveEntry& e = m_entries[index.row()];
    // Checked before every other role, so a damaged row is greyed in all of its columns.
    if (role == Qt::ForegroundRole && e.damaged) {
        return QuietTextColour(QGuiApplication::palette());
    }
    if (role == Qt::ToolTipRole) {
        // Because the file column shows only the file name, the tooltip gives the full path, or
        // the reason for a damaged file.
        return e.damaged ? tr("Файл не читается: %1").arg(e.reason) : QDir::toNativeSeparators(e.path);
    }
    // Dates and amounts sort as values, and numbers are passed raw for the proxy to compare. Every
    // other column sorts by its displayed text in lower case through a recursive call: "Audi A6,
    // 2008" becomes "audi a6, 2008".
    if (role == SortRole) {
        switch (index.column()) {
        case Date:
            return e.concluded;
        case Value:
            return e.marketValue;
        case Number:
            return e.number;
        default:
            return data(index, Qt::DisplayRole).toString().toLower();
        }
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
    case Number:
        return e.number;
    case Date:
        // A case without a valid date shows an empty cell rather than text from an invalid date.
        return e.concluded.isValid() ? e.concluded.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    case Owner:
        return e.damaged ? tr("поврежден: %1").arg(e.reason) : e.owner;
    case Vehicle:
        // A year of zero or less is left out: "Audi A6" instead of "Audi A6, 0".
        return e.year > 0 ? QStringLiteral("%1, %2").arg(e.vehicle).arg(e.year) : e.vehicle;
    case Vin:
        return e.vin;
    case Plate:
        return e.plate;
    case Value:
        // An amount of zero shows blank.
        return e.marketValue != 0 ? Fixed2(e.marketValue) : QString();
    case File:
        return QFileInfo(e.path).fileName();
    default:
        return {};
    }
}

QVariant ArchiveModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and every role other than display fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case Number:
        return tr("Номер");
    case Date:
        return tr("Дата");
    case Owner:
        return tr("Владелец");
    case Vehicle:
        return tr("Транспортное средство");
    case Vin:
        return tr("VIN");
    case Plate:
        return tr("Гос. номер");
    case Value:
        return tr("С, грн");
    case File:
        return tr("Файл");
    default:
        return {};
    }
}

} // namespace qvx
