// The dialog "Фототаблица": the case's photographs as thumbnails, added from files or by dropping them, ordered,
// turned, captioned and removed, with undo; OK puts them into the case, Cancel leaves the case as it was.
#pragma once

#include "case/case_photos.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace qvx {

class PhotoListView;
class PhotoTableModel;

class PhotoTableDialog : public QDialog {
    Q_OBJECT

public:
    // Edits a copy of the photographs; photos() is what OK takes into the case.
    PhotoTableDialog(const CasePhotoList& photos, QWidget* parent = nullptr);
    ~PhotoTableDialog() override;

    const CasePhotoList& photos() const;
    bool changed() const;
    PhotoTableModel* model() const { return m_model; }

    // Imports the files (on worker threads, with a progress window that can cancel) before `row` (-1: at the
    // end); files that are refused are named in one message, the others are added as one step.
    void addFiles(const QStringList& paths, int row = -1);

private:
    int currentRow() const;
    void selectRow(int row);
    void chooseFiles();
    void move(int by);
    void rotate(int quarterTurns);
    void viewEnlarged();
    void updateButtons();

    PhotoTableModel* m_model;

    PhotoListView* lvPhotos = nullptr;
    QLabel* lblHint = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnUp = nullptr;   // earlier in the table
    QPushButton* btnDown = nullptr; // later in the table
    QPushButton* btnRotateLeft = nullptr;
    QPushButton* btnRotateRight = nullptr;
    QPushButton* btnCaption = nullptr;
    QPushButton* btnView = nullptr;
    QPushButton* btnUndo = nullptr;
    QPushButton* btnRedo = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
};

// Opens the dialog on the case's photographs; true when OK changed them (the case then holds the new ones).
bool EditCasePhotos(QWidget* parent, CasePhotoList& photos);

} // namespace qvx
