// The main window's issue commands: "Выдать заключение…", "Изменить (новая версия)" and "История версий…".
#pragma once

#include <QObject>

namespace qvx {

class MainWindow;
struct RunState;

class IssueCommands : public QObject {
    Q_OBJECT

public:
    explicit IssueCommands(MainWindow& window);

    // "Выдать заключение…": the completeness check (what is missing is named; a text older than the values or
    // edited by hand is issued on the user's word), the case saved first when it has no file or unsaved changes,
    // the issue window, then the issued PDF beside the case file and the case with its history. False when nothing
    // was issued.
    bool issue();
    // "Изменить (новая версия)": the issued case becomes the draft of its next version.
    void newVersion();
    // "История версий…": the history window.
    void showHistory();

private:
    QString problemTitle() const;

    MainWindow& m_window;
    RunState& m_run;
};

} // namespace qvx
