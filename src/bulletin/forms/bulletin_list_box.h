// The browser's list boxes: a list view over a list of texts that a new list replaces at once.
#pragma once

#include <QListView>
#include <QStringList>

namespace qvx {

class TextListModel;

// A single-selection list of texts with the row interface of a list widget: the make, model and year lists of
// the bulletin browser. Switching a make shows its models by swapping the list the model holds (an implicitly
// shared copy), which costs the view one layout and nothing per row but its size.
class BulletinListBox : public QListView {
    Q_OBJECT

public:
    explicit BulletinListBox(QWidget* parent = nullptr);

    // Shows `texts`; no row is current afterwards. No currentRowChanged is emitted for the reset itself.
    void setTexts(const QStringList& texts);
    void clear() { setTexts(QStringList()); }

    int count() const;
    // -1 when no row is current.
    int currentRow() const;
    // Makes the row current and selected; a row outside the list leaves none current.
    void setCurrentRow(int row);
    // The text of a row; empty outside the list.
    QString text(int row) const;
    QString currentText() const { return text(currentRow()); }

signals:
    void currentRowChanged(int row);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    TextListModel* m_model;
};

} // namespace qvx
