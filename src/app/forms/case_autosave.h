// Autosave of unsaved work into the recovery file, and its offer back at the next start.
#pragma once

#include "case/recovery_file.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QLabel;
class QTextDocument;

namespace qvx {

class MainWindow;

class CaseAutosave : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;
    // How often unsaved work is written.
    static constexpr qint64 kIntervalSeconds = 120;

    // Watches the window's case and document; the recovery file is `store`'s.
    explicit CaseAutosave(MainWindow& window, const QString& recoveryPath = RecoveryFilePath(),
                          QObject* parent = nullptr);

    // The clock the interval is measured with (the system's by default).
    void setClock(Clock clock);
    // Starts watching: a timer that looks at the clock, the end of the desktop session, the window's saves.
    // False when the recovery file cannot be taken (another running program keeps it, or its lock cannot be
    // written): this one then neither writes nor offers it, says so once and marks the status bar while the
    // case has unsaved changes.
    bool start();

    // Looks at the clock: once the interval has passed, writes the case when it has unsaved changes (and
    // removes the recovery file when it has none).
    void tick();
    // Writes the case now when it has unsaved changes (the session or the machine is ending).
    void writeNow();
    // At start-up: offers the recovery file left by a run that did not end cleanly. Yes loads it as an unsaved
    // case (the file stays until the work is saved), No deletes it. True when a case was restored.
    bool offerRecovery();
    // The work is saved or deliberately left: the recovery file goes.
    void discard();

    const RecoveryStore& store() const { return m_store; }
    // Whether unsaved work is at present without crash protection (the status bar's mark shows).
    bool unprotected() const;

private:
    void write();
    // The first failure of the run is told in a message box; every one shows the status bar's mark.
    void failed(const QString& message);
    void showMark();

    MainWindow& m_window;
    RecoveryStore m_store;
    Clock m_clock;
    QDateTime m_due;
    QTimer m_timer;
    // What the recovery file holds, so an unchanged case is not written again: the case's revision and the
    // document's (the document shown and its own revision).
    struct Written {
        bool valid = false;
        quint64 caseRevision = 0;
        const QTextDocument* document = nullptr;
        int documentRevision = 0;
        bool operator==(const Written&) const = default;
    };
    Written m_written;
    bool m_failureShown = false; // a failing write is told once, not every two minutes
    bool m_offering = false;     // the recovery question is open: the file it offers stays as it is
    bool m_failing = false;      // the last write failed, or the file could not be taken
    QString m_failure;           // why, for the mark's tooltip
    QPointer<QLabel> m_mark;     // the status bar's mark, owned by the status bar
};

// Calls `handler` on the event loop when the process is asked to end (SIGTERM, SIGHUP: the machine shuts down or
// the session goes) instead of dying at once; the handler decides what to save and ends the program.
void OnTerminationRequest(QObject* context, std::function<void()> handler);

} // namespace qvx
