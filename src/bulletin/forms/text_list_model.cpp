// The model of the browser's list boxes: a list of texts that a new list replaces at once.
#include "bulletin/forms/text_list_model.h"

namespace qvx {

void TextListModel::setTexts(const QStringList& texts)
{
    beginResetModel();
    m_texts = texts;
    endResetModel();
}

int TextListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_texts.size());
}

QVariant TextListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_texts.size()) {
        return QVariant();
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        return m_texts.at(index.row());
    }
    return QVariant();
}

Qt::ItemFlags TextListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

} // namespace qvx
