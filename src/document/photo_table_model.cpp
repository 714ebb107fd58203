// The photographs of the photo table while they are edited: a list model over a working copy of the case's
// photographs with thumbnails, every change one step of its own undo stack.
#include "document/photo_table_model.h"

#include "document/photo_import.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QPainter>
#include <QUndoCommand>
#include <QUrl>

#include <algorithm>

namespace qvx {

// One change of the list: the list before and after it (their JPEGs shared, not copied).
class PhotoListCommand : public QUndoCommand {
public:
    // Both lists are kept whole and only the model pointer is shared; QUndoStack::push calls
    // redo() at once, so pushing a command is also what applies the new list.
    PhotoListCommand(PhotoTableModel* model, CasePhotoList before, CasePhotoList after, const QString& text)
        : QUndoCommand(text), m_model(model), m_before(std::move(before)), m_after(std::move(after))
    {}
    // Undo and redo each swap in a whole list through setPhotos, which resets the model rather
    // than reporting single rows.
    void undo() override { m_model->setPhotos(m_before); }
    void redo() override { m_model->setPhotos(m_after); }

private:
    PhotoTableModel* m_model;
    CasePhotoList m_before;
    CasePhotoList m_after;
};

namespace {

// The SHA-1 of the JPEG bytes keys the thumbnail cache: two photographs with identical bytes share
// one thumbnail, and a turned photograph has new bytes and so a new key.
QByteArray digestOf(const QByteArray& jpeg)
{
    return QCryptographicHash::hash(jpeg, QCryptographicHash::Sha1);
}

// The thumbnail in the middle of a transparent square of the thumbnail side: a view that sizes every item like its
// first (uniform item sizes) shows a portrait photograph whole beside a landscape one, and after any turn.
QImage squareThumbnail(const CasePhoto& photo, int side)
{
    const QImage thumbnail = PhotoThumbnail(photo, side);
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    if (!thumbnail.isNull()) {
        QPainter painter(&square);
        // Centred in the square: with a side of 128 and a thumbnail of 128 × 96, it is drawn at
        // (0, 16); a null thumbnail leaves the square fully transparent.
        painter.drawImage((side - thumbnail.width()) / 2, (side - thumbnail.height()) / 2, thumbnail);
    }
    return square;
}

} // namespace

PhotoTableModel::PhotoTableModel(const CasePhotoList& photos, QObject* parent)
    : QAbstractListModel(parent), m_initial(photos), m_photos(photos)
{}

// Every edit builds its after-list and ends here; a list equal to the current one makes no undo
// step, and pushing the command runs its redo, which installs the list.
void PhotoTableModel::change(const CasePhotoList& after, const QString& text)
{
    if (after == m_photos) {
        return;
    }
    m_undo.push(new PhotoListCommand(this, m_photos, after, text));
}

void PhotoTableModel::setPhotos(const CasePhotoList& photos)
{
    beginResetModel();
    m_photos = photos;
    endResetModel();
}

void PhotoTableModel::insertPhotos(int row, const CasePhotoList& photos)
{
    if (photos.isEmpty()) {
        return;
    }
    CasePhotoList after = m_photos;
    // An out-of-range row is clamped: with 5 photographs, row -3 inserts at 0 and row 99 at 5; the
    // new photographs then keep their own order from that row on.
    row = std::clamp(row, 0, static_cast<int>(after.size()));
    for (qsizetype i = 0; i < photos.size(); ++i) {
        after.insert(row + i, photos[i]);
    }
    change(after, tr("Добавить фотографии"));
}

void PhotoTableModel::removePhoto(int row)
{
    if (row < 0 || row >= m_photos.size()) {
        return;
    }
    CasePhotoList after = m_photos;
    after.removeAt(row);
    change(after, tr("Удалить фотографию"));
}

void PhotoTableModel::movePhoto(int from, int to)
{
    const int count = static_cast<int>(m_photos.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) {
        return;
    }
    CasePhotoList after = m_photos;
    after.move(from, to);
    change(after, tr("Переместить фотографию"));
}

void PhotoTableModel::rotatePhoto(int row, int quarterTurns)
{
    // A whole number of turns is no change. When RotatedPhoto cannot read the JPEG it returns the
    // photograph unchanged, so change finds the lists equal and records nothing.
    if (row < 0 || row >= m_photos.size() || quarterTurns % 4 == 0) {
        return;
    }
    CasePhotoList after = m_photos;
    after[row] = RotatedPhoto(after[row], quarterTurns);
    change(after, tr("Повернуть фотографию"));
}

void PhotoTableModel::setCaption(int row, const QString& caption)
{
    if (row < 0 || row >= m_photos.size()) {
        return;
    }
    CasePhotoList after = m_photos;
    after[row].caption = PlainCaption(caption);
    change(after, tr("Изменить подпись"));
}

int PhotoTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_photos.size());
}

QVariant PhotoTableModel::data(const QModelIndex& index, int role) const
{
    // Negative rows are already excluded by isValid; the upper bound is checked against the
    // current list.
    if (!index.isValid() || index.row() >= m_photos.size()) {
        return {};
    }
    const CasePhoto& p = m_photos[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        // Rows are shown numbered from 1: row 0 is "Фото 1".
        return QStringLiteral("Фото %1. %2").arg(index.row() + 1).arg(p.caption);
    case Qt::EditRole:
        return p.caption;
    case Qt::ToolTipRole:
        // The whole caption, which the view may have to cut under the thumbnail.
        return p.caption.isEmpty() ? QStringLiteral("%1 × %2").arg(p.width).arg(p.height)
                                   : QStringLiteral("%1\n%2 × %3").arg(p.caption).arg(p.width).arg(p.height);
    case Qt::DecorationRole: {
        // The thumbnail is made on first request and then served from the cache by content digest,
        // so a reset or reorder does not redraw it.
        const QByteArray key = digestOf(p.jpeg);
        auto it = m_thumbnails.find(key);
        if (it == m_thumbnails.end()) {
            it = m_thumbnails.insert(key, squareThumbnail(p, kThumbnailSide));
        }
        return *it;
    }
    default:
        return {};
    }
}

bool PhotoTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    setCaption(index.row(), value.toString());
    return true;
}

Qt::ItemFlags PhotoTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        // The invalid index stands for the empty space of the view; allowing drops there lets
        // items and files land after the last row.
        return Qt::ItemIsDropEnabled;
    }
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
}

Qt::DropActions PhotoTableModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

QStringList PhotoTableModel::mimeTypes() const
{
    return {QString::fromLatin1(kRowsMimeType), QStringLiteral("text/uri-list")};
}

QMimeData* PhotoTableModel::mimeData(const QModelIndexList& indexes) const
{
    // Rows are deduplicated and sorted before being written as a QList<int>, the same form
    // dropMimeData reads back.
    QList<int> rows;
    for (const QModelIndex& i : indexes) {
        if (i.isValid() && !rows.contains(i.row())) {
            rows.append(i.row());
        }
    }
    std::sort(rows.begin(), rows.end());
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    stream << rows;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kRowsMimeType), encoded);
    return data;
}

bool PhotoTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const
{
    return data && (data->hasFormat(QString::fromLatin1(kRowsMimeType)) || data->hasUrls());
}

bool PhotoTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                   const QModelIndex& parent)
{
    if (!data || action == Qt::IgnoreAction) {
        return false;
    }
    // Dropped on an item: before it; on the empty space: at the end.
    int target = row >= 0 ? row : (parent.isValid() ? parent.row() : static_cast<int>(m_photos.size()));
    if (data->hasFormat(QString::fromLatin1(kRowsMimeType))) {
        QList<int> rows;
        QDataStream stream(data->data(QString::fromLatin1(kRowsMimeType)));
        stream >> rows;
        CasePhotoList moved;
        CasePhotoList rest;
        for (int i = 0; i < m_photos.size(); ++i) {
            if (rows.contains(i)) {
                moved.append(m_photos[i]);
                if (i < target) {
                    // Each moved row above the target shifts it up one. Example: 5 photographs,
                    // rows 1 and 3 dropped at row 4: the target falls to 2, the rest is 0, 2, 4,
                    // and the result is 0, 2, 1, 3, 4, with 1 and 3 just before 4.
                    --target;
                }
            } else {
                rest.append(m_photos[i]);
            }
        }
        if (moved.isEmpty()) {
            return false;
        }
        // Clamped because a target past the end, or a stale row, must still land inside the
        // remaining list.
        target = std::clamp(target, 0, static_cast<int>(rest.size()));
        for (qsizetype i = 0; i < moved.size(); ++i) {
            rest.insert(target + i, moved[i]);
        }
        change(rest, tr("Переместить фотографию"));
        // The move is done here: the view must not take the dragged rows out afterwards.
        return false;
    }
    QStringList paths;
    // Only local files are collected; other URLs are dropped silently, and a drop with none fails.
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    if (paths.isEmpty()) {
        return false;
    }
    // The model does not import the files itself: the receiver of filesDropped reads them and
    // inserts at target.
    emit filesDropped(paths, target);
    return true;
}

} // namespace qvx
