// The thumbnails of the dialog "Фототаблица": rows dragged within the list are moved, files dropped on it imported.
#pragma once

#include <QListView>

namespace qvx {

// The list of thumbnails: rows dragged within it are moved in the model, files dropped on it are imported.
class PhotoListView : public QListView {
    Q_OBJECT

public:
    explicit PhotoListView(QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

} // namespace qvx
