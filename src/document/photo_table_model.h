// The photographs of the photo table while they are edited: a list model over a working copy of the case's
// photographs with thumbnails, every change one step of its own undo stack.
#pragma once

#include "case/case_photos.h"

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QUndoStack>

namespace qvx {

// Rows are the photographs in the order of the table. Display: "Фото N. caption"; edit: the caption; tool tip: the
// whole caption and the size; decoration: the thumbnail, in the middle of a square of kThumbnailSide. Rows are
// dragged within the view as the model's own MIME type; files dropped on it (URLs) are handed on by filesDropped,
// for the caller to import.
class PhotoTableModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The side of the thumbnails, pixels.
    static constexpr int kThumbnailSide = 160;
    static inline const char* const kRowsMimeType = "application/x-quorvex-photo-rows";

    explicit PhotoTableModel(const CasePhotoList& photos, QObject* parent = nullptr);

    const CasePhotoList& photos() const { return m_photos; }
    QUndoStack* undoStack() { return &m_undo; }
    // Whether the photographs differ from those the model started with.
    bool changed() const { return m_photos != m_initial; }

    // Each change is one undo step; a change that changes nothing is no step.
    void insertPhotos(int row, const CasePhotoList& photos);
    void removePhoto(int row);
    // Moves the photograph at `from` so that it stands at `to` (both rows of the list as it is).
    void movePhoto(int from, int to);
    void rotatePhoto(int row, int quarterTurns);
    void setCaption(int row, const QString& caption);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    // Local files dropped on the view, to be imported before `row`.
    void filesDropped(const QStringList& paths, int row);

private:
    friend class PhotoListCommand;
    // Puts the list in place as one undo step named `text`.
    void change(const CasePhotoList& after, const QString& text);
    // Replaces the list (the undo commands' work).
    void setPhotos(const CasePhotoList& photos);

    CasePhotoList m_initial;
    CasePhotoList m_photos;
    QUndoStack m_undo;
    mutable QHash<QByteArray, QImage> m_thumbnails; // by the JPEG's digest
};

} // namespace qvx
