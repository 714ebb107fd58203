// The snippet notebook "«Записная книжка» для заготовок": a free-text memo of ready-made wordings kept per
// interface language, copied into the document through the clipboard.
#pragma once

#include "report/snippet_notebook.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qvx {

struct RunSettings;

// Opens the notebook of the run's language modally.
void OpenNotebook(QWidget* parent, const RunSettings& settings);

// The memo is loaded whenever the window becomes active (again only when the file changed meanwhile, so caret
// and scroll survive) and written back whenever it stops being active, when the memo changed. F12 opens the
// calculator after writing; Esc and "Выйти" close.
class SnippetNotebookDialog : public QDialog {
    Q_OBJECT

public:
    SnippetNotebookDialog(const RunSettings& settings, QWidget* parent = nullptr);

    // Reads the file when it is not read yet or changed since.
    void load();
    // Writes the memo when it changed; false (after the message) when the write failed.
    bool save();
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* mZag = nullptr;
    QLabel* lblHint = nullptr;
    QPushButton* btnCancel = nullptr;

    void bindKeys();
    void openCalculator();

    const RunSettings& m_settings;
    bool m_ukr = false;
    bool m_loaded = false;
    bool m_busy = false;  // a message of ours is open: activation changes are its own
    NotebookFile m_file;  // what was read or last written
    QString m_failedText; // the memo whose write failed, not tried again on mere deactivation
};

} // namespace qvx
