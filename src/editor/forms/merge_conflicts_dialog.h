// The window of a rebuild's conflicts: paragraphs the appraiser edited that the new build changed too.
#pragma once

#include "document/document_merge.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace qvx {

class MergeConflictsDialog : public QDialog {
    Q_OBJECT

public:
    // The conflicts of a merge and the values that changed since the last build ("Цвет: серый → белый").
    MergeConflictsDialog(const QList<MergeConflict>& conflicts, const QStringList& changedValues,
                         QWidget* parent = nullptr);

    // How each conflict was resolved (valid once the dialog was accepted: "Применить" is enabled only when every
    // conflict has a choice or an edited text).
    QList<ConflictResolution> resolutions() const;

private:
    QLabel* lblChanged = nullptr;
    QListWidget* lbxConflicts = nullptr;
    QPlainTextEdit* edtMine = nullptr;
    QPlainTextEdit* edtBuilt = nullptr;
    QPushButton* btnTakeMine = nullptr;
    QPushButton* btnTakeBuilt = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void show(int index);
    void choose(ConflictResolution::Choice choice);
    void mineEdited();
    void refresh();

    QList<MergeConflict> m_conflicts;
    QList<ConflictResolution> m_resolutions;
    QList<bool> m_resolved;
    int m_current = -1;
    bool m_showing = false;
};

} // namespace qvx
