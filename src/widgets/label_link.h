// A label tied to its input box: blue while the box has the focus or the mouse is over the label, and a click
// on the label moves the focus to the box.
#pragma once

#include <QObject>

class QLabel;
class QWidget;

namespace qvx {

class LabelLink : public QObject {
    Q_OBJECT

public:
    // Owned by the label.
    static LabelLink* link(QLabel* label, QWidget* box);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LabelLink(QLabel* label, QWidget* box);
    void paint(bool highlighted);

    QLabel* m_label;
    QWidget* m_box;
};

} // namespace qvx
