// The modification view "Опции модификации": the options a bulletin record lists for its modification.
#pragma once

#include "bulletin/equipment.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace qvx {

struct BulletinReference;

class ModificationOptionsDialog : public QDialog {
    Q_OBJECT

public:
    ModificationOptionsDialog(const QList<ModificationRow>& rows, const BulletinReference& reference, bool ukr,
                              QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTableWidget* grdOptions = nullptr;
    QPushButton* btnExit = nullptr;

    bool m_ukr;
    bool m_translated = false;
};

// The browser's "Модифик." for the record text: the view, or the message "Перечень опций модификации не
// приводится" when the list gives no rows.
void ShowModifications(const QString& record, const BulletinReference& reference, bool ukr, QWidget* parent);

} // namespace qvx
