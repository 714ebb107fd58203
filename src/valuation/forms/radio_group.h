// Widgets shared by the year and displacement dialogs: the radio group whose action runs only on the user's
// click, the OK / Cancel row and the list of documents a year or displacement may be taken from.
#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QRadioButton;

namespace qvx {

// The items are radio buttons named after the group with their index ("rgYear0", "rgYear1", ...). Setting the
// index from code selects an item and runs nothing; a click on an item, the chosen one included, emits
// itemClicked.
class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    RadioGroup(const QString& name, const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(m_buttons.size()); }
    // The chosen index, -1 when none is.
    int itemIndex() const;
    // Chooses an item (none for an index out of range) without running its action.
    void setItemIndex(int index);
    QRadioButton* button(int index) const { return m_buttons.value(index); }
    // The item's text as shown (translated in Ukrainian mode).
    QString itemText(int index) const;

signals:
    void itemClicked(int index);

private:
    QButtonGroup* m_group;
    QList<QRadioButton*> m_buttons;
};

// OK and Cancel ("btnOk", "btnCancel") at the right of a row: OK the default button, Cancel rejects.
QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton** ok, QPushButton** cancel);

// "свидетельства о регистрации", "справки-счета", "справки СТО", "постановления следователя", "определения
// суда", "другое": the documents of the other-document dialogs ("другое" is kOtherDocument).
QStringList OtherDocumentItems();

} // namespace qvx
