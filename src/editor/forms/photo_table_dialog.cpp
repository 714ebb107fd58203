// The dialog "Фототаблица": the case's photographs as thumbnails, added from files or by dropping them, ordered,
// turned, captioned and removed, with undo; OK puts them into the case, Cancel leaves the case as it was.
#include "editor/forms/photo_table_dialog.h"

#include "document/photo_import.h"
#include "document/photo_table_model.h"
#include "editor/forms/photo_list_view.h"
#include "widgets/file_dialog.h"
#include "widgets/form_widgets.h"
#include "widgets/message_box.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProgressDialog>
#include <QVBoxLayout>

namespace qvx {

// The model is a child of the dialog, so it and its undo stack go with the dialog; the caller's
// list is only replaced by EditCasePhotos, and only after OK with a change.
PhotoTableDialog::PhotoTableDialog(const CasePhotoList& photos, QWidget* parent)
    : QDialog(parent), m_model(new PhotoTableModel(photos, this))
{
    using forms::button;
    setObjectName(QStringLiteral("frmPhotos"));
    setWindowTitle(tr("Фототаблица"));

    lvPhotos = new PhotoListView(this);
    lvPhotos->setObjectName(QStringLiteral("lvPhotos"));
    lvPhotos->setAccessibleName(tr("Фотографии"));
    // The list gets its model before the connections below, because the list view creates its
    // selection model when a model is set, and the currentChanged connection needs that selection
    // model.
    lvPhotos->setModel(m_model);
    lblHint = forms::label(this, "lblHint",
                           tr("Перетащите сюда файлы фотографий или перетаскивайте фотографии, чтобы изменить их "
                              "порядок. Подпись изменяется двойным щелчком."));
    lblHint->setWordWrap(true);

    btnAdd = button(this, "btnAdd", tr("Добавить…"));
    btnAdd->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
    btnRemove = button(this, "btnRemove", tr("Удалить"));
    btnRemove->setIcon(QIcon::fromTheme(QStringLiteral("list-remove")));
    btnUp = button(this, "btnUp", tr("Раньше"));
    btnUp->setIcon(QIcon::fromTheme(QStringLiteral("go-previous")));
    btnDown = button(this, "btnDown", tr("Позже"));
    btnDown->setIcon(QIcon::fromTheme(QStringLiteral("go-next")));
    btnRotateLeft = button(this, "btnRotateLeft", tr("Повернуть влево"));
    btnRotateLeft->setIcon(QIcon::fromTheme(QStringLiteral("object-rotate-left")));
    btnRotateRight = button(this, "btnRotateRight", tr("Повернуть вправо"));
    btnRotateRight->setIcon(QIcon::fromTheme(QStringLiteral("object-rotate-right")));
    btnCaption = button(this, "btnCaption", tr("Подпись"));
    btnCaption->setIcon(QIcon::fromTheme(QStringLiteral("edit-rename")));
    btnView = button(this, "btnView", tr("Просмотр"));
    btnView->setIcon(QIcon::fromTheme(QStringLiteral("zoom-in")));
    btnUndo = button(this, "btnUndo", tr("Отменить"));
    btnUndo->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo")));
    btnUndo->setShortcut(QKeySequence::Undo);
    btnRedo = button(this, "btnRedo", tr("Повторить"));
    btnRedo->setIcon(QIcon::fromTheme(QStringLiteral("edit-redo")));
    btnRedo->setShortcut(QKeySequence::Redo);
    // OK is the dialog's default button, so Enter in the dialog presses it unless the focused
    // widget takes the key first.
    btnOk = new QPushButton(tr("ОК"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = button(this, "btnCancel", tr("Отмена"));

    // The action buttons sit at the top of the side column, and the stretch pushes OK and Cancel
    // to its foot.
    auto* side = new QVBoxLayout;
    for (QPushButton* b :
         {btnAdd, btnRemove, btnUp, btnDown, btnRotateLeft, btnRotateRight, btnCaption, btnView, btnUndo, btnRedo}) {
        side->addWidget(b);
    }
    side->addStretch(1);
    side->addWidget(btnOk);
    side->addWidget(btnCancel);
    auto* left = new QVBoxLayout;
    left->addWidget(lvPhotos, 1);
    left->addWidget(lblHint);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(side);
    resize(960, 600);

    connect(btnAdd, &QPushButton::clicked, this, &PhotoTableDialog::chooseFiles);
    // With no current photo the row is -1; updateButtons keeps Remove disabled in that state.
    connect(btnRemove, &QPushButton::clicked, this, [this] { m_model->removePhoto(currentRow()); });
    connect(btnUp, &QPushButton::clicked, this, [this] { move(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { move(1); });
    connect(btnRotateLeft, &QPushButton::clicked, this, [this] { rotate(-1); });
    connect(btnRotateRight, &QPushButton::clicked, this, [this] { rotate(1); });
    // This opens the same caption editor that a double-click or the edit key opens in the list.
    connect(btnCaption, &QPushButton::clicked, this, [this] {
        if (currentRow() >= 0) {
            lvPhotos->edit(m_model->index(currentRow()));
        }
    });
    connect(btnView, &QPushButton::clicked, this, &PhotoTableDialog::viewEnlarged);
    // Undo and Redo act directly on the model's stack; their enabled state follows the stack
    // through the indexChanged connection below.
    connect(btnUndo, &QPushButton::clicked, m_model->undoStack(), &QUndoStack::undo);
    connect(btnRedo, &QPushButton::clicked, m_model->undoStack(), &QUndoStack::redo);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Files dropped on the list reach the model, which passes them on with a row; they then take
    // the same import path as the Add button.
    connect(m_model, &PhotoTableModel::filesDropped, this, &PhotoTableDialog::addFiles);
    // The buttons are re-enabled after every undo-stack step, model reset and change of current
    // photo, because each of these can change the current row, the row count or the undo state.
    connect(m_model->undoStack(), &QUndoStack::indexChanged, this, &PhotoTableDialog::updateButtons);
    connect(m_model, &QAbstractItemModel::modelReset, this, &PhotoTableDialog::updateButtons);
    connect(lvPhotos->selectionModel(), &QItemSelectionModel::currentChanged, this, &PhotoTableDialog::updateButtons);
    // The first photo is made current so that the row buttons work at once.
    if (m_model->rowCount() > 0) {
        selectRow(0);
    }
    updateButtons();
}

PhotoTableDialog::~PhotoTableDialog() = default;

const CasePhotoList& PhotoTableDialog::photos() const
{
    return m_model->photos();
}

bool PhotoTableDialog::changed() const
{
    return m_model->changed();
}

int PhotoTableDialog::currentRow() const
{
    const QModelIndex i = lvPhotos->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void PhotoTableDialog::selectRow(int row)
{
    if (row >= 0 && row < m_model->rowCount()) {
        lvPhotos->setCurrentIndex(m_model->index(row));
    }
}

void PhotoTableDialog::chooseFiles()
{
    const QStringList paths =
        FileDialogs::openFiles(this, tr("Добавить фотографии"), QString(),
                               tr("Изображения (*.jpg *.jpeg *.png *.webp *.tif *.tiff);;Все файлы (*)"));
    // The list is empty when the file dialog is cancelled. The files go after the current photo:
    // with row 2 current they are inserted at 3; with no current photo they get -1, which means
    // the end.
    if (!paths.isEmpty()) {
        addFiles(paths, currentRow() >= 0 ? currentRow() + 1 : -1);
    }
}

void PhotoTableDialog::addFiles(const QStringList& paths, int row)
{
    if (paths.isEmpty()) {
        return;
    }
    // The progress range is one step per file. It appears only if the import takes longer than 300
    // ms.
    QProgressDialog progress(tr("Добавление фотографий…"), tr("Отмена"), 0, static_cast<int>(paths.size()), this);
    progress.setObjectName(QStringLiteral("dlgPhotoProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    // The callback gets the number of files done. processEvents keeps the progress window painted
    // and its Cancel button live, and the callback's result tells the import whether to go on.
    const QList<PhotoImport> imported = ImportPhotoFiles(paths, [&](int done, int) {
        progress.setValue(done);
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    // The progress window closes before any warning is shown.
    progress.reset();
    CasePhotoList added;
    QStringList refused;
    // Imported photos are collected, failures are reported by their error text, and files skipped
    // by a cancel are dropped without a message.
    for (const PhotoImport& p : imported) {
        if (p.ok) {
            added.append(p.photo);
        } else if (!p.cancelled) {
            refused.append(p.error);
        }
    }
    // A row of -1 means the end: with 5 photos the new ones go in at 5.
    const int at = row < 0 ? m_model->rowCount() : row;
    m_model->insertPhotos(at, added);
    // The first inserted photo becomes current.
    if (!added.isEmpty()) {
        selectRow(at);
    }
    if (!refused.isEmpty()) {
        MessageBoxes::warning(this, tr("Фототаблица"), refused.join(u'\n'));
    }
}

void PhotoTableDialog::move(int by)
{
    const int row = currentRow();
    const int to = row + by;
    // Moves past either end are ignored: row 0 with by -1 gives to -1, and the last row with by +1
    // gives to == count.
    if (row < 0 || to < 0 || to >= m_model->rowCount()) {
        return;
    }
    m_model->movePhoto(row, to);
    // The moved photo stays current at its new place, so repeated clicks keep moving the same
    // photo.
    selectRow(to);
}

void PhotoTableDialog::rotate(int quarterTurns)
{
    const int row = currentRow();
    // The same row is made current again after the turn.
    m_model->rotatePhoto(row, quarterTurns);
    selectRow(row);
}

void PhotoTableDialog::viewEnlarged()
{
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    // The stored JPEG bytes are decoded for the enlarged view, not the thumbnail.
    const CasePhoto& photo = m_model->photos()[row];
    QImage image;
    image.loadFromData(photo.jpeg, "jpeg");
    QDialog view(this);
    view.setObjectName(QStringLiteral("frmPhotoView"));
    // The window title is the row's display text, taken from the model.
    view.setWindowTitle(m_model->data(m_model->index(row), Qt::DisplayRole).toString());
    auto* picture = new QLabel(&view);
    picture->setObjectName(QStringLiteral("lblPicture"));
    picture->setAlignment(Qt::AlignCenter);
    // As large as a 1366 x 720 screen allows, never larger than the photograph.
    const QSize room(1280, 600);
    // The picture is scaled only when one side is too large, keeping its proportions: 2000 x 1500
    // becomes 800 x 600, limited by the height.
    picture->setPixmap(QPixmap::fromImage(image.width() > room.width() || image.height() > room.height()
                                              ? image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                              : image));
    auto* caption = new QLabel(photo.caption, &view);
    caption->setAlignment(Qt::AlignCenter);
    auto* close = forms::button(&view, "btnClose", tr("Закрыть"));
    connect(close, &QPushButton::clicked, &view, &QDialog::accept);
    auto* layout = new QVBoxLayout(&view);
    layout->addWidget(picture, 1);
    layout->addWidget(caption);
    layout->addWidget(close, 0, Qt::AlignRight);
    // The view runs modally; it is a local object, so it and its child labels are destroyed on
    // return.
    view.exec();
}

void PhotoTableDialog::updateButtons()
{
    const int row = currentRow();
    const int count = m_model->rowCount();
    // These actions need a current photo.
    for (QPushButton* b : {btnRemove, btnRotateLeft, btnRotateRight, btnCaption, btnView}) {
        b->setEnabled(row >= 0);
    }
    btnUp->setEnabled(row > 0);
    // Down needs a photo after the current one: with 3 photos, row 2 gives 3 < 3, which is false.
    btnDown->setEnabled(row >= 0 && row + 1 < count);
    btnUndo->setEnabled(m_model->undoStack()->canUndo());
    btnRedo->setEnabled(m_model->undoStack()->canRedo());
}

bool EditCasePhotos(QWidget* parent, CasePhotoList& photos)
{
    PhotoTableDialog dialog(photos, parent);
    // Both Cancel and an unchanged OK return false and leave the caller's list as it was.
    if (dialog.exec() != QDialog::Accepted || !dialog.changed()) {
        return false;
    }
    // The result is assigned to the caller's list while the dialog and its model still exist.
    photos = dialog.photos();
    return true;
}

} // namespace qvx
