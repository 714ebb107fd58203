// The model of the browser's list boxes: a list of texts that a new list replaces at once.
#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace qvx {

// The texts shown by a BulletinListBox. A new list resets the model: the view keeps its widgets, its scroll
// bars and its delegate, and no item object is made per row.
class TextListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setTexts(const QStringList& texts);
    const QStringList& texts() const { return m_texts; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList m_texts;
};

} // namespace qvx
