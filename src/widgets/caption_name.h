// The name a screen reader announces for a box whose caption is not a label beside it: a button that opens a
// helper, the chosen one of a pair of radio buttons, the title of the group it stands in.
#pragma once

#include <QList>
#include <QObject>

class QComboBox;
class QWidget;

namespace qvx {

class CaptionName : public QObject {
    Q_OBJECT

public:
    // Names `box` after the checked one of `captions` (the first when no button among them is checked): a button's
    // or a label's text, a group's title, as they are when the box is shown or takes the focus, so a caption
    // translated or switched later is announced as it reads. Owned by the box.
    static CaptionName* follow(QWidget* box, const QList<QWidget*>& captions);
    // Names the typing line of an editable combo box after the box, which a screen reader shows apart.
    static void nameTypingLine(QComboBox* box);
    // Names a button that shows a sign only after its hint, without the key the hint ends with.
    static void nameAfterHint(QWidget* button);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CaptionName(QWidget* box, const QList<QWidget*>& captions);
    void update();

    QWidget* m_box;
    QList<QWidget*> m_captions;
};

} // namespace qvx
