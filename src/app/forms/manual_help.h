// "Справка" and F1: the user's manual in its one window, opened at the section of the window F1 was pressed in.
#pragma once

#include "app/forms/help_window.h"
#include "app/manual.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace qvx {

class ManualHelp : public QObject {
    Q_OBJECT

public:
    // The manual in the run's language (Ukrainian with `ukr`); its window goes with this object.
    explicit ManualHelp(bool ukr, QObject* parent = nullptr);
    ~ManualHelp() override;

    // From now on F1 in any window of the application opens the manual at that window's section.
    void watchKeys();

    // Opens the manual's window (made at the first call, then the same one) at the section of `window` (its object
    // name), or at the contents when it has none. Over a modal window the manual's window is modal too, so that
    // it can be read and scrolled.
    HelpWindow* showFor(const QWidget* window);
    // Opens the window at the contents.
    HelpWindow* showContents();
    // The window, while there is one.
    HelpWindow* window() const { return m_window; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HelpWindow* show(const ManualSection& section);

    bool m_ukr;
    QPointer<HelpWindow> m_window;
};

} // namespace qvx
