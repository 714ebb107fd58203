// Autosave of unsaved work into the recovery file, and its offer back at the next start.
#include "app/forms/case_autosave.h"

#include "app/forms/main_window.h"
#include "editor/forms/document_editor.h"
#include "valuation/market_value.h"
#include "case/case_file.h"
#include "platform/user_settings.h"
#include "reference/run_state.h"
#include "widgets/message_box.h"

#include <QGuiApplication>
#include <QLabel>
#include <QSocketNotifier>
#include <QStatusBar>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace qvx {

namespace {

constexpr int kTimerMilliseconds = 10'000;

} // namespace

CaseAutosave::CaseAutosave(MainWindow& window, const QString& recoveryPath, QObject* parent)
    : QObject(parent), m_window(window), m_store(recoveryPath), m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
    m_timer.setInterval(kTimerMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &CaseAutosave::tick);
}

void CaseAutosave::setClock(Clock clock)
{
    m_clock = std::move(clock);
    m_due = QDateTime();
}

bool CaseAutosave::start()
{
    QString error;
    if (!m_store.claim(&error)) {
        // The timer keeps the mark current while the case changes.
        m_timer.start();
        failed(error);
        return false;
    }
    m_due = m_clock().addSecs(kIntervalSeconds);
    m_timer.start();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The desktop session ends: write what is unsaved before the program is stopped.
        connect(app, &QGuiApplication::commitDataRequest, this, &CaseAutosave::writeNow);
    }
    connect(&m_window, &MainWindow::caseSaved, this, [this] {
        RememberCaseSave(QDateTime::currentDateTimeUtc());
        discard();
    });
    return true;
}

void CaseAutosave::tick()
{
    showMark();
    if (!m_store.claimed()) {
        return;
    }
    const QDateTime now = m_clock();
    if (!m_due.isValid()) {
        m_due = now.addSecs(kIntervalSeconds);
    }
    if (now < m_due) {
        return;
    }
    m_due = now.addSecs(kIntervalSeconds);
    write();
}

void CaseAutosave::writeNow()
{
    write();
}

void CaseAutosave::write()
{
    // While the recovery question waits, the case on screen is not yet the work the file holds: neither the
    // timer nor the session's end may overwrite or remove that file.
    if (!m_store.claimed() || m_offering) {
        return;
    }
    if (!m_window.isModified()) {
        // Saved, loaded or new since: nothing to recover.
        if (m_written.valid || m_store.exists()) {
            discard();
        }
        return;
    }
    const RunState& run = m_window.run();
    // The revisions of the case and of the document say whether anything changed since the last write.
    const QTextDocument* shown = m_window.editor()->document();
    const Written now{true, run.Case.revision(), shown, shown->revision()};
    if (now == m_written && m_store.exists()) {
        return;
    }
    const QByteArray document = m_window.documentBytes();
    const QByteArray lastBuild = m_window.lastBuild();
    const CaseState& c = run.Case.state();
    QString error;
    if (!m_store.write(c, StoredResultsOf(c), document, run.Settings.Keys.cases, run.Settings.Ukr, &error,
                       lastBuild.isEmpty() ? nullptr : &lastBuild, run.Case.fileName())) {
        failed(error);
        return;
    }
    m_written = now;
    m_failing = false;
    showMark();
}

void CaseAutosave::failed(const QString& message)
{
    m_failing = true;
    m_failure = message;
    showMark();
    if (!m_failureShown) {
        m_failureShown = true;
        MessageBoxes::warning(&m_window, tr("Возникла проблема..."), message);
    }
}

bool CaseAutosave::unprotected() const
{
    return m_failing && m_window.isModified();
}

void CaseAutosave::showMark()
{
    const bool show = unprotected();
    if (!m_mark && show) {
        m_mark = new QLabel(tr("Без защиты от сбоя"));
        m_mark->setObjectName(QStringLiteral("lblUnprotected"));
        m_window.statusBar()->addPermanentWidget(m_mark);
    }
    if (m_mark) {
        m_mark->setToolTip(m_failure);
        m_mark->setVisible(show);
    }
}

bool CaseAutosave::offerRecovery()
{
    if (!m_store.claimed() || !m_store.exists()) {
        return false;
    }
    // A recovery file the last save did not manage to remove holds nothing unsaved.
    if (const QDateTime saved = LastCaseSave(); saved.isValid() && m_store.written() <= saved) {
        m_store.remove();
        return false;
    }
    m_offering = true;
    const bool restore = MessageBoxes::yesNo(&m_window, tr("Вопрос"), RecoveryQuestion(m_store.written()));
    m_offering = false;
    if (!restore) {
        m_store.remove();
        return false;
    }
    if (!m_window.loadCaseFile(m_store.path())) {
        // Told by the load; a file that does not read cannot be offered again.
        m_store.remove();
        return false;
    }
    // The restored work is still unsaved: the recovery file stays until it is saved or left. It belongs to the case
    // file it was opened from, when that is still there: "Сохранить" writes that file again.
    m_window.markUnsaved(m_store.caseFile());
    m_written = Written();
    return true;
}

void CaseAutosave::discard()
{
    showMark();
    if (!m_store.claimed() || m_offering) {
        return;
    }
    m_store.remove();
    m_written = Written();
}

namespace {

int g_signalSockets[2] = {-1, -1};

void signalToSocket(int)
{
    const char byte = 1;
    // Only async-signal-safe calls here: the event loop does the work.
    [[maybe_unused]] const ssize_t n = ::write(g_signalSockets[0], &byte, 1);
}

} // namespace

void OnTerminationRequest(QObject* context, std::function<void()> handler)
{
    if (g_signalSockets[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalSockets) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(g_signalSockets[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [handler = std::move(handler)] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_signalSockets[1], &byte, 1);
        handler();
    });
    struct sigaction action = {};
    action.sa_handler = signalToSocket;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

} // namespace qvx
