// The thumbnails of the dialog "Фототаблица": rows dragged within the list are moved, files dropped on it imported.
#include "editor/forms/photo_list_view.h"

#include "document/photo_table_model.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace qvx {

namespace {

// Files from anywhere; rows only of this list (rows of another window's list are not this list's rows).
bool accepts(const QMimeData* data, bool fromThisList)
{
    return data &&
           ((fromThisList && data->hasFormat(QString::fromLatin1(PhotoTableModel::kRowsMimeType))) || data->hasUrls());
}

} // namespace

PhotoListView::PhotoListView(QWidget* parent) : QListView(parent)
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Snap);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setUniformItemSizes(true);
    setIconSize(QSize(PhotoTableModel::kThumbnailSide, PhotoTableModel::kThumbnailSide));
    setGridSize(QSize(PhotoTableModel::kThumbnailSide + 40, PhotoTableModel::kThumbnailSide + 44));
    setWordWrap(true);
    setSpacing(4);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

void PhotoListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (accepts(event->mimeData(), event->source() == this)) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void PhotoListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (accepts(event->mimeData(), event->source() == this)) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void PhotoListView::dropEvent(QDropEvent* event)
{
    if (!accepts(event->mimeData(), event->source() == this)) {
        event->ignore();
        return;
    }
    const QModelIndex at = indexAt(event->position().toPoint());
    const int row = at.isValid() ? at.row() : model()->rowCount();
    model()->dropMimeData(event->mimeData(), Qt::MoveAction, row, 0, QModelIndex());
    // The model has done the move itself: the drag's source must not take rows out.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace qvx
