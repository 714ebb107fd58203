// The browser's list boxes: a list view over a list of texts that a new list replaces at once.
#include "bulletin/forms/bulletin_list_box.h"

#include "bulletin/forms/text_list_model.h"

#include <QHash>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>

namespace qvx {

namespace {

// The lists' items are text alone in the list's one font: an item's size follows from its text and the font.
// Sizing every item lays its text out, which is most of the work of refilling a list of hundreds of models; a
// text seen before in this list takes its size from the cache, so switching back to a make costs little.
class TextSizeCache : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (option.font != m_font) {
            m_sizes.clear();
            m_font = option.font;
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        auto it = m_sizes.constFind(text);
        if (it == m_sizes.constEnd()) {
            it = m_sizes.insert(text, QStyledItemDelegate::sizeHint(option, index));
        }
        return *it;
    }

private:
    mutable QFont m_font;
    mutable QHash<QString, QSize> m_sizes;
};

} // namespace

BulletinListBox::BulletinListBox(QWidget* parent) : QListView(parent), m_model(new TextListModel(this))
{
    setModel(m_model);
    setItemDelegate(new TextSizeCache(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void BulletinListBox::setTexts(const QStringList& texts)
{
    m_model->setTexts(texts);
}

int BulletinListBox::count() const
{
    return m_model->rowCount();
}

int BulletinListBox::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void BulletinListBox::setCurrentRow(int row)
{
    // As a single-selection list widget does it: the current row is the one selected row.
    selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::ClearAndSelect);
}

QString BulletinListBox::text(int row) const
{
    return row >= 0 && row < m_model->texts().size() ? m_model->texts().at(row) : QString();
}

void BulletinListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    emit currentRowChanged(current.isValid() ? current.row() : -1);
}

} // namespace qvx
